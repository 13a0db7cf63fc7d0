#pragma once
// What every deviation diagram (straightness, parallelism and squareness)
// draws alike over its frame: the reference marks, the statistics lines
// (mean dashed "x", ±k·s "s", spread dotted "R"), the hatched tolerance band
// "t", the line of the current MP, and the fill of the reference circles.
// The diagram's own painter decides what is shown (its pure layer computes
// it) and adds what only it has.
#include "core/diagramm_statistik.h"
#include "core/ui/diagramm_stift.h"

#include <QBrush>
#include <QColor>
#include <QString>

namespace lunqar::ui {

// The fill of the reference circles: the X diagram starts with a yellow
// hatch, the Y diagram with none; the first tolerance band drawn leaves its
// grey hatch as the fill of both from then on.
class ReferenzFuellung {
public:
    explicit ReferenzFuellung(bool istX);
    QBrush pinsel() const { return QBrush(farbe_, stil_); }
    void bandGezeichnet();

private:
    Qt::BrushStyle stil_;
    QColor farbe_;
};

// A reference mark: the circle on the zero line at x, its caption above it
// moved by dxText (data units).
void ReferenzMarkeZeichnen(DiagrammStift& s, double x, double dxText, double zn, double r, const QString& text,
                           const QColor& farbe, const QBrush& fuellung);

// The statistics lines and the band between MP positions z1 and zn, their
// captions at ende; a band drawn turns the fill grey.
void DiagrammLinienZeichnen(DiagrammStift& s, const DiagrammLinien& l, double z1, double zn, double ende,
                            ReferenzFuellung& fuellung);

// The black line of the current MP at z, a little beyond the range below.
void AktMPLinieZeichnen(DiagrammStift& s, double z, double r);

} // namespace lunqar::ui
