// What the statistics diagrams show, on the three-file example: the panels
// the technician reads, the per-MP statistics, the range and the curves.
#include "stat_testdaten.h"

#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "statistics/gs_diagramm.h"
#include "statistics/ui/gs_maler.h"

#include <QFont>
#include <QLocale>
#include <gtest/gtest.h>

using namespace lunqar;

namespace {

// Each test starts from the three-file example set under the C locale, so every expected text
// below uses '.' as the decimal point; TearDown puts the system locale back so later tests do not
// inherit the C locale.
class GsDiagramm : public ::testing::Test {
protected:
    void SetUp() override
    {
        lunqar::RegionaleinstellungenSetzen(QLocale::c());
        set = stattest::dreierSatz();
        // Turns the per-MP sigma switch on: these switches read -1 as on and 0 as off, as the
        // switch test below shows by setting s and x to 0.
        set.Kopf.AnzeigeSchalter_G.SigmaMP = -1;
    }
    void TearDown() override { lunqar::RegionaleinstellungenSetzen(QLocale::system()); }

    // Makes aktMP the current MP (1-based) and runs the diagram calculation over the current X
    // axis and every file of the set into a fresh result; the last two arguments are passed as
    // they stand.
    GsDiagrammWerte x(int aktMP = 1)
    {
        set.Kopf.MPBlock.AktMP = static_cast<Integer>(aktMP);
        GsDiagrammWerte w;
        gs_DiagrammRechnen(set.Kopf, set.aktX(), set.StatX, set.StatDateiAnz, xMax, 0, true, w);
        return w;
    }
    // Panel texts are indexed by the GsPanel constants, cast to the container's size type.
    QString p(const GsDiagrammWerte& w, int k) { return w.panels.text[static_cast<std::size_t>(k)]; }

    StatSatz set;
    double xMax = 0.003; // file 2 raised it while it was drawn
};

} // namespace

TEST_F(GsDiagramm, PanelsDesBeispiels)
{
    const GsDiagrammWerte w = x();
    EXPECT_EQ(p(w, GsPanel::Mittel), "x 0.0000");
    EXPECT_EQ(p(w, GsPanel::Sigma), "±1s 0.0016");
    EXPECT_EQ(p(w, GsPanel::Spanne), "R 0.0060");
    EXPECT_EQ(p(w, GsPanel::Bereich), "[±5µm]");
    EXPECT_EQ(p(w, GsPanel::Extreme), "0.0030 , -0.0030");
    // The local panel joins a span, the MP spacing (200.0 for this set) and a start MP; the same
    // start MP 3 is checked in the axis's stat block at the end of this test.
    EXPECT_EQ(p(w, GsPanel::Lokal), "0.0060/200.0 z3");
    EXPECT_EQ(p(w, GsPanel::MPMittel), "x 0.0000");
    EXPECT_EQ(p(w, GsPanel::MPSpanne), "R 0.0037");
    EXPECT_EQ(p(w, GsPanel::MPSigma), "±1s 0.0014");
    EXPECT_EQ(p(w, GsPanel::Wert), "-0.0010 ");
    EXPECT_FALSE(w.panels.gesetzt[GsPanel::SollLabel]);
    // The grid's range is 0.005 while the largest value is 0.003, so the extremes fit inside it
    // with room to spare.
    EXPECT_DOUBLE_EQ(w.r, 0.005);
    EXPECT_TRUE(w.band); // ±0.005: the whole grid height
    EXPECT_DOUBLE_EQ(w.bandOben, 0.005);
    EXPECT_DOUBLE_EQ(w.bandUnten, -0.005);
    EXPECT_TRUE(w.mittelKurve);
    // Mean of MP 4 over the three files; the same -0.0020 appears in the x/ panel when MP 4 is
    // chosen in the per-MP test.
    EXPECT_NEAR(w.mpMittel[4], -0.002, 1e-12);
    EXPECT_DOUBLE_EQ(set.aktX().Bereich.HandBereich, 0.005);
    EXPECT_EQ(set.aktX().StatBlock_G.LokalStartMP, 3);
}

