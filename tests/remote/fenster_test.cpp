// The remote-control window end to end: opened by the main window's
// "StartTCP" command, the receiver simulated on a pseudo-terminal, and a real
// TCP client on 127.0.0.1.
#include "fenster_fixture.h"
#include "core/formate.h"
#include "rahmen_zeuge.h"

#include <QElapsedTimer>
#include <algorithm>
#include <iostream>
#include <limits>

using lunqar::test::RahmenZeuge;

namespace {

} // namespace

TEST_F(TcpFensterTest, StartOffsetsStopAgainstTheReceiver)
{
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "0.5", "--intensity", "60"}));
    FormTcpKomm* f = oeffnen();
    ASSERT_NE(f, nullptr);
    for (const auto& b : m_msgs.script.boxes)
        ADD_FAILURE() << b.titel.toStdString() << ": " << b.text.toStdString();
    EXPECT_TRUE(f->steuerung().server().lauscht()) << logTexte(f).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->steuerung().server().adresse(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_FALSE(f->endeKnopf()->isEnabled());
    auto c = verbinden(f);
    ASSERT_TRUE(fragen(*c, "zorvek_start\r\n", Ok));
    EXPECT_TRUE(f->timer(QStringLiteral("tmrPolling"))->isActive());
    ASSERT_TRUE(fragen(*c, "zorvek_offsets\r\n", "0.5000 -0.5000\r\n" + Ok));
    EXPECT_EQ(logTexte(f).mid(logTexte(f).size() - 3),
              QStringList({"request>zorvek_offsets", "reply>0.5000 -0.5000", "reply>zorvek_succeed"}));
    ASSERT_TRUE(fragen(*c, "zorvek_stop\r\n", Ok));
    EXPECT_FALSE(f->timer(QStringLiteral("tmrPolling"))->isActive());
    EXPECT_TRUE(f->endeKnopf()->isEnabled());
    EXPECT_EQ(app().records.PosX.Wert, 0.5);
    // The nominal intensity climbs to the highest seen.
    EXPECT_EQ(GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("NormInt_Laser"), QString()), QStringLiteral("60"));
}

TEST_F(TcpFensterTest, MountingUnitsAndLocaleGiveTheSameBytes)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}));
    auto& c = m_c;
    struct Fall {
        int montage;
        int massArt;
        const char* sprache;
        QByteArray zeile;
    };
    const Fall faelle[] = {
        {0, 0, "C", "0.5000 -0.5000"},   {1, 0, "C", "-0.5000 -0.5000"}, {2, 0, "C", "-0.5000 0.5000"},
        {3, 0, "C", "0.5000 0.5000"},    {0, 1, "C", "19.6850 -19.6850"}, {0, 0, "de_DE", "0.5000 -0.5000"},
        {3, 1, "de_DE", "19.6850 19.6850"},
    };
    for (const Fall& fall : faelle) {
        app().records.PosKopf.KameraPort_O.Montage = Integer(fall.montage);
        app().MassArt = fall.massArt;
        lunqar::RegionaleinstellungenSetzen(QLocale(QString::fromLatin1(fall.sprache)));
        EXPECT_TRUE(fragen(*c, "zorvek_offsets\r\n", fall.zeile + "\r\n" + Ok))
            << fall.montage << " " << fall.massArt << " " << fall.sprache << ": " << c->empfangen().toStdString();
    }
}

TEST_F(TcpFensterTest, IntensityLimits)
{
    struct Fall {
        int intensitaet;
        bool gueltig;
    };
    for (const Fall fall : {Fall{9, false}, Fall{10, true}, Fall{98, true}, Fall{99, false}}) {
        ASSERT_TRUE(simStarten({"--x", "1.2345", "--y", "-1.2345", "--intensity", QString::number(fall.intensitaet)}));
        FormTcpKomm* f = oeffnen();
        ASSERT_NE(f, nullptr);
        auto c = verbinden(f);
        ASSERT_TRUE(fragen(*c, "zorvek_start\r\n", Ok));
        const QByteArray erwartet = fall.gueltig ? QByteArray("1.2345 1.2345\r\n") + Ok : Nein;
        EXPECT_TRUE(fragen(*c, "zorvek_offsets\r\n", erwartet)) << fall.intensitaet << ": " << c->empfangen().toStdString();
        c.reset();
        f->close();
        ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
        m_sim.beenden();
    }
}

