// Statistics on series and sets, Student t, Wurzel and the circle fit.
#include "core/leerwert.h"
#include "core/statistik.h"
#include "core/studentt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace lunqar;

namespace {

// Builds a series in the layout the statistics functions read: element 0 holds the count and the
// values follow, so reihe({2, 4}) gives {2, 2, 4}.
std::vector<double> reihe(std::initializer_list<double> werte)
{
    // Brace initialisation with one double makes a one-element vector holding the count, not a
    // vector of that many elements.
    std::vector<double> r{static_cast<double>(werte.size())};
    r.insert(r.end(), werte);
    return r;
}

// Builds a set of MPFeld lines with series numbered from 1. Each line is first filled with
// LeerWert, so points past a series' own values read as missing.
std::vector<MPFeld> satz(std::initializer_list<std::vector<double>> reihen)
{
    // Slot 0 stays an unused default line, so the m passed to the set functions counts series
    // 1..m.
    std::vector<MPFeld> s(1, MPFeld{});
    for (const auto& r : reihen) {
        MPFeld f{};
        f.fill(LeerWert);
        f[0] = static_cast<double>(r.size());
        for (std::size_t i = 0; i < r.size(); ++i)
            f[i + 1] = r[i];
        s.push_back(f);
    }
    return s;
}

const double L = LeerWert;

} // namespace

