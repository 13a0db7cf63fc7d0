// Every caption whole in every language: the main window and each window of
// its command table (straightness, parallelism, squareness, position, live
// display, environment analysis, statistics, remote control), the
// multi-point frame of the straightness and parallelism windows in each of
// its states, every settings dialog and the small dialogs, laid out on the
// design screen of 1280 x 1024 in each of the eight languages. A window is looked at once it shows its
// readings (the status labels carry their texts then); every label, button,
// box title, list entry, tab, heading and dialog title is measured in its
// own type against its room (common/beschriftung.h), and the accelerators of
// its menus and controls are looked at (common/beschleuniger_pruefung.h), and
// no number or text brought into a text has a blank of its own beside a
// full-width mark or a bracket (common/beschriftung.h).
#include "fenster_zeilen.h"

#include "common/beschleuniger_pruefung.h"
#include "common/beschriftung.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/datei_info_dialog.h"
#include "core/ui/form_adapt_fehler.h"
#include "core/ui/mehrpunkt_rahmen.h"
#include "core/ui/schriftwahl.h"
#include "core/ui/twips.h"
#include "core/ui/widget_messages.h"
#include "instruments/ui/info_box.h"
#include "instruments/ui/scan_fenster.h"
#include "parallelism/ui/parallel_anzeige.h"
#include "parallelism/ui/parallel_befehle.h"
#include "parallelism/ui/parallel_zyklus.h"
#include "position/ui/datei_befehle.h"
#include "position/ui/form_umgebungs_analyse.h"
#include "position/ui/wire_umgebung.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "settings/ui/form_options_t.h"
#include "statistics/ui/form_gerad_statistik.h"
#include "statistics/ui/wire_statistics.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/datei_info.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <cmath>
#include <memory>

namespace lunqar::test {
namespace {

class Beschriftung : public FensterZeilen, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        FensterZeilen::SetUp();
        DicSprache(GetParam());
        ui::SchriftenFestlegen();
        app().ScaleX = app().ScaleY = 1.5;   // the design screen of 1280 x 1024
    }
    void TearDown() override
    {
        FensterZeilen::TearDown();
        DicSprache(0);
    }

    void melden(const QStringList& b) { befunde_ << b; }
    void pruefen(QWidget* w, const QString& name)
    {
        melden(abgeschnitteneTexte(w, DicSpalte(GetParam()) + QStringLiteral(": ") + name));
        melden(beschleunigerBefunde(w, GetParam(), DicSpalte(GetParam()) + QStringLiteral(": ") + name));
        melden(leerBefunde(w, DicSpalte(GetParam()) + QStringLiteral(": ") + name));
        beschriftungsBild(w->window(), DicSpalte(GetParam()) + QLatin1Char('-') + name);
    }
    // A dialog as it shows: its first paint fills lists and values.
    void dialogPruefen(QWidget* d, const QString& name)
    {
        d->show();
        QCoreApplication::processEvents();
        pruefen(d, name);
        d->close();
    }

    // The command of the main window; the window it opened once it shows
    // its readings, looked at, then closed.
    void fensterPruefen(const QString& befehl, const std::function<bool(QWidget*)>& bereit,
                        const std::function<void(QWidget*)>& anzeigen = {})
    {
        QWidget* f = befehlsFenster(befehl, bereit);
        ASSERT_TRUE(f) << qPrintable(befehl);
        if (anzeigen)
            anzeigen(f);
        pruefen(f, befehl);
        fensterWeg(f);
    }

    QStringList befunde_;
};

template <typename F>
bool istFertig(QWidget* w)
{
    auto* f = qobject_cast<F*>(w);
    return f && f->eingerichtet();
}

// Set up and polling, so its status texts are set.
bool misst(QWidget* w)
{
    auto* f = qobject_cast<MessFenster*>(w);
    return f && f->einrichtungBegonnen() && f->timer("tmrPolling")->isActive();
}

