#pragma once
// The program's start without its layers: message service, main window, the
// dictionary and settings check, the switches of tests and benchmarks, the
// event loop. It links only the lowest layer, so the program itself can start
// with the main window alone and take its layers from the module beside it
// (liblunqar_schichten.so) once the window is on screen; the picture tool of
// the documentation links the layers and attaches them at once.
#include <functional>

class QApplication;

namespace lunqar::ui {

class MainWindow;

struct SchichtenAnschluss {
    // Attaches every layer's windows, loaders and settings dialogs and the
    // port searches of the first activation; false when they could not be
    // had (the reason has been shown), and the program ends with status 2.
    std::function<bool(MainWindow&)> anhaengen;
    // At the first activation, before its searches (the program), or before
    // the settings check (the picture tool, which opens windows early).
    bool nachDemZeigen = false;
};

// vorDemZeigen (if given) gets the ready-to-show main window, after the
// settings check and before it is shown.
int programmStarten(QApplication& anwendung, const SchichtenAnschluss& schichten,
                    const std::function<void(MainWindow&)>& vorDemZeigen = {});

} // namespace lunqar::ui
