/*
 * Computes on the statistics set: it keeps the header geometry usable, empties the file records,
 * derives per-MP deviations from a least-squares or reference line, sizes diagram ranges,
 * evaluates local straightness across files, checks an added file against the set and copies a
 * loaded file into it. gs_DateiUebernehmen fills record n and the header, gs_SatzPruefen then
 * records or compares the geometry, and gs_StatSpalteBerechnen turns a record into a deviation
 * column that gs_TeilstreckeAuswerten scans window by window. Each function takes the header it
 * relies on, so positions and reference MPs come only from the header given.
 */
#include "statistics/gs_satz.h"

#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/statistik.h"
#include "straightness/g_auswertung.h"
#include "straightness/mp_positionen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lunqar {

namespace {

// Millimetres per mil: dividing a deviation in mm by it gives mil, so 0.0508 mm becomes 2 mil.
constexpr double MmProMil = 0.0254;
// Largest magnitude (mm) of a reading, position or length the set accepts:
// nothing an alignment laser measures comes near it, and numbers beyond it
// only come from damaged files.
constexpr double GroessterBetrag = 1.0e6;

// A reading counts as present only when it differs exactly from the LeerWert marker; the marker
// itself never enters any arithmetic here.
bool vorhanden(double v) { return v != LeerWert; }

// Rejects NaN, infinities and anything beyond GroessterBetrag, so 1.0e6 passes and 1.0e6 + 1 does
// not.
bool brauchbar(double v) { return std::isfinite(v) && std::fabs(v) <= GroessterBetrag; }

} // namespace

int StatSatz::dateiAnz() const
{
    // A count from a damaged file is held to 0..MaxStatDateien, so it can index the record
    // vectors, which have MaxStatDateien + 1 entries.
    return std::clamp<int>(StatDateiAnz, 0, MaxStatDateien);
}

bool gs_GeometrieHalten(MessKopf_G& kopf)
{
    MPBlock& mp = kopf.MPBlock;
    bool unveraendert = true;
    // AnzMPs of 0 or 1 becomes 2 and anything above MaxMPs becomes MaxMPs; two MPs are the least
    // that give a spacing Distanz / (AnzMPs - 1).
    const int n = std::clamp<int>(mp.AnzMPs, 2, MaxMPs);
    if (n != mp.AnzMPs) {
        mp.AnzMPs = static_cast<Integer>(n);
        unveraendert = false;
    }
    // The negated test also catches NaN, for which every comparison is false; infinities and
    // values at or below 0 take the default as well.
    if (!(std::isfinite(mp.Distanz) && mp.Distanz > 0.0)) {
        mp.Distanz = StatStandardDistanz;
        unveraendert = false;
    }
    return unveraendert;
}

void gs_StatReset(MessKopf_G& kopf, std::span<AchsDaten_G> achsX, std::span<AchsDaten_G> achsY, int dateiAnz)
{
    gs_GeometrieHalten(kopf);
    MPBlock& mp = kopf.MPBlock;
    // The last index is held below both span sizes, so a dateiAnz larger than either span touches
    // no record past its end; record 0 is never emptied here.
    const int bis = std::min<int>({dateiAnz, static_cast<int>(achsX.size()) - 1, static_cast<int>(achsY.size()) - 1});
    for (int k = 1; k <= bis; ++k) {
        for (AchsDaten_G* a : {&achsX[static_cast<std::size_t>(k)], &achsY[static_cast<std::size_t>(k)]}) {
            // Werte[0] carries the MP count, which SerienAnzahl later reads back as the length of
            // the series.
            a->Werte[0] = mp.AnzMPs;
            std::fill(a->Werte.begin() + 1, a->Werte.end(), LeerWert);
        }
    }
    // Distanz 1000 over 11 MPs gives MPAbstand 100; the equidistant positions set next are built
    // on this spacing.
    mp.MPAbstand = mp.Distanz / (mp.AnzMPs - 1);
    gs_MPPositionenSetzen(kopf);
    // The references span the whole line from first to last MP, and the current MP returns to the
    // first.
    kopf.REF1 = 1;
    mp.AktMP = 1;
    kopf.REF2 = mp.AnzMPs;
    AnzeigeSchalter_G& a = kopf.AnzeigeSchalter_G;
    a.s = 0;
    a.R = 0;
    a.t = 0;
    a.SigmaMP = 0;
}

void gs_StatReset(StatSatz& satz)
{
    gs_StatReset(satz.Kopf, satz.StatAchsX, satz.StatAchsY, satz.dateiAnz());
}

double gs_RefLinienWert(int mp, const AchsDaten_G& achse, const MessKopf_G& kopf)
{
    // Each index is checked before it reaches Werte or Z; any index outside 0..MaxMPs yields 0
    // instead of a read.
    auto imFeld = [](int i) { return i >= 0 && i <= MaxMPs; };
    const int r1 = kopf.REF1;
    const int r2 = kopf.REF2;
    if (!imFeld(mp) || !imFeld(r1) || !imFeld(r2))
        return 0.0;
    const double w1 = achse.Werte[static_cast<std::size_t>(r1)];
    const double w2 = achse.Werte[static_cast<std::size_t>(r2)];
    if (!vorhanden(w1) || !vorhanden(w2))
        return 0.0;
    const auto& z = kopf.MPBlock.Z;
    const double z1 = z[static_cast<std::size_t>(r1)];
    const double z2 = z[static_cast<std::size_t>(r2)];
    if (z1 == z2)
        return 0.0; // no line through two readings at one position
    return WertAufGerade(z[static_cast<std::size_t>(mp)], z1, w1, z2, w2);
}

