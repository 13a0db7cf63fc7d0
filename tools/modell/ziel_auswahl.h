#pragma once
// The fixed schedules of a table split by name: those the reply unit did
// not meet when they were written (tested as Ziel_*, a goal) and the rest.
#include <QLatin1String>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace lunqar::modell {

template<typename Fall, std::size_t N>
std::vector<Fall> zielAuswahl(const Fall (&faelle)[N], std::initializer_list<const char*> ziele, bool ziel)
{
    std::vector<Fall> v;
    for (const Fall& f : faelle)
        if (std::any_of(ziele.begin(), ziele.end(),
                        [&](const char* n) { return QLatin1String(n) == QLatin1String(f.name); })
            == ziel)
            v.push_back(f);
    return v;
}

} // namespace lunqar::modell
