// When a press was made, told from the window system's time stamps: half an
// hour of points on a display clock of its own, as a user takes them. Each
// point: a press starts it (handed over at once), the reading holds what is
// pressed meanwhile, and at its end the button opens; the presses made
// during the reading come just after, and a press made just after the
// opening comes promptly. The first must take nothing, the second counts,
// on a display clock that runs slow or fast, one whose first event came
// late, one that wraps, jumps by hours or is stepped by a time service,
// after a quiet while, and among events without a stamp. Then the keys without a stamp: a copy counts as made
// when its original was.
#include "core/eingabe_uhr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace lunqar {
namespace {

constexpr double K = EingabeUhr::Koernung;

struct UhrFall {
    const char* name;
    double ppm = 0;                  // how much faster the display clock runs than ours
    double start = 5000;             // its stamp (s) when ours stands at 0
    bool zweiunddreissig = false;    // its stamps run over at 2^32 ms
    double sprungUm = -1;            // our time (s) of a jump of its stamps, none when < 0
    double sprung = 0;               // by how much (s)
    double ersteVerspaetet = 0;      // the first event reached the program this late (s)
    double ruhe = 0;                 // after the fifth point, this long nothing (s)
    bool ohneStempel = false;        // events without a stamp among them
};

void PrintTo(const UhrFall& f, std::ostream* os) { *os << f.name; }

// The display clock: its stamp (ms) of the moment t (s) on ours; never 0,
// which is none.
std::uint64_t stempel(const UhrFall& f, double t)
{
    double s = f.start + t * (1 + f.ppm * 1e-6);
    if (f.sprungUm >= 0 && t >= f.sprungUm)
        s += f.sprung;
    auto ms = std::uint64_t(std::llround(std::floor(s * 1000)));
    if (f.zweiunddreissig)
        ms %= std::uint64_t(1) << 32;
    return ms == 0 ? 1 : ms;
}

class EingabeUhrFall : public ::testing::TestWithParam<UhrFall> {};

TEST_P(EingabeUhrFall, EinDruckAusDerLesungNimmtNichtsEinDruckDanachZaehlt)
{
    const UhrFall f = GetParam();
    EingabeUhr uhr;
    // An event made at `gemacht` reaching the program at `an`: when the
    // clock says it was made.
    const auto ereignis = [&](double gemacht, double an) {
        uhr.vermerken(stempel(f, gemacht), an);
        return uhr.gemachtUm(stempel(f, gemacht), an);
    };
    if (f.ersteVerspaetet > 0)
        ereignis(9 - f.ersteVerspaetet, 9);
    double t = 10;
    for (int punkt = 0; t < 1800; ++punkt) {
        if (punkt == 5)
            t += f.ruhe;
        // Deterministic delays of 1 to 4 ms.
        const double verzug = 0.001 + 0.001 * (punkt % 4);
        ereignis(t, t + verzug);   // the press that starts the point
        if (f.ohneStempel) {
            // An event without a stamp tells the clock nothing and was
            // made when it came.
            uhr.vermerken(0, t + 0.5);
            EXPECT_EQ(uhr.gemachtUm(0, t + 0.5), t + 0.5);
        }
        const double offen = t + 5;   // the reading ends, the button opens
        // Made 60 and 200 ms before the opening, handed over just after it.
        const double spaet1 = ereignis(offen - 0.2, offen + 0.002);
        const double spaet2 = ereignis(offen - K - 0.01, offen + 0.003);
        const double prompt = ereignis(offen + 0.005, offen + 0.005 + verzug);
        EXPECT_LT(spaet1, offen - K) << "point " << punkt << " at " << t << " s";
        EXPECT_LT(spaet2, offen - K) << "point " << punkt << " at " << t << " s";
        EXPECT_GE(prompt, offen - K) << "point " << punkt << " at " << t << " s";
        // None is judged later than made by more than its delay.
        EXPECT_LE(prompt, offen + 0.005 + verzug + 1e-9) << "point " << punkt;
        t += 10;
    }
}

constexpr UhrFall UhrFaelle[] = {
    {"GleicheUhr"},
    {"Langsamer50ppm", -50},
    {"Schneller50ppm", 50},
    {"Langsamer100ppm", -100},
    {"Schneller100ppm", 100},
    {"ErstesVerspaetet", -50, 5000, false, -1, 0, 3.0},
    {"ErstesStundenVerspaetet", 0, 5000, false, -1, 0, 7200.0},
    {"LangsamerNachRuhe", -50, 5000, false, -1, 0, 0, 1200},
    {"SchnellerNachRuhe", 50, 5000, false, -1, 0, 0, 1200},
    // X's stamps run over 12 minutes in, between two points.
    {"Ueberlauf", -50, 4294967.296 - 727, true},
    {"Langsamer400ppm", -400},
    {"Schneller400ppm", 400},
    {"SprungVor", 0, 5000, false, 725, 3 * 3600.0},
    {"SprungZurueck", 0, 5 * 3600.0, false, 725, -3 * 3600.0},
    // A time service steps the display clock between two points.
    {"Zurueck200ms", 0, 5000, false, 728, -0.2},
    {"Zurueck2s", 0, 5000, false, 728, -2},
    {"Zurueck10s", 0, 5000, false, 728, -10},
    {"Zurueck2sLangsamer400ppm", -400, 5000, false, 728, -2},
    {"Zurueck2sSchneller400ppm", 400, 5000, false, 728, -2},
    {"Vor200ms", 0, 5000, false, 728, 0.2},
    {"Vor2s", 0, 5000, false, 728, 2},
    {"Vor10s", 0, 5000, false, 728, 10},
    {"OhneStempel", -50, 5000, false, -1, 0, 0, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Uhren, EingabeUhrFall, ::testing::ValuesIn(UhrFaelle),
                         [](const ::testing::TestParamInfo<UhrFall>& i) { return std::string(i.param.name); });

// Points of 1.5 s one after another, each started by the Space pressed
// 60 ms after the last one's reply; its release and a Space pressed late in
// the reading are held until the reading ends. The display clock steps at
// some moment of a point: the presses of the point the step falls in may be
// misjudged, none after it.
struct SchrittFall {
    const char* name;
    double sprung;      // s; back when < 0
    double phase;       // how far into a point it steps (s)
    double ppm = 0;
};

void PrintTo(const SchrittFall& f, std::ostream* os) { *os << f.name; }

class EingabeUhrSchritt : public ::testing::TestWithParam<SchrittFall> {};

TEST_P(EingabeUhrSchritt, NurDerPunktDesSchrittsDarfSichIrren)
{
    const SchrittFall& p = GetParam();
    constexpr double lesung = 1.5;
    constexpr double zyklus = lesung + 0.06;
    const double sprungUm = 10 + 100 * zyklus + p.phase;
    const UhrFall f{p.name, p.ppm, 5000, false, sprungUm, p.sprung};
    EingabeUhr uhr;
    const auto ereignis = [&](double gemacht, double an) {
        uhr.vermerken(stempel(f, gemacht), an);
        return uhr.gemachtUm(stempel(f, gemacht), an);
    };
    int falsch = 0;
    for (int punkt = 0; punkt < 380; ++punkt) {
        const double t = 10 + punkt * zyklus;
        const double offen = t + lesung;
        ereignis(t, t + 0.002);   // the Space that starts the point
        // Its release and a Space pressed 0.2 s before the reply, held.
        const double los = ereignis(t + 0.08, offen + 0.001);
        const double spaet = ereignis(offen - 0.2, offen + 0.002);
        // The next point's Space, 60 ms after the reply.
        const double prompt = ereignis(offen + 0.06, offen + 0.062);
        const bool richtig = los < offen - K && spaet < offen - K && prompt >= offen - K && prompt <= offen + 0.062 + 1e-9;
        if (richtig)
            continue;
        ++falsch;
        EXPECT_LE(t, sprungUm) << "point at " << t << " s, the step at " << sprungUm << " s";
        EXPECT_GT(offen + 0.062, sprungUm) << "point at " << t << " s, the step at " << sprungUm << " s";
    }
    EXPECT_LE(falsch, 1);
}

constexpr SchrittFall SchrittFaelle[] = {
    {"Zurueck200msVorDemPunkt", -0.2, -0.01},
    {"Zurueck200msInDerLesung", -0.2, 0.7},
    {"Zurueck200msNachDerAntwort", -0.2, 1.53},
    {"Zurueck2sVorDemPunkt", -2, -0.01},
    {"Zurueck2sInDerLesung", -2, 0.7},
    {"Zurueck2sNachDerAntwort", -2, 1.53},
    {"Zurueck10sInDerLesung", -10, 0.7},
    {"Zurueck10sNachDerAntwort", -10, 1.53},
    {"Zurueck2sLangsamer400ppm", -2, 0.7, -400},
    {"Zurueck2sSchneller400ppm", -2, 0.7, 400},
    {"Vor200msInDerLesung", 0.2, 0.7},
    {"Vor2sInDerLesung", 2, 0.7},
    {"Vor10sNachDerAntwort", 10, 1.53},
};

INSTANTIATE_TEST_SUITE_P(Schritte, EingabeUhrSchritt, ::testing::ValuesIn(SchrittFaelle),
                         [](const ::testing::TestParamInfo<SchrittFall>& i) { return std::string(i.param.name); });

// Events held through two readings in a row, with nothing between them that
// came promptly (the receiver's own key started the second): each is late
// by its own wait, so they do not move the estimate, however far apart.
TEST(EingabeUhr, GehalteneEreignisseZweierLesungenSindKeinSchritt)
{
    const UhrFall f{"Gehalten"};
    EingabeUhr uhr;
    const auto ereignis = [&](double gemacht, double an) {
        uhr.vermerken(stempel(f, gemacht), an);
        return uhr.gemachtUm(stempel(f, gemacht), an);
    };
    ereignis(10, 10.002);
    for (const double ende : {13.0, 16.0, 19.0}) {
        // Pressed 0.3, 0.9 and 1.4 s before the reading ended (its own
        // wait each time), handed over just after it.
        const double versatz = ende == 13.0 ? 0.3 : ende == 16.0 ? 0.9 : 1.4;
        EXPECT_LT(ereignis(ende - versatz, ende + 0.001), ende - K) << ende;
        EXPECT_LT(ereignis(ende - versatz + 0.1, ende + 0.002), ende - K) << ende;
    }
    EXPECT_GE(ereignis(19.02, 19.022), 19 - K);
}

// After a quiet while, the presses held during a reading come together with
// nothing timely in their span: they are judged by the estimate from before,
// not by themselves; the one that came first does not excuse the second.
TEST(EingabeUhr, NachRuheRichtetSichEinSpaeterSchwallNichtNachSichSelbst)
{
    const UhrFall f{"Ruhe", -50};
    EingabeUhr uhr;
    const auto ereignis = [&](double gemacht, double an) {
        uhr.vermerken(stempel(f, gemacht), an);
        return uhr.gemachtUm(stempel(f, gemacht), an);
    };
    ereignis(10, 10.002);
    const double offen = 10 + 900;   // a quarter of an hour later, nothing between
    EXPECT_LT(ereignis(offen - 3, offen + 0.001), offen - K);
    EXPECT_LT(ereignis(offen - 0.3, offen + 0.002), offen - K);
    EXPECT_LT(ereignis(offen - 0.2, offen + 0.003), offen - K);
    EXPECT_GE(ereignis(offen + 0.01, offen + 0.012), offen - K);
}

// Before any stamp, an event was made when it came.
TEST(EingabeUhr, OhneVermerkGemachtBeimEintreffen)
{
    EingabeUhr uhr;
    EXPECT_EQ(uhr.gemachtUm(123456, 7.5), 7.5);
    EXPECT_EQ(uhr.gemachtUm(0, 7.5), 7.5);
}

// Keys without a stamp. Something between the window system and the
// controls (the accessibility bus) takes keys on their way and forwards
// copies without their stamps, in order: each copy takes the stamp of the
// oldest key of its kind that was handed to a window and never reached a
// control. A key without a stamp that nothing took on its way (made by
// code) has none, and neither has one of a kind no original had.
TEST(EingabeUhr, KopieOhneStempelNimmtDenStempelIhresOriginals)
{
    using T = EingabeUhr::Taste;
    constexpr int Druck = 1, Los = 2;
    constexpr int Leertaste = 0x20, Eingabe = 0x01000004, Strg = 0x04000000;
    const T leerDruck{Druck, Leertaste, 0};
    const T leerLos{Los, Leertaste, 0};
    const T eingabeDruck{Druck, Eingabe, 0};
    const T strgLeer{Druck, Leertaste, Strg};
    EingabeUhr uhr;
    // Two Spaces taken on their way, one delivered as it came.
    uhr.uebergeben(leerDruck, 1000, 1.0);
    uhr.uebergeben(leerLos, 1080, 1.08);
    uhr.uebergeben(leerDruck, 1200, 1.2);
    uhr.uebergeben(leerDruck, 1500, 1.5);
    uhr.zugestellt(leerDruck, 1500);
    struct Fall {
        const char* was;
        T taste;
        std::uint64_t stempel;
    };
    const Fall faelle[] = {
        {"the first copy: the first Space", leerDruck, 1000},
        {"its release", leerLos, 1080},
        {"the second copy: the second Space", leerDruck, 1200},
        {"a third: the delivered one was no original", leerDruck, 0},
        {"another key", eingabeDruck, 0},
        {"Space with Ctrl", strgLeer, 0},
        {"a second release", leerLos, 0},
    };
    // Qt's question about a shortcut may come before its copy: it looks at
    // the original the copy will take, and takes nothing.
    EXPECT_EQ(uhr.naechsterOriginalStempel(leerDruck), 1000u);
    EXPECT_EQ(uhr.naechsterOriginalStempel(leerDruck), 1000u);
    for (const Fall& fall : faelle)
        EXPECT_EQ(uhr.originalStempel(fall.taste, 2.0), fall.stempel) << fall.was;
    // An original not forwarded within two minutes is forgotten; a key handed
    // over without a stamp is none.
    uhr.uebergeben(leerDruck, 5000, 5.0);
    uhr.uebergeben(leerDruck, 0, 6.0);
    EXPECT_EQ(uhr.originalStempel(leerDruck, 5.0 + 121), 0u);
}

// A key held through a ten-second reading, as X repeats it (a release and a
// press at one stamp every 40 ms) and all of it taken on its way: the copies
// that come after the reading find their originals one by one, in order,
// the last as the first.
TEST(EingabeUhr, KopienEinerGehaltenenTasteFindenIhreOriginaleDerReiheNach)
{
    const EingabeUhr::Taste druck{1, 0x20, 0};
    const EingabeUhr::Taste los{2, 0x20, 0};
    EingabeUhr uhr;
    const int paare = 10000 / 40;
    uhr.uebergeben(druck, 1000, 1.0);
    for (int i = 1; i <= paare; ++i) {
        const auto stempel = std::uint64_t(1000 + 40 * i);
        uhr.uebergeben(los, stempel, double(stempel) / 1000);
        uhr.uebergeben(druck, stempel, double(stempel) / 1000);
    }
    ASSERT_EQ(uhr.originalStempel(druck, 11.5), 1000u);
    for (int i = 1; i <= paare; ++i) {
        const auto stempel = std::uint64_t(1000 + 40 * i);
        ASSERT_EQ(uhr.originalStempel(los, 11.5), stempel) << i;
        ASSERT_EQ(uhr.originalStempel(druck, 11.5), stempel) << i;
    }
    EXPECT_EQ(uhr.originalStempel(druck, 11.5), 0u);
}

} // namespace
} // namespace lunqar
