#pragma once
// The commands of the straightness window as data: every toolbar key and
// every menu item is one row that names its picture or caption, its check
// state, whether it is usable yet, and the handler it runs. Keys and menu
// items are found by these enums; their text names are only for the layout
// (object names) and the tests.
#include <QString>
#include <cstddef>
#include <optional>

namespace lunqar::ui {

class FormGeradheit;

// The main toolbar, left to right.
enum class GTaste {
    Neu, Einrichten, Speichern, Laden, Drucken,
    Iso, Roh, Ref, Ref1, Ref2, Offset,
    Statistik, StatX, StatS, StatR, StatT,
    XNZoom, YNZoom, XYAmpl, ZMMod, ZL, ZR,
    AutoMessrichtung, XYMP1, XYMPN, XYMPNN, XYMPKMP, MultiSegm,
    Anzahl
};

enum class GMenue {
    Datei, Neu, Oeffnen, Speichern, SpeichernUnter, ProtokollDrucken, Beenden,
    Extras, EinrichtInfo, ZQKSimulation, ZQKOnline,
    Panel, SingleMeas, PJustage, QJustage, Gitter, XNumZoom, YNumZoom,
    Anzahl
};

constexpr std::size_t GTasten = std::size_t(GTaste::Anzahl);
constexpr std::size_t GMenues = std::size_t(GMenue::Anzahl);

// How a command runs.
enum class GAblauf {
    Sofort,           // at once, then the display refreshes
    OhneNachlauf,     // at once, the handler refreshes itself
    NachTransaktion   // closes or reconfigures a port: after a transaction in progress
};

struct GKnopfZeile {
    GTaste taste;
    const char* key;        // object name and the toolbar's text key
    const char* bild;       // pictogram
    int tooltip;            // dictionary text
    bool check;
    bool sichtbar;
    bool trennerDavor;
    void (FormGeradheit::*handler)(GTaste);   // null: shown, not usable yet
    GAblauf ablauf;
};

struct GMenueZeile {
    GMenue menue;
    const char* name;       // object name
    std::optional<GMenue> eltern;  // none: a menu of the menu bar
    const char* kurz;       // shortcut
    bool check;
    bool trennerDavor;
    int text;               // dictionary text of the caption
    void (FormGeradheit::*handler)();   // null: a menu, or not usable yet
    GAblauf ablauf;
    bool markeAusBefehl;    // the check mark is the command's result, not the click's
};

const GKnopfZeile& knopfZeile(GTaste t);
const GMenueZeile& menueZeile(GMenue m);
// By object name ("XYMP1", "M_Speichern"); none for an unknown name.
std::optional<GTaste> tasteNamens(const QString& key);
std::optional<GMenue> menueNamens(const QString& name);

} // namespace lunqar::ui
