// A burst of requests in one write, from a client that reads its replies in
// a process of its own (here: threads with blocking sockets, so the client
// reads whatever the server's event loop does) and from one that never reads.
#include "core/dictionary.h"
#include "remote/tcp_steuerung.h"

#include "core/app_state.h"
#include "tcp_client.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace lunqar;
using lunqar::test::FadenClient;
using lunqar::test::warteBis;

namespace {

const QByteArray Nein = "zorvek_failed\r\n";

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
            FadenClient c(m_port);
            ASSERT_TRUE(c.verbunden());
            c.erwarteMuster(Nein);
            c.schreiben(b);
            c.lesen(64 * 1024, 0);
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
        FadenClient c(m_port);
        ASSERT_TRUE(c.verbunden());
        c.schreiben(schwall(qint64(10) << 20));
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
