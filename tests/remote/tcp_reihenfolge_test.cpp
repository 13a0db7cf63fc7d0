// One client's scripts against the protocol, with the window's readings
// played by the test at chosen points between its requests: requests
// repeated and interleaved with a reading, a stop in the middle of one, a
// client that closes its side. Each request gets an answer of its own, in
// the order asked, so a script that reads one line per request (two for
// the offsets' "X Y") stays in step.
#include "remote/tcp_steuerung.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "instruments/kanaele.h"
#include "tcp_client.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace lunqar;
using lunqar::test::FadenClient;
using lunqar::test::warteBis;

namespace {

const QByteArray Ok = "zorvek_succeed\r\n";
const QByteArray Nein = "zorvek_failed\r\n";
const QByteArray Werte = "0.5000 -0.5000\r\n" + Ok;

// A script: requests by their name after "zorvek_" ("x" is none of the
// commands), "|" the client closing its side, and the window's reading:
// "[" begins, "!" an attempt has no reply in its time, "]" ends with a valid
// reading, "]-" without a reply; "?" a poll finds the receiver silent while
// a reading is due. The answers: O succeed, N failed, W the
// offsets line and succeed.
struct Skript {
    const char* schritte;
    const char* antworten;
};

QByteArray antwortBytes(const char* kuerzel)
{
    QByteArray b;
    for (const QString& k : QString::fromLatin1(kuerzel).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        b += k == QLatin1String("O") ? Ok : k == QLatin1String("N") ? Nein : Werte;
    return b;
}

class TcpReihenfolgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(m_st.starten(QHostAddress(QHostAddress::LocalHost), 0));
        m_port = m_st.server().port();
        QObject::connect(&m_st.server(), &TcpServer::zeileEmpfangen, [this] { ++m_zeilen; });
        m_lesung.RohX = 255000;
        m_lesung.RohY = 255000;
    }

    // Plays the script on a connection of its own; the bytes it received,
    // and whether the window closed it.
    struct Ergebnis {
        QByteArray bytes;
        bool geschlossen = false;
    };
    Ergebnis spielen(const Skript& s)
    {
        Ergebnis e;
        EXPECT_TRUE(warteBis([this] { return !m_st.server().hatClient(); }));
        FadenClient c(m_port);
        EXPECT_TRUE(c.verbunden());
        c.lesen(64 * 1024, 0);
        EXPECT_TRUE(warteBis([this] { return m_st.server().hatClient(); }));
        bool zu = false;
        for (const QString& sch : QString::fromLatin1(s.schritte).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (sch == QLatin1String("["))
                m_st.lesungBeginnt();
            else if (sch == QLatin1String("!"))
                m_st.lesungVersuchAbgelaufen();
            else if (sch == QLatin1String("]"))
                m_st.lesungEndet(&m_lesung, true);
            else if (sch == QLatin1String("]-"))
                m_st.lesungEndet(nullptr, false);
            else if (sch == QLatin1String("?"))
                m_st.messungEntfaellt();
            else if (sch == QLatin1String("|")) {
                c.schreiben({}, true);
                zu = true;
                EXPECT_TRUE(warteBis([&] { return c.endeAngekommen() || c.ende(); }));
            } else {
                // Carried out before the next step.
                const int vorher = m_zeilen;
                c.schreiben("zorvek_" + sch.toLatin1() + "\r\n");
                EXPECT_TRUE(warteBis([&] { return m_zeilen == vorher + 1; })) << sch.toStdString();
            }
        }
        const QByteArray erwartet = antwortBytes(s.antworten);
        if (zu) {
            EXPECT_TRUE(warteBis([&] { return c.ende(); }));
            e.geschlossen = c.streamEnde();
        } else {
            // Nothing more comes for this script: an answer it was not owed
            // would stand before that of one more request.
            EXPECT_EQ(m_st.tastenstatus(), QStringLiteral("K"));
            EXPECT_TRUE(warteBis([&] { return c.empfangen() >= erwartet.size(); }));
            const int vorher = m_zeilen;
            c.schreiben("zorvek_x\r\n");
            EXPECT_TRUE(warteBis([&] { return m_zeilen == vorher + 1; }));
            EXPECT_TRUE(warteBis([&] { return c.empfangen() >= erwartet.size() + Nein.size(); }));
        }
        e.bytes = c.anfang();
        if (!zu) {
            EXPECT_TRUE(e.bytes.endsWith(Nein));
            e.bytes.chop(Nein.size());
        }
        return e;
    }

    QStringList logTexte() const
    {
        QStringList t;
        for (const TcpLogEintrag& e : m_st.log())
            t << e.text;
        return t;
    }

    TcpSteuerung m_st;
    quint16 m_port = 0;
    int m_zeilen = 0;
    EmpfaengerAntwort m_lesung;
};

} // namespace