// The remote control measures with the position settings' measuring-time
// code, held to 0..4, its default where they hold no number: in every poll
// and reading the receiver gets.
TEST_F(TcpFensterTest, MeasuresWithTheSettingsCode)
{
    struct Fall {
        const char* einstellung;
        const char* erwartet;
    };
    const Fall faelle[] = {{"1", "1"}, {"4", "4"}, {"7", "4"}, {"", "2"}, {"Q", "2"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(::testing::Message() << "'" << fall.einstellung << "'");
        setzen("MessInfo_O", "Filter", QString::fromLatin1(fall.einstellung));
        const qsizetype ab = m_sim.zeilen().size();
        ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "0.5"}));
        FormTcpKomm* f = oeffnen();
        ASSERT_NE(f, nullptr);
        auto c = verbinden(f);
        ASSERT_TRUE(fragen(*c, "zorvek_start\r\n", Ok));
        EXPECT_TRUE(fragen(*c, "zorvek_offsets\r\n", "0.5000 -0.5000\r\n" + Ok)) << c->empfangen().toStdString();
        const int polls = m_sim.befehle('T').size();
        ASSERT_TRUE(warteBis([&] { return m_sim.befehle('T').size() > polls + 1; }));
        const QString code = QStringLiteral("0") + QLatin1String(fall.erwartet) + QStringLiteral("--");
        int lesungen = 0;
        const QStringList zeilen = m_sim.zeilen();
        for (qsizetype i = ab; i < zeilen.size(); ++i) {
            const QString& z = zeilen[i];
            if (!z.startsWith(QLatin1String("receiver cmd ")))
                continue;
            EXPECT_EQ(z.mid(13, 4), code) << z.toStdString();
            lesungen += z.mid(13, 5).endsWith('M') ? 1 : 0;
        }
        EXPECT_EQ(lesungen, 1);
        c.reset();
        f->close();
        ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
        m_sim.beenden();
    }
}

// The start's answer follows that of the offsets request asked before it.
TEST_F(TcpFensterTest, OffsetsWaitWhilePollingIsOff)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}, false));
    auto& c = m_c;
    c->schreiben("zorvek_offsets\r\n");
    ruhigLassen(300);
    EXPECT_TRUE(c->empfangen().isEmpty());
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("receiver cmd")), 0);
    EXPECT_TRUE(fragen(*c, "zorvek_start\r\n", "0.5000 -0.5000\r\n" + Ok + Ok));
}

TEST_F(TcpFensterTest, ReceiverKeyMSendsOffsetsUnasked)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}));
    auto& c = m_c;
    c->empfangen().clear();
    m_sim.senden(QStringLiteral("key M"));
    ASSERT_TRUE(c->warteAufBytes(16 + Ok.size(), 10000));
    EXPECT_EQ(c->empfangen(), "0.5000 -0.5000\r\n" + Ok);
}

// The receiver's key pressed again while the reading it asked for runs: one
// reading, one reply; nothing goes to the machine control unasked later.
TEST_F(TcpFensterTest, ReceiverKeyMDuringTheReadingSendsOnce)
{
    // A long reading, well inside the measuring time's time-out.
    setzen("MessInfo_O", "Filter", "4");
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--measure-delay", "2000"}));
    auto& c = m_c;
    c->empfangen().clear();
    m_sim.senden(QStringLiteral("key M"));
    ASSERT_TRUE(warteBis([this] { return m_sim.befehle('M').size() == 1; }, 10000));
    m_sim.senden(QStringLiteral("key M"));
    ASSERT_TRUE(c->warteAufBytes(16 + Ok.size(), 15000));
    // A key kept for later would start a reading at one of the next polls.
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warteBis([&] { return m_sim.befehle('T').size() >= polls + 5; }, 15000));
    EXPECT_EQ(m_sim.befehle('M').size(), 1);
    EXPECT_EQ(c->empfangen(), "0.5000 -0.5000\r\n" + Ok);
}