TEST_F(GsDiagramm, SkalaSchlichtWieImProtokoll)
{
    // ±5µm: step 1; each value plain after its sign, as the protocol prints it.
    ui::GsMaler maler;
    // The painter works out the same values as the calculation and, beyond it, lays out the frame
    // for an 833×260 area in a 7-point font.
    maler.zeichne(QSize(833, 260), QFont(QStringLiteral("Arial"), 7), set.Kopf, set.aktX(), set.StatX,
                  set.StatDateiAnz, xMax, 0, true);
    // ASSERT rather than EXPECT: if the range text differs, the scale labels cannot be expected to
    // match either, so the test stops here.
    ASSERT_EQ(p(maler.werte(), GsPanel::Bereich), "[±5µm]");
    // Five labels at 2 µm intervals, each written as its sign, a blank, the bare number and a
    // trailing blank.
    EXPECT_EQ(maler.rahmen().skalenTexte(), QStringList({"+ 4 ", "+ 2 ", "+ 0 ", "- 2 ", "- 4 "}));
}

TEST_F(GsDiagramm, StatistikJeMessPunkt)
{
    GsDiagrammWerte w = x(2);
    const auto& mp = w.mpPanels.text;
    // n counts the files that hold a value at this MP; the example has three.
    EXPECT_EQ(mp[0], "n: 3");
    EXPECT_EQ(mp[1], "x/ : 0.0007");
    EXPECT_EQ(mp[2], "max: 0.0020");
    EXPECT_EQ(mp[3], "min: -0.0010");
    // The span is max minus min: 0.0020 − (−0.0010) = 0.0030.
    EXPECT_EQ(mp[4], "R: 0.0030");
    EXPECT_EQ(mp[5], "±1s: 0.0015");
    EXPECT_EQ(p(w, GsPanel::Wert), "0.0020 ");
    EXPECT_EQ(w.mpRahmenTitel, QStringLiteral("X-MP(2) Statistik"));
    EXPECT_TRUE(w.mpRahmenSichtbar);
    // Reassigning w recalculates for MP 4; the panels follow the current MP.
    w = x(4);
    EXPECT_EQ(w.mpPanels.text[1], "x/ : -0.0020");
    EXPECT_EQ(w.mpPanels.text[5], "±1s: 0.0010");
}

TEST_F(GsDiagramm, PlatzhalterUndSchalter)
{
    // No file: nothing from the zeroed columns.
    StatSatz leer;
    leer.Kopf.MPBlock.AnzMPs = 2;
    leer.Kopf.MPBlock.AktMP = 1;
    // All six switches on, so every placeholder below comes from the missing files and not from a
    // switch.
    leer.Kopf.AnzeigeSchalter_G = {-1, -1, -1, -1, -1, -1};
    // SFak 2 widens the sigma panel's label from "±1s" to "±2s", as the expected text shows even
    // without data.
    leer.Kopf.SFak = 2;
    // A total tolerance is set, yet with no file no band is drawn.
    leer.aktX().StatBlock_G.Gesamt = 0.01;
    double max = 0;
    GsDiagrammWerte w;
    gs_DiagrammRechnen(leer.Kopf, leer.aktX(), leer.StatX, 0, max, 0, true, w);
    EXPECT_EQ(p(w, GsPanel::Wert), "?.?");
    EXPECT_EQ(p(w, GsPanel::Mittel), "x  ?.?");
    EXPECT_EQ(p(w, GsPanel::Sigma), "±2s ?.?");
    EXPECT_EQ(p(w, GsPanel::Spanne), "R ?.?");
    EXPECT_EQ(p(w, GsPanel::Extreme), "?.?");
    EXPECT_FALSE(w.band);
    EXPECT_FALSE(w.mpRahmenNeu);
    EXPECT_FALSE(w.panels.gesetzt[GsPanel::MPMittel]);

    // Two files: the per-MP sigma needs three.
    StatSatz zwei;
    stattest::hinzufuegen(zwei, stattest::bytes(stattest::satz(0)));
    stattest::hinzufuegen(zwei, stattest::bytes(stattest::satz(1)));
    gs_DiagrammRechnen(zwei.Kopf, zwei.aktX(), zwei.StatX, 2, max, 0, true, w);
    // With two files the per-MP sigma shows the placeholder, and its label loses the factor ("±s:"
    // instead of "±1s:").
    EXPECT_EQ(w.mpPanels.text[5], "±s: ?.?");

    // Switches off: their panels are not written; not equidistant.
    set.Kopf.AnzeigeSchalter_G.s = 0;
    set.Kopf.AnzeigeSchalter_G.x = 0;
    // Moving MP 3 by 1e-9 mm makes the spacing uneven, and the local panel then shows only dashes.
    set.Kopf.MPBlock.Z[3] += 1e-9;
    w = x();
    EXPECT_FALSE(w.panels.gesetzt[GsPanel::Sigma]);
    EXPECT_FALSE(w.panels.gesetzt[GsPanel::Mittel]);
    EXPECT_FALSE(w.mittelKurve);
    EXPECT_EQ(p(w, GsPanel::Lokal), "-.---- / -.- z -");
}

