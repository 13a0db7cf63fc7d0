/*
 * Prints a value right-aligned in a column n digits wide, with its unit smaller after it.
 */
#include "core/druckwert.h"

#include "core/formate.h"
#include "core/leerwert.h"

#include <cmath>

namespace lunqar {

void DruckWert(DruckSpalte& drucker, double wert, int n, const QString& format, const QString& einheit)
{
    // With n 8 and a digit 5 wide the column is 40, so a text 25 wide starts 15 past the current
    // x.
    const double spalte = drucker.textBreite(QStringLiteral("0")) * n;
    if (wert == LeerWert) {
        const QString s = QStringLiteral("?.?    ");
        drucker.setzeX(drucker.aktuellesX() + spalte - drucker.textBreite(s));
        drucker.drucke(s, false);
        return;
    }
    const QString s = Format(wert, format);
    drucker.setzeX(drucker.aktuellesX() + spalte - drucker.textBreite(s));
    // The size is kept, rounded, so what follows the 6-point unit prints at the size from before.
    const double groesse = std::round(drucker.schriftGroesse());
    drucker.drucke(s, false);
    drucker.setzeSchriftGroesse(6);
    drucker.drucke(einheit, true);
    drucker.setzeSchriftGroesse(groesse);
}

} // namespace lunqar
