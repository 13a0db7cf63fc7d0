// The multi-point centre determination of the straightness window against
// the simulator: the beam is placed per point, the receiver read by single
// "M" commands or by whole adaptive points, the centre shown, accepted
// (turned by the mounting once, stored, stepped) or cancelled (the MP as it
// was, no measurement started).
#include "mehrpunkt_fixture.h"
#include "common/druckmuster.h"
#include "core/formate.h"

#include <QTest>

namespace lunqar::test {
namespace {

class MehrpunktMontage : public Mehrpunkt, public ::testing::WithParamInterface<int> {};

TEST_P(MehrpunktMontage, DreiEinzelpunkteGebenDenMittelpunktDerGedrehtGespeichertWird)
{
    const int montage = GetParam();
    // The mounting is written to the settings before starten and oeffnen, so it is already in
    // place when the frame is opened and the centre is stored.
    setzen("MessInfo_G", "Montage", QString::number(montage));
    ASSERT_TRUE(starten({"--noise", "0"}));
    QSignalSpy gespeichert(f_, &FormGeradheit::punktGespeichert);
    oeffnen();
    EXPECT_EQ(rahmen_->title(), lunqar::Mehrpunkt::titel(1));
    // A new measurement offers 18 points; three are chosen here.
    EXPECT_TRUE(rahmen_->box(1)->isChecked());
    // A click on the unticked box 0 picks three points, and label 5 shows the count with its step:
    // 360 / 3 = 120.
    rahmen_->box(0)->click();
    EXPECT_EQ(rahmen_->kern().anzahl(), 3);
    EXPECT_EQ(rahmen_->label(5)->text(), DicFormat(8011, {"3", "120"}));
    EXPECT_EQ(rahmen_->label(4)->text(), DicFormat(8013, {"0"}));

    punkt(1.5, -0.2);
    // Once the first point is in, the count box is disabled, so the count can no longer change
    // mid-circle.
    EXPECT_FALSE(rahmen_->box(0)->isEnabled());
    EXPECT_EQ(rahmen_->liste(true)->item(0)->text(), "1: " + lunqar::Mehrpunkt::wertText(1.5, false));
    EXPECT_EQ(rahmen_->liste(true)->currentRow(), 0);
    EXPECT_EQ(rahmen_->label(4)->text(), DicFormat(8013, {"120"}));
    punkt(0.0, 0.666);
    punkt(0.0, -1.066);

    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    EXPECT_EQ(rahmen_->mitte(true)->text(), lunqar::Mehrpunkt::wertText(0.5, false));
    EXPECT_EQ(rahmen_->mitte(false)->text(), lunqar::Mehrpunkt::wertText(-0.2, false));
    // With three different points the X centre field gets this orange background and the label
    // "Xm:". The identical points of GleichePunkteGebenDenMittelwert show "X/:" instead, and those
    // of ZoelligInMil a white background.
    EXPECT_EQ(rahmen_->mitte(true)->palette().color(QPalette::Window).name(), "#ffe0c0");
    EXPECT_EQ(rahmen_->label(0)->text(), "Xm:");
    EXPECT_EQ(rahmen_->label(4)->text(), " --- ");
    EXPECT_EQ(rahmen_->knopf(0)->text(), DicText(2103));
    EXPECT_FALSE(rahmen_->knopf(0)->isEnabled());
    // Single readings send exactly one "M" command per point, so three points give three commands.
    EXPECT_EQ(m_sim.befehle('M').size(), 3);
    // Nothing is stored before the centre is accepted.
    EXPECT_EQ(rec().GerX.Werte[1], Leer);

    // Accepting stores the centre; the window stores it and steps asynchronously, hence the wait
    // below.
    rahmen_->knopf(1)->click();
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1 && !f_->mehrpunktOffen(); }));
    // For mounting 2 the expected values become -0.5 and 0.2; for mounting 0 they stay at 0.5 and
    // -0.2.
    const double vz = montage == 2 ? -1.0 : 1.0;
    EXPECT_NEAR(rec().GerX.Werte[1], vz * 0.5, 1e-9);
    EXPECT_NEAR(rec().GerY.Werte[1], vz * -0.2, 1e-9);
    // After the store the current MP steps from 1 to 2; this also happens later than the signal,
    // so it is waited for on its own.
    ASSERT_TRUE(warten([&] { return rec().GerKopf.MPBlock.AktMP == 2; }));
    EXPECT_FALSE(rahmen_->isVisible());
    EXPECT_TRUE(f_->findChild<QToolBar*>("tbrGeradheit")->isVisible());
    EXPECT_TRUE(f_->menue(GMenue::Panel)->isEnabled());
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
    nurNochStatus();
}

