#pragma once
// The parallelism ("*.P") and squareness ("*.R") file: one record of 7216
// bytes, with its line file (the file name with "1" appended, one 6126-byte
// record per line, a copy of the working line store) and, when the setting
// AsciiDatei is on, the text export (the name with "$" appended).
//
// Saving writes both files beside their targets and renames them over the old
// ones only when both are complete, so a failed save leaves the old files as
// they were. Loading checks the file and its line file completely before it
// touches anything: on any failure the open measurement, its file record and
// its line store stay exactly as they were.
#include "core/lade_befund.h"
#include "parallelism/p_linienspeicher.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lunqar {

inline constexpr qsizetype DateiSatzGroesse = 7216;

// True saved, false after an error box. Trailing blanks are removed from
// the caller's path.
bool p_DateiSpeichern(ParArbeit& a, QString& pfad);
// Geladen: ParDatei holds the file, the store its lines, the range and
// statistics blocks are in ParX/ParY. Abgelehnt: not loaded, after a
// message. The file has one layout, so nothing is ever converted or asked:
// a file longer or shorter than its record (an empty one among them) is
// named as too large or too short before its line file is looked at.
LadeBefund p_DateiLaden(ParArbeit& a, const QString& pfad);

bool p_DateiSpeichern(QString& pfad);
LadeBefund p_DateiLaden(const QString& pfad);

// Checks and decodes a measurement file and its line file without touching
// anything. Used by the loader and by the fuzz target.
enum class P_Pruefung {
    Ok,
    FalscheLaenge,      // measurement file not 7216 bytes
    KopfUngueltig,      // an MP count outside 2..251 or a line number outside 1..26 in the file record
    KeineLinien,        // line file missing, empty or shorter than half a record
    LinienUnvollstaendig, // line file not a whole number of records
    ZuVieleLinien,      // more than 26 lines
    LinieUngueltig,     // a line record that is no line (p_LinieRichten)
};
// On Ok a line record whose line number disagrees with its place is set to
// it in linien (p_LinieRichten; the counts of the readings stay as they are),
// and befunde, when given, lists the lines the user is told of; on
// LinieUngueltig it holds the line refused. linien is left as it was on any
// other result.
P_Pruefung p_DateiPruefen(const QByteArray& datei, QByteArray& linien, DateiSatz_P& satz,
                          QList<LinienPruefung>* befunde = nullptr);
// What loading does once p_DateiPruefen accepted the bytes: the working line
// store replaced by the lines in one step, then the file record and the range
// and statistics blocks taken over. False, with nothing taken over, when the
// store cannot be written (the file error number and text come back).
// p_DateiLaden is reading the two files, these two steps and the boxes.
bool p_GeprueftUebernehmen(ParArbeit& a, DateiSatz_P satz, const QByteArray& linien, int* fehlerNr = nullptr,
                           QString* fehlerText = nullptr);

} // namespace lunqar
