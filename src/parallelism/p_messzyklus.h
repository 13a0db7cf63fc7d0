#pragma once
// The measuring cycle of the parallelism and squareness window without its
// widgets: how a receiver reading becomes the X and Y of the current MP of
// the current line, when the automatic line change takes a key press, how the
// MP steps, the second diagnostic line, and the two line commands that work
// on the readings alone (deleting the current line, taking a straightness
// file over as the reference line).
//
// What the straightness window's cycle decides alike (the receiver's keys,
// the quick filter, the end of an adjustment) is in straightness/g_messzyklus.h;
// the intensity check and the laser power loop in instruments/intensitaet.h.
#include "core/records_g.h"
#include "core/records_p.h"
#include "parallelism/p_linienspeicher.h"

#include <QString>

namespace lunqar {

// A reading in mm, turned by the receiver mounting (raw counts, 250000 at the
// centre, 10000 counts a mm).
struct PLesung {
    double x = 0;
    double y = 0;
};
PLesung p_LesungMM(double rohX, double rohY, int montage);

// What a stored single reading does at the current MP. With the automatic
// line change on, a press after the line's last MP was measured moves to the
// next line and stores nothing.
enum class PUebernahme { Speichern, LinieWechseln };
PUebernahme p_UebernahmeArt(const MessKopf_P& k, bool autoML, bool letzterMPGemessen);

// Stores the reading (turned by the mounting) at the current MP. False when
// the current MP lies outside the line (nothing stored).
bool p_MPSpeichern(MessKopf_P& k, AchsDaten_P& x, AchsDaten_P& y, double rohX, double rohY);
// Stores a pair already in mm and turned (an adaptive mean).
bool p_MPWertSetzen(MessKopf_P& k, AchsDaten_P& x, AchsDaten_P& y, double mmX, double mmY);

// True when the current MP is the line's last.
bool p_AmLetztenMP(const MessKopf_P& k);
// The step after a stored reading: +1 forward (messRichtung -1), else -1.
int p_Schrittweite(int messRichtung);

// Deletes the readings of the current line: every MP empty, equidistant
// positions, REF points 1 and AnzMPs, MP 1; on the reference line both of
// its fits become invalid. The line counts as valid again (1).
void p_LinieLoeschen(ParArbeit& a);

// Takes a straightness file record over as the current (reference) line:
// readings of both axes, mounting and filter (in force and of the reference
// line), the MP block into the line and into the reference geometry. The
// reference points become 1 and AnzMPs of the new line, the current MP is
// held within it. False (nothing changed) for a record whose MP count does
// not fit a line.
bool p_GeradheitUebernehmen(ParArbeit& a, const DateiSatz_G& g);

} // namespace lunqar
