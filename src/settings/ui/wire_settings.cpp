#include "settings/ui/wire_settings.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_t.h"
#include "remote/ui/form_tcp_komm.h"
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
// tabs) and of the device dialog (hardware tab) as they show the settings in
// use, and end.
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
            QTimer::singleShot(400, h, [h, ordner] {
                h->grab().save(ordner + QStringLiteral("/settings-devices.png"));
                QApplication::exit(0);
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
    fenster.setzeBefehl({QStringLiteral("M_File_G")}, [&fenster] {
        app().AktMessArt = MessArt::Geradheit;
        geradheitEinstellungenZeigen(&fenster);
    });
    fenster.setzeBefehl({QStringLiteral("M_File_H")}, [&fenster] { geraeteEinstellungenZeigen(&fenster); });
    fenster.setzeBefehl({QStringLiteral("M_File_T")}, [&fenster] {
        app().AktMessArt = MessArt::Tcp;
        tcpEinstellungenZeigen(&fenster);
    });
    FormTcpKomm::setEinrichtDialog(tcpEinstellungenZeigen);
}

} // namespace lunqar::ui
