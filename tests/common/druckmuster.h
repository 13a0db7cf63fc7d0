#pragma once
// How impatient hands press a measuring key, for the tests of every
// measuring window and mode: three presses 40 ms apart, a key held down with
// the keyboard's repeats (in each form a window system gives them), and a
// second press while the first reading runs.
// Each press is injected as the window system delivers it (common/eingabe.h),
// so a press during an exchange waits in the queue as a real one does.
#include "common/eingabe.h"
#include "common/simulator.h"
#include "common/test_support.h"
#include "instruments/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

namespace lunqar::test {

enum class Druckmuster {
    DreiSchnell,      // three presses 40 ms apart
    // The key held down for 3 s, longer than the reading: a press, its
    // repeats, the release. The repeats as presses without releases, as X's
    // release and press pairs flagged as repeats, and as such pairs unflagged.
    Gehalten,
    GehaltenPaare,
    GehaltenPaareOhneMarke,
    WaehrendLesung,   // one press, and one more while the reading it started runs
};

inline Wiederholung wiederholung(Druckmuster m)
{
    return m == Druckmuster::GehaltenPaare            ? Wiederholung::PaarMarkiert
           : m == Druckmuster::GehaltenPaareOhneMarke ? Wiederholung::PaarUnmarkiert
                                                       : Wiederholung::NurDruecke;
}

// What a pattern needs of the window under test.
struct Druecken {
    std::function<void()> einmal;                           // one press and release
    std::function<void(int ms, Wiederholung art)> halten;   // the key held down for ms
    std::function<bool()> liestGerade;                      // the reading of the first press runs
};

// Ctrl+M in w's window, once or held.
inline Druecken strgM(QWidget* w)
{
    Druecken d;
    d.einmal = [w] { tasteEinreihen(w, Qt::Key_M, Qt::ControlModifier); };
    d.halten = [w](int ms, Wiederholung art) { tasteHaltenEinreihen(w, Qt::Key_M, Qt::ControlModifier, ms, art); };
    return d;
}

// A click on the widget knopf() gives (a toolbar key, a button), once; a
// button with the focus also held down with the space bar.
inline Druecken klick(std::function<QWidget*()> knopf)
{
    Druecken d;
    d.einmal = [knopf] { klickEinreihen(knopf()); };
    d.halten = [knopf](int ms, Wiederholung art) {
        tasteHaltenEinreihen(knopf(), Qt::Key_Space, Qt::NoModifier, ms, art);
    };
    return d;
}

// The receiver's key M, once; or held down on a receiver that tells it in
// every reply while it is held (the window system's repeats are not its).
inline Druecken empfaengerM(Simulator& sim)
{
    Druecken d;
    d.einmal = [&sim] { sim.senden(QStringLiteral("key M")); };
    d.halten = [&sim](int ms, Wiederholung) {
        sim.senden(QStringLiteral("hold M"));
        QTimer::singleShot(ms, qApp, [&sim] { sim.senden(QStringLiteral("release")); });
    };
    return d;
}

// The sources of a press of the single measurement's key, as the tests of
// an adaptive point ended by its key name them (the multi-segment bar in the
// straightness window only).
enum class EinzelQuelle { StrgM, Werkzeugleiste, Empfaenger, Tastenleitung, Segmentleiste };

struct QuellenFall {
    const char* name;
    EinzelQuelle quelle;
};

inline void PrintTo(const QuellenFall& f, std::ostream* os) { *os << f.name; }

// The receiver's key line in the file the program reads it from (and the
// simulator's --key-line): "1" held, "0" let go.
inline bool tastenleitung(const QString& pfad, bool gehalten)
{
    QFile d(pfad);
    return d.open(QIODevice::WriteOnly | QIODevice::Truncate) && d.write(gehalten ? "1\n" : "0\n") == 2;
}

// The key line let go, and seen let go by the port that watches it: a press
// after it is a new one.
inline bool tastenleitungLoslassen(const QString& pfad, const SerialPortControl& port)
{
    QSignalSpy gesehen(&port, &SerialPortControl::dsrGeaendert);
    return tastenleitung(pfad, false)
           && warten([&] { return !gesehen.isEmpty() && !gesehen.last().at(0).toBool(); });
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
    case Druckmuster::Gehalten:
    case Druckmuster::GehaltenPaare:
    case Druckmuster::GehaltenPaareOhneMarke: {
        constexpr int Dauer = 3000;
        QElapsedTimer uhr;
        uhr.start();
        d.halten(Dauer, wiederholung(m));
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

// Keys that land on a multi-point frame while one of its points is read.
enum class RahmenDruck {
    Leertaste,        // the point started by a click, a Space during its reading
    Eingabe,          // the same with Enter
    GehaltenKurz,     // the space bar held 0.6 s, let go during the reading
    GehaltenLang,     // the space bar held 3 s, let go after the point
    ZweiLeertasten,   // Space on the frame's button starts the point, Space again 0.15 s later
};

inline void PrintTo(RahmenDruck d, std::ostream* os)
{
    *os << (d == RahmenDruck::Leertaste      ? "Leertaste"
            : d == RahmenDruck::Eingabe      ? "Eingabe"
            : d == RahmenDruck::GehaltenKurz ? "GehaltenKurz"
            : d == RahmenDruck::GehaltenLang ? "GehaltenLang"
                                             : "ZweiLeertasten");
}

// Takes the frame's next point with its button knopf (which has the focus)
// and presses as d says while the point is read (liestGerade), into the
// window fenster; held keys repeat as art says. The presses come from a
// timer, which fires in the event loop the reading's exchange waits in, as a
// hand presses during the reading. True once every key has been delivered
// to the queue (a held one let go).
inline bool rahmenDruecken(RahmenDruck d, Wiederholung art, QWidget* fenster, QWidget* knopf,
                           const std::function<bool()>& liestGerade)
{
    const int halten = d == RahmenDruck::GehaltenKurz ? 600 : d == RahmenDruck::GehaltenLang ? 3000 : 0;
    bool gedrueckt = false;
    QElapsedTimer seitDruck;
    QTimer blick;
    blick.setInterval(d == RahmenDruck::ZweiLeertasten ? 150 : 20);
    QObject::connect(&blick, &QTimer::timeout, [&] {
        if (d != RahmenDruck::ZweiLeertasten && !liestGerade())
            return;
        blick.stop();
        seitDruck.start();
        if (halten > 0)
            tasteHaltenEinreihen(fenster, Qt::Key_Space, Qt::NoModifier, halten, art);
        else
            tasteEinreihen(fenster, d == RahmenDruck::Eingabe ? Qt::Key_Return : Qt::Key_Space);
        gedrueckt = true;
    });
    if (d == RahmenDruck::ZweiLeertasten)
        tasteEinreihen(fenster, Qt::Key_Space);
    else
        klickEinreihen(knopf);
    blick.start();
    if (!warten([&] { return gedrueckt; }))
        return false;
    return halten == 0 || warten([&] { return seitDruck.elapsed() > halten + 200; }, frist(halten) + 30000);
}

} // namespace lunqar::test
