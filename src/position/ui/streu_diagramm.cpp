/*
 * Draws an XY scatter into off-screen images, and paintEvent only copies them to the widget.
 * zeichnen chooses between a full redraw and a point update. A full redraw builds the grid and
 * labels in hintergrundMalen, renders two circles in spritesMachen, and stamps all points onto a
 * copy of the background in bild_. A point update stamps at most the previous and the current
 * point into bild_. resizeEvent clears gueltig_, so the next paintEvent redraws in full from the
 * stored view and point pointers, and reiheZeichnen derives both from a PosArbeit.
 */
#include "position/ui/streu_diagramm.h"

#include "core/app_state.h"
#include "position/position_anzeige.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lunqar::ui {

namespace {
const QColor Grau(128, 128, 128);
const QColor HellGrau(192, 192, 192);
} // namespace

StreuDiagramm::StreuDiagramm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PictureXYDiagramm"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMinimumSize(200, 160);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);
}

// A linear map from the rectangle o_Koordinaten gives for the half-ranges to logical widget
// pixels. y is flipped so that larger values lie higher. Code that draws into the device-pixel
// images multiplies the result by devicePixelRatioF.
QPointF StreuDiagramm::zuPixel(double x, double y) const
{
    const OKoordinaten k = o_Koordinaten(ansicht_.rx, ansicht_.ry);
    return {(x - k.links) / (k.rechts - k.links) * width(), (k.oben - y) / (k.oben - k.unten) * height()};
}

// The inverse of zuPixel. std::max(1, …) keeps a widget of zero width or height from dividing by
// zero.
QPointF StreuDiagramm::zuDiagramm(QPointF p) const
{
    const OKoordinaten k = o_Koordinaten(ansicht_.rx, ansicht_.ry);
    return {k.links + p.x() / std::max(1, width()) * (k.rechts - k.links),
            k.oben - p.y() / std::max(1, height()) * (k.oben - k.unten)};
}

void StreuDiagramm::zeichnen(const StreuAnsicht& ansicht, const StreuPunkte& punkte, bool voll)
{
    const QSize groesse = size() * devicePixelRatioF();
    // A full redraw is forced when nothing valid has been drawn, when the view differs, or when
    // the background no longer has the device-pixel size, for example after a resize or on a
    // screen with another pixel ratio.
    if (!gueltig_ || !(ansicht == ansicht_) || hintergrund_.size() != groesse)
        voll = true;
    ansicht_ = ansicht;
    // Only the pointers to the series are kept, so the redraw after a resize reads the caller's
    // arrays again.
    punkte_ = punkte;
    if (voll) {
        hintergrundMalen();
        spritesMachen();
        bild_ = hintergrund_.copy();
        punkteMalen(punkte);
        gueltig_ = true;
        // Counts the two paths separately; the counts are readable through vollZeichnungen and
        // punktZeichnungen.
        ++vollZeichnungen_;
    } else {
        // With alle off, bild_ goes back to the bare background so only the new current point
        // remains. With alle on, the previous current point is stamped again in the normal colour
        // over its red circle.
        if (!punkte.alle)
            bild_ = hintergrund_.copy();
        else if (punkte.vorher > 0)
            punktMalen(punkte, punkte.vorher, spriteNormal_);
        if (punkte.aktuell > 0)
            punktMalen(punkte, punkte.aktuell, spriteMarkiert_);
        ++punktZeichnungen_;
    }
    update();
}

void StreuDiagramm::spritesMachen()
{
    // One circle of each colour, drawn once and copied to every point: the
    // full redraw of a long series costs a copy per point, not a path fill.
    const double dpr = devicePixelRatioF();
    // The radius is rx/75 in diagram units, turned into device pixels by the horizontal scale, and
    // is at least 1.5. For example, 300 device pixels across a span of 3·rx give 300/225 ≈ 1.33,
    // which is raised to 1.5.
    radiusPx_ = std::max(1.5, ansicht_.rx / 75.0 * width() * dpr / (o_Koordinaten(ansicht_.rx, ansicht_.ry).rechts
                                                                   - o_Koordinaten(ansicht_.rx, ansicht_.ry).links));
    // The diameter plus 2 pixels of room for the antialiased outline, rounded up: a radius of 1.5
    // gives a side of 5.
    const int seite = int(std::ceil(radiusPx_ * 2 + 2));
    auto machen = [&](const QColor& fuellung) {
        QImage s(seite, seite, QImage::Format_ARGB32_Premultiplied);
        s.fill(Qt::transparent);
        QPainter p(&s);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Grau, 1.0));
        p.setBrush(fuellung);
        p.drawEllipse(QPointF(seite / 2.0, seite / 2.0), radiusPx_, radiusPx_);
        return s;
    };
    spriteNormal_ = machen(Normal);
    spriteMarkiert_ = machen(Markiert);
}

