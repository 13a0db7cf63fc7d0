#pragma once
// What the two deviation diagrams of the parallelism and squareness window
// show, without drawing: the half-range and when the cached background is
// stale, the deviations, the statistics lines, the tolerance bands, the
// angle and its line, the texts of the 17 panels of an axis; the tolerance
// texts and the visibility of the tolerance panels; the captions of the
// current line and MP.
//
// The painter (parallelism/ui/parallel_diagramm.h) and the window only put
// these results on screen, so everything a technician reads off a diagram is
// tested here without widgets.
#include "core/diagramm_statistik.h"
#include "core/records_p.h"
#include "parallelism/p_auswertung.h"

#include <QString>
#include <array>

namespace lunqar {

// The panel list of one axis: statistics panels 0..13, range 14, value 15,
// large value 16.
namespace PPanel {
constexpr int Mittel = 0;
constexpr int Sigma = 1;
constexpr int Spanne = 2;
constexpr int Winkel = 3;
constexpr int LinieLabel = 4;      // "-- " tolerance
constexpr int LinieGesamt = 5;
constexpr int LinieProLaenge = 6;
constexpr int LinieLabel2 = 7;     // "-- " result
constexpr int LinieErgebnis = 8;
constexpr int Lokal = 9;
constexpr int ParallelLabel = 10;  // "//  " tolerance
constexpr int ParallelGesamt = 11;
constexpr int ParallelLabel2 = 12; // "//  " result
constexpr int ParallelErgebnis = 13;
constexpr int Bereich = 14;
constexpr int Wert = 15;
constexpr int WertZoom = 16;
constexpr int Anzahl = 17;
} // namespace PPanel

// The texts one drawing writes; only the panels it owns on this call are
// marked as set, the window leaves the others as they are.
struct PPanelTexte {
    std::array<QString, PPanel::Anzahl> text;
    std::array<bool, PPanel::Anzahl> gesetzt{};
    void setze(int k, const QString& t)
    {
        text[static_cast<std::size_t>(k)] = t;
        gesetzt[static_cast<std::size_t>(k)] = true;
    }
};

// Everything one refresh of one axis puts on its diagram.
struct PDiagrammWerte : DiagrammLinien {
    double r = 0;          // rounded half-range (display units)
    double g = 0;          // step of the scale labels
    QString label;         // "±5µm"
    bool neuerHintergrund = false;

    AbwFeld abw{};         // deviations shown, [0] = count, LeerWert unmeasured
    int n = 0;             // AnzMPs, 0..251
    double laenge = 0;     // Distanz (mm)
    double steigung = 0;   // the line's own fit
    Integer gueltig = 0;

    bool fuerSich = true;  // the line by itself (else relative to the reference line)

    bool refMarken = false;
    bool refRot = false;
    int ref1 = 0, ref2 = 0;

    // The angle: degrees and whether there is one; the end value of the
    // angle line at the line's end (display units) and whether it is drawn.
    bool winkelOk = false;
    double winkel = 0;
    double winkelLinienEnde = 0;
    bool winkelLinie = false;
    // Width of panel 3 as a multiple of panel 1's width (0: unchanged).
    double winkelBreite = 0;

    int aktMP = 0;
    bool kurve = false;    // at least one deviation to draw
    bool geklemmt = false; // manual and tolerance ranges clip the curve at ±r

    PPanelTexte panels;
};

// One refresh of one axis ("X" or "Y") of the current line: range and
// background decision, deviations, statistics into the axis record (Mittel,
// Sigma, Max, Min, the local deviation), lines, bands, angle and panel
// texts. HandBereich and, when the background is to be redrawn,
// LetzterBereich of the axis are written.
//
// The ±k·s lines lie around the mean of the deviations shown, whether the
// mean switch is on or not: a mean kept in the record may come from an
// earlier line or evaluation. The relative angle, its line and the
// deviations all take their sign and prism term from p_RelativRichtung, so a
// line on the expected direction shows zero deviations, the nominal angle and
// e = 0.
void p_DiagrammRechnen(const MessKopf_P& kopf, AchsDaten_P& achse, const QString& achsBuchstabe,
                       int aktMessArt, int massArt, PDiagrammWerte& diagramm);

// Panels 5, 6 and 11: total tolerance of the line, tolerance per reference
// length, parallelism tolerance. Fixed patterns; "?.?" where a value is 0.
struct PToleranzTexte {
    QString gesamt;
    QString proLaenge;
    QString parallel;
};
PToleranzTexte p_ToleranzTexte(const StatBlock_P& stat, int massArt);

// Which tolerance panels show: 4..9 for the line by itself, 10..13 relative
// to the reference line; none while the key "t" is released.
bool p_ToleranzPanelSichtbar(int panel, bool toleranz, bool fuerSich);

// Caption of the large numeric labels: "XB7" / "YB7" for line B at MP 7.
QString p_AchsMPText(const MessKopf_P& kopf, bool istX);

} // namespace lunqar
