#include "core/profile.h"

#include "core/formate.h"

#include "core/settings_store.h"

#include <algorithm>

namespace lunqar {

QString GetProfile(const QString& sektion, const QString& schluessel, const QString& vorgabe)
{
    const std::optional<QString> wert = SettingsStore::readValue(sektion, schluessel);
    return wert ? wert->trimmed() : vorgabe;
}

void PutProfile(const QString& sektion, const QString& schluessel, const QString& wert)
{
    // No result and no message: a store that cannot be written keeps its old
    // values, and the next read gives them (or the reader's default).
    SettingsStore::writeValue(sektion, schluessel, wert);
}

bool ProfileSchreiben(const std::vector<ProfilEintrag>& eintraege)
{
    // A file that exists but cannot be read is not replaced by the few rows
    // of one dialog; values stored already cost no rewrite.
    return SettingsStore::aendern([&](IniDocument& doc) {
        bool geaendert = false;
        for (const ProfilEintrag& e : eintraege) {
            const std::optional<QString> jetzt = doc.value(e.sektion, e.schluessel);
            if (jetzt == e.wert || (e.nurErgaenzen && jetzt))
                continue;
            doc.setValue(e.sektion, e.schluessel, e.wert);
            geaendert = true;
        }
        return geaendert;
    });
}

bool ProfileSchreiben(const std::vector<ProfilEintrag>& eintraege, const IniDocument& stand,
                      const QStringList& zusammen)
{
    const auto unveraendert = [&stand](const ProfilEintrag& e) {
        return stand.value(e.sektion, e.schluessel) == std::optional<QString>(e.wert);
    };
    const auto inGruppe = [&zusammen](const ProfilEintrag& e) {
        return zusammen.contains(e.schluessel, Qt::CaseInsensitive);
    };
    const bool gruppeGeaendert = std::any_of(eintraege.begin(), eintraege.end(),
                                             [&](const ProfilEintrag& e) { return inGruppe(e) && !unveraendert(e); });
    std::vector<ProfilEintrag> geaendert;
    for (ProfilEintrag e : eintraege) {
        if (gruppeGeaendert && inGruppe(e))
            e.nurErgaenzen = false;
        else if (unveraendert(e))
            continue;
        else if (stand.value(e.sektion, e.schluessel))
            e.nurErgaenzen = false;
        geaendert.push_back(std::move(e));
    }
    return ProfileSchreiben(geaendert);
}

bool IstWahr(const QString& text)
{
    return ProfileVal(text.trimmed()) == -1.0;
}

double ProfileVal(const QString& text)
{
    return Val(text);
}

QString WahrText(bool wahr)
{
    return wahr ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace lunqar
