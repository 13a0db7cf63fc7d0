/*
 * Keeps the point series of a position measurement and the X and Y statistics taken from them. A
 * point is appended at index count + 1, and the count is mirrored into element 0 of all four
 * series and into the run block's AnzPunkte. Sums, squared sums and extremes are kept relative to
 * each axis' Referenz, either point by point or recomputed from a series, and mean and sigma are
 * then taken from those sums. The forms without a PosArbeit run the same code on posArbeit().
 */
#include "position/position_reihe.h"

#include "core/binary_io.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lunqar {

namespace {

double wurzel(double v)
{
    return v > 0.0 ? std::sqrt(v) : 0.0;
}

// Stops at Integer's lowest value, so endless readings never wrap it round to a positive count.
void zaehleHerunter(MessAblauf_O& zaehler)
{
    // -1 means "no limit"; a countdown of 0 thus becomes -1 on the next reading.
    if (zaehler.Countdown != -1 && zaehler.Countdown > std::numeric_limits<Integer>::min())
        --zaehler.Countdown;
}

// Writes the count as a double into element 0 of all four series, which is where the disk form
// keeps it, so every series must hold at least one element.
void setzeAnzahl(const PosArbeit& a, int n)
{
    const double d = n;
    (*a.punkteX)[0] = d;
    (*a.punkteY)[0] = d;
    (*a.punkteZ)[0] = d;
    (*a.zeit)[0] = d;
}

// A count held to the points a series holds, so a damaged one never reads
// past its end.
int imReihe(std::span<const double> reihe, int anzahl)
{
    // Example: a series of 10 elements with a count of 50 gives 9, so the loops over 1..n stay in
    // bounds; an empty series gives 0.
    return reihe.empty() ? 0 : std::clamp<int>(anzahl, 0, static_cast<int>(reihe.size()) - 1);
}

} // namespace

int o_PunktAnzahl(const MessAblauf_O& ablauf)
{
    return std::clamp<int>(ablauf.AnzPunkte, 0, MaxPosPunkte);
}

void o_InitAchse(AchsDaten_O& achse)
{
    achse.Summe = 0.0;
    achse.SummeQ = 0.0;
    achse.Mittel = LeerWert;
    achse.Sigma = LeerWert;
    achse.Max = LeerWert;
    achse.Min = LeerWert;
}

void o_MesswerteLoeschen(const PosArbeit& a)
{
    MessKopf_O& kopf = *a.kopf;
    setzeAnzahl(a, 0);
    kopf.MessAblauf_O.AnzPunkte = 0;
    for (auto* reihe : {a.punkteX, a.punkteY, a.punkteZ, a.zeit})
        std::fill(reihe->begin() + 1, reihe->end(), LeerWert);
    o_InitAchse(*a.x);
    o_InitAchse(*a.y);
    kopf.MessAblauf_O.VorPunkt = 0;
    kopf.MessAblauf_O.AktPunkt = 0;
    kopf.AnzeigeSchalter_O.x = 0;
    kopf.AnzeigeSchalter_O.s = 0;
    kopf.AnzeigeSchalter_O.R = 0;
}

void o_AchseAddWert(AchsDaten_O& achse)
{
    const double d = achse.Wert - achse.Referenz;
    achse.Summe += d;
    achse.SummeQ += d * d;
    if (achse.Max == LeerWert || achse.Max <= d)
        achse.Max = d;
    if (achse.Min == LeerWert || achse.Min >= d)
        achse.Min = d;
}

PunktErgebnis o_AddMesspunkt(const PosArbeit& a, MessAblauf_O& zaehler, OleDatum zeit)
{
    zaehleHerunter(zaehler);
    if (zaehler.AnzPunkte >= MaxPosPunkte)
        return PunktErgebnis::ReiheVoll;
    // A negative stored count is treated as 0, so the first point lands at index 1; AnzPunkte 4
    // gives k = 5.
    const int k = std::max<int>(zaehler.AnzPunkte, 0) + 1;
    zaehler.AnzPunkte = static_cast<Integer>(k);
    o_AchseAddWert(*a.x);
    o_AchseAddWert(*a.y);
    (*a.punkteX)[k] = a.x->Wert;
    (*a.punkteY)[k] = a.y->Wert;
    (*a.punkteZ)[k] = a.z->Wert;
    (*a.zeit)[k] = zeit;
    setzeAnzahl(a, k);
    zaehler.VorPunkt = zaehler.AktPunkt;
    zaehler.AktPunkt = static_cast<Integer>(k);
    return PunktErgebnis::Gespeichert;
}

PunktErgebnis o_AddMesspunkt(const PosArbeit& a, MessAblauf_O& zaehler)
{
    return o_AddMesspunkt(a, zaehler, jetztOle());
}

