// Clients judged by what they take of their replies, and clients that come
// and go at once, against real sockets on 127.0.0.1: a slow reader and one
// that reads a byte a second are served whole, a client that reads nothing
// is cut off also when its few replies fit the system's buffers, one that
// reads at once stays; a client that closes and connects again at once is
// served every time, and one that resets before it is taken or in the middle
// of its replies leaves the server ready for the next.
#include "remote/tcp_steuerung.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "instruments/kanaele.h"
#include "tcp_client.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

using namespace lunqar;
using lunqar::test::FadenClient;
using lunqar::test::TcpClient;
using lunqar::test::ruhigLassen;
using lunqar::test::warteBis;

namespace {

const QByteArray Ok = "zorvek_succeed\r\n";
const QByteArray Nein = "zorvek_failed\r\n";

// One server with its log, listening on a free port of 127.0.0.1.
struct Server {
    TcpSteuerung st;
    quint16 port = 0;
    bool abgeschnitten = false;

    Server()
    {
        if (st.starten(QHostAddress(QHostAddress::LocalHost), 0))
            port = st.server().port();
        QObject::connect(&st.server(), &TcpServer::clientUeberlastet, [this] { abgeschnitten = true; });
    }
    int eintraege(const QString& text) const
    {
        int n = 0;
        for (const TcpLogEintrag& e : st.log())
            n += e.text == text;
        return n;
    }
    // The next client is served.
    bool bedientDenNaechsten()
    {
        TcpClient c;
        if (!c.verbinden(port) || !warteBis([this] { return st.server().hatClient(); }))
            return false;
        c.schreiben("zorvek_stop\r\n");
        return c.warteAufText(Ok);
    }
};

QString name(const FadenClient& c)
{
    return QStringLiteral("127.0.0.1:%1").arg(c.eigenerPort());
}

class TcpLeserTest : public ::testing::Test {
protected:
    void SetUp() override { resetAppState(); }
};

} // namespace

TEST_F(TcpLeserTest, ClientsThatKeepTakingAreNeverCutOff)
{
    // Two at the same time, each on a server of its own: one reads 4 KiB
    // every 50 ms after a 3 MiB burst (its replies fill the system's buffers
    // many times over), one reads a byte a second of replies that all fit.
    struct Fall {
        const char* was;
        qint64 bytes;
        qint64 stueck;
        int pauseMs;
    };
    const Fall faelle[] = {{"4 KiB every 50 ms after 3 MiB", qint64(3) << 20, 4096, 50},
                           {"1 byte a second", 600, 1, 1000}};
    std::vector<std::unique_ptr<Server>> server;
    std::vector<std::unique_ptr<FadenClient>> clients;
    std::vector<qint64> erwartet;
    for (const Fall& f : faelle) {
        server.push_back(std::make_unique<Server>());
        ASSERT_NE(server.back()->port, 0);
        const QByteArray b = QByteArray("xxxxx\r").repeated(int(f.bytes / 6));
        erwartet.push_back(qint64(b.size() / 6) * Nein.size());
        clients.push_back(std::make_unique<FadenClient>(server.back()->port));
        FadenClient& c = *clients.back();
        ASSERT_TRUE(c.verbunden());
        c.erwarteMuster(Nein);
        c.schreiben(b);
        c.lesen(f.stueck, f.pauseMs);
    }
    // Well past the time a client that takes nothing is given.
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < TcpServer::StauMs + 3000) {
        ruhigLassen(100);
        for (std::size_t i = 0; i < server.size(); ++i)
            ASSERT_FALSE(server[i]->abgeschnitten)
                << faelle[i].was << ": cut off " << uhr.elapsed() << " ms in, after " << clients[i]->empfangen()
                << " bytes";
    }
    for (std::size_t i = 0; i < server.size(); ++i) {
        EXPECT_GT(clients[i]->empfangen(), 0) << faelle[i].was;
        EXPECT_LT(clients[i]->empfangen(), erwartet[i]) << faelle[i].was << ": the client should still be reading";
        // Now it reads at full speed and gets every reply.
        clients[i]->lesen(64 * 1024, 0);
    }
    for (std::size_t i = 0; i < server.size(); ++i) {
        FadenClient& c = *clients[i];
        EXPECT_TRUE(warteBis([&] { return c.empfangen() >= erwartet[i] || c.ende(); }, 120000)) << faelle[i].was;
        EXPECT_EQ(c.empfangen(), erwartet[i]) << faelle[i].was;
        EXPECT_EQ(c.falsch(), 0) << faelle[i].was;
        EXPECT_FALSE(server[i]->abgeschnitten) << faelle[i].was;
        EXPECT_TRUE(server[i]->st.server().hatClient()) << faelle[i].was;
        // What waited in the program for the client stayed bounded.
        EXPECT_LE(server[i]->st.server().hoechsterStau(), TcpServer::MaxUngelesen) << faelle[i].was;
    }
}

TEST_F(TcpLeserTest, ClientThatReadsNothingIsCutOffAlsoWhenItsRepliesFit)
{
    Server s;
    ASSERT_NE(s.port, 0);
    FadenClient c(s.port);
    ASSERT_TRUE(c.verbunden());
    ASSERT_TRUE(warteBis([&] { return s.st.server().hatClient(); }));
    QElapsedTimer uhr;
    uhr.start();
    // 16 bytes of reply, which the system holds for it; it never reads them.
    c.schreiben("zorvek_start\r\n");
    ASSERT_TRUE(warteBis([&] { return s.abgeschnitten; }, 4 * TcpServer::StauMs));
    EXPECT_GE(uhr.elapsed(), TcpServer::StauMs - TcpServer::StauPruefMs);
    EXPECT_FALSE(s.st.server().hatClient());
    EXPECT_EQ(s.eintraege(DicFormat(8664, {DicFormat(8259, {name(c)})})), 1);
    EXPECT_TRUE(s.bedientDenNaechsten());
}

