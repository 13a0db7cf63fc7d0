/*
 * Turns the raw readings of one axis of a line into deviations, the diagram half-range and the
 * local deviation, all in display units through p_Anzeige. p_AbweichungBerechnen and
 * p_BereichBerechnen make the same choice. When GerOderPar is -1 the line is evaluated by itself
 * according to Auswertung: 1 uses its own fit, 2 the end-point line, and any other value the raw
 * readings. Otherwise the line is evaluated relative to the reference line, with the direction
 * from p_RelativRichtung. Both count only the readings MesswertAnzahl reports and skip LeerWert
 * entries. p_TeilstreckeAuswerten works on the deviation array that p_AbweichungBerechnen fills,
 * so it must run after it.
 */
#include "parallelism/p_auswertung.h"

#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/statistik.h"
#include "parallelism/p_richtung.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

// LeerWert marks an MP without a reading; every loop below either skips such MPs or writes
// LeerWert for them.
bool gemessen(double v) { return v != LeerWert; }

// The line's own least-squares fit of its readings over the header's positions.
bool eigenerFit(const MessKopf_P& kopf, const MPFeld& werte, double& achsabschnitt, double& steigung)
{
    // Z is indexed from 1 like the readings; Regression returning 0 means no line could be fitted,
    // which is reported here as false.
    return Regression(kopf.MPBlock.Z, Messwerte(werte, kopf.MPBlock.AnzMPs), achsabschnitt, steigung) != 0;
}

// Number of readings of the axis (core/messwerte.h).
int messwerte(const MessKopf_P& kopf, const AchsDaten_P& achse)
{
    return MesswertAnzahl(achse.Werte, kopf.MPBlock.AnzMPs);
}

// Deviation of MP i of a line evaluated by itself, in mm.
double eigeneAbweichung(const MessKopf_P& kopf, const AchsDaten_P& achse, int i, bool fitOk,
                        double steigung, double achsabschnitt)
{
    const double w = achse.Werte[static_cast<std::size_t>(i)];
    // Auswertung 1 subtracts the fitted line at the MP's position, 2 subtracts the end-point line,
    // and any other value leaves the raw reading.
    switch (kopf.Auswertung) {
    case 1:
        (void)fitOk; // an invalid fit has slope and intercept 0: the raw value remains
        return w - (p_MPPosition(kopf, i) * steigung + achsabschnitt);
    case 2:
        return w - p_RefWert(kopf, i, achse);
    default:
        return w;
    }
}

} // namespace

// There are 0.0254 mm per mil, so 0.01 mm becomes about 0.394 mils; massArt 0 passes the value
// through unchanged.
double p_Anzeige(double mm, int massArt) { return massArt == 0 ? mm : mm / 0.0254; }

double p_MPPosition(const MessKopf_P& kopf, int i)
{
    // Negative indices and those past MaxMPs give 0; index 0 reads Z[0] as stored.
    if (i < 0 || i > MaxMPs)
        return 0.0;
    return kopf.MPBlock.Z[static_cast<std::size_t>(i)];
}

void p_MPPositionenSetzen(MessKopf_P& kopf)
{
    // With a spacing of 50 and four MPs the positions become 0, 50, 100 and 150; the clamp keeps
    // an out-of-range AnzMPs from writing past the array.
    const int n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
    for (int i = 1; i <= n; ++i)
        kopf.MPBlock.Z[static_cast<std::size_t>(i)] = (i - 1) * kopf.MPBlock.MPAbstand;
}

bool p_IstAequidistant(const MessKopf_P& kopf)
{
    const int n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
    // The comparison is exact, against the positions p_MPPositionenSetzen would write; a header
    // with no MPs counts as equidistant.
    bool ergebnis = true;
    for (int i = 1; i <= n; ++i) {
        if (kopf.MPBlock.Z[static_cast<std::size_t>(i)] != (i - 1) * kopf.MPBlock.MPAbstand)
            ergebnis = false;
    }
    return ergebnis;
}

