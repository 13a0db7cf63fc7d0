// The main window's open command: from the chosen straightness file (6878
// bytes) to the straightness window set up and its diagrams drawn.
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "straightness/g_global.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/wire_straightness.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace lunqar;
using lunqar::ui::FormGeradheit;
using lunqar::ui::MainWindow;

namespace {

// Set in main before any benchmark runs; dateiAnlegen writes this file and every iteration opens
// it.
QString g_datei;

// Checks bis before each pass and processes events for up to 5 ms per pass. It returns false only
// once more than ms milliseconds have passed with bis still false.
bool warten(const std::function<bool()>& bis, int ms = 5000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bis()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Returns true when no straightness window is open. The changed flag is cleared before close, so
// the window closes with its document marked unchanged. It then waits until no window is reported
// open.
bool schliessen()
{
    FormGeradheit* f = FormGeradheit::offen();
    if (!f)
        return true;
    app().records.GerKopf.DateiStand.Geaendert = 0;
    f->close();
    return warten([] { return FormGeradheit::offen() == nullptr; });
}

// A measured line of 11 points saved once as the file every run opens.
bool dateiAnlegen(MainWindow& haupt, const QString& pfad)
{
    FormGeradheit* f = ui::geradheitOeffnen(haupt);
    if (!f || !warten([f] { return f->eingerichtet(); }))
        return false;
    // Fills MPs 1..AnzMPs, which main sets to 11; index 0 is left alone.
    for (int i = 1; i <= app().records.GerKopf.MPBlock.AnzMPs; ++i) {
        app().records.GerX.Werte[size_t(i)] = 0.001 * i;
        app().records.GerY.Werte[size_t(i)] = -0.002 * i;
    }
    QString ziel = pfad;
    const bool ok = g_DateiSpeichern(ziel);
    // schliessen runs first, so the window closes even if saving failed. The size check expects
    // exactly 6878 bytes.
    return schliessen() && ok && QFile(pfad).size() == 6878;
}

void BM_GDateiBisFensterGezeichnet(benchmark::State& state)
{
    MainWindow haupt;
    ui::wireStraightness(haupt);
    ui::wireStraightnessFiles(haupt);
    // The window is shown at a fixed size so the diagram grabs render at that size every run.
    haupt.resize(1280, 1000);
    haupt.show();
    ScopedMessages msg;
    if (!dateiAnlegen(haupt, g_datei)) {
        state.SkipWithError("straightness file not written");
        return;
    }
    QAction* oeffnen = haupt.befehl(QStringLiteral("M_DateiOeffnen(0)"));
    for (auto _ : state) {
        // Set before each trigger so the open command's file prompt is answered with g_datei.
        msg.script.dateiAntworten = {g_datei};
        QElapsedTimer uhr;
        uhr.start();
        oeffnen->trigger();
        FormGeradheit* f = FormGeradheit::offen();
        const bool ok = f && warten([f] { return f->eingerichtet(); });
        // Drawn: both diagram areas rendered once the set-up has finished.
        if (ok) {
            // grab renders each diagram area into a pixmap, forcing it to be drawn within the
            // timed span.
            f->diagrammFlaeche(true)->grab();
            f->diagrammFlaeche(false)->grab();
        }
        // Timing stops here, so closing the window afterwards is not counted.
        state.SetIterationTime(double(uhr.nsecsElapsed()) * 1e-9);
        if (!ok || !schliessen()) {
            state.SkipWithError("window not shown");
            return;
        }
    }
}
BENCHMARK(BM_GDateiBisFensterGezeichnet)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed to take effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    QTemporaryDir dir;
    qputenv("LUNQAR_SETTINGS", dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    // The settings file is there, empty: a change goes only into one that is.
    QFile(dir.filePath(QStringLiteral("lunqar.ini"))).open(QIODevice::WriteOnly);
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"));
    app().CrLf = QStringLiteral("\r\n");
    // No receiver: the window works in simulation after its message.
    for (const auto& [k, v] : {std::pair{"PortNr", "1"}, {"BaudRate", "2"}, {"KameraID", "0"}, {"NormInt_Laser", "85"},
                               {"LaserPowerControl", "0"}, {"DistoON", "0"}})
        PutProfile(QStringLiteral("LunqarInfo"), QString::fromLatin1(k), QString::fromLatin1(v));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), dir.path());
    // COM1 points to a path in the temporary folder that is never created.
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1"), dir.filePath(QStringLiteral("kein-port")));
    // AnzMPs 11 gives the 11 points dateiAnlegen fills.
    for (const auto& [k, v] : {std::pair{"AutoAdapt", "0"}, {"AnzMPs", "11"}, {"Filter", "0"}})
        PutProfile(QStringLiteral("MessInfo_G"), QString::fromLatin1(k), QString::fromLatin1(v));
    g_datei = dir.filePath(QStringLiteral("BETT.G"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