TEST_P(MehrpunktMontage, AdaptivePunkteGebenDenselbenMittelpunkt)
{
    const int montage = GetParam();
    setzen("MessInfo_G", "Montage", QString::number(montage));
    adaptiv("0.002", "10");
    ASSERT_TRUE(starten({"--noise", "0"}));
    QSignalSpy gespeichert(f_, &FormGeradheit::punktGespeichert);
    oeffnen();
    rahmen_->box(0)->click();
    dreiPunkte();
    // The end of the last adaptive point computes the centre by itself.
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    EXPECT_EQ(rahmen_->mitte(true)->text(), lunqar::Mehrpunkt::wertText(0.5, false));
    EXPECT_EQ(rahmen_->mitte(false)->text(), lunqar::Mehrpunkt::wertText(-0.2, false));
    // Adaptive points read the receiver through "02--J" commands, not "M", so no single "M" may
    // appear.
    EXPECT_EQ(m_sim.befehle('M').size(), 0);
    EXPECT_EQ(m_sim.anzahl("receiver cmd 02--J"), 6);   // two readings a point without noise
    EXPECT_EQ(rec().GerX.Werte[1], Leer);
    // While the centre waits for acceptance, the straightness toolbar stays disabled.
    EXPECT_FALSE(f_->findChild<QToolBar*>("tbrGeradheit")->isEnabled());

    rahmen_->knopf(1)->click();
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1 && !f_->mehrpunktOffen(); }));
    const double vz = montage == 2 ? -1.0 : 1.0;
    EXPECT_NEAR(rec().GerX.Werte[1], vz * 0.5, 1e-9);
    EXPECT_NEAR(rec().GerY.Werte[1], vz * -0.2, 1e-9);
    ASSERT_TRUE(warten([&] { return rec().GerKopf.MPBlock.AktMP == 2; }));
    nurNochStatus();
}

// The parameters 0 and 2 cover both branches of vz: no sign change and the turned sign.
INSTANTIATE_TEST_SUITE_P(Montage, MehrpunktMontage, ::testing::Values(0, 2));

// As in the parallelism window: a click on the unticked box chooses its
// count, one on the ticked box the other count.
TEST_F(Mehrpunkt, EinKlickWaehltDieZahlSeinerBoxOderAufDerGewaehltenDieAndere)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    oeffnen();
    ASSERT_EQ(rahmen_->kern().anzahl(), 18);
    // Traced from 18: box 1 (ticked) gives 3, box 1 (now unticked) gives 18, box 0 (unticked)
    // gives 3, box 0 (ticked) gives 18, box 0 gives 3, and box 1 gives 18.
    const struct { int box; int anzahl; } klicks[] = {{1, 3}, {1, 18}, {0, 3}, {0, 18}, {0, 3}, {1, 18}};
    for (const auto& k : klicks) {
        rahmen_->box(k.box)->click();
        EXPECT_EQ(rahmen_->kern().anzahl(), k.anzahl) << k.box;
        EXPECT_EQ(rahmen_->box(0)->isChecked(), k.anzahl == 3) << k.box;
        EXPECT_EQ(rahmen_->box(1)->isChecked(), k.anzahl == 18) << k.box;
        // The step label follows the count: 360 / 3 = 120 and 360 / 18 = 20.
        EXPECT_EQ(rahmen_->label(5)->text(), DicFormat(8011, {QString::number(k.anzahl), QString::number(360 / k.anzahl)}));
    }
    // Button 2 cancels and closes the frame.
    rahmen_->knopf(2)->click();
}

