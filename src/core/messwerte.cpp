/*
 * Reads and writes the readings of an MPFeld through its element 0, holding both the count and the
 * MP line to 0..MaxMPs so that indices stay inside the array, and marking places without a reading
 * with LeerWert.
 */
#include "core/messwerte.h"

#include "core/leerwert.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

int SerienAnzahl(double element0, int hoechstens)
{
    // The negated test also rejects NaN; taking the minimum before rounding keeps huge counts from
    // overflowing the int, and nearbyint in the default rounding mode turns 2.5 into 2 and 3.5
    // into 4.
    if (!(element0 >= 0.0) || hoechstens <= 0) // NaN too
        return 0;
    return static_cast<int>(std::nearbyint(std::min(element0, static_cast<double>(hoechstens)))); // halves to even
}

int MesswertAnzahl(const MPFeld& werte, int anzMPs)
{
    return std::min(SerienAnzahl(werte[0]), std::clamp(anzMPs, 0, MaxMPs));
}

bool MesswerteUeberLinie(const MPFeld& werte, int anzMPs)
{
    const int n = SerienAnzahl(werte[0]);
    for (int i = std::clamp(anzMPs, 0, MaxMPs) + 1; i <= n; ++i)
        if (!istLeer(werte[static_cast<std::size_t>(i)]))
            return true;
    return false;
}

double Messwert(const MPFeld& werte, int anzMPs, int i)
{
    if (i < 1 || i > MesswertAnzahl(werte, anzMPs))
        return LeerWert;
    return werte[static_cast<std::size_t>(i)];
}

MPFeld Messwerte(const MPFeld& werte, int anzMPs)
{
    const int n = MesswertAnzahl(werte, anzMPs);
    MPFeld m;
    m.fill(LeerWert);
    m[0] = n;
    std::copy(werte.begin() + 1, werte.begin() + 1 + n, m.begin() + 1);
    return m;
}

void MesswerteAufLinie(MPFeld& werte, int alt, int neu)
{
    neu = std::clamp(neu, 0, MaxMPs);
    const int n = MesswertAnzahl(werte, alt);
    if (neu <= n)
        return;
    std::fill(werte.begin() + 1 + n, werte.begin() + 1 + neu, LeerWert);
    // A count that reaches past the new line already (a file's) stays.
    if (SerienAnzahl(werte[0]) < neu)
        werte[0] = neu;
}

void MesswertSetzen(MPFeld& werte, int anzMPs, int i, double v)
{
    const int linie = std::clamp(anzMPs, 0, MaxMPs);
    if (i < 1 || i > linie)
        return;
    // Count 3 on a 10-MP line and i = 7: places 4 to 10 become LeerWert and the count becomes 10
    // before v goes into place 7.
    if (i > MesswertAnzahl(werte, linie))
        MesswerteAufLinie(werte, linie, linie);
    werte[static_cast<std::size_t>(i)] = v;
}

} // namespace lunqar
