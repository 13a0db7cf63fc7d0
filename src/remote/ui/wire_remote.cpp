#include "remote/ui/wire_remote.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "remote/ui/form_tcp_komm.h"

namespace lunqar::ui {

void wireRemote(MainWindow& fenster)
{
    fenster.setzeBefehl({QStringLiteral("StartTCP")}, [&fenster] {
        if (FormTcpKomm* offen = FormTcpKomm::offen()) {
            offen->nachVorn();
            return;
        }
        app().AktMessArt = MessArt::Tcp;
        MessFenster::imHauptfensterZeigen(fenster, new FormTcpKomm);
    });
}

} // namespace lunqar::ui
