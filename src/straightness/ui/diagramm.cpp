#include "straightness/ui/diagramm.h"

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

double zPos(const MessKopf_G& kopf, int i)
{
    return kopf.MPBlock.Z[static_cast<std::size_t>(std::clamp(i, 0, MaxMPs))];
}

// Drawing in data coordinates on one surface.
class Stift {
public:
    Stift(QImage& bild, const GAbbildung& abb, const QFont& schrift)
        : bild_(bild), p_(&bild), abb_(abb), fm_(schrift, &bild)
    {
        p_.setFont(schrift);
        p_.setRenderHint(QPainter::Antialiasing, false);
    }

    QPointF punkt(double x, double y) const { return {abb_.px(x), abb_.py(y)}; }

    void linie(double x1, double y1, double x2, double y2, const QColor& farbe, Qt::PenStyle stil = Qt::SolidLine)
    {
        stift(farbe, stil);
        p_.drawLine(punkt(x1, y1), punkt(x2, y2));
    }

    // The pen is set only when it changes: a curve of 251 MPs is one colour
    // and style nearly throughout.
    void stift(const QColor& farbe, Qt::PenStyle stil)
    {
        if (stiftGesetzt_ && farbe == stiftFarbe_ && stil == stiftStil_)
            return;
        QPen s(farbe, 1, stil);
        s.setCosmetic(true);
        p_.setPen(s);
        stiftGesetzt_ = true;
        stiftFarbe_ = farbe;
        stiftStil_ = stil;
    }

    void pixel(double x, double y, const QColor& farbe)
    {
        stift(farbe, Qt::SolidLine);
        p_.drawPoint(punkt(x, y));
    }

    double textHoehe() const { return fm_.height(); }
    double textBreite(const QString& t) const { return fm_.horizontalAdvance(t); }

    // The baseline point of a text whose top-left corner is at (x, y),
    // moved by pixels.
    QPointF textPunkt(double x, double y, double dxPixel = 0, double dyPixel = 0) const
    {
        const QPointF a = punkt(x, y);
        return QPointF(a.x() + dxPixel, a.y() + dyPixel + fm_.ascent());
    }
    QPointF textPunktMittig(double x, double y, const QString& t, double dyPixel = 0) const
    {
        return textPunkt(x, y, -textBreite(t) / 2, dyPixel);
    }
    void textBei(const QPointF& grundlinie, const QString& t, const QColor& farbe)
    {
        stift(farbe, Qt::SolidLine);
        p_.drawText(grundlinie, t);
    }
    // Lines already in pixels, in one call.
    void linienBei(const QLineF* linien, int anzahl, const QColor& farbe)
    {
        stift(farbe, Qt::SolidLine);
        p_.drawLines(linien, anzahl);
    }

    // A text by its top-left corner; dy moves it down by pixels.
    void text(double x, double y, const QString& t, const QColor& farbe, double dxPixel = 0, double dyPixel = 0)
    {
        textBei(textPunkt(x, y, dxPixel, dyPixel), t, farbe);
    }
    // Left edge at x, centred vertically on the line y.
    void textAufLinie(double x, double y, const QString& t, const QColor& farbe)
    {
        text(x, y, t, farbe, 0, -textHoehe() / 2);
    }
    // Centred horizontally on x, top edge at y.
    void textMittig(double x, double y, const QString& t, const QColor& farbe, double dyPixel = 0)
    {
        text(x, y, t, farbe, -textBreite(t) / 2, dyPixel);
    }

    void kreis(double x, double y, double radiusX, const QColor& farbe, const QBrush& fuellung)
    {
        stift(farbe, Qt::SolidLine);
        p_.setBrush(fuellung);
        const double rp = abb_.dx(radiusX);
        p_.drawEllipse(punkt(x, y), rp, rp);
        p_.setBrush(Qt::NoBrush);
    }

