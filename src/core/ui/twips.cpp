#include "core/ui/twips.h"

#include "core/app_state.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPalette>
#include <QResizeEvent>
#include <QtGlobal>

#include <algorithm>

namespace lunqar::ui {

double FaktorX()
{
    return app().ScaleX > 0 ? app().ScaleX : 1.0;
}

double FaktorY()
{
    return app().ScaleY > 0 ? app().ScaleY : 1.0;
}

int PixelX(double twips)
{
    return qRound(twips * FaktorX() / 15.0);
}

int PixelY(double twips)
{
    return qRound(twips * FaktorY() / 15.0);
}

QFont SkalierteSchrift(const QString& familie, double punkte, bool fett)
{
    QFont f(familie);
    f.setPointSizeF(qMax(1.0, punkte * FaktorY()));
    f.setBold(fett);
    return f;
}

QFont SkalierteSchrift(double punkte, bool fett)
{
    return SkalierteSchrift(QStringLiteral("Arial"), punkte, fett);
}

void platz(QWidget* w, double l, double t, double b, double h)
{
    w->setProperty("designTwips", QRectF(l, t, b, h));
    w->setGeometry(PixelX(l), PixelY(t), PixelX(b), PixelY(h));
}

QRectF designPlatz(const QWidget* w)
{
    return w->property("designTwips").toRectF();
}

namespace {
// The type a control has at its size before any fitting.
void vollSetzen(QWidget* w, double punkte)
{
    w->setProperty("vollePunkte", punkte);
    w->setProperty("eingepasst", QVariant());
}
} // namespace

void schriftSetzen(QWidget* w, double punkte, bool fett)
{
    w->setProperty("designPunkte", punkte);
    const QFont f = SkalierteSchrift(punkte, fett);
    vollSetzen(w, f.pointSizeF());
    w->setFont(f);
}

void schriftEinpassen(QLabel* l)
{
    if (!l)
        return;
    const QVariant voll = l->property("vollePunkte");
    const double start = voll.isValid() ? voll.toDouble() : l->font().pointSizeF();
    const int breite = l->contentsRect().width() - 2;
    // Redrawn often with the same caption: fitted once per text, width and type.
    const QString schluessel = l->text() + QLatin1Char('|') + QString::number(breite) + QLatin1Char('|')
                               + QString::number(start);
    if (l->property("eingepasst").toString() == schluessel)
        return;
    QFont schrift = l->font();
    schrift.setPointSizeF(start);
    while (schrift.pointSizeF() > MinPunkte && QFontMetrics(schrift).horizontalAdvance(l->text()) > breite)
        schrift.setPointSizeF(qMax(MinPunkte, schrift.pointSizeF() - 0.25));
    if (schrift != l->font())
        l->setFont(schrift);
    l->setProperty("eingepasst", schluessel);
}

void textEinpassen(QLabel* l, const QString& text)
{
    if (!l)
        return;
    l->setProperty("einpassen", true);
    l->setText(text);
    schriftEinpassen(l);
}

QRectF KastenTinte(const QFont& schrift, const QString& text, const QRectF& kasten)
{
    // Drawn with Qt::AlignCenter: the advance centred across, the line
    // (ascent and descent) centred down.
    const QFontMetricsF fm(schrift);
    const double links = kasten.center().x() - fm.horizontalAdvance(text) / 2;
    const double grundlinie = kasten.center().y() - fm.height() / 2 + fm.ascent();
    return fm.tightBoundingRect(text).translated(links, grundlinie);
}

QFont KastenSchrift(const QFont& schrift, const QString& text, const QRectF& kasten)
{
    // The border line and a pixel of room on each side.
    const QRectF innen = kasten.adjusted(2, 2, -2, -2);
    const QRectF tinte = KastenTinte(schrift, text, kasten);
    if (innen.contains(tinte) || tinte.isEmpty())
        return schrift;
    // Scaled to the room, then a step smaller while the ink still reaches
    // the border; never below what can be made out.
    QFont f = schrift;
    const bool pixel = schrift.pixelSize() > 0;
    const double kleinste = pixel ? 6.0 : 4.0;
    double groesse = (pixel ? schrift.pixelSize() : schrift.pointSizeF())
                     * std::min(1.0, std::min(innen.width() / tinte.width(), innen.height() / tinte.height()));
    for (;; groesse -= pixel ? 1.0 : 0.25) {
        groesse = std::max(groesse, kleinste);
        if (pixel)
            f.setPixelSize(int(groesse));
        else
            f.setPointSizeF(groesse);
        if (groesse <= kleinste || innen.contains(KastenTinte(f, text, kasten)))
            return f;
    }
}

QColor Farbe(quint32 rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

void hintergrund(QWidget* w, quint32 rgb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Farbe(rgb));
    p.setColor(QPalette::Base, Farbe(rgb));
    // A disabled caption stays legible on its background: the style's grey
    // for it (#bebebe) is all but the grey of the measuring windows
    // (#c0c0c0), on which the parallelism window's 3/4-point boxes vanished.
    // On a light background it is drawn darker than the background, as
    // Windows draws grey text on a grey form.
    if (const QColor grund = Farbe(rgb); grund.lightness() >= 128) {
        p.setColor(QPalette::Disabled, QPalette::WindowText, grund.darker(160));
        p.setColor(QPalette::Disabled, QPalette::Text, grund.darker(160));
    }
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

void vordergrund(QWidget* w, quint32 rgb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Farbe(rgb));
    p.setColor(QPalette::Text, Farbe(rgb));
    w->setPalette(p);
}

QLabel* panel(QWidget* eltern, const QString& name, double l, double t, double b, double h, const QString& text)
{
    auto* p = new QLabel(text, eltern);
    p->setObjectName(name);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setAlignment(Qt::AlignCenter);
    platz(p, l, t, b, h);
    return p;
}

TwipsKlient::TwipsKlient(double breite, double hoehe, QWidget* eltern)
    : QWidget(eltern), breite_(breite > 0 ? breite : 1.0), hoehe_(hoehe > 0 ? hoehe : 1.0)
{
}

void TwipsKlient::neuAnordnen()
{
    QResizeEvent e(size(), size());
    resizeEvent(&e);
}

void TwipsKlient::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const double kx = width() / breite_;
    const double ky = height() / hoehe_;
    for (QWidget* w : findChildren<QWidget*>()) {
        const QVariant d = w->property("designTwips");
        if (!d.isValid())
            continue;
        const QRectF r = d.toRectF();
        w->setGeometry(qRound(r.left() * kx), qRound(r.top() * ky), qRound(r.width() * kx), qRound(r.height() * ky));
    }
    // Type follows the vertical factor as the screen factor would: at 15
    // twips a pixel a point stays a point.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QVariant p = w->property("designPunkte");
        if (!p.isValid())
            continue;
        QFont f = w->font();
        const double design = p.toDouble();
        f.setPointSizeF(qMax(qMin(design, MinPunkte), design * ky * 15.0));
        vollSetzen(w, f.pointSizeF());
        w->setFont(f);
        if (auto* l = qobject_cast<QLabel*>(w); l && l->property("einpassen").toBool())
            schriftEinpassen(l);
    }
}

} // namespace lunqar::ui
