/*
 * Draws the overlays that every deviation diagram shares, using a DiagrammStift: reference marks,
 * the statistics lines and tolerance band between z1 and zn with one-letter captions at ende, and
 * the current-MP line. A ReferenzFuellung carries the circle fill from one call to the next.
 * DiagrammLinienZeichnen switches that fill to grey hatch whenever it draws a band, so any mark
 * drawn after a band gets the grey fill.
 */
#include "core/ui/diagramm_linien.h"

#include "core/ui/diagramm_rahmen.h"

namespace lunqar::ui {

ReferenzFuellung::ReferenzFuellung(bool istX)
    : stil_(istX ? Qt::FDiagPattern : Qt::NoBrush)
    , farbe_(istX ? DiagrammRahmen::gelb() : DiagrammRahmen::grau())
{
}

void ReferenzFuellung::bandGezeichnet()
{
    // From here on the fill stays grey hatch for both diagrams; a second call changes nothing.
    stil_ = Qt::FDiagPattern;
    farbe_ = DiagrammRahmen::grau();
}

void ReferenzMarkeZeichnen(DiagrammStift& s, double x, double dxText, double zn, double r, const QString& text,
                           const QColor& farbe, const QBrush& fuellung)
{
    s.text(x + dxText, -r / 15, text, farbe);
    s.kreis(x, 0, zn / 200, farbe, fuellung);
}

void DiagrammLinienZeichnen(DiagrammStift& s, const DiagrammLinien& l, double z1, double zn, double ende,
                            ReferenzFuellung& fuellung)
{
    const QColor grau = DiagrammRahmen::grau();
    if (l.mittelLinie) {
        s.linie(z1, l.mittel, ende, l.mittel, grau, Qt::DashLine);
        s.textAufLinie(ende, l.mittel, QStringLiteral("x"), grau);
    }
    if (l.sigmaLinien) {
        s.linie(zn, l.sigmaOben, z1, l.sigmaOben, grau);
        s.linie(z1, l.sigmaUnten, ende, l.sigmaUnten, grau);
        s.textAufLinie(ende, l.sigmaUnten, QStringLiteral("s"), grau);
    }
    if (l.spanneLinien) {
        s.linie(z1, l.max, ende, l.max, grau, Qt::DotLine);
        s.textAufLinie(ende, l.max, QStringLiteral("R"), grau);
        s.linie(zn, l.min, z1, l.min, grau, Qt::DotLine);
    }
    if (l.band) {
        // The fill is switched before drawing, so a band with no visible area still turns the
        // marks grey.
        fuellung.bandGezeichnet();
        s.band(z1, l.bandOben, zn, l.bandUnten, grau);
        s.textAufLinie(ende, l.bandUnten, QStringLiteral("t"), grau);
    }
}

void AktMPLinieZeichnen(DiagrammStift& s, double z, double r)
{
    // The line runs from r down to -(r + r/20); with r = 10 it ends at -10.5, just past the range.
    s.linie(z, r, z, -(r + r / 20), QColor(0, 0, 0));
}

} // namespace lunqar::ui
