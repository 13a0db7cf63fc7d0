#include "core/profile.h"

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
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    QString num;
    if (i < n && (text[i] == '-' || text[i] == '+'))
        num += text[i++];
    bool ziffern = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        num += text[i++];
        ziffern = true;
    }
    if (i < n && text[i] == '.') {
        num += text[i++];
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            num += text[i++];
            ziffern = true;
        }
    }
    if (!ziffern)
        return 0.0;
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        QString exp = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == '-' || text[j] == '+'))
            exp += text[j++];
        bool expZiffern = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            exp += text[j++];
            expZiffern = true;
        }
        if (expZiffern)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

QString WahrText(bool wahr)
{
    return wahr ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace lunqar
