#include "remote/ui/wire_remote.h"

#include "core/ui/main_window.h"
#include "remote/ui/form_tcp_komm.h"

namespace lunqar::ui {

void wireRemote(MainWindow& fenster)
{
    // "StartTCP": a modal row of the main window's table (AktMessArt 4, no
    // header reset: the window starts its own position document). An open
    // straightness window lends its receiver port meanwhile.
    fenster.tabelle().fensterAnhaengen(FensterZeile::Tcp, [] { return new FormTcpKomm; });
}

} // namespace lunqar::ui
