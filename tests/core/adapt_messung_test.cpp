// Adaptive measuring of one point driven by a fake clock.
#include "core/adapt_messung.h"
#include "core/studentt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace lunqar;

namespace {

struct Uhr {
    double jetzt = 1000.0;
    AdaptUhr fn() { return [this] { return jetzt; }; }
};

AdaptVorgaben vorgaben(double genau, double zeitMin, double zeitMax, bool beta99 = false)
{
    AdaptVorgaben v;
    v.genauX = v.genauY = genau;
    v.zeitMin = zeitMin;
    v.zeitMax = zeitMax;
    v.beta99 = beta99;
    return v;
}

// The next reading (same in X and Y) that brings the reached accuracy to the
// target, found by bisection on a copy of the point.
double wertFuer(const AdaptMessung& m, double ziel)
{
    double lo = m.anzahl() ? m.mittelX() : 0.0;
    double hi = lo + 10.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        AdaptMessung probe = m;
        probe.schritt(mid, mid);
        (probe.genauX() < ziel ? lo : hi) = mid;
    }
    return lo;
}

} // namespace

TEST(AdaptMessung, StoresAtFirstReadingBelowBothLimits)
{
    Uhr uhr;
    AdaptMessung m(uhr.fn());
    const double limit = 0.002;
    m.start(vorgaben(limit, 0, 60));
    // Noisy readings; the expectation recomputed independently of the class.
    const std::vector<double> xs{0.003, -0.004, 0.002, -0.001, 0.0005, 0.001, -0.002, 0.0, 0.001, -0.0005};
    std::vector<double> ys;
    int erwartet = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        ys.push_back(xs[i] * 0.5);
        const std::size_t n = i + 1;
        if (n < 2 || erwartet)
            continue;
        double sx = 0, sxx = 0, sy = 0, syy = 0;
        for (std::size_t j = 0; j < n; ++j) {
            sx += xs[j]; sxx += xs[j] * xs[j]; sy += ys[j]; syy += ys[j] * ys[j];
        }
        const double sigX = std::sqrt((n * sxx - sx * sx) / (n * (n - 1.0)));
        const double sigY = std::sqrt((n * syy - sy * sy) / (n * (n - 1.0)));
        const double t = StudentT(static_cast<long>(n) - 1, 5);
        if (t * sigX / std::sqrt(double(n)) < limit && t * sigY / std::sqrt(double(n)) < limit)
            erwartet = static_cast<int>(n);
    }
    ASSERT_GT(erwartet, 2);
    int gespeichert = 0;
    double sumX = 0;
    for (std::size_t i = 0; i < xs.size() && !gespeichert; ++i) {
        uhr.jetzt += 0.02;
        sumX += xs[i];
        if (m.schritt(xs[i], ys[i]) == AdaptSchritt::Speichern)
            gespeichert = static_cast<int>(i + 1);
    }
    EXPECT_EQ(gespeichert, erwartet);
    EXPECT_NEAR(m.mittelX(), sumX / erwartet, 1e-12);
}

TEST(AdaptMessung, TwoReadingsUseOneDegreeOfFreedomAnd99Percent)
{
    for (bool b99 : {false, true}) {
        Uhr uhr;
        AdaptMessung m(uhr.fn());
        m.start(vorgaben(0.002, 0, 60, b99));
        uhr.jetzt += 0.1;
        EXPECT_EQ(m.schritt(0.0, 0.0), AdaptSchritt::Weiter);
        m.schritt(0.0001, 0.0);
        const double s = 0.0001 / std::sqrt(2.0);
        EXPECT_NEAR(m.genauX(), StudentT(1, b99 ? 1 : 5) * s / std::sqrt(2.0), 1e-15);
    }
    EXPECT_NEAR(StudentT(1, 5), 12.706, 1e-3);
}

TEST(AdaptMessung, NothingBeforeMessZeitMinAndNeverOneReading)
{
    Uhr uhr;
    AdaptMessung m(uhr.fn());
    m.start(vorgaben(0.002, 2, 60));
    for (int i = 0; i < 4; ++i) {
        uhr.jetzt += 0.5;  // up to exactly 2 s: still collecting
        EXPECT_EQ(m.schritt(0.1, 0.1), AdaptSchritt::Weiter);
    }
    uhr.jetzt += 0.01;
    EXPECT_EQ(m.schritt(0.1, 0.1), AdaptSchritt::Speichern);

    // One reading after the deadline is no evaluation: the point goes on.
    m.start(vorgaben(0.002, 0, 1));
    uhr.jetzt += 5;
    EXPECT_EQ(m.schritt(0.1, 0.1), AdaptSchritt::Weiter);
    EXPECT_EQ(m.schritt(0.1, 0.1), AdaptSchritt::Speichern);
}

