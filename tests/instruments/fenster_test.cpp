// The first activation's searches, the info box and the raw-value window.
#include "instruments/kanaele.h"
#include "instruments/port_suche.h"
#include "instruments/ui/info_box.h"
#include "instruments/ui/wire_instruments.h"
#include "sim_fixture.h"

#include "common/test_support.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>

namespace lunqar::test {
namespace {

// The first-activation fixture: SetUp stores one fixed set of port, baud, nominal-intensity and
// serial settings, so each test starts from the same profile and changes only what it checks, such
// as LaserPowerControl or DistoON, before it calls instrumenteSuchen.
class ErsteAktivierung : public InstrumentTest {
protected:
    void SetUp() override
    {
        InstrumentTest::SetUp();
        // LaserFaktor starts at 0 so each test can see what the search left there: 2.0 when all
        // devices were found, InstrLeerWert for a zero nominal intensity or a foreign transmitter,
        // and still 0 when nothing was found.
        app().LaserFaktor = 0;
        setzen("PortNr", "1");
        setzen("BaudRate", "2");
        setzen("LevelPortNr", "2");
        setzen("DistoPortNr", "3");
        setzen("DistoBaudRate", "0");
        setzen("NormInt_Laser", "88");
        // This serial matches the simulators that pass --serial 123454; the second simulator in
        // FremderSenderAnDerLeistungsregelung reports 777 instead, and that mismatch is what that
        // test checks.
        setzen("LUNQAR_Serial", "123454");
    }
    // Every device the test names answers: a reply made late by a loaded
    // machine is no missing device. The longer time-outs would only be
    // waited out if one were missing.
    void alleAntworten() { instrumente().antwortFaktor = 20 * zeitFaktor(); }
    // Returns, in order, the text of every message box the scripted message stub recorded, so a
    // test can compare the shown boxes as one list; an empty list means no box came up.
    QStringList texte() const
    {
        QStringList t;
        for (const auto& b : m_msgs.script.boxes)
            t << b.text;
        return t;
    }
    PortSuche suche;
};

TEST_F(ErsteAktivierung, AlleGeraeteGefundenUndLaserFaktor)
{
    alleAntworten();
    // One simulator serves ports 1, 2 and 3, the PortNr, LevelPortNr and DistoPortNr from SetUp;
    // the power 176 is twice the nominal 88, the same ratio as the 2.0 expected below.
    ASSERT_TRUE(simStarten({"--serial", "123454", "--power", "176"}, 1, 2, 3));
    setzen("LaserPowerControl", "-1");
    setzen("DistoON", "-1");
    EXPECT_TRUE(ui::instrumenteSuchen(nullptr, suche, 0));
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
    EXPECT_DOUBLE_EQ(app().LaserFaktor, 2.0);
    // The distance meter answered, so DistoON keeps -1; in NichtGefundeneGeraete the same setting
    // becomes "0".
    EXPECT_EQ(lesen("DistoON"), "-1");
}

TEST_F(ErsteAktivierung, NennintensitaetNullGibtLeerWert)
{
    alleAntworten();
    ASSERT_TRUE(simStarten({"--devices", "receiver,level"}, 1, 2));
    setzen("LaserPowerControl", "-1");
    // A nominal intensity of 0 gives no usable factor: LaserFaktor ends as InstrLeerWert although
    // the power-control line answers.
    setzen("NormInt_Laser", "0");
    EXPECT_TRUE(ui::instrumenteSuchen(nullptr, suche, 0));
    EXPECT_DOUBLE_EQ(app().LaserFaktor, InstrLeerWert);
}

TEST_F(ErsteAktivierung, FremderSenderAnDerLeistungsregelung)
{
    alleAntworten();
    ASSERT_TRUE(simStarten({"--devices", "receiver,level", "--serial", "123454"}, 1, 2));
    setzen("LaserPowerControl", "-1");
    // Another transmitter on the power-control line: a second simulator.
    Simulator zweiter;
    ASSERT_TRUE(zweiter.starten({"--devices", "level", "--serial", "777"}));
    portZuordnen(2, zweiter.pfad("level"));
    // A single OK answers the one box (text 615): the search goes on and returns true; below,
    // Cancel makes it return false.
    m_msgs.script.antworten = {MsgAntwort::Ok};
    EXPECT_TRUE(ui::instrumenteSuchen(nullptr, suche, 0));
    EXPECT_EQ(texte(), QStringList{DicText(615)});
    EXPECT_DOUBLE_EQ(app().LaserFaktor, InstrLeerWert);
    // Cancel ends the program.
    m_msgs.script.antworten = {MsgAntwort::Cancel};
    EXPECT_FALSE(ui::instrumenteSuchen(nullptr, suche, 0));
}

TEST_F(ErsteAktivierung, NichtGefundeneGeraete)
{
    // No simulator runs here and port 1 points at a path that does not exist, so each search fails
    // and raises its own box.
    portZuordnen(1, m_umgebung.pfad("nichts"));
    setzen("LaserPowerControl", "-1");
    setzen("DistoON", "-1");
    // OK to each: the later searches still run; the distance meter is switched off.
    m_msgs.script.antworten = {MsgAntwort::Ok, MsgAntwort::Ok, MsgAntwort::Ok};
    EXPECT_TRUE(ui::instrumenteSuchen(nullptr, suche, 0));
    // One box for each failed search, in this fixed order.
    EXPECT_EQ(texte(), (QStringList{DicText(603), DicText(614), DicText(607)}));
    EXPECT_EQ(m_msgs.script.boxes[0].stil, MsgStil::OkCancel | MsgStil::Exclamation);
    EXPECT_EQ(lesen("DistoON"), "0");
    EXPECT_DOUBLE_EQ(app().LaserFaktor, 0);
    // The recorded boxes are cleared so the second run's list holds only its own: Cancel at the
    // first box ends the search there, with one box and false.
    m_msgs.script.boxes.clear();
    m_msgs.script.antworten = {MsgAntwort::Cancel};
    EXPECT_FALSE(ui::instrumenteSuchen(nullptr, suche, 0));
    EXPECT_EQ(texte(), QStringList{DicText(603)});
}

class InfoFenster : public InstrumentTest {};

TEST_F(InfoFenster, OkSchreibtDieWerteWieGezeigt)
{
    struct Fall {
        const char* gespeichert; // nullptr: not stored
        const char* erwartet;
    };
    // Nothing stored shows the default tree's value.
    for (const Fall& f : {Fall{nullptr, "88"}, Fall{"75", "75"}}) {
        if (f.gespeichert)
            setzen("NormInt_Laser", f.gespeichert);
        // With ErstStart 0 the intensity field is locked, yet OK still writes the shown values:
        // the intensity, serial "0" and an empty company name.
        app().ErstStart = 0;
        ui::InfoBox box;
        EXPECT_FALSE(box.intensitaet()->isEnabled());
        box.ok();
        EXPECT_EQ(lesen("NormInt_Laser"), f.erwartet);
        EXPECT_EQ(lesen("LUNQAR_Serial"), "0");
        EXPECT_EQ(lesen("FirmaName"), "");
    }
}

TEST_F(InfoFenster, NachDenGrundeinstellungenEingebbarDannGesperrt)
{
    // ErstStart -1 leaves the intensity field editable.
    app().ErstStart = -1;
    {
        ui::InfoBox box;
        ASSERT_TRUE(box.intensitaet()->isEnabled());
        box.firma()->setText("Muster GmbH");
        box.serie()->setText("123454");
        // Text that is not a number raises one box (text 622) and stores no intensity.
        box.intensitaet()->setText("abc");
        box.ok();
        EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
        EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(622));
        EXPECT_EQ(lesen("NormInt_Laser"), "<none>");
        // A comma decimal is accepted and rounded: 87.6 is stored as "88".
        box.intensitaet()->setText("87,6");
        box.ok();
        EXPECT_EQ(lesen("NormInt_Laser"), "88");
        EXPECT_EQ(lesen("LUNQAR_Serial"), "123454");
        EXPECT_EQ(lesen("FirmaName"), "Muster GmbH");
    }
    // After an OK in that state, a newly opened box is locked again and shows the stored 88.
    ui::InfoBox danach;
    EXPECT_FALSE(danach.intensitaet()->isEnabled());
    EXPECT_EQ(danach.intensitaet()->text(), "88");
}

// The box's button is worded as the OK of every message box, in every
// language ("Aceptar" in Spanish), and marks no key of its own.
TEST_F(InfoFenster, OkWieInJederMeldung)
{
    // The guard switches back to language 0 even when an ASSERT leaves the test early, so later
    // tests see the default wording.
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    const std::pair<int, const char*> faelle[] = {{0, "OK"}, {1, "OK"}, {4, "Aceptar"}, {6, "确定"}, {7, "OK"}};
    for (const auto& [sprache, text] : faelle) {
        DicSprache(sprache);
        ui::InfoBox box;
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->text(), QString::fromUtf8(text)) << sprache;
        EXPECT_EQ(ok->text(), DicText(8502)) << sprache;
    }
}

