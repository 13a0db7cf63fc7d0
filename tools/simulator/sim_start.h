#pragma once
// How a test or benchmark starts lunqar-sim: the simulator prints one line
// "<device> <path>" per pseudo-terminal and then "ready". Header-only and
// Qt Core only, so that its users need nothing of the simulator's code.
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <unistd.h>

namespace lunqar::sim {

// Starts the simulator in `proc` and reads its device lines up to "ready".
// True with the paths by device name ("receiver", "level", "disto"); false
// when it does not start or does not get ready within `ms`. Lines after
// "ready" stay unread in the process for the caller.
inline bool starten(QProcess& proc, const QString& programm, const QStringList& optionen,
                    QMap<QString, QString>& pfade, int ms = 5000)
{
    proc.setProgram(programm);
    proc.setArguments(optionen);
    proc.setProcessChannelMode(QProcess::SeparateChannels);
    // A session of its own: where the system shares the processor out by
    // session, the instruments answer in their own time, not when the
    // caller's many tests beside them let them; a command is seen when it
    // comes, so the trace's times are the wire's.
    proc.setChildProcessModifier([] { ::setsid(); });
    proc.start();
    if (!proc.waitForStarted(ms))
        return false;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms) {
        if (!proc.canReadLine() && !proc.waitForReadyRead(200))
            continue;
        while (proc.canReadLine()) {
            const QString zeile = QString::fromLocal8Bit(proc.readLine()).trimmed();
            if (zeile == QLatin1String("ready"))
                return true;
            const int blank = int(zeile.indexOf(QLatin1Char(' ')));
            if (blank > 0)
                pfade.insert(zeile.left(blank), zeile.mid(blank + 1));
        }
    }
    return false;
}

} // namespace lunqar::sim
