// Remote-control costs: framing 10,000 mixed request lines, and one
// "zorvek_start" round trip through the server on the loopback interface.
#include "remote/tcp_befehle.h"
#include "remote/tcp_rahmen.h"
#include "remote/tcp_steuerung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lunqar;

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("LUNQAR_SETTINGS", dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
