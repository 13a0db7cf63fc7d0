/*
 * Draws the program's toolbar and status pictograms by key and serves them as Qt icons whose sizes
 * are drawn only when first needed. A function-local map, built on its first call, ties each key
 * to a drawing function that paints on a 32 x 32 grid through the small Maler helper. iconPixmap
 * scales a fresh painter to the wanted size and runs that function, or draws a neutral grey tile
 * with part of the key as text when the key has no entry. icon() keeps one QIcon per key in a
 * cache; its LazyIconEngine calls iconPixmap with the key only for the size a request maps to, and
 * keeps the results in a state block shared by every QIcon holding that engine.
 */
#include "core/ui/icons.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <functional>
#include <iterator>
#include <memory>

namespace lunqar::ui {

namespace {

// Every pictogram is drawn on a 32 x 32 grid and scaled to the size asked for.
// One small palette keeps the toolbars consistent: dark outlines, red for the
// laser and for faults, blue for measuring points, green for what is fine.
const QColor kUmriss(0x2f, 0x3b, 0x4c);
const QColor kLaser(0xd4, 0x2a, 0x2a);
const QColor kPunkt(0x1f, 0x63, 0xc6);
const QColor kGruen(0x2e, 0x9a, 0x3e);
const QColor kGelb(0xe8, 0xb7, 0x30);
const QColor kOrange(0xe0, 0x7b, 0x00);
const QColor kGrau(0x8a, 0x96, 0xa6);
// Light fill for surfaces inside outlines: rings, frames, sheets and panels.
const QColor kFlaeche(0xe4, 0xeb, 0xf5);
const QColor kWeiss(0xff, 0xff, 0xff);

// Thin wrapper over a QPainter owned by the caller. Each helper sets the pen and brush it needs
// before it draws, but it leaves them set afterwards, so drawing straight on p() must set its own
// pen and brush first. iconPixmap makes a new painter for each picture, so state, including a
// transform set by montage, never passes from one pictogram to the next.
class Maler {
public:
    // Only a reference is kept: the painter must outlive the Maler, as it does in iconPixmap,
    // where both are locals of the same call.
    explicit Maler(QPainter& p) : p_(p) {}

    QPainter& p() { return p_; }

    // Round caps and joins keep line ends and polyline corners smooth when the grid is scaled down
    // to 16 pixels.
    QPen stift(const QColor& c, double w, Qt::PenStyle s = Qt::SolidLine)
    {
        QPen pen(c, w, s, Qt::RoundCap, Qt::RoundJoin);
        return pen;
    }

    // Widths are in grid units: the default 2 becomes 1 pixel at 16 px and 3 pixels at 48 px,
    // because iconPixmap scales by size / 32.
    void linie(double x1, double y1, double x2, double y2, const QColor& c, double w = 2,
               Qt::PenStyle s = Qt::SolidLine)
    {
        p_.setPen(stift(c, w, s));
        p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }

    // An open polyline; the brush is cleared, so whatever was filled before does not carry over.
    void zug(const QPolygonF& pts, const QColor& c, double w = 2)
    {
        p_.setPen(stift(c, w));
        p_.setBrush(Qt::NoBrush);
        p_.drawPolyline(pts);
    }

    // A width of 0 or less draws the polygon without an outline; the fill is always drawn in
    // fuell.
    void flaeche(const QPolygonF& pts, const QColor& fuell, const QColor& rand, double w = 1.5)
    {
        p_.setPen(w > 0 ? stift(rand, w) : QPen(Qt::NoPen));
        p_.setBrush(fuell);
        p_.drawPolygon(pts);
    }

    // An invalid QColor() as fuell gives an outline only (the right-angle mark of ICON35); rund
    // above 0 rounds the corners with that radius in grid units. With w 0 the colour rand is not
    // used.
    void rechteck(double x, double y, double b, double h, const QColor& fuell, const QColor& rand,
                  double w = 1.5, double rund = 0)
    {
        p_.setPen(w > 0 ? stift(rand, w) : QPen(Qt::NoPen));
        p_.setBrush(fuell.isValid() ? QBrush(fuell) : QBrush(Qt::NoBrush));
        if (rund > 0)
            p_.drawRoundedRect(QRectF(x, y, b, h), rund, rund);
        else
            p_.drawRect(QRectF(x, y, b, h));
    }

    // The same fill and outline rules as rechteck, for a circle of radius r around (x, y).
    void kreis(double x, double y, double r, const QColor& fuell, const QColor& rand, double w = 1.5)
    {
        p_.setPen(w > 0 ? stift(rand, w) : QPen(Qt::NoPen));
        p_.setBrush(fuell.isValid() ? QBrush(fuell) : QBrush(Qt::NoBrush));
        p_.drawEllipse(QPointF(x, y), r, r);
    }

    // A filled disc without an outline, blue and of radius 2.2 unless the caller says otherwise.
    void punkt(double x, double y, const QColor& c = kPunkt, double r = 2.2) { kreis(x, y, r, c, c, 0); }

    // A line with a filled head at its end.
    void pfeil(double x1, double y1, double x2, double y2, const QColor& c, double w = 2, double kopf = 5)
    {
        // Length of the shaft; an arrow of zero length draws nothing, which also keeps the
        // division below from dividing by zero.
        const double l = std::hypot(x2 - x1, y2 - y1);
        if (l <= 0)
            return;
        // Unit vector from the start to the tip.
        const double ux = (x2 - x1) / l, uy = (y2 - y1) / l;
        // Centre of the head's base, kopf units back from the tip.
        const double bx = x2 - ux * kopf, by = y2 - uy * kopf;
        // The shaft stops half a unit past the base, under the head, so no gap shows between shaft
        // and head and the round cap does not reach the tip. Example: pfeil(4, 10, 28, 10) with
        // kopf 6 gives l 24, base (22, 10) and a shaft up to 22.5.
        linie(x1, y1, bx + ux * 0.5, by + uy * 0.5, c, w);
        // Half-width of the head, perpendicular to the shaft, 0.6 of its length: for that example
        // (0, 3.6), so the head corners lie at (22, 6.4) and (22, 13.6).
        const double hx = -uy * kopf * 0.6, hy = ux * kopf * 0.6;
        // The head gets a thin outline in its own colour, which keeps its corners as round as the
        // shaft.
        flaeche(QPolygonF{QPointF(x2, y2), QPointF(bx + hx, by + hy), QPointF(bx - hx, by - hy)}, c, c, 0.8);
    }

    void doppelpfeil(double x1, double y1, double x2, double y2, const QColor& c, double w = 2,
                     double kopf = 4.5)
    {
        // Both halves start at the midpoint and run outward, so each head sits at one of the two
        // given ends.
        const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        pfeil(mx, my, x1, y1, c, w, kopf);
        pfeil(mx, my, x2, y2, c, w, kopf);
    }

    void text(const QRectF& r, const QString& t, const QColor& c, double px, bool fett = true,
              bool kursiv = false, Qt::Alignment a = Qt::AlignCenter)
    {
        // DejaVu Sans is asked for; the sans-serif style hint steers Qt's font matching where that
        // family is missing.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        // Pixel size is in grid units and is scaled with the rest of the picture; qRound makes it
        // an integer and qMax keeps it at least 1, since a pixel size must be positive.
        f.setPixelSize(qMax(1, qRound(px)));
        f.setBold(fett);
        f.setItalic(kursiv);
        p_.setFont(f);
        p_.setPen(c);
        p_.drawText(r, a, t);
    }

