/*
 * Turns presses, drags, releases and arrow keys into changes of the MP positions in an MPBlock,
 * with ZMausStatus carrying what lasts between calls: the reach, the held MP and whether one is
 * held (Aktiv -1). A press sets the reach and, with editing on, holds an MP; drags and keys then
 * move that MP's Z, and a release clears Aktiv. A key passes its target through the drag, so both
 * obey the same limits.
 */
#include "core/z_maus.h"

#include "core/formate.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

// A count outside 0..MaxMPs is clamped, so the loops below never run past MaxMPs.
int mpAnzahl(const MPBlock& mp)
{
    return std::clamp<int>(mp.AnzMPs, 0, MaxMPs);
}

// An index outside 0..MaxMPs reads the entry at the nearer end instead.
double z(const MPBlock& mp, int i)
{
    return mp.Z[static_cast<std::size_t>(std::clamp(i, 0, MaxMPs))];
}

} // namespace

ZMausDruck ZMausDruecken(ZMausStatus& zm, const MPBlock& mp, bool editieren, double x)
{
    ZMausDruck e;
    const int n = mpAnzahl(mp);
    // Distanz 1000 mm gives a reach of 5 mm either side of the pointer.
    zm.Fangweite = mp.Distanz / 200;
    for (int i = 1; i <= n; ++i)
        if (std::abs(x - z(mp, i)) < zm.Fangweite)
            e.waehle = i;
    if (!editieren)
        return e;
    zm.Aktiv = 0;
    zm.Fangweite = mp.Distanz / 200;
    // Starting at 2 means MP 1 is never held; a later match overwrites an earlier one, so the
    // highest MP within reach wins.
    for (int i = 2; i <= n; ++i) {
        if (std::abs(x - z(mp, i)) < zm.Fangweite) {
            zm.MP = static_cast<Integer>(i);
            zm.ZAlt = z(mp, i);
            zm.Aktiv = -1;
            e.gehalten = true;
        }
    }
    return e;
}

bool ZMausZiehen(ZMausStatus& zm, MPBlock& mp, bool editieren, int knopf, float x)
{
    if (!editieren || knopf != 1 || zm.Aktiv != -1)
        return false;
    const int n = mpAnzahl(mp);
    const int i = zm.MP;
    if (i < 2 || i > n)
        return false;
    const double f = zm.Fangweite;
    double& zi = mp.Z[static_cast<std::size_t>(i)];
    const double untere = z(mp, i - 1) + f;
    // Only the last MP is bounded by Distanz; with its neighbour at 100 and a reach of 5, it stays
    // within 105..Distanz.
    if (i == n) {
        const double distanz = mp.Distanz;
        if (x >= static_cast<float>(distanz))
            zi = distanz;
        else if (x < static_cast<float>(untere))
            zi = untere;
        else
            zi = x;
    } else {
        const double obere = z(mp, i + 1) - f;
        if (x >= static_cast<float>(obere))
            zi = obere;
        else if (x < static_cast<float>(untere))
            zi = untere;
        else
            zi = x;
    }
    return true;
}

bool ZMausLoslassen(ZMausStatus& zm, bool editieren)
{
    if (!editieren || zm.Aktiv != -1)
        return false;
    zm.Aktiv = 0;
    return true;
}

bool ZMausTaste(ZMausStatus& zm, MPBlock& mp, bool editieren, int tastenCode)
{
    if (!editieren || zm.Aktiv != -1)
        return false;
    if (zm.MP < 2 || zm.MP > mpAnzahl(mp))
        return false;
    double& zi = mp.Z[static_cast<std::size_t>(zm.MP)];
    const double vorher = zi;
    if (tastenCode == 37)
        zi -= 0.1;
    else if (tastenCode == 39)
        zi += 0.1;
    else
        return false;
    // The nudged value is restored and handed to the drag as its target, so it is clamped there; Z
    // 105.05 minus 0.1 with a lower limit of 105 ends at 105.
    const float ziel = static_cast<float>(zi);
    zi = vorher;
    return ZMausZiehen(zm, mp, editieren, 1, ziel);
}

void ZPositionsTexte(const MPBlock& mp, int massArt, QString& position, QString& laenge)
{
    const double zAkt = z(mp, mp.AktMP);
    if (massArt == 1) {
        // 508 mm shows as "20.0".
        position = Format(zAkt / 25.4, QStringLiteral("0.0"));
        laenge = Format(mp.Distanz / 25.4, QStringLiteral("0.0")) + QStringLiteral(" in");
    } else {
        position = Format(zAkt, QStringLiteral("0"));
        laenge = Format(mp.Distanz, QStringLiteral("0")) + QStringLiteral(" mm");
    }
}

} // namespace lunqar
