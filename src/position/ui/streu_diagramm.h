#pragma once
// The XY scatter of a point series: a background (frame, grid, axes, scale
// texts, range labels) kept as a picture of its own and redrawn only when the
// ranges, the grid or the size change, and the points drawn over it. An
// ordinary refresh draws at most two circles: the previous current point again
// in the normal colour and the new current point in the marking colour.
//
// The widget knows nothing of a measuring window: it is given the series (two
// arrays whose element 0 holds the count, element i point i), the zero points
// subtracted from every value, the ranges and the current point. The position
// window and the environment analysis both show their series with it.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace lunqar {
struct PosArbeit;
}

namespace lunqar::ui {

// What the scatter shows besides the points.
struct StreuAnsicht {
    double rx = 0.002, ry = 0.002;   // half-ranges in the unit of the values
    double gx = 0.4, gy = 0.4;       // grid values, in the unit of the labels
    QString labelX, labelY;          // range labels ("±2µm")
    bool gitter = true;              // grid lines
    bool operator==(const StreuAnsicht&) const = default;
};

// Which points are drawn.
struct StreuPunkte {
    const double* x = nullptr;       // series, element i = point i
    const double* y = nullptr;
    int anzahl = 0;                  // points 1..anzahl
    double refX = 0.0, refY = 0.0;   // zero points
    int aktuell = 0;                 // current point (marked), 0 none
    int vorher = 0;                  // the point current before the last step
    bool alle = true;                // all points, or only the current one
};

class StreuDiagramm : public QWidget {
    Q_OBJECT
public:
    explicit StreuDiagramm(QWidget* parent = nullptr);

    // Redraws. voll: background and every point (ranges, grid or switches
    // changed); otherwise only the previous and the current point. A change
    // of the view or of the widget's size always redraws in full. The series
    // must stay where they are while they are shown (a new size redraws them).
    void zeichnen(const StreuAnsicht& ansicht, const StreuPunkte& punkte, bool voll);

    // Diagram coordinates (relative to the zero points) of a widget position.
    QPointF zuDiagramm(QPointF pixel) const;
    QPointF zuPixel(double x, double y) const;

    const QImage& bild() const { return bild_; }
    int vollZeichnungen() const { return vollZeichnungen_; }
    int punktZeichnungen() const { return punktZeichnungen_; }

    static inline const QColor Normal{255, 255, 0};
    static inline const QColor Markiert{255, 0, 0};

signals:
    // A mouse press at a diagram position (relative to the zero points).
    void gedrueckt(double x, double y, Qt::MouseButton knopf);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void hintergrundMalen();
    void punkteMalen(const StreuPunkte& p);
    void punktMalen(const StreuPunkte& p, int i, const QImage& sprite);
    void spritesMachen();

    StreuAnsicht ansicht_;
    StreuPunkte punkte_;
    bool gueltig_ = false;
    QImage hintergrund_;   // the persistent layer
    QImage bild_;          // background with the points
    QImage spriteNormal_, spriteMarkiert_;
    double radiusPx_ = 0;
    int vollZeichnungen_ = 0;
    int punktZeichnungen_ = 0;
};

// The position series of `a` (the X and Y points, the zero points, the
// current point, the grid and "all points" switches) in the scatter: ranges
// from the series, labelled in the context's unit system, stored in Bereich
// of the X and Y axes, the background drawn again when a rounded range
// differs from LetzterBereich (0 forces it). The position window and the
// environment analysis show their series this way.
void reiheZeichnen(StreuDiagramm& d, const PosArbeit& a);

} // namespace lunqar::ui
