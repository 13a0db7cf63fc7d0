#pragma once
// What a settings dialog shows, independent of its widgets: the texts of its
// boxes (by box index), the codes of its lists and the states of its switches,
// together with what each box was loaded from. The table of stored keys turns
// these into the texts the settings store keeps, and all of them are written
// in one rewrite of the settings file (ProfileSchreiben, core/profile.h).
#include "core/einstellungen.h"
#include "core/profile.h"
#include "core/settings_store.h"

#include <QMap>
#include <QString>
#include <vector>

namespace lunqar {

// Names of the lists and switches that stand alike in several settings
// dialogs; each dialog's own names (GName, PName, ...) add to these.
namespace DialogName {
inline constexpr const char* BpS = "cmbBpS";
inline constexpr const char* Filter = "cmbFilter";
inline constexpr const char* Montage = "cmbKameraBefestigung";
inline constexpr const char* AnzStellen = "cmbAnzStellen";
inline constexpr const char* Sfak = "cmbSfak";          // its code is the sigma factor 1..3
inline constexpr const char* TolBezug = "cmbTolBezug";
inline constexpr const char* DistoBps = "cmbDistoBps";  // one entry, code 0
inline constexpr const char* AdaptOn = "CheckAdaptOn";
inline constexpr const char* Prio95 = "OptPrio0";
inline constexpr const char* Prio99 = "OptPrio1";
inline constexpr const char* DiagrammX = "CheckDiagramm0";
inline constexpr const char* DiagrammY = "CheckDiagramm1";
inline constexpr const char* TabelleX = "CheckTabelle0";
inline constexpr const char* TabelleY = "CheckTabelle1";
inline constexpr const char* Ascii = "CheckAsciiDatei";
inline constexpr const char* Bidir = "CheckBidirMP";
inline constexpr const char* Disto = "ChkDisto";        // written by its click alone
} // namespace DialogName

// How a value is kept in the settings store.
enum class SpeicherForm {
    Text,            // the box's text as it stands
    Zahl,            // a number box: its text, "," as decimal point turned into "."
    Laenge,          // mm; in the imperial system the box shows inches (x 25.4)
    Abweichung,      // mm; in the imperial system the box shows mils (x 0.0254)
    Index,           // a list's code with a blank before a number that is not negative (" 2")
    IndexOhneBlank,  // a list's code as a plain number ("2")
    Wahr,            // a switch: "-1" on, "0" off
};

// One row of a dialog's table of stored keys. Exactly one of feld (a box
// index, >= 0) and name (a list or a switch) addresses the control.
struct SpeicherZeile {
    const Einstellung* e;
    int feld;
    const char* name;
    SpeicherForm form;
    bool nurOhneFenster;   // only while the measuring window of the dialog's kind is closed
};

struct DialogWerte {
    QMap<int, QString> text;      // what each box shows now
    QMap<int, QString> geladen;   // what each box showed when it was loaded
    QMap<int, QString> quelle;    // the stored form it was loaded from (mm for lengths)
    QMap<QString, int> liste;     // the code of the entry each list shows
    QMap<QString, int> listeGeladen;   // what each list showed when it was loaded
    QMap<QString, bool> schalter;

    // A box the user has not changed since loading.
    bool unberuehrt(int feld) const { return text.value(feld) == geladen.value(feld); }
    // A list the user has not changed since loading; one whose loading is not
    // known counts as changed.
    bool listeUnberuehrt(const QString& name) const
    {
        return listeGeladen.contains(name) && liste.value(name) == listeGeladen.value(name);
    }
    // Sets what a box shows at loading and what an untouched box writes back.
    void laden(int feld, const QString& anzeige, const QString& gespeichert)
    {
        text[feld] = anzeige;
        geladen[feld] = anzeige;
        quelle[feld] = gespeichert;
    }
};

// The stored text of one row. An untouched box writes back exactly what it was
// loaded from, so showing a value in another unit or format never changes it.
QString gespeicherteForm(const DialogWerte& w, const SpeicherZeile& z, int massArt);
// Every row of the table in its order; rows marked nurOhneFenster only when
// fensterOffen is false. messArt names the section of the rows kept per
// measurement kind.
std::vector<ProfilEintrag> zeilenBilden(const DialogWerte& w, const std::vector<SpeicherZeile>& tabelle,
                                        bool fensterOffen, int massArt, int messArt = -1);

// The rows a dialog's save writes, beside other programs that write the same
// file. `jetzt`: the rows as the dialog would write them now; `geladen`: as
// it would have written them right after loading (or its last save);
// `stand`: the file as it was then. A row is the user's change when its
// value differs from what the dialog loaded, whatever form the file holds
// the number in (" 2" or "2"); only those are written, so what another
// program stored meanwhile in a row the user did not touch stays. A row the
// user did not change whose key the file lacked then (a default the dialog
// showed) is written only where the file still lacks it. The rows named in
// `zusammen` (keys that only hold together, as the counts of a segment plan)
// are all written, whole, when one of them changed.
std::vector<ProfilEintrag> dialogZeilen(const std::vector<ProfilEintrag>& jetzt,
                                        const std::vector<ProfilEintrag>& geladen, const IniDocument& stand,
                                        const QStringList& zusammen = {});

// "," turned into "." (the first one), so a number typed or shown with the
// regional decimal comma is stored with a point.
QString punktText(const QString& text);
// A whole number rounded half to even, held to [min, max] (also for NaN).
int ganzzahlBegrenzt(double wert, int min, int max);

// Plain number text of a value in mm, as an untouched box writes it back.
QString zahlText(double v);
// The stored text when it reads strictly as the value shown, else the value:
// what an untouched box writes back.
QString quelleVon(const QString& gespeichert, double wert);
// A count shown as a whole number and held to [min, max].
void zaehlerLaden(DialogWerte& w, int feld, const QString& gespeichert, int min, int max);
// A stored tolerance: in the metric system a number shown in the format, any
// other text (the empty default) as it stands; in the imperial system the
// number divided by teiler.
void toleranzLaden(DialogWerte& w, int feld, const QString& gespeichert, const QString& format, int massArt,
                   double teiler);
// The code of a list of n entries from a stored text, held to the list.
int listenCodeLesen(const QString& gespeichert, int eintraege);

} // namespace lunqar
