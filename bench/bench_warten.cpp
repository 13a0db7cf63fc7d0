// What the user waits for the instruments, each wait beside the wire time of
// its bytes in the same run, against the simulator emulating the wire:
//
// - start to ready with the receiver, the power control and the distance
//   meter on their stored ports, and with the receiver only, each beside the
//   start to the window shown (the program as a whole process);
// - one distance reading as a measuring window makes it (port reopened,
//   "g", the distance line), with the meter answering at once and after 300 ms;
// - one power-control command ("SP4");
// - one receiver reading with one damaged reply before the good one;
// - silent instruments: the power control's "GP0" (the search on its stored
//   port) and "GP0" then "GP2" (one port of the search's walk), a window
//   going online with a distance meter that does not answer, until its
//   error handler starts, and a receiver's poll, alone and twice in a row;
// - one command an instrument does not hear, for each instrument, to the
//   answer of the command the user waits for after it (GP2, SE, the next
//   poll, the next distance), and start to ready when the power control
//   does not hear its first GP0.
//
// Targets: ready with three instruments <= 2.0 s; receiver only <= 0.35 s
// more than shown; a distance reading <= 0.15 s more than the meter's reply
// time; a power-control command <= 10 ms more than its wire time; a silent
// instrument takes the attempts and time-outs of its protocol and no more;
// a transaction with one unheard command ends with the answer to the next
// attempt, and on a port that has answered promptly the command after it
// goes out at once.
#include "instruments/disto_com.h"
#include "instruments/kanaele.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "instruments/serial_port.h"
#include "instruments/ui/instrument_verbindung.h"
#include "core/app_state.h"
#include "core/ui/messfenster.h"

#include "simulator/sim_start.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace lunqar;

