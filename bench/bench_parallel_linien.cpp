// The parallelism window's line change as the user sees it: MLR and MLL on a
// measurement whose 26 lines of 251 MPs are all stored, with the line store
// written and read and both diagrams drawn anew (background included: a line
// change resets the range); with argument 1 also shown, the two diagram
// widgets repainted. The window runs in simulation (no receiver), offscreen.
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/form_parallel.h"
#include "speicher.h"

#include <QFile>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace lunqar;
using lunqar::ui::FormParallel;

namespace {

void warten(const std::function<bool()>& fertig, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!fertig() && t.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void BM_MLRFenster26(benchmark::State& state)
{
    ScopedMessages msg;
    app().AktMessArt = MessArt::Parallelitaet;
    app().records.ParKopf.DateiStand.DateiStatus = 0;
    auto f = std::make_unique<FormParallel>(MessArt::Parallelitaet);
    f->resize(1280, 1000);
    f->show();
    warten([&] { return f->eingerichtet(); }, 10000);
    if (!f->eingerichtet()) {
        state.SkipWithError("window not set up");
        return;
    }
    SharedRecords& r = app().records;
    for (int n = 1; n <= 26; ++n) {
        for (int i = 1; i <= r.ParKopf.MPBlock.AnzMPs; ++i) {
            r.ParX.Werte[size_t(i)] = 0.01 * std::sin(i * 0.1 + n) + i * 1e-5;
            r.ParY.Werte[size_t(i)] = 0.01 * std::cos(i * 0.1 - n);
        }
        if (n < 26)
            f->tasteKlicken(QStringLiteral("MLR"));
    }
    f->tasteKlicken(QStringLiteral("MLL"));
    bool vor = true;
    for (auto _ : state) {
        f->tasteKlicken(vor ? QStringLiteral("MLR") : QStringLiteral("MLL"));
        if (state.range(0)) {
            f->diagramm(true)->repaint();
            f->diagramm(false)->repaint();
        }
        vor = !vor;
    }
    state.counters["MPs"] = r.ParKopf.MPBlock.AnzMPs;
    state.counters["line"] = r.ParKopf.LinienKopf_P.LinienNr;
    // The resident size with the window and its 26 lines of 251 MPs.
    lunqar::bench::speicherZaehlen(state);
    state.SetLabel(state.range(0) ? "MLR/MLL between lines 25 and 26, both diagrams drawn and shown"
                                  : "MLR/MLL between lines 25 and 26, both diagrams drawn");
    r.ParKopf.DateiStand.Geaendert = 0;
    f.reset();
}
BENCHMARK(BM_MLRFenster26)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    QTemporaryDir dir;
    qputenv("LUNQAR_SETTINGS", dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    // The settings file is there, empty: a change goes only into one that is.
    QFile(dir.filePath(QStringLiteral("lunqar.ini"))).open(QIODevice::WriteOnly);
    qputenv("LUNQAR_LINE_STORE", dir.filePath(QStringLiteral("LUNQAR.TMP")).toLocal8Bit());
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"));
    // No receiver anywhere: the window falls back to simulation.
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PortNr"), QStringLiteral("99"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), dir.path());
    for (const char* s : {"Bezugslinie_P", "Messlinie_P"}) {
        PutProfile(QString::fromLatin1(s), QStringLiteral("AnzMPs"), QStringLiteral("251"));
        PutProfile(QString::fromLatin1(s), QStringLiteral("Distanz"), QStringLiteral("5000"));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
