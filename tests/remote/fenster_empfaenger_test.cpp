// The remote-control window beside a receiver that goes silent, answers
// late or is lost (its port hung up, nothing to open again): every request
// gets one answer, and none waits longer than the attempt that runs for a
// reading it did not ask for.
#include "fenster_fixture.h"

#include <QElapsedTimer>
#include <iostream>

namespace {

// The window's fixture under a name of its own in this file.
class TcpEmpfaengerTest : public TcpFensterTest {};

} // namespace

// A request that waits on a receiver that does not answer ends with
// "zorvek_failed" once the poll finds it silent, as a measurement without its
// reply does; the receiver is reconnected, and the next request measures.
// The log says why, once: the receiver heard but silent is not one that
// cannot be reached, so nothing else would.
TEST_F(TcpEmpfaengerTest, SilentReceiverEndsTheRequestWithFailed)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    const QString stumm = DicFormat(8664, {DicText(6040)});
    c->empfangen().clear();
    m_sim.senden(QStringLiteral("silent receiver"));
    ASSERT_TRUE(warteBis([f] { return f->verbindung().infoIcon() == QLatin1String("ICONFUNK"); }, 10000));
    c->schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(c->warteAufText(Nein, 30000));
    EXPECT_EQ(f->steuerung().tastenstatus(), QStringLiteral("K"));
    QStringList log = logTexte(f);
    EXPECT_EQ(log.mid(log.size() - 3),
              QStringList({"request>zorvek_offsets", stumm, "reply>zorvek_failed"}));
    EXPECT_TRUE(fragen(*c, "zorvek_offsets\r\n", Nein));
    log = logTexte(f);
    EXPECT_EQ(log.count(stumm), 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.count(QStringLiteral("reply>zorvek_failed")), 2);
    // A receiver that cannot be opened would say more.
    EXPECT_FALSE(log.contains(DicFormat(8664, {DicText(8262)})));
    m_sim.senden(QStringLiteral("answer receiver"));
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warteBis([&] { return m_sim.befehle('T').size() >= polls + 5; }, 30000));
    EXPECT_EQ(c->empfangen(), Nein);
    EXPECT_TRUE(m_sim.befehle('M').isEmpty());
    EXPECT_TRUE(fragen(*c, "zorvek_offsets\r\n", "0.5000 -0.5000\r\n" + Ok));
    log = logTexte(f);
    EXPECT_EQ(log.mid(log.size() - 4), QStringList({"request>zorvek_offsets", DicText(8263),
                                                     "reply>0.5000 -0.5000", "reply>zorvek_succeed"}));
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// A machine control that opens one connection per command: one asks for the
// offsets and closes its side while the receiver is silent, the next one
// stops the polling. The first is answered "zorvek_failed" and let go, so the
// stop is carried out while the receiver still does not answer.
TEST_F(TcpEmpfaengerTest, OneConnectionPerCommandStopsBesideASilentReceiver)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = m_f;
    m_c.reset();
    ASSERT_TRUE(warteBis([f] { return !f->steuerung().server().hatClient(); }));
    m_sim.senden(QStringLiteral("silent receiver"));
    ASSERT_TRUE(warteBis([f] { return f->verbindung().infoIcon() == QLatin1String("ICONFUNK"); }, 10000));
    test::FadenClient frager(m_port);
    ASSERT_TRUE(frager.verbunden());
    const QString fragerName = QStringLiteral("127.0.0.1:%1").arg(frager.eigenerPort());
    frager.lesen(64 * 1024, 0);
    const QByteArray anfrage = "zorvek_offsets\r\n";
    frager.schreiben(anfrage, true);
    ASSERT_TRUE(warteBis([&] { return frager.geschrieben() == anfrage.size(); }));
    // Connected at once, after the asker's end of stream: it waits behind
    // the asker while the asker's request waits on the receiver.
    TcpClient stopper;
    QElapsedTimer uhr;
    uhr.start();
    ASSERT_TRUE(stopper.verbinden(m_port));
    stopper.schreiben("zorvek_stop\r\n");
    ASSERT_TRUE(stopper.warteAufText(Ok, 30000)) << logTexte(f).join(QLatin1Char('|')).toStdString();
    std::cout << "[ INFO     ] the stop answered " << uhr.elapsed() << " ms after it connected" << std::endl;
    EXPECT_FALSE(f->steuerung().pollingAn());
    EXPECT_TRUE(warteBis([&] { return frager.ende(); }));
    EXPECT_TRUE(frager.streamEnde());
    EXPECT_EQ(frager.anfang(), Nein);
    // The asker's answer and its going stand before the next one's coming.
    const QStringList log = logTexte(f);
    const auto fehlschlag = log.indexOf(QStringLiteral("reply>zorvek_failed"));
    const auto getrennt = log.indexOf(DicFormat(8662, {fragerName}));
    const auto stop = log.indexOf(QStringLiteral("request>zorvek_stop"));
    EXPECT_TRUE(fehlschlag >= 0 && fehlschlag < getrennt && getrennt < stop) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_sim.befehle('M').isEmpty());
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// A measurement the receiver does not answer in time (its m replies late by
// four time-outs, past the time a reply is owed, its polls prompt): the
// client is told once, at the end of the measurement's three attempts, and
// the request is not measured again. The first reply comes after the third
// attempt has failed, so the test does not hang on a reply at the very
// moment the first attempt stops being owed one.
TEST_F(TcpEmpfaengerTest, MeasurementWithoutItsReplyAnswersFailedOnce)
{
    instrumente().antwortFaktor = test::zeitFaktor();
    const qint64 spaet = qint64(4 * 2000 * test::zeitFaktor());
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--check", "both", "--measure-delay", QString::number(spaet)}));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    c->empfangen().clear();
    c->schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(c->warteAufText(Nein, 30000));
    EXPECT_EQ(m_sim.befehle('M').size(), 3);
    EXPECT_EQ(logTexte(f).last(), QStringLiteral("reply>zorvek_failed"));
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warteBis([&] { return m_sim.befehle('T').size() >= polls + 5; }, 15000));
    EXPECT_EQ(m_sim.befehle('M').size(), 3);
    EXPECT_EQ(c->empfangen(), Nein);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// A receiver checking in one mode, as a real one does, that answers late:
