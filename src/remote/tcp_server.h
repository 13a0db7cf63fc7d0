#pragma once
// The remote-control server: listens on one address and port for the life of
// the window that owns it and serves one client at a time. Each connection
// has its own framer (tcp_rahmen.h); complete request lines are handed on
// through zeileEmpfangen(). Each reply is followed by CR LF and waits in the
// connection until the system takes it.
//
// Connections that come one after another are served in order, however close
// together: one that comes while a client is connected waits until that
// client has gone, unless the client is found with its side open, then it is
// closed at once without a byte. Whether the client's side is open is what
// reading it says: nothing more waits and its stream has not ended. A client
// whose requests wait unread behind its replies (below) counts as open, as
// nothing shows what lies behind them, once it is found still there (a
// client that closes with replies unread is reset by its system). At most
// MaxWartende connections wait here, each on its descriptor; the further
// ones wait in the system's listen queue. Connections are taken here, one
// per notification, not by Qt's listening socket, which takes all it is
// offered at once.
//
// The peer is untrusted, and a client may read late, slowly or never: that
// costs this program nothing. The framer holds at most one line start, the
// socket is read one bounded piece per notification, so the window and its
// timers run between the pieces however fast a client sends and reads, and
// while more than StauGrenze bytes of replies wait in the program, requests
// stay unread (in the system, so the client's writes slow down); reading
// goes on once the system has taken half of them. So a client is never cut
// off for reading late or slowly. Only replies nobody asked for (the
// receiver's key) can pile up beyond that; a client that lets more than
// MaxUngelesen bytes of them wait is let go.
//
// A client that closes its side is served what it sent before: every reply,
// the measurement it asked for included, then the end of the stream. One
// that waits only for a reading already running (Schuld::Laeuft) gives way
// to the next connection: it keeps its own connection until it has its
// answer and is closed then, while the next one is served.
//
// A client's replies leave in the order of its requests: a request answered
// later holds a place in its connection, and what is sent after it waits
// there, counted with the replies that wait (so a burst behind it stays
// unread). Where nothing but the client's own further requests could fill
// the place (Schuld::Keine): a client that has closed its side has its
// places answered now (plaetzeOhneLesung) before it is let go; one whose
// requests stay unread behind that wait has its places given up, so the
// requests are read.
#include "remote/tcp_rahmen.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

class QSocketNotifier;
class QTcpServer;
class QTimer;

namespace lunqar {

class TcpVerbindung;

class TcpServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MaxUngelesen = qint64(1) << 20;
    static constexpr qint64 StauGrenze = qint64(256) << 10;
    // Connections taken from the system that wait while a client is served
    // (with those that gave way, below).
    static constexpr std::size_t MaxWartende = 8;
    // After the system refused a descriptor for a connection, taking is
    // tried again this much later (the connection waits in the system
    // meanwhile).
    static constexpr int AnnahmePauseMs = 250;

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
    // The client's requests stay unread while its replies wait.
    bool liestNicht() const { return m_lesenPausiert; }
    // Connections taken from the system that wait for the client to go.
    std::size_t wartende() const { return m_wartende.size(); }
    // Pieces of clients' bytes read since the server was made.
    quint64 gelesenStuecke() const { return m_stuecke; }
    // Times a connection was asked of the system since the server was made,
    // given or not (a test sees the pause after a refusal without a clock).
    quint64 annahmeVersuche() const { return m_annahmeVersuche; }

    // Queues one reply line and CR LF for the client and hands what waits to
    // the system. False when no client is connected, the connection has
    // gone, or the client has too many unread replies (it is then
    // disconnected).
    bool senden(const QByteArray& text);
    // The same for the client of that number: the one connected, or one that
    // gave way (below) and waits for its answer.
    bool senden(const QByteArray& text, quint64 clientNummer);
    // The client's replies leave in the order of its requests. A request
    // answered later (by a reading) holds a place: what is sent to that
    // client after it waits behind it, and counts as waiting replies.
    void platzNehmen(quint64 clientNummer);
    // The answer of such a request, its lines each followed by CR LF, in the
    // client's first open place (the reading that runs) or its last (a
    // request made since); appended where none is open. False when the
    // client has gone.
    bool platzFuellen(quint64 clientNummer, const QList<QByteArray>& zeilen, bool ersten);
    // Whether the client of that number is still here: connected, or given
    // way and waiting for its answer.
    bool erreichbar(quint64 clientNummer) const;
    // Looks whether the clients that gave way are still there: one that
    // reset its connection after its end of stream has gone (clientGetrennt),
    // which nothing else would tell before its answer is sent.
    void abgetreteneNachsehen();

