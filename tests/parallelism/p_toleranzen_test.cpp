// The tolerance sets of the file record reaching the current line.
#include "parallelism/p_toleranzen.h"

#include <gtest/gtest.h>

namespace lunqar {
namespace {

TEST(PToleranzen, TheCurrentLinesKindChoosesTheSetForBothAxes)
{
    MessKopf_P kopf;
    AchsDaten_P x, y;
    DateiSatz_P datei;
    datei.X.TolBasis.Gesamt = 0.011;
    datei.Y.TolBasis.Gesamt = 0.012;
    datei.X.TolML.Gesamt = 0.021;
    datei.Y.TolML.Gesamt = 0.022;
    datei.X.TolML.ParallelGesamt = 0.031;
    ParArbeit a;
    a.kopf = &kopf;
    a.x = &x;
    a.y = &y;
    a.datei = &datei;
    const struct {
        int linie;
        double x, y, parallel;
    } faelle[] = {{1, 0.011, 0.012, 0.0}, {2, 0.021, 0.022, 0.031}, {26, 0.021, 0.022, 0.031}};
    for (const auto& f : faelle) {
        // Each case clears X's tolerances and puts 9.0 into Y's Gesamt first, so a passing case
        // shows both axes written by this call, not left over from the previous case.
        x.StatBlock_P.TolWerte_P = TolWerte_P{};
        y.StatBlock_P.TolWerte_P.Gesamt = 9.0;
        kopf.LinienKopf_P.LinienNr = Integer(f.linie);
        p_ToleranzenUebernehmen(a);
        EXPECT_DOUBLE_EQ(x.StatBlock_P.TolWerte_P.Gesamt, f.x) << f.linie;
        EXPECT_DOUBLE_EQ(y.StatBlock_P.TolWerte_P.Gesamt, f.y) << f.linie;
        EXPECT_DOUBLE_EQ(x.StatBlock_P.TolWerte_P.ParallelGesamt, f.parallel) << f.linie;
    }
    // Only the tolerances change: readings and statistics stay.
    EXPECT_EQ(x.Werte, AchsDaten_P{}.Werte);
    // After the loop the line number is still the last case's 26: the call reads it but leaves it
    // unchanged.
    EXPECT_EQ(kopf.LinienKopf_P.LinienNr, 26);
}

} // namespace
} // namespace lunqar
