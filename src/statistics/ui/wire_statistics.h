#pragma once
// Binds the statistics window to the main window's toolbar key
// "GeradheitStatistik" and to the protocol printing.
namespace lunqar::ui {

class MainWindow;

void wireStatistics(MainWindow& fenster);

// Gives the statistics window its print command: the statistics print dialog
// on the window's set (done by wireStatistics).
void statistikDruckenAnmelden();

} // namespace lunqar::ui
