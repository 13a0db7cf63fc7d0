// The receiver protocol through the real serial layer against the simulator.
#include "instruments/lunqar_com.h"
#include "sim_fixture.h"

#include "core/app_state.h"

namespace lunqar::test {
namespace {

class EmpfaengerSim : public InstrumentTest {
protected:
    SerialPortControl port;
    EmpfaengerAntwort r;
};

TEST_F(EmpfaengerSim, MessungWirdFeldFuerFeldGelesen)
{
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "-0.25", "--noise", "0", "--intensity", "77", "--detector", "2"}, 5));
    ASSERT_EQ(KameraOeffnen(port, 5, "115200,N,8,1", "0", r), -1);
    EXPECT_EQ(KameraBefehl(port, "00--M", 0.5, r, -1), -1);
    EXPECT_EQ(r.AntwortTyp, "m");
    EXPECT_EQ(r.RohX, 255000);
    EXPECT_EQ(r.RohY, 247500);
    EXPECT_EQ(r.Intensitaet, 77);
    EXPECT_EQ(r.Detektor, "2");
    EXPECT_DOUBLE_EQ(app().MessBereich, 7.1);
    EXPECT_EQ(r.AnzBCC, 0);
    EXPECT_EQ(r.AnzCOM, 0);
    KameraSchliessen(port);
}

} // namespace
} // namespace lunqar::test
