#pragma once
// The statistics every deviation diagram shows over the deviations it draws
// (straightness, parallelism and squareness): mean, ±k·s and spread, with
// their panel texts and the levels of their lines.
#include "core/statistik.h"

#include <QString>

namespace lunqar {

// The statistics lines of a deviation diagram, in the diagram's unit.
struct StatistikLinien {
    bool mittelLinie = false;
    double mittel = 0;
    bool sigmaLinien = false;
    double sigmaOben = 0, sigmaUnten = 0;
    bool spanneLinien = false;
    double max = 0, min = 0;
};

// The statistics lines and the tolerance band: what every deviation diagram
// (straightness, its statistics, parallelism and squareness) draws over its
// frame; the values of each diagram's drawing derive from it.
struct DiagrammLinien : StatistikLinien {
    bool band = false;
    double bandOben = 0, bandUnten = 0;
};

struct DiagrammStatistik : StatistikLinien {
    // Texts of the panels of the statistics switched on ("x 0.025",
    // "±2s 0.040", "R 0.040"; placeholders "x  ?.?", "±2s ?.?", "R ?.?").
    QString mittelText, sigmaText, spanneText;
};

// The statistics the switches x, s and R ask for over the deviations shown,
// within the half-range r, in the number pattern zf, with sFak standard
// deviations. The axis record's fields (mittel, sigma, min, max) get the
// values of the statistics switched on; the others keep theirs. A line lies
// strictly inside ±r or is not drawn.
//
// The ±k·s lines lie around the mean of the deviations shown, whether the
// mean switch is on or not: a mean kept in the record may come from an
// earlier line or evaluation.
void DiagrammStatistikRechnen(Reihe reihe, double r, int sFak, const QString& zf, bool x, bool s, bool R,
                              double& mittel, double& sigma, double& min, double& max, DiagrammStatistik& d);

// Puts the statistics into the values of a diagram drawing (a DiagrammLinien
// with panels.setze(panel, text)); the panel numbers of
// mean, standard deviation and spread are those of that diagram. Only the
// texts of the statistics switched on are set.
template <class Werte>
void DiagrammStatistikUebernehmen(const DiagrammStatistik& st, bool x, bool s, bool R, int panelMittel,
                                  int panelSigma, int panelSpanne, Werte& w)
{
    if (x)
        w.panels.setze(panelMittel, st.mittelText);
    if (s)
        w.panels.setze(panelSigma, st.sigmaText);
    if (R)
        w.panels.setze(panelSpanne, st.spanneText);
    static_cast<StatistikLinien&>(w) = st;
}

} // namespace lunqar
