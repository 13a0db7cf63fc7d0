/*
 * Builds the settings dialog's storage rows, loads its fields from the settings store and checks
 * its port, TCP port and address entries. tSpeicherTabelle lists the rows in the order they are
 * written. tLaden fills a DialogWerte from the store and keeps list indices within their ranges.
 * tHatPruefung tells which boxes tFeldPruefen checks.
 */
#include "settings/t_einstellungen.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "remote/tcp_einstellungen.h"

namespace lunqar {

namespace {

using SF = SpeicherForm;


} // namespace

const std::vector<SpeicherZeile>& tSpeicherTabelle()
{
    using namespace TFeld;
    // Built once on first call; later calls return the same table.
    static const std::vector<SpeicherZeile> t = {
        {&E::PortNr, PortNr, nullptr, SF::Zahl, true},
        {&E::BaudRate, -1, TName::BpS, SF::Index, true},
        {&E::TCP_Port, TcpPort, nullptr, SF::Zahl, false},
        {&E::TCP_Adresse, TcpAdresse, nullptr, SF::Text, false},
        {&E::FirmaName, Firma, nullptr, SF::Text, false},
        {&E::O::Bezeichnung, Bezeichnung, nullptr, SF::Text, false},
        {&E::PfadMessFile, Pfad, nullptr, SF::Text, false},
        {&E::O::Bediener, Bediener, nullptr, SF::Text, false},
        {&E::O::Kommentar, Kommentar, nullptr, SF::Text, false},
        {&E::O::Filter, -1, TName::Filter, SF::Index, false},
        {&E::O::Montage, -1, TName::Montage, SF::Index, false},
    };
    return t;
}

DialogWerte tLaden()
{
    using namespace TFeld;
    DialogWerte w;
    for (auto [feld, e] :
         {std::pair{Firma, &E::FirmaName}, {Bezeichnung, &E::O::Bezeichnung},
          {Pfad, &E::PfadMessFile}, {Bediener, &E::O::Bediener},
          {Kommentar, &E::O::Kommentar}, {TcpPort, &E::TCP_Port},
          {TcpAdresse, &E::TCP_Adresse}}) {
        const QString t = einstellungText(*e);
        w.laden(feld, t, t);
    }
    const QString port = einstellungText(E::PortNr);
    // The port box shows the stored number rounded to a whole count, so a stored "3.0" shows as
    // "3", while the stored text is kept as the second value.
    w.laden(PortNr, Format(StrToDbl(port), QStringLiteral("0")), port);
    // A hand-edited store value outside a list's range is held to it, so a baud index of 7 becomes
    // 2.
    w.liste[TName::BpS] = ganzzahlBegrenzt(StrToDbl(einstellungText(E::BaudRate)), 0, 2);
    w.liste[TName::Filter] = ganzzahlBegrenzt(StrToDbl(einstellungText(E::O::Filter)), 0, 4);
    w.liste[TName::Montage] = ganzzahlBegrenzt(StrToDbl(einstellungText(E::O::Montage)), 0, 3);
    return w;
}

bool tHatPruefung(int feld)
{
    return feld == TFeld::PortNr || feld == TFeld::TcpPort || feld == TFeld::TcpAdresse;
}

bool tFeldPruefen(int feld, QString& text)
{
    switch (feld) {
    case TFeld::PortNr:
        return PruefeInt(text, 1, 16, false);
    case TFeld::TcpPort:
        return PruefeInt(text, TcpVorgabe::PortMin, TcpVorgabe::PortMax, false);
    case TFeld::TcpAdresse: {
        QHostAddress a;
        // An address is accepted only if tcpAdresseLesen parses it, and is then stored without
        // surrounding spaces.
        if (tcpAdresseLesen(text, a)) {
            text = text.trimmed();
            return true;
        }
        // A rejected address beeps and shows its message through the shared message fields of
        // app(), and the entry is refused.
        meldungen().beep();
        app().MsgTitel = DicText(6013);
        app().MsgText = app().CrLf + DicText(7807);
        meldungen().msgBox(app().MsgText, MsgStil::Information, app().MsgTitel);
        return false;
    }
    // Boxes without a check accept any text.
    default:
        return true;
    }
}

} // namespace lunqar
