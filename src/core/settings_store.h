#pragma once
// File side of the settings store: one INI file holding every section of the
// program's settings.
//
// Where the file lives: the environment variable LUNQAR_SETTINGS when it is set
// (tests point it at a temporary file), else "lunqar/lunqar.ini" in the user's
// config folder (~/.config on Linux). The path is looked up at every call, so a
// test may change the variable between calls.
//
// The file is an INI file in the dialect of core/ini_dokument.h, which keeps
// every line it does not change byte for byte.
//
// Every read reads the file: another program's change is seen at the next
// read. The parse of the read before is reused when the bytes are the same,
// so the reads of a start parse the file once. Only a regular file up to
// 4 MiB is read; a folder, a FIFO, a device or a larger file is not (and a
// FIFO is never waited on).
//
// Every write rewrites the file through a temporary file beside it that
// replaces the old one only after a complete write, so a crash never leaves
// half a settings file; the kept copy is dropped, and the next read parses
// what was written. What programs killed during a write left beside the file
// ("<settings>.~neu" or ".~alt" and six letters) goes at the next write; where
// the file system gives no lock, only what was last touched (its status
// change time: an ".~alt" is a link that keeps the old file's modification
// time) longer ago than another program's write could still be at work with.
//
// Several programs may run side by side and write at the same time. A write
// therefore reads the file again, changes it and puts the new file in place
// while it holds the settings lock: an flock on the file "<settings>.lock"
// beside the settings file, which every program takes for every write and
// nobody removes. A change another program made a moment before is in what
// is read, so no program's change is lost. A change the file holds already
// is seen before the lock is asked for, and costs neither lock nor write.
//
// A save the user asked for waits for the lock at most kSperrFrist: a
// program that holds it longer (stopped, hung, a backup tool) makes the write
// fail with that reason, never freezes this one. What the program stores by
// itself (a port the search found, a distance or an intensity the
// instruments gave, while a measuring window polls) asks for the lock once
// and never waits. Where the file system gives no lock (some NFS and FUSE
// mounts answer ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL or EBADF), the write goes
// ahead without it, as before there was a lock; a lock refused as held by
// another (EWOULDBLOCK, and EACCES, as the SMB client answers) is held.
//
// Only the first start's Yes makes a settings file from nothing. Some
// network and FUSE mounts show no file for a moment while another program
// (or an outside tool) renames its new one over it: a write that finds no
// file reads again after a moment, and where there is still none it is not
// made, so a settings file is never replaced by the few rows of one change.
// Reads take no lock and never wait: the file is only ever replaced whole,
// and a file that is missing where this program read one before reads as it
// was read last (a measuring window goes on with the values it had), until
// it is there again. Only the start's first look (zustandBeimStart) waits,
// a bounded moment, for a file that may have been there a moment ago.
// Changes that belong together (a dialog's apply) go in one write through
// aendern().
#include "core/ini_dokument.h"
#include "core/sicher_schreiben.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace lunqar {

// What a read found at the settings path.
enum class DateiZustand {
    Gelesen,      // a regular file within the size limit, read whole
    Fehlt,        // nothing there
    Unlesbar,     // there, but it cannot be opened or read (no permission, I/O error)
    KeineDatei,   // a folder, a FIFO, a device or a socket
    ZuGross,      // larger than kGroesteEinstellungsDatei
};

// A settings file is a few kilobytes; anything far larger is not ours.
inline constexpr qint64 kGroesteEinstellungsDatei = 4 * 1024 * 1024;

// How long a write waits for another program's lock, in milliseconds.
inline constexpr int kSperrFrist = 2000;

// Why the last write of the settings was not made.
struct EinstellungsFehler {
    enum class Art {
        Keiner,
        SperreBelegt,        // another program held the lock longer than kSperrFrist
        SperreKeineDatei,    // a folder, a FIFO or a device stands at the lock's path
        SperreVerweigert,    // the lock file cannot be opened (systemFehler)
        SperreMisslungen,    // the lock file was opened, the lock failed otherwise (an I/O error: systemFehler)
        OrdnerGesperrt,      // the folder cannot be made, or no file can be made in it
        DateiNichtUnsere,    // what stands at the settings path is not ours to replace (zustand)
        Schreiben,           // the new file could not be written (schreib)
        DateiFehlt,          // no settings file, also after a moment: nothing made from nothing
    };
    Art art = Art::Keiner;
    QString pfad;                                   // the file or folder it concerns
    int systemFehler = 0;                           // the system's error number, where one was given
    DateiZustand zustand = DateiZustand::Gelesen;
    SchreibFehler schreib;
};

