// The statistics window on the screen: the three-file example added through
// its toolbar, what its panels and frames read, the per-MP step, the range
// toolbars, the colours of the curves, and the deferred close after a file
// that does not fit.
#include "stat_fenster_fixture.h"

namespace {

} // namespace

TEST_F(StatFenster, DreiDateienWieDerTechnikerSieLiest)
{
    for (const QString& p : pfade)
        laden(p);
    EXPECT_TRUE(msg.script.boxes.empty()); // no box for the missing Y reading
    EXPECT_EQ(f->liste()->count(), 3);
    EXPECT_TRUE(f->liste()->isVisible());
    EXPECT_EQ(x(0), "x 0.0000");
    EXPECT_EQ(x(1), "±1s 0.0016");
    EXPECT_EQ(x(2), "R 0.0060");
    EXPECT_EQ(x(12), "[±5µm]");
    EXPECT_EQ(x(4), "±0.005");
    EXPECT_EQ(x(5), "0.005/200.0");
    EXPECT_EQ(x(7), "0.0030 , -0.0030");
    EXPECT_EQ(x(8), "0.0060/200.0 z3");
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_TRUE(f->statistikPanel(true, i)->isVisible()) << i;
    EXPECT_FALSE(f->statistikPanel(true, 9)->isVisible());
    EXPECT_FALSE(f->knopf("ZR")->isEnabled());
    EXPECT_FALSE(f->knopf("DRUCKEN")->isEnabled());
    EXPECT_TRUE(f->knopf("DRUCKEN")->isVisible());
    EXPECT_FALSE(f->menue("M_ProtokollDrucken")->isEnabled());

    // Switching SigmaMP on is what enables ZR; one ZR step shows MP 2 of 5 at 100 of 400 mm, since
    // five points over 400 mm lie 400 / 4 = 100 mm apart.
    f->knopf("SigmaMP")->trigger();
    EXPECT_TRUE(f->knopf("ZR")->isEnabled());
    f->knopf("ZR")->trigger();
    EXPECT_EQ(mp(0), "n: 3");
    EXPECT_EQ(mp(1), "x/ : 0.0007");
    EXPECT_EQ(mp(2), "max: 0.0020");
    EXPECT_EQ(mp(3), "min: -0.0010");
    // The range is max minus min over the three files at this MP: 0.0020 − (−0.0010) = 0.0030.
    EXPECT_EQ(mp(4), "R: 0.0030");
    EXPECT_EQ(mp(5), "±1s: 0.0015");
    EXPECT_EQ(x(13), "0.0020 ");
    EXPECT_TRUE(f->mpRahmen(true)->isVisible());
    EXPECT_TRUE(f->mpRahmen(false)->isVisible());
    EXPECT_EQ(f->mpRahmen(true)->title(), QStringLiteral("X-MP(2) Statistik"));
    EXPECT_EQ(f->panelMessPkt()->text(), "2  | 5");
    EXPECT_EQ(f->txtDistanz()->text(), "100");
    EXPECT_EQ(f->lblDistanzMax()->text(), "400 mm");
    // Two more steps move on to a later MP, whose mean and ±1s differ from MP 2's.
    f->knopf("ZR")->trigger();
    f->knopf("ZR")->trigger();
    EXPECT_EQ(mp(1), "x/ : -0.0020");
    EXPECT_EQ(mp(5), "±1s: 0.0010");
    EXPECT_EQ(x(9), "x 0.0000");
    EXPECT_EQ(x(10), "R 0.0037");
    EXPECT_EQ(x(11), "±1s 0.0014");
    EXPECT_TRUE(f->statistikPanel(true, 11)->isVisible());

    // Each file in its own colour, the curve of the MP means bright red.
    EXPECT_GT(pixel(true, 0x000080), 20);
    EXPECT_GT(pixel(true, 0x008000), 20);
    // Counts pixels of each colour in the plots; the thresholds only require that each curve is
    // drawn, not its exact length.
    EXPECT_GT(pixel(true, 0xFF0000), 50);
    EXPECT_GT(pixel(false, 0x008000), 20);
}

TEST_F(StatFenster, BereichsleistenUndHandbereich)
{
    for (const QString& p : pfade)
        laden(p);
    // XYAMPL shows the X range toolbar in AUTO with PLUS disabled; HAND enables the buttons, and
    // one MINUS step narrows the shown range from ±5µm to ±2µm and stores mode 1 in the set.
    f->knopf("XYAMPL")->trigger();
    BereichLeiste* lx = f->bereichLeiste(true);
    EXPECT_TRUE(lx->isVisible());
    EXPECT_TRUE(lx->taste("AUTO")->isChecked());
    EXPECT_FALSE(lx->taste("PLUS")->isEnabled());
    lx->taste("HAND")->trigger();
    EXPECT_TRUE(lx->taste("PLUS")->isEnabled());
    lx->taste("MINUS")->trigger();
    EXPECT_EQ(x(12), "[±2µm]");
    EXPECT_EQ(f->dokument().satz().aktX().Bereich.BereichModus, 1);
    f->knopf("XYAMPL")->trigger();
    EXPECT_FALSE(lx->isVisible());
}

