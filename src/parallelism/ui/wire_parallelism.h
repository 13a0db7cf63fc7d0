#pragma once
// Hooks the parallelism and squareness window into the main window: the
// new-measurement commands (F3, F5 and their toolbar keys) and the "*.P" and
// "*.R" rows of the open commands.
#include <QString>

namespace lunqar::ui {
class MainWindow;

void wireParallelism(MainWindow& fenster);

// The table's open command for a chosen "*.P" or "*.R": loaded with the kind
// of its letter and shown. A failed load keeps the previous measurement and
// path. True when loaded.
bool parallelDateiOeffnen(MainWindow& fenster, const QString& pfad);

} // namespace lunqar::ui
