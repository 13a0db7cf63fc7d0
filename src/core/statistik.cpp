/*
 * Computes the statistics declared in the header over series and sets of series. Each result comes
 * from Summen (count, sum, sum of squares) or from minMaxSchritt. First, laengeAus bounds the
 * point count a series claims and satzAnzahl bounds the series count, so no index passes an
 * array's end. The min/max functions first look for a starting value and report ok = false when
 * there is none; the set versions share that walk in startFehlt. No state is kept between calls.
 */
#include "core/statistik.h"

#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/studentt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lunqar {

namespace {

// The count of element 0 (core/messwerte.h), within what the array holds:
// an MP series holds 251 points, a position series 29,999.
int laengeAus(double n0, std::size_t groesse)
{
    // An empty array has no element 0 to read a count from, and groesse - 1 below would wrap
    // around.
    if (groesse == 0)
        return 0;
    return SerienAnzahl(n0, static_cast<int>(std::min<std::size_t>(groesse - 1, std::numeric_limits<int>::max())));
}

// Number of series of the set actually usable.
int satzAnzahl(ReihenSatz satz, int m)
{
    if (satz.empty())
        return 0;
    // Index 0 is unused, so a set of 5 arrays holds at most 4 series: m = 10 gives 4, m = -1 gives
    // 0.
    return std::clamp(m, 0, static_cast<int>(satz.size()) - 1);
}

int satzLaenge(const MPFeld& reihe)
{
    return laengeAus(reihe[0], reihe.size());
}

double punktWert(const MPFeld& reihe, int k)
{
    // A point beyond this series' array counts as missing: the sums skip it and MinMaxPunkt clears
    // ok.
    if (k < 0 || k >= static_cast<int>(reihe.size()))
        return LeerWert;
    return reihe[static_cast<std::size_t>(k)];
}

// Sums over every value of the first m series of a set.
Summen satzSummen(ReihenSatz satz, int m)
{
    Summen sum;
    for (int j = 1; j <= m; ++j) {
        const MPFeld& r = satz[static_cast<std::size_t>(j)];
        const int len = satzLaenge(r);
        for (int i = 1; i <= len; ++i)
            sum.add(r[static_cast<std::size_t>(i)]);
    }
    return sum;
}

// Sums over point k of the first m series of a set.
Summen punktSummen(ReihenSatz satz, int m, int k)
{
    Summen sum;
    for (int j = 1; j <= m; ++j)
        sum.add(punktWert(satz[static_cast<std::size_t>(j)], k));
    return sum;
}

Summen reihenSummen(Reihe r)
{
    Summen sum;
    const int n = ReihenLaenge(r);
    for (int i = 1; i <= n; ++i)
        sum.add(r[static_cast<std::size_t>(i)]);
    return sum;
}

void minMaxSchritt(double v, double& min, double& max)
{
    if (v < min)
        min = v;
    else if (v > max)
        max = v;
}

// The start-index walk shared by MinMaxAlle and MinMaxPunkt: true when no
// usable start exists.
bool startFehlt(ReihenSatz satz, int m)
{
    // i only grows across the series and is not reset for each one; when a series is used up, i is
    // set to its length + 1. With m = 0 neither loop runs and the result is false.
    int i = 1;
    for (int j = 1; j <= m; ++j) {
        const MPFeld& r = satz[static_cast<std::size_t>(j)];
        const int len = satzLaenge(r);
        while (i <= len && r[static_cast<std::size_t>(i)] == LeerWert)
            ++i;
        if (i > len)
            i = len + 1;
    }
    for (int j = 1; j <= m; ++j)
        if (i > satzLaenge(satz[static_cast<std::size_t>(j)]))
            return true;
    return false;
}

} // namespace

void Summen::add(double v)
{
    if (v != LeerWert) {
        c += 1;
        sx += v;
        sxx += v * v;
    }
}

double Summen::mittel(bool& ok) const
{
    ok = c != 0;
    return ok ? sx / c : LeerWert;
}

double Summen::sigma(bool& ok) const
{
    ok = c >= 2;
    // Sample standard deviation. For the values 1 and 3: c = 2, sx = 4, sxx = 10, (20 - 16) / (2 *
    // 1) = 2, result sqrt 2 ≈ 1.414.
    return ok ? Wurzel((c * sxx - sx * sx) / (c * (c - 1))) : LeerWert;
}

int ReihenLaenge(Reihe r)
{
    if (r.empty())
        return 0;
    return laengeAus(r[0], r.size());
}

void MinMax(Reihe r, double& min, double& max, bool& ok)
{
    ok = true;
    const int n = ReihenLaenge(r);
    int i = 1;
    while (i <= n && r[static_cast<std::size_t>(i)] == LeerWert)
        ++i;
    if (i > n) {
        min = max = LeerWert;
        ok = false;
        return;
    }
    min = max = r[static_cast<std::size_t>(i)];
    for (++i; i <= n; ++i) {
        const double v = r[static_cast<std::size_t>(i)];
        if (v != LeerWert)
            minMaxSchritt(v, min, max);
    }
}