namespace {

QTemporaryDir* g_dir = nullptr;

// Seconds of 10-bit characters on a line.
double draht(double bytes, int baud)
{
    return bytes * 10.0 / baud;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Sim {
    Sim() = default;
    Sim(Sim&&) = default;
    ~Sim()
    {
        if (prozess) {
            prozess->kill();
            prozess->waitForFinished(5000);
        }
    }
    std::unique_ptr<QProcess> prozess;
    QMap<QString, QString> pfade;
};

// Starts the simulator (wire emulated) and maps the receiver to COM4, the
// distance meter to COM5 and the power control to COM1, as the default
// settings expect them.
Sim simStarten(QStringList optionen)
{
    Sim s;
    s.prozess = std::make_unique<QProcess>();
    optionen << "--wire";
    if (!sim::starten(*s.prozess, QStringLiteral(LUNQAR_BIN_DIR "/lunqar-sim"), optionen, s.pfade)) {
        s.prozess.reset();
        return s;
    }
    QFile f(g_dir->filePath(QStringLiteral("ports.ini")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("[SerialPorts]\n");
    f.write("COM4=" + s.pfade.value(QStringLiteral("receiver")).toLocal8Bit() + "\n");
    f.write("COM5=" + s.pfade.value(QStringLiteral("disto")).toLocal8Bit() + "\n");
    f.write("COM1=" + s.pfade.value(QStringLiteral("level")).toLocal8Bit() + "\n");
    return s;
}

// A settings file of this version with the instruments on their stored
// ports; every other key takes its default.
void einstellungenSchreiben(bool alleDrei)
{
    QFile f(g_dir->filePath(QStringLiteral("lunqar.ini")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray t = "[LunqarInfo]\nVersion=v6301\nPortNr=4\nBaudRate=2\nLevelPortNr=1\nDistoPortNr=5\n"
                   "DistoBaudRate=0\nNormInt_Laser=88\nLUNQAR_Serial=123454\n";
    t += alleDrei ? "LaserPowerControl=-1\nDistoON=-1\n" : "LaserPowerControl=0\nDistoON=0\n";
    f.write(t);
}

// The program as a whole process, from its start to its end once shown
// (bisBereit false) or once ready after the searches; milliseconds, or -1.
double programmLauf(bool bisBereit)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUNQAR_SETTINGS", g_dir->filePath(QStringLiteral("lunqar.ini")));
    env.insert("LUNQAR_PORTS", g_dir->filePath(QStringLiteral("ports.ini")));
    env.insert("LUNQAR_SCRIPT_ANSWERS", "6");
    env.insert(bisBereit ? "LUNQAR_QUIT_WHEN_READY" : "LUNQAR_QUIT_WHEN_SHOWN", "1");
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer uhr;
    uhr.start();
    p.start(QStringLiteral(LUNQAR_BIN_DIR "/lunqar"), {});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return double(uhr.nsecsElapsed()) / 1e6;
}

// Bytes of the start-up searches on their stored ports, by line speed.
// Receiver at 115200: "00--J" (8 + 31), with power control also "00--S"
// (8 + 35). Power control at 115200: GP0 (7 + 13), GP2 (7 + 10), "SP4" TAB
// "88" (10 + 6), SE (6 + 6). Distance meter at 9600: a line end (2), "o"
// (3 + 3), "c" (3 + 3).
double startDraht(bool alleDrei)
{
    if (!alleDrei)
        return draht(39, 115200);
    return draht(39 + 43 + 20 + 17 + 16 + 12, 115200) + draht(14, 9600);
}

void startBisBereit(benchmark::State& state, bool alleDrei)
{
    Sim sim = simStarten({"--reply-delay", "0"});
    if (!sim.prozess) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    einstellungenSchreiben(alleDrei);
    std::vector<double> bereit, gezeigt;
    for (auto _ : state) {
        const double g = programmLauf(false);
        const double b = programmLauf(true);
        if (g < 0 || b < 0) {
            state.SkipWithError("program did not end cleanly");
            return;
        }
        gezeigt.push_back(g);
        bereit.push_back(b);
    }
    const double mb = median(bereit), mg = median(gezeigt);
    const double wire = startDraht(alleDrei) * 1000.0;
    state.counters["ready_ms"] = mb;
    state.counters["shown_ms"] = mg;
    state.counters["ready_minus_shown_ms"] = mb - mg;
    state.counters["wire_ms"] = wire;
    std::printf("start to ready, %s: %.0f ms (window shown %.0f ms, %.0f ms more; wire time of the searches' bytes "
                "%.1f ms)\n",
                alleDrei ? "receiver, power control and distance meter" : "receiver only", mb, mg, mb - mg, wire);
}

void BM_StartBisBereitDreiGeraete(benchmark::State& state)
{
    startBisBereit(state, true);
}
BENCHMARK(BM_StartBisBereitDreiGeraete)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartBisBereitNurEmpfaenger(benchmark::State& state)
{
    startBisBereit(state, false);
}
BENCHMARK(BM_StartBisBereitNurEmpfaenger)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// One distance reading as a measuring window makes it: the transaction
// reopens the port (with the meter's pause after closing), sends "g" and
// waits for the distance line. Argument: the meter's reply time in ms.
void BM_Entfernungsmessung(benchmark::State& state)
{
    const int antwortMs = int(state.range(0));
    Sim sim = simStarten({"--devices", "disto", "--reply-delay", QString::number(antwortMs)});
    SerialPortControl port;
    DistoAntwort r;
    if (!sim.prozess || !DistoOeffnen(port, 5, QStringLiteral("9600,N,8,1"), QStringLiteral("99"), r)) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    std::vector<double> zeiten;
    int fehler = 0;
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        if (DistoBefehl(port, QStringLiteral("g\r\n"), 2.0, r, -1) != -1 || r.Wert3 != 1234)
            ++fehler;
        zeiten.push_back(double(uhr.nsecsElapsed()) / 1e6);
    }
    DistoSchliessen(port);
    // "g" CR LF and the distance line of 33 characters.
    const double wire = draht(3 + 33, 9600) * 1000.0;
    const double m = median(zeiten);
    state.counters["median_ms"] = m;
    state.counters["reply_ms"] = antwortMs;
    state.counters["wire_ms"] = wire;
    state.counters["more_than_reply_and_wire_ms"] = m - antwortMs - wire;
    state.counters["failed"] = fehler;
    std::printf("distance reading, meter answering after %d ms: %.1f ms (wire %.1f ms, %.1f ms more than the reply "
                "time; the pause at reopening %.0f ms)\n",
                antwortMs, m, wire, m - antwortMs, instrumente().distoPauseSchliessen * 1000.0);
}
BENCHMARK(BM_Entfernungsmessung)->Arg(0)->Arg(300)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// One power-control command, "SP4" TAB "88", answered by AK.
void BM_Leistungsbefehl(benchmark::State& state)
{
    Sim sim = simStarten({"--devices", "level", "--reply-delay", "0"});
    SerialPortControl port;
    LevelStatus r;
    if (!sim.prozess || !LevelOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), r)) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    std::vector<double> zeiten;
    int fehler = 0;
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        if (LevelBefehl(port, QStringLiteral("SP4\t88"), 1.0, r, -1, 4) != -1)
            ++fehler;
        zeiten.push_back(double(uhr.nsecsElapsed()) / 1e6);
    }
    LevelSchliessen(port);
    const double wire = draht(double(LevelRahmen(QStringLiteral("SP4\t88")).size()) + 6, 115200) * 1000.0;
    const double m = median(zeiten);
    state.counters["median_ms"] = m;
    state.counters["wire_ms"] = wire;
    state.counters["more_than_wire_ms"] = m - wire;
    state.counters["failed"] = fehler;
    std::printf("power-control command: %.2f ms (wire %.2f ms, %.2f ms more)\n", m, wire, m - wire);
}
BENCHMARK(BM_Leistungsbefehl)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// One receiver reading ("00--M", time-out 0.5 s) whose first reply is
// damaged. Argument 1: the receiver answers under both check modes, so the
// second attempt (the other mode) is answered; 0: it answers only modulo 223,
// so the second attempt waits out its time-out and the third is answered.
void BM_EmpfaengerMitBeschaedigterAntwort(benchmark::State& state)
{
    const bool beide = state.range(0) != 0;
    Sim sim = simStarten({"--devices", "receiver", "--reply-delay", "0", "--control", "--check",
                          beide ? "both" : "223"});
    SerialPortControl port;
    EmpfaengerAntwort r;
    if (!sim.prozess || !KameraOeffnen(port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), r)) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    std::vector<double> zeiten;
    int fehler = 0;
    for (auto _ : state) {
        state.PauseTiming();
        instrumente().CheckModus = 0;
        const qint32 vorher = r.AnzBCC;
        sim.prozess->write("corrupt receiver\n");
        sim.prozess->waitForBytesWritten(1000);
        // Time for the simulator to take the line before the command comes.
        QThread::msleep(50);
        state.ResumeTiming();
        QElapsedTimer uhr;
        uhr.start();
        if (KameraBefehl(port, QStringLiteral("00--M"), 0.5, r, -1) != -1 || r.AnzBCC != vorher + 1)
            ++fehler;
        zeiten.push_back(double(uhr.nsecsElapsed()) / 1e6);
    }
    KameraSchliessen(port);
    // Two exchanges of the command (8) and an m reply (31) on the line.
    const double wire = draht(2 * (8 + 31), 115200) * 1000.0;
    const double m = median(zeiten);
    state.counters["median_ms"] = m;
    state.counters["wire_ms"] = wire;
    state.counters["failed"] = fehler;
    std::printf("receiver reading with one damaged reply first, receiver answering %s: %.1f ms (wire of two "
                "exchanges %.1f ms)\n",
                beide ? "both check modes" : "modulo 223 only", m, wire);
}
BENCHMARK(BM_EmpfaengerMitBeschaedigterAntwort)->Arg(1)->Arg(0)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Seconds of `schritt` on a simulator whose devices never answer, each
// iteration's median; the simulator started with `devices`.
template <typename Schritt>
void stummMessen(benchmark::State& state, const char* devices, const char* was, double teile, Schritt schritt)
{
    Sim sim = simStarten({"--devices", devices, "--silent", "all"});
    if (!sim.prozess) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    std::vector<double> zeiten;
    for (auto _ : state) {
        const double s = schritt();
        if (s < 0) {
            state.SkipWithError("the silent instrument answered");
            return;
        }
        zeiten.push_back(s);
    }
    const double m = median(zeiten);
    state.counters["median_s"] = m;
    state.counters["protocol_s"] = teile;
    std::printf("%s: %.2f s (the protocol's attempts and time-outs %.2f s)\n", was, m, teile);
}

