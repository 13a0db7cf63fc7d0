#pragma once
// Distance meter protocol: one-letter commands with CR LF, plain-text replies
// (acknowledgement "?", distance "31..", or an error number). Every
// transaction closes and reopens the port first.
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"

namespace lunqar {

int DistoOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id,
                 DistoAntwort& r);
void DistoSchliessen(SerialPortControl& port);
// Online: -1 when an acknowledgement or a complete distance arrived within the
// time-out, 0 otherwise (also when the port cannot be reopened). Offline: beeps
// and returns -1 without touching the port.
int DistoBefehl(SerialPortControl& port, const QString& befehl, double timeout, DistoAntwort& r, int online);

// One reading pass (exposed for the tests).
int DistoLese(SerialPortControl& port, DistoAntwort& r);

} // namespace lunqar