PunktErgebnis o_ErsterMesspunkt(const PosArbeit& a, MessAblauf_O& zaehler)
{
    zaehleHerunter(zaehler);
    if (zaehler.AnzPunkte >= MaxPosPunkte)
        return PunktErgebnis::ReiheVoll;
    // Points stored past index 1 are not cleared; the count of 1 alone leaves them out of the
    // series.
    zaehler.AnzPunkte = 1;
    (*a.punkteX)[1] = a.x->Wert;
    (*a.punkteY)[1] = a.y->Wert;
    (*a.punkteZ)[1] = a.z->Wert;
    setzeAnzahl(a, 1);
    zaehler.VorPunkt = zaehler.AktPunkt;
    zaehler.AktPunkt = 1;
    return PunktErgebnis::Gespeichert;
}

void o_AchseBerechnen(std::span<const double> reihe, int anzahl, AchsDaten_O& achse)
{
    achse.Summe = 0.0;
    achse.SummeQ = 0.0;
    const int n = imReihe(reihe, anzahl);
    // With points, the first one seeds Max and Min so the loop needs no empty check; with none
    // both stay LeerWert and the sums stay 0.
    if (n > 0) {
        achse.Max = reihe[1] - achse.Referenz;
        achse.Min = achse.Max;
    } else {
        achse.Max = LeerWert;
        achse.Min = LeerWert;
    }
    for (int i = 1; i <= n; ++i) {
        const double d = reihe[static_cast<std::size_t>(i)] - achse.Referenz;
        achse.Summe += d;
        achse.SummeQ += d * d;
        if (d > achse.Max)
            achse.Max = d;
        if (d < achse.Min)
            achse.Min = d;
    }
}

void o_StatistikXY(const PosArbeit& a)
{
    const int n = o_PunktAnzahl(a.kopf->MessAblauf_O);
    o_AchseBerechnen(*a.punkteX, n, *a.x);
    o_AchseBerechnen(*a.punkteY, n, *a.y);
}

void o_BereichBerechnen(const AchsDaten_O& achse, std::span<const double> reihe, int anzahl, double& bereich)
{
    if (achse.HandModus != 0) {
        bereich = achse.Bereich;
        return;
    }
    // 0.002 is the smallest half-range returned, and LeerWert slots are skipped so an empty slot
    // never widens it.
    bereich = 0.002;
    const int n = imReihe(reihe, anzahl);
    for (int i = 1; i <= n; ++i) {
        const double v = reihe[static_cast<std::size_t>(i)];
        const double x = std::fabs(v - achse.Referenz);
        if (x > bereich && v != LeerWert)
            bereich = x;
    }
}

double o_Mittelwert(const AchsDaten_O& achse, int anzPunkte, bool& ok)
{
    if (anzPunkte <= 0) {
        ok = false;
        return LeerWert;
    }
    ok = true;
    return achse.Summe / anzPunkte;
}

double o_Sigma(const AchsDaten_O& achse, int anzPunkte, bool& ok)
{
    const double n = anzPunkte;
    if (n < 2.0) {
        ok = false;
        return LeerWert;
    }
    // Sample variance from the sums, (n·SummeQ − Summe²)/(n(n−1)). Example: deviations 1 and 3
    // give n = 2, Summe = 4, SummeQ = 10, so (20 − 16)/2 = 2 and sigma ≈ 1.414; a numerator pushed
    // just below zero by rounding comes out as 0 through wurzel.
    const double v = (n * achse.SummeQ - achse.Summe * achse.Summe) / (n * (n - 1.0));
    ok = true;
    return wurzel(v);
}

double o_Mittelwert(const PosArbeit& a, const AchsDaten_O& achse, bool& ok)
{
    // Takes AnzPunkte from the header as stored, while o_StatistikXY clamps it through
    // o_PunktAnzahl.
    return o_Mittelwert(achse, a.kopf->MessAblauf_O.AnzPunkte, ok);
}

double o_Sigma(const PosArbeit& a, const AchsDaten_O& achse, bool& ok)
{
    return o_Sigma(achse, a.kopf->MessAblauf_O.AnzPunkte, ok);
}

void o_MesswerteLoeschen()
{
    o_MesswerteLoeschen(posArbeit());
}

PunktErgebnis o_AddMesspunkt(MessAblauf_O& zaehler)
{
    return o_AddMesspunkt(posArbeit(), zaehler);
}

PunktErgebnis o_ErsterMesspunkt(MessAblauf_O& zaehler)
{
    return o_ErsterMesspunkt(posArbeit(), zaehler);
}

void o_StatistikXY()
{
    o_StatistikXY(posArbeit());
}

double o_Mittelwert(const AchsDaten_O& achse, bool& ok)
{
    return o_Mittelwert(posArbeit(), achse, ok);
}

double o_Sigma(const AchsDaten_O& achse, bool& ok)
{
    return o_Sigma(posArbeit(), achse, ok);
}

bool o_ReiheVoll(const PosArbeit& a)
{
    return a.kopf->MessAblauf_O.AnzPunkte >= MaxPosPunkte;
}

} // namespace lunqar
