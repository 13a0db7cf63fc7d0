#include "statistics/ui/wire_statistics.h"

#include "core/ui/main_window.h"
#include "printing/ui/form_druck_info.h"
#include "statistics/ui/form_gerad_statistik.h"

#include <QListWidget>

namespace lunqar::ui {

void statistikDruckenAnmelden()
{
    // The print dialog edits the set's own header, so it gets the window's
    // set itself; the protocol takes its snapshot when Print is pressed.
    FormGeradStatistik::setDrucken([](QWidget* eltern, const StatSatz&) {
        auto* f = qobject_cast<FormGeradStatistik*>(eltern);
        if (!f)
            return;
        QStringList dateien;
        for (int i = 0; i < f->liste()->count(); ++i)
            dateien << f->liste()->item(i)->text();
        druckeStatistik(f, f->dokument().satz(), dateien);
    });
}

void wireStatistics(MainWindow& fenster)
{
    // Modal in the work area; the window marks its own set header new.
    fenster.tabelle().fensterAnhaengen(FensterZeile::Statistik, [] { return new FormGeradStatistik; });
    statistikDruckenAnmelden();
}

} // namespace lunqar::ui
