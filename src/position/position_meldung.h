#pragma once
// The error boxes of the position file procedures: a beep, the exclamation
// icon, a title naming the procedure and the error number, a text naming what
// failed (read or write) and why.
#include <QString>

namespace lunqar::position_detail {

// Shows the box titled FehlerTitel (core/formate.h); `textNr` is 1101 (read)
// or 1102 (write).
void fehlerMelden(const QString& prozedur, int nummer, int textNr, const QString& beschreibung);

} // namespace lunqar::position_detail
