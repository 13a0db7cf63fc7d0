#pragma once
// Attaches the remote-control window to the main window's "StartTCP" row.
namespace lunqar::ui {
class MainWindow;
void wireRemote(MainWindow& fenster);
} // namespace lunqar::ui
