#pragma once
// The progress frame of the multi-segment mode ("QVS - ProgressDisplay")
// over the X diagram: one widget paints every box of the grid model
// (straightness/g_qvs.h), which holds the numbers, captions and colours;
// the frame only places them (twips of its design size, scaled with it).
#include "straightness/g_qvs.h"

#include <QGroupBox>

namespace lunqar::ui {

class QvsGitterRahmen : public QGroupBox {
    Q_OBJECT
public:
    explicit QvsGitterRahmen(QWidget* parent = nullptr);

    // The grid to paint (not owned); nullptr paints none.
    void setFortschritt(const QvsFortschritt* f);
    const QvsFortschritt* fortschritt() const { return fortschritt_; }
    // Paints again only the boxes the last marking changed.
    void markierteAktualisieren();
    // Where a box lies in the frame now (pixels, its border included).
    QRect kastenRechteck(int nummer) const;
    // The colour a box is painted in (the system's window background resolved).
    QColor kastenFarbe(int nummer) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // A box's place in pixels of the frame's present size.
    QRectF kastenPixel(int nummer) const;

    const QvsFortschritt* fortschritt_ = nullptr;
};

} // namespace lunqar::ui
