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
    // A read at `t` that brought nothing: nothing came before it.
    void gelesen(double t) { eingangGelesen(t, t, 0); }
    // A read at `t` that brought `neu` bytes.
    void lesen(double t, qsizetype neu) { eingangGelesen(t, t, neu); }
    // A whole reply that fits commands of one kind, its bytes the only ones
    // read at `t`.
    bool antwort(int kind, double t)
    {
        lesen(t, 8);
        return passt(kind, t, 8);
    }
    // A whole reply of one kind whose first byte lies `abEnde` bytes before
    // the end of what was read (-1: not known).
    bool passt(int kind, double t, qsizetype abEnde)
    {
        return Antwortbuch::antwort([kind](int a) { return a == kind; }, t, abEnde);
    }
    // A whole unreadable reply, its bytes the only ones read at `t`.
    bool unlesbar(double t)
    {
        lesen(t, 8);
        return Antwortbuch::unlesbar(t, 8);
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
