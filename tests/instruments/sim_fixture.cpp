#include "sim_fixture.h"

#include "core/profile.h"

namespace lunqar::test {

void InstrumentTest::portZuordnen(int port, const QString& pfad)
{
    TestUmgebung::setzen(QStringLiteral("SerialPorts"), QStringLiteral("COM%1").arg(port), pfad);
}

void InstrumentTest::setzen(const QString& key, const QString& wert)
{
    TestUmgebung::setzen(QStringLiteral("LunqarInfo"), key, wert);
}

QString InstrumentTest::lesen(const QString& key)
{
    return GetProfile(QStringLiteral("LunqarInfo"), key, QStringLiteral("<none>"));
}

bool InstrumentTest::simStarten(const QStringList& optionen, int kameraPort, int levelPort, int distoPort)
{
    if (!m_sim.starten(optionen))
        return false;
    TestUmgebung::simulatorZuordnen(m_sim, kameraPort, levelPort, distoPort);
    return true;
}

} // namespace lunqar::test
