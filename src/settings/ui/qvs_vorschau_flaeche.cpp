#include "settings/ui/qvs_vorschau_flaeche.h"

#include "core/app_state.h"
#include "core/ui/twips.h"

#include <QPainter>

namespace lunqar::ui {

QvsVorschauFlaeche::QvsVorschauFlaeche(double spaltenBasis, QWidget* parent)
    : QWidget(parent), spaltenBasis_(spaltenBasis)
{
    setObjectName(QStringLiteral("LblCol"));
}

void QvsVorschauFlaeche::setVorschau(const QvsVorschau& v)
{
    vorschau_ = v;
    update();
}

void QvsVorschauFlaeche::paintEvent(QPaintEvent*)
{
    if (vorschau_.zellen.empty())
        return;
    QPainter p(this);
    const double f = vorschau_.schrumpf;
    // Column width as designed: the shared width over n + 1 columns.
    const double w = PixelX(spaltenBasis_) / double(vorschau_.n + 1);
    const double h = PixelY(150.0 * f);
    QFont schrift = SkalierteSchrift(QStringLiteral("Arial"), 8.0 * f, true);
    // Narrow columns of a long line: the type shrinks until a number fits.
    QFontMetricsF fm(schrift);
    while (schrift.pointSizeF() > 4.0 && fm.height() > h + 1) {
        schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
        fm = QFontMetricsF(schrift);
    }
    p.setFont(schrift);
    for (const QvsZelle& z : vorschau_.zellen) {
        const QRectF r(z.spalte * w, z.zeile * h, w, h);
        const QColor farbe = QColor::fromRgb(z.farbe);
        p.fillRect(r, farbe);
        p.setPen(QColor(0, 0, 0));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // Dark colours carry white numbers so they stay readable.
        p.setPen(farbe.lightness() < 110 ? Qt::white : Qt::black);
        p.drawText(r, Qt::AlignCenter, z.text.trimmed());
    }
}

} // namespace lunqar::ui
