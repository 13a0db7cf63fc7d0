// Clients that read late, slowly or never, against real sockets: a client
// that leaves an unasked reply unread, one that reads its reply seconds
// later, slow steady readers (a small receive window on 127.0.0.1, a link
// between two network namespaces) and a byte-a-second reader stay connected
// and get every reply; a client that closes its side gets every reply to
// what it sent, then the end of the stream; a client that closes and
// connects again at once is served every time, as is each of a script's
// connections opened back to back, and one that resets before it is taken
// or in the middle of its replies leaves the server ready for the next.
#include "remote/tcp_steuerung.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "instruments/kanaele.h"
#include "netzpaar.h"
#include "rahmen_zeuge.h"
#include "tcp_client.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <iostream>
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
const QByteArray Offsets = "0.5000 -0.5000\r\n";

// One server with its log, listening on a free port of `adresse`.
struct Server {
    TcpSteuerung st;
    // A machine that holds the program or the client for 50 ms inside a
    // burst makes a pause there, which rightly ends a text without CR: the
    // replies owed are counted from the lines the server saw, checked
    // against the stream.
    test::RahmenZeuge zeuge{st.server()};
    quint16 port = 0;
    bool abgeschnitten = false;
    int getrennt = 0;

    explicit Server(const QHostAddress& adresse = QHostAddress(QHostAddress::LocalHost))
    {
        if (st.starten(adresse, 0))
            port = st.server().port();
        QObject::connect(&st.server(), &TcpServer::clientUeberlastet, [this] { abgeschnitten = true; });
        QObject::connect(&st.server(), &TcpServer::clientGetrennt, [this] { ++getrennt; });
    }
    int eintraege(const QString& text) const
    {
        int n = 0;
        for (const TcpLogEintrag& e : st.log())
            n += e.text == text;
        return n;
    }
    // An offsets reply nobody asked for (the receiver's own key).
    void offsetsUngefragt()
    {
        EmpfaengerAntwort r;
        r.RohX = 255000;
        r.RohY = 255000;
        st.offsetsSenden(r, true, st.server().clientNummer());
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

QByteArray schwall(qint64 bytes)
{
    return QByteArray("xxxxx\r").repeated(int(bytes / 6));
}

class TcpLeserTest : public ::testing::Test {
protected:
    void SetUp() override { resetAppState(); }
};

// Longer than any client might once have been given to take its replies,
// spent with the program at its normal work (its event loop running).
constexpr int Leerlauf = 8000;

} // namespace

TEST_F(TcpLeserTest, ClientsThatReadLateOrSlowlyAreNeverCutOff)
{
    // Side by side, each on a server of its own.
    enum class Art { UngefragtLiegen, SpaetLesen, Stetig };
    struct Fall {
        const char* was;
        Art art;
        qint64 bytes = 0;     // a burst of "xxxxx\r" requests
        qint64 stueck = 0;    // then read stueck bytes every pauseMs
        int pauseMs = 0;
        int empfangsPuffer = 0;
        bool netz = false;    // over a link between two network namespaces
    };
    std::vector<Fall> faelle = {
        {"an unasked reply left unread", Art::UngefragtLiegen},
        {"its reply read seconds later", Art::SpaetLesen},
        {"1 byte a second", Art::Stetig, 600, 1, 1000},
        {"4 KiB every 50 ms after 3 MiB", Art::Stetig, qint64(3) << 20, 4096, 50},
        {"1 KiB every 50 ms, 4 KiB receive buffer", Art::Stetig, 96 * 1024, 1024, 50, 4096},
    };
    test::Netzpaar netz;
    if (netz.bereit())
        faelle.push_back({"1 KiB every 100 ms over a link", Art::Stetig, 96 * 1024, 1024, 100, 0, true});
    else
        std::cout << "[ INFO     ] no link between two network namespaces: " << netz.grund().toStdString() << std::endl;

    std::vector<std::unique_ptr<Server>> server;
    std::vector<std::unique_ptr<FadenClient>> clients;
    // The replies in full, or the burst whose every line is owed one.
    std::vector<QByteArray> erwartet;
    std::vector<QByteArray> schwaelle;
    for (const Fall& f : faelle) {
        const QHostAddress an = f.netz ? test::Netzpaar::serverAdresse() : QHostAddress(QHostAddress::LocalHost);
        // Made in its namespace, a socket stays there.
        const auto imNetz = [&](bool client, const std::function<void()>& machen) {
            if (!f.netz) {
                machen();
                return true;
            }
            return client ? netz.imClient(machen) : netz.imServer(machen);
        };
        ASSERT_TRUE(imNetz(false, [&] { server.push_back(std::make_unique<Server>(an)); })) << f.was;
        Server& s = *server.back();
        ASSERT_NE(s.port, 0) << f.was;
        ASSERT_TRUE(imNetz(true, [&] { clients.push_back(std::make_unique<FadenClient>(s.port, an, f.empfangsPuffer)); }))
            << f.was;
        FadenClient& c = *clients.back();
        ASSERT_TRUE(c.verbunden()) << f.was;
        ASSERT_TRUE(warteBis([&] { return s.st.server().hatClient(); })) << f.was;
        switch (f.art) {
        case Art::UngefragtLiegen:
            c.lesenBis(Ok.size());
            c.lesen(64 * 1024, 0);
            c.schreiben("zorvek_start\r\n");
            ASSERT_TRUE(warteBis([&] { return c.empfangen() == Ok.size(); })) << f.was;
            s.offsetsUngefragt();
            erwartet.push_back(Ok + Offsets + Ok);
            schwaelle.push_back({});
            break;
        case Art::SpaetLesen:
            c.lesenBis(0);
            c.lesen(64 * 1024, 0);
            c.schreiben("zorvek_start\r\n");
            erwartet.push_back(Ok);
            schwaelle.push_back({});
            break;
        case Art::Stetig: {
            const QByteArray b = schwall(f.bytes);
            erwartet.push_back({});
            schwaelle.push_back(b);
            c.erwarteMuster(Nein);
            c.schreiben(b);
            c.lesen(f.stueck, f.pauseMs);
            break;
        }
        }
    }
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < Leerlauf) {
        ruhigLassen(100);
        for (std::size_t i = 0; i < server.size(); ++i)
            ASSERT_TRUE(server[i]->st.server().hatClient() && !server[i]->abgeschnitten)
                << faelle[i].was << ": cut off " << uhr.elapsed() << " ms in, after " << clients[i]->empfangen()
                << " bytes";
    }
    for (std::size_t i = 0; i < server.size(); ++i) {
        if (faelle[i].art == Art::Stetig) {
            // Each line is owed one reply at least.
            EXPECT_LT(clients[i]->empfangen(), schwaelle[i].size() / 6 * Nein.size())
                << faelle[i].was << ": should still be reading";
        }
        // Now it reads everything at once.
        clients[i]->lesenBis(std::numeric_limits<qint64>::max());
        clients[i]->lesen(64 * 1024, 0);
    }
    for (std::size_t i = 0; i < server.size(); ++i) {
        FadenClient& c = *clients[i];
        Server& s = *server[i];
        if (faelle[i].art == Art::Stetig) {
            EXPECT_TRUE(warteBis([&] { return s.zeuge.passt(schwaelle[i]); }, 120000)) << faelle[i].was;
            erwartet[i] = Nein.repeated(s.zeuge.zeilen());
        }
        const qint64 n = erwartet[i].size();
        EXPECT_TRUE(warteBis([&] { return c.empfangen() >= n || c.ende(); }, 120000)) << faelle[i].was;
        EXPECT_EQ(c.empfangen(), n) << faelle[i].was;
        EXPECT_EQ(c.falsch(), 0) << faelle[i].was;
        if (faelle[i].art != Art::Stetig) {
            EXPECT_EQ(c.anfang(), erwartet[i]) << faelle[i].was;
        }
        EXPECT_FALSE(server[i]->abgeschnitten) << faelle[i].was;
        EXPECT_TRUE(server[i]->st.server().hatClient()) << faelle[i].was;
        EXPECT_EQ(server[i]->getrennt, 0) << faelle[i].was;
        // What waited in the program for the client stayed bounded.
        EXPECT_LE(server[i]->st.server().hoechsterStau(), TcpServer::MaxUngelesen) << faelle[i].was;
    }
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
    // An offsets reply unasked, read as it comes.
    s.offsetsUngefragt();
    ASSERT_TRUE(c.warteAufText(Offsets + Ok));
    c.empfangen().clear();
    c.schreiben("zorvek_stop\r\n");
    EXPECT_TRUE(c.warteAufText(Ok));
    EXPECT_TRUE(c.verbunden());
    EXPECT_EQ(s.getrennt, 0);
}

