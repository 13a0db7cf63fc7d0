#include "statistics/ui/wire_statistics.h"

#include "core/ui/main_window.h"
#include "statistics/ui/form_gerad_statistik.h"

namespace lunqar::ui {

void wireStatistics(MainWindow& fenster)
{
    // Modal in the work area; the window marks its own set header new.
    fenster.tabelle().fensterAnhaengen(FensterZeile::Statistik, [] { return new FormGeradStatistik; });
}

} // namespace lunqar::ui
