// The position scatter at 1280 x 1024: a full redraw of 29,999 points and the
// refresh after one more reading (ranges, panel texts, two circles).
#include "position/position_anzeige.h"
#include "position/position_reihe.h"
#include "position/position_zyklus.h"
#include "position/ui/streu_diagramm.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace lunqar;
using lunqar::ui::StreuAnsicht;
using lunqar::ui::StreuDiagramm;
using lunqar::ui::StreuPunkte;

namespace {

// Appends n readings through o_MesswertAnhaengen, with the same X and Y cycles as the position
// bench and no Z. Each time is 1/86400 after the last.
void volleReihe(SharedRecords& r, int n)
{
    const PosArbeit a = posArbeit(r);
    o_MesswerteLoeschen(a);
    r.PosKopf.MessAblauf_O.Countdown = -1;
    for (int i = 1; i <= n; ++i)
        o_MesswertAnhaengen(a, {0.001 * (i % 97) - 0.05, 0.002 * (i % 89) - 0.08, LeerWert}, 46000.0 + i / 86400.0);
}

// Builds the scatter view from the ranges of the series: each axis's half span, grid and label,
// then true.
StreuAnsicht ansicht(SharedRecords& r)
{
    const OBereiche b = o_Bereiche(posArbeit(r, 0));
    return {b.x.halb, b.y.halb, b.x.gitter, b.y.gitter, b.x.label, b.y.label, true};
}

// The points hold pointers into the record's arrays, not copies. A drawing therefore sees the
// arrays as they are at that moment, and the view must not outlive r.
StreuPunkte punkte(const SharedRecords& r)
{
    StreuPunkte p;
    p.x = r.PosPunkteX.data();
    p.y = r.PosPunkteY.data();
    p.anzahl = r.PosKopf.MessAblauf_O.AnzPunkte;
    p.aktuell = r.PosKopf.MessAblauf_O.AktPunkt;
    p.vorher = r.PosKopf.MessAblauf_O.VorPunkt;
    p.alle = true;
    return p;
}

// The view is computed once outside the loop. Each iteration redraws all 29,999 points with the
// third argument true.
void BM_ScatterFullRedraw29999(benchmark::State& state)
{
    auto r = std::make_unique<SharedRecords>();
    volleReihe(*r, MaxPosPunkte);
    StreuDiagramm d;
    d.resize(1280, 1024);
    const StreuAnsicht a = ansicht(*r);
    for (auto _ : state) {
        d.zeichnen(a, punkte(*r), true);
        // Reading the image bits keeps the drawing from being skipped.
        benchmark::DoNotOptimize(d.bild().constBits());
    }
}
BENCHMARK(BM_ScatterFullRedraw29999)->Unit(benchmark::kMillisecond);


void BM_RefreshAfterOneReadingAt29999(benchmark::State& state)
{
    auto r = std::make_unique<SharedRecords>();
    // 29,998 readings plus one fully drawn image, so the timed draws with false start from a
    // picture that is already drawn.
    volleReihe(*r, MaxPosPunkte - 1);
    StreuDiagramm d;
    d.resize(1280, 1024);
    d.zeichnen(ansicht(*r), punkte(*r), true);
    const PosArbeit arbeit = posArbeit(*r);
    for (auto _ : state) {
        // One more reading (taken off again outside the timing), then what
        // the window's refresh does: ranges, panel texts, two circles.
        o_MesswertAnhaengen(arbeit, {0.01, 0.02, LeerWert}, 46001.0);
        const StreuAnsicht a = ansicht(*r);
        const OPanelTexte t = o_PanelTexte(arbeit);
        d.zeichnen(a, punkte(*r), false);
        benchmark::DoNotOptimize(t.x.size());
        // The appended reading is undone outside the timing. The count goes back to 29,998, the
        // current point to 29,998, the previous one to 29,997, and index 0 of each array gets the
        // count. The next iteration therefore appends reading 29,999 again.
        state.PauseTiming();
        MessAblauf_O& lauf = r->PosKopf.MessAblauf_O;
        lauf.AnzPunkte = MaxPosPunkte - 1;
        lauf.AktPunkt = lauf.AnzPunkte;
        lauf.VorPunkt = lauf.AnzPunkte - 1;
        r->PosPunkteX[0] = r->PosPunkteY[0] = r->PosPunkteZ[0] = r->PosZeit[0] = lauf.AnzPunkte;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RefreshAfterOneReadingAt29999)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication exists, so the widgets can be created and drawn without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
