#include "statistics/ui/wire_statistics.h"

#include "core/ui/main_window.h"
#include "statistics/ui/form_gerad_statistik.h"

namespace lunqar::ui {

void wireStatistics(MainWindow& fenster)
{
    fenster.setzeBefehl({QStringLiteral("GeradheitStatistik")}, [&fenster] { statistikOeffnen(&fenster); });
}

} // namespace lunqar::ui
