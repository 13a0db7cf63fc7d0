#include "core/profile.h"

#include "core/formate.h"

#include "core/settings_store.h"

namespace lunqar {

void GetProfile(const QString& /*datei*/, const QString& sektion, const QString& schluessel,
                const QString& vorgabe, QString& ergebnis)
{
    ergebnis = vorgabe;
    const std::optional<QString> wert = SettingsStore::readValue(sektion, schluessel);
    if (wert)
        ergebnis = wert->trimmed();
}

QString GetProfile(const QString& sektion, const QString& schluessel, const QString& vorgabe)
{
    QString ergebnis;
    GetProfile(QString(), sektion, schluessel, vorgabe, ergebnis);
    return ergebnis;
}

void PutProfile(const QString& /*datei*/, const QString& sektion, const QString& schluessel,
                const QString& wert)
{
    // No result and no message: a store that cannot be written keeps its old
    // values, and the next read gives them (or the reader's default).
    SettingsStore::writeValue(sektion, schluessel, wert);
}

void PutProfile(const QString& sektion, const QString& schluessel, const QString& wert)
{
    PutProfile(QString(), sektion, schluessel, wert);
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
