#pragma once
// The tolerances of the current line of a parallelism or squareness
// measurement, taken from the file record's tolerance sets.
#include "parallelism/p_linienspeicher.h"

namespace lunqar {

// Both axes of the current line get the tolerance set of its kind from the
// file record: TolBasis while line 1 (the base line) is current, TolML for a
// measuring line. The settings dialog writes its tolerances into those sets;
// this is how they reach the open line.
void p_ToleranzenUebernehmen(ParArbeit& a);

} // namespace lunqar
