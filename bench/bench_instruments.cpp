// Instrument link costs: one receiver transaction against the simulator
// emulating the wire, as a ratio to the wire time of its bytes (target 1.15
// at 19200 and 115200 baud); and the processor time that polling every 31 ms
// costs.
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"
#include "instruments/serial_port.h"

#include "simulator/sim_start.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

using namespace lunqar;

namespace {

QTemporaryDir* g_dir = nullptr;

// Starts the simulator with the options; maps its receiver to COM1.
std::unique_ptr<QProcess> simStarten(const QStringList& optionen)
{
    auto p = std::make_unique<QProcess>();
    QMap<QString, QString> pfade;
    if (!sim::starten(*p, QStringLiteral(LUNQAR_BIN_DIR "/lunqar-sim"), optionen, pfade))
        return nullptr;
    const QString empfaenger = pfade.value(QStringLiteral("receiver"));
    QFile f(g_dir->filePath(QStringLiteral("ports.ini")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("[SerialPorts]\nCOM1=" + empfaenger.toLocal8Bit() + "\n");
    f.close();
    return p;
}

double prozessZeit()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One M transaction: the 8 bytes of the command frame and the 31 of the
// reply frame on the wire, 10 bits each. Each transaction is timed: on a
// shared machine a few of them wait milliseconds for a processor (the
// simulator's clock sleep overshoots, the program wakes late), so the median
// is the figure (ratio_to_wire), the mean beside it (ratio_to_wire_mean).
void BM_EmpfaengerTransaktion(benchmark::State& state)
{
    const int baud = int(state.range(0));
    const bool draht = state.range(1) != 0;
    QStringList optionen{"--devices", "receiver", "--receiver-baud", QString::number(baud), "--reply-delay", "0"};
    if (draht)
        optionen << "--wire";
    auto sim = simStarten(optionen);
    SerialPortControl port;
    EmpfaengerAntwort r;
    if (!sim || !KameraOeffnen(port, 1, QStringLiteral("%1,N,8,1").arg(baud), QStringLiteral("0"), r)) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    const QString befehl = QStringLiteral("00--M");
    int fehler = 0;
    std::vector<double> zeiten;
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        if (KameraBefehl(port, befehl, 1.0, r, -1) != -1)
            ++fehler;
        zeiten.push_back(double(uhr.nsecsElapsed()) * 1e-9);
    }
    // The bytes that went over the line: the command frame and the reply
    // frame (its text between the start and end characters, and those two).
    const double bytes = double(KameraRahmen(befehl, 0).size() + r.RahmenText.size() + 2);
    const double drahtZeit = bytes * 10.0 / baud;
    std::sort(zeiten.begin(), zeiten.end());
    const double median = zeiten.empty() ? 0.0 : zeiten[zeiten.size() / 2];
    double summe = 0;
    for (double z : zeiten)
        summe += z;
    state.counters["wire_ms"] = drahtZeit * 1000.0;
    state.counters["median_ms"] = median * 1000.0;
    state.counters["ratio_to_wire"] = median / drahtZeit;
    state.counters["ratio_to_wire_mean"] = zeiten.empty() ? 0.0 : summe / double(zeiten.size()) / drahtZeit;
    state.counters["failed"] = fehler;
    KameraSchliessen(port);
}
// Second argument 0: the simulator answers at once, which measures its own
// turnaround (the reply delay to subtract); 1: it emulates the wire.
BENCHMARK(BM_EmpfaengerTransaktion)->Args({19200, 1})->Args({115200, 1})->Args({115200, 0})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Polls the receiver with T every 31 ms for 10 s, as a measuring window does,
// and reports the processor time used as a share of one core.
void BM_Polling31ms(benchmark::State& state)
{
    auto sim = simStarten({"--devices", "receiver"});
    SerialPortControl port;
    EmpfaengerAntwort r;
    if (!sim || !KameraOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), r)) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    for (auto _ : state) {
        int ticks = 0, fehler = 0;
        QTimer poll;
        poll.setInterval(31);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            poll.stop();
            if (KameraBefehl(port, QStringLiteral("00--T"), 0.5, r, -1) != -1)
                ++fehler;
            ++ticks;
            poll.start();
        });
        const double cpu0 = prozessZeit();
        QElapsedTimer wand;
        wand.start();
        poll.start();
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        poll.stop();
        const double cpu = prozessZeit() - cpu0;
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / (double(wand.elapsed()) / 1000.0);
        state.counters["polls"] = ticks;
        state.counters["failed"] = fehler;
    }
    KameraSchliessen(port);
}
BENCHMARK(BM_Polling31ms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    qputenv("LUNQAR_SETTINGS", dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    // The settings file is there, empty: a change goes only into one that is.
    QFile(dir.filePath(QStringLiteral("lunqar.ini"))).open(QIODevice::WriteOnly);
    qputenv("LUNQAR_PORTS", dir.filePath(QStringLiteral("ports.ini")).toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
