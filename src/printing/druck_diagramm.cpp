/*
 * Draws the parts the printed deviation diagrams share onto a DruckSeite. DruckDiagrammAufbauen
 * raises the half-range, lets DruckDiagrammSkala map the paper rectangle onto MP positions and
 * deviations, then draws grid, MP lines, zero line, MP numbers and the deviation scale. The
 * DruckDiagrammRahmen it returns carries the block, n, r and the units u and v, and every later
 * call reads them from it. Deviations are drawn at y = -value throughout. DruckKurveAbgehen
 * reports the pieces of a curve through a callback, DruckAbweichungsKurve turns them into pen
 * moves, and DruckBand hatches a band between two limits.
 */
#include "printing/druck_diagramm.h"

#include "core/dictionary.h"
#include "core/bereich.h"
#include "core/leerwert.h"
#include "core/statistik.h"
#include "printing/seitenrahmen.h"

#include <cmath>

namespace lunqar {

namespace {

constexpr QRgb Schwarz = 0xff000000;
constexpr QRgb Grau = 0xff808080;

} // namespace

// Any massArt other than 0 gives mil. In mm the label's ending decides: "±10µm" gives "µm" and any
// other label gives "mm".
QString DiagrammEinheit(const QString& label, int massArt)
{
    if (massArt != 0)
        return QStringLiteral("mil");
    return label.endsWith(QStringLiteral("µm")) ? QStringLiteral("µm") : QStringLiteral("mm");
}

double DruckDiagrammRahmen::Z(int i) const
{
    // Accepts 0..MaxMPs, the bounds of mp.Z; anything else goes to druckFehler before the array is
    // read.
    if (i < 0 || i > MaxMPs)
        druckFehler(DruckFehlerNr::Index);
    return mp.Z[static_cast<std::size_t>(i)];
}

QString NumText(double wert)
{
    // The value is written with 15 significant digits in general form, and the zero before the
    // point is cut from "0." and "-0.", so -0.05 becomes "-.05".
    QString t = QString::number(wert, 'g', 15);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return wert < 0 ? t : QLatin1Char(' ') + t;
}

DruckDiagrammRahmen DruckDiagrammSkala(DruckSeite& s, double y0, const MessKopf_G& kopf, double r)
{
    return DruckDiagrammSkala(s, y0, kopf.MPBlock, r);
}

DruckDiagrammRahmen DruckDiagrammSkala(DruckSeite& s, double y0, const MPBlock& mp, double r)
{
    DruckDiagrammRahmen d{mp};
    d.n = mp.AnzMPs;
    if (d.n < 0 || d.n > MaxMPs)
        druckFehler(DruckFehlerNr::Index);
    d.r = r;
    const double L = mp.Distanz;
    // u and v are a fiftieth of the line length and of r. x runs from 1 - 4u to L + u and y from
    // -(r + v) to r + 15v, which leaves room before position 1 for the scale text at 1 - 3.8u and
    // beyond r for the MP numbers at r + 3v and the unit after them.
    d.u = L / 50;
    d.v = r / 50;
    DruckScale(s, 20, y0, 172, 85, 1 - 4 * d.u, -(r + d.v), L + d.u, r + 15 * d.v);
    return d;
}

DruckDiagrammRahmen DruckDiagrammAufbauen(DruckSeite& s, double y0, const MessKopf_G& kopf, double r, int massArt)
{
    return DruckDiagrammAufbauen(s, y0, kopf.MPBlock, kopf.AnzeigeSchalter_G.Gitter == -1, r, massArt);
}

DruckDiagrammRahmen DruckDiagrammAufbauen(DruckSeite& s, double y0, const MPBlock& mp, bool gitter, double r,
                                          int massArt)
{
    double schritt = 0;
    QString label;
    DiagrammBereich(r, schritt, label, massArt);
    s.strichArt(StrichArt::Voll);
    DruckDiagrammRahmen d = DruckDiagrammSkala(s, y0, mp, r);
    d.schritt = schritt;
    d.label = label;
    const int n = d.n;
    const double u = d.u, v = d.v;

    // g is a fifth of r, so the ten grid lines at -r + k·g run from -0.8r to r, and the scale
    // labels sit at -0.8r, -0.4r, 0, 0.4r and 0.8r.
    const double g = r / 5;
    s.farbe(Schwarz);
    if (gitter) {
        for (int k = 1; k <= 10; ++k)
            s.linie(d.Z(n), -r + k * g, 0, -r + k * g);
    }
    // An MP line is drawn every 1, 2 or 5 MPs, depending on n. j = 0 stands for MP 1, so n = 120
    // gives lines at MPs 1, 5, 10, ..., 120.
    const int senkrecht = n <= 50 ? 1 : n <= 100 ? 2 : 5;
    for (int j = 0; j <= n; j += senkrecht) {
        const int k = j == 0 ? 1 : j;
        s.linie(d.Z(k), -r, d.Z(k), r);
    }
    s.strichBreite(3);
    // The zero line runs from Z(n) back to Z(1) in width 3; the width goes back to 1 for the
    // texts.
    s.linie(d.Z(n), 0, d.Z(1), 0);
    s.strichBreite(1);

    // Numbering steps are coarser than the line steps: n = 120 numbers MPs 1, 10, ..., 120, and
    // each number is centred on its MP line at r + 3v.
    const int beschriftung = n <= 20 ? 1 : n <= 50 ? 2 : n <= 100 ? 5 : 10;
    s.setzeY(r + 3 * v);
    for (int j = 0; j <= n; j += beschriftung) {
        const int k = j == 0 ? 1 : j;
        const QString t = NumText(k);
        s.setzeX(d.Z(k) - s.textBreite(t) / 2);
        s.drucke(t, false);
    }
    const QString mpEinheit = DicText(8003);
    s.setzeY(r + 2 * s.textHoehe(mpEinheit));
    s.setzeX(d.Z(n) - s.textBreite(mpEinheit) / 2);
    s.drucke(mpEinheit.trimmed(), false);

    // The label at y = i·g carries |i|·schritt, and i ≤ 0 gets "+" because deviations are drawn at
    // -value. A step of 0.2 prints with one fixed decimal and a blank after the sign; any other
    // step prints through NumText.
    for (const int i : {-4, -2, 0, 2, 4}) {
        const double wert = std::abs(i) * d.schritt;
        QString t;
        if (d.schritt == 0.2)
            t = (i <= 0 ? QStringLiteral("+ ") : QStringLiteral("- ")) + DruckZahl(wert, QStringLiteral("0.0"));
        else
            t = (i <= 0 ? QStringLiteral("+") : QStringLiteral("-")) + NumText(wert);
        t += ' ';
        s.setzeX(1 - 3.8 * u);
        s.setzeY(i * g - s.textHoehe(t) / 2);
        s.drucke(t, true);
    }
    const QString einheit = QLatin1Char('[') + DiagrammEinheit(d.label, massArt) + QStringLiteral("] ");
    s.setzeX(1 - 3.8 * u);
    s.setzeY(-r - s.textHoehe(einheit) / 2);
    s.drucke(einheit, true);
    return d;
}

void DruckToleranzBand(DruckSeite& s, const DruckDiagrammRahmen& d, const StatBlock_G& b, int massArt)
{
    // Gesamt is in mm, and the imperial system converts it to mil (1 mil = 0.0254 mm). Mode 0 runs
    // the band from Min up by t, mode 1 centres it on zero (t = 0.02 gives ±0.01), and mode 2
    // hangs it from Max down. Any other mode leaves hi = lo = 0, a band of no width at zero.
    const double t = massArt == 0 ? b.Gesamt : b.Gesamt / 0.0254;
    double hi = 0, lo = 0;
    switch (b.ToleranzBezug) {
    case 0: hi = b.Min + t; lo = b.Min; break;
    case 1: hi = t / 2; lo = -t / 2; break;
    case 2: hi = b.Max; lo = b.Max - t; break;
    default: break;
    }
    DruckBand(s, d, hi, lo);
}

void DruckBand(DruckSeite& s, const DruckDiagrammRahmen& d, double hi, double lo)
{
    const double r = d.r;
    hi = std::clamp(hi, -r, r);
    lo = std::clamp(lo, -r, r);
    const double z1 = d.Z(1), zn = d.Z(d.n);
    s.farbe(Grau);
    s.linie(z1, -hi, zn, -hi);
    s.linie(z1, -lo, zn, -lo);
    // The "t" is placed from the page's current position, moved up by half its height and right by
    // u/2.
    s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("t")) / 2);
    s.setzeX(s.aktuellesX() + d.u / 2);
    s.farbe(Schwarz);
    s.drucke(QStringLiteral("t"), true);
    s.farbe(Grau);

    // Hatching at 45 degrees on paper between the limits.
    const double breite = zn + 5 * d.u;
    const double hoehe = 2 * r + 16 * d.v;
    // k turns a height in y units into the x length that covers the same paper, using 172 mm
    // across breite and 85 mm down hoehe, which is exactly the y span of the mapping. Each stroke
    // rises hi - lo while advancing h, which gives 45 degrees. The 51 strokes start a apart from
    // Z(1).
    const double k = (breite / 172) * (85 / hoehe);
    const double h = (hi - lo) * k;
    const double a = (zn - h) / 50;
    const double e = a / k;
    for (int i = 0; i <= 50; ++i)
        s.linie(z1 + i * a, -lo, z1 + i * a + h, -hi);
    // e is the stroke spacing a expressed in y units, and c counts how many spacings fit into the
    // band height. For c = 3 the loop adds three strokes at each end: on the left from the edge at
    // lo + j·e up to hi, and on the right the mirror of that, filling the end triangles the main
    // strokes leave.
    const double c = (hi - lo) / e;
    // A band of no width or a degenerate line gives no corner strokes.
    if (!std::isfinite(c) || std::fabs(c) > 1000)
        return;
    const long ganz = std::lrint(c);
    for (long j = 1; j <= ganz; ++j) {
        s.linie(z1, -(lo + j * e), z1 + a * c - a * j, -hi);
        s.linie(zn - (a * c - a * j), -lo, zn, -(hi - j * e));
    }
}

