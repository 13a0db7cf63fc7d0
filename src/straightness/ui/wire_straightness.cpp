#include "straightness/ui/wire_straightness.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace lunqar::ui {

FormGeradheit* geradheitOeffnen(MainWindow& fenster)
{
    if (!fenster.tabelle().angehaengt(FensterZeile::Geradheit))
        wireStraightness(fenster);
    return qobject_cast<FormGeradheit*>(fenster.tabelle().neueMessung(FensterZeile::Geradheit));
}

namespace {

// LUNQAR_SCREENSHOT_STRAIGHTNESS=<file.png>: once the main window is ready,
// open the straightness window, measure a line of points against whatever
// instruments are connected, save a picture of the main window and end.
void bildAufnehmen(MainWindow& fenster, const QString& bild)
{
    FormGeradheit::pausen().nachMP = 0.2;
    FormGeradheit* form = geradheitOeffnen(fenster);
    auto schritt = std::make_shared<std::function<void()>>();
    auto ende = [&fenster, bild] {
        QTimer::singleShot(500, &fenster, [&fenster, bild] {
            QDir().mkpath(QFileInfo(bild).absolutePath());
            fenster.grab().save(bild);
            QApplication::exit(0);
        });
    };
    QPointer<FormGeradheit> f(form);
    *schritt = [&fenster, f, schritt, ende] {
        if (!f)
            return;
        // An adaptive point runs on after the request letter is back to
        // "K" (its readings on their own tick): the next press would stop it.
        if (!f->eingerichtet() || f->tastenstatus() != QLatin1String("K")
            || !f->timer(QStringLiteral("tmrPolling"))->isActive()) {
            QTimer::singleShot(100, &fenster, *schritt);
            return;
        }
        const MessKopf_G& k = app().records.GerKopf;
        if (app().records.GerX.Werte[k.MPBlock.AnzMPs] != LeerWert) {
            // The line is measured: show the current MP in the middle.
            for (int i = k.MPBlock.AktMP; i > (k.MPBlock.AnzMPs + 1) / 2; --i)
                f->setAktuellerMP(-1);
            ende();
            return;
        }
        f->knopf(QStringLiteral("XYMP1"))->trigger();
        QTimer::singleShot(300, &fenster, *schritt);
    };
    QTimer::singleShot(500, &fenster, *schritt);
}

} // namespace

void wireStraightness(MainWindow& fenster)
{
    fenster.tabelle().fensterAnhaengen(FensterZeile::Geradheit, [&fenster] {
        return new FormGeradheit;
    });
    const QString bild = qEnvironmentVariable("LUNQAR_SCREENSHOT_STRAIGHTNESS");
    if (!bild.isEmpty())
        QObject::connect(&fenster, &MainWindow::bereit, &fenster, [&fenster, bild] { bildAufnehmen(fenster, bild); });
}

} // namespace lunqar::ui
