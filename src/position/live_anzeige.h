#pragma once
// The numbers of the live three-axis display without widgets: the texts of
// the three value panels and of the zero-point line, the zero point itself,
// the unit labels, and when a continuous measurement reads the distance.
//
// The display keeps one current entry (point 1 of the position series); the
// window (position/ui/form_xyz_num.h) calls these with posArbeit().
#include "core/app_state.h"
#include "position/position_zyklus.h"

#include <QString>

namespace lunqar {

struct XyzTexte {
    QString x, y, z;
};
// X and Y minus their zero points with the header's decimals, Z minus its
// zero point with one decimal in inches and none in mm, each followed by two
// blanks (inches by the context's unit system); "?.?? " and "???? " before
// the first reading.
XyzTexte xyz_PanelTexte(const PosArbeit& a);

// The zero-point line: " X: 0 / Y: 0 / Z: 0 " while the zero point is off.
QString xyz_OffsetText(const PosArbeit& a);

// Zero point on: the current entry becomes the zero of all three axes
// together; off: all zero. Statistics follow.
void xyz_SetOffset(const PosArbeit& a, bool an);

// Unit labels of the X/Y panels and of the Z panel.
struct XyzEinheiten {
    QString xy, z;
};
XyzEinheiten xyz_Einheiten(int massArt);

// Before each reading of a continuous measurement: true when the distance is
// to be read now (the counter starts at the interval, so the first reading
// reads it; intervals 0 and 1 read it every time). Counts the reading.
bool xyz_DistanzFaellig(int& zaehler, int intervall);

// A reading of the receiver in the display's units; Z is the last distance
// delivered (repeated between two distance readings), LeerWert when none.
OMesswert xyz_Messwert(double rohX, double rohY, int montage, int massArt, double letzteDistanz);

// Stores a reading as the single current entry (point 1).
PunktErgebnis xyz_MesswertSetzen(const PosArbeit& a, const OMesswert& w);

} // namespace lunqar
