#pragma once
// The remote-control settings (receiver port and line, measuring time and
// mounting, the TCP port and address, the texts of a new position
// measurement) as the remote-control settings dialog shows and stores them.
#include "settings/einstellungs_werte.h"

#include <vector>

namespace lunqar {

namespace TFeld {
constexpr int Firma = 0, Bezeichnung = 2, Pfad = 3, Bediener = 4, Kommentar = 5;
constexpr int PortNr = 6, TcpPort = 7, TcpAdresse = 8;
} // namespace TFeld

namespace TName {
using namespace DialogName;
} // namespace TName

// Rows in the order they are written; the receiver port and its line only
// while the remote-control window is closed (its receiver is open then).
const std::vector<SpeicherZeile>& tSpeicherTabelle();

// Every field from the settings store with the dialog's defaults: receiver
// port "1" shown as a whole number, baud entry 1, measuring time 2, mounting
// 0, TCP port "9522" and address "127.0.0.1" as stored.
DialogWerte tLaden();

bool tHatPruefung(int feld);
// Receiver port 1..16 and TCP port 1..9999 (whole numbers, rewritten as
// such), and the address ("0.0.0.0" or one of this computer's). A rejected
// entry has shown its message and stays as typed.
bool tFeldPruefen(int feld, QString& text);

} // namespace lunqar