void gs_AbweichungBerechnen(int messart, const AchsDaten_G& achse, MPFeld& out, const MessKopf_G& kopf,
                            int massArt)
{
    const auto& w = achse.Werte;
    out[0] = w[0];
    // n is the series length stored in Werte[0]; only MPs 1..n get a deviation.
    const int n = SerienAnzahl(w[0]);
    // Past the readings there is no deviation, whatever the MP count.
    std::fill(out.begin() + 1 + n, out.end(), LeerWert);
    // In imperial mode the mm deviation is divided by MmProMil, so 0.0254 mm shows as 1 mil;
    // positions stay in mm.
    const double teiler = massArt != 0 ? MmProMil : 1.0;
    double steigung = 0.0, abschnitt = 0.0;
    // The least-squares line is fitted once over the whole record before the loop and then
    // evaluated at each MP's position.
    if (messart == 1)
        g_Ausgleichsgerade(achse, kopf, steigung, abschnitt);
    for (int i = 1; i <= n; ++i) {
        // A missing reading stays missing rather than becoming a deviation.
        if (!vorhanden(w[i])) {
            out[i] = LeerWert;
            continue;
        }
        double d = w[i];
        // Kind 1 subtracts the fitted line and kind 2 the reference line, whose value is 0 when a
        // reference reading is missing, so the raw reading shows then; any other kind keeps the
        // reading.
        if (messart == 1)
            d -= kopf.MPBlock.Z[i] * steigung + abschnitt;
        else if (messart == 2)
            d -= gs_RefLinienWert(i, achse, kopf);
        out[i] = d / teiler;
    }
}

void gs_StatSpalteBerechnen(const AchsDaten_G& achse, std::span<MPFeld> satz, int k, const MessKopf_G& kopf,
                            int massArt)
{
    // A column index outside the span returns without writing anything.
    if (k < 0 || k >= static_cast<int>(satz.size()))
        return;
    // Kind 1 is passed fixed, so the set's columns are least-squares deviations whatever the
    // header's Messart says.
    gs_AbweichungBerechnen(1, achse, satz[static_cast<std::size_t>(k)], kopf, massArt);
}

void gs_BereichBerechnen(const MessKopf_G& kopf, const AchsDaten_G& achse, double& r, int massArt)
{
    const Bereich& b = achse.Bereich;
    // Modes other than 0 and 2 keep the stored hand range; no deviation is computed for them.
    if (b.BereichModus != 0 && b.BereichModus != 2) {
        r = b.HandBereich;
        return;
    }
    const bool imperial = massArt != 0;
    // Floor of the range before any deviation is seen: 0.002 mm, or 0.005 mm expressed in mil
    // (about 0.197).
    r = imperial ? 0.005 / MmProMil : 0.002;
    MPFeld d;
    // These deviations follow the header's kind, unlike the set's columns, which are always
    // least-squares.
    gs_AbweichungBerechnen(kopf.Messart, achse, d, kopf, massArt);
    const int n = SerienAnzahl(d[0]);
    for (int i = 1; i <= n; ++i) {
        if (vorhanden(d[i]) && std::fabs(d[i]) > r)
            r = std::fabs(d[i]);
    }
    if (b.BereichModus == 2) {
        // Example: largest deviation 0.010 mm with Gesamt 0.030 gives r 0.015; Gesamt 0.016 gives
        // 0.008, which lies below the deviation.
        const double t = imperial ? achse.StatBlock_G.Gesamt / MmProMil : achse.StatBlock_G.Gesamt;
        // The whole tolerance is compared and half of it taken, so the range
        // can end below the largest deviation, as the diagrams always showed.
        if (t > r)
            r = t / 2.0;
    }
}

