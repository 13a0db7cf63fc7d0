// Fuzz target of the position file loader's byte parser: a record and its
// point file of any content and length, then everything a loaded series feeds
// (statistics, range, text export, dynamic data text). A refused load must
// leave the live series and header exactly as they were. (Reading the two
// files is a thin wrapper around the parser; the tests cover it.)
//
// Input: byte 0 chooses the treatment, bytes 1-2 (little-endian) the length
// of the record part; the rest is the point file.
//   bit 0: the record is cut or padded to 2858 bytes
//   bit 1: the record's point count is set to match the point file's length,
//          so the points are read
//   bit 2: a record of a foreign length is taken (as after Yes to the question)
//   bit 3: there is no point file
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_text.h"

#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <memory>

using namespace lunqar;

namespace {

// Bit-wise comparison of the start of two series (a loaded series may hold
// NaN, which never equals itself). The start is where an input of the
// fuzzer's size lands; comparing all 30,000 points would cost more than the
// parse.
bool gleich(const std::vector<double>& a, const std::vector<double>& b)
{
    const std::size_t n = std::min<std::size_t>(a.size(), 512);
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), n * sizeof(double)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static auto r = std::make_unique<SharedRecords>();
    static auto vorher = std::make_unique<SharedRecords>();

    const unsigned art = data[0];
    const size_t rest = size - 3;
    const size_t satzLaenge = std::min<size_t>(qFromLittleEndian<quint16>(data + 1), rest);
    QByteArray satz(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(satzLaenge));
    const QByteArray punkte(reinterpret_cast<const char*>(data + 3 + satzLaenge),
                            static_cast<qsizetype>(rest - satzLaenge));
    if (art & 1)
        satz = satz.leftJustified(PosSatzLaenge, '\0', true);
    if ((art & 2) && satz.size() >= 694) {
        const qint64 n = punkte.size() / PosEintragLaenge - 1;
        qToLittleEndian<qint16>(static_cast<qint16>(n), satz.data() + 692);
    }

    // The records change only on success, so `vorher` is the state of the last one.
    const OBefund befund = o_DatenLaden(satz, (art & 8) ? nullptr : &punkte, *r, (art & 4) != 0);
    if (befund != OBefund::Geladen) {
        if (!gleich(r->PosPunkteX, vorher->PosPunkteX) || !gleich(r->PosPunkteY, vorher->PosPunkteY)
            || !gleich(r->PosPunkteZ, vorher->PosPunkteZ) || !gleich(r->PosZeit, vorher->PosZeit)
            || r->PosKopf.schreiben() != vorher->PosKopf.schreiben()
            || r->PosDatei.schreiben() != vorher->PosDatei.schreiben())
            std::abort(); // a refused load changed live data
        return 0;
    }

    const int n = r->PosDatei.MessKopf_O.MessAblauf_O.AnzPunkte;
    if (n < 0 || n > MaxPosPunkte || r->PosPunkteX[0] != n || r->PosPunkteZ[0] != n)
        std::abort();
    r->PosX = r->PosDatei.X;
    r->PosY = r->PosDatei.Y;
    r->PosKopf = r->PosDatei.MessKopf_O;
    o_StatistikXY(*r);
    double bereich = 0;
    o_BereichBerechnen(r->PosX, r->PosPunkteX, bereich);
    bool ok = false;
    (void)o_Mittelwert(*r, r->PosX, ok);
    (void)o_Sigma(*r, r->PosY, ok);
    (void)o_AsciiText(*r);
    (void)o_DynaText(*r);
    *vorher = *r;
    return 0;
}
