#include "core/default_settings.h"

#include "core/einstellungen.h"
#include "core/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <string_view>

namespace lunqar {

std::vector<std::pair<QString, QString>> StandardWerteLunqarInfo()
{
    // The rows of the table the tree writes, each with its default; the
    // measurement folder is the one beside the program.
    const QString ordner = QDir::cleanPath(QCoreApplication::applicationDirPath()) + "/LunqarFiles/";
    std::vector<std::pair<QString, QString>> werte;
    for (const Einstellung* e : alleEinstellungen())
        if (e->imBaum && e->sektion == std::string_view(sektion::LunqarInfo))
            werte.emplace_back(QString::fromLatin1(e->schluessel),
                               e == &E::PfadMessFile ? ordner : QString::fromLatin1(e->vorgabe));
    return werte;
}

bool RegStandardAnlegen()
{
    // The whole tree is built in memory and written in one piece, so a failed
    // write leaves the store as it was instead of half a tree.
    std::optional<IniDocument> gelesen = SettingsStore::zumAendern();
    if (!gelesen)
        return false;
    IniDocument& doc = *gelesen;
    const auto& sektionen = StandardSektionen();
    if (!doc.addSection(sektionen[0].name))
        return false;  // the general section must be new: an existing tree is never overwritten
    for (const auto& [schluessel, wert] : StandardWerteLunqarInfo())
        doc.setValue(sektionen[0].name, schluessel, wert);
    doc.addSection(sektionen[1].name);
    doc.setValue(E::G::QVS_ON.sektion, E::G::QVS_ON.schluessel, E::G::QVS_ON.vorgabe);
    for (size_t i = 2; i < sektionen.size(); ++i)
        doc.addSection(sektionen[i].name);
    return SettingsStore::save(doc);
}

bool RegAllesLoeschen()
{
    return SettingsStore::deleteTree();
}

} // namespace lunqar