TEST_P(Beschriftung, Fenster)
{
    ASSERT_TRUE(simStarten({QStringLiteral("--devices"), QStringLiteral("receiver,level,disto")}));
    ui::MainWindow& h = verdrahtet();
    ui::wireStatistics(h);
    ui::wireUmgebungsAnalyse(h);
    h.resize(1280, 1024);
    h.setCaptions();   // the program's start-up does this once the language is known
    pruefen(&h, QStringLiteral("main window"));
    fensterPruefen(QStringLiteral("M_Geradheit"), istFertig<ui::FormGeradheit>, [](QWidget* w) {
        auto* f = static_cast<ui::FormGeradheit*>(w);
        for (const char* k : {"STATISTIK", "x", "s", "R", "t"})
            if (QAction* a = f->knopf(QString::fromLatin1(k)); a && a->isCheckable() && !a->isChecked())
                a->trigger();
    });
    // Every panel of the diagrams shown: statistics, tolerance and angle.
    const auto allePanels = [](QWidget* w) {
        auto* f = static_cast<ui::FormParallel*>(w);
        for (const char* k : {"STATISTIK", "x", "s", "R", "t", "w"})
            if (QAction* a = f->knopf(QString::fromLatin1(k)); a && !a->isChecked())
                a->trigger();
    };
    // The tolerance row of a line evaluated relative to the reference line,
    // which stands where the row of the line by itself does.
    const auto relativ = [&allePanels](QWidget* w) {
        allePanels(w);
        static_cast<ui::FormParallel*>(w)->anzeige().toleranzPanels(true, 0);
    };
    fensterPruefen(QStringLiteral("M_Parallelität"), misst, allePanels);
    fensterPruefen(QStringLiteral("M_Parallelität relative"), misst, relativ);
    fensterPruefen(QStringLiteral("M_Rechtwinkligkeit"), misst, allePanels);
    fensterPruefen(QStringLiteral("M_Rechtwinkligkeit relative"), misst, relativ);
    fensterPruefen(QStringLiteral("M_Position"), misst);
    fensterPruefen(QStringLiteral("3D_NUM"), misst);
    // The adaptation frame, which a finished analysis shows, measured too.
    fensterPruefen(QStringLiteral("M_UmgebungsAnalyse"), misst,
                   [](QWidget* w) { static_cast<ui::FormUmgebungsAnalyse*>(w)->frmAdaptSet()->show(); });
    fensterPruefen(QStringLiteral("GeradheitStatistik"), istFertig<ui::FormGeradStatistik>, [](QWidget* w) {
        auto* f = static_cast<ui::FormGeradStatistik*>(w);
        for (const char* k : {"STATISTIK", "x", "s", "R", "t", "SigmaMP"})
            if (QAction* a = f->knopf(QString::fromLatin1(k)); a && a->isCheckable() && !a->isChecked())
                a->trigger();
    });
    fensterPruefen(QStringLiteral("StartTCP"), istFertig<ui::FormTcpKomm>);
    // The straightness window in its multi-segment mode, with its frame and list.
    mehrsegmentEinstellen();
    fensterPruefen(QStringLiteral("M_Geradheit multi-segment"), istFertig<ui::FormGeradheit>, [](QWidget* w) {
        auto* f = static_cast<ui::FormGeradheit*>(w);
        f->knopf(QStringLiteral("MULTI_SEGM"))->trigger();
        warten([f] { return f->qvsAktiv(); });
    });
    EXPECT_TRUE(befunde_.isEmpty()) << qPrintable(befunde_.join(QLatin1Char('\n')));
}

