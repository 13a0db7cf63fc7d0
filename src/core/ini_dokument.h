#pragma once
// The settings file in memory: a deliberately small INI dialect, read and
// written by our own code rather than QSettings, because QSettings changes
// what the program stores: it splits "115200,N,8,1" into a list, treats a
// section called "General" as the top level, turns slashes in names into
// sub-groups and compares keys with case on Linux. Here:
//   [Section]          section header; section names compare without case
//   Key=Value          value is the raw rest of the line (readers trim it),
//                      key names compare without case and are trimmed
//   ; or # comment     kept as it stands
// Only the characters that would break a line are encoded: in values "%",
// CR and LF as %25, %0D, %0A; in names also "=", "[" and "]" (%3D, %5B, %5D).
// Commas, slashes, backslashes and blanks are stored as they are. The program
// writes UTF-8; a value read from bytes that are not UTF-8 reads with U+FFFD
// in their place.
//
// The document keeps every line as the bytes it was read as: a write changes
// the bytes of the rows it sets, adds or takes out, and nothing else. Text in
// another encoding (a company name typed in Latin-1 or Shift-JIS by another
// tool), a second header of the same section, blank lines, comments, lines
// before the first section, a byte order mark and CR LF line ends stay as
// they were. A header that comes twice is one section; of a key that comes
// twice in a section the first row is the value, the later one is kept as
// text.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <optional>
#include <vector>

namespace lunqar {

class IniDocument {
public:
    static IniDocument parse(const QByteArray& bytes);
    QByteArray toBytes() const;

    bool hasSection(const QString& section) const;
    // True only when the section did not exist and was added now (at the
    // end, after a blank line).
    bool addSection(const QString& section);
    // Takes out every header of the section and the lines under it.
    bool removeSection(const QString& section);
    QStringList sectionNames() const;
    bool isEmpty() const { return bloecke_.empty(); }

    // The raw value, blanks and all (readers trim it).
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Adds the section when missing. Replaces the value of the key's row,
    // keeping the row's key, and the blanks and tabs around its value where
    // the new value brings none of its own, as they stand ("PortNr = 4"
    // becomes "PortNr = 6"), or adds a row after the last line of the
    // section's first header that is not blank. A row whose value stays as
    // readers read it (trimmed) keeps its bytes: false, as when the row's
    // bytes stay as they were ("2" into "BaudRate= 2" or "BaudRate=2 <tab>").
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Takes the key's row out; false when it was not there.
    bool removeValue(const QString& section, const QString& key);
    // Keys of one section in file order (empty when the section is missing).
    QStringList keys(const QString& section) const;

private:
    // A line: where its bytes are (in the bytes read, or among the texts
    // the program wrote), its end, and its row. Small, as a damaged file
    // may hold millions of lines.
    struct Zeile {
        qsizetype anfang = 0;   // in quelle_, or the index in geschrieben_
        qsizetype laenge = 0;   // in quelle_, without the end
        int eintrag = -1;       // its row in eintraege_; -1: none (comment, blank, later duplicate, ...)
        quint8 ende = 0;        // 0 none (a last line), 1 LF, 2 CR LF
        bool eigen = false;     // the bytes are in geschrieben_
    };
    struct Eintrag {
        QString key;            // decoded, trimmed
        QString value;          // decoded, untrimmed
    };
    // A section header and the lines up to the next one.
    struct Block {
        int sektion;            // in sektionen_
        Zeile kopf;
        std::vector<Zeile> zeilen;
    };

    QByteArray bytes(const Zeile& z) const;
    bool leer(const Zeile& z) const;
    Zeile neueZeile(const QByteArray& text);
    Zeile* zeile(const QString& section, const QString& key);
    const Zeile* zeile(const QString& section, const QString& key) const;
    // The section's index in sektionen_, or -1.
    int sektion(const QString& section) const;
    Block* ersterBlock(const QString& section);
    const Block* ersterBlock(const QString& section) const;
    // The document's last line, or null when it has none.
    Zeile* letzteZeile();

    QByteArray quelle_;                   // the bytes read, the lines' bytes refer into them
    std::vector<QByteArray> geschrieben_; // the lines the program wrote
    std::vector<Eintrag> eintraege_;
    std::vector<QString> sektionen_;      // each section's name, as its first header gives it
    bool bom_ = false;                    // the file began with a byte order mark
    std::vector<Zeile> vorspann_;         // lines before the first header: kept, never read
    std::vector<Block> bloecke_;
    quint8 zeilenEnde_ = 1;               // what new lines end with: the file's first line end
};

} // namespace lunqar