void gs_TeilstreckeAuswerten(std::span<const MPFeld> satz, double abstand, StatBlock_G& toleranz, Integer& ok,
                             int n)
{
    // Results start as not evaluated, so every early return leaves ok 0 and LokalStartMP at
    // LeerWertInt, with LokalMax and LokalLaenge as they were.
    ok = 0;
    toleranz.LokalStartMP = LeerWertInt;
    // n is held to the columns the span actually has; column 0 is never scanned.
    n = std::clamp(n, 0, static_cast<int>(satz.size()) - 1);

    // Computed in double and checked before it becomes an MP count, so a
    // huge reference length or a tiny spacing cannot overflow.
    const double q = std::floor(toleranz.ProEinheit / abstand + 0.5);
    // Example: ProEinheit 100 and spacing 25 give q = floor(4.5) = 4, a window of 5 MPs; a NaN q
    // fails the first test and an infinite one the second.
    if (!(q >= 1.0) || q > MaxMPs)
        return;
    const int b = static_cast<int>(q);
    for (int j = 1; j <= n; ++j) {
        const MPFeld& s = satz[static_cast<std::size_t>(j)];
        const int m = SerienAnzahl(s[0]);
        // Every file must have more MPs than b and no missing value; otherwise no file is
        // evaluated at all.
        if (!(b < m))
            return;
        for (int i = 1; i <= m; ++i)
            if (!vorhanden(s[i]))
                return;
    }

    ok = -1;
    toleranz.LokalMax = 0.0;
    toleranz.LokalLaenge = b * abstand;
    toleranz.LokalStartMP = 1;
    for (int j = 1; j <= n; ++j) {
        const MPFeld& s = satz[static_cast<std::size_t>(j)];
        const int m = SerienAnzahl(s[0]);
        for (int k = 1; k <= m - b; ++k) {
            // The window k..k+b holds b + 1 MPs; k runs to m - b, so the last window ends at MP m.
            const auto [tief, hoch] = std::minmax_element(s.begin() + k, s.begin() + k + b + 1);
            // Strictly greater, so among equal ranges the earliest window of the earliest file is
            // kept.
            if (*hoch - *tief > toleranz.LokalMax) {
                toleranz.LokalMax = *hoch - *tief;
                toleranz.LokalStartMP = static_cast<Integer>(k);
            }
        }
    }
}

StatBefund gs_SatzPruefen(StatSatz& satz)
{
    const MessKopf_G& k = satz.Kopf;
    // Only sets whose header says least squares (kind 1) are accepted.
    if (k.Messart != 1)
        return StatBefund::FalscheMessart;
    const int f = satz.dateiAnz();
    const MPBlock& mp = k.MPBlock;
    // Only the file just added, record f, is checked for unusable numbers.
    if (f >= 1) {
        // A damaged header or damaged readings would put numbers on the
        // screen no diagram can hold.
        bool gueltig = mp.AnzMPs >= 2 && mp.AnzMPs <= MaxMPs && brauchbar(mp.Distanz) && mp.Distanz > 0.0;
        // Positions are checked only after the header has shown AnzMPs within 2..MaxMPs, so the
        // loop stays inside Z.
        for (int i = 1; gueltig && i <= mp.AnzMPs; ++i)
            gueltig = brauchbar(mp.Z[i]);
        for (const AchsDaten_G* a : {&satz.StatAchsX[static_cast<std::size_t>(f)], &satz.StatAchsY[static_cast<std::size_t>(f)]})
            for (int i = 1; gueltig && i <= MaxMPs; ++i)
                gueltig = !vorhanden(a->Werte[i]) || brauchbar(a->Werte[i]);
        if (!gueltig)
            return StatBefund::AndereGeometrie;
    }
    // The first file fixes the set's geometry; each later file must match it exactly, with Distanz
    // compared as stored.
    if (f == 1) {
        satz.StatAnzMPs = mp.AnzMPs;
        satz.StatDistanz = mp.Distanz;
    } else if (f >= 2 && (mp.AnzMPs != satz.StatAnzMPs || mp.Distanz != satz.StatDistanz)) {
        return StatBefund::AndereGeometrie;
    }
    // Every file 1..f is scanned for a missing X reading; Y gaps are not checked here. With an
    // empty set the loop does nothing and the result is Gut.
    const int n = std::clamp<int>(satz.StatAnzMPs, 0, MaxMPs);
    for (int d = 1; d <= f; ++d)
        for (int i = 1; i <= n; ++i)
            if (!vorhanden(satz.StatAchsX[static_cast<std::size_t>(d)].Werte[static_cast<std::size_t>(i)]))
                return StatBefund::XLuecke;
    return StatBefund::Gut;
}

void gs_DateiUebernehmen(StatSatz& satz, int n)
{
    // A file number outside 1..MaxStatDateien leaves the set untouched.
    if (n < 1 || n > MaxStatDateien)
        return;
    const auto k = static_cast<std::size_t>(n);
    satz.Datei.X.nach(satz.StatAchsX[k]);
    satz.Datei.Y.nach(satz.StatAchsY[k]);
    // The set takes the file's readings, never what its record holds past
    // them (core/messwerte.h); it writes no file of its own back.
    const int anzMPs = satz.Datei.MessKopf_G.MPBlock.AnzMPs;
    // The MP count comes from the loaded file's header, not from the set's.
    satz.StatAchsX[k].Werte = Messwerte(satz.StatAchsX[k].Werte, anzMPs);
    satz.StatAchsY[k].Werte = Messwerte(satz.StatAchsY[k].Werte, anzMPs);
    satz.StatAchsX[k].Bereich.LetzterBereich = 0.0;
    satz.StatAchsY[k].Bereich.LetzterBereich = 0.0;
    // The set's header is replaced last, by the loaded file's, and marked with DateiStatus 1.
    satz.Kopf = satz.Datei.MessKopf_G;
    satz.Kopf.DateiStand.DateiStatus = 1;
}

} // namespace lunqar
