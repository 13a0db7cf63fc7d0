#pragma once
// The program's start: message service, main window with every layer
// attached, the dictionary and settings check, the switches of tests and
// benchmarks, the event loop. The program and the picture tool of the
// documentation (tests/screenshots) run the same start, so the pictures show
// the program's own main window.
#include <functional>

class QApplication;

namespace lunqar::ui {

class MainWindow;

// Attaches every layer's windows, loaders and settings dialogs to the main
// window's command table and the port searches of its first activation.
void alleSchichtenAnhaengen(MainWindow& fenster);

// vorDemZeigen (if given) gets the ready-to-show main window, after the
// settings check and before it is shown.
int programmLaufen(QApplication& anwendung, const std::function<void(MainWindow&)>& vorDemZeigen = {});

} // namespace lunqar::ui
