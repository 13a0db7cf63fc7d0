// The straightness window's settings command: the dialog edits the open
// measurement, asks before its readings are thrown away, and the window takes
// over the new settings when the dialog has closed.
#include "einstellungs_fixture.h"
#include "common/test_support.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/sicher_schreiben.h"
#include "core/ui/icons.h"
#include "core/ui/main_window.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/wire_settings.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/wire_straightness.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <memory>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;
using ui::FormOptionsG;

class GeradheitEinrichten : public EinstellungsTest {
protected:
    void TearDown() override
    {
        if (FormGeradheit* f = FormGeradheit::offen())
            delete f;
        m_haupt.reset();
        FormGeradheit::einstellungsDialog() = nullptr;
        EinstellungsTest::TearDown();
    }
    FormGeradheit* oeffnen()
    {
        m_haupt = std::make_unique<ui::MainWindow>();
        ui::wireStraightness(*m_haupt);
        ui::wireSettings(*m_haupt);
        m_haupt->resize(1300, 1000);
        m_haupt->show();
        m_haupt->befehl("M_Geradheit")->trigger();
        FormGeradheit* f = FormGeradheit::offen();
        if (!f || !warten([f] { return f->eingerichtet(); }))
            return nullptr;
        return f;
    }
    // Runs the window's settings command; the dialog, once shown, gets the
    // point count and is applied (and answered by script), then closed.
    // Without a point count it is left with Cancel.
    void einrichten(FormGeradheit* f, const QString& punkte)
    {
        auto fuellen = std::make_shared<std::function<void()>>();
        *fuellen = [punkte, fuellen] {
            auto* d = qobject_cast<FormOptionsG*>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(20, *fuellen);   // not shown yet
                return;
            }
            if (punkte.isEmpty()) {
                d->druecken(ui::EinstellungsDialog::Abbrechen);
            } else {
                d->feld(GFeld::AnzMPs)->setText(punkte);
                d->druecken(ui::EinstellungsDialog::Ok);
            }
            *fuellen = nullptr;
        };
        QTimer::singleShot(20, *fuellen);
        f->menue("M_EinrichtInfo")->trigger();
    }
    std::unique_ptr<ui::MainWindow> m_haupt;
};

TEST_F(GeradheitEinrichten, FrageNeinBehaeltDenPunktJaBeginntNeu)
{
    standardBaum();
    setzen("LunqarInfo", "PortNr", "9");
    setzen("MessInfo_G", "AnzMPs", "5");
    setzen("MessInfo_G", "Distanz", "1000");
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->menue("M_EinrichtInfo")->isEnabled());
    SharedRecords& r = app().records;
    ASSERT_EQ(r.GerKopf.MPBlock.AnzMPs, 5);
    r.GerX.Werte[1] = 0.012;   // one point stored
    setzen("MessInfo_G", "BiDi_Messen", "-1");
    m_msgs.script.boxes.clear();
    m_msgs.script.antworten = {MsgAntwort::No};
    einrichten(f, "7");
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8020));
    EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(8150));
    EXPECT_EQ(m_msgs.script.boxes[0].stil, 324);
    EXPECT_EQ(r.GerX.Werte[1], 0.012);
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 5);
    // The window took the bidirectional setting over.
    EXPECT_TRUE(f->knopf("AUTO_MESSRICHTUNG")->isVisible());

    m_msgs.script.boxes.clear();
    m_msgs.script.antworten = {MsgAntwort::Yes};
    einrichten(f, "7");
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(r.GerX.Werte[1], LeerWert);
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 7);
    EXPECT_DOUBLE_EQ(r.GerKopf.MPBlock.MPAbstand, 1000.0 / 6);
    auto* z = f->findChild<QLabel*>("LblZ_Offset");
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(z->isVisible());
}

