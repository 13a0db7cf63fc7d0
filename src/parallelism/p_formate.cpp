/*
 * Formats a value to as many decimals as a pattern has after its dot, and reads the numeric prefix
 * of loosely typed text.
 */
#include "parallelism/p_formate.h"

#include <QLocale>

#include <cmath>

namespace lunqar {

QString p_Format(double wert, const QString& muster)
{
    const qsizetype punkt = muster.indexOf(QLatin1Char('.'));
    // "0.000" gives 3 decimals and "0" gives none.
    const int stellen = punkt < 0 ? 0 : static_cast<int>(muster.size() - punkt - 1);
    const double faktor = std::pow(10.0, stellen);
    // std::round takes halves away from zero, e.g. 1.25 with "0.0" gives 1.3.
    double gerundet = std::round(wert * faktor) / faktor;
    if (gerundet == 0.0)
        gerundet = 0.0; // no "-0.000"
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(gerundet, 'f', stellen);
}

double p_StrToDbl(const QString& text)
{
    QString t = text;
    const qsizetype komma = t.indexOf(QLatin1Char(','));
    if (komma >= 0)
        t[komma] = QLatin1Char('.');
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\t'));
    qsizetype n = 0;
    if (n < t.size() && (t[n] == QLatin1Char('+') || t[n] == QLatin1Char('-')))
        ++n;
    while (n < t.size() && (t[n].isDigit() || t[n] == QLatin1Char('.')))
        ++n;
    bool ok = false;
    const double v = t.left(n).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace lunqar
