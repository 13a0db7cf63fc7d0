/*
 * Checks that gs_MPPositionenSetzen writes evenly spaced positions into Z for MPs 1 to the count
 * and leaves every other slot alone, and that gs_IstAequidistant answers -1 for an even grid and 0
 * once any counted position is off it.
 */
#include "straightness/mp_positionen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lunqar;

namespace {

MessKopf_G kopfMit(int anz, double abstand)
{
    MessKopf_G k;
    k.MPBlock.AnzMPs = static_cast<Integer>(anz);
    k.MPBlock.MPAbstand = abstand;
    // The -7 fill marks every slot the function does not write.
    k.MPBlock.Z.fill(-7.0);
    return k;
}

} // namespace

TEST(MPPositionen, SetztDasRasterUndLaesstDenRestStehen)
{
    MessKopf_G k = kopfMit(11, 100.0);
    gs_MPPositionenSetzen(k);
    EXPECT_EQ(k.MPBlock.Z[0], -7.0);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(k.MPBlock.Z[i], (i - 1) * 100.0) << i;
    EXPECT_EQ(k.MPBlock.Z[12], -7.0);
    EXPECT_EQ(k.MPBlock.Z[251], -7.0);
    EXPECT_EQ(gs_IstAequidistant(k), -1);
}

TEST(MPPositionen, KleinsteAbweichungMachtUngleichabstaendig)
{
    MessKopf_G k = kopfMit(5, 1000.0 / 3.0);
    gs_MPPositionenSetzen(k);
    ASSERT_EQ(gs_IstAequidistant(k), -1);
    // Moving Z[3] by the smallest double step turns the result to 0.
    k.MPBlock.Z[3] = std::nextafter(k.MPBlock.Z[3], 1e9);
    EXPECT_EQ(gs_IstAequidistant(k), 0);
    // Positions above the count do not matter.
    gs_MPPositionenSetzen(k);
    k.MPBlock.Z[6] = 12345.0;
    EXPECT_EQ(gs_IstAequidistant(k), -1);
}

TEST(MPPositionen, ZaehlerAusserhalbDerFelder)
{
    struct Fall {
        int anz;
        Integer erwartet;
    };
    // Below 1 the line counts as equidistant; a count beyond 251 is looked at
    // up to 251 and never written past the array.
    for (const Fall& f : {Fall{0, -1}, Fall{-4, -1}, Fall{-32768, -1}, Fall{32767, -1}, Fall{252, -1}}) {
        MessKopf_G k = kopfMit(f.anz, 2.0);
        gs_MPPositionenSetzen(k);
        EXPECT_EQ(gs_IstAequidistant(k), f.erwartet) << f.anz;
        if (f.anz > 251) {
            // A count of 252 stops at slot 251: (251 - 1) × 2.0 = 500.
            EXPECT_EQ(k.MPBlock.Z[251], 500.0);
        } else {
            // A count below 1 writes no position.
            EXPECT_EQ(k.MPBlock.Z[1], -7.0);
        }
    }
}
