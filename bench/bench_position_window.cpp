// The position window against the simulator: the processor time of an idle
// window polling every 31 ms, alone and as a ratio to a bare loop sending the
// same "T" through the same serial layer, both measured in this run.
#include "fenster_leerlauf.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/ui/form_position.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace lunqar;
using namespace lunqar::bench;
using lunqar::ui::FormPosition;

namespace {

std::unique_ptr<FormPosition> fensterOeffnen()
{
    app().records.PosKopf.DateiStand.DateiStatus = 0;
    auto f = std::make_unique<FormPosition>();
    f->show();
    wartenAuf([&] { return f->istOnline() && f->timer(QStringLiteral("tmrPolling"))->isActive(); });
    return f;
}

void BM_PositionLeerlauf(benchmark::State& state)
{
    auto sim = simStarten({});
    if (!sim) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    for (auto _ : state) {
        if (!leerlaufVergleichen(
                state, fensterOeffnen, [](FormPosition& f) { return f.verbindung().transaktionen(); },
                [](FormPosition& f) { return f.istOnline(); },
                [](FormPosition&) { app().records.PosKopf.DateiStand.Geaendert = 0; }))
            return;
    }
}
BENCHMARK(BM_PositionLeerlauf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    QTemporaryDir dir;
    programmEinrichten(dir);
    PutProfile(QStringLiteral("MessInfo_O"), QStringLiteral("Filter"), QStringLiteral("0"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
