#pragma once
// The parallelism and squareness settings as their one settings dialog shows
// and stores them: every kind-dependent section is a stem followed by the
// suffix of the kind ("_P", "_R"); the pentaprism settings (error in arc
// seconds as typed, measuring plane, direction of travel) live in LunqarInfo
// and serve both kinds.
#include "settings/einstellungs_werte.h"
#include "settings/pruefregeln.h"

#include <QString>

namespace lunqar {

// Boxes of the parallelism and squareness dialog.
namespace PFeld {
constexpr int Firma = 0, Bezeichnung = 3, Pfad = 4, Bediener = 6, Kommentar = 7;
constexpr int BasisAnz = 8, BasisDistanz = 9, MessAnz = 10, MessDistanz = 11;
// Tolerances of the base line (12..17) and of the measuring lines (18..23):
// X total, X per length, X reference length, then the same for Y.
constexpr int TolBasis = 12, TolMess = 18;
constexpr int ParallelX = 24, ParallelY = 25, Penta = 26;
constexpr int XGenau = 31, YGenau = 32, ZeitMin = 33, ZeitMax = 34, PortNr = 41;
} // namespace PFeld

namespace PName {
using namespace DialogName;
inline constexpr const char* EbeneX = "OptPPE0";          // measuring plane X (else Y)
inline constexpr const char* EbeneY = "OptPPE1";
inline constexpr const char* Ccw = "OptCW0";              // direction CCW (else CW)
inline constexpr const char* Cw = "OptCW1";
} // namespace PName

// The rows in the order they are written: the 44 rows of boxes, lists and
// switches, in the section of the kind (2 parallelism, 3 squareness) where a
// row is kept per kind; port and baud rate only while no parallelism or
// squareness measurement is open (the open file's port is not the device's).
// Plane and direction follow as pZusatzZeilen.
const std::vector<SpeicherZeile>& pSpeicherTabelle();
// The measuring plane ("X"/"Y") and the direction ("CCW"/"CW") rows.
std::vector<ProfilEintrag> pZusatzZeilen(const DialogWerte& w);
// Every row of one apply, in the order they are written.
std::vector<ProfilEintrag> pZeilen(const DialogWerte& w, int aktMessArt, bool fensterOffen, int massArt);

// Every field from the settings store with the dialog's defaults, lengths in
// inches and deviations in mils when massArt is 1. Values a hand-edited store
// holds outside their ranges are held to them.
DialogWerte pLaden(int aktMessArt, int massArt);

struct ParArbeit;

// True when line 1 (basis) or any measuring line 2..26 holds a reading on
// either axis; the current line counts with what it holds now, the others
// with their stored records. Reads without making a line current and without
// adding lines to the store.
bool pBasisHatMesswert(const ParArbeit& a);
bool pMesslinienHabenMesswert(const ParArbeit& a);
// True when the positions of the base line (basis) or of every measuring line
// held are equidistant, so new geometry may replace them without a question.
bool pBasisAequidistant(const ParArbeit& a);
bool pMesslinienAequidistant(const ParArbeit& a);

enum class PFrage { Keine, Ja, Nein };
struct PAnwendung {
    PFrage basis = PFrage::Keine;
    PFrage messlinien = PFrage::Keine;
    bool basisNeu = false;       // the base line got the new geometry
    bool messlinienNeu = false;  // the measuring lines got the new geometry
};
// Applies the dialog's values to the open parallelism or squareness
// measurement: the base line and the measuring lines each get the new count
// and length (after the user's Yes when they hold readings, else when their
// positions are equidistant), and the mounting and filter the user chose
// unless the user answered No; the tolerance sets of the document (the
// parallel tolerance into both sets of its axis), accuracies, decimals and
// the adaptive-measuring values in every case. Lines with readings are asked
// about only when the user changed what they were measured with (their
// count, length, measuring time or mounting, against the lines).
PAnwendung pMessungAnwenden(ParArbeit& a, const DialogWerte& w, int massArt);

// The values the open measurement holds, over what the store gave: texts,
// geometry of both line kinds, tolerances of the document (0 as an empty
// box), accuracies, lists and switches. The pentaprism settings, the company,
// the folder and the bidirectional switch stay those of the store.
void pAusKopf(DialogWerte& w, const ParArbeit& a, int massArt);

bool pHatPruefung(int feld);
// Checks the entry of box feld; text is rewritten when accepted (the
// pentaprism error keeps the text as typed). felder: what the two measuring
// time boxes show now.
PruefFolge pFeldPruefen(int feld, QString& text, const QMap<int, QString>& felder, int massArt);

} // namespace lunqar
