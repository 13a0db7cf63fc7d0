/*
 * Reads a text export into ExportGelesen. The bytes are decoded from the given code page and split
 * at CR LF. The trailing empty lines and the banner are checked, then the header lines up to the
 * first line without a tab, then one table after another. At the first break in the layout it
 * returns what it has read so far, with fehler naming the line and the reason.
 */
#include "common/export_leser.h"

namespace lunqar::test {

namespace {

const QString kBanner = QStringLiteral("WIN-LUNQAR, Version 6.30.1 / jq \t");

bool ganzeZahl(const QString& s, int erwartet)
{
    bool ok = false;
    // toInt gives 0 when it fails, so ok is needed as well; without it "abc" would pass where 0 is
    // expected.
    return s.toInt(&ok) == erwartet && ok;
}

} // namespace

ExportGelesen exportLesen(const QByteArray& bytes, AnsiCodePage seite)
{
    ExportGelesen e;
    const QStringList z = ausAnsi(bytes.constData(), static_cast<std::size_t>(bytes.size()), seite)
                              .split(QStringLiteral("\r\n"));
    auto fehler = [&e](int zeile, const QString& was) {
        e.fehler = QStringLiteral("line %1: %2").arg(zeile + 1).arg(was);
        return e;
    };
    // Every line ends with CR LF, and one more CR LF ends the text.
    if (z.size() < 3 || !z.last().isEmpty() || !z[z.size() - 2].isEmpty())
        return fehler(int(z.size()) - 1, QStringLiteral("no empty line at the end"));
    // n leaves out the two empty entries after the last CR LF: "a\r\nb\r\n\r\n" splits into "a",
    // "b", "", "", so n = 2.
    const int n = int(z.size()) - 2;
    if (!z[0].startsWith(kBanner))
        return fehler(0, QStringLiteral("no banner"));

    int i = 1;
    for (; i < n; ++i) {
        const QString& l = z[i];
        if (l.isEmpty())
            continue;
        if (!l.contains(QLatin1Char('\t')))
            break;   // the line before the first table
        const qsizetype tab = l.indexOf(QLatin1Char('\t'));
        const QString label = l.left(tab);
        const QString wert = l.mid(tab + 1);
        if (label.size() < 2 || !label.endsWith(QLatin1Char(':')) || wert.contains(QLatin1Char('\t')))
            return fehler(i, QStringLiteral("not \"label:\" TAB value: ") + l);
        // Tolerance lines are kept apart and are not counted in labels or werte.
        if (label.startsWith(QLatin1String("X-t")))
            e.toleranzX = wert;
        else if (label.startsWith(QLatin1String("Y-t")))
            e.toleranzY = wert;
        else {
            ++e.labels;
            e.werte << wert;
        }
    }
    // An export has both tolerance lines or neither.
    if (e.toleranzX.isNull() != e.toleranzY.isNull())
        return fehler(i, QStringLiteral("one tolerance line without the other"));

    while (i < n) {
        const QString& vor = z[i];
        const qsizetype p = vor.indexOf(QLatin1String(": "));
        // p < 1 also refuses a line that starts with ": ", which has no label.
        if (p < 1 || vor.contains(QLatin1Char('\t')))
            return fehler(i, QStringLiteral("no line \"label: \" before a table: ") + vor);
        ExportTabelle t;
        t.ueberschrift = vor.mid(p + 2);
        if (++i >= n || !z[i].startsWith(QLatin1String("MP\t")))
            return fehler(i, QStringLiteral("no table heads \"MP\" TAB ..."));
        t.spalten = z[i].split(QLatin1Char('\t')).mid(1);
        for (++i; i < n && !z[i].isEmpty(); ++i) {
            const QStringList felder = z[i].split(QLatin1Char('\t'));
            // A row has one field more than the heads (its MP number), and the numbers run 1, 2,
            // 3: with heads "X", "Y", the first row is "1" TAB x TAB y.
            if (felder.size() != t.spalten.size() + 1 || !ganzeZahl(felder[0], int(t.zeilen.size()) + 1))
                return fehler(i, QStringLiteral("not a row of the table: ") + z[i]);
            t.zeilen << felder;
        }
        e.tabellen << t;
        // Empty lines between tables are skipped, so i stands on the next table's label line.
        while (i < n && z[i].isEmpty())
            ++i;
    }
    // An export without any table is refused, even when its header read well.
    if (e.tabellen.isEmpty())
        return fehler(n, QStringLiteral("no table"));
    return e;
}

} // namespace lunqar::test