double sekunden(const QElapsedTimer& uhr)
{
    return double(uhr.nsecsElapsed()) / 1e9;
}

// The power control silent at "GP0": three attempts of 1 s.
void BM_StummLeistungGP0(benchmark::State& state)
{
    stummMessen(state, "level", "silent power control, \"GP0\"", 3.0, [] {
        SerialPortControl port;
        LevelStatus r;
        if (!LevelOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), r))
            return -1.0;
        QElapsedTimer uhr;
        uhr.start();
        const int erg = LevelBefehl(port, QStringLiteral("GP0"), 1.0, r, -1, 0);
        const double s = sekunden(uhr);
        LevelSchliessen(port);
        return erg == 0 ? s : -1.0;
    });
}
BENCHMARK(BM_StummLeistungGP0)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// One port of the search's walk: "GP0", then "GP2", each three attempts of 1 s.
void BM_StummLeistungGP0GP2(benchmark::State& state)
{
    stummMessen(state, "level", "silent power control, \"GP0\" then \"GP2\"", 6.0, [] {
        SerialPortControl port;
        LevelStatus r;
        if (!LevelOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), r))
            return -1.0;
        QElapsedTimer uhr;
        uhr.start();
        const int erg = LevelBefehl(port, QStringLiteral("GP0"), 1.0, r, -1, 0)
                        + LevelBefehl(port, QStringLiteral("GP2"), 1.0, r, -1, 2);
        const double s = sekunden(uhr);
        LevelSchliessen(port);
        return erg == 0 ? s : -1.0;
    });
}
BENCHMARK(BM_StummLeistungGP0GP2)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

