#pragma once
// The text export of a statistics set: the set's header and, per MP, the mean
// X and Y deviation over all files with the MP position; fields separated by
// TAB, lines ended by CR LF, one more CR LF at the end, one byte a character
// in Windows-1252. Numbers use the regional decimal separator, like the
// straightness export, so both read alike in one spreadsheet.
#include "statistics/gs_satz.h"

#include <QByteArray>
#include <QString>

namespace lunqar {

// The whole text as written, the final empty line included.
QByteArray gs_AsciiText(const StatSatz& satz, int massArt);

// Writes the export to exactly that name, beside it first and renamed over it
// only after a complete write; not at all where the dictionary could not give
// its labels. False after the error box.
bool gs_AsciiDateiSpeichern(const QString& name, const StatSatz& satz, int massArt);

// The export of a save under pfad: trailing blanks removed, "$" appended
// (saving under a.S writes a.S$; a.S itself is not created). False after the
// export's box.
bool gs_DateiSpeichern(const QString& pfad, const StatSatz& satz, int massArt);

} // namespace lunqar