    // A box without outline, hatched with downward diagonals every 8 pixels.
    // The lines are drawn one by one: a pattern brush over a wide band costs
    // several times as much on every refresh.
    void band(double x1, double y1, double x2, double y2, const QColor& farbe)
    {
        const QRectF r = QRectF(punkt(x1, y1), punkt(x2, y2)).normalized();
        const double l = std::round(r.left()), o = std::round(r.top());
        const double re = std::round(r.right()), u = std::round(r.bottom());
        const double h = u - o;
        if (re < l || h < 0)
            return;
        stift(farbe, Qt::SolidLine);
        // Lines x - y = c (in pixels) on the image's fixed 8-pixel grid, so the
        // hatch does not crawl when the band moves.
        const int c0 = static_cast<int>(std::floor((l - u) / 8) * 8);
        // The diagonals are set pixel by pixel straight into the image: the
        // painter's line stroker costs most of a refresh for them, and a
        // 45-degree line between whole pixels lights exactly these pixels.
        const QRgb rgb = farbe.rgb();
        const int breite = bild_.width(), hoehe = bild_.height();
        const qsizetype zeile = bild_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
        QRgb* const pixel = reinterpret_cast<QRgb*>(bild_.bits());
        for (int c = c0; c <= re - o; c += 8) {
            // Clipped to the line's own ends and to the image.
            const int xa = std::max({static_cast<int>(std::max(l, c + o)), 0, c});
            const int xb = std::min({static_cast<int>(std::min(re, c + u)), breite - 1, hoehe - 1 + c});
            for (int x = xa; x <= xb; ++x)
                pixel[static_cast<qsizetype>(x - c) * zeile + x] = rgb;
        }
    }

private:
    QImage& bild_;
    QPainter p_;
    const GAbbildung& abb_;
    QFontMetricsF fm_;
    bool stiftGesetzt_ = false;
    QColor stiftFarbe_;
    Qt::PenStyle stiftStil_ = Qt::SolidLine;
};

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
        hintergrundZeichnen(g, schrift, kopf);
    // The picture keeps its buffer from refresh to refresh; only the pixels
    // of the background are copied into it.
    if (bild_.size() != hintergrund_.size() || bild_.format() != hintergrund_.format())
        bild_ = QImage(hintergrund_.size(), hintergrund_.format());
    std::memcpy(bild_.bits(), hintergrund_.constBits(), static_cast<std::size_t>(hintergrund_.sizeInBytes()));
    vordergrundZeichnen(schrift, kopf);
    return werte_;
}

void GDiagramm::hintergrundZeichnen(const QSize& groesse, const QFont& schrift, const MessKopf_G& kopf)
{
    ++hintergrundZaehler_;
    const GDiagrammWerte& w = werte_;
    if (hintergrund_.size() != groesse)
        hintergrund_ = QImage(groesse, QImage::Format_RGB32);
    abb_ = g_Abbildung(kopf.MPBlock.Distanz, w.r, groesse.width(), groesse.height());
    const double r = abb_.r;
    const double l = abb_.laenge;
    const int n = w.n;
    const double zn = zPos(kopf, n);
    Stift s(hintergrund_, abb_, schrift);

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
    if (kopf.AnzeigeSchalter_G.Gitter == -1)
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
        Stift gs(gitter_, abb_, schrift);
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
        s.textAufLinie(1 - 1.8 * l / 50, -k * r / 5, g_SkalenText(k, w.d), grau());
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
    Stift s(bild_, abb_, schrift);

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

    if (!w.kurve)
        return;
    const auto dev = [&](int j) { return w.abw[static_cast<std::size_t>(j)]; };
    const auto da = [&](int j) { return dev(j) != LeerWert; };
    int c = 1;
    while (c <= n && !da(c))
        ++c;
    if (c > n)
        return;
    QColor farbe = rot();
    if (!w.geklemmt) {
        double px = zPos(kopf, c), py = dev(c);
        s.pixel(px, py, farbe);
        for (int j = c + 1; j <= n; ++j) {
            if (da(j)) {
                s.linie(px, py, zPos(kopf, j), dev(j), farbe);
                px = zPos(kopf, j);
                py = dev(j);
                farbe = rot();
            } else {
                farbe = gelb();
            }
        }
        return;
    }
    double py = 0;
    Begrenzen(r, dev(c), py);
    double px = zPos(kopf, c);
    s.pixel(px, py, farbe);
    double yb = py;
    for (int j = 2; j <= n; ++j) {
        const double delta = zPos(kopf, j) - zPos(kopf, j - 1);
        double fa = 0, ya = 0, fb = 0;
        ClipPunktA(r, dev(j - 1), dev(j), fa, ya);
        if (da(j - 1)) {
            const double x = zPos(kopf, j - 1) + delta * fa;
            s.linie(px, py, x, ya, farbe, Qt::DotLine);
            px = x;
            py = ya;
        } else {
            farbe = gelb();
        }
        ClipPunktB(r, dev(j - 1), dev(j), fb, yb);
        if (da(j)) {
            const double x = zPos(kopf, j) - delta * fb;
            s.linie(px, py, x, yb, farbe);
            px = x;
            py = yb;
        } else {
            farbe = gelb();
        }
        farbe = rot();
    }
    if (da(n))
        s.linie(px, py, zn, yb, farbe, Qt::DotLine);
}

} // namespace lunqar::ui
