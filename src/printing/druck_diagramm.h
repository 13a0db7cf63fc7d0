#pragma once
// What the printed deviation diagrams of the straightness and the statistics
// protocol share: the mapping of a 172 x 85 mm paper rectangle onto the MP
// positions and the half-range, grid, MP lines, zero line, MP numbers, the
// deviation scale with its unit, and the hatched tolerance band.
#include "core/records_g.h"
#include "printing/druck_seite.h"

#include <QString>

namespace lunqar {

struct DruckDiagrammRahmen {
    const MessKopf_G& kopf;
    int n = 0;          // AnzMPs of the header
    double r = 0;       // half-range, raised to the label ladder
    double schritt = 0; // scale step in the unit of the label
    QString label;      // "±10um"
    double u = 0;       // x unit: Distanz / 50
    double v = 0;       // y unit: r / 50

    // Z(i) of the header; an MP number outside the arrays ends the run.
    double Z(int i) const;
};

// Maps the rectangle with its top at y0 for the half-range r as it stands,
// draws nothing (the curves drawn over a diagram already set up).
DruckDiagrammRahmen DruckDiagrammSkala(DruckSeite& s, double y0, const MessKopf_G& kopf, double r);

// Raises r to the ladder, maps the rectangle with its top at y0 and draws the
// frame (grid only with the header's Gitter switch). An AnzMPs outside
// 0..251 ends the run.
DruckDiagrammRahmen DruckDiagrammAufbauen(DruckSeite& s, double y0, const MessKopf_G& kopf, double r, int massArt);

// The tolerance band of the block's ToleranzBezug and Gesamt between Z(1) and
// Z(n), limits clamped to ±r: two grey lines, the black "t", the 45-degree
// hatching. Line width and style as the caller left them.
void DruckToleranzBand(DruckSeite& s, const DruckDiagrammRahmen& d, const StatBlock_G& b, int massArt);

// The number in general form, no zero before the point, a blank when not
// negative: 8 " 8", 0.8 " .8", -0.8 "-.8".
QString NumText(double wert);

} // namespace lunqar
