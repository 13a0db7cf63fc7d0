// The application state: one instance, zero at start, reset in place.
#include "core/app_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lunqar;

TEST(AppStateTest, OneInstanceThatResetsInPlace)
{
    AppState& a = app();
    EXPECT_EQ(&a, &app());
    a.MassArt = 1;
    a.AktMessArt = MessArt::Rechtwinkligkeit;
    a.AdaptX[1001] = 3.5;
    a.MsgTitel = "x";
    resetAppState();
    EXPECT_EQ(&a, &app());          // references taken earlier stay valid
    EXPECT_EQ(a.MassArt, 0);
    EXPECT_EQ(a.AktMessArt, 0);
    EXPECT_EQ(a.AdaptX[1001], 0.0);
    EXPECT_TRUE(a.MsgTitel.isEmpty());
    EXPECT_EQ(a.LaserFaktor, 0.0);
    EXPECT_EQ(a.AdaptX.size(), 1002u);
    EXPECT_EQ(LeerWert, 32767.0);
}

// Every position series holds its full length of zeros from the start and
// again after a reset: the windows index up to MaxPosPunkte without growing it.
TEST(AppStateTest, PositionSeriesStartFullLengthAndZero)
{
    rec().PosPunkteX[MaxPosPunkte] = 2.25;
    rec().PosZeit.resize(3);
    resetAppState();
    for (const PosReihe* reihe : {&rec().PosPunkteX, &rec().PosPunkteY, &rec().PosPunkteZ, &rec().PosZeit}) {
        ASSERT_EQ(reihe->size(), std::size_t(MaxPosPunkte + 1));
        EXPECT_TRUE(std::all_of(reihe->begin(), reihe->end(), [](double v) { return v == 0.0 && !std::signbit(v); }));
    }
}
