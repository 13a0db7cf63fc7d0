#pragma once
// A real TCP client on the loopback interface for the remote-control tests,
// and a wait that runs the event loop until a condition holds or a deadline.
#include <QByteArray>
#include <QTcpSocket>
#include <functional>

namespace lunqar::test {

// Runs the event loop until the condition holds; false after the scaled deadline.
bool warteBis(const std::function<bool()>& bedingung, int ms = 30000);
// Runs the event loop for ms milliseconds: to see that nothing more arrives.
void ruhigLassen(int ms);

class TcpClient {
public:
    explicit TcpClient(qint64 leseGrenze = 0);
    bool verbinden(quint16 port, int ms = 5000);
    void schreiben(const QByteArray& daten);
    // Everything received so far (read from the socket).
    QByteArray& empfangen();
    // Waits until at least n bytes have come, or the deadline.
    bool warteAufBytes(qsizetype n, int ms = 5000);
    bool warteAufText(const QByteArray& text, int ms = 30000);
    bool warteAufTrennung(int ms = 5000);
    bool verbunden() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket& socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_daten;
};

} // namespace lunqar::test
