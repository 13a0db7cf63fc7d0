// The simulator's trace names every command an instrument read and left
// unanswered, with the command's time and why: a test that waits for a
// reply that never comes can tell which command had none. A command the
// simulator reads only after the program closed the port (a loaded machine
// gives it no time before) came at the speed the program had set, not at
// the one the close put back.
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "sim_fixture.h"
#include "spur.h"

#include "common/test_support.h"

#include <functional>

namespace lunqar::test {
namespace {

struct Fall {
    const char* name;
    const char* geraet;
    QStringList optionen;
    // Opens the device's port (1 for each) and runs one transaction.
    std::function<void(SerialPortControl&)> transaktion;
    const char* warum;
    int unbeantwortet; // commands left unanswered
    int beantwortet;   // commands answered
};

void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

const Fall Faelle[] = {
    {"receiver_silent", "receiver", {"--silent", "receiver"},
     [](SerialPortControl& p) {
         EmpfaengerAntwort r;
         KameraOeffnen(p, 1, "115200,N,8,1", "0", r);
         KameraBefehl(p, "00--J", 0.05, r, -1);
     },
     "silent", 3, 0},
    {"receiver_speed", "receiver", {},
     [](SerialPortControl& p) {
         EmpfaengerAntwort r;
         KameraOeffnen(p, 1, "19200,N,8,1", "0", r);
         KameraBefehl(p, "00--J", 0.05, r, -1);
     },
     "speed 19200", 3, 0},
    {"level_dropped", "level", {"--drop", "level=1"},
     [](SerialPortControl& p) {
         LevelStatus l;
         LevelOeffnen(p, 1, "115200,N,8,1", "1", l);
         LevelBefehl(p, "GP2", 0.2, l, -1, 2);
     },
     "dropped", 1, 1},
    {"disto_unknown", "disto", {},
     [](SerialPortControl& p) {
         DistoAntwort d;
         DistoOeffnen(p, 1, "9600,N,8,1", "99", d);
         DistoBefehl(p, "x\r\n", 0.05, d, -1);
     },
     "unknown", 1, 0},
};

class SimUnbeantwortet : public InstrumentTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(SimUnbeantwortet, JederBefehlHatSeineAntwortOderSeinenGrund)
{
    const Fall& f = GetParam();
    const QString geraet = QString::fromLatin1(f.geraet);
    QStringList optionen{"--devices", geraet, "--check", "both", "--noise", "0", "--trace", "--trace-replies"};
    ASSERT_TRUE(simStarten(optionen + f.optionen, 1, 1, 1));
    {
        SerialPortControl port;
        f.transaktion(port);
    }
    const QString cmd = geraet + QStringLiteral(" cmd "), sent = geraet + QStringLiteral(" sent "),
                  ohne = geraet + QStringLiteral(" unanswered ");
    ASSERT_TRUE(warten([&] {
        return m_sim.anzahl(cmd) == f.unbeantwortet + f.beantwortet
               && m_sim.anzahl(sent) + m_sim.anzahl(ohne) == m_sim.anzahl(cmd);
    })) << spur(m_sim, {});
    EXPECT_EQ(m_sim.anzahl(ohne), f.unbeantwortet) << spur(m_sim, {});
    // Each command's time is on its reply's line or on the line that says
    // why it has none, never on both.
    const QList<qint64> befehle = zeiten(m_sim, cmd);
    QList<qint64> erledigt;
    for (const QString& z : m_sim.zeilen()) {
        if (z.startsWith(sent))
            erledigt << z.section(QLatin1Char(' '), -1).toLongLong();
        if (z.startsWith(ohne)) {
            erledigt << z.section(QLatin1Char(' '), 2, 2).toLongLong();
            EXPECT_EQ(z.section(QLatin1Char(' '), 3), QLatin1String(f.warum)) << z.toStdString();
        }
    }
    std::sort(erledigt.begin(), erledigt.end());
    EXPECT_EQ(erledigt, befehle) << spur(m_sim, {});
}

INSTANTIATE_TEST_SUITE_P(Gruende, SimUnbeantwortet, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

// The receiver answers a reading while the port is open; then the
// simulator gets no time while the program sends three attempts and closes
// the port (which puts the terminal's speed back to the simulator's own).
// Read afterwards, each attempt is answered: it came at the program's speed.
TEST_F(InstrumentTest, SimulatorLiestNachDemSchliessenBeiDerGeschwindigkeitDesProgramms)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver", "--check", "both", "--noise", "0", "--trace", "--trace-replies"},
                           1));
    EmpfaengerAntwort r;
    {
        SerialPortControl port;
        ASSERT_EQ(KameraOeffnen(port, 1, "115200,N,8,1", "0", r), -1);
        ASSERT_EQ(KameraBefehl(port, "00--J", 5.0, r, -1), -1);
        m_sim.anhalten();
        KameraBefehl(port, "00--J", 0.05, r, -1);
        port.schliessen();
        EXPECT_FALSE(m_sim.programmHaeltOffen(QStringLiteral("receiver")));
    }
    m_sim.fortsetzen();
    ASSERT_TRUE(warten([&] {
        return m_sim.anzahl(QStringLiteral("receiver cmd")) == 4
               && m_sim.anzahl(QStringLiteral("receiver sent")) + m_sim.anzahl(QStringLiteral("receiver unanswered"))
                      == 4;
    })) << spur(m_sim, {});
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("receiver unanswered")), 0) << spur(m_sim, {});
}

} // namespace
} // namespace lunqar::test