    // Crosshair of a receiver: a ring with its axes reaching past it.
    void fadenkreuz(double cx, double cy, double r, const QColor& c = kUmriss)
    {
        // The ring is filled light and its two axes overhang it by 3 units on each side.
        kreis(cx, cy, r, kFlaeche, c, 2);
        linie(cx - r - 3, cy, cx + r + 3, cy, c, 1.5);
        linie(cx, cy - r - 3, cx, cy + r + 3, c, 1.5);
    }

    // Measured profile: blue points on a thin line.
    void profil(const QList<QPointF>& pts, bool verbinden = true)
    {
        // With verbinden false only the points are drawn, as in ICON15, where the fitted line is
        // the only line.
        if (verbinden)
            zug(QPolygonF(pts), kPunkt, 1.5);
        for (const QPointF& q : pts)
            punkt(q.x(), q.y());
    }

private:
    QPainter& p_;
};

using Zeichnung = std::function<void(Maler&)>;

const QList<QPointF> kProfil = {{5, 19}, {11, 14}, {16, 17}, {21, 12}, {27, 15}};

// A sheet with its top right corner folded; the second, light triangle is the fold.
void seite(Maler& m)
{
    m.flaeche(QPolygonF{QPointF(6, 3), QPointF(19, 3), QPointF(26, 10), QPointF(26, 29), QPointF(6, 29)},
              kWeiss, kUmriss);
    m.flaeche(QPolygonF{QPointF(19, 3), QPointF(19, 10), QPointF(26, 10)}, kFlaeche, kUmriss, 1.2);
}

// Back of the folder in a darker yellow, then the open front flap, slanted, in plain yellow over
// it.
void ordner(Maler& m)
{
    m.flaeche(QPolygonF{QPointF(3, 8), QPointF(11, 8), QPointF(13, 11), QPointF(26, 11), QPointF(26, 26),
                        QPointF(3, 26)},
              kGelb.darker(115), kUmriss);
    m.flaeche(QPolygonF{QPointF(3, 26), QPointF(8, 15), QPointF(30, 15), QPointF(26, 26)}, kGelb, kUmriss);
}

// Eight teeth, one every 45 degrees, each made of four points: inner radius at 18 degrees either
// side of the tooth centre and outer radius at 9 degrees either side. Tooth k ends at t + 18 and
// the next begins at t + 27, so the root between two teeth is a 9-degree chord. The polygon has 32
// points.
void zahnrad(Maler& m, double cx, double cy, double rAus, double rIn)
{
    QPolygonF z;
    for (int k = 0; k < 8; ++k) {
        const double t = k * 45.0;
        for (const auto& [r, a] : {std::pair{rIn, t - 18.0}, {rAus, t - 9.0}, {rAus, t + 9.0}, {rIn, t + 18.0}})
            z << QPointF(cx + r * std::cos(qDegreesToRadians(a)), cy + r * std::sin(qDegreesToRadians(a)));
    }
    m.flaeche(z, kGrau, kUmriss, 1.3);
    // Hub hole of 0.45 times the inner radius: 4.275 units for the settings gear, where rIn is
    // 9.5.
    m.kreis(cx, cy, rIn * 0.45, kWeiss, kUmriss, 1.3);
}

// Axis for the evaluation pictures: a thin base line under the profile.
void achse(Maler& m)
{
    m.linie(3, 28, 29, 28, kGrau, 1.2);
    m.linie(3, 4, 3, 28, kGrau, 1.2);
}

// Triangle with its tip at (x, y), pointing up, 7 units wide at its base 6 units lower.
void referenzMarke(Maler& m, double x, double y, const QColor& c)
{
    m.flaeche(QPolygonF{QPointF(x, y), QPointF(x - 3.5, y + 6), QPointF(x + 3.5, y + 6)}, c, c.darker(130), 1);
}

// Flag on a pole at x 9 with a reference mark at its foot and the number to its right; ICON19 and
// ICON18 pass "1" and "2".
void referenzPunkt(Maler& m, const QString& nummer)
{
    m.linie(3, 22, 29, 22, kGrau, 1.2);
    m.linie(9, 6, 9, 22, kUmriss, 1.5);
    m.flaeche(QPolygonF{QPointF(9, 5), QPointF(21, 8.5), QPointF(9, 12)}, kLaser, kLaser.darker(130), 1);
    referenzMarke(m, 9, 22, kLaser);
    m.text(QRectF(14, 12, 17, 18), nummer, kUmriss, 15);
}

// A rounded frame with one bold letter, 22 grid units high unless px says otherwise.
void buchstabe(Maler& m, const QString& t, bool kursiv, double px = 22)
{
    m.rechteck(3, 3, 26, 26, kFlaeche, kUmriss, 1.5, 4);
    m.text(QRectF(3, 2, 26, 27), t, kUmriss, px, true, kursiv);
}

// Large numeric display of one axis.
void grossanzeige(Maler& m, const QString& achseName)
{
    // Dark panel: the axis letter on its left half and three green bars on its right, the last one
    // shorter.
    m.rechteck(2, 6, 28, 20, QColor(0x1d, 0x26, 0x33), kUmriss, 1.5, 3);
    m.text(QRectF(2, 5, 13, 21), achseName, kGelb, 17);
    m.linie(17, 11, 27, 11, kGruen.lighter(150), 2.5);
    m.linie(17, 16, 27, 16, kGruen.lighter(150), 2.5);
    m.linie(17, 21, 24, 21, kGruen.lighter(150), 2.5);
}

void einzelmessung(Maler& m)
{
    // The crosshair is centred at (14, 16), left of the grid centre, with a red dot in its middle.
    m.fadenkreuz(14, 16, 9);
    m.punkt(14, 16, kLaser, 3.2);
}

// Three grey points on a base line; the target, at the right for the next point and at the left
// for the previous one, is drawn larger and blue, and the green arrow points the same way.
void mpWechsel(Maler& m, bool vor)
{
    m.linie(3, 24, 29, 24, kGrau, 1.2);
    const double xs[] = {6, 16, 26};
    for (double x : xs)
        m.punkt(x, 24, kGrau, 2);
    const double ziel = vor ? 26 : 6;
    m.punkt(ziel, 24, kPunkt, 3.2);
    if (vor)
        m.pfeil(5, 12, 27, 12, kGruen, 3, 8);
    else
        m.pfeil(27, 12, 5, 12, kGruen, 3, 8);
}

// Both directions are drawn; the chosen one is green and 3 units wide, the other grey and 1.6.
void messrichtung(Maler& m, bool vorwaerts)
{
    const QColor an = kGruen, aus = kGrau;
    m.pfeil(4, 10, 28, 10, vorwaerts ? an : aus, vorwaerts ? 3 : 1.6, 6);
    m.pfeil(28, 22, 4, 22, vorwaerts ? aus : an, vorwaerts ? 1.6 : 3, 6);
}

// A vertical scale with five ticks 5 units apart.
void bereichsAchse(Maler& m)
{
    m.linie(6, 3, 6, 29, kUmriss, 1.5);
    for (double y : {6.0, 11.0, 16.0, 21.0, 26.0})
        m.linie(4, y, 8, y, kUmriss, 1.2);
}

// Turns the whole drawing by 90 degrees times lage about the grid centre: moving the centre to the
// origin, rotating and moving back keeps (16, 16) in place. lage 2 gives a half turn. The
// transform stays for the rest of this picture only, since each picture gets its own painter.
void montage(Maler& m, int lage)
{
    m.p().translate(16, 16);
    m.p().rotate(90.0 * lage);
    m.p().translate(-16, -16);
    m.rechteck(7, 5, 18, 18, kFlaeche, kUmriss, 2, 2);
    m.kreis(16, 14, 5, kWeiss, kUmriss, 1.5);
    m.punkt(16, 14, kLaser, 2);
    m.rechteck(14, 23, 4, 3, kUmriss, kUmriss, 0);
    m.linie(16, 26, 16, 30, kUmriss, 2);
}

// A red arrow from the left into the receiver box standing at x 16 to 24.
void empfaengerStrahl(Maler& m)
{
    m.pfeil(2, 16, 15, 16, kLaser, 2.5, 5);
    m.rechteck(16, 6, 8, 20, kFlaeche, kUmriss, 1.5, 1.5);
}

// Crosshair inside two green arcs of a circle of radius 13, each with an arrowhead.
void laufendeMessung(Maler& m)
{
    m.fadenkreuz(16, 16, 6.5);
    m.punkt(16, 16, kLaser, 2.4);
    QPainterPath bogen;
    // Qt counts arc angles counter-clockwise from three o'clock; the arcs start at 110 and 290
    // degrees and each sweeps 140, so they end at 250 and 70 and leave 40-degree gaps from 250 to
    // 290 and from 70 to 110.
    bogen.arcMoveTo(QRectF(3, 3, 26, 26), 110);
    bogen.arcTo(QRectF(3, 3, 26, 26), 110, 140);
    // The pen and the empty brush are set once and serve both arcs; without clearing the brush,
    // the one left by the crosshair would fill the path.
    m.p().setPen(m.stift(kGruen, 2));
    m.p().setBrush(Qt::NoBrush);
    m.p().drawPath(bogen);
    QPainterPath bogen2;
    bogen2.arcMoveTo(QRectF(3, 3, 26, 26), 290);
    bogen2.arcTo(QRectF(3, 3, 26, 26), 290, 140);
    m.p().drawPath(bogen2);
    // Head on the circle at angle grad, pointing along dreh; sine is negated because screen y
    // grows downwards. The tip lies 4 units along the direction d, the base corners 3.5 units
    // either side along the normal n.
    const auto spitze = [&m](double grad, double dreh) {
        const double a = qDegreesToRadians(grad), b = qDegreesToRadians(dreh);
        const QPointF s(16 + 13 * std::cos(a), 16 - 13 * std::sin(a));
        const QPointF d(std::cos(b), -std::sin(b));
        const QPointF n(-d.y(), d.x());
        m.flaeche(QPolygonF{s + d * 4, s - n * 3.5, s + n * 3.5}, kGruen, kGruen, 0.5);
    };
    // The heads sit at the ends of the arcs, 250 and 70 degrees, and point 90 degrees further on,
    // along the counter-clockwise tangent.
    spitze(250, 340);
    spitze(70, 160);
}

// Crosshair on the left and two green triangles, each 6 units wide, at x 20 and 25, so they
// overlap by one unit.
void schnelleMessung(Maler& m)
{
    m.fadenkreuz(11, 16, 6.5);
    m.punkt(11, 16, kLaser, 2.4);
    for (double x : {20.0, 25.0})
        m.flaeche(QPolygonF{QPointF(x, 9), QPointF(x + 6, 16), QPointF(x, 23)}, kGruen, kGruen.darker(130),
                  1);
}

// Larger or smaller diagram range; upright for Y, lying for X.
void bereichsAenderung(Maler& m, bool groesser, bool waagrecht)
{
    // The sign is green for larger and red for smaller; its bar is always drawn, and a cross
    // stroke turns it into a plus only when groesser.
    const QColor zeichen = groesser ? kGruen : kLaser;
    if (waagrecht) {
        if (groesser) {
            // Larger: two arrows run outward from the centre. Smaller: two arrows run inward to a
            // stop line across the centre.
            m.pfeil(16, 10, 3, 10, kUmriss, 2, 5);
            m.pfeil(16, 10, 29, 10, kUmriss, 2, 5);
        } else {
            m.pfeil(3, 10, 13, 10, kUmriss, 2, 5);
            m.pfeil(29, 10, 19, 10, kUmriss, 2, 5);
            m.linie(16, 4, 16, 16, kUmriss, 1.2);
        }
        m.linie(10.5, 23.5, 21.5, 23.5, zeichen, 3);
        if (groesser)
            m.linie(16, 18, 16, 29, zeichen, 3);
        // Returning here keeps the upright version below from being drawn over the lying one.
        return;
    }
    if (groesser) {
        m.pfeil(10, 16, 10, 3, kUmriss, 2, 5);
        m.pfeil(10, 16, 10, 29, kUmriss, 2, 5);
    } else {
        m.pfeil(10, 3, 10, 13, kUmriss, 2, 5);
        m.pfeil(10, 29, 10, 19, kUmriss, 2, 5);
        m.linie(4, 16, 16, 16, kUmriss, 1.2);
    }
    m.linie(18, 16, 29, 16, zeichen, 3);
    if (groesser)
        m.linie(23.5, 10.5, 23.5, 21.5, zeichen, 3);
}

// Three grey lines; the middle one is drawn dark as the current line, and the target, below for
// the next line and above for the previous, is blue; the arrow on the right points towards it.
void messlinienWechsel(Maler& m, bool vor)
{
    for (double y : {6.0, 16.0, 26.0})
        m.linie(3, y, 20, y, kGrau, 1.5);
    m.linie(3, 16, 20, 16, kUmriss, 2);
    m.linie(3, vor ? 26 : 6, 20, vor ? 26 : 6, kPunkt, 3);
    if (vor)
        m.pfeil(26, 5, 26, 28, kGruen, 3, 7);
    else
        m.pfeil(26, 27, 26, 4, kGruen, 3, 7);
}

// Three coloured pieces with rings at their four joints; ICON98 and ICON99 draw it and add a badge
// at the lower right.
void segmente(Maler& m)
{
    m.zug(QPolygonF{QPointF(3, 18), QPointF(10, 14)}, kPunkt, 2.5);
    m.zug(QPolygonF{QPointF(10, 14), QPointF(17, 15)}, kGruen, 2.5);
    m.zug(QPolygonF{QPointF(17, 15), QPointF(24, 9)}, kOrange, 2.5);
    for (const QPointF& q : {QPointF(3, 18), QPointF(10, 14), QPointF(17, 15), QPointF(24, 9)})
        m.kreis(q.x(), q.y(), 2, kWeiss, kUmriss, 1.2);
}

// Key to drawing. Each function draws on the 32 x 32 grid with the painter already scaled by
// iconPixmap. Keys are compared case-sensitively as QString.
const QHash<QString, Zeichnung>& zeichnungen()
{
    // A function-local static: built on the first call, thread-safe by the language's rules, and
    // shared by every later lookup. No lambda captures anything.
    static const QHash<QString, Zeichnung> z = {
        // --- main window: measuring kinds and tools ---
        {"ICON31", [](Maler& m) {   // straightness: laser line and the measured profile along it
             // Laser source block at the left, its beam along y 16 and the measured profile around
             // it.
             m.rechteck(2, 13, 5, 6, kUmriss, kUmriss, 0, 1);
             m.linie(7, 16, 30, 16, kLaser, 1.5);
             m.profil({{10, 16}, {15, 10}, {20, 21}, {26, 12}});
         }},
        {"ICON32", [](Maler& m) {   // parallelism: two guideways at equal distance
             m.rechteck(3, 6, 26, 4, kGrau, kUmriss, 1.2);
             m.rechteck(3, 22, 26, 4, kGrau, kUmriss, 1.2);
             m.doppelpfeil(10, 11, 10, 21, kLaser, 1.8, 4);
             m.doppelpfeil(22, 11, 22, 21, kLaser, 1.8, 4);
         }},
        {"ICON35", [](Maler& m) {   // squareness: two axes at a right angle
             m.rechteck(5, 3, 4, 24, kGrau, kUmriss, 1.2);
             m.rechteck(5, 23, 24, 4, kGrau, kUmriss, 1.2);
             // Outline-only square (invalid fill) in the corner of the two axes as the right-angle
             // mark, with a dot inside.
             m.rechteck(11, 15, 6, 6, QColor(), kLaser, 1.8);
             m.punkt(14, 18, kLaser, 1.3);
         }},
        {"ICON34", [](Maler& m) {   // position: target rings and the point's offset from the centre
             m.kreis(16, 16, 12, kWeiss, kUmriss, 1.5);
             m.kreis(16, 16, 7, kFlaeche, kUmriss, 1.5);
             m.linie(2, 16, 30, 16, kUmriss, 1);
             m.linie(16, 2, 16, 30, kUmriss, 1);
             // Dashed line from the centre to the point's offset position.
             m.linie(16, 16, 21, 11, kLaser, 1.5, Qt::DashLine);
             m.punkt(21, 11, kLaser, 3);
         }},
        {"ICON38", [](Maler& m) {   // numeric live display of three axes
             m.pfeil(12, 20, 29, 20, kLaser, 2.2, 5);
             m.pfeil(12, 20, 12, 3, kGruen, 2.2, 5);
             m.pfeil(12, 20, 3, 29, kPunkt, 2.2, 5);
             m.punkt(12, 20, kUmriss, 2.2);
         }},
        {"ICON36", [](Maler& m) {   // straightness statistics: distribution of many lines
             m.linie(3, 28, 29, 28, kUmriss, 1.5);
             // Bar heights rise to a peak at the middle bar, so the histogram is symmetric.
             const double h[] = {4, 10, 17, 10, 4};
             for (int i = 0; i < 5; ++i)
                 m.rechteck(4.5 + i * 4.8, 28 - h[i], 4, h[i], kFlaeche, kPunkt, 1);
             QPainterPath glocke;
             glocke.moveTo(2, 27);
             // Bell curve of height 20 centred at x 16 with width 5.5: y 7 at the centre, and at x
             // 2 the exponential is about 0.0015, so the curve meets the base at about y 27.
             for (double x = 2; x <= 30; x += 0.5)
                 glocke.lineTo(x, 27 - 20 * std::exp(-std::pow((x - 16) / 5.5, 2)));
             // Set by hand before drawing the path; without the empty brush the light fill left by
             // the bars would fill the area under the curve.
             m.p().setPen(m.stift(kLaser, 1.8));
             m.p().setBrush(Qt::NoBrush);
             m.p().drawPath(glocke);
         }},
        {"ICON84", [](Maler& m) {   // environment analysis: how steady the readings are over time
             achse(m);
             // Translucent red band (alpha 40) from y 11 to 21 without an outline; its dashed
             // limits are the two lines after it.
             m.rechteck(4, 11, 25, 10, QColor(0xd4, 0x2a, 0x2a, 40), kLaser, 0);
             m.linie(4, 11, 29, 11, kLaser, 1, Qt::DashLine);
             m.linie(4, 21, 29, 21, kLaser, 1, Qt::DashLine);
             m.zug(QPolygonF{QPointF(4, 16), QPointF(7, 13), QPointF(9, 19), QPointF(12, 12), QPointF(15, 20),
                             QPointF(18, 14), QPointF(21, 17), QPointF(24, 13), QPointF(27, 18), QPointF(29, 15)},
                   kPunkt, 1.6);
         }},
        {"ICON3", [](Maler& m) { ordner(m); }},
        {"ICON95", [](Maler& m) {   // remote control over the network: two computers linked
             m.rechteck(2, 4, 12, 9, kFlaeche, kUmriss, 1.5, 1);
             m.linie(8, 13, 8, 16, kUmriss, 2);
             m.rechteck(18, 17, 12, 9, kFlaeche, kUmriss, 1.5, 1);
             m.linie(24, 26, 24, 29, kUmriss, 2);
             m.pfeil(8, 19, 8, 21.5, kPunkt, 1.5, 0.1);
             // L-shaped blue path from under the first computer to the second; the arrow after it
             // puts a head on its end.
             m.zug(QPolygonF{QPointF(8, 16), QPointF(8, 21), QPointF(17, 21)}, kPunkt, 1.8);
             m.pfeil(12, 21, 17.5, 21, kPunkt, 1.8, 4);
             // Green return path from the second computer back to the first, with its own head.
             m.zug(QPolygonF{QPointF(24, 17), QPointF(24, 8), QPointF(15, 8)}, kGruen, 1.8);
             m.pfeil(20, 8, 14.5, 8, kGruen, 1.8, 4);
         }},

        // --- straightness window: file ---
        {"ICON1", [](Maler& m) {   // new measurement: empty sheet
             seite(m);
             // Three faint text lines on the sheet.
             m.linie(10, 15, 22, 15, kFlaeche.darker(120), 1.2);
             m.linie(10, 19, 22, 19, kFlaeche.darker(120), 1.2);
             m.linie(10, 23, 22, 23, kFlaeche.darker(120), 1.2);
             QPolygonF stern;
             // Ten corners alternating between radius 6.5 and 2.6, 36 degrees apart, starting at
             // -90 degrees, which points straight up since y grows downwards; the star is centred
             // at (25, 7).
             for (int k = 0; k < 10; ++k) {
                 const double r = k % 2 ? 2.6 : 6.5, a = qDegreesToRadians(-90.0 + k * 36.0);
                 stern << QPointF(25 + r * std::cos(a), 7 + r * std::sin(a));
             }
             m.flaeche(stern, kGelb, kOrange, 1);
         }},
        {"ICON46", [](Maler& m) { zahnrad(m, 16, 16, 13, 9.5); }},   // settings
        {"ICON2", [](Maler& m) {   // save: floppy disk
             // Disk body with its top right corner cut off.
             m.flaeche(QPolygonF{QPointF(4, 4), QPointF(24, 4), QPointF(28, 8), QPointF(28, 28), QPointF(4, 28)},
                       kPunkt, kUmriss);
             // Shutter with its slot, then the label with two lines.
             m.rechteck(9, 4, 13, 8, kWeiss, kUmriss, 1.2);
             m.rechteck(17, 5.5, 3, 5, kUmriss, kUmriss, 0);
             m.rechteck(8, 16, 16, 12, kWeiss, kUmriss, 1.2);
             m.linie(11, 20, 21, 20, kGrau, 1.2);
             m.linie(11, 24, 21, 24, kGrau, 1.2);
         }},
        {"ICON4", [](Maler& m) {   // print report: printer
             // Paper in, printer body with a green light, printed sheet out.
             m.rechteck(9, 3, 14, 10, kWeiss, kUmriss, 1.3);
             m.rechteck(3, 11, 26, 12, kGrau, kUmriss, 1.5, 2);
             m.punkt(25, 15, kGruen, 1.5);
             m.rechteck(9, 19, 14, 10, kWeiss, kUmriss, 1.3);
             m.linie(12, 23, 20, 23, kUmriss, 1);
             m.linie(12, 26, 20, 26, kUmriss, 1);
         }},

        // --- evaluation kinds ---
        {"ICON15", [](Maler& m) {   // least-squares line through the points
             achse(m);
             // Fitted line first, then the points without a connecting line, so the fit is the
             // only line linking them.
             m.linie(4, 22, 29, 9, kLaser, 2);
             m.profil({{6, 18}, {11, 21}, {16, 14}, {21, 15}, {26, 9}}, false);
         }},
        {"ICON16", [](Maler& m) {   // raw values as measured
             achse(m);
             m.profil({{6, 20}, {11, 12}, {16, 17}, {21, 8}, {26, 14}});
         }},
        {"ICON17", [](Maler& m) {   // line through the two reference points
             achse(m);
             // Horizontal line at y 18 through the first and last points, (8, 18) and (24, 18),
             // which get the reference marks just below them.
             m.linie(4, 18, 29, 18, kLaser, 2);
             m.profil({{8, 18}, {13, 11}, {18, 14}, {24, 18}}, true);
             referenzMarke(m, 8, 19.5, kLaser);
             referenzMarke(m, 24, 19.5, kLaser);
         }},
        {"ICON19", [](Maler& m) { referenzPunkt(m, QStringLiteral("1")); }},
        {"ICON18", [](Maler& m) { referenzPunkt(m, QStringLiteral("2")); }},
        {"ICON47", [](Maler& m) {   // offset point: a point measured off the line
             m.linie(3, 24, 29, 24, kUmriss, 1.5);
             // Distance from the base line up to the point; the dashed line marks the point's
             // level.
             m.doppelpfeil(16, 23, 16, 10, kLaser, 1.8, 4.5);
             m.punkt(16, 7, kPunkt, 3.2);
             m.linie(10, 7, 22, 7, kPunkt, 1.2, Qt::DashLine);
         }},

        // --- statistics ---
        {"ICON5", [](Maler& m) {   // statistics on/off
             m.rechteck(3, 3, 26, 26, kFlaeche, kUmriss, 1.5, 4);
             // A summation sign drawn as one polyline.
             m.zug(QPolygonF{QPointF(23, 8), QPointF(23, 6), QPointF(9, 6), QPointF(17, 16), QPointF(9, 26),
                             QPointF(23, 26), QPointF(23, 24)},
                   kUmriss, 2.6);
         }},
        {"ICON24", [](Maler& m) {   // mean: x bar
             buchstabe(m, QStringLiteral("x"), true);
             // The bar over the italic x, at y 9.
             m.linie(11, 9, 21, 9, kUmriss, 2.2);
         }},
        {"ICON25", [](Maler& m) { buchstabe(m, QStringLiteral("s"), true); }},   // standard deviation
        {"ICON26", [](Maler& m) {   // range: from the lowest to the highest value
             m.linie(3, 5, 29, 5, kLaser, 1.5);
             m.linie(3, 27, 29, 27, kLaser, 1.5);
             // The arrow spans the two red limits, which the profile touches at its highest and
             // lowest points.
             m.doppelpfeil(9, 6, 9, 26, kUmriss, 2, 5);
             m.zug(QPolygonF{QPointF(14, 16), QPointF(18, 5.5), QPointF(22, 20), QPointF(26, 26.5),
                             QPointF(29, 14)},
                   kPunkt, 1.4);
         }},
        {"ICON27", [](Maler& m) {   // tolerance band around the profile
             // Translucent green band (alpha 60) without an outline; the two green lines are its
             // edges.
             m.rechteck(3, 8, 26, 16, QColor(0x2e, 0x9a, 0x3e, 60), kGruen, 0);
             m.linie(3, 8, 29, 8, kGruen, 1.8);
             m.linie(3, 24, 29, 24, kGruen, 1.8);
             m.profil({{6, 17}, {12, 12}, {18, 18}, {25, 14}});
         }},

        // --- display ---
        {"ICON21", [](Maler& m) { grossanzeige(m, QStringLiteral("X")); }},
        {"ICON22", [](Maler& m) { grossanzeige(m, QStringLiteral("Y")); }},
        {"ICON6", [](Maler& m) {   // XY diagram range: magnifier over a profile
             m.zug(QPolygonF{QPointF(2, 24), QPointF(6, 20), QPointF(10, 23), QPointF(14, 18)}, kPunkt, 1.4);
             // Lens filled white at alpha 200, so the profile behind it still shows faintly;
             // inside it an enlarged piece of the profile, and a thick handle to the lower right.
             m.kreis(15, 13, 9, QColor(0xff, 0xff, 0xff, 200), kUmriss, 2.2);
             m.zug(QPolygonF{QPointF(9, 15), QPointF(13, 10), QPointF(17, 15), QPointF(21, 11)}, kPunkt, 1.8);
             m.linie(21.5, 19.5, 29, 27, kUmriss, 4);
         }},
        {"ICON8", [](Maler& m) {   // move a measuring point with the mouse
             // Dashed lines at the point positions, an arrow for the move and a mouse pointer.
             for (double x : {6.0, 13.0, 20.0, 27.0})
                 m.linie(x, 3, x, 29, kGrau, 1.1, Qt::DashLine);
             m.doppelpfeil(4, 8, 24, 8, kLaser, 1.8, 4.5);
             m.flaeche(QPolygonF{QPointF(13, 12), QPointF(13, 28), QPointF(17, 24), QPointF(20, 30),
                                 QPointF(22.5, 29), QPointF(19.5, 23), QPointF(25, 23)},
                       kWeiss, kUmriss, 1.5);
         }},
        {"ICON10", [](Maler& m) { mpWechsel(m, false); }},   // previous measuring point
        {"ICON9", [](Maler& m) { mpWechsel(m, true); }},     // next measuring point
        {"ICON91", [](Maler& m) { messrichtung(m, true); }},
        {"ICON92", [](Maler& m) { messrichtung(m, false); }},

        // --- measuring ---
        {"ICON81", [](Maler& m) { einzelmessung(m); }},
        {"ICON85", [](Maler& m) {   // single measurement, adapting to a restless beam
             einzelmessung(m);
             // Yellow badge with an "A" at the lower right, partly over the crosshair.
             m.rechteck(20, 19, 11, 12, kGelb, kUmriss, 1.2, 2);
             m.text(QRectF(20, 18.5, 11, 13), QStringLiteral("A"), kUmriss, 11);
         }},
        {"ICON82", [](Maler& m) { laufendeMessung(m); }},   // precision adjustment: continuous measurement
        {"ICON83", [](Maler& m) { schnelleMessung(m); }},   // quick adjustment: fast continuous measurement
        {"ICON68", [](Maler& m) {   // multi-point measurement: centre of several points
             // Outline-only grey circle (invalid fill) with six points on it, 60 degrees apart
             // starting at 15, and a red cross at their centre.
             m.kreis(16, 16, 10, QColor(), kGrau, 1.2);
             for (int k = 0; k < 6; ++k) {
                 const double a = qDegreesToRadians(k * 60.0 + 15);
                 m.punkt(16 + 10 * std::cos(a), 16 + 10 * std::sin(a), kPunkt, 2.3);
             }
             m.linie(11, 16, 21, 16, kLaser, 2);
             m.linie(16, 11, 16, 21, kLaser, 2);
         }},
        {"ICON96", [](Maler& m) {   // multi-segment measurement: line measured in pieces
             m.zug(QPolygonF{QPointF(3, 22), QPointF(12, 18)}, kPunkt, 2.5);
             m.zug(QPolygonF{QPointF(12, 18), QPointF(21, 19)}, kGruen, 2.5);
             m.zug(QPolygonF{QPointF(21, 19), QPointF(29, 12)}, kOrange, 2.5);
             for (const QPointF& q : {QPointF(3, 22), QPointF(12, 18), QPointF(21, 19), QPointF(29, 12)})
                 m.kreis(q.x(), q.y(), 2.3, kWeiss, kUmriss, 1.3);
             // Dashed lines at the two inner joints, x 12 and 21.
             m.linie(12, 4, 12, 28, kGrau, 1, Qt::DashLine);
             m.linie(21, 4, 21, 28, kGrau, 1, Qt::DashLine);
         }},

        // --- range toolbars beside the diagrams ---
        {"ICON41", [](Maler& m) {   // automatic range
             bereichsAchse(m);
             // Scale with a double arrow and an "A" beside it.
             m.doppelpfeil(14, 4, 14, 28, kPunkt, 2, 5);
             m.text(QRectF(17, 8, 14, 16), QStringLiteral("A"), kUmriss, 14);
         }},
        {"ICON42", [](Maler& m) {   // manual range: a slider set by hand
             bereichsAchse(m);
             m.linie(18, 4, 18, 28, kGrau, 2);
             // Orange slider knob on a grey track, with a pointer line to its right.
             m.rechteck(13, 11, 10, 5, kOrange, kUmriss, 1.3, 1.5);
             m.linie(24, 13.5, 29, 13.5, kUmriss, 1.3);
         }},
        {"ICON43", [](Maler& m) {   // range from the tolerance
             bereichsAchse(m);
             // Translucent green band without an outline, its edges drawn as lines and its height
             // shown by the arrow.
             m.rechteck(10, 9, 19, 14, QColor(0x2e, 0x9a, 0x3e, 60), kGruen, 0);
             m.linie(10, 9, 29, 9, kGruen, 1.8);
             m.linie(10, 23, 29, 23, kGruen, 1.8);
             m.doppelpfeil(19, 10, 19, 22, kUmriss, 1.6, 4);
         }},
        {"ICON12", [](Maler& m) { bereichsAenderung(m, true, false); }},    // Y range larger
        {"ICON13", [](Maler& m) { bereichsAenderung(m, false, false); }},   // Y range smaller
        {"ICON11", [](Maler& m) { bereichsAenderung(m, true, true); }},     // X range larger
        {"ICON14", [](Maler& m) { bereichsAenderung(m, false, true); }},    // X range smaller

        // --- keys of the parallelism, position and statistics windows ---
        {"ICON23", [](Maler& m) {   // X and Y values large
             // The same panel as grossanzeige, but with two letters at 11 units and shorter bars
             // so both fit.
             m.rechteck(2, 6, 28, 20, QColor(0x1d, 0x26, 0x33), kUmriss, 1.5, 3);
             m.text(QRectF(2, 5, 17, 21), QStringLiteral("XY"), kGelb, 11);
             m.linie(20, 11, 27, 11, kGruen.lighter(150), 2.5);
             m.linie(20, 16, 27, 16, kGruen.lighter(150), 2.5);
             m.linie(20, 21, 25, 21, kGruen.lighter(150), 2.5);
         }},
        // The same commands in other windows get the same pictures.
        {"ICON28", [](Maler& m) { einzelmessung(m); }},     // single measurement, as ICON81
        {"ICON29", [](Maler& m) { laufendeMessung(m); }},   // continuous measurement, as ICON82
        {"ICON93", [](Maler& m) { schnelleMessung(m); }},   // quick adjustment, as ICON83
        {"ICON37", [](Maler& m) {   // sum per measuring point
             // Summation sign on the left and a dashed column of four points on the right.
             m.zug(QPolygonF{QPointF(17, 7), QPointF(17, 5), QPointF(4, 5), QPointF(11, 15), QPointF(4, 25),
                             QPointF(17, 25), QPointF(17, 23)},
                   kUmriss, 2.4);
             m.linie(24, 3, 24, 29, kGrau, 1.2, Qt::DashLine);
             for (double y : {8.0, 13.0, 19.0, 24.0})
                 m.punkt(24, y, kPunkt, 2.2);
         }},
        {"ICON45", [](Maler& m) {   // show all measuring points
             // Grey crosshair with seven points spread over it.
             m.fadenkreuz(16, 16, 11, kGrau);
             for (const QPointF& q : {QPointF(10, 9), QPointF(21, 8), QPointF(13, 19), QPointF(24, 18),
                                      QPointF(18, 13), QPointF(8, 24), QPointF(20, 25)})
                 m.punkt(q.x(), q.y(), kPunkt, 2.3);
         }},
        {"ICON48", [](Maler& m) {   // delete the readings
             seite(m);
             // Red cross over a sheet.
             m.linie(10, 14, 22, 26, kLaser, 3.2);
             m.linie(22, 14, 10, 26, kLaser, 3.2);
         }},
        {"ICON60", [](Maler& m) {   // angle
             m.linie(4, 27, 29, 27, kUmriss, 2.2);
             m.linie(4, 27, 24, 6, kUmriss, 2.2);
             m.p().setPen(m.stift(kLaser, 2));
             m.p().setBrush(Qt::NoBrush);
             // drawArc counts in sixteenths of a degree: 46 * 16 is 46 degrees from three o'clock
             // counter-clockwise. The rectangle's centre (4, 27) is the vertex, radius 14; the
             // second leg rises 21 over 20 units, about 46 degrees, so the arc spans the angle.
             // The part left of x 0 lies off the pixmap.
             m.p().drawArc(QRectF(-10, 13, 28, 28), 0, 46 * 16);
         }},
        {"ICON64", [](Maler& m) { messlinienWechsel(m, false); }},   // previous measuring line
        {"ICON65", [](Maler& m) { messlinienWechsel(m, true); }},    // next measuring line
        {"ICON66", [](Maler& m) {   // evaluation relative to the reference line
             // Red reference line with its mark, the profile above it and an arrow for their
             // distance.
             m.linie(3, 25, 29, 25, kLaser, 2.5);
             referenzMarke(m, 6, 26, kLaser);
             m.profil({{8, 12}, {14, 8}, {20, 11}, {26, 7}});
             m.doppelpfeil(17, 11.5, 17, 24, kUmriss, 1.5, 3.5);
         }},
        {"ICON67", [](Maler& m) {   // help
             // Blue disc with a white question mark.
             m.kreis(16, 16, 13, kPunkt, kPunkt.darker(130), 1.2);
             m.text(QRectF(3, 2, 26, 28), QStringLiteral("?"), kWeiss, 22);
         }},
        {"ICON98", [](Maler& m) {   // end the multi-segment mode
             segmente(m);
             // Red stop square with a white centre over the segments.
             m.rechteck(19, 19, 11, 11, kLaser, kLaser.darker(130), 1, 1.5);
             m.rechteck(22, 22, 5, 5, kWeiss, kWeiss, 0);
         }},
        {"ICON99", [](Maler& m) {   // join the segments and finish
             segmente(m);
             // Green disc with a white check mark over the segments.
             m.kreis(24.5, 24.5, 6.5, kGruen, kGruen.darker(130), 1);
             m.zug(QPolygonF{QPointF(21, 24.5), QPointF(23.5, 27), QPointF(28, 22)}, kWeiss, 2.2);
         }},
        {"ICON260", [](Maler& m) {   // measuring uncertainty: points with their error bars
             m.linie(3, 28, 29, 28, kGrau, 1.2);
             // Four points, 6.5 units apart from x 6, each with an error bar of 6 units up and
             // down and short caps.
             const double ys[] = {16, 11, 18, 13};
             for (int i = 0; i < 4; ++i) {
                 const double x = 6 + i * 6.5, y = ys[i];
                 m.linie(x, y - 6, x, y + 6, kLaser, 1.5);
                 m.linie(x - 2, y - 6, x + 2, y - 6, kLaser, 1.5);
                 m.linie(x - 2, y + 6, x + 2, y + 6, kLaser, 1.5);
                 m.punkt(x, y, kPunkt, 2.2);
             }
         }},

        // --- receiver mountings, turned by a quarter each ---
        {"ICON54", [](Maler& m) { montage(m, 0); }},
        {"ICON55", [](Maler& m) { montage(m, 1); }},
        {"ICON56", [](Maler& m) { montage(m, 2); }},
        {"ICON57", [](Maler& m) { montage(m, 3); }},

        // --- status icons of the measuring windows ---
        {"ICON_OK", [](Maler& m) {
             // Green disc with a white check mark.
             m.kreis(16, 16, 13, kGruen, kGruen.darker(130), 1.2);
             m.zug(QPolygonF{QPointF(9, 16.5), QPointF(14, 21.5), QPointF(23, 11)}, kWeiss, 3.5);
         }},
        {"ICONBAT", [](Maler& m) {   // battery low
             // Battery outline with its contact, holding one narrow red bar.
             m.rechteck(3, 9, 23, 14, kWeiss, kUmriss, 2, 2);
             m.rechteck(26, 13, 3, 6, kUmriss, kUmriss, 0);
             m.rechteck(5.5, 11.5, 5, 9, kLaser, kLaser, 0);
         }},
        {"ICONSIM", [](Maler& m) {   // simulated readings: a computer makes up the values
             // Dark screen on a grey stand, showing a yellow wave.
             m.rechteck(3, 4, 26, 18, QColor(0x1d, 0x26, 0x33), kUmriss, 1.5, 2);
             m.rechteck(12, 22, 8, 3, kGrau, kUmriss, 0);
             m.rechteck(8, 25, 16, 3, kGrau, kUmriss, 1, 1);
             QPainterPath welle;
             welle.moveTo(5, 13);
             // One full sine period over x 5 to 27 with amplitude 5; the minus makes the wave rise
             // first on screen, where y grows downwards.
             for (double x = 5; x <= 27; x += 0.5)
                 welle.lineTo(x, 13 - 5 * std::sin((x - 5) / 22 * 2 * M_PI));
             m.p().setPen(m.stift(kGelb, 2));
             m.p().setBrush(Qt::NoBrush);
             m.p().drawPath(welle);
         }},
        {"ICONFRG", [](Maler& m) {   // unexpected reply
             // Yellow disc with a dark question mark.
             m.kreis(16, 16, 13, kGelb, kOrange, 1.5);
             m.text(QRectF(3, 2, 26, 28), QStringLiteral("?"), kUmriss, 22);
         }},
        {"ICONINTE", [](Maler& m) {   // beam intensity lower than it should be
             empfaengerStrahl(m);
             // Three signal bars of rising height; only the first is filled orange, the other two
             // white.
             const double h[] = {4, 8, 12};
             for (int i = 0; i < 3; ++i)
                 m.rechteck(17.5 + i * 2, 24 - h[i], 1.6, h[i], i == 0 ? kOrange : kWeiss, kUmriss, 0.6);
             // Small orange badge with an exclamation mark at the top right.
             m.rechteck(25, 5, 6, 8, kOrange, kOrange.darker(130), 0.8, 1);
             m.text(QRectF(25, 4.5, 6, 9), QStringLiteral("!"), kWeiss, 8);
         }},
        {"ICONINTENS", [](Maler& m) {   // beam intensity invalid or missing
             empfaengerStrahl(m);
             // Red cross over the receiver box.
             m.linie(17, 10, 31, 24, kLaser, 3);
             m.linie(31, 10, 17, 24, kLaser, 3);
         }},
        {"ICONDISTO", [](Maler& m) {   // distance meter failure
             // Meter at the left, dashed beam to a target line, a distance arrow under it and a
             // red cross at the top.
             m.rechteck(2, 12, 7, 10, kGrau, kUmriss, 1.3, 1);
             m.linie(9, 17, 28, 17, kLaser, 1.2, Qt::DashLine);
             m.linie(29, 9, 29, 25, kUmriss, 2);
             m.doppelpfeil(10, 25, 28, 25, kUmriss, 1.5, 3.5);
             m.linie(15, 4, 23, 12, kLaser, 2.5);
             m.linie(23, 4, 15, 12, kLaser, 2.5);
         }},
        {"ICONFUNK", [](Maler& m) {   // no reply over the link to the receiver
             m.linie(11, 14, 11, 29, kUmriss, 2);
             m.punkt(11, 13, kUmriss, 2.2);
             m.p().setPen(m.stift(kPunkt, 1.8));
             m.p().setBrush(Qt::NoBrush);
             for (double r : {5.0, 9.0}) {
                 // Sixteenths of a degree again: two 90-degree arcs, from -45 to 45 on the right
                 // and from 135 to 225 on the left, at radii 5 and 9 around the mast top (11, 13).
                 m.p().drawArc(QRectF(11 - r, 13 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
                 m.p().drawArc(QRectF(11 - r, 13 - r, 2 * r, 2 * r), 135 * 16, 90 * 16);
             }
             // Red cross at the lower right.
             m.linie(20, 18, 29, 27, kLaser, 3);
             m.linie(29, 18, 20, 27, kLaser, 3);
         }},
        {"ICON_V3", [](Maler& m) {   // power supply of the receiver
             // Lightning bolt as one filled polygon.
             m.flaeche(QPolygonF{QPointF(19, 2), QPointF(7, 18), QPointF(15, 18), QPointF(12, 30), QPointF(25, 13),
                                 QPointF(17, 13), QPointF(21, 2)},
                       kGelb, kOrange.darker(120), 1.3);
         }},
    };
    return z;
}

} // namespace

// True only for keys with an entry in the map; any other key still gets a neutral picture from
// iconPixmap.
bool hasIconPicture(const QString& key)
{
    return zeichnungen().contains(key);
}

QStringList iconKeysWithPicture()
{
    // Sorted because QHash hands out its keys in no defined order.
    QStringList keys = zeichnungen().keys();
    keys.sort();
    return keys;
}

// Grey rounded tile showing at most three characters of the key after every "ICON" is removed from
// it. Example: "ICON7" shows "7" at 6/10 of the size, 19 px at 32; a three-character rest is drawn
// at 3/10, 9 px at 32.
QPixmap neutralIconPixmap(const QString& key, int size)
{
    QString nummer = key;
    nummer.remove(QStringLiteral("ICON"));
    const QString text = nummer.left(3);
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath rahmen;
    // The frame is inset by one pixel so its one-pixel outline is not cut off at the edge; the
    // corner radius is a sixth of the size, 5.33 at 32 px.
    rahmen.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    p.fillPath(rahmen, kGrau);
    p.setPen(QPen(kGrau.darker(150), 1));
    p.drawPath(rahmen);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // Integer division: at 16 px, two characters get a font of 6 px.
    f.setPixelSize(qMax(1, text.size() <= 1 ? size * 6 / 10 : text.size() == 2 ? size * 4 / 10 : size * 3 / 10));
    p.setFont(f);
    p.setPen(Qt::white);
    // Drawn in plain pixel coordinates, with no scaling as the pictograms have.
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
    return pm;
}

// Draws the pictogram of key at size x size pixels on a transparent background.
QPixmap iconPixmap(const QString& key, int size)
{
    // A key without a picture, or a size of 0 or less, gets the neutral tile; qMax makes that tile
    // at least 1 x 1, so a size of -5 yields a 1-pixel pixmap.
    const auto it = zeichnungen().find(key);
    if (it == zeichnungen().end() || size <= 0)
        return neutralIconPixmap(key, qMax(1, size));
    QPixmap pm(size, size);
    // Transparent, so the toolbar shows around the pictogram.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 32-unit grid onto the pixmap: 1.5 pixels per unit at 48 px, 0.5 at 16.
    p.scale(size / 32.0, size / 32.0);
    Maler m(p);
    (*it)(m);
    return pm;
}

namespace {

// The sizes every pictogram is offered in; Qt picks the nearest one for each
// toolbar and scales it.
constexpr int kGroessen[] = {16, 24, 32, 48};

// A pictogram is drawn when a size of it is first asked for, not when the
// icon is made: windows and toolbars build many icons that are shown later or
// never (hidden toolbars, menus not opened), and drawing them eagerly cost
// most of the start-up. Each request is answered by a plain QIcon that holds
// the sizes drawn so far; the one it picks is drawn beforehand. It is the
// smallest offered size at least as large as the request, or the largest
// one: the size the QIcon would pick if all four were drawn, so every
// picture, scaled or generated for the disabled state, stays the same.
class LazyIconEngine : public QIconEngine {
public:
    // A new shared block holding only the key; nothing is drawn until a size is asked for.
    explicit LazyIconEngine(const QString& key) : teil_(std::make_shared<Teil>()) { teil_->key = key; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The device's pixel ratio turns the logical rectangle into device pixels: on a device
        // with ratio 2, a 16-pixel rectangle asks for 32 and gets the 32 drawing. Without a device
        // the ratio is taken as 1.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        bereit(rect.size() * dpr).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // Answers without drawing: the size a request maps to, shrunk with its aspect ratio kept when
    // it is larger than the request. Request 20 x 20: area 400 gives 24, larger, so 20 x 20.
    // Request 64 x 64 gives 48 x 48. Request 10 x 40: area 400 gives 24, scaled to 10 x 10.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Once all sizes are drawn and extra pictures added, the plain QIcon holds everything and
        // answers for itself.
        if (teil_->ergaenzt)
            return teil_->gezeichnet.actualSize(size, mode, state);
        QSize s(passendeGroesse(size), passendeGroesse(size));
        if (s.width() > size.width() || s.height() > size.height())
            s.scale(size, Qt::KeepAspectRatio);
        return s;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The drawn QIcon picks from the sizes drawn so far, which now include the one this
        // request maps to.
        return bereit(size).pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // A scale of 0 or less is taken as 1, so the division below never divides by zero.
        if (scale <= 0)
            scale = 1.0;
        // The drawing is chosen from size itself; the pixmap is asked of the QIcon at size / scale
        // with that scale, e.g. 48 at scale 2 as 24 x 24 at scale 2.
        return bereit(size).pixmap(size / scale, scale, mode, state);
    }

    // Before completion, only the normal, off state lists the four offered sizes; every other mode
    // and state gets an empty list.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (teil_->ergaenzt)
            return teil_->gezeichnet.availableSizes(mode, state);
        QList<QSize> out;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int g : kGroessen)
                out << QSize(g, g);
        return out;
    }

    // Names the engine type; it is the same for every key.
    QString key() const override { return QStringLiteral("lunqar-pictogram"); }
    // A picture added to an icon (Qt then works on a copy of it) joins the
    // four sizes, all drawn first, as it would join the icon of all sizes.
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        // All four sizes are drawn first; after that, bereit hands back the QIcon unchanged, so
        // the added picture stays beside a complete set.
        ergaenzen();
        teil_->gezeichnet.addPixmap(pixmap, mode, state);
    }