    // What a client still waits for that comes without a further request of
    // its own, asked by its number whenever it may matter and again after
    // schuldGeaendert().
    enum class Schuld {
        // Nothing: a client that has closed its side is let go once its
        // replies are handed to the system. Its open places, if any, are
        // answered first (plaetzeOhneLesung): nothing else will fill them.
        Keine,
        // Answers the window has yet to start on (a measurement due): a
        // client that has closed its side is kept, and the connections after
        // it wait.
        Offen,
        // Only the answer of the reading that runs: a client that has closed
        // its side gives way to the next connection and keeps its own until
        // it has that answer.
        Laeuft,
    };
    void setSchuld(std::function<Schuld(quint64 clientNummer)> schuld);
    void schuldGeaendert();
    // Clients that gave way and wait for their answer.
    std::size_t abgetretene() const { return m_abgetretene.size(); }

signals:
    void zeileEmpfangen(const lunqar::TcpZeile& zeile);
    void clientVerbunden(const QString& name);
    void clientGetrennt(const QString& name);
    void clientAbgewiesen(const QString& name);
    void clientFehler(const QString& name, const QString& text);
    // A client was disconnected because it did not read its replies.
    void clientUeberlastet(const QString& name);
    // Replies could not be handed to the system: the connection had gone.
    // Comes before the client's clientGetrennt, so before the next one's
    // clientVerbunden.
    void sendenFehlgeschlagen(const QString& name);
    // No reading will fill the open places of the client of that number
    // (Schuld::Keine, and it has closed its side): answer them now, each in
    // its place. What is still open afterwards is given up.
    void plaetzeOhneLesung(quint64 clientNummer);
    // A connection whose client had reset it before it could be taken: no
    // address is left to name it by.
    void clientVorAnnahmeGegangen();
    // The system gave no descriptor for a waiting connection (the process's
    // limit, say): it stays in the system's queue and is taken once there is
    // room. Told once until a connection is taken again.
    void annahmeFehlgeschlagen(const QString& grund);

private:
    void verbindungAnnehmen(qintptr deskriptor);
    void annehmen(TcpVerbindung* v);
    // Closed without a byte: another client is connected with its side open.
    void abweisen(TcpVerbindung* v);
    // The first `anzahl` waiting connections came while the client's side
    // was open.
    void wartendeAbweisen(std::size_t anzahl);
    // The listening socket has a connection for the taking.
    void annahmeBereit();
    // Taking goes on while fewer than MaxWartende wait.
    void annahmeAbgleichen();
    void annahmeBeenden();
    // One bounded piece of the client's bytes, its lines and their replies.
    void datenLesen();
    void weitergegeben();
    void ruhe();
    // The connection has gone (reset, error): reported and let go;
    // `antwortVerloren` when a reply that was to be sent is lost with it.
    void verloren(bool antwortVerloren = false);
    void clientWeg();
    void ueberlastet();
    // A client that has closed its side is let go once it has every reply,
    // or gives way to the next connection while it waits for a reading.
    void abschiedPruefen();
    void abtreten();
    // Those that gave way: let go once answered, or gone.
    void abgetretenePruefen();
    Schuld schuld(quint64 nummer) const { return m_schuld ? m_schuld(nummer) : Schuld::Keine; }
    // The client of that number: the one connected or one that gave way.
    TcpVerbindung* verbindung(quint64 nummer) const;
    // Replies were added for that client: handed to the system (after the
    // piece, while one is read), and what that may change looked at from
    // the event loop, not inside the caller's exchange.
    bool uebergeben(TcpVerbindung* v);
    // The connected client's requests stay unread while replies wait that
    // only an open place holds back, and nothing fills it without those
    // requests (an offsets request while polling is off, its start unread
    // behind them): the places are given up, so the reading goes on.
    bool festgefahren(const TcpVerbindung* v) const;
    void clientZuruecksetzen();

    // Listens; its own taking of connections is off (annahmeBereit takes them).
    QTcpServer* m_server = nullptr;
    QSocketNotifier* m_annahme = nullptr;
    QTimer* m_annahmePause = nullptr;
    bool m_annahmeGestoert = false;
    QPointer<TcpVerbindung> m_client;
    // Connections that came while the client was connected, in order.
    std::deque<TcpVerbindung*> m_wartende;
    // Clients that closed their side and gave way, waiting for a reading.
    struct Abgetreten {
        TcpVerbindung* v;
        quint64 nummer;
        QString name;
    };
    std::deque<Abgetreten> m_abgetretene;
    std::function<Schuld(quint64)> m_schuld;
    QString m_clientName;
    QTimer* m_ruhe = nullptr;
    bool m_lesenPausiert = false;
    bool m_liest = false;
    qint64 m_hoechsterStau = 0;
    TcpZeilenRahmen m_rahmen;
    quint64 m_clientNummer = 0;
    quint64 m_stuecke = 0;
    quint64 m_annahmeVersuche = 0;
};

// "address:port" ("[address]:port" for IPv6, an IPv4 address in an IPv6
// socket as IPv4).
QString adresseMitPort(QHostAddress adresse, quint16 port);

} // namespace lunqar
