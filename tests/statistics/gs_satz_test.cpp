// The statistics set: reset, reference line, deviations, columns, ranges,
// local straightness and the check of a set after a file was added, on hand
// cases and on the three-file example written by the independent writer.
#include "stat_testdaten.h"

#include "core/leerwert.h"
#include "core/statistik.h"
#include "statistics/gs_satz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lunqar;
using stattest::L;

namespace {

// Builds a header with evenly spaced MPs: for kopf(5, 400) the spacing is 400 / 4 = 100 and
// Z[1..5] are 0, 100, 200, 300, 400. The references cover the whole line and Messart is 1.
MessKopf_G kopf(int n, double distanz)
{
    MessKopf_G k;
    k.MPBlock.AnzMPs = static_cast<Integer>(n);
    k.MPBlock.Distanz = distanz;
    // gs_GeometrieHalten runs before the spacing is divided out of AnzMPs - 1, so whatever it does
    // to the count or the distance reaches the spacing and the positions.
    gs_GeometrieHalten(k);
    k.MPBlock.MPAbstand = k.MPBlock.Distanz / (k.MPBlock.AnzMPs - 1);
    for (int i = 1; i <= k.MPBlock.AnzMPs; ++i)
        k.MPBlock.Z[i] = (i - 1) * k.MPBlock.MPAbstand;
    k.REF1 = 1;
    k.REF2 = k.MPBlock.AnzMPs;
    k.Messart = 1;
    return k;
}

// An axis record as the files hold it: element 0 is the count of readings, elements 1..n the
// readings and every later element L; achse({9, 0.25, 9, 1.25, 9}) gives Werte[0] = 5.
AchsDaten_G achse(std::initializer_list<double> werte)
{
    AchsDaten_G a;
    a.Werte.fill(L);
    a.Werte[0] = static_cast<double>(werte.size());
    int i = 1;
    for (double w : werte)
        a.Werte[i++] = w;
    return a;
}

} // namespace

// The reset derives the spacing from the distance, 2000 / (11 - 1) = 200, lays Z out evenly, sets
// REF1 and REF2 to the ends and AktMP to 1, keeps Gitter and x while clearing s, R, t and SigmaMP,
// and empties only the records of files 1..StatDateiAnz to a count of 11 and empty readings.
TEST(StatReset, SetztGeometrieUndSchalterUndLeertNurDieDateien)
{
    StatSatz s;
    s.Kopf.MPBlock.AnzMPs = 11;
    s.Kopf.MPBlock.Distanz = 2000.0;
    // The switch fields in order are Gitter, x, s, R, t and SigmaMP; all six start on, so the
    // checks below show which ones the reset clears.
    s.Kopf.AnzeigeSchalter_G = {-1, -1, -1, -1, -1, -1};
    s.StatDateiAnz = 2;
    for (auto* v : {&s.StatAchsX, &s.StatAchsY})
        for (auto& a : *v)
            a.Werte.fill(0.5);
    gs_StatReset(s);
    const MessKopf_G& k = s.Kopf;
    EXPECT_EQ(k.MPBlock.MPAbstand, 200.0);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(k.MPBlock.Z[i], (i - 1) * 200.0);
    EXPECT_EQ(k.REF1, 1);
    EXPECT_EQ(k.REF2, 11);
    EXPECT_EQ(k.MPBlock.AktMP, 1);
    EXPECT_EQ(k.AnzeigeSchalter_G.Gitter, -1);
    EXPECT_EQ(k.AnzeigeSchalter_G.x, -1);
    EXPECT_EQ(k.AnzeigeSchalter_G.s, 0);
    EXPECT_EQ(k.AnzeigeSchalter_G.R, 0);
    EXPECT_EQ(k.AnzeigeSchalter_G.t, 0);
    EXPECT_EQ(k.AnzeigeSchalter_G.SigmaMP, 0);
    for (int f = 1; f <= 2; ++f) {
        EXPECT_EQ(s.StatAchsX[f].Werte[0], 11.0);
        // 251 is the largest MP count the reset allows, so this element shows the emptying reaches
        // the far end of the record.
        EXPECT_EQ(s.StatAchsY[f].Werte[251], L);
    }
    EXPECT_EQ(s.StatAchsX[0].Werte[1], 0.5); // record 0 untouched
    EXPECT_EQ(s.StatAchsX[3].Werte[1], 0.5); // beyond the set untouched
}

