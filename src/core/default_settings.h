#pragma once
// The default settings tree: the sections of the program's settings, the
// general values it starts with, and replacing a whole tree by it.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace lunqar {

// Version text of a settings tree this program uses unchanged.
inline constexpr const char* kSettingsVersion = "v6301";

// The 22 sections in the order they are created, with the class
// name each got in older stores (kept for reference; the INI file has none).
// Defined with the settings table (core/einstellungen.cpp).
struct SektionInfo {
    const char* name;
    const char* klasse;
};
const std::vector<SektionInfo>& StandardSektionen();

// The values of the general section (LunqarInfo) in the default tree, in
// writing order: the rows of core/einstellungen.h the tree writes.
// PfadMessFile is the application folder followed by "/LunqarFiles/".
std::vector<std::pair<QString, QString>> StandardWerteLunqarInfo();

// Writes the default tree: the general section with its values (it must not
// exist yet), the straightness section with QVS_ON "0", and every other section, existing ones
// untouched. True when the whole tree was written.
bool RegStandardAnlegen();

// Replaces whatever tree there is (another version's, a partial one) by the
// default tree, in one write: the new file is written beside the old one and
// put in its place only when complete, so a write that fails leaves the old
// file as it was. A tree of this version found at the moment of writing
// (another program's, made since the caller looked) is kept instead. True
// when a tree of this version is in place.
bool RegStandardErsetzen();

} // namespace lunqar
