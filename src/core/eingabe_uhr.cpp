#include "core/eingabe_uhr.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lunqar {

namespace {
constexpr double SpannenLaenge = 10;   // seconds
constexpr std::int64_t FensterSpannen = 12;   // two minutes
// How far a display clock may run from ours: two quartz clocks of 50 ppm
// each. An older event's offset, raised by that much for each second since,
// still bounds the offset now from above.
constexpr double Gang = 1e-4;
// No input is held back for an hour.
constexpr double NeueUhr = 3600;
// An offset may move by 500 ppm of the time since its bound was taken (two
// quartz clocks far apart, a clock a time service slews) before its move
// counts as a step; the estimate allows Gang of that already.
constexpr double Sprunggang = 5e-4 - Gang;
// The offsets that tell a clock set back come over at least this long: the
// events a wait held come together.
constexpr double SprungZeugen = 1.0;
constexpr std::size_t DarueberMax = 1000;
// What is kept of the keys under way: as long as the window of the clock,
// and as many as a key held down repeats meanwhile (a release and a press
// every 40 ms, in pairs as X gives them: 50 a second).
constexpr double UnterwegsFrist = 120;
constexpr std::size_t UnterwegsMax = 6000;
} // namespace

void EingabeUhr::vermerken(std::uint64_t stempel, double jetzt)
{
    if (stempel == 0)
        return;
    const double abstand = jetzt - double(stempel) / 1000.0;
    const auto nr = std::int64_t(std::floor(jetzt / SpannenLaenge));
    const double wert = abstand - Gang * jetzt;
    if (!spannen_.empty() && abstand > geringsterAbstand(jetzt) + NeueUhr) {
        spannen_.clear();
        darueber_.clear();
    } else if (!spannen_.empty()) {
        if (const std::optional<double> neu = zurueckGestellt(jetzt, wert))
            spannen_.assign(1, Spanne{nr, *neu});
    }
    if (!spannen_.empty() && spannen_.back().nr >= nr)
        spannen_.back().wert = std::min(spannen_.back().wert, wert);
    else
        spannen_.push_back({nr, wert});
    // What lies before the window goes, unless the window holds nothing but
    // the current span: then the newest span before it stays, so the events
    // that come together after a quiet while are judged by it and not by
    // themselves.
    auto imFenster = std::find_if(spannen_.begin(), spannen_.end(),
                                  [&](const Spanne& s) { return s.nr >= nr - FensterSpannen; });
    if (imFenster == spannen_.end() - 1 && imFenster != spannen_.begin())
        --imFenster;
    spannen_.erase(spannen_.begin(), imFenster);
}

double EingabeUhr::gemachtUm(std::uint64_t stempel, double jetzt) const
{
    if (stempel == 0 || spannen_.empty())
        return jetzt;
    return double(stempel) / 1000.0 + geringsterAbstand(jetzt);
}

double EingabeUhr::geringsterAbstand(double jetzt) const
{
    const auto it = std::min_element(spannen_.begin(), spannen_.end(),
                                     [](const Spanne& a, const Spanne& b) { return a.wert < b.wert; });
    return it->wert + Gang * jetzt;
}

std::optional<double> EingabeUhr::zurueckGestellt(double jetzt, double wert)
{
    const auto grenze = std::min_element(spannen_.begin(), spannen_.end(),
                                         [](const Spanne& a, const Spanne& b) { return a.wert < b.wert; });
    const double alter = std::max(0.0, jetzt - double(grenze->nr) * SpannenLaenge);
    if (wert <= grenze->wert + Koernung + Sprunggang * alter) {
        darueber_.clear();
        return std::nullopt;
    }
    darueber_.push_back({wert, jetzt});
    if (darueber_.size() > DarueberMax)
        darueber_.erase(darueber_.begin());
    // The earliest event that kept this one's offset, within the grain,
    // with none less delayed after it: held events, each late by its own
    // wait, come between prompt ones; prompt ones after a step keep one
    // offset, the least.
    double erstes = jetzt;
    double neu = wert;
    for (auto d = darueber_.rbegin(); d != darueber_.rend() && d->wert >= wert - Koernung; ++d)
        if (d->wert <= wert + Koernung) {
            erstes = d->um;
            neu = std::min(neu, d->wert);
        }
    if (jetzt - erstes < SprungZeugen)
        return std::nullopt;
    darueber_.clear();
    return neu;
}

void EingabeUhr::uebergeben(const Taste& t, std::uint64_t stempel, double jetzt)
{
    if (stempel == 0)
        return;
    unterwegsKuerzen(jetzt);
    unterwegs_.push_back({t, stempel, jetzt});
    if (unterwegs_.size() > UnterwegsMax)
        unterwegs_.erase(unterwegs_.begin());
}

void EingabeUhr::zugestellt(const Taste& t, std::uint64_t stempel)
{
    std::erase_if(unterwegs_, [&](const Unterwegs& u) { return u.taste == t && u.stempel == stempel; });
}

std::uint64_t EingabeUhr::originalStempel(const Taste& t, double jetzt)
{
    unterwegsKuerzen(jetzt);
    const auto it = std::find_if(unterwegs_.begin(), unterwegs_.end(), [&](const Unterwegs& u) { return u.taste == t; });
    if (it == unterwegs_.end())
        return 0;
    const std::uint64_t stempel = it->stempel;
    unterwegs_.erase(it);
    return stempel;
}

std::uint64_t EingabeUhr::naechsterOriginalStempel(const Taste& t) const
{
    const auto it = std::find_if(unterwegs_.begin(), unterwegs_.end(), [&](const Unterwegs& u) { return u.taste == t; });
    return it == unterwegs_.end() ? 0 : it->stempel;
}

void EingabeUhr::unterwegsKuerzen(double jetzt)
{
    std::erase_if(unterwegs_, [&](const Unterwegs& u) { return u.um < jetzt - UnterwegsFrist; });
}

} // namespace lunqar
