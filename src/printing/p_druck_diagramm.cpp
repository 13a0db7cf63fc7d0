// The deviation diagram of one axis of a parallelism or squareness line: the
// straightness diagram's frame, curve and statistics lines for a line shown
// by itself (the reference line, or every line while the lines are evaluated
// each by itself); for a line held against the reference line the angle line
// "w" and the one-sided parallelism band instead.
#include "printing/p_protokoll.h"

#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/statistik.h"
#include "parallelism/p_auswertung.h"
#include "printing/druck_diagramm.h"

#include <cmath>

namespace lunqar {

namespace {

constexpr QRgb Schwarz = 0xff000000;

bool an(Integer schalter)
{
    return schalter == -1;
}

// The band limits of kind 0 (the line's own tolerance) or 1 (parallelism).
void Band(DruckSeite& s, const DruckDiagrammRahmen& dz, int art, const StatBlock_P& b, int massArt)
{
    const double tmm = art == 0 ? b.TolWerte_P.Gesamt : b.TolWerte_P.ParallelGesamt;
    const double t = p_Anzeige(tmm, massArt);
    double hi = 0, lo = 0;
    if (art == 0) {
        switch (b.ToleranzBezug) {
        case 0: hi = b.Min + t; lo = b.Min; break;
        case 1: hi = t / 2; lo = -t / 2; break;
        case 2: hi = b.Max; lo = b.Max - t; break;
        default: break;
        }
    } else if (b.ToleranzBezug == 2) {
        hi = b.Max;
        lo = b.Max - t;
    } else {
        hi = b.Min + t;
        lo = b.Min;
    }
    s.strichArt(StrichArt::Punktiert);
    DruckBand(s, dz, hi, lo);
}

} // namespace

void p_DruckDiagramm(DruckSeite& s, double y0, const MessKopf_P& kopf, AchsDaten_P& achse,
                     const QString& buchstabe)
{
    const PPrintSnapshot& p = pPrintSnapshot();
    const int massArt = p.massArt;
    const AnzeigeSchalter_P& sw = kopf.AnzeigeSchalter_P;
    s.setzeSchriftGroesse(8);
    s.setzeFett(false);
    s.strichBreite(1);
    double r0 = 0;
    p_BereichBerechnen(kopf, achse, r0, buchstabe, p.aktMessArt, massArt);
    const DruckDiagrammRahmen dz = DruckDiagrammAufbauen(s, y0, kopf.MPBlock, an(sw.Gitter), r0, massArt);
    const double r = dz.r;
    achse.Bereich.HandBereich = r;
    achse.Bereich.LetzterBereich = r;

    MPFeld d{};
    double steigung = 0, abschnitt = 0;
    Integer gueltig = 0;
    p_AbweichungBerechnen(kopf, achse, d, steigung, abschnitt, gueltig, buchstabe, p.aktMessArt, massArt);
    StatBlock_P& b = achse.StatBlock_P;
    const Reihe reihe(d);

    if (p_EigeneStatistik(kopf)) {
        if (kopf.Auswertung == 2) {
            DruckRefMarke(s, dz, QStringLiteral("Ref1"), kopf.LinienKopf_P.ErsterMP, false);
            DruckRefMarke(s, dz, QStringLiteral("Ref2"), kopf.LinienKopf_P.LetzterMP, true);
        }
        DruckStatistikLinien(s, dz, d, {b.Mittel, b.Sigma, b.Min, b.Max}, an(sw.x), an(sw.s), an(sw.R), kopf.SFak);
        if (an(sw.t)) {
            Integer ok = 0;
            p_TeilstreckeAuswerten(d, kopf.MPBlock.MPAbstand, b, ok);
            if (b.TolWerte_P.Gesamt != 0) {
                bool mm = false;
                MinMax(reihe, b.Min, b.Max, mm);
                if (mm)
                    Band(s, dz, 0, b, massArt);
            }
        }
    } else {
        if (an(sw.w)) {
            s.strichArt(StrichArt::Voll);
            s.farbe(Schwarz);
            const double e = p_WinkelLinienEnde(kopf, achse, buchstabe, steigung, p.aktMessArt, massArt);
            if (std::fabs(e) < r && gueltig == -1 && achse.Regression_P.Gueltig == -1) {
                s.strichBreite(1);
                s.linie(dz.Z(1), 0, dz.Z(dz.n), -e);
                s.setzeX(s.aktuellesX() + dz.u / 2);
                s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("X")) / 2);
                s.drucke(QStringLiteral("w"), true);
            }
        }
        if (an(sw.t) && b.TolWerte_P.ParallelGesamt != 0) {
            bool mm = false;
            MinMax(reihe, b.Min, b.Max, mm);
            if (mm)
                Band(s, dz, 1, b, massArt);
        }
    }

    DruckAbweichungsKurve(s, dz, d, SerienAnzahl(d[0]), achse.Bereich.BereichModus);
}

} // namespace lunqar