void StreuDiagramm::punktMalen(const StreuPunkte& p, int i, const QImage& sprite)
{
    // Indices are 1-based because element 0 is no point. An index outside 1..anzahl or a missing
    // series draws nothing.
    if (i < 1 || i > p.anzahl || !p.x || !p.y)
        return;
    const double x = p.x[i] - p.refX;
    const double y = p.y[i] - p.refY;
    // Only inside the range: a point beyond it is not drawn at the edge.
    if (!(std::fabs(x) <= ansicht_.rx && std::fabs(y) <= ansicht_.ry))
        return;
    const double dpr = devicePixelRatioF();
    const QPointF px = zuPixel(x, y) * dpr;
    QPainter maler(&bild_);
    maler.drawImage(QPointF(px.x() - sprite.width() / 2.0, px.y() - sprite.height() / 2.0), sprite);
}

void StreuDiagramm::punkteMalen(const StreuPunkte& p)
{
    if (!p.x || !p.y)
        return;
    QPainter maler(&bild_);
    const double dpr = devicePixelRatioF();
    const OKoordinaten k = o_Koordinaten(ansicht_.rx, ansicht_.ry);
    // Scale factors are computed once, in device pixels, so the loop gives the same places as
    // zuPixel·dpr without calling o_Koordinaten for each point.
    const double sx = width() * dpr / (k.rechts - k.links);
    const double sy = height() * dpr / (k.oben - k.unten);
    // Both sprites have the same side seite, so one half-width centres either of them.
    const double halb = spriteNormal_.width() / 2.0;
    auto malen = [&](int i, const QImage& sprite) {
        const double x = p.x[i] - p.refX;
        const double y = p.y[i] - p.refY;
        if (!(std::fabs(x) <= ansicht_.rx && std::fabs(y) <= ansicht_.ry))
            return;
        maler.drawImage(QPointF((x - k.links) * sx - halb, (k.oben - y) * sy - halb), sprite);
    };
    // The current point is stamped last, so its marked circle lies on top of the normal one at the
    // same place.
    if (p.alle)
        for (int i = 1; i <= p.anzahl; ++i)
            malen(i, spriteNormal_);
    if (p.aktuell >= 1 && p.aktuell <= p.anzahl)
        malen(p.aktuell, spriteMarkiert_);
}

