#include "core/ui/diagramm_rahmen.h"

#include "core/dictionary.h"
#include "core/ui/diagramm_stift.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace lunqar::ui {

const QImage& DiagrammRahmen::zeichne(const QSize& groesse, const QFont& schrift, const MPBlock& mp, bool gitter,
                                      double bereich, double schritt, int n)
{
    ++zaehler_;
    schrift_ = schrift;
    const QSize g(std::max(1, groesse.width()), std::max(1, groesse.height()));
    n = std::clamp(n, 0, MaxMPs);
    if (bild_.size() != g)
        bild_ = QImage(g, QImage::Format_RGB32);
    abb_ = AbbildungBerechnen(mp.Distanz, bereich, g.width(), g.height());
    const double r = abb_.r;
    const double l = abb_.laenge;
    const double zn = MPPosition(mp, n);
    DiagrammStift s(bild_, abb_, schrift);

    // The grid, the zero line and the MP numbers sit at the same pixels
    // whatever the range is (only the scale texts change with it), so they
    // are worked out in pixels first and drawn only when one of them moved.
    GitterSchicht neu;
    neu.groesse = g;
    neu.schrift = schrift;
    const auto linie = [&](double x1, double y1, double x2, double y2) {
        const QPointF a = s.punkt(x1, y1), b = s.punkt(x2, y2);
        neu.linien.insert(neu.linien.end(), {a.x(), a.y(), b.x(), b.y()});
    };
    if (gitter)
        for (int k = 0; k <= 10; ++k)
            linie(zn, r - k * r / 5, 0, r - k * r / 5);
    const int gs = GitterSchritt(n);
    for (int k = 0; k <= n; k += gs) {
        const double x = MPPosition(mp, std::max(k, 1));
        linie(x, r, x, -r);
    }
    linie(zn, r, zn, -r);
    linie(zn, 0, MPPosition(mp, 1), 0); // the zero line, the last of them

    const auto text = [&](const QPointF& p, const QString& t) {
        neu.textPunkte.insert(neu.textPunkte.end(), {p.x(), p.y()});
        neu.texte.append(t);
    };
    // Every NummernSchritt-th MP is numbered and the last one always. A
    // number that would come closer than a blank to the one before it or to
    // the last one is left out: at 101 MPs "100" and "101" would run into
    // each other.
    const double nummernOben = -(r + 3 * r / 50);
    const auto nummer = [&](int k, double x) {
        const QString t = QString::number(k);
        const QPointF p = s.textPunktMittig(x, nummernOben, t);
        return MPNummer{t, QRectF(p.x(), p.y() - s.textAufstieg(), s.textBreite(t), s.textHoehe())};
    };
    const double luecke = s.textBreite(QStringLiteral(" "));
    const MPNummer letzte = nummer(n, zn);
    mpNummern_.clear();
    const int m = NummernSchritt(n);
    for (int k = 0; k < n; k += m) {
        const MPNummer z = nummer(std::max(k, 1), MPPosition(mp, std::max(k, 1)));
        if ((!mpNummern_.empty() && z.flaeche.left() < mpNummern_.back().flaeche.right() + luecke)
            || z.flaeche.right() + luecke > letzte.flaeche.left())
            continue;
        mpNummern_.push_back(z);
    }
    mpNummern_.push_back(letzte);
    for (const MPNummer& z : mpNummern_)
        text(QPointF(z.flaeche.left(), z.flaeche.top() + s.textAufstieg()), z.text);
    const QString einheit = DicText(8003);
    einheit_ = einheit;
    text(s.textPunktMittig(zn, -r, einheit, 2 * s.textHoehe()), einheit);

    if (gitter_.isNull() || !(neu == gitterSchicht_)) {
        if (gitter_.size() != g)
            gitter_ = QImage(g, QImage::Format_RGB32);
        gitter_.fill(Qt::white);
        DiagrammStift gst(gitter_, abb_, schrift);
        QVarLengthArray<QLineF, 64> linien;
        for (std::size_t i = 0; i + 3 < neu.linien.size(); i += 4)
            linien.append(QLineF(neu.linien[i], neu.linien[i + 1], neu.linien[i + 2], neu.linien[i + 3]));
        const int gitterLinien = static_cast<int>(linien.size()) - 1;
        gst.linienBei(linien.constData(), gitterLinien, gitterFarbe());
        gst.linienBei(linien.constData() + gitterLinien, 1, grau());
        for (qsizetype i = 0; i < neu.texte.size(); ++i)
            gst.textBei(QPointF(neu.textPunkte[2 * i], neu.textPunkte[2 * i + 1]), neu.texte[i], grau());
        gitterSchicht_ = std::move(neu);
    }
    std::memcpy(bild_.bits(), gitter_.constBits(), static_cast<std::size_t>(gitter_.sizeInBytes()));

    skalenTexte_.clear();
    for (int k = -4; k <= 4; k += 2) {
        skalenTexte_.append(SkalenText(k, schritt, form_));
        s.textAufLinie(1 - 1.8 * l / 50, -k * r / 5, skalenTexte_.back(), grau());
    }
    return bild_;
}

void DiagrammRahmen::hintergrundKopieren(QImage& bild, bool neu, const QSize& groesse, const QFont& schrift,
                                         const MPBlock& mp, bool gitter, double r, double d, int n)
{
    const QSize g(std::max(1, groesse.width()), std::max(1, groesse.height()));
    // The axis unit is a word of the dialogue language: a change of
    // language draws the frame again.
    if (neu || bild_.size() != g || !(schrift == schrift_) || einheit_ != DicText(8003))
        zeichne(g, schrift, mp, gitter, r, d, n);
    if (bild.size() != bild_.size() || bild.format() != bild_.format())
        bild = QImage(bild_.size(), bild_.format());
    std::memcpy(bild.bits(), bild_.constBits(), static_cast<std::size_t>(bild_.sizeInBytes()));
}

} // namespace lunqar::ui
