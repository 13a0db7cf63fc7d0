#pragma once
// The records a straightness routine works on: the live measurement (header,
// both axes, the distance readings) and the transfer record of its file, with
// the unit system it is shown in. The window uses gerArbeit() (g_global.h),
// which points at the program's records; tests, the QVS segments and anyone
// with records of their own build their own. A routine reaches only what it
// is given here, and says which of it it needs: the loader, for one, needs
// only the header and the file record, so a caller loading into a buffer of
// its own (the statistics set, the parallelism import) leaves the axes and
// the distance readings null.
#include "core/records_g.h"

namespace lunqar {

struct GerArbeit {
    MessKopf_G* kopf = nullptr;   // GerKopf
    AchsDaten_G* x = nullptr;     // GerX
    AchsDaten_G* y = nullptr;     // GerY
    MPFeld* disto = nullptr;      // GerDisto, [0] = AnzMPs
    DateiSatz_G* datei = nullptr; // GerDatei, the file as last written or read
    int massArt = 0;              // 0 metric, else imperial
};

} // namespace lunqar