TEST_F(InfoFenster, RohwerteVonHand)
{
    // The window writes into this shared receiver channel when uebernehmen is called, so the
    // values stay readable after it is destroyed.
    EmpfaengerAntwort& k = instrumente().KameraKanal;
    {
        ui::RohwertFenster f;
        // 1.5 gives 265000 and -0,25 gives 247500, both 250000 plus 10000 per unit; the comma
        // decimal is accepted here as well.
        f.textX()->setText("1.5");
        f.textY()->setText("-0,25");
        f.uebernehmen();
    }
    EXPECT_EQ(k.RohX, 265000);
    EXPECT_EQ(k.RohY, 247500);
    {
        ui::RohwertFenster f;
        // With X left empty, neither value is taken over: both keep the earlier 265000 and 247500.
        f.textY()->setText("1");
        f.uebernehmen();
    }
    EXPECT_EQ(k.RohX, 265000);
    EXPECT_EQ(k.RohY, 247500);
}

TEST_F(InfoFenster, LedBlinkt)
{
    // The LED starts light grey (E0); the first blink turns it to the darker grey C0, and the
    // second shows LedGruen's pure green.
    QWidget led;
    QPalette p = led.palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    led.setPalette(p);
    ui::LedBlinken(&led, LedGruen);
    EXPECT_EQ(led.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    ui::LedBlinken(&led, LedGruen);
    EXPECT_EQ(led.palette().color(QPalette::Window), QColor(0x00, 0xFF, 0x00));
}

} // namespace
} // namespace lunqar::test

