#include "core/default_settings.h"

#include "core/settings_store.h"

#include <QCoreApplication>
#include <QDir>

namespace lunqar {

const std::vector<SektionInfo>& StandardSektionen()
{
    static const std::vector<SektionInfo> s = {
        {"LunqarInfo", "AllgemeineDaten"},
        {"MessInfo_G", "GeradheitsmessungsDaten"},
        {"Toleranz_G", "GeradheitsmessungsDaten"},
        {"DruckInfo_G", "GeradheitsmessungsDaten"},
        {"MessInfo_O", "PositionsmessungsDaten"},
        {"DruckInfo_O", "PositionsmessungsDaten"},
        {"MessInfo_P", "ParallelmessungsDaten"},
        {"Bezugslinie_P", "ParallelmessungsDaten"},
        {"Messlinie_P", "ParallelmessungsDaten"},
        {"Toleranz_P", "ParallelmessungsDaten"},
        {"DruckInfo_P", "ParallelmessungsDaten"},
        {"MessInfo_R", "RechtwinkelmessungsDaten"},
        {"Bezugslinie_R", "RechtwinkelmessungsDaten"},
        {"Messlinie_R", "RechtwinkelmessungsDaten"},
        {"Toleranz_R", "RechtwinkelmessungsDaten"},
        {"DruckInfo_R", "RechtwinkelmessungsDaten"},
        {"ToleranzBezugslinie_P", "ParallelmessungsDaten"},
        {"ToleranzMesslinie_P", "ParallelmessungsDaten"},
        {"ToleranzParallel_P", "ParallelmessungsDaten"},
        {"ToleranzBezugslinie_R", "RechtwinkelmessungsDaten"},
        {"ToleranzMesslinie_R", "RechtwinkelmessungsDaten"},
        {"ToleranzParallel_R", "RechtwinkelmessungsDaten"},
    };
    return s;
}

std::vector<std::pair<QString, QString>> StandardWerteLunqarInfo()
{
    const QString ordner = QDir::cleanPath(QCoreApplication::applicationDirPath()) + "/LunqarFiles/";
    return {
        {"FirmaName", ""},
        {"AsciiDatei", "-1"},
        {"NKStellen", "2"},
        {"DistoBaudRate", "0"},
        {"BaudRate", "2"},
        {"DistoIntervall", "1"},
        {"LaserPowerControl", "0"},
        {"DistoPortNr", "5"},
        {"Version", kSettingsVersion},
        {"DistoON", "0"},
        {"WinkelRichtung", "CCW"},
        {"PortNr", "4"},
        {"PfadMessFile", ordner},
        {"KameraID", "0"},
        {"MessEbene", "X"},
        {"Sprache", "1"},
        {"PentaFehler", "0"},
        {"LevelPortNr", "99"},
        {"NormInt_Laser", "88"},
        {"MassArt", "0"},
    };
}

bool RegStandardAnlegen()
{
    // The whole tree is built in memory and written in one piece, so a failed
    // write leaves the store as it was instead of half a tree.
    bool lesbar = false;
    IniDocument doc = SettingsStore::load(&lesbar);
    const auto& sektionen = StandardSektionen();
    if (!doc.addSection(sektionen[0].name))
        return false;  // "LunqarInfo" must be new: an existing tree is never overwritten
    for (const auto& [schluessel, wert] : StandardWerteLunqarInfo())
        doc.setValue(sektionen[0].name, schluessel, wert);
    doc.addSection(sektionen[1].name);
    doc.setValue(sektionen[1].name, "QVS_ON", "0");
    for (size_t i = 2; i < sektionen.size(); ++i)
        doc.addSection(sektionen[i].name);
    return SettingsStore::save(doc);
}

bool RegAllesLoeschen()
{
    return SettingsStore::deleteTree();
}

} // namespace lunqar