TEST_F(GsDiagramm, AutoBereichWaechstNurUndHandKlemmt)
{
    double max = 0;
    GsKurve k;
    // Mode 0 is the automatic range, which takes its range from the running maximum passed by
    // reference.
    set.StatAchsX[2].Bereich.BereichModus = 0;
    // File 2 lifts the running maximum from 0 to 0.003, and the range becomes 0.005.
    gs_KurveRechnen(set.Kopf, set.StatAchsX[2], 2, max, 0, k);
    EXPECT_DOUBLE_EQ(max, 0.003);
    EXPECT_DOUBLE_EQ(k.r, 0.005);
    gs_KurveRechnen(set.Kopf, set.StatAchsX[1], 1, max, 0, k);
    EXPECT_DOUBLE_EQ(max, 0.003); // a smaller file does not shrink it
    EXPECT_DOUBLE_EQ(k.r, 0.005);
    EXPECT_FALSE(k.geklemmt);
    EXPECT_EQ(k.farbe, 0x000000u);

    // Mode 1 uses the hand range of 0.001 in place of the automatic one; the curve then reports
    // itself clamped.
    set.StatAchsX[1].Bereich.BereichModus = 1;
    set.StatAchsX[1].Bereich.HandBereich = 0.001;
    gs_KurveRechnen(set.Kopf, set.StatAchsX[1], 1, max, 0, k);
    EXPECT_TRUE(k.geklemmt);
    EXPECT_DOUBLE_EQ(k.r, 0.001);

    gs_KurveRechnen(set.Kopf, set.StatAchsY[3], 3, max, 0, k);
    // The missing-value marker at index 2 of file 3's Y curve passes into the curve unchanged.
    EXPECT_EQ(k.werte[2], stattest::L);
    EXPECT_FALSE(k.letzterFehlt);
}

TEST(GsDateiFarbe, PaletteUndWiederholung)
{
    // File numbers index a colour palette; file 1 is black, the same colour the curve test expects
    // for file 1.
    EXPECT_EQ(gs_DateiFarbe(1), 0x000000u);
    EXPECT_EQ(gs_DateiFarbe(2), 0x000080u);
    EXPECT_EQ(gs_DateiFarbe(15), 0xFFFF00u);
    // The palette starts over: file 16 gets file 1's colour, which fits a cycle of 15, so file 21
    // takes file 6's colour.
    EXPECT_EQ(gs_DateiFarbe(16), 0x000000u);
    EXPECT_EQ(gs_DateiFarbe(21), 0x800080u);
    // The MP number text is the two numbers with two blanks before the bar and one after it.
    EXPECT_EQ(gs_MPNummerText(3, 11), "3  | 11");
}