TEST_F(StatFenster, UnpassendeDateiSchliesstNachDemTakt)
{
    for (const QString& p : pfade)
        laden(p);
    // A six-point set at 400 mm does not match the five-point files already loaded, so it gives
    // exactly one box (texts 3100 and 3102) and requests the close.
    const QString sechs = QDir(umgebung.ordner()).filePath("SECHS.G");
    test::writeAll(sechs, stattest::bytes(stattest::satz(0, 6, 400.0)));
    laden(sechs);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(3100));
    EXPECT_EQ(msg.script.boxes[0].text, DicText(3102));
    EXPECT_TRUE(f->schliessenAngefordert());
    // The close is not immediate: the window hides on a later tick, so the test waits up to 3 s
    // for it.
    EXPECT_TRUE(test::warten([&] { return !f->isVisible(); }, 3000));
}

TEST_F(StatFenster, AbbrechenBeimSchliessenLaesstDenTaktLaufen)
{
    laden(pfade[0]);
    // Marks the set as changed, so closing asks first; Cancel keeps the window open and its
    // polling timer running, and No then closes without saving.
    f->dokument().satz().Kopf.DateiStand.Geaendert = -1;
    msg.script.antworten = {MsgAntwort::Cancel};
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->tmrPolling()->isActive());
    msg.script.antworten = {MsgAntwort::No};
    f->close();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(StatFenster, SigmaMPMitEinerDateiBleibtAus)
{
    laden(pfade[0]);
    // With one file there is no per-MP statistic, so SigmaMP does not stay checked and its frame
    // stays hidden.
    f->knopf("SigmaMP")->trigger();
    EXPECT_FALSE(f->knopf("SigmaMP")->isChecked());
    EXPECT_FALSE(f->mpRahmen(true)->isVisible());
    // Without a file the value panel shows no number.
    f->knopf("NEU")->trigger();
    EXPECT_EQ(x(13), "?.?");
    EXPECT_FALSE(f->liste()->isVisible());
}

TEST_F(StatFenster, ToleranzVorDerErstenDatei)
{
    // Tolerances put into the profile before NEU show up when "t" is pressed, as 0.050 and 0.010
    // per 1000.0, while the actual-value panels read "?.?" with no file.
    PutProfile(QStringLiteral("Toleranz_G"), QStringLiteral("ToleranzBezug"), QStringLiteral("0"));
    PutProfile(QStringLiteral("Toleranz_G"), QStringLiteral("XGesamt"), QStringLiteral("0.05"));
    PutProfile(QStringLiteral("Toleranz_G"), QStringLiteral("XWertPro"), QStringLiteral("0.01"));
    PutProfile(QStringLiteral("Toleranz_G"), QStringLiteral("XProEinheit"), QStringLiteral("1000"));
    f->knopf("NEU")->trigger();
    f->knopf("t")->trigger();
    EXPECT_EQ(x(4), "0.050");
    EXPECT_EQ(x(5), "0.010/1000.0");
    EXPECT_EQ(f->statistikPanel(false, 4)->text(), "?.?");
    EXPECT_EQ(f->statistikPanel(false, 5)->text(), "?.? / ?.?");
    // Cleared with empty strings afterwards, so later tests do not read these tolerances.
    for (const char* k : {"ToleranzBezug", "XGesamt", "XWertPro", "XProEinheit"})
        PutProfile(QStringLiteral("Toleranz_G"), QString::fromLatin1(k), QString());
}

TEST_F(StatFenster, LegendLabelsShowTheirWholeTextInBothLanguages)
{
    // "-- " and the tolerance and actual-value texts beside their panels:
    // nothing of them cut, in German and English.
    for (int sprache : {0, 1}) {
        DicSprache(sprache);
        // A fresh window per language at 1280×1000, and the checks wait until it reports being set
        // up, so the labels have their final geometry.
        FormGeradStatistik g;
        g.resize(1280, 1000);
        g.show();
        ASSERT_TRUE(test::warten([&] { return g.eingerichtet(); }));
        for (const bool istX : {true, false})
            for (const int i : {GsPanel::SollLabel, GsPanel::IstLabel}) {
                QLabel* l = g.statistikPanel(istX, i);
                EXPECT_TRUE(l->text().startsWith(QStringLiteral("-- "))) << sprache << ' ' << i;
                // The text's pixel width from the label's own font must fit its contents
                // rectangle, or part of the text would be cut.
                EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width())
                    << sprache << ' ' << i << ' ' << qPrintable(l->text()) << ' ' << l->font().pointSizeF();
                // Its panel starts where the label ends.
                QLabel* wert = g.statistikPanel(istX, i + 1);
                EXPECT_LE(l->geometry().right(), wert->geometry().left()) << sprache << ' ' << i;
            }
    }
    // Sets the dictionary back to language 0 for the tests that follow.
    DicSprache(0);
}
