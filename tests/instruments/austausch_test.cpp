// One exchange at a time on a port, whoever asks: a second exchange asked
// for from a timer while the first waits for its (slow) reply is refused
// with its own error number, the first is answered, and the instrument never
// sees a second command before the reply to the first.
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "sim_fixture.h"

#include "common/test_support.h"

#include <QTimer>
#include <functional>

namespace lunqar::test {
namespace {

class Austausch : public InstrumentTest {};

struct Fall {
    const char* geraet;                  // simulator device
    // Opens the port; one exchange; its record's first error.
    std::function<bool(SerialPortControl&, int)> oeffnen;
    std::function<int(SerialPortControl&)> befehl;
    std::function<int()> ersterFehler;
};

EmpfaengerAntwort kameraR, kameraZweit;
LevelStatus levelR, levelZweit;
DistoAntwort distoR, distoZweit;

TEST_F(Austausch, ASecondExchangeWhileOneWaitsIsRefusedNeverInterleaved)
{
    const Fall faelle[] = {
        {"receiver",
         [](SerialPortControl& p, int nr) { return KameraOeffnen(p, nr, "115200,N,8,1", "0", kameraR) == -1; },
         [](SerialPortControl& p) { return KameraBefehl(p, "00--T", 0.5, kameraR, -1); },
         [] { return kameraR.ErsterFehler; }},
        {"level",
         [](SerialPortControl& p, int nr) { return LevelOeffnen(p, nr, "115200,N,8,1", "1", levelR) == -1; },
         [](SerialPortControl& p) { return LevelBefehl(p, "GP2", 1.0, levelR, -1, 2); },
         [] { return levelR.ErsterFehler; }},
        {"disto",
         [](SerialPortControl& p, int nr) { return DistoOeffnen(p, nr, "9600,N,8,1", "99", distoR) == -1; },
         [](SerialPortControl& p) { return DistoBefehl(p, "g\r\n", 2.0, distoR, -1); },
         [] { return distoR.ErsterFehler; }},
    };
    ASSERT_TRUE(simStarten({"--trace", "--trace-replies", "--reply-delay", "300"}, 1, 2, 3));
    int portNr = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.geraet);
        ++portNr;
        SerialPortControl port;
        ASSERT_TRUE(f.oeffnen(port, portNr));
        const int abgewiesenVorher = SerialPortControl::abgewieseneAustausche();
        int zweites = 99, zweitesFehler = 0;
        bool imAustausch = false;
        // A timer the first exchange's wait serves asks for a second one.
        QTimer::singleShot(50, [&] {
            imAustausch = port.austauschLaeuft();
            if (f.geraet == QLatin1String("receiver")) {
                zweites = KameraBefehl(port, "00--S", 0.5, kameraZweit, -1);
                zweitesFehler = kameraZweit.ErsterFehler;
            } else if (f.geraet == QLatin1String("level")) {
                zweites = LevelBefehl(port, "GP0", 1.0, levelZweit, -1, 0);
                zweitesFehler = levelZweit.ErsterFehler;
            } else {
                zweites = DistoBefehl(port, "g\r\n", 2.0, distoZweit, -1);
                zweitesFehler = distoZweit.ErsterFehler;
            }
        });
        EXPECT_EQ(f.befehl(port), -1) << f.ersterFehler();
        ASSERT_TRUE(warten([&] { return zweites != 99; }));
        EXPECT_TRUE(imAustausch);
        EXPECT_EQ(zweites, 0);
        EXPECT_EQ(zweitesFehler, Fehler::AustauschLaeuft);
        EXPECT_EQ(port.abgewiesen(), 1);
        EXPECT_EQ(SerialPortControl::abgewieseneAustausche(), abgewiesenVorher + 1);
        EXPECT_FALSE(port.austauschLaeuft());
        // The port is free again: the next exchange runs.
        EXPECT_EQ(f.befehl(port), -1);
        port.schliessen();
    }
    const QString spur = m_sim.zeilen().join('|');
    EXPECT_EQ(m_sim.anzahl("receiver cmd"), 2) << spur.toStdString();
    EXPECT_EQ(m_sim.anzahl("level cmd"), 2) << spur.toStdString();
    EXPECT_EQ(m_sim.anzahl("disto cmd"), 2) << spur.toStdString();
    EXPECT_TRUE(m_sim.verschraenkteBefehle(frist(1000)).isEmpty()) << spur.toStdString();
}

} // namespace
} // namespace lunqar::test
