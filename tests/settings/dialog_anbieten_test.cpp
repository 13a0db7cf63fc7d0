// When a settings dialog offers apply and OK: only while its controls hold
// something the user changed. Entering a box or a list and leaving it as it
// was offers nothing, a change offers both, and a change undone (typed back,
// chosen back, clicked again) withdraws them. After an apply, apply waits
// for the next change and OK stays. Every dialog, as the user works it:
// focus moved by clicks, keys typed.
#include "einstellungs_fixture.h"

#include "core/app_state.h"
#include "core/settings_store.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "settings/ui/form_options_t.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

namespace lunqar::test {
namespace {

using ui::EinstellungsDialog;

struct DialogArt {
    const char* name;
    int art;
    std::function<std::unique_ptr<EinstellungsDialog>()> dialog;
    int kommentar;   // a box without a check
    int geprueft;    // a box with a check and the values that follow from it
    const char* anders;   // a text the checked box accepts
};

template <class Dialog>
std::unique_ptr<EinstellungsDialog> neu()
{
    return std::make_unique<Dialog>();
}

const DialogArt dialoge[] = {
    {"straightness", MessArt::Geradheit, neu<ui::FormOptionsG>, GFeld::Kommentar, GFeld::AnzMPs, "12"},
    {"parallelism", MessArt::Parallelitaet, neu<ui::FormOptionsP>, PFeld::Kommentar, PFeld::MessAnz, "7"},
    {"squareness", MessArt::Rechtwinkligkeit, neu<ui::FormOptionsP>, PFeld::Kommentar, PFeld::MessAnz, "7"},
    {"position", MessArt::Position, neu<ui::FormOptionsO>, OFeld::Kommentar, OFeld::Kommentar, "anders"},
    {"device", MessArt::Geradheit, neu<ui::FormOptionsH>, HFeld::Bezeichnung, HFeld::Bezeichnung, "anders"},
    {"remote control", MessArt::Tcp, neu<ui::FormOptionsT>, TFeld::Kommentar, TFeld::Kommentar, "anders"},
};

class Anbieten : public EinstellungsTest {
public:
    // The page of w in front, w focused by a click.
    void klicken(EinstellungsDialog& d, QWidget* w)
    {
        for (QWidget* s = w; s; s = s->parentWidget())
            if (const int t = d.tabs()->indexOf(s); t >= 0)
                d.tabs()->setCurrentIndex(t);
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    void tippen(EinstellungsDialog& d, QLineEdit* e, const QString& text)
    {
        klicken(d, e);
        e->selectAll();
        QTest::keyClicks(e, text);
        QApplication::processEvents();
    }
    // A list the user can choose in, with more than one entry.
    static QComboBox* liste(EinstellungsDialog& d)
    {
        for (QComboBox* c : d.findChildren<QComboBox*>())
            if (c->isEnabled() && c->count() > 1 && !c->isHidden())
                return c;
        return nullptr;
    }
};

struct Schritt {
    const char* was;
    std::function<void(Anbieten&, EinstellungsDialog&, const DialogArt&)> tun;
    bool uebernehmen;
    bool ok;
};

TEST_F(Anbieten, NurWasGeaendertIstBietetUebernehmenUndOkAn)
{
    using A = Anbieten;
    using D = EinstellungsDialog;
    using F = DialogArt;
    const auto box = [](D& d, const F& f) { return d.feld(f.kommentar); };
    const auto geprueft = [](D& d, const F& f) { return d.feld(f.geprueft); };
    const Schritt faelle[] = {
        {"a box entered and left",
         [&](A& a, D& d, const F& f) {
             a.klicken(d, box(d, f));
             a.klicken(d, liste(d));
         },
         false, false},
        {"a checked box entered and left",
         [&](A& a, D& d, const F& f) {
             a.klicken(d, geprueft(d, f));
             a.klicken(d, box(d, f));
             a.klicken(d, liste(d));
         },
         false, false},
        {"a box typed over with what it held",
         [&](A& a, D& d, const F& f) { a.tippen(d, box(d, f), box(d, f)->text()); }, false, false},
        {"a list entered and left",
         [&](A& a, D& d, const F& f) {
             a.klicken(d, liste(d));
             a.klicken(d, box(d, f));
         },
         false, false},
        {"a box typed in, still in it",
         [&](A& a, D& d, const F& f) { a.tippen(d, box(d, f), QStringLiteral("Welle 4711")); }, true, true},
        {"a checked box changed and left",
         [&](A& a, D& d, const F& f) {
             a.tippen(d, geprueft(d, f), QString::fromLatin1(f.anders));
             a.klicken(d, liste(d));
         },
         true, true},
        {"a box changed and typed back",
         [&](A& a, D& d, const F& f) {
             const QString vorher = box(d, f)->text();
             a.tippen(d, box(d, f), QStringLiteral("Welle 4711"));
             a.klicken(d, liste(d));
             a.tippen(d, box(d, f), vorher);
         },
         false, false},
        {"a list changed",
         [&](A& a, D& d, const F&) {
             QComboBox* c = liste(d);
             a.klicken(d, c);
             QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
         },
         true, true},
        {"a list changed and chosen back",
         [&](A& a, D& d, const F&) {
             QComboBox* c = liste(d);
             a.klicken(d, c);
             const bool runter = c->currentIndex() + 1 < c->count();
             QTest::keyClick(c, runter ? Qt::Key_Down : Qt::Key_Up);
             QTest::keyClick(c, runter ? Qt::Key_Up : Qt::Key_Down);
         },
         false, false},
        {"a switch clicked",
         [&](A& a, D& d, const F&) {
             QAbstractButton* s = d.schalter(QStringLiteral("CheckAsciiDatei"));
             a.klicken(d, s);
             s->click();
         },
         true, true},
        {"a switch clicked twice",
         [&](A& a, D& d, const F&) {
             QAbstractButton* s = d.schalter(QStringLiteral("CheckAsciiDatei"));
             a.klicken(d, s);
             s->click();
             s->click();
         },
         false, false},
        {"a change applied",
         [&](A& a, D& d, const F& f) {
             a.tippen(d, box(d, f), QStringLiteral("Welle 4711"));
             d.befehl(D::Uebernehmen)->click();
         },
         false, true},
        {"a change applied, then undone",
         [&](A& a, D& d, const F& f) {
             const QString vorher = box(d, f)->text();
             a.tippen(d, box(d, f), QStringLiteral("Welle 4711"));
             d.befehl(D::Uebernehmen)->click();
             a.tippen(d, box(d, f), vorher);
         },
         true, true},
    };
    for (const DialogArt& f : dialoge) {
        for (const Schritt& s : faelle) {
            SCOPED_TRACE(std::string(f.name) + ": " + s.was);
            ASSERT_TRUE(SettingsStore::deleteTree());
            standardBaum();
            app().AktMessArt = f.art;
            const std::unique_ptr<EinstellungsDialog> d = f.dialog();
            d->show();
            QApplication::setActiveWindow(d.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
            ASSERT_NE(liste(*d), nullptr);
            const QAbstractButton* ascii = d->schalter(QStringLiteral("CheckAsciiDatei"));
            if (QString(s.was).contains(QStringLiteral("switch")) && (!ascii || ascii->isHidden()))
                continue;   // a dialog without the text-export switch
            ASSERT_FALSE(d->befehl(EinstellungsDialog::Uebernehmen)->isEnabled());
            ASSERT_FALSE(d->befehl(EinstellungsDialog::Ok)->isEnabled());
            s.tun(*this, *d, f);
            EXPECT_EQ(d->befehl(EinstellungsDialog::Uebernehmen)->isEnabled(), s.uebernehmen);
            EXPECT_EQ(d->befehl(EinstellungsDialog::Ok)->isEnabled(), s.ok);
            EXPECT_TRUE(d->befehl(EinstellungsDialog::Abbrechen)->isEnabled());
            EXPECT_TRUE(m_msgs.script.boxes.empty()) << qPrintable(m_msgs.script.boxes.empty() ? QString() : m_msgs.script.boxes[0].text);
            m_msgs.script.boxes.clear();
            d->druecken(EinstellungsDialog::Abbrechen);
        }
    }
}

// The straightness dialog's segment counts: while one is edited, apply and
// OK wait, a change or not; left unchanged, they are not offered.
TEST_F(Anbieten, SegmentZahlenBetretenBietetNichtsAn)
{
    standardBaum();
    setzen("MessInfo_G", "QVS_ON", "-1");
    setzen("MessInfo_G", "AnzMPs", "20");
    setzen("MessInfo_G", "AnzSegment", "2");
    setzen("MessInfo_G", "AnzMP_Ueberlappung", "2");
    ui::FormOptionsG d;
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const auto angeboten = [&d] {
        return std::pair{d.befehl(EinstellungsDialog::Uebernehmen)->isEnabled(),
                         d.befehl(EinstellungsDialog::Ok)->isEnabled()};
    };
    klicken(d, d.feld(GFeld::AnzSegment));
    EXPECT_EQ(angeboten(), std::pair(false, false));
    klicken(d, d.feld(GFeld::Ueberlappung));
    klicken(d, d.feld(GFeld::AnzMPs));
    EXPECT_EQ(angeboten(), std::pair(false, false));
    // 20 points in 4 segments overlapping by 2: 6.5 a segment, red.
    tippen(d, d.feld(GFeld::AnzSegment), QStringLiteral("4"));
    EXPECT_EQ(angeboten(), std::pair(false, false));   // while it is edited
    klicken(d, d.feld(GFeld::AnzMPs));
    EXPECT_TRUE(d.segmentZahlRot());
    EXPECT_EQ(angeboten(), std::pair(false, false));   // a plan that does not add up
    // 26 points: 8 a segment.
    tippen(d, d.feld(GFeld::AnzMPs), QStringLiteral("26"));
    klicken(d, d.feld(GFeld::Ueberlappung));
    EXPECT_FALSE(d.segmentZahlRot());
    EXPECT_EQ(angeboten(), std::pair(false, false));   // while the overlap is in front
    klicken(d, d.feld(GFeld::AnzMPs));
    EXPECT_EQ(angeboten(), std::pair(true, true));
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

} // namespace
} // namespace lunqar::test
