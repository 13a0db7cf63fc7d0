#pragma once
// The commands of the parallelism and squareness window: every key of its
// toolbar and every item of its menus has an enumerator, and the window runs
// a command by a switch over them, so a command cannot be left without its
// handler or reach one by a misspelt name (the compiler names every
// enumerator a switch leaves out). The text names are the object names of
// the actions, for the layout, the dictionary's captions and the tests.
#include <QString>
#include <cstddef>
#include <optional>

namespace lunqar::ui {

// The main toolbar, left to right.
enum class PTaste {
    Neu, Einrichten, Speichern, Laden, Drucken,
    Iso, Roh, Ref, Ref1, Ref2,
    Statistik, StatX, StatS, StatR, StatT, StatW,
    XNZoom, YNZoom, XYAmpl, ZMMod, ZL, ZR,
    AutoMessrichtung, XYMP1, XYMPN, XYMPNN, XYMPKMP,
    MLL, MLR, Bezug, Hilfe,
    Anzahl
};

// The menus and their items, in the order they are shown.
enum class PMenue {
    Datei, Neu, Oeffnen, Speichern, SpeichernUnter, ProtokollDrucken, Import, Beenden,
    Extras, EinrichtInfo, LoescheML, AutoML, ZQKSimulation, ZQKOnline,
    Panel, SingleMeas, PJustage, QJustage, Gitter, XNumZoom, YNumZoom,
    Anzahl
};

constexpr std::size_t PTasten = std::size_t(PTaste::Anzahl);
constexpr std::size_t PMenues = std::size_t(PMenue::Anzahl);

// The object name of a key or menu item ("XYMP1", "M_SingleMeas").
QString pTastenName(PTaste t);
QString pMenueName(PMenue m);
// By object name; none for a name the window does not have.
std::optional<PTaste> pTasteNamens(const QString& name);
std::optional<PMenue> pMenueNamens(const QString& name);

} // namespace lunqar::ui
