#pragma once
// What the three protocol modules share when they count an error or open the
// port of a channel record (receiver, distance meter, power control).
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"
#include "instruments/werte.h"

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

} // namespace lunqar::instr
