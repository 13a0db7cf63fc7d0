// Reads the input as a schedule (tools/modell/ablauf.h: which instrument,
// the receiver's check modes, the transactions the program sends, and per
// command written whether the instrument hears it and how late, whole, in
// pieces, cut, with noise or in one read with the reply before it answers),
// plays it through the program's protocol functions against the model of
// the instrument, and aborts when the judge (tools/modell/richter.h) finds
// a rule broken within the instruments' promise, an effect heard twice
// included (failures with their own reply in hand are a count of their own,
// bounded by the suite per family, not breaks), after printing the
// schedule's row. Every byte string is a schedule. LUNQAR_ABLAUF_ZAEHLEN=1 prints the rows and goes on, to
// measure the target against a reply unit known to break the rules.
#include "modell/ablauf.h"
#include "modell/ablauf_spielen.h"
#include "modell/richter.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lunqar::modell;

namespace {
// The longest schedule the bytes can say (40 transactions, 128 planned
// replies and the rest) is shorter.
constexpr size_t MaxEingabe = 2048;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool zaehlen = qEnvironmentVariableIsSet("LUNQAR_ABLAUF_ZAEHLEN");
    static long gebrocheneAblaeufe = 0;
    size = std::min(size, MaxEingabe);
    const Ablauf a = ablaufAusBytes(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const Lauf l = abspielen(a);
    const QList<Verstoss> v = urteilen(l).verstoesse;
    if (std::none_of(v.cbegin(), v.cend(), [](const Verstoss& x) {
            return !x.ausgenommen && x.regel != EigeneAntwortInDerHand;
        }))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(zeile(l, v)));
    if (!zaehlen)
        std::abort();
    std::fprintf(stderr, "broken schedules so far: %ld\n", ++gebrocheneAblaeufe);
    return 0;
}
