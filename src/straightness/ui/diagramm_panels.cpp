/*
 * Writes only the texts marked as set into the panels that exist; every other panel keeps its
 * text.
 */
#include "straightness/ui/diagramm_panels.h"

#include <QLabel>

namespace lunqar::ui {

void GPanelSatz::uebernehmen(const GPanelTexte& texte) const
{
    for (std::size_t k = 0; k < panel.size(); ++k)
        if (texte.gesetzt[k] && panel[k])
            panel[k]->setText(texte.text[k]);
}

} // namespace lunqar::ui
