/*
 * Computes straightness deviations, reference lines, diagram ranges and local straightness from
 * records passed in, and sets up or repositions a measurement. g_AbweichungBerechnen takes the
 * readings through Messwerte and subtracts either the least-squares line from g_Ausgleichsgerade
 * or the reference value from g_RefWert, which reads positions through g_MPPosition.
 * g_BereichBerechnen repeats the same subtraction to find the largest absolute deviation.
 * g_TeilstreckeAuswerten works on a deviation array that is already filled. g_MessungInit empties
 * the readings and sets equidistant positions in the records of a GerArbeit, and g_PosAusDistanz
 * may then overwrite positions from the distance readings.
 */
#include "core/leerwert.h"
#include "straightness/g_auswertung.h"

#include "core/messwerte.h"
#include "core/statistik.h"
#include "straightness/mp_positionen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lunqar {

namespace {

// Dividing a value in mm by this gives mil, e.g. 0.0127 mm becomes 0.5 mil.
constexpr double MilProMm = 0.0254;

bool vorhanden(double v) { return v != LeerWert; }

// Accepts 0..MaxMPs, the whole extent of an MPFeld, including its count slot 0.
bool mpIndexGueltig(int i) { return i >= 0 && i <= MaxMPs; }

} // namespace

void g_Ausgleichsgerade(const AchsDaten_G& achse, const MessKopf_G& kopf, double& steigung, double& abschnitt)
{
    // When Regression fails, the outputs are reset to a flat zero line, so Iso deviations then
    // equal the raw readings.
    if (!Regression(kopf.MPBlock.Z, Messwerte(achse.Werte, kopf.MPBlock.AnzMPs), abschnitt, steigung)) {
        steigung = 0.0;
        abschnitt = 0.0;
    }
}

double g_MPPosition(const MessKopf_G& live, int i)
{
    if (!mpIndexGueltig(i))
        return LeerWert;
    return live.MPBlock.Z[static_cast<std::size_t>(i)];
}

double g_RefWert(int i, const AchsDaten_G& achse, const MessKopf_G& live)
{
    const int r1 = live.REF1;
    const int r2 = live.REF2;
    // A reference MP outside the array gives reference 0 before any array is read, so the
    // deviations become the raw readings.
    if (!mpIndexGueltig(i) || !mpIndexGueltig(r1) || !mpIndexGueltig(r2))
        return 0.0;
    const double w1 = Messwert(achse.Werte, live.MPBlock.AnzMPs, r1);
    const double w2 = Messwert(achse.Werte, live.MPBlock.AnzMPs, r2);
    switch (live.Messart) {
    case GMessart::Ref2:
    case GMessart::RefOffset: {
        if (!vorhanden(w1) || !vorhanden(w2))
            return 0.0;
        const double z1 = g_MPPosition(live, r1);
        const double z2 = g_MPPosition(live, r2);
        if (z2 == z1)
            return 0.0; // no line through two points at one position
        // Example: REF1 at z 0 reads 0.002 and REF2 at z 1000 reads 0.006. The slope is 0.000004
        // per mm, so an MP at z 500 has the reference 0.004.
        const double steigung = (w2 - w1) / (z2 - z1);
        return (g_MPPosition(live, i) - z1) * steigung + w1;
    }
    case GMessart::Ref1:
        // Kind 3 uses only the REF1 reading, yet both readings must be present, as for the
        // two-point kinds.
        return (vorhanden(w1) && vorhanden(w2)) ? w1 : 0.0;
    default:
        return 0.0;
    }
}

