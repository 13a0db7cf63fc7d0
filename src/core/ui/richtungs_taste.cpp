#include "core/ui/richtungs_taste.h"

#include "core/app_state.h"
#include "core/ui/icons.h"

#include <QAction>

namespace lunqar::ui {

void richtungZeigen(QAction* taste)
{
    if (!taste)
        return;
    taste->setIcon(icon(app().MessRichtung == -1 ? QStringLiteral("ICON91") : QStringLiteral("ICON92")));
    // A click on the checkable key has just released it: it stays pressed.
    taste->setChecked(true);
}

void richtungNeu(QAction* taste, bool beideRichtungen)
{
    app().MessRichtung = -1;
    if (!taste)
        return;
    taste->setVisible(beideRichtungen);
    taste->setEnabled(beideRichtungen);
    richtungZeigen(taste);
}

void richtungUmschalten(QAction* taste)
{
    app().MessRichtung = app().MessRichtung == -1 ? 0 : -1;
    richtungZeigen(taste);
}

} // namespace lunqar::ui
