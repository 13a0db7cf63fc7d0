#pragma once
// Hooks the parallelism and squareness window into the main window: the
// new-measurement commands (F3, F5 and their toolbar keys) and the "*.P" and
// "*.R" rows of the open commands.
#include <QString>

namespace lunqar::ui {
class MainWindow;
class FormParallel;

void wireParallelism(MainWindow& fenster);

// A new measurement of the kind (2 parallelism, 3 squareness): DateiStatus 0,
// AktMessArt, the window shown top-level, maximised and modal. An open
// straightness window lends its ports meanwhile.
FormParallel* parallelOeffnen(MainWindow& fenster, int art);

// Loads "*.P" or "*.R" with the kind of its letter and shows the window on
// it. A failed load keeps the previous measurement and path. True when loaded.
bool parallelDateiOeffnen(MainWindow& fenster, const QString& pfad);

} // namespace lunqar::ui
