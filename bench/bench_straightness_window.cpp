// The straightness window against the simulator: the processor time of an
// idle window polling every 31 ms, the time from a key press on the
// receiver to the stored point, and the toolbar's measuring key against its
// menu shortcut Ctrl+M.
#include "fenster_leerlauf.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/wire_straightness.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

using namespace lunqar;
using namespace lunqar::bench;
using lunqar::ui::FormGeradheit;

namespace {

// An open window, online, polling.
std::unique_ptr<FormGeradheit> fensterOeffnen()
{
    app().records.GerKopf.DateiStand.DateiStatus = 0;
    auto f = std::make_unique<FormGeradheit>();
    f->show();
    wartenAuf([&] { return f->eingerichtet(); });
    return f;
}

// The window idles for 10 s, polling the receiver; processor time of this
// process (the window's side) as a share of one core.
void BM_FensterLeerlauf(benchmark::State& state)
{
    auto sim = simStarten({});
    auto f = sim ? fensterOeffnen() : nullptr;
    if (!f || !f->istOnline()) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    for (auto _ : state) {
        const Leerlauf l = leerlaufMessen(10000, [&] { return f->transaktionen(); });
        state.counters["cpu_percent_of_core"] = 100.0 * l.anteil;
        state.counters["polls"] = l.transaktionen;
    }
}
BENCHMARK(BM_FensterLeerlauf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The price of the window around its polling: the processor time of the
// idle window as a ratio to a bare loop that sends the same "T" every 31 ms
// through the same serial layer (poll timer stopped around each transaction
// and started again after it, as the window does), both measured here, one
// after the other, for 10 s each.
void BM_LeerlaufGegenNacktenPoll(benchmark::State& state)
{
    auto sim = simStarten({});
    if (!sim) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    for (auto _ : state) {
        if (!leerlaufVergleichen(
                state, fensterOeffnen, [](auto& f) { return f.transaktionen(); }, [](auto&) {}))
            return;
    }
}
BENCHMARK(BM_LeerlaufGegenNacktenPoll)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A key M on the receiver until the reading is in the current MP: the wait for
// the next poll, the T reply that carries the key, and the M transaction.
void BM_TasteBisPunkt(benchmark::State& state)
{
    auto sim = simStarten({"--noise", "0", "--x", "0.1"});
    auto f = sim ? fensterOeffnen() : nullptr;
    if (!f || !f->istOnline()) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    FormGeradheit::pausen().nachMP = 0.0;
    int gemessen = 0;
    QObject::connect(f.get(), &FormGeradheit::punktGemessen, [&](int) { ++gemessen; });
    for (auto _ : state) {
        // Back to MP 1 so the line never runs out.
        app().records.GerKopf.MPBlock.AktMP = 1;
        const int vorher = gemessen;
        QElapsedTimer uhr;
        uhr.start();
        sim->write("key M\n");
        sim->waitForBytesWritten(1000);
        while (gemessen == vorher && uhr.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        state.SetIterationTime(double(uhr.nsecsElapsed()) * 1e-9);
        // Let the single measurement finish before the next key.
        while (f->tastenstatus() != QLatin1String("K") && uhr.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        warten(40);
    }
    state.counters["stored"] = gemessen;
}
BENCHMARK(BM_TasteBisPunkt)->Iterations(30)->Unit(benchmark::kMillisecond)->UseManualTime();

// Notes when the repaint that shows a stored point has ended: the first
// paint of the X diagram after the point was stored, once the window's whole
// repaint (toolbar, panels, both diagrams) is through.
class PunktGezeigt : public QObject {
public:
    explicit PunktGezeigt(const QElapsedTimer& uhr) : uhr_(uhr) {}
    void erwarten() { erwartet_ = true; }
    qint64 ns = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (erwartet_ && e->type() == QEvent::Paint) {
            erwartet_ = false;
            QTimer::singleShot(0, this, [this] { ns = uhr_.nsecsElapsed(); });
        }
        return QObject::eventFilter(o, e);
    }

private:
    const QElapsedTimer& uhr_;
    bool erwartet_ = false;
};

// The toolbar's measuring key clicked (the pointer resting on it first), and
// its menu shortcut Ctrl+M pressed (one handler), in turn, 20 each, in the
// window as the program shows it (maximized in the main window's work area):
// from the click or the key to the stored point on the screen. Each starts
// right after a poll, so both wait the same for the next one. Counters: the
// medians and their difference in ms; target: the key within 5 ms of Ctrl+M.
// On a virtual X screen the click goes the way of a user's:
//   QT_QPA_PLATFORM=xcb xvfb-run bench_straightness_window --benchmark_filter=KnopfGegenStrgM
void BM_KnopfGegenStrgM(benchmark::State& state)
{
    auto sim = simStarten({"--noise", "0", "--x", "0.1"});
    if (!sim) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    ui::MainWindow haupt;
    ui::wireStraightness(haupt);
    haupt.setGeometry(0, 0, 1280, 1000);
    haupt.show();
    app().records.GerKopf.DateiStand.DateiStatus = 0;
    QPointer<FormGeradheit> f = ui::geradheitOeffnen(haupt);
    if (!f || !wartenAuf([&] { return f->eingerichtet() && f->istOnline(); })) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    haupt.activateWindow();
    wartenAuf([&] { return f->isActiveWindow(); });
    FormGeradheit::pausen().nachMP = 0.0;
    QWidget* knopf = f->findChild<QToolBar*>(QStringLiteral("tbrGeradheit"))
                         ->widgetForAction(f->knopf(QStringLiteral("XYMP1")));
    QWidget* diagramm = f->findChild<QWidget*>(QStringLiteral("PictureXDiagramm"));
    QElapsedTimer uhr;
    PunktGezeigt gezeigt(uhr);
    diagramm->installEventFilter(&gezeigt);
    QObject::connect(f.data(), &FormGeradheit::punktGemessen, &gezeigt, [&](int) { gezeigt.erwarten(); });
    auto nachEinemPoll = [&] {
        const int t0 = f->transaktionen();
        while (f->transaktionen() == t0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    };
    std::vector<double> perKnopf, perTaste;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            app().records.GerKopf.MPBlock.AktMP = 1;
            wartenAuf([&] { return f->tastenstatus() == QLatin1String("K") && knopf->isEnabled(); });
            const bool mitKnopf = i % 2 == 0;
            if (mitKnopf)
                QTest::mouseMove(knopf, knopf->rect().center());
            warten(60);
            nachEinemPoll();
            gezeigt.ns = -1;
            uhr.start();
            if (mitKnopf)
                QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
            else
                QTest::keyClick(f.data(), Qt::Key_M, Qt::ControlModifier);
            while (gezeigt.ns < 0 && uhr.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
            if (gezeigt.ns < 0) {
                state.SkipWithError("no point shown");
                return;
            }
            (mitKnopf ? perKnopf : perTaste).push_back(double(gezeigt.ns) * 1e-6);
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["toolbar_ms"] = median(perKnopf);
    state.counters["ctrl_m_ms"] = median(perTaste);
    state.counters["difference_ms"] = median(perKnopf) - median(perTaste);
    delete f.data();
}
BENCHMARK(BM_KnopfGegenStrgM)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An adaptive point against the simulator: the gap from each "j" reply to the
// next "J" command (the window's side of the reading tick: the step, the
// progress bar, the 15 ms timer), median over one point of about 100
// readings, from the simulator's own trace in ms.
void BM_AdaptJAbstand(benchmark::State& state)
{
    auto sim = simStarten({"--noise", "0.01", "--trace"});
    auto f = sim ? fensterOeffnen() : nullptr;
    if (!f || !f->istOnline()) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    FormGeradheit::pausen().nachMP = 0.0;
    AdaptParameter& ap = app().records.GerKopf.AdaptParameter;
    ap.AutoAdapt = -1;
    ap.MessZeitMin = 0;
    ap.MessZeitMax = 60;
    ap.X_Genauigkeit = ap.Y_Genauigkeit = 0.002;
    ap.Beta1 = 0;
    int gespeichert = 0;
    QObject::connect(f.get(), &FormGeradheit::punktGespeichert, [&](int) { ++gespeichert; });
    std::vector<double> abstaende;
    for (auto _ : state) {
        app().records.GerKopf.MPBlock.AktMP = 1;
        sim->readAllStandardOutput();
        const int vorher = gespeichert;
        QElapsedTimer uhr;
        uhr.start();
        sim->write("key M\n");
        sim->waitForBytesWritten(1000);
        while (gespeichert == vorher && uhr.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        warten(100);
        double antwort = -1;
        for (const QByteArray& z : sim->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> w = z.trimmed().split(' ');
            if (w.size() == 6 && w[0] == "receiver" && w[1] == "reply" && w[2] == "j")
                antwort = w[5].toDouble();
            else if (w.size() == 4 && w[0] == "receiver" && w[1] == "cmd" && w[2].endsWith("--J") && antwort >= 0) {
                abstaende.push_back(w[3].toDouble() - antwort);
                antwort = -1;
            }
        }
    }
    if (abstaende.empty()) {
        state.SkipWithError("no adaptive readings seen");
        return;
    }
    std::sort(abstaende.begin(), abstaende.end());
    state.counters["median_gap_ms"] = abstaende[abstaende.size() / 2];
    state.counters["max_gap_ms"] = abstaende.back();
    state.counters["gaps"] = double(abstaende.size());
    state.counters["stored"] = gespeichert;
}
BENCHMARK(BM_AdaptJAbstand)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is given (a virtual X screen for the
    // toolbar's key as a user's click reaches it).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        // Offscreen unless a platform is given (a virtual X screen for the
    // toolbar's key as a user's click reaches it).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    QTemporaryDir dir;
    programmEinrichten(dir);
    for (const auto& [k, v] : {std::pair{"AutoAdapt", "0"}, {"AnzMPs", "11"}, {"Filter", "0"}})
        PutProfile(QStringLiteral("MessInfo_G"), QString::fromLatin1(k), QString::fromLatin1(v));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
