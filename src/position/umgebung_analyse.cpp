/*
 * Computes the environment analysis without widgets: the run clock, the accuracy curves, the
 * slider range and readout, the offset text, and the settings that are written at the end.
 * u_LaufStarten starts a run, u_LaufTakt advances it with the current time in seconds, and
 * u_LaufBeenden closes it and fixes its length. The number of readings and the sigmas feed
 * u_KurvenBerechnen. u_SliderBereich bounds the slider, and u_SliderWerte turns a slider position
 * into time and accuracy values. u_WerteSpeichern writes those values for straightness,
 * parallelism and squareness in one ProfileSchreiben call.
 */
#include "position/umgebung_analyse.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/profile.h"
#include "core/studentt.h"
#include "position/position_anzeige.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

// The same setting of straightness, parallelism and squareness, in this order.
struct Dreifach {
    const Einstellung& g;
    const Einstellung& p;
};

// Three entries with the same value, each under its setting's key: the straightness section (art
// −1) through g, then the parallelism and squareness sections through p.
void inAlle(std::vector<ProfilEintrag>& werte, const Dreifach& d, const QString& wert)
{
    for (const auto& [e, art] : {std::pair{&d.g, -1}, {&d.p, int(MessArt::Parallelitaet)},
                                 {&d.p, int(MessArt::Rechtwinkligkeit)}})
        werte.push_back({e->sektionFuer(art), QString::fromLatin1(e->schluessel), wert});
}

// The value as the panel shows it with four decimals, read back as a number.
double vierStellen(double v)
{
    // Rounds to four decimals: 0.012345 becomes 123.45, then 123, then 0.0123.
    return std::round(v * 1e4) / 1e4;
}

} // namespace

void u_LaufStarten(ULauf& lauf, double jetzt)
{
    // Every field is reset first, so gespeichert, zeit and beendet of an earlier run do not carry
    // over.
    lauf = ULauf();
    lauf.laeuft = true;
    lauf.ende = jetzt + ULaufSekunden;
}

UTakt u_LaufTakt(ULauf& lauf, double jetzt)
{
    UTakt t;
    if (!lauf.laeuft) {
        t.fertig = true;
        return t;
    }
    // Progress is ULaufSekunden − floor(rest), bounded to 0..ULaufSekunden: with 10.4 seconds left
    // it is ULaufSekunden − 10.
    const double rest = lauf.ende - jetzt;
    if (rest > 0) {
        t.fortschritt = std::clamp(ULaufSekunden - int(std::floor(rest)), 0, ULaufSekunden);
        return t;
    }
    u_LaufBeenden(lauf, jetzt);
    t.fertig = true;
    t.fortschritt = ULaufSekunden;
    return t;
}

void u_LaufBeenden(ULauf& lauf, double jetzt)
{
    // Only a running run ends, so a second call keeps the first length and the beendet flag.
    if (!lauf.laeuft)
        return;
    lauf.laeuft = false;
    lauf.beendet = true;
    // Whole seconds run, plus one: 32 when the end was passed by less than a
    // second, fewer when a full series cut the run short.
    lauf.zeit = std::max(1.0, double(ULaufSekunden) - std::floor(lauf.ende - jetzt));
}

UKurven u_KurvenBerechnen(int n, double sigmaX, double sigmaY, int betaProzent)
{
    UKurven k;
    // A sigma counts only when it is finite, not negative, and not the LeerWert marker.
    auto definiert = [](double s) { return std::isfinite(s) && s >= 0 && s != LeerWert; };
    if (n < 3 || !definiert(sigmaX) || !definiert(sigmaY))
        return k;
    k.n = n;
    // Holds 2n+1 values. Index 0 is unused, 1..n fall from max toward the value for n readings,
    // and n+1..2n continue linearly down to UBoden.
    k.fx.assign(size_t(2 * n + 1), 0.0);
    k.fy.assign(size_t(2 * n + 1), 0.0);
    // t·σ/√n falls with n: its largest value is the one for 6 readings, the
    // first the curves take; below 6 readings there is none (all at the floor).
    double fx = 0, fy = 0;
    if (n >= 6) {
        const double t6 = StudentT(5, betaProzent) / std::sqrt(6.0);
        k.maxX = t6 * sigmaX;
        k.maxY = t6 * sigmaY;
        const double tn = StudentT(n - 1, betaProzent) / std::sqrt(double(n));
        fx = tn * sigmaX;
        fy = tn * sigmaY;
    }
    // The value at i is max − (i−1)·g, so index n gets f + g, not f itself. With maxX 0.010, fx
    // 0.005 and n 10, g is 0.0005, fx[1] is 0.010 and fx[10] is 0.0055. For n below 6, max and f
    // are 0 and every value is UBoden.
    const double gx = (k.maxX - fx) / n;
    const double gy = (k.maxY - fy) / n;
    for (int i = 1; i <= n; ++i) {
        k.fx[size_t(i)] = std::max(k.maxX - (i - 1) * gx, UBoden);
        k.fy[size_t(i)] = std::max(k.maxY - (i - 1) * gy, UBoden);
    }
    const double endeX = k.fx[size_t(n)];
    const double endeY = k.fy[size_t(n)];
    // The second half falls in n equal steps from the value at n, so index 2n lands exactly on
    // UBoden.
    const double hx = (endeX - UBoden) / n;
    const double hy = (endeY - UBoden) / n;
    for (int i = n + 1; i <= 2 * n; ++i) {
        const double vx = endeX - (i - n) * hx;
        const double vy = endeY - (i - n) * hy;
        k.fx[size_t(i)] = vx > UBoden ? vx : UBoden;
        k.fy[size_t(i)] = vy > UBoden ? vy : UBoden;
    }
    return k;
}

