// A stop that ends a reading nobody waits for any more, beside the requests
// that come with it: the reading it cut short is no silent receiver, and an
// offsets request right behind the stop waits for the next start.
#include "fenster_fixture.h"

#include "core/messcode.h"

#include <QElapsedTimer>
#include <optional>
#include <iostream>
#include <string>
#include <tuple>

namespace {

class TcpStoppTest : public TcpFensterTest {
protected:
    // A stop and a start in one write while a slow reading runs.
    struct Neustart {
        double mZeit = 0;           // the M's time-out, seconds
        QElapsedTimer uhr;          // started right before the stop and the start were sent
        int gesendetBeimStart = 0;  // replies the receiver had sent then
        int gesendetBeimPoll = -1;  // ... when the window's first poll after the start began
        // The receiver port's reply book when the stop was sent: what it
        // owed then, the cut M's reply.
        std::optional<Antwortbuch> buchBeimStopp;
    };

    // Whether the cut reading's reply may still come now, by the book as it
    // stood at the stop and by the port's book, which may since have had
    // what settles it.
    bool schnittGeschuldet(const Neustart& n)
    {
        const SerialPortControl& port = m_f->verbindung().kameraPort();
        return n.buchBeimStopp && FormTcpKomm::nochGeschuldet(*n.buchBeimStopp, port.jetzt())
               && port.antwortbuch().schuldet(port.jetzt());
    }

    // Measuring-time code `code` at the program's own time-outs, the m reply
    // 1.5 M time-outs after its M. An offsets request; once its M is on the
    // wire, the control lines to the simulator and "zorvek_stop" and
    // "zorvek_start" in one write; once both are answered, an offsets
    // request. Returns when it is sent and the first poll has begun.
    void neustarten(const QString& code, const QStringList& steuerung, Neustart& n)
    {
        setzen("MessInfo_O", "Filter", code);
        instrumente().antwortFaktor = test::zeitFaktor();
        n.mZeit = instrumente().antwortFaktor * AntwortzeitenFuer(code).m;
        const QString messen = QString::number(qint64(1500 * n.mZeit));
        ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--measure-delay", messen, "--trace-replies"}));
        FormTcpKomm* f = m_f;
        auto& c = m_c;
        c->empfangen().clear();
        int transaktionenBeimStart = -1;
        bool gefragt = false;
        QTimer blick;
        blick.setInterval(5);
        QObject::connect(&blick, &QTimer::timeout, [&] {
            if (transaktionenBeimStart < 0) {
                if (m_sim.befehle('M').isEmpty())
                    return;
                for (const QString& z : steuerung)
                    m_sim.senden(z);
                n.buchBeimStopp = f->verbindung().kameraPort().antwortbuch();
                n.uhr.start();
                c->schreiben("zorvek_stop\r\nzorvek_start\r\n");
                transaktionenBeimStart = f->transaktionen();
                n.gesendetBeimStart = m_sim.anzahl(QStringLiteral("receiver sent"));
                return;
            }
            if (n.gesendetBeimPoll < 0 && f->steuerung().pollingAn() && f->transaktionen() > transaktionenBeimStart)
                n.gesendetBeimPoll = m_sim.anzahl(QStringLiteral("receiver sent"));
            if (!gefragt && c->empfangen() == Nein + Ok + Ok) {
                c->schreiben("zorvek_offsets\r\n");
                gefragt = true;
            }
            if (gefragt && n.gesendetBeimPoll >= 0)
                blick.stop();
        });
        blick.start();
        c->schreiben("zorvek_offsets\r\n");
        ASSERT_TRUE(warteBis([&] { return !blick.isActive(); }, int(1000 * 8 * n.mZeit)))
            << c->empfangen().toStdString() << " | " << logTexte(f).join(QLatin1Char('|')).toStdString();
    }
};

// How the offsets request behind the stop reaches the window.
enum class Schnitt {
    EinSchreiben,  // "zorvek_stop\rzorvek_offsets\r" in one write
    OhneLuecke,    // two writes, the second right after the first
    NachAntwort,   // the second once the stop's answer has come
};

const char* name(Schnitt s)
{
    switch (s) {
    case Schnitt::EinSchreiben:
        return "EinSchreiben";
    case Schnitt::OhneLuecke:
        return "OhneLuecke";
    case Schnitt::NachAntwort:
        return "NachAntwort";
    }
    return "";
}

// The measuring-time code and the split.
using StoppFall = std::tuple<int, Schnitt>;

class StoppMitOffsets : public TcpStoppTest, public ::testing::WithParamInterface<StoppFall> {};

} // namespace

