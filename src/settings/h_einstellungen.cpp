#include "settings/h_einstellungen.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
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
    w.laden(feld, Format(StrToDbl(gespeichert), QStringLiteral("0")), gespeichert);
}

} // namespace

const std::vector<SpeicherZeile>& hSpeicherTabelle()
{
    using namespace HFeld;
    static const std::vector<SpeicherZeile> t = {
        {"LunqarInfo", "PortNr", PortNr, nullptr, SF::Zahl, true},
        {"LunqarInfo", "BaudRate", -1, HName::BpS, SF::Index, true},
        {"LunqarInfo", "DistoPortNr", DistoPortNr, nullptr, SF::Zahl, true},
        {"LunqarInfo", "DistoBaudRate", -1, HName::DistoBps, SF::Index, true},
        {"LunqarInfo", "LevelPortNr", LevelPortNr, nullptr, SF::Zahl, true},
        {"LunqarInfo", "LevelBaudRate", -1, HName::V3Bps, SF::Index, true},
        {"LunqarInfo", "LaserPowerControl", -1, HName::V3, SF::Wahr, true},
        {"LunqarInfo", "LUNQAR_Serial", Seriennummer, nullptr, SF::Zahl, true},
        {"LunqarInfo", "NormInt_Laser", NormInt, nullptr, SF::Zahl, true},
        {"LunqarInfo", "FirmaName", Firma, nullptr, SF::Text, false},
        {"MessInfo_O", "Bezeichnung", Bezeichnung, nullptr, SF::Text, false},
        {"LunqarInfo", "PfadMessFile", Pfad, nullptr, SF::Text, false},
        {"MessInfo_O", "Bediener", Bediener, nullptr, SF::Text, false},
        {"MessInfo_O", "Kommentar", Kommentar, nullptr, SF::Text, false},
        {"LunqarInfo", "DistoIntervall", DistoIntervall, nullptr, SF::Zahl, false},
        {"MessInfo_O", "Filter", -1, HName::Filter, SF::Index, false},
        {"MessInfo_O", "Montage", -1, HName::Montage, SF::Index, false},
        {"LunqarInfo", "AsciiDatei", -1, HName::Ascii, SF::Wahr, false},
    };
    return t;
}

DialogWerte hLaden()
{
    using namespace HFeld;
    DialogWerte w;
    for (auto [feld, sektion, key, vorgabe] :
         {std::tuple{Firma, "LunqarInfo", "FirmaName", ""}, {Bezeichnung, "MessInfo_O", "Bezeichnung", "?"},
          {Pfad, "LunqarInfo", "PfadMessFile", ""}, {Bediener, "MessInfo_O", "Bediener", "?"},
          {Kommentar, "MessInfo_O", "Kommentar", "?"}}) {
        const QString t = einstellungLesen(sektion, key, vorgabe);
        w.laden(feld, t, t);
    }
    zahlLaden(w, PortNr, einstellungLesen("LunqarInfo", "PortNr", "1"));
    w.liste[HName::BpS] = ganzzahlBegrenzt(StrToDbl(einstellungLesen("LunqarInfo", "BaudRate", "2")), 0, 2);
    w.liste[HName::Filter] = ganzzahlBegrenzt(StrToDbl(einstellungLesen("MessInfo_O", "Filter", "2")), 0, 4);
    w.liste[HName::Montage] = ganzzahlBegrenzt(StrToDbl(einstellungLesen("MessInfo_O", "Montage", "0")), 0, 3);
    zahlLaden(w, DistoPortNr, einstellungLesen("LunqarInfo", "DistoPortNr", "2"));
    w.liste[HName::DistoBps] = HDistoBaudIndex;
    zahlLaden(w, DistoIntervall, einstellungLesen("LunqarInfo", "DistoIntervall", "10"));
    zahlLaden(w, LevelPortNr, einstellungLesen("LunqarInfo", "LevelPortNr", "3"));
    w.liste[HName::V3Bps] = HLevelBaudIndex;
    zahlLaden(w, Seriennummer, einstellungLesen("LunqarInfo", "LUNQAR_Serial", ""));
    zahlLaden(w, NormInt, einstellungLesen("LunqarInfo", "NormInt_Laser", ""));
    w.schalter[HName::Ascii] = IstWahr(einstellungLesen("LunqarInfo", "AsciiDatei", "0"));
    w.schalter[HName::V3] = IstWahr(einstellungLesen("LunqarInfo", "LaserPowerControl", "0"));
    w.schalter[HName::Disto] = IstWahr(einstellungLesen("LunqarInfo", "DistoON", "0"));
    return w;
}

HAnwendung hPositionAnwenden(int filter, int montage, const std::function<void()>& offsetLoesen,
                             bool punkteLoeschen)
{
    SharedRecords& r = app().records;
    KameraPort_O& port = r.PosKopf.KameraPort_O;
    const QString zeichen = port.Filter.voll();
    const bool filterGleich = !zeichen.isEmpty() && zeichen.at(0).isDigit() && zeichen.at(0).digitValue() == filter;
    HAnwendung ergebnis = HAnwendung::Unveraendert;
    if (!filterGleich || port.Montage != montage) {
        bool anwenden = true;
        ergebnis = HAnwendung::OhneFrage;
        if (r.PosKopf.MessAblauf_O.AnzPunkte > 0) {
            app().MsgTitel = DicText(8022);
            app().MsgText = DicText(8153);
            meldungen().beep();
            anwenden = meldungen().msgBox(app().MsgText, MsgStil::YesNo | MsgStil::Information | 256, app().MsgTitel)
                       == MsgAntwort::Yes;
            ergebnis = anwenden ? HAnwendung::Ja : HAnwendung::Nein;
        }
        if (anwenden) {
            if (punkteLoeschen)
                o_MesswerteLoeschen(posArbeit(r));
            port.Filter = QString::number(filter);
            port.Montage = static_cast<Integer>(montage);
            if (ergebnis == HAnwendung::Ja && offsetLoesen)
                offsetLoesen();
        }
    }
    app().AktFilter = QString::number(filter);
    return ergebnis;
}

} // namespace lunqar
