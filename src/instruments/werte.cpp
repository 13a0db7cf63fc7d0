/*
 * Gives instrument code thin wrappers over the shared Val and StrToDbl. It adds two strict
 * parsers, alsZahl and zahlFeld, which return nullopt where a loose read would yield a partial
 * value. runden refuses non-finite or out-of-range results of a conversion to a whole number, and
 * zeichen and letztePos work on 1-based positions.
 */
#include "instruments/werte.h"

#include "core/formate.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace lunqar::instr {

double val(const QByteArray& text)
{
    return Val(QString::fromLatin1(text));
}

double val(const QString& text)
{
    return Val(text);
}

double strToDbl(const QString& text)
{
    return StrToDbl(text);
}

std::optional<double> alsZahl(const QString& text)
{
    QString t = text.trimmed();
    const int komma = t.indexOf(QLatin1Char(','));
    if (komma >= 0)
        t[komma] = QLatin1Char('.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> zahlFeld(QByteArrayView feld)
{
    qsizetype von = 0;
    qsizetype bis = feld.size();
    while (von < bis && feld[von] == ' ')
        ++von;
    while (bis > von && feld[bis - 1] == ' ')
        --bis;
    qsizetype i = von;
    // Only one sign is skipped, so "+-1" fails on the second sign inside the loop.
    if (i < bis && (feld[i] == '+' || feld[i] == '-'))
        ++i;
    bool ziffern = false;
    bool punkt = false;
    for (; i < bis; ++i) {
        const char c = feld[i];
        if (c >= '0' && c <= '9')
            ziffern = true;
        else if (c == '.' && !punkt)
            punkt = true;
        else
            return std::nullopt;
    }
    // A field of only a sign or a point, such as "-" or "+.", has no digit and is refused. " -1.5
    // " passes and reads as -1.5.
    if (!ziffern)
        return std::nullopt;
    // What val reads from such a text: the same characters, converted the
    // same way (a value too large for a double reads as 0).
    const std::string zahl(feld.data() + von, size_t(bis - von));
    const double v = std::strtod(zahl.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

std::optional<qint64> runden(double v, qint64 lo, qint64 hi)
{
    if (!std::isfinite(v))
        return std::nullopt;
    // For example, 2.5 rounds to 2, 3.5 to 4 and -0.5 to -0.
    const double r = std::nearbyint(v); // default rounding mode: halves to even
    // The range is checked after rounding: rundenInt16(32767.5) rounds to 32768, which is above
    // 32767, so the result is nullopt.
    if (r < double(lo) || r > double(hi))
        return std::nullopt;
    return qint64(r);
}

QByteArray zeichen(const QByteArray& text, int von, int bis)
{
    // Positions are clipped to the text before cutting. zeichen("ABCDE", 0, 9) gives the whole
    // "ABCDE", and zeichen("ABCDE", 2, 4) gives mid(1, 3), that is "BCD".
    if (von < 1)
        von = 1;
    if (bis > text.size())
        bis = text.size();
    if (bis < von)
        return {};
    return text.mid(von - 1, bis - von + 1);
}

int letztePos(const QByteArray& text, char c, int start)
{
    // The search starts at the smaller of start and the text length. letztePos("a.b.c", '.', 10)
    // returns 4, and any start below 1 returns 0.
    for (int p = qMin(start, int(text.size())); p >= 1; --p)
        if (text[p - 1] == c)
            return p;
    return 0;
}

} // namespace lunqar::instr