// A save that fails applies nothing to the open measurement: no question
// about its readings, and its points and tolerance stay as they were while
// the dialog, still open, says why.
TEST_F(GeradheitEinrichten, EinFehlgeschlagenesSpeichernAendertDieMessungNicht)
{
    standardBaum();
    setzen("LunqarInfo", "PortNr", "9");
    setzen("MessInfo_G", "AnzMPs", "5");
    setzen("Toleranz_G", "XGesamt", "0.02");
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    SharedRecords& r = app().records;
    r.GerX.Werte[1] = 0.012;   // one point stored
    const double toleranz = r.GerX.StatBlock_G.Gesamt;
    m_msgs.script.boxes.clear();
    m_msgs.script.antworten = {MsgAntwort::Yes};
    bool offen = false;
    auto fuellen = std::make_shared<std::function<void()>>();
    *fuellen = [&offen, fuellen] {
        auto* d = qobject_cast<FormOptionsG*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(20, *fuellen);
            return;
        }
        d->feld(GFeld::AnzMPs)->setText("7");
        d->feld(GFeld::XGesamt)->setText("0.050");
        SetzeSchreibHaken([](qint64) { return qint64(0); });
        d->druecken(ui::EinstellungsDialog::Ok);
        SetzeSchreibHaken(nullptr);
        offen = d->isVisible() && d->result() != QDialog::Accepted;
        d->druecken(ui::EinstellungsDialog::Abbrechen);
        *fuellen = nullptr;
    };
    QTimer::singleShot(20, *fuellen);
    f->menue("M_EinrichtInfo")->trigger();
    EXPECT_TRUE(offen);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8700));
    EXPECT_EQ(r.GerX.Werte[1], 0.012);
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 5);
    EXPECT_EQ(r.GerX.StatBlock_G.Gesamt, toleranz);
    EXPECT_EQ(wert("MessInfo_G", "AnzMPs"), "5");
    EXPECT_EQ(wert("Toleranz_G", "XGesamt"), "0.02");
}

// Whatever way the dialog is left, the window measures forward again, and
// the direction key says so.
TEST_F(GeradheitEinrichten, NachDenEinstellungenVorwaertsUndDieTasteZeigtEs)
{
    standardBaum();
    setzen("LunqarInfo", "PortNr", "9");
    setzen("MessInfo_G", "BiDi_Messen", "-1");
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    QAction* richtung = f->knopf("AUTO_MESSRICHTUNG");
    ASSERT_TRUE(richtung->isVisible());
    for (const char* punkte : {"", "5"}) {
        SCOPED_TRACE(punkte);
        richtung->trigger();
        ASSERT_EQ(app().MessRichtung, 0);
        EXPECT_EQ(richtung->icon().cacheKey(), ui::icon("ICON92").cacheKey());
        m_msgs.script.antworten = {MsgAntwort::No};
        einrichten(f, QString::fromLatin1(punkte));
        ASSERT_TRUE(warten([] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(app().MessRichtung, -1);
        EXPECT_EQ(richtung->icon().cacheKey(), ui::icon("ICON91").cacheKey());
        EXPECT_TRUE(richtung->isChecked());
    }
}

// Yes to the restart: the window stands at MP 1 and shows MP 1's position,
// not that of the MP it stood at before, and the total length of the new line.
TEST_F(GeradheitEinrichten, NeustartZeigtDiePositionVonMP1)
{
    standardBaum();
    setzen("LunqarInfo", "PortNr", "9");
    setzen("MessInfo_G", "AnzMPs", "5");
    setzen("MessInfo_G", "Distanz", "1000");
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    SharedRecords& r = app().records;
    r.GerX.Werte[1] = 0.012;   // one point stored
    f->knopf("ZR")->trigger();
    ASSERT_EQ(r.GerKopf.MPBlock.AktMP, 2);
    auto* pos = f->findChild<QLineEdit*>("txtDistanz");
    auto* posLabel = f->findChild<QLabel*>("lblDistanzAct");
    ASSERT_NE(pos, nullptr);
    ASSERT_NE(posLabel, nullptr);
    EXPECT_EQ(pos->text(), "250");
    r.GerKopf.DateiStand.Geaendert = 0;

    m_msgs.script.antworten = {MsgAntwort::Yes};
    einrichten(f, "7");
    EXPECT_EQ(r.GerKopf.MPBlock.AktMP, 1);
    EXPECT_EQ(pos->text(), "0");
    EXPECT_EQ(posLabel->text(), "0");
    EXPECT_EQ(f->findChild<QLabel*>("lblDistanzMax")->text(), "1000 mm");
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 7);

    // Cancelled, the dialog changes nothing: no step, nothing marked modified.
    f->knopf("ZR")->trigger();
    r.GerKopf.DateiStand.Geaendert = 0;
    auto schliessen = std::make_shared<std::function<void()>>();
    *schliessen = [schliessen] {
        auto* d = qobject_cast<FormOptionsG*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(20, *schliessen);
            return;
        }
        d->druecken(ui::EinstellungsDialog::Abbrechen);
        *schliessen = nullptr;
    };
    QTimer::singleShot(20, *schliessen);
    f->menue("M_EinrichtInfo")->trigger();
    EXPECT_EQ(r.GerKopf.MPBlock.AktMP, 2);
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 7);
    EXPECT_EQ(pos->text(), "167");
    EXPECT_EQ(r.GerKopf.DateiStand.Geaendert, 0);
}

} // namespace
} // namespace lunqar::test
