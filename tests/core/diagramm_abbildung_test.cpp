// The geometry every deviation diagram shares: scale texts, grid and number
// steps along the line, and the data coordinates of the picture.
#include "core/diagramm_abbildung.h"
#include "core/formate.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

namespace lunqar {
namespace {

// Each test sets the C locale and puts the system's back afterwards, so the expected texts hold on
// any machine and no later test in the same process inherits the C locale.
class DiagrammAbbildungTest : public ::testing::Test {
protected:
    void SetUp() override { lunqar::RegionaleinstellungenSetzen(QLocale::c()); }
    void TearDown() override { lunqar::RegionaleinstellungenSetzen(QLocale::system()); }
};

// The sign is the opposite of k's: k = -4 at a step of 0.2 reads "+ 0.8 ", k = 4 reads "- 0.8 ",
// and k = 0 keeps a plus sign.
TEST_F(DiagrammAbbildungTest, ScaleTexts)
{
    const int ks[] = {-4, -2, 0, 2, 4};
    const QString mm[] = {"+ 0.8 ", "+ 0.4 ", "+ 0.0 ", "- 0.4 ", "- 0.8 "};
    const QString um[] = {"+8 ", "+4 ", "+0 ", "-4 ", "-8 "};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(SkalenText(ks[i], 0.2), mm[i]);
        EXPECT_EQ(SkalenText(ks[i], 2.0), um[i]);
    }
    EXPECT_EQ(SkalenText(-4, 0.4), QStringLiteral("+1.6 "));

    // Written plain: a blank after the sign, no zero before the point; a
    // step of 0.2 keeps its one decimal.
    struct Fall {
        double d;
        const char* texte[5];
    };
    for (const Fall& f : {Fall{0.4, {"+ 1.6 ", "+ .8 ", "+ 0 ", "- .8 ", "- 1.6 "}},
                          Fall{0.2, {"+ 0.8 ", "+ 0.4 ", "+ 0.0 ", "- 0.4 ", "- 0.8 "}},
                          Fall{10, {"+ 40 ", "+ 20 ", "+ 0 ", "- 20 ", "- 40 "}},
                          Fall{0.04, {"+ .16 ", "+ .08 ", "+ 0 ", "- .08 ", "- .16 "}}})
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(SkalenText(ks[i], f.d, SkalenForm::Schlicht), QString::fromLatin1(f.texte[i])) << f.d;
}

TEST_F(DiagrammAbbildungTest, GridAndNumberSteps)
{
    struct Fall {
        int n, gitter, nummern;
    };
    // The pairs on either side of 20, 50 and 100 pin where the grid and number steps change: up to
    // 20 every line is numbered, then every second, past 50 every fifth on a grid of 2, past 100
    // every tenth on a grid of 5.
    for (const Fall f : {Fall{2, 1, 1}, Fall{20, 1, 1}, Fall{21, 1, 2}, Fall{50, 1, 2}, Fall{51, 2, 5},
                         Fall{100, 2, 5}, Fall{101, 5, 10}, Fall{251, 5, 10}}) {
        EXPECT_EQ(GitterSchritt(f.n), f.gitter) << f.n;
        EXPECT_EQ(NummernSchritt(f.n), f.nummern) << f.n;
    }
}

TEST_F(DiagrammAbbildungTest, MouseMappingIsTheInverseOfTheDrawing)
{
    // A line of 1000 drawn 833 pixels wide: px(-60) lands on 0 and px(1040) on 833, so the picture
    // spans 1100 units with 60 before the line and 40 after it. The top of the range maps to pixel
    // 0 and the bottom to 260.
    const DiagrammAbbildung a = AbbildungBerechnen(1000, 0.005, 833, 260);
    for (double x : {0.0, 250.0, 1000.0})
        EXPECT_NEAR(a.xAusPixel(a.px(x)), x, 1e-9);
    EXPECT_NEAR(a.px(-60), 0, 1e-9);
    EXPECT_NEAR(a.px(1040), 833, 1e-9);
    EXPECT_NEAR(a.py(a.oben()), 0, 1e-12);
    EXPECT_NEAR(a.py(a.unten()), 260, 1e-9);
}

TEST_F(DiagrammAbbildungTest, DamagedLengthOrRangeStillMaps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, negative or NaN lengths and ranges, with a zero or negative picture size, all fall
    // back to 1.0, so no division by zero can make px or py infinite or NaN.
    for (const double laenge : {0.0, -5.0, nan})
        for (const double r : {0.0, -0.1, nan}) {
            const DiagrammAbbildung a = AbbildungBerechnen(laenge, r, 0, -3);
            EXPECT_EQ(a.laenge, 1.0);
            EXPECT_EQ(a.r, 1.0);
            EXPECT_EQ(a.breite, 1.0);
            EXPECT_EQ(a.hoehe, 1.0);
            EXPECT_TRUE(std::isfinite(a.px(0.5)) && std::isfinite(a.py(0.5)));
        }
}

} // namespace
} // namespace lunqar
