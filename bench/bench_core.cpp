// Statistics over a full position series and the disk forms of the records.
#include "core/adapt_messung.h"
#include "core/formate.h"
#include "core/records_g.h"
#include "core/records_o.h"
#include "core/records_p.h"
#include "core/statistik.h"
#include "core/studentt.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace lunqar;

namespace {

// Builds 30000 values. Element 0 holds 29999, the number of elements after it. Every index
// divisible by 97 (97, 194, …) gets 32767.0. The rest get a small sine plus a step of 1e-4 * (i %
// 13), so index 13 adds 0.
std::vector<double> positionsReihe()
{
    std::vector<double> r(30000);
    r[0] = 29999;
    for (int i = 1; i <= 29999; ++i)
        r[static_cast<std::size_t>(i)] = (i % 97 == 0) ? 32767.0 : 0.01 * std::sin(i * 0.001) + 1e-4 * (i % 13);
    return r;
}

void BM_Mittelwert(benchmark::State& s)
{
    // The series is built once, outside the timed loop, so only Mittelwert is measured. Its ok
    // flag is written but never checked.
    const auto r = positionsReihe();
    bool ok;
    for (auto _ : s)
        benchmark::DoNotOptimize(Mittelwert(r, ok));
}
BENCHMARK(BM_Mittelwert);

void BM_Sigma(benchmark::State& s)
{
    const auto r = positionsReihe();
    bool ok;
    for (auto _ : s)
        benchmark::DoNotOptimize(Sigma(r, ok));
}
BENCHMARK(BM_Sigma);

void BM_MinMax(benchmark::State& s)
{
    const auto r = positionsReihe();
    bool ok;
    double mn, mx;
    for (auto _ : s) {
        // MinMax hands its results back only through mn and mx, so their sum is what keeps the
        // call from being optimised away.
        MinMax(r, mn, mx, ok);
        benchmark::DoNotOptimize(mn + mx);
    }
}
BENCHMARK(BM_MinMax);

void BM_Regression(benchmark::State& s)
{
    const auto y = positionsReihe();
    // x is simply the index 0..29999, so it pairs one-to-one with y, including y[0].
    std::vector<double> x(y.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<double>(i);
    double a, b;
    for (auto _ : s)
        benchmark::DoNotOptimize(Regression(x, y, a, b));
}
BENCHMARK(BM_Regression);

void BM_StudentT(benchmark::State& s)
{
    long k = 1;
    for (auto _ : s) {
        benchmark::DoNotOptimize(StudentT(k, 5));
        // Cycles k through 1..1000: 999 gives 1000, and 1000 % 1000 + 1 gives 1 again.
        k = k % 1000 + 1;
    }
}
BENCHMARK(BM_StudentT);

void BM_StudentTGross(benchmark::State& s)
{
    long k = 2000;
    for (auto _ : s) {
        benchmark::DoNotOptimize(StudentT(k, 1));
        // Cycles k through the 25 values 2000, 4000, …, 50000: 48000 gives 50000, and 50000 %
        // 50000 + 2000 returns to 2000.
        k = k % 50000 + 2000;
    }
}
BENCHMARK(BM_StudentTGross);

// R needs a default constructor, schreiben(), lesen(QByteArray) and a static DiskGroesse. The
// buffer d is written once before the loop so every read parses the same bytes.
template <class R>
void schreibenLesen(benchmark::State& s)
{
    R r;
    const QByteArray d = r.schreiben();
    for (auto _ : s) {
        benchmark::DoNotOptimize(r.schreiben());
        benchmark::DoNotOptimize(r.lesen(d));
    }
    // Each iteration writes one record and reads one, hence 2 * DiskGroesse bytes.
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * 2 * R::DiskGroesse);
}

void BM_DateiSatz_G(benchmark::State& s) { schreibenLesen<DateiSatz_G>(s); }
void BM_DateiSatz_P(benchmark::State& s) { schreibenLesen<DateiSatz_P>(s); }
void BM_MLSatz_P(benchmark::State& s) { schreibenLesen<MLSatz_P>(s); }
void BM_DateiSatz_O(benchmark::State& s) { schreibenLesen<DateiSatz_O>(s); }
BENCHMARK(BM_DateiSatz_G);
BENCHMARK(BM_DateiSatz_P);
BENCHMARK(BM_MLSatz_P);
BENCHMARK(BM_DateiSatz_O);

void BM_FormatUndStrToDbl(benchmark::State& s)
{
    double v = 0.0123;
    for (auto _ : s) {
        benchmark::DoNotOptimize(StrToDbl(Format(v, QStringLiteral("0.0000"))));
        // v grows by 0.001 per iteration so each Format call gets a different value; it is never
        // reset.
        v += 0.001;
    }
}
BENCHMARK(BM_FormatUndStrToDbl);

} // namespace

BENCHMARK_MAIN();

namespace {

// The 1001st reading of an adaptive point: the whole series is evaluated
// (sigma, Student t) and the point decided. Includes copying the point.
void BM_AdaptSchritt1001(benchmark::State& s)
{
    double jetzt = 0;
    // The clock lambda returns jetzt, which stays 0, so time never advances during the readings.
    AdaptMessung voll([&jetzt] { return jetzt; });
    AdaptVorgaben v;
    v.zeitMin = 99;
    v.zeitMax = 99;
    voll.start(v);
    // Feeds 1000 readings once; each iteration then copies this state, so every timed step is the
    // same 1001st one.
    for (int i = 1; i <= 1000; ++i)
        voll.schritt(0.001 * std::sin(i), 0.001 * std::cos(i));
    for (auto _ : s) {
        AdaptMessung m = voll;
        benchmark::DoNotOptimize(m.schritt(0.0005, -0.0005));
    }
}
BENCHMARK(BM_AdaptSchritt1001);

} // namespace

namespace {

// Circle fit of the multi-point centre determination with 18 points.
void BM_KreisApprox18(benchmark::State& s)
{
    std::vector<double> x(18), y(18);
    for (int i = 0; i < 18; ++i) {
        // 18 points at 20 degree steps (0 to 340) on a unit circle about (0.5, -0.2), nudged by up
        // to 2e-4 in x and 4e-4 in y.
        x[std::size_t(i)] = 0.5 + 1.0 * std::cos(i * 20.0 * 3.14159265358979 / 180) + 1e-4 * (i % 3);
        y[std::size_t(i)] = -0.2 + 1.0 * std::sin(i * 20.0 * 3.14159265358979 / 180) - 1e-4 * (i % 5);
    }
    for (auto _ : s) {
        // The outputs are reset each iteration so no result carries over.
        double xc = 0, yc = 0;
        int code = 0;
        KreisApprox(18, x, y, xc, yc, code);
        benchmark::DoNotOptimize(xc);
        benchmark::DoNotOptimize(yc);
    }
}
BENCHMARK(BM_KreisApprox18);

} // namespace
