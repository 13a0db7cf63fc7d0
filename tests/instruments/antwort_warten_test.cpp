// A reply wait ends with the reply: once a complete reply is in, a good one
// ends the transaction and one that is no good ends its attempt, however
// long the time-out; a reply that comes in pieces, each slower than a fixed
// pause would have waited, is put together and taken whole.
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "rohes_terminal.h"
#include "sim_fixture.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/ui/messfenster.h"
#include "instruments/port_suche.h"
#include "instruments/ui/instrument_verbindung.h"
#include "instruments/ui/wire_instruments.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace lunqar::test {
namespace {

QByteArray empfaengerRahmen(const QByteArray& text, int modul = 223)
{
    int s = 0;
    for (char c : text)
        s += quint8(c);
    return QByteArray(1, char(0x17)) + text + char(s % modul + 32) + char(0x1B);
}

QByteArray levelAntwort(const QByteArray& inhalt)
{
    QByteArray t = QByteArray(1, char(0x02)) + inhalt;
    QByteArray ck;
    LevelCK(t, ck);
    return t + ck + char(0x03);
}

const QByteArray MText = "10K0m 255000 247500 00123 77";
const QByteArray Entfernung = "31..00+00012345 51....+0000+00 \r\n";

// A time-out no test waits out: an attempt that did not end with its reply
// would take minutes, the tests allow a few seconds each.
constexpr double LangeFrist = 60.0;
qint64 kurz()
{
    return qint64(10000 * zeitFaktor());
}

class AntwortWarten : public InstrumentTest {
protected:
    void SetUp() override
    {
        InstrumentTest::SetUp();
        ASSERT_TRUE(term.ok());
        portZuordnen(6, term.pfad());
        uhr.start();
    }
    // Sends the pieces once the command is in, each `abstandMs` after the one before.
    void stueckweise(const QByteArray& ende, const QList<QByteArray>& stuecke, int abstandMs)
    {
        befehl_.setInterval(2);
        QObject::connect(&befehl_, &QTimer::timeout, [this, ende, stuecke, abstandMs] {
            gesehen_ += term.empfangen();
            if (!gesehen_.endsWith(ende))
                return;
            befehl_.stop();
            for (int i = 0; i < stuecke.size(); ++i)
                QTimer::singleShot(i * abstandMs, [this, s = stuecke[i]] { term.senden(s); });
        });
        befehl_.start();
    }
    QByteArray gesendet() { return gesehen_ + term.empfangen(); }

