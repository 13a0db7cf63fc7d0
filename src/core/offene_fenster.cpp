/*
 * Keeps one registered window per measuring kind in a static table of five slots; deregistering
 * clears a slot only while it still holds the same window, and kinds outside 0..4 are ignored.
 */
#include "core/offene_fenster.h"

#include <array>
#include <cstddef>

namespace lunqar {

namespace {
constexpr int kArten = 5;

std::array<OffenesFenster*, kArten>& fenster()
{
    static std::array<OffenesFenster*, kArten> f{};
    return f;
}

bool gueltig(int art)
{
    return art >= 0 && art < kArten;
}
} // namespace

void fensterAnmelden(int art, OffenesFenster* f)
{
    if (gueltig(art))
        fenster()[std::size_t(art)] = f;
}

void fensterAbmelden(int art, OffenesFenster* f)
{
    if (gueltig(art) && fenster()[std::size_t(art)] == f)
        fenster()[std::size_t(art)] = nullptr;
}

OffenesFenster* offenesFenster(int art)
{
    return gueltig(art) ? fenster()[std::size_t(art)] : nullptr;
}

} // namespace lunqar