// The multi-point frame of both windows in every state its captions take:
// either count, the prompt at every position the receiver is turned to and
// once all are taken, the title with a three-digit MP, the points and the
// centre (fitted and mean, metric and imperial) at the edges of the range,
// the distance reading and the finished take key.
TEST_P(Beschriftung, Mehrpunktrahmen)
{
    ASSERT_TRUE(simStarten({QStringLiteral("--devices"), QStringLiteral("receiver")}));
    verdrahtet().resize(1280, 1024);
    verdrahtet().setCaptions();
    const struct {
        const char* befehl;
        std::function<ui::MehrpunktRahmen*(QWidget*)> rahmen;
        std::function<bool(QWidget*)> offen;
    } fenster[] = {
        {"M_Geradheit", [](QWidget* w) { return static_cast<ui::FormGeradheit*>(w)->mehrpunktRahmen(); },
         [](QWidget* w) { return static_cast<ui::FormGeradheit*>(w)->mehrpunktOffen(); }},
        {"M_Parallelität", [](QWidget* w) { return static_cast<ui::FormParallel*>(w)->zyklus()->mehrpunktRahmen(); },
         [](QWidget* w) { return static_cast<ui::FormParallel*>(w)->zyklus()->mehrpunktOffen(); }},
    };
    for (const auto& z : fenster) {
        const QString befehl = QString::fromUtf8(z.befehl);
        QWidget* f = befehlsFenster(befehl, misst);
        ASSERT_TRUE(f) << z.befehl;
        auto* mf = static_cast<MessFenster*>(f);
        ASSERT_TRUE(warten([mf] { return mf->timer("tmrPolling")->isActive(); })) << z.befehl;
        ui::MehrpunktRahmen* r = z.rahmen(f);
        ASSERT_TRUE(r) << z.befehl;
        QAction* taste = befehl == QStringLiteral("M_Geradheit")
                             ? static_cast<ui::FormGeradheit*>(f)->knopf(QStringLiteral("XYMPKMP"))
                             : static_cast<ui::FormParallel*>(f)->knopf(QStringLiteral("XYMPKMP"));
        ASSERT_TRUE(taste) << z.befehl;
        taste->trigger();
        ASSERT_TRUE(warten([&] { return z.offen(f); })) << z.befehl;
        QWidget* diagramm = r->parentWidget();
        const auto ansehen = [&](const QString& zustand) { pruefen(diagramm, befehl + QStringLiteral(" frame ") + zustand); };
        for (const int box : {0, 1}) {
            // As the window sets up a new measurement: both boxes usable.
            r->anzahlZuruecksetzen(box == 0);
            if (!r->box(box)->isChecked())
                r->box(box)->click();
            const int n = r->kern().anzahl();
            ASSERT_EQ(n, r->kern().anzahlen()[std::size_t(box)]) << z.befehl;
            r->oeffnen(251);
            ansehen(QStringLiteral("%1 points, none taken").arg(n));
            for (int k = 0; k < n; ++k) {
                // Points on the circle about the edge of the range.
                const double winkel = 2 * M_PI * k / n;
                r->punktHinzu(-7.1 + 0.0999 * std::cos(winkel), 7.1 * std::sin(winkel) - 0.0001, false);
                ansehen(QStringLiteral("%1 points, %2 taken").arg(n).arg(k + 1));
            }
            for (const bool imperial : {false, true}) {
                for (const auto art : {MehrpunktMitte::Ergebnis::Kreis, MehrpunktMitte::Ergebnis::Mittel}) {
                    MehrpunktMitte m;
                    m.ergebnis = art;
                    m.x = -14.2;
                    m.y = -14.1999;
                    r->mitteZeigen(m, imperial);
                    r->distanzZeigen(true, QStringLiteral("12345.6"));
                    r->ergebnisBereit();
                    ansehen(QStringLiteral("%1 points, centre %2%3").arg(n).arg(int(art)).arg(imperial ? " imperial" : ""));
                }
            }
        }
        fensterWeg(f);
    }
    befunde_.removeDuplicates();
    EXPECT_TRUE(befunde_.isEmpty()) << qPrintable(befunde_.join(QLatin1Char('\n')));
}