// Polling stopped while a measurement runs (the stop ends the client's wait
// for it, which still runs), so no poll follows it; the operator presses M
// meanwhile: the next start sends its offsets unasked.
TEST_F(TcpFensterTest, ReceiverKeyMWhilePollingIsOffAfterAMeasurementIsSent)
{
    setzen("MessInfo_O", "Filter", "4");
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--measure-delay", "1000"}));
    auto& c = m_c;
    c->empfangen().clear();
    // The stop from a timer: it fires in the event loop the measurement's
    // exchange waits in, as a client's line arrives during it.
    QTimer blick;
    blick.setInterval(20);
    QObject::connect(&blick, &QTimer::timeout, [&] {
        if (m_sim.befehle('M').size() != 1)
            return;
        blick.stop();
        c->schreiben("zorvek_stop\r\n");
    });
    c->schreiben("zorvek_offsets\r\n");
    blick.start();
    ASSERT_TRUE(c->warteAufBytes(Nein.size() + Ok.size(), 15000));
    ASSERT_TRUE(warteBis([this] { return !m_f->timer(QStringLiteral("tmrPolling"))->isActive() && m_f->untaetig(); }));
    EXPECT_EQ(c->empfangen(), Nein + Ok);
    const int polls = m_sim.befehle('T').size();
    m_sim.senden(QStringLiteral("key M"));
    EXPECT_TRUE(fragen(*c, "zorvek_start\r\n", Ok + "0.5000 -0.5000\r\n" + Ok)) << c->empfangen().toStdString();
    EXPECT_EQ(m_sim.befehle('M').size(), 2);
    EXPECT_GT(m_sim.befehle('T').size(), polls);
}

// A machine control that has started polling and waits, reading nothing,
// while the operator presses M on the receiver: the offsets reply it did not
// ask for waits for it, however long, and it is served as before.
TEST_F(TcpFensterTest, IdleClientAfterAnUnaskedReplyIsKeptAndServed)
{
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = oeffnen();
    ASSERT_NE(f, nullptr);
    test::FadenClient c(m_port);
    ASSERT_TRUE(c.verbunden());
    ASSERT_TRUE(warteBis([f] { return f->steuerung().server().hatClient(); }));
    c.lesenBis(Ok.size());
    c.lesen(64 * 1024, 0);
    c.schreiben("zorvek_start\r\n");
    ASSERT_TRUE(warteBis([&] { return c.empfangen() == Ok.size(); }));
    m_sim.senden(QStringLiteral("key M"));
    ASSERT_TRUE(warteBis([f] { return logTexte(f).endsWith(QStringLiteral("reply>zorvek_succeed"))
                                      && logTexte(f).size() == 4; }, 10000))
        << logTexte(f).join(QLatin1Char('|')).toStdString();
    // The window polls on meanwhile, longer than any client might once have
    // been given to take its replies.
    const int polls = m_sim.befehle('T').size();
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 8000) {
        ruhigLassen(100);
        ASSERT_TRUE(f->steuerung().server().hatClient()) << "cut off " << uhr.elapsed() << " ms in";
    }
    EXPECT_TRUE(warteBis([&] { return m_sim.befehle('T').size() >= polls + 20; }, 10000));
    c.lesenBis(std::numeric_limits<qint64>::max());
    ASSERT_TRUE(warteBis([&] { return c.empfangen() == 3 * Ok.size(); }));
    EXPECT_EQ(c.anfang(), Ok + "0.5000 -0.5000\r\n" + Ok);
    c.schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(warteBis([&] { return c.empfangen() == 5 * Ok.size(); }, 10000));
    EXPECT_EQ(c.anfang(), Ok + "0.5000 -0.5000\r\n" + Ok + "0.5000 -0.5000\r\n" + Ok);
    for (const QString& t : logTexte(f))
        EXPECT_FALSE(t.startsWith(DicFormat(8664, {QString()}))) << t.toStdString();
}

