#include "parallelism/p_ascii.h"

#include "core/sicher_schreiben.h"
#include "core/text_export.h"
#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/codepage.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "parallelism/p_auswertung.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');

// The header line "label:<TAB>value".
QString zeile(int nr, const QString& wert) { return DicLabelAnsi(nr) + kTab + wert + kCrLf; }


// The general number format: no fixed decimals, the regional separator.
QString allgemein(double v)
{
    QLocale l = Regionaleinstellungen();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

QString toleranz(const TolWerte_P& t, int massArt)
{
    const bool metrisch = massArt == 0;
    const double gesamt = metrisch ? t.Gesamt : t.Gesamt / 0.0254;
    const double wertPro = metrisch ? t.WertPro : t.WertPro / 0.0254;
    const double proEinheit = metrisch ? t.ProEinheit : t.ProEinheit / 25.4;
    const QString m = metrisch ? QStringLiteral("0.000") : QStringLiteral("0.00");
    // The zero texts test the stored value, so they are the same in both systems.
    return (t.Gesamt == 0.0 ? QStringLiteral("?.?") : Format(gesamt, m)) + QStringLiteral("  ")
        + (t.WertPro == 0.0 ? QStringLiteral("?.? ") : Format(wertPro, m)) + QStringLiteral("/")
        + (t.ProEinheit == 0.0 ? QStringLiteral(" ?") : Format(proEinheit, QStringLiteral("0.0")));
}

void tabelle(const ParArbeit& a, QString& text)
{
    const MessKopf_P& kopf = *a.kopf;
    const bool metrisch = a.massArt == 0;
    text += DicLabelAnsi(3018) + QLatin1Char(' ') + kopf.LinienKopf_P.LinienName.voll() + kCrLf;
    text += (metrisch ? QStringLiteral("MP\tX[mm]\tY[mm]\tZ[mm]") : QStringLiteral("MP\tX[mil]\tY[mil]\tZ[in]")) + kCrLf;

    AbwFeld abwX{};
    AbwFeld abwY{};
    double s = 0.0;
    double c = 0.0;
    Integer ok = 0;
    p_AbweichungBerechnen(kopf, *a.x, abwX, s, c, ok, QStringLiteral("X"), a.aktMessArt, a.massArt);
    p_AbweichungBerechnen(kopf, *a.y, abwY, s, c, ok, QStringLiteral("Y"), a.aktMessArt, a.massArt);

    // A row for every MP up to the last that either axis counts a reading of;
    // past an axis' readings its column shows none (its deviations are
    // LeerWert there).
    const int n = std::max(SerienAnzahl(abwX[0]), SerienAnzahl(abwY[0]));
    auto wert = [](double d) { return d == LeerWert ? QStringLiteral("?.?") : Format(d, QStringLiteral("0.0000")); };
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QString xw = wert(abwX[k]);
        const QString yw = wert(abwY[k]);
        const double z = kopf.MPBlock.Z[k];
        const QString zw = metrisch ? Format(z, QStringLiteral("0")) : Format(z / 25.4, QStringLiteral("0.0"));
        text += QString::number(i) + kTab + xw + kTab + yw + kTab + zw + kCrLf;
    }
}

} // namespace

bool p_AsciiText(const ParArbeit& a, QString& text, int* fehlerNr, QString* fehlerText)
{
    text.clear();
    // Every line is read before a word is written, in one opening of the
    // store: an export holds every line or is not written at all.
    QList<MLSatz_P> linien;
    if (!p_AlleLinienLesen(a, linien, fehlerNr, fehlerText))
        return false;

    // The lines are made current in copies: the window's records stay as
    // they are, whatever happens here.
    MessKopf_P kopf = *a.kopf;
    AchsDaten_P x = *a.x;
    AchsDaten_P y = *a.y;
    MLSatz_P ml;
    ParArbeit b = a;
    b.kopf = &kopf;
    b.x = &x;
    b.y = &y;
    b.ml = &ml;
    p_LinieSetzen(b, 1, linien.isEmpty() ? nullptr : &linien.front());
    const bool metrisch = a.massArt == 0;

    text += QStringLiteral("WIN-LUNQAR, Version 6.30.1 / jq ") + kTab + DicTextAnsi(3019) + kCrLf;
    text += zeile(DicNr(3005), kopf.FirmaPfad.FirmaName.text());
    text += zeile(DicNr(3048), kopf.MessTexte.Messart.text());
    text += zeile(DicNr(3044), kopf.MessTexte.Bezeichnung.text());
    text += zeile(DicNr(3049), kopf.FirmaPfad.Pfad.text());
    text += zeile(DicNr(3056), kopf.DateiStand.Datum.text());
    text += zeile(DicNr(3008), kopf.MessTexte.Bediener.text());
    text += zeile(DicNr(3009), kopf.MessTexte.Kommentar.text());
    text += zeile(DicNr(3010), QStringLiteral("-") + QString::number(kopf.MPBlock.AnzMPs) + QStringLiteral("-"));
    // The prism error the measurement was evaluated with, in arc seconds.
    text += zeile(DicNr(3093), Format(kopf.WinkelDaten_P.PentaFehler * 3600.0, QStringLiteral("0.00")));
    text += zeile(DicNr(3000), metrisch ? allgemein(kopf.MPBlock.Distanz) + QStringLiteral(" mm")
                                 : allgemein(kopf.MPBlock.Distanz / 25.4) + QStringLiteral(" in"));
    text += ExportToleranzLabel(QStringLiteral("X")) + kTab + toleranz(x.StatBlock_P.TolWerte_P, a.massArt) + kCrLf;
    text += ExportToleranzLabel(QStringLiteral("Y")) + kTab + toleranz(y.StatBlock_P.TolWerte_P, a.massArt) + kCrLf;
    const QString zeit = MesszeitText(kopf.KameraPort.Filter.text());
    text += zeile(DicNr(3013), zeit);
    if (!zeit.isEmpty())
        text += kCrLf;

    tabelle(b, text);
    for (qsizetype k = 1; k < linien.size(); ++k) {
        text += kCrLf + kCrLf;
        p_LinieSetzen(b, int(k + 1), &linien[k]);
        tabelle(b, text);
    }
    text += kCrLf;
    return true;
}

bool p_AsciiDateiSpeichern(const ParArbeit& a, const QString& pfad)
{
    const QString routine = QStringLiteral("p_AsciiDateiSpeichern");
    // What failed is said after the text that no export was written and
    // that the measurement itself is saved: the old export stays as it was.
    QString text;
    int nr = 0;
    QString grund;
    const qint64 luecken = DicLueckenAnzahl();
    if (!p_AsciiText(a, text, &nr, &grund)) {
        p_FehlerBox(routine, nr, DicNr(1102), ExportNichtGeschrieben(pfad, grund));
        return false;
    }
    SchreibFehler f;
    if (!TextExportSchreiben(pfad, [&] { return zuAnsi(text); }, &f, luecken)) {
        p_FehlerBox(routine, f.nummer, DicNr(1102), ExportNichtGeschrieben(pfad, f.meldung()));
        return false;
    }
    return true;
}

} // namespace lunqar
