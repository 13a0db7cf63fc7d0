#pragma once
// The preview of a multi-segment set-up: the line row "ML" 1..n and one row
// per segment under the points it covers, each segment in its colour. One
// widget paints every cell.
#include "settings/qvs_rechnung.h"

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

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double spaltenBasis_;
    QvsVorschau vorschau_;
};

} // namespace lunqar::ui
