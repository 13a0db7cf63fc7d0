#pragma once
// Multi-segment set-up of a straightness line: n points measured as S
// segments of m points, neighbours sharing u points, so that
// n = S * m - (S - 1) * u. The points per segment follow from the other three;
// the preview lays the segments out under the points they cover.
#include "straightness/g_qvs.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace lunqar {

// Largest point count the preview draws (the colours of the segments are
// those of the measuring window's progress grid, straightness/g_qvs.h).
inline constexpr int QvsMaxPunkteVorschau = QvsMaxGitterMPs;

struct QvsRechnung {
    int S = 0;            // segments, u overlap, n points, each read from its box
    int u = 0;
    int n = 0;
    bool gueltig = false; // the counts can be computed with at all
    bool ganz = false;    // m is a whole number
    double q = 0.0;       // ((S - 1) * u + n) / S
    QString text;         // what the points-per-segment box shows: "0" for whole, "0.0" else
};

// Reads the three box texts (rounded half to even) and computes m. Counts a
// set-up cannot have (S outside 1..16, n outside 2..250, u below 0 or not
// below n) are not computed: gueltig false, the box shows "0.0" and apply and
// OK stay disabled, with no division and no overflow.
QvsRechnung qvsBerechnen(const QString& segmente, const QString& ueberlappung, const QString& punkte);

// One cell of the preview: its row (0 the line, k segment k), its column
// (0 the row label, p the column of point p), its text and its colour
// (0xRRGGBB).
struct QvsZelle {
    int zeile = 0;
    int spalte = 0;
    QString text;
    std::uint32_t farbe = 0;
};

struct QvsVorschau {
    int n = 0;
    double schrumpf = 1.0;         // 1 up to 10 segments, 0.05 less per segment above
    std::vector<QvsZelle> zellen;  // line row first, then segment by segment
    bool warnung = false;          // more segments or points than the preview can show
};

// The line row "ML" 1..n in green, and for S segments of m points with u
// shared the rows below it. More than 101 points: only the line row and the
// warning. A 16th segment: rows 1 to 15 and the warning.
QvsVorschau qvsVorschau(int n, int S, int m, int u, bool mitSegmenten);

} // namespace lunqar
