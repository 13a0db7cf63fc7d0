#pragma once
// The painter of one statistics diagram (X or Y). The persistent layer holds
// the frame every deviation diagram shares (grid, MP lines and numbers,
// scale), the statistics lines, the hatched tolerance band and the curve of
// the MP means; the file curves with their cursor lines and numbers
// go on top of a copy of it and are replaced at the next redraw.
#include "core/ui/diagramm_rahmen.h"
#include "statistics/gs_diagramm.h"

#include <QFont>
#include <QImage>
#include <QSize>

namespace lunqar::ui {

class GsMaler {
public:
    // The scale is written plain, as in the printed statistics protocol.
    GsMaler() { rahmen_.setSkalenForm(SkalenForm::Schlicht); }

    // The persistent layer of one redraw; the overlay starts empty.
    const GsDiagrammWerte& zeichne(const QSize& groesse, const QFont& schrift, const MessKopf_G& kopf,
                                   AchsDaten_G& akt, std::span<const MPFeld> satz, int dateien,
                                   double& bereichMax, int massArt, bool istX);
    // The curve of file i with its cursor line and number, on the overlay.
    void kurve(const QFont& schrift, const MessKopf_G& kopf, AchsDaten_G& achse, int datei, double& bereichMax,
               int massArt);

    const QImage& bild() const { return bild_; }        // both layers
    const QImage& dauer() const { return dauer_; }      // the persistent layer alone
    const GsDiagrammWerte& werte() const { return werte_; }
    const DiagrammAbbildung& abbildung() const { return rahmen_.abbildung(); }
    const DiagrammRahmen& rahmen() const { return rahmen_; }

private:
    DiagrammRahmen rahmen_;
    QImage dauer_;
    QImage bild_;
    GsDiagrammWerte werte_;
};

} // namespace lunqar::ui