// every reply 1.2 to 1.8 times the poll's time-out late, or its m replies
// 2.5 times the measurement's time-out late (filter 0). A late reply to an
// earlier attempt of the same command is the answer: the polls go on, the
// request gets its offsets, and no command goes out before the reply to
// the one before or its time-out.
struct SpaeteAntwort {
    const char* name;
    const char* option;
    double faktor;     // times the time-out
    double timeoutMs;  // the command's time-out before the factor
};

class SpaeterEmpfaenger : public TcpEmpfaengerTest, public ::testing::WithParamInterface<SpaeteAntwort> {};

TEST_P(SpaeterEmpfaenger, DieAnfrageBekommtIhreWerte)
{
    const SpaeteAntwort& a = GetParam();
    instrumente().antwortFaktor = test::zeitFaktor();
    const qint64 spaet = qint64(a.faktor * a.timeoutMs * instrumente().antwortFaktor);
    const QString wert = QString::fromLatin1(a.option).startsWith(QLatin1String("--late"))
                             ? QStringLiteral("receiver=%1").arg(spaet)
                             : QString::number(spaet);
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--check", "223", "--trace-replies",
                        QString::fromLatin1(a.option), wert}));
    auto& c = m_c;
    c->empfangen().clear();
    c->schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(c->warteAufBytes(16 + Ok.size(), 30000)) << c->empfangen().toStdString();
    EXPECT_EQ(c->empfangen(), "0.5000 -0.5000\r\n" + Ok);
    // Late polls are answered: the window never reopens the receiver. (A
    // receiver still measuring for the late m reply answers no poll.)
    if (QString::fromLatin1(a.option) == QLatin1String("--late")) {
        EXPECT_EQ(m_sim.anzahl(QStringLiteral("receiver closed")), 0);
    }
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    const QStringList verschraenkt = m_sim.verschraenkteBefehle(qint64(250 * instrumente().antwortFaktor));
    EXPECT_TRUE(verschraenkt.isEmpty()) << verschraenkt.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Spaet, SpaeterEmpfaenger,
    ::testing::Values(SpaeteAntwort{"Abfragen12", "--late", 1.2, 500}, SpaeteAntwort{"Abfragen18", "--late", 1.8, 500},
                      SpaeteAntwort{"Messung25", "--measure-delay", 2.5, 2000}),
    [](const ::testing::TestParamInfo<SpaeteAntwort>& i) { return std::string(i.param.name); });

