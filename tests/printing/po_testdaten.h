#pragma once
// The measurements the parallelism and position protocol tests print.
#include "core/shared_records.h"
#include "parallelism/p_testdaten.h"

#include <QString>

namespace lunqar::test {

// Z 0, 1000, 2000 (mps MPs over 1000 mm per step); reference line X 0.010
// per MP and Y 0; line B (current) X 0.020 and Y 0.015 per MP; plane "X",
// the turn direction given, the prism error 3.6" stored for squareness
// (art 3), NKStellen 2, parallelism tolerance 0.050, all switches on but
// Messlinien.
void winkelMessung(ParMessung& m, const QString& richtung, int mps = 3);

// n points one second apart from 3 July 2026 9:05:07, X = 0.001 i,
// Y = -0.0005 i, Z = 1000 + i; the diagram and both tables switched on.
void positionsReihe(SharedRecords& r, int n);

} // namespace lunqar::test
