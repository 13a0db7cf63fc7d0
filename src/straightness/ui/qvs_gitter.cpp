#include "straightness/ui/qvs_gitter.h"

#include "core/ui/twips.h"

#include <QPainter>

namespace lunqar::ui {

QvsGitterRahmen::QvsGitterRahmen(QWidget* parent)
    : QGroupBox(QStringLiteral("QVS - ProgressDisplay"), parent)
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

void QvsGitterRahmen::paintEvent(QPaintEvent* e)
{
    QGroupBox::paintEvent(e);
    if (!fortschritt_ || fortschritt_->anzahl() == 0)
        return;
    // Twips of the design size to pixels of the size the frame has now.
    const QRectF design = designPlatz(this);
    const double fx = design.width() > 0 ? width() / design.width() : 1.0 / 15.0;
    const double fy = design.height() > 0 ? height() / design.height() : 1.0 / 15.0;
    QPainter p(this);
    QFont schrift(QStringLiteral("Arial"));
    schrift.setBold(true);
    schrift.setPixelSize(std::max(6, int(fortschritt_->schriftPunkte() * 20.0 * fy * 0.9)));
    p.setFont(schrift);
    const QColor text = palette().color(QPalette::WindowText);
    for (int i = 0; i < fortschritt_->anzahl(); ++i) {
        const QvsKasten& k = fortschritt_->kaesten()[size_t(i)];
        if (!k.sichtbar)
            continue;
        const QRectF t = fortschritt_->platz(i);
        const QRectF r(t.left() * fx, t.top() * fy, t.width() * fx, t.height() * fy);
        if (!rect().intersects(r.toAlignedRect()))
            continue;   // beyond the frame's edges: clipped, as the frame does not scroll
        p.fillRect(r, kastenFarbe(i));
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(text);
        p.drawText(r, Qt::AlignCenter, k.text.trimmed());
    }
}

} // namespace lunqar::ui