// Requests repeated and interleaved with readings on one connection.
TEST_F(TcpReihenfolgeTest, EveryRequestGetsItsOwnAnswerInTheOrderAsked)
{
    const Skript skripte[] = {
        // Before a reading begins: one reading, an answer each.
        {"start offsets offsets [ ]", "O W W"},
        {"start offsets offsets offsets [ ]", "O W W W"},
        {"offsets offsets start [ ]", "W W O"},
        // While it runs: each asks for the next reading.
        {"start offsets [ offsets offsets ] [ ]", "O W W W"},
        {"start offsets [ offsets offsets start ] [ ]", "O W W W O"},
        {"start offsets [ offsets x offsets x ] [ ]", "O W W N W N"},
        {"start offsets [ offsets ] offsets [ ]", "O W W W"},
        // An attempt without its reply ends the wait of those who asked
        // while the reading runs, now and later; those who asked before it
        // keep theirs.
        {"start offsets [ offsets offsets ! offsets ]", "O W N N N"},
        {"start offsets [ offsets ! offsets ]-", "O N N N"},
        {"start offsets offsets [ ! ]-", "O N N"},
        // A stop ends the client's waits, the reading's that runs included,
        // before its own answer; the reading then sends nothing.
        {"start offsets [ stop ]", "O N O"},
        {"start offsets offsets [ stop ]", "O N N O"},
        {"start offsets [ offsets offsets stop ]", "O N N N O"},
        {"start offsets [ start offsets stop ]", "O N O N O"},
        {"start offsets [ x stop ]-", "O N N O"},
        {"start offsets [ offsets ] stop", "O W N O"},
        {"start offsets offsets stop", "O N N O"},
        {"stop offsets offsets stop", "O N N O"},
        // The reading a stop leaves to nobody ends: an attempt's end said
        // for it ends no wait, and what is asked after the stop, while it
        // is still ending, waits for the next start.
        {"start offsets [ stop offsets ! ]- start [ ]", "O N O W O"},
        {"start offsets [ stop offsets offsets ! ]- start [ ]", "O N O W W O"},
        {"start offsets [ ! stop offsets ]- start [ ]", "O N O W O"},
        // The receiver's key: its offsets unasked, none after a stop.
        {"start [ ]", "O W"},
        {"start [ stop ]", "O O"},
        {"start [ offsets stop ]", "O N O"},
    };
    for (const Skript& s : skripte) {
        SCOPED_TRACE(s.schritte);
        const Ergebnis e = spielen(s);
        EXPECT_EQ(e.bytes, antwortBytes(s.antworten)) << e.bytes.toStdString();
    }
}

// A client that closes its side gets an answer to each of its requests,
// then the end of the stream: with polling on its offsets come from the
// next reading; with polling off no reading would come, so they are
// answered "zorvek_failed" at once.
TEST_F(TcpReihenfolgeTest, ClientThatClosesItsSideIsAnsweredEveryRequest)
{
    const Skript skripte[] = {
        {"stop offsets |", "O N"},
        {"stop offsets offsets |", "O N N"},
        {"stop offsets x |", "O N N"},
        {"stop x offsets x |", "O N N N"},
        {"start offsets offsets | [ ]", "O W W"},
        {"start offsets [ offsets | ] [ ]", "O W W"},
        {"start offsets [ offsets stop | ]", "O N N O"},
        {"start offsets offsets | [ ]-", "O N N"},
    };
    for (const Skript& s : skripte) {
        SCOPED_TRACE(s.schritte);
        const Ergebnis e = spielen(s);
        EXPECT_TRUE(e.geschlossen);
        EXPECT_EQ(e.bytes, antwortBytes(s.antworten)) << e.bytes.toStdString();
    }
}

// A receiver heard but silent: the log says so once, before the first
// failure it causes, again after a start has cleared the log, and says when
// a reading is answered again.
TEST_F(TcpReihenfolgeTest, ASilentReceiverIsSaidOnceInTheLog)
{
    const QString stumm = DicFormat(8664, {DicText(6040)});
    const QString wieder = DicText(8263);
    spielen({"start offsets [ offsets ! offsets ]- offsets [ ]-", "O N N N N"});
    QStringList log = logTexte();
    ASSERT_EQ(log.count(stumm), 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_LT(log.indexOf(stumm), log.indexOf(QStringLiteral("reply>zorvek_failed")));
    EXPECT_EQ(log.count(wieder), 0);
    spielen({"start", "O"});
    EXPECT_EQ(logTexte().mid(0, 3), QStringList({"request>zorvek_start", "reply>zorvek_succeed", stumm}));
    spielen({"offsets [ ]", "W"});
    log = logTexte();
    EXPECT_EQ(log.count(stumm), 1);
    ASSERT_EQ(log.count(wieder), 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_LT(log.indexOf(wieder), log.indexOf(QStringLiteral("reply>0.5000 -0.5000")));
    // Silent again: a poll finds it so with a reading due.
    spielen({"offsets ?", "N"});
    EXPECT_EQ(logTexte().count(stumm), 2);
}

// A reading a stop ended is no silent receiver: after an attempt's end said
// for it, the next start's log does not say the receiver is silent.
TEST_F(TcpReihenfolgeTest, AReadingAStopEndedIsNoSilentReceiver)
{
    const QString stumm = DicFormat(8664, {DicText(6040)});
    EXPECT_EQ(spielen({"start offsets [ stop offsets ! ]- start [ ]", "O N O W O"}).bytes, antwortBytes("O N O W O"));
    EXPECT_FALSE(logTexte().contains(stumm)) << logTexte().join(QLatin1Char('|')).toStdString();
}
