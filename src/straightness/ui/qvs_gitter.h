#pragma once
// The progress frame of the multi-segment mode ("QVS - ProgressDisplay")
// over the X diagram: one widget paints every box of the grid model
// (straightness/g_qvs.h), which holds the numbers, captions and colours;
// the frame only places them (twips of its design size, scaled with it).
#include "straightness/g_qvs.h"

#include <QFont>
#include <QGroupBox>
#include <QVariantList>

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
    // The caption of every box shown, with the type it is drawn in and the
    // box's place (pixels, its border included): {"text", "schrift",
    // "kasten"} each. The caption tests measure that each caption keeps
    // clear of its box's border (tests/common/beschriftung.h).
    Q_INVOKABLE QVariantList beschriftungen() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // A box's place in pixels of the frame's present size.
    QRectF kastenPixel(int nummer) const;
    // The type of the boxes, and of one box: smaller where its caption would
    // not keep its room to the border (ML as two Chinese or Japanese
    // characters, core/ui/twips.h).
    QFont schrift() const;
    QFont kastenSchrift(int nummer, const QFont& schrift) const;

    const QvsFortschritt* fortschritt_ = nullptr;
};

} // namespace lunqar::ui
