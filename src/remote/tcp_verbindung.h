#pragma once
// One client's connection, on the socket the listener accepted. Qt's socket
// ends a connection as soon as it reads the end of the client's stream and
// drops the replies it has not sent yet; a client may close its side after
// its last request and still read every reply. So the connection is kept
// here, on the descriptor: bytes are read when asked for, replies wait in a
// buffer of this program until the system takes them, and the end of the
// client's stream is only a state.
//
// The replies leave in the order of the client's requests: an answer that
// comes later (a reading's) holds its place, and what is appended after it
// waits behind it until the place is filled or given up.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <deque>

class QSocketNotifier;

namespace lunqar {

class TcpVerbindung : public QObject {
    Q_OBJECT
public:
    // Takes the descriptor over (it is closed with the object).
    explicit TcpVerbindung(qintptr deskriptor, QObject* parent = nullptr);
    ~TcpVerbindung() override;
    TcpVerbindung(const TcpVerbindung&) = delete;
    TcpVerbindung& operator=(const TcpVerbindung&) = delete;

    // The client's address and port; null when the client reset the
    // connection before it was taken (the system no longer names it).
    QHostAddress peerAdresse() const { return m_peerAdresse; }
    quint16 peerPort() const { return m_peerPort; }

    // Up to n bytes into `ziel`: how many were read, 0 when none wait now,
    // the stream has ended or the connection is gone (see below). Reads
    // until n bytes are in or nothing more waits; mehrDa() then says which.
    qint64 lesen(char* ziel, qint64 n);
    // After lesen(): more bytes wait than it took. False when the client has
    // sent nothing more for now, its stream has ended or the connection has
    // gone.
    bool mehrDa() const { return m_mehr; }
    // Whether lesbar() is reported (off while requests are to stay unread).
    void lesenMelden(bool an);

    // A reply waits in this program until the system takes it, behind the
    // open places.
    void anhaengen(const QByteArray& daten);
    // A place for an answer that comes later.
    void platzNehmen();
    // Fills the first open place (`ersten`) or the last with the answer;
    // with none open, the answer is appended.
    void platzFuellen(const QByteArray& daten, bool ersten);
    // The open places are given up: what waits behind them goes; their
    // answers, if they come, are appended.
    void plaetzeAufgeben();
    bool offenePlaetze() const { return !m_gehalten.empty(); }
    // Hands waiting replies to the system, as much as it takes now; the rest
    // is handed on when it has room again (weitergegeben()).
    void weitergeben();
    // Every reply waiting here, those behind an open place included.
    qint64 wartet() const { return bereit() + m_gehaltenBytes; }
    // The replies before the first open place: the system may take them.
    qint64 bereit() const { return m_aus.size() - m_ausAnfang; }
    // Whether the connection is still there, without reading what waits:
    // hands replies on and takes an error the system holds for it (a reset
    // the client's system sent), so weg() tells.
    void nachsehen();

    // The client has closed its side: every byte it sent has been read. It
    // may still read its replies.
    bool streamEnde() const { return m_streamEnde; }
    // The connection is gone: the client reset it, or the system reported an
    // error (fehler() then says which; empty for a reset).
    bool weg() const { return m_weg; }
    const QString& fehler() const { return m_fehler; }
    // Replies still waited here when the connection went: they are lost.
    bool antwortenVerworfen() const { return m_verworfen; }

    // Ends the connection in order: what the system holds still reaches the
    // client, then the end of the stream.
    void schliessen();
    // Ends it at once (a reset); waiting replies are dropped.
    void abbrechen();

signals:
    // Bytes or the end of the stream wait to be read (while reported).
    void lesbar();
    // The system took waiting replies, or the connection went while some
    // waited.
    void weitergegeben();

private:
    void streamEndet();
    void wegDurch(int fehlerNummer);
    void melderWeg();
    void ausAnhaengen(const QByteArray& daten);
    void verwerfen();

    int m_fd = -1;
    QSocketNotifier* m_lesen = nullptr;
    QSocketNotifier* m_schreiben = nullptr;
    QHostAddress m_peerAdresse;
    quint16 m_peerPort = 0;
    // Waiting replies: m_aus from m_ausAnfang on, then for each open place
    // in order what waits behind it.
    QByteArray m_aus;
    qsizetype m_ausAnfang = 0;
    std::deque<QByteArray> m_gehalten;
    qint64 m_gehaltenBytes = 0;
    bool m_mehr = false;
    bool m_streamEnde = false;
    bool m_weg = false;
    bool m_verworfen = false;
    QString m_fehler;
};

} // namespace lunqar