TEST_F(TcpLeserTest, ClientThatClosesItsSideGetsEveryReplyThenTheEnd)
{
    // Side by side, each on a server of its own: requests in one write, the
    // client's side closed right after, then it reads until the end.
    struct Fall {
        const char* was;
        QByteArray senden;
        bool schwall;          // the replies are one zorvek_failed per line the server saw
        QByteArray antwort;    // else exactly these
        qint64 stueck = 64 * 1024;
        int pauseMs = 0;
        int empfangsPuffer = 0;
        int spaeterMs = 0;     // reads only after this long
    };
    const Fall faelle[] = {
        {"3 MiB read as fast as it can", schwall(qint64(3) << 20), true, {}},
        {"160 KiB read at 200 KiB/s, 4 KiB receive buffer", schwall(qint64(160) << 10), true, {}, 10 * 1024, 50, 4096},
        {"300 KiB read 2 s later, 4 KiB receive buffer", schwall(300 << 10), true, {}, 64 * 1024, 0, 4096, 2000},
        {"a command without CR", "zorvek_stop", false, Ok},
        {"two commands", "zorvek_start\r\nzorvek_stop\r\n", false, Ok + Ok},
    };
    std::vector<std::unique_ptr<Server>> server;
    std::vector<std::unique_ptr<FadenClient>> clients;
    for (const Fall& f : faelle) {
        server.push_back(std::make_unique<Server>());
        ASSERT_NE(server.back()->port, 0);
        clients.push_back(
            std::make_unique<FadenClient>(server.back()->port, QHostAddress(QHostAddress::LocalHost), f.empfangsPuffer));
        FadenClient& c = *clients.back();
        ASSERT_TRUE(c.verbunden()) << f.was;
        if (f.schwall)
            c.erwarteMuster(Nein);
        if (f.spaeterMs > 0)
            c.lesenBis(0);
        c.schreiben(f.senden, true);
        c.lesen(f.stueck, f.pauseMs);
    }
    ruhigLassen(2000);
    for (auto& c : clients)
        c->lesenBis(std::numeric_limits<qint64>::max());
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const Fall& f = faelle[i];
        FadenClient& c = *clients[i];
        Server& s = *server[i];
        ASSERT_TRUE(warteBis([&] { return c.ende(); }, 120000)) << f.was << ": " << c.empfangen() << " bytes";
        if (f.schwall) {
            EXPECT_TRUE(s.zeuge.passt(f.senden)) << f.was << ": " << s.zeuge.zeilen() << " lines";
            EXPECT_EQ(c.empfangen(), s.zeuge.zeilen() * Nein.size()) << f.was;
            EXPECT_EQ(c.falsch(), 0) << f.was;
        } else {
            EXPECT_EQ(c.anfang(), f.antwort) << f.was;
        }
        EXPECT_EQ(c.geschrieben(), f.senden.size()) << f.was;
        // Closed in order, not reset.
        EXPECT_TRUE(c.streamEnde()) << f.was;
        EXPECT_TRUE(warteBis([&] { return !s.st.server().hatClient(); })) << f.was;
        EXPECT_EQ(s.eintraege(DicFormat(8662, {name(c)})), 1) << f.was;
        EXPECT_FALSE(s.abgeschnitten) << f.was;
        EXPECT_TRUE(s.bedientDenNaechsten()) << f.was;
    }
}

