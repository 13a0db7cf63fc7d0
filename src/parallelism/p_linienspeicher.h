#pragma once
// The working line store of a parallelism or squareness measurement and the
// routines that switch, store, reset and re-shape its lines.
//
// A measurement has up to 26 lines: line 1 the reference line, 2..26 the
// measuring lines. The current line lives in the live records (LinienKopf_P
// and MPBlock of the header, Werte of the two axes); all lines live in the
// store, a file of one 6126-byte MLSatz_P per line, record k = line k. Every
// operation opens the file and closes it again, so no handle is held: for
// reading only where it reads or counts (a store not made yet holds no line,
// and a read never makes one), for writing, made where missing, where it
// stores.
//
// The routines work on a ParArbeit: the records of one measurement, the path
// of its store and the kind and unit system. The window and the protocol use
// parArbeit(), which points at the shared records; tests build their own.
#include "core/records_p.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lunqar {

inline constexpr qsizetype MLSatzGroesse = 6126;
inline constexpr int MaxLinien = 26;

struct ParArbeit {
    MessKopf_P* kopf = nullptr;   // ParKopf
    AchsDaten_P* x = nullptr;     // ParX
    AchsDaten_P* y = nullptr;     // ParY
    DateiSatz_P* datei = nullptr; // ParDatei
    MLSatz_P* ml = nullptr;       // ParML, the transfer buffer of one line
    QString speicherPfad;         // the working line store
    int aktMessArt = 2;           // 2 parallelism, 3 squareness
    int massArt = 0;              // 0 metric, else imperial
};

// The store of the running program: "LUNQAR.<process id>.TMP" in the
// folder p_SpeicherOrt() chooses, one per running program, so two programs
// started from one folder never share one. The program holds a lock file
// beside it ("LUNQAR.<process id>.lock") for its whole run; a store whose
// lock no running program holds was left by a program that was killed and
// is removed when the next program sets up its own. A lock counts only while
// its file is still the one at the path: a start whose lock file another
// start removed in between takes a new one. Set up at the first call (the
// program calls it when it attaches its windows). Empty when there is no
// store: no folder of the user's own could be had, or the lock could not be
// taken (p_SpeicherHinweis says which); then no line is kept. LUNQAR_LINE_STORE
// names a store of its own instead (test and benchmark processes).
QString p_StandardSpeicherPfad();

// Where the stores lie: a folder of the program's own in the user's runtime
// folder (laufzeit, $XDG_RUNTIME_DIR); when that cannot be had, the user's
// cache folder (cache), else a folder of the user's own in the temporary
// folder (temp). A folder is taken only when this program made it, or when
// it is the user's and no one else's (mode 0700, not a link), in a folder
// that no one else can change (the user's or the system's, writable by others
// only with the sticky bit), and it lies neither in nor at the program's own
// folder (programm). ordner is empty when none can be had; versucht names the
// folders tried. ausweich: not the runtime folder, which the user is told once.
struct SpeicherOrt {
    QString ordner;
    bool ausweich = false;
    QStringList versucht;
};
SpeicherOrt p_SpeicherOrtWaehlen(const QString& laufzeit, const QString& cache, const QString& temp,
                                 const QString& programm);
SpeicherOrt p_SpeicherOrt();

// Test hook: run when the program has made its lock file and not yet locked
// it, where another start may take the file away; tests hold a start there.
// Never set in the program.
void p_SetzeSperrLueckenHaken(std::function<void()> haken);

// Removes from the folder every store and lock file whose program no longer
// runs; the stores of running programs stay. The number of stores removed.
int p_VerwaisteSpeicherEntfernen(const QString& ordner);

// The message for the user when the stores do not lie in the runtime folder,
// and when no line can be kept (empty otherwise, and with LUNQAR_LINE_STORE).
QString p_SpeicherHinweis();
// That message where the lock file at sperrPfad could not be locked for the
// system's error fehler (EWOULDBLOCK: held by a program with this process
// id that this one cannot see).
QString p_SperrHinweis(const QString& sperrPfad, int fehler);

// The shared records with the store path, kind and unit system of the
// running program.
ParArbeit parArbeit();

// Number of records in a store of the given byte length: length / 6126
// rounded to the nearest integer, halves to even.
int p_SatzAnzahl(qint64 laenge);

