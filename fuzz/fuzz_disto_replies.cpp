// Feeds arbitrary bytes as the distance meter's input to its line parser,
// and a well-formed distance line built from the input. Nothing may crash; a
// distance is only taken from a whole line whose digits are a number, a
// parse that takes none leaves the distance as it was, and a well-formed
// line is read exactly.
#include "instruments/disto_com.h"
#include "instruments/kanaele.h"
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
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What one reading pass can hold is far less: longer inputs add nothing
    // but time.
    size = std::min<size_t>(size, MaxEingabe);
    DistoAntwort r;
    r.Wert3 = Marke;
    r.Puffer = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    const int erg = DistoPufferLesen(r);
    if (erg != 0 && erg != -1)
        std::abort();
    if (r.Puffer.size() > qsizetype(size) || r.AnzBCC < 0 || r.AnzCOM < 0)
        std::abort();
    if (r.Wert3 != Marke) {
        // A distance was taken: from eight characters that are a number.
        if (erg != -1 || r.RahmenText.size() != 8 || !std::isfinite(r.Wert3)
            || !instr::zahlFeld(r.RahmenText.toLatin1()))
            std::abort();
    }

    // A well-formed distance line from the input's digits is read exactly.
    quint32 v = 0;
    for (size_t i = 0; i < size && i < 4; ++i)
        v = v * 256 + data[i];
    v %= 100000000;
    DistoAntwort g;
    char b[48];
    const int n = std::snprintf(b, sizeof b, "31..00+%08u 51....+0000+00 \r\n", v);
    g.Puffer = QByteArray(b, n);
    if (DistoPufferLesen(g) != -1 || g.Wert3 != double(v) || g.AnzBCC != 0 || g.AnzCOM != 0)
        std::abort();
    return 0;
}
