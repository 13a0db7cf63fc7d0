#include "app/programm.h"

#include "core/ui/main_window.h"
#include "instruments/ui/wire_instruments.h"
#include "parallelism/ui/wire_parallelism.h"
#include "position/ui/wire_live.h"
#include "position/ui/form_position.h"
#include "position/ui/wire_umgebung.h"
#include "printing/ui/wire_printing.h"
#include "remote/ui/wire_remote.h"
#include "settings/ui/wire_settings.h"
#include "statistics/ui/wire_statistics.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/wire_straightness.h"

namespace lunqar::ui {

void alleSchichtenAnhaengen(MainWindow& fenster)
{
    // Each layer's ui library offers one function that attaches its windows,
    // loaders and settings dialogs to the main window's command table
    // (fenster.tabelle()) and, for the instrument links, the port searches of
    // the first activation (fenster.setErstAktivierung).
    wireInstruments(fenster);
    wireStraightness(fenster);
    wireStraightnessFiles(fenster);
    wireParallelism(fenster);
    wireStatistics(fenster);
    wireSettings(fenster);
    wireRemote(fenster);
    wirePosition(fenster);
    wireLiveDisplay(fenster);
    wireUmgebungsAnalyse(fenster);
    druckDialogeAnmelden();
}

} // namespace lunqar::ui
