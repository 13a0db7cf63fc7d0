/*
 * Cuts a stored path's file name and picks the title a protocol shows.
 */
#include "core/dokument_pfad.h"

#include <algorithm>

namespace lunqar {

QString DateiNameVon(const QString& pfad)
{
    const QString p = pfad.trimmed();
    // Without either separator the maximum is -1, so mid(0) returns the whole trimmed path.
    const qsizetype i = std::max(p.lastIndexOf(QLatin1Char('\\')), p.lastIndexOf(QLatin1Char('/')));
    return p.mid(i + 1);
}

QString DruckDateiTitel(const DateiStand& stand, const QString& pfad)
{
    if (stand.DateiStatus == 0)
        return QString();
    const QString name = DateiNameVon(pfad);
    return name.contains(QLatin1Char('*')) ? QString() : name;
}

} // namespace lunqar
