/*
 * Fills dictionary entry 8211 with the reading count, the seconds and the Y error, formatted as 0,
 * 0.0 and 0.0000.
 */
#include "instruments/adapt_zeile.h"

#include "core/dictionary.h"
#include "core/formate.h"

namespace lunqar {

QString AdaptDiagnoseZeile(int anzahl, double sekunden, double genauY)
{
    return DicFormat(8211, {Format(anzahl, QStringLiteral("0")), Format(sekunden, QStringLiteral("0.0")),
                            Format(genauY, QStringLiteral("0.0000"))});
}

} // namespace lunqar