class BankFenster : public ui::MessFenster {
public:
    BankFenster() : MessFenster(MessArt::Tcp) {}
    bool untaetig() const override { return true; }
    void instrumenteFreigeben() override {}
    void instrumenteWiederOnline() override {}

protected:
    void ersteEinrichtung() override {}
};

// A window going online with a distance meter that does not answer: the
// pause, "p" (its measuring time and time-out of 2 s), and the window in
// simulation with the meter named (its "o" is not sent).
void BM_StummerEntfernungsmesserOnline(benchmark::State& state)
{
    const double teile = ui::InstrumentVerbindung::pausen().distoStart + instrumente().distoPauseSchliessen
                         + instrumente().distoMessZeit + 2.0;
    stummMessen(state, "receiver,disto", "window going online, silent distance meter, to simulation", teile,
                [] {
                    BankFenster f;
                    ui::InstrumentVerbindung::Anschluss an;
                    an.geraete = [] {
                        ui::InstrumentVerbindung::Geraete g;
                        g.kameraPort = 4;
                        g.kameraBaud = QStringLiteral("115200,N,8,1");
                        g.kameraId = QStringLiteral("0");
                        g.distoAn = true;
                        g.distoPort = 5;
                        g.distoBaud = QStringLiteral("9600,N,8,1");
                        return g;
                    };
                    an.filter = [] { return QStringLiteral("0"); };
                    QElapsedTimer uhr;
                    auto* v = new ui::InstrumentVerbindung(f, {}, an);
                    uhr.start();
                    const bool online = v->onlineGehen();
                    const double s = sekunden(uhr);
                    const bool genannt = v->ausgefallen(ui::InstrumentVerbindung::Geraet::Distanz);
                    v->alleSchliessen();
                    return online || !genannt ? -1.0 : s;
                });
}
BENCHMARK(BM_StummerEntfernungsmesserOnline)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

