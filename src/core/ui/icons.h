#pragma once
// Pictures of every toolbar and of the status icons, looked up by key
// ("ICON31", "ICONSIM", ...). The pictures are drawn here as small pictograms
// rather than loaded from files, so they stay sharp at every toolbar size.
// A key without a pictogram of its own gets a neutral grey badge with its
// number, so every window can ask for any key and always gets a picture.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace lunqar::ui {

QPixmap iconPixmap(const QString& key, int size = 32);
// The icon of a key in the sizes 16, 24, 32 and 48; a size is drawn when it
// is first asked for (toolbars hidden or never shown cost nothing).
QIcon icon(const QString& key);

// True when the key has a pictogram of its own (not the neutral badge).
bool hasIconPicture(const QString& key);
// Every key with a pictogram of its own, sorted.
QStringList iconKeysWithPicture();
// The neutral badge an unknown key gets.
QPixmap neutralIconPixmap(const QString& key, int size = 32);

} // namespace lunqar::ui
