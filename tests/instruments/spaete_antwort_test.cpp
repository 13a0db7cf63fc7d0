// An instrument that answers after the program's time-out, whole or in two
// pieces: its late reply is no answer to a later command (it answers the
// command it fits, and of two commands of one kind the earlier), and
// nothing goes out on a port before the reply to the command before is in
// or its time-out has passed. Checked on the wire, in the simulator's trace.
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "instruments/port_suche.h"
#include "sim_fixture.h"
#include "spur.h"

#include "common/test_support.h"
#include "core/dictionary.h"

#include <QMap>
#include <functional>

namespace lunqar::test {
namespace {

// Replies late by 1.0 to 4.0 times the search's time-out.
class SpaeteSuche : public InstrumentTest, public ::testing::WithParamInterface<double> {
protected:
    // A reply `GetParam()` times `timeoutMs` (scaled as the time-outs are) late.
    QString spaet(const char* geraet, double timeoutMs) const
    {
        return QStringLiteral("%1=%2").arg(QLatin1String(geraet)).arg(
            qint64(GetParam() * timeoutMs * instrumente().antwortFaktor));
    }
    // A reply later than every attempt of a transaction of `versuche`, by
    // far more than a loaded machine adds.
    bool zuSpaetFuer(int versuche) const { return GetParam() >= versuche + 0.8; }
    // A reply that comes after the first attempt's time-out and well before
    // the last's: the transaction takes it.
    bool rechtzeitigFuer(int versuche) const { return GetParam() >= 1.2 && GetParam() <= versuche - 0.5; }
    PortSuche suche;
};

// The receiver, checking in one mode, late for the stored port (0.2 s) and
// the serial check: a late reply to an earlier attempt of the same command
// is the answer, taken as it comes, and the late replies of the stored port
// do not find the receiver at a speed it does not listen at. Replies that
// come before the last attempt's time-out find it on its stored port.
TEST_P(SpaeteSuche, Empfaenger)
{
    instrumente().antwortFaktor = 3 * zeitFaktor();
    ASSERT_TRUE(simStarten({"--devices", "receiver", "--check", "223", "--noise", "0", "--trace",
                            "--trace-replies", "--late", spaet("receiver", 200)},
                           1));
    setzen("PortNr", "1");
    setzen("BaudRate", "2");
    setzen("LaserPowerControl", "-1");
    setzen("LUNQAR_Serial", "123454");
    const int gefunden = suche.ScanKameraRS();
    if (rechtzeitigFuer(3)) {
        EXPECT_EQ(gefunden, -1);
        EXPECT_EQ(lesen("BaudRate"), "2");
        EXPECT_EQ(lesen("PortNr"), "1");
    }
    // The status query is late too: the serial number is the registered
    // one when it comes in time, and nothing is compared when not.
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    // A reply just at the time-out may still be taken, as its own command's.
    const EmpfaengerAntwort& k = instrumente().KameraKanal;
    if (gefunden == -1) {
        EXPECT_TRUE(k.AntwortTyp == "j" || (k.AntwortTyp == "s" && k.SenderSerie == 123454))
            << k.AntwortTyp.toStdString();
        EXPECT_EQ(k.RohX, 250000);
    }
    const QStringList verschraenkt =
        ohneUnentscheidbare(m_sim, m_sim.verschraenkteBefehle({{"receiver", frueh(200)}}), frueh(200));
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

// The power control late. Before GP0's last attempt has timed out, its
// late reply is the answer: GP2 then waits for the replies still owed to
// GP0 and gets its own, and the search sets the power. Later, the stored
// port does not answer GP0 in time, and the search ends with its message.
// No late GP reply is ever taken for the answer to another command (the
// serial number as the power parameter, the power parameter as Param4; the
// serial number fits the power parameter's field, so it would show).
TEST_P(SpaeteSuche, Leistungsregelung)
{
    instrumente().antwortFaktor = zeitFaktor();
    ASSERT_TRUE(simStarten({"--devices", "level", "--serial", "12345", "--power", "176", "--trace",
                            "--trace-replies", "--late", spaet("level", 1000)},
                           0, 7));
    setzen("LevelPortNr", "7");
    setzen("NormInt_Laser", "88");
    LevelStatus& l = instrumente().LevelKanal;
    l = LevelStatus{};
    const int erg = suche.ScanLevelRS();
    EXPECT_EQ(l.Param4, 0);
    EXPECT_NE(l.ErsterFehler, Fehler::Ueberlauf);
    EXPECT_TRUE(l.Param0 == 0 || l.Param0 == 12345) << l.Param0;
    EXPECT_TRUE(l.Param2 == 0 || l.Param2 == 176) << l.Param2;
    if (rechtzeitigFuer(3)) {
        EXPECT_EQ(erg, -1);
        EXPECT_EQ(l.Param0, 12345);
        EXPECT_EQ(l.Param2, 176);
        EXPECT_TRUE(m_msgs.script.boxes.empty());
    }
    if (zuSpaetFuer(3)) {
        EXPECT_EQ(erg, 0);
        EXPECT_EQ(l.Param0, 0);
        EXPECT_EQ(l.Param2, 0);
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
        // GP0's three attempts, none answered by another attempt's late reply.
        warten([&] { return m_sim.anzahl(QStringLiteral("level cmd")) >= 3; });
        EXPECT_EQ(m_sim.anzahl(QStringLiteral("level cmd")), 3);
    }
    ASSERT_LE(m_msgs.script.boxes.size(), erg == 0 ? 1u : 0u);
    if (!m_msgs.script.boxes.empty()) {
        EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(613));
    }
    // A reply exactly a time-out late comes as the next attempt goes out and
    // looks like its own (the one case the wire cannot tell): SE may then go
    // out before SP4's second attempt's own acknowledgement.
    if (GetParam() != 1.0) {
        const QStringList verschraenkt = m_sim.verschraenkteBefehle({{"level", frueh(1000)}});
        EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
    }
}

// The distance meter late, as a window goes online ("p", then "o") and
// reads its first distance: "p"'s late acknowledgement may answer "o" (the
// same question), but no acknowledgement is taken for a distance, and no
// distance is read without one.
TEST_P(SpaeteSuche, EntfernungsmesserGehtOnline)
{
    instrumente().antwortFaktor = zeitFaktor();
    const double frist = (instrumente().distoMessZeit + 1.0) * 1000.0;
    ASSERT_TRUE(simStarten({"--devices", "disto", "--distance", "1500", "--trace", "--trace-replies", "--late",
                            spaet("disto", frist)},
                           0, 0, 3));
    SerialPortControl port;
    DistoAntwort d;
    ASSERT_EQ(DistoOeffnen(port, 3, "9600,N,8,1", "99", d), -1);
    DistoBefehl(port, "p\r\n", 1.0, d, -1);
    const int o = DistoBefehl(port, "o\r\n", 1.0, d, -1);
    d.Wert3 = 7;
    const int g = DistoBefehl(port, "g\r\n", 1.0, d, -1);
    // A distance, where the reply came within its time-out counted from the
    // acknowledgements owed ahead of it; never without one.
    EXPECT_TRUE(g == 0 ? d.Wert3 == 7 : d.Wert3 == 1500) << g << ' ' << d.Wert3;
    if (zuSpaetFuer(3)) {
        EXPECT_EQ(o, 0);
    }
    DistoSchliessen(port);
    const QStringList verschraenkt =
        ohneUnentscheidbare(m_sim, m_sim.verschraenkteBefehle({{"disto", frueh(frist)}}), frueh(frist));
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

INSTANTIATE_TEST_SUITE_P(EinsBisVier, SpaeteSuche, ::testing::Values(1.0, 1.2, 1.5, 1.8, 2.5, 3.0, 4.0));

// Polls late by 1.8 and 2.5 times their time-out, then a measurement: the
// late T replies come while the M waits and are no answer to it; the M is
// answered by its m reply only. Neither the T attempts nor the M go out
// before the reply to the command before or its time-out.
class TWaehrendM : public InstrumentTest, public ::testing::WithParamInterface<double> {};

TEST_P(TWaehrendM, NurDasMBeantwortetDasM)
{
    instrumente().antwortFaktor = zeitFaktor();
    const double t = 0.3;
    const qint64 spaet = qint64(GetParam() * t * 1000.0 * zeitFaktor());
    ASSERT_TRUE(simStarten({"--devices", "receiver", "--check", "both", "--x", "0.5", "--noise", "0", "--trace",
                            "--trace-replies", "--late", QStringLiteral("receiver=%1").arg(spaet)},
                           1));
    SerialPortControl port;
    EmpfaengerAntwort r;
    ASSERT_EQ(KameraOeffnen(port, 1, "115200,N,8,1", "0", r), -1);
    // A reply just at the time-out may still be taken, as its own command's,
    // where the machine is busy.
    const int poll = KameraBefehl(port, "02--T", t, r, -1);
    if (poll == -1) {
        EXPECT_EQ(r.AntwortTyp, "T");
    }
    // The measurement's time-out is long enough for its late reply.
    r.AntwortTyp = QStringLiteral(" ");
    EXPECT_EQ(KameraBefehl(port, "02--M", 8 * t, r, -1), -1);
    EXPECT_EQ(r.AntwortTyp, "m");
    EXPECT_EQ(r.RohX, 255000);
    KameraSchliessen(port);
    warten([&] { return m_sim.befehle('M').size() >= 1; });
    const qsizetype polls = m_sim.befehle('T').size();
    EXPECT_TRUE(poll == 0 ? polls == 3 : polls <= 3) << polls;
    EXPECT_EQ(m_sim.befehle('M').size(), 1);
    const QStringList verschraenkt = m_sim.verschraenkteBefehle({{"receiver", frueh(t * 1000.0)}});
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

INSTANTIATE_TEST_SUITE_P(SpaeteT, TWaehrendM, ::testing::Values(1.8, 2.5, 3.0));

// A reply in two pieces, split at every byte. With the second piece well
// within the time-out the reply is put together and taken, for one
// command. With it after the time-out (1.05 times it, as a slow link
// would), the second piece ends no attempt: the next command goes out only
// when the time-out has passed, and the late reply is never taken for a
// later command's.
struct Instrument {
    const char* name;
    int antwortLaenge;   // bytes of the reply the simulator sends
    double timeout;      // seconds, of the attempt with the late second piece
    // Opens the port and runs one transaction with the time-out; true for -1.
    std::function<bool(SerialPortControl&, int portNr, double timeout)> transaktion;
    // Whether the record holds the reply's values (true) or what it held before (false).
    std::function<bool()> beantwortet;
    std::function<bool()> unberuehrt;
    std::function<void()> vorbelegen;
};

void PrintTo(const Instrument& i, std::ostream* os)
{
    *os << i.name;
}

EmpfaengerAntwort kameraR;
LevelStatus levelR;
DistoAntwort distoR;

const Instrument Instrumente[] = {
    {"receiver", 31, 0.2,
     [](SerialPortControl& p, int nr, double t) {
         return KameraOeffnen(p, nr, "115200,N,8,1", "0", kameraR) == -1
                && KameraBefehl(p, "00--J", t, kameraR, -1) == -1;
     },
     [] { return kameraR.RohX == 250000 && kameraR.AntwortTyp == "j"; }, [] { return kameraR.RohX == 1; },
     [] { kameraR.RohX = 1; }},
    {"level", 10, 0.2,
     [](SerialPortControl& p, int nr, double t) {
         return LevelOeffnen(p, nr, "115200,N,8,1", "1", levelR) == -1
                && LevelBefehl(p, "GP2", t, levelR, -1, 2) == -1;
     },
     [] { return levelR.Param2 == 176; }, [] { return levelR.Param2 == 5; }, [] { levelR.Param2 = 5; }},
    // Two distance readings in a row: the first one's late second piece
    // comes while the second waits.
    {"disto", 33, 0.15,
     [](SerialPortControl& p, int nr, double t) {
         if (DistoOeffnen(p, nr, "9600,N,8,1", "99", distoR) != -1)
             return false;
         const int erste = DistoBefehl(p, "g\r\n", t, distoR, -1);
         if (distoR.Wert3 != 7 && distoR.Wert3 != 1234)
             return false;
         return DistoBefehl(p, "g\r\n", t, distoR, -1) == -1 && erste == -1;
     },
     [] { return distoR.Wert3 == 1234; }, [] { return distoR.Wert3 == 7; }, [] { distoR.Wert3 = 7; }},
};

class GeteilteAntwort : public InstrumentTest, public ::testing::WithParamInterface<Instrument> {};

TEST_P(GeteilteAntwort, AnJedemByte)
{
    const Instrument& in = GetParam();
    instrumente().antwortFaktor = zeitFaktor();
    const QString name = QString::fromLatin1(in.name);
    ASSERT_TRUE(simStarten({"--devices", name, "--check", "both", "--noise", "0", "--power", "176", "--trace",
                            "--trace-replies", "--control"},
                           1, 1, 1));
    // The attempt's whole time as the trace sees it: the distance meter's
    // measuring time comes before its time-out.
    const double attemptMs =
        (in.timeout + (name == QLatin1String("disto") ? instrumente().distoMessZeit : 0.0)) * 1000.0;
    auto allesDraussen = [&] {
        return warten([&] { return m_sim.anzahl(name + " sent") == m_sim.anzahl(name + " cmd"); });
    };
    for (int n = 1; n < in.antwortLaenge; ++n) {
        SCOPED_TRACE(n);
        // In time: put together, one command.
        {
            m_sim.senden(QStringLiteral("split %1 %2 %3").arg(name).arg(n).arg(int(100 * zeitFaktor())));
            const int vorher = m_sim.anzahl(name + " cmd");
            in.vorbelegen();
            SerialPortControl port;
            EXPECT_TRUE(in.transaktion(port, 1, 5.0));
            EXPECT_TRUE(in.beantwortet());
            port.schliessen();
            ASSERT_TRUE(allesDraussen()) << spur(m_sim, {});
            EXPECT_EQ(m_sim.anzahl(name + " cmd"), vorher + (name == QLatin1String("disto") ? 2 : 1))
                << spur(m_sim, {});
        }
        // The second piece after the time-out.
        {
            m_sim.senden(QStringLiteral("split %1 %2 %3")
                             .arg(name)
                             .arg(n)
                             .arg(qint64(1.05 * attemptMs * zeitFaktor())));
            in.vorbelegen();
            SerialPortControl port;
            in.transaktion(port, 1, in.timeout);
            EXPECT_TRUE(in.beantwortet() || in.unberuehrt());
            port.schliessen();
            ASSERT_TRUE(allesDraussen()) << spur(m_sim, {});
        }
    }
    const QStringList verschraenkt =
        ohneUnentscheidbare(m_sim, m_sim.verschraenkteBefehle(frueh(attemptMs)), frueh(attemptMs));
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

INSTANTIATE_TEST_SUITE_P(DreiInstrumente, GeteilteAntwort, ::testing::ValuesIn(Instrumente),
                         [](const ::testing::TestParamInfo<Instrument>& i) {
                             return std::string(i.param.name);
                         });

// A receiver that checks modulo 223 only: a reading whose first reply is
// damaged is asked again in the other mode (not answered, so owed a while)
// and then in this one. The next reading at once, again with a damaged
// first reply: that frame is its own attempt's, asked again, not the reply
// still owed to the other mode's attempt.
TEST_F(InstrumentTest, EmpfaengerNurModulo223ZweiBeschaedigteLesungenNacheinander)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver", "--check", "223", "--noise", "0", "--control", "--trace",
                            "--trace-replies"},
                           1));
    SerialPortControl port;
    EmpfaengerAntwort r;
    ASSERT_TRUE(KameraOeffnen(port, 1, "115200,N,8,1", "0", r));
    for (int lesung = 1; lesung <= 2; ++lesung) {
        SCOPED_TRACE(lesung);
        instrumente().CheckModus = 0;
        const qint32 vorher = r.AnzBCC;
        m_sim.senden(QStringLiteral("corrupt receiver"));
        EXPECT_EQ(KameraBefehl(port, "00--M", 0.5, r, -1), -1);
        EXPECT_EQ(r.AnzBCC, vorher + 1);
    }
    KameraSchliessen(port);
    const QStringList verschraenkt = m_sim.verschraenkteBefehle({{"receiver", frueh(500)}});
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

// A stray byte in the power control's buffer before its command, while no
// reply is owed, is no start of a reply: the reply that follows is the
// command's.
TEST_F(InstrumentTest, LeistungsregelungStoerbyteVorDemBefehl)
{
    ASSERT_TRUE(simStarten({"--devices", "level", "--power", "176", "--trace", "--trace-replies"}, 0, 1));
    SerialPortControl port;
    LevelStatus l;
    ASSERT_EQ(LevelOeffnen(port, 1, "115200,N,8,1", "1", l), -1);
    l.Puffer = QByteArrayLiteral("\x05");
    EXPECT_EQ(LevelBefehl(port, "GP2", 0.3, l, -1, 2), -1);
    EXPECT_EQ(l.Param2, 176);
    port.schliessen();
    warten([&] { return m_sim.anzahl(QStringLiteral("level cmd")) >= 1; });
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("level cmd")), 1);
}

} // namespace
} // namespace lunqar::test
