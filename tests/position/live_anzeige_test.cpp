// The live three-axis display without widgets: the panel texts, the zero
// point of all three axes, the units and the distance reading of a
// continuous measurement.
#include "position/live_anzeige.h"

#include "core/dictionary.h"

#include "position/position_test_support.h"

namespace lunqar {
namespace {

using test::PositionTest;

class LiveAnzeige : public PositionTest {
protected:
    // Builds a reading from raw X, raw Y and a distance with the port's Montage and the unit kind
    // massArt, 0 unless given, and stores it through xyz_MesswertSetzen.
    void lesen(double rohX, double rohY, double distanz, int massArt = 0)
    {
        xyz_MesswertSetzen(posArbeit(*r), xyz_Messwert(rohX, rohY, r->PosKopf.KameraPort_O.Montage, massArt, distanz));
    }
};

TEST_F(LiveAnzeige, VorDerErstenMessungFragezeichenUndOffsetAus)
{
    // Before any reading the panel shows placeholders rather than numbers.
    const XyzTexte t = xyz_PanelTexte(posArbeit(*r, 0));
    EXPECT_EQ(t.x, "?.?? ");
    EXPECT_EQ(t.y, "?.?? ");
    EXPECT_EQ(t.z, "???? ");
    EXPECT_EQ(xyz_OffsetText(posArbeit(*r)), " X: 0 / Y: 0 / Z: 0 ");
    // OFFSET before any reading takes zero offsets.
    xyz_SetOffset(posArbeit(*r), true);
    EXPECT_EQ(r->PosX.Referenz, 0.0);
    EXPECT_EQ(r->PosKopf.MPBlock.ZOffset, 0.0);
    EXPECT_EQ(r->PosKopf.AnzeigeSchalter_O.OffsetPunkt, 0);
}

TEST_F(LiveAnzeige, MesswertYNegiertUndEinEintrag)
{
    // Four decimals, as in "1.2346".
    r->PosKopf.NKStellen = 4;
    lesen(262346, 260000, 1500);
    lesen(262346, 260000, 1500);   // replaces, never appends
    EXPECT_EQ(r->PosKopf.MessAblauf_O.AktPunkt, 1);
    EXPECT_EQ(r->PosKopf.MessAblauf_O.AnzPunkte, 1);
    const XyzTexte t = xyz_PanelTexte(posArbeit(*r, 0));
    EXPECT_EQ(t.x, "1.2346  ");
    // The tests' expectations fit (raw − 250000) / 10000 mm: X 262346 gives 1.2346, and Y 260000
    // gives 1.0, shown negated as -1.0000.
    EXPECT_EQ(t.y, "-1.0000  ");
    EXPECT_EQ(t.z, "1500  ");
}

TEST_F(LiveAnzeige, OffsetAufAllenDreiAchsen)
{
    r->PosKopf.NKStellen = 4;
    lesen(262000, 250000, 1500);
    xyz_SetOffset(posArbeit(*r), true);
    // With a reading of X 1.2, Y 0 and Z 1500, OFFSET fills this text with three XY decimals
    // whatever NKStellen is.
    EXPECT_EQ(xyz_OffsetText(posArbeit(*r)), "X:1.200  Y:0.000  Z:1500");
    // The axes' colons as the language writes them.
    DicSprache(2);
    EXPECT_EQ(xyz_OffsetText(posArbeit(*r)), QStringLiteral("X\u00a0: 1.200  Y\u00a0: 0.000  Z\u00a0: 1500"));
    DicSprache(7);
    EXPECT_EQ(xyz_OffsetText(posArbeit(*r)), QStringLiteral("X\uff1a1.200  Y\uff1a0.000  Z\uff1a1500"));
    DicSprache(0);
    lesen(263000, 250000, 1510);
    // With the offset on, a new reading shows the difference: X 1.3 − 1.2 = 0.1 and Z 1510 − 1500
    // = 10.
    XyzTexte t = xyz_PanelTexte(posArbeit(*r, 0));
    EXPECT_EQ(t.x, "0.1000  ");
    EXPECT_EQ(t.y, "0.0000  ");
    EXPECT_EQ(t.z, "10  ");
    // Switching the offset off restores the empty offset text and the unshifted readings.
    xyz_SetOffset(posArbeit(*r), false);
    EXPECT_EQ(xyz_OffsetText(posArbeit(*r)), " X: 0 / Y: 0 / Z: 0 ");
    t = xyz_PanelTexte(posArbeit(*r, 0));
    EXPECT_EQ(t.x, "1.3000  ");
    EXPECT_EQ(t.z, "1510  ");
}

TEST_F(LiveAnzeige, ZollSystem)
{
    r->PosKopf.NKStellen = 4;
    // massArt 1 is the inch system: X 1.0 mm shows as 39.3701 mil, and a distance of 254 shows as
    // 10.0 in (254 / 25.4).
    lesen(260000, 250000, 254, 1);
    const XyzTexte t = xyz_PanelTexte(posArbeit(*r, 1));
    EXPECT_EQ(t.x, "39.3701  ");
    EXPECT_EQ(t.z, "10.0  ");
    EXPECT_EQ(xyz_Einheiten(1).xy, "[mil]");
    EXPECT_EQ(xyz_Einheiten(1).z, "[in]");
    EXPECT_EQ(xyz_Einheiten(0).xy, "[mm]");
}

TEST_F(LiveAnzeige, NachkommastellenUndOhneDistanz)
{
    const struct {
        int nk;
        const char* x;
    } faelle[] = {{0, "1.2  "}, {1, "1.23  "}, {2, "1.235  "}, {3, "1.2346  "}};
    for (const auto& f : faelle) {
        r->PosKopf.NKStellen = Integer(f.nk);
        // Without a distance the Z text falls back to its placeholder.
        lesen(262346, 250000, LeerWert);
        const XyzTexte t = xyz_PanelTexte(posArbeit(*r, 0));
        EXPECT_EQ(t.x, f.x) << f.nk;
        EXPECT_EQ(t.z, "???? ");
    }
}

TEST_F(LiveAnzeige, DistanzJedeIntervallMessung)
{
    const struct {
        int intervall;
        const char* muster;   // one letter per reading: g = distance read before it
    } faelle[] = {{10, "g.........g.........g"}, {1, "ggggg"}, {0, "ggggg"}, {3, "g..g..g"}};
    for (const auto& f : faelle) {
        // The counter starts at the interval so the first call is due, as the leading g of every
        // pattern shows; with interval 3 every third call is due, and intervals 1 and 0 are due on
        // each call.
        int zaehler = f.intervall;   // the start reads at once
        QString gesehen;
        for (int i = 0; i < int(qstrlen(f.muster)); ++i)
            gesehen += xyz_DistanzFaellig(zaehler, f.intervall) ? QLatin1Char('g') : QLatin1Char('.');
        EXPECT_EQ(gesehen, QString::fromLatin1(f.muster)) << f.intervall;
    }
}

} // namespace
} // namespace lunqar
