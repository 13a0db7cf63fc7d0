#pragma once
// What every window benchmark against the simulator needs: the simulator on
// pseudo-terminals, the process's processor time, a wait that keeps the event
// loop running, the share of a core an idle window costs, also as a ratio to
// a bare loop that sends the same "T" every 31 ms through the same serial
// layer, and the resident size beside a minimal Qt Widgets program's.
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/offene_fenster.h"
#include "core/profile.h"
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"
#include "instruments/serial_port.h"

#include "simulator/sim_start.h"
#include "speicher.h"

#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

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

// The shares of the idle rounds and their ratios, pair by pair.
struct LeerlaufVergleich {
    std::vector<double> nackt, fenster, verhaeltnis;
    int nacktPolls = 0, fensterPolls = 0;
};

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

inline void leerlaufZaehlen(benchmark::State& state, const LeerlaufVergleich& v)
{
    state.counters["bare_cpu_percent"] = 100.0 * median(v.nackt);
    state.counters["window_cpu_percent"] = 100.0 * median(v.fenster);
    state.counters["ratio_window_to_bare"] = median(v.verhaeltnis);
    state.counters["ratio_max"] =
        v.verhaeltnis.empty() ? 0.0 : *std::max_element(v.verhaeltnis.begin(), v.verhaeltnis.end());
    state.counters["bare_polls"] = v.nacktPolls;
    state.counters["window_polls"] = v.fensterPolls;
    speicherZaehlen(state);
}

// One idle comparison in one run. The load of a shared machine drifts within
// seconds, so the window `oeffnen` opens and the bare loop take turns for
// `runden` rounds of `ms` each, the order alternating; while the bare loop
// runs, the window has handed its ports over and takes them back after. The
// figures are the medians of the shares and of the ratios taken round by
// round. `transaktionen(fenster)` counts the window's exchanges,
// `online(fenster)` tells that it polls; `nachher(fenster)` runs before the
// window goes; `pausieren(fenster, true)` hands the ports over,
// `(fenster, false)` takes them back (the plain form: the window's own
// instrumenteFreigeben and instrumenteWiederOnline). False, with the
// benchmark skipped, when either is not polling.
template <class Oeffnen, class Zaehler, class Online, class Nachher, class Pausieren>
bool leerlaufVergleichen(benchmark::State& state, Oeffnen oeffnen, Zaehler transaktionen, Online online,
                         Nachher nachher, Pausieren pausieren, int runden = 9, int ms = 3000)
{
    auto f = oeffnen();
    if (!f || !online(*f)) {
        state.SkipWithError("window not online");
        return false;
    }
    LeerlaufVergleich v;
    for (int runde = 0; runde < runden; ++runde) {
        Leerlauf nackt, fenster;
        auto nacktMessen = [&] {
            pausieren(*f, true);
            warten(50);
            nackt = nackterPoll(ms);
            pausieren(*f, false);
            // Polling again, and settled: what taking the ports back repaints
            // (status, keys, the LED's first blinks) is the hand-over's, not
            // the idle window's. Half a second of its exchanges, one LED
            // period, before it is measured.
            const int t0 = transaktionen(*f);
            wartenAuf([&] { return online(*f) && transaktionen(*f) >= t0 + 16; });
        };
        auto fensterMessen = [&] { fenster = leerlaufMessen(ms, [&] { return transaktionen(*f); }); };
        if (runde % 2 == 0) {
            nacktMessen();
            fensterMessen();
        } else {
            fensterMessen();
            nacktMessen();
        }
        if (nackt.transaktionen == 0 || fenster.transaktionen == 0 || nackt.anteil <= 0) {
            state.SkipWithError("window or bare loop not polling");
            return false;
        }
        v.nackt.push_back(nackt.anteil);
        v.fenster.push_back(fenster.anteil);
        v.verhaeltnis.push_back(fenster.anteil / nackt.anteil);
        v.nacktPolls += nackt.transaktionen;
        v.fensterPolls += fenster.transaktionen;
    }
    leerlaufZaehlen(state, v);
    nachher(*f);
    return true;
}

template <class Oeffnen, class Zaehler, class Online, class Nachher>
bool leerlaufVergleichen(benchmark::State& state, Oeffnen oeffnen, Zaehler transaktionen, Online online,
                         Nachher nachher)
{
    return leerlaufVergleichen(state, oeffnen, transaktionen, online, nachher, [](auto& f, bool pause) {
        OffenesFenster& o = f; // the commands every window offers the others
        if (pause)
            o.instrumenteFreigeben();
        else
            o.instrumenteWiederOnline();
    });
}

// What every window benchmark's program sets before its windows open: its own
// settings file and measurement folder in `dir`, the dictionary, the receiver
// on COM1 without power control or distance meter.
inline void programmEinrichten(const QTemporaryDir& dir)
{
    qputenv("LUNQAR_SETTINGS", dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    // The settings file is there, empty: a change goes only into one that is.
    QFile(dir.filePath(QStringLiteral("lunqar.ini"))).open(QIODevice::WriteOnly);
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"));
    app().CrLf = QStringLiteral("\r\n");
    for (const auto& [k, v] : {std::pair{"PortNr", "1"}, {"BaudRate", "2"}, {"KameraID", "0"}, {"NormInt_Laser", "85"},
                               {"LaserPowerControl", "0"}, {"DistoON", "0"}})
        PutProfile(QStringLiteral("LunqarInfo"), QString::fromLatin1(k), QString::fromLatin1(v));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), dir.path());
}

} // namespace lunqar::bench
