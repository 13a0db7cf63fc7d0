/*
 * Draws one axis's deviation diagram on a straightness protocol page and writes the range it
 * settled on back into the axis. It computes the range, builds the frame, then stores the frame's
 * range as both the hand range and the last range of achse.Bereich. Reference marks follow, chosen
 * by Messart. It then draws the deviations with statistic lines chosen by the display switches, an
 * optional dotted tolerance band, and finally the curve.
 */
#include "printing/g_protokoll.h"

#include "core/bereich.h"
#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/statistik.h"
#include "printing/druck_diagramm.h"
#include "printing/seitenrahmen.h"
#include "straightness/g_auswertung.h"

#include <cmath>

namespace lunqar {

namespace {

// A switch counts as on only when it holds -1; any other value, including 1, is off.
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
    // The frame may widen the requested range, so dz.r and not r0 is the range the diagram really
    // shows and the one kept for later use.
    achse.Bereich.HandBereich = dz.r;
    achse.Bereich.LetzterBereich = dz.r;

    // Messart 2, 3 and 4 get a Ref1 mark. Only 2 and 4 also get a Ref2 mark.
    if (kopf.Messart == 2 || kopf.Messart == 3 || kopf.Messart == 4)
        DruckRefMarke(s, dz, QStringLiteral("Ref1"), kopf.REF1, false);
    if (kopf.Messart == 2 || kopf.Messart == 4)
        DruckRefMarke(s, dz, QStringLiteral("Ref2"), kopf.REF2, true);

    MPFeld d{};
    g_AbweichungBerechnen(kopf.Messart, achse, d, kopf, massArt);
    StatBlock_G& b = achse.StatBlock_G;
    const Reihe reihe(d);
    DruckStatistikLinien(s, dz, d, {b.Mittel, b.Sigma, b.Min, b.Max}, an(kopf.AnzeigeSchalter_G.x),
                         an(kopf.AnzeigeSchalter_G.s), an(kopf.AnzeigeSchalter_G.R), kopf.SFak);
    if (an(kopf.AnzeigeSchalter_G.t)) {
        Integer ok = 0;
        g_TeilstreckeAuswerten(d, kopf.MPBlock.MPAbstand, b, ok);
        // A total tolerance of zero means no tolerance is set, so no band is drawn. MinMax
        // refreshes b.Min and b.Max from the deviation series, and the band is drawn only when it
        // reports success.
        if (b.Gesamt != 0) {
            bool mm = false;
            MinMax(reihe, b.Min, b.Max, mm);
            if (mm) {
                s.strichArt(StrichArt::Punktiert);
                DruckToleranzBand(s, dz, b, massArt);
            }
        }
    }

    DruckAbweichungsKurve(s, dz, d, SerienAnzahl(d[0]), achse.Bereich.BereichModus);
}

} // namespace lunqar