    RohesTerminal term;
    SerialPortControl port;
    QElapsedTimer uhr;

private:
    QTimer befehl_;
    QByteArray gesehen_;
};

// Bad check first, then a good reply: the first attempt ends with the bad
// one, the second is answered; no time-out is waited out.
TEST_F(AntwortWarten, EmpfaengerFalschePruefungDannGut)
{
    EmpfaengerAntwort r;
    ASSERT_EQ(KameraOeffnen(port, 6, "115200,N,8,1", "0", r), -1);
    QByteArray falsch = empfaengerRahmen(MText);
    falsch[falsch.size() - 2] = char(falsch[falsch.size() - 2] + 1);
    term.nachBefehlenSenden("\x1B", {falsch, empfaengerRahmen(MText, 95)});
    EXPECT_EQ(KameraBefehl(port, "00--M", LangeFrist, r, -1), -1);
    EXPECT_LT(uhr.elapsed(), kurz());
    EXPECT_EQ(r.RohX, 255000);
    EXPECT_EQ(r.AnzBCC, 1);
    EXPECT_EQ(term.empfangen().count('\x1B'), 2);
}

// A reply of a type this program does not know ends the attempt; the
// receiver answered it in the first check mode, so the next attempt asks in
// that mode and is answered in it.
TEST_F(AntwortWarten, EmpfaengerUnbekannterTypBeendetDenVersuch)
{
    EmpfaengerAntwort r;
    ASSERT_EQ(KameraOeffnen(port, 6, "115200,N,8,1", "0", r), -1);
    term.nachBefehlenSenden("\x1B", {empfaengerRahmen("10K0x"), empfaengerRahmen(MText)});
    EXPECT_EQ(KameraBefehl(port, "00--M", LangeFrist, r, -1), -1);
    EXPECT_LT(uhr.elapsed(), kurz());
    EXPECT_EQ(r.AntwortTyp, "m");
}

TEST_F(AntwortWarten, EmpfaengerAntwortInLangsamenStuecken)
{
    EmpfaengerAntwort r;
    ASSERT_EQ(KameraOeffnen(port, 6, "115200,N,8,1", "0", r), -1);
    const QByteArray f = empfaengerRahmen(MText);
    stueckweise("\x1B", {f.left(7), f.mid(7, 12), f.mid(19)}, 600);
    EXPECT_EQ(KameraBefehl(port, "00--M", 5.0, r, -1), -1);
    EXPECT_EQ(r.RohY, 247500);
    EXPECT_EQ(r.AnzBCC, 0);
    EXPECT_EQ(gesendet().count('\x1B'), 1);
}

// The transmitter's reply with a bad check, then a good one: the second
// attempt takes it at once.
TEST_F(AntwortWarten, LeistungFalschePruefungDannGut)
{
    LevelStatus l;
    ASSERT_EQ(LevelOeffnen(port, 6, "115200,N,8,1", "1", l), -1);
    QByteArray falsch = levelAntwort("GP88\t");
    falsch[falsch.size() - 2] = falsch[falsch.size() - 2] == '0' ? '1' : '0';
    term.nachBefehlenSenden(QByteArray(1, char(0x03)), {falsch, levelAntwort("GP88\t")});
    EXPECT_EQ(LevelBefehl(port, "GP2", LangeFrist, l, -1, 2), -1);
    EXPECT_LT(uhr.elapsed(), kurz());
    EXPECT_EQ(l.Param2, 88);
    EXPECT_EQ(l.AnzCK, 1);
    EXPECT_EQ(term.empfangen(), LevelRahmen("GP2").repeated(2));
}

// Pieces further apart than a reading pass of the transmitter used to be
// long: put together, one command, no wrong check counted.
TEST_F(AntwortWarten, LeistungAntwortInLangsamenStuecken)
{
    LevelStatus l;
    ASSERT_EQ(LevelOeffnen(port, 6, "115200,N,8,1", "1", l), -1);
    const QByteArray a = levelAntwort("GP123454\t");
    stueckweise(QByteArray(1, char(0x03)), {a.left(4), a.mid(4, 5), a.mid(9)}, 700);
    EXPECT_EQ(LevelBefehl(port, "GP0", 5.0, l, -1, 0), -1);
    EXPECT_EQ(l.Param0, 123454);
    EXPECT_EQ(l.AnzCK, 0);
    EXPECT_EQ(gesendet(), LevelRahmen("GP0"));
}

// The acknowledgement ends the wait; a stray line the meter sends after it
// is no reply to the next command.
TEST_F(AntwortWarten, EntfernungsmesserQuittungDannStreuzeile)
{
    DistoAntwort d;
    port.setPortNummer(6);
    port.setSettings("9600,N,8,1");
    term.nachBefehlenSenden("\n", {QByteArray("?\r\n@E203\r\n"), Entfernung});
    EXPECT_EQ(DistoBefehl(port, "o\r\n", LangeFrist, d, -1), -1);
    EXPECT_LT(uhr.elapsed(), kurz());
    EXPECT_EQ(DistoBefehl(port, "g\r\n", LangeFrist, d, -1), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(d.AnzCOM, 0);
    EXPECT_LT(uhr.elapsed(), 2 * kurz());
}

// An error reply is the meter's answer: the wait ends with it.
TEST_F(AntwortWarten, EntfernungsmesserFehlerantwortEndetDasWarten)
{
    DistoAntwort d;
    port.setPortNummer(6);
    port.setSettings("9600,N,8,1");
    term.nachBefehlSenden("\n", "@E203\r\n");
    d.Wert3 = 7;
    EXPECT_EQ(DistoBefehl(port, "g\r\n", LangeFrist, d, -1), 0);
    EXPECT_LT(uhr.elapsed(), kurz());
    EXPECT_EQ(d.ErsterFehler, 203);
    EXPECT_EQ(d.Wert3, 7);
    EXPECT_EQ(term.empfangen(), "g\r\n");
}

// A distance line in pieces further apart than the old pause after sending.
TEST_F(AntwortWarten, EntfernungInLangsamenStuecken)
{
    DistoAntwort d;
    port.setPortNummer(6);
    port.setSettings("9600,N,8,1");
    stueckweise("\n", {Entfernung.left(9), Entfernung.mid(9)}, 1600);
    EXPECT_EQ(DistoBefehl(port, "g\r\n", 5.0, d, -1), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(d.AnzBCC, 0);
    EXPECT_EQ(gesendet(), "g\r\n");
}

// A reply of another command's kind comes first, alone, then the command's
// own: the first answers nothing that waits and is dropped unread, the
// second is taken, and the command goes out once.
TEST_F(AntwortWarten, EmpfaengerTAntwortIstKeineMessung)
{
    EmpfaengerAntwort r;
    ASSERT_EQ(KameraOeffnen(port, 6, "115200,N,8,1", "0", r), -1);
    stueckweise("\x1B", {empfaengerRahmen("10K0T"), empfaengerRahmen(MText)}, 300);
    EXPECT_EQ(KameraBefehl(port, "02--M", 5.0, r, -1), -1);
    EXPECT_EQ(r.AntwortTyp, "m");
    EXPECT_EQ(r.RohX, 255000);
    EXPECT_EQ(gesendet(), KameraRahmen("02--M", 0));
}

TEST_F(AntwortWarten, LeistungGpAntwortIstKeineAntwortAufSp4)
{
    LevelStatus l;
    ASSERT_EQ(LevelOeffnen(port, 6, "115200,N,8,1", "1", l), -1);
    stueckweise(QByteArray(1, char(0x03)), {levelAntwort("GP140\t"), levelAntwort("AK")}, 300);
    EXPECT_EQ(LevelBefehl(port, "SP4\t88", 5.0, l, -1, 4), -1);
    EXPECT_EQ(l.Param4, 0);
    EXPECT_EQ(l.RahmenText, QString::fromLatin1(levelAntwort("AK")));
    EXPECT_EQ(gesendet(), LevelRahmen("SP4\t88"));
}

TEST_F(AntwortWarten, EntfernungsmesserQuittungIstKeineEntfernung)
{
    DistoAntwort d;
    port.setPortNummer(6);
    port.setSettings("9600,N,8,1");
    stueckweise("\n", {QByteArray("?\r\n"), Entfernung}, 300);
    d.Wert3 = 7;
    EXPECT_EQ(DistoBefehl(port, "g\r\n", 5.0, d, -1), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(gesendet(), "g\r\n");
}

// The instruments answering at once and 300 ms late: whatever the reply
// time, nothing is read before the reply is in. A wait that ended early
// would take a slow instrument for a missing one.
class Antwortzeit : public InstrumentTest, public ::testing::WithParamInterface<int> {
protected:
    QString verzoegerung() const { return QString::number(GetParam()); }
};

class ProbeFenster : public ui::MessFenster {
public:
    ProbeFenster() : MessFenster(MessArt::Tcp) {}
    bool untaetig() const override { return true; }
    void instrumenteFreigeben() override {}
    void instrumenteWiederOnline() override {}

protected:
    void ersteEinrichtung() override {}
};

TEST_P(Antwortzeit, FensterLiestDieEntfernung)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--distance", "1500", "--reply-delay", verzoegerung()},
                           1, 0, 3));
    ProbeFenster f;
    ui::InstrumentVerbindung::Anschluss an;
    an.geraete = [] {
        ui::InstrumentVerbindung::Geraete g;
        g.kameraPort = 1;
        g.kameraBaud = QStringLiteral("115200,N,8,1");
        g.kameraId = QStringLiteral("0");
        g.distoAn = true;
        g.distoPort = 3;
        g.distoBaud = QStringLiteral("9600,N,8,1");
        return g;
    };
    an.filter = [] { return QStringLiteral("0"); };
    auto* v = new ui::InstrumentVerbindung(f, {}, an);
    ASSERT_TRUE(v->onlineGehen());
    for (double soll : {1500.0, 1500.0}) {
        instrumente().DistoKanal.Wert3 = 0;
        EXPECT_TRUE(v->distanzLesen());
        EXPECT_EQ(instrumente().DistoKanal.Wert3, soll);
        EXPECT_EQ(instrumente().DistoKanal.AnzCOM, 0);
    }
    EXPECT_TRUE(v->kamera(QStringLiteral("M"), 1.0));
    EXPECT_EQ(instrumente().KameraKanal.AntwortTyp, "m");
    v->alleSchliessen();
}

TEST_P(Antwortzeit, SucheFindetAlleDrei)
{
    instrumente().antwortFaktor = 20 * zeitFaktor();
    app().LaserFaktor = 0;
    setzen("PortNr", "1");
    setzen("BaudRate", "2");
    setzen("LevelPortNr", "2");
    setzen("DistoPortNr", "3");
    setzen("DistoBaudRate", "0");
    setzen("NormInt_Laser", "88");
    setzen("LUNQAR_Serial", "123454");
    setzen("LaserPowerControl", "-1");
    setzen("DistoON", "-1");
    ASSERT_TRUE(simStarten({"--serial", "123454", "--power", "176", "--reply-delay", verzoegerung()}, 1, 2, 3));
    PortSuche suche;
    EXPECT_TRUE(ui::instrumenteSuchen(nullptr, suche, 0.5));
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    EXPECT_DOUBLE_EQ(app().LaserFaktor, 2.0);
    EXPECT_EQ(lesen("DistoON"), "-1");
    EXPECT_EQ(lesen("PortNr"), "1");
    EXPECT_EQ(lesen("LevelPortNr"), "2");
    EXPECT_EQ(lesen("DistoPortNr"), "3");
}

// The progress window is shown and painted before its search, and the
// search goes on once it has been: the longest wait for the paint is never
// waited out.
TEST_F(AntwortWarten, SucheWartetNurAufsMalen)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver"}, 1));
    setzen("PortNr", "1");
    setzen("BaudRate", "2");
    instrumente().antwortFaktor = 20 * zeitFaktor();
    QWidget haupt;
    haupt.resize(800, 600);
    haupt.show();
    PortSuche suche;
    uhr.restart();
    EXPECT_TRUE(ui::instrumenteSuchen(&haupt, suche, LangeFrist));
    EXPECT_LT(uhr.elapsed(), kurz());
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(SofortUndSpaet, Antwortzeit, ::testing::Values(0, 300));

// A silent instrument takes the attempts and time-outs of its protocol and
// no more: the power control's search on its stored port (three attempts
// of "GP0", then its message), and a window going online with a distance
// meter that does not answer ("p", then "o", one attempt each, then the
// error handler). Counted on the wire, each attempt after the one before
// has timed out; what they cost in time is measured in bench/bench_warten.
TEST_F(InstrumentTest, StummeLeistungsregelungScheitertNachDreiZeitgrenzen)
{
    instrumente().antwortFaktor = 0.4 * zeitFaktor();
    ASSERT_TRUE(simStarten({"--devices", "level", "--silent", "level", "--trace", "--trace-replies"}, 0, 7));
    setzen("LevelPortNr", "7");
    PortSuche suche;
    EXPECT_EQ(suche.ScanLevelRS(), 0);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(613));
    warten([&] { return m_sim.anzahl(QStringLiteral("level cmd GP0")) >= 3; });
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("level cmd")), 3);
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("level cmd GP0")), 3);
    EXPECT_TRUE(m_sim.verschraenkteBefehle(qint64(500 * instrumente().antwortFaktor)).isEmpty());
}

