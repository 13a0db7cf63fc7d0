// A burst of requests in one write, from a client that reads its replies in
// a process of its own (here: threads with blocking sockets, so the client
// reads whatever the server's event loop does) and from one that reads
// nothing for a long time; replies nobody asked for piling up in the program.
#include "core/dictionary.h"
#include "remote/tcp_steuerung.h"

#include "core/app_state.h"
#include "instruments/kanaele.h"
#include "rahmen_zeuge.h"
#include "tcp_client.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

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

// Each line of the burst is owed one reply at least (a pause inside a line
// makes two): once that many have come, the server has read the whole burst,
// and only then is it checked line by line. The event loop runs as the
// program's does, without a pause between its passes: the server reads one
// piece a pass. However long a loaded machine takes: only a burst that
// stops being answered fails.
bool schwallBeantwortet(const FadenClient& c, const QByteArray& b, qint64 weitere = 0)
{
    const qint64 n = (b.size() / 6 + weitere) * Nein.size();
    return lunqar::test::warteMitFortschritt([&] { return c.empfangen() >= n || c.ende(); },
                                             [&] { return c.empfangen(); });
}

} // namespace

TEST_F(TcpSchwallTest, BurstOfAnySizeFromAReadingClientIsAnsweredWhole)
{
    for (const double mib : {0.1, 0.5, 1.0, 3.0, 10.0}) {
        const QByteArray b = schwall(qint64(mib * 1024 * 1024));
        // A machine that holds the program or the client for 50 ms inside
        // the burst makes a pause there, which rightly ends a text without
        // CR: the replies owed are counted from the lines the server saw,
        // checked against the burst.
        test::RahmenZeuge zeuge(m_st.server());
        ASSERT_TRUE(zeuge.gefunden());
        bool ueberlastet = false;
        const auto verbindung = QObject::connect(&m_st.server(), &TcpServer::clientUeberlastet,
                                                 [&] { ueberlastet = true; });
        {
            FadenClient c(m_port);
            ASSERT_TRUE(c.verbunden());
            c.erwarteMuster(Nein);
            c.schreiben(b);
            c.lesen(64 * 1024, 0);
            EXPECT_TRUE(schwallBeantwortet(c, b)) << mib << " MiB: " << c.empfangen() << " bytes";
            EXPECT_TRUE(warteBis([&] { return zeuge.passt(b); }, 120000)) << mib << " MiB: " << zeuge.zeilen() << " lines";
            const qint64 erwartet = zeuge.zeilen() * Nein.size();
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

namespace {
qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> teile = f.readAll().split(' ');
    return teile.size() > 1 ? teile[1].toLongLong() * 4 : 0;
}
} // namespace

TEST_F(TcpSchwallTest, ClientThatNeverReadsCostsNothingAndGetsEveryReplyOnceItReads)
{
    bool ueberlastet = false;
    int getrennt = 0;
    QObject::connect(&m_st.server(), &TcpServer::clientUeberlastet, [&] { ueberlastet = true; });
    QObject::connect(&m_st.server(), &TcpServer::clientGetrennt, [&] { ++getrennt; });
    const QByteArray b = schwall(qint64(10) << 20);
    test::RahmenZeuge zeuge(m_st.server());
    ASSERT_TRUE(zeuge.gefunden());
    FadenClient c(m_port);
    ASSERT_TRUE(c.verbunden());
    c.erwarteMuster(Nein);
    c.lesenBis(0);
    c.lesen(64 * 1024, 0);
    c.schreiben(b);
    // Its replies fill the system's buffers and then wait in the program:
    // from there on its requests stay unread.
    ASSERT_TRUE(warteBis([&] { return m_st.server().hoechsterStau() >= TcpServer::StauGrenze; }, 60000));
    [[maybe_unused]] const qint64 vorher = residentKiB();   // unused under AddressSanitizer
    // The program goes about its work meanwhile, longer than any client
    // might once have been given to take its replies.
    int takte = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
    takt.start(10);
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 8000) {
        lunqar::test::ruhigLassen(100);
        ASSERT_TRUE(m_st.server().hatClient() && !ueberlastet) << "cut off " << uhr.elapsed() << " ms in";
    }
    EXPECT_TRUE(warteBis([&] { return takte >= 100; }));
#if !defined(__SANITIZE_ADDRESS__)
    // (AddressSanitizer holds freed memory in quarantine: there the
    // resident size says nothing about the server.)
    EXPECT_LT(residentKiB() - vorher, 5 * 1024);
#endif
    EXPECT_LE(m_st.server().hoechsterStau(), TcpServer::MaxUngelesen);
    EXPECT_EQ(c.empfangen(), 0);
    // Now it reads: every request of the burst is answered.
    c.lesenBis(std::numeric_limits<qint64>::max());
    ASSERT_TRUE(schwallBeantwortet(c, b)) << c.empfangen() << " bytes";
    ASSERT_TRUE(warteBis([&] { return zeuge.passt(b); }, 120000)) << zeuge.zeilen() << " lines";
    const qint64 erwartet = zeuge.zeilen() * Nein.size();
    EXPECT_TRUE(warteBis([&] { return c.empfangen() >= erwartet || c.ende(); }, 120000))
        << c.empfangen() << " of " << erwartet << " bytes";
    EXPECT_EQ(c.empfangen(), erwartet);
    EXPECT_EQ(c.falsch(), 0);
    EXPECT_EQ(c.geschrieben(), b.size());
    EXPECT_FALSE(ueberlastet);
    EXPECT_EQ(getrennt, 0);
    EXPECT_LE(m_st.server().hoechsterStau(), TcpServer::MaxUngelesen);
}

TEST_F(TcpSchwallTest, UnaskedRepliesPilingUpInTheProgramLetTheClientGo)
{
    // A client that never reads: its requests stay unread once replies
    // wait, but the receiver's key still sends replies nobody asked for.
    bool ueberlastet = false;
    QObject::connect(&m_st.server(), &TcpServer::clientUeberlastet, [&] { ueberlastet = true; });
    FadenClient c(m_port, QHostAddress(QHostAddress::LocalHost), 4096);
    ASSERT_TRUE(c.verbunden());
    c.lesenBis(0);
    c.lesen(64 * 1024, 0);
    ASSERT_TRUE(warteBis([this] { return m_st.server().hatClient(); }));
    EmpfaengerAntwort r;
    r.RohX = 255000;
    r.RohY = 255000;
    const quint64 nr = m_st.server().clientNummer();
    for (int i = 0; i < 1000000 && !ueberlastet; ++i)
        m_st.offsetsSenden(r, true, nr);
    ASSERT_TRUE(ueberlastet);
    EXPECT_FALSE(m_st.server().hatClient());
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

// A reply nobody asked for (the receiver's key) while the client's requests
// stay unread, at a moment the system has room for everything that waited:
// the client still gets the rest of its requests read and answered.
TEST_F(TcpSchwallTest, AnUnaskedReplyWhileRequestsWaitDoesNotStopTheirReading)
{
    const QByteArray b = schwall(qint64(4) << 20);
    test::RahmenZeuge zeuge(m_st.server());
    ASSERT_TRUE(zeuge.gefunden());
    FadenClient c(m_port);
    ASSERT_TRUE(c.verbunden());
    c.erwarteMuster(Nein);
    c.lesenBis(0);
    c.lesen(64 * 1024, 0);
    c.schreiben(b);
    ASSERT_TRUE(warteBis([&] { return m_st.server().hoechsterStau() >= TcpServer::StauGrenze; }, 60000));
    // The client takes what the system holds while this program's event
    // loop does not run (another program had the processor): the system
    // then has room for all that waits here.
    c.lesenBis(std::numeric_limits<qint64>::max());
    qint64 zuletzt = -1;
    for (int i = 0; i < 100 && c.empfangen() != zuletzt; ++i) {
        zuletzt = c.empfangen();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(m_st.server().senden(Nein.chopped(2)));
    ASSERT_TRUE(schwallBeantwortet(c, b, 1)) << c.empfangen() << " bytes";
    ASSERT_TRUE(warteBis([&] { return zeuge.passt(b); }, 120000)) << zeuge.zeilen() << " lines";
    const qint64 erwartet = (zeuge.zeilen() + 1) * Nein.size();
    EXPECT_TRUE(warteBis([&] { return c.empfangen() >= erwartet || c.ende(); }, 120000))
        << c.empfangen() << " of " << erwartet << " bytes";
    EXPECT_EQ(c.empfangen(), erwartet);
    EXPECT_EQ(c.falsch(), 0);
    EXPECT_TRUE(m_st.server().hatClient());
}

// A burst behind an offsets request: the burst's answers wait behind that
// request's, as a script reading one answer per request needs them, and
// count as replies waiting in the program, so the burst's further requests
// stay unread meanwhile and its memory stays bounded. With polling on, the
// reading ends the wait. With polling off, nothing would take the reading
// before the client's start, which waits unread behind them: the answers
// go, and the offsets follow once the start has come and the reading with
// it.
TEST_F(TcpSchwallTest, BurstBehindAnOffsetsRequestWaitsForItsAnswer)
{
    const QByteArray Ok = "zorvek_succeed\r\n";
    const QByteArray werte = "0.5000 -0.5000\r\n" + Ok;
    struct Fall {
        const char* was;
        QByteArray davor;
        QByteArray danach;
        bool wartet; // the burst's answers wait for the reading
    };
    const Fall faelle[] = {
        {"polling off, the start behind the burst", "zorvek_offsets\r", "zorvek_start\r", false},
        {"polling on", "zorvek_start\rzorvek_offsets\r", "", true},
    };
    EmpfaengerAntwort r;
    r.RohX = 255000;
    r.RohY = 255000;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        const QByteArray b = fall.davor + schwall(qint64(1) << 20) + fall.danach;
        ASSERT_TRUE(warteBis([this] { return !m_st.server().hatClient(); }));
        test::RahmenZeuge zeuge(m_st.server());
        ASSERT_TRUE(zeuge.gefunden());
        FadenClient c(m_port);
        ASSERT_TRUE(c.verbunden());
        ASSERT_TRUE(warteBis([this] { return m_st.server().hatClient(); }));
        const quint64 nr = m_st.server().clientNummer();
        c.lesen(64 * 1024, 0);
        c.schreiben(b);
        if (fall.wartet) {
            // Only the start's answer has gone; the burst's requests stay
            // unread behind the answers that wait.
            ASSERT_TRUE(warteBis([&] { return m_st.server().liestNicht() && c.empfangen() >= Ok.size(); }));
            EXPECT_EQ(c.empfangen(), Ok.size());
            EXPECT_EQ(c.anfang(), Ok);
        } else {
            ASSERT_TRUE(lunqar::test::warteMitFortschritt([&] { return m_st.pollingAn(); },
                                                          [&] { return c.empfangen(); }));
        }
        // The window's reading.
        m_st.offsetsSenden(r, true, nr);
        ASSERT_TRUE(warteBis([&] { return zeuge.passt(b); }, 120000)) << zeuge.zeilen() << " lines";
        // Every line but the two commands is answered "zorvek_failed".
        const qint64 erwartet = Ok.size() + werte.size() + (zeuge.zeilen() - 2) * Nein.size();
        EXPECT_TRUE(lunqar::test::warteMitFortschritt([&] { return c.empfangen() >= erwartet || c.ende(); },
                                                      [&] { return c.empfangen(); }))
            << c.empfangen() << " of " << erwartet << " bytes";
        EXPECT_EQ(c.empfangen(), erwartet);
        EXPECT_TRUE(c.anfang().startsWith(fall.wartet ? Ok + werte + Nein : Nein + Nein)) << c.anfang().left(64).toStdString();
        EXPECT_TRUE(m_st.server().hatClient());
        EXPECT_LE(m_st.server().hoechsterStau(), TcpServer::MaxUngelesen);
    }
}