// A receiver's poll ("T", 0.5 s) that gets no answer: three attempts.
// Argument: the polls in a row.
void BM_StummeEmpfaengerAbfrage(benchmark::State& state)
{
    const int n = int(state.range(0));
    stummMessen(state, "receiver", n == 1 ? "silent receiver, one poll" : "silent receiver, two polls in a row",
                1.5 * n, [n] {
                    SerialPortControl port;
                    EmpfaengerAntwort r;
                    if (!KameraOeffnen(port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), r))
                        return -1.0;
                    QElapsedTimer uhr;
                    uhr.start();
                    int erg = 0;
                    for (int i = 0; i < n; ++i)
                        erg += KameraBefehl(port, QStringLiteral("00--T"), 0.5, r, -1);
                    const double s = sekunden(uhr);
                    KameraSchliessen(port);
                    return erg == 0 ? s : -1.0;
                });
}
BENCHMARK(BM_StummeEmpfaengerAbfrage)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// One command the instrument does not hear (noise on the line), the next
// attempt answered at once, and then the command the user waits for on the
// same port: the time from the lost command's sending to that command's
// answer. Argument: 0 the power control's "GP0" (1 s), the first command on
// its port, as at the start, then "GP2"; 1 "SP4" (1 s) after "GP0" and
// "GP2" were answered promptly, then "SE"; 2 a receiver checking modulo 223
// only, a poll "T" (0.5 s; its second attempt, in the other mode, is not
// taken) after a poll answered promptly, then the next poll; 3 the same
// receiver checking in both modes; 4 the distance meter's "g" (its
// measuring time and 2 s) after "o", which fails, then the next "g"; 5 the
// receiver checking modulo 223 only, an M (2 s, code 0) after a poll, then
// the next M; 6 the same with a poll between the two Ms, as a measuring
// window polls; 7 a poll (0.5 s) after an M at code 4 (20 s) that took 1.76 s
// to measure, then the next poll; 8 the receiver checking modulo 223 only, a
// J (2 s) not heard, then the next J right after, as a position series
// reads; 9 the same receiver, an M none of whose attempts it hears, then
// the next M right after.
void BM_UeberhoerterBefehl(benchmark::State& state)
{
    const int fall = int(state.range(0));
    const char* geraete[] = {"level",    "level",    "receiver", "receiver", "disto",
                             "receiver", "receiver", "receiver", "receiver", "receiver"};
    QStringList optionen{"--devices", geraete[fall], "--reply-delay", "0", "--control", "--check",
                         fall == 3 ? "both" : "223"};
    if (fall == 7)
        optionen << "--measure-delay" << "1760";
    Sim sim = simStarten(optionen);
    if (!sim.prozess) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    const double disto = instrumente().distoMessZeit + 2.0;
    const double timeouts[] = {1.0, 1.0, 0.5, 0.5, disto, 2.0, 2.0, 0.5, 2.0, 2.0};
    const double t = timeouts[fall];
    // The protocol's attempts: the unheard one's time-out, and for the
    // receiver checking in one mode the second attempt's, then the reply;
    // all three when none is heard.
    const double protokoll = fall == 9 ? 3 * t : fall == 2 || fall >= 5 ? 2 * t : t;
    const QString lesung = fall == 8 ? QStringLiteral("00--J") : QStringLiteral("00--M");
    std::vector<double> transaktion, naechster;
    int fehler = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SerialPortControl port;
        EmpfaengerAntwort k;
        LevelStatus l;
        DistoAntwort d;
        bool ok = fall <= 1   ? LevelOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), l)
                  : fall == 4 ? DistoOeffnen(port, 5, QStringLiteral("9600,N,8,1"), QStringLiteral("99"), d)
                              : KameraOeffnen(port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k);
        instrumente().CheckModus = 0;
        // What the port has answered before the lost command.
        if (fall == 1)
            ok = ok && LevelBefehl(port, QStringLiteral("GP0"), t, l, -1, 0) == -1
                 && LevelBefehl(port, QStringLiteral("GP2"), t, l, -1, 2) == -1;
        else if (fall == 4)
            ok = ok && DistoBefehl(port, QStringLiteral("o\r\n"), 2.0, d, -1) == -1;
        else if (fall == 7)
            ok = ok && KameraBefehl(port, QStringLiteral("04--M"), 20.0, k, -1) == -1;
        else if (fall >= 2)
            ok = ok && KameraBefehl(port, QStringLiteral("00--T"), 0.5, k, -1) == -1;
        sim.prozess->write(QByteArrayLiteral("drop ") + geraete[fall] + (fall == 9 ? " 3\n" : " 1\n"));
        sim.prozess->waitForBytesWritten(1000);
        QThread::msleep(50);
        state.ResumeTiming();
        QElapsedTimer uhr;
        uhr.start();
        if (fall == 0)
            ok = ok && LevelBefehl(port, QStringLiteral("GP0"), t, l, -1, 0) == -1;
        else if (fall == 1)
            ok = ok && LevelBefehl(port, QStringLiteral("SP4\t88"), t, l, -1, 4) == -1;
        else if (fall == 4)
            ok = ok && DistoBefehl(port, QStringLiteral("g\r\n"), 2.0, d, -1) == 0;
        else if (fall == 5 || fall == 6 || fall == 8)
            ok = ok && KameraBefehl(port, lesung, t, k, -1) == -1;
        else if (fall == 9)
            ok = ok && KameraBefehl(port, lesung, t, k, -1) == 0;
        else
            ok = ok && KameraBefehl(port, QStringLiteral("00--T"), t, k, -1) == -1;
        transaktion.push_back(sekunden(uhr));
        if (fall == 6)
            ok = ok && KameraBefehl(port, QStringLiteral("00--T"), 0.5, k, -1) == -1;
        if (fall == 0)
            ok = ok && LevelBefehl(port, QStringLiteral("GP2"), t, l, -1, 2) == -1;
        else if (fall == 1)
            ok = ok && LevelBefehl(port, QStringLiteral("SE"), t, l, -1, 5) == -1;
        else if (fall == 4)
            ok = ok && DistoBefehl(port, QStringLiteral("g\r\n"), 2.0, d, -1) == -1;
        else if (fall >= 5 && fall != 7)
            ok = ok && KameraBefehl(port, lesung, t, k, -1) == -1;
        else
            ok = ok && KameraBefehl(port, QStringLiteral("00--T"), t, k, -1) == -1;
        naechster.push_back(sekunden(uhr));
        if (!ok)
            ++fehler;
        state.PauseTiming();
        port.schliessen();
        state.ResumeTiming();
    }
    const char* was[] = {"power control, \"GP0\" (1 s) first on its port, then \"GP2\"",
                         "power control, \"SP4\" (1 s) after \"GP0\" and \"GP2\", then \"SE\"",
                         "receiver checking modulo 223 only, poll (0.5 s), then the next poll",
                         "receiver checking in both modes, poll (0.5 s), then the next poll",
                         "distance meter, \"g\" after \"o\", then the next \"g\"",
                         "receiver checking modulo 223 only, M (2 s), then the next M",
                         "receiver checking modulo 223 only, M (2 s), a poll, then the next M",
                         "receiver checking modulo 223 only, a poll (0.5 s) after an M at code 4, then the next poll",
                         "receiver checking modulo 223 only, J (2 s), then the next J",
                         "receiver checking modulo 223 only, M (2 s) none of whose attempts is heard, then the next M"};
    const double mt = median(transaktion), mn = median(naechster);
    state.counters["transaction_s"] = mt;
    state.counters["next_command_answered_s"] = mn;
    state.counters["protocol_s"] = protokoll;
    state.counters["failed"] = fehler;
    std::printf("one unheard command, %s: transaction %.3f s (the protocol's attempts %.2f s and the reply), the "
                "command after it answered after %.3f s\n",
                was[fall], mt, protokoll, mn);
}
BENCHMARK(BM_UeberhoerterBefehl)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->Arg(7)
    ->Arg(8)
    ->Arg(9)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Instruments that answer promptly and then, from one command on, late
