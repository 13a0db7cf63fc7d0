/*
 * Fills a DiagrammStatistik for the mean (x), the ±sFak·sigma band (s) and the range (R), each
 * only when its flag is set. Texts use format zf, or "?.?" when the calculation fails. Each line
 * is drawn only when its values lie strictly inside ±r. Output doubles of an unasked part are left
 * untouched.
 */
#include "core/diagramm_statistik.h"

#include "core/formate.h"

#include <cmath>

namespace lunqar {

void DiagrammStatistikRechnen(Reihe reihe, double r, int sFak, const QString& zf, bool x, bool s, bool R,
                              double& mittel, double& sigma, double& min, double& max, DiagrammStatistik& d)
{
    d = DiagrammStatistik{};
    if (x) {
        bool ok = false;
        mittel = Mittelwert(reihe, ok);
        d.mittelText = ok ? QStringLiteral("x ") + Format(mittel, zf) : QStringLiteral("x  ?.?");
        d.mittel = mittel;
        d.mittelLinie = ok && std::abs(mittel) < r;
    }
    if (s) {
        bool ok = false;
        sigma = Sigma(reihe, ok);
        const QString k = QStringLiteral("±") + Format(sFak, QStringLiteral("0")) + QLatin1Char('s');
        d.sigmaText = ok ? k + QLatin1Char(' ') + Format(sFak * sigma, zf) : k + QStringLiteral(" ?.?");
        // The band is centred on the mean, computed again here so that s works without x.
        bool okMittel = false;
        const double m = Mittelwert(reihe, okMittel);
        if (ok && okMittel) {
            d.sigmaOben = m + sFak * sigma;
            d.sigmaUnten = m - sFak * sigma;
            d.sigmaLinien = std::abs(d.sigmaOben) < r && std::abs(d.sigmaUnten) < r;
        }
    }
    if (R) {
        bool ok = false;
        MinMax(reihe, min, max, ok);
        d.spanneText = ok ? QStringLiteral("R ") + Format(max - min, zf) : QStringLiteral("R ?.?");
        d.max = max;
        d.min = min;
        d.spanneLinien = ok && std::abs(max) < r && std::abs(min) < r;
    }
}

} // namespace lunqar
