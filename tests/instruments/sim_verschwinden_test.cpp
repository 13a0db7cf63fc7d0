// A receiver that vanishes, as the program meets it: like a pulled USB
// adapter, and never with its terminal's number handed on to somebody else's
// instrument while the program may still reopen the old path.
#include "instruments/lunqar_com.h"
#include "sim_fixture.h"

#include "common/test_support.h"
#include "instruments/kanaele.h"

#include <QFileInfo>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace lunqar::test {
namespace {

class VerschwundenerEmpfaenger : public InstrumentTest {};

// Terminals this test creates, closed at every way out of it.
struct EigeneTerminals {
    std::vector<int> fds;
    ~EigeneTerminals()
    {
        for (int fd : fds)
            ::close(fd);
    }
    // A new terminal; its number, -1 when none could be created.
    int neues()
    {
        const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        fds.push_back(fd);
        char name[64] = {};
        if (::ptsname_r(fd, name, sizeof name) != 0)
            return -1;
        return QString::fromLatin1(name).section(QLatin1Char('/'), -1).toInt();
    }
};

TEST_F(VerschwundenerEmpfaenger, PfadWegUndNummerBleibtBisZumEndeDesSimulatorsBelegt)
{
    ASSERT_TRUE(simStarten({"--trace", "--control"}, 1));
    const QString pfad = m_sim.pfad(QStringLiteral("receiver"));
    ASSERT_TRUE(pfad.startsWith(QLatin1String("/dev/pts/"))) << pfad.toStdString();
    SerialPortControl port;
    EmpfaengerAntwort r;
    ASSERT_EQ(KameraOeffnen(port, 1, "115200,N,8,1", "0", r), -1);
    ASSERT_EQ(KameraBefehl(port, "00--T", 0.5, r, -1), -1);

    // Half of the reply to the next command, then gone: the device path too.
    // The simulator echoes a control line before it applies it.
    m_sim.senden(QStringLiteral("vanish receiver"));
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("control vanish receiver")) == 1; }));
    EXPECT_EQ(KameraBefehl(port, "00--T", 0.15, r, -1), 0);
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver gone")) >= 1; }))
        << m_sim.zeilen().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(pfad));
    EXPECT_EQ(KameraBefehl(port, "00--T", 0.15, r, -1), 0);
    EXPECT_GT(r.AnzCOM, 0);
    // The program lets go of its end: without the simulator's own hold, the
    // number would be free now and the next terminal created would get it.
    KameraSchliessen(port);

    // A new terminal takes the lowest free number. So until one gets a number
    // above the vanished one, each would have got that number had it been
    // free (other tests freeing lower numbers meanwhile only add rounds).
    const int nummer = pfad.section(QLatin1Char('/'), -1).toInt();
    EigeneTerminals neue;
    bool darueber = false;
    for (int i = 0; i <= nummer + 256 && !darueber; ++i) {
        const int n = neue.neues();
        ASSERT_GE(n, 0) << "no terminal could be created";
        ASSERT_NE(n, nummer) << "the vanished receiver's number went to another terminal";
        darueber = n > nummer;
    }
    EXPECT_TRUE(darueber);

    // Reopening the old path finds no device, as after unplugging.
    EXPECT_EQ(KameraOeffnen(port, 1, "115200,N,8,1", "0", r), 0);
    EXPECT_EQ(r.ErsterFehler, Fehler::KeinGeraet);
}

} // namespace
} // namespace lunqar::test
