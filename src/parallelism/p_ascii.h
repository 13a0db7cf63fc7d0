#pragma once
// The text export of a parallelism or squareness measurement (the file name
// with "$" appended): the header data, then per line of the store a table of
// MP, X and Y deviations of the current evaluation and the MP position.
// Lines end with CR LF, fields are separated by TAB, the file ends with an
// empty line. Called by the save after the current line has been stored.
#include "parallelism/p_linienspeicher.h"

#include <QString>

namespace lunqar {

// True written, false after an error box (no file written).
bool p_AsciiDateiSpeichern(ParArbeit& a, const QString& pfad);

// The whole text as it is written (without the write); false when a line
// could not be made current (its box has been shown).
bool p_AsciiText(ParArbeit& a, QString& text);

} // namespace lunqar
