#pragma once
// What the straightness diagrams show, without drawing: the range of each
// axis and when its cached background is stale, the statistics lines, the
// tolerance band, the texts of the 13 panels around a diagram, the range
// toolbar, the numeric zoom switch, the tolerance texts and the editing of MP
// positions with the mouse and the arrow keys.
//
// The painter (straightness/ui/diagramm.h) and the window call these and only
// put the results on screen, so everything a technician reads off a diagram is
// tested here without widgets.
#include "core/bereich.h"
#include "core/diagramm_abbildung.h"
#include "core/diagramm_statistik.h"
#include "core/records_g.h"
#include "core/shared_records.h"
#include "core/z_maus.h"

#include <QString>
#include <array>

namespace lunqar {

// Panels of one diagram, by their place in the panel set: statistics 0..8,
// range label 9, value 10, big number 11, position 12.
namespace GPanel {
constexpr int Mittel = 0;
constexpr int Sigma = 1;
constexpr int Spanne = 2;
constexpr int ToleranzLabel = 3;
constexpr int ToleranzGesamt = 4;
constexpr int ToleranzProLaenge = 5;
constexpr int LokalLabel = 6;
constexpr int Extreme = 7;
constexpr int Lokal = 8;
constexpr int Bereich = 9;
constexpr int Wert = 10;
constexpr int WertZoom = 11;
constexpr int Position = 12;
constexpr int Anzahl = 13;
} // namespace GPanel

// The texts the painter writes into the panel set. Only the panels it owns
// are marked as set on a call; the window leaves the others as they are.
struct GPanelTexte {
    std::array<QString, GPanel::Anzahl> text;
    std::array<bool, GPanel::Anzahl> gesetzt{};
    void setze(int k, const QString& t)
    {
        text[static_cast<std::size_t>(k)] = t;
        gesetzt[static_cast<std::size_t>(k)] = true;
    }
};

// Reference marks of the evaluation kind.
enum class GRefMarken { Keine, Ref1, Ref1Ref2 };

// Everything one refresh of one axis puts on the diagram.
struct GDiagrammWerte : DiagrammLinien {
    // Range: r the rounded half-range, d its scale step (in the unit of the
    // label), the label as "±10µm".
    double r = 0;
    double d = 0;
    QString label;
    bool neuerHintergrund = false;   // the cached background must be redrawn

    MPFeld abw{};                    // deviations shown (mm or mil), [0] = count
    int n = 0;                       // AnzMPs, held to 0..251
    double laenge = 0;               // Distanz (mm)

    GRefMarken marken = GRefMarken::Keine;
    bool markenRot = false;          // red when the reference readings are present

    int aktMP = 0;
    bool aktMPLinie = false;         // the current MP lies on the line
    bool kurve = false;              // at least one deviation to draw
    bool geklemmt = false;           // HAND and TOL clip the curve to ±r

    GPanelTexte panels;
};

// One refresh of one axis for the given header (in the program GerKopf):
// range and background decision, deviations, statistics into the axis record
// (Mittel, Sigma, Max, Min; the local straightness through
// g_TeilstreckeAuswerten), lines and panel texts. HandBereich and, when the
// background is to be redrawn, LetzterBereich of the axis are written.
//
// The sigma lines lie around the mean of the deviations shown, whether the
// mean switch is on or not: a mean kept in the record may come from an
// earlier measurement or evaluation kind.
void g_DiagrammRechnen(const MessKopf_G& kopf, AchsDaten_G& achse, int massArt, GDiagrammWerte& w);

// Range modes of an axis.
namespace GBereichModus = BereichModi;

// --- panels ----------------------------------------------------------------

// Panels 4 and 5: the total tolerance and the tolerance per reference length.
void g_ToleranzTexte(const StatBlock_G& t, int massArt, QString& gesamt, QString& proLaenge);

// "X7" / "Y7" for the big label, "(7)" for the value panel.
QString g_MPNummerText(int aktMP);

// The mouse editing of MP positions and the position texts: core/z_maus.h.

} // namespace lunqar
