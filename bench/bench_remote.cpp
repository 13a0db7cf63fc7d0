// Remote-control costs: framing 10,000 mixed request lines, one
// "zorvek_start" round trip through the server on the loopback interface,
// an offsets request through the window, 10,000 one-line requests from one
// client answered by the window beside the bare server, a 3 MiB burst from a
// reading client beside the bare wire (and the longest a 10 ms timer waited
// meanwhile), a 10 MiB burst from a client that
// reads nothing for a while, and the idle window polling.
#include "remote/tcp_befehle.h"
#include "remote/tcp_rahmen.h"
#include "remote/tcp_steuerung.h"
#include "remote/ui/form_tcp_komm.h"
#include "core/profile.h"
#include "simulator/sim_start.h"
#include "fenster_leerlauf.h"
#include "instruments/ui/instrument_verbindung.h"

#include <QApplication>
#include <arpa/inet.h>
#include <ctime>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>
#include <algorithm>
#include <functional>
#include <vector>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace lunqar;
namespace ui = lunqar::ui;

namespace {

// Commands, split commands, unknown texts, long lines and random bytes.
QByteArray gemischteZeilen(int anzahl)
{
    QRandomGenerator zufall(7);
    QByteArray s;
    for (int i = 0; i < anzahl; ++i) {
        switch (i % 5) {
        case 0: s += "zorvek_start\r\n"; break;
        case 1: s += "zorvek_offsets\r"; break;
        case 2: s += "ZORVEK_STOP\r\n"; break;
        case 3: s += QByteArray(int(zufall.bounded(21, 200)), 'x') + "\r\n"; break;
        default: {
            QByteArray z(int(zufall.bounded(2, 40)), '\0');
            for (char& b : z)
                do
                    b = char(zufall.bounded(256));
                while (b == '\r' || b == '\n');
            s += z + '\r';
        }
        }
    }
    return s;
}

void BM_Rahmen10000Zeilen(benchmark::State& state)
{
    const QByteArray strom = gemischteZeilen(10000);
    int befehle = 0;
    for (auto _ : state) {
        TcpZeilenRahmen r;
        QList<TcpZeile> zeilen;
        // In segments as TCP might deliver them.
        for (qsizetype i = 0; i < strom.size(); i += 1460)
            r.einlesen(strom.constData() + i, std::min<qsizetype>(1460, strom.size() - i), zeilen);
        for (const TcpZeile& z : zeilen)
            befehle += befehlErkennen(z) != TcpBefehl::Unbekannt;
        benchmark::DoNotOptimize(zeilen.size());
    }
    state.counters["bytes"] = double(strom.size());
    benchmark::DoNotOptimize(befehle);
}
BENCHMARK(BM_Rahmen10000Zeilen)->Unit(benchmark::kMillisecond);

// Request written by a client to the reply read back, all in one thread's
// event loop as in the program.
void BM_StartRundreise(benchmark::State& state)
{
    TcpSteuerung st;
    if (!st.starten(QHostAddress(QHostAddress::LocalHost), 0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    QTcpSocket c;
    c.connectToHost(QHostAddress::LocalHost, st.server().port());
    QElapsedTimer frist;
    frist.start();
    while ((!st.server().hatClient() || c.state() != QAbstractSocket::ConnectedState) && frist.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (!st.server().hatClient()) {
        state.SkipWithError("no connection");
        return;
    }
    const QByteArray antwort = "zorvek_succeed\r\n";
    for (auto _ : state) {
        c.write("zorvek_start\r\n");
        c.flush();
        QByteArray gelesen;
        while (gelesen.size() < antwort.size()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            gelesen += c.readAll();
        }
    }
}
BENCHMARK(BM_StartRundreise)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);


// An offsets request to its offsets line, through the window, against the
// simulator emulating the wire at 115200 baud: at most one 31 ms tick plus
// one "T" poll and one "M" measurement on the wire.
void BM_OffsetsAnfrage(benchmark::State& state)
{
    QProcess sim;
    QMap<QString, QString> pfade;
    if (!sim::starten(sim, QStringLiteral(LUNQAR_BIN_DIR "/lunqar-sim"),
                      {"--devices", "receiver", "--wire", "--reply-delay", "0", "--noise", "0"}, pfade)) {
        state.SkipWithError("no simulator");
        return;
    }
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1"), pfade.value(QStringLiteral("receiver")));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PortNr"), QStringLiteral("1"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("BaudRate"), QStringLiteral("2"));
    PutProfile(QStringLiteral("MessInfo_O"), QStringLiteral("Filter"), QStringLiteral("0"));
    quint16 port = 0;
    for (quint16 p = 9600; p < 9999 && !port; ++p) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, p))
            port = p;
    }
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("TCP_Port"), QString::number(port));
    auto* fenster = new ui::FormTcpKomm;
    fenster->show();
    auto warte = [](const std::function<bool()>& f, int ms) {
        QElapsedTimer t;
        t.start();
        while (!f() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return f();
    };
    QTcpSocket c;
    c.connectToHost(QHostAddress::LocalHost, port);
    QByteArray gelesen;
    auto lesen = [&] { gelesen += c.readAll(); return gelesen; };
    if (!warte([&] { return fenster->eingerichtet() && c.state() == QAbstractSocket::ConnectedState; }, 5000)) {
        state.SkipWithError("window not ready");
        delete fenster;
        return;
    }
    c.write("zorvek_start\r\n");
    warte([&] { return lesen().endsWith("zorvek_succeed\r\n"); }, 5000);
    std::vector<double> zeiten;
    for (auto _ : state) {
        gelesen.clear();
        QElapsedTimer uhr;
        uhr.start();
        c.write("zorvek_offsets\r\n");
        c.flush();
        if (!warte([&] { return lesen().endsWith("zorvek_succeed\r\n"); }, 10000)) {
            state.SkipWithError("no reply");
            break;
        }
        zeiten.push_back(double(uhr.nsecsElapsed()) / 1e6);
    }
    std::sort(zeiten.begin(), zeiten.end());
    if (!zeiten.empty()) {
        state.counters["median_ms"] = zeiten[zeiten.size() / 2];
        state.counters["max_ms"] = zeiten.back();
    }
    // Wire time of one M transaction at 115200 baud (8 command bytes, 30 reply bytes, 10 bits each).
    state.counters["grenze_ms"] = 31.0 + 38.0 * 10.0 / 115200.0 * 1000.0;
    delete fenster;
    sim.kill();
    sim.waitForFinished(2000);
}
BENCHMARK(BM_OffsetsAnfrage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// Resident memory of this process in KiB.
qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> teile = f.readAll().split(' ');
    return teile.size() > 1 ? teile[1].toLongLong() * 4 : 0;
}

