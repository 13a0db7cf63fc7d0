#pragma once
// The resident size of a benchmark's process beside a minimal Qt Widgets
// program's, printed as counters: what the program holds with a window and
// its data, against what any Qt Widgets program holds.
#include <QProcess>
#include <QProcessEnvironment>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

namespace lunqar::bench {

// Resident size of this process in MiB.
inline double residentMiB()
{
    long seiten = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &seiten, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The largest resident size of the minimal Qt Widgets program (a main window
// with one menu, shown offscreen, as bench_startup starts it) in MiB.
inline double minimalProgrammMiB()
{
    static double mib = [] {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUNQAR_BIN_DIR "/bench_startup"), {QStringLiteral("--minimal-window"), QStringLiteral("--print-max-rss")});
        if (!p.waitForFinished(30000))
            return 0.0;
        return p.readAllStandardOutput().trimmed().toDouble() / 1024.0;
    }();
    return mib;
}

// The resident size beside the minimal program's, as counters.
inline void speicherZaehlen(benchmark::State& state)
{
    state.counters["rss_MiB"] = residentMiB();
    state.counters["minimal_qt_rss_MiB"] = minimalProgrammMiB();
}

} // namespace lunqar::bench