// (the simulator numbering its replies by the commands they answer), as a
// window uses them: the time of each reading the user waits for, how many
// were answered, and how many values came from another command's reply.
// Argument: 0 the receiver checking modulo 223 only, every M (2 s, code 0)
// 2.4 s late, four Ms with a poll (0.5 s) after each; 1 the same receiver,
// one M answered 1.1 time-outs late, then a poll; 2 the power control 1.25
// time-outs late (1 s): "GP0", "GP2", "SP4", "SE" as at the start; 3 the
// distance meter 1.6 time-outs late (its measuring time and 2 s), four "g".
void BM_SpaeteAntworten(benchmark::State& state)
{
    const int fall = int(state.range(0));
    const char* geraete[] = {"receiver", "receiver", "level", "disto"};
    const double disto = instrumente().distoMessZeit + 2.0;
    const double spaetMs[] = {2400, 1.1 * 2000, 1.25 * 1000, 1.6 * disto * 1000};
    Sim sim = simStarten({"--devices", geraete[fall], "--reply-delay", "0", "--control", "--check", "223",
                          "--numbered"});
    if (!sim.prozess) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    std::vector<double> zeiten;
    int beantwortet = 0, gefragt = 0, fremd = 0;
    // The simulator numbers the commands of every round, each round's on a
    // port control of its own.
    qint64 basis = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SerialPortControl port;
        EmpfaengerAntwort k;
        LevelStatus l;
        DistoAntwort d;
        instrumente().CheckModus = 0;
        bool ok = fall <= 1   ? KameraOeffnen(port, 4, QStringLiteral("115200,N,8,1"), QStringLiteral("0"), k)
                  : fall == 2 ? LevelOeffnen(port, 1, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), l)
                              : DistoOeffnen(port, 5, QStringLiteral("9600,N,8,1"), QStringLiteral("99"), d);
        // Prompt first, as a window has seen it.
        if (fall <= 1)
            ok = ok && KameraBefehl(port, QStringLiteral("00--T"), 0.5, k, -1) == -1;
        else if (fall == 2)
            ok = ok && LevelBefehl(port, QStringLiteral("GP4"), 1.0, l, -1, 4) == -1;
        else
            ok = ok && DistoBefehl(port, QStringLiteral("g\r\n"), 2.0, d, -1) == -1;
        sim.prozess->write("late " + QByteArray(geraete[fall]) + ' ' + QByteArray::number(qint64(spaetMs[fall]))
                           + "\n");
        sim.prozess->waitForBytesWritten(1000);
        QThread::msleep(50);
        state.ResumeTiming();
        // A reading: answered, and by a reply to one of its own commands.
        auto lesung = [&](const std::function<bool()>& lauf, const double& wert) {
            const qint64 vorher = basis + port.geschrieben();
            QElapsedTimer uhr;
            uhr.start();
            const bool ja = lauf();
            zeiten.push_back(sekunden(uhr));
            ++gefragt;
            beantwortet += ja;
            fremd += ja && (wert <= vorher || wert > basis + port.geschrieben());
        };
        if (fall <= 1) {
            for (int i = 0; i < (fall == 0 ? 4 : 1); ++i) {
                k.Wert3 = -1;
                lesung([&] { return KameraBefehl(port, QStringLiteral("00--M"), 2.0, k, -1) == -1; }, k.Wert3);
                KameraBefehl(port, QStringLiteral("00--T"), 0.5, k, -1);
            }
        } else if (fall == 2) {
            double wert = 0;
            lesung(
                [&] {
                    l.Param0 = -1;
                    const bool a = LevelBefehl(port, QStringLiteral("GP0"), 1.0, l, -1, 0) == -1;
                    wert = l.Param0;
                    return a;
                },
                wert);
            lesung(
                [&] {
                    l.Param2 = -1;
                    const bool a = LevelBefehl(port, QStringLiteral("GP2"), 1.0, l, -1, 2) == -1;
                    wert = l.Param2;
                    return a;
                },
                wert);
            LevelBefehl(port, QStringLiteral("SP4\t88"), 1.0, l, -1, 4);
            LevelBefehl(port, QStringLiteral("SE"), 1.0, l, -1, 5);
        } else {
            for (int i = 0; i < 4; ++i) {
                d.Wert3 = -1;
                lesung([&] { return DistoBefehl(port, QStringLiteral("g\r\n"), 2.0, d, -1) == -1; }, d.Wert3);
            }
        }
        state.PauseTiming();
        basis += port.geschrieben();
        port.schliessen();
        if (!ok)
            state.SkipWithError("the prompt start failed");
        sim.prozess->write("late " + QByteArray(geraete[fall]) + " 0\n");
        sim.prozess->waitForBytesWritten(1000);
        // Whatever was still owed is out before the next round.
        QThread::msleep(qint64(6 * spaetMs[fall]));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const char* was[] = {"receiver, every M 2.4 s late against its 2 s, a poll after each",
                         "receiver, one M 1.1 time-outs late, then a poll",
                         "power control 1.25 time-outs late, \"GP0\" and \"GP2\" (then \"SP4\", \"SE\")",
                         "distance meter 1.6 time-outs late, four \"g\""};
    const double m = median(zeiten);
    state.counters["reading_median_s"] = m;
    state.counters["answered"] = beantwortet;
    state.counters["asked"] = gefragt;
    state.counters["values_of_another_command"] = fremd;
    std::printf("late from one command on, %s: a reading %.2f s (median), %d of %d answered, %d values of another "
                "command's reply\n",
                was[fall], m, beantwortet, gefragt, fremd);
}
BENCHMARK(BM_SpaeteAntworten)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

