// The parallelism window against the simulator: the processor time of an idle
// window polling every 31 ms, as a ratio to a bare loop sending the same "T"
// through the same serial layer, both measured in this run.
#include "fenster_leerlauf.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "instruments/ui/instrument_verbindung.h"
#include "parallelism/ui/form_parallel.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace lunqar;
using namespace lunqar::bench;
using lunqar::ui::FormParallel;

namespace {

std::unique_ptr<FormParallel> fensterOeffnen()
{
    app().AktMessArt = MessArt::Parallelitaet;
    app().records.ParKopf.DateiStand.DateiStatus = 0;
    auto f = std::make_unique<FormParallel>(MessArt::Parallelitaet);
    f->show();
    wartenAuf([&] { return f->eingerichtet() && f->istOnline(); });
    return f;
}

void BM_ParallelLeerlauf(benchmark::State& state)
{
    auto sim = simStarten({});
    if (!sim) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    for (auto _ : state) {
        if (!leerlaufVergleichen(
                state, fensterOeffnen, [](FormParallel& f) { return f.verbindung().transaktionen(); },
                [](FormParallel& f) { return f.istOnline(); },
                [](FormParallel&) { app().records.ParKopf.DateiStand.Geaendert = 0; }))
            return;
    }
}
BENCHMARK(BM_ParallelLeerlauf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    QTemporaryDir dir;
    programmEinrichten(dir);
    qputenv("LUNQAR_LINE_STORE", dir.filePath(QStringLiteral("LUNQAR.TMP")).toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
