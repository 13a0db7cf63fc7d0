#pragma once
// The program with its layers linked in, for the picture tool of the
// documentation (tests/screenshots), so that it shows the same main window
// with the same layers attached as the program, which loads them from its
// module (schichten_modul.cpp) once its window is on screen.
#include <functional>

class QApplication;

namespace lunqar::ui {

class MainWindow;

// Attaches every layer's windows, loaders and settings dialogs to the main
// window's command table and the port searches of its first activation.
void alleSchichtenAnhaengen(MainWindow& fenster);

// The program's start (app/start.h) with every layer attached before the
// settings check. vorDemZeigen (if given) gets the ready-to-show main window,
// after the settings check and before it is shown.
int programmLaufen(QApplication& anwendung, const std::function<void(MainWindow&)>& vorDemZeigen = {});

} // namespace lunqar::ui
