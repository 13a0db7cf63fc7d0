#include "position/ui/wire_live.h"

#include "core/ui/main_window.h"
#include "position/ui/form_xyz_num.h"

namespace lunqar::ui {

void wireLiveDisplay(MainWindow& fenster)
{
    // "3D_NUM": a modal row of the main window's table. The table marks the
    // position header new and sets AktMessArt 1; the live display and the
    // position window share the position records, and neither can be opened
    // while the other blocks the main window.
    fenster.tabelle().fensterAnhaengen(FensterZeile::Num3D, [] { return new FormXyzNum; });
}

} // namespace lunqar::ui
