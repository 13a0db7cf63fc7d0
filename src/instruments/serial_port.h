#pragma once
// One serial port control: port number and settings text as the protocol
// modules speak of them, over QSerialPort. One control per instrument and
// window; everything runs on the user-interface thread.
#include "instruments/antwortbuch.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QSerialPort;
class QTimer;

namespace lunqar {

struct PortEinstellungen {
    qint32 baud = 0;
    char paritaet = 'N';   // N, E, O, M, S
    int datenBits = 8;
    int stoppBits = 1;     // 1, 2, or 3 for 1.5
};
// Parses "115200,N,8,1"; false when the text is no valid settings text.
bool einstellungenLesen(const QString& text, PortEinstellungen& e);

// What a control talks to in place of a serial device: a model of an
// instrument on a clock of its own, so that the tests run thousands of
// exchanges with late, lost and broken replies without waiting for them.
class Gegenstelle {
public:
    virtual ~Gegenstelle() = default;
    // Seconds on the model's clock.
    virtual double jetzt() const = 0;
    // The device opens (false: it is not there) and closes.
    virtual bool oeffnen() = 0;
    virtual void schliessen() = 0;
    // The bytes that have arrived by now, taken; how many wait.
    virtual QByteArray lesen() = 0;
    virtual int anzahl() const = 0;
    virtual void schreiben(const QByteArray& daten) = 0;
    // Lets `sekunden` pass, or less when `beiDaten` and bytes arrive first.
    virtual void warten(double sekunden, bool beiDaten) = 0;
};

class SerialPortControl : public QObject {
    Q_OBJECT
public:
    explicit SerialPortControl(QObject* parent = nullptr);
    ~SerialPortControl() override;

    int portNummer() const { return m_port; }
    void setPortNummer(int port) { m_port = port; }
    QString settings() const { return m_settings; }
    void setSettings(const QString& s) { m_settings = s; }
    // Device path the port number stood for at the last opening.
    QString geraetePfad() const { return m_pfad; }

    // Opens the mapped device with the settings text. False with the error
    // number (see Fehler in kanaele.h) when it cannot.
    bool oeffnen(int* fehler = nullptr);
    void schliessen();
    bool istOffen() const;

    // 0: no receive event; 1: datenEingang() at every arrival of data.
    void setEmpfangsSchwelle(int n) { m_schwelle = n; }
    int empfangsSchwelle() const { return m_schwelle; }

    // Bytes waiting; all waiting bytes. Both take a pending error into account:
    // fehlerAbholen() returns it (0 when none) and clears it.
    int eingangsAnzahl() const;
    QByteArray eingangLesen();
    // Everything that came so far, what the system holds and the port layer
    // has not fetched yet included: read just before a command goes out, so
    // that no byte that came before it is taken for its reply.
    QByteArray eingangAbholen();
    bool schreiben(const QByteArray& daten, int* fehler = nullptr);
    // Writes done on this control since it was made (the tests number the
    // commands by it, as an instrument that counts what it was sent does).
    qint64 geschrieben() const { return m_geschrieben; }
    int fehlerAbholen();

    // Which reply answers which command on this port (see antwortbuch.h).
    // Kept while the same device is opened again, forgotten when the port
    // opens another one.
    Antwortbuch& antwortbuch() { return m_antwortbuch; }
    const Antwortbuch& antwortbuch() const { return m_antwortbuch; }
    // The number of the transaction that holds the port's exchange (counted
    // by Austausch): a reading asks anew in every transaction.
    quint64 austauschNummer() const { return m_austauschNummer; }
    // Attempts of every control since the start whose reply wait ran out
    // with no reply taken (tests count them instead of timing).
    static int& abgelaufeneWartezeiten();
    // Commands of every control since the start that waited before they
    // went out, for a reply to an earlier command (tests count them).
    static int& gehalteneBefehle();

    // Waits with the event loop running until data arrives, the port fails,
    // or ms milliseconds have passed: the program's one wait (Warten in
    // core/utilities.h) ended early by the port. Never spins.
    void aufDatenWarten(int ms);
    // A pause the device needs, with the event loop running (no early end).
    void pausieren(double sekunden);
    // The clock of every wait and of the reply book: monotonic seconds, or
    // the model's clock.
    double jetzt() const;

    // Talks to a model instead of the mapped device from the next opening
    // on (tests; nullptr: the device again). The model outlives the control.
    void setGegenstelle(Gegenstelle* g) { m_gegenstelle = g; }
    const Gegenstelle* gegenstelle() const { return m_gegenstelle; }

    // Key line. Real ports read DSR; a port whose map names a key-line file
    // reads that file (pseudo-terminals have no modem lines). While watched,
    // a change raises dsrGeaendert().
    bool dsr() const;
    void setDsrUeberwachung(bool an);
    void setRts(bool an);

    // One exchange at a time on a port: the protocol modules hold an
    // Austausch from a command's first byte to its reply or its time-out.
    // Their waits serve timers, serial data and the remote-control socket;
    // a second exchange asked for from one of those while the first waits
    // cannot run after it (the first is further down the same stack), so it
    // is refused: erhalten() is false, the module counts the error
    // Fehler::AustauschLaeuft in the channel, and abgewiesen() counts it here.
    class Austausch {
    public:
        explicit Austausch(SerialPortControl& port);
        ~Austausch();
        Austausch(const Austausch&) = delete;
        Austausch& operator=(const Austausch&) = delete;
        bool erhalten() const { return m_erhalten; }

    private:
        QPointer<SerialPortControl> m_port;
        bool m_erhalten;
    };
    bool austauschLaeuft() const { return m_austausch; }
    int abgewiesen() const { return m_abgewiesen; }
    // Refused exchanges of every control since the start (tests).
    static int& abgewieseneAustausche();

    // Port numbers this program has opened, in order (tests check that a
    // search leaves certain ports alone). Cleared by the tests.
    static QList<int>& oeffnungsProtokoll();

signals:
    void datenEingang();
    void dsrGeaendert(bool gehalten);
    // An attempt's reply wait on this port ran out with no reply taken (as
    // counted by abgelaufeneWartezeiten()); raised inside the exchange, which
    // goes on with its next attempt. A handler must not start an exchange.
    void warteZeitAbgelaufen();

private:
    void dsrPruefen();
    bool hatModemLeitungen() const;

    int m_port = 0;
    QString m_settings = QStringLiteral("9600,N,8,1");
    QString m_pfad;
    QString m_tasteLeitung;
    int m_schwelle = 0;
    int m_fehler = 0;
    bool m_dsrZuletzt = false;
    bool m_austausch = false;
    int m_abgewiesen = 0;
    std::unique_ptr<QSerialPort> m_serial;
    Gegenstelle* m_gegenstelle = nullptr;
    bool m_gegenstelleOffen = false;
    QTimer* m_dsrTimer = nullptr;
    Antwortbuch m_antwortbuch;
    quint64 m_austauschNummer = 0;
    qint64 m_geschrieben = 0;
};

} // namespace lunqar
