// A burst of requests in one write, from a client that reads its replies in
// a process of its own (here: threads with blocking sockets, so the client
// reads whatever the server's event loop does) and from one that never reads.
#include "core/dictionary.h"
#include "remote/tcp_steuerung.h"

#include "core/app_state.h"
#include "tcp_client.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace lunqar;
using lunqar::test::warteBis;

namespace {

const QByteArray Nein = "zorvek_failed\r\n";

// A client on blocking sockets: one thread writes the burst in one call,
// another (when it reads) takes every reply as it comes.
class SchwallClient {
public:
    SchwallClient(quint16 port, const QByteArray& schwall, bool liest)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_verbunden = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        if (!m_verbunden)
            return;
        m_schreiber = std::thread([this, schwall] {
            // One write; the system takes it in pieces as the server reads.
            const ssize_t n = ::send(m_fd, schwall.constData(), size_t(schwall.size()), MSG_NOSIGNAL);
            m_geschrieben = n;
        });
        if (liest)
            m_leser = std::thread([this] {
                char puffer[64 * 1024];
                for (;;) {
                    const ssize_t n = ::recv(m_fd, puffer, sizeof puffer, 0);
                    if (n <= 0)
                        break;
                    // Every reply whole and in order: the stream is Nein repeated.
                    const qint64 schon = m_empfangen;
                    for (ssize_t i = 0; i < n; ++i)
                        if (puffer[i] != Nein[int((schon + i) % Nein.size())])
                            ++m_falsch;
                    m_empfangen += n;
                }
                m_ende = true;
            });
    }
    ~SchwallClient()
    {
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
        if (m_schreiber.joinable())
            m_schreiber.join();
        if (m_leser.joinable())
            m_leser.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool verbunden() const { return m_verbunden; }
    qint64 empfangen() const { return m_empfangen; }
    qint64 geschrieben() const { return m_geschrieben; }
    bool ende() const { return m_ende; }
    int falsch() const { return m_falsch; }

private:
    int m_fd = -1;
    bool m_verbunden = false;
    std::thread m_schreiber;
    std::thread m_leser;
    std::atomic<qint64> m_empfangen{0};
    std::atomic<qint64> m_geschrieben{-2};
    std::atomic<int> m_falsch{0};
    std::atomic<bool> m_ende{false};
};

class TcpSchwallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(m_st.starten(QHostAddress(QHostAddress::LocalHost), 0));
        m_port = m_st.server().port();
    }

    TcpSteuerung m_st;
    quint16 m_port = 0;
};

// Short lines, each ended by CR: the framing makes every one a request
// whatever pauses the system puts into the stream.
QByteArray schwall(qint64 bytes)
{
    return QByteArray("xxxxx\r").repeated(int(bytes / 6));
}

} // namespace

TEST_F(TcpSchwallTest, BurstOfAnySizeFromAReadingClientIsAnsweredWhole)
{
    for (const double mib : {0.1, 0.5, 1.0, 3.0, 10.0}) {
        const QByteArray b = schwall(qint64(mib * 1024 * 1024));
        const qint64 erwartet = qint64(b.size() / 6) * Nein.size();
        bool ueberlastet = false;
        const auto verbindung = QObject::connect(&m_st.server(), &TcpServer::clientUeberlastet,
                                                 [&] { ueberlastet = true; });
        {
            SchwallClient c(m_port, b, true);
            ASSERT_TRUE(c.verbunden());
            EXPECT_TRUE(warteBis([&] { return c.empfangen() >= erwartet || c.ende(); }, 120000))
                << mib << " MiB: " << c.empfangen() << " of " << erwartet << " bytes";
            EXPECT_EQ(c.empfangen(), erwartet) << mib << " MiB";
            EXPECT_EQ(c.falsch(), 0) << mib << " MiB";
            EXPECT_EQ(c.geschrieben(), b.size()) << mib << " MiB";
            EXPECT_FALSE(ueberlastet) << mib << " MiB";
            EXPECT_TRUE(m_st.server().hatClient()) << mib << " MiB";
        }
        QObject::disconnect(verbindung);
        ASSERT_TRUE(warteBis([this] { return !m_st.server().hatClient(); }));
    }
    // What waited for the client stayed within the bound all the time.
    EXPECT_LE(m_st.server().hoechsterStau(), TcpServer::MaxUngelesen);
}

TEST_F(TcpSchwallTest, ClientThatNeverReadsIsCutOffWithBoundedMemory)
{
    bool ueberlastet = false;
    QObject::connect(&m_st.server(), &TcpServer::clientUeberlastet, [&] { ueberlastet = true; });
    {
        SchwallClient c(m_port, schwall(qint64(10) << 20), false);
        ASSERT_TRUE(c.verbunden());
        ASSERT_TRUE(warteBis([&] { return ueberlastet; }, 60000));
        EXPECT_FALSE(m_st.server().hatClient());
        // The cut-off ends the client's write: it never got all of it in.
        ASSERT_TRUE(warteBis([&] { return c.geschrieben() != -2; }));
    }
    EXPECT_LE(m_st.server().hoechsterStau(), TcpServer::MaxUngelesen);
    int nichtGelesen = 0;
    for (const TcpLogEintrag& e : m_st.log())
        nichtGelesen += e.text.contains(DicFormat(8259, {QString()}));
    EXPECT_EQ(nichtGelesen, 1);
    // The next client is served.
    test::TcpClient neu;
    ASSERT_TRUE(neu.verbinden(m_port));
    ASSERT_TRUE(warteBis([this] { return m_st.server().hatClient(); }));
    neu.schreiben("zorvek_stop\r\n");
    EXPECT_TRUE(neu.warteAufText("zorvek_succeed\r\n"));
}
