// Parallelism and squareness: evaluation of a full line of 251 MPs, saving
// and loading a measurement of 26 lines with its line file, and the window
// against the simulator from a key on the receiver to the stored point.
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/records_p.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/parallel_linien.h"
#include "core/app_state.h"
#include "parallelism/p_dokument.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"
#include "instruments/serial_port.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/parallel_zyklus.h"
#include "simulator/sim_start.h"
#include "p_messung26.h"

#include <QFile>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace lunqar;
using namespace lunqar::bench;

namespace {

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

void warten(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A key M on the receiver until the reading is stored at the current MP of
// the parallelism window (the 1.5 s pause after it excluded), beside the bare
// M transaction through the same serial layer: the window may add at most
// two polls (62 ms) to it.
void BM_TasteBisPunktParallel(benchmark::State& state)
{
    QTemporaryDir ordner;
    qputenv("LUNQAR_SETTINGS", QDir(ordner.path()).filePath("lunqar.ini").toLocal8Bit());
    // The settings file is there, empty: a change goes only into one that is.
    QFile(QDir(ordner.path()).filePath("lunqar.ini")).open(QIODevice::WriteOnly);
    for (const auto& [key, wert] : {std::pair{"PortNr", "1"}, {"BaudRate", "2"}, {"KameraID", "0"},
                                    {"NormInt_Laser", "85"}, {"LaserPowerControl", "0"}, {"DistoON", "0"}})
        PutProfile(QStringLiteral("LunqarInfo"), QString::fromLatin1(key), QString::fromLatin1(wert));
    for (const auto& [key, wert] : {std::pair{"AutoAdapt", "0"}, {"Filter", "0"}})
        PutProfile(QStringLiteral("MessInfo_P"), QString::fromLatin1(key), QString::fromLatin1(wert));
    ScopedMessages meldungenSkript;
    QProcess sim;
    QMap<QString, QString> pfade;
    if (!sim::starten(sim, QStringLiteral(LUNQAR_BIN_DIR "/lunqar-sim"),
                      {"--devices", "receiver", "--control", "--noise", "0", "--x", "0.1"}, pfade)) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1"), pfade.value(QStringLiteral("receiver")));
    // The bare M transaction, 20 times.
    double nackt = 0;
    {
        SerialPortControl port;
        EmpfaengerAntwort& r = instrumente().KameraKanal;
        if (!KameraOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), r)) {
            state.SkipWithError("receiver port not opened");
            return;
        }
        QElapsedTimer uhr;
        uhr.start();
        for (int i = 0; i < 20; ++i)
            KameraBefehl(port, QStringLiteral("00--M"), 2.0, r, -1);
        nackt = double(uhr.nsecsElapsed()) * 1e-9 / 20;
        KameraSchliessen(port);
    }
    app().records.ParKopf.DateiStand.DateiStatus = 0;
    app().AktMessArt = MessArt::Parallelitaet;
    ui::PZyklus::pausen().nachMP = 0.0;
    auto f = std::make_unique<ui::FormParallel>(MessArt::Parallelitaet);
    f->show();
    QElapsedTimer bereit;
    bereit.start();
    while (!(f->eingerichtet() && f->timer(QStringLiteral("tmrPolling"))->isActive()) && bereit.elapsed() < 5000)
        warten(10);
    if (!f->istOnline()) {
        state.SkipWithError("window not online");
        return;
    }
    MessKopf_P& k = app().records.ParKopf;
    AchsDaten_P& x = app().records.ParX;
    int gespeichert = 0;
    for (auto _ : state) {
        k.MPBlock.AktMP = 1;   // back to MP 1 so the line never runs out
        x.Werte[1] = LeerWert;
        QElapsedTimer uhr;
        uhr.start();
        sim.write("key M\n");
        sim.waitForBytesWritten(1000);
        while (x.Werte[1] == LeerWert && uhr.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        state.SetIterationTime(double(uhr.nsecsElapsed()) * 1e-9);
        gespeichert += x.Werte[1] != LeerWert;
        while (f->tastenstatus() != QLatin1String("K") && uhr.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        warten(40);
    }
    state.counters["stored"] = gespeichert;
    state.counters["bare_M_ms"] = nackt * 1000.0;
    f.reset();
    sim.kill();
    sim.waitForFinished(2000);
}
BENCHMARK(BM_TasteBisPunktParallel)->Iterations(30)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Speichern26(benchmark::State& state)
{
    Messung26 m;
    ScopedMessages msg;
    QString pfad = QDir(m.ordner.path()).filePath("bench.P");
    for (auto _ : state) {
        if (!p_DateiSpeichern(m.a, pfad))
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
        if (p_DateiLaden(m.a, pfad) != LadeBefund::Geladen)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_Laden26)->Unit(benchmark::kMillisecond);

// MLR and MLL in a measurement whose 26 lines of 251 MPs are all stored: the
// current line stored, the next one read back, the reference fits, the
// line's controls. The window's redraw comes on top (the diagram benches).
void BM_MLR26(benchmark::State& state)
{
    // One folder for every run: the program keeps the store's path once known.
    static QTemporaryDir ordner;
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
        if (!linien.updateML(schritt)) {
            const QString grund = msg.script.boxes.empty() ? QStringLiteral("line %1").arg(a.kopf->LinienKopf_P.LinienNr)
                                                           : msg.script.boxes.back().text;
            state.SkipWithError(grund.toStdString().c_str());
            break;
        }
        schritt = -schritt;
    }
    state.SetLabel("alternating MLR and MLL between lines 25 and 26");
    p_SpeicherLoeschen(a);
}
BENCHMARK(BM_MLR26)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The window benchmark needs widgets; nothing is shown on a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
