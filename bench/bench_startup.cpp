// Start-up to the main window shown and ready, offscreen, compared with a
// minimal Qt Widgets program (this executable itself, started with
// --minimal-window). Both are timed as whole processes: start, window shown,
// event loop turned once, exit. The machine is shared and its load drifts, so
// lunqar, the minimal program and the floor program (startup_floor.cpp) are
// started in turn, round by round, and the ratios are taken within each round
// (BM_StartupPaarweise): their medians are the figures to quote. Wall time is
// what a user waits; the processor time of each child (user + system, from
// wait4) moves less with the load. Target: lunqar within 1.15 times the
// minimal program. The largest resident size of each start (wait4) is printed
// beside them: lunqar idle against the minimal program.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVector>
#include "core/dictionary.h"
#include "core/profile.h"
#include "core/settings_store.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ctime>
#include <fcntl.h>
#include <vector>

extern char** environ;

namespace {

QString g_selbst;
QString g_settings;
double g_lunqarNs = 0;
double g_minimalNs = 0;

// With --print-max-rss it prints its largest resident size in KiB at the
// end (the memory benchmarks' comparison).
int minimalWindow(int argc, char** argv, bool rssDrucken)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.menuBar()->addMenu("&File");
    w.setWindowTitle("minimal");
    w.showMaximized();
    QTimer::singleShot(0, &w, &QWidget::close);
    const int status = app.exec();
    if (rssDrucken) {
        // The high-water mark of this program's own memory (VmHWM): the
        // resource usage's maximum would carry over the starting process's
        // size through the exec.
        long kib = 0;
        if (FILE* f = std::fopen("/proc/self/status", "r")) {
            char zeile[256];
            while (std::fgets(zeile, sizeof zeile, f))
                if (std::sscanf(zeile, "VmHWM: %ld", &kib) == 1)
                    break;
            std::fclose(f);
        }
        std::printf("%ld\n", kib);
    }
    return status;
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

// One whole run with its wall time and the child's own processor time; the
// environment is that of umgebung(), standard output and error go nowhere.
struct Lauf {
    bool ok = false;
    double wandMs = 0;
    double cpuMs = 0;
    double maxRssMiB = 0; // the largest resident size
};

Lauf gestoppt(const QString& programm, const QStringList& args)
{
    Lauf l;
    QList<QByteArray> teile{programm.toLocal8Bit()};
    for (const QString& a : args)
        teile << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& t : teile)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    QList<QByteArray> env;
    for (const QString& e : umgebung().toStringList())
        env << e.toLocal8Bit();
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    const int fehler = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (fehler != 0)
        return l;
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid)
        return l;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    l.wandMs = double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
    l.cpuMs = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3
              + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    l.maxRssMiB = double(ru.ru_maxrss) / 1024.0;
    l.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return l;
}

