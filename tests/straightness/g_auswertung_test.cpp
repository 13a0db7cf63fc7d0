// Evaluation of a straightness line, checked against hand-computed values and
// against a plain computation written here apart from the program's code.
#include "core/leerwert.h"
#include "straightness/g_auswertung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace lunqar;

namespace {

constexpr double L = LeerWert;
constexpr double Eps = 1e-9;

// Five MPs 100 mm apart; MP 3 has no reading.
struct Linie {
    MessKopf_G kopf;
    AchsDaten_G achse;
};

Linie linie(std::vector<double> werte, int messart, int ref1, int ref2, double abstand = 100.0)
{
    Linie l;
    const int n = static_cast<int>(werte.size());
    l.kopf.MPBlock.AnzMPs = static_cast<Integer>(n);
    l.kopf.MPBlock.MPAbstand = abstand;
    l.kopf.MPBlock.Distanz = abstand * (n - 1);
    for (int i = 1; i <= n; ++i)
        l.kopf.MPBlock.Z[i] = (i - 1) * abstand;
    l.kopf.Messart = static_cast<Integer>(messart);
    l.kopf.REF1 = static_cast<Integer>(ref1);
    l.kopf.REF2 = static_cast<Integer>(ref2);
    l.achse.Werte.fill(L);
    l.achse.Werte[0] = n;
    for (int i = 1; i <= n; ++i)
        l.achse.Werte[i] = werte[i - 1];
    return l;
}

const std::vector<double> MitLuecke{0.010, 0.025, L, 0.018, 0.030};
const std::vector<double> Voll{0.010, 0.025, 0.020, 0.018, 0.030};

// The plain computation: least squares by centred sums, reference lines by
// the two-point form, windows by std::minmax_element.
std::vector<double> unabhaengig(const std::vector<double>& w, int messart, int r1, int r2, double abstand)
{
    const int n = static_cast<int>(w.size());
    std::vector<double> d(n, L);
    auto z = [&](int i) { return (i - 1) * abstand; };
    if (messart == 1) {
        double sz = 0, sw = 0;
        int c = 0;
        for (int i = 1; i <= n; ++i)
            if (w[i - 1] != L) {
                sz += z(i);
                sw += w[i - 1];
                ++c;
            }
        const double mz = sz / c, mw = sw / c;
        double num = 0, den = 0;
        for (int i = 1; i <= n; ++i)
            if (w[i - 1] != L) {
                num += (z(i) - mz) * (w[i - 1] - mw);
                den += (z(i) - mz) * (z(i) - mz);
            }
        const double b = num / den;
        for (int i = 1; i <= n; ++i)
            if (w[i - 1] != L)
                d[i - 1] = w[i - 1] - (mw + b * (z(i) - mz));
    } else {
        const double w1 = w[r1 - 1], w2 = w[r2 - 1];
        const bool da = w1 != L && w2 != L;
        for (int i = 1; i <= n; ++i) {
            if (w[i - 1] == L)
                continue;
            double ref = 0;
            if (da && (messart == 2 || messart == 4))
                ref = w1 + (w2 - w1) * (z(i) - z(r1)) / (z(r2) - z(r1));
            else if (da && messart == 3)
                ref = w1;
            d[i - 1] = w[i - 1] - ref;
        }
    }
    return d;
}

struct Lokal {
    double max;
    int start;
};
Lokal lokalUnabhaengig(const std::vector<double>& d, int w)
{
    Lokal best{0.0, 1};
    for (int i = 0; i + w < static_cast<int>(d.size()); ++i) {
        auto [lo, hi] = std::minmax_element(d.begin() + i, d.begin() + i + w + 1);
        if (*hi - *lo > best.max)
            best = {*hi - *lo, i + 1};
    }
    return best;
}

struct ArtFall {
    int messart;
    std::vector<double> abw;   // deviations of the line with a gap, by hand
    double bereich;            // AUTO half-range, metric
};

// By hand. ISO: over the four readings slope 3.3e-5, intercept 0.01415.
// REF (REF1 = 1, REF2 = 5): line 0.010 + 5e-5 * z. One point: 0.010.
const ArtFall ArtFaelle[] = {
    {0, {0.010, 0.025, L, 0.018, 0.030}, 0.030},
    {1, {-0.00415, 0.00755, L, -0.00605, 0.00265}, 0.00755},
    {2, {0.0, 0.010, L, -0.007, 0.0}, 0.010},
    {3, {0.0, 0.015, L, 0.008, 0.020}, 0.020},
    {4, {0.0, 0.010, L, -0.007, 0.0}, 0.010},
};

} // namespace

