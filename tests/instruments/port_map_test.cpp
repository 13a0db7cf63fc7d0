// Which device a port number stands for.
#include "instruments/port_map.h"
#include "sim_fixture.h"

#include "common/test_support.h"
#include "core/profile.h"

namespace lunqar::test {
namespace {

// portsSortieren puts USB adapters first, then ACM, rfcomm and last the ttyS ports, and compares
// the numbers within a family as numbers: ttyS2 comes before ttyS10, where a plain text sort would
// put ttyS10 first.
TEST(PortMap, SystemReihenfolge)
{
    EXPECT_EQ(portsSortieren({"ttyS10", "ttyS2", "ttyACM0", "ttyUSB1", "ttyUSB0", "rfcomm0", "ttyS0"}),
              (QStringList{"ttyUSB0", "ttyUSB1", "ttyACM0", "rfcomm0", "ttyS0", "ttyS2", "ttyS10"}));
}

class PortMapTest : public InstrumentTest {};

TEST_F(PortMapTest, AbschnittDerEinstellungen)
{
    portZuordnen(5, "/dev/pts/77");
    // The key line is read from the same SerialPorts section under the key COM<n>KeyLine, next to
    // the path stored for port 5.
    PutProfile("SerialPorts", "COM5KeyLine", "/tmp/taste");
    EXPECT_EQ(portZuordnung(5).pfad, "/dev/pts/77");
    EXPECT_EQ(portZuordnung(5).tasteLeitung, "/tmp/taste");
    EXPECT_TRUE(portZuordnung(4).pfad.isEmpty()); // only named ports exist
    // Port numbers outside those stored, such as 0 or 17, give an empty path rather than failing.
    EXPECT_TRUE(portZuordnung(0).pfad.isEmpty());
    EXPECT_TRUE(portZuordnung(17).pfad.isEmpty());
}

TEST_F(PortMapTest, EigeneDateiGehtVor)
{
    portZuordnen(5, "/dev/pts/77");
    const QString datei = m_umgebung.pfad("ports.ini");
    ASSERT_TRUE(writeAll(datei, "; simulator\n[SerialPorts]\ncom4 = /dev/pts/9\nCOM4KeyLine=/tmp/k4\n[Other]\nCOM6=/x\n"));
    // Once LUNQAR_PORTS names a file, only that file's SerialPorts section counts: COM5 from the
    // settings is gone, "com4" matches regardless of case and its blanks around "=" are dropped,
    // and COM6 from another section is ignored.
    qputenv("LUNQAR_PORTS", datei.toLocal8Bit());
    EXPECT_EQ(portZuordnung(4).pfad, "/dev/pts/9");
    EXPECT_EQ(portZuordnung(4).tasteLeitung, "/tmp/k4");
    EXPECT_TRUE(portZuordnung(5).pfad.isEmpty());
    EXPECT_TRUE(portZuordnung(6).pfad.isEmpty());
    // Unset, or later tests in the process would read this file instead of the settings.
    qunsetenv("LUNQAR_PORTS");
}

} // namespace
} // namespace lunqar::test
