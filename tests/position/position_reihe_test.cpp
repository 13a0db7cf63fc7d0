// Point series and running statistics of the position measurement.
#include "position/position_reihe.h"
#include "position_test_support.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <random>

using namespace lunqar;
using lunqar::test::PositionTest;

namespace {

// Puts the three readings into the live axis values and appends them through o_AddMesspunkt with
// the live run header. Z defaults to LeerWert, so a call without Z stores a missing Z reading.
void fuege(SharedRecords& r, double x, double y, double z = LeerWert, double zeit = 46000.5)
{
    r.PosX.Wert = x;
    r.PosY.Wert = y;
    r.PosZ.Wert = z;
    o_AddMesspunkt(posArbeit(r), r.PosKopf.MessAblauf_O, zeit);
}

} // namespace

using PositionReihe = PositionTest;

TEST_F(PositionReihe, ClearingEmptiesEverySeriesAndKeepsZeroPointAndCountdown)
{
    r->PosX.Referenz = 0.25;
    r->PosY.Referenz = -0.5;
    // Starts at 17 so the test can see that the five appends below each count down by one and that
    // clearing leaves the result, 12, alone.
    r->PosKopf.MessAblauf_O.Countdown = 17;
    r->PosKopf.AnzeigeSchalter_O.x = -1;
    r->PosKopf.AnzeigeSchalter_O.s = -1;
    r->PosKopf.AnzeigeSchalter_O.R = -1;
    r->PosKopf.AnzeigeSchalter_O.Gitter = -1;
    for (int i = 0; i < 5; ++i)
        fuege(*r, i * 0.1, i * 0.2, 100.0 + i);

    o_MesswerteLoeschen(posArbeit(*r));

    // Each series has 30000 slots. Slot 0 holds the point count, here 0, and every other slot must
    // go back to LeerWert.
    for (const auto* reihe : {&r->PosPunkteX, &r->PosPunkteY, &r->PosPunkteZ, &r->PosZeit}) {
        ASSERT_EQ(reihe->size(), 30000u);
        EXPECT_EQ((*reihe)[0], 0.0);
        for (std::size_t i = 1; i < reihe->size(); ++i)
            ASSERT_EQ((*reihe)[i], LeerWert) << i;
    }
    const MessAblauf_O& a = r->PosKopf.MessAblauf_O;
    EXPECT_EQ(a.AnzPunkte, 0);
    EXPECT_EQ(a.AktPunkt, 0);
    EXPECT_EQ(a.VorPunkt, 0);
    EXPECT_EQ(a.Countdown, 12); // counted down by the five appends, not reset
    for (const AchsDaten_O* achse : {&r->PosX, &r->PosY}) {
        EXPECT_EQ(achse->Summe, 0.0);
        EXPECT_EQ(achse->SummeQ, 0.0);
        EXPECT_EQ(achse->Max, LeerWert);
        EXPECT_EQ(achse->Min, LeerWert);
        EXPECT_EQ(achse->Mittel, LeerWert);
        EXPECT_EQ(achse->Sigma, LeerWert);
    }
    EXPECT_EQ(r->PosX.Referenz, 0.25);
    EXPECT_EQ(r->PosY.Referenz, -0.5);
    // Clearing sets the x, s and R switches to 0 but leaves Gitter at -1.
    EXPECT_EQ(r->PosKopf.AnzeigeSchalter_O.x, 0);
    EXPECT_EQ(r->PosKopf.AnzeigeSchalter_O.s, 0);
    EXPECT_EQ(r->PosKopf.AnzeigeSchalter_O.R, 0);
    EXPECT_EQ(r->PosKopf.AnzeigeSchalter_O.Gitter, -1);
}

