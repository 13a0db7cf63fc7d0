#pragma once
// Drawing in the data coordinates of a deviation diagram (mm along the line,
// deviation up): lines, points, texts placed by their corners, the hatched
// tolerance band, and the curve of one series of deviations, clipped at the
// range or not. Every deviation diagram (straightness, its statistics,
// parallelism and squareness) draws with it.
#include "core/diagramm_abbildung.h"
#include "core/records_g.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lunqar::ui {

// Position of MP i along the line (mm), i held to 0..MaxMPs.
inline double MPPosition(const MPBlock& mp, int i)
{
    return mp.Z[static_cast<std::size_t>(std::clamp(i, 0, MaxMPs))];
}

// Drawing in data coordinates on one surface.
class DiagrammStift {
public:
    DiagrammStift(QImage& bild, const DiagrammAbbildung& abb, const QFont& schrift)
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
        QPen s(farbe, breite_, stil);
        s.setCosmetic(true);
        p_.setPen(s);
        stiftGesetzt_ = true;
        stiftFarbe_ = farbe;
        stiftStil_ = stil;
    }

    // Pen width in pixels for what follows (1 unless set).
    void setBreite(int pixel)
    {
        breite_ = pixel;
        stiftGesetzt_ = false;
    }

    void pixel(double x, double y, const QColor& farbe)
    {
        stift(farbe, Qt::SolidLine);
        p_.drawPoint(punkt(x, y));
    }

    double textHoehe() const { return fm_.height(); }
    double textAufstieg() const { return fm_.ascent(); }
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
    const DiagrammAbbildung& abb_;
    QFontMetricsF fm_;
    bool stiftGesetzt_ = false;
    QColor stiftFarbe_;
    Qt::PenStyle stiftStil_ = Qt::SolidLine;
    int breite_ = 1;
};

// The curve of the deviations abw over MPs 1..n at the MP positions of mp, from
// the first MP with a value. Unclipped, a missing value is bridged by one line
// in lueckenFarbe. Clipped (HAND, TOL) at ±r: stretches beyond the band run
// dotted along its edge. letzter receives the last point drawn (data
// coordinates); false when no MP has a value.
bool KurveZeichnen(DiagrammStift& s, const MPBlock& mp, const MPFeld& abw, int n, double r, bool geklemmt,
                   const QColor& farbe, const QColor& lueckenFarbe, QPointF* letzter = nullptr);

} // namespace lunqar::ui