// A context without a store path (p_StandardSpeicherPfad() empty) keeps no
// line: the store reads as empty, storing is refused without a box (the
// user was told when the window opened), and p_SetML stays on the current
// line.

// Line n made current from the store (the header's template when the store
// holds no line n yet); false after the error box. A stored record that is
// empty or damaged (p_LinieRichten) is no line: line n is then current as a
// new line, after a box that says so, and the result is true.
bool p_GetML(ParArbeit& a, int n);
// The current line written into the store; false after the error box, or
// without one when there is no store.
bool p_PutML(ParArbeit& a);
// The current line stored, then line n (1..26) made current; false when n is
// out of range, lies more than one past the last stored line, or a store
// error was shown. Without a store only the current line may be asked for.
bool p_SetML(ParArbeit& a, int n);
// Whether line n may become current: at most one past the last stored line
// (the count of records + 2). False also after the error box.
bool MLDateiPosOK(ParArbeit& a, int n);
int p_LastMLNr(ParArbeit& a);
void p_ResetML(ParArbeit& a);
void p_ResetZoom(ParArbeit& a);
// Both walk the lines with p_SetML; where a step fails they stop, and no
// line but the one asked for is reset.
void p_MesslinienGeometrieSetzen(ParArbeit& a, int anzMPs, double laenge);
void p_BezugslinieGeometrieSetzen(ParArbeit& a, int anzMPs, double laenge);

// What a line record of the store or of a line file holds, checked before it
// is taken for line n (its place): its MP count (2..251; a record of zeros is
// no line), the counts of its X and Y readings (element 0, 0..251) and its
// line number (1..26). A line number that disagrees with its place is set to
// n. The counts of the readings stay as they are, also where they disagree
// with the MP count: they decide what is a reading (core/messwerte.h), and
// the record is written back as it was read.
enum class LinienBefund { Gut, MPAnzahl, WerteAnzahl, Nummer };
struct LinienPruefung {
    LinienBefund befund = LinienBefund::Gut;
    int linie = 0;                  // n
    // As the record held them.
    int anzMPs = 0;
    double xAnzahl = 0.0;
    double yAnzahl = 0.0;
    int nummer = 0;
    bool werteUeberLinie = false;    // readings counted past the MP count, not shown
    bool nummerAngeglichen = false;  // line number set to n
    bool melden() const { return werteUeberLinie || nummerAngeglichen; }
};
LinienPruefung p_LinieRichten(MLSatz_P& satz, int n);
// For the user: what is wrong with line n of a line file, or what was set
// right (empty for a good line).
QString p_LinienText(const LinienPruefung& p);

// Reads the stored record of line n into satz without making it current and
// without adding a record: false when the store holds no line n or cannot be
// read (nothing is reported).
bool p_LinieLesen(const ParArbeit& a, int n, MLSatz_P& satz);

// Every line of the store, read in one opening, for a caller that needs all
// of them or none (the text export): true with the records 1..K (none for a
// store not made yet, or without a store); false, with the error number and
// the text that names the store and the cause, and nothing shown, when the
// store cannot be opened or read, holds more than 26 records, or a record
// is no line (p_LinieRichten).
bool p_AlleLinienLesen(const ParArbeit& a, QList<MLSatz_P>& linien, int* fehlerNr = nullptr,
                       QString* fehlerText = nullptr);

// Line n made current in the context's records from a stored record, or as a
// new line (the kind's template, no readings, no name) where satz is null:
// the tolerances and fits of its kind, its readings, MP block and line
// header. What p_GetML does once it has read the store.
void p_LinieSetzen(ParArbeit& a, int n, const MLSatz_P* satz);

// Deletes the store, ignoring errors (new measurement, window closed); a
// context without a store has none to delete.
void p_SpeicherLoeschen(ParArbeit& a);

// The same routines on the shared records.
bool p_GetML(int n);
bool p_PutML();
bool p_SetML(int n);
bool MLDateiPosOK(int n);
int p_LastMLNr();
void p_ResetML();
void p_ResetZoom();
void p_MesslinienGeometrieSetzen(int anzMPs, double laenge);
void p_BezugslinieGeometrieSetzen(int anzMPs, double laenge);

// The file-error box of the parallelism routines: a beep, then the title
// FehlerTitel (core/formate.h) of the routine and the error number; the text,
// CR LF and the description.
void p_FehlerBox(const QString& routine, int fehlerNr, int textNr, const QString& beschreibung);

} // namespace lunqar
