// The XY scatter diagram of the position protocol: every point as a small
// circle in the plane of its X and Y offsets from the reference, grid, axes
// through the reference, labels and units; the selected point filled.
#include "printing/o_protokoll.h"

#include "core/bereich.h"
#include "core/leerwert.h"
#include "position/position_reihe.h"
#include "printing/druck_diagramm.h"
#include "printing/seitenrahmen.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace lunqar {

namespace {

constexpr QRgb Schwarz = 0xff000000;
constexpr QRgb Weiss = 0xffffffff;

// "+ 8 ", "- .4 "; with a grid step of exactly 0.2 one decimal ("+0.8 ").
QString Beschriftung(int i, double g)
{
    const QString vorzeichen = i <= 0 ? QStringLiteral("+") : QStringLiteral("-");
    const double w = std::abs(i) * g;
    if (g == 0.2)
        return vorzeichen + DruckZahl(w, QStringLiteral("0.0")) + ' ';
    return vorzeichen + NumText(w) + ' ';
}

// The unit of a ladder label: its last two characters in mm, "mil" in the
// imperial system (the top rung "±1in" counts in mil as well).
QString Einheit(const QString& label, int massArt)
{
    return massArt == 0 ? label.right(2) : DiagrammEinheit(label, massArt);
}

} // namespace

void o_DruckStreuDiagramm(DruckSeite& s, double yTop)
{
    const OPrintSnapshot& p = oPrintSnapshot();
    const SharedRecords& live = *p.live;
    const MessKopf_O& k = p.kopf;
    s.strichBreite(1);
    s.setzeSchriftGroesse(8);
    s.setzeFett(false);
    s.strichArt(StrichArt::Voll);

    double rX = 0, rY = 0;
    const int n = o_PunktAnzahl(k.MessAblauf_O);
    o_BereichBerechnen(p.x, live.PosPunkteX, n, rX);
    o_BereichBerechnen(p.y, live.PosPunkteY, n, rY);
    double gX = 0, gY = 0;
    QString labelX, labelY;
    DiagrammBereich(rX, gX, labelX, p.massArt);
    DiagrammBereich(rY, gY, labelY, p.massArt);
    const double sX = rX / 50, sY = rY / 50;
    DruckScale(s, 20, yTop, 177, 177, -(rX + 8.5 * sX), -(rY + 3 * sY), rX + 5 * sX, rY + 7 * sY);
    s.farbe(Schwarz);

    if (k.AnzeigeSchalter_O.Gitter == -1) {
        for (int i = 0; i <= 10; ++i)
            s.linie(rX, rY - i * rY / 5, -rX, rY - i * rY / 5);
        for (int i = 0; i <= 10; ++i)
            s.linie(rX - i * rX / 5, rY, rX - i * rX / 5, -rY);
    }
    s.strichBreite(2);
    s.linie(rX, 0, -rX, 0);
    s.linie(0, rY, 0, -rY);

    for (const int i : {-4, -2, 0, 2, 4}) {
        s.setzeY(rY + 1.5 * sY);
        s.setzeX(rX - (i + 5) * rX / 5 - s.textBreite(NumText(i * gX)) / 2);
        s.drucke(Beschriftung(i, gX), true);
    }
    s.setzeY(rY + 1.5 * sY);
    s.setzeX(rX - s.textBreite(labelX.right(2)) / 2);
    s.drucke(QStringLiteral("X [") + Einheit(labelX, p.massArt) + ']', true);

    for (const int i : {-4, -2, 0, 2, 4}) {
        s.setzeX(-rX - 6.5 * sX);
        s.setzeY(-(rY - (i + 5) * rY / 5) - s.textHoehe(NumText(i * gY)) / 2);
        s.drucke(Beschriftung(i, gY), true);
    }
    s.setzeX(-rX - 8.5 * sX);
    s.setzeY(-rY - s.textHoehe(labelY) / 2);
    s.drucke(QStringLiteral("Y [") + Einheit(labelY, p.massArt) + ']', true);

    s.strichBreite(2);
    s.fuellStil(false);
    const double refX = p.x.Referenz, refY = p.y.Referenz;
    // Point i in the diagram; a missing value is never a point, whatever the
    // range, and a point outside the square is skipped.
    auto punkt = [&](int i) -> std::optional<QPointF> {
        const double x = live.PosPunkteX[static_cast<std::size_t>(i)];
        const double y = live.PosPunkteY[static_cast<std::size_t>(i)];
        if (x == LeerWert || y == LeerWert)
            return std::nullopt;
        const QPointF q(x - refX, -(y - refY));
        if (!(std::fabs(q.x()) <= rX && std::fabs(q.y()) <= rY))
            return std::nullopt;
        return q;
    };
    if (k.AnzeigeSchalter_O.AlleZeigen == 0) {
        std::vector<QPointF> punkte;
        punkte.reserve(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) {
            if (const auto q = punkt(i))
                punkte.push_back(*q);
        }
        s.fuellFarbe(Weiss);
        s.kreise(punkte, rX / 125, Schwarz);
    }
    s.fuellStil(true);
    const int akt = k.MessAblauf_O.AktPunkt;
    if (akt > 0 && akt <= MaxPosPunkte) {
        if (const auto q = punkt(akt)) {
            s.fuellFarbe(Schwarz);
            s.kreis(q->x(), q->y(), rX / 125, Schwarz);
        }
    }
    s.fuellStil(false);
}

} // namespace lunqar
