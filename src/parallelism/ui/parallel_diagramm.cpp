#include "parallelism/ui/parallel_diagramm.h"

#include "core/ui/twips.h"
#include "straightness/ui/stift.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace lunqar::ui {

namespace {

double zPos(const MessKopf_P& kopf, int i)
{
    return kopf.MPBlock.Z[static_cast<std::size_t>(std::clamp(i, 0, MaxMPs))];
}

} // namespace

PDiagramm::PDiagramm(bool istX)
    : istX_(istX)
    , rahmen_(istX)
    , fuellStil_(istX ? Qt::FDiagPattern : Qt::NoBrush)
    , fuellFarbe_(istX ? GDiagramm::gelb() : GDiagramm::grau())
{
}

const PDiagrammWerte& PDiagramm::zeichne(const QSize& groesse, const QFont& schrift, const MessKopf_P& kopf,
                                         AchsDaten_P& achse, int aktMessArt, int massArt)
{
    p_DiagrammRechnen(kopf, achse, istX_ ? QStringLiteral("X") : QStringLiteral("Y"), aktMessArt, massArt, werte_);
    const QSize g(std::max(1, groesse.width()), std::max(1, groesse.height()));
    // A surface of another size or type has no usable cache either.
    if (werte_.neuerHintergrund || rahmen_.hintergrund().size() != g || !(schrift == schrift_)) {
        schrift_ = schrift;
        rahmen_.rahmen(g, schrift, kopf.MPBlock, kopf.AnzeigeSchalter_P.Gitter == -1, werte_.r, werte_.g, werte_.n);
    }
    const QImage& h = rahmen_.hintergrund();
    if (bild_.size() != h.size() || bild_.format() != h.format())
        bild_ = QImage(h.size(), h.format());
    std::memcpy(bild_.bits(), h.constBits(), static_cast<std::size_t>(h.sizeInBytes()));
    vordergrundZeichnen(schrift, kopf);
    return werte_;
}

void PDiagramm::vordergrundZeichnen(const QFont& schrift, const MessKopf_P& kopf)
{
    const PDiagrammWerte& w = werte_;
    const GAbbildung& abb = rahmen_.abbildung();
    const double r = abb.r;
    const int n = w.n;
    const double z1 = zPos(kopf, 1);
    const double zn = zPos(kopf, n);
    const double ende = zn + abb.laenge / 100; // Pos(N) + dL / 2
    const QColor grau = GDiagramm::grau();
    GStift s(bild_, abb, schrift);

    if (w.refMarken) {
        const QColor f = w.refRot ? GDiagramm::rot() : grau;
        const double radius = zn / 200;
        const double x1 = zPos(kopf, w.ref1);
        s.text(x1, -r / 15, QStringLiteral("Ref1"), f);
        s.kreis(x1, 0, radius, f, fuellung());
        const double x2 = zPos(kopf, w.ref2);
        s.text(x2 - zn / 45, -r / 15, QStringLiteral("Ref2"), f);
        s.kreis(x2, 0, radius, f, fuellung());
    }
    if (w.mittelLinie) {
        s.linie(z1, w.mittel, ende, w.mittel, grau, Qt::DashLine);
        s.textAufLinie(ende, w.mittel, QStringLiteral("x"), grau);
    }
    if (w.sigmaLinien) {
        s.linie(zn, w.sigmaOben, z1, w.sigmaOben, grau);
        s.linie(z1, w.sigmaUnten, ende, w.sigmaUnten, grau);
        s.textAufLinie(ende, w.sigmaUnten, QStringLiteral("s"), grau);
    }
    if (w.spanneLinien) {
        s.linie(z1, w.max, ende, w.max, grau, Qt::DotLine);
        s.textAufLinie(ende, w.max, QStringLiteral("R"), grau);
        s.linie(zn, w.min, z1, w.min, grau, Qt::DotLine);
    }
    if (w.band) {
        fuellStil_ = Qt::FDiagPattern;
        fuellFarbe_ = grau;
        s.band(z1, w.bandOben, zn, w.bandUnten, grau);
        s.textAufLinie(ende, w.bandUnten, QStringLiteral("t"), grau);
    }
    if (w.winkelLinie) {
        s.linie(z1, 0, zn, w.e, grau);
        s.textAufLinie(ende, w.e, QStringLiteral("w"), grau);
    }
    const double zk = zPos(kopf, w.aktMP);
    s.linie(zk, r, zk, -(r + r / 20), QColor(0, 0, 0));
    if (w.kurve)
        gKurveZeichnen(s, kopf.MPBlock, w.abw, n, r, w.geklemmt, GDiagramm::rot(), GDiagramm::gelb());
}

PDiagrammFlaeche::PDiagrammFlaeche(bool istX, QWidget* eltern)
    : QWidget(eltern), maler_(istX)
{
    setObjectName(istX ? QStringLiteral("PictureXDiagramm") : QStringLiteral("PictureYDiagramm"));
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
    if (maler_.bild().isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawImage(0, 0, maler_.bild());
}

void PDiagrammFlaeche::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (neuZeichnen)
        neuZeichnen();
}

} // namespace lunqar::ui
