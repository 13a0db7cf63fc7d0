// A stop that ends a reading nobody waits for any more, beside the requests
// that come with it: the reading it cut short is no silent receiver, and an
// offsets request right behind the stop waits for the next start.
#include "fenster_fixture.h"

#include <QElapsedTimer>
#include <iostream>
#include <string>
#include <tuple>

namespace {

class TcpStoppTest : public TcpFensterTest {};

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
// 4, the receiver's m reply 30 s after its M, 20 s its time-out): the stop
// and the start are answered at once, and the window asks the receiver
// again at once: its first poll after the start begins before the cut
// reading's reply comes. When that poll's command goes out is the serial
// layer's to settle (it holds it for the cut reading's reply or time-out):
// the figures are printed, not judged here.
TEST_F(TcpStoppTest, AStartRightAfterAStopPollsAtOnce)
{
    setzen("MessInfo_O", "Filter", QStringLiteral("4"));
    // The program's own time-outs: the m reply comes after the M's.
    instrumente().antwortFaktor = test::zeitFaktor();
    ASSERT_TRUE(bereit({"--x", "0.5", "--y", "0.5", "--measure-delay", "30000", "--trace-replies"}));
    FormTcpKomm* f = m_f;
    auto& c = m_c;
    c->empfangen().clear();
    QElapsedTimer uhr;
    int transaktionenBeimStart = -1;
    int gehaltenBeimStart = 0;
    int gesendetBeimStart = 0;
    int gesendetBeimPoll = -1;
    qint64 msStartAntwort = -1;
    qint64 msPollBeginnt = -1;
    QTimer blick;
    blick.setInterval(5);
    QObject::connect(&blick, &QTimer::timeout, [&] {
        if (transaktionenBeimStart < 0) {
            if (m_sim.befehle('M').isEmpty())
                return;
            uhr.start();
            c->schreiben("zorvek_stop\r\nzorvek_start\r\n");
            transaktionenBeimStart = f->transaktionen();
            gehaltenBeimStart = SerialPortControl::gehalteneBefehle();
            gesendetBeimStart = m_sim.anzahl(QStringLiteral("receiver sent"));
            return;
        }
        if (msStartAntwort < 0 && c->empfangen() == Nein + Ok + Ok)
            msStartAntwort = uhr.elapsed();
        if (msPollBeginnt < 0 && f->steuerung().pollingAn() && f->transaktionen() > transaktionenBeimStart) {
            msPollBeginnt = uhr.elapsed();
            gesendetBeimPoll = m_sim.anzahl(QStringLiteral("receiver sent"));
        }
        if (msStartAntwort >= 0 && msPollBeginnt >= 0)
            blick.stop();
    });
    blick.start();
    c->schreiben("zorvek_offsets\r\n");
    ASSERT_TRUE(warteBis([&] { return msStartAntwort >= 0 && msPollBeginnt >= 0; }, 60000))
        << c->empfangen().toStdString() << " | " << logTexte(f).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(c->empfangen(), Nein + Ok + Ok);
    // The poll began before the cut reading's reply came.
    EXPECT_EQ(gesendetBeimPoll, gesendetBeimStart);
    const auto polls = [&] { return m_sim.befehle('T'); };
    const int tVorher = int(polls().size());
    ASSERT_TRUE(warteBis([&] { return polls().size() > tVorher; }, 120000));
    const qint64 msErsterPoll = uhr.elapsed();
    std::cout << "[ INFO     ] stop and start answered " << msStartAntwort << " ms after they were sent, the poll began "
              << msPollBeginnt << " ms, its T went out " << msErsterPoll << " ms after; commands held by the serial layer: "
              << SerialPortControl::gehalteneBefehle() - gehaltenBeimStart << std::endl;
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}
