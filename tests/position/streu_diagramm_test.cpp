// The scatter widget: what a full redraw and a point refresh paint, and when
// it draws the whole picture again.
#include "position/ui/streu_diagramm.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace lunqar::ui {
namespace {

class Streu : public ::testing::Test {
protected:
    void SetUp() override
    {
        d.resize(600, 500);
        x.assign(10, 0.0);
        y.assign(10, 0.0);
        a.rx = a.ry = 1.0;
        a.gx = a.gy = 0.2;
        a.labelX = a.labelY = QStringLiteral("±1mm");
    }
    QColor farbeBei(double px, double py)
    {
        const QPointF p = d.zuPixel(px, py);
        return d.bild().pixelColor(p.toPoint());
    }
    StreuPunkte punkte(int n, int akt, int vor, bool alle = true)
    {
        StreuPunkte p;
        p.x = x.data();
        p.y = y.data();
        p.anzahl = n;
        p.aktuell = akt;
        p.vorher = vor;
        p.alle = alle;
        return p;
    }
    StreuDiagramm d;
    StreuAnsicht a;
    std::vector<double> x, y;
};

TEST_F(Streu, FullRedrawThenTwoCirclesPerStep)
{
    x[1] = 0.5;  y[1] = 0.5;
    x[2] = -0.5; y[2] = 0.25;
    x[3] = 2.0;  y[3] = 0.0;   // outside the range: not drawn
    d.zeichnen(a, punkte(3, 2, 1), true);
    EXPECT_EQ(d.vollZeichnungen(), 1);
    EXPECT_EQ(farbeBei(0.5, 0.5), StreuDiagramm::Normal);
    EXPECT_EQ(farbeBei(-0.5, 0.25), StreuDiagramm::Markiert);
    // A step back to point 1: point 2 normal again, point 1 marked, no full redraw.
    d.zeichnen(a, punkte(3, 1, 2), false);
    EXPECT_EQ(d.vollZeichnungen(), 1);
    EXPECT_EQ(d.punktZeichnungen(), 1);
    EXPECT_EQ(farbeBei(0.5, 0.5), StreuDiagramm::Markiert);
    EXPECT_EQ(farbeBei(-0.5, 0.25), StreuDiagramm::Normal);
    // Only the current point shown: the layer holds it alone.
    d.zeichnen(a, punkte(3, 2, 1, false), false);
    EXPECT_EQ(farbeBei(0.5, 0.5), QColor(Qt::white));
    EXPECT_EQ(farbeBei(-0.5, 0.25), StreuDiagramm::Markiert);
}

TEST_F(Streu, NewViewOrSizeRedrawsEverything)
{
    x[1] = 0.1; y[1] = 0.1;
    d.zeichnen(a, punkte(1, 1, 0), true);
    d.zeichnen(a, punkte(1, 1, 0), false);
    EXPECT_EQ(d.vollZeichnungen(), 1);
    StreuAnsicht b = a;
    b.gitter = false;
    d.zeichnen(b, punkte(1, 1, 0), false);
    EXPECT_EQ(d.vollZeichnungen(), 2);
    d.resize(700, 500);
    d.zeichnen(b, punkte(1, 1, 0), false);
    EXPECT_EQ(d.vollZeichnungen(), 3);
    EXPECT_EQ(d.bild().width(), 700);
}

TEST_F(Streu, ClickGivesDiagramUnits)
{
    d.zeichnen(a, punkte(0, 0, 0), true);
    const QPointF mitte = d.zuPixel(0.25, -0.5);
    const QPointF zurueck = d.zuDiagramm(mitte);
    EXPECT_NEAR(zurueck.x(), 0.25, 1e-9);
    EXPECT_NEAR(zurueck.y(), -0.5, 1e-9);
    // The origin lies right of and above the middle: room for the scales.
    EXPECT_GT(d.zuPixel(0, 0).x(), 300);
    EXPECT_LT(d.zuPixel(0, 0).y(), 250 + 30);
}

} // namespace
} // namespace lunqar::ui

namespace lunqar::ui {
namespace {

TEST(StreuGross, LongSeriesRefreshesWithTwoCircles)
{
    std::vector<double> x(30000, 0.0), y(30000, 0.0);
    for (int i = 1; i < 30000; ++i) {
        x[i] = 0.001 * (i % 97) - 0.05;
        y[i] = 0.002 * (i % 89) - 0.08;
    }
    StreuDiagramm d;
    d.resize(1280, 1024);
    StreuAnsicht a;
    a.rx = 0.05;
    a.ry = 0.1;
    StreuPunkte p;
    p.x = x.data();
    p.y = y.data();
    p.anzahl = 29998;
    p.aktuell = 29998;
    p.vorher = 29997;
    d.zeichnen(a, p, true);
    x[29999] = 0.01;
    y[29999] = 0.02;
    p.anzahl = 29999;
    p.vorher = 29998;
    p.aktuell = 29999;
    d.zeichnen(a, p, false);
    EXPECT_EQ(d.vollZeichnungen(), 1);
    EXPECT_EQ(d.bild().pixelColor(d.zuPixel(0.01, 0.02).toPoint()), StreuDiagramm::Markiert);
}

} // namespace
} // namespace lunqar::ui
