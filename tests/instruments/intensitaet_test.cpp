// The checks every measuring window makes of a receiver reading: intensity
// range and colours, the value colour, and the bounded laser power loop.
#include "core/leerwert.h"
#include "instruments/intensitaet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace lunqar;

namespace {

// L is the empty value, the factor expected when the serial numbers differ.
constexpr double L = LeerWert;

TEST(Intensitaet, GrenzenUndFarben)
{
    struct Fall {
        int i;
        bool gueltig;
        quint32 farbe;
    };
    // Valid only from 10 to 97; valid colours are green for 60–97, orange for 40–59 and red below
    // 40; 98 and above, and every invalid value, are red, and a true second argument always gives
    // red.
    const Fall faelle[] = {{98, true, 0xFF0000}, {97, true, 0x00FF00}, {60, true, 0x00FF00}, {59, true, 0xFF8000},
                           {40, true, 0xFF8000}, {39, true, 0xFF0000}, {10, true, 0xFF0000}, {9, false, 0xFF0000},
                           {99, false, 0xFF0000}, {0, false, 0xFF0000}, {-3, false, 0xFF0000}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(IntensitaetGueltig(f.i), f.gueltig) << f.i;
        EXPECT_EQ(IntensitaetFarbe(f.i, false), f.farbe) << f.i;
        EXPECT_EQ(IntensitaetFarbe(f.i, true), 0xFF0000u) << f.i;
    }
}

// A transmitter whose beam answers the power linearly.
struct Sender {
    // The modelled intensity is basis plus proLeistung times the power, rounded: at power 100 that
    // is 10 + 0.5 × 100 = 60.
    double proLeistung = 0.5;   // intensity per power unit
    double basis = 10;
    bool antwortet = true;
    std::vector<int> gesendet;
    int leistung = 100;
    int intensitaet() const { return int(std::lround(basis + proLeistung * leistung)); }
};

TEST(LeistungsRegelung, SendetDieNeueLeistung)
{
    // Nominal 70, a reading of 60, factor 2, power 100: "SP4" 118 is sent.
    int i = 60;
    double leistung = 100;
    std::vector<int> gesendet;
    int runden = 0;
    const RegelEnde e = LeistungRegeln(
        70, i, 2.0, leistung, [&](int v) { gesendet.push_back(v); return true; }, [&] { return 70; },
        [&] { ++runden; });
    EXPECT_EQ(e, RegelEnde::ImSoll);
    ASSERT_EQ(gesendet.size(), 1u);
    EXPECT_EQ(gesendet[0], 118);
    EXPECT_EQ(leistung, 118);
    // The third callback runs once per round; one round here, because the first reading after
    // sending already gives the nominal 70.
    EXPECT_EQ(runden, 1);
}

TEST(LeistungsRegelung, SchleifeEndetImmer)
{
    struct Fall {
        const char* name;
        double faktor;
        int start;
        bool antwortet;
        int erreichbar;   // the intensity the beam reaches at most
        RegelEnde ende;
        size_t maxGesendet;
    };
    // Factor L or 0 sends nothing; a starting intensity of 0 sends nothing; a silent transmitter
    // stops after its first send; a beam capped at 40 runs all RegelRundenMax rounds; factor 1e9
    // ends at the power limit after one send.
    const Fall faelle[] = {
        {"erreicht", 0.9, 50, true, 99, RegelEnde::ImSoll, RegelRundenMax},
        {"Seriennummern verschieden", L, 50, true, 99, RegelEnde::KeinFaktor, 0},
        {"keine Leistungsregelung", 0.0, 50, true, 99, RegelEnde::KeinFaktor, 0},
        {"kein Strahl", 2.0, 0, true, 99, RegelEnde::KeineIntensitaet, 0},
        {"Sender antwortet nicht", 2.0, 50, false, 99, RegelEnde::KeineAntwort, 1},
        {"unerreichbar", 2.0, 30, true, 40, RegelEnde::Runden, RegelRundenMax},
        {"Leistung am Anschlag", 1e9, 30, true, 40, RegelEnde::Grenze, 1},
    };
    for (const Fall& f : faelle) {
        Sender s;
        s.leistung = 100;
        s.antwortet = f.antwortet;
        int i = f.start;
        double leistung = 100;
        const RegelEnde e = LeistungRegeln(
            70, i, f.faktor, leistung,
            [&](int v) {
                s.gesendet.push_back(v);
                if (s.antwortet)
                    s.leistung = v;
                return s.antwortet;
            },
            [&] { return std::min(f.erreichbar, s.intensitaet()); });
        EXPECT_EQ(e, f.ende) << f.name;
        EXPECT_LE(s.gesendet.size(), f.maxGesendet) << f.name;
        // Every sent power stays within LeistungMin to LeistungMax, even with the factor 1e9.
        for (int v : s.gesendet) {
            EXPECT_GE(v, LeistungMin) << f.name;
            EXPECT_LE(v, LeistungMax) << f.name;
        }
    }
}

TEST(Intensitaet, WertFarbeNachBereichUndAnfrage)
{
    struct Fall {
        const char* name;
        bool sim;
        double x, y;
        bool anfrage;
        quint32 farbe;
    };
    // With range 2.1 and 10000 raw units per unit around 250000, an offset of 2.2 is out of range
    // (red) and 2.1 is still inside; in range, no request gives yellow and a request gives white,
    // while simulation always gives red.
    const Fall faelle[] = {
        {"Mitte, keine Anfrage", false, 250000, 250000, false, 0xFFFF00},
        {"Mitte, Messung", false, 250000, 250000, true, 0xFFFFFF},
        {"simuliert", true, 250000, 250000, true, 0xFF0000},
        {"X ausserhalb", false, 250000 + 2.2 * 10000, 250000, true, 0xFF0000},
        {"Y ausserhalb, negativ", false, 250000, 250000 - 2.2 * 10000, false, 0xFF0000},
        {"am Rand", false, 250000 + 2.1 * 10000, 250000, true, 0xFFFFFF},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(WertFarbe(f.sim, f.x, f.y, 2.1, f.anfrage), f.farbe) << f.name;
}

} // namespace
