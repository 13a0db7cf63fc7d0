// Multi-point centre determination: the centre by each window's rule, the
// range check, the raw counts and the texts of the frame.
#include "core/formate.h"
#include "core/mehrpunkt.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace lunqar;
using E = MehrpunktMitte::Ergebnis;

namespace {

struct P {
    double x, y;
};

// Returns n points spaced evenly around a circle of radius r about (xc, yc), starting at angle
// start in radians. For kreis(0.5, -0.2, 1.0, 3) the angles are 0, 120° and 240°, which gives
// (1.5, -0.2), (0.0, 0.666) and (0.0, -1.066), the same beams as the acceptance-test case.
std::vector<P> kreis(double xc, double yc, double r, int n, double start = 0.0)
{
    std::vector<P> p;
    for (int i = 0; i < n; ++i) {
        // Multiplying by i before dividing by n keeps each angle exact to a double, so the last
        // point stays just short of a full turn.
        const double w = start + 2.0 * std::numbers::pi * i / n;
        p.push_back({xc + r * std::cos(w), yc + r * std::sin(w)});
    }
    return p;
}

// One parametrised case: the window, the points in the order they are fed in, the range passed to
// mitte, and the expected result kind and centre.
struct Fall {
    const char* name;
    MehrpunktArt art;
    std::vector<P> punkte;
    // The cases expect a centre of exactly twice this value to still pass and anything beyond it
    // to give Ausserhalb: 4.2 passes and 4.21 does not for 2.1.
    double messBereich;
    E ergebnis;
    double x, y;   // expected centre (ignored for KeinKreis)
};

// Lets gtest print a failing case by its name rather than by its raw bytes.
void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class MehrpunktFall : public ::testing::TestWithParam<Fall> {};

// Sets the count to the number of points, starts, feeds every point, then checks that a further
// point is refused before asking for the centre.
TEST_P(MehrpunktFall, CentreByTheWindowsRule)
{
    const Fall& f = GetParam();
    Mehrpunkt m(f.art);
    // Every case uses a count the window offers (3 or 18 for Geradheit, 3 or 4 for Parallel), so
    // this must succeed.
    ASSERT_TRUE(m.setzeAnzahl(static_cast<int>(f.punkte.size())));
    m.start();
    for (const P& p : f.punkte)
        ASSERT_TRUE(m.punkt(p.x, p.y));
    EXPECT_TRUE(m.voll());
    EXPECT_FALSE(m.punkt(9, 9)) << "no point beyond the count";
    const MehrpunktMitte c = m.mitte(f.messBereich);
    EXPECT_EQ(int(c.ergebnis), int(f.ergebnis));
    // A NaN expectation marks the refused not-a-number case, where only the result kind is
    // checked, because NaN never compares near anything.
    if (f.ergebnis == E::KeinKreis || std::isnan(f.x))
        return;
    EXPECT_NEAR(c.x, f.x, 1e-4);
    EXPECT_NEAR(c.y, f.y, 1e-4);
    if (c.brauchbar()) {
        // Raw counts are the centre times 10000 plus 250000, rounded: x = 0.5 gives 255000 and y =
        // -0.2 gives 248000. They are checked only when the centre is usable.
        EXPECT_DOUBLE_EQ(c.rohX, std::nearbyint(c.x * 10000 + 250000));
        EXPECT_DOUBLE_EQ(c.rohY, std::nearbyint(c.y * 10000 + 250000));
    }
}

// Serves both as a point coordinate that must be refused and as a marker for no expected centre.
const double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Faelle, MehrpunktFall,
    ::testing::Values(
        // Straightness: 3 or 18 points, fit, the mean when the fit fails.
        Fall{"G3_radius1_about_0.5_-0.2", MehrpunktArt::Geradheit, kreis(0.5, -0.2, 1.0, 3), 2.1, E::Kreis, 0.5, -0.2},
        Fall{"G3_beams_of_the_acceptance_test", MehrpunktArt::Geradheit, {{1.5, -0.2}, {0.0, 0.666}, {0.0, -1.066}}, 2.1,
             E::Kreis, 0.5, -0.2},
        Fall{"G18_about_0.100_-0.050", MehrpunktArt::Geradheit, kreis(0.100, -0.050, 0.3, 18, 0.3), 2.1, E::Kreis,
             0.100, -0.050},
        Fall{"G3_identical_gives_the_mean", MehrpunktArt::Geradheit, {{0.3, 0.4}, {0.3, 0.4}, {0.3, 0.4}}, 2.1,
             E::Mittel, 0.3, 0.4},
        Fall{"G3_collinear_gives_the_mean", MehrpunktArt::Geradheit, {{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.0}}, 2.1,
             E::Mittel, 1.0, 1.0},
        Fall{"G3_centre_exactly_twice_the_range_passes", MehrpunktArt::Geradheit, {{4.2, 0.0}, {4.2, 0.0}, {4.2, 0.0}},
             2.1, E::Mittel, 4.2, 0.0},
        Fall{"G3_centre_beyond_twice_the_range", MehrpunktArt::Geradheit, {{4.21, 0.0}, {4.21, 0.0}, {4.21, 0.0}}, 2.1,
             E::Ausserhalb, 4.21, 0.0},
        Fall{"G3_negative_y_beyond", MehrpunktArt::Geradheit, kreis(0.0, -4.3, 0.5, 3), 2.1, E::Ausserhalb, 0.0, -4.3},
        Fall{"G3_not_a_number_is_refused", MehrpunktArt::Geradheit, {{nan, 0.0}, {0.1, 0.0}, {0.2, 0.3}}, 2.1,
             E::Ausserhalb, nan, nan},
        // Parallelism: 3 or 4 points; the first three decide fit or mean.
        Fall{"P4_about_0.100_-0.050", MehrpunktArt::Parallel, kreis(0.100, -0.050, 0.5, 4, 0.2), 2.1, E::Kreis, 0.100,
             -0.050},
        Fall{"P3_about_0.100_-0.050", MehrpunktArt::Parallel, kreis(0.100, -0.050, 0.5, 3, 0.2), 2.1, E::Kreis, 0.100,
             -0.050},
        Fall{"P3_close_in_x_gives_the_mean", MehrpunktArt::Parallel, {{0.100, -1.0}, {0.104, 0.5}, {0.102, 0.2}}, 2.1,
             E::Mittel, 0.102, -0.1},
        Fall{"P3_close_in_y_gives_the_mean", MehrpunktArt::Parallel, {{-1.0, 0.3}, {0.5, 0.3049}, {0.2, 0.3}}, 2.1,
             E::Mittel, -0.1, 0.30163333},
        Fall{"P4_fourth_point_does_not_decide", MehrpunktArt::Parallel, {{0.1, 0.2}, {0.1, 0.2}, {0.1, 0.2}, {1.1, 0.6}},
             2.1, E::Mittel, 0.35, 0.3},
        Fall{"P3_identical_gives_the_mean", MehrpunktArt::Parallel, {{0.3, 0.4}, {0.3, 0.4}, {0.3, 0.4}}, 2.1,
             E::Mittel, 0.3, 0.4},
        Fall{"P3_collinear_gives_no_result", MehrpunktArt::Parallel, {{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.0}}, 2.1,
             E::KeinKreis, 0, 0},
        Fall{"P3_beyond_twice_the_range", MehrpunktArt::Parallel, kreis(4.3, 0.0, 0.5, 3), 2.1, E::Ausserhalb, 4.3,
             0.0}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so each other character
        // becomes '_': "G3_radius1_about_0.5_-0.2" becomes "G3_radius1_about_0_5__0_2".
        std::string s = info.param.name;
        for (char& c : s)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return s;
    });

