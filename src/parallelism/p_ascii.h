#pragma once
// The text export of a parallelism or squareness measurement (the file name
// with "$" appended): the header data, then per line of the store a table of
// MP, X and Y deviations of the current evaluation and the MP position.
// Lines end with CR LF, fields are separated by TAB, the file ends with an
// empty line. Called by the save after the current line has been stored.
#include "parallelism/p_linienspeicher.h"

#include <QString>

namespace lunqar {

// True written. False after one error box, which says that the export
// (named) was not written and why: the store could not be read, or the
// file not written. The export holds every line of the store or is not
// written at all: a store that fails on any line leaves an old export as it
// was. The context's records are not touched.
bool p_AsciiDateiSpeichern(const ParArbeit& a, const QString& pfad);

// The whole text as it is written (without the write), every line read from
// the store in one go; false, with nothing shown, when the store cannot be
// read (p_AlleLinienLesen: the error number and the text naming the store).
// The context's records are not touched: the lines are made current in
// copies.
bool p_AsciiText(const ParArbeit& a, QString& text, int* fehlerNr = nullptr, QString* fehlerText = nullptr);

} // namespace lunqar