// Unusable geometry is replaced before the spacing is computed: a count below 2 (0, 1, -4) becomes
// 2, one above 251 becomes 251, and a distance that is zero, negative or NaN becomes 1000 while a
// valid one is kept. For {300, 1000} the set ends with 251 MPs, a spacing of 1000 / 250 = 4 and
// Z[251] = 1000; 251 MPs over 2500 pass unchanged.
TEST(StatReset, HaeltUnbrauchbareGeometrie)
{
    struct Fall {
        int anz;
        double distanz;
        int anzDanach;
        double distanzDanach;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Fall& f : {Fall{0, 1000, 2, 1000}, Fall{1, 1000, 2, 1000}, Fall{-4, 500, 2, 500},
                          Fall{300, 1000, 251, 1000}, Fall{11, -5, 11, 1000}, Fall{11, 0, 11, 1000},
                          Fall{11, nan, 11, 1000}, Fall{251, 2500, 251, 2500}}) {
        StatSatz s;
        s.Kopf.MPBlock.AnzMPs = static_cast<Integer>(f.anz);
        s.Kopf.MPBlock.Distanz = f.distanz;
        gs_StatReset(s);
        EXPECT_EQ(s.Kopf.MPBlock.AnzMPs, f.anzDanach) << f.anz;
        EXPECT_EQ(s.Kopf.MPBlock.Distanz, f.distanzDanach) << f.anz;
        // With the count held at 2 or more, the spacing divides by at least 1 and stays finite in
        // every case.
        EXPECT_TRUE(std::isfinite(s.Kopf.MPBlock.MPAbstand));
        EXPECT_EQ(s.Kopf.MPBlock.Z[f.anzDanach], f.distanzDanach);
    }
}

// The reference line runs through the readings at REF1 and REF2: from 0.25 at Z 100 to 1.25 at Z
// 300 it rises 0.005 per mm, so MP 5 at Z 400 gets 1.25 + 100 * 0.005 = 1.75. An empty reference
// reading, two references at the same position, or REF2 beyond the MPs each give 0.
TEST(RefLinienWert, LinieDurchDieReferenzen)
{
    MessKopf_G k = kopf(5, 400);
    k.REF1 = 2;
    k.REF2 = 4;
    const AchsDaten_G a = achse({9, 0.25, 9, 1.25, 9});
    EXPECT_EQ(gs_RefLinienWert(2, a, k), 0.25);
    EXPECT_EQ(gs_RefLinienWert(4, a, k), 1.25);
    EXPECT_EQ(gs_RefLinienWert(5, a, k), 1.75);
    AchsDaten_G luecke = a;
    luecke.Werte[4] = L;
    EXPECT_EQ(gs_RefLinienWert(3, luecke, k), 0.0);
    k.MPBlock.Z[4] = k.MPBlock.Z[2];
    EXPECT_EQ(gs_RefLinienWert(3, a, k), 0.0); // no line through one position
    k.REF2 = 400;
    EXPECT_EQ(gs_RefLinienWert(3, a, k), 0.0);
}

