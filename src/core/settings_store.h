#pragma once
// File side of the settings store: one INI file holding every section of the
// program's settings.
//
// Where the file lives: the environment variable LUNQAR_SETTINGS when it is set
// (tests point it at a temporary file), else "lunqar/lunqar.ini" in the user's
// config folder (~/.config on Linux). The path is looked up at every call, so a
// test may change the variable between calls.
//
// The format is a deliberately small INI dialect, written by our own code
// rather than QSettings, because QSettings changes what the program stores:
// it splits "115200,N,8,1" into a list, treats a section called "General" as
// the top level, turns slashes in names into sub-groups and compares keys with
// case on Linux. Here:
//   [Section]          section header; section names compare without case
//   Key=Value          value is the raw rest of the line (readers trim it),
//                      key names compare without case and are trimmed
//   ; or # comment     kept as it stands when the file is rewritten
// Only the characters that would break a line are encoded: in values "%",
// CR and LF as %25, %0D, %0A; in names also "=", "[" and "]" (%3D, %5B, %5D).
// Commas, slashes, backslashes and blanks are stored as they are. The file is
// UTF-8; a leading byte order mark is skipped.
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
// what was written. What a program killed during a write left beside the
// file ("<settings>.~neu" and six letters) goes at the next write that holds
// the lock.
//
// Several programs may run side by side and write at the same time. A write
// therefore reads the file again, changes it and puts the new file in place
// while it holds the settings lock: an flock on the file "<settings>.lock"
// beside the settings file, which every program takes for every write and
// nobody removes. A change another program made a moment before is in what
// is read, so no program's change is lost. The lock is waited for at most
// kSperrFrist: a program that holds it longer (stopped, hung, a backup tool)
// makes the write fail with that reason, never freezes this one. Where the
// file system gives no lock (some NFS and FUSE mounts answer ENOLCK or
// refuse it outright), the write goes ahead without it, as before there was
// a lock. Reads take no lock: the file is only ever replaced whole; but a
// file that is missing where a lock file shows that settings are kept is
// read again once the lock is free, as some network and FUSE mounts show
// no file for a moment while another program renames its new one over it.
// Changes that belong together (a dialog's apply) go in one write through
// aendern().
#include "core/sicher_schreiben.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace lunqar {

// The whole file in memory: sections in file order, entries in file order.
class IniDocument {
public:
    struct Entry {
        QString key;      // empty for a comment or an unreadable line kept verbatim
        QString value;    // raw, untrimmed
        QString raw;      // the line as read, for comments
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };

    static IniDocument parse(const QByteArray& bytes);
    QByteArray toBytes() const;

    bool hasSection(const QString& section) const;
    // True only when the section did not exist and was added now.
    bool addSection(const QString& section);
    bool removeSection(const QString& section);
    QStringList sectionNames() const;
    bool isEmpty() const { return sections_.empty(); }

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Adds the section when missing. Replaces the first entry of that key.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Takes the key out of its section; false when it was not there.
    bool removeValue(const QString& section, const QString& key);
    // Keys of one section in file order (empty when the section is missing).
    QStringList keys(const QString& section) const;

private:
    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    std::vector<QString> preamble_;   // comment lines before the first section
    std::vector<Section> sections_;
};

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
        OrdnerGesperrt,      // the folder cannot be made, or no file can be made in it
        DateiNichtUnsere,    // what stands at the settings path is not ours to replace (zustand)
        Schreiben,           // the new file could not be written (schreib)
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

// Reads the file. A missing, unreadable, non-regular or over-size file gives
// an empty document; *lesbar (when given) tells whether the file was read.
IniDocument load(bool* lesbar = nullptr);

// Reads the file now and says what was found.
DateiZustand zustand();

// How the last read was answered, for tests and benchmarks.
enum class Lesart {
    Unlesbar,         // no file that could be read (DateiZustand other than Gelesen)
    Geparst,          // read and parsed
    GleicherInhalt,   // read; the bytes were those of the read before, no parse
};
Lesart letzteLesart();

// One write under the settings lock: the file is read as it is now (an
// empty document when there is none), `aenderung` changes the document and
// says whether it changed anything, and only then is the new file written
// and put in place, the folder created when missing. Nothing is written when
// nothing changed. Waits at most kSperrFrist while another program writes.
// False when something stands at the path that is not ours to replace
// (unreadable, not a regular file, over-size), when the lock cannot be had,
// or when the file could not be written completely; the old file is then
// left as it was, and letzterFehler() says why. `aenderung` must not write
// settings itself.
bool aendern(const std::function<bool(IniDocument&)>& aenderung);
// Why the last write was not made; `Art::Keiner` when it was made or
// changed nothing.
const EinstellungsFehler& letzterFehler();
// The lock file of the settings file in use.
QString sperrPfad();
// How many times this program has written the settings file, for tests and
// benchmarks (one apply of a dialog is one write).
int schreibvorgaenge();
// Test hook: how long a write waits for the lock (kSperrFrist when 0). Never
// set in the program.
void SetzeSperrFrist(int ms);

// The tree exists when the file holds at least one section.
bool treeExists();
bool sectionExists(const QString& section);
// True only when the section did not exist and was created now (and saved).
bool createSection(const QString& section);
bool deleteSection(const QString& section);
std::optional<QString> readValue(const QString& section, const QString& key);
// Writes into an existing or new section; false when the file could not be written.
bool writeValue(const QString& section, const QString& key, const QString& value);
// Removes the settings file (the whole tree of this program, nothing beside
// it but the lock file), under the lock. True when no file is left.
bool deleteTree();

} // namespace SettingsStore

} // namespace lunqar
