#include "printing/g_protokoll.h"

#include "core/bereich.h"
#include "core/leerwert.h"
#include "core/statistik.h"
#include "printing/seitenrahmen.h"
#include "straightness/g_auswertung.h"

#include <cmath>

namespace lunqar {

namespace {

constexpr QRgb Schwarz = 0xff000000;
constexpr QRgb Grau = 0xff808080;

// The state one diagram shares with its tolerance band.
struct DiagrammZustand {
    const MessKopf_G& kopf;
    double u = 0;   // x unit: L / 50
    double v = 0;   // y unit: r / 50
    int n = 0;
    double Z(int i) const
    {
        if (i < 0 || i > MaxMPs)
            druckFehler(DruckFehlerNr::Index);
        return kopf.MPBlock.Z[static_cast<std::size_t>(i)];
    }
};

bool an(Integer schalter)
{
    return schalter == -1;
}

void ToleranzBand(DruckSeite& s, const DiagrammZustand& dz, const AchsDaten_G& achse, double r, int massArt)
{
    const StatBlock_G& b = achse.StatBlock_G;
    const double t = massArt == 0 ? b.Gesamt : b.Gesamt / 0.0254;
    double hi = 0, lo = 0;
    switch (b.ToleranzBezug) {
    case 0: hi = b.Min + t; lo = b.Min; break;
    case 1: hi = t / 2; lo = -t / 2; break;
    case 2: hi = b.Max; lo = b.Max - t; break;
    default: break;
    }
    hi = std::clamp(hi, -r, r);
    lo = std::clamp(lo, -r, r);
    const double z1 = dz.Z(1), zn = dz.Z(dz.n);
    s.farbe(Grau);
    s.strichArt(StrichArt::Punktiert);
    s.linie(z1, -hi, zn, -hi);
    s.linie(z1, -lo, zn, -lo);
    s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("t")) / 2);
    s.setzeX(s.aktuellesX() + dz.u / 2);
    s.farbe(Schwarz);
    s.drucke(QStringLiteral("t"), true);
    s.farbe(Grau);

    // Hatching at 45 degrees on paper between the limits.
    const double breite = zn + 5 * dz.u;
    const double hoehe = 2 * r + 16 * dz.v;
    const double k = (breite / 172) * (85 / hoehe);
    const double h = (hi - lo) * k;
    const double d = (zn - h) / 50;
    const double e = d / k;
    for (int i = 0; i <= 50; ++i)
        s.linie(z1 + i * d, -lo, z1 + i * d + h, -hi);
    const double c = (hi - lo) / e;
    // A band of no width or a degenerate line gives no corner lines.
    if (!std::isfinite(c) || std::fabs(c) > 1000)
        return;
    const long ganz = std::lrint(c);
    for (long j = 1; j <= ganz; ++j) {
        s.linie(z1, -(lo + j * e), z1 + d * c - d * j, -hi);
        s.linie(zn - (d * c - d * j), -lo, zn, -(hi - j * e));
    }
}

// The number in general form, no zero before the point, a blank when not
// negative: 8 " 8", 0.8 " .8", 1.6 " 1.6".
QString NumText(double wert)
{
    QString t = QString::number(wert, 'g', 15);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return wert < 0 ? t : QLatin1Char(' ') + t;
}

// "um", "mm" or "mil" of a ladder label; the scale numbers of the top
// imperial rung ("±1in") are mil values, so that rung shows "mil".
QString Einheit(const QString& label, int massArt)
{
    if (massArt != 0)
        return QStringLiteral("mil");
    return label.endsWith(QLatin1String("um")) ? QStringLiteral("um") : QStringLiteral("mm");
}

} // namespace

