// Fuzz target of the straightness file reader: the current record and the five
// older layouts, then everything a loaded record feeds (evaluation of every
// kind, half-range, local straightness, text export). Nothing may read or
// write past the arrays, whatever the file holds.
//
// The first byte chooses how the rest is taken: as it stands, or cut/padded
// to the length of one of the versions, so the older layouts are reached.
#include "core/leerwert.h"
#include "core/messwerte.h"
#include "straightness/g_ascii.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_datei.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace lunqar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int laengen[] = {6878, 3231, 3243, 5643, 5676, 5678};
    QByteArray b(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const unsigned wahl = data[0] % 8;
    if (wahl < 6)
        b = b.leftJustified(laengen[wahl], '\0', true);

    DateiSatz_G satz;
    const bool ok = g_SatzAusBytes(b, satz) || g_SatzKonvertieren(b, satz);
    if (!ok)
        return 0;

    const MessKopf_G& kopf = satz.MessKopf_G;
    // An accepted record keeps its counts; they name elements of the arrays.
    const int n = kopf.MPBlock.AnzMPs;
    if (n < 2 || n > MaxMPs || !(satz.X.Werte[0] >= 0 && satz.X.Werte[0] <= MaxMPs)
        || !(satz.Y.Werte[0] >= 0 && satz.Y.Werte[0] <= MaxMPs))
        __builtin_trap();
    AchsDaten_G x, y;
    satz.X.nach(x);
    satz.Y.nach(y);
    for (int art = -1; art <= 5; ++art) {
        MPFeld d;
        d.fill(0.0);
        g_AbweichungBerechnen(art, x, d, kopf, art & 1);
        // No deviation past the readings the counts hold within the line.
        const int m = MesswertAnzahl(x.Werte, n);
        if (d[0] != m)
            __builtin_trap();
        for (std::size_t i = static_cast<std::size_t>(m) + 1; i <= static_cast<std::size_t>(MaxMPs); ++i)
            if (d[i] != LeerWert)
                __builtin_trap();
        StatBlock_G tol = x.StatBlock_G;
        Integer fertig = 0;
        g_TeilstreckeAuswerten(d, kopf.MPBlock.MPAbstand, tol, fertig);
        double r = 0;
        MessKopf_G k = kopf;
        k.Messart = static_cast<Integer>(art);
        g_BereichBerechnen(k, y, r, art & 1);
    }
    (void)g_AsciiText(x, y, kopf, 0);
    return 0;
}