USlider u_SliderBereich(int n, double messZeitMin)
{
    USlider s;
    if (n < 1)
        return s;
    // The slider reaches 1.8 times the readings, at least 1, so n = 20 gives a maximum of 36.
    s.max = std::max(1, int(std::floor(n * 1.8)));
    const double m = std::isfinite(messZeitMin) ? messZeitMin : 0.0;
    // The minimum is the readings that fit into the minimum measuring time at the run's rate,
    // floor(n·m/ULaufSekunden), kept within 1..max. The start position is n within that range.
    const double min = std::floor(n * m / ULaufSekunden);
    s.min = int(std::clamp(min, 1.0, double(s.max)));
    s.pos = std::clamp(n, s.min, s.max);
    return s;
}

UWerte u_SliderWerte(const UKurven& k, int p, double zeit, int massArt, int nk)
{
    UWerte w;
    const QString fmt = ZahlFormat(nk);
    if (k.leer()) {
        w.tText = QStringLiteral("00 s");
        w.fxText = w.fyText = Format(0.0, fmt);
        return w;
    }
    const int n = k.n;
    p = std::clamp(p, 1, 2 * n);
    // d is the seconds per reading. With a run of 32 seconds and 62 readings, d is 0.5, so
    // position 62 reads 31 s.
    const double d = (zeit - 1.0) / n;
    const double t = std::floor(p * d);
    w.t = std::isfinite(t) ? int(std::clamp(t, 0.0, 99999.0)) : 0;
    w.tText = QStringLiteral("%1 s").arg(w.t, 2, 10, QLatin1Char('0'));
    // Fewer readings than seconds: the run says nothing about the accuracy.
    w.speicherbar = d <= 1.0;
    if (w.speicherbar) {
        w.fxMm = k.fx[size_t(p)];
        w.fyMm = k.fy[size_t(p)];
    }
    // The curves are in millimetres and are divided by 0.0254 for display when massArt is nonzero.
    const double einheit = massArt != 0 ? 0.0254 : 1.0;
    w.fxText = Format(w.fxMm / einheit, fmt);
    w.fyText = Format(w.fyMm / einheit, fmt);
    return w;
}

QString u_OffsetText(const PosArbeit& a, bool an)
{
    // Placeholder dashes when the offset is off; otherwise the offset point and both zero points
    // with three decimals.
    if (!an)
        return QStringLiteral("--- / -.--- / -.--- ");
    return Format(a.kopf->AnzeigeSchalter_O.OffsetPunkt, QStringLiteral("0")) + QStringLiteral(" / ")
           + Format(a.x->Referenz, QStringLiteral("0.000")) + QStringLiteral(" / ")
           + Format(a.y->Referenz, QStringLiteral("0.000"));
}

// The largest of the three minimum measuring times, each rounded and bounded to 0..99. A
// non-finite setting counts as 0.
int u_MessZeitMin()
{
    int m = 0;
    bool erste = true;
    for (const double v : {einstellungZahl(E::G::MessZeitMin), einstellungZahl(E::P::MessZeitMin, MessArt::Parallelitaet),
                           einstellungZahl(E::P::MessZeitMin, MessArt::Rechtwinkligkeit)}) {
        const int z = std::isfinite(v) ? int(std::clamp(std::nearbyint(v), 0.0, 99.0)) : 0;
        if (erste || z > m)
            m = z;
        erste = false;
    }
    return m;
}

bool u_WerteSpeichern(const UWerte& w, bool beta95)
{
    // The 21 values of the three kinds in one write.
    std::vector<ProfilEintrag> werte;
    inAlle(werte, {E::G::AutoAdapt, E::P::AutoAdapt}, QStringLiteral("-1"));
    // Each accuracy is first rounded as the panel shows it, and is never stored below UBoden.
    inAlle(werte, {E::G::X_Genauigkeit, E::P::X_Genauigkeit}, o_ZahlText(std::max(vierStellen(w.fxMm), UBoden)));
    inAlle(werte, {E::G::Y_Genauigkeit, E::P::Y_Genauigkeit}, o_ZahlText(std::max(vierStellen(w.fyMm), UBoden)));
    inAlle(werte, {E::G::Beta5, E::P::Beta5}, WahrText(beta95));
    inAlle(werte, {E::G::Beta1, E::P::Beta1}, WahrText(!beta95));
    const int m = u_MessZeitMin();
    inAlle(werte, {E::G::MessZeitMin, E::P::MessZeitMin}, Str(m));
    // The slider's time text is stored as the maximum when it is at least the minimum; otherwise
    // the minimum itself is stored. The result of ProfileSchreiben is returned.
    inAlle(werte, {E::G::MessZeitMax, E::P::MessZeitMax}, w.t >= m ? w.tText : Str(m));
    return ProfileSchreiben(werte);
}

} // namespace lunqar