// A receiver pulled out while polling is on (its port hung up, reopening
// finds nothing), an offsets request made at each moment of it: the request
// gets one answer, "zorvek_failed"; the failed reconnections that follow are
// the window's news, logged once and never sent, so a client that reads one
// answer per request stays in step. With no request, nothing is sent.
TEST_F(TcpEmpfaengerTest, LostReceiverAnswersEachRequestOnce)
{
    enum class Wann { Nie, Davor, WaehrendDerLesung, Danach };
    struct Fall {
        const char* was;
        Wann wann;
    };
    const Fall faelle[] = {
        {"no request", Wann::Nie},
        {"request, then the receiver pulled out", Wann::Davor},
        {"the receiver pulled out during the reading", Wann::WaehrendDerLesung},
        {"request after a failed reconnection", Wann::Danach},
    };
    const QString verloren = DicFormat(8664, {DicText(8262)});
    instrumente().antwortFaktor = 2 * test::zeitFaktor();
    // The m reply comes after the reading's attempts, if ever: the receiver
    // goes at the first command after it is pulled out, the reading's next
    // attempt.
    const QString spaet = QString::number(qint64(4 * 2000 * instrumente().antwortFaktor));
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--measure-delay", spaet}));
        FormTcpKomm* f = m_f;
        auto& c = m_c;
        c->empfangen().clear();
        const auto logZeilen = [&] { return int(logTexte(f).count(verloren)); };
        // Pulled out while the reading waits: from a timer, which runs in the
        // event loop the reading's exchange waits in.
        QTimer blick;
        blick.setInterval(20);
        QObject::connect(&blick, &QTimer::timeout, [&] {
            if (m_sim.befehle('M').isEmpty())
                return;
            blick.stop();
            m_sim.senden(QStringLiteral("vanish receiver"));
        });
        switch (fall.wann) {
        case Wann::Nie:
            m_sim.senden(QStringLiteral("vanish receiver"));
            break;
        case Wann::Davor:
            c->schreiben("zorvek_offsets\r\n");
            m_sim.senden(QStringLiteral("vanish receiver"));
            break;
        case Wann::WaehrendDerLesung:
            c->schreiben("zorvek_offsets\r\n");
            blick.start();
            break;
        case Wann::Danach:
            m_sim.senden(QStringLiteral("vanish receiver"));
            // The first reconnection has failed.
            ASSERT_TRUE(warteBis([&] { return f->endeKnopf()->isEnabled(); }));
            c->schreiben("zorvek_offsets\r\n");
            break;
        }
        const QByteArray erwartet = fall.wann == Wann::Nie ? QByteArray() : Nein;
        ASSERT_TRUE(warteBis([&] {
            return c->empfangen().size() >= erwartet.size()
                   && f->verbindung().infoIcon() == QLatin1String("ICONFUNK");
        }));
        // Polls and failed reconnections go on.
        const int transaktionen = f->transaktionen();
        ASSERT_TRUE(warteBis([&] { return f->transaktionen() >= transaktionen + 6; }));
        EXPECT_EQ(c->empfangen(), erwartet);
        EXPECT_EQ(logZeilen(), 1) << logTexte(f).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f->endeKnopf()->isEnabled());
        // Never a box: the client hears of it in its answers.
        EXPECT_TRUE(m_msgs.script.boxes.empty());
        EXPECT_TRUE(fragen(*c, "zorvek_stop\r\n", Ok)) << c->empfangen().toStdString();
        m_c.reset();
        f->close();
        ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
        m_sim.beenden();
    }
}

