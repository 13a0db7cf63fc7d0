#pragma once
// What the remote-control window does with the requests of its client, apart
// from the receiver: the three commands, the offsets reply of a measurement,
// the failure reply when the receiver is lost, and the request/reply log.
// The window owns one TcpSteuerung, lets it listen, switches its polling timer
// on pollingGeschaltet() and calls offsetsSenden() after each measurement.
//
// Everything runs on the user-interface thread; nothing here waits.
#include "remote/tcp_befehle.h"
#include "remote/tcp_server.h"

#include <QObject>
#include <QString>
#include <deque>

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

    // Polling state, the key state ("K" idle, "M" a measurement is due,
    // "S" the key line) and whether the window may be closed by its button.
    bool pollingAn() const { return m_polling; }
    const QString& tastenstatus() const { return m_tastenstatus; }
    void setTastenstatus(const QString& s);
    bool endeErlaubt() const { return m_endeErlaubt; }

    // The reply of a measurement of type "m" for the client that was
    // connected when it started (clientNummer of the server); `gueltig` is
    // the window's intensity verdict. Writes PosX.Wert and PosY.Wert.
    void offsetsSenden(const EmpfaengerAntwort& r, bool gueltig, quint64 clientNummer);
    // The measurement that was due (an offsets request, the receiver's key)
    // cannot be taken, as the receiver does not answer: "zorvek_failed" to
    // its client, as for an invalid reading, and nothing is due any more.
    void messungEntfaellt();
    // The receiver could not be reached again: logged and "zorvek_failed".
    void empfaengerVerloren();

    const std::deque<TcpLogEintrag>& log() const { return m_log; }
    quint32 logFarbe() const { return m_farbe; }

signals:
    void pollingGeschaltet(bool an);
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
    void senden(const QByteArray& text, quint64 clientNummer);
    // A measurement's "zorvek_failed" (logged in the colour in force).
    void fehlschlagMelden(quint64 clientNummer);
    void verbindungsEintrag(const QString& text);
    // Tells the server whether a measurement is owed to the client: one
    // asked for while polling is on.
    void antwortAbgleichen();

    TcpServer m_server;
    std::deque<TcpLogEintrag> m_log;
    quint32 m_farbe = TcpFarbe::Blau;
    bool m_polling = false;
    bool m_endeErlaubt = false;
    QString m_tastenstatus = QStringLiteral("K");
};

} // namespace lunqar