TEST_F(PositionReihe, AppendKeepsRunningSumsRelativeToZeroPoint)
{
    o_MesswerteLoeschen(posArbeit(*r));
    // Set after clearing, because clearing keeps the zero point (see the first test). Y keeps the
    // fresh record's zero point, so its sums are of the raw values.
    r->PosX.Referenz = 0.5;
    // X 1, 2, 4 against 0.5: d = 0.5, 1.5, 3.5.
    fuege(*r, 1.0, -1.0, 10.0, 46001.25);
    // The first point sets both extremes.
    EXPECT_EQ(r->PosX.Max, 0.5);
    EXPECT_EQ(r->PosX.Min, 0.5);
    EXPECT_EQ(r->PosY.Max, -1.0);
    EXPECT_EQ(r->PosY.Min, -1.0);
    // No Z is given here, so slot 2 of the Z series stays LeerWert.
    fuege(*r, 2.0, -3.0);
    fuege(*r, 4.0, -2.0, 12.5);

    // Sums are of the deviations from Referenz: 0.5 + 1.5 + 3.5 = 5.5 and 0.25 + 2.25 + 12.25 =
    // 14.75. For Y: -1 - 3 - 2 = -6 and 1 + 9 + 4 = 14.
    EXPECT_DOUBLE_EQ(r->PosX.Summe, 5.5);
    EXPECT_DOUBLE_EQ(r->PosX.SummeQ, 14.75);
    EXPECT_EQ(r->PosX.Max, 3.5);
    EXPECT_EQ(r->PosX.Min, 0.5);
    EXPECT_DOUBLE_EQ(r->PosY.Summe, -6.0);
    EXPECT_DOUBLE_EQ(r->PosY.SummeQ, 14.0);
    EXPECT_EQ(r->PosY.Max, -1.0);
    EXPECT_EQ(r->PosY.Min, -3.0);

    // After three appends VorPunkt trails AktPunkt by one, and slot 0 of all four series carries
    // the count 3.
    const MessAblauf_O& a = r->PosKopf.MessAblauf_O;
    EXPECT_EQ(a.AnzPunkte, 3);
    EXPECT_EQ(a.AktPunkt, 3);
    EXPECT_EQ(a.VorPunkt, 2);
    for (const auto* reihe : {&r->PosPunkteX, &r->PosPunkteY, &r->PosPunkteZ, &r->PosZeit})
        EXPECT_EQ((*reihe)[0], 3.0);
    EXPECT_EQ(r->PosPunkteX[3], 4.0); // stored as read, not reduced by the zero point
    EXPECT_EQ(r->PosPunkteZ[2], LeerWert);
    EXPECT_EQ(r->PosPunkteZ[3], 12.5);
    EXPECT_EQ(r->PosZeit[1], 46001.25);

    bool ok = false;
    EXPECT_DOUBLE_EQ(o_Mittelwert(posArbeit(*r), r->PosX, ok), 5.5 / 3.0);
    EXPECT_TRUE(ok);
    // (3 * 14.75 - 5.5^2) / (3 * 2) = 14 / 6
    EXPECT_DOUBLE_EQ(o_Sigma(posArbeit(*r), r->PosX, ok), std::sqrt(14.0 / 6.0));
    EXPECT_TRUE(ok);
}

// Zero points give no mean and no sigma. One point gives a mean but no sigma. For 2,4,4,4,5,5,7,9
// the sum is 40, the mean is 5 and the squared deviations add up to 32, so the sigma divides by n
// - 1 = 7.
TEST_F(PositionReihe, MeanAndSigmaOfTooFewPoints)
{
    struct Fall {
        std::vector<double> werte;
        bool mittelOk;
        double mittel;
        bool sigmaOk;
        double sigma;
    };
    const Fall faelle[] = {
        {{}, false, LeerWert, false, LeerWert},
        {{0.7}, true, 0.7, false, LeerWert},
        {{0.3, 0.3, 0.3, 0.3}, true, 0.3, true, 0.0},
        {{2, 4, 4, 4, 5, 5, 7, 9}, true, 5.0, true, std::sqrt(32.0 / 7.0)},
    };
    for (const Fall& f : faelle) {
        o_MesswerteLoeschen(posArbeit(*r));
        for (double v : f.werte)
            fuege(*r, v, 0.0);
        // Starts true so that a false result proves the function cleared it.
        bool ok = true;
        const double m = o_Mittelwert(posArbeit(*r), r->PosX, ok);
        EXPECT_EQ(ok, f.mittelOk);
        EXPECT_NEAR(m, f.mittel, 1e-12);
        const double s = o_Sigma(posArbeit(*r), r->PosX, ok);
        EXPECT_EQ(ok, f.sigmaOk);
        EXPECT_NEAR(s, f.sigma, 1e-12);
    }
}

