#pragma once
// Writing a file without ever destroying what was there: the bytes go to a
// temporary file beside the target, which replaces the target only after the
// whole content was written and flushed. A failure (disk full, no permission,
// missing folder) leaves the old file as it was and removes the temporary one.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lunqar {

struct SchreibFehler {
    int nummer = 0;         // the classic run-time error number shown in the box title
    QString beschreibung;   // what the system reported, in words of DateiFehlerText
    QString pfad;           // the file it concerns
    // The file the user saved, where pfad is its companion (a call with a
    // list: the last target, the companion before it); empty otherwise.
    // The box names this one, and the companion below it.
    QString datei;
    int dateiFehler = 0;    // QFileDevice::FileError, for the boxes that have always shown it
    bool voll = false;      // no room on the disk or in the quota (the boxes' 61 also stands for EIO)
    // A target that was there when the call began was gone before its old
    // content could be kept (another program removed it, or renames its own
    // over it): nothing was written.
    bool zielFehlt = false;
    // When putting the old files back failed too (a folder that refuses
    // every change): the targets that do not hold their old content, and
    // for each the file that keeps it (empty: there was none before).
    QStringList nichtZurueck;
    QStringList behalten;
    // Files of the call that could not be removed again (a "~neu" or "~alt"
    // beside a target).
    QStringList uebrig;

    // The text for the box: the file the user saved and what the system
    // reported (a step the drive does not do named: writing, flushing,
    // renaming), the companion where it failed there, then what could not
    // be put back, where the old content is kept, and what was left over.
    QString meldung() const;
};

// The run-time error number of a full disk in the file boxes, and whether
// the system's error e (errno) of a write is one (no room left on the disk or
// in the user's quota). What a box says of e is DateiFehlerText
// (core/datei_fehler.h).
inline constexpr int FehlerDiskVoll = 61;
// The run-time error number the file boxes give a file or folder the user
// may not write.
inline constexpr int FehlerKeineBerechtigung = 70;
bool DiskVoll(int e);

// The one way the program writes a file (measurements, their companions, text
// exports, settings).
bool SicherSchreiben(const QString& pfad, const QByteArray& daten, SchreibFehler* fehler = nullptr);

// Files that belong together (a measurement and its line or point file): every
// one is written completely beside its target first, and the old content of
// every target is kept under a second name; only then are they put in place,
// in the order given (the companion first, so a record never points at a
// companion that is not there). A failure at any step, also when a later file
// cannot be put in place after an earlier one was, or when the folder was
// moved or removed meanwhile, puts every old file back as it was (in the
// folder the files were written to) and removes what the call left beside
// them.
struct SchreibZiel {
    QString pfad;
    QByteArray daten;
};
bool SicherSchreiben(const QList<SchreibZiel>& ziele, SchreibFehler* fehler = nullptr);

// A save that succeeds also removes beside each target what earlier saves of
// it left (a "~neu" of a program killed in the middle, a "~alt" that could
// not be removed after its rename): only names made from that target's own
// whole name, and only those whose status last changed a minute or more
// before the target's, since another program may be in the middle of its own
// save. This removes them now: every one with `alle` (the caller holds a lock
// every writer of the file takes, as the settings do), else as a save does.
void SchreibResteEntfernen(const QString& pfad, bool alle);
// Test hook: how old a leftover must be to go (60 s when 0). Never set in
// the program.
void SetzeSchreibResteAlter(int sekunden);

// Test hook: when set, it is asked how many of the bytes the disk takes; fewer
// than all make the write fail part-way, as a full disk does. Never set in
// the program.
using SchreibHaken = std::function<qint64(qint64 laenge)>;
void SetzeSchreibHaken(SchreibHaken haken);

// Test hook: when set, it is asked before each file of a call is put in
// place (index in the list, target); false makes that step fail as a refused
// rename does. It may also move the folder away. Never set in the program.
using UmbenennHaken = std::function<bool(int index, const QString& pfad)>;
void SetzeUmbenennHaken(UmbenennHaken haken);

// Test hook: when set, it is asked before each step that puts an old file
// back or removes a file of a failed call (the file it would touch); false
// makes that step fail as in a folder that refuses every change. Never set
// in the program.
using AufraeumHaken = std::function<bool(const QString& pfad)>;
void SetzeAufraeumHaken(AufraeumHaken haken);

} // namespace lunqar
