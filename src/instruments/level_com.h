#pragma once
// Power-control protocol of the laser transmitter: commands framed
// 0xC1 .. two hex check digits .. 0x03, replies parsed by their two-letter code.
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"

namespace lunqar {

void LevelReset(LevelStatus& r);
int LevelOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id,
                 LevelStatus& r);
void LevelSchliessen(SerialPortControl& port);
// -1 when a good reply arrived (online) or always (offline), else 0.
int LevelBefehl(SerialPortControl& port, const QString& befehl, double timeout, LevelStatus& r, int online,
                int paramNr);

// Check digits of a text (two upper-case hex digits); false when the 16-bit sum overflows.
bool LevelCK(const QByteArray& text, QByteArray& ziffern);
QByteArray LevelRahmen(const QString& befehl);
// Parses a checked reply text into the record; -1 good, 0 not good. A reply
// without all the fields of its code, or with a value field that is no
// number, is damaged: counted in AnzCK as a wrong check is, nothing stored.
int LevelAntwort(const QByteArray& text, LevelStatus& r, int paramNr);
// One reply as read: checks its digits, then parses it (the reading pass
// without the port).
int LevelPruefen(const QByteArray& text, LevelStatus& r, int paramNr);

} // namespace lunqar
