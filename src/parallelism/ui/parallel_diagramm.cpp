/*
 * Draws one axis diagram in two layers. PDiagramm::zeichne computes the values with
 * p_DiagrammRechnen, lets the frame reuse or redraw its cached background into the image, then
 * paints the foreground over it. PDiagrammFlaeche hands its size and font to the painter,
 * schedules a repaint, shows the image in paintEvent, and calls the window's neuZeichnen hook on
 * resize.
 */
#include "parallelism/ui/parallel_diagramm.h"

#include "core/ui/diagramm_stift.h"
#include "core/ui/twips.h"

#include <QPainter>

namespace lunqar::ui {

PDiagramm::PDiagramm(bool istX)
    : istX_(istX)
    , fuellung_(istX)
{
    // The scale is written plain, as in the printed protocol.
    rahmen_.setSkalenForm(SkalenForm::Schlicht);
}

const PDiagrammWerte& PDiagramm::zeichne(const QSize& groesse, const QFont& schrift, const MessKopf_P& kopf,
                                         AchsDaten_P& achse, int aktMessArt, int massArt)
{
    // werte_ comes back filled, including the flag that forces a new background and the values
    // passed on to the frame.
    p_DiagrammRechnen(kopf, achse, istX_ ? QStringLiteral("X") : QStringLiteral("Y"), aktMessArt, massArt, werte_);
    // The grid is drawn only when the Gitter switch holds -1.
    rahmen_.hintergrundKopieren(bild_, werte_.neuerHintergrund, groesse, schrift, kopf.MPBlock,
                                kopf.AnzeigeSchalter_P.Gitter == -1, werte_.r, werte_.g, werte_.n);
    vordergrundZeichnen(schrift, kopf);
    return werte_;
}

void PDiagramm::vordergrundZeichnen(const QFont& schrift, const MessKopf_P& kopf)
{
    const PDiagrammWerte& w = werte_;
    const DiagrammAbbildung& abb = rahmen_.abbildung();
    const double r = abb.r;
    const int n = w.n;
    const double z1 = MPPosition(kopf.MPBlock, 1);
    const double zn = MPPosition(kopf.MPBlock, n);
    const double ende = zn + abb.laenge / 100; // Pos(N) + dL / 2
    const QColor grau = DiagrammRahmen::grau();
    DiagrammStift s(bild_, abb, schrift);

    if (w.refMarken) {
        // Both reference markers share one colour, red only when refRot is set.
        const QColor f = w.refRot ? DiagrammRahmen::rot() : grau;
        ReferenzMarkeZeichnen(s, MPPosition(kopf.MPBlock, w.ref1), 0, zn, r, QStringLiteral("Ref1"), f, fuellung());
        ReferenzMarkeZeichnen(s, MPPosition(kopf.MPBlock, w.ref2), -zn / 45, zn, r, QStringLiteral("Ref2"), f, fuellung());
    }
    DiagrammLinienZeichnen(s, w, z1, zn, ende, fuellung_);
    if (w.winkelLinie) {
        s.linie(z1, 0, zn, w.winkelLinienEnde, grau);
        s.textAufLinie(ende, w.winkelLinienEnde, QStringLiteral("w"), grau);
    }
    // Drawn after the statistics and angle lines so the current-MP marker lies over them; the
    // curve is painted last, over everything.
    AktMPLinieZeichnen(s, MPPosition(kopf.MPBlock, w.aktMP), r);
    if (w.kurve)
        KurveZeichnen(s, kopf.MPBlock, w.abw, n, r, w.geklemmt, DiagrammRahmen::rot(), DiagrammRahmen::gelb());
}

PDiagrammFlaeche::PDiagrammFlaeche(bool istX, QWidget* eltern)
    : QWidget(eltern), maler_(istX)
{
    setObjectName(istX ? QStringLiteral("PictureXDiagramm") : QStringLiteral("PictureYDiagramm"));
    // The widget paints every pixel itself, as image or white, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    schriftSetzen(this, 6.75);
    setCursor(Qt::CrossCursor);
}

const PDiagrammWerte& PDiagrammFlaeche::zeichne(const MessKopf_P& kopf, AchsDaten_P& achse, int aktMessArt,
                                                int massArt)
{
    const PDiagrammWerte& w = maler_.zeichne(size(), font(), kopf, achse, aktMessArt, massArt);
    update();
    return w;
}

void PDiagrammFlaeche::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Before the first zeichne the image is null, and the area is filled white instead.
    if (maler_.bild().isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawImage(0, 0, maler_.bild());
}

void PDiagrammFlaeche::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The hook may be unset; a resize then shows the old image until the next refresh.
    if (neuZeichnen)
        neuZeichnen();
}

} // namespace lunqar::ui
