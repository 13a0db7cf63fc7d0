#pragma once
// The numbers of the position display without painting: half-ranges and
// labels of the XY scatter, its coordinate system, the texts of the scale, of
// the value and statistics panels and of the run-control panels, and picking
// a point at a click.
#include "core/app_state.h"
#include "position/pos_arbeit.h"

#include <QString>
#include <array>

namespace lunqar {

// Range of one axis as the scatter shows it.
struct OAchsBereich {
    double halb = 0.002;   // half-range, a step of the range ladder
    double gitter = 0.4;   // grid value in the unit of the label
    QString label;         // "±2µm", "±1mm", "±0.5mil", ...
};

// Ranges of both axes from the series: the manual half-range or the largest
// distance from the zero point (at least 0.002), rounded up the ladder, the
// labels in the context's unit system.
struct OBereiche {
    OAchsBereich x;
    OAchsBereich y;
};
OBereiche o_Bereiche(const PosArbeit& a);

// The diagram's user coordinates for half-ranges rx, ry (y grows upwards):
// room for the Y scale at the left and for the X scale below.
struct OKoordinaten {
    double links = 0, rechts = 0, oben = 0, unten = 0;
};
OKoordinaten o_Koordinaten(double rx, double ry);

// Scale text at grid index i (-4, -2, 0, 2, 4) for grid value g: "+" for
// i <= 0, "-" above; magnitude |i|·g as "0.0" when g is exactly 0.2 ("+0.8 "),
// else as general number text ("+ 1.6 ", "- .8 ", "+ 0 "); one blank after.
QString o_SkalenText(int i, double g);
// General number text: a blank in place of the sign of a non-negative number,
// "." as the point, no zero before the point below 1 (" .8", "-1.25").
QString o_ZahlText(double v);

// The texts of the value, point and statistics panels of the current state.
struct OPanelTexte {
    QString x, y, z;           // value panels ("?.? " without a current point)
    QString mp;                // point number ("- " without)
    QString total;             // point count, shown when totalSichtbar
    bool totalSichtbar = false;
    QString zeit;              // time of the current point, "00:00:00" without
    // [0] mean, [1] ±k·s, [2] range R; for X and Y
    std::array<QString, 3> statX;
    std::array<QString, 3> statY;
};
// Also stores mean and standard deviation in Mittel and Sigma of the X and Y
// axes.
OPanelTexte o_PanelTexte(const PosArbeit& a);

// The run-control panels: empty text = hidden.
struct OAblaufTexte {
    QString intervall;
    QString mpsStart;
    QString start;
    QString stop;
    bool uhr = false;          // the clock panel and its timer run
};
OAblaufTexte o_AblaufTexte(const MessKopf_O& kopf);

// Offset label of the status bar; `an` false gives the plain text.
QString o_OffsetText(const PosArbeit& a, bool an);

// The point picked by a click at (x, y) in diagram units (relative to the
// zero points) with the half-ranges rx, ry: the lowest-numbered point whose
// box of ±1/50 of each half-range holds the click strictly; 0 for none.
int o_PunktPicken(const PosArbeit& a, double rx, double ry, double x, double y);

// What the scatter windows (position, environment analysis) do alike with
// the current point and the offset:
// the current point moved by `schritt` within 1..count (none with an empty
// series), the one before kept as VorPunkt;
void o_PunktSchritt(const PosArbeit& a, int schritt);
// the point a click at (x, y) picks with the ranges shown (0 for none);
int o_PunktBeiKlick(const PosArbeit& a, double x, double y);
// the offset switched on at the current point (the zero points of X, Y and Z
// taken from it; 0 without a current point) or off, the statistics computed
// again against it.
void o_OffsetSetzen(const PosArbeit& a, bool an);

} // namespace lunqar
