#pragma once
// Hooks the settings dialogs into the main window's settings menu: the
// straightness settings (M_File_G, which makes straightness the current kind),
// the parallelism and squareness settings (M_File_P, M_File_R, which make
// their kind current), the position settings (M_File_O, likewise), the device
// settings (M_File_H, which leaves the kind as it is) and the remote-control
// settings (M_File_T, also in the remote-control window).
class QWidget;

namespace lunqar::ui {
class MainWindow;

void wireSettings(MainWindow& fenster);

// Shows the straightness settings dialog modally and returns when it has
// closed (the straightness window's settings command calls this too).
void geradheitEinstellungenZeigen(QWidget* eltern);
// Shows the parallelism or squareness settings dialog (by AktMessArt)
// modally; the parallelism window's settings command calls this too.
void parallelEinstellungenZeigen(QWidget* eltern);
// Shows the position settings dialog modally (the position window and the
// live display call this too).
void positionEinstellungenZeigen(QWidget* eltern);
// Shows the device settings dialog modally.
void geraeteEinstellungenZeigen(QWidget* eltern);
// Shows the remote-control settings dialog modally (M_File_T, and the menu
// item M_EinrichtInfo of the remote-control window).
void tcpEinstellungenZeigen(QWidget* eltern);

} // namespace lunqar::ui
