// Taking connections from the system: however many come, few of them wait in
// the program, the rest in the system's listen queue, so a flood of
// connections under a low descriptor limit leaves the program able to open
// its files; a connection the system gives no descriptor for waits there,
// logged once, and is served once there is room. And a reply that cannot be
// sent is logged before the client's going, for the last client too.
#include "remote/tcp_steuerung.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "instruments/kanaele.h"
#include "roh_socket.h"
#include "tcp_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace lunqar;
using test::offeneDeskriptoren;
using test::rohVerbinden;
using lunqar::test::FadenClient;
using lunqar::test::TcpClient;
using lunqar::test::ruhigLassen;
using lunqar::test::warteBis;

namespace {

const QByteArray Ok = "zorvek_succeed\r\n";

// The process's descriptor limit lowered for the test's time.
class DeskriptorGrenze {
public:
    explicit DeskriptorGrenze(rlim_t n)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_alt);
        rlimit neu = m_alt;
        neu.rlim_cur = n;
        m_ok = ::setrlimit(RLIMIT_NOFILE, &neu) == 0;
    }
    ~DeskriptorGrenze() { ::setrlimit(RLIMIT_NOFILE, &m_alt); }
    DeskriptorGrenze(const DeskriptorGrenze&) = delete;
    DeskriptorGrenze& operator=(const DeskriptorGrenze&) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_alt{};
    bool m_ok = false;
};

int niedrigsterFreierDeskriptor()
{
    int fd = 0;
    while (::fcntl(fd, F_GETFD) != -1)
        ++fd;
    return fd;
}

int eintraege(const TcpSteuerung& st, const QString& text)
{
    return int(std::count_if(st.log().begin(), st.log().end(), [&](const TcpLogEintrag& e) { return e.text == text; }));
}

int stelle(const TcpSteuerung& st, const QString& text)
{
    const auto it = std::find_if(st.log().begin(), st.log().end(), [&](const TcpLogEintrag& e) { return e.text == text; });
    return it == st.log().end() ? -1 : int(it - st.log().begin());
}

class TcpAnnahmeTest : public ::testing::Test {
protected:
    void SetUp() override { resetAppState(); }
};

constexpr int Flut = 1000;

} // namespace

// The child's part of the flood: 1,000 connections from another process
// (whose own limit allows them), each sends a stop and waits for its end.
TEST(TcpAnnahmeKind, TausendVerbindungen)
{
    const QByteArray portText = qgetenv("LUNQAR_TEST_ANNAHMEKIND");
    if (portText.isEmpty())
        GTEST_SKIP() << "a child's part, run by TcpAnnahmeTest";
    rlimit r{};
    ::getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &r);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(portText.toUInt()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> fds;
    std::vector<bool> gesendet(Flut, false);
    std::vector<qint64> bytes(Flut, 0);
    int fehler = 0;
    for (int i = 0; i < Flut; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0) << "connection " << i << ": " << std::strerror(errno);
        const int r2 = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        if (r2 != 0 && errno != EINPROGRESS)
            ++fehler;
        fds.push_back({fd, short(POLLOUT), 0});
    }
    std::printf("gestartet\n");
    std::fflush(stdout);
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::frist(90000));
    int offen = Flut;
    int ohneByte = 0;
    int mitBytes = 0;
    while (offen > 0 && std::chrono::steady_clock::now() < ende) {
        if (::poll(fds.data(), fds.size(), 100) <= 0)
            continue;
        for (int i = 0; i < Flut; ++i) {
            pollfd& p = fds[std::size_t(i)];
            if (p.fd < 0 || p.revents == 0)
                continue;
            if (!gesendet[std::size_t(i)] && (p.revents & POLLOUT)) {
                gesendet[std::size_t(i)] = true;
                ::send(p.fd, "zorvek_stop\r\n", 13, MSG_NOSIGNAL);
                p.events = POLLIN;
            }
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char puffer[256];
            const ssize_t n = ::recv(p.fd, puffer, sizeof puffer, 0);
            if (n > 0) {
                bytes[std::size_t(i)] += n;
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            // The end of the stream or a reset: the program let it go.
            (bytes[std::size_t(i)] == 0 ? ohneByte : mitBytes) += 1;
            ::close(p.fd);
            p.fd = -1;
            --offen;
        }
    }
    std::printf("ergebnis %d %d %d %d\n", ohneByte, mitBytes, fehler, offen);
    std::fflush(stdout);
    for (const pollfd& p : fds)
        if (p.fd >= 0)
            ::close(p.fd);
}

