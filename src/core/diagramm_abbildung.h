#pragma once
// The geometry every deviation diagram shares (straightness, its statistics,
// parallelism and squareness): the data coordinates of the picture, the steps
// of the grid and of the MP numbers along the line, and the texts of the
// deviation scale. The frame painter (core/ui/diagramm_rahmen.h) draws with
// these; the windows map the mouse with them.
#include <QString>

namespace lunqar {

// The data coordinates of a diagram of size breite x hoehe pixels: x along
// the line in mm from -3L/50 to L + 2L/50, y the deviation from
// -(r + 15r/50) at the bottom to r + 3r/50 at the top.
struct DiagrammAbbildung {
    double laenge = 1;   // L (mm), > 0
    double r = 1;        // rounded half-range, > 0
    double breite = 1;   // pixels
    double hoehe = 1;
    double links() const { return -3 * laenge / 50; }
    double rechts() const { return laenge + 2 * laenge / 50; }
    double oben() const { return r + 3 * r / 50; }
    double unten() const { return -(r + 15 * r / 50); }
    double px(double x) const { return (x - links()) / (rechts() - links()) * breite; }
    double py(double y) const { return (oben() - y) / (oben() - unten()) * hoehe; }
    // Pixel column to the position along the line in mm (the mouse).
    double xAusPixel(double pixel) const { return links() + pixel / breite * (rechts() - links()); }
    // A length along x in pixels.
    double dx(double laengeX) const { return laengeX / (rechts() - links()) * breite; }
};
// The mapping for a line of the given length and half-range; a length or a
// range that is not a positive number (a damaged header) counts as 1, a
// surface below one pixel as one pixel.
DiagrammAbbildung AbbildungBerechnen(double laenge, double r, double breite, double hoehe);

// How a scale value is written when the step is not exactly 0.2: in its
// shortest general form right after the sign ("+1.6 ", "+8 "; the
// straightness window), or plain ("+ 1.6 ", "+ .8 ", "+ 8 ": a blank where a
// minus would stand, no zero before the point; the statistics and
// parallelism windows, as their printed protocols).
enum class SkalenForm { Allgemein, Schlicht };

// Text of the deviation scale at grid line k (-4, -2, 0, 2, 4; +k·r/5 lies
// at the bottom): "+ 0.8 " style when the step is exactly 0.2, else as the
// form says.
QString SkalenText(int k, double d, SkalenForm form = SkalenForm::Allgemein);

// Grid and number steps along the line for n MPs.
int GitterSchritt(int n);   // vertical lines: 1, 2 or 5
int NummernSchritt(int n);  // MP numbers: 1, 2, 5 or 10

} // namespace lunqar
