#pragma once
// Every setting the program keeps, in one table: its section, key, type,
// default and range. Every read and write of a setting goes through this
// table and its accessors; no other file names a section or a key.
//
// The default is the one value every reader uses when the key is missing or,
// for a number row, when the stored text holds no number (typed over by
// hand, emptied: PortNr "abc" reads as port 4, as if nothing were stored),
// or a number too large for a Double ("1e400"); a text that begins with a
// number reads as that number ("7 mm" as 7). The
// settings dialogs read through the same accessors, so they show the value
// the windows use. Keys of the general section that the default tree writes have that
// tree's value as their default (default_settings.h writes them from here).
//
// The parallelism and squareness windows keep the same keys in sections of
// their own ("MessInfo_P", "MessInfo_R", ...): those rows name the section's
// stem and are read and written with the measurement kind (AktMessArt 2 or 3),
// which gives the suffix.
#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

namespace lunqar {

enum class EinstellTyp {
    Text,    // as stored, blanks trimmed
    Zahl,    // a number (StrToDbl); the default when the text holds none
    Ganz,    // as Zahl, then rounded half to even and held to the range
    Wahr,    // a truth value: "-1" true, "0" false
};

struct Einstellung {
    const char* sektion;      // the section, or its stem when jeArt
    const char* schluessel;
    EinstellTyp typ;
    const char* vorgabe;      // as it would be stored
    double min = 0;           // range of Zahl and Ganz (min < max), else unbounded
    double max = 0;
    bool jeArt = false;       // section = stem + suffix of the measurement kind
    bool imBaum = false;      // written by the default tree (its value: vorgabe)

    // The section of this setting for a measurement kind (ignored unless jeArt).
    QString sektionFuer(int art = -1) const;
};

// Every row of the table, in table order.
const std::vector<const Einstellung*>& alleEinstellungen();

// The accessors: one per type. `art` is the measurement kind for the rows
// kept per kind. A number outside the range is held to it (Ganz) or left as
// read (Zahl: the callers' checks name it). einstellungText gives the stored
// text trimmed, or the default text where the accessors above read the
// default (a number row holding no number).
QString einstellungText(const Einstellung& e, int art = -1);
double einstellungZahl(const Einstellung& e, int art = -1);
int einstellungGanz(const Einstellung& e, int art = -1);
bool einstellungWahr(const Einstellung& e, int art = -1);
// The stored text, blanks trimmed, or nothing when the key is not stored
// (the tree's version is checked so, not against its default).
std::optional<QString> einstellungGespeichert(const Einstellung& e, int art = -1);
// The default as the accessor of the row's type gives it.
double vorgabeZahl(const Einstellung& e);
bool vorgabeWahr(const Einstellung& e);

// Writes; no message (as every settings write). False when the file could
// not be written: a caller acting for the user says why
// (EinstellungsFehlerMelden, core/profile.h).
bool einstellungSchreiben(const Einstellung& e, const QString& wert, int art = -1);
bool einstellungSchreibenWahr(const Einstellung& e, bool wert, int art = -1);
bool einstellungSchreibenGanz(const Einstellung& e, int wert, int art = -1);
// Several rows in one write of the settings file (a dialog's OK, the same
// value for three kinds): all or none. False when the file could not be
// written.
struct EinstellungsWert {
    const Einstellung* e;
    QString wert;
    int art = -1;
};
bool einstellungenSchreiben(std::initializer_list<EinstellungsWert> werte);
// What the program stores by itself (a port the search found, a distance or
// an intensity the instruments gave), in one write: compared with the file
// first, and written only where it differs, asking for the lock once and
// never waiting (ProfileVermerken). No message; false when not written.
bool einstellungenVermerken(std::initializer_list<EinstellungsWert> werte);
bool einstellungVermerken(const Einstellung& e, const QString& wert, int art = -1);

// The port map of this program on Linux (section SerialPorts): the device
// of serial port n ("COMn"), or the file of its key line ("COMnKeyLine"), or
// empty. Not in the default tree.
QString portKarte(int port, bool tastenLeitung);

namespace sektion {
// The 22 sections of the default tree, in the order it creates them.
extern const char* const LunqarInfo;
extern const char* const MessInfoG;
} // namespace sektion

namespace E {
// The general settings (section LunqarInfo).
extern const Einstellung FirmaName, AsciiDatei, NKStellen, DistoBaudRate, BaudRate, DistoIntervall,
    LaserPowerControl, DistoPortNr, Version, DistoON, WinkelRichtung, PortNr, PfadMessFile, KameraID,
    MessEbene, Sprache, PentaFehler, LevelPortNr, NormInt_Laser, MassArt, LevelBaudRate, LUNQAR_Serial,
    TCP_Port, TCP_Adresse;

// Straightness ("MessInfo_G", "Toleranz_G", "DruckInfo_G"); the statistics and
// the environment analysis read them too.
namespace G {
extern const Einstellung Bezeichnung, Bediener, Kommentar, AnzMPs, Distanz, Aeq_Distanz, AnzSegment,
    AnzMP_Segment, AnzMP_Ueberlappung, QVS_ON, AutoAdapt, Beta5, Beta1, BiDi_Messen, Filter, MessZeitMax,
    MessZeitMin, Montage, REF_METH, SFak, X_Genauigkeit, Y_Genauigkeit;
extern const Einstellung XGesamt, YGesamt, XWertPro, YWertPro, XProEinheit, YProEinheit, ToleranzBezug;
extern const Einstellung CheckXDiagramm, CheckYDiagramm, CheckXTabelle, CheckYTabelle;
} // namespace G

// Position and live display ("MessInfo_O", "DruckInfo_O").
namespace O {
extern const Einstellung Bezeichnung, Bediener, Kommentar, Filter, Montage, SFak, DynamicDatei,
    DynamicFileName;
extern const Einstellung CheckXYDiagramm, CheckXTabelle, CheckYTabelle;
} // namespace O

// Parallelism and squareness, per kind ("MessInfo_P" / "MessInfo_R", ...).
namespace P {
extern const Einstellung Bezeichnung, Bediener, Kommentar, Filter, Montage, AutoAdapt, Beta5, Beta1,
    BiDi_Messen, MessZeitMax, MessZeitMin, SFak, X_Genauigkeit, Y_Genauigkeit;
extern const Einstellung BasisAnzMPs, BasisDistanz, LinieAnzMPs, LinieDistanz;
extern const Einstellung BasisXGesamt, BasisXWertPro, BasisXProEinheit, BasisYGesamt, BasisYWertPro,
    BasisYProEinheit;
extern const Einstellung LinieXGesamt, LinieXWertPro, LinieXProEinheit, LinieYGesamt, LinieYWertPro,
    LinieYProEinheit;
extern const Einstellung ParallelXGesamt, ParallelYGesamt, ToleranzBezug;
extern const Einstellung CheckXDiagramm, CheckYDiagramm, CheckXTabelle, CheckYTabelle;
} // namespace P
} // namespace E

} // namespace lunqar
