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

// Writes Wert, creating the section when it is missing. No result, no message.
void PutProfile(const QString& sektion, const QString& schluessel, const QString& wert);

struct ProfilEintrag {
    QString sektion;
    QString schluessel;
    QString wert;
    // Written only where the file holds no such key yet: a default a dialog
    // showed for a key the file did not have, left as it was.
    bool nurErgaenzen = false;
};
// Writes the values in one rewrite of the settings file, in their order (a
// dialog's apply). False when the file could not be written; the old file is
// then kept.
bool ProfileSchreiben(const std::vector<ProfilEintrag>& eintraege);
// The same for a dialog beside other programs: `stand` is the file as the
// dialog read it when it loaded. A row that still holds what `stand` held is
// no change of the dialog's and is not written, so what another program
// stored meanwhile stays; nurErgaenzen counts only for keys `stand` did not
// have. The rows named in `zusammen` (keys that only hold together, as the
// counts of a segment plan) are all written, whole, when one of them changed.
bool ProfileSchreiben(const std::vector<ProfilEintrag>& eintraege, const IniDocument& stand,
                      const QStringList& zusammen = {});

// Stored truth values are the texts "-1" and "0". IstWahr is true exactly when
// the text, blanks trimmed, reads as the number -1 ("-1", " -1 ", "-1.0").
bool IstWahr(const QString& text);
QString WahrText(bool wahr);

// Reads a stored number the way stored settings have always been read: the
// program's one Val (core/formate.h).
double ProfileVal(const QString& text);

} // namespace lunqar
