#pragma once
// The power control's side of the scripted device (skript_anschluss.h): its
// replies framed with their check digits, a script of steps (the n-th
// command written gets the n-th step's bytes, cut, damaged, with noise or
// in pieces, or nothing), and a port opened as the program opens it.
#include "instruments/antwortbuch/skript_anschluss.h"

#include "instruments/kanaele.h"
#include "instruments/level_com.h"

#include <QByteArray>
#include <QList>

#include <utility>

namespace lunqar::test {

// A reply as the transmitter frames it: start byte, text, its two check
// digits (the 16-bit sum's complement, upper case), end byte.
inline QByteArray levelAntwort(const QByteArray& inhalt, char start = 0x02)
{
    QByteArray t = QByteArray(1, start) + inhalt;
    int s = 0;
    for (char c : t)
        s += quint8(c);
    const int c = 255 - s % 256;
    static const char hex[] = "0123456789ABCDEF";
    return t.append(hex[c / 16]).append(hex[c % 16]).append(char(0x03));
}

// The same reply with its check digits made wrong (the last one moved on).
inline QByteArray falschGeprueft(const QByteArray& antwort)
{
    QByteArray a = antwort;
    char& d = a[a.size() - 2];
    d = d == '0' ? '1' : '0';
    return a;
}

struct Schritt {
    Schritt() = default;
    Schritt(QByteArray b, double n = 0.01, QByteArray r = {}, double rn = 0)
        : bytes(std::move(b)), nach(n), rest(std::move(r)), restNach(rn)
    {
    }
    QByteArray bytes;   // empty: the command is not answered
    double nach = 0.01; // seconds after the command
    // A second piece, `rest`, `restNach` seconds after the first.
    QByteArray rest;
    double restNach = 0;
    // More pieces: seconds after the command, bytes.
    QList<std::pair<double, QByteArray>> weitere;

    SkriptAnschluss::Stuecke stuecke() const
    {
        SkriptAnschluss::Stuecke s;
        if (!bytes.isEmpty())
            s.push_back({nach, bytes});
        if (!rest.isEmpty())
            s.push_back({nach + restNach, rest});
        for (const auto& [n, b] : weitere)
            s.push_back({n, b});
        return s;
    }
};

// A power control's port over a script, its clock starting at 100, opened
// as the program opens it. Time-outs count as the callers give them (the
// suite's factor for a busy machine is of no use on a clock of the
// script's own).
struct LevelPort : SkriptPort {
    double faktor = std::exchange(instrumente().antwortFaktor, 1.0);
    QList<Schritt> schritte;
    LevelStatus r;

    LevelPort() : SkriptPort(100.0)
    {
        geraet->antwort = [this](int n, const QByteArray&) {
            return n < schritte.size() ? schritte[n].stuecke() : SkriptAnschluss::Stuecke{};
        };
    }
    ~LevelPort() { instrumente().antwortFaktor = faktor; }

    int oeffnen() { return LevelOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), r); }
    int befehl(const QString& text, int paramNr, double timeout = 1.0)
    {
        return LevelBefehl(port, text, timeout, r, -1, paramNr);
    }
};

} // namespace lunqar::test
