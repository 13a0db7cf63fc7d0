#include "remote/tcp_server.h"

#include "remote/tcp_system.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace lunqar {

namespace {
constexpr qint64 LeseStueck = 64 * 1024;
}

QString adresseMitPort(QHostAddress a, quint16 port)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    if (v4)
        a = QHostAddress(ip4);
    const QString p = QString::number(port);
    if (a.protocol() == QAbstractSocket::IPv6Protocol)
        return QLatin1Char('[') + a.toString() + QStringLiteral("]:") + p;
    return a.toString() + QLatin1Char(':') + p;
}

QString peerName(const QTcpSocket* s)
{
    if (!s)
        return {};
    return adresseMitPort(s->peerAddress(), s->peerPort());
}

TcpServer::TcpServer(QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_ruhe(new QTimer(this)), m_stau(new QTimer(this))
{
    m_ruhe->setSingleShot(true);
    m_ruhe->setInterval(TcpZeilenRahmen::RuheMs);
    connect(m_ruhe, &QTimer::timeout, this, &TcpServer::ruhe);
    m_stau->setInterval(StauPruefMs);
    connect(m_stau, &QTimer::timeout, this, &TcpServer::stauPruefen);
    connect(m_server, &QTcpServer::newConnection, this, &TcpServer::verbindungAnnehmen);
}

TcpServer::~TcpServer()
{
    // The owner is being torn down: it hears nothing more.
    blockSignals(true);
    schliessen();
}

bool TcpServer::lauschen(const QHostAddress& adresse, quint16 port, QString* fehler)
{
    if (m_server->isListening())
        m_server->close();
    if (m_server->listen(adresse, port))
        return true;
    if (fehler)
        *fehler = m_server->errorString();
    return false;
}

void TcpServer::schliessen()
{
    m_server->close();
    if (QTcpSocket* s = m_client.data()) {
        s->disconnect(this);
        s->abort();
        clientWeg();
    }
    clientZuruecksetzen();
}

void TcpServer::clientZuruecksetzen()
{
    m_ruhe->stop();
    m_stau->stop();
    m_lesenPausiert = false;
    m_rahmen.zuruecksetzen();
    m_uebergeben = 0;
    m_genommen = 0;
}

bool TcpServer::lauscht() const
{
    return m_server->isListening();
}

QHostAddress TcpServer::adresse() const
{
    return m_server->serverAddress();
}

quint16 TcpServer::port() const
{
    return m_server->serverPort();
}

QString TcpServer::clientName() const
{
    return m_client ? m_clientName : QString();
}

void TcpServer::verbindungAnnehmen()
{
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        if (s->peerAddress().isNull() || s->state() != QAbstractSocket::ConnectedState) {
            // Reset before it was taken: the system no longer names it.
            s->abort();
            s->deleteLater();
            emit clientVorAnnahmeGegangen();
            continue;
        }
        // A client that closed and connected again at once: its new
        // connection comes before Qt has read the end of the old one.
        if (m_client && tcpVomClientGeschlossen(m_client->socketDescriptor()))
            abschiednehmen();
        if (m_client) {
            // One client at a time: the newcomer is closed without a byte.
            const QString name = peerName(s);
            s->close();
            s->deleteLater();
            emit clientAbgewiesen(name);
            continue;
        }
        m_client = s;
        // Qt would otherwise take in whatever the system holds for the
        // socket, megabytes from a client that floods while the program is
        // busy; bounded, the rest waits in the system and the client slows.
        s->setReadBufferSize(4 * LeseStueck);
        m_clientName = peerName(s);
        ++m_clientNummer;
        clientZuruecksetzen();
        connect(s, &QTcpSocket::readyRead, this, &TcpServer::datenLesen);
        connect(s, &QTcpSocket::bytesWritten, this, &TcpServer::weitergegeben);
        connect(s, &QTcpSocket::disconnected, this, &TcpServer::clientWeg);
        connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
            if (s != m_client.data())
                return;
            if (e != QAbstractSocket::RemoteHostClosedError)
                emit clientFehler(m_clientName, s->errorString());
            if (s->state() != QAbstractSocket::ConnectedState)
                clientWeg();
        });
        emit clientVerbunden(m_clientName);
        // Data may have come with the connection.
        if (s->bytesAvailable() > 0)
            datenLesen();
    }
}

