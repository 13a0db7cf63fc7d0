#include "settings/ui/qvs_vorschau_flaeche.h"

#include "core/app_state.h"
#include "core/ui/twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantMap>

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

QRectF QvsVorschauFlaeche::zelle(const QvsZelle& z) const
{
    // Column width as designed: the shared width over n + 1 columns.
    const double w = PixelX(spaltenBasis_) / double(vorschau_.n + 1);
    const double h = PixelY(150.0 * vorschau_.schrumpf);
    return {z.spalte * w, z.zeile * h, w, h};
}

QFont QvsVorschauFlaeche::schrift() const
{
    const double h = PixelY(150.0 * vorschau_.schrumpf);
    QFont schrift = SkalierteSchrift(QStringLiteral("Arial"), 8.0 * vorschau_.schrumpf, true);
    // The lower rows of many segments: the type shrinks until a line fits.
    QFontMetricsF fm(schrift);
    while (schrift.pointSizeF() > 4.0 && fm.height() > h + 1) {
        schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
        fm = QFontMetricsF(schrift);
    }
    return schrift;
}

QVariantList QvsVorschauFlaeche::beschriftungen() const
{
    QVariantList liste;
    const QFont f = schrift();
    for (const QvsZelle& z : vorschau_.zellen) {
        const QRectF r = zelle(z);
        liste << QVariantMap{{QStringLiteral("text"), z.text.trimmed()},
                             {QStringLiteral("schrift"), KastenSchrift(f, z.text.trimmed(), r)},
                             {QStringLiteral("kasten"), r}};
    }
    return liste;
}

void QvsVorschauFlaeche::paintEvent(QPaintEvent*)
{
    if (vorschau_.zellen.empty())
        return;
    QPainter p(this);
    const QFont f = schrift();
    for (const QvsZelle& z : vorschau_.zellen) {
        const QRectF r = zelle(z);
        const QColor farbe = QColor::fromRgb(z.farbe);
        p.fillRect(r, farbe);
        p.setPen(QColor(0, 0, 0));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // Dark colours carry white numbers so they stay readable; narrow
        // columns of a long line a smaller type, clear of the border.
        p.setPen(farbe.lightness() < 110 ? Qt::white : Qt::black);
        p.setFont(KastenSchrift(f, z.text.trimmed(), r));
        p.drawText(r, Qt::AlignCenter, z.text.trimmed());
    }
}

} // namespace lunqar::ui
