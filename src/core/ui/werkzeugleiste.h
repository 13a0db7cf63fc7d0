#pragma once
// A measuring window's toolbar whose keys must all stay reachable: keys that
// appear while measuring (reference points, statistics switches, the
// direction key) must neither move into the overflow arrow nor slide under
// what sits beside the keys (a progress bar).
#include <QList>
#include <functional>

class QAction;
class QToolBar;

namespace lunqar::ui {

// Keeps the toolbar's pictures as large as `hoechstens` pixels allows, and
// small enough that every visible key, together with the keys of `spaeter`
// that are hidden now and may appear, fits into the width that `breite`
// gives (pixels from the toolbar's left edge). Fitted now and whenever the
// toolbar is resized; showing or hiding a key changes nothing, so the
// pictures never jump while measuring.
void symboleEinpassen(QToolBar* leiste, int hoechstens, std::function<int()> breite, QList<QAction*> spaeter);

} // namespace lunqar::ui