// Mean is 40 / 8 = 5. The squared deviations sum to 9+1+1+1+0+0+4+16 = 32, and dividing by n-1 = 7
// gives the sample sigma.
TEST(Statistik, SeriesWorkedValues)
{
    bool ok = false;
    const auto r = reihe({2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_DOUBLE_EQ(Mittelwert(r, ok), 5.0);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(Sigma(r, ok), std::sqrt(32.0 / 7.0));
    EXPECT_TRUE(ok);
    double mn = 0, mx = 0;
    MinMax(r, mn, mx, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(mn, 2);
    EXPECT_EQ(mx, 9);
}

TEST(Statistik, MissingAndSingleValues)
{
    struct Fall {
        std::vector<double> r;
        double mittel;
        bool mittelOk;
        double min, max;
        bool minMaxOk;
    };
    // The cases are: all missing, one value among missing ones, an empty series, and a negative
    // count. Only the single value yields a mean and a min/max of 1.5.
    const std::vector<Fall> faelle = {
        {reihe({L, L, L, L, L}), L, false, L, L, false},
        {reihe({L, 1.5, L}), 1.5, true, 1.5, 1.5, true},
        {reihe({}), L, false, L, L, false},
        {{-3.0, 1.0, 2.0}, L, false, L, L, false}, // negative count
    };
    for (const auto& f : faelle) {
        bool ok = true;
        EXPECT_EQ(Mittelwert(f.r, ok), f.mittel);
        EXPECT_EQ(ok, f.mittelOk);
        // Sigma fails in every case, even the single value 1.5, so it needs at least two values.
        EXPECT_EQ(Sigma(f.r, ok), L);
        EXPECT_FALSE(ok);
        double mn = 0, mx = 0;
        MinMax(f.r, mn, mx, ok);
        EXPECT_EQ(ok, f.minMaxOk);
        EXPECT_EQ(mn, f.min);
        EXPECT_EQ(mx, f.max);
    }
}

TEST(Statistik, CountBeyondTheArrayIsBounded)
{
    MPFeld f;
    f.fill(L);
    // The count 251 is read, but every point is missing, so MinMax reports failure.
    f[0] = 251;
    bool ok = true;
    double mn = 0, mx = 0;
    MinMax(f, mn, mx, ok);
    EXPECT_FALSE(ok);
    // Element 0 claims more than the array holds: only what is there is read.
    std::vector<double> kurz{1000.0, 1.0, 3.0};
    // The count 1000 is clipped to the two values present, giving (1 + 3) / 2 = 2.
    EXPECT_DOUBLE_EQ(Mittelwert(kurz, ok), 2.0);
    // A NaN count gives no mean.
    std::vector<double> nan{std::nan(""), 1.0};
    EXPECT_EQ(Mittelwert(nan, ok), L);
    EXPECT_FALSE(ok);
}

// A series as long as its array, longer than an MP line (a position series
// of 29,999 points): every point counts, and a count past the array reads
// what is there.
TEST(Statistik, ALongSeriesCountsEveryPoint)
{
    std::vector<double> r(30000);
    r[0] = 29999;
    for (std::size_t i = 1; i < r.size(); ++i)
        r[i] = static_cast<double>(i);
    bool ok = false;
    EXPECT_EQ(ReihenLaenge(r), 29999);
    // The mean of 1..29999 is 30000 / 2 = 15000. The sample variance of 1..n is n(n+1)/12, here
    // 29999·30000/12.
    EXPECT_DOUBLE_EQ(Mittelwert(r, ok), 15000.0);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(Sigma(r, ok), std::sqrt(29999.0 * 30000.0 / 12.0), 1e-6);
    double mn = 0, mx = 0;
    MinMax(r, mn, mx, ok);
    EXPECT_EQ(mn, 1.0);
    EXPECT_EQ(mx, 29999.0);
    // A count of 1e12 is clipped to the 29999 values the vector holds after element 0.
    r[0] = 1e12;
    EXPECT_EQ(ReihenLaenge(r), 29999);
    // An MP line stays within its 251 points.
    MPFeld f{};
    f[0] = 1e12;
    EXPECT_EQ(ReihenLaenge(f), MaxMPs);
}

// Only checks that non-finite values do not crash. MinMax still reports success here.
TEST(Statistik, NonFiniteValuesDoNotCrash)
{
    const double inf = std::numeric_limits<double>::infinity();
    const auto r = reihe({1.0, inf, std::nan(""), -inf});
    bool ok = false;
    double mn = 0, mx = 0;
    (void)Mittelwert(r, ok);
    (void)Sigma(r, ok);
    MinMax(r, mn, mx, ok);
    EXPECT_TRUE(ok);
    double a = 0, b = 0;
    (void)Regression(r, r, a, b);
}

TEST(Statistik, Regression)
{
    const auto x = reihe({0, 1, 2});
    double a = 0, b = 0;
    // For y = 1 + 2x, b is the slope 2 and a the intercept 1.
    EXPECT_TRUE(Regression(x, reihe({1, 3, 5}), a, b));
    EXPECT_DOUBLE_EQ(b, 2.0);
    EXPECT_DOUBLE_EQ(a, 1.0);
    // The missing y is skipped, and (0,1) and (2,5) still give the same line.
    EXPECT_TRUE(Regression(x, reihe({1, L, 5}), a, b));
    EXPECT_DOUBLE_EQ(b, 2.0);
    EXPECT_DOUBLE_EQ(a, 1.0);
    // One usable point, or every x the same: no line.
    EXPECT_FALSE(Regression(x, reihe({1, L, L}), a, b));
    // A failed fit leaves a and b at 0.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(Regression(reihe({0.1, 0.1, 0.1}), reihe({1, 2, 3}), a, b));
    EXPECT_EQ(b, 0);
}

TEST(Statistik, SetFunctions)
{
    bool ok = false;
    double mn = 1, mx = 1;
    // With m = 2 the values are 0.003, 0.005 and 0.004. Their mean is 0.004, and the deviations
    // −0.001, 0.001, 0 give 2e-6 / 2, so sigma is 0.001.
    const auto s = satz({{0.003, L}, {0.005, 0.004}});
    MinMaxAlle(s, mn, mx, ok, 2);
    EXPECT_TRUE(ok);
    EXPECT_EQ(mn, 0.0); // brackets zero
    EXPECT_EQ(mx, 0.005);
    EXPECT_NEAR(MittelwertAlle(s, ok, 2), 0.004, 1e-15);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(SigmaAlle(s, ok, 2), 0.001, 1e-12);
    // Point 1 across both series: (0.003 + 0.005) / 2. Point 2 has only 0.004.
    EXPECT_DOUBLE_EQ(MittelwertPunkt(s, ok, 2, 1), 0.004);
    EXPECT_DOUBLE_EQ(MittelwertPunkt(s, ok, 2, 2), 0.004);
    MinMaxPunkt(s, mn, mx, ok, 2, 2);
    EXPECT_FALSE(ok); // point 2 is missing in series 1
    MinMaxPunkt(s, mn, mx, ok, 2, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(mn, 0.003);
    EXPECT_EQ(mx, 0.005);

    const auto leer = satz({{L, L}, {L, L}});
    MinMaxAlle(leer, mn, mx, ok, 2);
    EXPECT_FALSE(ok);
    EXPECT_EQ(mn, L);
    EXPECT_EQ(MittelwertAlle(leer, ok, 2), L);
    EXPECT_FALSE(ok);
    // m = 0 selects no series, so the mean is missing.
    EXPECT_EQ(MittelwertAlle(s, ok, 0), L);
    EXPECT_FALSE(ok);
    // m beyond the set is bounded.
    (void)SigmaAlle(s, ok, 99);
    EXPECT_TRUE(ok);
}

TEST(Statistik, SigmaPunktNeedsThreeValues)
{
    bool ok = true;
    // Two values give no sigma, three equal values give 0, and 1, 2, 3 give 1. A point index past
    // the line gives missing.
    EXPECT_EQ(SigmaPunkt(satz({{1.0}, {2.0}}), ok, 2, 1), L);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SigmaPunkt(satz({{2.0}, {2.0}, {2.0}}), ok, 3, 1), 0.0);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(SigmaPunkt(satz({{1.0}, {2.0}, {3.0}}), ok, 3, 1), 1.0);
    EXPECT_EQ(SigmaPunkt(satz({{1.0}, {2.0}, {3.0}}), ok, 3, 400), L);
}

TEST(StudentT, TrueTwoSidedQuantiles)
{
    struct Fall {
        long k;
        int level;
        double t;
    };
    const Fall faelle[] = {
        {1, 5, 12.706}, {30, 5, 2.042}, {49, 5, 2.010}, {1, 1, 63.657}, {30, 1, 2.750},
        {49, 1, 2.680}, {10, 5, 2.228}, {1000, 5, 1.962}, {100000, 1, 2.576}, {2, 2, 4.303},
    };
    // The tolerance 0.0006 allows for the table values being rounded to three decimals.
    for (const auto& f : faelle)
        EXPECT_NEAR(StudentT(f.k, f.level), f.t, 0.0006) << f.k << " " << f.level;
    // Decreases with the degrees of freedom, no jumps between table ranges.
    for (long k = 1; k < 1500; ++k)
        EXPECT_GT(StudentT(k, 5), StudentT(k + 1, 5)) << k;
}

TEST(StudentT, NoConfidenceBeforeTwoReadings)
{
    // Zero or negative degrees of freedom give an infinite t.
    EXPECT_TRUE(std::isinf(StudentT(0, 5)));
    EXPECT_TRUE(std::isinf(StudentT(-3, 1)));
    // Infinity times 0 is NaN, so a check like genau <= 0.01 fails instead of claiming precision.
    const double genau = StudentT(0, 5) * 0.0 / 1.0;
    EXPECT_FALSE(genau <= 0.01);
}

TEST(Wurzel, GuardedRoot)
{
    // Negative and NaN arguments give 0 rather than NaN.
    EXPECT_EQ(Wurzel(-4), 0);
    EXPECT_EQ(Wurzel(0), 0);
    EXPECT_EQ(Wurzel(2.25), 1.5);
    EXPECT_EQ(Wurzel(std::nan("")), 0);
    EXPECT_EQ(Quadrat(-3), 9);
}

TEST(KreisApprox, RecoversTheCentre)
{
    std::vector<double> x, y;
    // Seven points on a quarter arc of radius 10 around (3, -2). The short arc limits precision to
    // 1e-4.
    for (int i = 0; i < 7; ++i) {
        const double w = i * (std::numbers::pi / 2) / 6;
        x.push_back(3 + 10 * std::cos(w));
        y.push_back(-2 + 10 * std::sin(w));
    }
    double xc = 0, yc = 0;
    int code = -1;
    KreisApprox(7, x, y, xc, yc, code);
    EXPECT_EQ(code, KreisCode::Ok);
    EXPECT_NEAR(xc, 3, 1e-4);
    EXPECT_NEAR(yc, -2, 1e-4);

    x.clear();
    y.clear();
    // Eight points spread over the full circle make the fit exact to 1e-9.
    for (int i = 0; i < 8; ++i) {
        const double w = i * std::numbers::pi / 4;
        x.push_back(1 + 5 * std::cos(w));
        y.push_back(1 + 5 * std::sin(w));
    }
    KreisApprox(8, x, y, xc, yc, code);
    EXPECT_EQ(code, KreisCode::Ok);
    EXPECT_NEAR(xc, 1, 1e-9);
    EXPECT_NEAR(yc, 1, 1e-9);
}

TEST(KreisApprox, DegenerateAndOversizedInput)
{
    double xc = 9, yc = 9;
    int code = -1;
    // Collinear points report Gerade and return the centroid: (0+1+2+3)/4 = 1.5 and (1+2+3+4)/4 =
    // 2.5.
    const std::vector<double> gx{0, 1, 2, 3}, gy{1, 2, 3, 4};
    KreisApprox(4, gx, gy, xc, yc, code);
    EXPECT_EQ(code, KreisCode::Gerade);
    EXPECT_DOUBLE_EQ(xc, 1.5);
    EXPECT_DOUBLE_EQ(yc, 2.5);
    const std::vector<double> px{4}, py{-1};
    // A single point is reported as Gerade, with the point itself as the centre.
    KreisApprox(1, px, py, xc, yc, code);
    EXPECT_EQ(code, KreisCode::Gerade);
    EXPECT_EQ(xc, 4);
    EXPECT_EQ(yc, -1);
    KreisApprox(5, px, py, xc, yc, code); // more than the arrays hold
    EXPECT_EQ(code, KreisCode::ZuVielePunkte);
    // 400 points are refused even though both arrays hold them.
    const std::vector<double> viele(400, 1.0);
    KreisApprox(400, viele, viele, xc, yc, code);
    EXPECT_EQ(code, KreisCode::ZuVielePunkte);
    KreisApprox(0, viele, viele, xc, yc, code);
    EXPECT_EQ(code, KreisCode::Gerade);
}
