#pragma once
// lunqar-sim as a child process, the one way every test folder runs it: the
// pseudo-terminal of each device, and with --trace the commands the
// instruments saw, with --control a line of input to take an instrument away
// and back or press its key.
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace lunqar::test {

class Simulator {
public:
    ~Simulator();
    // Starts lunqar-sim with the options; true once it printed its devices.
    bool starten(const QStringList& optionen);
    QString pfad(const QString& geraet) const { return m_pfade.value(geraet); }
    // One control line ("silent receiver", "key M", ...); needs --control.
    // With --trace it returns once the simulator has taken the line (its
    // "control" echo), so the next command the program sends sees it.
    void senden(const QString& zeile);
    // Lines printed after "ready" so far (the trace needs --trace).
    QStringList zeilen();
    // Times (ms since the simulator started) of the receiver commands ending in the letter.
    QList<qint64> befehle(QChar buchstabe);
    int anzahl(const QString& zeilenAnfang);
    // Needs --trace and --trace-replies: every command an instrument got
    // while the reply to its previous one was not wholly out ("<device> sent
    // <ms> for <its time>") and that command was younger than
    // zeitOhneAntwortMs (a time-out of the program), one line each
    // ("receiver S at 1234 after T at 1100"). Empty: per instrument never a
    // second command before the reply or time-out of the first, where a
    // reply to an earlier attempt of the same command right before it is
    // its reply too, and a harmless command may go right after any reply.
    QStringList verschraenkteBefehle(qint64 zeitOhneAntwortMs);
    // The same with a time-out per device ("receiver", "level", "disto"),
    // `sonst` for the others.
    QStringList verschraenkteBefehle(const QMap<QString, qint64>& zeitOhneAntwortMs, qint64 sonst = 0);
    // Whether this process, the program under test, holds the device's
    // terminal open. Exact at once, where the simulator's own "closed" line
    // comes from looking every 50 ms and misses a port that was open for
    // less than a look on a loaded machine.
    bool programmHaeltOffen(const QString& geraet) const;
    // Stops the simulator and lets it go on, as a loaded machine does to a
    // process it gives no time: what the program writes meanwhile waits on
    // the terminal until it reads it.
    void anhalten();
    void fortsetzen();
    void beenden();

private:
    void spurAblegen();
    QProcess m_proc;
    bool m_echo = false;
    QMap<QString, QString> m_pfade;
    QStringList m_zeilen;
    QByteArray m_rest;
};

// Simulator::verschraenkteBefehle on the lines of a trace.
QStringList verschraenkteBefehleIn(const QStringList& spur, const QMap<QString, qint64>& zeitOhneAntwortMs,
                                   qint64 sonst);

} // namespace lunqar::test