#include "instruments/ui/scan_fenster.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace lunqar::test {
namespace {

TEST_F(InfoFenster, FortschrittsfensterTexteUndBalken)
{
    struct Fall {
        ui::ScanFenster::Geraet geraet;
        int text;
        int maximum;
    };
    // Each device has its own middle label and start maximum (32 for the receiver, 16 otherwise);
    // setBereich then replaces the range.
    for (const Fall& f : {Fall{ui::ScanFenster::Empfaenger, 604, 32}, Fall{ui::ScanFenster::Leistung, 612, 16},
                          Fall{ui::ScanFenster::Entfernung, 608, 16}}) {
        ui::ScanFenster w(f.geraet);
        EXPECT_EQ(w.windowTitle(), DicText(600));
        EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), DicText(605));
        EXPECT_EQ(w.findChild<QLabel*>("Label2")->text(), DicText(f.text));
        EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), DicText(606));
        EXPECT_EQ(w.maximum(), f.maximum);
        w.setBereich(0, 16);
        w.setWert(7);
        EXPECT_EQ(w.wert(), 7);
        EXPECT_EQ(w.maximum(), 16);
        // No title-bar buttons, nothing to move it by; the caption is inside.
        EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(w.findChild<QLabel*>("Titel")->text(), DicText(600));
        // Escape does not end the search window.
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
    }
}

} // namespace
} // namespace lunqar::test