// Offsets, and once its reading's M is on the wire (the receiver takes 2 s
// to measure, well within the M's time-out, on a loaded machine longer), a
// stop with another offsets request behind it. The
// stop ends the first request's wait and the reading: "zorvek_failed",
// "zorvek_succeed". The second waits for the next start, which it gets with
// the start's own answer; nothing of this says the receiver does not answer.
TEST_P(StoppMitOffsets, DieZweiteAnfrageWartetAufDenNaechstenStart)
{
    const auto [code, schnitt] = GetParam();
    instrumente().antwortFaktor = 2 * test::zeitFaktor();
    setzen("MessInfo_O", "Filter", QString::number(code));
    const QString messen = QString::number(qint64(2000 * test::zeitFaktor()));
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--measure-delay", messen}));
    FormTcpKomm* f = m_f;
    m_c.reset();
    ASSERT_TRUE(warteBis([f] { return !f->steuerung().server().hatClient(); }));
    test::FadenClient c(m_port);
    ASSERT_TRUE(c.verbunden());
    c.lesen(64 * 1024, 0);
    const QString stumm = DicFormat(8664, {DicText(6040)});
    const auto offsetsAnfragen = [f] {
        int n = 0;
        for (const TcpLogEintrag& e : f->steuerung().log())
            n += e.text == QLatin1String("request>zorvek_offsets");
        return n;
    };
    bool gestoppt = false;
    bool zweiteGesendet = false;
    // From a timer, which runs in the event loop the reading's exchange
    // waits in.
    QTimer blick;
    blick.setInterval(10);
    QObject::connect(&blick, &QTimer::timeout, [&] {
        if (!gestoppt) {
            if (m_sim.befehle('M').isEmpty())
                return;
            gestoppt = true;
            switch (schnitt) {
            case Schnitt::EinSchreiben:
                c.schreiben("zorvek_stop\rzorvek_offsets\r");
                zweiteGesendet = true;
                break;
            case Schnitt::OhneLuecke:
                c.schreiben("zorvek_stop\r");
                c.schreiben("zorvek_offsets\r");
                zweiteGesendet = true;
                break;
            case Schnitt::NachAntwort:
                c.schreiben("zorvek_stop\r");
                break;
            }
            return;
        }
        if (!zweiteGesendet && c.empfangen() >= Nein.size() + Ok.size()) {
            c.schreiben("zorvek_offsets\r");
            zweiteGesendet = true;
        }
        if (zweiteGesendet)
            blick.stop();
    });
    blick.start();
    c.schreiben("zorvek_offsets\r");
    // Both offsets requests read, and the reading the stop cut short over.
    ASSERT_TRUE(warteBis([&] { return zweiteGesendet && offsetsAnfragen() == 2 && !f->transaktionLaeuft(); }, 60000))
        << logTexte(f).join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f->steuerung().pollingAn());
    // The second request waits; none of the reading's further attempts went out.
    EXPECT_EQ(f->steuerung().tastenstatus(), QStringLiteral("M"));
    EXPECT_EQ(m_sim.befehle('M').size(), 1);
    QStringList log = logTexte(f);
    EXPECT_FALSE(log.contains(stumm)) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.count(QStringLiteral("reply>zorvek_failed")), 1);

    QElapsedTimer uhr;
    uhr.start();
    c.schreiben("zorvek_start\r");
    // The start's answer comes behind the offsets asked before it.
    const QByteArray erwartet = Nein + Ok + "0.5000 -0.5000\r\n" + Ok + Ok;
    ASSERT_TRUE(warteBis([&] { return c.empfangen() >= erwartet.size(); }, 60000))
        << c.anfang().toStdString() << " | " << logTexte(f).join(QLatin1Char('|')).toStdString();
    std::cout << "[ INFO     ] the second offsets answered " << uhr.elapsed() << " ms after the start" << std::endl;
    EXPECT_EQ(c.anfang(), erwartet);
    log = logTexte(f);
    EXPECT_FALSE(log.contains(stumm)) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("reply>zorvek_failed")));
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Schnitte, StoppMitOffsets,
                         ::testing::Combine(::testing::Values(2, 4),
                                            ::testing::Values(Schnitt::EinSchreiben, Schnitt::OhneLuecke,
                                                              Schnitt::NachAntwort)),
                         [](const ::testing::TestParamInfo<StoppFall>& i) {
                             return std::string(name(std::get<1>(i.param))) + "Code"
                                    + std::to_string(std::get<0>(i.param));
                         });

