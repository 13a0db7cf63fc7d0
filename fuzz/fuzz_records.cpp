// Feeds arbitrary bytes to the record readers and the number reading: nothing
// may crash, a refused buffer leaves the record untouched, and every accepted
// buffer is written back byte for byte.
#include "core/formate.h"
#include "core/records_g.h"
#include "core/records_o.h"
#include "core/records_p.h"
#include "core/statistik.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace lunqar;

namespace {

template <class R>
void pruefe(const QByteArray& d)
{
    R r;
    const R vorher = r;
    if (r.lesen(d)) {
        if (r.schreiben() != d)
            std::abort();
    } else if (!(r == vorher)) {
        std::abort();
    }
}

template <class R>
void pruefeGroesse(const uint8_t* data, size_t size)
{
    // Stretch or cut the input to the record size so that the field readers
    // see arbitrary contents, not just length refusals.
    QByteArray d(R::DiskGroesse, '\0');
    for (qsizetype i = 0; i < d.size() && size > 0; ++i)
        d[i] = static_cast<char>(data[static_cast<size_t>(i) % size]);
    pruefe<R>(d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray roh(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    pruefe<DateiSatz_G>(roh);
    pruefe<DateiSatz_P>(roh);
    pruefe<MLSatz_P>(roh);
    pruefe<DateiSatz_O>(roh);
    pruefeGroesse<DateiSatz_G>(data, size);
    pruefeGroesse<DateiSatz_P>(data, size);
    pruefeGroesse<MLSatz_P>(data, size);
    pruefeGroesse<DateiSatz_O>(data, size);

    const QString text = QString::fromLatin1(roh.left(64));
    const double v = StrToDbl(text);
    (void)Val(text);
    (void)Format(v, QStringLiteral("0.000"));
    (void)GradMinSekText(v, 2);

    // A fuzzed axis as a series: statistics never read past the array.
    DateiSatz_G g;
    if (g.lesen(roh.size() == DateiSatz_G::DiskGroesse ? roh : QByteArray())) {
        bool ok;
        double a, b;
        (void)Sigma(g.X.Werte, ok);
        MinMax(g.Y.Werte, a, b, ok);
        (void)Regression(g.MessKopf_G.MPBlock.Z, g.X.Werte, a, b);
    }
    return 0;
}
