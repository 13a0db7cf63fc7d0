/*
 * Gives the program single settings values and lists of rows through SettingsStore, and turns its
 * last failure into text for the user. A row list goes into one SettingsStore::aendern call whose
 * callback edits the parsed IniDocument and returns whether anything changed. ProfileSchreiben and
 * ProfileVermerken differ only in the Anlass they pass. EinstellungsFehlerGrund describes the
 * failure that SettingsStore::letzterFehler recorded last.
 */
#include "core/profile.h"

#include "core/datei_fehler.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/settings_store.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace lunqar {

QString GetProfile(const QString& sektion, const QString& schluessel, const QString& vorgabe)
{
    const std::optional<QString> wert = SettingsStore::readValue(sektion, schluessel);
    // A key holding an empty value gives the empty text, not vorgabe; the default is used only
    // when readValue gives no value at all.
    return wert ? wert->trimmed() : vorgabe;
}

bool PutProfile(const QString& sektion, const QString& schluessel, const QString& wert)
{
    // No message: a store that cannot be written keeps its old values, and
    // the next read gives them (or the reader's default). The caller that
    // acts for the user says why.
    return SettingsStore::writeValue(sektion, schluessel, wert);
}

namespace {

bool eintragen(const std::vector<ProfilEintrag>& eintraege, SettingsStore::Anlass anlass)
{
    // A file that exists but cannot be read is not replaced by the few rows
    // of one dialog; values stored already cost no rewrite.
    return SettingsStore::aendern([&](IniDocument& doc) {
        bool geaendert = false;
        for (const ProfilEintrag& e : eintraege) {
            if (e.entfernen) {
                // The call stands left of || so it runs for every row. Written the other way
                // round, short-circuiting would skip every removal after the first change.
                geaendert = doc.removeValue(e.sektion, e.schluessel) || geaendert;
                continue;
            }
            // An existing key is left as it is, so the row neither changes the document nor counts
            // as a change.
            if (e.nurErgaenzen && doc.value(e.sektion, e.schluessel))
                continue;
            // A row whose value stays as it reads keeps its bytes: no change.
            geaendert = doc.setValue(e.sektion, e.schluessel, e.wert) || geaendert;
        }
        return geaendert;
    }, anlass);
}

} // namespace

bool ProfileSchreiben(const std::vector<ProfilEintrag>& eintraege)
{
    return eintragen(eintraege, SettingsStore::Anlass::Benutzer);
}

bool ProfileVermerken(const std::vector<ProfilEintrag>& eintraege)
{
    return eintragen(eintraege, SettingsStore::Anlass::Selbst);
}

QString EinstellungsFehlerGrund()
{
    using Art = EinstellungsFehler::Art;
    const EinstellungsFehler& f = SettingsStore::letzterFehler();
    const QString pfad = QDir::toNativeSeparators(f.pfad);
    const QString zeile = QStringLiteral("\r\n");
    switch (f.art) {
    case Art::Keiner:
        return QString();
    case Art::SperreBelegt:
        // The lock period is shown divided by 1000; e.g. a kSperrFrist of 5000 shows as "5".
        return DicFormat(8702, {QString::number(kSperrFrist / 1000)}) + zeile + pfad;
    case Art::SperreKeineDatei:
        return DicText(8703) + zeile + pfad;
    case Art::SperreVerweigert:
        // A lock refused for lack of rights gets its own text with just the path. Any other system
        // error adds the path and that error's text.
        if (f.systemFehler == EACCES || f.systemFehler == EPERM)
            return DicText(8704) + zeile + pfad;
        return DicText(8711) + zeile + DicFormat(8001, {pfad, DateiFehlerText(f.systemFehler)});
    case Art::SperreMisslungen:
        return DicText(8713) + zeile + DicFormat(8001, {pfad, SperrFehlerText(f.systemFehler)});
    case Art::OrdnerGesperrt:
        return DicText(8705) + zeile + pfad;
    case Art::DateiNichtUnsere: {
        const int text = f.zustand == DateiZustand::ZuGross      ? DicNr(8709)
                         : f.zustand == DateiZustand::KeineDatei ? DicNr(8708)
                                                                 : DicNr(8707);
        return DicText(text) + zeile + pfad;
    }
    case Art::DateiFehlt:
        return DicText(8712) + zeile + pfad;
    case Art::Schreiben:
        if (f.schreib.voll)
            return DicText(8706) + zeile + pfad;
        if (f.schreib.nummer == FehlerKeineBerechtigung)
            return DicText(8705) + zeile + QDir::toNativeSeparators(QFileInfo(f.pfad).absolutePath());
        // Other write errors show the error's own message in place of the path.
        return DicText(8710) + zeile + f.schreib.meldung();
    }
    return QString();
}

void EinstellungsFehlerMelden()
{
    Warnung(DicText(8700), DicText(8701) + QStringLiteral("\r\n\r\n") + EinstellungsFehlerGrund());
}

bool IstWahr(const QString& text)
{
    // Only a text reading as exactly -1 counts as true; any other number, such as 1, is false.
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