TEST_F(InstrumentTest, StummerEntfernungsmesserBeimOnlineGehen)
{
    instrumente().antwortFaktor = 0.25 * zeitFaktor();
    const InstrumentZustand& z = instrumente();
    // The window's time-out of 2 s after the meter's measuring time.
    const double t = (z.distoMessZeit + 2.0) * z.antwortFaktor;
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--silent", "disto", "--trace-replies"}, 1, 0, 3));
    ProbeFenster f;
    ui::InstrumentVerbindung::Anschluss an;
    an.geraete = [] {
        ui::InstrumentVerbindung::Geraete g;
        g.kameraPort = 1;
        g.kameraBaud = QStringLiteral("115200,N,8,1");
        g.kameraId = QStringLiteral("0");
        g.distoAn = true;
        g.distoPort = 3;
        g.distoBaud = QStringLiteral("9600,N,8,1");
        return g;
    };
    an.filter = [] { return QStringLiteral("0"); };
    int fehler = 0;
    an.messungBeenden = [&] { ++fehler; };
    auto* v = new ui::InstrumentVerbindung(f, {}, an);
    EXPECT_FALSE(v->onlineGehen());
    v->alleSchliessen();
    EXPECT_GE(fehler, 1); // the error handler began
    // Before "o" goes, one distance request finds out whether the unanswered
    // "p" may still be acknowledged: "o" must not take its acknowledgement.
    // The meter answers nothing, so "o", which changes the meter, never goes
    // in step, and does not go.
    warten([&] { return m_sim.anzahl(QStringLiteral("disto cmd g")) >= 1; });
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("disto cmd")), 2);
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("disto cmd p")), 1);
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("disto cmd g")), 1);
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("disto cmd o")), 0);
    EXPECT_TRUE(m_sim.verschraenkteBefehle(qint64(500 * t)).isEmpty());
}

} // namespace
} // namespace lunqar::test