TEST(AdaptMessung, DeadlineMovesOnNearTheLimitWhileBelow99Seconds)
{
    const double limit = 0.01;
    Uhr uhr;
    AdaptMessung m(uhr.fn());
    m.start(vorgaben(limit, 0, 10));
    m.schritt(0, 0);
    // Accuracy held at 1.1 x limit: the deadline (10 s) moves on by 5 s each time.
    double frist = 10.0;
    for (int runde = 0; runde < 4; ++runde) {
        uhr.jetzt += frist - 1.0;
        double v = wertFuer(m, 1.1 * limit);
        EXPECT_EQ(m.schritt(v, v), AdaptSchritt::Weiter);
        EXPECT_EQ(m.verlaengerungen(), runde);
        uhr.jetzt += 1.5;  // past the deadline
        v = wertFuer(m, 1.1 * limit);
        EXPECT_EQ(m.schritt(v, v), AdaptSchritt::Weiter);
        EXPECT_NEAR(m.genauX(), 1.1 * limit, 1e-6);
        EXPECT_EQ(m.verlaengerungen(), runde + 1);
        frist = 5.0;
    }

    // 1.5 x 66 = 99: no extension, the dialog at the first deadline.
    m.start(vorgaben(limit, 0, 66));
    m.schritt(0, 0);
    uhr.jetzt += 66.5;
    const double v = wertFuer(m, 1.1 * limit);
    EXPECT_EQ(m.schritt(v, v), AdaptSchritt::Verfehlt);
    EXPECT_EQ(m.verlaengerungen(), 0);

    // Far from the limit at the deadline: the dialog.
    m.start(vorgaben(limit, 0, 10));
    m.schritt(0, 0);
    uhr.jetzt += 10.5;
    EXPECT_EQ(m.schritt(1, 1), AdaptSchritt::Verfehlt);
}

TEST(AdaptMessung, NoPointRunsPast99Seconds)
{
    const double limit = 0.01;
    Uhr uhr;
    AdaptMessung m(uhr.fn());
    m.start(vorgaben(limit, 0, 60));  // 1.5 x 60 = 90 < 99: extensions allowed
    m.schritt(0, 0);
    uhr.jetzt += 60.5;
    double v = wertFuer(m, 1.1 * limit);
    EXPECT_EQ(m.schritt(v, v), AdaptSchritt::Weiter);  // deadline now at 90.5 s
    uhr.jetzt += 30.5;                                  // 91 s
    v = wertFuer(m, 1.1 * limit);
    EXPECT_EQ(m.schritt(v, v), AdaptSchritt::Weiter);  // deadline capped at 99 s
    uhr.jetzt += 8.5;                                   // 99.5 s
    v = wertFuer(m, 1.1 * limit);
    EXPECT_EQ(m.schritt(v, v), AdaptSchritt::Verfehlt);
}

// A receiver that answers 50 times a second fills 1001 readings in 20 s. A
// longer time accepted in the adaptation-error dialog (43 s after a point
// that failed at 12 s) is still reached: the point goes on to its deadline,
// and its accuracy comes from every reading.
TEST(AdaptMessung, ThePointRunsToItsTimeWhateverTheReadings)
{
    Uhr uhr;
    AdaptMessung m(uhr.fn());
    m.start(vorgaben(0.0001, 0, 43));
    AdaptSchritt s = AdaptSchritt::Weiter;
    int n = 0;
    double sx = 0, sxx = 0;
    while (s == AdaptSchritt::Weiter && n < 10000) {
        uhr.jetzt += 0.02;
        ++n;
        const double v = (n % 2) ? 0.2 : -0.2;
        sx += v;
        sxx += v * v;
        s = m.schritt(v, v);
    }
    EXPECT_EQ(s, AdaptSchritt::Verfehlt);
    EXPECT_GT(m.anzahl(), AdaptMessung::MaxMesswerte);
    EXPECT_GT(m.dauer(), 43.0);
    EXPECT_LT(m.dauer(), 43.1);
    // Sigma over all n readings.
    const double sigma = std::sqrt((n * sxx - sx * sx) / (double(n) * (n - 1)));
    EXPECT_NEAR(m.sigmaX(), sigma, 1e-12);
    EXPECT_NEAR(m.genauX(), StudentT(n - 1, 5) * sigma / std::sqrt(double(n)), 1e-12);

    // A minimum time past what 1001 readings take: the first evaluation
    // comes after it, and a steady beam is stored there.
    uhr.jetzt = 0;
    m.start(vorgaben(0.01, 30, 60));
    n = 0;
    do {
        uhr.jetzt += 1.0 / 64;   // exact: 30 s after 1920 readings
        ++n;
        s = m.schritt(0.5, 0.5);
    } while (s == AdaptSchritt::Weiter && n < 10000);
    EXPECT_EQ(s, AdaptSchritt::Speichern);
    EXPECT_EQ(n, 1921);
    EXPECT_DOUBLE_EQ(m.mittelX(), 0.5);
}

