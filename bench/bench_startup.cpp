// Start-up to the main window shown and ready, offscreen, compared with a
// minimal Qt Widgets program (this executable itself, started with
// --minimal-window). Both are timed as whole processes: start, window shown,
// event loop turned once, exit. Target: lunqar within twice the minimal program.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include "core/dictionary.h"
#include "core/profile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

QString g_selbst;
QString g_settings;
double g_lunqarNs = 0;
double g_minimalNs = 0;

int minimalWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.menuBar()->addMenu("&File");
    w.setWindowTitle("minimal");
    w.showMaximized();
    QTimer::singleShot(0, &w, &QWidget::close);
    return app.exec();
}

QProcessEnvironment umgebung()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUNQAR_SETTINGS", g_settings);
    env.insert("LUNQAR_SCRIPT_ANSWERS", "6");
    env.insert("LUNQAR_QUIT_WHEN_SHOWN", "1");
    return env;
}

bool laufen(const QString& programm, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(umgebung());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programm, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void zeitMessen(benchmark::State& state, const QString& programm, const QStringList& args, double& ablage)
{
    double summe = 0;
    int64_t n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!laufen(programm, args)) {
            state.SkipWithError("program did not end cleanly");
            return;
        }
        summe += double(t.nsecsElapsed());
        ++n;
    }
    if (n)
        ablage = summe / double(n);
}

void BM_StartupLunqar(benchmark::State& state)
{
    zeitMessen(state, QStringLiteral(LUNQAR_BIN_DIR "/lunqar"), {}, g_lunqarNs);
}
BENCHMARK(BM_StartupLunqar)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_StartupMinimalQtWidgets(benchmark::State& state)
{
    zeitMessen(state, g_selbst, {"--minimal-window"}, g_minimalNs);
}
BENCHMARK(BM_StartupMinimalQtWidgets)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// One settings read as every window does it: the file is read and parsed anew.
void BM_GetProfile(benchmark::State& state)
{
    qputenv("LUNQAR_SETTINGS", g_settings.toUtf8());
    for (auto _ : state)
        benchmark::DoNotOptimize(lunqar::GetProfile("LunqarInfo", "NormInt_Laser", "0"));
}
BENCHMARK(BM_GetProfile)->Unit(benchmark::kMicrosecond);

// One dictionary lookup (a window's captions are some dozens of these).
void BM_DicText(benchmark::State& state)
{
    if (!lunqar::DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"))) {
        state.SkipWithError("dictionary missing");
        return;
    }
    lunqar::DicSprache(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(lunqar::DicText(602));
    lunqar::DicSchliessen();
}
BENCHMARK(BM_DicText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--minimal-window") == 0)
            return minimalWindow(argc, argv);

    QCoreApplication app(argc, argv);
    g_selbst = QCoreApplication::applicationFilePath();
    QTemporaryDir dir;
    g_settings = dir.filePath("lunqar.ini");
    // One start writes the default tree, so every timed start finds a ready
    // tree and asks nothing.
    if (!laufen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar"), {})) {
        std::fprintf(stderr, "bench_startup: lunqar did not start\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_lunqarNs > 0 && g_minimalNs > 0)
        std::printf("start-up: lunqar %.1f ms, minimal Qt Widgets program %.1f ms, ratio %.2f (target <= 2.00)\n",
                    g_lunqarNs / 1e6, g_minimalNs / 1e6, g_lunqarNs / g_minimalNs);
    return 0;
}
