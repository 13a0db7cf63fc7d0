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
// A read parses the file once and keeps the result with the file's bytes and
// what stat said of it (path, device, inode, size, modification and status
// change times to the nanosecond). The next read asks stat only and answers
// from the kept copy while all of that is unchanged, so the reads of a start
// parse the file once. Another program's change is seen at the next read: a
// rewrite in place changes the times, a replacement the inode, a removal makes
// stat fail. While the file's times are too recent to tell two writes apart
// (dateiZeitAlt: a second) the bytes are read again and compared with the kept
// ones, and parsed only when they differ. The copy is not guarded against
// other threads: only the GUI thread uses the store.
//
// Every write rewrites the file through a temporary file beside it that
// replaces the old one only after a complete write, so a crash never leaves
// half a settings file; the kept copy is dropped, and the next read parses
// what was written.
#include <QByteArray>
#include <QString>
#include <QStringList>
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
    // Keys of one section in file order (empty when the section is missing).
    QStringList keys(const QString& section) const;

private:
    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    std::vector<QString> preamble_;   // comment lines before the first section
    std::vector<Section> sections_;
};

// Thin layer over the file with the semantics the start-up and the default
// tree rely on. Every call reads the file as it is now (from the kept copy
// while it is unchanged); a write rewrites it at once.
namespace SettingsStore {

// Path of the settings file in use.
QString path();

// Reads the file. A missing, unreadable or garbled file gives an empty
// document; *lesbar (when given) tells whether the file could be opened.
IniDocument load(bool* lesbar = nullptr);

// How the last read was answered, for tests and benchmarks.
enum class Lesart {
    Unlesbar,         // the file could not be opened
    Geparst,          // read and parsed
    GleicherInhalt,   // read; the bytes were those kept, no parse
    GleicherStand,    // stat alone: the file is unchanged since it was read
};
Lesart letzteLesart();

// True when a file time lies far enough before `jetzt` (both in nanoseconds
// since 1970) that the bytes read now are final and any later write leaves a
// different time. File times advance in ticks of the kernel's coarse clock (a
// few milliseconds, 10 ms at most on Linux; 2 s on FAT): a file rewritten in
// place within the tick of the write seen before keeps its size and times.
// And a write sets the time when it begins: one still copying its bytes while
// they are read (its writer held up on a loaded machine) shows its time
// already. Hence a second beyond the tick.
bool dateiZeitAlt(qint64 zeit, qint64 jetzt);
// Writes the document, creating the folder when missing. False when it could
// not be written completely; the old file is then left as it was.
bool save(const IniDocument& doc);

// The tree exists when the file holds at least one section.
bool treeExists();
bool sectionExists(const QString& section);
// True only when the section did not exist and was created now (and saved).
bool createSection(const QString& section);
bool deleteSection(const QString& section);
std::optional<QString> readValue(const QString& section, const QString& key);
// Writes into an existing or new section; false when the file could not be written.
bool writeValue(const QString& section, const QString& key, const QString& value);
// Removes the settings file (the whole tree of this program, nothing beside it).
// True when no file is left.
bool deleteTree();

} // namespace SettingsStore

} // namespace lunqar