void p_Regression(const MessKopf_P& kopf, const MPFeld& werte, Regression_P& fit)
{
    double a = 0.0;
    double b = 0.0;
    const bool ok = eigenerFit(kopf, werte, a, b);
    fit.Achsabschnitt = a;
    fit.Steigung = b;
    // -1 stands for valid, as in the other flags of the records.
    fit.Gueltig = ok ? -1 : 0;
}

double p_RefWert(const MessKopf_P& kopf, int i, const AchsDaten_P& achse)
{
    const int r1 = kopf.LinienKopf_P.ErsterMP;
    const int r2 = kopf.LinienKopf_P.LetzterMP;
    // Reference MPs outside 1..MaxMPs, or an i outside 0..MaxMPs, give 0, so a mode-2 deviation
    // then keeps the raw value.
    if (r1 < 1 || r1 > MaxMPs || r2 < 1 || r2 > MaxMPs || i < 0 || i > MaxMPs)
        return 0.0;
    const double w1 = Messwert(achse.Werte, kopf.MPBlock.AnzMPs, r1);
    const double w2 = Messwert(achse.Werte, kopf.MPBlock.AnzMPs, r2);
    if (!gemessen(w1) || !gemessen(w2))
        return 0.0;
    const double z1 = p_MPPosition(kopf, r1);
    const double z2 = p_MPPosition(kopf, r2);
    if (z2 == z1)
        return 0.0; // no line through two readings at one position
    return WertAufGerade(p_MPPosition(kopf, i), z1, w1, z2, w2);
}

void p_AbweichungBerechnen(const MessKopf_P& kopf, const AchsDaten_P& achse, AbwFeld& abw,
                           double& steigung, double& achsabschnitt, Integer& gueltig,
                           const QString& achsBuchstabe, int aktMessArt, int massArt)
{
    const int n = messwerte(kopf, achse);
    // abw[0] carries the reading count, which p_TeilstreckeAuswerten and the diagram read back
    // through SerienAnzahl.
    abw[0] = n;
    // Past the readings there is no deviation, whatever the MP count.
    std::fill(abw.begin() + 1 + n, abw.end(), LeerWert);
    gueltig = 0;

    // In the relative evaluation each deviation is the reading less the line's own intercept and
    // less position times the direction factor u; the slope of the own fit is reported but not
    // subtracted.
    if (kopf.AnzeigeSchalter_P.GerOderPar != -1) {
        double c = 0.0;
        double s = 0.0;
        gueltig = eigenerFit(kopf, achse.Werte, c, s) ? -1 : 0;
        achsabschnitt = c;
        steigung = s;
        const RelativRichtung r = p_RelativRichtung(aktMessArt, kopf.LinienKopf_P.LinienNr,
                                                    achsBuchstabe, kopf.WinkelDaten_P,
                                                    achse.Regression_P.Steigung);
        for (int i = 1; i <= n; ++i) {
            const double w = achse.Werte[static_cast<std::size_t>(i)];
            abw[static_cast<std::size_t>(i)] =
                gemessen(w) ? p_Anzeige((w - c) - p_MPPosition(kopf, i) * r.u, massArt) : LeerWert;
        }
        return;
    }

    double s = 0.0;
    double c = 0.0;
    bool fitOk = false;
    // Only the fitting mode writes slope and intercept; in mode 2 and raw mode the caller's values
    // stay as they were and gueltig stays 0.
    if (kopf.Auswertung == 1) {
        fitOk = eigenerFit(kopf, achse.Werte, c, s);
        steigung = s;
        achsabschnitt = c;
        gueltig = fitOk ? -1 : 0;
    }
    for (int i = 1; i <= n; ++i) {
        const double w = achse.Werte[static_cast<std::size_t>(i)];
        abw[static_cast<std::size_t>(i)] =
            gemessen(w) ? p_Anzeige(eigeneAbweichung(kopf, achse, i, fitOk, s, c), massArt) : LeerWert;
    }
}

