#pragma once
// When the user made a press, on the program's clock (MonotonSekunden), told
// from the time stamp the window system gave it on a clock of its own. A
// press made during a reading may reach the program only after it: the
// window system holds input while the program waits, an input method or the
// accessibility bus hands keys over later. Its stamp still tells when it was
// made.
//
// The two clocks stand apart by some offset. An event reaches the program
// after it was made, never before, so each one's "our clock less its stamp"
// is the offset plus its delay, and bounds the offset from above; the least
// bound is the estimate. A display clock may run apart from ours (a remote
// display's own quartz): an older bound is raised by 0.01 % of its age, what
// two quartz clocks of 50 ppm each may run apart, so it still holds (a clock
// further apart is followed with a lag of its excess over the window). The
// bounds of the last two minutes count: longer than the longest point (99 s)
// with the press that started it; where those minutes brought no other
// input, the last bound from before them stays, so events that come together
// after a quiet while are judged by it and not by themselves. A late event
// raises nothing, whenever it comes. A stamp more than an hour behind the
// estimate comes from a clock that started again (X's 32 bits of
// milliseconds run over after 49 days): the estimate starts again with it.
// A display clock set back by less (0.2 s, a few seconds: a time service
// stepping it) shows as events that all come later than the estimate
// allows, the prompt ones too. Held events come late as well, but together
// and each by its own delay. Events that keep one offset within the grain
// over a second of arrivals, further above the estimate than the grain and
// a drift of 500 ppm since its bound was taken, with none between that the
// estimate explains or that came less delayed, tell a clock that went back:
// the estimate starts again from them. A clock set forward needs nothing:
// its first prompt event lowers the estimate.
//
// A key event without a stamp was forwarded by something that took the key
// from the window system (the accessibility bus copies keys without their
// stamps), or was made by code. Its handling began when the window system
// handed the program its original: the oldest key of that kind handed over
// with a stamp and not delivered to a control counts as its original, and
// the copy takes its stamp. One with no such original was made when it came.
//
// Pure code: every time is a parameter.
#include <cstdint>
#include <optional>
#include <vector>

namespace lunqar {

class EingabeUhr {
public:
    // Presses this close count as made at one moment: the grain of the time
    // stamps (a millisecond, or a system tick of up to 16 ms) and the delay
    // of the least delayed event.
    static constexpr double Koernung = 0.05;

    // A key event as its copies keep it: the kind of event (press or
    // release), the key and the modifiers.
    struct Taste {
        int typ = 0;
        int taste = 0;
        int mod = 0;
        bool operator==(const Taste&) const = default;
    };

    // An input event stamped `stempel` (milliseconds on the window system's
    // clock; 0 for none) reached the program at `jetzt` (seconds on ours).
    void vermerken(std::uint64_t stempel, double jetzt);
    // When an event stamped so, reaching the program at `jetzt`, was made; an
    // event without a stamp was made then. Before any stamp, when it came.
    double gemachtUm(std::uint64_t stempel, double jetzt) const;

    // The key t stamped `stempel` was handed to a window of the program at
    // `jetzt`; whatever takes it on its way to a control may forward it later.
    void uebergeben(const Taste& t, std::uint64_t stempel, double jetzt);
    // The key reached a control: nothing forwards it any more.
    void zugestellt(const Taste& t, std::uint64_t stempel);
    // A key t without a stamp reached a window at `jetzt`: the stamp of its
    // original (taken, so a second copy finds the next one), or 0.
    std::uint64_t originalStempel(const Taste& t, double jetzt);
    // The stamp the next copy of t will take, or 0; nothing is taken.
    std::uint64_t naechsterOriginalStempel(const Taste& t) const;

private:
    // The events of one span of ten seconds: the least of their offsets,
    // each less the drift allowed until the moment it came.
    struct Spanne {
        std::int64_t nr;
        double wert;
    };
    struct Unterwegs {
        Taste taste;
        std::uint64_t stempel;
        double um;
    };
    // The events since the last one the estimate explains, each above it
    // by more than a step of the clock needs: its offset less the drift
    // allowed until it came, and when it came.
    struct Darueber {
        double wert;
        double um;
    };
    double geringsterAbstand(double jetzt) const;
    // When the offsets above the estimate tell a clock set back, the value
    // of the span the estimate starts again from.
    std::optional<double> zurueckGestellt(double jetzt, double wert);

    std::vector<Darueber> darueber_;   // oldest first
    void unterwegsKuerzen(double jetzt);

    std::vector<Spanne> spannen_;     // oldest first
    std::vector<Unterwegs> unterwegs_;   // oldest first
};

} // namespace lunqar
