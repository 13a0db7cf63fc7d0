#include "simulator.h"

#include "common/test_support.h"
#include "simulator/sim_start.h"

namespace lunqar::test {

Simulator::~Simulator()
{
    beenden();
}

bool Simulator::starten(const QStringList& optionen)
{
    return sim::starten(m_proc, binPath(QStringLiteral("lunqar-sim")), optionen, m_pfade, frist(20000));
}

void Simulator::senden(const QString& zeile)
{
    m_proc.write((zeile + QLatin1Char('\n')).toLatin1());
    m_proc.waitForBytesWritten(frist(1000));
}

QStringList Simulator::zeilen()
{
    m_rest += m_proc.readAllStandardOutput();
    for (int lf = int(m_rest.indexOf('\n')); lf >= 0; lf = int(m_rest.indexOf('\n'))) {
        m_zeilen << QString::fromLatin1(m_rest.left(lf)).trimmed();
        m_rest.remove(0, lf + 1);
    }
    return m_zeilen;
}

QList<qint64> Simulator::befehle(QChar buchstabe)
{
    QList<qint64> zeiten;
    for (const QString& z : zeilen()) {
        const QStringList w = z.split(QLatin1Char(' '));
        if (w.size() == 4 && w[0] == QLatin1String("receiver") && w[1] == QLatin1String("cmd") && w[2].endsWith(buchstabe))
            zeiten << w[3].toLongLong();
    }
    return zeiten;
}

int Simulator::anzahl(const QString& zeilenAnfang)
{
    int n = 0;
    for (const QString& z : zeilen())
        if (z.startsWith(zeilenAnfang))
            ++n;
    return n;
}

void Simulator::beenden()
{
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }
}

} // namespace lunqar::test
