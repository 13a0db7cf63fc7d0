// The server and the command handling against real sockets on 127.0.0.1.
#include "remote/tcp_steuerung.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "instruments/kanaele.h"
#include "rahmen_zeuge.h"
#include "common/test_support.h"
#include "tcp_client.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace lunqar;
using lunqar::test::TcpClient;
using lunqar::test::ruhigLassen;
using lunqar::test::warteBis;

namespace {

class TcpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(m_st.starten(QHostAddress(QHostAddress::LocalHost), 0));
        m_port = m_st.server().port();
        ASSERT_NE(m_port, 0);
    }

    QStringList logTexte() const
    {
        QStringList t;
        for (const TcpLogEintrag& e : m_st.log())
            t << e.text;
        return t;
    }

    std::unique_ptr<TcpClient> verbinden()
    {
        auto c = std::make_unique<TcpClient>();
        EXPECT_TRUE(c->verbinden(m_port));
        EXPECT_TRUE(warteBis([this] { return m_st.server().hatClient(); }));
        return c;
    }

    // A reading of the receiver.
    static EmpfaengerAntwort lesung(double x, double y)
    {
        EmpfaengerAntwort r;
        r.RohX = x;
        r.RohY = y;
        r.Intensitaet = 50;
        return r;
    }

    TcpSteuerung m_st;
    quint16 m_port = 0;
};

const QByteArray Ok = "zorvek_succeed\r\n";
const QByteArray Nein = "zorvek_failed\r\n";

} // namespace

TEST_F(TcpServerTest, ListensOnLoopbackOnlyWithHeading)
{
    EXPECT_TRUE(m_st.server().lauscht());
    EXPECT_EQ(m_st.server().adresse(), QHostAddress(QHostAddress::LocalHost));
    ASSERT_GE(m_st.log().size(), 2u);
    EXPECT_EQ(m_st.log()[0].text, DicText(8257));
    // The program's own notes are in the dialogue language.
    EXPECT_EQ(m_st.log()[1].text, DicFormat(8660, {QStringLiteral("127.0.0.1:%1").arg(m_port)}));
}

TEST_F(TcpServerTest, RequestsAndReplies)
{
    struct Fall {
        QByteArray senden;
        QByteArray antwort;
        QString logAnfrage;
    };
    const QList<Fall> faelle = {
        {"zorvek_start\r\n", Ok, QStringLiteral("request>zorvek_start")},
        {"zorvek_start\r", Ok, QStringLiteral("request>zorvek_start")},
        {"zorvek_start", Ok, QStringLiteral("request>zorvek_start")},
        {"zorvek_stop\r\n", Ok, QStringLiteral("request>zorvek_stop")},
        {"zorvek_start\n", Nein, QStringLiteral("request>zorvek_start<0A>")},
        {"ZORVEK_START\r\n", Nein, QStringLiteral("request>ZORVEK_START")},
        {" zorvek_start\r\n", Nein, QStringLiteral("request>zorvek_start").insert(8, QLatin1Char(' '))},
        {"zorvek_start_and_more_text\r\n", Nein, QStringLiteral("request>zorvek_start_and_mor...")},
    };
    auto c = verbinden();
    for (const Fall& f : faelle) {
        c->empfangen().clear();
        c->schreiben(f.senden);
        ASSERT_TRUE(c->warteAufBytes(f.antwort.size())) << f.senden.toStdString();
        EXPECT_EQ(c->empfangen(), f.antwort) << f.senden.toStdString();
        EXPECT_TRUE(logTexte().contains(f.logAnfrage)) << f.senden.toStdString() << " " << logTexte().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(logTexte().last(), QStringLiteral("reply>") + QString::fromLatin1(f.antwort.trimmed()));
    }
    // Nothing more came, e.g. no second reply for the cut-off rest.
    ruhigLassen(100);
    EXPECT_EQ(c->empfangen(), Nein);
}