// Start to ready with the three instruments on their stored ports when one
// of them does not hear the start's first command on its port: 0 the
// receiver's first "J", 1 the power control's first "GP0"; 2 when every
// reply of the three comes 0.3 s late.
void BM_StartBisBereitErsterUeberhoert(benchmark::State& state)
{
    const int fall = int(state.range(0));
    QStringList optionen{"--reply-delay", "0", "--control"};
    if (fall == 2)
        optionen << "--late" << "receiver=300,level=300,disto=300";
    Sim sim = simStarten(optionen);
    if (!sim.prozess) {
        state.SkipWithError("simulator not reachable");
        return;
    }
    einstellungenSchreiben(true);
    std::vector<double> bereit;
    for (auto _ : state) {
        state.PauseTiming();
        if (fall < 2)
            sim.prozess->write(fall == 0 ? "drop receiver 1\n" : "drop level 1\n");
        sim.prozess->waitForBytesWritten(1000);
        QThread::msleep(50);
        state.ResumeTiming();
        const double b = programmLauf(true);
        if (b < 0) {
            state.SkipWithError("program did not end cleanly");
            return;
        }
        bereit.push_back(b);
    }
    const double mb = median(bereit);
    state.counters["ready_ms"] = mb;
    const char* was[] = {"the first \"J\" not heard", "the first \"GP0\" not heard", "every reply 0.3 s late"};
    std::printf("start to ready, three instruments, %s: %.0f ms\n", was[fall], mb);
}
BENCHMARK(BM_StartBisBereitErsterUeberhoert)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    qputenv("LUNQAR_SETTINGS", dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    // The settings file is there, empty: a change goes only into one that is.
    QFile(dir.filePath(QStringLiteral("lunqar.ini"))).open(QIODevice::WriteOnly);
    qputenv("LUNQAR_PORTS", dir.filePath(QStringLiteral("ports.ini")).toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
