#pragma once
// An export reader of the kind other programs use on the text exports
// (straightness, parallelism and squareness, position, statistics), written
// from the layout alone and knowing no dictionary: the banner line, header
// lines "label:" TAB value, the tolerance lines "X-t...:" and "Y-t...:", the
// line before each table ending in ": ", the table heads "MP" TAB the column
// heads, and the rows. One reader for every kind and every language.
#include "core/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lunqar::test {

struct ExportTabelle {
    QString ueberschrift;          // what follows the ": " of the line before it
    QStringList spalten;           // the heads after "MP"
    QList<QStringList> zeilen;     // each row's fields, the MP number first
};

struct ExportGelesen {
    QString fehler;                // empty when the layout held
    QStringList werte;             // the values of the header lines, in order
    int labels = 0;                // header lines with a label
    QString toleranzX, toleranzY;  // the values of the tolerance lines
    QList<ExportTabelle> tabellen;
};

// Reads an export written in that code page.
ExportGelesen exportLesen(const QByteArray& bytes, AnsiCodePage seite);

} // namespace lunqar::test
