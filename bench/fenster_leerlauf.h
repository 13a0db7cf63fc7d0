#pragma once
// What every window benchmark against the simulator needs: the simulator on
// pseudo-terminals, the process's processor time, a wait that keeps the event
// loop running, and the share of a core an idle window costs, also as a ratio
// to a bare loop that sends the same "T" every 31 ms through the same serial
// layer.
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"
#include "instruments/serial_port.h"

#include "simulator/sim_start.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <memory>

namespace lunqar::bench {

// The simulator with --control (the benchmark may press keys); the receiver on
// COM1, the distance meter, when asked for, on COM3.
inline std::unique_ptr<QProcess> simStarten(const QStringList& optionen,
                                            const QString& geraete = QStringLiteral("receiver"))
{
    auto p = std::make_unique<QProcess>();
    QMap<QString, QString> pfade;
    if (!sim::starten(*p, QStringLiteral(LUNQAR_BIN_DIR "/lunqar-sim"),
                      QStringList{"--devices", geraete, "--control"} + optionen, pfade))
        return nullptr;
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1"), pfade.value(QStringLiteral("receiver")));
    if (pfade.contains(QStringLiteral("disto")))
        PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM3"), pfade.value(QStringLiteral("disto")));
    return p;
}

inline double prozessZeit()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline void warten(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits up to five seconds for the condition, the event loop running.
inline bool wartenAuf(const std::function<bool()>& bedingung)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung() && uhr.elapsed() < 5000)
        warten(10);
    return bedingung();
}

struct Leerlauf {
    double anteil = 0;      // processor time of this process per wall-clock time
    int transaktionen = 0;  // what the counter advanced meanwhile
};

// Lets the event loop run for `ms` and measures what this process used.
inline Leerlauf leerlaufMessen(int ms, const std::function<int()>& zaehler)
{
    const int t0 = zaehler();
    const double cpu0 = prozessZeit();
    QElapsedTimer wand;
    wand.start();
    warten(ms);
    return {(prozessZeit() - cpu0) / (double(wand.elapsed()) / 1000.0), zaehler() - t0};
}

// The bare loop: the receiver opened on COM1, "T" every 31 ms, the timer
// stopped around each transaction and started again after it, as a window does.
inline Leerlauf nackterPoll(int ms)
{
    SerialPortControl port;
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    if (!KameraOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), r))
        return {};
    int polls = 0;
    QTimer poll;
    poll.setInterval(31);
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        poll.stop();
        KameraBefehl(port, QStringLiteral("00--T"), 0.5, r, -1);
        ++polls;
        poll.start();
    });
    poll.start();
    Leerlauf l = leerlaufMessen(ms, [&] { return polls; });
    poll.stop();
    KameraSchliessen(port);
    return l;
}

// The counters of an idle window beside the bare loop, measured in one run.
inline void leerlaufZaehlen(benchmark::State& state, const Leerlauf& nackt, const Leerlauf& fenster)
{
    state.counters["bare_cpu_percent"] = 100.0 * nackt.anteil;
    state.counters["window_cpu_percent"] = 100.0 * fenster.anteil;
    state.counters["ratio_window_to_bare"] = nackt.anteil > 0 ? fenster.anteil / nackt.anteil : 0.0;
    state.counters["bare_polls"] = nackt.transaktionen;
    state.counters["window_polls"] = fenster.transaktionen;
}

// One idle comparison in one run: the bare loop, then the window `oeffnen`
// opens, counted by `transaktionen(fenster)`; `nachher(fenster)` runs before
// the window goes. False, with the benchmark skipped, when either is not online.
template <class Oeffnen, class Zaehler, class Nachher>
bool leerlaufVergleichen(benchmark::State& state, Oeffnen oeffnen, Zaehler transaktionen, Nachher nachher)
{
    const Leerlauf nackt = nackterPoll(10000);
    auto f = oeffnen();
    if (!f || !f->istOnline() || nackt.transaktionen == 0) {
        state.SkipWithError("window or bare loop not online");
        return false;
    }
    const Leerlauf fenster = leerlaufMessen(10000, [&] { return transaktionen(*f); });
    leerlaufZaehlen(state, nackt, fenster);
    nachher(*f);
    return true;
}

// What every window benchmark's program sets before its windows open: its own
// settings file and measurement folder in `dir`, the dictionary, the receiver
// on COM1 without power control or distance meter.
inline void programmEinrichten(const QTemporaryDir& dir)
{
    qputenv("LUNQAR_SETTINGS", dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"));
    app().CrLf = QStringLiteral("\r\n");
    for (const auto& [k, v] : {std::pair{"PortNr", "1"}, {"BaudRate", "2"}, {"KameraID", "0"}, {"NormInt_Laser", "85"},
                               {"LaserPowerControl", "0"}, {"DistoON", "0"}})
        PutProfile(QStringLiteral("LunqarInfo"), QString::fromLatin1(k), QString::fromLatin1(v));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), dir.path());
}

} // namespace lunqar::bench