TEST_F(TcpServerTest, StartSwitchesPollingAndClearsLogStopAllowsEnd)
{
    int schaltungen = 0;
    QObject::connect(&m_st, &TcpSteuerung::pollingGeschaltet, [&](bool) { ++schaltungen; });
    auto c = verbinden();
    c->schreiben("zorvek_start\r\n");
    ASSERT_TRUE(c->warteAufText(Ok));
    EXPECT_TRUE(m_st.pollingAn());
    EXPECT_FALSE(m_st.endeErlaubt());
    EXPECT_EQ(logTexte(), QStringList({QStringLiteral("request>zorvek_start"), QStringLiteral("reply>zorvek_succeed")}));
    EXPECT_EQ(m_st.log()[0].farbe, TcpFarbe::Rot);
    EXPECT_EQ(m_st.log()[1].farbe, TcpFarbe::Schwarz);
    c->schreiben("zorvek_stop\r\n");
    ASSERT_TRUE(c->warteAufBytes(2 * Ok.size()));
    EXPECT_FALSE(m_st.pollingAn());
    EXPECT_TRUE(m_st.endeErlaubt());
    EXPECT_EQ(schaltungen, 2);
    // Stop while stopped still answers.
    c->schreiben("zorvek_stop\r\n");
    ASSERT_TRUE(c->warteAufBytes(3 * Ok.size()));
}

TEST_F(TcpServerTest, PiecesTenMillisecondsApartAreOneCommand)
{
    auto c = verbinden();
    QElapsedTimer uhr;
    c->schreiben("z");
    uhr.start();
    ruhigLassen(10);
    c->schreiben("orvek_start\r\n");
    if (uhr.elapsed() >= 40)
        GTEST_SKIP() << "the machine held the test for " << uhr.elapsed() << " ms between the pieces";
    ASSERT_TRUE(c->warteAufText(Ok));
    ruhigLassen(120);
    EXPECT_EQ(c->empfangen(), Ok);
}

TEST_F(TcpServerTest, PipelinedStartAndOffsets)
{
    auto c = verbinden();
    c->schreiben("zorvek_start\r\nzorvek_offsets\r\n");
    ASSERT_TRUE(c->warteAufText(Ok));
    ASSERT_TRUE(warteBis([this] { return m_st.tastenstatus() == QLatin1String("M"); }));
    // The next polling tick measures and hands the reading over.
    m_st.offsetsSenden(lesung(255000, 255000), true, m_st.server().clientNummer());
    ASSERT_TRUE(c->warteAufBytes(2 * Ok.size() + 16));
    EXPECT_EQ(c->empfangen(), Ok + "0.5000 -0.5000\r\n" + Ok);
    EXPECT_EQ(app().records.PosX.Wert, 0.5);
    EXPECT_EQ(app().records.PosY.Wert, -0.5);
}

TEST_F(TcpServerTest, InvalidReadingGivesFailed)
{
    auto c = verbinden();
    m_st.offsetsSenden(lesung(255000, 255000), false, m_st.server().clientNummer());
    ASSERT_TRUE(c->warteAufBytes(Nein.size()));
    EXPECT_EQ(c->empfangen(), Nein);
}

TEST_F(TcpServerTest, OneClientAtATimeOthersClosedWithoutAByte)
{
    auto erster = verbinden();
    std::vector<std::unique_ptr<TcpClient>> andere;
    for (int i = 0; i < 4; ++i) {
        andere.push_back(std::make_unique<TcpClient>());
        andere.back()->socket().connectToHost(QHostAddress::LocalHost, m_port);
    }
    for (auto& a : andere) {
        ASSERT_TRUE(a->warteAufTrennung());
        EXPECT_TRUE(a->empfangen().isEmpty());
    }
    erster->schreiben("zorvek_stop\r\n");
    ASSERT_TRUE(erster->warteAufText(Ok));
    erster->socket().disconnectFromHost();
    ASSERT_TRUE(warteBis([this] { return !m_st.server().hatClient(); }));
    auto neuer = verbinden();
    neuer->schreiben("zorvek_stop\r\n");
    ASSERT_TRUE(neuer->warteAufText(Ok));
    int abgewiesen = 0;
    for (const QString& t : logTexte())
        abgewiesen += t.startsWith(DicFormat(8663, {QString()}));
    EXPECT_EQ(abgewiesen, 4);
}

