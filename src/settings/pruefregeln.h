#pragma once
// The check of every typed entry of the settings dialogs, by box index, and
// what follows from an accepted entry (the spacing from the point count and
// the length, the two measuring times kept in order, the multi-segment
// computation). The checks themselves are those of core/formate.h: they show
// the message of a rejected entry and rewrite an accepted one.
#include <QMap>
#include <QString>
#include <utility>
#include <vector>

namespace lunqar {

// Boxes of the straightness settings dialog.
namespace GFeld {
constexpr int Firma = 0, Bezeichnung = 3, Pfad = 4, Bediener = 6, Kommentar = 7;
constexpr int AnzMPs = 8, Distanz = 9;
constexpr int XGesamt = 10, XWertPro = 11, XProEinheit = 12, YGesamt = 13, YWertPro = 14, YProEinheit = 15;
constexpr int XGenau = 16, YGenau = 17, ZeitMax = 18, ZeitMin = 19, PortNr = 21, AeqDistanz = 22;
constexpr int AnzSegment = 23, MPSegment = 24, Ueberlappung = 25;
} // namespace GFeld

// Boxes of the device settings dialog.
namespace HFeld {
constexpr int Firma = 0, Bezeichnung = 2, Pfad = 3, Bediener = 4, Kommentar = 5;
constexpr int PortNr = 6, Seriennummer = 7, LevelPortNr = 8, NormInt = 9, DistoPortNr = 10, DistoIntervall = 11;
} // namespace HFeld

// Working values of the straightness dialog, in the unit the boxes show
// (mm, or inches in the imperial system).
struct GArbeitswerte {
    int AktAnzSegment = 0;
    int AktAnzMP_Ueberlappung = 0;
    int AktAnzMP_Segment = 0;
    int AktAnzMPs = 0;
    double AktDistanz = 0.0;
    double AktAeq_Distanz = 0.0;
};

struct PruefFolge {
    bool angenommen = true;
    // Other boxes that take a new text, in the order they are set.
    std::vector<std::pair<int, QString>> setzen;
    // The multi-segment computation is to follow (boxes 23 and 25).
    bool qvs = false;
};

// True when the box of the straightness dialog has a check.
bool gHatPruefung(int feld);
// Checks the entry of box feld; text is rewritten when accepted. Only an
// accepted entry moves the working values and the boxes that follow from it,
// so a rejected entry can never divide by zero or overflow a count. felder:
// what every box shows now (for the two measuring times).
PruefFolge gFeldPruefen(int feld, QString& text, GArbeitswerte& w, const QMap<int, QString>& felder,
                        int massArt);

bool hHatPruefung(int feld);
bool hFeldPruefen(int feld, QString& text);

} // namespace lunqar
