#include "settings/ui/wire_settings.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_t.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "position/ui/form_position.h"
#include "straightness/ui/form_geradheit.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

namespace lunqar::ui {

void geradheitEinstellungenZeigen(QWidget* eltern)
{
    FormOptionsG dialog(eltern);
    dialog.exec();
}

void parallelEinstellungenZeigen(QWidget* eltern)
{
    FormOptionsP dialog(eltern);
    dialog.exec();
}

void positionEinstellungenZeigen(QWidget* eltern)
{
    FormOptionsO dialog(eltern);
    dialog.exec();
}

void geraeteEinstellungenZeigen(QWidget* eltern)
{
    FormOptionsH dialog(eltern);
    dialog.exec();
}

void tcpEinstellungenZeigen(QWidget* eltern)
{
    FormOptionsT dialog(eltern);
    dialog.exec();
}

namespace {

// LUNQAR_SCREENSHOT_SETTINGS=<folder>: once the main window is ready, save
// pictures of the straightness dialog (measuring-object and multi-segment
// tabs), of the device dialog (hardware tab), of the squareness dialog
// (pentaprism and measuring-object tabs) and of the position dialog
// (instrument and distance-meter tabs) as they show the settings in use, and
// end.
void bilderAufnehmen(MainWindow& fenster, const QString& ordner)
{
    QDir().mkpath(ordner);
    auto* g = new FormOptionsG(&fenster);
    g->show();
    QTimer::singleShot(400, g, [g, &fenster, ordner] {
        g->tabs()->setCurrentIndex(0);
        g->grab().save(ordner + QStringLiteral("/settings-straightness.png"));
        g->tabs()->setCurrentIndex(4);
        QTimer::singleShot(200, g, [g, &fenster, ordner] {
            g->grab().save(ordner + QStringLiteral("/settings-multisegment.png"));
            g->deleteLater();
            auto* h = new FormOptionsH(&fenster);
            h->show();
            h->tabs()->setCurrentIndex(1);
            QTimer::singleShot(400, h, [h, &fenster, ordner] {
                h->grab().save(ordner + QStringLiteral("/settings-devices.png"));
                h->deleteLater();
                app().AktMessArt = MessArt::Rechtwinkligkeit;
                auto* p = new FormOptionsP(&fenster);
                p->show();
                p->tabs()->setCurrentIndex(p->tabs()->indexOf(p->seite(QStringLiteral("TabPenta"))));
                QTimer::singleShot(400, p, [p, ordner] {
                    p->grab().save(ordner + QStringLiteral("/settings-squareness.png"));
                    p->tabs()->setCurrentIndex(p->tabs()->indexOf(p->seite(QStringLiteral("TabMessobjekt"))));
                    QTimer::singleShot(200, p, [p, ordner] {
                        p->grab().save(ordner + QStringLiteral("/settings-squareness-lines.png"));
                        auto* o = new FormOptionsO(p->parentWidget());
                        p->deleteLater();
                        o->show();
                        QTimer::singleShot(1400, o, [o, ordner] {
                            o->grab().save(ordner + QStringLiteral("/settings-position.png"));
                            o->tabs()->setCurrentIndex(o->tabs()->indexOf(o->seite(QStringLiteral("TabDisto"))));
                            QTimer::singleShot(200, o, [o, ordner] {
                                o->grab().save(ordner + QStringLiteral("/settings-position-disto.png"));
                                QApplication::exit(0);
                            });
                        });
                    });
                });
            });
        });
    });
}

} // namespace

void wireSettings(MainWindow& fenster)
{
    FormGeradheit::einstellungsDialog() = geradheitEinstellungenZeigen;
    if (const QString ordner = qEnvironmentVariable("LUNQAR_SCREENSHOT_SETTINGS"); !ordner.isEmpty())
        QObject::connect(&fenster, &MainWindow::bereit, &fenster, [&fenster, ordner] { bilderAufnehmen(fenster, ordner); });
    // The settings menu: rows of the main window's command table, which sets
    // AktMessArt of the row first (M_File_H leaves it) and refuses M_File_G
    // while an open straightness measurement is being measured.
    Befehlstabelle& t = fenster.tabelle();
    t.einstellungAnhaengen(EinstellZeile::G, geradheitEinstellungenZeigen);
    t.einstellungAnhaengen(EinstellZeile::P, parallelEinstellungenZeigen);
    t.einstellungAnhaengen(EinstellZeile::R, parallelEinstellungenZeigen);
    t.einstellungAnhaengen(EinstellZeile::O, positionEinstellungenZeigen);
    t.einstellungAnhaengen(EinstellZeile::H, geraeteEinstellungenZeigen);
    t.einstellungAnhaengen(EinstellZeile::T, tcpEinstellungenZeigen);
    // The settings command M_EinrichtInfo of the parallelism, position,
    // live-display and remote-control windows; the position dialog releases
    // the position window's "OFFSET" after it has cleared the open series.
    MessFenster::einstellungsDialog(MessArt::Tcp) = tcpEinstellungenZeigen;
    MessFenster::einstellungsDialog(MessArt::Parallelitaet) = parallelEinstellungenZeigen;
    MessFenster::einstellungsDialog(MessArt::Rechtwinkligkeit) = parallelEinstellungenZeigen;
    MessFenster::einstellungsDialog(MessArt::Position) = positionEinstellungenZeigen;
    FormOptionsO::offsetLoesen() = [] {
        if (FormPosition* f = FormPosition::offen())
            f->knopf(QStringLiteral("OFFSET"))->setChecked(false);
    };
}

} // namespace lunqar::ui
