#pragma once
// The records a position routine works on: the header, the X, Y and Z axis
// records, the four point series (X, Y, Z and time, element 0 the count) and
// the transfer record of the file, with the unit system. The windows use
// posArbeit(), which points at the program's records; tests, fuzz targets
// and benchmarks point it at records of their own. A routine reaches only
// what it is given here.
#include "core/shared_records.h"

#include <vector>

namespace lunqar {

struct PosArbeit {
    MessKopf_O* kopf = nullptr;                // PosKopf
    AchsDaten_O* x = nullptr;                  // PosX
    AchsDaten_O* y = nullptr;                  // PosY
    AchsDaten_O* z = nullptr;                  // PosZ
    PosReihe* punkteX = nullptr;    // PosPunkteX
    PosReihe* punkteY = nullptr;    // PosPunkteY
    PosReihe* punkteZ = nullptr;    // PosPunkteZ
    PosReihe* zeit = nullptr;       // PosZeit (OleDatum)
    DateiSatz_O* datei = nullptr;              // PosDatei
    int massArt = 0;                           // 0 metric, else imperial
};

// The position records of a set of records.
PosArbeit posArbeit(SharedRecords& r, int massArt = 0);
// The program's: app().records and app().MassArt.
PosArbeit posArbeit();

} // namespace lunqar
