#include "sim_fixture.h"

#include "core/dictionary.h"
#include "core/profile.h"
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"
#include "common/test_support.h"


namespace lunqar::test {

void InstrumentTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    qputenv("LUNQAR_SETTINGS", m_dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    if (!DicOffen())
        DicOeffnen(binPath(QStringLiteral("lunqar.db")));
    InstrumentZustand& z = instrumente();
    z = InstrumentZustand();
    // The meter's fixed pauses only cost time here.
    z.distoPauseSchliessen = 0.01;
    z.distoPauseSenden = 0.05;
    z.antwortFaktor = 4 * zeitFaktor();
    SerialPortControl::oeffnungsProtokoll().clear();
}

void InstrumentTest::TearDown()
{
    m_sim.beenden();
    qunsetenv("LUNQAR_SETTINGS");
}

void InstrumentTest::portZuordnen(int port, const QString& pfad)
{
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM%1").arg(port), pfad);
}

void InstrumentTest::setzen(const QString& key, const QString& wert)
{
    PutProfile(QStringLiteral("LunqarInfo"), key, wert);
}

QString InstrumentTest::lesen(const QString& key)
{
    return GetProfile(QStringLiteral("LunqarInfo"), key, QStringLiteral("<none>"));
}

bool InstrumentTest::simStarten(const QStringList& optionen, int kameraPort, int levelPort, int distoPort)
{
    if (!m_sim.starten(optionen))
        return false;
    if (kameraPort)
        portZuordnen(kameraPort, m_sim.pfad(QStringLiteral("receiver")));
    if (levelPort)
        portZuordnen(levelPort, m_sim.pfad(QStringLiteral("level")));
    if (distoPort)
        portZuordnen(distoPort, m_sim.pfad(QStringLiteral("disto")));
    return true;
}

} // namespace lunqar::test
