// The main window's commands of the position measurement: M_Position (F6,
// the toolbar key "Position") and the "O" row of the main window's open
// command, both rows of its command table.
#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "position/ui/datei_befehle.h"
#include "position/ui/form_position.h"

namespace lunqar::ui {

namespace {

// The rows are attached once, also when a caller opens before the wiring.
Befehlstabelle& tabelle(MainWindow& fenster)
{
    if (!fenster.tabelle().angehaengt(FensterZeile::Position))
        wirePosition(fenster);
    return fenster.tabelle();
}

} // namespace

FormPosition* positionOeffnen(MainWindow& fenster)
{
    if (FormPosition* offen = FormPosition::offen()) {
        offen->nachVorn();
        return offen;
    }
    return qobject_cast<FormPosition*>(tabelle(fenster).neueMessung(FensterZeile::Position));
}

void positionDateiOeffnen(MainWindow& fenster, const QString& pfad)
{
    // The open window shows the file itself, after its own question.
    if (FormPosition* offen = FormPosition::offen()) {
        offen->nachVorn();
        offen->dateiBefehle().oeffnen(pfad);
        return;
    }
    tabelle(fenster).dateiOeffnen(pfad);
}

void wirePosition(MainWindow& fenster)
{
    // A modal row of the main window's table: it marks PosKopf new or loaded,
    // sets AktMessArt 1, blocks the main window while the window is open and
    // lets an open straightness window lend its ports.
    Befehlstabelle& t = fenster.tabelle();
    t.fensterAnhaengen(FensterZeile::Position, [] { return new FormPosition; });
    t.laderAnhaengen(QLatin1Char('O'), [](QString& pfad, int) { return o_DateiOeffnenFuerFenster(pfad); });
}

} // namespace lunqar::ui
