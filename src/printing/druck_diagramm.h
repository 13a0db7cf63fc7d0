#pragma once
// What the printed deviation diagrams of the straightness, statistics and
// parallelism protocols share: the mapping of a 172 x 85 mm paper rectangle
// onto the MP positions and the half-range, grid, MP lines, zero line, MP
// numbers, the deviation scale with its unit, the reference marks, the mean,
// sigma and range lines, the deviation curve and the hatched tolerance band.
#include <functional>
#include "core/records_g.h"
#include "printing/druck_seite.h"

#include <QString>

namespace lunqar {

struct DruckDiagrammRahmen {
    const MPBlock& mp;  // the positions of the line drawn
    int n = 0;          // AnzMPs of the block
    double r = 0;       // half-range, raised to the label ladder
    double schritt = 0; // scale step in the unit of the label
    QString label{};    // "±10µm"
    double u = 0;       // x unit: Distanz / 50
    double v = 0;       // y unit: r / 50

    // Z(i) of the block; an MP number outside the arrays ends the run.
    double Z(int i) const;
};

// Maps the rectangle with its top at y0 for the half-range r as it stands,
// draws nothing (the curves drawn over a diagram already set up).
DruckDiagrammRahmen DruckDiagrammSkala(DruckSeite& s, double y0, const MPBlock& mp, double r);
DruckDiagrammRahmen DruckDiagrammSkala(DruckSeite& s, double y0, const MessKopf_G& kopf, double r);

// Raises r to the ladder, maps the rectangle with its top at y0 and draws the
// frame (grid only when gitter). An AnzMPs outside 0..251 ends the run.
DruckDiagrammRahmen DruckDiagrammAufbauen(DruckSeite& s, double y0, const MPBlock& mp, bool gitter, double r,
                                          int massArt);
// The same with the straightness header's positions and grid switch.
DruckDiagrammRahmen DruckDiagrammAufbauen(DruckSeite& s, double y0, const MessKopf_G& kopf, double r, int massArt);

// A band between the limits hi and lo (display units) from Z(1) to Z(n),
// both clamped to ±r: two grey lines, the black "t", the 45-degree hatching.
// Line width and style as the caller left them.
void DruckBand(DruckSeite& s, const DruckDiagrammRahmen& d, double hi, double lo);
// The tolerance band of the block's ToleranzBezug and Gesamt (mm; mil in the
// imperial system).
void DruckToleranzBand(DruckSeite& s, const DruckDiagrammRahmen& d, const StatBlock_G& b, int massArt);

// A reference mark at MP p: its name above the zero line (shifted left for
// the second mark) and a small circle on the line.
void DruckRefMarke(DruckSeite& s, const DruckDiagrammRahmen& d, const QString& name, int p, bool zweite);

// The statistics of a curve the diagram shows and writes back.
struct DruckStatistikZiel {
    double& mittel;
    double& sigma;
    double& min;
    double& max;
};
// Mean (dashed, "x"), mean ± sfak sigma (solid, "s") and range (dotted, "R")
// lines, each by its switch and only when it lies inside ±r; the values
// computed go into st.
void DruckStatistikLinien(DruckSeite& s, const DruckDiagrammRahmen& d, const MPFeld& abw, DruckStatistikZiel st,
                          bool mittel, bool sigma, bool spanne, int sfak);

// The walk along a deviation curve that every protocol draws: from the first
// MP with a reading (up to bis) to MP n. bereichModus 0 takes the readings as
// they lie; any other mode clips each segment at +-r, so a reading beyond the
// edge leaves and enters the diagram where the segment crosses it. The walk
// only says where each piece runs; the pen and colour are the protocol's.
enum class KurvenTeil {
    Anfang,     // the pen goes to the first reading (clipped in clipped mode)
    Luecke,     // mode 0: MP k has no reading; clipped: MP k-1 has none
    Strecke,    // mode 0: the line on to the reading at MP k
    AusPunkt,   // clipped: the piece leaving the reading at MP k-1
    Segment,    // clipped: between the two pieces of segment k-1..k
    InPunkt,    // clipped: the piece reaching the reading at MP k
    Schluss,    // clipped: MP n has a reading: on to its position at the edge value
    SchlussLuecke, // clipped: MP n has no reading
};
// False (nothing reported) when no MP up to min(bis, n) has a reading.
bool DruckKurveAbgehen(const DruckDiagrammRahmen& d, const MPFeld& abw, int bis, int bereichModus,
                       const std::function<void(KurvenTeil teil, double x, double y)>& teil);

// The deviation curve of MPs 1..min(bis, n) in width 3, from the first MP
// with a reading; thin dashes over missing readings. bereichModus 0 draws the
// curve as it lies, any other mode clips it at ±r with dotted pieces.
void DruckAbweichungsKurve(DruckSeite& s, const DruckDiagrammRahmen& d, const MPFeld& abw, int bis,
                           int bereichModus);

// "µm", "mm" or "mil" of a ladder label; the scale numbers of the top
// imperial rung ("±1in") are mil values, so that rung shows "mil" too.
QString DiagrammEinheit(const QString& label, int massArt);

// The number in general form, no zero before the point, a blank when not
// negative: 8 " 8", 0.8 " .8", -0.8 "-.8".
QString NumText(double wert);

} // namespace lunqar
