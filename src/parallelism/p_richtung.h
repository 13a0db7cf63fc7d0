#pragma once
// The one place that decides the signs of a line evaluated against the
// reference line. The deviations, the range, the angle shown in the window,
// the angle line of the diagram and the protocol all take their sign f, the
// pentaprism term and the expected direction from here, so that a line whose
// readings lie exactly on the expected direction shows zero deviations and the
// nominal angle, whatever kind, plane and turn direction were chosen.
//
//   f  = -1 only for squareness, on the X axis, with the measuring plane "X"
//        and the turn direction "CW"; otherwise 1. A parallelism measurement
//        has no prism, so its turn direction means nothing.
//   g  = tan(PentaFehler) on the prism axis (the axis whose letter is the
//        measuring plane) of a squareness measuring line; otherwise 0.
//   u  = Steigung - f * g: the direction that the line's readings are
//        compared with (slope of the reference line, corrected by the prism).
//   W  = the nominal angle term: 0 for parallelism, Sollwinkel + PentaFehler
//        on the prism axis of a squareness measuring line, Sollwinkel
//        otherwise.
//   T  = the angle-line term: g (the line drawn from the zero line to the
//        end of the line is ((s - Steigung) * f + T) * L).
//
// The angle of a line with its own slope s against the reference slope m is
// c = f * (180 / pi) * (atan(s) - atan(m)) + W degrees. With s = m - f * g
// (the readings on the expected direction) the deviations are zero and c is
// the nominal angle up to the difference between atan and tan of a few arc
// seconds, far below anything the instruments resolve.
//
// The reference line (line 1) is never compared with itself through the
// prism: f = 1 and g = 0 there.
#include <QString>

namespace lunqar {

struct WinkelDaten_P;

// pi as every parallelism and squareness computation and drawing uses it.
inline constexpr double P_PI = 3.141592654;

struct RelativRichtung {
    double f = 1.0;          // sign of the comparison
    double g = 0.0;          // prism term tan(PentaFehler)
    double u = 0.0;          // expected direction (mm per mm)
    double sollWinkel = 0.0; // nominal angle term W in degrees
    double winkelLinie = 0.0;// angle-line term T
    bool prismenAchse = false;
};

// messArt: AktMessArt (2 parallelism, 3 squareness); linienNr: LinienNr of
// the line evaluated; achse: "X" or "Y"; steigung: the reference line's slope
// on that axis.
RelativRichtung p_RelativRichtung(int messArt, int linienNr, const QString& achse,
                                  double sollwinkel, double pentaFehler,
                                  const QString& messEbene, const QString& winkelRichtung,
                                  double steigung);
RelativRichtung p_RelativRichtung(int messArt, int linienNr, const QString& achse,
                                  const WinkelDaten_P& winkel, double steigung);

// Angle in degrees of a line with its own slope against the reference slope,
// with the sign and nominal term of the given direction record.
double p_RelativWinkel(const RelativRichtung& r, double eigeneSteigung, double bezugsSteigung);

} // namespace lunqar
