// The numbers of the position display: ranges, scale texts, panel texts and
// picking, without painting.
#include "position/position_anzeige.h"
#include "core/dictionary.h"

#include "position/position_reihe.h"
#include "position/position_test_support.h"
#include "position/position_zyklus.h"

namespace lunqar {
namespace {

using test::PositionTest;

// Fixture whose tests all start from an empty series shown with NKStellen 3, so values print with
// four decimals.
class PositionAnzeige : public PositionTest {
protected:
    void SetUp() override
    {
        PositionTest::SetUp();
        // Clearing first lets each test count its points from zero.
        o_MesswerteLoeschen(posArbeit(*r));
        r->PosKopf.MessAblauf_O.Countdown = -1;
        r->PosKopf.NKStellen = 3;
        r->PosKopf.SFak = 2;
    }
    // Appends a point at time 46000.5, which the panel shows as 12:00:00; Z defaults to LeerWert,
    // meaning no Z reading.
    void punkt(double x, double y, double z = LeerWert)
    {
        o_MesswertAnhaengen(posArbeit(*r), {x, y, z}, 46000.5);
    }
};

TEST_F(PositionAnzeige, EmptySeriesShowsPlaceholders)
{
    const OPanelTexte t = o_PanelTexte(posArbeit(*r));
    EXPECT_EQ(t.x, "?.? ");
    EXPECT_EQ(t.y, "?.? ");
    EXPECT_EQ(t.z, "?.? ");
    EXPECT_EQ(t.mp, "- ");
    EXPECT_EQ(t.zeit, "00:00:00");
    EXPECT_FALSE(t.totalSichtbar);
    EXPECT_EQ(t.statX[0], "x  ?.?");
    EXPECT_EQ(t.statX[1], "±2s ?.?");
    EXPECT_EQ(t.statX[2], "R ?.?");
    EXPECT_EQ(r->PosX.Mittel, LeerWert);
    // The second argument 0 gives metric labels; 1 gives mil labels, as the next check shows.
    const OBereiche b = o_Bereiche(posArbeit(*r, 0));
    EXPECT_EQ(b.x.label, "±2µm");
    EXPECT_DOUBLE_EQ(b.x.halb, 0.002);
    EXPECT_EQ(o_Bereiche(posArbeit(*r, 1)).y.label, "±0.02mil");
    QStringList labels;
    // Negative indices get "+" and positive ones "-", with magnitude |i| times the grid: -4 with
    // grid 0.4 gives "+ 1.6 ".
    for (int i : {-4, -2, 0, 2, 4})
        labels << o_SkalenText(i, b.x.gitter);
    EXPECT_EQ(labels.join('|'), "+ 1.6 |+ .8 |+ 0 |- .8 |- 1.6 ");
}

TEST_F(PositionAnzeige, StatisticsOfThreePoints)
{
    // Only the first point has a Z reading; the next two get LeerWert.
    punkt(1.0, 0.5, 1200.0);
    punkt(1.2, 0.5);
    punkt(1.4, 0.5);
    const OPanelTexte t = o_PanelTexte(posArbeit(*r));
    // X is 1.0, 1.2 and 1.4: mean 1.2, deviations ±0.2 give squares summing to 0.08, so 0.08 / 2 =
    // 0.04 and sigma is 0.2; ±2s shows twice that and R is max minus min.
    EXPECT_EQ(t.statX[0], "x 1.2000");
    EXPECT_EQ(t.statX[1], "±2s 0.4000");
    EXPECT_EQ(t.statX[2], "R 0.4000");
    EXPECT_EQ(t.statY[2], "R 0.0000");
    EXPECT_NEAR(r->PosX.Mittel, 1.2, 1e-12);
    EXPECT_NEAR(r->PosX.Sigma, 0.2, 1e-12);
    // Without a current point chosen, X shows the last reading and the point count shows as " 3".
    EXPECT_EQ(t.x, " 1.4000");
    EXPECT_EQ(t.mp, " 3");
    EXPECT_FALSE(t.totalSichtbar);
    EXPECT_EQ(t.zeit, "12:00:00");
    // Another current point shows the total; Z relative to its offset.
    r->PosKopf.MessAblauf_O.AktPunkt = 1;
    r->PosKopf.MPBlock.ZOffset = 200.0;
    const OPanelTexte u = o_PanelTexte(posArbeit(*r));
    EXPECT_TRUE(u.totalSichtbar);
    EXPECT_EQ(u.total, " 3");
    EXPECT_EQ(u.z, " 1000.0");
    EXPECT_EQ(u.x, " 1.0000");
}

TEST_F(PositionAnzeige, OnePointHasARangeButNoSpread)
{
    // NKStellen 2 prints three decimals, one more than its value.
    r->PosKopf.NKStellen = 2;
    punkt(0.25, -0.1);
    const OPanelTexte t = o_PanelTexte(posArbeit(*r));
    EXPECT_EQ(t.statX[2], "R 0.000");
    // A single point gives a range of zero but no spread, since sigma needs two points.
    EXPECT_EQ(t.statX[1], "±2s ?.?");
    EXPECT_EQ(t.statX[0], "x 0.250");
}

TEST_F(PositionAnzeige, ScaleTextRule)
{
    struct Fall {
        int i;
        double g;
        const char* text;
    };
    // Each case is an index, a grid step and the exact expected text, trailing blank included.
    const Fall faelle[] = {
        {-4, 0.2, "+0.8 "}, {0, 0.2, "+0.0 "}, {4, 0.2, "-0.8 "}, {-4, 0.4, "+ 1.6 "}, {2, 0.4, "- .8 "},
        {-2, 10, "+ 20 "},  {4, 10, "- 40 "},  {0, 10, "+ 0 "},   {-2, 0.004, "+ .008 "},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(o_SkalenText(f.i, f.g), QString::fromUtf8(f.text)) << f.i << ' ' << f.g;
    EXPECT_EQ(o_ZahlText(-1.25), "-1.25");
    // A positive number gets a leading blank and loses its leading zero.
    EXPECT_EQ(o_ZahlText(0.8), " .8");
}

TEST_F(PositionAnzeige, RangesFollowTheDataAndTheManualMode)
{
    punkt(0.03, -0.3);
    // In automatic mode the range grows to hold the data: X 0.03 gives ±50µm, Y -0.3 gives ±500µm.
    OBereiche b = o_Bereiche(posArbeit(*r, 0));
    EXPECT_EQ(b.x.label, "±50µm");
    EXPECT_EQ(b.y.label, "±500µm");
    // HandModus 1 takes Bereich as the half-range instead: 0.002 shows ±2µm and 20 shows ±20mm.
    r->PosX.HandModus = 1;
    r->PosY.HandModus = 1;
    r->PosX.Bereich = 0.002;
    r->PosY.Bereich = 20;
    b = o_Bereiche(posArbeit(*r, 0));
    EXPECT_EQ(b.x.label, "±2µm");
    EXPECT_EQ(b.y.label, "±20mm");
    // The zero point moves the range with it.
    r->PosX.HandModus = 0;
    // Measured from 0.03, the point sits at zero, so the smallest range ±2µm is enough again.
    r->PosX.Referenz = 0.03;
    EXPECT_EQ(o_Bereiche(posArbeit(*r, 0)).x.label, "±2µm");
    // Half-ranges 1 and 2 give edges that extend 0.24 past the left, 0.1 past the right, 0.12 past
    // the top and 0.28 past the bottom.
    const OKoordinaten k = o_Koordinaten(1.0, 2.0);
    EXPECT_DOUBLE_EQ(k.links, -1.24);
    EXPECT_DOUBLE_EQ(k.rechts, 1.1);
    EXPECT_DOUBLE_EQ(k.oben, 2.12);
    EXPECT_DOUBLE_EQ(k.unten, -2.28);
}

TEST_F(PositionAnzeige, PickingTakesTheLowestNumberInsideItsBox)
{
    punkt(0.10, 0.10);
    punkt(0.101, 0.10);  // within the box of point 1
    punkt(-0.5, 0.2);
    // Half-ranges 1: boxes of ±0.02.
    EXPECT_EQ(o_PunktPicken(posArbeit(*r), 1, 1, 0.105, 0.11), 1);
    // 0.1205 lies past point 1's box edge at 0.12 but inside point 2's, which ends at 0.121.
    EXPECT_EQ(o_PunktPicken(posArbeit(*r), 1, 1, 0.1205, 0.10), 2);
    EXPECT_EQ(o_PunktPicken(posArbeit(*r), 1, 1, -0.5, 0.2), 3);
    EXPECT_EQ(o_PunktPicken(posArbeit(*r), 1, 1, 0.0, 0.0), 0);
    // 0.1215 is outside both boxes, so no point is picked and 0 is returned.
    EXPECT_EQ(o_PunktPicken(posArbeit(*r), 1, 1, 0.1215, 0.1), 0);  // strict box edge
    // Clicks are relative to the zero point.
    r->PosX.Referenz = -0.5;
    r->PosY.Referenz = 0.2;
    EXPECT_EQ(o_PunktPicken(posArbeit(*r), 1, 1, 0.0, 0.0), 3);
}

TEST_F(PositionAnzeige, RunControlAndOffsetTexts)
{
    MessKopf_O& k = r->PosKopf;
    k.MessAblauf_O.Countdown = -1;
    // With Countdown -1 the interval and start texts stay empty and no clock is shown.
    OAblaufTexte t = o_AblaufTexte(k);
    EXPECT_TRUE(t.intervall.isEmpty());
    EXPECT_TRUE(t.mpsStart.isEmpty());
    EXPECT_FALSE(t.uhr);
    k.MessAblauf_O.Intervall = 5;
    k.MessAblauf_O.Countdown = 3;
    k.MessAblauf_O.AutoStart = -1;
    k.MessAblauf_O.StartZeit = 46000.5;
    t = o_AblaufTexte(k);
    EXPECT_EQ(t.intervall, " 5  ");
    EXPECT_EQ(t.mpsStart, " 3  ");
    EXPECT_EQ(t.start, "12:00:00  ");
    // The stop text stays empty because AutoStop is not set.
    EXPECT_TRUE(t.stop.isEmpty());
    EXPECT_TRUE(t.uhr);

    EXPECT_EQ(o_OffsetText(posArbeit(*r), false), " MP / X: 0 / Y: 0 / Z: 0");
    k.AnzeigeSchalter_O.OffsetPunkt = 4;
    r->PosX.Referenz = 0.1234;
    r->PosY.Referenz = -0.5;
    k.MPBlock.ZOffset = 1200.4;
    // Referenz is shown with three decimals and ZOffset 1200.4 as the whole number 1200.
    EXPECT_EQ(o_OffsetText(posArbeit(*r), true), "4 /   X:0.123  Y:-0.500  Z:1200");
    // French says PM and puts a no-break space before each colon.
    DicSprache(2);
    EXPECT_EQ(o_OffsetText(posArbeit(*r), true), QStringLiteral("4 /   X\u00a0:\u00a00.123  Y\u00a0:\u00a0-0.500  Z\u00a0:\u00a01200"));
    k.AnzeigeSchalter_O.OffsetPunkt = 0;
    EXPECT_EQ(o_OffsetText(posArbeit(*r), false), QStringLiteral(" PM / X\u00a0: 0 / Y\u00a0: 0 / Z\u00a0: 0"));
    // Switching back to language 0 lets later tests get the default texts again.
    DicSprache(0);
}

} // namespace
} // namespace lunqar
