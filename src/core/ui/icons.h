#pragma once
// Pictures of every toolbar and of the status icons, looked up by key
// ("ICON31", "ICONSIM", ...). The pictures are drawn here rather than loaded
// from files: each key gets a small, distinct badge, so every window can ask
// for any key and always gets a picture.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace lunqar::ui {

QPixmap iconPixmap(const QString& key, int size = 32);
QIcon icon(const QString& key);

} // namespace lunqar::ui
