// Feeds arbitrary bytes as the receiver's input to its reply parser, and a
// well-formed reply built from the input's numbers. Nothing may crash; a
// reply taken as a reading carries every field of its frame as a number, a
// reply not taken leaves every reading field as it was, and a well-formed
// reply is read exactly.
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"
#include "instruments/werte.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lunqar;

namespace {
constexpr size_t MaxEingabe = 1024;

constexpr double Marke = -777.0;

void vorbelegen(EmpfaengerAntwort& r)
{
    r.RohX = r.RohY = r.Wert3 = Marke;
    r.Intensitaet = -7;
    r.SenderSerie = -7;
    r.Status76 = -7;
    r.Temperatur = -7;
    r.Batterie = -7;
}

bool unberuehrt(const EmpfaengerAntwort& r)
{
    return r.RohX == Marke && r.RohY == Marke && r.Wert3 == Marke && r.Intensitaet == -7 && r.SenderSerie == -7
        && r.Status76 == -7 && r.Temperatur == -7 && r.Batterie == -7;
}

// A well-formed m reply around the four numbers, framed with its check
// character, built in one piece.
QByteArray rahmen(quint32 x, quint32 y, quint32 w3, quint32 in, int modus)
{
    char b[40];
    const int n = std::snprintf(b + 1, sizeof b - 1, "10K0m %06u %06u %05u %02u", x, y, w3, in);
    int s = 0;
    for (int i = 1; i <= n; ++i)
        s += quint8(b[i]);
    b[0] = 0x17;
    b[n + 1] = char(s % (modus == 0 ? 223 : 95) + 32);
    b[n + 2] = 0x1B;
    return QByteArray(b, n + 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What one reading pass can hold is far less: longer inputs add nothing
    // but time.
    size = std::min<size_t>(size, MaxEingabe);
    if (size < 1)
        return 0;
    const qint16 modus = (data[0] & 1) ? -1 : 0;
    instrumente().CheckModus = modus;

    // Arbitrary input.
    EmpfaengerAntwort r;
    vorbelegen(r);
    r.Puffer = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const int erg = KameraPufferLesen(r);
    if (erg != 0 && erg != -1)
        std::abort();
    if (r.Puffer.size() > qsizetype(size))
        std::abort();
    if (erg == -1) {
        const QByteArray text = r.RahmenText.toLatin1().chopped(1);
        const QString& t = r.AntwortTyp;
        if (t == QLatin1String("m") || t == QLatin1String("j")) {
            if (text.size() < 28 || !std::isfinite(r.RohX) || !std::isfinite(r.RohY) || !std::isfinite(r.Wert3))
                std::abort();
            if (!instr::zahlFeld(text.mid(6, 6)) || !instr::zahlFeld(text.mid(26, 2)))
                std::abort();
        } else if (t == QLatin1String("s")) {
            if (text.size() < 32 || !instr::zahlFeld(text.mid(25, 2)))
                std::abort();
        } else if (t != QLatin1String("L") && t != QLatin1String("R") && t != QLatin1String("T")) {
            std::abort();
        }
    } else if (!unberuehrt(r)) {
        std::abort();
    }

    // A well-formed m reply from the input's numbers is read exactly.
    quint32 z[4] = {};
    for (size_t i = 1; i < size && i <= 16; ++i)
        z[(i - 1) / 4] = z[(i - 1) / 4] * 256 + data[i];
    const quint32 x = z[0] % 1000000, y = z[1] % 1000000, w3 = z[2] % 100000, in = z[3] % 100;
    EmpfaengerAntwort g;
    vorbelegen(g);
    g.Puffer = rahmen(x, y, w3, in, modus);
    if (KameraPufferLesen(g) != -1 || g.RohX != x || g.RohY != y || g.Wert3 != w3 || g.Intensitaet != qint16(in)
        || g.AnzBCC != 0)
        std::abort();
    return 0;
}
