#include "core/dateiauswahl.h"

#include "core/message_service.h"

#include <QDir>
#include <QRegularExpression>

namespace lunqar {

namespace {
bool istTrenner(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

QString laufwerkVon(const QString& pfad)
{
    const qsizetype c = pfad.indexOf(QLatin1Char(':'));
    return c < 0 ? QString() : pfad.left(c + 1);
}
} // namespace

void PfadZerlegen(const QString& pfad, QString& laufwerk, QString& ordner, QString& datei)
{
    const qsizetype c = pfad.indexOf(QLatin1Char(':')) + 1; // 1-based, 0 none
    laufwerk = c > 0 ? pfad.left(c) : laufwerkVon(QDir::currentPath());
    qsizetype s = 0;
    for (qsizetype i = pfad.size(); i >= 1; --i) {
        if (istTrenner(pfad.at(i - 1))) {
            s = i;
            break;
        }
    }
    if (s < c)
        s = c;
    datei = pfad.mid(s).left(128);
    ordner = s > 0 ? pfad.mid(c, s - c) : QString();
    if (ordner.size() > 1 && istTrenner(ordner.back()))
        ordner.chop(1);
}

QString SpeichernVorschlag(const QString& dokumentPfad, const QString& maske, const QString& messOrdner)
{
    QString pfad = dokumentPfad;
    while (!pfad.isEmpty() && pfad.back() == QLatin1Char(' '))
        pfad.chop(1);
    qsizetype trenner = pfad.size() - 1;
    while (trenner >= 0 && !istTrenner(pfad.at(trenner)))
        --trenner;
    const QString ordner = pfad.left(trenner + 1);
    QString name = pfad.mid(trenner + 1);
    const bool eigenerName = !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')) && name.size() > 2
                             && maske.size() >= 2 && name.right(2).compare(maske.right(2), Qt::CaseInsensitive) == 0;
    if (!eigenerName)
        name = maske;
    return (ordner.isEmpty() ? messOrdner : ordner) + name;
}

QString ErsteEndung(const QString& text)
{
    const qsizetype p = text.indexOf(QLatin1Char('.'));
    if (p < 0)
        return QStringLiteral("?");
    return text.mid(p + 1, 1);
}

namespace {

// The extension the filter asks for: that of its first "(*.X)" pattern, so a
// "." inside a type name of the dictionary is never taken for it; a filter
// without such a pattern ("*.P", "*.*") by its first ".".
QString filterEndung(const QString& filter)
{
    static const QRegularExpression muster(QStringLiteral("\\(\\*\\.([^)|]*)\\)"));
    const QRegularExpressionMatch m = muster.match(filter);
    if (m.hasMatch())
        return m.captured(1).left(1);
    return ErsteEndung(filter);
}

// True when the name (trailing blanks aside) ends in "." + e, exact case.
// Only the end counts: a folder such as ".../Proj.G1/" is no extension.
// "?" takes any one character after the last ".".
bool nameAngenommen(const QString& name, const QString& e)
{
    QString n = name;
    while (!n.isEmpty() && n.back() == QLatin1Char(' '))
        n.chop(1);
    if (n.size() < 2 || n.at(n.size() - 2) != QLatin1Char('.'))
        return false;
    if (e == QLatin1String("?") || e.isEmpty())
        return n.back() != QLatin1Char('/') && n.back() != QLatin1Char('\\');
    return n.back() == e.at(0);
}

// Whether the file name (the path's last part) holds a wildcard: typed into
// a file dialog it asks for a list of files, never for a file of that name.
bool mitPlatzhalter(const QString& pfad)
{
    qsizetype s = pfad.size();
    while (s > 0 && !istTrenner(pfad.at(s - 1)))
        --s;
    const QString name = pfad.mid(s);
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

QString DateiAuswahl(const QString& pfad, const QString& filter, const QString& titel, bool oeffnen)
{
    const QString f = filter.isEmpty() ? QStringLiteral("*.*") : filter;
    const QString t = titel.isEmpty() ? QStringLiteral("Dateiauswahl") : titel;
    const QString e = filterEndung(f);
    // Without a typed extension any extension is accepted: the "*.*" filter.
    const bool jedeEndung = e == QLatin1String("*");
    for (int versuch = 0; versuch < 1000; ++versuch) {
        QString laufwerk, ordner, datei;
        PfadZerlegen(pfad, laufwerk, ordner, datei);
        DateiDialogAnfrage a;
        a.speichern = !oeffnen;
        a.titel = t;
        a.dateiName = datei;
        a.ordner = laufwerk + ordner;
        a.filter = f;
        a.standardEndung = (e == QLatin1String("?") || jedeEndung) ? QString() : e;
        const std::optional<QString> n = meldungen().dateiDialog(a);
        if (!n || n->trimmed().isEmpty())
            return QString();
        if (!oeffnen && mitPlatzhalter(*n))
            continue;
        if (jedeEndung || nameAngenommen(*n, e))
            return *n;
    }
    return QString();
}

} // namespace lunqar
