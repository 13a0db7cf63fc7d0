#pragma once
// Binds the statistics window to the main window's toolbar key
// "GeradheitStatistik". Its print command is attached by the printing layer
// (printing/ui/wire_printing.h).
namespace lunqar::ui {

class MainWindow;

void wireStatistics(MainWindow& fenster);

} // namespace lunqar::ui
