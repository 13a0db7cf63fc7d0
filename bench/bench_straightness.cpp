// Straightness: every evaluation kind over a full line of 251 MPs, the
// half-range and local straightness, a file save plus load, and the
// multi-segment mode's join and progress grid.
#include "core/dictionary.h"
#include "core/message_service.h"
#include "straightness/g_ascii.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_datei.h"
#include "straightness/g_qvs.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace lunqar;

namespace {

// One line as the evaluations take it: the X and Y readings and the header whose MP block, Messart
// and reference points they read.
struct Linie {
    AchsDaten_G x, y;
    MessKopf_G kopf;
};

// Fills all MaxMPs points with smooth sine and cosine shapes, spacing them 20 apart from Z = 0;
// for 251 MPs, Distanz comes to 20 × 250 = 5000. Only the X axis gets a ProEinheit.
Linie volleLinie(int messart)
{
    Linie l;
    const int n = MaxMPs;
    // Element 0 of each Werte array holds the count of readings, and the readings start at index
    // 1.
    l.x.Werte[0] = l.y.Werte[0] = n;
    for (int i = 1; i <= n; ++i) {
        l.x.Werte[i] = 0.01 * std::sin(i * 0.1) + 0.00002 * i;
        l.y.Werte[i] = 0.005 * std::cos(i * 0.07);
        l.kopf.MPBlock.Z[i] = 20.0 * (i - 1);
    }
    l.kopf.MPBlock.AnzMPs = n;
    l.kopf.MPBlock.MPAbstand = 20.0;
    l.kopf.MPBlock.Distanz = 20.0 * (n - 1);
    l.kopf.Messart = static_cast<Integer>(messart);
    // The references are the first and last MP, so any evaluation that uses them spans the whole
    // line.
    l.kopf.REF1 = 1;
    l.kopf.REF2 = n;
    l.x.StatBlock_G.ProEinheit = 1000.0;
    return l;
}

void Abweichung(benchmark::State& state)
{
    // DenseRange(0, 4) registers one run for each Messart from 0 to 4. The same number picks the
    // evaluation and is stored in the header.
    const int art = static_cast<int>(state.range(0));
    Linie l = volleLinie(art);
    // The result field is reused across iterations, and DoNotOptimize keeps the compiler from
    // dropping the call.
    MPFeld d;
    for (auto _ : state) {
        g_AbweichungBerechnen(art, l.x, d, l.kopf, 0);
        benchmark::DoNotOptimize(d);
    }
    state.SetLabel(QStringLiteral("Messart %1, 251 MPs").arg(art).toStdString());
}
BENCHMARK(Abweichung)->DenseRange(0, 4);

void Bereich(benchmark::State& state)
{
    const int art = static_cast<int>(state.range(0));
    Linie l = volleLinie(art);
    double r = 0;
    for (auto _ : state) {
        g_BereichBerechnen(l.kopf, l.x, r, 0);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(Bereich)->DenseRange(0, 4);

void LokaleGeradheit(benchmark::State& state)
{
    Linie l = volleLinie(1);
    // The argument (100, 1000 or 4000) becomes ProEinheit. The deviations are computed once before
    // the loop, so only the partial-section evaluation is timed.
    l.x.StatBlock_G.ProEinheit = static_cast<double>(state.range(0));
    MPFeld d;
    g_AbweichungBerechnen(1, l.x, d, l.kopf, 0);
    Integer ok = 0;
    for (auto _ : state) {
        g_TeilstreckeAuswerten(d, 20.0, l.x.StatBlock_G, ok);
        benchmark::DoNotOptimize(l.x.StatBlock_G.LokalMax);
    }
}
BENCHMARK(LokaleGeradheit)->Arg(100)->Arg(1000)->Arg(4000);

void DateiSpeichernUndLaden(benchmark::State& state)
{
    ScopedMessages msg;
    QTemporaryDir dir;
    Linie l = volleLinie(1);
    DateiSatz_G datei, gelesen;
    // A separate header receives the loaded file, so loading never overwrites the source header
    // that the next save reads.
    MessKopf_G live;
    const bool text = state.range(0) != 0;
    for (auto _ : state) {
        QString pfad = dir.filePath("BENCH.G");
        // The same path is overwritten each iteration. The run fails if the save fails or if the
        // load returns anything but Geladen.
        if (!g_DateiSpeichern(GerArbeit{&l.kopf, &l.x, &l.y, nullptr, &datei, 0}, pfad, text) || g_DateiLaden(GerArbeit{.kopf = &live, .datei = &gelesen}, pfad) != LadeBefund::Geladen)
            state.SkipWithError("save or load failed");
    }
    state.SetLabel(text ? "with text export" : "record only");
}
BENCHMARK(DateiSpeichernUndLaden)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void TextExport(benchmark::State& state)
{
    Linie l = volleLinie(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(g_AsciiText(l.x, l.y, l.kopf, 0));
}
BENCHMARK(TextExport)->Unit(benchmark::kMicrosecond);

// Joining 16 segments into the longest line the bounds allow (26 MPs each,
// 11 shared: 251 MPs), both axes. Target: 0.1 ms.
void QvsVerbinden(benchmark::State& state)
{
    // 16 segments of 26 MPs with 11 shared between neighbours give 16 × 26 − 15 × 11 = 251 MPs.
    // The values depend only on the column, so shared points agree apart from each segment's own
    // offset of 0.1·k or −0.05·k.
    const int S = 16, n = 26, o = 11;
    QvsMatrix x{}, y{};
    for (int k = 1; k <= S; ++k)
        for (int j = 1; j <= n; ++j) {
            const int c = g_QVSSpalte(k, j, n, o);
            x[k][c] = 0.01 * std::sin(c * 0.1) + 0.1 * k;
            y[k][c] = 0.02 * std::cos(c * 0.05) - 0.05 * k;
        }
    AchsDaten_G rx, ry;
    for (auto _ : state) {
        QvsMatrix mx = x, my = y;   // the join writes row 1
        // Y is joined first. If it is refused, the || stops and X is not joined in that iteration.
        if (!g_QVSSegmenteVerbinden(my, S, o, n, ry) || !g_QVSSegmenteVerbinden(mx, S, o, n, rx))
            state.SkipWithError("join refused");
        benchmark::DoNotOptimize(rx.Werte[251]);
    }
    state.SetLabel("16 x 26 MPs, 11 shared, N = 251, X and Y (matrix copies included)");
}
BENCHMARK(QvsVerbinden)->Unit(benchmark::kMicrosecond);

// The largest grid the bounds allow: 16 segments of 251 MPs on a line of
// 251 (4284 boxes). Target: 100 ms.
void QvsGitterAufbau(benchmark::State& state)
{
    QvsFortschritt g;
    for (auto _ : state) {
        // The grid is rebuilt in every iteration, so each timing covers the full construction.
        g.aufbauen(16, 251, 251, 251);
        benchmark::DoNotOptimize(g.anzahl());
    }
    state.SetLabel(QString::number(g.anzahl()).toStdString() + " boxes");
}
BENCHMARK(QvsGitterAufbau)->Unit(benchmark::kMicrosecond);

// One marking in a built grid (16 segments of 7 MPs, 1 shared: 97 MPs, all
// drawn), no rebuild. Target: 1 ms.
void QvsMarkieren(benchmark::State& state)
{
    QvsFortschritt g;
    // The grid is built once, outside the loop, so only the marking is timed.
    g.aufbauen(16, 7, 1, 97);
    int s = 1, m = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.markieren(s, m));
        // m runs from 1 to 7, then s moves on. s % 14 + 1 takes 14 back to 1, so the markings
        // cycle through segments 1 to 14.
        if (++m > 7) {
            m = 1;
            s = s % 14 + 1;
        }
    }
}
BENCHMARK(QvsMarkieren)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The text export is written only with its labels from the dictionary.
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
