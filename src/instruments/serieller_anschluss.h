#pragma once
// The system's serial device behind a port number, over QSerialPort: the
// port map, a lock file left over by a program that ended without closing,
// the key line (DSR, or the map's key-line file) and RTS.
#include "instruments/anschluss.h"

#include <memory>

class QSerialPort;

namespace lunqar {

class SeriellerAnschluss : public Anschluss {
    Q_OBJECT
public:
    SeriellerAnschluss();
    ~SeriellerAnschluss() override;

    int oeffnen(int port, const PortEinstellungen& e) override;
    void schliessen() override;
    bool istOffen() const override;
    QString pfad() const override { return m_pfad; }
    quint64 kennung() const override { return 0; }

    QByteArray lesen() override;
    QByteArray abholen() override;
    int anzahl() const override;
    bool schreiben(const QByteArray& daten) override;
    int fehlerAbholen() override;

    double jetzt() const override;
    void aufDatenWarten(double sekunden) override;
    void pausieren(double sekunden) override;
    void wecken() override { m_geweckt = true; }

    bool dsr() const override;
    void setRts(bool an) override;

private:
    bool m_geweckt = false; // a wait for data is to end now
    bool hatModemLeitungen() const;
    void fehlerNotieren(int nr);

    std::unique_ptr<QSerialPort> m_serial;
    QString m_pfad;
    QString m_tasteLeitung;
    int m_fehler = 0;
};

} // namespace lunqar
