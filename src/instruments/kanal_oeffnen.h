#pragma once
// What the three protocol modules share when they count an error or open the
// port of a channel record (receiver, distance meter, power control).
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"
#include "instruments/werte.h"

#include <QElapsedTimer>
#include <QString>

namespace lunqar::instr {

// The first error number of a run is kept for the message; every error counts.
template <typename Kanal>
void fehlerZaehlen(Kanal& r, int nr)
{
    if (r.AnzCOM == 0)
        r.ErsterFehler = nr;
    ++r.AnzCOM;
}

// Notes how much input waits (ICA, and its largest count ICM).
template <typename Kanal>
void eingangZaehlen(SerialPortControl& port, Kanal& r)
{
    r.ICA = port.eingangsAnzahl();
    if (r.ICA > r.ICM)
        r.ICM = r.ICA;
}

// Takes what arrived into the channel's buffer; false with the error counted
// when the port reported one (the bytes read with it are dropped).
template <typename Kanal>
bool eingangAnhaengen(SerialPortControl& port, Kanal& r)
{
    eingangZaehlen(port, r);
    const QByteArray neu = port.eingangLesen();
    if (const int f = port.fehlerAbholen()) {
        fehlerZaehlen(r, f);
        return false;
    }
    r.Puffer.append(neu);
    return true;
}

// Notes port, settings and ID in the channel and opens the (closed) port.
// -1 when open; 0 with the error counted when the ID is no whole number or the
// port cannot be opened.
template <typename Kanal>
int kanalOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id, Kanal& r)
{
    r.KanalPort = qint16(portNr);
    port.setPortNummer(portNr);
    r.KanalSettings = settings;
    port.setSettings(settings);
    const auto idZahl = alsZahl(id);
    const auto idGanz = idZahl ? rundenInt16(*idZahl) : std::nullopt;
    if (!idGanz) {
        fehlerZaehlen(r, idZahl ? Fehler::Ueberlauf : Fehler::Typ);
        return 0;
    }
    r.KanalID = qint16(*idGanz);
    port.setEmpfangsSchwelle(0);
    int fehler = 0;
    if (!port.oeffnen(&fehler)) {
        fehlerZaehlen(r, fehler);
        return 0;
    }
    port.setEmpfangsSchwelle(1);
    return -1;
}

// The read loop of a transaction: reading passes until a complete, checked
// reply (-1) or the time-out. At the time-out `abgelaufen()` counts why
// nothing usable came, and the last pass's result is returned. With
// `aufDaten` the loop sleeps in the event loop until data arrive; without it
// the reading pass paces itself.
template <typename Kanal, typename Lesen, typename Abgelaufen>
int antwortAbwarten(SerialPortControl& port, double timeout, Kanal& r, Lesen lesen, Abgelaufen abgelaufen,
                    bool aufDaten = true)
{
    r.Zustand = QStringLiteral("9");
    QElapsedTimer uhr;
    uhr.start();
    const qint64 grenze = qint64(timeout * instrumente().antwortFaktor * 1000.0);
    for (;;) {
        const int erg = lesen();
        if (erg == -1)
            return -1;
        const qint64 rest = grenze - uhr.elapsed();
        if (rest < 0) {
            abgelaufen();
            return erg;
        }
        if (aufDaten)
            port.aufDatenWarten(int(rest) + 1);
    }
}

} // namespace lunqar::instr