// The axis sums come from a copy, but the count comes from the header's AnzPunkte. With 3 points
// the mean is 6 / 3 = 2, and the sigma is sqrt((3*14 - 36) / (3*2)) = 1.
TEST_F(PositionReihe, MeanAndSigmaCountThePointsOfTheLiveHeader)
{
    AchsDaten_O kopie;
    kopie.Summe = 6.0;
    kopie.SummeQ = 14.0;
    bool ok = false;
    r->PosKopf.MessAblauf_O.AnzPunkte = 3;
    EXPECT_DOUBLE_EQ(o_Mittelwert(posArbeit(*r), kopie, ok), 2.0);
    EXPECT_DOUBLE_EQ(o_Sigma(posArbeit(*r), kopie, ok), 1.0);
}

TEST_F(PositionReihe, CountdownTable)
{
    struct Fall {
        Integer vorher;
        Integer nachher;
    };
    // A negative countdown stays at -1, zero drops to -1, and a positive one loses one per
    // appended point.
    for (const Fall f : {Fall{-1, -1}, Fall{0, -1}, Fall{1, 0}, Fall{250, 249}}) {
        o_MesswerteLoeschen(posArbeit(*r));
        r->PosKopf.MessAblauf_O.Countdown = f.vorher;
        fuege(*r, 0.1, 0.1);
        EXPECT_EQ(r->PosKopf.MessAblauf_O.Countdown, f.nachher) << f.vorher;
    }
}

TEST_F(PositionReihe, FullSeriesDropsFurtherReadingsAndSaysSo)
{
    o_MesswerteLoeschen(posArbeit(*r));
    // Held at -1, which appends leave unchanged, so the long fill below does not depend on it.
    r->PosKopf.MessAblauf_O.Countdown = -1;
    for (int i = 1; i <= 29998; ++i)
        fuege(*r, 0.001 * (i % 7), 0.0);
    EXPECT_FALSE(o_ReiheVoll(posArbeit(*r)));
    r->PosX.Wert = 0.5;
    r->PosY.Wert = 0.25;
    // Point 29999 still fits, because slot 0 takes the count and leaves 29999 data slots. After it
    // the series reports full.
    EXPECT_EQ(o_AddMesspunkt(posArbeit(*r), r->PosKopf.MessAblauf_O, 1.0), PunktErgebnis::Gespeichert);
    EXPECT_EQ(r->PosKopf.MessAblauf_O.AnzPunkte, 29999);
    EXPECT_EQ(r->PosPunkteX[29999], 0.5);
    EXPECT_TRUE(o_ReiheVoll(posArbeit(*r)));

    const double summe = r->PosX.Summe;
    // Set to 3 to show that a refused point still counts down while the count, the current point
    // and the sums stay as they were.
    r->PosKopf.MessAblauf_O.Countdown = 3;
    r->PosX.Wert = 9.0;
    EXPECT_EQ(o_AddMesspunkt(posArbeit(*r), r->PosKopf.MessAblauf_O, 2.0), PunktErgebnis::ReiheVoll);
    EXPECT_EQ(r->PosKopf.MessAblauf_O.AnzPunkte, 29999);
    EXPECT_EQ(r->PosKopf.MessAblauf_O.Countdown, 2); // still counts down
    EXPECT_EQ(r->PosKopf.MessAblauf_O.AktPunkt, 29999);
    EXPECT_EQ(r->PosX.Summe, summe);
    EXPECT_EQ(r->PosPunkteX[0], 29999.0);
    // Starting a new first point is refused too while the series is full.
    EXPECT_EQ(o_ErsterMesspunkt(posArbeit(*r), r->PosKopf.MessAblauf_O), PunktErgebnis::ReiheVoll);
}

