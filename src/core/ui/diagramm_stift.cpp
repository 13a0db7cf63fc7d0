/*
 * Draws one series of deviations as a polyline through the MP positions. It either joins the
 * points directly, or clips them at ±r through the helpers of core/bereich.h. It also reports the
 * last point it reached.
 */
#include "core/ui/diagramm_stift.h"

#include "core/bereich.h"
#include "core/leerwert.h"

namespace lunqar::ui {

bool KurveZeichnen(DiagrammStift& s, const MPBlock& mp, const MPFeld& abw, int n, double r, bool geklemmt,
                   const QColor& grundFarbe, const QColor& lueckenFarbe, QPointF* letzter)
{
    n = std::clamp(n, 0, MaxMPs);
    const auto zPos = [&](int j) { return MPPosition(mp, j); };
    const auto dev = [&](int j) { return abw[static_cast<std::size_t>(j)]; };
    const auto da = [&](int j) { return dev(j) != LeerWert; };
    int c = 1;
    // Leading MPs holding LeerWert are skipped; if none in 1..n has a value, nothing is drawn and
    // false is returned.
    while (c <= n && !da(c))
        ++c;
    if (c > n)
        return false;
    QColor farbe = grundFarbe;
    double px = zPos(c), py = dev(c);
    const auto ende = [&] {
        if (letzter)
            *letzter = QPointF(px, py);
        return true;
    };
    if (!geklemmt) {
        s.pixel(px, py, farbe);
        for (int j = c + 1; j <= n; ++j) {
            if (da(j)) {
                s.linie(px, py, zPos(j), dev(j), farbe);
                px = zPos(j);
                py = dev(j);
                farbe = grundFarbe;
            } else {
                // A missing value does not break the line: the next present MP is joined to the
                // last drawn point by one segment in lueckenFarbe, and the colour resets after
                // that segment.
                farbe = lueckenFarbe;
            }
        }
        return ende();
    }
    Begrenzen(r, dev(c), py);
    s.pixel(px, py, farbe);
    double yb = py;
    for (int j = 2; j <= n; ++j) {
        const double delta = zPos(j) - zPos(j - 1);
        double fa = 0, ya = 0, fb = 0;
        ClipPunktA(r, dev(j - 1), dev(j), fa, ya);
        if (da(j - 1)) {
            const double x = zPos(j - 1) + delta * fa;
            // Within each interval, the piece up to the fraction fa of the way from MP j-1 is
            // dotted, and the piece up to fb short of MP j is solid.
            s.linie(px, py, x, ya, farbe, Qt::DotLine);
            px = x;
            py = ya;
        } else {
            farbe = lueckenFarbe;
        }
        ClipPunktB(r, dev(j - 1), dev(j), fb, yb);
        if (da(j)) {
            const double x = zPos(j) - delta * fb;
            s.linie(px, py, x, yb, farbe);
            px = x;
            py = yb;
        } else {
            farbe = lueckenFarbe;
        }
        // The gap colour lasts only for the interval in which a value is missing.
        farbe = grundFarbe;
    }
    // The last stretch to MP n runs dotted at height yb, the last clipped height.
    if (da(n)) {
        s.linie(px, py, zPos(n), yb, farbe, Qt::DotLine);
        px = zPos(n);
        py = yb;
    }
    return ende();
}

} // namespace lunqar::ui
