// lunqar: laser alignment measurement.
//
// The program starts with the main window alone and loads its layers from
// the module beside it (liblunqar_schichten.so) at the window's first
// activation, before the port searches: the window is on screen without
// waiting for the printing, serial-port and network libraries.
#include "app/start.h"

#include "core/message_service.h"
#include "core/ui/main_window.h"

#include <QApplication>
#include <QFile>
#include <dlfcn.h>

namespace {

bool schichtenLaden(lunqar::ui::MainWindow& fenster)
{
    // Only from the program's own folder, never from a search path.
    const QString pfad = QCoreApplication::applicationDirPath() + QStringLiteral("/liblunqar_schichten.so");
    using Anhaengen = bool (*)(lunqar::ui::MainWindow&);
    Anhaengen anhaengen = nullptr;
    QString grund;
    // Functions bound on first call, as the linker would have bound them in a
    // program linked whole: binding all at once doubles the load. That every
    // one can be bound is the tests' to show: they start the program with
    // LD_BIND_NOW, which binds them at this load and fails it otherwise.
    if (void* modul = dlopen(QFile::encodeName(pfad).constData(), RTLD_LAZY | RTLD_LOCAL)) {
        // Stays loaded until the end: its windows and hooks live as long as the program.
        anhaengen = reinterpret_cast<Anhaengen>(dlsym(modul, "lunqar_schichten_anhaengen"));
        if (!anhaengen)
            grund = QString::fromLocal8Bit(dlerror());
    } else {
        grund = QString::fromLocal8Bit(dlerror());
    }
    if (anhaengen && anhaengen(fenster))
        return true;
    lunqar::meldungen().msgBox(QStringLiteral("The program's windows could not be loaded from %1.\r\n%2").arg(pfad, grund),
                               lunqar::MsgStil::OkOnly | lunqar::MsgStil::Critical, QString());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication anwendung(argc, argv);
    return lunqar::ui::programmStarten(anwendung, {schichtenLaden, true});
}
