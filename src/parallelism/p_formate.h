#pragma once
// Number texts of the parallelism files and export: a value formatted with a
// pattern ("0", "0.0", "0.000" ...: that many decimals, halves away from zero,
// the regional decimal separator, no group separator) and the reading of a
// number from the settings.
#include <QString>

namespace lunqar {

QString p_Format(double wert, const QString& muster);
double p_StrToDbl(const QString& text);

} // namespace lunqar
