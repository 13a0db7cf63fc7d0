// The environment analysis: the curves and the slider for the largest series
// (29,999 readings), the window's refresh after one run reading at 29,999
// readings (with the resident size), and the live three-axis display and the
// analysis window idling against the simulator.
#include "fenster_leerlauf.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/position_reihe.h"
#include "position/position_zyklus.h"
#include "position/umgebung_analyse.h"
#include "position/ui/form_umgebungs_analyse.h"
#include "position/ui/form_xyz_num.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace lunqar;
using namespace lunqar::bench;

namespace {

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
    wartenAuf([&] { return f->eingerichtet(); });
    SharedRecords& r = app().records;
    const PosArbeit arbeit = posArbeit(r);
    o_MesswerteLoeschen(arbeit);
    for (int i = 1; i < MaxPosPunkte; ++i)
        o_MesswertAnhaengen(arbeit, {0.001 * (i % 7), -0.001 * (i % 5), LeerWert}, 46000.0 + i / 86400.0);
    f->diagrammNeuZeichnen();
    f->aktualisieren(-1);
    for (auto _ : state) {
        // Back to 29,998 so the next reading is the 29,999th.
        MessAblauf_O& a = r.PosKopf.MessAblauf_O;
        a.AnzPunkte = MaxPosPunkte - 1;
        QElapsedTimer t;
        t.start();
        o_MesswertAnhaengen(arbeit, {0.003, -0.002, LeerWert}, 46001.0);
        f->aktualisieren(-1);
        state.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
    }
    state.counters["points"] = r.PosKopf.MessAblauf_O.AnzPunkte;
    // The resident size with the window showing the full series.
    speicherZaehlen(state);
}
BENCHMARK(BM_AnalyseRefreshVolleReihe)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The live display idles, polling the receiver every 31 ms: processor time
// of this process as a share of one core, beside the bare loop of the same
// polls, in turns (fenster_leerlauf.h).
void BM_LiveAnzeigeLeerlauf(benchmark::State& state)
{
    auto sim = simStarten({});
    if (!sim) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    auto oeffnen = [] {
        app().records.PosKopf.DateiStand.DateiStatus = 0;
        auto f = std::make_unique<ui::FormXyzNum>();
        f->resize(1280, 1000);
        f->show();
        wartenAuf([&] { return f->eingerichtet() && f->verbindung().istOnline(); });
        return f;
    };
    for (auto _ : state) {
        if (!leerlaufVergleichen(
                state, oeffnen, [](ui::FormXyzNum& f) { return f.verbindung().transaktionen(); },
                [](ui::FormXyzNum& f) { return f.verbindung().istOnline(); }, [](ui::FormXyzNum&) {}))
            return;
    }
}
BENCHMARK(BM_LiveAnzeigeLeerlauf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The environment analysis idles, polling between its runs, beside the bare
// loop in turns; its series empty.
void BM_AnalyseLeerlauf(benchmark::State& state)
{
    auto sim = simStarten({});
    if (!sim) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    auto oeffnen = [] {
        app().records.PosKopf.DateiStand.DateiStatus = 0;
        o_MesswerteLoeschen(posArbeit(app().records));
        auto f = std::make_unique<ui::FormUmgebungsAnalyse>();
        f->resize(1280, 1000);
        f->show();
        wartenAuf([&] { return f->eingerichtet() && f->istOnline() && f->verbindung().transaktionen() > 2; });
        return f;
    };
    for (auto _ : state) {
        if (!leerlaufVergleichen(
                state, oeffnen, [](ui::FormUmgebungsAnalyse& f) { return f.verbindung().transaktionen(); },
                [](ui::FormUmgebungsAnalyse& f) { return f.istOnline(); },
                [](ui::FormUmgebungsAnalyse&) { app().records.PosKopf.DateiStand.Geaendert = 0; }))
            return;
    }
}
BENCHMARK(BM_AnalyseLeerlauf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    QTemporaryDir dir;
    programmEinrichten(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