void DruckRefMarke(DruckSeite& s, const DruckDiagrammRahmen& d, const QString& name, int p, bool zweite)
{
    const double zn = d.Z(d.n);
    // The second mark's name moves left by zn/45. The circle sits on the zero line at Z(p) with
    // radius zn/200 in x units.
    s.setzeX(zweite ? d.Z(p) - zn / 45 : d.Z(p));
    s.setzeY(d.r / 15);
    s.drucke(name, true);
    s.kreis(d.Z(p), 0, zn / 200);
}

void DruckStatistikLinien(DruckSeite& s, const DruckDiagrammRahmen& d, const MPFeld& abw, DruckStatistikZiel st,
                          bool mittel, bool sigma, bool spanne, int sfak)
{
    const double r = d.r, u = d.u;
    const int n = d.n;
    // st is passed by value but holds references, so each value written to it lands in the
    // caller's variables, even when its line is not drawn.
    const Reihe reihe(abw);
    if (mittel) {
        bool ok = false;
        const double m = Mittelwert(reihe, ok);
        st.mittel = m;
        if (ok && std::fabs(m) < r) {
            s.strichArt(StrichArt::Gestrichelt);
            s.farbe(Schwarz);
            s.linie(d.Z(1), -m, d.Z(n) + u / 2, -m);
            s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("x")) / 2);
            s.drucke(QStringLiteral("x"), true);
        }
    }
    if (sigma) {
        bool ok = false;
        const double sg = Sigma(reihe, ok);
        st.sigma = sg;
        // The sigma lines use st.mittel as it stands, so with the mean switch off they centre on
        // the value the caller's variable already held.
        const double a = st.mittel + sfak * sg;
        const double c = st.mittel - sfak * sg;
        if (ok && std::fabs(a) < r && std::fabs(c) < r) {
            s.strichArt(StrichArt::Voll);
            s.farbe(Schwarz);
            s.linie(d.Z(n), -a, d.Z(1), -a);
            s.linie(d.Z(1), -c, d.Z(n) + u / 2, -c);
            s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("s")) / 2);
            s.drucke(QStringLiteral("s"), true);
        }
    }
    if (spanne) {
        bool ok = false;
        MinMax(reihe, st.min, st.max, ok);
        if (ok && std::fabs(st.max) < r && std::fabs(st.min) < r) {
            s.strichArt(StrichArt::Punktiert);
            s.farbe(Schwarz);
            s.linie(d.Z(1), -st.max, d.Z(n) + u / 2, -st.max);
            s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("X")) / 2);
            s.drucke(QStringLiteral("R"), true);
            s.linie(d.Z(n), -st.min, d.Z(1), -st.min);
        }
    }
}

