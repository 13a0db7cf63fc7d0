#pragma once
// The device settings (receiver, transmitter power control, distance meter,
// general texts) as the device settings dialog shows and stores them.
#include "settings/einstellungs_werte.h"
#include "settings/pruefregeln.h"

#include <functional>

namespace lunqar {

namespace HName {
using namespace DialogName;
inline constexpr const char* V3Bps = "cmbV3Bps";         // one entry, code 2
inline constexpr const char* V3 = "ChkV3";
} // namespace HName

// Baud index of the one entry of the distance meter's and of the
// transmitter's list ("9600,N,8,1" and "115200,N,8,1").
inline constexpr int HDistoBaudIndex = 0;
inline constexpr int HLevelBaudIndex = 2;

// Rows in the order they are written; the instrument rows only while no
// position measurement is open.
const std::vector<SpeicherZeile>& hSpeicherTabelle();

// Every field from the settings store with the dialog's defaults. Ports,
// interval and intensity are shown as whole numbers; an untouched box writes
// back exactly the stored text (a port "99" of a transmitter not found stays
// "99").
DialogWerte hLaden();

enum class HAnwendung { Unveraendert, OhneFrage, Ja, Nein };
// Applies the measuring time (filter code) and the mounting to the open
// position measurement of the shared records: a change clears its series, at
// once when it is empty, else after the user's Yes (offsetLoesen runs then);
// after No the series goes on with the code and mounting it began with. A
// header filter that is not a digit counts as changed.
// punkteLoeschen false (remote control): the header takes the new code
// without its series being cleared.
HAnwendung hPositionAnwenden(int filter, int montage, const std::function<void()>& offsetLoesen,
                             bool punkteLoeschen = true);

} // namespace lunqar
