#pragma once
// Diagram range ladder, clipping at the edge of the drawn band, list index
// stepping and the receiver mounting rotation.
//
// Ranges are deviations: mm in the metric unit system, mil in the imperial
// one (MassArt of the application state, or given explicitly).
#include <QString>

namespace lunqar {

struct Bereich;

// Range modes of an axis (BereichModus of its Bereich block).
namespace BereichModi {
constexpr int Auto = 0;
constexpr int Hand = 1;
constexpr int Tol = 2;
} // namespace BereichModi

// Rounds the half-range up to the next ladder step ("±1µm" .. "±20mm",
// imperial "±0.02mil" .. "±1in") and gives its label and grid step (one fifth,
// in the unit of the label). NaN and values beyond the ladder give its top.
void DiagrammBereich(double& bereich, double& gitter, QString& label);
void DiagrammBereich(double& bereich, double& gitter, QString& label, int massArt);

// Steps a manual range along the closed ring of ranges (past the largest comes
// the smallest and the other way round).
void BereichPlus(double& bereich);
void BereichPlus(double& bereich, int massArt);
void BereichMinus(double& bereich);
void BereichMinus(double& bereich, int massArt);

// Clips the segment a..b at ±grenze on the side of a (b): the share of the
// segment beyond the band, measured from that end, and that end clamped.
void ClipPunktA(double grenze, double a, double b, double& anteil, double& aGeklemmt);
void ClipPunktB(double grenze, double a, double b, double& anteil, double& bGeklemmt);
// Value bounded to -grenze .. +grenze.
void Begrenzen(double grenze, double wert, double& ergebnis);

// index + schritt kept within 1..n; nothing happens when n = 0.
void IndexSchritt(int& index, int n, int schritt);
// Index bounded to 0..n-1.
int IndexBegrenzen(int index, int n);

// Turns a reading by the receiver mounting: 1 (y, -x), 2 (-x, -y), 3 (-y, x).
void AchsenDrehen(int montage, double& x, double& y);
// Key of the mounting picture: "ICON54" .. "ICON57".
QString MontageIcon(int montage);

// --- range toolbar and numeric zoom of a diagram axis -----------------------
// Every deviation diagram (straightness, its statistics, parallelism and
// squareness) keeps these in the Bereich block of its axis record.

// A click on a key of the range toolbar of one axis ("AUTO", "HAND", "TOL",
// "PLUS", "MINUS"): mode or manual range changed. True when the key is known
// (the caller then refreshes and marks the measurement modified).
bool BereichTaste(Bereich& b, const QString& key, int massArt);
// "PLUS" and "MINUS" are usable only in the manual mode.
bool BereichStufenAktiv(const Bereich& b);
// The range key that shows the axis' mode; empty for a mode that is none of them.
QString BereichModusTaste(const Bereich& b);

// The numeric zoom of an axis (NumZoomX of the X record, NumZoomY of the Y
// record). Switching it invalidates the axis' cached background; the result
// is the new state (true on).
bool NumZoomAn(const Bereich& b, bool istX);
bool NumZoomUmschalten(Bereich& b, bool istX);

} // namespace lunqar
