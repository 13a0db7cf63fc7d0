#pragma once
// How impatient hands press a measuring key, for the tests of every
// measuring window and mode: three presses 40 ms apart, a key held down with
// the keyboard's repeats, and a second press while the first reading runs.
// Each press is injected as the window system delivers it (common/eingabe.h),
// so a press during an exchange waits in the queue as a real one does.
#include "common/eingabe.h"
#include "common/simulator.h"
#include "common/test_support.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace lunqar::test {

enum class Druckmuster {
    DreiSchnell,      // three presses 40 ms apart
    Gehalten,         // the key held down for 3 s (a press, its repeats, the release)
    WaehrendLesung,   // one press, and one more while the reading it started runs
};

inline const char* musterName(Druckmuster m)
{
    switch (m) {
    case Druckmuster::DreiSchnell:
        return "DreiSchnell";
    case Druckmuster::Gehalten:
        return "Gehalten";
    case Druckmuster::WaehrendLesung:
        return "WaehrendLesung";
    }
    return "";
}

// What a pattern needs of the window under test.
struct Druecken {
    std::function<void()> einmal;            // one press and release
    std::function<void(int ms)> halten;      // the key held down for ms
    std::function<bool()> liestGerade;       // the reading of the first press runs
};

// Ctrl+M in w's window, once or held.
inline Druecken strgM(QWidget* w)
{
    Druecken d;
    d.einmal = [w] { tasteEinreihen(w, Qt::Key_M, Qt::ControlModifier); };
    d.halten = [w](int ms) { tasteHaltenEinreihen(w, Qt::Key_M, Qt::ControlModifier, ms); };
    return d;
}

// A click on the widget knopf() gives (a toolbar key, a button), once; a
// button with the focus also held down with the space bar.
inline Druecken klick(std::function<QWidget*()> knopf)
{
    Druecken d;
    d.einmal = [knopf] { klickEinreihen(knopf()); };
    d.halten = [knopf](int ms) { tasteHaltenEinreihen(knopf(), Qt::Key_Space, Qt::NoModifier, ms); };
    return d;
}

// The receiver's key M, once.
inline Druecken empfaengerM(Simulator& sim)
{
    Druecken d;
    d.einmal = [&sim] { sim.senden(QStringLiteral("key M")); };
    return d;
}

// Presses by the pattern; true once every press has been delivered to the
// queue (for a held key: once it has been let go).
inline bool drueckeNachMuster(Druckmuster m, const Druecken& d)
{
    switch (m) {
    case Druckmuster::DreiSchnell: {
        // From a timer, as a hand does: the presses after the first fall into
        // the measurement's exchange and wait in the queue.
        int gedrueckt = 0;
        QTimer druck;
        druck.setInterval(40);
        QObject::connect(&druck, &QTimer::timeout, [&] {
            d.einmal();
            if (++gedrueckt == 3)
                druck.stop();
        });
        druck.start();
        return warten([&] { return gedrueckt == 3; });
    }
    case Druckmuster::Gehalten: {
        constexpr int Dauer = 3000;
        QElapsedTimer uhr;
        uhr.start();
        d.halten(Dauer);
        // Let go after Dauer; the release comes with the next repeat after it.
        return warten([&] { return uhr.elapsed() > Dauer + 200; }, frist(Dauer) + 30000);
    }
    case Druckmuster::WaehrendLesung: {
        // The second press from a timer: it fires in the event loop the
        // reading's exchange waits in, as a hand presses during the reading.
        bool zweiter = false;
        QTimer blick;
        blick.setInterval(20);
        QObject::connect(&blick, &QTimer::timeout, [&] {
            if (!d.liestGerade())
                return;
            blick.stop();
            d.einmal();
            zweiter = true;
        });
        d.einmal();
        blick.start();
        return warten([&] { return zweiter; });
    }
    }
    return false;
}

} // namespace lunqar::test