TEST_F(Mehrpunkt, GleichePunkteGebenDenMittelwert)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    oeffnen();
    rahmen_->box(0)->click();
    // Three equal points define no circle, so the frame shows their mean and labels it "X/:" and
    // "Y/:".
    for (int i = 0; i < 3; ++i)
        punkt(0.3, 0.4);
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    EXPECT_EQ(rahmen_->label(0)->text(), "X/:");
    EXPECT_EQ(rahmen_->label(1)->text(), "Y/:");
    EXPECT_EQ(rahmen_->mitte(true)->text(), lunqar::Mehrpunkt::wertText(0.3, false));
    EXPECT_EQ(rahmen_->mitte(false)->text(), lunqar::Mehrpunkt::wertText(0.4, false));
}

TEST_F(Mehrpunkt, AchtzehnPunkteImKreis)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    oeffnen();
    ASSERT_EQ(rahmen_->kern().anzahl(), 18);
    EXPECT_EQ(rahmen_->label(5)->text(), DicFormat(8011, {"18", "20"}));
    for (int i = 0; i < 18; ++i) {
        // The 18 points are 20 degrees apart on a unit circle around (0.100, -0.050); the fitted
        // centre must return that point.
        const double w = i * 20.0 * 3.14159265358979 / 180.0;
        punkt(0.100 + std::cos(w), -0.050 + std::sin(w));
        if (i == 0) {
            // After the first of 18 points the angle label already shows one step, 20.
            EXPECT_EQ(rahmen_->label(4)->text(), DicFormat(8013, {"20"}));
        }
    }
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    EXPECT_EQ(rahmen_->label(0)->text(), "Xm:");
    EXPECT_EQ(rahmen_->mitte(true)->text(), lunqar::Mehrpunkt::wertText(0.100, false));
    EXPECT_EQ(rahmen_->mitte(false)->text(), lunqar::Mehrpunkt::wertText(-0.050, false));
    EXPECT_EQ(rahmen_->liste(true)->count(), 18);
    // Each of the 18 single points costs one "M" command.
    EXPECT_EQ(m_sim.befehle('M').size(), 18);
    // The count stays chosen until the next new measurement.
    rahmen_->knopf(2)->click();
    ASSERT_TRUE(warten([&] { return !f_->mehrpunktOffen(); }));
    oeffnen();
    // On reopening after a cancel, box 0 is disabled and the count of 18 is kept.
    EXPECT_FALSE(rahmen_->box(0)->isEnabled());
    EXPECT_EQ(rahmen_->kern().anzahl(), 18);
}

TEST_F(Mehrpunkt, ZoelligInMil)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    // MassArt 1 switches the display to inch units. It is set back to 0 at the end of this test.
    app().MassArt = 1;
    oeffnen();
    rahmen_->box(0)->click();
    for (int i = 0; i < 3; ++i)
        punkt(0.0254, -0.0508);
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    EXPECT_EQ(rahmen_->liste(true)->item(0)->text(), "1: " + lunqar::Mehrpunkt::wertText(0.0254, true));
    EXPECT_EQ(lunqar::Mehrpunkt::wertText(0.0254, true), lunqar::Regionaleinstellungen().toString(1.0, 'f', 2));
    EXPECT_EQ(rahmen_->mitte(true)->text(), lunqar::Regionaleinstellungen().toString(1.0, 'f', 2));
    EXPECT_EQ(rahmen_->mitte(false)->text(), lunqar::Regionaleinstellungen().toString(-2.0, 'f', 2));
    // With equal points in mil the centre field keeps a white background.
    EXPECT_EQ(rahmen_->mitte(true)->palette().color(QPalette::Window).name(), "#ffffff");
    app().MassArt = 0;
}

// The case holds the X of three equal points and whether that centre should be accepted.
struct BereichFall {
    double x;
    bool angenommen;
};

class MehrpunktBereich : public Mehrpunkt, public ::testing::WithParamInterface<BereichFall> {};

