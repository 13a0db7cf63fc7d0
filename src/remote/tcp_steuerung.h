#pragma once
// What the remote-control window does with the requests of its client, apart
// from the receiver: the three commands, the offsets reply of a measurement,
// the failure reply when a measurement cannot be taken, and the
// request/reply log. The window owns one TcpSteuerung, lets it listen,
// switches its polling timer on pollingGeschaltet() and tells it when a
// reading begins, when an attempt of it has no reply in time, and how it
// ended.
//
// Every request gets one answer of its own, and nothing else is sent unasked
// but the offsets of a reading the receiver's own key asked for. An offsets
// request is answered by the next reading that begins after it (requests
// made before it begins share its value, each with its own answer): a
// request made while a reading runs asks for the next one, as the beam may
// have moved since that one began, unless an attempt of the running reading
// finds the receiver silent: then it is answered "zorvek_failed" at once,
// not after the reading's further attempts. Start and stop need no
// instrument and are carried out at once. A client's answers go in the
// order of its requests (a script that reads one answer per request stays
// in step): an answer ready at once waits behind the client's own earlier
// offsets request. A stop ends the client's wait: its requests are answered
// "zorvek_failed", those of the reading that runs included, then the stop.
// So a machine control waits no longer than the attempt that runs for any
// answer but that of a reading it asked for itself, and for that one only
// until it stops.
//
// Everything runs on the user-interface thread; nothing here waits.
#include "remote/tcp_befehle.h"
#include "remote/tcp_server.h"

#include <QObject>
#include <QString>
#include <deque>
#include <vector>

namespace lunqar {

struct EmpfaengerAntwort;

// One log entry with the colour in force when it was added (0xRRGGBB).
struct TcpLogEintrag {
    QString text;
    quint32 farbe = 0;
    bool ueberschrift = false;
};

namespace TcpFarbe {
constexpr quint32 Blau = 0x0000FF;
constexpr quint32 Rot = 0xFF0000;
constexpr quint32 Schwarz = 0x000000;
} // namespace TcpFarbe

class TcpSteuerung : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxLog = 1000;

    explicit TcpSteuerung(QObject* parent = nullptr);

    TcpServer& server() { return m_server; }
    const TcpServer& server() const { return m_server; }

    // Clears the log, writes its heading with the address and port, and
    // listens. False with the reason when the port cannot be taken; the
    // window then stays usable without a client.
    bool starten(const QHostAddress& adresse, quint16 port, QString* fehler = nullptr);
    // Closes the client and the listening socket.
    void beenden();

    // Polling state, the key state ("K" idle, "M" a measurement is due, for
    // an offsets request or the receiver's key, "S" the key line) and
    // whether the window may be closed by its button.
    bool pollingAn() const { return m_polling; }
    // Somebody waits for the reading that runs (a stop withdraws the
    // stopping client's requests and the key's unasked offsets).
    bool lesungGefragt() const
    {
        return m_lesung.laeuft && (!m_lesung.fuer.empty() || !m_lesung.danach.empty() || m_lesung.ungefragt);
    }
    QString tastenstatus() const;
    // The key's state; anything but "M" withdraws the offsets requests that
    // wait for a reading (each is answered "zorvek_failed").
    void setTastenstatus(const QString& s);
    // The key latch ran out: the key asks for nothing any more; requests
    // stay.
    void tasteVerfallen();
    bool endeErlaubt() const { return m_endeErlaubt; }

    // The reading the window begins now answers the requests made so far
    // (and the receiver's key: its offsets go unasked to the client
    // connected now).
    void lesungBeginnt();
    // An attempt of the running reading had no reply in its time: the
    // requests made during the reading are answered "zorvek_failed" now, and
    // so is any made until it ends. Not for a reading a stop has ended.
    void lesungVersuchAbgelaufen();
    // The reading has ended: `r` a reply of type "m" with the window's
    // intensity verdict `gueltig`, null without one ("zorvek_failed").
    // Requests made meanwhile wait for the next reading. The requests a
    // stop has answered are not answered again, and after a stop the key's
    // reading sends nothing.
    void lesungEndet(const EmpfaengerAntwort* r, bool gueltig);

    // The reply of a measurement of type "m" for the client of that number
    // (clientNummer of the server); `gueltig` is the window's intensity
    // verdict. Writes PosX.Wert and PosY.Wert. Each of the client's waiting
    // requests is answered by it; without one it goes unasked.
    void offsetsSenden(const EmpfaengerAntwort& r, bool gueltig, quint64 clientNummer);
    // The measurement that was due (an offsets request, the receiver's key)
    // cannot be taken, as the receiver does not answer: "zorvek_failed" to
    // those it was due to, as for an invalid reading, and nothing is due any
    // more.
    void messungEntfaellt();
    // The receiver could not be reached again: what was due fails, and the
    // log says so once, not the client: it hears of it in the answer to its
    // next request. A receiver heard but silent (a poll or a reading without
    // its reply) is said once in the same way, before the first failure it
    // causes.
    void empfaengerVerloren();
    // A poll was answered: after the receiver could not be reached, the log
    // says so. (After it was silent, the next answered reading says so.)
    void empfaengerAntwortet();

