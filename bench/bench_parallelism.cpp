// Parallelism and squareness: evaluation of a full line of 251 MPs, and
// saving and loading a measurement of 26 lines with its line file.
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/records_p.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/parallel_linien.h"
#include "core/app_state.h"
#include "parallelism/p_dokument.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace lunqar;

namespace {

MPBlock block(int n, double laenge)
{
    MPBlock b;
    b.AnzMPs = static_cast<Integer>(n);
    b.Distanz = laenge;
    b.MPAbstand = laenge / (n - 1);
    b.AktMP = 1;
    for (int i = 1; i <= n; ++i)
        b.Z[static_cast<std::size_t>(i)] = (i - 1) * b.MPAbstand;
    return b;
}

void linie(AchsDaten_P& achse, int n, double phase)
{
    achse.Werte[0] = n;
    for (int i = 1; i <= n; ++i)
        achse.Werte[static_cast<std::size_t>(i)] = 0.01 * std::sin(i * 0.1 + phase) + i * 1e-5;
}

// One axis of a 251-MP line: deviations and range, relative (squareness with
// a prism error) and by its own least-squares line, plus the local deviation.
void BM_Auswertung251(benchmark::State& state)
{
    MessKopf_P kopf;
    kopf.MPBlock = block(251, 5000.0);
    kopf.LinienKopf_P = {1, 251, 0, 1, 2, {}};
    kopf.WinkelDaten_P.Sollwinkel = 90.0;
    kopf.WinkelDaten_P.PentaFehler = 3.6 / 3600.0;
    kopf.WinkelDaten_P.MessEbene = "X";
    kopf.WinkelDaten_P.WinkelRichtung = "CW";
    kopf.Auswertung = 1;
    AchsDaten_P x;
    linie(x, 251, 0.0);
    x.Regression_P = {1e-5, 0.0, -1};
    x.StatBlock_P.TolWerte_P.ProEinheit = 500.0;
    const bool relativ = state.range(0) != 0;
    kopf.AnzeigeSchalter_P.GerOderPar = relativ ? 0 : -1;
    AbwFeld abw{};
    for (auto _ : state) {
        double s = 0, c = 0, r = 0;
        Integer ok = 0, fertig = 0;
        p_AbweichungBerechnen(kopf, x, abw, s, c, ok, QStringLiteral("X"), 3, 0);
        p_BereichBerechnen(kopf, x, r, QStringLiteral("X"), 3, 0);
        p_TeilstreckeAuswerten(abw, kopf.MPBlock.MPAbstand, x.StatBlock_P, fertig);
        benchmark::DoNotOptimize(abw);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(relativ ? "against the reference line" : "own least-squares line");
}
BENCHMARK(BM_Auswertung251)->Arg(0)->Arg(1);

struct Messung26 {
    QTemporaryDir ordner;
    MessKopf_P kopf;
    AchsDaten_P x, y;
    DateiSatz_P datei;
    MLSatz_P ml;
    ParArbeit a;
    Messung26()
    {
        a = {&kopf, &x, &y, &datei, &ml, QDir(ordner.path()).filePath("LUNQAR.TMP"), 2, 0};
        qputenv("LUNQAR_SETTINGS", QDir(ordner.path()).filePath("lunqar.ini").toLocal8Bit());
        datei.MPBasis = block(251, 5000.0);
        datei.MPMess = block(251, 5000.0);
        p_GetML(a, 1);
        for (int n = 1; n <= 26; ++n) {
            linie(x, 251, n);
            linie(y, 251, -n);
            p_SetML(a, n == 26 ? 25 : n + 1);
        }
    }
};

void BM_Speichern26(benchmark::State& state)
{
    Messung26 m;
    ScopedMessages msg;
    QString pfad = QDir(m.ordner.path()).filePath("bench.P");
    for (auto _ : state) {
        if (p_DateiSpeichern(m.a, pfad) != -1)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Speichern26)->Unit(benchmark::kMillisecond);

void BM_Laden26(benchmark::State& state)
{
    Messung26 m;
    ScopedMessages msg;
    QString pfad = QDir(m.ordner.path()).filePath("bench.P");
    p_DateiSpeichern(m.a, pfad);
    for (auto _ : state) {
        if (p_DateiLaden(m.a, pfad) != -1)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_Laden26)->Unit(benchmark::kMillisecond);

// MLR and MLL in a measurement whose 26 lines of 251 MPs are all stored: the
// current line stored, the next one read back, the reference fits, the
// line's controls. The window's redraw comes on top (the diagram benches).
void BM_MLR26(benchmark::State& state)
{
    QTemporaryDir ordner;
    qputenv("LUNQAR_SETTINGS", QDir(ordner.path()).filePath("lunqar.ini").toLocal8Bit());
    qputenv("LUNQAR_LINE_STORE", QDir(ordner.path()).filePath("LUNQAR.TMP").toLocal8Bit());
    ScopedMessages msg;
    resetAppState();
    app().AktMessArt = MessArt::Parallelitaet;
    ParArbeit a = parArbeit();
    p_NeuesDokument(a);
    a.datei->MPBasis = block(251, 5000.0);
    a.datei->MPMess = block(251, 5000.0);
    p_GetML(a, 1);
    ui::PLinien linien({});
    for (int n = 1; n <= 26; ++n) {
        linie(*a.x, 251, n);
        linie(*a.y, 251, -n);
        if (n < 26)
            linien.updateML(+1);
    }
    linien.updateML(-1);   // line 25 current, 26 lines stored
    int schritt = +1;
    for (auto _ : state) {
        if (!linien.updateML(schritt))
            state.SkipWithError("line change refused");
        schritt = -schritt;
    }
    state.SetLabel("alternating MLR and MLL between lines 25 and 26");
    p_SpeicherLoeschen(a);
}
BENCHMARK(BM_MLR26)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
