#pragma once
// Hooks the straightness window into the main window: the new-measurement
// command (menu M_Geradheit, F2, and the toolbar key "Geradheit").
class QWidget;

namespace lunqar::ui {
class MainWindow;
class FormGeradheit;

// The one call in the program's start.
void wireStraightness(MainWindow& fenster);

// A new straightness measurement: DateiStatus of GerKopf 0, AktMessArt 0, and
// the window shown (modeless, maximised in the main window's work area). A
// window already open is brought to the front. Returns the window.
FormGeradheit* geradheitOeffnen(MainWindow& fenster);

} // namespace lunqar::ui
