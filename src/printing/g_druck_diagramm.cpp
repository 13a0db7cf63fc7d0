#include "printing/g_protokoll.h"

#include "core/bereich.h"
#include "core/leerwert.h"
#include "core/statistik.h"
#include "printing/druck_diagramm.h"
#include "printing/seitenrahmen.h"
#include "straightness/g_auswertung.h"

#include <cmath>

namespace lunqar {

namespace {

constexpr QRgb Schwarz = 0xff000000;

bool an(Integer schalter)
{
    return schalter == -1;
}

} // namespace

void g_DruckDiagramm(DruckSeite& s, double y0, const MessKopf_G& kopf, AchsDaten_G& achse, int massArt)
{
    s.setzeSchriftGroesse(8);
    s.strichBreite(1);
    double r0 = 0;
    g_BereichBerechnen(kopf, achse, r0, kopf, massArt);
    const DruckDiagrammRahmen dz = DruckDiagrammAufbauen(s, y0, kopf, r0, massArt);
    const double r = dz.r, u = dz.u;
    const int n = dz.n;
    achse.Bereich.HandBereich = r;
    achse.Bereich.LetzterBereich = r;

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
            if (mm) {
                s.strichArt(StrichArt::Punktiert);
                DruckToleranzBand(s, dz, b, massArt);
            }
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
