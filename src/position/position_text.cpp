#include "position/position_text.h"

#include "core/einstellungen.h"
#include "core/sicher_schreiben.h"
#include "core/binary_io.h"
#include "core/codepage.h"
#include "core/profile.h"
#include "core/dictionary.h"
#include "position/position_meldung.h"
#include "core/formate.h"
#include "core/utilities.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace lunqar {

using namespace position_detail;

namespace {

const QString kTab = QStringLiteral("\t");
const QString kZeile = QStringLiteral("\r\n");
const QString kFehltText = QStringLiteral("?.?");
const QString kVierStellen = QStringLiteral("0.0000");
const QString kGanz = QStringLiteral("0");

QString t(int n)
{
    QString s = DicTextAnsi(n);
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.left(e);
}

QChar trenner(const QString& format, QChar vorgabe)
{
    // A blank is no separator: a locale whose short date reads "d MMM yyyy"
    // keeps the usual one.
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    return vorgabe;
}

// "dd.mm.yyyy / hh:mm:ss" where "/" and ":" are the date and time separators
// of the user's regional settings, looked up once per text.
class DatumZeitFormat {
public:
    DatumZeitFormat()
    {
        const QLocale loc = Regionaleinstellungen();
        m_datum = trenner(loc.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
        m_zeit = trenner(loc.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    }
    QString text(const QDateTime& d) const
    {
        QString s;
        s.reserve(21);
        anhaengen(s, d.date(), d.time());
        return s;
    }

    // The time of an OLE date appended, "?.?" when there is none: what
    // text(oleZuDatum(ole)) gives. A series runs for hours, a point every
    // second: asking the local time for each point costs more than the rest
    // of the text (12-500 ms for 29,999 points, depending on the zone). It is
    // asked once per calendar day instead: a day without a change of the
    // clock (summer time) keeps every time of day as it stands, the others
    // go through QDateTime.
    void anhaengen(QString& s, double ole)
    {
        const std::optional<OleTag> tag = ole == LeerWert ? std::nullopt : oleTag(ole);
        if (!tag) {
            s += kFehltText;
            return;
        }
        const int jahr = tag->datum.year();
        if (jahr >= 1 && jahr <= 9999 && tagOhneUmstellung(tag->datum)) {
            const int sek = tag->ms / 1000;
            anhaengen(s, tag->datum, sek / 3600, sek / 60 % 60, sek % 60);
            return;
        }
        const QDateTime d = oleZuDatum(ole);
        if (d.isValid())
            anhaengen(s, d.date(), d.time());
        else
            s += kFehltText;
    }

private:
    void anhaengen(QString& s, const QDate& t, const QTime& z) const
    {
        anhaengen(s, t, z.hour(), z.minute(), z.second());
    }

    void anhaengen(QString& s, const QDate& t, int h, int m, int sek) const
    {
        int jahr = 0, monat = 0, tag = 0;
        t.getDate(&jahr, &monat, &tag);
        datum(s, tag, monat, jahr);
        uhrzeit(s, h, m, sek);
    }

    // "dd.mm.yyyy / " with the regional date separator.
    void datum(QString& s, int tag, int monat, int jahr) const
    {
        zwei(s, tag);
        s += QLatin1Char('.');
        zwei(s, monat);
        s += QLatin1Char('.');
        if (jahr >= 1 && jahr <= 9999) {
            zwei(s, jahr / 100);
            zwei(s, jahr % 100);
        } else {
            s += QString::number(jahr).rightJustified(4, QLatin1Char('0'));
        }
        s += QLatin1Char(' ');
        s += m_datum;
        s += QLatin1Char(' ');
    }

    void uhrzeit(QString& s, int h, int m, int sek) const
    {
        zwei(s, h);
        s += m_zeit;
        zwei(s, m);
        s += m_zeit;
        zwei(s, sek);
    }

    bool tagOhneUmstellung(const QDate& t)
    {
        const qint64 jd = t.toJulianDay();
        if (jd == m_tagGeprueft)
            return m_tagOhne;
        const QTime anfang(0, 0);
        const QTime ende(23, 59, 59, 999);
        const QDateTime a(t, anfang);
        const QDateTime b(t, ende);
        m_tagGeprueft = jd;
        m_tagOhne = a.isValid() && b.isValid() && a.date() == t && a.time() == anfang && b.date() == t
                    && b.time() == ende && a.msecsTo(b) == anfang.msecsTo(ende);
        return m_tagOhne;
    }

    static void zwei(QString& s, int v)
    {
        s += QLatin1Char(static_cast<char>('0' + v / 10 % 10));
        s += QLatin1Char(static_cast<char>('0' + v % 10));
    }
    QChar m_datum;
    QChar m_zeit;
    qint64 m_tagGeprueft = std::numeric_limits<qint64>::min();
    bool m_tagOhne = false;
};

// The stamp of the last save, re-written in the export's date pattern when
// it reads as a date, else as it stands.
QString stempelText(const DatumZeitFormat& f, const QString& stempel)
{
    const QString s = stempel.trimmed();
    for (const char* muster : {"d.MM yyyy / hh:mm:ss", "d.MM.yyyy / hh:mm:ss", "d.MM.yyyy hh:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(muster));
        if (d.isValid())
            return f.text(d);
    }
    return stempel;
}

QString wertOderFehlt(double v, const QString& muster)
{
    return v == LeerWert ? kFehltText : Format(v, muster);
}

QString messzeitText(const QString& filter, bool& bekannt)
{
    static const char* const zeiten[] = {"0.5s", "1s", "2s", "5s", "10s"};
    bekannt = filter.size() == 1 && filter[0] >= QLatin1Char('0') && filter[0] <= QLatin1Char('4');
    return bekannt ? QString::fromLatin1(zeiten[filter[0].unicode() - '0']) : QString();
}

bool textSchreiben(const QString& pfad, const QString& text, const QString& prozedur)
{
    SchreibFehler fehler;
    if (SicherSchreiben(pfad, zuAnsi(text), &fehler))
        return true;
    fehlerMelden(prozedur, FehlerZugriff, DicNr(1102), fehler.meldung());
    return false;
}

} // namespace

QString o_AsciiText(const PosArbeit& arbeit)
{
    const MessKopf_O& k = *arbeit.kopf;
    const MessAblauf_O& a = k.MessAblauf_O;
    QString s;
    s.reserve(200 + 60 * std::max<int>(a.AnzPunkte, 0));
    auto zeile = [&s](const QString& z) { s += z; s += kZeile; };
    DatumZeitFormat zeitFormat;
    const DatumZeitFormat& format = zeitFormat;

    zeile(QStringLiteral("WIN-LUNQAR, Version 6.30.1 / jq ") + kTab + t(DicNr(3019)));
    zeile(DicLabelAnsi(3005) + kTab + k.FirmaPfad.FirmaName.text());
    zeile(DicLabelAnsi(3048) + kTab + a.Messart.text());
    zeile(DicLabelAnsi(3044) + kTab + a.Bezeichnung.text());
    zeile(DicLabelAnsi(3049) + kTab + k.FirmaPfad.Pfad.text());
    zeile(DicLabelAnsi(3056) + kTab + stempelText(format, k.DateiStand.Datum.text()));
    zeile(DicLabelAnsi(3008) + kTab + a.Bediener.text());
    zeile(DicLabelAnsi(3009) + kTab + a.Kommentar.text());
    const int n = std::clamp<int>(a.AnzPunkte, 0, MaxPosPunkte);
    zeile(DicLabelAnsi(3010) + kTab + QLatin1Char('-') + QString::number(a.AnzPunkte) + QLatin1Char('-'));
    bool bekannt = false;
    const QString messzeit = messzeitText(k.KameraPort_O.Filter.text(), bekannt);
    zeile(DicLabelAnsi(3013) + kTab + messzeit);
    if (bekannt)
        zeile(QString());
    zeile(DicLabelAnsi(3018) + QLatin1Char(' '));
    zeile(QStringLiteral("MP\tDatum/Zeit\tX[mm]\tY[mm]\tZ[mm]"));
    // Every row appended in place: a full series is 29,999 rows.
    const ZahlFormatierer vier(kVierStellen);
    const ZahlFormatierer ganz(kGanz);
    auto wert = [&s](const ZahlFormatierer& f, double v) {
        if (v == LeerWert)
            s += kFehltText;
        else
            f.anhaengen(s, v);
    };
    for (int i = 1; i <= n; ++i) {
        char nr[16];
        s += QLatin1String(nr, std::to_chars(nr, nr + sizeof nr, i).ptr);
        s += kTab;
        zeitFormat.anhaengen(s, (*arbeit.zeit)[i]);
        s += kTab;
        wert(vier, (*arbeit.punkteX)[i]);
        s += kTab;
        wert(vier, (*arbeit.punkteY)[i]);
        s += kTab;
        wert(ganz, (*arbeit.punkteZ)[i]);
        s += kZeile;
    }
    s += kZeile;
    return s;
}

bool o_AsciiDateiSpeichern(const QString& pfad, const PosArbeit& arbeit)
{
    return textSchreiben(pfad, o_AsciiText(arbeit), QStringLiteral("o_AsciiDateiSpeichern"));
}

QString o_DynaText(const PosArbeit& arbeit)
{
    // Without a current point there is no reading to pass on: element 0
    // holds the count, which is no coordinate.
    const MessAblauf_O& ablauf = arbeit.kopf->MessAblauf_O;
    const int p = ablauf.AktPunkt;
    const bool da = p >= 1 && p <= std::min<int>(ablauf.AnzPunkte, MaxPosPunkte);
    auto wert = [&](const PosReihe& reihe, double referenz) {
        return da ? wertOderFehlt(reihe[p] - referenz, kVierStellen) : kFehltText;
    };
    return QStringLiteral("X\t") + wert(*arbeit.punkteX, arbeit.x->Referenz) + kZeile + QStringLiteral("Y\t")
           + wert(*arbeit.punkteY, arbeit.y->Referenz) + kZeile + kZeile;
}

void o_KopfTexteLesen(MessKopf_O& k)
{
    k.FirmaPfad.FirmaName = einstellungText(E::FirmaName);
    k.MessAblauf_O.Bezeichnung = einstellungText(E::O::Bezeichnung);
    k.MessAblauf_O.Bediener = einstellungText(E::O::Bediener);
    k.MessAblauf_O.Kommentar = einstellungText(E::O::Kommentar);
    k.FirmaPfad.AsciiDatei = IstWahr(einstellungText(E::AsciiDatei)) ? -1 : 0;
    k.DateiStand.Datum = LeerZeitStempel();
    k.DateiStand.DateiStatus = 0;
}

QString o_PfadVerbinden(const QString& ordner, const QString& name)
{
    if (ordner.isEmpty())
        return name;
    if (ordner.endsWith(QLatin1Char('/')) || ordner.endsWith(QLatin1Char('\\')))
        return ordner + name;
    return ordner + QLatin1Char('/') + name;
}

bool DynaDatei::schreiben(QString& name, const QString& ordner, const PosArbeit& arbeit)
{
    qsizetype e = name.size();
    while (e > 0 && name[e - 1] == QLatin1Char(' '))
        --e;
    name = o_PfadVerbinden(ordner, name.left(e));

    SchreibFehler fehler;
    if (SicherSchreiben(name, zuAnsi(o_DynaText(arbeit)), &fehler)) {
        m_fehlerGemeldet = false;
        return true;
    }
    if (!m_fehlerGemeldet) {
        m_fehlerGemeldet = true;
        fehlerMelden(QStringLiteral("o_WriteDynaFile"), FehlerZugriff, DicNr(1102), fehler.meldung());
    }
    return false;
}

bool o_WriteDynaFile(QString& name)
{
    static DynaDatei datei;
    const QString ordner =
        MessDateiOrdner(einstellungText(E::PfadMessFile));
    return datei.schreiben(name, ordner, posArbeit());
}

} // namespace lunqar