void g_AbweichungBerechnen(int messart, const AchsDaten_G& achse, MPFeld& d, const MessKopf_G& live, int massArt)
{
    const MPFeld w = Messwerte(achse.Werte, live.MPBlock.AnzMPs);
    // d[0] takes its count from Messwerte, so consumers read the same number of readings from d as
    // from the axis.
    d[0] = w[0];
    const int n = SerienAnzahl(w[0]);
    // Past the readings there is no deviation, whatever the MP count: the
    // diagrams, tables and exports that go up to the MP count or to the
    // other axis' readings find none there.
    std::fill(d.begin() + 1 + n, d.end(), LeerWert);
    if (n < 1)
        return;
    const double teiler = massArt != 0 ? MilProMm : 1.0;

    if (messart == GMessart::Iso) {
        double steigung, abschnitt;
        g_Ausgleichsgerade(achse, live, steigung, abschnitt);
        for (int i = 1; i <= n; ++i)
            d[i] = vorhanden(w[i]) ? (w[i] - (live.MPBlock.Z[i] * steigung + abschnitt)) / teiler : LeerWert;
    } else if (messart == GMessart::Ref2 || messart == GMessart::Ref1 || messart == GMessart::RefOffset) {
        for (int i = 1; i <= n; ++i)
            d[i] = vorhanden(w[i]) ? (w[i] - g_RefWert(i, achse, live)) / teiler : LeerWert;
    } else {
        for (int i = 1; i <= n; ++i)
            d[i] = vorhanden(w[i]) ? w[i] / teiler : LeerWert;
    }
}

void g_BereichBerechnen(const MessKopf_G& kopf, const AchsDaten_G& achse, double& r, const MessKopf_G& live,
                        int massArt)
{
    const Bereich& b = achse.Bereich;
    // Modes 0 and 2 compute the range; every other mode returns the hand value unchanged.
    if (b.BereichModus != 0 && b.BereichModus != 2) {
        r = b.HandBereich;
        return;
    }
    const bool imperial = massArt != 0;
    // The starting value is 0.002 mm metric, or 0.01 mm expressed in mil (about 0.39) imperial.
    // Only a larger deviation raises it.
    r = imperial ? 0.01 / MilProMm : 0.002;

    const MPFeld w = Messwerte(achse.Werte, kopf.MPBlock.AnzMPs);
    const int n = SerienAnzahl(w[0]);
    double steigung = 0.0, abschnitt = 0.0;
    // The line is fitted only for Iso with at least one reading; in every other case slope and
    // intercept stay 0 and are not used.
    if (kopf.Messart == GMessart::Iso && n >= 1) {
        // The line is fitted over the given header's positions and evaluated
        // at the live positions; both are the same header in every caller.
        g_Ausgleichsgerade(achse, kopf, steigung, abschnitt);
    }
    for (int i = 1; i <= n; ++i) {
        if (!vorhanden(w[i]))
            continue;
        double dv;
        switch (kopf.Messart) {
        case GMessart::Iso:
            dv = std::fabs(w[i] - (g_MPPosition(live, i) * steigung + abschnitt));
            break;
        case GMessart::Ref2:
        case GMessart::Ref1:
        case GMessart::RefOffset:
            dv = std::fabs(w[i] - g_RefWert(i, achse, live));
            break;
        default:
            dv = std::fabs(w[i]);
            break;
        }
        if (imperial)
            dv /= MilProMm;
        if (dv > r)
            r = dv;
    }
    // Example in mode 2: the largest deviation is 0.003 and Gesamt is 0.010. Since 0.010 exceeds
    // 0.003, r becomes 0.005; with Gesamt 0.002, r stays 0.003.
    if (b.BereichModus == 2) {
        double t = achse.StatBlock_G.Gesamt;
        if (imperial)
            t /= MilProMm;
        // The whole tolerance is compared, half of it is taken: a half-range
        // may end below the largest deviation, as the diagrams have always shown.
        if (t > r)
            r = t / 2.0;
    }
}

void g_TeilstreckeAuswerten(const MPFeld& d, double abstand, StatBlock_G& toleranz, Integer& ok)
{
    ok = 0;
    toleranz.LokalStartMP = LeerWertInt;

    // The window width in MP steps is rounded half up. ProEinheit 100 mm with a spacing of 30 mm
    // gives floor(3.83) = 3, so windows span 4 MPs and LokalLaenge is 90 mm.
    const double q = std::floor(toleranz.ProEinheit / abstand + 0.5);
    // A zero, negative or undefined spacing gives no window at all.
    if (!(q >= 1.0) || q > std::numeric_limits<Integer>::max())
        return;
    const int w = static_cast<int>(q);
    const int n = SerienAnzahl(d[0]);
    // The window needs fewer steps than there are readings: 3 steps over 3 readings are refused.
    if (!(w < n))
        return;

    for (int i = 1; i <= n; ++i)
        if (d[i] == 32767.0)
            return;

    // From here ok is -1 and LokalMax restarts at 0, so the result depends only on this call.
    ok = -1;
    toleranz.LokalMax = 0.0;
    toleranz.LokalStartMP = 1;
    toleranz.LokalLaenge = w * abstand;
    // Each start i from 1 to n-w scans MPs i..i+w. Only a strictly larger spread replaces the
    // stored one, so the first window with the largest spread gives the start MP.
    for (int i = 1; i <= n - w; ++i) {
        double hoch = d[i];
        double tief = d[i];
        for (int j = i + 1; j <= i + w; ++j) {
            if (d[j] > hoch)
                hoch = d[j];
            else if (d[j] < tief)
                tief = d[j];
        }
        if (hoch - tief > toleranz.LokalMax) {
            toleranz.LokalMax = hoch - tief;
            toleranz.LokalStartMP = static_cast<Integer>(i);
        }
    }
}

