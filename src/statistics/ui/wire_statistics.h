#pragma once
// Binds the statistics window to the main window's toolbar key
// "GeradheitStatistik".
namespace lunqar::ui {

class MainWindow;

void wireStatistics(MainWindow& fenster);

} // namespace lunqar::ui
