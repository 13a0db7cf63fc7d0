// The straightness window against the simulator: the processor time of an
// idle window polling every 31 ms, and the time from a key press on the
// receiver to the stored point.
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"
#include "instruments/serial_port.h"
#include "straightness/ui/form_geradheit.h"

#include "simulator/sim_start.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

using namespace lunqar;
using lunqar::ui::FormGeradheit;

namespace {

// The simulator's receiver on COM1; --control lets the benchmark press keys.
std::unique_ptr<QProcess> simStarten(const QStringList& optionen)
{
    auto p = std::make_unique<QProcess>();
    QMap<QString, QString> pfade;
    if (!sim::starten(*p, QStringLiteral(LUNQAR_BIN_DIR "/lunqar-sim"),
                      QStringList{"--devices", "receiver", "--control"} + optionen, pfade))
        return nullptr;
    const QString empfaenger = pfade.value(QStringLiteral("receiver"));
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1"), empfaenger);
    return p;
}

double prozessZeit()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void warten(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// An open window, online, polling.
std::unique_ptr<FormGeradheit> fensterOeffnen()
{
    app().records.GerKopf.DateiStand.DateiStatus = 0;
    auto f = std::make_unique<FormGeradheit>();
    f->show();
    QElapsedTimer uhr;
    uhr.start();
    while (!f->eingerichtet() && uhr.elapsed() < 5000)
        warten(10);
    return f;
}

// The window idles for 10 s, polling the receiver; processor time of this
// process (the window's side) as a share of one core.
void BM_FensterLeerlauf(benchmark::State& state)
{
    auto sim = simStarten({});
    auto f = sim ? fensterOeffnen() : nullptr;
    if (!f || !f->istOnline()) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    for (auto _ : state) {
        const int t0 = f->transaktionen();
        const double cpu0 = prozessZeit();
        QElapsedTimer wand;
        wand.start();
        warten(10000);
        const double cpu = prozessZeit() - cpu0;
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / (double(wand.elapsed()) / 1000.0);
        state.counters["polls"] = f->transaktionen() - t0;
    }
}
BENCHMARK(BM_FensterLeerlauf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The price of the window around its polling: the processor time of the
// idle window as a ratio to a bare loop that sends the same "T" every 31 ms
// through the same serial layer (poll timer stopped around each transaction
// and started again after it, as the window does), both measured here, one
// after the other, for 10 s each.
void BM_LeerlaufGegenNacktenPoll(benchmark::State& state)
{
    auto sim = simStarten({});
    if (!sim) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    for (auto _ : state) {
        double nackt = 0;
        int nacktePolls = 0;
        {
            SerialPortControl port;
            EmpfaengerAntwort& r = instrumente().KameraKanal;
            if (!KameraOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), r)) {
                state.SkipWithError("receiver port not opened");
                return;
            }
            QTimer poll;
            poll.setInterval(31);
            poll.setTimerType(Qt::PreciseTimer);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                poll.stop();
                KameraBefehl(port, QStringLiteral("00--T"), 0.5, r, -1);
                ++nacktePolls;
                poll.start();
            });
            poll.start();
            const double cpu0 = prozessZeit();
            QElapsedTimer wand;
            wand.start();
            warten(10000);
            nackt = (prozessZeit() - cpu0) / (double(wand.elapsed()) / 1000.0);
            poll.stop();
            KameraSchliessen(port);
        }
        auto f = fensterOeffnen();
        if (!f || !f->istOnline()) {
            state.SkipWithError("window not online");
            return;
        }
        const int t0 = f->transaktionen();
        const double cpu0 = prozessZeit();
        QElapsedTimer wand;
        wand.start();
        warten(10000);
        const double fenster = (prozessZeit() - cpu0) / (double(wand.elapsed()) / 1000.0);
        state.counters["bare_cpu_percent"] = 100.0 * nackt;
        state.counters["window_cpu_percent"] = 100.0 * fenster;
        state.counters["ratio_window_to_bare"] = nackt > 0 ? fenster / nackt : 0.0;
        state.counters["bare_polls"] = nacktePolls;
        state.counters["window_polls"] = f->transaktionen() - t0;
    }
}
BENCHMARK(BM_LeerlaufGegenNacktenPoll)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A key M on the receiver until the reading is in the current MP: the wait for
// the next poll, the T reply that carries the key, and the M transaction.
void BM_TasteBisPunkt(benchmark::State& state)
{
    auto sim = simStarten({"--noise", "0", "--x", "0.1"});
    auto f = sim ? fensterOeffnen() : nullptr;
    if (!f || !f->istOnline()) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    FormGeradheit::pausen().nachMP = 0.0;
    int gemessen = 0;
    QObject::connect(f.get(), &FormGeradheit::punktGemessen, [&](int) { ++gemessen; });
    for (auto _ : state) {
        // Back to MP 1 so the line never runs out.
        app().records.GerKopf.MPBlock.AktMP = 1;
        const int vorher = gemessen;
        QElapsedTimer uhr;
        uhr.start();
        sim->write("key M\n");
        sim->waitForBytesWritten(1000);
        while (gemessen == vorher && uhr.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        state.SetIterationTime(double(uhr.nsecsElapsed()) * 1e-9);
        // Let the single measurement finish before the next key.
        while (f->tastenstatus() != QLatin1String("K") && uhr.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        warten(40);
    }
    state.counters["stored"] = gemessen;
}
BENCHMARK(BM_TasteBisPunkt)->Iterations(30)->Unit(benchmark::kMillisecond)->UseManualTime();

// An adaptive point against the simulator: the gap from each "j" reply to the
// next "J" command (the window's side of the reading tick: the step, the
// progress bar, the 15 ms timer), median over one point of about 100
// readings, from the simulator's own trace in ms.
void BM_AdaptJAbstand(benchmark::State& state)
{
    auto sim = simStarten({"--noise", "0.01", "--trace"});
    auto f = sim ? fensterOeffnen() : nullptr;
    if (!f || !f->istOnline()) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    FormGeradheit::pausen().nachMP = 0.0;
    AdaptParameter& ap = app().records.GerKopf.AdaptParameter;
    ap.AutoAdapt = -1;
    ap.MessZeitMin = 0;
    ap.MessZeitMax = 60;
    ap.X_Genauigkeit = ap.Y_Genauigkeit = 0.002;
    ap.Beta1 = 0;
    int gespeichert = 0;
    QObject::connect(f.get(), &FormGeradheit::punktGespeichert, [&](int) { ++gespeichert; });
    std::vector<double> abstaende;
    for (auto _ : state) {
        app().records.GerKopf.MPBlock.AktMP = 1;
        sim->readAllStandardOutput();
        const int vorher = gespeichert;
        QElapsedTimer uhr;
        uhr.start();
        sim->write("key M\n");
        sim->waitForBytesWritten(1000);
        while (gespeichert == vorher && uhr.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        warten(100);
        double antwort = -1;
        for (const QByteArray& z : sim->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> w = z.trimmed().split(' ');
            if (w.size() == 6 && w[0] == "receiver" && w[1] == "reply" && w[2] == "j")
                antwort = w[5].toDouble();
            else if (w.size() == 4 && w[0] == "receiver" && w[1] == "cmd" && w[2].endsWith("--J") && antwort >= 0) {
                abstaende.push_back(w[3].toDouble() - antwort);
                antwort = -1;
            }
        }
    }
    if (abstaende.empty()) {
        state.SkipWithError("no adaptive readings seen");
        return;
    }
    std::sort(abstaende.begin(), abstaende.end());
    state.counters["median_gap_ms"] = abstaende[abstaende.size() / 2];
    state.counters["max_gap_ms"] = abstaende.back();
    state.counters["gaps"] = double(abstaende.size());
    state.counters["stored"] = gespeichert;
}
BENCHMARK(BM_AdaptJAbstand)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    QTemporaryDir dir;
    qputenv("LUNQAR_SETTINGS", dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"));
    app().CrLf = QStringLiteral("\r\n");
    for (const auto& [k, v] : {std::pair{"PortNr", "1"}, {"BaudRate", "2"}, {"KameraID", "0"}, {"NormInt_Laser", "85"},
                               {"LaserPowerControl", "0"}, {"DistoON", "0"}})
        PutProfile(QStringLiteral("LunqarInfo"), QString::fromLatin1(k), QString::fromLatin1(v));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), dir.path());
    for (const auto& [k, v] : {std::pair{"AutoAdapt", "0"}, {"AnzMPs", "11"}, {"Filter", "0"}})
        PutProfile(QStringLiteral("MessInfo_G"), QString::fromLatin1(k), QString::fromLatin1(v));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
