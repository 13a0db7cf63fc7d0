#pragma once
// One serial port control: port number and settings text as the protocol
// modules speak of them, over the device it owns (anschluss.h): the system's
// serial device, or a model of an instrument in the tests. One control per
// instrument and window; everything runs on the user-interface thread.
#include "instruments/anschluss.h"
#include "instruments/antwortbuch.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QTimer;

namespace lunqar {

class SerialPortControl : public QObject {
    Q_OBJECT
public:
    // Over the system's serial device.
    explicit SerialPortControl(QObject* parent = nullptr);
    // Over the given device (the tests' models).
    explicit SerialPortControl(std::unique_ptr<Anschluss> anschluss, QObject* parent = nullptr);
    ~SerialPortControl() override;

    int portNummer() const { return m_port; }
    void setPortNummer(int port) { m_port = port; }
    QString settings() const { return m_settings; }
    void setSettings(const QString& s) { m_settings = s; }
    // Device path the port number stood for at the last opening.
    QString geraetePfad() const { return m_anschluss->pfad(); }
    // Which device behind which clock (Anschluss::kennung()): a time of
    // jetzt() compares only with one of the same device.
    quint64 geraeteKennung() const { return m_anschluss->kennung(); }

    // Opens the mapped device with the settings text. False with the error
    // number (see Fehler in kanaele.h) when it cannot.
    bool oeffnen(int* fehler = nullptr);
    void schliessen();
    bool istOffen() const;

    // 0: no receive event; 1: datenEingang() at every arrival of data.
    void setEmpfangsSchwelle(int n) { m_schwelle = n; }
    int empfangsSchwelle() const { return m_schwelle; }

    // Bytes waiting; all waiting bytes, what the system holds and the port
    // layer has not fetched yet included (a read that brings nothing says
    // nothing came before it). Both take a pending error into account:
    // fehlerAbholen() returns it (0 when none) and clears it.
    int eingangsAnzahl() const;
    QByteArray eingangLesen();
    // The same, read just before a command goes out, its error left to the
    // writing: no byte that came before the command is taken for its reply.
    QByteArray eingangAbholen();
    bool schreiben(const QByteArray& daten, int* fehler = nullptr);
    // Writes done on this control since it was made (the tests number the
    // commands by it, as an instrument that counts what it was sent does).
    qint64 geschrieben() const { return m_geschrieben; }
    // When (jetzt()) a read last brought bytes from the device, over every
    // opening of it; -1 before the first. A window tells by it an instrument
    // that answers late from one that stopped answering.
    double letzterEingang() const { return m_letzterEingang; }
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
    // core/utilities.h) ended early by the port. Never spins. The control
    // outlives its own wait and exchange, as its callers, further down the
    // same stack, use it right after: its own deletion (deleteLater) asked
    // meanwhile comes when both are over; deleting it, or an owner that
    // holds it, under its wait stops the program (qFatal).
    void aufDatenWarten(int ms);
    // A pause the device needs, with the event loop running (no early end).
    void pausieren(double sekunden);
    // The clock of every wait and of the reply book: monotonic seconds, or
    // the model's clock.
    double jetzt() const;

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
    // Ends the running exchange (the user stopped what asked for it): its
    // wait ends at once, no further command of it goes out, and it fails.
    // abgebrochen() tells so until the next exchange begins.
    void austauschAbbrechen();
    bool abgebrochen() const { return m_abbruch; }
    // Refused exchanges of every control since the start (tests).
    static int& abgewieseneAustausche();

    // Port numbers this program has opened, in order (tests check that a
    // search leaves certain ports alone). Cleared by the tests.
    static QList<int>& oeffnungsProtokoll();

protected:
    bool event(QEvent* e) override;

signals:
    void datenEingang();
    void dsrGeaendert(bool gehalten);
    // An attempt's reply wait on this port ran out with no reply taken (as
    // counted by abgelaufeneWartezeiten()); raised inside the exchange, which
    // goes on with its next attempt. A handler must not start an exchange.
    void warteZeitAbgelaufen();

private:
    void dsrPruefen();
    // A deletion asked during the exchange or the wait, once both are over.
    void loeschenNachholen();
    // The first pending error, the device's included.
    int fehlerStand();

    int m_port = 0;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_schwelle = 0;
    int m_fehler = 0;
    bool m_dsrZuletzt = false;
    bool m_austausch = false;
    int m_abgewiesen = 0;
    std::unique_ptr<Anschluss> m_anschluss;
    QTimer* m_dsrTimer = nullptr;
    Antwortbuch m_antwortbuch;
    quint64 m_austauschNummer = 0;
    bool m_abbruch = false;
    bool m_wartet = false;
    bool m_loeschen = false;
    qint64 m_geschrieben = 0;
    double m_letzterEingang = -1;
};

} // namespace lunqar
