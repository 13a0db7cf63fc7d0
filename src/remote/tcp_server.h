#pragma once
// The remote-control server: listens on one address and port for the life of
// the window that owns it and serves one client at a time. A connection that
// arrives while a client is connected is closed at once without a byte; when
// the client has gone, the next connection is served. Each connection has its
// own framer (tcp_rahmen.h); complete request lines are handed on through
// zeileEmpfangen(). Replies go out as one write each, followed by CR LF.
//
// The peer is untrusted: the framer holds at most one line start, reading is
// done in bounded pieces, and the replies waiting for the client stay bounded.
// Only what the client has not taken counts: replies are handed to the system
// as they are made. While more than StauGrenze bytes of them wait, requests
// stay unread (in the system, so the client's writes slow down) and reading
// goes on once the client has taken them. A client that takes nothing for
// StauMs while its replies wait, or lets more than MaxUngelesen bytes pile
// up, is disconnected.
#include "remote/tcp_rahmen.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace lunqar {

class TcpServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MaxUngelesen = qint64(1) << 20;
    static constexpr qint64 StauGrenze = qint64(256) << 10;
    static constexpr int StauMs = 5000;

    explicit TcpServer(QObject* parent = nullptr);
    ~TcpServer() override;

    // Starts listening. False with the socket layer's reason when the address
    // or port cannot be taken (port in use, address not of this computer).
    bool lauschen(const QHostAddress& adresse, quint16 port, QString* fehler = nullptr);
    // Closes the client connection and the listening socket.
    void schliessen();

    bool lauscht() const;
    bool hatClient() const { return !m_client.isNull(); }
    QHostAddress adresse() const;
    quint16 port() const;
    // Counts the clients served since the server was made; a reply meant for
    // one client is not given to the next (see TcpSteuerung).
    quint64 clientNummer() const { return m_clientNummer; }
    // "address:port" of the connected client, empty when none.
    QString clientName() const;
    // The most reply bytes that waited for a client at one time since the
    // server was made (the memory the replies took).
    qint64 hoechsterStau() const { return m_hoechsterStau; }

    // Sends one reply line followed by CR LF as one write. False when no
    // client is connected, the write fails, or the client has too many
    // unread replies (it is then disconnected).
    bool senden(const QByteArray& text);

signals:
    void zeileEmpfangen(const lunqar::TcpZeile& zeile);
    void clientVerbunden(const QString& name);
    void clientGetrennt(const QString& name);
    void clientAbgewiesen(const QString& name);
    void clientFehler(const QString& name, const QString& text);
    // A client was disconnected because it did not read its replies.
    void clientUeberlastet(const QString& name);

private:
    void verbindungAnnehmen();
    void datenLesen();
    void ruhe();
    void clientWeg();
    // Hands waiting replies to the system; what stays is what the client has
    // not taken. Pauses reading above StauGrenze and runs the stall watch.
    qint64 stauMessen(QTcpSocket* s);
    void weitergegeben();
    void ueberlastet();

    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    QString m_clientName;
    QTimer* m_ruhe = nullptr;
    QTimer* m_stau = nullptr;
    bool m_lesenPausiert = false;
    bool m_liest = false;
    qint64 m_hoechsterStau = 0;
    TcpZeilenRahmen m_rahmen;
    quint64 m_clientNummer = 0;
};

QString peerName(const QTcpSocket* s);

} // namespace lunqar
