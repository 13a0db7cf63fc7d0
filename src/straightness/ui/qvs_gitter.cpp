#include "straightness/ui/qvs_gitter.h"

#include "core/ui/twips.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace lunqar::ui {

QvsGitterRahmen::QvsGitterRahmen(QWidget* parent)
    : QGroupBox(parent)
{
    setObjectName(QStringLiteral("FrmQVS_Graf"));
    setAutoFillBackground(true);
    // The system's active border colour behind the boxes.
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Mid));
    setPalette(p);
    setCursor(Qt::ArrowCursor);
}

void QvsGitterRahmen::setFortschritt(const QvsFortschritt* f)
{
    fortschritt_ = f;
    update();
}

QColor QvsGitterRahmen::kastenFarbe(int nummer) const
{
    if (!fortschritt_ || nummer < 0 || nummer >= fortschritt_->anzahl())
        return {};
    const std::uint32_t f = fortschritt_->kaesten()[size_t(nummer)].farbe;
    return f == QvsGitterFarbe::Fenster ? palette().color(QPalette::Base) : Farbe(f);
}

QRectF QvsGitterRahmen::kastenPixel(int nummer) const
{
    // Twips of the design size to pixels of the size the frame has now.
    const QRectF design = designPlatz(this);
    const double fx = design.width() > 0 ? width() / design.width() : 1.0 / 15.0;
    const double fy = design.height() > 0 ? height() / design.height() : 1.0 / 15.0;
    const QRectF t = fortschritt_->platz(nummer);
    return {t.left() * fx, t.top() * fy, t.width() * fx, t.height() * fy};
}

QRect QvsGitterRahmen::kastenRechteck(int nummer) const
{
    if (!fortschritt_ || nummer < 0 || nummer >= fortschritt_->anzahl())
        return {};
    return kastenPixel(nummer).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void QvsGitterRahmen::markierteAktualisieren()
{
    if (!fortschritt_)
        return;
    for (const int nummer : fortschritt_->geaendert())
        if (nummer >= 0)
            update(kastenRechteck(nummer));
}

void QvsGitterRahmen::paintEvent(QPaintEvent* e)
{
    QGroupBox::paintEvent(e);
    if (!fortschritt_ || fortschritt_->anzahl() == 0)
        return;
    const QRect zuMalen = e->rect() & rect();
    QPainter p(this);
    QFont schrift(QStringLiteral("Arial"));
    schrift.setBold(true);
    const QRectF design = designPlatz(this);
    const double fy = design.height() > 0 ? height() / design.height() : 1.0 / 15.0;
    schrift.setPixelSize(std::max(6, int(fortschritt_->schriftPunkte() * 20.0 * fy * 0.9)));
    p.setFont(schrift);
    const QColor text = palette().color(QPalette::WindowText);
    for (int i = 0; i < fortschritt_->anzahl(); ++i) {
        const QvsKasten& k = fortschritt_->kaesten()[size_t(i)];
        if (!k.sichtbar)
            continue;
        const QRectF r = kastenPixel(i);
        // Beyond the frame's edges (it does not scroll) or outside what is
        // painted again: left as it is.
        if (!zuMalen.intersects(r.toAlignedRect()))
            continue;
        p.fillRect(r, kastenFarbe(i));
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(text);
        // A head wider than its box (ML as two Chinese or Japanese
        // characters) takes a smaller type, so it stays inside.
        const QString t = k.text.trimmed();
        const double breite = QFontMetricsF(schrift).horizontalAdvance(t);
        if (breite > r.width() - 2) {
            QFont klein = schrift;
            klein.setPixelSize(std::max(6, int(schrift.pixelSize() * (r.width() - 2) / breite)));
            p.setFont(klein);
            p.drawText(r, Qt::AlignCenter, t);
            p.setFont(schrift);
        } else {
            p.drawText(r, Qt::AlignCenter, t);
        }
    }
}

} // namespace lunqar::ui