// A client that closes its side right after its requests: every reply to
// them, the offsets of the measurement it asked for included, then the end
// of the stream. While polling is off nothing can serve its offsets
// requests: each is answered "zorvek_failed" at once, in its place.
TEST_F(TcpFensterTest, ClientThatClosesItsSideGetsItsOffsetsThenTheEnd)
{
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = oeffnen();
    ASSERT_NE(f, nullptr);
    struct Fall {
        QByteArray senden;
        QByteArray antwort;
    };
    const Fall faelle[] = {
        {"zorvek_start\r\nzorvek_offsets\r\n", Ok + "0.5000 -0.5000\r\n" + Ok},
        {"zorvek_stop\r\nzorvek_offsets\r\n", Ok + Nein},
        {"zorvek_stop\r\nzorvek_offsets\r\nzorvek_x\r\n", Ok + Nein + Nein},
        {"zorvek_offsets\r\nzorvek_offsets\r\nzorvek_x\r\n", Nein + Nein + Nein},
        {"zorvek_start\rzorvek_offsets", Ok + "0.5000 -0.5000\r\n" + Ok},
        {"zorvek_offsets\r\nzorvek_start\r\nzorvek_offsets\r\n", "0.5000 -0.5000\r\n" + Ok + Ok + "0.5000 -0.5000\r\n" + Ok},
    };
    for (const Fall& fall : faelle) {
        ASSERT_TRUE(warteBis([f] { return !f->steuerung().server().hatClient(); }));
        test::FadenClient c(m_port);
        ASSERT_TRUE(c.verbunden());
        c.schreiben(fall.senden, true);
        c.lesen(64 * 1024, 0);
        ASSERT_TRUE(warteBis([&] { return c.ende(); }, 15000)) << fall.senden.toStdString();
        EXPECT_TRUE(c.streamEnde()) << fall.senden.toStdString();
        EXPECT_EQ(c.anfang(), fall.antwort) << fall.senden.toStdString();
    }
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// A client floods and never reads: its requests stay unread once its
// replies wait, and the window goes on polling, measuring and closing.
TEST_F(TcpFensterTest, NeverReadingFloodLeavesTheWindowResponsive)
{
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = oeffnen();
    ASSERT_NE(f, nullptr);
    test::FadenClient c(m_port, QHostAddress(QHostAddress::LocalHost), 4096);
    ASSERT_TRUE(c.verbunden());
    ASSERT_TRUE(warteBis([f] { return f->steuerung().server().hatClient(); }));
    c.lesenBis(0);
    c.lesen(64 * 1024, 0);
    c.schreiben("zorvek_start\r\n" + QByteArray("xxxxx\r").repeated((10 << 20) / 6));
    ASSERT_TRUE(warteBis([f] { return f->steuerung().server().hoechsterStau() >= TcpServer::StauGrenze; }, 30000));
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warteBis([&] { return m_sim.befehle('T').size() >= polls + 20; }, 15000));
    m_sim.senden(QStringLiteral("key M"));
    ASSERT_TRUE(warteBis([&] { return m_sim.befehle('M').size() == 1; }, 15000));
    EXPECT_TRUE(warteBis([f] { return !f->logWartet(); }));
    EXPECT_TRUE(f->steuerung().server().hatClient());
    EXPECT_LE(f->steuerung().server().hoechsterStau(), TcpServer::MaxUngelesen);
    f->close();
    EXPECT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }, 10000));
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// A client floods and reads every reply as fast as it can: the window, its
// timers and the receiver's polling run all the while, not only once the
// flood is over. Counted in what the machine's load does not change: a timer
// of the window that is due at every pass of the event loop is serviced
// between the pieces the server reads, at most MaxStuecke of them between
// two of its ticks, where a server that answered the whole burst at one go
// read it all between two ticks. (How long a timer waits in milliseconds
// depends on the machine: bench_remote BM_Schwall3MiB, largest_timer_gap_ms.)
TEST_F(TcpFensterTest, ReadingFloodLeavesTheWindowRunning)
{
    // A timer that has fired runs again only after posted events have been
    // handled; the server reads each next piece by a posted call, so the
    // timer is due again in the pass after that piece, which reads one more.
    constexpr quint64 MaxStuecke = 2;
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = oeffnen();
    ASSERT_NE(f, nullptr);
    test::FadenClient c(m_port);
    ASSERT_TRUE(c.verbunden());
    ASSERT_TRUE(warteBis([f] { return f->steuerung().server().hatClient(); }));
    c.lesen(64 * 1024, 0);
    c.schreiben("zorvek_start\r\n");
    ASSERT_TRUE(warteBis([&] { return c.empfangen() == Ok.size(); }));
    const QByteArray schwall = QByteArray("xxxxx\r").repeated((30 << 20) / 6);
    RahmenZeuge zeuge(f->steuerung().server());
    ASSERT_TRUE(zeuge.gefunden());
    const TcpServer& server = f->steuerung().server();
    QTimer takt(f);
    quint64 letzte = server.gelesenStuecke();
    quint64 meiste = 0;
    quint64 ticks = 0;
    QObject::connect(&takt, &QTimer::timeout, [&] {
        const quint64 jetzt = server.gelesenStuecke();
        meiste = std::max(meiste, jetzt - letzte);
        letzte = jetzt;
        ++ticks;
    });
    const int polls = m_sim.befehle('T').size();
    const quint64 vorher = server.gelesenStuecke();
    takt.start(0);
    c.schreiben(schwall);
    // Each line is owed one reply at least: the flood is over once they
    // have come (a look that costs nothing, so the test adds no pause). The
    // event loop runs as the program's does, without a pause between its
    // passes.
    const qint64 jeZeile = Ok.size() + schwall.size() / 6 * Nein.size();
    // However long a loaded machine takes for it: only a flood that stops
    // being answered fails.
    ASSERT_TRUE(lunqar::test::warteMitFortschritt([&] { return c.empfangen() >= jeZeile; },
                                                  [&] { return c.empfangen(); }))
        << c.empfangen() << " of " << jeZeile;
    takt.stop();
    const quint64 stuecke = server.gelesenStuecke() - vorher;
    ASSERT_TRUE(warteBis([&] { return zeuge.passt(schwall); })) << zeuge.zeilen() << " lines";
    std::cout << "[ INFO     ] " << zeuge.zeilen() << " lines in " << stuecke << " pieces, " << ticks
              << " timer ticks, at most " << meiste << " pieces between two" << std::endl;
    EXPECT_GE(stuecke, quint64(schwall.size() / (64 * 1024)));
    EXPECT_LE(meiste, MaxStuecke) << "the window's timer waited for " << meiste << " pieces";
    EXPECT_GT(m_sim.befehle('T').size(), polls);
    const qint64 erwartet = Ok.size() + zeuge.zeilen() * Nein.size();
    EXPECT_TRUE(lunqar::test::warteMitFortschritt([&] { return c.empfangen() >= erwartet; },
                                                  [&] { return c.empfangen(); }))
        << c.empfangen() << " of " << erwartet;
    EXPECT_EQ(c.empfangen(), erwartet);
    EXPECT_TRUE(f->steuerung().server().hatClient());
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

TEST_F(TcpFensterTest, ClientThatResetsIsLoggedAndTheNextOneServed)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}, false));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    c->schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(warteBis([f] { return f->steuerung().tastenstatus() == QLatin1String("M"); }));
    const QString name = QStringLiteral("127.0.0.1:%1").arg(c->socket().localPort());
    c->socket().abort();
    ASSERT_TRUE(warteBis([f] { return !f->steuerung().server().hatClient(); }));
    EXPECT_TRUE(logTexte(f).contains(DicFormat(8662, {name})));
    EXPECT_EQ(f->steuerung().tastenstatus(), QStringLiteral("K"));
    auto neu = verbinden(f);
    EXPECT_TRUE(fragen(*neu, "zorvek_start\r\n", Ok));
    ruhigLassen(200);
    EXPECT_EQ(neu->empfangen(), Ok);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

