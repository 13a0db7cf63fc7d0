#include "straightness/ui/diagramm.h"
#include "straightness/ui/stift.h"

#include "core/bereich.h"
#include "core/leerwert.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace lunqar::ui {

namespace {

double zPos(const MPBlock& mp, int i)
{
    return mp.Z[static_cast<std::size_t>(std::clamp(i, 0, MaxMPs))];
}

double zPos(const MessKopf_G& kopf, int i)
{
    return zPos(kopf.MPBlock, i);
}

} // namespace

GDiagramm::GDiagramm(bool istX)
    : istX_(istX)
    , fuellStil_(istX ? Qt::FDiagPattern : Qt::NoBrush)
    , fuellFarbe_(istX ? gelb() : grau())
{
}

const GDiagrammWerte& GDiagramm::zeichne(const QSize& groesse, const QFont& schrift, const MessKopf_G& kopf,
                                         AchsDaten_G& achse, int massArt)
{
    g_DiagrammRechnen(kopf, achse, massArt, werte_);
    const QSize g(std::max(1, groesse.width()), std::max(1, groesse.height()));
    // A surface of another size has no usable cache either.
    if (werte_.neuerHintergrund || hintergrund_.size() != g)
        hintergrundZeichnen(g, schrift, kopf.MPBlock, kopf.AnzeigeSchalter_G.Gitter == -1, werte_.r, werte_.d,
                            werte_.n);
    // The picture keeps its buffer from refresh to refresh; only the pixels
    // of the background are copied into it.
    if (bild_.size() != hintergrund_.size() || bild_.format() != hintergrund_.format())
        bild_ = QImage(hintergrund_.size(), hintergrund_.format());
    std::memcpy(bild_.bits(), hintergrund_.constBits(), static_cast<std::size_t>(hintergrund_.sizeInBytes()));
    vordergrundZeichnen(schrift, kopf);
    return werte_;
}

const QImage& GDiagramm::rahmen(const QSize& groesse, const QFont& schrift, const MessKopf_G& kopf, double r,
                                double d, int n)
{
    return rahmen(groesse, schrift, kopf.MPBlock, kopf.AnzeigeSchalter_G.Gitter == -1, r, d, n);
}

const QImage& GDiagramm::rahmen(const QSize& groesse, const QFont& schrift, const MPBlock& mp, bool gitter, double r,
                                double d, int n)
{
    const QSize g(std::max(1, groesse.width()), std::max(1, groesse.height()));
    hintergrundZeichnen(g, schrift, mp, gitter, r, d, std::clamp(n, 0, MaxMPs));
    return hintergrund_;
}

