/*
 * Builds the tab-separated text export of a straightness measurement and writes it to disk.
 * g_AsciiText takes the opening block from g_AsciiDateiInfo, with one tolerance line per axis
 * placed after the length line. It then adds a heading and one row per MP of deviations from
 * g_AbweichungBerechnen, and zuAnsi turns the whole text into one byte per character.
 * g_AsciiDateiSpeichern hands the text builder to TextExportSchreiben as a callable and shows a
 * warning when writing fails. In imperial units deviations are in mil and lengths in inches.
 */
#include "core/leerwert.h"
#include "straightness/g_ascii.h"

#include "core/codepage.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "core/messwerte.h"
#include "core/message_service.h"
#include "straightness/g_auswertung.h"
#include "core/sicher_schreiben.h"
#include "core/text_export.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

const QString Tab = QStringLiteral("\t");
const QString Zeilenende = QStringLiteral("\r\n");

// A dictionary text as written into the export: trailing blanks dropped.
QString T(int n)
{
    return OhneEndBlanks(DicTextAnsi(n));
}

QString toleranzZeile(const StatBlock_G& s, bool imperial)
{
    // Tolerances are held in mm. Dividing by 0.0254 gives mil, while the reference length
    // ProEinheit is divided by 25.4 to give inches. Example: Gesamt 0.0254 mm and WertPro 0.01 mm
    // per ProEinheit 1000 mm print imperial as "1.00  0.39/39.4".
    const double teiler = imperial ? 0.0254 : 1.0;
    const QString fmt = imperial ? QStringLiteral("0.00") : QStringLiteral("0.000");
    return FormatWert(s.Gesamt / teiler, fmt, QStringLiteral("?.?")) + QStringLiteral("  ") +
           FormatWert(s.WertPro / teiler, fmt, QStringLiteral("?.? ")) + QStringLiteral("/") +
           FormatWert(imperial ? s.ProEinheit / 25.4 : s.ProEinheit, QStringLiteral("0.0"), QStringLiteral(" ?"));
}

// Positions stay in mm in the record. Imperial rows show inches to one decimal, so 254 mm becomes
// "10.0"; metric rows show whole millimetres.
QString zPosition(double z, bool imperial)
{
    return imperial ? Format(z / 25.4, QStringLiteral("0.0")) : Format(z, QStringLiteral("0"));
}

QString abweichung(double d)
{
    // A missing reading prints as the placeholder, so the LeerWert marker itself is never
    // formatted as a number.
    if (d == LeerWert)
        return QStringLiteral("?.?");
    return Format(d, QStringLiteral("0.0000"));
}

} // namespace

QString g_AsciiDateiInfo(const MessKopf_G& kopf, bool imperial, const QString& toleranzen)
{
    QString t;
    auto zeile = [&t](const QString& s) { t += s + Zeilenende; };

    zeile(QStringLiteral("WIN-LUNQAR, Version 6.30.1 / jq ") + Tab + T(DicNr(3019)));
    zeile(DicLabelAnsi(3005) + Tab + kopf.FirmaPfad.FirmaName.text());
    zeile(DicLabelAnsi(3048) + Tab + kopf.MessTexte.Messart.text());
    zeile(DicLabelAnsi(3044) + Tab + kopf.MessTexte.Bezeichnung.text());
    zeile(DicLabelAnsi(3049) + Tab + kopf.FirmaPfad.Pfad.text());
    zeile(DicLabelAnsi(3056) + Tab + kopf.DateiStand.Datum.text());
    zeile(DicLabelAnsi(3008) + Tab + kopf.MessTexte.Bediener.text());
    zeile(DicLabelAnsi(3009) + Tab + kopf.MessTexte.Kommentar.text());
    // The MP count is framed by dashes, e.g. 25 MPs give "-25-".
    zeile(DicLabelAnsi(3010) + Tab + QStringLiteral("-") + AllgemeinFormat(kopf.MPBlock.AnzMPs) +
          QStringLiteral("-"));
    if (imperial)
        zeile(DicLabelAnsi(3000) + Tab + AllgemeinFormat(kopf.MPBlock.Distanz / 25.4) + QStringLiteral(" in"));
    else
        zeile(DicLabelAnsi(3000) + Tab + AllgemeinFormat(kopf.MPBlock.Distanz) + QStringLiteral(" mm"));
    // The tolerance block already carries its own CR LF line ends, so it is appended as it stands
    // and not through zeile.
    t += toleranzen;
    const QString zeit = MesszeitText(kopf.KameraPort.Filter.text());
    zeile(DicLabelAnsi(3013) + Tab + zeit);
    // An empty line follows the measuring-time line only when there is a time text.
    if (!zeit.isEmpty())
        zeile(QString());
    zeile(DicLabelAnsi(3018) + QLatin1Char(' '));
    return t;
}