bool wartenBis(const std::function<bool()>& f, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!f() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return f();
}

// Once the server has let the last client go, one client connects, writes
// `anzahl` one-line requests at once (every second one "zorvek_stop", the
// others unknown) and reads until every reply has come, then leaves.
// Milliseconds from the first byte written to the last reply read; -1 when
// they did not all come within a minute.
double flut(quint16 port, int anzahl, const std::function<bool()>& bedient)
{
    if (!wartenBis([&] { return !bedient(); }, 5000))
        return -1;
    QTcpSocket c;
    c.connectToHost(QHostAddress::LocalHost, port);
    if (!wartenBis([&] { return c.state() == QAbstractSocket::ConnectedState && bedient(); }, 5000))
        return -1;
    QByteArray anfragen;
    qint64 erwartet = 0;
    for (int i = 0; i < anzahl; ++i) {
        anfragen += i % 2 ? "zorvek_stop\r\n" : "hello\r\n";
        erwartet += i % 2 ? 16 : 15;
    }
    QElapsedTimer uhr;
    uhr.start();
    c.write(anfragen);
    qint64 gelesen = 0;
    while (gelesen < erwartet && uhr.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        gelesen += c.readAll().size();
    }
    const double ms = double(uhr.nsecsElapsed()) / 1e6;
    c.disconnectFromHost();
    wartenBis([&] { return c.state() == QAbstractSocket::UnconnectedState; }, 5000);
    return gelesen >= erwartet ? ms : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// 10,000 one-line requests from one client: the window shown (its log drawn
// as it fills), against the bare server and protocol without a window, both
// in this run, three clients one after the other each. Target: under 2 s
// with the window, its resident memory afterwards within 5 MB of before.
void BM_Flut10000(benchmark::State& state)
{
    constexpr int Anzahl = 10000;
    QProcess sim;
    QMap<QString, QString> pfade;
    if (!sim::starten(sim, QStringLiteral(LUNQAR_BIN_DIR "/lunqar-sim"),
                      {"--devices", "receiver", "--noise", "0"}, pfade)) {
        state.SkipWithError("no simulator");
        return;
    }
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1"), pfade.value(QStringLiteral("receiver")));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PortNr"), QStringLiteral("1"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("BaudRate"), QStringLiteral("2"));
    quint16 port = 0;
    for (quint16 p = 9700; p < 9999 && !port; ++p) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, p))
            port = p;
    }
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("TCP_Port"), QString::number(port));
    for (auto _ : state) {
        std::vector<double> nackt;
        {
            TcpSteuerung st;
            if (!st.starten(QHostAddress(QHostAddress::LocalHost), 0)) {
                state.SkipWithError("cannot listen");
                break;
            }
            for (int i = 0; i < 3; ++i)
                nackt.push_back(flut(st.server().port(), Anzahl, [&] { return st.server().hatClient(); }));
        }
        auto* fenster = new ui::FormTcpKomm;
        fenster->resize(1280, 1000);
        fenster->show();
        if (!wartenBis([&] { return fenster->eingerichtet() && fenster->steuerung().server().lauscht(); }, 5000)) {
            state.SkipWithError("window not ready");
            delete fenster;
            break;
        }
        // One flood first, so the log is full and the view has drawn it.
        const auto bedient = [&] { return fenster->steuerung().server().hatClient(); };
        flut(port, Anzahl, bedient);
        wartenBis([&] { return !fenster->logWartet(); }, 5000);
        const qint64 vorher = residentKiB();
        std::vector<double> mitFenster;
        for (int i = 0; i < 3; ++i)
            mitFenster.push_back(flut(port, Anzahl, bedient));
        wartenBis([&] { return !fenster->logWartet(); }, 5000);
        const qint64 nachher = residentKiB();
        delete fenster;
        if (std::count(nackt.begin(), nackt.end(), -1.0) + std::count(mitFenster.begin(), mitFenster.end(), -1.0)) {
            state.SkipWithError("replies missing");
            break;
        }
        state.counters["bare_ms"] = median(nackt);
        state.counters["window_ms"] = median(mitFenster);
        state.counters["window_max_ms"] = *std::max_element(mitFenster.begin(), mitFenster.end());
        state.counters["ratio_window_to_bare"] = median(mitFenster) / std::max(1e-3, median(nackt));
        state.counters["rss_before_mb"] = double(vorher) / 1024.0;
        state.counters["rss_delta_mb"] = double(nachher - vorher) / 1024.0;
    }
    sim.kill();
    sim.waitForFinished(2000);
}
BENCHMARK(BM_Flut10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 3 MiB of short requests ("xxxxx\r") in one write from a client that reads
// every reply in a thread of its own, answered by the server with its command
// handling. Beside it the wire: the same bytes both ways through a bare
// loopback connection. wire_share is the burst's speed as a share of the
// wire's; most_waiting_kib is the most reply bytes that waited in the
// program at one time, rss_delta_mb what the process grew by.
struct Schwall {
    double ms = -1;
    qint64 empfangen = 0;
};

// Writes `schwall` in one call from one thread and reads `antwort` bytes in
// another; the main thread runs the event loop meanwhile (when `schleife`).
// With `vorDemLesen` the reading starts only once it has returned.
Schwall schwallSenden(quint16 port, const QByteArray& schwall, qint64 antwort, bool schleife,
                      const std::function<void()>& vorDemLesen = {})
{
    Schwall r;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0)
            ::close(fd);
        return r;
    }
    std::atomic<qint64> empfangen{0};
    std::atomic<bool> fertig{false};
    QElapsedTimer uhr;
    uhr.start();
    std::thread schreiber([&] { ::send(fd, schwall.constData(), size_t(schwall.size()), MSG_NOSIGNAL); });
    if (vorDemLesen)
        vorDemLesen();
    std::thread leser([&] {
        std::vector<char> puffer(256 * 1024);
        while (empfangen < antwort) {
            const ssize_t n = ::recv(fd, puffer.data(), puffer.size(), 0);
            if (n <= 0)
                break;
            empfangen += n;
        }
        fertig = true;
    });
    while (!fertig && uhr.elapsed() < 120000) {
        if (schleife)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.ms = double(uhr.nsecsElapsed()) / 1e6;
    ::shutdown(fd, SHUT_RDWR);
    schreiber.join();
    leser.join();
    ::close(fd);
    r.empfangen = empfangen;
    return r;
}