TEST_P(MehrpunktBereich, MittelpunktBisZweifachemMessbereich)
{
    const BereichFall fall = GetParam();
    ASSERT_TRUE(starten({"--noise", "0"}));
    // MP 1 is given values beforehand so the test can prove that neither outcome changes them.
    rec().GerX.Werte[1] = 0.7;
    rec().GerY.Werte[1] = 0.8;
    oeffnen();
    rahmen_->box(0)->click();
    for (int i = 0; i < 3; ++i)
        punkt(fall.x, 0.0);
    if (fall.angenommen) {
        ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
        EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString() << "\n"
                                       << m_sim.zeilen().join('|').toStdString();
        EXPECT_TRUE(f_->mehrpunktOffen());
    } else {
        // A refused centre closes the frame by itself after exactly one message, text 8014, titled
        // "LUNQAR-" with text 2100.
        ASSERT_TRUE(warten([&] { return !f_->mehrpunktOffen(); }));
        ASSERT_EQ(texte().size(), 1);
        EXPECT_EQ(texte()[0], DicText(8014));
        EXPECT_EQ(m_msgs.script.boxes[0].titel, "LUNQAR-" + DicText(2100));
        EXPECT_FALSE(rahmen_->isVisible());
    }
    // Shown or refused, the MP keeps what it held.
    EXPECT_EQ(rec().GerX.Werte[1], 0.7);
    EXPECT_EQ(rec().GerY.Werte[1], 0.8);
}

// The limit lies between 4.2 and 4.21: the first is shown, the second refused.
INSTANTIATE_TEST_SUITE_P(Grenze, MehrpunktBereich,
                         ::testing::Values(BereichFall{4.2, true}, BereichFall{4.21, false}));

TEST_F(Mehrpunkt, AbbrechenGibtDemMPSeinenWertZurueck)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    rec().GerX.Werte[3] = 0.1;
    rec().GerY.Werte[3] = 0.2;
    // The setter's argument is one below AktMP: passing 2 makes AktMP 3, which the assert
    // confirms.
    f_->setAktuellerMP(2);
    ASSERT_EQ(rec().GerKopf.MPBlock.AktMP, 3);
    oeffnen();
    EXPECT_EQ(rahmen_->title(), lunqar::Mehrpunkt::titel(3));
    // Only two of the offered points are measured before the cancel, so no centre exists yet.
    punkt(1.0, 1.0);
    punkt(-1.0, 0.5);
    rahmen_->knopf(2)->click();
    ASSERT_TRUE(warten([&] { return !f_->mehrpunktOffen(); }));
    EXPECT_EQ(rec().GerX.Werte[3], 0.1);
    EXPECT_EQ(rec().GerY.Werte[3], 0.2);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 3);
    // After the cancel the key status is "K" again.
    EXPECT_EQ(f_->tastenstatus(), "K");
    nurNochStatus();
    // The value is checked again after nurNochStatus, so the cancel's result also holds after that
    // call.
    EXPECT_EQ(rec().GerX.Werte[3], 0.1);
}

TEST_F(Mehrpunkt, AbbrechenWaehrendEinesAdaptivenPunkts)
{
    // Accuracy out of reach: the point runs until it is cancelled.
    adaptiv("0.0001", "60");
    ASSERT_TRUE(starten({"--noise", "0.2"}));
    rec().GerX.Werte[3] = 0.1;
    rec().GerY.Werte[3] = 0.2;
    f_->setAktuellerMP(2);
    oeffnen();
    auto* fortschritt = f_->findChild<QProgressBar*>("AdaptProgress");
    rahmen_->knopf(0)->click();
    // The test waits for the visible progress bar and at least three "02--J" readings, so the
    // cancel lands in the middle of the adaptive point.
    ASSERT_TRUE(warten([&] { return !fortschritt->isHidden() && m_sim.anzahl("receiver cmd 02--J") >= 3; }));
    rahmen_->knopf(2)->click();
    ASSERT_TRUE(warten([&] { return !f_->mehrpunktOffen(); }));
    // The cancel hides the progress bar, re-enables the toolbar and sets the key status back to
    // "K".
    EXPECT_TRUE(fortschritt->isHidden());
    EXPECT_TRUE(f_->findChild<QToolBar*>("tbrGeradheit")->isEnabled());
    EXPECT_EQ(f_->tastenstatus(), "K");
    nurNochStatus();
    EXPECT_EQ(rec().GerX.Werte[3], 0.1);
    EXPECT_EQ(rec().GerY.Werte[3], 0.2);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 3);
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

