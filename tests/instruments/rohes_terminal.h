#pragma once
// A bare pseudo-terminal whose far end the test writes by hand, for replies
// that must arrive byte for byte as a case needs them.
#include <QByteArray>
#include <QString>

namespace lunqar::test {

class RohesTerminal {
public:
    RohesTerminal();
    ~RohesTerminal();
    bool ok() const { return m_master >= 0; }
    QString pfad() const { return m_pfad; }
    void senden(const QByteArray& bytes);
    // Everything the program wrote so far.
    QByteArray empfangen();
    void auflegen();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_pfad;
};

} // namespace lunqar::test