void BM_Schwall3MiB(benchmark::State& state)
{
    const QByteArray schwall = QByteArray("xxxxx\r").repeated(3 * 1024 * 1024 / 6);
    const qint64 antwort = qint64(schwall.size() / 6) * 15;
    for (auto _ : state) {
        // The wire: a peer that swallows the requests and sends back as many
        // bytes as the replies, from threads of its own.
        QTcpServer draht;
        draht.listen(QHostAddress::LocalHost, 0);
        const int lfd = int(draht.socketDescriptor());
        std::thread gegenstelle([&] {
            const int fd = ::accept(lfd, nullptr, nullptr);
            if (fd < 0)
                return;
            std::thread schlucken([fd, &schwall] {
                std::vector<char> p(256 * 1024);
                qint64 n = 0;
                while (n < schwall.size()) {
                    const ssize_t k = ::recv(fd, p.data(), p.size(), 0);
                    if (k <= 0)
                        break;
                    n += k;
                }
            });
            const QByteArray zurueck(int(antwort), 'r');
            ::send(fd, zurueck.constData(), size_t(zurueck.size()), MSG_NOSIGNAL);
            schlucken.join();
            ::close(fd);
        });
        const Schwall wire = schwallSenden(draht.serverPort(), schwall, antwort, false);
        gegenstelle.join();

        TcpSteuerung st;
        st.starten(QHostAddress(QHostAddress::LocalHost), 0);
        const qint64 vorher = residentKiB();
        // A timer of 10 ms beside the burst: how long the event loop left it
        // waiting at most, in milliseconds on this machine.
        QTimer takt;
        QElapsedTimer seit;
        qint64 groessteLuecke = 0;
        QObject::connect(&takt, &QTimer::timeout, [&] { groessteLuecke = std::max(groessteLuecke, seit.restart()); });
        takt.start(10);
        seit.start();
        const Schwall b = schwallSenden(st.server().port(), schwall, antwort, true);
        takt.stop();
        const qint64 nachher = residentKiB();
        if (b.empfangen != antwort) {
            state.SkipWithError("not every reply came");
            return;
        }
        state.counters["burst_ms"] = b.ms;
        state.counters["burst_mib_per_s"] = double(schwall.size() + antwort) / 1048576.0 / (b.ms / 1000.0);
        state.counters["wire_ms"] = wire.ms;
        state.counters["wire_share"] = wire.ms / b.ms;
        state.counters["replies"] = double(schwall.size() / 6);
        state.counters["most_waiting_kib"] = double(st.server().hoechsterStau()) / 1024.0;
        state.counters["bound_kib"] = double(TcpServer::MaxUngelesen) / 1024.0;
        state.counters["rss_delta_mb"] = double(nachher - vorher) / 1024.0;
        state.counters["largest_timer_gap_ms"] = double(groessteLuecke);
    }
}
BENCHMARK(BM_Schwall3MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A client writes 10 MiB of short requests in one call and reads nothing:
// once its replies fill the system's buffers they wait in the program and its
// requests stay unread. What the process grew by and its processor time as a
// share of one core over 3 s of that (the program waiting, not spinning);
// then the client reads, and whole is 1 when every reply came.
void BM_NieLeser10MiB(benchmark::State& state)
{
    const QByteArray schwall = QByteArray("xxxxx\r").repeated(10 * 1024 * 1024 / 6);
    const qint64 antwort = qint64(schwall.size() / 6) * 15;
    const auto cpuSekunden = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    for (auto _ : state) {
        TcpSteuerung st;
        if (!st.starten(QHostAddress(QHostAddress::LocalHost), 0)) {
            state.SkipWithError("cannot listen");
            return;
        }
        bool stau = false;
        bool verbunden = false;
        qint64 vorher = 0;
        qint64 nachher = 0;
        double anteil = 0;
        const Schwall b = schwallSenden(st.server().port(), schwall, antwort, true, [&] {
            stau = wartenBis([&] { return st.server().hoechsterStau() >= TcpServer::StauGrenze; }, 60000);
            vorher = residentKiB();
            const double cpu = cpuSekunden();
            QElapsedTimer uhr;
            uhr.start();
            // The event loop itself (wartenBis would spin on its own).
            QEventLoop schleife;
            QTimer::singleShot(3000, &schleife, &QEventLoop::quit);
            schleife.exec();
            anteil = (cpuSekunden() - cpu) / (double(uhr.nsecsElapsed()) / 1e9);
            nachher = residentKiB();
            verbunden = st.server().hatClient();
        });
        if (!stau) {
            state.SkipWithError("replies never waited in the program");
            return;
        }
        state.counters["rss_delta_mb"] = double(nachher - vorher) / 1024.0;
        state.counters["cpu_share_waiting"] = anteil;
        state.counters["most_waiting_kib"] = double(st.server().hoechsterStau()) / 1024.0;
        state.counters["kept"] = verbunden ? 1 : 0;
        state.counters["whole"] = b.empfangen >= antwort ? 1 : 0;
    }
}
BENCHMARK(BM_NieLeser10MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The remote-control window idles with a client that has started polling:
// the window polls the receiver every 31 ms. Processor time of this process
// as a share of one core, beside the bare loop of the same polls, in turns
// (fenster_leerlauf.h); while the bare loop runs the window's poll is stopped
// and its receiver closed, the client and its start kept.
void BM_FernLeerlauf(benchmark::State& state)
{
    auto sim = bench::simStarten({});
    if (!sim) {
        state.SkipWithError("no simulator");
        return;
    }
    PutProfile(QStringLiteral("MessInfo_O"), QStringLiteral("Filter"), QStringLiteral("0"));
    quint16 port = 0;
    for (quint16 p = 9600; p < 9999 && !port; ++p) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, p))
            port = p;
    }
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("TCP_Port"), QString::number(port));
    QTcpSocket c;
    QByteArray gelesen;
    auto oeffnen = [&] {
        auto f = std::make_unique<ui::FormTcpKomm>();
        f->show();
        bench::wartenAuf([&] { return f->eingerichtet(); });
        c.connectToHost(QHostAddress::LocalHost, port);
        bench::wartenAuf([&] { return c.state() == QAbstractSocket::ConnectedState; });
        c.write("zorvek_start\r\n");
        bench::wartenAuf([&] {
            gelesen += c.readAll();
            return gelesen.contains("zorvek_succeed") && f->transaktionen() > 2;
        });
        return f;
    };
    for (auto _ : state) {
        if (!bench::leerlaufVergleichen(
                state, oeffnen, [](ui::FormTcpKomm& f) { return f.transaktionen(); },
                [](ui::FormTcpKomm& f) { return f.verbindung().istOnline(); }, [](ui::FormTcpKomm&) {},
                [](ui::FormTcpKomm& f, bool pause) {
                    if (pause) {
                        f.timer(QStringLiteral("tmrPolling"))->stop();
                        f.verbindung().alleSchliessen();
                    } else {
                        f.instrumenteWiederOnline();
                    }
                }))
            return;
    }
    c.disconnectFromHost();
}
BENCHMARK(BM_FernLeerlauf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    lunqar::bench::programmEinrichten(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
