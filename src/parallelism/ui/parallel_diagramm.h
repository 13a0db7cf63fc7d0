#pragma once
// The painter of one deviation diagram of the parallelism and squareness
// window (X or Y) and the surface that shows it. The background (grid, MP
// lines and numbers, zero line, deviation scale) is cached and drawn again
// only when the rounded half-range differs from LetzterBereich of the axis or
// the surface changed its size; reference points, statistics lines,
// tolerance band, angle line, current-MP marker and curve are drawn over a
// fresh copy of it on every refresh. What is shown is computed by
// p_DiagrammRechnen (parallelism/p_diagramm.h).
#include "parallelism/p_diagramm.h"
#include "core/ui/diagramm_linien.h"
#include "core/ui/diagramm_rahmen.h"

#include <QBrush>
#include <QImage>
#include <QWidget>
#include <functional>

namespace lunqar::ui {

class PDiagramm {
public:
    // The X surface starts with a yellow hatched fill for its reference
    // circles, the Y surface with none; the first tolerance band leaves its
    // grey hatch as the fill of both from then on.
    explicit PDiagramm(bool istX);

    const PDiagrammWerte& zeichne(const QSize& groesse, const QFont& schrift, const MessKopf_P& kopf,
                                  AchsDaten_P& achse, int aktMessArt, int massArt);

    const QImage& bild() const { return bild_; }
    const PDiagrammWerte& werte() const { return werte_; }
    // Data coordinates of the cached background: mouse pixels to mm.
    const DiagrammAbbildung& abbildung() const { return rahmen_.abbildung(); }
    int hintergrundZeichnungen() const { return rahmen_.zeichnungen(); }
    const DiagrammRahmen& rahmen() const { return rahmen_; }
    QBrush fuellung() const { return fuellung_.pinsel(); }

private:
    void vordergrundZeichnen(const QFont& schrift, const MessKopf_P& kopf);

    bool istX_;
    DiagrammRahmen rahmen_;
    QImage bild_;
    PDiagrammWerte werte_;
    ReferenzFuellung fuellung_;
};

// The picture box of one axis: shows the painter's last picture. A change of
// size asks the window to draw again (neuZeichnen).
class PDiagrammFlaeche : public QWidget {
public:
    PDiagrammFlaeche(bool istX, QWidget* eltern);

    PDiagramm& maler() { return maler_; }
    std::function<void()> neuZeichnen;
    // Draws the axis and shows it.
    const PDiagrammWerte& zeichne(const MessKopf_P& kopf, AchsDaten_P& achse, int aktMessArt, int massArt);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    PDiagramm maler_;
};

} // namespace lunqar::ui
