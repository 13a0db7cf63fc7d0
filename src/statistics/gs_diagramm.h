#pragma once
// What the two statistics diagrams show, without drawing: the range, the
// statistics over the set and of the current MP, the lines, the tolerance
// band, the curve of the MP means, the texts of every panel, and per file its
// curve with its own range. The painter (statistics/ui) only puts these on
// the picture, so what a technician reads off the window is tested here.
#include "core/diagramm_statistik.h"
#include "statistics/gs_satz.h"

#include <QString>
#include <array>
#include <vector>

namespace lunqar {

// Panels of one diagram: statistics 0..11, range label 12, value 13.
namespace GsPanel {
constexpr int Mittel = 0;
constexpr int Sigma = 1;
constexpr int Spanne = 2;
constexpr int SollLabel = 3;
constexpr int ToleranzGesamt = 4;
constexpr int ToleranzProLaenge = 5;
constexpr int IstLabel = 6;
constexpr int Extreme = 7;
constexpr int Lokal = 8;
constexpr int MPMittel = 9;
constexpr int MPSpanne = 10;
constexpr int MPSigma = 11;
constexpr int Bereich = 12;
constexpr int Wert = 13;
constexpr int Anzahl = 14;
constexpr int MPAnzahl = 6; // per-MP panels n, x/, max, min, R, ±s
} // namespace GsPanel

// Texts written on one redraw; a panel not marked keeps what it showed.
template <int N>
struct GsTexte {
    std::array<QString, N> text;
    std::array<bool, N> gesetzt{};
    void setze(int k, const QString& t)
    {
        text[static_cast<std::size_t>(k)] = t;
        gesetzt[static_cast<std::size_t>(k)] = true;
    }
};

// Everything one redraw of one axis puts on its diagram, before the files.
struct GsDiagrammWerte : DiagrammLinien {
    double r = 0;       // rounded half-range (shown unit)
    double g = 0;       // grid step of the label (the label's unit)
    QString label;      // "±5µm"
    int n = 0;          // AnzMPs held to 0..251
    double laenge = 0;  // Distanz (mm)
    int aktMP = 1;

    // Curve of the MP means (x on, two files or more): mean of every MP,
    // LeerWert where no file has a value.
    bool mittelKurve = false;
    MPFeld mpMittel{};
    bool mittelLetzterFehlt = false;  // MP n has no mean: label in yellow

    // Per-MP frames (two files or more): caption and whether shown.
    bool mpRahmenNeu = false;
    QString mpRahmenTitel;            // gs_MPRahmenTitel of the axis and the current MP
    bool mpRahmenSichtbar = false;

    GsTexte<GsPanel::Anzahl> panels;
    GsTexte<GsPanel::MPAnzahl> mpPanels;
};

// One redraw of one axis: achse is the newest file's record (range state,
// tolerance; HandBereich, Mittel, Sigma, Max, Min and the local straightness
// are written into it), satz the deviation columns of files 1..dateien,
// bereichMax the running AUTO maximum of this diagram (only grows). istX
// names the axis in the frame's title.
// The title of the frame with the statistics of one MP over all files:
// "X-MP( 2) Statistik", "Statistiques X PM( 2)".
QString gs_MPRahmenTitel(bool istX, int aktMP);

void gs_DiagrammRechnen(const MessKopf_G& kopf, AchsDaten_G& achse, std::span<const MPFeld> satz, int dateien,
                        double& bereichMax, int massArt, bool istX, GsDiagrammWerte& diagramm);

// The curve of one file.
struct GsKurve {
    double r = 0;          // the file's rounded half-range
    bool geklemmt = false; // HAND and TOL clip at ±r
    MPFeld werte{};        // deviations for the header's kind, LeerWert = none
    quint32 farbe = 0;     // 0xRRGGBB
    bool letzterFehlt = false; // the number in yellow
};

// File i (1..21) with its axis record: its range (in AUTO it follows and
// raises the running maximum; HandBereich gets the rounded range), values and
// colour.
void gs_KurveRechnen(const MessKopf_G& kopf, AchsDaten_G& achse, int datei, double& bereichMax, int massArt,
                     GsKurve& k);

// Colour of file i (0xRRGGBB): entries 0..14 of the 16-colour palette for
// files 1..15, files 16..21 repeat the colours of files 1..6.
quint32 gs_DateiFarbe(int datei);

// "3  | 11": the current MP and the MP count.
QString gs_MPNummerText(int aktMP, int anzMPs);

} // namespace lunqar
