#pragma once
// The MP position typed into the position box of the parallelism window:
// read as a number (the first "," counts as the decimal point, as in every
// other entry), in inches in the imperial unit system, and held between the
// neighbours of the current MP.
#include "core/records_g.h"

#include <QString>

namespace lunqar {

// The typed text in mm: false, and mm untouched, when the text is no number.
bool p_PositionLesen(const QString& text, int massArt, double& mm);

// Sets Z of the current MP to v (mm), held Distanz/200 from its neighbours:
// the last MP at most at Distanz, MP 1 always at 0. Returns the new Z; the
// MP block is untouched when the current MP lies outside the line or v is
// not finite.
double p_PositionEingeben(MPBlock& mp, double v);

} // namespace lunqar
