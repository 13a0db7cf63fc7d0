#include "core/app_state.h"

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

void resetAppState()
{
    // Assign in place so references taken from app() stay valid.
    auto frisch = std::make_unique<AppState>();
    *instanz() = std::move(*frisch);
}

} // namespace lunqar
