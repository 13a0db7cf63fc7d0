#include "straightness/mp_positionen.h"

#include <algorithm>

namespace lunqar {

namespace {
int mpAnzahl(const MessKopf_G& kopf)
{
    return std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
}
} // namespace

void gs_MPPositionenSetzen(MessKopf_G& kopf)
{
    const int n = mpAnzahl(kopf);
    const double abstand = kopf.MPBlock.MPAbstand;
    for (int i = 1; i <= n; ++i)
        kopf.MPBlock.Z[i] = static_cast<double>(i - 1) * abstand;
}

Integer gs_IstAequidistant(const MessKopf_G& kopf)
{
    const int n = mpAnzahl(kopf);
    const double abstand = kopf.MPBlock.MPAbstand;
    bool gleich = true;
    for (int i = 1; i <= n; ++i) {
        // Exact comparison on purpose: positions typed or taken from the
        // distance meter make the line non-equidistant even when close.
        if (kopf.MPBlock.Z[i] != static_cast<double>(i - 1) * abstand)
            gleich = false;
    }
    return gleich ? Integer(-1) : Integer(0);
}

} // namespace lunqar