QByteArray g_AsciiText(const AchsDaten_G& x, const AchsDaten_G& y, const MessKopf_G& kopf, int massArt,
                       const GSegmente* segmente)
{
    // Any nonzero massArt counts as imperial, here and in the deviation arithmetic it is passed on
    // to.
    const bool imperial = massArt != 0;
    const QString toleranzen =
        ExportToleranzLabel(QStringLiteral("X")) + Tab + toleranzZeile(x.StatBlock_G, imperial) + Zeilenende
        + ExportToleranzLabel(QStringLiteral("Y")) + Tab + toleranzZeile(y.StatBlock_G, imperial) + Zeilenende;
    QString t = g_AsciiDateiInfo(kopf, imperial, toleranzen);
    auto zeile = [&t](const QString& s) { t += s + Zeilenende; };

    zeile(imperial ? QStringLiteral("MP\tX[mil]\tY[mil]\tZ[in]") : QStringLiteral("MP\tX[mm]\tY[mm]\tZ[mm]"));

    MPFeld dx, dy;
    dx.fill(LeerWert);
    dy.fill(LeerWert);
    // With segments given, both axes, the positions and the raw evaluation kind all come from the
    // joined line; otherwise they come from the measurement passed in.
    const AchsDaten_G& ax = segmente ? segmente->x : x;
    const AchsDaten_G& ay = segmente ? segmente->y : y;
    const MessKopf_G& positionen = segmente ? segmente->kopf : kopf;
    // The joined line of the multi-segment mode is shown raw; otherwise the
    // deviations for the header's evaluation kind.
    const int messart = segmente ? GMessart::Roh : kopf.Messart;
    g_AbweichungBerechnen(messart, ax, dx, positionen, massArt);
    g_AbweichungBerechnen(messart, ay, dy, positionen, massArt);
    // A row for every MP up to the last that either axis counts a reading
    // of; past an axis' readings its column shows none.
    const int n = std::max(SerienAnzahl(dx[0]), SerienAnzahl(dy[0]));
    // Example: X counts 10 readings and Y counts 12, so there are 12 rows, and the X column of
    // rows 11 and 12 shows "?.?".
    for (int i = 1; i <= n; ++i)
        zeile(AllgemeinFormat(i) + Tab + abweichung(dx[i]) + Tab + abweichung(dy[i]) + Tab +
              zPosition(positionen.MPBlock.Z[i], imperial));

    t += Zeilenende; // the export ends with an empty line
    return zuAnsi(t);
}

bool g_AsciiDateiSpeichern(const GerArbeit& arbeit, const QString& pfad, const GSegmente* segmente)
{
    SchreibFehler f;
    // The text is handed over as a callable for TextExportSchreiben to invoke. It dereferences the
    // header and both axes of the context, so those must be set.
    const auto text = [&] { return g_AsciiText(*arbeit.x, *arbeit.y, *arbeit.kopf, arbeit.massArt, segmente); };
    if (!TextExportSchreiben(pfad, text, &f)) {
        // The warning title carries this procedure's name and the writer's error number; the
        // message adds the path and the writer's own text.
        Warnung(FehlerTitel(QStringLiteral("g_AsciiDateiSpeichern"), f.nummer),
                DicText(1102) + Zeilenende + ExportNichtGeschrieben(pfad, f.meldung()));
        return false;
    }
    return true;
}

} // namespace lunqar