void p_BereichBerechnen(const MessKopf_P& kopf, const AchsDaten_P& achse, double& bereich,
                        const QString& achsBuchstabe, int aktMessArt, int massArt)
{
    const Integer modus = achse.Bereich.BereichModus;
    // Modes other than 0 and 2 take the hand-set range unchanged.
    if (modus != 0 && modus != 2) {
        bereich = achse.Bereich.HandBereich;
        return;
    }
    // The range never falls below 0.002 mm, or 0.005 mm expressed in mils in the imperial system,
    // so a flat line still gets a non-zero scale.
    double r = massArt == 0 ? 0.002 : 0.005 / 0.0254;
    const int n = messwerte(kopf, achse);

    if (kopf.AnzeigeSchalter_P.GerOderPar == -1) {
        double s = 0.0;
        double c = 0.0;
        bool fitOk = false;
        if (kopf.Auswertung == 1)
            fitOk = eigenerFit(kopf, achse.Werte, c, s);
        for (int i = 1; i <= n; ++i) {
            const double w = achse.Werte[static_cast<std::size_t>(i)];
            if (!gemessen(w))
                continue;
            const double e = std::fabs(p_Anzeige(eigeneAbweichung(kopf, achse, i, fitOk, s, c), massArt));
            if (e > r)
                r = e;
        }
        if (modus == 2) {
            const double t = p_Anzeige(achse.StatBlock_P.TolWerte_P.Gesamt, massArt);
            if (t > r)
                r = t / 2.0;
        }
    } else {
        double c = 0.0;
        double s = 0.0;
        eigenerFit(kopf, achse.Werte, c, s);
        const RelativRichtung rr = p_RelativRichtung(aktMessArt, kopf.LinienKopf_P.LinienNr,
                                                     achsBuchstabe, kopf.WinkelDaten_P,
                                                     achse.Regression_P.Steigung);
        for (int i = 1; i <= n; ++i) {
            const double w = achse.Werte[static_cast<std::size_t>(i)];
            if (!gemessen(w))
                continue;
            // This is the same expression as the relative deviations of p_AbweichungBerechnen, so
            // the range encloses exactly what the diagram draws.
            const double e = std::fabs(p_Anzeige(w - c - p_MPPosition(kopf, i) * rr.u, massArt));
            if (e > r)
                r = e;
        }
    }
    bereich = r;
}

void p_TeilstreckeAuswerten(const AbwFeld& abw, double abstand, StatBlock_P& tol, Integer& ok)
{
    ok = 0;
    tol.LokalStartMP = LeerWertInt;
    // The window width in MP steps, rounded to the nearest whole: a reference length of 100 with a
    // spacing of 25 gives 4, so each window spans five MPs.
    const double breite = std::floor(tol.TolWerte_P.ProEinheit / abstand + 0.5);
    // A window that does not fit a 16-bit count (a spacing of 0, say) finds nothing.
    if (!std::isfinite(breite) || breite > 32767.0 || breite < -32768.0)
        return;
    const int b = static_cast<int>(breite);
    const int n = SerienAnzahl(abw[0]);
    // The series must hold more readings than the window is wide: with b 4 and n 5 exactly one
    // window, over MPs 1 to 5, is evaluated.
    if (!(b < n) || b < 1)
        return;
    // A single missing reading anywhere leaves ok at 0 and LokalStartMP at LeerWertInt.
    for (int i = 1; i <= n; ++i) {
        if (abw[static_cast<std::size_t>(i)] == LeerWert)
            return;
    }
    ok = -1;
    tol.LokalMax = 0.0;
    tol.LokalStartMP = 1;
    // The length is the rounded window times the spacing, 4 × 25 = 100 in the example, not
    // ProEinheit itself.
    tol.LokalLaenge = b * abstand;
    const int letzter = n - b;
    // With 10 readings and b 4 the windows start at MPs 1 to 6; a later window replaces the result
    // only with a strictly larger span, so ties keep the earliest start.
    for (int i = 1; i <= letzter; ++i) {
        double lo = abw[static_cast<std::size_t>(i)];
        double hi = lo;
        for (int k = i + 1; k <= i + b; ++k) {
            lo = std::min(lo, abw[static_cast<std::size_t>(k)]);
            hi = std::max(hi, abw[static_cast<std::size_t>(k)]);
        }
        if (hi - lo > tol.LokalMax) {
            tol.LokalMax = hi - lo;
            tol.LokalStartMP = static_cast<Integer>(i);
        }
    }
}

} // namespace lunqar
