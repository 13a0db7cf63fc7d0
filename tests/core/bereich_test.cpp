// Range ladder, ring stepping, clipping, index stepping and mounting rotation.
#include "core/bereich.h"
#include "core/leerwert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lunqar;

TEST(Bereich, DiagrammBereichLadder)
{
    // The fields are unit type, input range, expected range, label and grid step. A value just
    // over 0.5 goes up to 1 mm. Zero and negative values fall to ±1µm, while NaN, LeerWert and
    // infinity go to the top of the ladder.
    const struct { int massArt; double r; double neu; const char* label; double gitter; } faelle[] = {
        {0, 0.0123, 0.02, "±20µm", 4}, {0, 0.5, 0.5, "±500µm", 100}, {0, 0.5000001, 1, "±1mm", 0.2},
        {0, 37, 20, "±20mm", 4}, {0, 0, 0.001, "±1µm", 0.2}, {0, -3, 0.001, "±1µm", 0.2},
        {0, 10, 10, "±10mm", 2}, {1, 750, 1000, "±1in", 200}, {1, 0.01, 0.02, "±0.02mil", 0.004},
        {1, 3, 5, "±5mil", 1}, {0, LeerWert, 20, "±20mm", 4}, {0, std::nan(""), 20, "±20mm", 4},
        {1, std::numeric_limits<double>::infinity(), 1000, "±1in", 200},
    };
    for (const auto& f : faelle) {
        // The grid starts at −1, so the check proves that DiagrammBereich wrote it.
        double r = f.r, g = -1;
        QString l;
        DiagrammBereich(r, g, l, f.massArt);
        EXPECT_EQ(r, f.neu) << f.r;
        EXPECT_EQ(l, QString::fromUtf8(f.label)) << f.r;
        EXPECT_EQ(g, f.gitter) << f.r;
    }
}

TEST(Bereich, PlusMinusRing)
{
    // Going up at the top wraps to the bottom (20 becomes 0.002), and going down at the bottom
    // wraps to the top. A value off the ladder, such as 0.007, steps to its neighbour.
    const struct { int massArt; bool plus; double von; double nach; } faelle[] = {
        {0, true, 20, 0.002},   {0, false, 0.002, 20},  {0, false, 0.007, 0.002}, {0, false, 0.003, 20},
        {0, true, 0.003, 0.005}, {0, true, 0.0001, 0.002}, {0, false, 0.0001, 20}, {0, true, 1, 2},
        {0, false, 1, 0.5},     {0, true, 500, 0.002},  {1, false, 0.5, 0.2},     {1, false, 0.2, 0.1},
        {1, true, 1000, 0.02},  {1, false, 0.02, 1000}, {1, true, 0.3, 0.5},      {0, true, LeerWert, 0.002},
        {0, true, std::nan(""), 0.002}, {0, false, std::nan(""), 20},
    };
    for (const auto& f : faelle) {
        double r = f.von;
        if (f.plus)
            BereichPlus(r, f.massArt);
        else
            BereichMinus(r, f.massArt);
        EXPECT_EQ(r, f.nach) << f.massArt << " " << f.plus << " " << f.von;
    }
    // Thirteen steps up the metric ring come back to the start.
    double r = 0.01;
    for (int i = 0; i < 13; ++i)
        BereichPlus(r, 0);
    EXPECT_EQ(r, 0.01);
    // On the inch ring, 15 steps down return to 0.02.
    r = 0.02;
    for (int i = 0; i < 15; ++i)
        BereichMinus(r, 1);
    EXPECT_EQ(r, 0.02);
}

TEST(Bereich, Clipping)
{
    double f = -1, a = -1;
    // For (1, 3, −1) the result is f = 0.5, which is (3−1)/(3−(−1)), and a = 1.
    ClipPunktA(1, 3, -1, f, a);
    EXPECT_EQ(f, 0.5);
    EXPECT_EQ(a, 1);
    ClipPunktA(1, 0.5, 3, f, a);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(a, 0.5);
    ClipPunktA(1, 3, 3, f, a);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(a, 1);
    ClipPunktB(1, -1, -3, f, a);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(a, -1);
    double e = 0;
    // Begrenzen clamps to ±2, so 5 gives 2 and −5 gives −2, while 1.5 stays as it is.
    Begrenzen(2, 5, e);
    EXPECT_EQ(e, 2);
    Begrenzen(2, -5, e);
    EXPECT_EQ(e, -2);
    Begrenzen(2, 1.5, e);
    EXPECT_EQ(e, 1.5);
}

TEST(Bereich, IndexAndMounting)
{
    int i = 5;
    // Stepping past either end leaves the index where it was, and a maximum of 0 changes nothing.
    IndexSchritt(i, 5, 1);
    EXPECT_EQ(i, 5);
    i = 1;
    IndexSchritt(i, 5, -1);
    EXPECT_EQ(i, 1);
    i = 7;
    IndexSchritt(i, 0, 1);
    EXPECT_EQ(i, 7);
    // The index is clamped into 0..n−1, so 7 becomes 2 and −2 becomes 0.
    EXPECT_EQ(IndexBegrenzen(7, 3), 2);
    EXPECT_EQ(IndexBegrenzen(-2, 3), 0);
    EXPECT_EQ(IndexBegrenzen(1, 3), 1);

    // Codes 1 to 3 map (0.3, −0.1) to three different quarter-turn results. An unknown code such
    // as 9 leaves the point as it is.
    const struct { int code; double x, y, nx, ny; } faelle[] = {
        {0, 0.3, -0.1, 0.3, -0.1}, {1, 0.3, -0.1, -0.1, -0.3}, {2, 0.3, -0.1, -0.3, 0.1},
        {3, 0.3, -0.1, 0.1, 0.3}, {9, 0.3, -0.1, 0.3, -0.1},
    };
    for (const auto& f : faelle) {
        double x = f.x, y = f.y;
        AchsenDrehen(f.code, x, y);
        EXPECT_EQ(x, f.nx) << f.code;
        EXPECT_EQ(y, f.ny) << f.code;
    }
    EXPECT_EQ(MontageIcon(0), QStringLiteral("ICON54"));
    EXPECT_EQ(MontageIcon(2), QStringLiteral("ICON56"));
    // A negative code gives the same icon as code 0.
    EXPECT_EQ(MontageIcon(-5), QStringLiteral("ICON54"));
}