TEST_P(Beschriftung, Einstellungen)
{
    // The folder box holds the user's path and scrolls like every line edit:
    // it is measured with a folder of ordinary length, not with the test's
    // temporary folder, whose length is the machine's.
    setzen(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), QStringLiteral("/home/anna/Messungen/"));
    {
        ui::FormOptionsH d;
        dialogPruefen(&d, QStringLiteral("device settings"));
    }
    const std::pair<int, const char*> arten[] = {{MessArt::Geradheit, "straightness settings"},
                                                 {MessArt::Parallelitaet, "parallelism settings"},
                                                 {MessArt::Rechtwinkligkeit, "squareness settings"},
                                                 {MessArt::Position, "position settings"},
                                                 {MessArt::Tcp, "remote-control settings"}};
    for (const auto& [art, name] : arten) {
        app().AktMessArt = art;
        std::unique_ptr<QDialog> d;
        if (art == MessArt::Geradheit)
            d = std::make_unique<ui::FormOptionsG>();
        else if (art == MessArt::Position)
            d = std::make_unique<ui::FormOptionsO>();
        else if (art == MessArt::Tcp)
            d = std::make_unique<ui::FormOptionsT>();
        else
            d = std::make_unique<ui::FormOptionsP>();
        // The frames a switch shows (adaptive measuring, the automatic
        // position measurement, the multi-segment set-up) are measured too.
        for (QGroupBox* g : d->findChildren<QGroupBox*>())
            g->show();
        dialogPruefen(d.get(), QString::fromLatin1(name));
    }
    EXPECT_TRUE(befunde_.isEmpty()) << qPrintable(befunde_.join(QLatin1Char('\n')));
}

TEST_P(Beschriftung, KleineDialoge)
{
    {
        ui::InfoBox d;
        dialogPruefen(&d, QStringLiteral("info box"));
    }
    // The adaptation error with the longest time it proposes (99 s, the
    // longest it accepts) and with a time it refuses.
    struct Adapt { double genauX, limit, zeitMax, vorschlag; };
    for (const Adapt& a : {Adapt{0.0121, 0.011, 99, 99}, Adapt{0.0123, 0.002, 20, 112}}) {
        ui::FormAdaptFehlerG::Werte w;
        w.genauX = a.genauX;
        w.genauY = 0.0051;
        w.limitX = w.limitY = a.limit;
        w.zeitMax = a.zeitMax;
        ui::FormAdaptFehlerG d(w);
        ASSERT_EQ(d.vorschlag(), a.vorschlag);
        dialogPruefen(&d, QStringLiteral("adaptation error %1 s").arg(a.vorschlag));
    }
    {
        MessKopf_G& k = app().records.GerKopf;
        k.MessTexte.Bezeichnung = QStringLiteral("Bett links");
        k.MessTexte.Messart = QStringLiteral("LUNQAR-Geradheit");
        ui::FormDateiInfoG d(QStringLiteral("LINE-A.G"));
        dialogPruefen(&d, QStringLiteral("file info"));
    }
    {
        app().records.ParKopf.MessTexte.Bezeichnung = QStringLiteral("Saeule");
        ui::FormDateiInfoP d(MessArt::Rechtwinkligkeit, QStringLiteral("SAEULE.R"));
        dialogPruefen(&d, QStringLiteral("file info squareness"));
    }
    {
        app().records.PosKopf.MessAblauf_O.Bezeichnung = QStringLiteral("Spindel");
        ui::FormDateiInfoO d(QStringLiteral("SPINDEL.O"));
        dialogPruefen(&d, QStringLiteral("file info position"));
    }
    for (auto g : {ui::ScanFenster::Empfaenger, ui::ScanFenster::Leistung, ui::ScanFenster::Entfernung}) {
        ui::ScanFenster d(g);
        dialogPruefen(&d, QStringLiteral("port search %1").arg(int(g)));
    }
    // The question before a measurement is deleted, the narrowest box with
    // the longest title.
    {
        QMessageBox b;
        ui::WidgetMessages::boxEinrichten(b, DicText(8153), MsgStil::YesNo | MsgStil::Information | 256, DicText(8022));
        dialogPruefen(&b, QStringLiteral("question 8153"));
    }
    // Every set of buttons a box has, in the language's wording.
    for (const int knoepfe : {MsgStil::OkOnly, MsgStil::OkCancel, MsgStil::YesNoCancel}) {
        QMessageBox b;
        ui::WidgetMessages::boxEinrichten(b, DicText(602), knoepfe | MsgStil::Question, DicText(600));
        dialogPruefen(&b, QStringLiteral("box %1").arg(knoepfe));
    }
    EXPECT_TRUE(befunde_.isEmpty()) << qPrintable(befunde_.join(QLatin1Char('\n')));
}