// Geradheit offers 3 (the default) or 18 points and Parallel offers 3 or 4. waehleAnzahl(false)
// picks the larger count and true picks the smaller.
TEST(Mehrpunkt, CountsOfferedByEachWindow)
{
    Mehrpunkt g(MehrpunktArt::Geradheit);
    EXPECT_EQ(g.anzahl(), 3);
    g.waehleAnzahl(false);
    EXPECT_EQ(g.anzahl(), 18);
    // A count the window does not offer is refused and leaves the chosen count unchanged at 18.
    EXPECT_FALSE(g.setzeAnzahl(4));
    EXPECT_EQ(g.anzahl(), 18);
    Mehrpunkt p(MehrpunktArt::Parallel);
    p.waehleAnzahl(false);
    EXPECT_EQ(p.anzahl(), 4);
    EXPECT_FALSE(p.setzeAnzahl(18));
    EXPECT_FALSE(p.setzeAnzahl(0));
    p.waehleAnzahl(true);
    EXPECT_EQ(p.anzahl(), 3);
}

// With only 2 of 3 points taken, mitte yields KeinKreis, which is not usable, and start resets the
// measured count to 0.
TEST(Mehrpunkt, NoCentreBeforeTheLastPoint)
{
    Mehrpunkt g(MehrpunktArt::Geradheit);
    g.start();
    g.punkt(1, 1);
    g.punkt(0, 0);
    EXPECT_FALSE(g.voll());
    EXPECT_EQ(int(g.mitte(2.1).ergebnis), int(E::KeinKreis));
    EXPECT_FALSE(g.mitte(2.1).brauchbar());
    g.start();
    EXPECT_EQ(g.gemessen(), 0);
}

