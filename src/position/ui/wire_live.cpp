#include "position/ui/wire_live.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "position/ui/form_xyz_num.h"

#include <QApplication>

namespace lunqar::ui {

void wireLiveDisplay(MainWindow& fenster)
{
    fenster.setzeBefehl({QStringLiteral("3D_NUM")}, [&fenster] {
        // The position window and the live display share the position
        // records: while either is open, the command brings it forward.
        if (MessFenster* offen = MessFenster::offen<MessFenster>(MessArt::Position)) {
            offen->nachVorn();
            return;
        }
        app().AktMessArt = MessArt::Position;
        app().records.PosKopf.DateiStand.DateiStatus = 0;
        // The hourglass stays until the window's set-up has run.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        MessFenster::imHauptfensterZeigen(fenster, new FormXyzNum);
    });
}

} // namespace lunqar::ui