void g_DruckDiagramm(DruckSeite& s, double y0, const MessKopf_G& kopf, AchsDaten_G& achse, int massArt)
{
    DiagrammZustand dz{kopf};
    dz.n = kopf.MPBlock.AnzMPs;
    if (dz.n < 0 || dz.n > MaxMPs)
        druckFehler(DruckFehlerNr::Index);
    const int n = dz.n;
    s.setzeSchriftGroesse(8);
    s.strichBreite(1);
    double r = 0;
    g_BereichBerechnen(kopf, achse, r, kopf, massArt);
    double schritt = 0;
    QString label;
    DiagrammBereich(r, schritt, label, massArt);
    achse.Bereich.HandBereich = r;
    const double L = kopf.MPBlock.Distanz;
    dz.u = L / 50;
    dz.v = r / 50;
    const double u = dz.u, v = dz.v;
    s.strichArt(StrichArt::Voll);
    achse.Bereich.LetzterBereich = r;
    DruckScale(s, 20, y0, 172, 85, 1 - 4 * u, -(r + v), L + u, r + 15 * v);

    const double g = r / 5;
    s.farbe(Schwarz);
    if (an(kopf.AnzeigeSchalter_G.Gitter)) {
        for (int k = 1; k <= 10; ++k)
            s.linie(dz.Z(n), -r + k * g, 0, -r + k * g);
    }
    const int senkrecht = n <= 50 ? 1 : n <= 100 ? 2 : 5;
    for (int j = 0; j <= n; j += senkrecht) {
        const int k = j == 0 ? 1 : j;
        s.linie(dz.Z(k), -r, dz.Z(k), r);
    }
    s.strichBreite(3);
    s.linie(dz.Z(n), 0, dz.Z(1), 0);
    s.strichBreite(1);

    const int beschriftung = n <= 20 ? 1 : n <= 50 ? 2 : n <= 100 ? 5 : 10;
    s.setzeY(r + 3 * v);
    for (int j = 0; j <= n; j += beschriftung) {
        const int k = j == 0 ? 1 : j;
        const QString t = NumText(k);
        s.setzeX(dz.Z(k) - s.textBreite(t) / 2);
        s.drucke(t, false);
    }
    s.setzeY(r + 2 * s.textHoehe(QStringLiteral(" [MP]")));
    s.setzeX(dz.Z(n) - s.textBreite(QStringLiteral("[ MP]")) / 2);
    s.drucke(QStringLiteral("[MP]"), false);

    for (const int i : {-4, -2, 0, 2, 4}) {
        const double wert = std::abs(i) * schritt;
        QString t;
        if (schritt == 0.2)
            t = (i <= 0 ? QStringLiteral("+ ") : QStringLiteral("- ")) + DruckZahl(wert, QStringLiteral("0.0"));
        else
            t = (i <= 0 ? QStringLiteral("+") : QStringLiteral("-")) + NumText(wert);
        t += ' ';
        s.setzeX(1 - 3.8 * u);
        s.setzeY(i * g - s.textHoehe(t) / 2);
        s.drucke(t, true);
    }
    const QString einheit = QLatin1Char('[') + Einheit(label, massArt) + QStringLiteral("] ");
    s.setzeX(1 - 3.8 * u);
    s.setzeY(-r - s.textHoehe(einheit) / 2);
    s.drucke(einheit, true);

    auto marke = [&](const char* name, int p, bool zwei) {
        s.setzeX(zwei ? dz.Z(p) - dz.Z(n) / 45 : dz.Z(p));
        s.setzeY(r / 15);
        s.drucke(QString::fromLatin1(name), true);
        s.kreis(dz.Z(p), 0, dz.Z(n) / 200);
    };
    if (kopf.Messart == 2 || kopf.Messart == 3 || kopf.Messart == 4)
        marke("Ref1", kopf.REF1, false);
    if (kopf.Messart == 2 || kopf.Messart == 4)
        marke("Ref2", kopf.REF2, true);

    MPFeld d{};
    g_AbweichungBerechnen(kopf.Messart, achse, d, kopf, massArt);
    StatBlock_G& b = achse.StatBlock_G;
    const Reihe reihe(d);
    if (an(kopf.AnzeigeSchalter_G.x)) {
        bool ok = false;
        const double m = Mittelwert(reihe, ok);
        b.Mittel = m;
        if (ok && std::fabs(m) < r) {
            s.strichArt(StrichArt::Gestrichelt);
            s.farbe(Schwarz);
            s.linie(dz.Z(1), -m, dz.Z(n) + u / 2, -m);
            s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("x")) / 2);
            s.drucke(QStringLiteral("x"), true);
        }
    }
    if (an(kopf.AnzeigeSchalter_G.s)) {
        bool ok = false;
        const double sigma = Sigma(reihe, ok);
        b.Sigma = sigma;
        const double a = b.Mittel + kopf.SFak * sigma;
        const double c = b.Mittel - kopf.SFak * sigma;
        if (ok && std::fabs(a) < r && std::fabs(c) < r) {
            s.strichArt(StrichArt::Voll);
            s.farbe(Schwarz);
            s.linie(dz.Z(n), -a, dz.Z(1), -a);
            s.linie(dz.Z(1), -c, dz.Z(n) + u / 2, -c);
            s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("s")) / 2);
            s.drucke(QStringLiteral("s"), true);
        }
    }
    if (an(kopf.AnzeigeSchalter_G.R)) {
        bool ok = false;
        MinMax(reihe, b.Min, b.Max, ok);
        if (ok && std::fabs(b.Max) < r && std::fabs(b.Min) < r) {
            s.strichArt(StrichArt::Punktiert);
            s.farbe(Schwarz);
            s.linie(dz.Z(1), -b.Max, dz.Z(n) + u / 2, -b.Max);
            s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("X")) / 2);
            s.drucke(QStringLiteral("R"), true);
            s.linie(dz.Z(n), -b.Min, dz.Z(1), -b.Min);
        }
    }
    if (an(kopf.AnzeigeSchalter_G.t)) {
        Integer ok = 0;
        g_TeilstreckeAuswerten(d, kopf.MPBlock.MPAbstand, b, ok);
        if (b.Gesamt != 0) {
            bool mm = false;
            MinMax(reihe, b.Min, b.Max, mm);
            if (mm)
                ToleranzBand(s, dz, achse, r, massArt);
        }
    }

    // The curve.
    s.strichArt(StrichArt::Voll);
    const int bis = std::min(g_SerienAnzahl(d[0]), MaxMPs);
    int i0 = 1;
    while (i0 <= bis && d[static_cast<std::size_t>(i0)] == LeerWert)
        ++i0;
    if (i0 > bis || i0 > n) {
        s.farbe(Schwarz);
        return;
    }
    auto D = [&](int i) { return d[static_cast<std::size_t>(i)]; };
    s.farbe(Schwarz);
    s.strichBreite(3);
    s.strichArt(StrichArt::Voll);
    if (achse.Bereich.BereichModus == 0) {
        s.pset(dz.Z(i0), -D(i0));
        for (int i = i0 + 1; i <= n; ++i) {
            if (D(i) == LeerWert) {
                s.strichBreite(1);
                s.strichArt(StrichArt::Gestrichelt);
            } else {
                s.linieBis(dz.Z(i), -D(i));
                s.strichBreite(3);
                s.strichArt(StrichArt::Voll);
            }
        }
    } else {
        double c0 = 0;
        Begrenzen(r, D(i0), c0);
        s.pset(dz.Z(i0), -c0);
        double cb = 0;
        for (int i = 2; i <= n; ++i) {
            const double a = D(i - 1), bw = D(i);
            const double delta = dz.Z(i) - dz.Z(i - 1);
            double fa = 0, ca = 0, fb = 0;
            ClipPunktA(r, a, bw, fa, ca);
            if (a != LeerWert) {
                s.strichArt(StrichArt::Punktiert);
                s.linieBis(dz.Z(i - 1) + fa * delta, -ca);
                s.strichArt(StrichArt::Voll);
            } else {
                s.strichBreite(1);
                s.strichArt(StrichArt::Gestrichelt);
            }
            ClipPunktB(r, a, bw, fb, cb);
            if (bw != LeerWert) {
                s.linieBis(dz.Z(i) - fb * delta, -cb);
                s.strichBreite(3);
                s.strichArt(StrichArt::Voll);
            }
        }
        if (D(n) != LeerWert) {
            s.strichArt(StrichArt::Punktiert);
            s.linieBis(dz.Z(n), -cb);
            s.strichArt(StrichArt::Voll);
        } else {
            s.strichBreite(1);
            s.strichArt(StrichArt::Gestrichelt);
        }
    }
    s.farbe(Schwarz);
}

} // namespace lunqar
