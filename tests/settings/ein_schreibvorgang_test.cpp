// A dialog's save is one write of the settings file, whatever it changed:
// every settings dialog, the info box, and apply pressed twice. Nothing
// changed writes nothing.
#include "einstellungs_fixture.h"

#include "core/app_state.h"
#include "core/settings_store.h"
#include "instruments/ui/info_box.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "settings/ui/form_options_t.h"

#include <QLineEdit>
#include <functional>
#include <memory>

namespace lunqar::test {
namespace {

using ui::EinstellungsDialog;

class EinSchreibvorgang : public EinstellungsTest {};

// Gives each case a plain function that builds the given dialog behind the common base pointer.
template <class Dialog>
std::unique_ptr<EinstellungsDialog> neu()
{
    return std::make_unique<Dialog>();
}

// For each dialog and both Apply and OK: the first press may write at most once, a press after one
// changed box must write exactly once and raise no message box, and a fresh dialog pressed OK with
// nothing changed must write nothing.
TEST_F(EinSchreibvorgang, JederDialogSpeichertMitEinemSchreibvorgang)
{
    struct Fall {
        const char* name;
        int art;
        std::function<std::unique_ptr<EinstellungsDialog>()> dialog;
        int kommentar;     // a box the dialog stores as typed
    };
    const Fall faelle[] = {
        {"straightness", MessArt::Geradheit, neu<ui::FormOptionsG>, GFeld::Kommentar},
        {"parallelism", MessArt::Parallelitaet, neu<ui::FormOptionsP>, PFeld::Kommentar},
        {"squareness", MessArt::Rechtwinkligkeit, neu<ui::FormOptionsP>, PFeld::Kommentar},
        {"position", MessArt::Position, neu<ui::FormOptionsO>, OFeld::Kommentar},
        {"device", MessArt::Geradheit, neu<ui::FormOptionsH>, HFeld::Bezeichnung},
        {"remote control", MessArt::Tcp, neu<ui::FormOptionsT>, TFeld::Kommentar},
    };
    standardBaum();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        app().AktMessArt = f.art;
        for (const auto befehl : {EinstellungsDialog::Uebernehmen, EinstellungsDialog::Ok}) {
            // A new dialog for each button, so the OK round does not start from the Apply round's
            // dialog state.
            const std::unique_ptr<EinstellungsDialog> d = f.dialog();
            // The first save writes every row the dialog holds; the second
            // one a changed box.
            const int vorher = SettingsStore::schreibvorgaenge();
            d->druecken(befehl);
            EXPECT_LE(SettingsStore::schreibvorgaenge() - vorher, 1);
            // The text holds the dialog name and the button's number, so it differs between the
            // Apply and OK passes and the second press always sees a change, even against what the
            // earlier pass stored.
            d->feld(f.kommentar)->setText(QStringLiteral("%1 %2").arg(f.name).arg(befehl));
            const int davor = SettingsStore::schreibvorgaenge();
            d->druecken(befehl);
            EXPECT_EQ(SettingsStore::schreibvorgaenge() - davor, 1);
            EXPECT_TRUE(m_msgs.script.boxes.empty());
        }
        // Unchanged, it costs no write at all.
        const std::unique_ptr<EinstellungsDialog> d = f.dialog();
        const int vorher = SettingsStore::schreibvorgaenge();
        d->druecken(EinstellungsDialog::Ok);
        EXPECT_EQ(SettingsStore::schreibvorgaenge(), vorher);
    }
}

// Three values filled in and one ok() call must make one write, each value landing under its own
// LunqarInfo key.
TEST_F(EinSchreibvorgang, InfoBoxSpeichertIhreDreiWerteMitEinemSchreibvorgang)
{
    standardBaum();
    ui::InfoBox box;
    box.firma()->setText(QStringLiteral("Muster AG"));
    box.serie()->setText(QStringLiteral("4711"));
    box.intensitaet()->setText(QStringLiteral("77"));
    const int vorher = SettingsStore::schreibvorgaenge();
    box.ok();
    EXPECT_EQ(SettingsStore::schreibvorgaenge() - vorher, 1);
    EXPECT_EQ(wert("LunqarInfo", "FirmaName"), "Muster AG");
    EXPECT_EQ(wert("LunqarInfo", "LUNQAR_Serial"), "4711");
    EXPECT_EQ(wert("LunqarInfo", "NormInt_Laser"), "77");
}

} // namespace
} // namespace lunqar::test
