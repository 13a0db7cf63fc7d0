/*
 * Formats dates and times for a reader, using the separators taken from the regional short formats
 * when the object is built. Every anhaengen overload ends in the field-wise one, which writes
 * two-digit fields. The OLE overload splits a stamp into a day and milliseconds with oleTag and
 * uses those fields directly on a day checked to have no clock change; other stamps go through
 * oleZuDatum. The check's result is cached for the last Julian day asked, so the OLE overload is
 * not const.
 */
#include "core/datum_zeit.h"

#include "core/binary_io.h"
#include "core/formate.h"
#include "core/leerwert.h"

#include <QLocale>
#include <optional>

namespace lunqar {

namespace {

QChar trenner(const QString& format, QChar vorgabe)
{
    // A blank is no separator: a locale whose short date reads "d MMM yyyy"
    // keeps the usual one.
    for (const QChar c : format) {
        // The quote that opens a literal in a Qt pattern is not a separator either. The first
        // other non-letter wins: "dd.MM.yyyy" gives ".", while "d MMM yyyy" falls back to vorgabe.
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    return vorgabe;
}

// For a non-negative v, appends its last two decimal digits: 2024 gives "24", 7 gives "07".
void zwei(QString& s, int v)
{
    s += QLatin1Char(static_cast<char>('0' + v / 10 % 10));
    s += QLatin1Char(static_cast<char>('0' + v % 10));
}

} // namespace

QChar RegionalerZeittrenner()
{
    return trenner(Regionaleinstellungen().timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
}

DatumZeitText::DatumZeitText(Form form) : m_form(form), m_zeit(RegionalerZeittrenner())
{
    m_datum = trenner(Regionaleinstellungen().dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
}

QString DatumZeitText::text(const QDateTime& d) const
{
    QString s;
    s.reserve(21);
    const QTime z = d.time();
    anhaengen(s, d.date(), z.hour(), z.minute(), z.second());
    return s;
}

bool DatumZeitText::anhaengen(QString& s, double ole)
{
    // LeerWert, the empty marker, is never converted.
    const std::optional<OleTag> tag = ole == LeerWert ? std::nullopt : oleTag(ole);
    if (!tag)
        return false;
    const int jahr = tag->datum.year();
    // Fast path example: ms 45296000 gives sek 45296, so 12:34:56.
    if (jahr >= 1 && jahr <= 9999 && tagOhneUmstellung(tag->datum)) {
        const int sek = tag->ms / 1000;
        anhaengen(s, tag->datum, sek / 3600, sek / 60 % 60, sek % 60);
        return true;
    }
    // Other days and years go through QDateTime, so local time around a clock change is resolved
    // there.
    const QDateTime d = oleZuDatum(ole);
    if (!d.isValid())
        return false;
    const QTime z = d.time();
    anhaengen(s, d.date(), z.hour(), z.minute(), z.second());
    return true;
}

void DatumZeitText::anhaengen(QString& s, const QDate& t, int h, int m, int sek) const
{
    int jahr = 0, monat = 0, tag = 0;
    t.getDate(&jahr, &monat, &tag);
    anhaengen(s, jahr, monat, tag, h, m, sek);
}

void DatumZeitText::anhaengen(QString& s, int jahr, int monat, int tag, int h, int m, int sek) const
{
    zwei(s, tag);
    s += QLatin1Char('.');
    zwei(s, monat);
    s += QLatin1Char('.');
    // Export writes the year as two halves, so 2024 gives "20" then "24"; Druck writes "24" only.
    // Years outside 1..9999 are written whole, padded to four characters.
    if (jahr >= 1 && jahr <= 9999) {
        if (m_form == Form::Export)
            zwei(s, jahr / 100);
        zwei(s, jahr % 100);
    } else {
        s += QString::number(jahr).rightJustified(4, QLatin1Char('0'));
    }
    s += QLatin1Char(' ');
    if (m_form == Form::Export) {
        s += m_datum;
        s += QLatin1Char(' ');
    }
    // "hh:mm:ss" with the regional time separator.
    zwei(s, h);
    s += m_zeit;
    zwei(s, m);
    s += m_zeit;
    zwei(s, sek);
}

bool DatumZeitText::tagOhneUmstellung(const QDate& t)
{
    const qint64 jd = t.toJulianDay();
    if (jd == m_tagGeprueft)
        return m_tagOhne;
    const QTime anfang(0, 0);
    const QTime ende(23, 59, 59, 999);
    const QDateTime a(t, anfang);
    const QDateTime b(t, ende);
    m_tagGeprueft = jd;
    // Both ends of the day must exist unchanged and lie exactly 86399999 ms apart, so a day of 23
    // or 25 hours fails.
    m_tagOhne = a.isValid() && b.isValid() && a.date() == t && a.time() == anfang && b.date() == t
                && b.time() == ende && a.msecsTo(b) == anfang.msecsTo(ende);
    return m_tagOhne;
}

} // namespace lunqar