TEST_F(Mehrpunkt, DerMPBleibtWaehrendDerRahmenOffenIst)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    oeffnen();
    // Receiver keys, menus and a click in the diagram change nothing now.
    m_sim.senden("key R");
    m_sim.senden("key M");
    f_->menue(GMenue::SingleMeas)->trigger();
    f_->zMausDruecken(rec().GerKopf.MPBlock.Z[4]);
    // Counting from the lines seen so far, the test waits for ten further commands, giving the
    // keys, the menu and the click time to act before the checks.
    const int ab = m_sim.zeilen().size();
    ASSERT_TRUE(warten([&] { return befehleAb(ab).size() >= 10; }));
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 1);
    EXPECT_EQ(rec().GerX.Werte[1], Leer);
    EXPECT_EQ(m_sim.befehle('M').size(), 0);
    EXPECT_TRUE(f_->mehrpunktOffen());
}

TEST_F(Mehrpunkt, StummerEmpfaengerSchliesstDenRahmenOhneDenMPZuAendern)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    rec().GerX.Werte[1] = 0.7;
    rec().GerY.Werte[1] = 0.8;
    oeffnen();
    punkt(1.0, 1.0);
    // Silence is waited out in full, by every try: no extra patience for it.
    instrumente().antwortFaktor = 1;
    m_sim.senden("silent receiver");
    rahmen_->knopf(0)->click();
    // Every try waits out the full silence, so this wait allows up to 120 s.
    ASSERT_TRUE(warten([&] { return !f_->mehrpunktOffen(); }, 120000));
    EXPECT_EQ(rec().GerX.Werte[1], 0.7);
    EXPECT_EQ(rec().GerY.Werte[1], 0.8);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 1);
}

TEST_F(Mehrpunkt, DistanzZumMittelpunktWirdMitGespeichert)
{
    // These settings turn the distance meter on; the simulator then offers it next to the receiver
    // with a distance of 1500.
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    ASSERT_TRUE(starten({"--devices", "receiver,disto", "--distance", "1500", "--noise", "0"}));
    ASSERT_TRUE(f_->distoPort().istOffen());
    QSignalSpy gespeichert(f_, &FormGeradheit::punktGespeichert);
    oeffnen();
    // The distance field stays hidden until a centre is ready.
    EXPECT_TRUE(rahmen_->distanz()->isHidden());
    rahmen_->box(0)->click();
    dreiPunkte();
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); })) << texte().join('|').toStdString();
    EXPECT_FALSE(rahmen_->distanz()->isHidden());
    EXPECT_EQ(rahmen_->distanz()->text(), "1500");
    rahmen_->knopf(1)->click();
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1 && !f_->mehrpunktOffen(); }));
    // The distance read for the centre is stored in GerDisto for MP 1 together with the centre.
    EXPECT_EQ(rec().GerDisto[1], 1500.0);
    EXPECT_NEAR(rec().GerX.Werte[1], 0.5, 1e-9);
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

TEST_F(Mehrpunkt, OhneStrahlKeinPunkt)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    rec().GerX.Werte[1] = 0.7;
    oeffnen();
    punkt(1.0, 1.0);
    // The beam intensity is changed, and the test waits until the simulator confirms the change,
    // so the measure click meets a receiver without a beam.
    m_sim.senden("intensity 9");
    ASSERT_TRUE(warten([&] { return m_sim.anzahl("control intensity") == 1; }));
    rahmen_->knopf(0)->click();
    ASSERT_TRUE(warten([&] { return !f_->mehrpunktOffen(); }));
    // Only the first point stays counted; the frame closes and MP 1 keeps 0.7.
    EXPECT_EQ(rahmen_->kern().gemessen(), 1);
    EXPECT_EQ(rec().GerX.Werte[1], 0.7);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 1);
}

