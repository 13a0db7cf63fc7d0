// Feeds arbitrary bytes from a remote-control peer through the framer and the
// command parser, cut into pieces at places the input itself chooses. Nothing
// may crash; every line is 2 to 20 bytes, a cut-off line is never a command,
// and the lines do not depend on where the stream was cut (the quiet time
// aside, which this target leaves out).
#include "remote/tcp_befehle.h"
#include "remote/tcp_rahmen.h"

#include <cstdint>
#include <cstdlib>

using namespace lunqar;

namespace {

QList<TcpZeile> zerlegen(const char* d, size_t n, const uint8_t* schnitte, size_t anzSchnitte)
{
    TcpZeilenRahmen r;
    QList<TcpZeile> zeilen;
    size_t pos = 0;
    for (size_t i = 0; i < anzSchnitte && pos < n; ++i) {
        const size_t stueck = std::min<size_t>(n - pos, size_t(schnitte[i]) + 1);
        r.einlesen(d + pos, qsizetype(stueck), zeilen);
        pos += stueck;
    }
    if (pos < n)
        r.einlesen(d + pos, qsizetype(n - pos), zeilen);
    return zeilen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // First byte: how many cut lengths follow; the rest is the stream.
    const size_t anz = std::min<size_t>(data[0], size - 1);
    const uint8_t* schnitte = data + 1;
    const char* strom = reinterpret_cast<const char*>(data + 1 + anz);
    const size_t n = size - 1 - anz;

    const QList<TcpZeile> ganz = zerlegen(strom, n, nullptr, 0);
    const QList<TcpZeile> stuecke = zerlegen(strom, n, schnitte, anz);
    if (ganz.size() != stuecke.size())
        std::abort();
    for (qsizetype i = 0; i < ganz.size(); ++i) {
        const TcpZeile& z = ganz[i];
        if (z.text != stuecke[i].text || z.zuLang != stuecke[i].zuLang)
            std::abort();
        if (z.text.size() < 2 || z.text.size() > TcpZeilenRahmen::MaxZeichen)
            std::abort();
        if (z.zuLang && z.text.size() != TcpZeilenRahmen::MaxZeichen)
            std::abort();
        const TcpBefehl b = befehlErkennen(z);
        if (z.zuLang && b != TcpBefehl::Unbekannt)
            std::abort();
        if (logText(z).isEmpty())
            std::abort();
    }
    return 0;
}
