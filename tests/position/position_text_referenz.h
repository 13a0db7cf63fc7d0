/*
 * Builds the position text export field by field, as the expected bytes for the export under test:
 * a header of dictionary labels and header fields, then one tab-separated row per point with time,
 * X, Y and Z. DatumZeit takes its date and time separators from the regional settings' short
 * formats and writes every point time and header stamp in one layout. Values and times that are
 * LeerWert, and times or stamps that do not convert, fall back to "?.?" or to the stamp as given.
 * asciiText is the entry point and uses every other helper here.
 */
#pragma once
// The position text export as it was written before its rows were formatted
// in place: a text per field per row through Format() and a QDateTime per
// point. Kept as the reference the export's bytes must equal.
#include "core/binary_io.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "position/pos_arbeit.h"
#include "common/format_referenz.h"

#include <QDateTime>
#include <QLocale>

namespace lunqar::test::referenz {

// Cuts only trailing spaces by counting e back from the end; leading blanks and trailing tabs
// stay, and an all-blank text gives an empty string.
inline QString t(int n)
{
    QString s = DicText(n);
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.left(e);
}

// Takes the first character that is no letter, whitespace or quote, e.g. "dd.MM.yyyy" gives '.',
// while "d MMM yyyy" has none and falls back to vorgabe.
inline QChar trenner(const QString& format, QChar vorgabe)
{
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    return vorgabe;
}

struct DatumZeit {
    // Both separators are read once, when the object is made; regional settings changed later do
    // not reach an existing DatumZeit.
    QChar datum = trenner(lunqar::Regionaleinstellungen().dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    QChar zeit = trenner(lunqar::Regionaleinstellungen().timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    // Appends the last two decimal digits of v, zero padded: 7 gives "07", 2025 gives "25".
    static void zwei(QString& s, int v)
    {
        s += QLatin1Char(char('0' + v / 10 % 10));
        s += QLatin1Char(char('0' + v % 10));
    }
    // Dots between day, month and year are fixed; only the separator between date and time and the
    // time separator follow the settings, e.g. German gives "09.12.2025 . 12:00:00". The year is
    // padded to at least four digits.
    QString text(const QDateTime& d) const
    {
        const QDate t = d.date();
        const QTime z = d.time();
        QString s;
        zwei(s, t.day());
        s += QLatin1Char('.');
        zwei(s, t.month());
        s += QLatin1Char('.');
        s += QString::number(t.year()).rightJustified(4, QLatin1Char('0'));
        s += QLatin1Char(' ');
        s += datum;
        s += QLatin1Char(' ');
        zwei(s, z.hour());
        s += zeit;
        zwei(s, z.minute());
        s += zeit;
        zwei(s, z.second());
        return s;
    }
};

// LeerWert and any value that oleZuDatum cannot turn into a valid QDateTime both give "?.?".
inline QString zeitText(const DatumZeit& f, double ole)
{
    if (ole == LeerWert)
        return QStringLiteral("?.?");
    const QDateTime d = oleZuDatum(ole);
    return d.isValid() ? f.text(d) : QStringLiteral("?.?");
}

// The patterns are tried in order on the trimmed stamp and the first valid parse is reformatted;
// "5.03 2026 / 14:07:09" matches the first. If none matches, the untrimmed stamp comes back
// unchanged.
inline QString stempelText(const DatumZeit& f, const QString& stempel)
{
    const QString s = stempel.trimmed();
    for (const char* muster : {"d.MM yyyy / hh:mm:ss", "d.MM.yyyy / hh:mm:ss", "d.MM.yyyy hh:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(muster));
        if (d.isValid())
            return f.text(d);
    }
    return stempel;
}

inline QString wertOderFehlt(double v, const QString& muster)
{
    return v == LeerWert ? QStringLiteral("?.?") : format(v, muster);
}

inline QString asciiText(const PosArbeit& arbeit)
{
    // arbeit.kopf must point to a header; it is dereferenced without a check.
    const MessKopf_O& k = *arbeit.kopf;
    const MessAblauf_O& a = k.MessAblauf_O;
    const QString tab = QStringLiteral("\t");
    QString s;
    auto zeile = [&s](const QString& z) { s += z + QStringLiteral("\r\n"); };
    const DatumZeit format;
    zeile(QStringLiteral("WIN-LUNQAR, Version 6.30.1 / jq ") + tab + t(DicNr(3019)));
    zeile(t(DicNr(3005)) + QLatin1Char(':') + tab + k.FirmaPfad.FirmaName.text());
    zeile(t(DicNr(3048)) + QLatin1Char(':') + tab + a.Messart.text());
    zeile(t(DicNr(3044)) + QLatin1Char(':') + tab + a.Bezeichnung.text());
    zeile(t(DicNr(3049)) + QLatin1Char(':') + tab + k.FirmaPfad.Pfad.text());
    zeile(t(DicNr(3056)) + QLatin1Char(':') + tab + stempelText(format, k.DateiStand.Datum.text()));
    zeile(t(DicNr(3008)) + QLatin1Char(':') + tab + a.Bediener.text());
    zeile(t(DicNr(3009)) + QLatin1Char(':') + tab + a.Kommentar.text());
    // Rows are limited to 0..MaxPosPunkte, while the count line below shows AnzPunkte unclamped
    // between dashes.
    const int n = std::clamp<int>(a.AnzPunkte, 0, MaxPosPunkte);
    zeile(t(DicNr(3010)) + QLatin1Char(':') + tab + QLatin1Char('-') + QString::number(a.AnzPunkte) + QLatin1Char('-'));
    static const char* const zeiten[] = {"0.5s", "1s", "2s", "5s", "10s"};
    const QString filter = k.KameraPort_O.Filter.text();
    // Only a one-character code '0' to '4' selects a measuring time; any other code leaves the
    // value empty and drops the blank line after it.
    const bool bekannt = filter.size() == 1 && filter[0] >= QLatin1Char('0') && filter[0] <= QLatin1Char('4');
    zeile(t(DicNr(3013)) + QLatin1Char(':') + tab
          + (bekannt ? QString::fromLatin1(zeiten[filter[0].unicode() - '0']) : QString()));
    if (bekannt)
        zeile(QString());
    zeile(t(DicNr(3018)) + QStringLiteral(": "));
    zeile(QStringLiteral("MP\tDatum/Zeit\tX[mm]\tY[mm]\tZ[mm]"));
    // Points are read from index 1 to n, so the arrays are used 1-based; X and Y get four
    // decimals, Z none.
    for (int i = 1; i <= n; ++i)
        zeile(QString::number(i) + tab + zeitText(format, (*arbeit.zeit)[i]) + tab
              + wertOderFehlt((*arbeit.punkteX)[i], QStringLiteral("0.0000")) + tab
              + wertOderFehlt((*arbeit.punkteY)[i], QStringLiteral("0.0000")) + tab
              + wertOderFehlt((*arbeit.punkteZ)[i], QStringLiteral("0")));
    // The text ends with one more empty line after the last row.
    s += QStringLiteral("\r\n");
    return s;
}

} // namespace lunqar::test::referenz
