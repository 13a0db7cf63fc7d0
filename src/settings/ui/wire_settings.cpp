#include "settings/ui/wire_settings.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"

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

void wireSettings(MainWindow& fenster)
{
    fenster.setzeBefehl({QStringLiteral("M_File_G")}, [&fenster] {
        app().AktMessArt = MessArt::Geradheit;
        geradheitEinstellungenZeigen(&fenster);
    });
    fenster.setzeBefehl({QStringLiteral("M_File_H")}, [&fenster] { geraeteEinstellungenZeigen(&fenster); });
}

} // namespace lunqar::ui
