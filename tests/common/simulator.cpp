#include "simulator.h"

#include "common/test_support.h"
#include "simulator/sim_start.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <sys/stat.h>

namespace lunqar::test {

Simulator::~Simulator()
{
    beenden();
}

bool Simulator::starten(const QStringList& optionen)
{
    m_echo = optionen.contains(QStringLiteral("--trace")) && optionen.contains(QStringLiteral("--control"));
    return sim::starten(m_proc, binPath(QStringLiteral("lunqar-sim")), optionen, m_pfade, frist(20000));
}

void Simulator::senden(const QString& zeile)
{
    const QString echo = QStringLiteral("control ") + zeile.trimmed();
    const int vorher = m_echo ? anzahl(echo) : 0;
    m_proc.write((zeile + QLatin1Char('\n')).toLatin1());
    m_proc.waitForBytesWritten(frist(1000));
    // Waited for without the event loop: a test may send from inside one of
    // the program's ticks.
    QElapsedTimer uhr;
    uhr.start();
    while (m_echo && anzahl(echo) <= vorher && uhr.elapsed() < frist(10000) && m_proc.state() == QProcess::Running)
        m_proc.waitForReadyRead(50);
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

bool Simulator::programmHaeltOffen(const QString& geraet) const
{
    const QString p = pfad(geraet);
    struct stat ziel {};
    if (p.isEmpty() || ::stat(QFile::encodeName(p).constData(), &ziel) != 0)
        return false;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat s {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &s) == 0 && S_ISCHR(s.st_mode)
            && s.st_rdev == ziel.st_rdev)
            return true;
    }
    return false;
}

void Simulator::beenden()
{
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }
}

} // namespace lunqar::test
