// Printing protocols to PDF: the straightness protocol of 251 MPs with both
// diagrams and both tables (eight pages) and the statistics protocol of 21
// files of 251 MPs (diagram page and eight table pages), each written to a
// real PDF file through the program's output.
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "printing/g_protokoll.h"
#include "printing/gs_protokoll.h"
#include "printing/ui/druck_ausgabe.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

using namespace lunqar;

namespace {

void kopfSetzen(MessKopf_G& k, int n)
{
    k.MPBlock.AnzMPs = static_cast<Integer>(n);
    k.MPBlock.MPAbstand = 20;
    k.MPBlock.Distanz = 20.0 * (n - 1);
    for (int i = 1; i <= n; ++i)
        k.MPBlock.Z[static_cast<std::size_t>(i)] = (i - 1) * 20.0;
    k.MPBlock.ZOffset = LeerWert;
    k.NKStellen = 3;
    k.SFak = 2;
    k.Messart = 1;
    k.REF1 = 1;
    k.REF2 = static_cast<Integer>(n);
    k.AnzeigeSchalter_G = {-1, -1, -1, -1, -1, 0};
    k.DruckSchalter_G = {-1, -1, -1, -1};
    k.FirmaPfad.FirmaName = "Werkzeugbau Muster";
    k.DateiStand.Datum = "3.07 2026 / 09:05:07";
}

void achseSetzen(AchsDaten_G& a, int n, double phase)
{
    a.Werte[0] = n;
    for (int i = 1; i <= n; ++i)
        a.Werte[static_cast<std::size_t>(i)] = 0.004 * std::sin(i / 17.0 + phase) + 0.0001 * i;
    a.StatBlock_G.ToleranzBezug = 1;
    a.StatBlock_G.Gesamt = 0.02;
    a.StatBlock_G.WertPro = 0.01;
    a.StatBlock_G.ProEinheit = 100;
}

void BM_GeradheitsprotokollPdf(benchmark::State& state)
{
    SharedRecords& r = app().records;
    kopfSetzen(r.GerKopf, MaxMPs);
    achseSetzen(r.GerX, MaxMPs, 0);
    achseSetzen(r.GerY, MaxMPs, 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("g.pdf"));
    for (auto _ : state) {
        ui::DruckAusgabe ausgabe(nullptr, pdf);
        if (!g_ProtokollDrucken(ausgabe, QStringLiteral("LINE-A.G")))
            state.SkipWithError("print failed");
    }
    state.counters["KiB"] = QFileInfo(pdf).size() / 1024.0;
}
BENCHMARK(BM_GeradheitsprotokollPdf)->Unit(benchmark::kMillisecond);

void BM_StatistikprotokollPdf(benchmark::State& state)
{
    StatSatz satz;
    kopfSetzen(satz.Kopf, MaxMPs);
    QStringList dateien;
    satz.StatDateiAnz = MaxStatDateien;
    for (int f = 1; f <= MaxStatDateien; ++f) {
        achseSetzen(satz.StatAchsX[static_cast<std::size_t>(f)], MaxMPs, f * 0.3);
        achseSetzen(satz.StatAchsY[static_cast<std::size_t>(f)], MaxMPs, f * 0.2);
        gs_StatSpalteBerechnen(satz.StatAchsX[static_cast<std::size_t>(f)], satz.StatX, f, satz.Kopf, 0);
        gs_StatSpalteBerechnen(satz.StatAchsY[static_cast<std::size_t>(f)], satz.StatY, f, satz.Kopf, 0);
        dateien << QStringLiteral(" %1: LAUF%1.G").arg(f);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("gs.pdf"));
    for (auto _ : state) {
        ui::DruckAusgabe ausgabe(nullptr, pdf);
        if (!gs_ProtokollDrucken(ausgabe, satz, dateien))
            state.SkipWithError("print failed");
    }
    state.counters["KiB"] = QFileInfo(pdf).size() / 1024.0;
}
BENCHMARK(BM_StatistikprotokollPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR) + QStringLiteral("/lunqar.db"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
