#pragma once
// Attaches the live three-axis display to the main window's "3D_NUM" row.
namespace lunqar::ui {
class MainWindow;
void wireLiveDisplay(MainWindow& fenster);
} // namespace lunqar::ui
