#pragma once
// Positions of the measuring points along a straightness line: set them on the
// equidistant grid, and test whether they lie on it. Used by the straightness
// measurement, its settings dialog, the diagrams, the protocols and the
// statistics alike.
#include "core/records_g.h"

namespace lunqar {

// Z(i) := (i - 1) * MPAbstand for i = 1..AnzMPs. Z(0) and the positions above
// AnzMPs keep their values. A count above the array's last MP is taken as 251,
// so no write lands past the array.
void gs_MPPositionenSetzen(MessKopf_G& kopf);

// -1 when every Z(i), i = 1..AnzMPs, equals (i - 1) * MPAbstand exactly (the
// product in double precision, compared bit for bit), else 0. -1 when AnzMPs
// is below 1. A count above 251 is looked at up to MP 251.
Integer gs_IstAequidistant(const MessKopf_G& kopf);

} // namespace lunqar
