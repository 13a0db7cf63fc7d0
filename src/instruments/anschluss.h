#pragma once
// What a serial port control needs of a device: the system's serial device
// (SeriellerAnschluss) or, in the tests, a model of an instrument on a clock
// of its own (tools/modell). The protocol modules speak to the control only;
// the control passes every call through, so both run the same code above.
#include <QByteArray>
#include <QObject>
#include <QString>

namespace lunqar {

struct PortEinstellungen {
    qint32 baud = 0;
    char paritaet = 'N';   // N, E, O, M, S
    int datenBits = 8;
    int stoppBits = 1;     // 1, 2, or 3 for 1.5
};
// Parses "115200,N,8,1"; false when the text is no valid settings text.
bool einstellungenLesen(const QString& text, PortEinstellungen& e);

class Anschluss : public QObject {
    Q_OBJECT
public:
    ~Anschluss() override = default;

    // Opens the device port number `port` stands for with the settings
    // (closing an open one first): 0, or the error number (Fehler in
    // kanaele.h). A pending error of an earlier opening is gone.
    virtual int oeffnen(int port, const PortEinstellungen& e) = 0;
    virtual void schliessen() = 0;
    virtual bool istOffen() const = 0;
    // The device the port number stood for at the last opening, also one
    // that failed.
    virtual QString pfad() const = 0;
    // Which device behind which clock: the system's serial devices share
    // one (0), each model has its own.
    virtual quint64 kennung() const = 0;

    // While open: the bytes the port layer has fetched, taken; how many
    // wait. abholen() adds what the system holds and the layer has not
    // fetched yet.
    virtual QByteArray lesen() = 0;
    virtual QByteArray abholen() { return lesen(); }
    virtual int anzahl() const = 0;
    // False when not every byte went (the device went away, noted as its
    // error too).
    virtual bool schreiben(const QByteArray& daten) = 0;
    // The first error the device reported since it was opened, taken (0:
    // none).
    virtual int fehlerAbholen() = 0;

    // Seconds on the device's clock.
    virtual double jetzt() const = 0;
    // Waits with the event loop running, as the program's waits do, until
    // data arrives, the device fails or the seconds have passed.
    virtual void aufDatenWarten(double sekunden) = 0;
    // The seconds, with the event loop running (no early end).
    virtual void pausieren(double sekunden) = 0;
    // Ends a wait for data that runs now (a handler it served asked so).
    virtual void wecken() {}

    // Modem lines: DSR (or the key line standing in for it), RTS. A device
    // without them reads false and ignores RTS.
    virtual bool dsr() const { return false; }
    virtual void setRts(bool) {}

signals:
    // Bytes arrived.
    void datenDa();
};

} // namespace lunqar