// o_ErsterMesspunkt writes the reading into slot 1, sets count and current point to 1 and moves
// the old current point, 2, to VorPunkt. The running sums are left as they were.
TEST_F(PositionReihe, FirstPointReplacesTheSeriesWithoutStatistics)
{
    o_MesswerteLoeschen(posArbeit(*r));
    fuege(*r, 1.0, 2.0, 3.0);
    fuege(*r, 4.0, 5.0, 6.0);
    const double summe = r->PosX.Summe;
    r->PosX.Wert = 7.0;
    r->PosY.Wert = 8.0;
    r->PosZ.Wert = 9.0;
    EXPECT_EQ(o_ErsterMesspunkt(posArbeit(*r), r->PosKopf.MessAblauf_O), PunktErgebnis::Gespeichert);
    EXPECT_EQ(r->PosKopf.MessAblauf_O.AnzPunkte, 1);
    EXPECT_EQ(r->PosKopf.MessAblauf_O.AktPunkt, 1);
    EXPECT_EQ(r->PosKopf.MessAblauf_O.VorPunkt, 2);
    EXPECT_EQ(r->PosPunkteX[1], 7.0);
    EXPECT_EQ(r->PosPunkteY[1], 8.0);
    EXPECT_EQ(r->PosPunkteZ[1], 9.0);
    EXPECT_EQ(r->PosZeit[0], 1.0);
    EXPECT_EQ(r->PosX.Summe, summe);
}

// The range is the largest distance of any reading from Referenz, but never less than 0.002.
// LeerWert readings are skipped. HandModus -1 returns the manual Bereich as given. Example: 1.0,
// 1.004 and 0.99 against 1.0 give distances of 0, 0.004 and 0.01, so the range is 0.01.
TEST_F(PositionReihe, RangeTable)
{
    struct Fall {
        const char* name;
        std::vector<double> werte;
        double referenz;
        Integer hand;
        double handBereich;
        double erwartet;
    };
    const Fall faelle[] = {
        {"empty", {}, 0.0, 0, 0.0, 0.002},
        {"within 0.002", {0.001, -0.0015, 0.0005}, 0.0, 0, 0.0, 0.002},
        {"largest distance", {0.01, -0.03, 0.02}, 0.0, 0, 0.0, 0.03},
        {"against zero point", {1.0, 1.004, 0.99}, 1.0, 0, 0.0, 0.01},
        {"missing never widens", {0.004, LeerWert, -0.001}, 0.0, 0, 0.0, 0.004},
        {"manual", {5.0}, 0.0, -1, 0.05, 0.05},
    };
    for (const Fall& f : faelle) {
        // Builds a series by hand in the stored layout: the count in slot 0 and the readings from
        // slot 1.
        std::vector<double> reihe(PosReihenLaenge, LeerWert);
        reihe[0] = static_cast<double>(f.werte.size());
        for (std::size_t i = 0; i < f.werte.size(); ++i)
            reihe[i + 1] = f.werte[i];
        AchsDaten_O achse;
        achse.Referenz = f.referenz;
        achse.HandModus = f.hand;
        achse.Bereich = f.handBereich;
        // Starts at -1 so that every case must overwrite it.
        double bereich = -1.0;
        o_BereichBerechnen(achse, reihe, static_cast<int>(f.werte.size()), bereich);
        EXPECT_NEAR(bereich, f.erwartet, 1e-12) << f.name;
    }
}