// The fractional cases land on an exact half: 0.00005 gives 250000.5, which rounds to the even
// 250000, and 0.00015 gives 250001.5, which rounds to 250002. -25.0 maps to 0.
TEST(Mehrpunkt, RawCountsRoundHalvesToEven)
{
    struct R {
        double mm, roh;
    } faelle[] = {{0.5, 255000},      {-0.2, 248000},       {0.00005, 250000} /* 250000.5 */,
                  {0.00015, 250002} /* 250001.5 */, {-0.00005, 250000} /* 249999.5 */,
                  {0.00006, 250001},  {-25.0, 0}};
    for (const R& r : faelle)
        EXPECT_DOUBLE_EQ(MehrpunktRoh(r.mm), r.roh) << r.mm;
    // A NaN input gives the same count as a centre of zero.
    EXPECT_DOUBLE_EQ(MehrpunktRoh(nan), 250000);
}

// For each mounting 0 to 4, turning the axes and then turning them back must return the exact
// starting values.
TEST(Mehrpunkt, TurningBackUndoesTheMounting)
{
    for (int montage = 0; montage <= 4; ++montage) {
        double x = 0.5, y = -0.2;
        AchsenDrehen(montage, x, y);
        AchsenZurueckDrehen(montage, x, y);
        EXPECT_DOUBLE_EQ(x, 0.5) << montage;
        EXPECT_DOUBLE_EQ(y, -0.2) << montage;
    }
}

// Opens the text dictionary from the binary's folder and selects language 0, so the texts below
// compare against the German wording.
class MehrpunktTexte : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DicOeffnen(test::binPath(QStringLiteral("lunqar.db"))));
        DicSprache(0);
    }
};

TEST_F(MehrpunktTexte, FrameTextsOfBothWindows)
{
    Mehrpunkt g(MehrpunktArt::Geradheit);
    EXPECT_EQ(g.anzahlText(), "3 Punkte / 120°-Schritte");
    g.waehleAnzahl(false);
    EXPECT_EQ(g.anzahlText(), "18 Punkte / 20°-Schritte");
    g.start();
    // The progress angle is the points taken times the step: 0 points give 0°, and 2 of 18 points
    // at 20° each give 40°.
    EXPECT_EQ(g.fortschrittText(), "Position 0° / 360° Jetzt messen!");
    g.punkt(0, 0);
    g.punkt(0, 0);
    EXPECT_EQ(g.fortschrittText(), "Position 40° / 360° Jetzt messen!");
    // Index 0 is listed as "1: ", and the value is formatted with the regional settings at four
    // decimals.
    EXPECT_EQ(g.listenZeile(0, 0.0254, false), lunqar::Regionaleinstellungen().toString(0.0254, 'f', 4).prepend("1: "));
    // With true, the same value 0.0254 is listed as 1 at two decimals.
    EXPECT_EQ(g.listenZeile(0, 0.0254, true), lunqar::Regionaleinstellungen().toString(1.0, 'f', 2).prepend("1: "));
    EXPECT_EQ(g.mitteLabelX(false), "Xm:");
    EXPECT_EQ(g.mitteLabelY(false), "Ym:");
    EXPECT_EQ(g.mitteLabelX(true), "X/:");
    EXPECT_EQ(g.mitteLabelY(true), "Y/:");

    Mehrpunkt p(MehrpunktArt::Parallel);
    EXPECT_EQ(p.anzahlText(), "3 Punkte: 120°-Schritte");
    p.waehleAnzahl(false);
    EXPECT_EQ(p.anzahlText(), "4 Punkte: 90°-Schritte");
    p.start();
    p.punkt(0, 0);
    // One of four points at 90° steps gives 90°.
    EXPECT_EQ(p.fortschrittText(), "Position 90° / 360° Jetzt messen!");
    // Index 1 is listed as "2: ".
    EXPECT_EQ(p.listenZeile(1, -0.5, false), "2: " + lunqar::Regionaleinstellungen().toString(-0.5, 'f', 4));
    EXPECT_EQ(p.mitteLabelX(false), "Xc:");
    EXPECT_EQ(p.mitteLabelY(true), "Y/:");

    EXPECT_EQ(Mehrpunkt::titel(7), "Mehrpunktmessung (Mittelpunkt)  /  MP: #7");
    EXPECT_EQ(Mehrpunkt::bereichTitel(), "LUNQAR-Mehrpunktmessung (Mittelpunkt)");
    EXPECT_EQ(Mehrpunkt::bereichText(), "Mittelpunkt außerhalb des Messbereichs (Xc / Yc)");
    EXPECT_EQ(Mehrpunkt::fertigText(), " --- ");

    // Each language orders the words of the joined texts its own way.
    DicSprache(2);
    // Language 2 moves the word "pas de" in front of the step and writes the number sign as "n°"
    // with a no-break space.
    EXPECT_EQ(g.anzahlText(), "18 points / pas de 20°");
    EXPECT_EQ(Mehrpunkt::titel(7), "Mesure multipoint (centre)  /  PM n°\u00a07");
    EXPECT_EQ(Mehrpunkt::bereichTitel(), "Mesure multipoint LUNQAR (centre)");
    DicSprache(5);
    EXPECT_EQ(p.anzahlText(), "4 punkter: 90°-steg");
    // Puts language 0 back before leaving.
    DicSprache(0);
}

} // namespace
