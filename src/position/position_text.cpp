/*
 * Builds the two text outputs of the position measurement from a PosArbeit: the spreadsheet
 * export, with header lines and then one TAB-separated row per point, and the small dynamic file
 * with the current point relative to each zero point. Both texts are converted to the ANSI code
 * page and handed to TextExportSchreiben, and a failure raises the shared error box with text
 * 1102. DynaDatei remembers whether its last failure was already reported, and o_WriteDynaFile
 * keeps one static instance so that this memory lasts across calls.
 */
#include "position/position_text.h"

#include "core/einstellungen.h"
#include "core/sicher_schreiben.h"
#include "core/text_export.h"
#include "core/codepage.h"
#include "core/datum_zeit.h"
#include "core/profile.h"
#include "core/dictionary.h"
#include "position/position_meldung.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "core/leerwert.h"
#include "core/utilities.h"

#include <charconv>
#include <cmath>

namespace lunqar {

using namespace position_detail;

namespace {

const QString kTab = QStringLiteral("\t");
const QString kZeile = QStringLiteral("\r\n");
const QString kFehltText = QStringLiteral("?.?");
const QString kVierStellen = QStringLiteral("0.0000");
const QString kGanz = QStringLiteral("0");

// Dictionary text with trailing blanks cut; only spaces are cut, so tabs or line ends stay.
QString t(int n)
{
    QString s = DicTextAnsi(n);
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.left(e);
}

// The stamp of the last save, re-written in the export's date pattern when
// it reads as a date, else as it stands.
QString stempelText(const DatumZeitText& f, const QString& stempel)
{
    const QString s = stempel.trimmed();
    // The patterns are tried in order and the first one that parses gives the reformatted text; a
    // stamp none of them reads comes back untrimmed.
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

} // namespace

QString o_AsciiText(const PosArbeit& arbeit)
{
    const MessKopf_O& k = *arbeit.kopf;
    const MessAblauf_O& a = k.MessAblauf_O;
    QString s;
    // Reserves about 60 characters per point plus 200 for the header; a negative count reserves
    // only the header part.
    s.reserve(200 + 60 * std::max<int>(a.AnzPunkte, 0));
    auto zeile = [&s](const QString& z) { s += z; s += kZeile; };
    DatumZeitText zeitFormat;
    const DatumZeitText& format = zeitFormat;

    zeile(QStringLiteral("WIN-LUNQAR, Version 6.30.1 / jq ") + kTab + t(DicNr(3019)));
    zeile(DicLabelAnsi(3005) + kTab + k.FirmaPfad.FirmaName.text());
    zeile(DicLabelAnsi(3048) + kTab + a.Messart.text());
    zeile(DicLabelAnsi(3044) + kTab + a.Bezeichnung.text());
    zeile(DicLabelAnsi(3049) + kTab + k.FirmaPfad.Pfad.text());
    zeile(DicLabelAnsi(3056) + kTab + stempelText(format, k.DateiStand.Datum.text()));
    zeile(DicLabelAnsi(3008) + kTab + a.Bediener.text());
    zeile(DicLabelAnsi(3009) + kTab + a.Kommentar.text());
    // The rows use the count clamped to 0..MaxPosPunkte, while the header line shows AnzPunkte as
    // stored, between dashes.
    const int n = std::clamp<int>(a.AnzPunkte, 0, MaxPosPunkte);
    zeile(DicLabelAnsi(3010) + kTab + QLatin1Char('-') + QString::number(a.AnzPunkte) + QLatin1Char('-'));
    const QString messzeit = MesszeitText(k.KameraPort_O.Filter.text());
    zeile(DicLabelAnsi(3013) + kTab + messzeit);
    if (!messzeit.isEmpty())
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
        // to_chars writes the digits without a terminator, and its returned end pointer bounds the
        // Latin-1 view.
        s += QLatin1String(nr, std::to_chars(nr, nr + sizeof nr, i).ptr);
        s += kTab;
        // A time the formatter cannot render is written as ?.?, like a LeerWert coordinate.
        if (!zeitFormat.anhaengen(s, (*arbeit.zeit)[i]))
            s += kFehltText;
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
    SchreibFehler fehler;
    if (TextExportSchreiben(pfad, [&] { return zuAnsi(o_AsciiText(arbeit)); }, &fehler))
        return true;
    fehlerMelden(QStringLiteral("o_AsciiDateiSpeichern"), fehler.nummer, DicNr(1102),
                 ExportNichtGeschrieben(pfad, fehler.meldung()));
    return false;
}

QString o_DynaText(const PosArbeit& arbeit)
{
    // Without a current point there is no reading to pass on: element 0
    // holds the count, which is no coordinate.
    const MessAblauf_O& ablauf = arbeit.kopf->MessAblauf_O;
    const int p = ablauf.AktPunkt;
    // The current point counts only when it lies within 1..AnzPunkte (capped at MaxPosPunkte);
    // AktPunkt 0, or one past the count, gives ?.? for both axes.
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
    // AsciiDatei stores -1 for on and 0 for off.
    k.FirmaPfad.AsciiDatei = IstWahr(einstellungText(E::AsciiDatei)) ? -1 : 0;
    k.DateiStand.Datum = LeerZeitStempel();
    k.DateiStand.DateiStatus = 0;
}

QString o_PfadVerbinden(const QString& ordner, const QString& name)
{
    if (ordner.isEmpty())
        return name;
    // Either slash style counts as a separator already there.
    if (ordner.endsWith(QLatin1Char('/')) || ordner.endsWith(QLatin1Char('\\')))
        return ordner + name;
    return ordner + QLatin1Char('/') + name;
}

bool DynaDatei::schreiben(QString& name, const QString& ordner, const PosArbeit& arbeit)
{
    qsizetype e = name.size();
    // Only trailing spaces are cut from the name before it is joined to the folder, and the joined
    // path is handed back through name.
    while (e > 0 && name[e - 1] == QLatin1Char(' '))
        --e;
    name = o_PfadVerbinden(ordner, name.left(e));

    SchreibFehler fehler;
    if (TextExportSchreiben(name, [&] { return zuAnsi(o_DynaText(arbeit)); }, &fehler)) {
        m_fehlerGemeldet = false;
        return true;
    }
    if (!m_fehlerGemeldet) {
        m_fehlerGemeldet = true;
        fehlerMelden(QStringLiteral("o_WriteDynaFile"), fehler.nummer, DicNr(1102), fehler.meldung());
    }
    return false;
}

bool o_WriteDynaFile(QString& name)
{
    // Static, so the reported-once flag survives between calls for the life of the program.
    static DynaDatei datei;
    const QString ordner =
        MessDateiOrdner(einstellungText(E::PfadMessFile));
    return datei.schreiben(name, ordner, posArbeit());
}

} // namespace lunqar