TEST_F(TcpFensterTest, TakenPortOneMessageWindowStaysUsable)
{
    QTcpServer besetzt;
    ASSERT_TRUE(besetzt.listen(QHostAddress::LocalHost, m_port));
    ASSERT_TRUE(simStarten({}));
    FormTcpKomm* f = oeffnen(false);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_TRUE(m_msgs.script.boxes[0].text.contains(QString::number(m_port)));
    // Titled as the window, as its receiver's boxes are.
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8028));
    EXPECT_FALSE(f->steuerung().server().lauscht());
    f->close();
    ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
}

// The set-up every test starts with: a port taken by suites side by side
// between the fixture's look and the window's listening opens the window
// again on another one, so the test goes on. (The main window has its
// command back only once the frame of the window deleted before has gone.)
TEST_F(TcpFensterTest, APortTakenBeforeTheWindowListensOpensItAgainElsewhere)
{
    QTcpServer besetzt;
    const quint16 genommen = m_port;
    ASSERT_TRUE(besetzt.listen(QHostAddress::LocalHost, genommen));
    ASSERT_TRUE(bereit({}));
    EXPECT_NE(m_port, genommen);
    EXPECT_TRUE(m_f->steuerung().server().lauscht());
}

TEST_F(TcpFensterTest, StoredPortOutOfRangeOneMessageAndDefaultPort)
{
    setzen("LunqarInfo", "TCP_Port", QStringLiteral("70000"));
    setzen("LunqarInfo", "NormInt_Laser", QStringLiteral("99999"));
    ASSERT_TRUE(simStarten({}));
    FormTcpKomm* f = oeffnen(false);
    ASSERT_NE(f, nullptr);
    // One box with every fallback; the default port may be taken on this machine.
    ASSERT_GE(m_msgs.script.boxes.size(), 1u);
    const QString text = m_msgs.script.boxes[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("70000")));
    EXPECT_TRUE(text.contains(QStringLiteral("99999")));
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8028));
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
    if (f->steuerung().server().lauscht()) {
        EXPECT_EQ(f->steuerung().server().port(), 9522);
    }
    EXPECT_EQ(GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("NormInt_Laser"), QString()), QStringLiteral("0"));
}

