#include "core/startup.h"

#include "core/app_state.h"
#include "core/default_settings.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/settings_store.h"

#include <cmath>
#include <limits>

namespace lunqar {

namespace {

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
    app().MsgText = DicText(601) + app().CrLf + app().CrLf + EinstellungsFehlerGrund();
    warnung();
    return StartErgebnis::KeinBaum;
}

// The stored choice of a menu (the setting's range); anything else is item 0.
int gespeicherteWahl(const Einstellung& e)
{
    bool passt = false;
    const int v = SpeicherZahl16(einstellungText(e), &passt);
    return (passt && v >= e.min && v <= e.max) ? v : 0;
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

void SpracheAnwenden(int index, const StartAnzeige& anzeige)
{
    if (anzeige.spracheMarkieren)
        anzeige.spracheMarkieren(index);
    app().Sprache = index;
    DicSprache(index);
    if (anzeige.spracheAnwenden)
        anzeige.spracheAnwenden(index);
    if (anzeige.setCaptions)
        anzeige.setCaptions();
}

void MassArtAnwenden(int index, const StartAnzeige& anzeige)
{
    if (anzeige.massArtMarkieren)
        anzeige.massArtMarkieren(index);
    app().MassArt = index;
    if (anzeige.setCaptions)
        anzeige.setCaptions();
}

bool SpracheWaehlen(int index, const StartAnzeige& anzeige)
{
    // Stored first: a choice that is not stored is not made, and the menu
    // keeps its mark on the language in force.
    if (!einstellungSchreibenGanz(E::Sprache, index)) {
        if (anzeige.spracheMarkieren)
            anzeige.spracheMarkieren(app().Sprache);
        EinstellungsFehlerMelden();
        return false;
    }
    SpracheAnwenden(index, anzeige);
    return true;
}

bool MassArtWaehlen(int index, const StartAnzeige& anzeige)
{
    if (!einstellungSchreibenGanz(E::MassArt, index)) {
        if (anzeige.massArtMarkieren)
            anzeige.massArtMarkieren(app().MassArt);
        EinstellungsFehlerMelden();
        return false;
    }
    MassArtAnwenden(index, anzeige);
    return true;
}

StartErgebnis StartEinstellungen(const StartAnzeige& anzeige)
{
    AppState& a = app();

    // Nothing is written to the settings file before it is known good or the
    // user has said Yes: a file this program does not recognise stays byte
    // for byte as it is when the answer is No. What cannot be read at all, or
    // is no settings file (a folder, a FIFO, a device, a file far too large),
    // is named and left alone; the start ends.
    // A file missing where one may have been a moment ago (a mount that
    // shows none while another program renames its new one over it) is
    // looked for again before the start asks about it.
    const DateiZustand zustand = SettingsStore::zustandBeimStart();
    if (zustand != DateiZustand::Gelesen && zustand != DateiZustand::Fehlt) {
        SpracheAnwenden(gespeicherteWahl(E::Sprache), anzeige);
        MassArtAnwenden(gespeicherteWahl(E::MassArt), anzeige);
        a.MsgTitel = DicText(600);
        const int text = zustand == DateiZustand::Unlesbar ? DicNr(630)
                         : zustand == DateiZustand::ZuGross ? DicNr(632)
                                                             : DicNr(631);
        a.MsgText = DicText(text) + a.CrLf + SettingsStore::path();
        warnung();
        return StartErgebnis::DateiAbgelehnt;
    }

    // The stored language and unit system apply to the running program at
    // once (the question below is asked in that language); a stored value
    // outside the menu is taken as the first item. Nothing is written back:
    // a start writes only what its user answered, so it never undoes a
    // choice another program has stored meanwhile, and a damaged value reads
    // as the first item at every start.
    SpracheAnwenden(gespeicherteWahl(E::Sprache), anzeige);
    MassArtAnwenden(gespeicherteWahl(E::MassArt), anzeige);

    a.MsgTitel = DicText(600);
    a.MsgText = DicText(601);

    if (SettingsStore::treeExists() && einstellungGespeichert(E::Version) == QString::fromLatin1(kSettingsVersion))
        return StartErgebnis::Weiter;
    // Ask before replacing: No keeps every stored port, tolerance and name.
    // A start without any settings asks the same question, and only it: the
    // distance meter and the power control keep the default tree's "off".
    a.MsgText = DicText(602);
    if (frageJaNein() != MsgAntwort::Yes)
        return startFehlgeschlagen();
    if (!RegStandardErsetzen())
        return baumFehler();
    a.ErstStart = -1;
    // From here the written tree holds the language and unit system.
    SpracheAnwenden(gespeicherteWahl(E::Sprache), anzeige);
    MassArtAnwenden(gespeicherteWahl(E::MassArt), anzeige);
    return StartErgebnis::Weiter;
}

} // namespace lunqar