bool DruckKurveAbgehen(const DruckDiagrammRahmen& d, const MPFeld& abw, int bis, int bereichModus,
                       const std::function<void(KurvenTeil, double, double)>& teil)
{
    const int n = d.n;
    bis = std::clamp(bis, 0, MaxMPs);
    auto D = [&](int i) { return abw[static_cast<std::size_t>(i)]; };
    // bis only bounds the search for the first reading; both walks then run to n.
    int i0 = 1;
    while (i0 <= bis && D(i0) == LeerWert)
        ++i0;
    if (i0 > bis || i0 > n)
        return false;
    // Mode 0 reports one Strecke or Luecke per MP after the start. The caller handles a Luecke by
    // restyling the pen, so the next Strecke crosses the gap.
    if (bereichModus == 0) {
        teil(KurvenTeil::Anfang, d.Z(i0), -D(i0));
        for (int i = i0 + 1; i <= n; ++i) {
            if (D(i) == LeerWert)
                teil(KurvenTeil::Luecke, 0, 0);
            else
                teil(KurvenTeil::Strecke, d.Z(i), -D(i));
        }
        return true;
    }
    const double r = d.r;
    double c0 = 0;
    Begrenzen(r, D(i0), c0);
    teil(KurvenTeil::Anfang, d.Z(i0), -c0);
    double cb = 0;
    // The clipped walk takes every segment from MP 1 on, including those before i0, which report
    // Luecke because MP i-1 has no reading. fa and fb are used as fractions of the segment's x
    // span delta, and ca and cb as the values drawn there. cb survives the loop, so Schluss ends
    // at the last segment's value.
    for (int i = 2; i <= n; ++i) {
        const double a = D(i - 1), b = D(i);
        const double delta = d.Z(i) - d.Z(i - 1);
        double fa = 0, ca = 0, fb = 0;
        ClipPunktA(r, a, b, fa, ca);
        if (a != LeerWert)
            teil(KurvenTeil::AusPunkt, d.Z(i - 1) + fa * delta, -ca);
        else
            teil(KurvenTeil::Luecke, 0, 0);
        teil(KurvenTeil::Segment, 0, 0);
        ClipPunktB(r, a, b, fb, cb);
        if (b != LeerWert)
            teil(KurvenTeil::InPunkt, d.Z(i) - fb * delta, -cb);
    }
    if (D(n) != LeerWert)
        teil(KurvenTeil::Schluss, d.Z(n), -cb);
    else
        teil(KurvenTeil::SchlussLuecke, 0, 0);
    return true;
}

