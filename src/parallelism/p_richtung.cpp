/*
 * Computes, for one axis of a line, the comparison sign f, the prism term g, the expected
 * direction u and the nominal-angle term, and from two slopes the relative angle in degrees. The
 * second overload only unpacks a WinkelDaten_P record into the first.
 */
#include "parallelism/p_richtung.h"

#include "core/records_p.h"

#include <cmath>

namespace lunqar {

RelativRichtung p_RelativRichtung(int messArt, int linienNr, const QString& achse,
                                  double sollwinkel, double pentaFehler,
                                  const QString& messEbene, const QString& winkelRichtung,
                                  double steigung)
{
    RelativRichtung r;
    const bool rechtwinklig = (messArt == 3);
    // The plane is one character and compared as it stands.
    const bool prismenAchse = rechtwinklig && linienNr != 1 && achse == messEbene.left(1)
        && !messEbene.isEmpty();
    r.prismenAchse = prismenAchse;
    // Off the prism axis f stays 1 and g stays 0, so u equals the reference slope.
    if (prismenAchse) {
        r.g = std::tan(pentaFehler * P_PI / 180.0);
        if (messEbene.left(1) == QLatin1String("X") && winkelRichtung.trimmed() == QLatin1String("CW"))
            r.f = -1.0;
    }
    // Example: slope 0.001, f -1 and g 0.0002 give u = 0.001 + 0.0002 = 0.0012.
    r.u = steigung - r.f * r.g;
    if (!rechtwinklig)
        r.sollWinkel = 0.0;
    else
        r.sollWinkel = prismenAchse ? sollwinkel + pentaFehler : sollwinkel;
    r.winkelLinie = r.g;
    return r;
}

RelativRichtung p_RelativRichtung(int messArt, int linienNr, const QString& achse,
                                  const WinkelDaten_P& winkel, double steigung)
{
    return p_RelativRichtung(messArt, linienNr, achse, winkel.Sollwinkel, winkel.PentaFehler,
                             winkel.MessEbene.voll(), winkel.WinkelRichtung.voll(), steigung);
}

double p_RelativWinkel(const RelativRichtung& r, double eigeneSteigung, double bezugsSteigung)
{
    const double delta = std::atan(eigeneSteigung) - std::atan(bezugsSteigung);
    // Equal slopes give delta 0 and return the nominal term alone, which is 0 for parallelism.
    return r.f * 180.0 / P_PI * delta + r.sollWinkel;
}

} // namespace lunqar
