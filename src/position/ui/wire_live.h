#pragma once
// Binds the main window's "3D_NUM" command to the live three-axis display.
namespace lunqar::ui {
class MainWindow;
void wireLiveDisplay(MainWindow& fenster);
} // namespace lunqar::ui
