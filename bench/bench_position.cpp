// Position series: appending 29,999 readings one by one, their statistics,
// and saving and loading the full series with its point file.
#include "core/dictionary.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace lunqar;

namespace {

// Fills the series with MaxPosPunkte readings, one o_AddMesspunkt call each, from the same
// formulas every time, so each call yields the same series. X repeats every 97 readings between
// -0.05 and 0.046. Y repeats every 89 readings between -0.08 and 0.096.
void volleReihe(SharedRecords& r)
{
    const PosArbeit a = posArbeit(r);
    // The readings are cleared first so that each timed iteration of BM_AppendFullSeries appends
    // the full series again from an empty start.
    o_MesswerteLoeschen(a);
    r.PosKopf.MessAblauf_O.Countdown = -1;
    for (int i = 1; i <= MaxPosPunkte; ++i) {
        r.PosX.Wert = 0.001 * (i % 97) - 0.05;
        r.PosY.Wert = 0.002 * (i % 89) - 0.08;
        // Every fifth reading has no Z: for 29,999 readings that is 5,999 LeerWert entries. The
        // others rise by 0.25 per reading, so reading 4 has a Z of 1.0.
        r.PosZ.Wert = i % 5 == 0 ? LeerWert : i * 0.25;
        // Each reading's time is 1/86400 after the one before it, starting just above 46000.
        o_AddMesspunkt(a, r.PosKopf.MessAblauf_O, 46000.0 + i / 86400.0);
    }
}

// Times the clear plus all 29,999 appends as one iteration. Items processed counts readings, so
// the report shows readings per second.
void BM_AppendFullSeries(benchmark::State& state)
{
    auto r = std::make_unique<SharedRecords>();
    for (auto _ : state) {
        volleReihe(*r);
        // Reading the X sum after each fill keeps the appends from being dropped as unused work.
        benchmark::DoNotOptimize(r->PosX.Summe);
    }
    state.SetItemsProcessed(state.iterations() * MaxPosPunkte);
}
BENCHMARK(BM_AppendFullSeries)->Unit(benchmark::kMillisecond);

// The series is built once outside the timing, so only the statistics are measured.
void BM_StatisticsFullSeries(benchmark::State& state)
{
    auto r = std::make_unique<SharedRecords>();
    volleReihe(*r);
    // If point i sits at index i, as index 0 holds the count elsewhere, this takes reading 100 as
    // the X reference: 0.001 * (100 % 97) - 0.05 = -0.047.
    r->PosX.Referenz = r->PosPunkteX[100];
    const PosArbeit a = posArbeit(*r);
    for (auto _ : state) {
        o_StatistikXY(a);
        bool ok = false;
        double bx = 0, by = 0;
        // Both ranges take the point count from the header, so they cover every stored reading.
        // The results land in bx and by.
        o_BereichBerechnen(r->PosX, r->PosPunkteX, o_PunktAnzahl(r->PosKopf.MessAblauf_O), bx);
        o_BereichBerechnen(r->PosY, r->PosPunkteY, o_PunktAnzahl(r->PosKopf.MessAblauf_O), by);
        // The mean, sigma and both ranges are summed into one observed value so that none of the
        // calls can be skipped. The ok flags are not checked.
        benchmark::DoNotOptimize(o_Mittelwert(a, r->PosX, ok) + o_Sigma(a, r->PosY, ok) + bx + by);
    }
}
BENCHMARK(BM_StatisticsFullSeries)->Unit(benchmark::kMicrosecond);

// Every iteration writes the same path, so each save overwrites the previous file. The temporary
// directory and file go away when the function returns.
void BM_SaveFullSeries(benchmark::State& state)
{
    QTemporaryDir ordner;
    auto r = std::make_unique<SharedRecords>();
    volleReihe(*r);
    for (auto _ : state) {
        QString pfad = ordner.filePath(QStringLiteral("bench.O"));
        if (!o_DateiSpeichern(pfad, posArbeit(*r), false))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveFullSeries)->Unit(benchmark::kMillisecond);

// The file is written once before the timing. Each iteration then loads it back into the same
// records, and only LadeBefund::Geladen counts as success.
void BM_LoadFullSeries(benchmark::State& state)
{
    QTemporaryDir ordner;
    auto r = std::make_unique<SharedRecords>();
    volleReihe(*r);
    QString pfad = ordner.filePath(QStringLiteral("bench.O"));
    o_DateiSpeichern(pfad, posArbeit(*r), false);
    for (auto _ : state) {
        if (o_DateiLaden(pfad, posArbeit(*r)) != LadeBefund::Geladen)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadFullSeries)->Unit(benchmark::kMillisecond);

// The text export of 29,999 points (target 30 ms): the text, and the text
// written to its file as saving a position file does it.
void BM_TextExportFullSeries(benchmark::State& state)
{
    auto r = std::make_unique<SharedRecords>();
    volleReihe(*r);
    // The text is built in memory only. DoNotOptimize keeps the returned text from being
    // discarded.
    for (auto _ : state)
        benchmark::DoNotOptimize(o_AsciiText(posArbeit(*r)));
}
BENCHMARK(BM_TextExportFullSeries)->Unit(benchmark::kMillisecond);

void BM_TextExportDatei(benchmark::State& state)
{
    QTemporaryDir ordner;
    auto r = std::make_unique<SharedRecords>();
    volleReihe(*r);
    const QString pfad = ordner.filePath(QStringLiteral("bench.O$"));
    for (auto _ : state)
        if (!o_AsciiDateiSpeichern(pfad, posArbeit(*r)))
            state.SkipWithError("export failed");
    // The file size after the loop is the size of the last export.
    state.counters["bytes"] = double(QFileInfo(pfad).size());
}
BENCHMARK(BM_TextExportDatei)->Unit(benchmark::kMillisecond);

} // namespace

// The Qt application object is created before any benchmark runs.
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
