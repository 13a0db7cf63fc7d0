// The remote-control window at its process's descriptor limit with no
// descriptor to spare: a flood of connections beside a connected client
// costs it the connections it cannot take now, never the program. The
// window runs in a child process (this test binary again), so that a
// program that ends there fails the test instead of ending it.
#include "fenster_fixture.h"
#include "roh_socket.h"

#include "common/test_support.h"
#include "core/ui/zeichenfaeden.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QThreadPool>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using lunqar::test::gepoolteFaeden;
using lunqar::test::rohVerbinden;

constexpr int Flut = 50;
const char* const KindVariable = "LUNQAR_TEST_GRENZKIND";

class TcpGrenzeTest : public TcpFensterTest {};

// Descriptors open now (below the limit the process started with).
int offeneDeskriptoren()
{
    rlimit r{};
    ::getrlimit(RLIMIT_NOFILE, &r);
    return test::offeneDeskriptoren(int(std::min<rlim_t>(r.rlim_cur, 1 << 16)));
}

// Sends the request and reads until `erwartet` has come whole, the stream
// ends or the deadline passes; what came.
QByteArray rohFragen(int fd, const QByteArray& anfrage, const QByteArray& erwartet, int ms)
{
    ::send(fd, anfrage.constData(), size_t(anfrage.size()), MSG_NOSIGNAL);
    QByteArray da;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(lunqar::test::frist(ms));
    while (da.size() < erwartet.size() && std::chrono::steady_clock::now() < ende) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char puffer[256];
        const ssize_t n = ::recv(fd, puffer, sizeof puffer, 0);
        if (n <= 0)
            break;
        da.append(puffer, n);
    }
    return da;
}

} // namespace

// The child's part: the window with the simulated receiver; once the
// parent's client has started polling, the limit is lowered to the
// descriptors open plus two, and the window serves until a second client
// has come and gone.
TEST_F(TcpGrenzeTest, KindFensterAnDerGrenze)
{
    if (qEnvironmentVariableIsEmpty(KindVariable))
        GTEST_SKIP() << "a child's part, run by FloodAtTheDescriptorLimitKeepsTheProgram";
    // Idle pooled threads end after 30 s; here at once, as if the window
    // had stood idle that long before the flood. Then the program's start:
    // the threads it keeps do not end.
    QThreadPool::globalInstance()->setExpiryTimeout(1);
    ui::ZeichenfaedenVorhalten();
    ASSERT_TRUE(test::warteImLoop(
        [] { return gepoolteFaeden() >= QThreadPool::globalInstance()->maxThreadCount(); }, 30000));
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = oeffnen();
    ASSERT_NE(f, nullptr);
    std::printf("port %d\n", int(m_port));
    std::fflush(stdout);
    const TcpServer& server = f->steuerung().server();
    // Every log entry drawn as the raster engine draws a large translucent
    // area on a display: in pieces on the global pool's threads (the tests'
    // offscreen screen draws too little for that).
    QObject::connect(&f->steuerung(), &TcpSteuerung::logEintrag, [] {
        QImage bild(800, 800, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&bild);
        p.fillRect(bild.rect(), QColor(255, 0, 0, 128));
    });
    ASSERT_TRUE(test::warteImLoop([&] { return server.hatClient() && f->steuerung().pollingAn(); }, 30000));
    // Time for idle threads to end.
    ruhigLassen(200);
    const int gepoolt = gepoolteFaeden();
    rlimit alt{};
    ::getrlimit(RLIMIT_NOFILE, &alt);
    const int offen = offeneDeskriptoren();
    rlimit neu = alt;
    neu.rlim_cur = rlim_t(offen + 2);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &neu), 0);
    std::printf("grenze %d\n", offen + 2);
    std::fflush(stdout);
    const bool bedient = test::warteImLoop([&] { return server.clientNummer() >= 2 && !server.hatClient(); }, 120000);
    // No thread was started at the limit.
    const int danach = gepoolteFaeden();
    ::setrlimit(RLIMIT_NOFILE, &alt);
    ASSERT_TRUE(bedient) << logTexte(f).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(danach, gepoolt);
    std::printf("ende\n");
    std::fflush(stdout);
}

