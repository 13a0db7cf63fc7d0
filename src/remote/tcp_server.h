#pragma once
// The remote-control server: listens on one address and port for the life of
// the window that owns it and serves one client at a time. A connection that
// arrives while a client is connected is closed at once without a byte; when
// the client has gone, the next connection is served. Each connection has its
// own framer (tcp_rahmen.h); complete request lines are handed on through
// zeileEmpfangen(). Replies go out as one write each, followed by CR LF.
//
// The peer is untrusted: the framer holds at most one line start, reading is
// done in bounded pieces, and the replies waiting in this program stay
// bounded. Replies are handed to the system as they are made. While more
// than StauGrenze bytes of them wait in the program, requests stay unread (in
// the system, so the client's writes slow down) and reading goes on once the
// system has taken them. A client is judged by what it takes: the replies
// its program has not read, in this program and in the system's queues on
// both sides (tcp_system.h). One that takes nothing of them for StauMs,
// whether they fit the system's buffers or not, or lets more than
// MaxUngelesen bytes pile up in the program, is disconnected; one that keeps
// taking, however slowly, is not.
//
// A client that closed its side is gone, also when its new connection comes
// before the program has heard of the close: what it sent before is served,
// then the newcomer.
#include "remote/tcp_rahmen.h"

#include <QByteArray>
#include <QElapsedTimer>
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
    // How often the replies not taken are counted while some wait.
    static constexpr int StauPruefMs = 200;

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
    // The most reply bytes that waited in the program for a client at one
    // time since the server was made (the memory the replies took).
    qint64 hoechsterStau() const { return m_hoechsterStau; }
    // Reply bytes the connected client has not taken, wherever they wait.
    qint64 nichtGenommen() const;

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
    // A connection whose client had reset it before it could be taken: no
    // address is left to name it by.
    void clientVorAnnahmeGegangen();

private:
    void verbindungAnnehmen();
    void datenLesen();
    void ruhe();
    void clientWeg();
    // Hands waiting replies to the system and answers what still waits in
    // the program.
    qint64 stauMessen(QTcpSocket* s);
    void weitergegeben();
    // The watch over what the client takes (every StauPruefMs while replies
    // wait): cuts the client off after StauMs without progress.
    void stauPruefen();
    // The client has closed its side: what it sent before is read and served,
    // then it is let go.
    void abschiednehmen();
    void ueberlastet();
    void clientZuruecksetzen();

    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    QString m_clientName;
    QTimer* m_ruhe = nullptr;
    QTimer* m_stau = nullptr;
    bool m_lesenPausiert = false;
    bool m_liest = false;
    qint64 m_hoechsterStau = 0;
    // Reply bytes handed to the client's socket, and the most of them it had
    // taken at one check; m_seitFortschritt runs from the last progress.
    qint64 m_uebergeben = 0;
    qint64 m_genommen = 0;
    QElapsedTimer m_seitFortschritt;
    TcpZeilenRahmen m_rahmen;
    quint64 m_clientNummer = 0;
};

// "address:port" ("[address]:port" for IPv6, an IPv4 address in an IPv6
// socket as IPv4).
QString adresseMitPort(QHostAddress adresse, quint16 port);
QString peerName(const QTcpSocket* s);

} // namespace lunqar
