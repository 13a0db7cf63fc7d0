#pragma once
// Settings store: sections of text values, as the whole program reads and
// writes them. Backed by an INI file (see settings_store.h for the file side);
// a write goes to the file at once and a read sees the file as it is now (its
// parsed form is kept only while the file is unchanged), so a value written
// by a dialog or by another program is seen by the next read anywhere.
#include <QString>
#include <QStringList>
#include <vector>

namespace lunqar {

class IniDocument;

// The stored value trimmed of blanks when the section and key exist and can
// be read, else the default as given. Key names compare without case.
QString GetProfile(const QString& sektion, const QString& schluessel, const QString& vorgabe);

// Writes Wert, creating the section when it is missing. No message; false
// when the file could not be written (SettingsStore::letzterFehler says why).
bool PutProfile(const QString& sektion, const QString& schluessel, const QString& wert);

struct ProfilEintrag {
    QString sektion;
    QString schluessel;
    QString wert;
    // Written only where the file holds no such key yet: a default a dialog
    // showed for a key the file did not have, left as it was.
    bool nurErgaenzen = false;
    // The key is taken out of the file (wert is not used).
    bool entfernen = false;
};
// Writes the values in one rewrite of the settings file, in their order (a
// dialog's apply). False when the file could not be written; the old file is
// then kept, and SettingsStore::letzterFehler says why.
bool ProfileSchreiben(const std::vector<ProfilEintrag>& eintraege);
// The same for what the program stores by itself (a port the search found, a
// distance or an intensity the instruments gave): compared with the file
// first, written only where it differs, asking for the lock once and never
// waiting, so a measuring window never stops for another program's lock.
// No message: false when it was not written; the value holds in the running
// program, and the next search or reading stores it again.
bool ProfileVermerken(const std::vector<ProfilEintrag>& eintraege);

// Why the last write of the settings was not made, as the user reads it: the
// cause, and the file or folder it concerns.
QString EinstellungsFehlerGrund();
// Says so in a warning box: a change the user asked for was not saved, and
// why. For every save and every menu command whose write failed.
void EinstellungsFehlerMelden();

// Stored truth values are the texts "-1" and "0". IstWahr is true exactly when
// the text, blanks trimmed, reads as the number -1 ("-1", " -1 ", "-1.0").
bool IstWahr(const QString& text);
QString WahrText(bool wahr);

// Reads a stored number the way stored settings have always been read: the
// program's one Val (core/formate.h).
double ProfileVal(const QString& text);

} // namespace lunqar
