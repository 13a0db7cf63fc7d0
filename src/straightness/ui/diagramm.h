#pragma once
// The painter of one straightness diagram (X or Y). It keeps a cached
// background (grid, zero line, MP numbers, deviation scale) that is redrawn
// only when the rounded half-range differs from LetzterBereich of the axis
// (or the surface changed its size), and draws the foreground (reference
// marks, statistics lines, tolerance band, current-MP mark, curve) over a
// fresh copy of it on every refresh.
//
// The window calls zeichne() from its one refresh routine and puts bild() on
// the diagram surface when it paints; the panel texts of the returned values
// go into the 13 panels around the diagram. What is shown is computed by
// g_DiagrammRechnen (straightness/g_bereich.h).
#include "straightness/g_bereich.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QStringList>

#include <vector>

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

    // Only the frame (grid, MP lines and numbers, zero line, deviation scale)
    // for the half-range r with scale step d and n MPs, as the statistics
    // diagrams show it under their own lines; abbildung() follows it.
    const QImage& rahmen(const QSize& groesse, const QFont& schrift, const MessKopf_G& kopf, double r, double d,
                         int n);
    // The same frame over the MP positions of any measurement (the
    // parallelism diagrams): gitter draws the horizontal grid lines.
    const QImage& rahmen(const QSize& groesse, const QFont& schrift, const MPBlock& mp, bool gitter, double r,
                         double d, int n);

    // The picture of the last refresh (background and foreground).
    const QImage& bild() const { return bild_; }
    const QImage& hintergrund() const { return hintergrund_; }
    const GDiagrammWerte& werte() const { return werte_; }
    // Data coordinates of the last full redraw: mouse pixels to mm.
    const GAbbildung& abbildung() const { return abb_; }
    // How often the background has been drawn (tests and benchmark).
    int hintergrundZeichnungen() const { return hintergrundZaehler_; }
    QBrush fuellung() const { return QBrush(fuellFarbe_, fuellStil_); }

    // Colours of the diagram.
    static QColor gitterFarbe() { return QColor(0xC0, 0xC0, 0xC0); }
    static QColor grau() { return QColor(0x80, 0x80, 0x80); }
    static QColor rot() { return QColor(0xFF, 0x00, 0x00); }
    static QColor gelb() { return QColor(0xFF, 0xFF, 0x00); }

private:
    void hintergrundZeichnen(const QSize& groesse, const QFont& schrift, const MPBlock& mp, bool gitter,
                             double bereich, double schritt, int n);
    void vordergrundZeichnen(const QFont& schrift, const MessKopf_G& kopf);

    bool istX_;
    QImage hintergrund_;
    QImage bild_;
    GAbbildung abb_;
    GDiagrammWerte werte_;
    Qt::BrushStyle fuellStil_;
    QColor fuellFarbe_;
    int hintergrundZaehler_ = 0;

    // What the range-independent part of the background was last drawn
    // from, in pixels; compared exactly, so a reused layer is the very
    // picture a fresh drawing would give.
    struct GitterSchicht {
        QSize groesse;
        QFont schrift;
        std::vector<double> linien;     // x1 y1 x2 y2 each
        std::vector<double> textPunkte; // baseline x y each
        QStringList texte;
        bool operator==(const GitterSchicht& o) const
        {
            return groesse == o.groesse && schrift == o.schrift && linien == o.linien
                && textPunkte == o.textPunkte && texte == o.texte;
        }
    };
    GitterSchicht gitterSchicht_;
    QImage gitter_;
};

} // namespace lunqar::ui
