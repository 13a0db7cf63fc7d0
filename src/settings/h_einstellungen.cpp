/*
 * Loads the device settings dialog from the settings store and applies a changed measuring-time
 * code or mounting to the open position measurement of the shared records. hSpeicherTabelle gives
 * the rows written back, in order. hLaden fills a DialogWerte from the stored texts, holding list
 * codes to their entries. hPositionAnwenden compares the dialog's filter and mounting with the
 * position header, and asks the user before a series that holds points is cleared.
 */
#include "settings/h_einstellungen.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/messcode.h"
#include "position/position_reihe.h"
#include "core/profile.h"

#include <cmath>

namespace lunqar {

namespace {

using SF = SpeicherForm;

// A number shown formatted "0"; the stored text is what an untouched box
// writes back.
void zahlLaden(DialogWerte& w, int feld, const QString& gespeichert)
{
    // The shown text is the stored number formatted with no decimals, but the source stays the
    // stored text itself.
    w.laden(feld, Format(StrToDbl(gespeichert), QStringLiteral("0")), gespeichert);
}

} // namespace

const std::vector<SpeicherZeile>& hSpeicherTabelle()
{
    using namespace HFeld;
    // A box number of -1 means the value comes from the named list or switch instead of a text
    // box; the last flag marks the instrument rows.
    static const std::vector<SpeicherZeile> t = {
        {&E::PortNr, PortNr, nullptr, SF::Zahl, true},
        {&E::BaudRate, -1, HName::BpS, SF::Index, true},
        {&E::DistoPortNr, DistoPortNr, nullptr, SF::Zahl, true},
        {&E::DistoBaudRate, -1, HName::DistoBps, SF::Index, true},
        {&E::LevelPortNr, LevelPortNr, nullptr, SF::Zahl, true},
        {&E::LevelBaudRate, -1, HName::V3Bps, SF::Index, true},
        {&E::LaserPowerControl, -1, HName::V3, SF::Wahr, true},
        {&E::LUNQAR_Serial, Seriennummer, nullptr, SF::Zahl, true},
        {&E::NormInt_Laser, NormInt, nullptr, SF::Zahl, true},
        {&E::FirmaName, Firma, nullptr, SF::Text, false},
        {&E::O::Bezeichnung, Bezeichnung, nullptr, SF::Text, false},
        {&E::PfadMessFile, Pfad, nullptr, SF::Text, false},
        {&E::O::Bediener, Bediener, nullptr, SF::Text, false},
        {&E::O::Kommentar, Kommentar, nullptr, SF::Text, false},
        {&E::DistoIntervall, DistoIntervall, nullptr, SF::Zahl, false},
        {&E::O::Filter, -1, HName::Filter, SF::Index, false},
        {&E::O::Montage, -1, HName::Montage, SF::Index, false},
        {&E::AsciiDatei, -1, HName::Ascii, SF::Wahr, false},
    };
    return t;
}

DialogWerte hLaden()
{
    using namespace HFeld;
    DialogWerte w;
    // The five free texts are shown exactly as stored and written back unchanged when untouched.
    for (auto [feld, e] :
         {std::pair{Firma, &E::FirmaName}, {Bezeichnung, &E::O::Bezeichnung},
          {Pfad, &E::PfadMessFile}, {Bediener, &E::O::Bediener},
          {Kommentar, &E::O::Kommentar}}) {
        const QString t = einstellungText(*e);
        w.laden(feld, t, t);
    }
    zahlLaden(w, PortNr, einstellungText(E::PortNr));
    // List codes are held to the entries of their lists, so a hand-edited code outside 0..2, 0..4
    // or 0..3 cannot select an entry that does not exist.
    w.liste[HName::BpS] = ganzzahlBegrenzt(StrToDbl(einstellungText(E::BaudRate)), 0, 2);
    w.liste[HName::Filter] = ganzzahlBegrenzt(StrToDbl(einstellungText(E::O::Filter)), 0, 4);
    w.liste[HName::Montage] = ganzzahlBegrenzt(StrToDbl(einstellungText(E::O::Montage)), 0, 3);
    zahlLaden(w, DistoPortNr, einstellungText(E::DistoPortNr));
    // Both one-entry baud lists get a fixed index, whatever the store holds.
    w.liste[HName::DistoBps] = HDistoBaudIndex;
    zahlLaden(w, DistoIntervall, einstellungText(E::DistoIntervall));
    zahlLaden(w, LevelPortNr, einstellungText(E::LevelPortNr));
    w.liste[HName::V3Bps] = HLevelBaudIndex;
    zahlLaden(w, Seriennummer, einstellungText(E::LUNQAR_Serial));
    zahlLaden(w, NormInt, einstellungText(E::NormInt_Laser));
    w.schalter[HName::Ascii] = IstWahr(einstellungText(E::AsciiDatei));
    w.schalter[HName::V3] = IstWahr(einstellungText(E::LaserPowerControl));
    w.schalter[HName::Disto] = IstWahr(einstellungText(E::DistoON));
    return w;
}

// Unveraendert when both filter and mounting already match: nothing is asked, cleared or set.
HAnwendung hPositionAnwenden(int filter, int montage, const std::function<void()>& offsetLoesen,
                             bool punkteLoeschen)
{
    SharedRecords& r = app().records;
    KameraPort_O& port = r.PosKopf.KameraPort_O;
    const bool filterGleich = MesscodeStufe(port.Filter.text()) == filter;
    HAnwendung ergebnis = HAnwendung::Unveraendert;
    if (!filterGleich || port.Montage != montage) {
        bool anwenden = true;
        ergebnis = HAnwendung::OhneFrage;
        // Only a series with points needs consent; with AnzPunkte 0 the change is applied at once
        // and reported as OhneFrage.
        if (r.PosKopf.MessAblauf_O.AnzPunkte > 0) {
            app().MsgTitel = DicText(8022);
            app().MsgText = DicText(8153);
            meldungen().beep();
            // Any answer but Yes leaves header and series untouched and reports Nein.
            anwenden = meldungen().msgBox(app().MsgText, MsgStil::YesNo | MsgStil::Information | 256, app().MsgTitel)
                       == MsgAntwort::Yes;
            ergebnis = anwenden ? HAnwendung::Ja : HAnwendung::Nein;
        }
        if (anwenden) {
            // The points are cleared before the new code is stored, so a cleared series restarts
            // with the new filter and mounting.
            if (punkteLoeschen)
                o_MesswerteLoeschen(posArbeit(r));
            port.Filter = QString::number(filter);
            port.Montage = static_cast<Integer>(montage);
            // offsetLoesen runs only after an explicit Yes, not when an empty series changed
            // without a question.
            if (ergebnis == HAnwendung::Ja && offsetLoesen)
                offsetLoesen();
        }
    }
    return ergebnis;
}

} // namespace lunqar
