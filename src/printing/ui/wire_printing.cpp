#include "printing/ui/wire_printing.h"

#include "core/app_state.h"
#include "core/ui/messfenster.h"
#include "printing/ui/form_druck_info.h"
#include "statistics/ui/form_gerad_statistik.h"

#include <QListWidget>

namespace lunqar::ui {

void druckDialogeAnmelden()
{
    MessFenster::druckDialog(MessArt::Geradheit) = druckeGeradheit;
    MessFenster::druckDialog(MessArt::Position) = druckePosition;
    for (const int art : {MessArt::Parallelitaet, MessArt::Rechtwinkligkeit})
        MessFenster::druckDialog(art) = [art](QWidget* eltern, const QString& dateiTitel) {
            druckeParallel(eltern, art, dateiTitel);
        };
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

} // namespace lunqar::ui