// Kinds 0, 3 and 4 copy the readings, count and empty values included. Kind 2 subtracts the line
// through MP 1 and MP 5: at Z 200 that line is 0.25 and at Z 300 it is 0.125, leaving 0 and 0.875.
// Kind 1 subtracts a fitted line whose residuals over the four readings sum to zero and skips the
// empty MP 2; massArt 1 gives those deviations divided by 0.0254, mm to mil.
TEST(Abweichung, JeAuswerteart)
{
    MessKopf_G k = kopf(5, 400);
    const AchsDaten_G a = achse({0.5, L, 0.25, 1.0, 0.0});
    MPFeld d;
    for (int art : {0, 3, 4}) {
        gs_AbweichungBerechnen(art, a, d, k, 0);
        EXPECT_EQ(d[0], 5.0);
        EXPECT_EQ(d[1], 0.5) << art;
        EXPECT_EQ(d[2], L) << art;
        EXPECT_EQ(d[4], 1.0) << art;
    }
    gs_AbweichungBerechnen(2, a, d, k, 0); // line from 0.5 at 0 to 0 at 400
    EXPECT_DOUBLE_EQ(d[3], 0.25 - 0.25);
    EXPECT_DOUBLE_EQ(d[4], 1.0 - 0.125);
    gs_AbweichungBerechnen(1, a, d, k, 0);
    double summe = 0;
    for (int i : {1, 3, 4, 5})
        summe += d[i];
    EXPECT_NEAR(summe, 0.0, 1e-12);
    EXPECT_EQ(d[2], L);
    MPFeld mil;
    gs_AbweichungBerechnen(1, a, mil, k, 1);
    EXPECT_EQ(mil[2], L);
    EXPECT_NEAR(mil[1], d[1] / 0.0254, 1e-9);
}

// A column of the set is the kind-1 deviation of its file even though the header says Messart 0:
// satz[3][1] equals the kind-1 result for the same axis and unit, element 0 carries the count and
// the empty MP 2 stays L. Only the named column changes, and column 22, past the 22 columns 0..21,
// writes nothing.
TEST(StatSpalte, AusgleichsgeradeJederDateiUndLuecken)
{
    MessKopf_G k = kopf(5, 400);
    k.Messart = 0; // the column ignores the header's kind
    const AchsDaten_G a = achse({0.006, L, 0.007, 0.007, 0.010});
    for (int massArt : {0, 1}) {
        std::vector<MPFeld> satz(22, MPFeld{});
        gs_StatSpalteBerechnen(a, satz, 3, k, massArt);
        EXPECT_EQ(satz[3][0], 5.0);
        EXPECT_EQ(satz[3][2], L);
        MPFeld iso;
        gs_AbweichungBerechnen(1, a, iso, k, massArt);
        EXPECT_EQ(satz[3][1], iso[1]);
        EXPECT_EQ(satz[2][1], 0.0); // other columns untouched
        gs_StatSpalteBerechnen(a, satz, 22, k, massArt); // outside: nothing
    }
}

// With no reading at all the range falls back to 0.002 in mm and to 0.19685 in the imperial unit.
// Mode 2 takes half the total tolerance, 0.010 / 2 = 0.005, as 0.010 exceeds the readings' span
// 0.002 - (-0.006) = 0.008; with a total of 0.004, below that span, the range becomes 0.006, the
// size of the -0.006 reading. Mode 1 returns HandBereich as set, with no unit conversion, and mode
// 7 also gives 0.123.
TEST(Bereich, AutoTolHand)
{
    MessKopf_G k = kopf(5, 400);
    AchsDaten_G leer = achse({L, L, L, L, L});
    double r = -1;
    gs_BereichBerechnen(k, leer, r, 0);
    EXPECT_EQ(r, 0.002);
    gs_BereichBerechnen(k, leer, r, 1);
    EXPECT_NEAR(r, 0.19685, 1e-5);

    k.Messart = 0;
    AchsDaten_G a = achse({0.001, -0.006, 0.002, 0.0, 0.0});
    a.Bereich.BereichModus = 2;
    a.StatBlock_G.Gesamt = 0.010;
    gs_BereichBerechnen(k, a, r, 0);
    EXPECT_EQ(r, 0.005);
    a.StatBlock_G.Gesamt = 0.004;
    gs_BereichBerechnen(k, a, r, 0);
    EXPECT_EQ(r, 0.006);
    a.Bereich.BereichModus = 1;
    a.Bereich.HandBereich = 0.123;
    gs_BereichBerechnen(k, a, r, 1);
    EXPECT_EQ(r, 0.123);
    a.Bereich.BereichModus = 7;
    gs_BereichBerechnen(k, a, r, 0);
    EXPECT_EQ(r, 0.123);
}