// A start right after a stop that ended a slow reading (measuring-time code
// 4, the receiver's m reply 1.5 M time-outs after its M), and an offsets
// request once the start is answered: the stop and the start are answered
// at once, the window's first poll begins before the cut reading's reply
// comes, and the offsets request gets the values of a reading of its own
// once the receiver answers again. The receiver answers in order, so the
// polls it hears while it still measures are answered behind the cut
// reading's reply: their silence meanwhile is no silent receiver. The beam
// moves and the receiver measures at once after the cut M went out, so the
// cut reading's values cannot pass for the request's. Once it has answered,
// a receiver that falls silent is told as before.
TEST_F(TcpStoppTest, AStartRightAfterAStopPollsAtOnce)
{
    Neustart n;
    ASSERT_NO_FATAL_FAILURE(neustarten(QStringLiteral("4"), {"measure-delay 0", "beam -0.25 0.75"}, n));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    // The cut reading's reply, then a poll and a reading of the request's
    // own, within the receiver's promise of six M time-outs.
    const QByteArray erwartet = Nein + Ok + Ok + "-0.2500 -0.7500\r\n" + Ok;
    const auto beantwortet = [&] {
        return c->empfangen().size() >= erwartet.size() || c->empfangen().startsWith(Nein + Ok + Ok + Nein);
    };
    ASSERT_TRUE(warteBis(beantwortet, int(1000 * 8 * n.mZeit)))
        << c->empfangen().toStdString() << " | " << logTexte(f).join(QLatin1Char('|')).toStdString();
    const qint64 msBeantwortet = n.uhr.elapsed();
    EXPECT_EQ(c->empfangen(), erwartet) << logTexte(f).join(QLatin1Char('|')).toStdString();
    // The poll after the start began before the cut reading's reply came.
    EXPECT_EQ(n.gesendetBeimPoll, n.gesendetBeimStart);
    const QString stumm = DicFormat(8664, {DicText(6040)});
    QStringList log = logTexte(f);
    EXPECT_FALSE(log.contains(stumm)) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("reply>zorvek_failed"))) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f->steuerung().pollingAn());
    // No command before the reply to the one before or its time-out: none
    // after the cut M before its time-out, and no poll within half a poll's
    // time-out of an unanswered one (what the trace can tell on a loaded
    // machine).
    const qint64 halbePoll = qint64(250 * instrumente().antwortFaktor);
    const QList<qint64> ms = m_sim.befehle('M');
    ASSERT_FALSE(ms.isEmpty());
    for (const qint64 t : m_sim.befehle('T'))
        EXPECT_TRUE(t < ms.first() || t > ms.first() + qint64(1000 * n.mZeit) - halbePoll)
            << t << " after M at " << ms.first();
    const QStringList verschraenkt = m_sim.verschraenkteBefehle(halbePoll);
    EXPECT_TRUE(verschraenkt.isEmpty()) << verschraenkt.join(QLatin1Char('|')).toStdString();
    std::cout << "[ INFO     ] the offsets asked after the start answered " << msBeantwortet
              << " ms after the stop and the start were sent" << std::endl;

    // A receiver silent once a poll after the cut was answered: the next
    // request fails after its poll's attempts, long before the cut
    // reading's reply could no longer come.
    m_sim.senden(QStringLiteral("silent receiver"));
    c->empfangen().clear();
    c->schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(warteBis([&] { return !c->empfangen().isEmpty(); }, int(1000 * 8 * n.mZeit)));
    EXPECT_TRUE(schnittGeschuldet(n));
    EXPECT_EQ(c->empfangen(), Nein);
    log = logTexte(f);
    EXPECT_EQ(log.count(stumm), 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// A receiver silent from the stop on, the cut reading's reply come (code 0,
// the m reply 1.5 M time-outs after its M): the offsets request after the
// start waits while the receiver may still be answering the cut reading,
// as long as the book owes that reply, and then fails as on any silent
// receiver, the log saying so once.
TEST_F(TcpStoppTest, AReceiverSilentAfterTheStopIsToldOnceTheCutReadingCanNoLongerAnswer)
{
    Neustart n;
    ASSERT_NO_FATAL_FAILURE(neustarten(QStringLiteral("0"), {"silent receiver"}, n));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    // While the book owed the cut reading's reply, failed polls announce
    // nothing.
    bool geschuldetOhneAntwort = false;
    QTimer blick;
    blick.setInterval(5);
    QObject::connect(&blick, &QTimer::timeout, [&] {
        if (f->verbindung().ausgefallen(ui::InstrumentVerbindung::Geraet::Empfaenger) && schnittGeschuldet(n)
            && c->empfangen() == Nein + Ok + Ok)
            geschuldetOhneAntwort = true;
    });
    blick.start();
    ASSERT_TRUE(warteBis([&] { return c->empfangen().size() > (Nein + Ok + Ok).size(); }, int(1000 * 12 * n.mZeit)))
        << c->empfangen().toStdString() << " | " << logTexte(f).join(QLatin1Char('|')).toStdString();
    blick.stop();
    // A poll failed while the cut reading's reply was owed, and the answer
    // waited; it came once the book owed it no more.
    EXPECT_TRUE(geschuldetOhneAntwort);
    EXPECT_FALSE(schnittGeschuldet(n));
    EXPECT_EQ(c->empfangen(), Nein + Ok + Ok + Nein);
    const QStringList log = logTexte(f);
    EXPECT_EQ(log.count(DicFormat(8664, {DicText(6040)})), 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// One connection asks for the offsets and goes (resets its connection, with
// or without closing its side first) while the reading's M is on the wire
// and the receiver does not answer it; a second connection then sends
// "zorvek_stop\rzorvek_offsets\r". Nobody else needs the reading: the stop
// is answered at once, before the M's time-out has passed (no further
// attempt in the receiver's trace), and ends the reading, which says nothing
// of the receiver; the offsets wait for the next start. Before, the reading
// took its attempts for the client that had gone, and held the stop's
// connection behind it.
TEST_F(TcpStoppTest, AStopOnASecondConnectionEndsAReadingWhoseAskerHasGone)
{
    instrumente().antwortFaktor = test::zeitFaktor();
    setzen("MessInfo_O", "Filter", "4");
    for (const bool halbGeschlossen : {false, true}) {
        SCOPED_TRACE(halbGeschlossen ? "its side closed first" : "reset at once");
        const qsizetype vorher = m_sim.befehle('M').size();
        ASSERT_TRUE(bereitOhneClient({"--x", "0.5", "--y", "0.5", "--measure-delay", "600000"}, false));
        FormTcpKomm* f = m_f;
        std::unique_ptr<test::FadenClient> zweiter;
        int versuchBeiAntwort = -1;
        const auto lesungen = [&] { return int(m_sim.befehle('M').size() - vorher); };
        test::FadenClient erster(m_port);
        ASSERT_TRUE(erster.verbunden());
        erster.lesen(64 * 1024, 0);
        // From a timer, which runs in the event loop the reading's exchange
        // waits in.
        QTimer blick;
        blick.setInterval(5);
        QObject::connect(&blick, &QTimer::timeout, [&] {
            if (!zweiter) {
                if (lesungen() == 0 || (halbGeschlossen && !erster.endeAngekommen()))
                    return;
                erster.zuruecksetzen();
                zweiter = std::make_unique<test::FadenClient>(m_port);
                zweiter->lesen(64 * 1024, 0);
                zweiter->schreiben("zorvek_stop\rzorvek_offsets\r");
                return;
            }
            if (zweiter->empfangen() < Ok.size() && !zweiter->ende())
                return;
            versuchBeiAntwort = lesungen();
            blick.stop();
        });
        blick.start();
        erster.schreiben("zorvek_start\rzorvek_offsets\r", halbGeschlossen);
        ASSERT_TRUE(warteBis([&] { return versuchBeiAntwort >= 0; }, 60000))
            << logTexte(f).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(versuchBeiAntwort, 1);
        // The reading is over, its first attempt cut; the offsets wait.
        ASSERT_TRUE(warteBis([&] {
            return !f->transaktionLaeuft() && f->steuerung().log().back().text == QLatin1String("request>zorvek_offsets");
        }, 60000)) << logTexte(f).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f->verbindung().kameraPort().abgebrochen());
        EXPECT_EQ(lesungen(), 1);
        EXPECT_FALSE(f->steuerung().pollingAn());
        EXPECT_EQ(f->steuerung().tastenstatus(), QStringLiteral("M"));
        EXPECT_EQ(zweiter->anfang(), Ok);
        EXPECT_FALSE(logTexte(f).contains(DicFormat(8664, {DicText(6040)})));
        EXPECT_TRUE(m_msgs.script.boxes.empty());
        zweiter.reset();
        f->close();
        ASSERT_TRUE(warteBis([] { return FormTcpKomm::offen() == nullptr; }));
        m_sim.beenden();
    }
}
