#pragma once
// Hooks the instrument links into the main window: the port searches of the
// first activation and the info box of the menu "M_Info".
#include <QString>

class QWidget;

namespace lunqar {
class PortSuche;
namespace ui {
class MainWindow;

// The one call in the program's start: binds the first activation and M_Info.
void wireInstruments(MainWindow& fenster);

// The first activation's instrument work: the receiver search, then power
// control when "LaserPowerControl" is on (computing LaserFaktor), then the
// distance meter when "DistoON" is on, each behind its progress window. A
// device not found asks OK or Cancel; false means Cancel (end the program).
// Each progress window is shown and painted once before its search runs;
// bisMalen: the longest wait for that paint, in seconds.
bool instrumenteSuchen(QWidget* owner, PortSuche& suche, double bisMalen = 0.5);

// The main window's serial controls used by the searches (alive for the run).
PortSuche& hauptPortSuche();

// Blinks a link LED: light grey becomes the colour, anything else light grey.
void LedBlinken(QWidget* led, quint32 farbe);

} // namespace ui
} // namespace lunqar
