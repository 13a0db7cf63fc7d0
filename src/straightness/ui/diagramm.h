#pragma once
// The painter of one straightness diagram (X or Y). It keeps a cached
// background (the frame of core/ui/diagramm_rahmen.h) that is redrawn
// only when the rounded half-range differs from LetzterBereich of the axis
// (or the surface changed its size), and draws the foreground (reference
// marks, statistics lines, tolerance band, current-MP mark, curve) over a
// fresh copy of it on every refresh.
//
// The window calls zeichne() from its one refresh routine and puts bild() on
// the diagram surface when it paints; the panel texts of the returned values
// go into the 13 panels around the diagram. What is shown is computed by
// g_DiagrammRechnen (straightness/g_bereich.h).
#include "core/ui/diagramm_linien.h"
#include "core/ui/diagramm_rahmen.h"
#include "straightness/g_bereich.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QSize>

namespace lunqar::ui {

class GDiagramm {
public:
    // The X surface starts with a yellow hatched fill for its reference
    // circles, the Y surface with none; the first tolerance band leaves its
    // grey hatch as the fill of both from then on.
    explicit GDiagramm(bool istX);

    // One refresh of one axis on a surface of the given size.
    const GDiagrammWerte& zeichne(const QSize& groesse, const QFont& schrift, const MessKopf_G& kopf,
                                  AchsDaten_G& achse, int massArt);

    // The picture of the last refresh (background and foreground).
    const QImage& bild() const { return bild_; }
    const QImage& hintergrund() const { return rahmen_.bild(); }
    const GDiagrammWerte& werte() const { return werte_; }
    // Data coordinates of the last full redraw: mouse pixels to mm.
    const DiagrammAbbildung& abbildung() const { return rahmen_.abbildung(); }
    // How often the background has been drawn (tests and benchmark).
    int hintergrundZeichnungen() const { return rahmen_.zeichnungen(); }
    QBrush fuellung() const { return fuellung_.pinsel(); }

private:
    void vordergrundZeichnen(const QFont& schrift, const MessKopf_G& kopf);

    DiagrammRahmen rahmen_;
    QImage bild_;
    GDiagrammWerte werte_;
    ReferenzFuellung fuellung_;
};

} // namespace lunqar::ui
