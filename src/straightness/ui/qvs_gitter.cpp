/*
 * Paints the multi-segment progress grid from a QvsFortschritt model, which the frame only points
 * to. Each box's place comes from the model in twips of the frame's design size. It is scaled by
 * the ratio of the frame's present size to that design size, so the boxes grow and shrink with the
 * frame. The public methods that read the model return empty results, and paint nothing, while no
 * model is set. markierteAktualisieren repaints only the boxes the last marking changed, and
 * paintEvent skips boxes outside the region being repainted.
 */
#include "straightness/ui/qvs_gitter.h"

#include "core/ui/twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVariantMap>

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
    // The model's Fenster marker is no colour of its own: it becomes the palette's Base colour, so
    // those boxes follow the system's window background.
    return f == QvsGitterFarbe::Fenster ? palette().color(QPalette::Base) : Farbe(f);
}

QRectF QvsGitterRahmen::kastenPixel(int nummer) const
{
    // Twips of the design size to pixels of the size the frame has now.
    const QRectF design = designPlatz(this);
    // Example: a design width of 4455 twips on a frame 297 pixels wide gives fx = 297 / 4455 ≈
    // 0.0667, so a box at 1500 twips lands at 100 pixels. A design size of zero falls back to 15
    // twips to a pixel.
    const double fx = design.width() > 0 ? width() / design.width() : 1.0 / 15.0;
    const double fy = design.height() > 0 ? height() / design.height() : 1.0 / 15.0;
    const QRectF t = fortschritt_->platz(nummer);
    return {t.left() * fx, t.top() * fy, t.width() * fx, t.height() * fy};
}

QRect QvsGitterRahmen::kastenRechteck(int nummer) const
{
    if (!fortschritt_ || nummer < 0 || nummer >= fortschritt_->anzahl())
        return {};
    // One pixel added on every side so a repaint also covers the outline drawn on the box's edge
    // and any rounding of its fractional pixels.
    return kastenPixel(nummer).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void QvsGitterRahmen::markierteAktualisieren()
{
    if (!fortschritt_)
        return;
    // Negative numbers in the changed list are skipped, as they name no box.
    for (const int nummer : fortschritt_->geaendert())
        if (nummer >= 0)
            update(kastenRechteck(nummer));
}

QFont QvsGitterRahmen::schrift() const
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    const QRectF design = designPlatz(this);
    const double fy = design.height() > 0 ? height() / design.height() : 1.0 / 15.0;
    // Points times 20 give twips, which are scaled like the boxes and reduced to 90%, with 6
    // pixels as the least. Example: 9 pt with fy = 1/15 gives 9 × 20 / 15 × 0.9 = 10.8, so 10
    // pixels.
    f.setPixelSize(std::max(6, int(fortschritt_->schriftPunkte() * 20.0 * fy * 0.9)));
    return f;
}

QFont QvsGitterRahmen::kastenSchrift(int nummer, const QFont& schrift) const
{
    return KastenSchrift(schrift, fortschritt_->kaesten()[size_t(nummer)].text.trimmed(), kastenPixel(nummer));
}

QVariantList QvsGitterRahmen::beschriftungen() const
{
    QVariantList liste;
    if (!fortschritt_)
        return liste;
    const QFont f = schrift();
    for (int i = 0; i < fortschritt_->anzahl(); ++i) {
        const QvsKasten& k = fortschritt_->kaesten()[size_t(i)];
        if (!k.sichtbar)
            continue;
        liste << QVariantMap{{QStringLiteral("text"), k.text.trimmed()},
                             {QStringLiteral("schrift"), kastenSchrift(i, f)},
                             {QStringLiteral("kasten"), kastenPixel(i)}};
    }
    return liste;
}

void QvsGitterRahmen::paintEvent(QPaintEvent* e)
{
    QGroupBox::paintEvent(e);
    if (!fortschritt_ || fortschritt_->anzahl() == 0)
        return;
    // The region to repaint is clipped to the frame itself.
    const QRect zuMalen = e->rect() & rect();
    QPainter p(this);
    const QFont f = schrift();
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
        // Shrunk by one pixel on the right and bottom so the outline stays inside the filled
        // rectangle.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(text);
        p.setFont(kastenSchrift(i, f));
        p.drawText(r, Qt::AlignCenter, k.text.trimmed());
    }
}

} // namespace lunqar::ui
