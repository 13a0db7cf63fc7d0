// Evaluation of a line: hand-computed fixtures and the edge cases of each mode.
#include "p_testdaten.h"

#include "parallelism/p_auswertung.h"
#include "parallelism/p_richtung.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lunqar;
using lunqar::test::ParMessung;

namespace {

// Three MPs at 0, 500 and 1000 mm.
// Reference line X: 0.000, 0.010, 0.020 -> slope 2e-5, intercept 0.
// Measuring line X: 0.005, 0.020, 0.025 -> own slope 2e-5 (Sxy = 10, Sxx = 500000),
// own intercept 0.05/3 - 0.01 = 0.0066667.
// Relative deviations (w - c) - Z * 2e-5: -1/600, +1/300, -1/600 mm.
struct Dreipunkt : ::testing::Test {
    ParMessung m{2};
    void SetUp() override
    {
        m.kopf.MPBlock = ParMessung::block(3, 1000.0);
        m.kopf.LinienKopf_P.LinienNr = 2;
        m.kopf.LinienKopf_P.ErsterMP = 1;
        m.kopf.LinienKopf_P.LetzterMP = 3;
        m.x.Werte.fill(LeerWert);
        m.x.Werte[0] = 3;
        m.werte(m.x, {0.005, 0.020, 0.025});
        m.x.Regression_P = {2e-5, 0.0, -1};
        m.kopf.AnzeigeSchalter_P.GerOderPar = 0;
    }
};

TEST_F(Dreipunkt, RelativeDeviationsAgainstTheReferenceLine)
{
    AbwFeld d{};
    double s = 0, c = 0;
    Integer ok = 0;
    p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 2, 0);
    EXPECT_EQ(d[0], 3.0);
    EXPECT_NEAR(d[1], -1.0 / 600, 1e-12);
    EXPECT_NEAR(d[2], 1.0 / 300, 1e-12);
    EXPECT_NEAR(d[3], -1.0 / 600, 1e-12);
    EXPECT_NEAR(s, 2e-5, 1e-15);
    EXPECT_NEAR(c, 0.05 / 3 - 0.01, 1e-12);
    EXPECT_EQ(ok, -1);
    // Past the readings there is no deviation.
    for (int i = 4; i <= MaxMPs; ++i)
        EXPECT_EQ(d[size_t(i)], LeerWert) << i;

    // Imperial: the same deviations in mils.
    AbwFeld mil{};
    p_AbweichungBerechnen(m.kopf, m.x, mil, s, c, ok, "X", 2, 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(mil[i], d[i] / 0.0254, 1e-10);
}

// Squareness with a prism error of 3.6 arc seconds: g = tan(0.001 degrees)
// = 1.74533e-5. On the prism axis the expected direction is 2e-5 - f g, so
// the deviations above move by +f g Z: with f = -1 ("X", "CW") by
// -0.0087266 mm at 500 mm and -0.0174533 mm at 1000 mm, otherwise by the
// same amounts upwards; the other axis and parallelism stay as they were.
TEST_F(Dreipunkt, SquarenessWithAPrismErrorOnBothPlanesAndDirections)
{
    const double g = std::tan(0.001 * 3.141592654 / 180.0);
    ASSERT_NEAR(g, 1.74533e-5, 1e-10);
    struct Fall { int art; const char* ebene; const char* richtung; const char* achse; double vorzeichen; };
    const Fall faelle[] = {
        {3, "X", "CW", "X", -1}, {3, "X", "CCW", "X", +1}, {3, "X", "CW", "Y", 0}, {3, "X", "CCW", "Y", 0},
        {3, "Y", "CW", "Y", +1}, {3, "Y", "CCW", "Y", +1}, {3, "Y", "CW", "X", 0}, {3, "Y", "CCW", "X", 0},
        {2, "X", "CW", "X", 0}, {2, "Y", "CCW", "Y", 0},
    };
    const double basis[] = {0.0, -1.0 / 600, 1.0 / 300, -1.0 / 600};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.ebene) + " " + f.richtung + " axis " + f.achse + " kind " + std::to_string(f.art));
        m.kopf.WinkelDaten_P.PentaFehler = 3.6 / 3600.0;
        m.kopf.WinkelDaten_P.Sollwinkel = f.art == 3 ? 90.0 : 0.0;
        m.kopf.WinkelDaten_P.MessEbene = f.ebene;
        m.kopf.WinkelDaten_P.WinkelRichtung = f.richtung;
        AbwFeld d{};
        double s = 0, c = 0;
        Integer ok = 0;
        p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, f.achse, f.art, 0);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(d[i], basis[i] + f.vorzeichen * g * m.kopf.MPBlock.Z[i], 1e-12) << "MP " << i;
        // The angle: 90 degrees plus the prism error less the turn of the line,
        // here the line's own slope equals the reference slope.
        const RelativRichtung r = p_RelativRichtung(f.art, 2, f.achse, m.kopf.WinkelDaten_P, 2e-5);
        const double erwartet = f.art == 2 ? 0.0 : (f.vorzeichen == 0 ? 90.0 : 90.001);
        EXPECT_NEAR(p_RelativWinkel(r, s, 2e-5), erwartet, 1e-12);
    }
}

