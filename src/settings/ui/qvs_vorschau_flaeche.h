#pragma once
// The preview of a multi-segment set-up: the line row "ML" 1..n and one row
// per segment under the points it covers, each segment in its colour. One
// widget paints every cell.
#include "settings/qvs_rechnung.h"

#include <QFont>
#include <QRectF>
#include <QVariantList>
#include <QWidget>

namespace lunqar::ui {

class QvsVorschauFlaeche : public QWidget {
    Q_OBJECT
public:
    // spaltenBasis: the width in twips that the columns share (the page's
    // width less its margins).
    QvsVorschauFlaeche(double spaltenBasis, QWidget* parent = nullptr);
    void setVorschau(const QvsVorschau& v);
    const QvsVorschau& vorschau() const { return vorschau_; }
    // The caption of every cell, with the type it is drawn in and the cell's
    // place (pixels, its border included): {"text", "schrift", "kasten"}
    // each, for the caption tests (tests/common/beschriftung.h).
    Q_INVOKABLE QVariantList beschriftungen() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRectF zelle(const QvsZelle& z) const;
    QFont schrift() const;

    double spaltenBasis_;
    QvsVorschau vorschau_;
};

} // namespace lunqar::ui