double median(QVector<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double lastDurchschnitt()
{
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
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

struct Paarweise {
    double wand = 0, cpu = 0, lunqarMs = 0, minimalMs = 0, lunqarCpuMs = 0, minimalCpuMs = 0, last = 0;
    double bodenWand = 0, bodenCpu = 0;
    double lunqarRss = 0, minimalRss = 0;
    int paare = 0;
} g_paar;

// Rounds of starts: lunqar, the minimal program and the floor program
// (startup_floor.cpp: the minimal program with lunqar's Qt modules and its
// dictionary) in turn, the order rotating every round; each round's ratios to
// the minimal program are kept, their medians are the figures.
void BM_StartupPaarweise(benchmark::State& state)
{
    const QString lunqar = QStringLiteral(LUNQAR_BIN_DIR "/lunqar");
    const QString boden = QStringLiteral(LUNQAR_BIN_DIR "/lunqar_startup_floor");
    const QStringList bodenArgs{QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db")};
    QVector<double> wand, cpu, lw, mw, lc, mc, bw, bc, lr, mr;
    const double lastVorher = lastDurchschnitt();
    for (auto _ : state) {
        Lauf l, m, b;
        const int drehung = int(wand.size() % 3);
        for (int i = 0; i < 3; ++i) {
            switch ((i + drehung) % 3) {
            case 0: l = gestoppt(lunqar, {}); break;
            case 1: m = gestoppt(g_selbst, {"--minimal-window"}); break;
            default: b = gestoppt(boden, bodenArgs); break;
            }
        }
        if (!l.ok || !m.ok || !b.ok) {
            state.SkipWithError("program did not end cleanly");
            return;
        }
        wand << l.wandMs / m.wandMs;
        cpu << (m.cpuMs > 0 ? l.cpuMs / m.cpuMs : 0);
        bw << b.wandMs / m.wandMs;
        bc << (m.cpuMs > 0 ? b.cpuMs / m.cpuMs : 0);
        lw << l.wandMs;
        mw << m.wandMs;
        lc << l.cpuMs;
        mc << m.cpuMs;
        lr << l.maxRssMiB;
        mr << m.maxRssMiB;
    }
    g_paar.wand = median(wand);
    g_paar.cpu = median(cpu);
    g_paar.lunqarMs = median(lw);
    g_paar.minimalMs = median(mw);
    g_paar.lunqarCpuMs = median(lc);
    g_paar.minimalCpuMs = median(mc);
    g_paar.bodenWand = median(bw);
    g_paar.bodenCpu = median(bc);
    g_paar.lunqarRss = median(lr);
    g_paar.minimalRss = median(mr);
    g_paar.last = (lastVorher + lastDurchschnitt()) / 2;
    g_paar.paare = int(wand.size());
    state.counters["ratio_wall"] = g_paar.wand;
    state.counters["ratio_cpu"] = g_paar.cpu;
    state.counters["floor_ratio_wall"] = g_paar.bodenWand;
    state.counters["floor_ratio_cpu"] = g_paar.bodenCpu;
    state.counters["lunqar_ms"] = g_paar.lunqarMs;
    state.counters["minimal_ms"] = g_paar.minimalMs;
    state.counters["load"] = g_paar.last;
    state.counters["lunqar_rss_MiB"] = g_paar.lunqarRss;
    state.counters["minimal_rss_MiB"] = g_paar.minimalRss;
}
BENCHMARK(BM_StartupPaarweise)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

// One settings read as every window does it: the file read and its bytes
// compared with those of the read before, whose parse is reused (bench_settings
// compares this with a read that parses, BM_EinstellungLesen*).
void BM_GetProfile(benchmark::State& state)
{
    qputenv("LUNQAR_SETTINGS", g_settings.toUtf8());
    lunqar::GetProfile("LunqarInfo", "NormInt_Laser", "0");
    for (auto _ : state)
        benchmark::DoNotOptimize(lunqar::GetProfile("LunqarInfo", "NormInt_Laser", "0"));
    if (lunqar::SettingsStore::letzteLesart() != lunqar::SettingsStore::Lesart::GleicherInhalt)
        state.SkipWithError("the parse is not reused");
}
BENCHMARK(BM_GetProfile)->Unit(benchmark::kMicrosecond);

// One dictionary lookup (a window's captions are some dozens of these): a
// text read before comes from memory; the first read of a number goes to the
// database (BM_DicTextErsterZugriff, the language set anew before each read).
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

void BM_DicTextErsterZugriff(benchmark::State& state)
{
    if (!lunqar::DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"))) {
        state.SkipWithError("dictionary missing");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        lunqar::DicSprache(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lunqar::DicText(602));
    }
    lunqar::DicSchliessen();
}
BENCHMARK(BM_DicTextErsterZugriff)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    bool minimal = false, rss = false;
    for (int i = 1; i < argc; ++i) {
        minimal = minimal || std::strcmp(argv[i], "--minimal-window") == 0;
        rss = rss || std::strcmp(argv[i], "--print-max-rss") == 0;
    }
    if (minimal)
        return minimalWindow(argc, argv, rss);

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
        std::printf("start-up, one after the other: lunqar %.1f ms, minimal Qt Widgets program %.1f ms, ratio %.2f\n",
                    g_lunqarNs / 1e6, g_minimalNs / 1e6, g_lunqarNs / g_minimalNs);
    if (g_paar.paare > 0)
        std::printf("start-up, %d rounds in turn (medians): lunqar %.1f ms, minimal %.1f ms; ratio %.2f wall, %.2f "
                    "processor (%.1f / %.1f ms); floor (Qt modules and dictionary) %.2f wall, %.2f processor; "
                    "load average %.1f (target <= 1.15); resident size when shown: lunqar %.1f MiB, minimal %.1f MiB\n",
                    g_paar.paare, g_paar.lunqarMs, g_paar.minimalMs, g_paar.wand, g_paar.cpu, g_paar.lunqarCpuMs,
                    g_paar.minimalCpuMs, g_paar.bodenWand, g_paar.bodenCpu, g_paar.last, g_paar.lunqarRss,
                    g_paar.minimalRss);
    return 0;
}