// One client connected and polling on, the window at its limit with no
// descriptor to spare, 50 connections at once: each is let go without a
// byte, the program goes on, the client's offsets are answered, and the
// connection after it is served.
TEST_F(TcpGrenzeTest, FloodAtTheDescriptorLimitKeepsTheProgram)
{
    if (!qEnvironmentVariableIsEmpty(KindVariable))
        GTEST_SKIP() << "the parent's part";
    QProcess kind;
    QProcessEnvironment env = test::testKindUmgebung();
    env.insert(QString::fromLatin1(KindVariable), QStringLiteral("1"));
    kind.setProcessEnvironment(env);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=TcpGrenzeTest.KindFensterAnDerGrenze")});
    ASSERT_TRUE(kind.waitForStarted(test::frist(10000)));
    QString ausgabe;
    const auto zeile = [&](const QString& muster) {
        const QRegularExpression re(muster);
        while (!re.match(ausgabe).hasMatch() && kind.waitForReadyRead(test::frist(60000)))
            ausgabe += QString::fromLocal8Bit(kind.readAll());
        return re.match(ausgabe);
    };
    const auto portZeile = zeile(QStringLiteral("port (\\d+)\\n"));
    ASSERT_TRUE(portZeile.hasMatch()) << qPrintable(ausgabe);
    const auto port = quint16(portZeile.captured(1).toUInt());
    const int client = rohVerbinden(port);
    ASSERT_GE(client, 0);
    EXPECT_EQ(rohFragen(client, "zorvek_start\r\n", Ok, 30000), Ok);
    ASSERT_TRUE(zeile(QStringLiteral("grenze \\d+\\n")).hasMatch()) << qPrintable(ausgabe);

    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> flut;
    for (int i = 0; i < Flut; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        const int r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ASSERT_TRUE(r == 0 || errno == EINPROGRESS);
        flut.push_back({fd, short(POLLIN), 0});
    }
    // Each is let go (closed without a byte) once the window takes it.
    int offen = Flut;
    int mitBytes = 0;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::frist(60000));
    while (offen > 0 && std::chrono::steady_clock::now() < ende) {
        if (::poll(flut.data(), flut.size(), 100) <= 0)
            continue;
        for (pollfd& p : flut) {
            if (p.fd < 0 || p.revents == 0)
                continue;
            char puffer[64];
            const ssize_t n = ::recv(p.fd, puffer, sizeof puffer, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            mitBytes += n > 0;
            ::close(p.fd);
            p.fd = -1;
            --offen;
        }
    }
    for (const pollfd& p : flut)
        if (p.fd >= 0)
            ::close(p.fd);
    EXPECT_EQ(offen, 0);
    EXPECT_EQ(mitBytes, 0);
    ASSERT_FALSE(kind.waitForFinished(0)) << qPrintable(ausgabe + QString::fromLocal8Bit(kind.readAll()));
    const QByteArray werte = "0.5000 -0.5000\r\n" + Ok;
    EXPECT_EQ(rohFragen(client, "zorvek_offsets\r\n", werte, 30000), werte);
    ::close(client);
    // The next connection is served.
    const int naechster = rohVerbinden(port);
    ASSERT_GE(naechster, 0);
    EXPECT_EQ(rohFragen(naechster, "zorvek_stop\r\n", Ok, 30000), Ok);
    ::close(naechster);
    ASSERT_TRUE(zeile(QStringLiteral("ende\\n")).hasMatch()) << qPrintable(ausgabe);
    EXPECT_TRUE(kind.waitForFinished(test::frist(60000)));
    ausgabe += QString::fromLocal8Bit(kind.readAll());
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << qPrintable(ausgabe);
    EXPECT_EQ(kind.exitCode(), 0) << qPrintable(ausgabe);
    if (kind.state() != QProcess::NotRunning) {
        kind.kill();
        kind.waitForFinished();
    }
}