// Thin layer over the file with the semantics the start-up and the default
// tree rely on. Every call reads the file as it is now; a write rewrites it
// at once.
namespace SettingsStore {

// Path of the settings file in use.
QString path();

// Reads the file. An unreadable, non-regular or over-size file gives an
// empty document, and so does a missing one this program has not read
// before (else it reads as it was last read); *lesbar (when given) tells
// whether a document was had.
IniDocument load(bool* lesbar = nullptr);

// The start's first look at the file, before anything else is read: what
// this program read before counts for nothing. A file missing where its
// folder holds anything (the lock file, another program's new file, the
// file's own name in a mount's listing) may be in the middle of being
// replaced, and is looked for again every few milliseconds for up to
// kStartNachlesen; a first start, whose folder is not there yet or empty,
// does not wait.
DateiZustand zustandBeimStart();
// How long the start looks for a missing settings file that may have been
// there a moment ago, in milliseconds.
inline constexpr int kStartNachlesen = 300;

// How the last read was answered, for tests and benchmarks.
enum class Lesart {
    Unlesbar,         // no file that could be read (DateiZustand other than Gelesen)
    Geparst,          // read and parsed
    GleicherInhalt,   // read; the bytes were those of the read before (or of this program's write), no parse
    Zuletzt,          // no file: the file as this program last read or wrote it
};
Lesart letzteLesart();

// Who asks for a write, which decides how long it may wait for the lock and
// whether it may make the file.
enum class Anlass {
    Benutzer,   // a save the user asked for: waits up to kSperrFrist for the lock
    Selbst,     // what the program stores by itself: asks for the lock once, never waits
    Anlegen,    // the default tree of a first start: may make the file (and its folder)
};

// One write: the file is read as it is now, `aenderung` changes the document
// and says whether it changed anything, and only then, under the settings
// lock, is the file read again, changed again and put in place. Nothing is
// written (and no lock asked for) when nothing changed. False when something
// stands at the path that is not ours to replace (unreadable, not a regular
// file, over-size), when there is no file (except for Anlegen), when the lock
// cannot be had, or when the file could not be written completely; the old
// file is then left as it was, and letzterFehler() says why. `aenderung` may
// run more than once and must not write settings itself.
bool aendern(const std::function<bool(IniDocument&)>& aenderung, Anlass anlass = Anlass::Benutzer);
// Why the last write was not made; `Art::Keiner` when it was made or
// changed nothing.
const EinstellungsFehler& letzterFehler();
// The lock file of the settings file in use.
QString sperrPfad();
// How many times this program has written the settings file, for tests and
// benchmarks (one apply of a dialog is one write).
int schreibvorgaenge();
// How many times this program has asked for the settings lock (each ask of a
// wait counted), for tests and benchmarks.
int sperrVersuche();
// Test hook: how long a write waits for the lock (kSperrFrist when 0). Never
// set in the program.
void SetzeSperrFrist(int ms);
// Test hook: how old (by its status change time, before the file just
// written) a leftover of another program's write must be to go where the
// file system gives no lock; 60 s when 0. Never set in the program.
void SetzeResteAlter(int sekunden);
// Test hook: how long the start looks for a missing file (kStartNachlesen
// when 0). Never set in the program.
void SetzeStartNachlesen(int ms);
// Test hook: when set, it is called before each read of the file that a
// write makes once it holds the lock (or goes without), and before each
// look of zustandBeimStart, so a test can take the file away there or put
// it back. Never set in the program.
void SetzeLeseHaken(std::function<void()> haken);

// The tree exists when the file holds at least one section.
bool treeExists();
bool sectionExists(const QString& section);
// True only when the section did not exist and was created now (and saved).
bool createSection(const QString& section);
bool deleteSection(const QString& section);
std::optional<QString> readValue(const QString& section, const QString& key);
// Writes into an existing or new section; false when the file could not be written.
bool writeValue(const QString& section, const QString& key, const QString& value, Anlass anlass = Anlass::Benutzer);
// Removes the settings file (the whole tree of this program, nothing beside
// it but the lock file), under the lock. True when no file is left.
bool deleteTree();

} // namespace SettingsStore

} // namespace lunqar