TEST(AdaptMessung, BadSettingsStillEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Fall { double genau, zeitMin, zeitMax; };
    for (const Fall& f : {Fall{0, 0, 10}, Fall{-1, 0, 10}, Fall{nan, 0, 10}, Fall{0.002, nan, nan},
                          Fall{0.002, -5, -5}, Fall{0.002, 50, 1}, Fall{0.002, inf, inf}, Fall{1e300, 0, 1e300}}) {
        Uhr uhr;
        AdaptMessung m(uhr.fn());
        m.start(vorgaben(f.genau, f.zeitMin, f.zeitMax));
        EXPECT_GE(m.fortschrittMax(), 1);
        EXPECT_LE(m.fortschrittMax(), AdaptMessung::MaxMesswerte);
        AdaptSchritt s = AdaptSchritt::Weiter;
        int n = 0;
        while (s == AdaptSchritt::Weiter && n < 1002) {
            uhr.jetzt += 0.2;
            ++n;
            s = m.schritt(0.001 * (n % 3), 0.0);
        }
        EXPECT_NE(s, AdaptSchritt::Weiter) << f.genau << " " << f.zeitMin << " " << f.zeitMax;
        if (!(f.genau > 0)) {
            EXPECT_EQ(s, AdaptSchritt::Verfehlt);
        }
    }
}

TEST(AdaptMessung, ProgressWrapsAtFiveTimesMessZeitMax)
{
    Uhr uhr;
    AdaptMessung m(uhr.fn());
    m.start(vorgaben(0, 1e9, 10));  // M = 50, never evaluated before 99 s
    EXPECT_EQ(m.fortschrittMax(), 50);
    for (int i = 0; i < 120; ++i)
        m.schritt(0, 0);
    EXPECT_EQ(m.fortschritt(), 20);
    for (int i = 120; i < 349; ++i)
        m.schritt(0, 0);
    EXPECT_EQ(m.fortschritt(), 49);  // 349 readings
    m.schritt(0, 0);
    EXPECT_EQ(m.fortschritt(), 49);  // from 7 x M on the value stays
}

TEST(AdaptMessung, ProposalOfTheDialog)
{
    EXPECT_EQ(AdaptVorschlag(0.03, 0.01, 0.005, 0.01, 10), 27);
    EXPECT_TRUE(AdaptVorschlagAnnehmbar(27));
    EXPECT_EQ(AdaptVorschlag(0.03, 0.01, 0.005, 0.01, 40), 109);
    EXPECT_FALSE(AdaptVorschlagAnnehmbar(109));
    EXPECT_EQ(AdaptVorschlag(0.005, 0.01, 0.03, 0.01, 10), 27);  // Y decides
    // Ties go to the even number (rY / 1.1 is exactly 1 here).
    EXPECT_EQ(AdaptVorschlag(0, 1, 1.1, 1, 2.5), 2);
    EXPECT_EQ(AdaptVorschlag(0, 1, 1.1, 1, 3.5), 4);
    EXPECT_EQ(AdaptVorschlag(0, 0.01, 0, 0.01, 10), 0);
    EXPECT_FALSE(AdaptVorschlagAnnehmbar(AdaptVorschlag(0.01, 0, 0.01, 0, 10)));
    EXPECT_FALSE(AdaptVorschlagAnnehmbar(AdaptVorschlag(1e300, 1e-300, 0, 1, 1e300)));
}