TEST_F(Mehrpunkt, ReferenzMitOffsetKorrigiertDenMittelpunkt)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    QSignalSpy gespeichert(f_, &FormGeradheit::punktGespeichert);
    MessKopf_G& k = rec().GerKopf;
    // The reference-with-offset mode uses MP 1 and MP 2 as references. The offsets start empty, so
    // the readings below set them.
    k.Messart = GMessart::RefOffset;
    k.REF1 = 1;
    k.REF2 = 2;
    rec().GerX.Offset = rec().GerY.Offset = Leer;
    // einzeln places the beam, presses one key and waits until n points are stored and the key
    // status is back to "K".
    const auto einzeln = [&](GTaste t, double x, double y, int n) {
        strahl(x, y);
        f_->taste(t);
        ASSERT_TRUE(warten([&] { return gespeichert.count() == n && f_->tastenstatus() == "K"; }))
            << texte().join('|').toStdString();
    };
    einzeln(GTaste::XYMP1, 0.1, 0.1, 1);
    ASSERT_EQ(k.MPBlock.AktMP, 2);
    // The reading at REF2 keeps the MP there for the offset reading.
    einzeln(GTaste::XYMP1, 0.2, 0.2, 2);
    ASSERT_EQ(k.MPBlock.AktMP, 2);
    // The offset reading (0.25, 0.3) against REF2's (0.2, 0.2) gives offsets 0.2 - 0.25 = -0.05
    // and 0.2 - 0.3 = -0.1.
    einzeln(GTaste::Offset, 0.25, 0.3, 3);
    ASSERT_EQ(k.MPBlock.AktMP, 3);
    EXPECT_NEAR(rec().GerX.Offset, -0.05, 1e-9);
    EXPECT_NEAR(rec().GerY.Offset, -0.1, 1e-9);

    // A centre after REF2 is corrected by the offsets like any reading.
    oeffnen();
    rahmen_->box(0)->click();
    dreiPunkte();
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    rahmen_->knopf(1)->click();
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 4 && !f_->mehrpunktOffen(); }));
    // The centre (0.5, -0.2) is stored at MP 3 as 0.45 and -0.3, and the REF2 value at MP 2 stays
    // 0.2.
    EXPECT_NEAR(rec().GerX.Werte[3], 0.5 - 0.05, 1e-9);
    EXPECT_NEAR(rec().GerY.Werte[3], -0.2 - 0.1, 1e-9);
    EXPECT_NEAR(rec().GerX.Werte[2], 0.2, 1e-9);
    EXPECT_EQ(k.MPBlock.AktMP, 4);
}

// The distance read for the centre is a reading of the frame too: a Space
// made during it accepts nothing; the centre waits for a click on accept.
class MehrpunktDistanzTaste : public Mehrpunkt, public ::testing::WithParamInterface<bool> {};

TEST_P(MehrpunktDistanzTaste, LeertasteWaehrendDerDistanzNimmtNichts)
{
    // The true parameter runs the same test with adaptive points.
    if (GetParam())
        adaptiv("0.5", "30");
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    // The "--late" option makes the simulator answer the distance meter late, so the Space press
    // can fall inside the distance reading.
    ASSERT_TRUE(starten({"--devices", "receiver,disto", "--distance", "1500", "--noise", "0", "--trace-replies",
                         "--late", "disto=800"}));
    ui::MainWindow& haupt = hauptfenster();
    // The main window must be active so the Space key press reaches the application.
    haupt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    QSignalSpy gespeichert(f_, &FormGeradheit::punktGespeichert);
    oeffnen();
    rahmen_->box(0)->click();
    punkt(1.5, -0.2);
    punkt(0.0, 0.666);
    // The third point only gets its beam; its reading is started by the Space press below.
    strahl(0.0, -1.066);
    // The press condition turns true once a new "g" has reached the meter after this count, that
    // is, while the distance is being read.
    const int g = m_sim.anzahl("disto cmd g");
    ASSERT_TRUE(rahmenDruecken(RahmenDruck::Leertaste, Wiederholung::NurDruecke, &haupt, rahmen_->knopf(0),
                               [&] { return m_sim.anzahl("disto cmd g") > g; }));
    // Either outcome ends this wait, so the asserts below can tell an accepted centre from a
    // closed frame.
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled() || !f_->mehrpunktOffen(); }, 30000));
    const int polls = m_sim.befehle('T').size();
    // Five further "T" polls give a late accept or store time to appear before the frame's state
    // is checked.
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    EXPECT_TRUE(f_->mehrpunktOffen());
    EXPECT_TRUE(rahmen_->knopf(1)->isEnabled());
    EXPECT_EQ(gespeichert.count(), 0);
    EXPECT_EQ(rec().GerX.Werte[1], Leer);
    EXPECT_EQ(rahmen_->distanz()->text(), "1500");
}

INSTANTIATE_TEST_SUITE_P(Geradheit, MehrpunktDistanzTaste, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Adaptiv" : "Einzeln");
                         });

} // namespace
} // namespace lunqar::test