// A count in element 0 that is no whole number counts as every reader counts
// it (core/messwerte.h): 5.4 is 5 MPs, too few for a window of 5 intervals,
// as 5 is.
TEST(Teilstrecke, ElementNullZaehltWieUeberall)
{
    // Both counts leave ok at 0 and LokalStartMP at 32767, the same result as a window length of
    // 0; the 7 in ok shows the flag is overwritten.
    for (const double element0 : {5.0, 5.4}) {
        SCOPED_TRACE(element0);
        std::vector<MPFeld> satz(22, MPFeld{});
        satz[1].fill(L);
        satz[1][0] = element0;
        for (int i = 1; i <= 5; ++i)
            satz[1][static_cast<std::size_t>(i)] = 0.001 * i;
        StatBlock_G t;
        t.ProEinheit = 500;
        Integer ok = 7;
        // Arguments: the deviation columns, the MP spacing in mm, the tolerance block that
        // receives the result, the success flag, and the number of files to scan, here column 1
        // only.
        gs_TeilstreckeAuswerten(satz, 100, t, ok, 1);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(t.LokalStartMP, 32767);
    }
}

TEST(Teilstrecke, FensterUndVorbedingungen)
{
    std::vector<MPFeld> satz(22, MPFeld{});
    // Fills column f like a record: count in element 0, readings after it, L in the rest.
    auto spalte = [&](int f, std::initializer_list<double> w) {
        satz[f].fill(L);
        satz[f][0] = static_cast<double>(w.size());
        int i = 1;
        for (double v : w)
            satz[f][i++] = v;
    };
    // Two columns of six MPs, five intervals of 100 mm; column 1 peaks at 5 on MP 3, column 2 at 4
    // on MP 4.
    spalte(1, {0, 1, 5, 1, 0, 0});
    spalte(2, {0, 0, 0, 4, 0, 0});
    StatBlock_G t;
    Integer ok = 7;

    // A window length of 0 is refused: ok 0 and start MP 32767.
    t.ProEinheit = 0;
    gs_TeilstreckeAuswerten(satz, 100, t, ok, 2);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(t.LokalStartMP, 32767);

    t.ProEinheit = 600; // beyond the whole line (5 intervals)
    t.LokalMax = 9;
    gs_TeilstreckeAuswerten(satz, 100, t, ok, 2);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(t.LokalMax, 9); // kept

    t.ProEinheit = 250; // 2.5 spacings: Int(3.0), 3 intervals
    gs_TeilstreckeAuswerten(satz, 100, t, ok, 2);
    // Windows of 4 MPs over both files: column 1's MPs 1..4 span 5 - 0 = 5, the largest anywhere,
    // so LokalMax is 5 from MP 1 and the length is 3 * 100 = 300.
    EXPECT_EQ(ok, -1);
    EXPECT_EQ(t.LokalLaenge, 300);
    EXPECT_EQ(t.LokalMax, 5);
    EXPECT_EQ(t.LokalStartMP, 1);

    t.ProEinheit = 100;
    spalte(1, {0, 0, 0, 0, 4, 0}); // equal largest windows: the first file's start MP
    gs_TeilstreckeAuswerten(satz, 100, t, ok, 2);
    EXPECT_EQ(ok, -1);
    EXPECT_EQ(t.LokalMax, 4);
    // Two-MP windows: column 1 first reaches 4 at MPs 4..5; column 2 reaches 4 from MP 3 too, but
    // it is scanned later and not larger, so file 1's MP 4 stays.
    EXPECT_EQ(t.LokalStartMP, 4);

    // A single empty reading in column 2 makes the whole evaluation fail.
    spalte(2, {0, L, 0, 4, 0, 0});
    gs_TeilstreckeAuswerten(satz, 100, t, ok, 2);
    EXPECT_EQ(ok, 0);

    gs_TeilstreckeAuswerten(satz, 100, t, ok, 0); // no file
    EXPECT_EQ(ok, -1);
    EXPECT_EQ(t.LokalMax, 0);
    EXPECT_EQ(t.LokalStartMP, 1);

    // A spacing of 0, below 0, vanishingly small or NaN, with a window of 1e300, each leaves ok at
    // 0.
    for (double abstand : {0.0, -100.0, 1e-300, std::numeric_limits<double>::quiet_NaN()}) {
        t.ProEinheit = 1e300;
        gs_TeilstreckeAuswerten(satz, abstand, t, ok, 1);
        EXPECT_EQ(ok, 0) << abstand;
    }
}

