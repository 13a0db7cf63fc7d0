// lunqar: laser alignment measurement.
#include "core/message_service.h"
#include "core/ui/main_window.h"
#include "core/ui/widget_messages.h"
#include "instruments/ui/wire_instruments.h"
#include "parallelism/ui/wire_parallelism.h"
#include "position/ui/wire_live.h"
#include "printing/ui/wire_printing.h"
#include "position/ui/wire_umgebung.h"
#include "remote/ui/wire_remote.h"
#include "settings/ui/wire_settings.h"
#include "position/ui/form_position.h"
#include "core/dictionary.h"
#include "statistics/ui/wire_statistics.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/wire_straightness.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <memory>

using lunqar::ui::MainWindow;

int main(int argc, char** argv)
{
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName("lunqar");
    QApplication::setOrganizationName("Zorvek Systems AG");

    // Message boxes: on screen, or answered from LUNQAR_SCRIPT_ANSWERS and
    // printed to standard error when the program runs under test or benchmark.
    std::unique_ptr<lunqar::MessageService> meldungen;
    if (qEnvironmentVariableIsSet("LUNQAR_SCRIPT_ANSWERS"))
        meldungen = std::make_unique<lunqar::ui::KonsolenMeldungen>(
            qEnvironmentVariable("LUNQAR_SCRIPT_ANSWERS"));
    else
        meldungen = std::make_unique<lunqar::ui::WidgetMessages>();
    lunqar::setMeldungen(meldungen.get());

    MainWindow fenster;

    // ---- Layers attach their windows and start-up work here -----------------
    // Each layer's ui library offers one function that attaches its windows,
    // loaders and settings dialogs to the main window's command table
    // (fenster.tabelle()) and, for the instrument links, the port searches of
    // the first activation (fenster.setErstAktivierung).
    lunqar::ui::wireInstruments(fenster);
    lunqar::ui::wireStraightness(fenster);
    lunqar::ui::wireStraightnessFiles(fenster);
    lunqar::ui::wireParallelism(fenster);
    lunqar::ui::wireStatistics(fenster);
    lunqar::ui::wireSettings(fenster);
    lunqar::ui::wireRemote(fenster);
    lunqar::ui::wirePosition(fenster);
    lunqar::ui::wireLiveDisplay(fenster);
    lunqar::ui::wireUmgebungsAnalyse(fenster);
    lunqar::ui::druckDialogeAnmelden();
    // ---- end of layer wiring ------------------------------------------------

    if (const int status = fenster.ladeSchritt(); status != 0) {
        lunqar::setMeldungen(nullptr);
        return status;
    }

    // LUNQAR_SCREENSHOT=<file.png>: save a picture of the ready main window and
    // end. LUNQAR_QUIT_WHEN_READY=1: end as soon as the main window is ready,
    // after the first activation's work. LUNQAR_QUIT_WHEN_SHOWN=1: end as soon
    // as the main window is shown, leaving out the first activation's work
    // (start-up benchmark, tests of the settings check).
    const QString bild = qEnvironmentVariable("LUNQAR_SCREENSHOT");
    const bool nurAnzeigen = qEnvironmentVariableIsSet("LUNQAR_QUIT_WHEN_SHOWN");
    const bool sofortEnde = nurAnzeigen || qEnvironmentVariableIsSet("LUNQAR_QUIT_WHEN_READY");
    if (nurAnzeigen)
        fenster.setErstAktivierung({});
    if (!bild.isEmpty() || sofortEnde) {
        QObject::connect(&fenster, &MainWindow::bereit, &fenster, [&fenster, bild] {
            if (bild.isEmpty()) {
                fenster.close();
                return;
            }
            // Let the toolbar lay itself out and paint before the picture.
            QTimer::singleShot(300, &fenster, [&fenster, bild] {
                QDir().mkpath(QFileInfo(bild).absolutePath());
                fenster.grab().save(bild);
                fenster.close();
            });
        });
    }

    fenster.showMaximized();
    const int status = anwendung.exec();
    lunqar::setMeldungen(nullptr);
    return status;
}
