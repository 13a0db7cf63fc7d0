/*
 * Tests the registry that holds one window pointer per kind number: lookup, registering,
 * deregistering, and kinds out of range.
 */
#include "core/offene_fenster.h"

#include <gtest/gtest.h>

using namespace lunqar;

namespace {
// Minimal window whose overrides do nothing, so only the registry's bookkeeping is exercised.
struct Fenster : OffenesFenster {
    bool untaetig() const override { return true; }
    void instrumenteFreigeben() override {}
    void instrumenteWiederOnline() override {}
    void nachVorn() override {}
};
} // namespace

TEST(OffeneFenster, OneWindowPerKindAndOnlyItsOwnerDeregisters)
{
    Fenster a, b;
    EXPECT_EQ(offenesFenster(0), nullptr);
    fensterAnmelden(0, &a);
    EXPECT_EQ(offenesFenster(0), &a);
    EXPECT_EQ(offenesFenster(1), nullptr);
    // A window closing late must not remove the one opened since.
    fensterAnmelden(0, &b);
    // Deregistering a no longer clears kind 0, because b has replaced it there.
    fensterAbmelden(0, &a);
    EXPECT_EQ(offenesFenster(0), &b);
    fensterAbmelden(0, &b);
    EXPECT_EQ(offenesFenster(0), nullptr);
}

TEST(OffeneFenster, KindsOutsideTheRangeAreIgnored)
{
    Fenster a;
    for (int art : {-1, 5, 99}) {
        fensterAnmelden(art, &a);
        EXPECT_EQ(offenesFenster(art), nullptr) << art;
        fensterAbmelden(art, &a);
    }
    // 4 is still accepted where 5 is ignored.
    fensterAnmelden(4, &a);
    EXPECT_EQ(offenesFenster(4), &a);
    fensterAbmelden(4, &a);
}
