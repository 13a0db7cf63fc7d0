#include "app/programm.h"

#include "core/message_service.h"
#include "core/ui/main_window.h"
#include "core/ui/widget_messages.h"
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

#include <QApplication>
#include <memory>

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

int programmLaufen(QApplication& anwendung, const std::function<void(MainWindow&)>& vorDemZeigen)
{
    QApplication::setApplicationName("lunqar");
    QApplication::setOrganizationName("Zorvek Systems AG");

    // Message boxes: on screen, or answered from LUNQAR_SCRIPT_ANSWERS and
    // printed to standard error when the program runs under test or benchmark.
    std::unique_ptr<MessageService> meldungen;
    if (qEnvironmentVariableIsSet("LUNQAR_SCRIPT_ANSWERS"))
        meldungen = std::make_unique<KonsolenMeldungen>(qEnvironmentVariable("LUNQAR_SCRIPT_ANSWERS"));
    else
        meldungen = std::make_unique<WidgetMessages>();
    setMeldungen(meldungen.get());

    MainWindow fenster;
    alleSchichtenAnhaengen(fenster);

    if (const int status = fenster.ladeSchritt(); status != 0) {
        setMeldungen(nullptr);
        return status;
    }

    // LUNQAR_QUIT_WHEN_READY=1: end as soon as the main window is ready,
    // after the first activation's work. LUNQAR_QUIT_WHEN_SHOWN=1: end as soon
    // as the main window is shown, leaving out the first activation's work
    // (start-up benchmark, tests of the settings check).
    const bool nurAnzeigen = qEnvironmentVariableIsSet("LUNQAR_QUIT_WHEN_SHOWN");
    if (nurAnzeigen)
        fenster.setErstAktivierung({});
    if (nurAnzeigen || qEnvironmentVariableIsSet("LUNQAR_QUIT_WHEN_READY"))
        QObject::connect(&fenster, &MainWindow::bereit, &fenster, [&fenster] { fenster.close(); });
    if (vorDemZeigen)
        vorDemZeigen(fenster);

    fenster.showMaximized();
    const int status = anwendung.exec();
    setMeldungen(nullptr);
    return status;
}

} // namespace lunqar::ui