TEST_F(Dreipunkt, LocalDeviationAndTolRange)
{
    AbwFeld d{};
    double s = 0, c = 0;
    Integer ok = 0;
    p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 2, 0);
    m.x.StatBlock_P.TolWerte_P.ProEinheit = 500.0;
    Integer fertig = 0;
    p_TeilstreckeAuswerten(d, 500.0, m.x.StatBlock_P, fertig);
    EXPECT_EQ(fertig, -1);
    // Windows (1,2) and (2,3) both spread 0.005 (up to rounding of the fit).
    EXPECT_NEAR(m.x.StatBlock_P.LokalMax, 0.005, 1e-12);
    EXPECT_EQ(m.x.StatBlock_P.LokalLaenge, 500.0);

    // TOL range of the line by itself (own least-squares line: same deviations).
    m.kopf.AnzeigeSchalter_P.GerOderPar = -1;
    m.kopf.Auswertung = 1;
    m.x.Bereich.BereichModus = 2;
    double r = 0;
    m.x.StatBlock_P.TolWerte_P.Gesamt = 0.004; // above the largest deviation: half of it
    p_BereichBerechnen(m.kopf, m.x, r, "X", 2, 0);
    EXPECT_DOUBLE_EQ(r, 0.002);
    m.x.StatBlock_P.TolWerte_P.Gesamt = 0.003; // below it: the deviation stays
    p_BereichBerechnen(m.kopf, m.x, r, "X", 2, 0);
    EXPECT_NEAR(r, 1.0 / 300, 1e-12);
    // AUTO: the largest deviation; the relative range uses the same direction.
    m.x.Bereich.BereichModus = 0;
    p_BereichBerechnen(m.kopf, m.x, r, "X", 2, 0);
    EXPECT_NEAR(r, 1.0 / 300, 1e-12);
    m.kopf.AnzeigeSchalter_P.GerOderPar = 0;
    p_BereichBerechnen(m.kopf, m.x, r, "X", 2, 0);
    EXPECT_NEAR(r, 1.0 / 300, 1e-12);
    // HAND: as stored.
    m.x.Bereich.BereichModus = 1;
    m.x.Bereich.HandBereich = 0.05;
    p_BereichBerechnen(m.kopf, m.x, r, "X", 2, 0);
    EXPECT_EQ(r, 0.05);
}

