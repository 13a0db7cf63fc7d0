// Feeds arbitrary bytes as one power-control reply to its check and parser,
// and a well-formed XA reply built from the input. Nothing may crash; a
// reply counted as damaged leaves every value as it was, and a well-formed
// reply is read exactly.
#include "instruments/kanaele.h"
#include "instruments/level_com.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lunqar;

namespace {
constexpr size_t MaxEingabe = 1024;

void vorbelegen(LevelStatus& r)
{
    r.XAStatus = r.XA3 = r.XA4 = r.XA7 = -7;
    r.XAWert = r.XAAnalog1 = r.XAAnalog2 = -7;
    r.Param0 = -7;
    r.Param1 = r.Param2 = r.Param3 = r.Param4 = r.Param7 = -7;
}

bool unberuehrt(const LevelStatus& r)
{
    return r.XAStatus == -7 && r.XA3 == -7 && r.XA4 == -7 && r.XA7 == -7 && r.XAWert == -7 && r.XAAnalog1 == -7
        && r.XAAnalog2 == -7 && r.Param0 == -7 && r.Param1 == -7 && r.Param2 == -7 && r.Param3 == -7
        && r.Param4 == -7 && r.Param7 == -7 && r.PNText1.isEmpty() && r.PNText2.isEmpty();
}

// Start byte, the text, its check digits and the end byte, in one piece.
QByteArray mitPruefziffern(QByteArrayView inhalt)
{
    QByteArray t;
    t.reserve(inhalt.size() + 4);
    t.append(char(0x02)).append(inhalt);
    int s = 0;
    for (char c : t)
        s += quint8(c);
    const int c = 255 - (s % 256);
    static const char hex[] = "0123456789ABCDEF";
    return t.append(hex[c / 16]).append(hex[c % 16]).append(char(0x03));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What one reading pass can hold is far less: longer inputs add nothing
    // but time.
    size = std::min<size_t>(size, MaxEingabe);
    if (size < 1)
        return 0;
    const int paramNr = data[0] % 9;
    const QByteArray eingabe(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // As read, and with right check digits over it, so the parser sees it too.
    for (const QByteArray& text : {eingabe, mitPruefziffern(eingabe)}) {
        LevelStatus r;
        vorbelegen(r);
        const int erg = LevelPruefen(text, r, paramNr);
        if (erg != 0 && erg != -1)
            std::abort();
        if (r.AnzCK > 1 || r.AnzCOM < 0)
            std::abort();
        if (r.AnzCK == 1 && (!unberuehrt(r) || erg != 0))
            std::abort();
        if (!std::isfinite(r.XAWert) || !std::isfinite(r.XAAnalog1) || !std::isfinite(r.XAAnalog2))
            std::abort();
    }

    // A well-formed XA reply from the input's numbers is read exactly.
    qint32 z[7] = {};
    for (size_t i = 1; i < size && i <= 14; ++i)
        z[(i - 1) / 2] = z[(i - 1) / 2] * 256 + data[i];
    char b[96];
    const int n = std::snprintf(b, sizeof b, "XA%d\t%d\t%d\t%d\t%d\t%d\t%d\t", z[0] % 32768, z[1] - 32768,
                                z[2] % 32768, z[3] % 32768, z[4] % 32768, z[5] % 32768, z[6] % 32768);
    const QByteArray xa(b, n);
    LevelStatus g;
    if (LevelPruefen(mitPruefziffern(xa), g, paramNr) != -1 || g.XAStatus != z[0] % 32768
        || g.XAWert != double(z[1] - 32768) || g.XA3 != z[2] % 32768 || g.XA4 != z[3] % 32768
        || g.XA7 != z[6] % 32768 || g.AnzCK != 0 || g.AnzCOM != 0)
        std::abort();
    return 0;
}
