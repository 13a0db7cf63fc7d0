#include "settings/qvs_rechnung.h"

#include "core/dictionary.h"
#include "core/formate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lunqar {

namespace {

// The count as the dialog reads it: the number rounded half to even, with
// anything outside a 16-bit count taken as invalid (-1).
int zaehler(const QString& text)
{
    const double v = std::nearbyint(StrToDbl(text));
    if (!std::isfinite(v) || v < -32768.0 || v > 32767.0)
        return -1;
    return static_cast<int>(v);
}

} // namespace

QvsRechnung qvsBerechnen(const QString& segmente, const QString& ueberlappung, const QString& punkte)
{
    QvsRechnung r;
    r.S = zaehler(segmente);
    r.u = zaehler(ueberlappung);
    r.n = zaehler(punkte);
    r.gueltig = r.S >= 1 && r.S <= 16 && r.n >= 2 && r.n <= 250 && r.u >= 0 && r.u < r.n;
    if (!r.gueltig) {
        r.text = Format(0.0, QStringLiteral("0.0"));
        return r;
    }
    r.q = static_cast<double>((r.S - 1) * r.u + r.n) / r.S;
    r.ganz = r.q == std::floor(r.q);
    r.text = Format(r.q, r.ganz ? QStringLiteral("0") : QStringLiteral("0.0"));
    return r;
}

QvsVorschau qvsVorschau(int n, int S, int m, int u, bool mitSegmenten)
{
    QvsVorschau v;
    v.n = std::clamp(n, 0, 250);
    v.schrumpf = S > 10 ? std::max(0.70, 1.0 - 0.05 * (S - 10)) : 1.0;
    constexpr std::uint32_t gruen = 0x00FF00;
    v.zellen.push_back({0, 0, DicText(8403), gruen});
    for (int i = 1; i <= v.n; ++i)
        v.zellen.push_back({0, i, QLatin1Char(' ') + QString::number(i), gruen});
    if (!mitSegmenten || S < 1 || m < 1)
        return v;
    if (n > QvsMaxPunkteVorschau) {
        v.warnung = true;
        return v;
    }
    const int zeilen = std::min(S, QvsMaxFarben);
    for (int k = 1; k <= zeilen; ++k) {
        v.zellen.push_back({k, 0, QStringLiteral("S") + QString::number(k), 0xFFFFFF});
        for (int i = 1; i <= m; ++i) {
            const int p = (m - u) * (k - 1) + i;
            // A segment reaching past the line (left over from an earlier m)
            // is drawn only as far as the line goes.
            if (p < 1 || p > n)
                continue;
            v.zellen.push_back({k, p, QLatin1Char(' ') + QString::number(p), qvsFarbe(k)});
        }
    }
    v.warnung = S > QvsMaxFarben;
    return v;
}

} // namespace lunqar