TEST(Auswertung, ModesOfALineByItself)
{
    ParMessung m;
    m.kopf.MPBlock = ParMessung::block(4, 300.0); // 0, 100, 200, 300
    m.kopf.AnzeigeSchalter_P.GerOderPar = -1;
    m.kopf.LinienKopf_P.ErsterMP = 1;
    m.kopf.LinienKopf_P.LetzterMP = 4;
    m.x.Werte.fill(LeerWert);
    m.x.Werte[0] = 4;
    m.werte(m.x, {0.010, LeerWert, 0.016, 0.013});
    AbwFeld d{};
    double s = 99, c = 99;
    Integer ok = 7;

    // Raw: the readings; an unmeasured MP stays 32767, also in mils.
    m.kopf.Auswertung = 0;
    p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 2, 1);
    EXPECT_NEAR(d[1], 0.010 / 0.0254, 1e-12);
    EXPECT_EQ(d[2], LeerWert);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(s, 99); // not written in modes 0 and 2
    m.x.Werte[1] = 0.0254;
    p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 2, 1);
    EXPECT_NEAR(d[1], 1.0, 1e-12);
    m.x.Werte[1] = 0.010;

    // End-point line through MP 1 (0.010 at 0) and MP 4 (0.013 at 300).
    m.kopf.Auswertung = 2;
    p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 2, 0);
    EXPECT_NEAR(d[1], 0.0, 1e-15);
    EXPECT_NEAR(d[3], 0.016 - 0.012, 1e-15);
    EXPECT_NEAR(d[4], 0.0, 1e-15);
    EXPECT_NEAR(p_RefWert(m.kopf, 2, m.x), 0.011, 1e-15);
    // Reference MP unmeasured: the deviations are the raw values.
    m.x.Werte[1] = LeerWert;
    p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 2, 0);
    EXPECT_EQ(d[3], 0.016);
    EXPECT_EQ(d[1], LeerWert);

    // Own least-squares line over MPs 3 and 4 only: slope -3e-5.
    m.kopf.Auswertung = 1;
    p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 2, 0);
    EXPECT_EQ(ok, -1);
    EXPECT_NEAR(s, -3e-5, 1e-15);
    EXPECT_NEAR(d[3], 0.0, 1e-15);
    // One measured MP: the fit is invalid, the deviation is the reading.
    m.x.Werte[4] = LeerWert;
    p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 2, 0);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(d[3], 0.016);
}

TEST(Auswertung, NothingMeasured)
{
    for (int relativ : {0, 1}) {
        ParMessung m;
        m.kopf.MPBlock = ParMessung::block(5, 400.0);
        m.kopf.AnzeigeSchalter_P.GerOderPar = relativ ? 0 : -1;
        m.kopf.Auswertung = 1;
        m.x.Werte.fill(LeerWert);
        m.x.Werte[0] = 5;
        AbwFeld d{};
        double s = 9, c = 9;
        Integer ok = 9;
        p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 3, 0);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(s, 0.0);
        EXPECT_EQ(c, 0.0);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(d[i], LeerWert);
        double r = 0;
        p_BereichBerechnen(m.kopf, m.x, r, "X", 3, 0);
        EXPECT_EQ(r, 0.002);
        p_BereichBerechnen(m.kopf, m.x, r, "X", 3, 1);
        EXPECT_EQ(r, 0.005 / 0.0254);
    }
}

// A count in element 0 that is no whole number counts as every reader counts
// it (core/messwerte.h): 5.6 is 6 MPs, so the last window, MPs 4..6, is seen.
TEST(Auswertung, LocalDeviationCountsElementZeroAsEveryReader)
{
    AbwFeld d{};
    const double w[] = {0.0, 0.001, 0.0, 0.001, 0.0, 0.005};
    for (int i = 1; i <= 6; ++i)
        d[static_cast<std::size_t>(i)] = w[i - 1];
    StatBlock_P ganz, gebrochen;
    ganz.TolWerte_P.ProEinheit = gebrochen.TolWerte_P.ProEinheit = 400.0;
    Integer okGanz = 0, okGebrochen = 0;
    d[0] = 6;
    p_TeilstreckeAuswerten(d, 200.0, ganz, okGanz);
    d[0] = 5.6;
    p_TeilstreckeAuswerten(d, 200.0, gebrochen, okGebrochen);
    EXPECT_EQ(okGanz, -1);
    EXPECT_EQ(okGebrochen, okGanz);
    EXPECT_DOUBLE_EQ(ganz.LokalMax, 0.005);
    EXPECT_EQ(gebrochen.LokalMax, ganz.LokalMax);
    EXPECT_EQ(gebrochen.LokalStartMP, ganz.LokalStartMP);
}

