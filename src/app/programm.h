#pragma once
// The program's start, built once for the program and for the picture tool of
// the documentation (tests/screenshots), so that both show the same main
// window with the same layers attached.
#include <functional>

class QApplication;

namespace lunqar::ui {

class MainWindow;

// Attaches every layer's windows, loaders and settings dialogs to the main
// window's command table and the port searches of its first activation.
void alleSchichtenAnhaengen(MainWindow& fenster);

// Message service, main window with every layer attached, the settings check
// of the start, the switches of tests and benchmarks, then the event loop.
// vorDemZeigen (if given) gets the ready-to-show main window, after the
// settings check and before it is shown; its return is the program's status.
int programmLaufen(QApplication& anwendung, const std::function<void(MainWindow&)>& vorDemZeigen = {});

} // namespace lunqar::ui