// MittelwertPunkt averages MP 4 over the three files: (-1 - 3 - 2) / 3 = -2 um, -0.002 mm. The 15
// residuals sum to 0 and their squares to 38 um^2, so the sigma over all files is about 1.6 um
// whether the divisor is 15 or 14.
TEST(SatzPruefen, DreiDateienDesBeispiels)
{
    StatSatz s = stattest::dreierSatz();
    EXPECT_EQ(s.StatDateiAnz, 3);
    EXPECT_EQ(s.StatAnzMPs, 5);
    EXPECT_EQ(s.StatDistanz, 400.0);
    const double erwartet[3][5] = {{1, -1, 0, -1, 1}, {1, 1, -2, -3, 3}, {-1, 2, 0, -2, 1}};
    for (int f = 1; f <= 3; ++f)
        for (int i = 1; i <= 5; ++i)
            EXPECT_NEAR(s.StatX[f][i] * 1000, erwartet[f - 1][i - 1], 1e-9) << f << " " << i;
    EXPECT_EQ(s.StatY[3][2], L);
    // The header of the set is the newest file's, tolerance included.
    EXPECT_EQ(s.Kopf.FirmaPfad.Pfad.text(), "C:\\LunqarFiles\\LAUF3.G");
    EXPECT_EQ(s.Kopf.DateiStand.DateiStatus, 1);
    EXPECT_EQ(s.aktX().StatBlock_G.Gesamt, 0.010);
    bool ok = false;
    EXPECT_NEAR(MittelwertPunkt(s.StatX, ok, 3, 4), -0.002, 1e-12);
    EXPECT_NEAR(SigmaAlle(s.StatX, ok, 3), 0.0016, 0.00005);
}

