/*
 * Attaches the straightness window's factory to the main window's command table, and opens
 * straightness measurements through that table, attaching the factory first if needed.
 */
#include "straightness/ui/wire_straightness.h"

#include "core/ui/main_window.h"
#include "straightness/ui/form_geradheit.h"

namespace lunqar::ui {

FormGeradheit* geradheitOeffnen(MainWindow& fenster)
{
    if (!fenster.tabelle().angehaengt(FensterZeile::Geradheit))
        wireStraightness(fenster);
    // qobject_cast yields null when the table returns no FormGeradheit.
    return qobject_cast<FormGeradheit*>(fenster.tabelle().neueMessung(FensterZeile::Geradheit));
}

void wireStraightness(MainWindow& fenster)
{
    fenster.tabelle().fensterAnhaengen(FensterZeile::Geradheit, [&fenster] {
        return new FormGeradheit;
    });
}

} // namespace lunqar::ui
