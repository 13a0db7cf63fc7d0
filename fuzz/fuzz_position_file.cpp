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

// What a refused load must leave alone, kept after every accepted one: the
// start of each series (where an input of the fuzzer's size lands; a loaded
// series may hold NaN, so it is compared bit-wise), its length and both
// headers. Copying the whole records instead (four series of 30,000 points)
// cost more than the parse.
constexpr std::size_t Anfang = 512;

struct Abbild {
    std::vector<double> x, y, z, zeit;
    std::size_t laenge = 0;
    QByteArray kopf, datei;

    static std::vector<double> anfang(const std::vector<double>& v)
    {
        return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), Anfang))};
    }
    static bool gleich(const std::vector<double>& kurz, const std::vector<double>& v)
    {
        return v.size() >= kurz.size() && std::memcmp(kurz.data(), v.data(), kurz.size() * sizeof(double)) == 0;
    }
    void nehmen(const SharedRecords& r)
    {
        x = anfang(r.PosPunkteX);
        y = anfang(r.PosPunkteY);
        z = anfang(r.PosPunkteZ);
        zeit = anfang(r.PosZeit);
        laenge = r.PosPunkteX.size();
        kopf = r.PosKopf.schreiben();
        datei = r.PosDatei.schreiben();
    }
    bool gleich(const SharedRecords& r) const
    {
        return r.PosPunkteX.size() == laenge && gleich(x, r.PosPunkteX) && gleich(y, r.PosPunkteY)
            && gleich(z, r.PosPunkteZ) && gleich(zeit, r.PosZeit) && r.PosKopf.schreiben() == kopf
            && r.PosDatei.schreiben() == datei;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static auto r = std::make_unique<SharedRecords>();
    static Abbild vorher = [] {
        Abbild a;
        a.nehmen(*r);
        return a;
    }();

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
    const OBefund befund = o_DatenLaden(satz, (art & 8) ? nullptr : &punkte, posArbeit(*r), (art & 4) != 0);
    if (befund != OBefund::Geladen) {
        if (!vorher.gleich(*r))
            std::abort(); // a refused load changed live data
        return 0;
    }

    const int n = r->PosDatei.MessKopf_O.MessAblauf_O.AnzPunkte;
    if (n < 0 || n > MaxPosPunkte || r->PosPunkteZ[0] != n)
        std::abort();
    // Entry 0 is carried as the point file has it.
    if (std::memcmp(&r->PosPunkteX[0], punkte.constData(), sizeof(double)) != 0)
        std::abort();
    r->PosX = r->PosDatei.X;
    r->PosY = r->PosDatei.Y;
    r->PosKopf = r->PosDatei.MessKopf_O;
    const PosArbeit arbeit = posArbeit(*r);
    o_StatistikXY(arbeit);
    double bereich = 0;
    o_BereichBerechnen(r->PosX, r->PosPunkteX, o_PunktAnzahl(r->PosKopf.MessAblauf_O), bereich);
    bool ok = false;
    (void)o_Mittelwert(arbeit, r->PosX, ok);
    (void)o_Sigma(arbeit, r->PosY, ok);
    (void)o_AsciiText(arbeit);
    (void)o_DynaText(arbeit);
    vorher.nehmen(*r);
    return 0;
}
