/*
 * Produces the reference number text in two steps: betrag turns the magnitude into a digit string
 * with d decimals and reports whether it rounded to zero. format reads d and the leading text from
 * the pattern, puts in the locale's decimal point, and adds the sign in front.
 */
#pragma once
// Format() as it was written before it formatted without a text of its own:
// the digits by printf with 15 significant digits, rounded half away from
// zero, in a std::string. Kept as the reference of the number formats.
#include "core/formate.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lunqar::test::referenz {

inline std::string betrag(double wert, int d, bool& nullWert)
{
    char puffer[64];
    // "%.14e" gives one digit, a point, 14 digits, 'e' and a signed exponent, so the digits sit at
    // offsets 0 and 2..15 and the exponent text starts at offset 17.
    std::snprintf(puffer, sizeof puffer, "%.14e", std::fabs(wert));
    std::string ziffern;
    ziffern += puffer[0];
    ziffern.append(puffer + 2, 14);
    const int exponent = std::atoi(puffer + 17);
    // p is how many digits are kept. For example, 12.345 with d 2 has exponent 1, so p is 4 and
    // ganz is "1234"; digit 4 is '5', so it rounds to "1235" and returns "12.35".
    const int p = exponent + 1 + d;
    std::string ganz;
    if (p > 0)
        for (int i = 0; i < p; ++i)
            ganz += i < 15 ? ziffern[std::size_t(i)] : '0';
    // With p 0 only the rounding digit exists: 0.006 with d 2 gives "1", which is padded to "001"
    // and returned as "0.01". With p below 0 the result is "0", and with p 15 or more nothing is
    // rounded.
    const bool aufrunden = p >= 0 && p < 15 && ziffern[std::size_t(p)] >= '5';
    if (ganz.empty())
        ganz = "0";
    if (aufrunden) {
        int i = int(ganz.size()) - 1;
        while (i >= 0 && ganz[std::size_t(i)] == '9')
            ganz[std::size_t(i--)] = '0';
        if (i < 0)
            ganz.insert(ganz.begin(), '1');
        else
            ++ganz[std::size_t(i)];
    }
    // A value that rounds to all zeros gets no minus sign in format.
    nullWert = ganz.find_first_not_of('0') == std::string::npos;
    if (int(ganz.size()) <= d)
        ganz.insert(0, std::size_t(d + 1) - ganz.size(), '0');
    const std::size_t intLen = ganz.size() - std::size_t(d);
    std::size_t erste = 0;
    while (erste + 1 < intLen && ganz[erste] == '0')
        ++erste;
    std::string out = ganz.substr(erste, intLen - erste);
    if (d > 0) {
        out += '.';
        out += ganz.substr(intLen);
    }
    return out;
}

inline QString format(double wert, const QString& muster)
{
    if (!std::isfinite(wert))
        return QStringLiteral("?.?");
    const qsizetype pkt = muster.indexOf(QLatin1Char('.'));
    int d = 0;
    if (pkt >= 0)
        for (qsizetype i = pkt + 1; i < muster.size() && muster.at(i) == QLatin1Char('0'); ++i)
            ++d;
    bool null = false;
    QString s = QString::fromLatin1(betrag(wert, d, null));
    if (d > 0)
        s.replace(QLatin1Char('.'), lunqar::Regionaleinstellungen().decimalPoint());
    qsizetype vor = 0;
    // The pattern's text before its first '0', '#' or '.' is put in front of the digits, and any
    // minus goes before that text.
    while (vor < muster.size() && muster.at(vor) != QLatin1Char('0') && muster.at(vor) != QLatin1Char('#')
           && muster.at(vor) != QLatin1Char('.'))
        ++vor;
    s.prepend(muster.left(vor));
    if (wert < 0 && !null)
        s.prepend(QLatin1Char('-'));
    return s;
}

} // namespace lunqar::test::referenz
