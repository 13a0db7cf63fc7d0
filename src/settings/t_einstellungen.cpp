#include "settings/t_einstellungen.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "remote/tcp_einstellungen.h"

namespace lunqar {

namespace {

using SF = SpeicherForm;

QString lies(const char* sektion, const char* key, const char* vorgabe)
{
    return GetProfile(QString::fromLatin1(sektion), QString::fromLatin1(key), QString::fromLatin1(vorgabe));
}

} // namespace

const std::vector<SpeicherZeile>& tSpeicherTabelle()
{
    using namespace TFeld;
    static const std::vector<SpeicherZeile> t = {
        {"LunqarInfo", "PortNr", PortNr, nullptr, SF::Zahl, true},
        {"LunqarInfo", "BaudRate", -1, TName::BpS, SF::Index, true},
        {"LunqarInfo", "TCP_Port", TcpPort, nullptr, SF::Zahl, false},
        {"LunqarInfo", "TCP_Adresse", TcpAdresse, nullptr, SF::Text, false},
        {"LunqarInfo", "FirmaName", Firma, nullptr, SF::Text, false},
        {"MessInfo_O", "Bezeichnung", Bezeichnung, nullptr, SF::Text, false},
        {"LunqarInfo", "PfadMessFile", Pfad, nullptr, SF::Text, false},
        {"MessInfo_O", "Bediener", Bediener, nullptr, SF::Text, false},
        {"MessInfo_O", "Kommentar", Kommentar, nullptr, SF::Text, false},
        {"MessInfo_O", "Filter", -1, TName::Filter, SF::Index, false},
        {"MessInfo_O", "Montage", -1, TName::Montage, SF::Index, false},
    };
    return t;
}

DialogWerte tLaden()
{
    using namespace TFeld;
    DialogWerte w;
    for (auto [feld, sektion, key, vorgabe] :
         {std::tuple{Firma, "LunqarInfo", "FirmaName", ""}, {Bezeichnung, "MessInfo_O", "Bezeichnung", "?"},
          {Pfad, "LunqarInfo", "PfadMessFile", ""}, {Bediener, "MessInfo_O", "Bediener", "?"},
          {Kommentar, "MessInfo_O", "Kommentar", "?"}, {TcpPort, "LunqarInfo", "TCP_Port", "9522"},
          {TcpAdresse, "LunqarInfo", "TCP_Adresse", TcpVorgabe::Adresse}}) {
        const QString t = lies(sektion, key, vorgabe);
        w.laden(feld, t, t);
    }
    const QString port = lies("LunqarInfo", "PortNr", "1");
    w.laden(PortNr, Format(StrToDbl(port), QStringLiteral("0")), port);
    w.liste[TName::BpS] = ganzzahlBegrenzt(StrToDbl(lies("LunqarInfo", "BaudRate", "1")), 0, 2);
    w.liste[TName::Filter] = ganzzahlBegrenzt(StrToDbl(lies("MessInfo_O", "Filter", "2")), 0, 4);
    w.liste[TName::Montage] = ganzzahlBegrenzt(StrToDbl(lies("MessInfo_O", "Montage", "0")), 0, 3);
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
        if (tcpAdresseLesen(text, a)) {
            text = text.trimmed();
            return true;
        }
        meldungen().beep();
        app().MsgTitel = DicLabel(6013);
        app().MsgText = app().CrLf + DicText(7807);
        meldungen().msgBox(app().MsgText, MsgStil::Information, app().MsgTitel);
        return false;
    }
    default:
        return true;
    }
}

} // namespace lunqar
