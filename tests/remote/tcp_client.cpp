#include "tcp_client.h"

#include "common/test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace lunqar::test {

bool warteBis(const std::function<bool()>& bedingung, int ms)
{
    return warten(bedingung, ms);
}

void ruhigLassen(int ms)
{
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}

TcpClient::TcpClient(qint64 leseGrenze)
{
    if (leseGrenze > 0)
        m_socket.setReadBufferSize(leseGrenze);
}

bool TcpClient::verbinden(quint16 port, int ms)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    return warteBis([this] { return verbunden(); }, ms);
}

void TcpClient::schreiben(const QByteArray& daten)
{
    m_socket.write(daten);
    m_socket.flush();
}

QByteArray& TcpClient::empfangen()
{
    if (m_socket.bytesAvailable() > 0)
        m_daten += m_socket.readAll();
    return m_daten;
}

bool TcpClient::warteAufBytes(qsizetype n, int ms)
{
    return warteBis([this, n] { return empfangen().size() >= n; }, ms);
}

bool TcpClient::warteAufText(const QByteArray& text, int ms)
{
    return warteBis([this, &text] { return empfangen().contains(text); }, ms);
}

bool TcpClient::warteAufTrennung(int ms)
{
    return warteBis([this] {
        empfangen();
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }, ms);
}

} // namespace lunqar::test