void GDiagramm::hintergrundZeichnen(const QSize& groesse, const QFont& schrift, const MPBlock& kopf, bool gitter,
                                    double bereich, double schritt, int n)
{
    ++hintergrundZaehler_;
    if (hintergrund_.size() != groesse)
        hintergrund_ = QImage(groesse, QImage::Format_RGB32);
    abb_ = g_Abbildung(kopf.Distanz, bereich, groesse.width(), groesse.height());
    const double r = abb_.r;
    const double l = abb_.laenge;
    const double zn = zPos(kopf, n);
    GStift s(hintergrund_, abb_, schrift);

    // The grid, the zero line and the MP numbers sit at the same pixels
    // whatever the range is (only the scale texts change with it), so they
    // are worked out in pixels first and drawn only when one of them moved.
    GitterSchicht neu;
    neu.groesse = groesse;
    neu.schrift = schrift;
    const auto linie = [&](double x1, double y1, double x2, double y2) {
        const QPointF a = s.punkt(x1, y1), b = s.punkt(x2, y2);
        neu.linien.insert(neu.linien.end(), {a.x(), a.y(), b.x(), b.y()});
    };
    if (gitter)
        for (int k = 0; k <= 10; ++k)
            linie(zn, r - k * r / 5, 0, r - k * r / 5);
    const int g = g_GitterSchritt(n);
    for (int k = 0; k <= n; k += g) {
        const double x = zPos(kopf, std::max(k, 1));
        linie(x, r, x, -r);
    }
    linie(zn, r, zn, -r);
    linie(zn, 0, zPos(kopf, 1), 0); // the zero line, the last of them

    const auto text = [&](const QPointF& p, const QString& t) {
        neu.textPunkte.insert(neu.textPunkte.end(), {p.x(), p.y()});
        neu.texte.append(t);
    };
    const int m = g_NummernSchritt(n);
    const double nummernOben = -(r + 3 * r / 50);
    for (int k = 0; k <= n; k += m) {
        const QString t = QString::number(std::max(k, 1));
        text(s.textPunktMittig(zPos(kopf, std::max(k, 1)), nummernOben, t), t);
    }
    const QString tn = QString::number(n);
    text(s.textPunktMittig(zn, nummernOben, tn), tn);
    const QString einheit = QStringLiteral(" [MP]");
    text(s.textPunktMittig(zn, -r, einheit, 2 * s.textHoehe()), einheit);

    if (gitter_.isNull() || !(neu == gitterSchicht_)) {
        if (gitter_.size() != groesse)
            gitter_ = QImage(groesse, QImage::Format_RGB32);
        gitter_.fill(Qt::white);
        GStift gs(gitter_, abb_, schrift);
        QVarLengthArray<QLineF, 64> linien;
        for (std::size_t i = 0; i + 3 < neu.linien.size(); i += 4)
            linien.append(QLineF(neu.linien[i], neu.linien[i + 1], neu.linien[i + 2], neu.linien[i + 3]));
        const int gitterLinien = static_cast<int>(linien.size()) - 1;
        gs.linienBei(linien.constData(), gitterLinien, gitterFarbe());
        gs.linienBei(linien.constData() + gitterLinien, 1, grau());
        for (qsizetype i = 0; i < neu.texte.size(); ++i)
            gs.textBei(QPointF(neu.textPunkte[2 * i], neu.textPunkte[2 * i + 1]), neu.texte[i], grau());
        gitterSchicht_ = std::move(neu);
    }
    std::memcpy(hintergrund_.bits(), gitter_.constBits(), static_cast<std::size_t>(gitter_.sizeInBytes()));

    for (int k = -4; k <= 4; k += 2)
        s.textAufLinie(1 - 1.8 * l / 50, -k * r / 5, g_SkalenText(k, schritt), grau());
}

void GDiagramm::vordergrundZeichnen(const QFont& schrift, const MessKopf_G& kopf)
{
    const GDiagrammWerte& w = werte_;
    const double r = abb_.r;
    const double l = abb_.laenge;
    const int n = w.n;
    const double z1 = zPos(kopf, 1);
    const double zn = zPos(kopf, n);
    const double ende = zn + l / 100;
    GStift s(bild_, abb_, schrift);

    // Reference marks.
    if (w.marken != GRefMarken::Keine) {
        const QColor f = w.markenRot ? rot() : grau();
        const double radius = zn / 200;
        const double z1r = zPos(kopf, kopf.REF1);
        s.text(z1r, -r / 15, QStringLiteral("Ref1"), f);
        s.kreis(z1r, 0, radius, f, fuellung());
        if (w.marken == GRefMarken::Ref1Ref2) {
            const double z2r = zPos(kopf, kopf.REF2);
            s.text(z2r - zn / 45, -r / 15, QStringLiteral("Ref2"), f);
            s.kreis(z2r, 0, radius, f, fuellung());
        }
    }

    if (w.mittelLinie) {
        s.linie(z1, w.mittel, ende, w.mittel, grau(), Qt::DashLine);
        s.textAufLinie(ende, w.mittel, QStringLiteral("x"), grau());
    }
    if (w.sigmaLinien) {
        s.linie(zn, w.sigmaOben, z1, w.sigmaOben, grau());
        s.linie(z1, w.sigmaUnten, ende, w.sigmaUnten, grau());
        s.textAufLinie(ende, w.sigmaUnten, QStringLiteral("s"), grau());
    }
    if (w.spanneLinien) {
        s.linie(z1, w.max, ende, w.max, grau(), Qt::DotLine);
        s.textAufLinie(ende, w.max, QStringLiteral("R"), grau());
        s.linie(zn, w.min, z1, w.min, grau(), Qt::DotLine);
    }
    if (w.band) {
        fuellStil_ = Qt::FDiagPattern;
        fuellFarbe_ = grau();
        s.band(z1, w.bandOben, zn, w.bandUnten, grau());
        s.textAufLinie(ende, w.bandUnten, QStringLiteral("t"), grau());
    }

    if (w.aktMPLinie) {
        const double zk = zPos(kopf, w.aktMP);
        s.linie(zk, r, zk, -(r + r / 20), QColor(0, 0, 0));
    }

    if (w.kurve)
        gKurveZeichnen(s, kopf, w.abw, n, r, w.geklemmt, rot(), gelb());
}

} // namespace lunqar::ui