TEST_F(TcpFensterTest, ReceiverThatCannotBeOpenedFatalMessageThenClosed)
{
    setzen("LunqarInfo", "PortNr", QStringLiteral("70000"));
    m_haupt = std::make_unique<ui::MainWindow>();
    ui::wireRemote(*m_haupt);
    m_haupt->show();
    m_haupt->befehl(QStringLiteral("StartTCP"))->trigger();
    ASSERT_TRUE(warteBis([this] { return !m_msgs.script.boxes.empty(); }));
    ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    const QString text = m_msgs.script.boxes[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("LUNQAR-Hardware spricht nicht an!\r\nCom: 70000")));
    EXPECT_TRUE(text.contains(DicFormat(8041, {QStringLiteral("8002")})));
    // It says what happens: the window closes, the program goes on.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Das Fenster der Fernsteuerung wird geschlossen.")));
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8028));
    EXPECT_TRUE(m_haupt->isVisible());
    EXPECT_TRUE(warteBis([this] { return m_haupt->befehl(QStringLiteral("StartTCP"))->isEnabled(); }));
    // Nothing listens any more.
    TcpClient c;
    c.socket().connectToHost(QHostAddress::LocalHost, m_port);
    EXPECT_TRUE(warteBis([&c] { return c.socket().state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(TcpFensterTest, CloseTakesTwoStepsAndClosesPortAndListener)
{
    ASSERT_TRUE(bereit({}, false));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    ASSERT_TRUE(fragen(*c, "zorvek_stop\r\n", Ok));
    ASSERT_TRUE(f->endeKnopf()->isEnabled());
    const int beeps = m_msgs.script.beeps;
    f->endeKnopf()->click();
    // First step: nothing listens, the window is still there.
    EXPECT_FALSE(f->steuerung().server().lauscht());
    EXPECT_EQ(FormTcpKomm::offen(), f);
    ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
    EXPECT_EQ(m_msgs.script.beeps, beeps + 1);
    EXPECT_TRUE(c->warteAufTrennung());
    ASSERT_TRUE(warteBis([this] { return !m_sim.programmHaeltOffen(QStringLiteral("receiver")); }));
    TcpClient spaet;
    spaet.socket().connectToHost(QHostAddress::LocalHost, m_port);
    EXPECT_TRUE(warteBis([&spaet] { return spaet.socket().state() == QAbstractSocket::UnconnectedState; }));
}

namespace {

// What a peer is owed for a byte stream, worked out apart from the framer:
// one reply per CR-ended line of at least two bytes (a LF right after a CR
// belongs to that CR), and one for a text of two bytes or more after the
// last CR once the peer falls quiet.
int antwortZahl(const QByteArray& strom)
{
    int n = 0;
    qsizetype laenge = 0;
    bool nachCr = false;
    for (const char b : strom) {
        if (nachCr && b == '\n') {
            nachCr = false;
            continue;
        }
        nachCr = false;
        if (b == '\r') {
            n += laenge >= 2 ? 1 : 0;
            laenge = 0;
            nachCr = true;
        } else {
            ++laenge;
        }
    }
    return n + (laenge >= 2 ? 1 : 0);
}

// Lines of every length from 0 to 80 bytes of lower-case letters (never a
// command), ended by CR, CR LF, a lone LF or nothing (the last two run on
// into the next line), `runden` times over.
QByteArray zeilenJederLaenge(int runden)
{
    QByteArray s;
    const char* const enden[] = {"\r", "\r\n", "\n", ""};
    for (int r = 0; r < runden; ++r)
        for (int laenge = 0; laenge <= 80; ++laenge)
            for (const char* ende : enden)
                s += QByteArray(laenge, char('a' + (laenge + r) % 25)) + ende;
    return s + '\r';
}

// Lines of 2 to 60 random bytes (NUL, LF and bytes above 127 among them),
// ended by CR or CR LF; none starts with the LF a CR before it would take.
QByteArray kaputteZeilen(int anzahl)
{
    QRandomGenerator zufall(31);
    QByteArray s;
    for (int i = 0; i < anzahl; ++i) {
        QByteArray z(int(zufall.bounded(2, 61)), '\0');
        for (char& b : z) {
            do
                b = char(zufall.bounded(256));
            while (b == '\r');
        }
        if (z[0] == '\n')
            z[0] = '#';
        s += z + (i % 2 ? "\r\n" : "\r");
    }
    return s;
}

} // namespace

TEST_F(TcpFensterTest, FloodOfLinesOfEveryLengthIsAnsweredAndTheNextClientServed)
{
    ASSERT_TRUE(bereit({}, false));
    FormTcpKomm* f = m_f;
    const QByteArray strom = zeilenJederLaenge(100);
    ASSERT_GT(antwortZahl(strom), 10000);
    // A machine that holds the program or the client for 50 ms inside the
    // stream makes a pause there, which rightly ends a text without CR: the
    // replies owed are counted from what the server saw, pauses included.
    RahmenZeuge zeuge(f->steuerung().server());
    ASSERT_TRUE(zeuge.gefunden());
    // Three pauses of the client's own inside lines, besides whatever the
    // machine adds.
    qsizetype von = 0;
    for (int teil = 1; teil < 4; ++teil) {
        qsizetype bis = strom.size() * teil / 4;
        while (strom[bis - 1] < 'a' || strom[bis] < 'a')
            ++bis;
        m_c->schreiben(strom.mid(von, bis - von));
        ASSERT_TRUE(m_c->warteAufBytes(1, 10000));
        ruhigLassen(2 * TcpZeilenRahmen::RuheMs);
        von = bis;
    }
    m_c->schreiben(strom.mid(von));
    // Every line ends in a CR at last: the stream is over once the server's
    // lines add up to it.
    ASSERT_TRUE(warteBis([&] { return zeuge.passt(strom); }, 60000))
        << zeuge.zeilen() << " lines, " << antwortZahl(strom) << " without a pause";
    const qsizetype n = zeuge.zeilen();
    // The window answers at the speed of the wire: a screen that draws every
    // entry would take minutes here.
    ASSERT_TRUE(m_c->warteAufBytes(n * Nein.size(), 60000))
        << m_c->empfangen().size() << " of " << n * Nein.size() << " bytes";
    EXPECT_EQ(m_c->empfangen(), Nein.repeated(n));
    // The log shows the newest entries, never more than it keeps.
    const QStringList log = logTexte(f);
    EXPECT_EQ(log.size(), TcpSteuerung::MaxLog);
    EXPECT_EQ(log.last(), QStringLiteral("reply>zorvek_failed"));

    // The client goes; the next one is served from a clean log.
    m_c->socket().disconnectFromHost();
    ASSERT_TRUE(warteBis([f] { return !f->steuerung().server().hatClient(); }));
    auto neu = verbinden(f);
    EXPECT_TRUE(fragen(*neu, "zorvek_start\r\n", Ok));
    EXPECT_EQ(logTexte(f), QStringList({"request>zorvek_start", "reply>zorvek_succeed"}));
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

TEST_F(TcpFensterTest, MalformedFloodFromSeveralClientsServesOne)
{
    ASSERT_TRUE(bereit({}, false));
    FormTcpKomm* f = m_f;
    const int anzahl = 10000;
    const QByteArray strom = kaputteZeilen(anzahl);
    // Two more clients flood at the same time: closed without a byte.
    std::vector<std::unique_ptr<TcpClient>> andere;
    for (int i = 0; i < 2; ++i) {
        andere.push_back(std::make_unique<TcpClient>());
        andere.back()->socket().connectToHost(QHostAddress::LocalHost, m_port);
    }
    RahmenZeuge zeuge(f->steuerung().server());
    ASSERT_TRUE(zeuge.gefunden());
    for (auto& a : andere)
        a->schreiben(strom);
    m_c->schreiben(strom);
    // A pause inside a line ends it there (see above): the replies owed are
    // counted from what the server saw; without one, one per line.
    ASSERT_TRUE(warteBis([&] { return zeuge.passt(strom); }, 60000)) << zeuge.zeilen() << " lines of " << anzahl;
    const qsizetype n = zeuge.zeilen();
    EXPECT_TRUE(zeuge.pausen() > 0 || n == anzahl);
    ASSERT_TRUE(m_c->warteAufBytes(n * Nein.size(), 60000))
        << m_c->empfangen().size() << " of " << n * Nein.size() << " bytes";
    EXPECT_EQ(m_c->empfangen(), Nein.repeated(n));
    for (auto& a : andere) {
        EXPECT_TRUE(a->warteAufTrennung(10000));
        EXPECT_TRUE(a->empfangen().isEmpty());
    }
    EXPECT_EQ(logTexte(f).size(), TcpSteuerung::MaxLog);

    m_c.reset();
    ASSERT_TRUE(warteBis([f] { return !f->steuerung().server().hatClient(); }));
    auto neu = verbinden(f);
    EXPECT_TRUE(fragen(*neu, "zorvek_stop\r\n", Ok));
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

TEST_F(TcpFensterTest, LogViewFollowsInBatchesWithRowsOfOneHeight)
{
    ASSERT_TRUE(simStarten({}));
    FormTcpKomm* f = oeffnen();
    ASSERT_NE(f, nullptr);
    const QStringList anfang = logTexte(f);
    ASSERT_GE(anfang.size(), 2);
    EXPECT_EQ(anfang[0], DicText(8257));
    QListView* v = f->log();
    QAbstractItemModel* m = v->model();
    // Every row has the height of the list's font, the heading's too: a new
    // row never makes the view measure the others.
    EXPECT_TRUE(v->uniformItemSizes());
    const int hoehe = v->visualRect(m->index(1, 0)).height();
    EXPECT_GT(hoehe, 0);
    EXPECT_EQ(v->visualRect(m->index(0, 0)).height(), hoehe);

    // 3000 requests handed over at once, as one read of a flooding client
    // gives them: the view hears of them only afterwards, in one step.
    QSignalSpy eingefuegt(m, &QAbstractItemModel::rowsInserted);
    QSignalSpy entfernt(m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy neu(m, &QAbstractItemModel::modelReset);
    TcpServer& server = f->steuerung().server();
    for (int i = 0; i < 3000; ++i)
        emit server.zeileEmpfangen(TcpZeile{"line " + QByteArray::number(i), false});
    EXPECT_EQ(eingefuegt.count() + entfernt.count() + neu.count(), 0);
    const QStringList log = logTexte(f);
    EXPECT_LE(eingefuegt.count() + entfernt.count() + neu.count(), 2);
    ASSERT_EQ(log.size(), TcpSteuerung::MaxLog);
    // Two entries a request: the last 500 requests with their replies.
    EXPECT_EQ(log.first(), QStringLiteral("request>line 2500"));
    EXPECT_EQ(log.last(), QStringLiteral("reply>zorvek_failed"));
    // Each row in the colour it was added with.
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(m->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    EXPECT_EQ(v->visualRect(m->index(TcpSteuerung::MaxLog - 1, 0)).height(), hoehe);
}

