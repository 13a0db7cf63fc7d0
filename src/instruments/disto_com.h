#pragma once
// Distance meter protocol: one-letter commands with CR LF, plain-text replies
// (acknowledgement "?", distance "31..", or an error number). Every
// transaction closes and reopens the port first.
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"

namespace lunqar {

// Opening waits until the meter has had its pause (distoPauseSchliessen)
// since its port was last closed; closing itself does not wait.
int DistoOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id,
                 DistoAntwort& r);
void DistoSchliessen(SerialPortControl& port);
// Online: -1 when an acknowledgement or a complete distance arrived within the
// time-out, 0 otherwise (also when the port cannot be reopened). A damaged
// reply (a distance line cut short or whose digits are no number, a line that
// is no reply of the meter) is counted in AnzBCC and the command is sent
// again, up to three times. Offline: beeps and returns -1 without touching
// the port.
int DistoBefehl(SerialPortControl& port, const QString& befehl, double timeout, DistoAntwort& r, int online);

// The reading pass without the port: the complete lines of the record's
// buffer, in order, until an acknowledgement or a distance (-1) or none left (0).
int DistoPufferLesen(DistoAntwort& r);

// Ends whatever another program or probe left on the meter's line with a line
// end of its own, so that the next command starts a line. The meter takes
// the rest as one line it does not know and answers it, at most, with an
// error reply.
void DistoZeileBeenden(SerialPortControl& port);

} // namespace lunqar
