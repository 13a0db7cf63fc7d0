/*
 * Builds the tab-separated statistics export and writes it to disk. gs_AsciiText assembles the
 * whole text in memory: the straightness header, a column line in the chosen unit, then one line
 * per MP with the mean X and Y deviation over all files and the MP position. The finished text is
 * converted to single-byte characters. gs_AsciiDateiSpeichern hands a builder for this text to the
 * shared export writer and shows an error box on failure, and gs_DateiSpeichern derives the export
 * name from a save path.
 */
#include "statistics/gs_export.h"

#include "core/codepage.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/sicher_schreiben.h"
#include "core/text_export.h"
#include "core/statistik.h"
#include "straightness/g_ascii.h"

namespace lunqar {

namespace {

const QString Tab = QStringLiteral("\t");
const QString Zeilenende = QStringLiteral("\r\n");

QString mittel(std::span<const MPFeld> satz, int dateien, int mp)
{
    bool ok = false;
    const double m = MittelwertPunkt(satz, ok, dateien, mp);
    // An MP that no file has a value for reads "?.?", so the line keeps all of its columns.
    return ok ? Format(m, QStringLiteral("0.0000")) : QStringLiteral("?.?");
}

} // namespace

QByteArray gs_AsciiText(const StatSatz& satz, int massArt)
{
    // Any massArt other than 0 counts as imperial: deviations in mil and positions in inches.
    const bool imperial = massArt != 0;
    const MessKopf_G& k = satz.Kopf;
    QString t;
    auto zeile = [&t](const QString& s) { t += s + Zeilenende; };

    t += g_AsciiDateiInfo(k, imperial);
    zeile(imperial ? QStringLiteral("MP\tX/ [mil]\tY/ [mil]\tZ[in]") : QStringLiteral("MP\tX/ [mm]\tY/ [mm]\tZ[mm]"));

    const int dateien = satz.dateiAnz();
    const int n = std::clamp<int>(k.MPBlock.AnzMPs, 0, MaxMPs);
    for (int i = 1; i <= n; ++i) {
        const double z = k.MPBlock.Z[static_cast<std::size_t>(i)];
        zeile(QString::number(i) + Tab + mittel(satz.StatX, dateien, i) + Tab + mittel(satz.StatY, dateien, i) + Tab +
              (imperial ? Format(z / 25.4, QStringLiteral("0.0")) : Format(z, QStringLiteral("0"))));
    }
    t += Zeilenende; // the export ends with an empty line
    return zuAnsi(t);
}

bool gs_AsciiDateiSpeichern(const QString& name, const StatSatz& satz, int massArt)
{
    SchreibFehler f;
    // The writer is given a builder, so the text is built only when the writer asks for it; on
    // failure f carries the error's number and message for the box below.
    if (TextExportSchreiben(name, [&] { return gs_AsciiText(satz, massArt); }, &f))
        return true;
    Warnung(FehlerTitel(QStringLiteral("gs_AsciiDateiSpeichern"), f.nummer),
            DicText(1102) + Zeilenende + f.meldung());
    return false;
}

bool gs_DateiSpeichern(const QString& pfad, const StatSatz& satz, int massArt)
{
    // The export is all a set's save writes: its one box says why.
    return gs_AsciiDateiSpeichern(OhneEndBlanks(pfad) + QStringLiteral("$"), satz, massArt);
}

} // namespace lunqar
