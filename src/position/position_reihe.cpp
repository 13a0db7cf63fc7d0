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

void zaehleHerunter(MessAblauf_O& zaehler)
{
    // -1 means "no limit"; a countdown of 0 thus becomes -1 on the next reading.
    if (zaehler.Countdown != -1 && zaehler.Countdown > std::numeric_limits<Integer>::min())
        --zaehler.Countdown;
}

void setzeAnzahl(SharedRecords& r, int n)
{
    const double d = n;
    r.PosPunkteX[0] = d;
    r.PosPunkteY[0] = d;
    r.PosPunkteZ[0] = d;
    r.PosZeit[0] = d;
}

} // namespace

int o_PunktAnzahl(std::span<const double> reihe)
{
    if (reihe.empty())
        return 0;
    const double v = reihe[0];
    if (!(v > 0.0)) // also NaN
        return 0;
    const double grenze = static_cast<double>(reihe.size() - 1);
    return static_cast<int>(std::nearbyint(std::min(v, grenze)));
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

void o_MesswerteLoeschen(SharedRecords& r)
{
    setzeAnzahl(r, 0);
    r.PosKopf.MessAblauf_O.AnzPunkte = 0;
    for (auto* reihe : {&r.PosPunkteX, &r.PosPunkteY, &r.PosPunkteZ, &r.PosZeit})
        std::fill(reihe->begin() + 1, reihe->end(), LeerWert);
    o_InitAchse(r.PosX);
    o_InitAchse(r.PosY);
    r.PosKopf.MessAblauf_O.VorPunkt = 0;
    r.PosKopf.MessAblauf_O.AktPunkt = 0;
    r.PosKopf.AnzeigeSchalter_O.x = 0;
    r.PosKopf.AnzeigeSchalter_O.s = 0;
    r.PosKopf.AnzeigeSchalter_O.R = 0;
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

PunktErgebnis o_AddMesspunkt(SharedRecords& r, MessAblauf_O& zaehler, OleDatum zeit)
{
    zaehleHerunter(zaehler);
    if (zaehler.AnzPunkte >= MaxPosPunkte)
        return PunktErgebnis::ReiheVoll;
    const int k = std::max<int>(zaehler.AnzPunkte, 0) + 1;
    zaehler.AnzPunkte = static_cast<Integer>(k);
    o_AchseAddWert(r.PosX);
    o_AchseAddWert(r.PosY);
    r.PosPunkteX[k] = r.PosX.Wert;
    r.PosPunkteY[k] = r.PosY.Wert;
    r.PosPunkteZ[k] = r.PosZ.Wert;
    r.PosZeit[k] = zeit;
    setzeAnzahl(r, k);
    zaehler.VorPunkt = zaehler.AktPunkt;
    zaehler.AktPunkt = static_cast<Integer>(k);
    return PunktErgebnis::Gespeichert;
}

PunktErgebnis o_AddMesspunkt(SharedRecords& r, MessAblauf_O& zaehler)
{
    return o_AddMesspunkt(r, zaehler, jetztOle());
}

PunktErgebnis o_ErsterMesspunkt(SharedRecords& r, MessAblauf_O& zaehler)
{
    zaehleHerunter(zaehler);
    if (zaehler.AnzPunkte >= MaxPosPunkte)
        return PunktErgebnis::ReiheVoll;
    zaehler.AnzPunkte = 1;
    r.PosPunkteX[1] = r.PosX.Wert;
    r.PosPunkteY[1] = r.PosY.Wert;
    r.PosPunkteZ[1] = r.PosZ.Wert;
    setzeAnzahl(r, 1);
    zaehler.VorPunkt = zaehler.AktPunkt;
    zaehler.AktPunkt = 1;
    return PunktErgebnis::Gespeichert;
}

void o_AchseBerechnen(std::span<const double> reihe, AchsDaten_O& achse)
{
    achse.Summe = 0.0;
    achse.SummeQ = 0.0;
    const int n = o_PunktAnzahl(reihe);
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

void o_StatistikXY(SharedRecords& r)
{
    o_AchseBerechnen(r.PosPunkteX, r.PosX);
    o_AchseBerechnen(r.PosPunkteY, r.PosY);
}

void o_BereichBerechnen(const AchsDaten_O& achse, std::span<const double> reihe, double& bereich)
{
    if (achse.HandModus != 0) {
        bereich = achse.Bereich;
        return;
    }
    bereich = 0.002;
    const int n = o_PunktAnzahl(reihe);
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
    const double v = (n * achse.SummeQ - achse.Summe * achse.Summe) / (n * (n - 1.0));
    ok = true;
    return wurzel(v);
}

double o_Mittelwert(const SharedRecords& r, const AchsDaten_O& achse, bool& ok)
{
    return o_Mittelwert(achse, r.PosKopf.MessAblauf_O.AnzPunkte, ok);
}

double o_Sigma(const SharedRecords& r, const AchsDaten_O& achse, bool& ok)
{
    return o_Sigma(achse, r.PosKopf.MessAblauf_O.AnzPunkte, ok);
}

void o_MesswerteLoeschen()
{
    o_MesswerteLoeschen(app().records);
}

PunktErgebnis o_AddMesspunkt(MessAblauf_O& zaehler)
{
    return o_AddMesspunkt(app().records, zaehler);
}

PunktErgebnis o_ErsterMesspunkt(MessAblauf_O& zaehler)
{
    return o_ErsterMesspunkt(app().records, zaehler);
}

void o_StatistikXY()
{
    o_StatistikXY(app().records);
}

double o_Mittelwert(const AchsDaten_O& achse, bool& ok)
{
    return o_Mittelwert(app().records, achse, ok);
}

double o_Sigma(const AchsDaten_O& achse, bool& ok)
{
    return o_Sigma(app().records, achse, ok);
}

bool o_ReiheVoll(const SharedRecords& r)
{
    return r.PosKopf.MessAblauf_O.AnzPunkte >= MaxPosPunkte;
}

} // namespace lunqar