    const std::deque<TcpLogEintrag>& log() const { return m_log; }
    quint32 logFarbe() const { return m_farbe; }

signals:
    void pollingGeschaltet(bool an);
    // Polling is off and nobody waits for the reading that runs any more (a
    // stop withdrew the last request, or the last who asked has gone): the
    // window ends it. What its attempt then lacks says nothing of the
    // receiver.
    void lesungAbgesagt();
    void endeErlaubtGeaendert(bool erlaubt);
    // The log was cleared (entries follow through logEintrag).
    void logGeleert();
    // An entry was added; when the log was full its oldest entry went first
    // (logErsterEntfernt before).
    void logEintrag(const lunqar::TcpLogEintrag& eintrag);
    void logErsterEntfernt();

private:
    void zeile(const TcpZeile& z);
    void setPolling(bool an);
    void setEndeErlaubt(bool an);
    void logLeeren();
    void eintragen(const QString& text, bool ueberschrift = false);
    void anfrage(const QString& text);
    void antwort(const QString& text);
    // Where an answer goes: behind everything the client has been answered
    // (a request answered at once, or nobody's: the key's), or into the
    // place its offsets request holds: the client's first open one is that
    // of the reading that runs, its last that of a request made since.
    enum class Platz { Keiner, Erster, Letzter };
    void senden(const QList<QByteArray>& zeilen, quint64 clientNummer, Platz platz = Platz::Keiner);
    // An offsets request the next reading answers: it holds its place, one
    // for each request.
    void vormerken(std::vector<quint64>& liste, quint64 clientNummer);
    // The server finds no reading will come for the client's requests (it
    // has closed its side while polling is off): each is answered now.
    void ohneLesung(quint64 clientNummer);
    // A stop from that client: what it asked of the reading that runs is
    // answered "zorvek_failed", and the reading sends nothing unasked.
    void lesungAbsagen(quint64 clientNummer);
    // What was due fails, without a cause said here.
    void faelligeAbsagen();
    // A reading that runs while polling is off for nobody is ended
    // (lesungAbgesagt).
    void ungefragteLesungBeenden();
    // The offsets reply, or "zorvek_failed" for an invalid reading.
    void offsetsAntwort(const EmpfaengerAntwort& r, bool gueltig, quint64 clientNummer, Platz platz);
    // A measurement's "zorvek_failed" (logged in the colour in force).
    void fehlschlagMelden(quint64 clientNummer, Platz platz = Platz::Keiner);
    // "zorvek_failed" to each of those, their requests answered.
    void fehlschlagen(const std::vector<quint64>& nummern, Platz platz);
    // The receiver's trouble, if any, into the log.
    void empfaengerZustandEintragen();
    // A reading or a poll found the receiver silent; a reading was answered.
    void empfaengerStumm();
    void empfaengerMisst();
    void verbindungsEintrag(const QString& text);
    // A client has gone: its requests are not served for another.
    void clientGegangen();
    TcpServer::Schuld schuld(quint64 nummer) const;
    // Tells the server what its clients wait for.
    void antwortAbgleichen();

    TcpServer m_server;
    std::deque<TcpLogEintrag> m_log;
    quint32 m_farbe = TcpFarbe::Blau;
    bool m_polling = false;
    bool m_endeErlaubt = false;
    // The key's state; "M" also while requests wait (tastenstatus()).
    QString m_taste = QStringLiteral("K");
    // The offsets requests the next reading answers, by client number in
    // the order asked: a client that asked twice is there twice (a place and
    // an answer each).
    std::vector<quint64> m_faellig;
    struct Lesung {
        bool laeuft = false;
        // An attempt had no reply in its time.
        bool stumm = false;
        // A stop left nobody waiting for it, and the window ends it: what
        // its attempt then lacks says nothing of the receiver, and a request
        // made meanwhile waits for the next start.
        bool abgesagt = false;
        // Nobody asked: the key's, its offsets go unasked (not after a stop).
        bool ungefragt = false;
        quint64 client = 0;          // connected when it began
        std::vector<quint64> fuer;   // asked before it began
        std::vector<quint64> danach; // asked while it runs
    } m_lesung;
    // The receiver's trouble the log has told of: said once, until it is
    // over.
    enum class Empfaenger { Antwortet, Stumm, Weg };
    Empfaenger m_empfaenger = Empfaenger::Antwortet;
};

} // namespace lunqar
