// The layers as the module the program loads once its main window is shown
// (main.cpp): every window, instrument link, protocol and the remote control,
// with the Qt modules they need (printing, serial ports, network). The lowest
// layer and the main window stay in the program, which exports them to this
// module, so both share one set of records, one dictionary, one main window.
#include "app/programm.h"

#include "core/ui/main_window.h"

extern "C" __attribute__((visibility("default"))) bool lunqar_schichten_anhaengen(lunqar::ui::MainWindow& fenster)
{
    lunqar::ui::alleSchichtenAnhaengen(fenster);
    return true;
}
