#pragma once
// The reply book in the table tests: kinds of command as the protocol
// modules give them, and the calls they make around a reply.
#include "instruments/antwortbuch.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace lunqar::test {

// Kinds of command as the protocol modules give them: a reply fits one kind.
inline constexpr int Abfrage = 1;  // the receiver's poll, the power control's GP, ...
inline constexpr int Lesung = 2;   // a reading (M, J, g)
inline constexpr int Quittung = 3; // an acknowledged command (SP4, SE, p, o, c)

inline Befehlsart art(int kind, const char* frage, bool nurImAustausch = false, int form = 0, bool wirkung = false)
{
    Befehlsart b;
    b.art = kind;
    b.frage = frage;
    b.nurImAustausch = nurImAustausch;
    b.form = form;
    b.wirkung = wirkung;
    return b;
}

inline const Befehlsart T = art(Abfrage, "T");
inline const Befehlsart M = art(Lesung, "M", true);
inline const Befehlsart J = art(Lesung, "J", true);
inline const Befehlsart GP0 = art(Abfrage, "GP0");
inline const Befehlsart GP2 = art(Abfrage, "GP2");
inline const Befehlsart GP4 = art(Abfrage, "GP4");
inline const Befehlsart SP4 = art(Quittung, "SP4", true, 0, true);
inline const Befehlsart SE = art(Quittung, "SE", true, 0, true);

struct Buch : Antwortbuch {
    // One attempt of transaction `tx` sent at `t` with a time-out `zg`.
    void senden(const Befehlsart& a, quint64 tx, double t, double zg, bool wiederholbar = false)
    {
        vorbereiten(a, tx, wiederholbar);
        gesendet(t, zg);
    }
    // A settling command for the attempt prepared, sent at `t`.
    void probe(const Befehlsart& a, double t, double zg) { probeGesendet(a, t, zg); }
    // A whole reply that fits commands of one kind, its bytes the only ones
    // read at `t`: at the end of a wait for data (it came just then), or not
    // (it came at any time since the read before).
    bool antwort(int kind, double t, bool wach = true)
    {
        if (wach)
            gewartet();
        eingangGelesen(t, 8, false);
        return Antwortbuch::antwort([kind](int a) { return a == kind; }, t, 8);
    }
    // A whole reply of one kind that came at `t` exactly: a read at `t`
    // brought nothing, the next at `t` brought it.
    bool um(int kind, double t)
    {
        gelesen(t);
        return antwort(kind, t, false);
    }
    // A read that brought nothing.
    void gelesen(double t) { eingangGelesen(t, 0, false); }
    // A read at `t` that brought `neu` bytes, at the end of a wait for data
    // or not; `offen`: the start of a reply was waiting before them.
    void lesen(double t, qsizetype neu, bool wach, bool offen = false)
    {
        if (wach)
            gewartet();
        eingangGelesen(t, neu, offen);
    }
    // A whole reply of one kind whose first byte lies `abEnde` bytes before
    // the end of what was read (-1: not known).
    bool passt(int kind, double t, qsizetype abEnde)
    {
        return Antwortbuch::antwort([kind](int a) { return a == kind; }, t, abEnde);
    }
};

struct Fall {
    const char* name;
    std::function<void(Buch&)> ablauf;
};

inline void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

} // namespace lunqar::test
