#include "core/startup.h"

#include "core/app_state.h"
#include "core/default_settings.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/settings_store.h"

#include <cmath>
#include <limits>

namespace lunqar {

namespace {

const char* const kSektion = "LunqarInfo";

void warnung()
{
    Warnung(app().MsgTitel, app().MsgText);
}

int frageJaNein()
{
    return Frage(app().MsgTitel, app().MsgText, MsgStil::Question | MsgStil::YesNo);
}

StartErgebnis startFehlgeschlagen()
{
    app().MsgTitel = kStartFehlerTitel;
    app().MsgText = kStartFehlerText;
    warnung();
    return StartErgebnis::Fehlgeschlagen;
}

StartErgebnis baumFehler()
{
    app().MsgTitel = DicText(600);
    app().MsgText = DicText(601);
    warnung();
    return StartErgebnis::KeinBaum;
}

// The stored choice of a menu with `anzahl` items; anything else is item 0.
int gespeicherteWahl(const char* schluessel, const char* vorgabe, int anzahl)
{
    bool passt = false;
    const int v = SpeicherZahl16(GetProfile(kSektion, schluessel, vorgabe), &passt);
    return (passt && v >= 0 && v < anzahl) ? v : 0;
}

} // namespace

void StartGlobaleSetzen()
{
    AppState& a = app();
    a.CrLf = QStringLiteral("\r\n");
    a.Cr = QStringLiteral("\r");
    a.ErstStart = 0;
}

void StartScreenFaktoren(double breitePixel, double hoehePixel)
{
    app().ScaleX = breitePixel * 15.0 / 1280.0 / 10.0;
    app().ScaleY = hoehePixel * 15.0 / 1024.0 / 10.0;
}

int SpeicherZahl16(const QString& text, bool* passt)
{
    const double v = std::nearbyint(ProfileVal(text));
    const bool ok = std::isfinite(v) && v >= std::numeric_limits<qint16>::min()
                    && v <= std::numeric_limits<qint16>::max();
    if (passt)
        *passt = ok;
    return ok ? static_cast<int>(v) : 0;
}

void SpracheWaehlen(int index, const StartAnzeige& anzeige)
{
    if (anzeige.spracheMarkieren)
        anzeige.spracheMarkieren(index);
    PutProfile(kSektion, "Sprache", QString::number(index));
    app().Sprache = index;
    DicSprache(index);
    if (anzeige.spracheAnwenden)
        anzeige.spracheAnwenden(index);
    if (anzeige.setCaptions)
        anzeige.setCaptions();
}

void MassArtWaehlen(int index, const StartAnzeige& anzeige)
{
    if (anzeige.massArtMarkieren)
        anzeige.massArtMarkieren(index);
    PutProfile(kSektion, "MassArt", QString::number(index));
    app().MassArt = index;
    if (anzeige.setCaptions)
        anzeige.setCaptions();
}

StartErgebnis StartEinstellungen(const StartAnzeige& anzeige)
{
    AppState& a = app();
    // A stored value outside the menu is taken as the first item and written
    // back, for the unit system as for the language, so a damaged value never
    // blocks the start for good.
    SpracheWaehlen(gespeicherteWahl("Sprache", "1", 8), anzeige);
    MassArtWaehlen(gespeicherteWahl("MassArt", "0", 2), anzeige);

    a.MsgTitel = DicText(600);
    a.MsgText = DicText(601);

    if (SettingsStore::treeExists()) {
        if (GetProfile(kSektion, "Version", "") == kSettingsVersion)
            return StartErgebnis::Weiter;
        // Ask before deleting: No keeps every stored port, tolerance and name.
        a.MsgText = DicText(602);
        if (frageJaNein() != MsgAntwort::Yes)
            return startFehlgeschlagen();
        if (!RegAllesLoeschen() || !RegStandardAnlegen())
            return baumFehler();
        a.ErstStart = -1;
        return StartErgebnis::Weiter;
    }

    a.MsgText = DicText(602);
    if (frageJaNein() != MsgAntwort::Yes)
        return startFehlgeschlagen();
    if (!RegStandardAnlegen())
        return baumFehler();
    a.ErstStart = -1;
    a.MsgText = DicText(609);
    if (frageJaNein() == MsgAntwort::Yes)
        PutProfile(kSektion, "DistoON", WahrText(true));
    a.MsgText = DicText(616);
    if (frageJaNein() == MsgAntwort::Yes)
        PutProfile(kSektion, "LaserPowerControl", WahrText(true));
    return StartErgebnis::Weiter;
}

} // namespace lunqar