// hinzufuegen also reports AndereGeometrie when DateiSatz_G::lesen rejects the bytes, so the last
// cases hold whichever of the reader and gs_SatzPruefen refuses the values. A distance differing
// from 2000 by 1e-7, or a sixth MP against the example's five, counts as other geometry: the
// geometry is compared exactly.
TEST(SatzPruefen, Befunde)
{
    using stattest::bytes;
    using stattest::satz;
    {
        StatSatz s; // ROH, even as the first file
        roh::Satz r = satz(0);
        r.messart = 0;
        EXPECT_EQ(stattest::hinzufuegen(s, bytes(r)), StatBefund::FalscheMessart);
    }
    {
        StatSatz s; // the last bit of Distanz counts
        roh::Satz a = satz(0, 5, 2000.0);
        roh::Satz b = satz(1, 5, 2000.0000001);
        EXPECT_EQ(stattest::hinzufuegen(s, bytes(a)), StatBefund::Gut);
        EXPECT_EQ(stattest::hinzufuegen(s, bytes(b)), StatBefund::AndereGeometrie);
    }
    {
        StatSatz s = stattest::dreierSatz();
        EXPECT_EQ(stattest::hinzufuegen(s, bytes(satz(0, 6, 400.0))), StatBefund::AndereGeometrie);
    }
    {
        StatSatz s; // a missing X reading keeps the file and warns again later
        roh::Satz r = satz(0);
        r.x.werte[3] = L;
        EXPECT_EQ(stattest::hinzufuegen(s, bytes(r)), StatBefund::XLuecke);
        EXPECT_EQ(stattest::hinzufuegen(s, bytes(satz(1))), StatBefund::XLuecke);
        EXPECT_EQ(s.StatDateiAnz, 2);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values of 1e300 in X, Y or a position, or NaN as the distance or a reading, each give
    // AndereGeometrie.
    for (int fall = 0; fall < 5; ++fall) {
        StatSatz s; // numbers no diagram can show
        roh::Satz r = satz(0);
        switch (fall) {
        case 0: r.x.werte[2] = 1e300; break;
        case 1: r.y.werte[2] = -1e300; break;
        case 2: r.distanz = nan; break;
        case 3: r.z[3] = 1e300; break;
        case 4: r.x.werte[1] = nan; break;
        }
        EXPECT_EQ(stattest::hinzufuegen(s, bytes(r)), StatBefund::AndereGeometrie) << fall;
    }
}

// A file's counts decide its readings in the set too: what its record holds
// past them (far values, +-5 mm) is no reading, neither a value of the set's
// statistics nor one that fills a gap.
TEST(SatzPruefen, NurDieGezaehltenWerteKommenInDenSatz)
{
    using stattest::bytes;
    using stattest::satz;
    {
        StatSatz s; // Y counts 3 of 5: its MPs 4 and 5 have no reading
        roh::Satz r = satz(0);
        r.y.werte[0] = 3;
        r.y.werte[4] = 5.0;
        r.y.werte[5] = -5.0;
        // A value far past the file's X count of 5 must not reach the set either.
        r.x.werte[200] = 5.0;
        EXPECT_EQ(stattest::hinzufuegen(s, bytes(r)), StatBefund::Gut);
        EXPECT_EQ(s.StatAchsY[1].Werte[0], 3.0);
        for (int i = 4; i <= MaxMPs; ++i) {
            EXPECT_EQ(s.StatAchsY[1].Werte[static_cast<std::size_t>(i)], L) << i;
            EXPECT_EQ(s.StatY[1][static_cast<std::size_t>(i)], L) << i;
            if (i > 5) {
                EXPECT_EQ(s.StatX[1][static_cast<std::size_t>(i)], L) << i;
            }
        }
        bool ok = false;
        double min = 0, max = 0;
        // The ±5 mm values behind Y's count would push an extreme to 5; staying below 1 mm shows
        // they were left out.
        MinMaxAlle(s.StatY, min, max, ok, 1);
        EXPECT_LT(std::max(std::fabs(min), std::fabs(max)), 1.0);
    }
    {
        StatSatz s; // X counts 3 of 5, values behind: a gap in X
        roh::Satz r = satz(0);
        // With X counting 3 of the set's 5 MPs, MPs 4 and 5 are missing from X, which the check
        // reports as a gap even though values stand behind the count.
        r.x.werte[0] = 3;
        r.x.werte[4] = r.x.werte[5] = 5.0;
        EXPECT_EQ(stattest::hinzufuegen(s, bytes(r)), StatBefund::XLuecke);
    }
}

// A copied set is independent: moving MP 2 to Z 150 in the original changes its kind-1 deviation
// at MP 2, while the copy keeps its positions and its first residual of 1 um.
TEST(SatzPruefen, KopieIstSchnappschuss)
{
    StatSatz s = stattest::dreierSatz();
    const StatSatz kopie = s;
    s.Kopf.MPBlock.Z[2] = 150;
    s.StatX[1][1] = 5;
    MPFeld a, b;
    gs_AbweichungBerechnen(1, kopie.StatAchsX[1], a, kopie.Kopf, 0);
    gs_AbweichungBerechnen(1, s.StatAchsX[1], b, s.Kopf, 0);
    EXPECT_NE(a[2], b[2]);
    EXPECT_NEAR(kopie.StatX[1][1], 0.001, 1e-12);
}
