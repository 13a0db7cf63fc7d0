#pragma once
// Editing the MP positions of a line with the mouse and the arrow keys in a
// deviation diagram, alike for every diagram that shows MPs along a line: a
// press selects the MP under the pointer and, with editing on, holds it; a
// drag moves the held MP between its neighbours; the arrow keys nudge it.
// Pure: the window turns pixels into millimetres and puts the results on
// screen.
#include "core/records_g.h"
#include "core/shared_records.h"

#include <QString>

namespace lunqar {

// Result of a mouse press in a diagram.
struct ZMausDruck {
    int waehle = 0;        // MP to make current (0: none within reach)
    bool gehalten = false; // an MP is now held for editing
};

// A button went down at x (mm along the line). Any MP within Distanz/200 is
// selected, the highest one within reach last; with editing on, the highest
// MP within reach other than MP 1 is held.
ZMausDruck ZMausDruecken(ZMausStatus& z, const MPBlock& mp, bool editieren, double x);

// The mouse moved to x with the buttons given (1 left, 2 right, 4 middle).
// Moves the held MP, kept Distanz/200 from its neighbours and the last MP
// not past Distanz (comparisons in single precision). True when it moved.
// A held MP that the line no longer has moves nothing.
bool ZMausZiehen(ZMausStatus& z, MPBlock& mp, bool editieren, int knopf, float x);

// The button came up. True when an MP had been held.
bool ZMausLoslassen(ZMausStatus& z, bool editieren);

// Arrow keys while an MP is held: 37 left, 39 right move it 0.1 mm, with the
// limits of a drag. True when it moved.
bool ZMausTaste(ZMausStatus& z, MPBlock& mp, bool editieren, int tastenCode);

// The position box and the length label while editing: Z of the current MP
// "0" (imperial inches "0.0"), the length with " mm" (" in").
void ZPositionsTexte(const MPBlock& mp, int massArt, QString& position, QString& laenge);

} // namespace lunqar