double Mittelwert(Reihe r, bool& ok)
{
    ok = true;
    return reihenSummen(r).mittel(ok);
}

double Sigma(Reihe r, bool& ok)
{
    ok = true;
    return reihenSummen(r).sigma(ok);
}

bool Regression(Reihe x, Reihe y, double& achsabschnitt, double& steigung)
{
    const int n = ReihenLaenge(y);
    double c = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
    bool alleGleich = true;
    double erstesX = 0;
    for (int i = 1; i <= n; ++i) {
        const double yi = y[static_cast<std::size_t>(i)];
        // A point whose index lies past the x array is skipped like a missing y.
        if (yi == LeerWert || static_cast<std::size_t>(i) >= x.size())
            continue;
        const double xi = x[static_cast<std::size_t>(i)];
        if (c == 0)
            erstesX = xi;
        else if (xi != erstesX)
            alleGleich = false;
        c += 1;
        sx += xi;
        sy += yi;
        sxy += xi * yi;
        sxx += xi * xi;
    }
    // With c = 0 this is 0/0, NaN, which the test below rejects along with c < 2. For (1,2),
    // (2,4), (3,6): sxx 14, sx 6, c 3, nenner 2, steigung (28 - 24) / 2 = 2, achsabschnitt 4 - 2 *
    // 2 = 0.
    const double nenner = sxx - sx * sx / c;
    // Every used x the same: there is no line through them (a vertical one).
    if (c < 2 || alleGleich || nenner == 0.0 || !std::isfinite(nenner)) {
        achsabschnitt = steigung = 0.0;
        return false;
    }
    steigung = (sxy - sx * sy / c) / nenner;
    achsabschnitt = sy / c - steigung * sx / c;
    return true;
}

void MinMaxAlle(ReihenSatz satz, double& min, double& max, bool& ok, int m)
{
    ok = true;
    m = satzAnzahl(satz, m);
    // With m = 0, startFehlt returns false, so an empty set gives min = max = 0 with ok true.
    if (startFehlt(satz, m)) {
        min = max = LeerWert;
        ok = false;
        return;
    }
    // Both start at 0 so that the diagrams always include the zero line.
    min = max = 0.0;
    for (int j = 1; j <= m; ++j) {
        const MPFeld& r = satz[static_cast<std::size_t>(j)];
        const int len = satzLaenge(r);
        for (int i = 1; i <= len; ++i) {
            const double v = r[static_cast<std::size_t>(i)];
            if (v != LeerWert)
                minMaxSchritt(v, min, max);
        }
    }
}

double MittelwertAlle(ReihenSatz satz, bool& ok, int m)
{
    ok = true;
    return satzSummen(satz, satzAnzahl(satz, m)).mittel(ok);
}

double SigmaAlle(ReihenSatz satz, bool& ok, int m)
{
    ok = true;
    return satzSummen(satz, satzAnzahl(satz, m)).sigma(ok);
}

double MittelwertPunkt(ReihenSatz satz, bool& ok, int m, int k)
{
    ok = true;
    return punktSummen(satz, satzAnzahl(satz, m), k).mittel(ok);
}

void MinMaxPunkt(ReihenSatz satz, double& min, double& max, bool& ok, int m, int k)
{
    ok = true;
    m = satzAnzahl(satz, m);
    if (m < 1 || startFehlt(satz, m)) {
        min = max = LeerWert;
        ok = false;
        return;
    }
    // Seeded from series 1, which the loop visits again: an equal value leaves the bounds
    // unchanged, and a missing one there clears ok.
    min = max = punktWert(satz[1], k);
    for (int j = 1; j <= m; ++j) {
        const double v = punktWert(satz[static_cast<std::size_t>(j)], k);
        if (v == LeerWert) {
            ok = false;
            continue;
        }
        minMaxSchritt(v, min, max);
    }
}

double SigmaPunkt(ReihenSatz satz, bool& ok, int m, int k)
{
    ok = true;
    const Summen sum = punktSummen(satz, satzAnzahl(satz, m), k);
    // Three defined values are the least accepted here, one more than Summen::sigma asks.
    if (sum.c < 3) {
        ok = false;
        return LeerWert;
    }
    const double v = sum.c * sum.sxx - sum.sx * sum.sx;
    // Equal values give v = 0, or a rounding result just below it, and a spread of 0.
    return v > 0 ? Wurzel(v / (sum.c * (sum.c - 1))) : 0.0;
}

double WertAufGerade(double z, double z1, double w1, double z2, double w2)
{
    // The line through (0, 1) and (10, 3) at z = 5 gives 1 + 5 * 2 / 10 = 2; a z outside z1..z2
    // extrapolates.
    return w1 + (z - z1) * (w2 - w1) / (z2 - z1);
}

} // namespace lunqar
