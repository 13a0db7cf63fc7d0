#include "app/programm.h"

#include "core/message_service.h"
#include "core/ui/main_window.h"
#include "core/ui/widget_messages.h"
#include "core/ui/zeichenfaeden.h"

#include <QApplication>
#include <memory>

namespace lunqar::ui {

int programmLaufen(QApplication& anwendung, const std::function<void(MainWindow&)>& vorDemZeigen)
{
    QApplication::setApplicationName("lunqar");
    QApplication::setOrganizationName("Zorvek Systems AG");
    // While every descriptor is free: drawing never needs one later, also
    // when a flood of remote connections has taken the last.
    ZeichenfaedenVorhalten();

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
    // Shown means painted once: the first activation (the port searches and
    // the toolbar that follows them) is where the window closes, in the
    // event-loop turn after the show, as the start-up benchmark's minimal Qt
    // program closes.
    if (qEnvironmentVariableIsSet("LUNQAR_QUIT_WHEN_SHOWN"))
        fenster.setErstAktivierung([] { return false; });
    else if (qEnvironmentVariableIsSet("LUNQAR_QUIT_WHEN_READY"))
        QObject::connect(&fenster, &MainWindow::bereit, &fenster, [&fenster] { fenster.close(); });
    if (vorDemZeigen)
        vorDemZeigen(fenster);

    fenster.showMaximized();
    const int status = anwendung.exec();
    setMeldungen(nullptr);
    return status;
}

} // namespace lunqar::ui
