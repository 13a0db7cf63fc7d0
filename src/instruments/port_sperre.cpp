#include "instruments/port_sperre.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace lunqar {

namespace {

// The serial layer's folders, in its order; it uses the first that holds the
// file or can take it.
QStringList sperrOrdner()
{
    return {QStringLiteral("/var/lock"),        QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"),  QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

// The fields of /proc/<pid>/stat after the process name (state first); empty
// when there is no such process.
QList<QByteArray> statFelder(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zeile = stat.readAll();
    // The name in parentheses may hold blanks: count fields after the last ')'.
    const int klammer = int(zeile.lastIndexOf(')'));
    if (klammer < 0)
        return {};
    return zeile.mid(klammer + 2).split(' ');
}
} // namespace

qint64 prozessStart(qint64 pid)
{
    const QList<QByteArray> felder = statFelder(pid);
    // Field 22 of the line (start time in clock ticks since boot) is the 20th after the name.
    if (felder.size() < 20)
        return -1;
    bool ok = false;
    const qint64 ticks = felder.at(19).toLongLong(&ok);
    const long proSekunde = ::sysconf(_SC_CLK_TCK);
    if (!ok || proSekunde <= 0)
        return -1;
    QFile systemStat(QStringLiteral("/proc/stat"));
    if (!systemStat.open(QIODevice::ReadOnly))
        return -1;
    // Read whole: files under /proc tell no size, so atEnd() would hold at once.
    qint64 boot = -1;
    for (const QByteArray& z : systemStat.readAll().split('\n'))
        if (z.startsWith("btime "))
            boot = z.mid(6).trimmed().toLongLong();
    if (boot < 0)
        return -1;
    return boot * 1000 + ticks * 1000 / proSekunde;
}

QString sperrDatei(const QString& geraetPfad)
{
    QString name = geraetPfad;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    if (name.isEmpty())
        return {};
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const QString& ordner : sperrOrdner()) {
        const QString datei = ordner + QStringLiteral("/LCK..") + name;
        if (QFileInfo::exists(datei))
            return datei;
    }
    return {};
}

bool verwaisteSperreEntfernen(const QString& geraetPfad)
{
    const QString datei = sperrDatei(geraetPfad);
    if (datei.isEmpty())
        return false;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inhalt = f.readAll();
    f.close();
    bool ok = false;
    const qint64 pid = inhalt.split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return false; // being written, or not ours to judge
    const QDateTime geschrieben = QFileInfo(datei).lastModified();
    if (!geschrieben.isValid())
        return false;
    bool verwaist = ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    if (!verwaist) {
        // Ended but not yet collected by its parent: it holds no device any
        // more, though its number still answers.
        const QByteArray zustand = statFelder(pid).value(0);
        verwaist = zustand == "Z" || zustand == "X";
    }
    if (!verwaist) {
        // A second's margin: the boot time is given in whole seconds.
        const qint64 start = prozessStart(pid);
        verwaist = start > 0 && start > geschrieben.toMSecsSinceEpoch() + 1000;
    }
    if (!verwaist)
        return false;
    // Only the file judged: a process that took the lock meanwhile wrote a new one.
    QFile wieder(datei);
    if (!wieder.open(QIODevice::ReadOnly) || wieder.readAll() != inhalt
        || QFileInfo(datei).lastModified() != geschrieben)
        return false;
    wieder.close();
    return QFile::remove(datei);
}

} // namespace lunqar