TEST_F(TcpLeserTest, ClientThatClosesItsSideKeepsItsPlaceUntilItHasEveryReply)
{
    // A machine control asks for the offsets and closes its side at once;
    // another connects before the measurement has ended: it waits, and is
    // served once the first has every reply.
    Server s;
    ASSERT_NE(s.port, 0);
    int abgewiesen = 0;
    QObject::connect(&s.st.server(), &TcpServer::clientAbgewiesen, [&] { ++abgewiesen; });
    FadenClient erster(s.port);
    ASSERT_TRUE(erster.verbunden());
    erster.lesen(64 * 1024, 0);
    erster.schreiben("zorvek_start\r\nzorvek_offsets\r\n", true);
    ASSERT_TRUE(warteBis([&] { return erster.empfangen() == Ok.size() && erster.endeAngekommen(); }));
    TcpClient zweiter;
    ASSERT_TRUE(zweiter.verbinden(s.port));
    zweiter.schreiben("zorvek_stop\r\n");
    ruhigLassen(300);
    EXPECT_TRUE(zweiter.empfangen().isEmpty());
    EXPECT_FALSE(erster.ende());
    // The measurement ends, as the window's polling tick ends it.
    s.offsetsUngefragt();
    s.st.setTastenstatus(QStringLiteral("K"));
    ASSERT_TRUE(warteBis([&] { return erster.ende(); }));
    EXPECT_TRUE(erster.streamEnde());
    EXPECT_EQ(erster.anfang(), Ok + Offsets + Ok);
    EXPECT_TRUE(zweiter.warteAufText(Ok));
    EXPECT_EQ(abgewiesen, 0);
    EXPECT_EQ(s.st.server().clientNummer(), 2u);
}

