// The numbers of the environment analysis: the run's clock, the curves FX and
// FY, the slider, the values shown for a position and the save into the three
// adaptive-measuring sections.
#include "core/leerwert.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/studentt.h"
#include "position/pos_arbeit.h"
#include "position/umgebung_analyse.h"
#include "position_test_support.h"

#include <cmath>
#include <limits>

namespace lunqar::test {
namespace {

// Fixture for the environment analysis numbers: it calls the u_ functions directly, writes
// MessZeitMin and other keys through the profile and reads rows back as raw text, so the saved
// byte layout is checked, not only the parsed value.
class UmgebungAnalyse : public PositionTest {
protected:
    // The value as the settings file holds it, leading blank included.
    QString lesen(const char* s, const char* k) const
    {
        return rohLesen(einstellungsDatei(), s, k);
    }
    static void setzen(const char* s, const char* k, const QString& v)
    {
        PutProfile(QString::fromLatin1(s), QString::fromLatin1(k), v);
    }
    // A blank, the point, four decimals without trailing zeros (" .0123").
    static QString genau(double v)
    {
        // Rounds to four decimals before formatting, then strips trailing zeros and the leading
        // digit: 0.01234 becomes "0.0123", then " .0123"; the floor 0.0002 becomes " .0002", as
        // the save test expects.
        QString t = QString::number(std::round(v * 1e4) / 1e4, 'f', 4);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        return QStringLiteral(" ") + t.mid(1);
    }
};

TEST_F(UmgebungAnalyse, RunEndsThirtyOneSecondsAfterItsStartWhateverTheTimeOfDay)
{
    // Seconds of a monotonic clock: a start at 23:59:50 is no different.
    for (double start : {1000.0, 86390.0}) {
        ULauf l;
        u_LaufStarten(l, start);
        EXPECT_TRUE(l.laeuft);
        // Progress counts started seconds: 0.4 s in is second 1, 30.6 s in is second 31, and the
        // run is still going.
        UTakt t = u_LaufTakt(l, start + 0.4);
        EXPECT_FALSE(t.fertig);
        EXPECT_EQ(t.fortschritt, 1);
        t = u_LaufTakt(l, start + 30.6);
        EXPECT_FALSE(t.fertig);
        EXPECT_EQ(t.fortschritt, 31);
        // Past 31 s the tick reports done, the run stops and is marked ended, and its time is 32
        // s, the same 32.0 the slider tests pass as the run's time.
        t = u_LaufTakt(l, start + 31.3);
        EXPECT_TRUE(t.fertig);
        EXPECT_FALSE(l.laeuft);
        EXPECT_TRUE(l.beendet);
        EXPECT_DOUBLE_EQ(l.zeit, 32.0);
    }
    // A full series cuts the run short: its own length counts.
    ULauf l;
    u_LaufStarten(l, 50.0);
    // Ended 10.5 s after its start, the run's time is 11 s, not the full 32.
    u_LaufBeenden(l, 60.5);
    EXPECT_DOUBLE_EQ(l.zeit, 11.0);
}

TEST_F(UmgebungAnalyse, CurvesRunFromTheValueForSixReadingsToTheFloorAtTwiceN)
{
    const double s = 0.001;
    for (int beta : {5, 1}) {
        for (int n : {6, 7, 62, 500, 2000, 29999}) {
            const UKurven k = u_KurvenBerechnen(n, s, 2 * s, beta);
            ASSERT_EQ(k.n, n);
            ASSERT_EQ(k.fx.size(), size_t(2 * n + 1));
            // The first element uses t for 5 degrees of freedom over √6, whatever n is; fy uses
            // the second deviation, so its first element is twice this.
            const double max = StudentT(5, beta) * s / std::sqrt(6.0);
            const double fn = StudentT(n - 1, beta) * s / std::sqrt(double(n));
            EXPECT_NEAR(k.maxX, max, 1e-12);
            EXPECT_NEAR(k.fx[1], max, 1e-12);
            EXPECT_NEAR(k.fy[1], 2 * max, 1e-12);
            // fx[n] lies (n-1)/n of the way from max to fn, held to the floor; for n = 6, fn
            // equals max, so fx[6] is max itself.
            EXPECT_NEAR(k.fx[size_t(n)], std::max(max - (n - 1) * (max - fn) / n, UBoden), 1e-12) << n;
            EXPECT_DOUBLE_EQ(k.fx[size_t(2 * n)], UBoden);
            EXPECT_DOUBLE_EQ(k.fy[size_t(2 * n)], UBoden);
            // Index 0 is not checked; from index 1 on, the curve never rises (within 1e-15) and
            // never drops below the floor.
            for (size_t i = 2; i < k.fx.size(); ++i) {
                ASSERT_LE(k.fx[i], k.fx[i - 1] + 1e-15) << i;
                ASSERT_GE(k.fx[i], UBoden);
            }
        }
    }
}

TEST_F(UmgebungAnalyse, NoCurvesWithoutADeviationOrWithFewerThanThreeReadings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fewer than three readings, or an empty, NaN or negative deviation, each give empty curves.
    EXPECT_TRUE(u_KurvenBerechnen(2, 0.001, 0.001, 5).leer());
    EXPECT_TRUE(u_KurvenBerechnen(0, 0.001, 0.001, 5).leer());
    EXPECT_TRUE(u_KurvenBerechnen(-4, 0.001, 0.001, 5).leer());
    EXPECT_TRUE(u_KurvenBerechnen(62, LeerWert, 0.001, 5).leer());
    EXPECT_TRUE(u_KurvenBerechnen(62, 0.001, nan, 5).leer());
    EXPECT_TRUE(u_KurvenBerechnen(62, -0.001, 0.001, 5).leer());
    // 3 to 5 readings: no t·σ/√n yet, every element at the floor.
    for (int n : {3, 4, 5}) {
        const UKurven k = u_KurvenBerechnen(n, 0.001, 0.001, 5);
        ASSERT_EQ(k.n, n);
        for (int i = 1; i <= 2 * n; ++i)
            EXPECT_DOUBLE_EQ(k.fx[size_t(i)], UBoden);
    }
}

TEST_F(UmgebungAnalyse, SliderRangeIsHeldWhateverMessZeitMinHolds)
{
    struct Fall {
        int n;
        double m;
        int min, max, pos;
    } faelle[] = {
        {62, 5, 10, 111, 62},   {62, 0, 1, 111, 62},     {62, -5, 1, 111, 62},
        {62, 60, 111, 111, 111}, {62, 1e300, 111, 111, 111}, {62, std::numeric_limits<double>::quiet_NaN(), 1, 111, 62},
        {3, 5, 1, 5, 3},        {29999, 5, 4838, 53998, 29999},
    };
    // The minimum is Int(n·m/31) and the maximum Int(1.8·n), with the minimum raised to at least 1
    // and capped at the maximum, and the position inside both: 29999·5/31 = 4838.5 gives 4838,
    // 1.8·29999 = 53998.2 gives 53998, and 62 with 60 gives 120, held to 111. A NaN or
    // non-positive m gives 1; 1e300 must not overflow and gives the maximum.
    for (const Fall& f : faelle) {
        const USlider s = u_SliderBereich(f.n, f.m);
        EXPECT_EQ(s.min, f.min) << f.n << " " << f.m;
        EXPECT_EQ(s.max, f.max) << f.n << " " << f.m;
        EXPECT_EQ(s.pos, f.pos) << f.n << " " << f.m;
        EXPECT_LE(s.min, s.max);
        EXPECT_GE(s.min, 1);
    }
}

TEST_F(UmgebungAnalyse, ValuesForASliderPosition)
{
    const UKurven k = u_KurvenBerechnen(62, 0.001, 0.002, 5);
    // At position 62 of 62 readings the shown time is 31 s, and fx and fy are the curves' elements
    // at that index, with four decimals.
    UWerte w = u_SliderWerte(k, 62, 32.0, 0, 4);
    EXPECT_EQ(w.tText, "31 s");
    EXPECT_TRUE(w.speicherbar);
    EXPECT_DOUBLE_EQ(w.fxMm, k.fx[62]);
    EXPECT_EQ(w.fxText, QString::number(k.fx[62], 'f', 4));
    EXPECT_EQ(w.fyText, QString::number(k.fy[62], 'f', 4));
    w = u_SliderWerte(k, 7, 32.0, 0, 4);
    // Position 7 of 62 is 3 s, shown with two digits.
    EXPECT_EQ(w.t, 3);
    EXPECT_EQ(w.tText, "03 s");
    // Out of range positions are held to the curves.
    EXPECT_DOUBLE_EQ(u_SliderWerte(k, 100000, 32.0, 0, 4).fxMm, UBoden);
    EXPECT_DOUBLE_EQ(u_SliderWerte(k, -3, 32.0, 0, 4).fxMm, k.fx[1]);
    // Imperial: the same millimetres, shown in mil.
    const UWerte mil = u_SliderWerte(k, 62, 32.0, 1, 4);
    EXPECT_DOUBLE_EQ(mil.fxMm, k.fx[62]);
    EXPECT_EQ(mil.fxText, QString::number(k.fx[62] / 0.0254, 'f', 4));
    // Fewer readings than seconds: 0 shown and nothing to save.
    const UKurven wenig = u_KurvenBerechnen(20, 0.001, 0.001, 5);
    w = u_SliderWerte(wenig, 20, 32.0, 0, 4);
    EXPECT_EQ(w.tText, "31 s");
    EXPECT_FALSE(w.speicherbar);
    EXPECT_EQ(w.fxText, "0.0000");
    EXPECT_EQ(w.fyText, "0.0000");
}

TEST_F(UmgebungAnalyse, SaveWritesTheSevenKeysIntoTheThreeSections)
{
    setzen("MessInfo_G", "MessZeitMin", "5");
    setzen("MessInfo_P", "MessZeitMin", "8");
    setzen("MessInfo_R", "MessZeitMin", "6");
    const UKurven k = u_KurvenBerechnen(62, 0.001, 0.002, 5);
    // Position 14 of 62 readings is 7 s, below the largest MessZeitMin of 8.
    UWerte w = u_SliderWerte(k, 14, 32.0, 0, 4);
    ASSERT_EQ(w.t, 7);
    // The seven values of three kinds in one write.
    const int vorher = SettingsStore::schreibvorgaenge();
    // The flag decides which of Beta5 and Beta1 is written as "-1" and which as "0"; false swaps
    // them, as the second save shows.
    u_WerteSpeichern(w, true);
    // All seven keys in all three sections go out in a single settings write.
    EXPECT_EQ(SettingsStore::schreibvorgaenge() - vorher, 1);
    for (const char* s : {"MessInfo_G", "MessInfo_P", "MessInfo_R"}) {
        EXPECT_EQ(lesen(s, "AutoAdapt"), "-1");
        // The row that held 8 already keeps its bytes.
        EXPECT_EQ(lesen(s, "MessZeitMin"), s == std::string_view("MessInfo_P") ? "8" : " 8") << s;
        // With t = 7 s under the largest MessZeitMin, both MessZeitMin and MessZeitMax become 8 in
        // every section.
        EXPECT_EQ(lesen(s, "MessZeitMax"), " 8") << s;
        EXPECT_EQ(lesen(s, "Beta5"), "-1");
        EXPECT_EQ(lesen(s, "Beta1"), "0");
        EXPECT_EQ(lesen(s, "X_Genauigkeit"), genau(k.fx[14])) << s;
        EXPECT_EQ(lesen(s, "Y_Genauigkeit"), genau(k.fy[14])) << s;
    }
    w = u_SliderWerte(k, 24, 32.0, 0, 4);
    ASSERT_EQ(w.t, 12);
    u_WerteSpeichern(w, false);
    for (const char* s : {"MessInfo_G", "MessInfo_P", "MessInfo_R"}) {
        // At 12 s, above every MessZeitMin, MessZeitMax takes the slider's text "12 s".
        EXPECT_EQ(lesen(s, "MessZeitMax"), "12 s");
        EXPECT_EQ(lesen(s, "Beta5"), "0");
        EXPECT_EQ(lesen(s, "Beta1"), "-1");
    }
    // The floor, and the same millimetres from an imperial display.
    w = u_SliderWerte(k, 124, 32.0, 1, 4);
    // Position 124 is 2n, the floor; shown in mil, it is still saved as millimetres.
    u_WerteSpeichern(w, true);
    EXPECT_EQ(lesen("MessInfo_P", "X_Genauigkeit"), " .0002");
    EXPECT_EQ(lesen("MessInfo_P", "Y_Genauigkeit"), " .0002");
}

TEST_F(UmgebungAnalyse, OffsetLabelNamesTheZeroReadingAndItsValues)
{
    // With no zero reading set, the label holds dashes and ends in a blank; with one, the
    // reading's number and both references with three decimals.
    EXPECT_EQ(u_OffsetText(posArbeit(*r), false), "--- / -.--- / -.--- ");
    r->PosKopf.AnzeigeSchalter_O.OffsetPunkt = 3;
    r->PosX.Referenz = 0.0123;
    r->PosY.Referenz = -0.004;
    EXPECT_EQ(u_OffsetText(posArbeit(*r), true), "3 / 0.012 / -0.004");
}

TEST_F(UmgebungAnalyse, MessZeitMinGarbageReadsAsHeldNumbers)
{
    struct Fall {
        const char *g, *p, *r;
        int m;
    // A text that holds no number reads as its kind's default (6, 5, 5 s).
    } faelle[] = {{"abc", "", "x", 6}, {"-7", "-3", "-1", 0}, {"1e9", "5", "5", 99}, {"12 s", "3", "4", 12},
                  {"5,6", "2", "2", 6}};
    for (const Fall& f : faelle) {
        setzen("MessInfo_G", "MessZeitMin", QString::fromLatin1(f.g));
        setzen("MessInfo_P", "MessZeitMin", QString::fromLatin1(f.p));
        setzen("MessInfo_R", "MessZeitMin", QString::fromLatin1(f.r));
        // The expected value is the largest of the three, held between 0 and 99: negatives give 0,
        // "1e9" gives 99, and "12 s" reads as 12.
        EXPECT_EQ(u_MessZeitMin(), f.m) << f.g;
    }
}

} // namespace
} // namespace lunqar::test