// A reading whose receiver falls silent (the reading heard, never answered,
// and nothing after it) beside a machine control that opens one connection
// per command: the one that asked closes its side and waits for the
// reading's three attempts, as the reading takes them; the stop, start and
// offsets that come meanwhile, each on its own connection, are answered no
// later than the attempt that runs when they come (the stop and the start at
// once, the offsets "zorvek_failed" once an attempt has found the receiver
// silent), one answer each, while the reading goes on for the one that
// asked, which gets its own answer at its end.
TEST_F(TcpEmpfaengerTest, CommandsOnTheirOwnConnectionsBesideASilentReading)
{
    instrumente().antwortFaktor = 2 * test::zeitFaktor();
    // Every attempt in the trace (each checks in another mode).
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--check", "both", "--measure-delay", "600000"}));
    FormTcpKomm* f = m_f;
    m_c.reset();
    ASSERT_TRUE(warteBis([f] { return !f->steuerung().server().hatClient(); }));
    test::FadenClient frager(m_port);
    ASSERT_TRUE(frager.verbunden());
    frager.lesen(64 * 1024, 0);
    struct Schritt {
        Schritt(const QByteArray& a, const QByteArray& b) : anfrage(a), antwort(b) {}
        QByteArray anfrage;
        QByteArray antwort;
        std::unique_ptr<test::FadenClient> c;
        int versuch = 0;           // the reading's attempt when it connected
        int versuchBeiAntwort = 0; // when its answer had come
        qint64 fragerBeiAntwort = -1;
        qint64 ms = -1;
        QElapsedTimer uhr;
    };
    Schritt schritte[] = {{"zorvek_stop\r\n", Ok}, {"zorvek_start\r\n", Ok}, {"zorvek_offsets\r\n", Nein}};
    std::size_t n = 0;
    // Each connection is made and its answer looked at from a timer, which
    // runs in the event loop the reading's exchange waits in.
    QTimer blick;
    blick.setInterval(10);
    QObject::connect(&blick, &QTimer::timeout, [&] {
        if (n == std::size(schritte)) {
            blick.stop();
            return;
        }
        Schritt& s = schritte[n];
        const int versuch = int(m_sim.befehle('M').size());
        if (!s.c) {
            if (versuch == 0)
                return;
            s.versuch = versuch;
            s.uhr.start();
            s.c = std::make_unique<test::FadenClient>(m_port);
            s.c->lesen(64 * 1024, 0);
            s.c->schreiben(s.anfrage, true);
            return;
        }
        if (s.c->empfangen() < s.antwort.size() && !s.c->ende())
            return;
        s.ms = s.uhr.elapsed();
        s.versuchBeiAntwort = versuch;
        s.fragerBeiAntwort = frager.empfangen();
        ++n;
    });
    blick.start();
    frager.schreiben("zorvek_offsets\r\n", true);
    ASSERT_TRUE(warteBis([&] { return n == std::size(schritte) && frager.ende(); }, 60000))
        << n << " " << logTexte(f).join(QLatin1Char('|')).toStdString();
    for (Schritt& s : schritte) {
        SCOPED_TRACE(s.anfrage.toStdString());
        std::cout << "[ INFO     ] " << s.anfrage.trimmed().toStdString() << " answered " << s.ms
                  << " ms after it connected in the reading's attempt " << s.versuch << std::endl;
        ASSERT_TRUE(warteBis([&] { return s.c->ende(); }));
        EXPECT_EQ(s.c->anfang(), s.antwort);
        // The reading's next attempt may have gone out as the answer came,
        // never one after it; the reading had not ended.
        EXPECT_LE(s.versuchBeiAntwort, s.versuch + 1);
        EXPECT_EQ(s.fragerBeiAntwort, 0);
    }
    // The reading takes its three attempts for the one that asked.
    EXPECT_TRUE(frager.streamEnde());
    EXPECT_EQ(frager.anfang(), Nein);
    EXPECT_EQ(m_sim.befehle('M').size(), 3);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// One connection per command beside a silent reading: the first asks for the
// offsets and closes its side, a second does the same while that reading
// runs, and a stop or a start comes on a third. The second waits only for
// the reading that runs, as the first does, so it gives way too: the third
// is served at once, not after the running attempt. The stop withdraws the
// second's request ("zorvek_failed" at once); after the start, the second
// is answered "zorvek_failed" when the running attempt finds the receiver
// silent. The first gets its answer at the reading's end.
TEST_F(TcpEmpfaengerTest, StopOrStartBehindASecondOffsetsConnectionIsServedAtOnce)
{
    instrumente().antwortFaktor = 2 * test::zeitFaktor();
    for (const QByteArray& befehl : {QByteArray("zorvek_stop\r\n"), QByteArray("zorvek_start\r\n")}) {
        SCOPED_TRACE(befehl.trimmed().toStdString());
        // The simulator's trace goes on from one run to the next.
        const qsizetype vorher = m_sim.befehle('M').size();
        ASSERT_TRUE(bereitOhneClient({"--x", "0.5", "--y", "0.5", "--check", "both", "--measure-delay", "600000"}));
        FormTcpKomm* f = m_f;
        const auto lesungen = [&] { return int(m_sim.befehle('M').size() - vorher); };
        test::FadenClient erster(m_port);
        ASSERT_TRUE(erster.verbunden());
        erster.lesen(64 * 1024, 0);
        std::unique_ptr<test::FadenClient> zweiter;
        std::unique_ptr<test::FadenClient> dritter;
        int versuch = 0;
        int versuchBeiAntwort = 0;
        qint64 ms = -1;
        QElapsedTimer uhr;
        // Comings and goings in order (a start clears the log).
        QStringList ereignisse;
        QObject::connect(&f->steuerung().server(), &TcpServer::clientVerbunden,
                         [&](const QString& n) { ereignisse << QStringLiteral("+") + n; });
        QObject::connect(&f->steuerung().server(), &TcpServer::clientGetrennt,
                         [&](const QString& n) { ereignisse << QStringLiteral("-") + n; });
        const auto anfragen = [f] {
            int n = 0;
            for (const TcpLogEintrag& e : f->steuerung().log())
                n += e.text == QLatin1String("request>zorvek_offsets");
            return n;
        };
        // Each step from a timer, which runs in the event loop the reading's
        // exchange waits in.
        QTimer blick;
        blick.setInterval(10);
        QObject::connect(&blick, &QTimer::timeout, [&] {
            const int m = lesungen();
            if (!zweiter) {
                if (m == 0)
                    return;
                zweiter = std::make_unique<test::FadenClient>(m_port);
                zweiter->lesen(64 * 1024, 0);
                zweiter->schreiben("zorvek_offsets\r\n", true);
                return;
            }
            if (!dritter) {
                // The second's request has been read: it waits in the reading.
                if (anfragen() < 2 || !zweiter->endeAngekommen())
                    return;
                versuch = m;
                uhr.start();
                dritter = std::make_unique<test::FadenClient>(m_port);
                dritter->lesen(64 * 1024, 0);
                dritter->schreiben(befehl, true);
                return;
            }
            if (dritter->empfangen() < Ok.size() && !dritter->ende())
                return;
            ms = uhr.elapsed();
            versuchBeiAntwort = m;
            blick.stop();
        });
        blick.start();
        erster.schreiben("zorvek_offsets\r\n", true);
        ASSERT_TRUE(warteBis([&] { return ms >= 0 && zweiter->ende() && erster.ende(); }, 60000))
            << logTexte(f).join(QLatin1Char('|')).toStdString();
        std::cout << "[ INFO     ] " << befehl.trimmed().toStdString() << " answered " << ms
                  << " ms after it connected in the reading's attempt " << versuch << std::endl;
        ASSERT_TRUE(warteBis([&] { return dritter->ende(); }));
        EXPECT_EQ(dritter->anfang(), Ok);
        EXPECT_EQ(zweiter->anfang(), Nein);
        EXPECT_EQ(erster.anfang(), Nein);
        // The reading's next attempt may have gone out as the answer came,
        // never one after it.
        EXPECT_LE(versuchBeiAntwort, versuch + 1);
        EXPECT_EQ(lesungen(), 3);
        // The third was served while the second waited: it came before the
        // second went.
        const auto kam = ereignisse.indexOf(QStringLiteral("+127.0.0.1:%1").arg(dritter->eigenerPort()));
        const auto ging = ereignisse.indexOf(QStringLiteral("-127.0.0.1:%1").arg(zweiter->eigenerPort()));
        EXPECT_TRUE(kam >= 0 && kam < ging) << ereignisse.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(m_msgs.script.boxes.empty());
        dritter.reset();
        zweiter.reset();
        f->close();
        ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
        m_sim.beenden();
    }
}

// Offsets, then a stop on the same connection while the reading of the
// offsets waits on a receiver heard but silent: the stop ends the client's
// wait at once, its offsets "zorvek_failed" then the stop's
// "zorvek_succeed", while the reading's first attempt still runs. The
// reading goes on for nobody and sends nothing.
TEST_F(TcpEmpfaengerTest, OffsetsThenStopOnOneConnectionBesideASilentReading)
{
    instrumente().antwortFaktor = 2 * test::zeitFaktor();
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--measure-delay", "600000"}));
    FormTcpKomm* f = m_f;
    m_c.reset();
    ASSERT_TRUE(warteBis([f] { return !f->steuerung().server().hatClient(); }));
    test::FadenClient c(m_port);
    ASSERT_TRUE(c.verbunden());
    c.lesen(64 * 1024, 0);
    int versuch = 0;
    int versuchBeiAntwort = 0;
    qint64 ms = -1;
    QElapsedTimer uhr;
    // From a timer, which runs in the event loop the reading's exchange
    // waits in.
    QTimer blick;
    blick.setInterval(10);
    QObject::connect(&blick, &QTimer::timeout, [&] {
        const int m = int(m_sim.befehle('M').size());
        if (versuch == 0) {
            if (m == 0)
                return;
            versuch = m;
            uhr.start();
            c.schreiben("zorvek_stop\r\n");
            return;
        }
        if (c.empfangen() < Nein.size() + Ok.size())
            return;
        ms = uhr.elapsed();
        versuchBeiAntwort = m;
        blick.stop();
    });
    blick.start();
    c.schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(warteBis([&] { return ms >= 0; }, 60000)) << logTexte(f).join(QLatin1Char('|')).toStdString();
    std::cout << "[ INFO     ] the stop answered " << ms << " ms after it was sent, in the reading's attempt "
              << versuchBeiAntwort << std::endl;
    // The reading's next attempt may have gone out as the answer came,
    // never one after it.
    EXPECT_LE(versuchBeiAntwort, versuch + 1);
    EXPECT_FALSE(f->steuerung().pollingAn());
    ASSERT_TRUE(warteBis([f] { return f->untaetig(); }, 60000));
    EXPECT_EQ(c.anfang(), Nein + Ok);
    // The stop ended the reading: none of its attempts went out after the
    // one that ran, and the receiver is not taken for lost.
    EXPECT_EQ(int(m_sim.befehle('M').size()), versuch);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    EXPECT_FALSE(logTexte(f).contains(DicFormat(8664, {DicText(8262)})));
}

// A start clears the log; a receiver still out of reach is said again right
// after it, so the "zorvek_failed" answers that follow have their cause
// above them.
TEST_F(TcpEmpfaengerTest, AStartSaysAgainThatTheReceiverCannotBeReached)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = m_f;
    const QString verloren = DicFormat(8664, {DicText(8262)});
    m_sim.senden(QStringLiteral("vanish receiver"));
    // The first reconnection has failed.
    ASSERT_TRUE(warteBis([f] { return f->endeKnopf()->isEnabled(); }));
    ASSERT_TRUE(fragen(*m_c, "zorvek_start\r\n", Ok));
    EXPECT_EQ(logTexte(f), QStringList({"request>zorvek_start", "reply>zorvek_succeed", verloren}));
    ASSERT_TRUE(fragen(*m_c, "zorvek_offsets\r\n", Nein));
    const QStringList log = logTexte(f);
    EXPECT_EQ(log.count(verloren), 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("reply>zorvek_failed"));
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    m_c.reset();
    f->close();
    ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
}