void TcpServer::datenLesen()
{
    QPointer<QTcpSocket> s = m_client;
    if (!s)
        return;
    const quint64 nummer = m_clientNummer;
    // A handler may close the window or drop the client: stop at once then.
    const auto nochDa = [&] { return s && s == m_client && m_clientNummer == nummer; };
    // Handing replies on reports what the client took (bytesWritten), which
    // would read again from inside this loop: the loop reads on itself.
    if (m_liest)
        return;
    m_liest = true;
    const auto ende = qScopeGuard([this] { m_liest = false; });
    char puffer[LeseStueck];
    QList<TcpZeile> zeilen;
    // A burst is read piece by piece without a return to the event loop, so
    // each piece's replies go to the system before the next piece is read:
    // they wait in this program only while the client does not take them.
    while (nochDa() && s->bytesAvailable() > 0) {
        if (stauMessen(s) > StauGrenze) {
            m_lesenPausiert = true;
            break;
        }
        m_lesenPausiert = false;
        const qint64 n = s->read(puffer, LeseStueck);
        if (n <= 0)
            break;
        m_rahmen.einlesen(puffer, qsizetype(n), zeilen);
        for (const TcpZeile& z : zeilen) {
            if (!nochDa())
                return;
            emit zeileEmpfangen(z);
        }
        zeilen.clear();
    }
    if (nochDa()) {
        if (!m_lesenPausiert)
            stauMessen(s);
        // A line start is bare only when the client has paused, not while
        // its further bytes wait unread behind the replies.
        if (m_rahmen.offen() && !m_lesenPausiert)
            m_ruhe->start();
        else
            m_ruhe->stop();
    }
}

qint64 TcpServer::stauMessen(QTcpSocket* s)
{
    if (s->bytesToWrite() > 0)
        s->flush();
    const qint64 wartet = s->bytesToWrite();
    m_hoechsterStau = std::max(m_hoechsterStau, wartet);
    return wartet;
}

void TcpServer::weitergegeben()
{
    QTcpSocket* s = m_client.data();
    if (!s)
        return;
    // The system has taken some: that is room, not yet the client's reading
    // (stauPruefen watches that).
    if (m_lesenPausiert && !m_liest && s->bytesToWrite() <= StauGrenze / 2) {
        m_lesenPausiert = false;
        // Qt reports no new data for what it already holds: read it, once
        // the reply being handed on (this may be inside senden) is out.
        QMetaObject::invokeMethod(this, &TcpServer::datenLesen, Qt::QueuedConnection);
    }
}

qint64 TcpServer::nichtGenommen() const
{
    const QTcpSocket* s = m_client.data();
    if (!s)
        return 0;
    return s->bytesToWrite() + tcpNichtGenommen(s->socketDescriptor());
}

void TcpServer::stauPruefen()
{
    if (!m_client) {
        m_stau->stop();
        return;
    }
    const qint64 offen = nichtGenommen();
    const qint64 genommen = m_uebergeben - offen;
    if (offen <= 0) {
        m_genommen = genommen;
        m_stau->stop();
        return;
    }
    if (genommen > m_genommen) {
        m_genommen = genommen;
        m_seitFortschritt.restart();
        return;
    }
    if (m_seitFortschritt.hasExpired(StauMs))
        ueberlastet();
}

void TcpServer::ueberlastet()
{
    QTcpSocket* s = m_client.data();
    if (!s)
        return;
    const QString name = m_clientName;
    emit clientUeberlastet(name);
    s->abort();
    clientWeg();
}

void TcpServer::abschiednehmen()
{
    QPointer<QTcpSocket> s = m_client;
    // Qt reads what is left and then the end of the stream, and the
    // client goes by the usual way; a client whose requests wait unread
    // behind its replies does not read them now either.
    for (int i = 0; i < 16 && s && s == m_client && !m_lesenPausiert; ++i) {
        if (s->bytesAvailable() > 0)
            datenLesen();
        else if (!s->waitForReadyRead(0))
            break;
    }
    if (s && s == m_client) {
        s->abort();
        clientWeg();
    }
}

void TcpServer::ruhe()
{
    if (!m_client || m_lesenPausiert)
        return;
    TcpZeile zeile;
    if (m_rahmen.ruhe(zeile))
        emit zeileEmpfangen(zeile);
}

void TcpServer::clientWeg()
{
    QTcpSocket* s = m_client.data();
    if (!s)
        return;
    m_client.clear();
    s->disconnect(this);
    s->deleteLater();
    clientZuruecksetzen();
    const QString name = m_clientName;
    m_clientName.clear();
    emit clientGetrennt(name);
}

bool TcpServer::senden(const QByteArray& text)
{
    QTcpSocket* s = m_client.data();
    if (!s || s->state() != QAbstractSocket::ConnectedState)
        return false;
    const QByteArray zeile = text + "\r\n";
    // What waits in Qt's buffer may only not have been handed on yet (a
    // burst answered without a return to the event loop): hand it on first.
    if (s->bytesToWrite() + zeile.size() > MaxUngelesen && stauMessen(s) + zeile.size() > MaxUngelesen) {
        ueberlastet();
        return false;
    }
    if (s->write(zeile) != zeile.size())
        return false;
    m_uebergeben += zeile.size();
    // Replies wait from now on, until the client has taken them.
    if (!m_stau->isActive()) {
        m_seitFortschritt.start();
        m_stau->start();
    }
    return true;
}

} // namespace lunqar
