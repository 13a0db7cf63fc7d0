// The environment analysis: the curves and the slider for the largest series
// (29,999 readings), the window's refresh after one run reading at 29,999
// readings, and the live three-axis display idling against the simulator.
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/position_reihe.h"
#include "position/position_zyklus.h"
#include "position/umgebung_analyse.h"
#include "position/ui/form_umgebungs_analyse.h"
#include "position/ui/form_xyz_num.h"

#include "simulator/sim_start.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

using namespace lunqar;

namespace {

std::unique_ptr<QProcess> simStarten(const QStringList& optionen)
{
    auto p = std::make_unique<QProcess>();
    QMap<QString, QString> pfade;
    if (!sim::starten(*p, QStringLiteral(LUNQAR_BIN_DIR "/lunqar-sim"),
                      QStringList{"--devices", "receiver", "--control"} + optionen, pfade))
        return nullptr;
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1"), pfade.value(QStringLiteral("receiver")));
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

// Curves FX and FY for N = 29,999 readings, the slider's range and the
// values at its start position: what the end of a run computes.
void BM_KurvenUndSlider(benchmark::State& state)
{
    const int n = MaxPosPunkte;
    for (auto _ : state) {
        const UKurven k = u_KurvenBerechnen(n, 0.0012, 0.0009, 5);
        const USlider s = u_SliderBereich(n, 5.0);
        const UWerte w = u_SliderWerte(k, s.pos, 32.0, 0, 4);
        benchmark::DoNotOptimize(w.fxMm);
        benchmark::DoNotOptimize(k.fx.data());
    }
}
BENCHMARK(BM_KurvenUndSlider)->Unit(benchmark::kMillisecond);

// One run reading stored and the window refreshed, with 29,999 readings in
// the series (the scatter draws the previous and the new current point).
void BM_AnalyseRefreshVolleReihe(benchmark::State& state)
{
    auto sim = simStarten({});
    if (!sim) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    app().records.PosKopf.DateiStand.DateiStatus = 0;
    auto f = std::make_unique<ui::FormUmgebungsAnalyse>();
    f->resize(1280, 1000);
    f->show();
    QElapsedTimer uhr;
    uhr.start();
    while (!f->eingerichtet() && uhr.elapsed() < 5000)
        warten(10);
    SharedRecords& r = app().records;
    o_MesswerteLoeschen(r);
    for (int i = 1; i < MaxPosPunkte; ++i)
        o_MesswertAnhaengen(r, {0.001 * (i % 7), -0.001 * (i % 5), LeerWert}, 46000.0 + i / 86400.0);
    f->diagrammNeuZeichnen();
    f->aktualisieren(-1);
    for (auto _ : state) {
        // Back to 29,998 so the next reading is the 29,999th.
        MessAblauf_O& a = r.PosKopf.MessAblauf_O;
        a.AnzPunkte = MaxPosPunkte - 1;
        QElapsedTimer t;
        t.start();
        o_MesswertAnhaengen(r, {0.003, -0.002, LeerWert}, 46001.0);
        f->aktualisieren(-1);
        state.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
    }
    state.counters["points"] = r.PosKopf.MessAblauf_O.AnzPunkte;
}
BENCHMARK(BM_AnalyseRefreshVolleReihe)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The live display idles for 10 s, polling the receiver every 31 ms:
// processor time of this process as a share of one core.
void BM_LiveAnzeigeLeerlauf(benchmark::State& state)
{
    auto sim = simStarten({});
    if (!sim) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    app().records.PosKopf.DateiStand.DateiStatus = 0;
    auto f = std::make_unique<ui::FormXyzNum>();
    f->resize(1280, 1000);
    f->show();
    QElapsedTimer uhr;
    uhr.start();
    while (!f->eingerichtet() && uhr.elapsed() < 5000)
        warten(10);
    if (!f->verbindung().istOnline()) {
        state.SkipWithError("live display not online");
        return;
    }
    for (auto _ : state) {
        const int t0 = f->verbindung().transaktionen();
        const double cpu0 = prozessZeit();
        QElapsedTimer wand;
        wand.start();
        warten(10000);
        const double cpu = prozessZeit() - cpu0;
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / (double(wand.elapsed()) / 1000.0);
        state.counters["polls"] = f->verbindung().transaktionen() - t0;
    }
}
BENCHMARK(BM_LiveAnzeigeLeerlauf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