bool g_MessungInit(const GerArbeit& arbeit, const QString& refMeth)
{
    MessKopf_G& kopf = *arbeit.kopf;
    AchsDaten_G& x = *arbeit.x;
    AchsDaten_G& y = *arbeit.y;
    MPFeld& disto = *arbeit.disto;
    MPBlock& mp = kopf.MPBlock;
    // Clamping before the division keeps n-1 at least 1 for the spacing. For example, AnzMPs 0
    // becomes 2 and the function returns false.
    const int n = std::clamp<int>(mp.AnzMPs, 2, MaxMPs);
    const bool unveraendert = n == mp.AnzMPs;
    mp.AnzMPs = static_cast<Integer>(n);

    // Each series count is set to n, and every slot up to MaxMPs is emptied, including the slots
    // past n.
    x.Werte[0] = n;
    y.Werte[0] = n;
    disto[0] = n;
    mp.ZOffset = LeerWert;
    for (int i = 1; i <= MaxMPs; ++i) {
        x.Werte[i] = LeerWert;
        y.Werte[i] = LeerWert;
        disto[i] = LeerWert;
    }
    // Example: Distanz 1000 mm over 11 MPs gives a spacing of 100 mm; the positions are set only
    // after this.
    mp.MPAbstand = mp.Distanz / (n - 1);
    gs_MPPositionenSetzen(kopf);

    kopf.REF1 = 1;
    // With "2", REF2 sits at n/2+1 (MP 6 for 11 MPs); otherwise it sits at the last MP. Blanks
    // around the setting are ignored.
    kopf.REF2 = static_cast<Integer>(refMeth.trimmed() == QLatin1String("2") ? n / 2 + 1 : n);
    kopf.OffsetMP = -1;
    mp.AktMP = 1;
    kopf.AnzeigeSchalter_G.x = 0;
    kopf.AnzeigeSchalter_G.s = 0;
    kopf.AnzeigeSchalter_G.R = 0;
    kopf.AnzeigeSchalter_G.t = 0;
    return unveraendert;
}

void g_PosAusDistanz(MessKopf_G& kopf, const MPFeld& disto)
{
    if (kopf.DistoPort.DistoON == 0)
        return;
    MPBlock& mp = kopf.MPBlock;
    const int n = std::clamp<int>(mp.AnzMPs, 1, MaxMPs);
    const double dz = disto[0];
    // The distance count is used only when it is a positive number (dz == dz rejects NaN); it is
    // truncated and capped at MaxMPs.
    const int m = (dz == dz && dz > 0.0) ? static_cast<int>(std::min(std::floor(dz), double(MaxMPs))) : 0;
    const double d1 = disto[1];
    // With a first reading, positions become relative to it and it is kept as ZOffset; Distanz is
    // updated only when MP n also has a reading. Example: readings 200, 300 and 400 give Z 0, 100
    // and 200.
    if (vorhanden(d1)) {
        if (vorhanden(disto[n]))
            mp.Distanz = disto[n] - d1;
        mp.ZOffset = d1;
        for (int i = 1; i <= m; ++i)
            if (vorhanden(disto[i]))
                mp.Z[i] = disto[i] - d1;
    } else {
        for (int i = 1; i <= m; ++i)
            if (vorhanden(disto[i]))
                mp.Z[i] = disto[i];
    }
}

} // namespace lunqar
