#pragma once
// The working line store of a parallelism or squareness measurement and the
// routines that switch, store, reset and re-shape its lines.
//
// A measurement has up to 26 lines: line 1 the reference line, 2..26 the
// measuring lines. The current line lives in the live records (LinienKopf_P
// and MPBlock of the header, Werte of the two axes); all lines live in the
// store, a file of one 6126-byte MLSatz_P per line, record k = line k. Every
// operation opens the file and closes it again, so no handle is held.
//
// The routines work on a ParArbeit: the records of one measurement, the path
// of its store and the kind and unit system. The window and the protocol use
// parArbeit(), which points at the shared records; tests build their own.
#include "core/records_p.h"

#include <QString>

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
// is removed when the next program sets up its own. Set up at the first call
// (the program calls it when it attaches its windows). LUNQAR_LINE_STORE
// names a store of its own instead (test and benchmark processes).
QString p_StandardSpeicherPfad();

// Where the stores lie: a folder of the program's own in the user's runtime
// folder (laufzeit, $XDG_RUNTIME_DIR); when that is missing or cannot be
// written, the user's cache folder (cache), else a folder of the user's own
// in the temporary folder (temp). Never the program's own folder (programm).
// ausweich: not the runtime folder, which the user is told once.
struct SpeicherOrt {
    QString ordner;
    bool ausweich = false;
};
SpeicherOrt p_SpeicherOrtWaehlen(const QString& laufzeit, const QString& cache, const QString& temp,
                                 const QString& programm);
SpeicherOrt p_SpeicherOrt();

// Removes from the folder every store and lock file whose program no longer
// runs; the stores of running programs stay. The number of stores removed.
int p_VerwaisteSpeicherEntfernen(const QString& ordner);

// The message for the user when the stores do not lie in the runtime folder
// (empty otherwise, and with LUNQAR_LINE_STORE).
QString p_SpeicherHinweis();

// The shared records with the store path, kind and unit system of the
// running program.
ParArbeit parArbeit();

// Number of records in a store of the given byte length: length / 6126
// rounded to the nearest integer, halves to even.
int p_SatzAnzahl(qint64 laenge);

// Line n made current from the store (the header's template when the store
// holds no line n yet); false after the error box.
bool p_GetML(ParArbeit& a, int n);
// The current line written into the store; false after the error box.
bool p_PutML(ParArbeit& a);
// The current line stored, then line n (1..26) made current; false when n is
// out of range, lies more than one past the last stored line, or a store
// error was shown.
bool p_SetML(ParArbeit& a, int n);
// Whether line n may become current: at most one past the last stored line
// (the count of records + 2). False also after the error box.
bool MLDateiPosOK(ParArbeit& a, int n);
int p_LastMLNr(ParArbeit& a);
void p_ResetML(ParArbeit& a);
void p_ResetZoom(ParArbeit& a);
void p_MesslinienGeometrieSetzen(ParArbeit& a, int anzMPs, double laenge);
void p_BezugslinieGeometrieSetzen(ParArbeit& a, int anzMPs, double laenge);

// Reads the stored record of line n into satz without making it current and
// without adding a record: false when the store holds no line n or cannot be
// read (nothing is reported).
bool p_LinieLesen(const ParArbeit& a, int n, MLSatz_P& satz);

// Deletes the store, ignoring errors (new measurement, window closed).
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
