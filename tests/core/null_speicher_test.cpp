// A position series takes its storage zeroed from the system and leaves the
// zero in place when it makes an element without a value: every way a slot
// can come back into use must still read 0.0, never what was there before.
#include "core/shared_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace lunqar;

namespace {

bool alleNull(const PosReihe& r, std::size_t ab = 0)
{
    // +0.0 exactly: a -0.0 left over would be written to a file as other bytes.
    return std::all_of(r.begin() + static_cast<std::ptrdiff_t>(ab), r.end(),
                       [](double v) { return v == 0.0 && !std::signbit(v); });
}

void fuellen(PosReihe& r, double wert)
{
    std::fill(r.begin(), r.end(), wert);
}

} // namespace

TEST(NullSpeicher, EverySlotThatComesBackIntoUseReadsZero)
{
    struct Fall {
        const char* name;
        void (*schritt)(PosReihe&);
        std::size_t gleichAb;   // slots before this keep the written 7.5
    };
    const Fall faelle[] = {
        {"shrink, then grow in place", [](PosReihe& r) { r.resize(10); r.resize(1000); }, 10},
        {"clear, then grow in place", [](PosReihe& r) { r.clear(); r.resize(1000); }, 0},
        {"pop, then grow", [](PosReihe& r) { for (int i = 0; i < 500; ++i) r.pop_back(); r.resize(1000); }, 500},
        {"erase a block, then grow", [](PosReihe& r) { r.erase(r.begin(), r.begin() + 400); r.resize(1000); }, 600},
        {"grow beyond the storage", [](PosReihe& r) { r.resize(5000); }, 1000},
        {"shrink, grow beyond the storage", [](PosReihe& r) { r.resize(3); r.resize(50000); }, 3},
        {"negative zeros, shrink, grow", [](PosReihe& r) { std::fill(r.begin() + 2, r.end(), -0.0); r.resize(2); r.resize(1000); }, 2},
    };
    for (const Fall& f : faelle) {
        PosReihe r(1000);
        ASSERT_TRUE(alleNull(r)) << f.name;
        fuellen(r, 7.5);
        f.schritt(r);
        EXPECT_TRUE(std::all_of(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(f.gleichAb),
                                [](double v) { return v == 7.5; }))
            << f.name;
        EXPECT_TRUE(alleNull(r, f.gleichAb)) << f.name;
    }
}

TEST(NullSpeicher, ASeriesIsAnOrdinaryVectorOtherwise)
{
    PosReihe a(MaxPosPunkte + 1);
    EXPECT_EQ(a.size(), std::size_t(MaxPosPunkte + 1));
    a[MaxPosPunkte] = 2.25;
    a.push_back(-1.0);
    PosReihe b = a;
    EXPECT_EQ(b, a);
    EXPECT_EQ(b[MaxPosPunkte], 2.25);
    EXPECT_EQ(b.back(), -1.0);
    PosReihe c;
    c = std::move(b);
    EXPECT_EQ(c, a);
    c.assign(4, 3.0);
    EXPECT_EQ(c, PosReihe({3.0, 3.0, 3.0, 3.0}));
    // The shared records start empty.
    const auto r = std::make_unique<SharedRecords>();
    for (const PosReihe* reihe : {&r->PosPunkteX, &r->PosPunkteY, &r->PosPunkteZ, &r->PosZeit}) {
        EXPECT_EQ(reihe->size(), std::size_t(MaxPosPunkte + 1));
        EXPECT_TRUE(alleNull(*reihe));
    }
}