    void addFile(const QString& datei, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        ergaenzen();
        teil_->gezeichnet.addFile(datei, size, mode, state);
    }

    // The copy gets its own copy of the shared block, so what is drawn or added on one afterwards
    // does not change the other; QIcon objects that share this engine keep sharing the block.
    QIconEngine* clone() const override
    {
        auto* kopie = new LazyIconEngine(*this);
        kopie->teil_ = std::make_shared<Teil>(*teil_);
        return kopie;
    }
    // Never null: every key has a picture or the neutral tile, even while nothing has been drawn
    // yet.
    bool isNull() override { return false; }

private:
    // The drawing state shared through teil_: the key, the QIcon of sizes drawn so far and which
    // sizes those are.
    struct Teil {
        QString key;
        QIcon gezeichnet;
        // One flag per entry of kGroessen, at the same index.
        bool drawn[std::size(kGroessen)] = {};
        bool ergaenzt = false;   // all sizes drawn and more pictures added
    };

    // Each offered size is drawn through bereit, which skips those already done. The flag is set
    // only afterwards: bereit returns early once it is set, so setting it first would draw
    // nothing.
    void ergaenzen()
    {
        for (int g : kGroessen)
            bereit(QSize(g, g));
        teil_->ergaenzt = true;
    }

    // Compares areas, so a request that is not square still maps to one size: 30 x 20 is 600,
    // above 24 x 24 (576), so 32. Anything over 48 x 48, such as 100 x 100, gets 48. The 64-bit
    // product cannot overflow for int sides.
    static int passendeGroesse(const QSize& angefragt)
    {
        const qint64 flaeche = qint64(angefragt.width()) * angefragt.height();
        for (int g : kGroessen)
            if (qint64(g) * g >= flaeche)
                return g;
        return kGroessen[std::size(kGroessen) - 1];
    }

    // Draws at most one size per call, the one the request maps to, and only the first time; the
    // loop finds its index in kGroessen.
    const QIcon& bereit(const QSize& angefragt)
    {
        if (teil_->ergaenzt)
            return teil_->gezeichnet;
        const int g = passendeGroesse(angefragt);
        for (size_t i = 0; i < std::size(kGroessen); ++i) {
            if (kGroessen[i] == g && !teil_->drawn[i]) {
                // iconPixmap draws the pictogram of the key at g pixels, and the QIcon files it
                // under that size.
                teil_->gezeichnet.addPixmap(iconPixmap(teil_->key, g));
                teil_->drawn[i] = true;
            }
        }
        return teil_->gezeichnet;
    }

    std::shared_ptr<Teil> teil_;   // every QIcon holding this engine shares it
};

} // namespace

// Returns the cached QIcon for key; copies of it share the engine and so its drawn sizes.
QIcon icon(const QString& key)
{
    // One icon per key; its sizes are drawn on first use.
    static QHash<QString, QIcon> cache;
    // The cache lives for the whole program run and keeps every icon ever asked for, so each key's
    // sizes are drawn at most once.
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(new LazyIconEngine(key)));
    return *it;
}

} // namespace lunqar::ui
