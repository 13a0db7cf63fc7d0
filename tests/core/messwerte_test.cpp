// What counts as a reading of a line: the count in element 0, rounded as
// the loaders round it, and never past the line.
#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/statistik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lunqar;

TEST(Messwerte, EinGezaehlterWertJenseitsDerLinieIstDieNachrichtDesLaders)
{
    struct Fall {
        double anzahl;
        int mps;
        int wertBei;   // a value (not LeerWert) at this element, 0: none
        int messwerte;
        bool ueberLinie;
    };
    const Fall faelle[] = {
        {5, 5, 6, 5, false},       // past the count: carried, no news
        {6, 5, 6, 5, true},        // counted past the line
        {5.5, 5, 6, 5, true},      // 5.5 rounds to 6, as the count does
        {4.5, 4, 5, 4, false},     // 4.5 rounds to 4 (halves to even)
        {7, 5, 0, 5, false},       // counted past the line, but nothing there
        {3, 5, 4, 3, false},       // a count below the line (lengthened by the meter)
        {-1, 5, 6, 0, false},
        {1e9, 251, 251, 251, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.anzahl << " of " << f.mps);
        MPFeld w;
        w.fill(LeerWert);
        w[0] = f.anzahl;
        if (f.wertBei > 0)
            w[static_cast<std::size_t>(f.wertBei)] = 0.25;
        EXPECT_EQ(MesswertAnzahl(w, f.mps), f.messwerte);
        EXPECT_EQ(MesswerteUeberLinie(w, f.mps), f.ueberLinie);
    }
}

// Element 0 as a count, the one reading of it: nearest whole number (halves
// to even), 0..251, not a number 0. The readings' count and the statistics'
// series length take it so.
TEST(Messwerte, ElementNullZaehltEinmalFuerAlle)
{
    constexpr double unendlich = std::numeric_limits<double>::infinity();
    const std::pair<double, int> faelle[] = {
        {std::nan(""), 0}, {-unendlich, 0}, {-1, 0},    {-0.4, 0},   {0, 0},      {0.4, 0},
        {0.5, 0},          {1.5, 2},        {2.5, 2},   {5.6, 6},    {250.5, 250}, {251, 251},
        {251.6, 251},      {1e9, 251},      {unendlich, 251},
    };
    for (const auto& [element0, anzahl] : faelle) {
        SCOPED_TRACE(element0);
        EXPECT_EQ(SerienAnzahl(element0), anzahl);
        MPFeld w;
        w.fill(0.25);
        w[0] = element0;
        EXPECT_EQ(MesswertAnzahl(w, MaxMPs), anzahl);
        EXPECT_EQ(ReihenLaenge(w), anzahl);
    }
}
