// The remote-control window end to end: opened by the main window's
// "StartTCP" command, the receiver simulated on a pseudo-terminal, and a real
// TCP client on 127.0.0.1.
#include "fenster_fixture.h"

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
        QLocale::setDefault(QLocale(QString::fromLatin1(fall.sprache)));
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

TEST_F(TcpFensterTest, OffsetsWaitWhilePollingIsOff)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}, false));
    auto& c = m_c;
    c->schreiben("zorvek_offsets\r\n");
    ruhigLassen(300);
    EXPECT_TRUE(c->empfangen().isEmpty());
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("receiver cmd")), 0);
    EXPECT_TRUE(fragen(*c, "zorvek_start\r\n", Ok + "0.5000 -0.5000\r\n" + Ok));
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

TEST_F(TcpFensterTest, SilentReceiverKeepsTheRequestUntilItAnswers)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    c->empfangen().clear();
    m_sim.senden(QStringLiteral("silent receiver"));
    c->schreiben("zorvek_offsets\r\n");
    // The window reconnects (the port itself is still there) and keeps the request.
    ASSERT_TRUE(warteBis([f] { return f->verbindung().infoIcon() == QLatin1String("ICONFUNK"); }, 10000));
    ruhigLassen(200);
    EXPECT_TRUE(c->empfangen().isEmpty());
    m_sim.senden(QStringLiteral("answer receiver"));
    ASSERT_TRUE(c->warteAufBytes(16 + Ok.size(), 15000));
    EXPECT_EQ(c->empfangen(), "0.5000 -0.5000\r\n" + Ok);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

TEST_F(TcpFensterTest, VanishedReceiverSendsFailedUnasked)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    c->empfangen().clear();
    m_sim.senden(QStringLiteral("vanish receiver"));
    ASSERT_TRUE(c->warteAufText(Nein, 30000));
    EXPECT_TRUE(f->endeKnopf()->isEnabled());
    EXPECT_TRUE(logTexte(f).contains(QStringLiteral("request>")));
    // Never a box: the client is told.
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    c->empfangen().clear();
    c->schreiben("zorvek_stop\r\n");
    EXPECT_TRUE(c->warteAufText(Ok));
}

TEST_F(TcpFensterTest, ClientThatResetsIsLoggedAndTheNextOneServed)
{
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5"}, false));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    c->schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(warteBis([f] { return f->steuerung().tastenstatus() == QLatin1String("M"); }));
    c->socket().abort();
    ASSERT_TRUE(warteBis([f] { return !f->steuerung().server().hatClient(); }));
    EXPECT_FALSE(logTexte(f).filter(QStringLiteral("disconnect>")).isEmpty());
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
    EXPECT_FALSE(f->steuerung().server().lauscht());
    f->close();
    ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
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
    EXPECT_TRUE(text.contains(QStringLiteral("Err:8002")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Programm wird beendet!")));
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

