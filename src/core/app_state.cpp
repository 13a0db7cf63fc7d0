#include "core/app_state.h"

#include "core/einstellungen.h"

#include <memory>

namespace lunqar {

namespace {
// Allocated on first use: the shared records are large, and a function-local
// instance avoids any order-of-initialisation question between files.
std::unique_ptr<AppState>& instanz()
{
    static std::unique_ptr<AppState> s = std::make_unique<AppState>();
    return s;
}
} // namespace

AppState& app()
{
    return *instanz();
}

bool IstMesscode(const FestText<1>& filter)
{
    const QString code = filter.text();
    return code.size() == 1 && code.at(0) >= QLatin1Char('0') && code.at(0) <= QLatin1Char('4');
}

void AktFilterUebernehmen(FestText<1>& filter, const Einstellung& zeile, int art)
{
    // The row's range is the codes' (0..4): the accessor holds a stored
    // value to it.
    if (!IstMesscode(filter))
        filter = QString::number(einstellungGanz(zeile, art));
    app().AktFilter = filter.text();
}

void resetAppState()
{
    // Assign in place so references taken from app() stay valid.
    auto frisch = std::make_unique<AppState>();
    *instanz() = std::move(*frisch);
}

} // namespace lunqar