// 1,000 connections while a client is connected with its side open, under a
// limit of 256 descriptors (a desktop's is 1,024): each is refused in turn,
// while the program holds only the few that wait and can open a file at
// every refusal; the client is still served, and so is the next one.
TEST_F(TcpAnnahmeTest, ThousandConnectionsUnderALowDescriptorLimit)
{
    TcpSteuerung st;
    ASSERT_TRUE(st.starten(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = st.server().port();
    TcpClient client;
    ASSERT_TRUE(client.verbinden(port));
    ASSERT_TRUE(warteBis([&] { return st.server().hatClient(); }));

    QProcess kind;
    QProcessEnvironment env = test::testKindUmgebung();
    env.insert(QStringLiteral("LUNQAR_TEST_ANNAHMEKIND"), QString::number(port));
    kind.setProcessEnvironment(env);
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TcpAnnahmeKind.*")});
    ASSERT_TRUE(kind.waitForStarted(test::frist(10000)));
    constexpr int Grenze = 256;
    const int vorher = offeneDeskriptoren(Grenze);
    ASSERT_LT(vorher, Grenze / 2);

    int abgewiesen = 0;
    int hoechstens = 0;
    int dateiFehler = 0;
    QObject::connect(&st.server(), &TcpServer::clientAbgewiesen, [&] {
        ++abgewiesen;
        hoechstens = std::max(hoechstens, offeneDeskriptoren(Grenze));
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            ++dateiFehler;
        else
            ::close(fd);
    });
    QString ausgabe;
    {
        DeskriptorGrenze grenze(Grenze);
        ASSERT_TRUE(grenze.ok());
        // Every connection is made while the event loop stands, so they
        // all wait in the system's queue when it runs.
        while (!ausgabe.contains(QLatin1String("gestartet")) && kind.waitForReadyRead(test::frist(30000)))
            ausgabe += QString::fromLocal8Bit(kind.readAllStandardOutput());
        ASSERT_TRUE(ausgabe.contains(QLatin1String("gestartet"))) << qPrintable(ausgabe);
        EXPECT_TRUE(lunqar::test::warteImLoop([&] { return kind.state() == QProcess::NotRunning; }, 120000));
        ausgabe += QString::fromLocal8Bit(kind.readAll());
        client.schreiben("zorvek_start\r\n");
        EXPECT_TRUE(client.warteAufText(Ok));
    }
    const auto m = QRegularExpression(QStringLiteral("ergebnis (\\d+) (\\d+) (\\d+) (\\d+)")).match(ausgabe);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(ausgabe);
    EXPECT_EQ(m.captured(1).toInt(), Flut) << "ended without a byte";
    EXPECT_EQ(m.captured(2).toInt(), 0) << "got a reply";
    EXPECT_EQ(m.captured(3).toInt(), 0) << "could not connect";
    EXPECT_EQ(m.captured(4).toInt(), 0) << "still open";
    std::cout << "[ INFO     ] " << abgewiesen << " refused, descriptors open: " << vorher << " before, at most "
              << hoechstens << " at a refusal" << std::endl;
    EXPECT_EQ(abgewiesen, Flut);
    EXPECT_LE(hoechstens, vorher + int(TcpServer::MaxWartende) + 2);
    EXPECT_EQ(dateiFehler, 0);
    for (const TcpLogEintrag& e : st.log())
        EXPECT_FALSE(e.text.startsWith(DicFormat(8664, {QString()}))) << qPrintable(e.text);
    client.socket().disconnectFromHost();
    ASSERT_TRUE(warteBis([&] { return !st.server().hatClient(); }));
    TcpClient naechster;
    ASSERT_TRUE(naechster.verbinden(port));
    naechster.schreiben("zorvek_stop\r\n");
    EXPECT_TRUE(naechster.warteAufText(Ok));
}

// A connection the system gives no descriptor for stays in its queue: the
// log says so once, listening goes on, and the connection is served once a
// descriptor is free.
TEST_F(TcpAnnahmeTest, ConnectionWithoutADescriptorWaitsAndIsServedLater)
{
    // The undefined-behaviour sanitizer checks the first member call on an
    // object of each polymorphic type by copying the object through a pipe:
    // with no descriptor free that copy fails, and the call is reported as
    // one on an object of another type. The event loop that waits under the
    // limit has its first run here, before there is a connection to take.
    ruhigLassen(0);
    TcpSteuerung st;
    ASSERT_TRUE(st.starten(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = st.server().port();
    const int fd = rohVerbinden(port);
    ASSERT_GE(fd, 0);
    const QString fehler = DicFormat(8664, {DicFormat(8261, {qt_error_string(EMFILE)})});
    {
        DeskriptorGrenze grenze{rlim_t(niedrigsterFreierDeskriptor())};
        ASSERT_TRUE(grenze.ok());
        ASSERT_TRUE(warteBis([&] { return eintraege(st, fehler) == 1; }));
        // Taken again and again meanwhile: told once. Tried again after a
        // pause, not at every pass of the event loop: however slowly the
        // machine runs the loop, no more often than the pause allows.
        const quint64 versuche = st.server().annahmeVersuche();
        QElapsedTimer uhr;
        uhr.start();
        ruhigLassen(800);
        const qint64 ms = uhr.elapsed();
        const quint64 danach = st.server().annahmeVersuche() - versuche;
        EXPECT_GE(danach, 1u);
        // (A timer may fire a little early.)
        EXPECT_LE(danach, quint64(ms / (TcpServer::AnnahmePauseMs * 9 / 10) + 2))
            << danach << " attempts in " << ms << " ms";
        EXPECT_EQ(eintraege(st, fehler), 1);
        EXPECT_FALSE(st.server().hatClient());
        EXPECT_TRUE(st.server().lauscht());
    }
    ASSERT_TRUE(warteBis([&] { return st.server().hatClient(); }));
    ASSERT_EQ(::send(fd, "zorvek_start\r\n", 14, MSG_NOSIGNAL), 14);
    QByteArray antwort;
    ASSERT_TRUE(warteBis([&] {
        char puffer[64];
        const ssize_t n = ::recv(fd, puffer, sizeof puffer, MSG_DONTWAIT);
        if (n > 0)
            antwort.append(puffer, n);
        return antwort.size() >= Ok.size();
    }));
    EXPECT_EQ(antwort, Ok);
    ::close(fd);
}

// A client asks for the offsets, closes its side and then resets before the
// measurement ends: the failed send is logged before its going, and so
// before the next client's coming, also when no client comes after it.
TEST_F(TcpAnnahmeTest, FailedSendIsLoggedBeforeTheClientsGoing)
{
    for (const bool naechsterWartet : {true, false}) {
        SCOPED_TRACE(naechsterWartet ? "a next client waits" : "the last client");
        TcpSteuerung st;
        ASSERT_TRUE(st.starten(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 port = st.server().port();
        FadenClient frager(port);
        ASSERT_TRUE(frager.verbunden());
        const QString name = QStringLiteral("127.0.0.1:%1").arg(frager.eigenerPort());
        frager.lesen(64 * 1024, 0);
        frager.schreiben("zorvek_start\r\nzorvek_offsets\r\n", true);
        ASSERT_TRUE(warteBis([&] { return st.tastenstatus() == QLatin1String("M") && frager.empfangen() == Ok.size(); }));
        const quint64 nummer = st.server().clientNummer();
        std::unique_ptr<TcpClient> naechster;
        QString naechsterName;
        if (naechsterWartet) {
            naechster = std::make_unique<TcpClient>();
            naechster->socket().connectToHost(QHostAddress::LocalHost, port);
            ASSERT_TRUE(warteBis([&] { return st.server().wartende() == 1; }));
            naechsterName = QStringLiteral("127.0.0.1:%1").arg(naechster->socket().localPort());
        }
        ASSERT_TRUE(st.server().hatClient());
        frager.zuruecksetzen();
        // The measurement ends before the program has read the reset.
        EmpfaengerAntwort r;
        r.RohX = 255000;
        r.RohY = 255000;
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::frist(5000));
        while (st.server().clientNummer() == nummer && st.server().hatClient()
               && std::chrono::steady_clock::now() < ende) {
            st.offsetsSenden(r, true, nummer);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const QString sendenFehlgeschlagen = DicFormat(8664, {DicFormat(8260, {name})});
        EXPECT_EQ(eintraege(st, sendenFehlgeschlagen), 1);
        const int fehlschlag = stelle(st, sendenFehlgeschlagen);
        const int getrennt = stelle(st, DicFormat(8662, {name}));
        EXPECT_GE(fehlschlag, 0);
        EXPECT_LT(fehlschlag, getrennt);
        if (naechsterWartet) {
            EXPECT_LT(getrennt, stelle(st, DicFormat(8661, {naechsterName})));
        }
    }
}

// A client that sends a burst and closes without reading its replies is
// reset by its system; when it connects again at once (a script's next
// command), that connection is served, not refused as beside a client whose
// requests wait unread behind its replies.
TEST_F(TcpAnnahmeTest, ConnectionRightAfterAClientThatResetIsServed)
{
    TcpSteuerung st;
    ASSERT_TRUE(st.starten(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = st.server().port();
    int abgewiesen = 0;
    QObject::connect(&st.server(), &TcpServer::clientAbgewiesen, [&] { ++abgewiesen; });
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const QByteArray schwall = QByteArray("xxxxx\r").repeated(64 * 1024 / 6);
    constexpr int Runden = 20;
    int bedient = 0;
    for (int runde = 0; runde < Runden; ++runde) {
        SCOPED_TRACE(runde);
        ASSERT_TRUE(warteBis([&] { return !st.server().hatClient(); }));
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        // A small window, so its replies soon wait in the program.
        const int puffer = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &puffer, sizeof puffer);
        const int r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ASSERT_TRUE(r == 0 || errno == EINPROGRESS);
        ASSERT_TRUE(warteBis([&] { return st.server().hatClient(); }));
        // It sends until the program reads no more of it: its requests wait
        // unread behind its replies.
        ASSERT_TRUE(warteBis([&] {
            ::send(fd, schwall.constData(), std::size_t(schwall.size()), MSG_NOSIGNAL);
            return st.server().liestNicht();
        }));
        // Closed with replies unread: the system resets the connection. The
        // next connection comes at once, before the program's event loop
        // has run again.
        ::close(fd);
        TcpClient naechster;
        naechster.socket().connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(naechster.socket().waitForConnected(test::frist(5000)));
        naechster.schreiben("zorvek_stop\r\n");
        ASSERT_TRUE(warteBis([&] { return naechster.empfangen() == Ok || !naechster.verbunden(); }));
        bedient += naechster.empfangen() == Ok;
        naechster.socket().disconnectFromHost();
    }
    EXPECT_EQ(bedient, Runden) << abgewiesen << " refused";
    EXPECT_EQ(abgewiesen, 0);
}
