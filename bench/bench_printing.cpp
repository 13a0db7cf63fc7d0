// Printing protocols to PDF: the straightness protocol of 251 MPs with both
// diagrams and both tables (eight pages), the statistics protocol of 21
// files of 251 MPs (diagram page and eight table pages), all 26 lines of 251
// MPs of a squareness measurement with both diagrams and tables (208 pages),
// the position protocol of 29,999 points with the scatter and both tables
// (835 pages) and its scatter page alone, each written to a real PDF file
// through the program's output. s_pro_Seite is the time per printed page.
#include "core/app_state.h"
#include "core/binary_io.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "parallelism/p_linienspeicher.h"
#include "printing/g_protokoll.h"
#include "printing/gs_protokoll.h"
#include "printing/o_protokoll.h"
#include "printing/p_protokoll.h"
#include "printing/ui/druck_ausgabe.h"
#include "p_messung26.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

using namespace lunqar;

namespace {

// Lays out n MPs 20 apart. Z[i] is (i - 1) * 20 from index 1, and Distanz is the span: n = 251
// gives Distanz 5000 and Z[251] = 5000. REF1 and REF2 are the first and last MP.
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

// Werte[0] holds the count n, and Werte[1..n] hold a sine of amplitude 0.004 plus a slope of
// 0.0001 per MP. For example, i = 17 with phase 0 gives 0.004 * sin(1) + 0.0017, about 0.00507.
// The phase argument lets callers make the axes and files differ.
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

// The header and both axes are written into the shared app().records. The print call gets only the
// output and a file name.
void BM_GeradheitsprotokollPdf(benchmark::State& state)
{
    SharedRecords& r = app().records;
    kopfSetzen(r.GerKopf, MaxMPs);
    achseSetzen(r.GerX, MaxMPs, 0);
    achseSetzen(r.GerY, MaxMPs, 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("g.pdf"));
    for (auto _ : state) {
        // A new output object per iteration writes the same PDF path. The KiB counter after the
        // loop measures the last file.
        ui::DruckAusgabe ausgabe(nullptr, pdf);
        if (!g_ProtokollDrucken(ausgabe, QStringLiteral("LINE-A.G")))
            state.SkipWithError("print failed");
    }
    state.counters["KiB"] = QFileInfo(pdf).size() / 1024.0;
}
BENCHMARK(BM_GeradheitsprotokollPdf)->Unit(benchmark::kMillisecond);

// The statistics set is a local StatSatz holding MaxStatDateien files. Each file gets its own
// phase (f * 0.3 for X, f * 0.2 for Y). Its column f in StatX and StatY is computed from it before
// printing.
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
        // The number appears twice, so file 3 gives the line " 3: LAUF3.G".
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

// The 26 lines as a squareness measurement with every display and print
// switch on and tolerances on both axes.
struct Rechtwinklig : bench::Messung26 {
    // Sets the measurement type on the inherited record a, the angle data and switches on kopf,
    // and the same four tolerance values on both axes' two tolerance blocks.
    Rechtwinklig()
    {
        a.aktMessArt = 3;
        kopf.AnzeigeSchalter_P = {-1, 0, 0, -1, -1, -1, -1, -1};
        kopf.DruckSchalter_P = {-1, -1, -1, -1, -1};
        kopf.WinkelDaten_P.Sollwinkel = 90.0;
        kopf.WinkelDaten_P.PentaFehler = 0.001;
        kopf.WinkelDaten_P.MessEbene = QStringLiteral("X");
        kopf.WinkelDaten_P.WinkelRichtung = QStringLiteral("CW");
        kopf.NKStellen = 3;
        kopf.SFak = 2;
        kopf.Auswertung = 1;
        kopf.FirmaPfad.FirmaName = QStringLiteral("Werkzeugbau Muster");
        for (TolWerte_P* t : {&datei.X.TolML, &datei.Y.TolML, &datei.X.TolBasis, &datei.Y.TolBasis})
            *t = {0.05, 0.02, 0.01, 100};
    }
};

void BM_AlleLinienPdf(benchmark::State& state)
{
    Rechtwinklig m;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    for (auto _ : state) {
        ui::DruckAusgabe ausgabe(nullptr, pdf);
        if (!p_ProtokollDrucken(ausgabe, m.a, QStringLiteral("WINKEL.R")))
            state.SkipWithError("print failed");
    }
    state.counters["KiB"] = QFileInfo(pdf).size() / 1024.0;
    // The counter value 208 is 26 lines times 8 pages. kIsIterationInvariantRate multiplies it by
    // the iterations and divides by the elapsed time, and kInvert turns pages per second into
    // seconds per page. For example, 208 pages in 2.08 s give 0.01.
    state.counters["s_pro_Seite"] =
        benchmark::Counter(26 * 8, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AlleLinienPdf)->Unit(benchmark::kMillisecond);

// Writes the position series straight into the arrays, with the count at index 0 and points from
// index 1, rather than through appends. The tabellen argument switches the X and Y tables on (-1)
// or off (0).
void positionSetzen(bool tabellen)
{
    SharedRecords& r = app().records;
    MessKopf_O& k = r.PosKopf;
    k.MessAblauf_O.AnzPunkte = MaxPosPunkte;
    k.MessAblauf_O.AktPunkt = 100;
    k.NKStellen = 3;
    k.SFak = 2;
    k.AnzeigeSchalter_O.Gitter = -1;
    k.DruckSchalter_O.XYDiagramm = -1;
    k.DruckSchalter_O.XTabelle = tabellen ? -1 : 0;
    k.DruckSchalter_O.YTabelle = tabellen ? -1 : 0;
    k.FirmaPfad.FirmaName = QStringLiteral("Werkzeugbau Muster");
    // The times start at t0 and step by 1/86400 per point.
    const double t0 = datumZuOle(QDateTime(QDate(2026, 7, 3), QTime(9, 5, 7)));
    for (auto* v : {&r.PosPunkteX, &r.PosPunkteY, &r.PosPunkteZ, &r.PosZeit})
        (*v)[0] = MaxPosPunkte;
    for (int i = 1; i <= MaxPosPunkte; ++i) {
        // X swings by 0.01 and Y by 0.008. Z climbs by 0.01 per point from 1000, so Z[29999] =
        // 1299.99.
        r.PosPunkteX[static_cast<std::size_t>(i)] = 0.01 * std::sin(i * 0.37);
        r.PosPunkteY[static_cast<std::size_t>(i)] = 0.008 * std::cos(i * 0.53);
        r.PosPunkteZ[static_cast<std::size_t>(i)] = 1000 + i * 0.01;
        r.PosZeit[static_cast<std::size_t>(i)] = t0 + i / 86400.0;
    }
}

void BM_PositionsprotokollPdf(benchmark::State& state)
{
    positionSetzen(true);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("o.pdf"));
    // The page count is one scatter page plus the table pages for 29,999 points. It feeds
    // s_pro_Seite the same way as the line protocol.
    const int seiten = 1 + o_TabellenSeiten(MaxPosPunkte);
    for (auto _ : state) {
        ui::DruckAusgabe ausgabe(nullptr, pdf);
        if (!o_ProtokollDrucken(ausgabe, app().records, 0, QStringLiteral("SPINDEL.O")))
            state.SkipWithError("print failed");
    }
    state.counters["KiB"] = QFileInfo(pdf).size() / 1024.0;
    state.counters["s_pro_Seite"] =
        benchmark::Counter(seiten, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Only two iterations, as each one prints the whole protocol.
BENCHMARK(BM_PositionsprotokollPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same series with both tables switched off, so the printed protocol is the scatter page
// alone.
void BM_StreuSeitePdf(benchmark::State& state)
{
    positionSetzen(false);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("streu.pdf"));
    for (auto _ : state) {
        ui::DruckAusgabe ausgabe(nullptr, pdf);
        if (!o_ProtokollDrucken(ausgabe, app().records, 0, QStringLiteral("SPINDEL.O")))
            state.SkipWithError("print failed");
    }
    state.counters["KiB"] = QFileInfo(pdf).size() / 1024.0;
}
BENCHMARK(BM_StreuSeitePdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is used only when no platform was chosen, so a caller can still set another one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The dictionary is opened from the build directory before any protocol is printed.
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR) + QStringLiteral("/lunqar.db"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