// A long random series with Z missing at many points: the running sums, the
// recomputation after a new zero point and the range agree with a plain
// two-pass computation.
TEST_F(PositionReihe, StatisticsAgreeWithIndependentComputation)
{
    o_MesswerteLoeschen(posArbeit(*r));
    // A fixed seed makes the random series the same on every run.
    std::mt19937 zufall(4711);
    std::normal_distribution<double> verteilung(0.0, 0.02);
    const int n = 5000;
    r->PosX.Referenz = 0.003;
    r->PosY.Referenz = -0.01;
    for (int i = 1; i <= n; ++i)
        fuege(*r, 0.1 + verteilung(zufall), -0.2 + verteilung(zufall), i % 3 == 0 ? LeerWert : i * 0.5);

    // Reference computation in long double, in two passes. First the sum and extremes of the
    // deviations, then the squared deviations from the mean, with the sample divisor n - 1. Max
    // and Min compare exactly because each is one single deviation. With readings near 0.1 and
    // -0.2 the 0.002 floor never applies, so the range is the larger absolute extreme.
    auto pruefe = [&](std::span<const double> reihe, const AchsDaten_O& achse) {
        long double s = 0, mx = -1e300, mn = 1e300;
        for (int i = 1; i <= n; ++i) {
            const long double d = reihe[i] - achse.Referenz;
            s += d;
            mx = std::max(mx, d);
            mn = std::min(mn, d);
        }
        const long double mittel = s / n;
        long double q = 0;
        for (int i = 1; i <= n; ++i) {
            const long double d = reihe[i] - achse.Referenz - mittel;
            q += d * d;
        }
        const long double sigma = std::sqrt(q / (n - 1));
        bool ok = false;
        EXPECT_NEAR(o_Mittelwert(posArbeit(*r), achse, ok), static_cast<double>(mittel), 1e-9);
        EXPECT_NEAR(o_Sigma(posArbeit(*r), achse, ok), static_cast<double>(sigma), 1e-9);
        EXPECT_EQ(achse.Max, static_cast<double>(mx));
        EXPECT_EQ(achse.Min, static_cast<double>(mn));
        double bereich = 0;
        o_BereichBerechnen(achse, reihe, n, bereich);
        EXPECT_NEAR(bereich, static_cast<double>(std::max(std::fabs(mx), std::fabs(mn))), 1e-15);
    };
    pruefe(r->PosPunkteX, r->PosX);
    pruefe(r->PosPunkteY, r->PosY);

    // New zero point at the current point: recomputed statistics are relative to it.
    const int akt = r->PosKopf.MessAblauf_O.AktPunkt;
    // The series stores raw readings, so o_StatistikXY can rebuild the sums, extremes and range
    // against the new zero point from the stored series alone.
    r->PosX.Referenz = r->PosPunkteX[akt];
    r->PosY.Referenz = r->PosPunkteY[akt];
    o_StatistikXY(posArbeit(*r));
    pruefe(r->PosPunkteX, r->PosX);
    pruefe(r->PosPunkteY, r->PosY);
}

TEST_F(PositionReihe, RecomputingAnEmptySeries)
{
    o_MesswerteLoeschen(posArbeit(*r));
    // A stale sum that recomputing an empty series must reset to 0, while the extremes go back to
    // LeerWert.
    r->PosX.Summe = 5.0;
    o_StatistikXY(posArbeit(*r));
    EXPECT_EQ(r->PosX.Summe, 0.0);
    EXPECT_EQ(r->PosX.Max, LeerWert);
    EXPECT_EQ(r->PosY.Min, LeerWert);
}

TEST_F(PositionReihe, DamagedCountNeverReadsPastTheSeries)
{
    std::vector<double> reihe(PosReihenLaenge, 0.001);
    std::vector<double> kurz(10, 0.001);
    // Counts past the end, negative counts and counts far beyond a 10-slot span. Each slot holds
    // 0.001, so a sum above size × 0.001 would mean slots beyond the span were added.
    for (int zahl : {std::numeric_limits<int>::max(), -5, 40000, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(zahl);
        for (std::span<const double> r : {std::span<const double>(reihe), std::span<const double>(kurz)}) {
            AchsDaten_O achse;
            o_AchseBerechnen(r, zahl, achse);
            EXPECT_LE(achse.Summe, 0.001 * static_cast<double>(r.size()));
            double bereich = 0;
            // Its result is not checked; with a damaged count the call only has to return.
            o_BereichBerechnen(achse, r, zahl, bereich);
        }
        MessAblauf_O ablauf;
        // Clamped to the 16-bit range before storing. o_PunktAnzahl must then give a count from 0
        // to MaxPosPunkte whatever the header holds.
        ablauf.AnzPunkte = static_cast<Integer>(std::clamp(zahl, -32768, 32767));
        EXPECT_GE(o_PunktAnzahl(ablauf), 0);
        EXPECT_LE(o_PunktAnzahl(ablauf), MaxPosPunkte);
    }
}
