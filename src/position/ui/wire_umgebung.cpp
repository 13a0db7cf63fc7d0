/*
 * Registers with the main window's command table a factory that creates the environment analysis
 * window for its Umgebung row.
 */
#include "position/ui/wire_umgebung.h"

#include "core/ui/befehlstabelle.h"
#include "core/ui/main_window.h"
#include "position/ui/form_umgebungs_analyse.h"

namespace lunqar::ui {

void wireUmgebungsAnalyse(MainWindow& fenster)
{
    fenster.tabelle().fensterAnhaengen(FensterZeile::Umgebung, [] { return new FormUmgebungsAnalyse; });
}

} // namespace lunqar::ui
