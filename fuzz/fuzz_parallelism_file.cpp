// Fuzz target: a parallelism or squareness file with its line file, through
// the loader and its checks. They must refuse what is damaged without reading
// out of bounds, and what they accept must switch lines and evaluate without
// reading out of bounds either.
//
// Input: byte 0 chooses the split. Even: the next 7216 bytes are the
// measurement file, the rest the line file. Odd: bytes 1 and 2 give the
// length of the measurement file in steps of 8 bytes, the rest is the line
// file (so wrong lengths are reached too). Bits 1 to 3 all set: an accepted
// input is also taken over into a line store. (Reading the two files is a
// thin wrapper around these steps; the tests cover it.)
#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/records_p.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace lunqar;

namespace {

// What loading does after the check, on records of its own: the line store
// replaced and the lines switched through one by one.
void uebernehmen(const DateiSatz_P& geprueft, const QByteArray& linien)
{
    static QTemporaryDir ordner;
    static MessKopf_P kopf;
    static AchsDaten_P x, y;
    static DateiSatz_P satz;
    static MLSatz_P ml;
    static const QString speicher = QDir(ordner.path()).filePath("LUNQAR.TMP");
    ParArbeit a{&kopf, &x, &y, &satz, &ml, speicher, 2, 0};
    if (!p_GeprueftUebernehmen(a, geprueft, linien))
        return;
    kopf = satz.MessKopf_P;
    for (int n = 1; n <= p_LastMLNr(a); ++n)
        p_GetML(a, n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const QByteArray alles(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qsizetype teil = 0;
    qsizetype start = 1;
    if ((data[0] & 1) == 0) {
        teil = DateiSatzGroesse;
    } else {
        teil = static_cast<qsizetype>(data[1] | (data[2] << 8)) * 8;
        start = 3;
    }
    const QByteArray datei = alles.mid(start, teil);
    QByteArray linien = alles.mid(start + datei.size());

    DateiSatz_P satz;
    if (p_DateiPruefen(datei, linien, satz) != P_Pruefung::Ok)
        return 0;
    // The line store is a file and costs time; one accepted input in eight
    // goes through it.
    if ((data[0] & 0x0E) == 0x0E)
        uebernehmen(satz, linien);

    // Evaluate every accepted line the way the window, the export and the
    // protocol do.
    const qsizetype anzahl = linien.size() / MLSatzGroesse;
    for (qsizetype k = 0; k < anzahl; ++k) {
        MLSatz_P ml;
        if (!ml.lesen(linien.mid(k * MLSatzGroesse, MLSatzGroesse)))
            __builtin_trap(); // the check accepted it
        // An accepted line is at its place; its counts name elements of the
        // arrays and stay as the file holds them.
        const int n = ml.MPBlock.AnzMPs;
        if (n < 2 || n > MaxMPs || !(ml.X[0] >= 0 && ml.X[0] <= MaxMPs) || !(ml.Y[0] >= 0 && ml.Y[0] <= MaxMPs)
            || ml.LinienKopf_P.LinienNr != k + 1)
            __builtin_trap();
        MessKopf_P kopf = satz.MessKopf_P;
        kopf.MPBlock = ml.MPBlock;
        kopf.LinienKopf_P = ml.LinienKopf_P;
        AchsDaten_P achse;
        achse.Werte = ml.X;
        achse.Regression_P = satz.X.Regression_P;
        achse.Bereich = satz.X.Bereich;
        achse.StatBlock_P = satz.X.StatBlock_P;
        for (int ger : {-1, 0}) {
            kopf.AnzeigeSchalter_P.GerOderPar = static_cast<Integer>(ger);
            for (int modus : {0, 1, 2}) {
                kopf.Auswertung = static_cast<Integer>(modus);
                for (int art : {2, 3}) {
                    AbwFeld abw{};
                    double s = 0, c = 0, r = 0;
                    Integer ok = 0;
                    p_AbweichungBerechnen(kopf, achse, abw, s, c, ok, QStringLiteral("X"), art, 1);
                    // No deviation past the readings the counts hold within the line.
                    const int m = MesswertAnzahl(achse.Werte, n);
                    if (abw[0] != m)
                        __builtin_trap();
                    for (int i = m + 1; i <= MaxMPs; ++i)
                        if (abw[static_cast<std::size_t>(i)] != LeerWert)
                            __builtin_trap();
                    p_BereichBerechnen(kopf, achse, r, QStringLiteral("Y"), art, 0);
                    Integer fertig = 0;
                    p_TeilstreckeAuswerten(abw, kopf.MPBlock.MPAbstand, achse.StatBlock_P, fertig);
                }
            }
        }
        (void)p_IstAequidistant(kopf);
    }
    return 0;
}
