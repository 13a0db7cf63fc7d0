#include "core/default_settings.h"

#include "core/einstellungen.h"
#include "core/settings_store.h"
#include "core/utilities.h"

#include <QDir>
#include <string_view>

namespace lunqar {

std::vector<std::pair<QString, QString>> StandardWerteLunqarInfo()
{
    // The rows of the table the tree writes, each with its default; the
    // measurement folder is the one beside the program.
    const QString ordner = QDir::cleanPath(ProgrammOrdner()) + "/LunqarFiles/";
    std::vector<std::pair<QString, QString>> werte;
    for (const Einstellung* e : alleEinstellungen())
        if (e->imBaum && e->sektion == std::string_view(sektion::LunqarInfo))
            werte.emplace_back(QString::fromLatin1(e->schluessel),
                               e == &E::PfadMessFile ? ordner : QString::fromLatin1(e->vorgabe));
    return werte;
}

namespace {

// The default tree written into doc: the general section with its values,
// the straightness section with QVS_ON, then every other section; sections
// doc holds already stay as they are. False when the general section
// exists: an existing tree is never overwritten.
bool standardBaumEintragen(IniDocument& doc)
{
    const auto& sektionen = StandardSektionen();
    if (!doc.addSection(sektionen[0].name))
        return false;
    for (const auto& [schluessel, wert] : StandardWerteLunqarInfo())
        doc.setValue(sektionen[0].name, schluessel, wert);
    doc.addSection(sektionen[1].name);
    doc.setValue(E::G::QVS_ON.sektion, E::G::QVS_ON.schluessel, E::G::QVS_ON.vorgabe);
    for (size_t i = 2; i < sektionen.size(); ++i)
        doc.addSection(sektionen[i].name);
    return true;
}

} // namespace

bool RegStandardAnlegen()
{
    // The whole tree is built in memory and written in one piece, so a failed
    // write leaves the store as it was instead of half a tree.
    bool angelegt = false;
    const bool geschrieben =
        SettingsStore::aendern([&](IniDocument& doc) { return angelegt = standardBaumEintragen(doc); },
                               SettingsStore::Anlass::Anlegen);
    return geschrieben && angelegt;
}

bool RegStandardErsetzen()
{
    // Written beside the old file and put in its place in one step: until
    // the new tree is complete on the disk the old one stays, so a full disk
    // leaves the user the settings they had.
    // A tree of this version found under the lock was made by another
    // program since the question was asked (two starts on a fresh machine):
    // it is kept, with whatever has been set in it meanwhile.
    return SettingsStore::aendern([](IniDocument& doc) {
        const std::optional<QString> version = doc.value(QString::fromLatin1(E::Version.sektion),
                                                         QString::fromLatin1(E::Version.schluessel));
        if (version && version->trimmed() == QLatin1String(kSettingsVersion))
            return false;
        doc = IniDocument();
        return standardBaumEintragen(doc);
    }, SettingsStore::Anlass::Anlegen);
}

} // namespace lunqar