TEST(Auswertung, LocalDeviationWindowWidth)
{
    // ProEinheit 500 and spacing 200: window of b = floor(2.5 + 0.5) = 3 steps.
    StatBlock_P tol;
    tol.TolWerte_P.ProEinheit = 500.0;
    AbwFeld d{};
    d[0] = 3;
    d[1] = 0.001; d[2] = 0.002; d[3] = 0.0;
    Integer ok = 5;
    p_TeilstreckeAuswerten(d, 200.0, tol, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(tol.LokalStartMP, 32767);
    d[0] = 4;
    d[4] = 0.004;
    p_TeilstreckeAuswerten(d, 200.0, tol, ok);
    EXPECT_EQ(ok, -1);
    EXPECT_EQ(tol.LokalLaenge, 600.0);
    EXPECT_EQ(tol.LokalStartMP, 1);
    EXPECT_DOUBLE_EQ(tol.LokalMax, 0.004);
    // Two windows with the same largest spread: the first wins.
    tol.TolWerte_P.ProEinheit = 200.0;
    d[1] = 0.5; d[2] = 0.0; d[3] = 0.5; d[4] = 0.25;
    p_TeilstreckeAuswerten(d, 200.0, tol, ok);
    EXPECT_EQ(ok, -1);
    EXPECT_EQ(tol.LokalMax, 0.5);
    EXPECT_EQ(tol.LokalStartMP, 1);
    EXPECT_EQ(tol.LokalLaenge, 200.0);
    // An unmeasured MP or a spacing of 0 gives nothing.
    d[2] = LeerWert;
    p_TeilstreckeAuswerten(d, 200.0, tol, ok);
    EXPECT_EQ(ok, 0);
    d[2] = 0.002;
    p_TeilstreckeAuswerten(d, 0.0, tol, ok);
    EXPECT_EQ(ok, 0);
}

TEST(Auswertung, Equidistance)
{
    MessKopf_P k;
    k.MPBlock.AnzMPs = 0;
    EXPECT_TRUE(p_IstAequidistant(k));
    k.MPBlock.AnzMPs = 7;
    k.MPBlock.MPAbstand = 1000.0 / 6;
    p_MPPositionenSetzen(k);
    EXPECT_TRUE(p_IstAequidistant(k));
    EXPECT_EQ(p_MPPosition(k, 7), 6 * (1000.0 / 6));
    k.MPBlock.Z[3] += 0.5;
    EXPECT_FALSE(p_IstAequidistant(k));
}

TEST(Auswertung, DamagedCountsStayInsideTheArrays)
{
    ParMessung m;
    m.kopf.MPBlock = ParMessung::block(5, 400.0);
    m.kopf.AnzeigeSchalter_P.GerOderPar = 0;
    m.kopf.LinienKopf_P.ErsterMP = 30000;
    m.kopf.LinienKopf_P.LetzterMP = -4;
    // A count far too large is held at the line's last MP; a negative or
    // missing one means no reading at all. The references out of range count
    // as none.
    for (double n : {1e9, -5.0, std::nan("")}) {
        SCOPED_TRACE(n);
        const bool alle = n > MaxMPs;
        m.x.Werte.fill(0.001);
        m.x.Werte[0] = n;
        AbwFeld d{};
        double s = 0, c = 0;
        Integer ok = 0;
        for (int ger : {0, -1}) {
            m.kopf.AnzeigeSchalter_P.GerOderPar = static_cast<Integer>(ger);
            for (int modus : {0, 1, 2}) {
                m.kopf.Auswertung = static_cast<Integer>(modus);
                d.fill(0.0);
                p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 3, 0);
                EXPECT_TRUE(std::isfinite(s) && std::isfinite(c)) << ger << " " << modus;
                for (int i = 1; i <= MaxMPs; ++i)
                    ASSERT_TRUE(std::isfinite(d[size_t(i)])) << i;
                if (ger == -1 && modus != 1) {
                    // Raw, or against a reference that is not there: the readings themselves.
                    EXPECT_DOUBLE_EQ(d[1], alle ? 0.001 : LeerWert) << modus;
                    EXPECT_DOUBLE_EQ(d[5], alle ? 0.001 : LeerWert) << modus;
                    EXPECT_DOUBLE_EQ(d[6], LeerWert) << modus;
                }
                double r = -1;
                p_BereichBerechnen(m.kopf, m.x, r, "X", 3, 0);
                EXPECT_TRUE(std::isfinite(r)) << ger << " " << modus;
                EXPECT_GE(r, 0.002) << ger << " " << modus;
            }
        }
        StatBlock_P tol;
        tol.TolWerte_P.ProEinheit = 100.0;
        Integer fertig = 0;
        // The local evaluation holds a damaged count of its own to the array.
        d.fill(0.001);
        d[0] = n;
        p_TeilstreckeAuswerten(d, 100.0, tol, fertig);
        EXPECT_EQ(fertig, alle ? -1 : 0);
        if (alle) {
            EXPECT_GE(tol.LokalStartMP, 1);
            EXPECT_LE(tol.LokalStartMP, MaxMPs);
            EXPECT_TRUE(std::isfinite(tol.LokalMax));
        }
    }
}

} // namespace
