#include "straightness/ui/wire_straightness.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "straightness/ui/form_geradheit.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace lunqar::ui {

FormGeradheit* geradheitOeffnen(MainWindow& fenster)
{
    if (FormGeradheit* offen = FormGeradheit::offen()) {
        if (auto* rahmen = qobject_cast<QMdiSubWindow*>(offen->parentWidget()))
            fenster.mdiArea()->setActiveSubWindow(rahmen);
        offen->activateWindow();
        return offen;
    }
    app().records.GerKopf.DateiStand.DateiStatus = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    app().AktMessArt = MessArt::Geradheit;
    auto* form = new FormGeradheit;
    QMdiSubWindow* rahmen = fenster.mdiArea()->addSubWindow(form);
    rahmen->setAttribute(Qt::WA_DeleteOnClose);
    rahmen->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    rahmen->showMaximized();
    // The window sets the pointer back at the end of its set-up; a modeless
    // window returns from showing at once.
    QApplication::restoreOverrideCursor();
    return form;
}

void wireStraightness(MainWindow& fenster)
{
    fenster.setzeBefehl({QStringLiteral("M_Geradheit"), QStringLiteral("Geradheit")},
                        [&fenster] { geradheitOeffnen(fenster); });
}

} // namespace lunqar::ui
