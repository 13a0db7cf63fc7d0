#pragma once
// Hooks the parallelism and squareness window into the main window: the
// new-measurement commands (F3, F5 and their toolbar keys) and the "*.P" and
// "*.R" rows of the open commands.
#include <QString>

namespace lunqar::ui {
class MainWindow;
class FormParallel;

void wireParallelism(MainWindow& fenster);

// A new measurement of the kind (2 parallelism, 3 squareness) through the
// main window's command table: DateiStatus 0, AktMessArt, the window shown
// maximised in the work area, the main window blocked while it is open. An
// open straightness window lends its ports meanwhile. nullptr when refused.
FormParallel* parallelOeffnen(MainWindow& fenster, int art);

// The table's open command for a chosen "*.P" or "*.R": loaded with the kind
// of its letter and shown. A failed load keeps the previous measurement and
// path. True when loaded.
bool parallelDateiOeffnen(MainWindow& fenster, const QString& pfad);

} // namespace lunqar::ui
