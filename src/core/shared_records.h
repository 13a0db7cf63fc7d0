#pragma once
// The shared measurement records of the running program (the working
// straightness, parallelism/squareness and position measurements and the
// file transfer buffers; the statistics set keeps records of its own). app_state.h holds the one
// instance every window sees, beside the adaptive work area.
#include "core/records_g.h"
#include "core/records_o.h"
#include "core/records_p.h"

#include <QString>
#include <array>
#include <type_traits>
#include <vector>

namespace lunqar {

// Largest number of files in a statistics set (indices 1..21 are used).
inline constexpr int MaxStatDateien = 21;
// Largest number of points of a position series (indices 1..29999 are used).
inline constexpr int MaxPosPunkte = 29999;

// A position series ([0] = number of points): coordinates, and times as OleDatum.
using PosReihe = std::vector<double>;
static_assert(std::is_same_v<OleDatum, double>);

// State of editing Z positions with the mouse in a deviation diagram.
struct ZMausStatus {
    Integer Aktiv = 0;       // -1 while Z is being dragged
    Integer MP = 0;          // MP being dragged
    double Fangweite = 0.0;  // capture distance in mm (Distanz / 200)
    double ZAlt = 0.0;       // Z of that MP before the drag
    bool operator==(const ZMausStatus&) const = default;
};

struct SharedRecords {
    // Working straightness measurement.
    AchsDaten_G GerX;
    AchsDaten_G GerY;
    MessKopf_G GerKopf;
    MPFeld GerDisto{};          // distance-meter reading per MP, [0] = AnzMPs, LeerWert = none
    DateiSatz_G GerDatei;       // transfer buffer of straightness files

    // Working parallelism or squareness measurement.
    MessKopf_P ParKopf;
    AchsDaten_P ParX;
    AchsDaten_P ParY;
    DateiSatz_P ParDatei;
    MLSatz_P ParML;

    // Working position measurement and its point series ([0] = number of points).
    AchsDaten_O PosX;
    AchsDaten_O PosY;
    AchsDaten_O PosZ;
    PosReihe PosPunkteX = PosReihe(MaxPosPunkte + 1);
    PosReihe PosPunkteY = PosReihe(MaxPosPunkte + 1);
    PosReihe PosPunkteZ = PosReihe(MaxPosPunkte + 1);
    PosReihe PosZeit = PosReihe(MaxPosPunkte + 1);   // OleDatum
    MessKopf_O PosKopf;
    DateiSatz_O PosDatei;

    ZMausStatus ZMaus_G;
    ZMausStatus ZMaus_P;
};

} // namespace lunqar