TEST_F(TcpLeserTest, ClientThatReadsItsRepliesStaysConnected)
{
    Server s;
    ASSERT_NE(s.port, 0);
    TcpClient c;
    ASSERT_TRUE(c.verbinden(s.port));
    ASSERT_TRUE(warteBis([&] { return s.st.server().hatClient(); }));
    c.schreiben("zorvek_start\r\n");
    ASSERT_TRUE(c.warteAufText(Ok));
    // An offsets reply unasked (the receiver's own key), read as it comes.
    EmpfaengerAntwort r;
    r.RohX = 255000;
    r.RohY = 255000;
    s.st.offsetsSenden(r, true, s.st.server().clientNummer());
    ASSERT_TRUE(c.warteAufText("0.5000 -0.5000\r\n" + Ok));
    ruhigLassen(TcpServer::StauMs + 2000);
    EXPECT_FALSE(s.abgeschnitten);
    EXPECT_TRUE(c.verbunden());
    EXPECT_EQ(s.st.server().nichtGenommen(), 0);
    c.empfangen().clear();
    c.schreiben("zorvek_stop\r\n");
    EXPECT_TRUE(c.warteAufText(Ok));
}

namespace {

// A machine control that opens one connection per query: connect, send its
// requests one by one and read each reply, close, and connect again at once.
// Counts the connections that got every reply.
class Wiederkehrer {
public:
    Wiederkehrer(quint16 port, int verbindungen)
    {
        m_faden = std::thread([this, port, verbindungen] {
            for (int i = 0; i < verbindungen; ++i) {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                // A server that holds the reply back ends the run, not the test.
                const timeval frist{20, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &frist, sizeof frist);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(port);
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                bool bedient = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
                // One request, or a few.
                for (int k = 0; bedient && k <= i % 3; ++k) {
                    bedient = ::send(fd, "zorvek_stop\r\n", 13, MSG_NOSIGNAL) == 13;
                    QByteArray antwort;
                    char puffer[64];
                    while (bedient && antwort.size() < Ok.size()) {
                        const ssize_t n = ::recv(fd, puffer, sizeof puffer, 0);
                        bedient = n > 0;
                        if (n > 0)
                            antwort.append(puffer, n);
                    }
                    bedient = bedient && antwort == Ok;
                }
                ::close(fd);
                if (!bedient)
                    ++m_abgewiesen;
                ++m_fertig;
            }
        });
    }
    ~Wiederkehrer() { m_faden.join(); }
    int fertig() const { return m_fertig; }
    int abgewiesen() const { return m_abgewiesen; }

private:
    std::thread m_faden;
    std::atomic<int> m_fertig{0};
    std::atomic<int> m_abgewiesen{0};
};

} // namespace

TEST_F(TcpLeserTest, ClientThatReconnectsAtOnceIsServedEveryTime)
{
    Server s;
    ASSERT_NE(s.port, 0);
    int abgewiesen = 0;
    QObject::connect(&s.st.server(), &TcpServer::clientAbgewiesen, [&] { ++abgewiesen; });
    constexpr int Verbindungen = 1000;
    Wiederkehrer w(s.port, Verbindungen);
    ASSERT_TRUE(lunqar::test::warteImLoop([&] { return w.fertig() == Verbindungen; }, 60000)) << w.fertig();
    EXPECT_EQ(w.abgewiesen(), 0);
    EXPECT_EQ(abgewiesen, 0);
    EXPECT_EQ(s.st.server().clientNummer(), quint64(Verbindungen));
}

TEST_F(TcpLeserTest, ClientThatResetsBeforeItIsTakenIsNotNamed)
{
    Server s;
    ASSERT_NE(s.port, 0);
    {
        // Connected and reset before the server's event loop takes it.
        FadenClient c(s.port);
        ASSERT_TRUE(c.verbunden());
        c.zuruecksetzen();
    }
    ASSERT_TRUE(warteBis([&] { return s.eintraege(DicText(8665)) == 1; }));
    for (const TcpLogEintrag& e : s.st.log())
        EXPECT_FALSE(e.text.contains(QStringLiteral(":0"))) << qPrintable(e.text);
    EXPECT_FALSE(s.st.server().hatClient());
    EXPECT_EQ(s.st.server().clientNummer(), 0u);
    EXPECT_TRUE(s.bedientDenNaechsten());
}

TEST_F(TcpLeserTest, ClientThatResetsInTheMiddleOfItsRepliesIsLetGo)
{
    Server s;
    ASSERT_NE(s.port, 0);
    bool getrennt = false;
    QObject::connect(&s.st.server(), &TcpServer::clientGetrennt, [&] { getrennt = true; });
    {
        FadenClient c(s.port);
        ASSERT_TRUE(c.verbunden());
        const QByteArray b = QByteArray("xxxxx\r").repeated(50000);
        c.schreiben(b);
        c.lesen(4096, 20);
        ASSERT_TRUE(warteBis([&] { return c.empfangen() >= 64 * 1024 && c.geschrieben() == b.size(); }));
        c.zuruecksetzen();
    }
    ASSERT_TRUE(warteBis([&] { return getrennt; }));
    EXPECT_FALSE(s.st.server().hatClient());
    EXPECT_FALSE(s.abgeschnitten);
    EXPECT_TRUE(s.bedientDenNaechsten());
}