void StreuDiagramm::hintergrundMalen()
{
    const double dpr = devicePixelRatioF();
    // The background has the device-pixel size with a ratio of 1, and the painter is scaled by
    // dpr, so the drawing code below works in the logical coordinates of zuPixel.
    hintergrund_ = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    hintergrund_.setDevicePixelRatio(1.0);
    hintergrund_.fill(Qt::white);
    QPainter p(&hintergrund_);
    p.scale(dpr, dpr);
    const double rx = ansicht_.rx, ry = ansicht_.ry;
    auto pt = [this](double x, double y) { return zuPixel(x, y); };
    auto linie = [&](double x1, double y1, double x2, double y2) { p.drawLine(pt(x1, y1), pt(x2, y2)); };
    if (ansicht_.gitter) {
        p.setPen(QPen(HellGrau, 1));
        // Eleven lines per direction, a fifth of the half-range apart: i = 0 draws the edge at +r
        // and i = 10 draws the edge at −r.
        for (int i = 0; i <= 10; ++i) {
            linie(rx, ry - i * ry / 5, -rx, ry - i * ry / 5);
            linie(rx - i * rx / 5, ry, rx - i * rx / 5, -ry);
        }
    }
    p.setPen(QPen(Grau, 1));
    linie(rx, 0, -rx, 0);
    linie(0, ry, 0, -ry);

    const QFontMetricsF fm(font());
    const double dy = ry / 50.0;
    const double dx = rx / 50.0;
    // Texts at every second grid position. The X text is centred under x = −i·rx/5, 1.5·ry/50
    // below the frame, and the Y text stands 6.5·rx/50 left of the frame near y = ry − (i +
    // 4.75)·ry/5. For i = −4 these are x = 0.8·rx and y = 0.85·ry.
    for (int i : {-4, -2, 0, 2, 4}) {
        const QString tx = o_SkalenText(i, ansicht_.gx);
        const QPointF ox = pt(-i * rx / 5, -ry - 1.5 * dy);
        p.drawText(QPointF(ox.x() - fm.horizontalAdvance(tx) / 2.0, ox.y() + fm.ascent()), tx);
        const QString ty = o_SkalenText(i, ansicht_.gy);
        const QPointF oy = pt(-rx - 6.5 * dx, ry - (i + 4.75) * ry / 5);
        p.drawText(QPointF(oy.x(), oy.y() + fm.height() / 2.0 + fm.ascent() - fm.height()), ty);
    }
    // The range labels: Y at the top left, X at the bottom right.
    p.drawText(QRectF(2, 2, 80, fm.height()), Qt::AlignLeft | Qt::AlignTop, ansicht_.labelY);
    // A box 80 pixels wide, 4 pixels from the right edge and 2 from the bottom, holds the X range
    // label right-aligned.
    p.drawText(QRectF(width() - 84, height() - fm.height() - 2, 80, fm.height()), Qt::AlignRight | Qt::AlignBottom,
               ansicht_.labelX);
}

// paintEvent redraws here only if a picture was drawn before, since before the first zeichnen
// there are no stored view or points to use.
void StreuDiagramm::paintEvent(QPaintEvent*)
{
    // A new size: the whole picture again, from what was shown last.
    if (!gueltig_ && !bild_.isNull())
        zeichnen(ansicht_, punkte_, true);
    QPainter p(this);
    if (bild_.isNull()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    // The device-pixel image is scaled into the logical rectangle, so it fills the widget at any
    // pixel ratio.
    p.drawImage(rect(), bild_);
}

void StreuDiagramm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The next refresh draws the whole picture in the new size.
    gueltig_ = false;
}

// Emits the diagram position relative to the zero points together with the pressed button.
void StreuDiagramm::mousePressEvent(QMouseEvent* e)
{
    const QPointF d = zuDiagramm(e->position());
    emit gedrueckt(d.x(), d.y(), e->button());
}

// Dereferences kopf, x, y, punkteX and punkteY of a, so all of them must be set.
void reiheZeichnen(StreuDiagramm& d, const PosArbeit& a)
{
    const MessKopf_O& k = *a.kopf;
    AchsDaten_O& achseX = *a.x;
    AchsDaten_O& achseY = *a.y;
    const OBereiche b = o_Bereiche(a);
    achseX.Bereich = b.x.halb;
    achseY.Bereich = b.y.halb;
    // A full redraw is needed only when a rounded half-range differs from the last one drawn.
    // Storing the new values in LetzterBereich makes the next call with the same ranges a point
    // update.
    const bool voll = b.x.halb != achseX.LetzterBereich || b.y.halb != achseY.LetzterBereich;
    achseX.LetzterBereich = b.x.halb;
    achseY.LetzterBereich = b.y.halb;
    // The grid is shown only when the Gitter switch is −1.
    const StreuAnsicht ansicht{b.x.halb, b.y.halb, b.x.gitter, b.y.gitter, b.x.label, b.y.label,
                               k.AnzeigeSchalter_O.Gitter == -1};
    StreuPunkte p;
    p.x = a.punkteX->data();
    p.y = a.punkteY->data();
    // The count is bounded to 0..MaxPosPunkte before it limits the loop in punkteMalen.
    p.anzahl = std::clamp<int>(k.MessAblauf_O.AnzPunkte, 0, MaxPosPunkte);
    p.refX = achseX.Referenz;
    p.refY = achseY.Referenz;
    p.aktuell = k.MessAblauf_O.AktPunkt;
    p.vorher = k.MessAblauf_O.VorPunkt;
    // AlleZeigen 0 shows every point; any other value shows only the current one.
    p.alle = k.AnzeigeSchalter_O.AlleZeigen == 0;
    d.zeichnen(ansicht, p, voll);
}

} // namespace lunqar::ui
