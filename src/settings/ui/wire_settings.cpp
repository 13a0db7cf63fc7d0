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

void wireSettings(MainWindow& fenster)
{
    FormGeradheit::einstellungsDialog() = geradheitEinstellungenZeigen;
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