TEST_F(TcpServerTest, ClientThatResetsWithdrawsItsRequest)
{
    auto c = verbinden();
    const quint64 nr = m_st.server().clientNummer();
    c->schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(warteBis([this] { return m_st.tastenstatus() == QLatin1String("M"); }));
    c->socket().abort();
    ASSERT_TRUE(warteBis([this] { return !m_st.server().hatClient(); }));
    EXPECT_EQ(m_st.tastenstatus(), QStringLiteral("K"));
    auto neu = verbinden();
    // The measurement of the old client finishing late is not given to the new one.
    m_st.offsetsSenden(lesung(255000, 255000), true, nr);
    neu->schreiben("zorvek_start\r\n");
    ASSERT_TRUE(neu->warteAufText(Ok));
    ruhigLassen(50);
    EXPECT_EQ(neu->empfangen(), Ok);
}

// A request that a reading will not answer gets "zorvek_failed" before the
// next answer, never nothing: withdrawn by a stop (while polling is off it
// would wait for the next start), by the receiver's key line or an
// unexpected key. The key latch's end withdraws only the key's asking.
TEST_F(TcpServerTest, WithdrawnRequestIsAnsweredFailed)
{
    struct Fall {
        const char* was;
        std::function<void(TcpSteuerung&, TcpClient&)> zurueckziehen;
        QByteArray danach;
    };
    const Fall faelle[] = {
        {"a stop", [](TcpSteuerung&, TcpClient& c) { c.schreiben("zorvek_stop\r\n"); }, Nein + Ok},
        {"the key line", [](TcpSteuerung& st, TcpClient&) { st.setTastenstatus(QStringLiteral("S")); }, Nein},
        {"the key latch's end", [](TcpSteuerung& st, TcpClient&) { st.tasteVerfallen(); }, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        auto c = verbinden();
        c->schreiben("zorvek_offsets\r\n");
        ASSERT_TRUE(warteBis([this] { return m_st.tastenstatus() == QLatin1String("M"); }));
        fall.zurueckziehen(m_st, *c);
        if (!fall.danach.isEmpty()) {
            ASSERT_TRUE(c->warteAufBytes(fall.danach.size()));
        } else {
            ruhigLassen(100);
        }
        EXPECT_EQ(c->empfangen(), fall.danach);
        EXPECT_EQ(m_st.tastenstatus() == QLatin1String("M"), fall.danach.isEmpty());
        c->socket().disconnectFromHost();
        ASSERT_TRUE(warteBis([this] { return !m_st.server().hatClient(); }));
        m_st.setTastenstatus(QStringLiteral("K"));
    }
}

TEST_F(TcpServerTest, MalformedLinesOneFailedEach)
{
    auto c = verbinden();
    auto* zufall = QRandomGenerator::global();
    const int anzahl = 2000;
    int erwartet = 0;
    QByteArray alles;
    for (int i = 0; i < anzahl; ++i) {
        const int laenge = i % 50 == 0 ? int(zufall->bounded(2, 65537)) : int(zufall->bounded(2, 200));
        QByteArray z(laenge, '\0');
        for (char& b : z) {
            do
                b = char(zufall->bounded(256));
            while (b == '\r');
        }
        // The rule drops a LF right after a CR: keep the lines two bytes long.
        if (z[0] == '\n')
            z[0] = 'x';
        alles += z + '\r';
        ++erwartet;
    }
    // A pause inside one of the long lines ends it there: the replies owed
    // are counted from what the server saw; without one, one per line.
    test::RahmenZeuge zeuge(m_st.server());
    ASSERT_TRUE(zeuge.gefunden());
    for (qsizetype i = 0; i < alles.size(); i += 4096) {
        c->schreiben(alles.mid(i, 4096));
        c->empfangen();
    }
    ASSERT_TRUE(warteBis([&] { return zeuge.passt(alles); }, 20000)) << zeuge.zeilen() << " lines of " << erwartet;
    EXPECT_TRUE(zeuge.pausen() > 0 || zeuge.zeilen() == erwartet);
    const qsizetype n = zeuge.zeilen();
    ASSERT_TRUE(c->warteAufBytes(n * Nein.size(), 20000));
    EXPECT_EQ(c->empfangen(), Nein.repeated(n));
    EXPECT_LE(m_st.log().size(), size_t(TcpSteuerung::MaxLog));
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

TEST_F(TcpServerTest, HundredMegabytesWithoutCrKeepMemoryFlat)
{
    auto c = verbinden();
    const QByteArray block(1 << 20, 'A');
    // Warm up the socket buffers before measuring.
    c->schreiben(block);
    warteBis([&c] { return c->socket().bytesToWrite() == 0; });
    [[maybe_unused]] const qint64 vorher = residentKiB();   // unused under AddressSanitizer
    // The event loop runs without a pause between its passes, as the
    // program's does: the server reads one piece a pass.
    for (int i = 1; i < 100; ++i) {
        c->schreiben(block);
        ASSERT_TRUE(lunqar::test::warteImLoop([&c] { return c->socket().bytesToWrite() < (1 << 20); }, 20000));
    }
    ASSERT_TRUE(lunqar::test::warteImLoop([&c] { return c->socket().bytesToWrite() == 0; }, 20000));
#if !defined(__SANITIZE_ADDRESS__)
    // The server holds a few hundred kilobytes of a client's bytes at any
    // moment, however far the client runs ahead of it (on a loaded machine
    // the system buffers megabytes for the socket); one that kept the stream
    // would have grown by 100 MB. (AddressSanitizer holds freed memory in
    // quarantine: there the resident size says nothing about the server.)
    EXPECT_LT(residentKiB() - vorher, 5 * 1024);
#endif
    c->schreiben("\r\n");
    ASSERT_TRUE(c->warteAufText(Nein));
    c->socket().disconnectFromHost();
    ASSERT_TRUE(warteBis([this] { return !m_st.server().hatClient(); }));
    auto neu = verbinden();
    neu->schreiben("zorvek_start\r\n");
    ASSERT_TRUE(neu->warteAufText(Ok));
}

TEST_F(TcpServerTest, PortInUseIsReportedAndNothingBreaks)
{
    TcpSteuerung zweite;
    QString grund;
    EXPECT_FALSE(zweite.starten(QHostAddress(QHostAddress::LocalHost), m_port, &grund));
    EXPECT_FALSE(grund.isEmpty());
    EXPECT_FALSE(zweite.server().lauscht());
    EXPECT_EQ(zweite.log().back().text, DicFormat(8664, {grund}));
    // The first one still serves.
    auto c = verbinden();
    c->schreiben("zorvek_stop\r\n");
    EXPECT_TRUE(c->warteAufText(Ok));
}

TEST_F(TcpServerTest, ClosingStopsListeningAndDropsClient)
{
    auto c = verbinden();
    m_st.beenden();
    EXPECT_FALSE(m_st.server().lauscht());
    EXPECT_TRUE(c->warteAufTrennung());
    TcpClient spaet;
    spaet.socket().connectToHost(QHostAddress::LocalHost, m_port);
    EXPECT_TRUE(warteBis([&] { return spaet.socket().state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(TcpServerTest, LogKeepsItsLastThousandEntries)
{
    auto c = verbinden();
    test::RahmenZeuge zeuge(m_st.server());
    const QByteArray strom = QByteArray("xx\r").repeated(800);
    c->schreiben(strom);
    // Counted from what the server saw (a pause between two x ends the line).
    ASSERT_TRUE(warteBis([&] { return zeuge.passt(strom); }));
    EXPECT_TRUE(zeuge.pausen() > 0 || zeuge.zeilen() == 800);
    ASSERT_GE(zeuge.zeilen(), TcpSteuerung::MaxLog / 2);
    ASSERT_TRUE(c->warteAufBytes(zeuge.zeilen() * Nein.size()));
    EXPECT_EQ(m_st.log().size(), size_t(TcpSteuerung::MaxLog));
    EXPECT_EQ(m_st.log().back().text, QStringLiteral("reply>zorvek_failed"));
}

// The first listen of the process leaves the global thread pool as it is:
// it starts no thread and so waits for none (the program keeps the pool's
// threads from its start instead), and a window opening its server is not
// held.
TEST(TcpServerLauschen, TheFirstListenStartsNoPooledThread)
{
    // Alone in its process (as CTest runs it) no thread of the pool is
    // there yet; after other tests idle ones may be, and may end meanwhile.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int vorher = test::gepoolteFaeden();
    const int ablauf = pool->expiryTimeout();
    ASSERT_NE(ablauf, -1);
    TcpServer server;
    ASSERT_TRUE(server.lauschen(QHostAddress(QHostAddress::LocalHost), 0));
    EXPECT_LE(test::gepoolteFaeden(), vorher);
    EXPECT_EQ(pool->expiryTimeout(), ablauf);
}