// The same, once the reading it waits for runs (the window's receiver
// silent, say): the one that asked gives way and keeps its connection for
// the reading's answer, while the next is served at once; an offsets request
// made meanwhile waits for the next reading, or is answered "zorvek_failed"
// once an attempt of the running one has had no reply.
TEST_F(TcpLeserTest, ClientWaitingForARunningReadingGivesWay)
{
    Server s;
    ASSERT_NE(s.port, 0);
    int abgewiesen = 0;
    QObject::connect(&s.st.server(), &TcpServer::clientAbgewiesen, [&] { ++abgewiesen; });
    FadenClient erster(s.port);
    ASSERT_TRUE(erster.verbunden());
    erster.lesen(64 * 1024, 0);
    erster.schreiben("zorvek_start\r\nzorvek_offsets\r\n", true);
    ASSERT_TRUE(warteBis([&] { return erster.empfangen() == Ok.size() && erster.endeAngekommen(); }));
    // The window's tick begins the reading.
    s.st.lesungBeginnt();
    FadenClient zweiter(s.port);
    ASSERT_TRUE(zweiter.verbunden());
    zweiter.lesen(64 * 1024, 0);
    zweiter.schreiben("zorvek_stop\r\nzorvek_start\r\nzorvek_offsets\r\n");
    ASSERT_TRUE(warteBis([&] { return zweiter.empfangen() == 2 * Ok.size(); }));
    EXPECT_EQ(s.st.server().abgetretene(), 1u);
    ruhigLassen(100);
    EXPECT_EQ(zweiter.empfangen(), 2 * Ok.size());
    // An attempt of the reading has no reply in its time.
    s.st.lesungVersuchAbgelaufen();
    ASSERT_TRUE(warteBis([&] { return zweiter.empfangen() == 2 * Ok.size() + Nein.size(); }));
    EXPECT_EQ(zweiter.anfang(), Ok + Ok + Nein);
    EXPECT_EQ(erster.empfangen(), Ok.size());
    EXPECT_FALSE(erster.ende());
    // Later requests meet the receiver found silent.
    zweiter.schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(warteBis([&] { return zweiter.empfangen() == 2 * Ok.size() + 2 * Nein.size(); }));
    // The reading gets its reply at a later attempt: the one that asked
    // has its offsets, then the end of its stream.
    EmpfaengerAntwort r;
    r.RohX = 255000;
    r.RohY = 255000;
    s.st.lesungEndet(&r, true);
    ASSERT_TRUE(warteBis([&] { return erster.ende(); }));
    EXPECT_TRUE(erster.streamEnde());
    EXPECT_EQ(erster.anfang(), Ok + Offsets + Ok);
    EXPECT_EQ(s.st.server().abgetretene(), 0u);
    EXPECT_EQ(s.eintraege(DicFormat(8662, {name(erster)})), 1);
    ruhigLassen(100);
    EXPECT_EQ(zweiter.anfang(), Ok + Ok + Nein + Nein);
    EXPECT_TRUE(s.st.server().hatClient());
    EXPECT_EQ(s.st.tastenstatus(), QStringLiteral("K"));
    EXPECT_EQ(abgewiesen, 0);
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

namespace {

// A script that opens one connection per command, as fast as it can: each
// connects, sends its one line, reads its reply or leaves it, and closes;
// the next connects at once. The last one starts polling, the others stop it.
class Nacheinander {
public:
    // The last `leser` of them read their reply before they close.
    Nacheinander(quint16 port, int anzahl, int leser)
    {
        m_faden = std::thread([this, port, anzahl, leser] {
            for (int i = 0; i < anzahl; ++i) {
                const bool letzter = i == anzahl - 1;
                const QByteArray zeile = letzter ? "zorvek_start\r" : "zorvek_stop\r";
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const timeval frist{20, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &frist, sizeof frist);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(port);
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
                    && ::send(fd, zeile.constData(), size_t(zeile.size()), MSG_NOSIGNAL) == zeile.size();
                if (ok && i >= anzahl - leser) {
                    QByteArray antwort;
                    char puffer[64];
                    while (ok && antwort.size() < Ok.size()) {
                        const ssize_t n = ::recv(fd, puffer, sizeof puffer, 0);
                        ok = n > 0;
                        if (n > 0)
                            antwort.append(puffer, n);
                    }
                    ok = ok && antwort == Ok;
                }
                ::close(fd);
                if (!ok)
                    ++m_fehler;
            }
            m_fertig = true;
        });
    }
    ~Nacheinander() { m_faden.join(); }
    bool fertig() const { return m_fertig; }
    // Connections that could not send, or readers that got no reply.
    int fehler() const { return m_fehler; }

private:
    std::thread m_faden;
    std::atomic<bool> m_fertig{false};
    std::atomic<int> m_fehler{0};
};

} // namespace

// Connections that come one after another are served in order, each one's
// line carried out, however close together they come: none is turned away,
// whether it has closed before it was taken or waits for its reply.
TEST_F(TcpLeserTest, ClientsOneAfterAnotherAreServedInOrder)
{
    struct Fall {
        const char* was;
        int anzahl;
        int leser;    // how many of the last read their reply
    };
    const Fall faelle[] = {
        {"3 that do not read", 3, 0},
        {"5 that do not read", 5, 0},
        {"20 that do not read", 20, 0},
        {"200 that do not read", 200, 0},
        {"3 that read", 3, 3},
        {"5 that read", 5, 5},
        {"20 that read", 20, 20},
        {"9 that do not read, then one that reads", 10, 1},
    };
    Server s;
    ASSERT_NE(s.port, 0);
    int abgewiesen = 0;
    QObject::connect(&s.st.server(), &TcpServer::clientAbgewiesen, [&] { ++abgewiesen; });
    QList<QByteArray> zeilen;
    QObject::connect(&s.st.server(), &TcpServer::zeileEmpfangen, [&](const TcpZeile& z) { zeilen << z.text; });
    for (const Fall& f : faelle) {
        QList<QByteArray> erwartet(f.anzahl - 1, "zorvek_stop");
        erwartet << "zorvek_start";
        for (int runde = 0; runde < 5; ++runde) {
            zeilen.clear();
            const quint64 vorher = s.st.server().clientNummer();
            {
                Nacheinander n(s.port, f.anzahl, f.leser);
                ASSERT_TRUE(lunqar::test::warteImLoop([&] {
                    return n.fertig() && s.st.server().clientNummer() == vorher + quint64(f.anzahl)
                        && !s.st.server().hatClient();
                })) << f.was << ", round " << runde << ": " << s.st.server().clientNummer() - vorher << " served, "
                    << abgewiesen << " turned away";
                EXPECT_EQ(n.fehler(), 0) << f.was << ", round " << runde;
            }
            EXPECT_EQ(zeilen, erwartet) << f.was << ", round " << runde;
            EXPECT_TRUE(s.st.pollingAn()) << f.was << ", round " << runde;
            EXPECT_EQ(abgewiesen, 0) << f.was << ", round " << runde;
        }
    }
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

namespace {

// What Qt and the program write to standard error meanwhile.
struct Meldungen {
    static inline QStringList texte;
    QtMessageHandler vorher;
    Meldungen()
    {
        texte.clear();
        vorher = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& t) { texte << t; });
    }
    ~Meldungen() { qInstallMessageHandler(vorher); }
};

} // namespace

TEST_F(TcpLeserTest, ClientsThatResetInTheMiddleOfTheirRepliesAreLetGoQuietly)
{
    Server s;
    ASSERT_NE(s.port, 0);
    Meldungen meldungen;
    const QByteArray b = schwall(300000);
    for (int runde = 0; runde < 20; ++runde) {
        const int vorher = s.getrennt;
        {
            FadenClient c(s.port);
            ASSERT_TRUE(c.verbunden());
            c.schreiben(b);
            // Reset at another point of the replies each time.
            c.lesen(4096, runde % 4 * 5);
            const qint64 bis = 4096 + qint64(runde) * 16384;
            ASSERT_TRUE(warteBis([&] { return c.empfangen() >= bis && c.geschrieben() == b.size(); }));
            c.zuruecksetzen();
        }
        ASSERT_TRUE(warteBis([&] { return s.getrennt == vorher + 1; })) << runde;
        EXPECT_FALSE(s.st.server().hatClient());
    }
    EXPECT_FALSE(s.abgeschnitten);
    EXPECT_TRUE(s.bedientDenNaechsten());
    EXPECT_TRUE(Meldungen::texte.isEmpty()) << Meldungen::texte.join(QLatin1Char('\n')).toStdString();
}