void DruckAbweichungsKurve(DruckSeite& s, const DruckDiagrammRahmen& d, const MPFeld& abw, int bis,
                           int bereichModus)
{
    s.strichArt(StrichArt::Voll);
    s.farbe(Schwarz);
    // Readings in width 3; thin dashes over a missing one; dots where the
    // curve runs along the edge beyond the range.
    auto dick = [&s] {
        s.strichBreite(3);
        s.strichArt(StrichArt::Voll);
    };
    auto luecke = [&s] {
        s.strichBreite(1);
        s.strichArt(StrichArt::Gestrichelt);
    };
    const bool gezeichnet = DruckKurveAbgehen(d, abw, bis, bereichModus, [&](KurvenTeil t, double x, double y) {
        switch (t) {
        case KurvenTeil::Anfang:
            dick();
            s.pset(x, y);
            break;
        case KurvenTeil::Luecke:
        case KurvenTeil::SchlussLuecke:
            luecke();
            break;
        case KurvenTeil::Strecke:
        case KurvenTeil::InPunkt:
            s.linieBis(x, y);
            dick();
            break;
        case KurvenTeil::AusPunkt:
        case KurvenTeil::Schluss:
            s.strichArt(StrichArt::Punktiert);
            s.linieBis(x, y);
            s.strichArt(StrichArt::Voll);
            break;
        case KurvenTeil::Segment:
            break;
        }
    });
    // The colour is reset only when the walk reported pieces.
    if (gezeichnet)
        s.farbe(Schwarz);
}

} // namespace lunqar
