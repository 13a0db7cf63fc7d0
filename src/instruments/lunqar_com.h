#pragma once
// Receiver protocol: five-character commands framed 0x17 .. check .. 0x1B,
// checked replies parsed into the receiver channel record. Truth values are
// -1 (true) and 0 (false) as everywhere in the instrument layer.
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"

#include <QString>

namespace lunqar {

// Baud-rate index 0, 1, else 2 -> "9600,N,8,1", "19200,N,8,1", "115200,N,8,1".
QString BaudSettings(int index);

void KommReset(MessAntwort& r);

int KameraOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id,
                  EmpfaengerAntwort& r);
void KameraSchliessen(SerialPortControl& port);
int KameraBefehl(SerialPortControl& port, const QString& befehl, double timeout, EmpfaengerAntwort& r,
                 int online);

// Check character of a text under the given mode (0: modulo 223, -1: modulo 95).
// Returns false when the 16-bit sum overflows.
bool KameraBCC(QByteArrayView text, qint16 modus, char& bcc);
// The whole command frame as it goes on the wire.
QByteArray KameraRahmen(const QString& befehl, qint16 modus);

// One reading pass over whatever the port holds (exposed for the tests).
int KameraLese(SerialPortControl& port, EmpfaengerAntwort& r);
// The reading pass without the port: takes the last complete frame out of the
// record's buffer and parses it. -1 for a checked, complete reply of a known
// type; 0 when none is there yet, for an unknown type, and for a damaged
// frame (wrong check character, cut short, a value field that is no number),
// which is counted in AnzBCC and leaves every reply field as it was.
int KameraPufferLesen(EmpfaengerAntwort& r);

// A simulated raw value, 249000..251000.
double KameraSimWert();

} // namespace lunqar
