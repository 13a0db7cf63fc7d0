#pragma once
// The receiver's side of the scripted device (skript_anschluss.h): its
// frames (0x17, text, check character, 0x1B), the command frames it is
// sent read back (which text, under which check modulus), and a script
// that says what it sends for each command it hears, and how late.
#include "instruments/antwortbuch/skript_anschluss.h"

#include <QList>

#include <functional>
#include <optional>

namespace lunqar::test {

// The receiver's reply around a text: 0x17, text, check character under the
// modulus (223 or 95), 0x1B.
inline QByteArray empfaengerRahmen(const QByteArray& text, int modul = 223)
{
    int summe = 0;
    for (const char c : text)
        summe += quint8(c);
    return char(0x17) + text + char(summe % modul + 32) + char(0x1B);
}

// A port over the scripted device as a receiver: it answers one command
// after the other, never a reply before the one before it.
struct EmpfaengerPort : SkriptPort {
    struct Antwort {
        QByteArray bytes;   // as they go on the wire
        double nach = 0.01; // seconds after the command
    };
    // What the receiver sends for a command text ("00--M") it received
    // under a modulus (223, 95; 0 when its check character fits neither);
    // nothing when it does not hear it.
    std::function<std::optional<Antwort>(const QByteArray& text, int modul)> antworten;

    struct Gesehen {
        QByteArray text;
        int modul = 0;
        double um = 0;
    };

    EmpfaengerPort()
    {
        geraet->inReihe = true;
        geraet->antwort = [this](int, const QByteArray& daten) {
            const Gesehen g = gelesen({0, daten});
            SkriptAnschluss::Stuecke s;
            if (antworten)
                if (const auto a = antworten(g.text, g.modul))
                    s.push_back({a->nach, a->bytes});
            return s;
        };
    }

    // Every command written, in order, as the receiver read it.
    QList<Gesehen> gesehen() const
    {
        QList<Gesehen> l;
        for (const SkriptAnschluss::Geschrieben& g : geraet->geschrieben)
            l.append(gelesen(g));
        return l;
    }
    QList<QByteArray> texte() const
    {
        QList<QByteArray> t;
        for (const Gesehen& g : gesehen())
            t.append(g.text);
        return t;
    }
    QList<int> moduln() const
    {
        QList<int> m;
        for (const Gesehen& g : gesehen())
            m.append(g.modul);
        return m;
    }

private:
    static Gesehen gelesen(const SkriptAnschluss::Geschrieben& w)
    {
        const QByteArray& daten = w.bytes;
        Gesehen g{daten, 0, w.um};
        if (daten.size() >= 3 && daten.front() == 0x17 && daten.back() == 0x1B) {
            g.text = daten.mid(1, daten.size() - 3);
            for (const int modul : {223, 95})
                if (empfaengerRahmen(g.text, modul) == daten) {
                    g.modul = modul;
                    break;
                }
        }
        return g;
    }
};

} // namespace lunqar::test
