#pragma once
// The set of 13 panels the straightness painter writes into around one
// diagram; the numeric zoom panel and the range toolbar come from
// core/ui/diagramm_teile.h.
#include "core/records_g.h"
#include "core/ui/diagramm_teile.h"
#include "straightness/g_bereich.h"

#include <array>

class QLabel;

namespace lunqar::ui {

// The 13 panels of one diagram, by their place in the set (GPanel). A panel
// that the window does not have stays null and is skipped.
struct GPanelSatz {
    std::array<QLabel*, GPanel::Anzahl> panel{};
    // Writes the texts the painter set on this refresh.
    void uebernehmen(const GPanelTexte& texte) const;
};

} // namespace lunqar::ui
