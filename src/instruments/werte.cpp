#include "instruments/werte.h"

#include <cmath>

namespace lunqar::instr {

double val(const QByteArray& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool ziffern = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ziffern = true;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ziffern = true;
        }
    }
    if (!ziffern)
        return 0.0;
    int ende = i;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        int j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        const int expStart = j;
        while (j < n && text[j] >= '0' && text[j] <= '9')
            ++j;
        if (j > expStart)
            ende = j;
    }
    bool ok = false;
    const double v = text.mid(start, ende - start).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double val(const QString& text)
{
    return val(text.toLatin1());
}

double strToDbl(const QString& text)
{
    QString t = text;
    const int komma = t.indexOf(QLatin1Char(','));
    if (komma >= 0)
        t[komma] = QLatin1Char('.');
    return val(t);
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

std::optional<qint64> runden(double v, qint64 lo, qint64 hi)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v); // default rounding mode: halves to even
    if (r < double(lo) || r > double(hi))
        return std::nullopt;
    return qint64(r);
}

QByteArray zeichen(const QByteArray& text, int von, int bis)
{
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
    for (int p = qMin(start, int(text.size())); p >= 1; --p)
        if (text[p - 1] == c)
            return p;
    return 0;
}

} // namespace lunqar::instr
