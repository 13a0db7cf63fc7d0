#pragma once
// A bare pseudo-terminal whose far end the test writes by hand, for replies
// that must arrive byte for byte as a case needs them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>
#include <memory>

namespace lunqar::test {

class RohesTerminal {
public:
    RohesTerminal();
    ~RohesTerminal();
    bool ok() const { return m_master >= 0; }
    QString pfad() const { return m_pfad; }
    void senden(const QByteArray& bytes);
    // Sends the reply once the program's command (its bytes ending in `ende`)
    // has arrived: a reply written earlier would be thrown away with the
    // stale input the program discards before it writes.
    void nachBefehlSenden(const QByteArray& ende, const QByteArray& antwort);
    // The same for several commands: the n-th command (its bytes ending in
    // `ende`) gets the n-th reply.
    void nachBefehlenSenden(const QByteArray& ende, const QList<QByteArray>& antworten);
    // Everything the program wrote so far.
    QByteArray empfangen();
    void auflegen();

private:
    QByteArray lesen();     // what arrived since the last look
    int m_master = -1;
    int m_slave = -1;
    QString m_pfad;
    QByteArray m_gelesen;   // read while waiting for a command, not yet given out
    QByteArray m_befehle;   // read while waiting, not yet matched to a command end
    std::unique_ptr<QTimer> m_wache;
};

} // namespace lunqar::test