class JedeArt : public ::testing::TestWithParam<ArtFall> {};

TEST_P(JedeArt, AbweichungBereichUndLokaleGeradheit)
{
    const ArtFall& f = GetParam();
    Linie l = linie(MitLuecke, f.messart, 1, 5);
    MPFeld d;
    d.fill(-1.0);
    g_AbweichungBerechnen(f.messart, l.achse, d, l.kopf, 0);
    EXPECT_EQ(d[0], 5.0);
    const auto ref = unabhaengig(MitLuecke, f.messart, 1, 5, 100.0);
    for (int i = 1; i <= 5; ++i) {
        if (f.abw[i - 1] == L) {
            EXPECT_EQ(d[i], L) << i;
        } else {
            EXPECT_NEAR(d[i], f.abw[i - 1], Eps) << i;
            EXPECT_NEAR(d[i], ref[i - 1], Eps) << i;
        }
    }
    // Past the readings there is no deviation, whatever the array held:
    // what draws or prints up to the MP count finds none there.
    for (int i = 6; i <= MaxMPs; ++i)
        EXPECT_EQ(d[static_cast<std::size_t>(i)], L) << i;

    double r = -1;
    g_BereichBerechnen(l.kopf, l.achse, r, 0);
    EXPECT_NEAR(r, f.bereich, Eps);

    // Imperial: the same deviations in mil, the floor at 10 um.
    MPFeld dm;
    g_AbweichungBerechnen(f.messart, l.achse, dm, l.kopf, 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(dm[i], f.abw[i - 1] == L ? L : f.abw[i - 1] / 0.0254, 1e-7) << i;
    g_BereichBerechnen(l.kopf, l.achse, r, 1);
    EXPECT_NEAR(r, std::max(f.bereich / 0.0254, 0.01 / 0.0254), 1e-7);

    // A line with a missing reading has no local straightness.
    StatBlock_G tol;
    tol.ProEinheit = 200.0;
    tol.LokalMax = 9.0;
    tol.LokalLaenge = 9.0;
    Integer ok = 5;
    g_TeilstreckeAuswerten(d, 100.0, tol, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(tol.LokalStartMP, 32767);
    EXPECT_EQ(tol.LokalMax, 9.0);
    EXPECT_EQ(tol.LokalLaenge, 9.0);

    // The complete line: local straightness over 200 mm (windows of 3 MPs).
    Linie v = linie(Voll, f.messart, 1, 5);
    MPFeld dv;
    g_AbweichungBerechnen(f.messart, v.achse, dv, v.kopf, 0);
    const auto refv = unabhaengig(Voll, f.messart, 1, 5, 100.0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(dv[i], refv[i - 1], Eps);
    g_TeilstreckeAuswerten(dv, 100.0, tol, ok);
    const Lokal erw = lokalUnabhaengig(refv, 2);
    EXPECT_EQ(ok, -1);
    EXPECT_NEAR(tol.LokalMax, erw.max, Eps);
    EXPECT_EQ(tol.LokalStartMP, erw.start);
    EXPECT_EQ(tol.LokalLaenge, 200.0);
}

INSTANTIATE_TEST_SUITE_P(Geradheit, JedeArt, ::testing::ValuesIn(ArtFaelle),
                         [](const ::testing::TestParamInfo<ArtFall>& i) -> std::string {
                             switch (i.param.messart) {
                             case GMessart::Roh: return "Rohwerte";
                             case GMessart::Iso: return "Ausgleichsgerade";
                             case GMessart::Ref2: return "ZweiReferenzpunkte";
                             case GMessart::Ref1: return "EinReferenzpunkt";
                             case GMessart::RefOffset: return "ReferenzMitOffset";
                             }
                             return "Messart" + std::to_string(i.param.messart);
                         });

TEST(GAuswertung, IsoDerVollenLinieVonHand)
{
    Linie v = linie(Voll, 1, 1, 5);
    MPFeld d;
    g_AbweichungBerechnen(1, v.achse, d, v.kopf, 0);
    const double erw[] = {-0.004, 0.0077, -0.0006, -0.0059, 0.0028};
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(d[i], erw[i - 1], Eps);
    StatBlock_G tol;
    tol.ProEinheit = 200.0;
    Integer ok = 0;
    g_TeilstreckeAuswerten(d, 100.0, tol, ok);
    EXPECT_EQ(ok, -1);
    EXPECT_NEAR(tol.LokalMax, 0.0136, Eps);
    EXPECT_EQ(tol.LokalStartMP, 2);
}

TEST(GAuswertung, AlleWerteFehlen)
{
    Linie l = linie({L, L, L, L}, 0, 1, 4);
    for (int art = 0; art <= 4; ++art)
        for (int masse = 0; masse <= 1; ++masse) {
            l.kopf.Messart = static_cast<Integer>(art);
            MPFeld d;
            g_AbweichungBerechnen(art, l.achse, d, l.kopf, masse);
            for (int i = 1; i <= 4; ++i)
                EXPECT_EQ(d[i], L) << art << " " << masse;
            double r = 0;
            g_BereichBerechnen(l.kopf, l.achse, r, masse);
            EXPECT_NEAR(r, masse ? 0.01 / 0.0254 : 0.002, 1e-12);
        }
}

TEST(GAuswertung, RandfaelleDerReferenz)
{
    // ISO with a single reading: the raw value.
    Linie a = linie({L, 0.4, L}, 1, 1, 3);
    MPFeld d;
    g_AbweichungBerechnen(1, a.achse, d, a.kopf, 0);
    EXPECT_EQ(d[2], 0.4);
    // One reference MP with the value at REF2 missing: reference 0.
    Linie b = linie({0.1, 0.2, L}, 3, 1, 3);
    g_AbweichungBerechnen(3, b.achse, d, b.kopf, 0);
    EXPECT_EQ(d[1], 0.1);
    EXPECT_EQ(d[2], 0.2);
    EXPECT_EQ(g_RefWert(2, b.achse, b.kopf), 0.0);
    // REF over the whole line: 0 at both ends.
    Linie c = linie({0.013, 0.7, -0.2, 0.021}, 2, 1, 4, 333.3);
    g_AbweichungBerechnen(2, c.achse, d, c.kopf, 0);
    EXPECT_EQ(d[1], 0.0);
    EXPECT_NEAR(d[4], 0.0, 1e-15);
    // The reference follows the live header's kind, not the kind asked for.
    c.kopf.Messart = 0;
    g_AbweichungBerechnen(2, c.achse, d, c.kopf, 0);
    EXPECT_EQ(d[2], 0.7);
    // Reference MPs outside the arrays or at one position give no reference.
    c.kopf.Messart = 2;
    c.kopf.REF2 = 300;
    EXPECT_EQ(g_RefWert(2, c.achse, c.kopf), 0.0);
    c.kopf.REF2 = -1;
    EXPECT_EQ(g_RefWert(2, c.achse, c.kopf), 0.0);
    c.kopf.REF2 = 4;
    c.kopf.MPBlock.Z[4] = c.kopf.MPBlock.Z[1];
    EXPECT_EQ(g_RefWert(2, c.achse, c.kopf), 0.0);
    // Kinds outside 0..4 show raw values.
    g_AbweichungBerechnen(9, c.achse, d, c.kopf, 1);
    EXPECT_NEAR(d[2], 0.7 / 0.0254, 1e-12);
    // Imperial: 0.0254 mm is 1 mil, LeerWert stays.
    Linie e = linie({0.0254, L}, 0, 1, 2);
    g_AbweichungBerechnen(0, e.achse, d, e.kopf, 1);
    EXPECT_NEAR(d[1], 1.0, 1e-12);
    EXPECT_EQ(d[2], L);
    // MP positions
    EXPECT_EQ(g_MPPosition(c.kopf, 2), 333.3);
    EXPECT_EQ(g_MPPosition(c.kopf, 252), L);
    EXPECT_EQ(g_MPPosition(c.kopf, -1), L);
}

TEST(GAuswertung, BereichNachModus)
{
    Linie l = linie({0.0, 0.3, -0.1}, 0, 1, 3);
    l.achse.StatBlock_G.Gesamt = 1.0;
    double r = 0;
    // TOL: the whole tolerance is compared and half of it taken.
    l.achse.Bereich.BereichModus = 2;
    g_BereichBerechnen(l.kopf, l.achse, r, 0);
    EXPECT_DOUBLE_EQ(r, 0.5);
    l.achse.Werte[2] = 0.6;
    g_BereichBerechnen(l.kopf, l.achse, r, 0);
    EXPECT_DOUBLE_EQ(r, 0.5);
    l.achse.Werte[2] = 1.2;
    g_BereichBerechnen(l.kopf, l.achse, r, 0);
    EXPECT_DOUBLE_EQ(r, 1.2);
    g_BereichBerechnen(l.kopf, l.achse, r, 1);
    EXPECT_NEAR(r, 1.2 / 0.0254, 1e-9);
    // HAND and unknown modes: HandBereich as it stands, in both unit systems.
    for (Integer modus : {Integer(1), Integer(7), Integer(-1)}) {
        l.achse.Bereich.BereichModus = modus;
        l.achse.Bereich.HandBereich = 0.05;
        g_BereichBerechnen(l.kopf, l.achse, r, 0);
        EXPECT_EQ(r, 0.05);
        g_BereichBerechnen(l.kopf, l.achse, r, 1);
        EXPECT_EQ(r, 0.05);
    }
    // AUTO below the floor.
    Linie k = linie({0.001, -0.0015}, 0, 1, 2);
    g_BereichBerechnen(k.kopf, k.achse, r, 0);
    EXPECT_EQ(r, 0.002);
    g_BereichBerechnen(k.kopf, k.achse, r, 1);
    EXPECT_NEAR(r, 0.393700787, 1e-9);
}

TEST(GAuswertung, TeilstreckeFenster)
{
    struct Fall {
        double proEinheit;
        double abstand;
        int n;
        Integer ok;
        double laenge;
    };
    // w = Int(ProEinheit / spacing + 0.5)
    const Fall faelle[] = {
        {100, 40, 6, -1, 120},   // w = 3
        {100, 80, 6, -1, 80},    // w = 1
        {0, 80, 6, 0, 0},        // w = 0
        {500, 100, 5, 0, 0},     // w equals the count
        {400, 100, 5, -1, 400},  // w = 4 < 5
        {100, 0, 5, 0, 0},       // no spacing
        {100, -50, 5, 0, 0},
        {1e9, 1e-9, 5, 0, 0},    // far beyond any window
        {100, std::nan(""), 5, 0, 0},
    };
    for (const Fall& f : faelle) {
        MPFeld d;
        d.fill(0.0);
        d[0] = f.n;
        for (int i = 1; i <= f.n; ++i)
            d[i] = 0.001 * (i % 3);
        StatBlock_G tol;
        tol.ProEinheit = f.proEinheit;
        Integer ok = 3;
        g_TeilstreckeAuswerten(d, f.abstand, tol, ok);
        EXPECT_EQ(ok, f.ok) << f.proEinheit << "/" << f.abstand;
        EXPECT_EQ(tol.LokalLaenge, f.laenge);
        EXPECT_EQ(tol.LokalStartMP == 32767, f.ok == 0);
    }
    // Two windows of equal range: the first is reported.
    MPFeld d{};
    d[0] = 6;
    const double w[] = {0.0, 0.25, 0.25, 0.5, 0.5, 0.75};
    for (int i = 1; i <= 6; ++i)
        d[i] = w[i - 1];
    StatBlock_G tol;
    tol.ProEinheit = 100;
    Integer ok = 0;
    g_TeilstreckeAuswerten(d, 100.0, tol, ok);
    EXPECT_EQ(ok, -1);
    EXPECT_EQ(tol.LokalMax, 0.25);
    EXPECT_EQ(tol.LokalStartMP, 1);
    // A count in element 0 far beyond the arrays reads no further than 251.
    d[0] = 1e6;
    g_TeilstreckeAuswerten(d, 100.0, tol, ok);
    EXPECT_EQ(ok, -1);
}

// A count in element 0 that is no whole number counts as every reader counts
// it (core/messwerte.h): 5.6 is 6 MPs, so the window over MPs 4..6 is seen.
TEST(GAuswertung, TeilstreckeZaehltElementNullWieAlle)
{
    MPFeld d{};
    const double w[] = {0.0, 0.01, 0.0, 0.01, 0.0, 0.05};
    for (int i = 1; i <= 6; ++i)
        d[i] = w[i - 1];
    StatBlock_G ganz, gebrochen;
    ganz.ProEinheit = gebrochen.ProEinheit = 200;
    Integer okGanz = 0, okGebrochen = 0;
    d[0] = 6;
    g_TeilstreckeAuswerten(d, 100.0, ganz, okGanz);
    d[0] = 5.6;
    g_TeilstreckeAuswerten(d, 100.0, gebrochen, okGebrochen);
    EXPECT_EQ(okGanz, -1);
    EXPECT_EQ(okGebrochen, okGanz);
    EXPECT_DOUBLE_EQ(ganz.LokalMax, 0.05);
    EXPECT_EQ(gebrochen.LokalMax, ganz.LokalMax);
    EXPECT_EQ(gebrochen.LokalStartMP, ganz.LokalStartMP);
}

TEST(GAuswertung, MessungInit)
{
    for (const char* refMeth : {"1", "2", "0", ""}) {
        MessKopf_G k;
        k.MPBlock.AnzMPs = 11;
        k.MPBlock.Distanz = 1000.0;
        k.Messart = 3;
        k.AnzeigeSchalter_G = {-1, -1, -1, -1, -1, -1};
        AchsDaten_G x, y;
        MPFeld disto{};
        x.Werte.fill(1.0);
        EXPECT_TRUE(g_MessungInit(GerArbeit{&k, &x, &y, &disto}, QString::fromLatin1(refMeth)));
        EXPECT_EQ(k.MPBlock.MPAbstand, 100.0);
        EXPECT_EQ(k.MPBlock.Z[1], 0.0);
        EXPECT_EQ(k.MPBlock.Z[11], 1000.0);
        EXPECT_EQ(x.Werte[0], 11.0);
        EXPECT_EQ(y.Werte[0], 11.0);
        EXPECT_EQ(disto[0], 11.0);
        EXPECT_EQ(x.Werte[1], L);
        EXPECT_EQ(x.Werte[251], L);
        EXPECT_EQ(disto[251], L);
        EXPECT_EQ(k.MPBlock.ZOffset, L);
        EXPECT_EQ(k.REF1, 1);
        EXPECT_EQ(k.REF2, QString::fromLatin1(refMeth) == "2" ? 6 : 11);
        EXPECT_EQ(k.OffsetMP, -1);
        EXPECT_EQ(k.MPBlock.AktMP, 1);
        EXPECT_EQ(k.Messart, 3);
        EXPECT_EQ(k.AnzeigeSchalter_G.Gitter, -1);
        EXPECT_EQ(k.AnzeigeSchalter_G.x, 0);
        EXPECT_EQ(k.AnzeigeSchalter_G.t, 0);
        EXPECT_EQ(k.AnzeigeSchalter_G.SigmaMP, -1);
    }
    // Counts that would divide by zero or index past the arrays are held.
    for (int anz : {1, 0, -5, 252, 32767}) {
        MessKopf_G k;
        k.MPBlock.AnzMPs = static_cast<Integer>(anz);
        k.MPBlock.Distanz = 500.0;
        AchsDaten_G x, y;
        MPFeld disto{};
        EXPECT_FALSE(g_MessungInit(GerArbeit{&k, &x, &y, &disto}, "1"));
        EXPECT_GE(k.MPBlock.AnzMPs, 2);
        EXPECT_LE(k.MPBlock.AnzMPs, 251);
        EXPECT_TRUE(std::isfinite(k.MPBlock.MPAbstand));
        EXPECT_EQ(x.Werte[0], k.MPBlock.AnzMPs);
    }
}

TEST(GAuswertung, PositionenAusDistanz)
{
    MessKopf_G k;
    k.MPBlock.AnzMPs = 3;
    k.MPBlock.Distanz = 999.0;
    k.MPBlock.Z = {};
    k.MPBlock.Z[2] = 77.0;
    k.MPBlock.ZOffset = L;
    MPFeld d;
    d.fill(L);
    d[0] = 3;
    d[1] = 500.0;
    d[3] = 700.0;
    // Without the distance meter nothing happens.
    g_PosAusDistanz(k, d);
    EXPECT_EQ(k.MPBlock.Distanz, 999.0);
    k.DistoPort.DistoON = -1;
    g_PosAusDistanz(k, d);
    EXPECT_EQ(k.MPBlock.Z[1], 0.0);
    EXPECT_EQ(k.MPBlock.Z[3], 200.0);
    EXPECT_EQ(k.MPBlock.Z[2], 77.0);
    EXPECT_EQ(k.MPBlock.Distanz, 200.0);
    EXPECT_EQ(k.MPBlock.ZOffset, 500.0);
    // First reading missing: raw distances, Distanz and ZOffset stay.
    d[1] = L;
    d[2] = 610.0;
    g_PosAusDistanz(k, d);
    EXPECT_EQ(k.MPBlock.Z[2], 610.0);
    EXPECT_EQ(k.MPBlock.Z[3], 700.0);
    EXPECT_EQ(k.MPBlock.Distanz, 200.0);
    EXPECT_EQ(k.MPBlock.ZOffset, 500.0);
    // Damaged counts stay inside the arrays.
    d[0] = 1e9;
    k.MPBlock.AnzMPs = 32767;
    g_PosAusDistanz(k, d);
    d[0] = std::nan("");
    k.MPBlock.AnzMPs = -3;
    g_PosAusDistanz(k, d);
}
