/*
 * Turns a typed MP position into millimetres, then stores it as the current MP's Z, clamped
 * between its neighbours.
 */
#include "parallelism/p_zposition.h"

#include "core/formate.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

bool p_PositionLesen(const QString& text, int massArt, double& mm)
{
    double v = 0.0;
    if (!StrToDblStreng(text, v) || !std::isfinite(v))
        return false;
    // massArt 1 reads inches: 10 becomes 254 mm.
    mm = massArt == 1 ? v * 25.4 : v;
    return true;
}

double p_PositionEingeben(MPBlock& mp, double v)
{
    // The count is clamped to 0..MaxMPs before the current MP is checked against it.
    const int n = std::clamp<int>(mp.AnzMPs, 0, MaxMPs);
    const int m = mp.AktMP;
    if (m < 1 || m > n)
        return 0.0;
    auto z = [&](int i) -> double& { return mp.Z[static_cast<std::size_t>(i)]; };
    if (!std::isfinite(v))
        return z(m);
    // Minimum gap to each neighbour. With Distanz 1000 the gap is 5, so an MP between Z 100 and
    // 300 accepts values from 105 to 295.
    const double g = mp.Distanz / 200;
    if (m == 1)
        z(m) = 0.0;
    else if (m == n)
        z(m) = v >= mp.Distanz ? mp.Distanz : (v < z(m - 1) + g ? z(m - 1) + g : v);
    else
        z(m) = v >= z(m + 1) - g ? z(m + 1) - g : (v < z(m - 1) + g ? z(m - 1) + g : v);
    return z(m);
}

} // namespace lunqar