// The test finds what it is meant to find: each of the tightest captions of
// the settings dialogs, made one word longer, is reported by its control.
TEST(BeschriftungPruefung, EinWortMehrWirdGefunden)
{
    TestUmgebung umgebung(0);
    app().ScaleX = app().ScaleY = 1.5;
    ui::FormOptionsH d;
    d.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(abgeschnitteneTexte(&d).isEmpty()) << qPrintable(abgeschnitteneTexte(&d).join(QLatin1Char('\n')));
    for (const char* name : {"lblPortNr", "LblDistoPort", "lblPfad", "LblDistoOn"}) {
        auto* l = d.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_TRUE(l) << name;
        const QString vorher = l->text();
        l->setText(vorher.chopped(1) + QStringLiteral(" Messung:"));
        const QStringList befunde = abgeschnitteneTexte(&d);
        EXPECT_EQ(befunde.size(), 1) << name << ": " << qPrintable(befunde.join(QLatin1Char('\n')));
        EXPECT_TRUE(!befunde.isEmpty() && befunde.front().contains(QString::fromLatin1(name))) << name;
        l->setText(vorher);
    }
    // A group box whose title outgrows it.
    auto* rahmen = d.findChild<QGroupBox*>(QStringLiteral("FrmDisto"));
    ASSERT_TRUE(rahmen);
    rahmen->setTitle(rahmen->title().repeated(6));
    const QStringList befunde = abgeschnitteneTexte(&d);
    EXPECT_TRUE(!befunde.isEmpty() && befunde.front().contains(QStringLiteral("FrmDisto")));
}

// A label that fits its text by shrinking its type is whole but smaller than
// designed: reported, naming it; the same label with a text that fits in its
// full type is not.
TEST(BeschriftungPruefung, KleinereSchriftWirdGefunden)
{
    TestUmgebung umgebung(0);
    app().ScaleX = app().ScaleY = 1.5;
    QWidget w;
    w.resize(400, 100);
    auto* l = ui::panel(&w, QStringLiteral("lblEng"), 0, 0, 620, 260, {});
    ui::schriftSetzen(l, 8.25);
    ui::textEinpassen(l, QStringLiteral("--"));
    EXPECT_TRUE(abgeschnitteneTexte(&w).isEmpty()) << qPrintable(abgeschnitteneTexte(&w).join(QLatin1Char('\n')));
    ui::textEinpassen(l, QStringLiteral("-- Tolleranza"));
    ASSERT_LT(l->font().pointSizeF(), l->property("vollePunkte").toDouble());
    const QStringList befunde = abgeschnitteneTexte(&w, QStringLiteral("panel"));
    ASSERT_EQ(befunde.size(), 1) << qPrintable(befunde.join(QLatin1Char('\n')));
    EXPECT_TRUE(befunde.front().contains(QStringLiteral("lblEng"))) << qPrintable(befunde.front());
    EXPECT_TRUE(befunde.front().contains(QStringLiteral("shrunk"))) << qPrintable(befunde.front());
}

INSTANTIATE_TEST_SUITE_P(Sprachen, Beschriftung, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& i) { return DicSpalte(i.param).toStdString(); });

} // namespace
} // namespace lunqar::test
