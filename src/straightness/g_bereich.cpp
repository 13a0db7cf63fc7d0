/*
 * Computes everything one refresh of a straightness diagram shows for one axis, without drawing
 * anything. g_DiagrammRechnen chains the steps: the range from g_BereichBerechnen rounded by
 * DiagrammBereich, deviations from g_AbweichungBerechnen, reference marks, statistics through
 * DiagrammStatistikRechnen, the tolerance panels and band, the current-MP panels and whether a
 * curve exists. Results go into GDiagrammWerte, and the statistics go into the axis record.
 * g_ToleranzTexte formats the two tolerance panels separately.
 */
#include "straightness/g_bereich.h"

#include "core/bereich.h"
#include "core/diagramm_statistik.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/statistik.h"
#include "straightness/mp_positionen.h"
#include "straightness/g_auswertung.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

// AnzMPs is held to 0..MaxMPs so that loop bounds and index checks stay within the arrays.
int mpAnzahl(const MessKopf_G& kopf)
{
    return std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
}

bool gemessen(const MessKopf_G& kopf, const AchsDaten_G& achse, int mp)
{
    // A reference MP counts as measured only when Messwert finds a reading there for the header's
    // MP count.
    return Messwert(achse.Werte, kopf.MPBlock.AnzMPs, mp) != LeerWert;
}

double z(const MessKopf_G& kopf, int i)
{
    return kopf.MPBlock.Z[static_cast<std::size_t>(std::clamp(i, 0, MaxMPs))];
}

} // namespace

void g_DiagrammRechnen(const MessKopf_G& kopf, AchsDaten_G& achse, int massArt, GDiagrammWerte& w)
{
    // The output is reset first, so any flag or panel this call does not set stays off.
    w = GDiagrammWerte{};
    const bool zoll = massArt == 1;
    const QString fmt = ZahlFormat(kopf.NKStellen);
    const AnzeigeSchalter_G& sch = kopf.AnzeigeSchalter_G;
    StatBlock_G& stat = achse.StatBlock_G;

    // Range, rounded up the ladder; a new range redraws the background.
    double r = 0;
    g_BereichBerechnen(kopf, achse, r, massArt);
    DiagrammBereich(r, w.d, w.label, massArt);
    w.r = r;
    // The rounded range is written back as HandBereich, so hand mode returns the range last shown.
    achse.Bereich.HandBereich = r;
    // Only a range that differs from LetzterBereich marks the background stale and sets the
    // range-label panel.
    if (r != achse.Bereich.LetzterBereich) {
        achse.Bereich.LetzterBereich = r;
        w.neuerHintergrund = true;
        w.panels.setze(GPanel::Bereich, '[' + w.label + ']');
    }

    w.n = mpAnzahl(kopf);
    w.laenge = kopf.MPBlock.Distanz;
    g_AbweichungBerechnen(kopf.Messart, achse, w.abw, kopf, massArt);
    const Reihe reihe(w.abw.data(), w.abw.size());

    // Reference marks.
    if (kopf.Messart == 2 || kopf.Messart == 4) {
        w.marken = GRefMarken::Ref1Ref2;
        w.markenRot = gemessen(kopf, achse, kopf.REF1) && gemessen(kopf, achse, kopf.REF2);
    } else if (kopf.Messart == 3) {
        w.marken = GRefMarken::Ref1;
        w.markenRot = gemessen(kopf, achse, kopf.REF1);
    }

    // Mean, standard deviation (around the mean shown) and range R.
    DiagrammStatistik st;
    // A switch value of -1 means on. The results are written into Mittel, Sigma, Min and Max of
    // the axis record.
    DiagrammStatistikRechnen(reihe, r, kopf.SFak, fmt, sch.x == -1, sch.s == -1, sch.R == -1, stat.Mittel, stat.Sigma,
                             stat.Min, stat.Max, st);
    DiagrammStatistikUebernehmen(st, sch.x == -1, sch.s == -1, sch.R == -1, GPanel::Mittel, GPanel::Sigma, GPanel::Spanne, w);

    // Tolerance: local straightness, extremes or span, band.
    if (sch.t == -1) {
        // Local straightness is evaluated only on equidistant positions; otherwise the panel shows
        // dashes.
        if (gs_IstAequidistant(kopf) == -1) {
            Integer ok = 0;
            g_TeilstreckeAuswerten(w.abw, kopf.MPBlock.MPAbstand, stat, ok);
            if (ok == -1)
                w.panels.setze(GPanel::Lokal, Format(stat.LokalMax, fmt) + '/'
                                                  + Format(zoll ? stat.LokalLaenge / 25.4 : stat.LokalLaenge,
                                                           QStringLiteral("0.0"))
                                                  + '/' + Format(stat.LokalStartMP, QStringLiteral("0")));
            else
                w.panels.setze(GPanel::Lokal, QStringLiteral("?.? / ? z ?"));
        } else {
            w.panels.setze(GPanel::Lokal, QStringLiteral("-.---- / -.- z -"));
        }
        bool ok = false;
        // With a total tolerance of zero, MinMax is skipped and ok stays false, so the extremes
        // panel shows the placeholder and no band is drawn.
        if (stat.Gesamt != 0)
            MinMax(reihe, stat.Min, stat.Max, ok);
        if (!ok) {
            w.panels.setze(GPanel::Extreme, QStringLiteral("?.?"));
        } else {
            w.panels.setze(GPanel::Extreme, stat.ToleranzBezug == 1
                                                ? Format(stat.Max, fmt) + QStringLiteral(" , ") + Format(stat.Min, fmt)
                                                : Format(stat.Max - stat.Min, fmt));
            const double g = zoll ? stat.Gesamt / 0.0254 : stat.Gesamt;
            double oben = 0, unten = 0;
            // The band is placed by ToleranzBezug: 1 centres it on 0, 2 hangs it from Max, and any
            // other value stands it on Min. Example: Gesamt 0.010, Min -0.003 and Bezug 0 give
            // -0.003..0.007, which is then clamped to ±r.
            if (stat.ToleranzBezug == 1) {
                oben = g / 2;
                unten = -g / 2;
            } else if (stat.ToleranzBezug == 2) {
                oben = stat.Max;
                unten = stat.Max - g;
            } else {
                unten = stat.Min;
                oben = stat.Min + g;
            }
            w.bandOben = std::clamp(oben, -r, r);
            w.bandUnten = std::clamp(unten, -r, r);
            w.band = true;
        }
    }

    // Current MP.
    const int k = kopf.MPBlock.AktMP;
    w.aktMP = k;
    w.aktMPLinie = k >= 1 && k <= MaxMPs;
    // The value panels need the current MP within the line's count and a deviation there;
    // otherwise they show placeholders.
    if (k >= 1 && k <= w.n && w.abw[static_cast<std::size_t>(k)] != LeerWert) {
        const QString v = Format(w.abw[static_cast<std::size_t>(k)], fmt) + ' ';
        w.panels.setze(GPanel::Wert, v);
        w.panels.setze(GPanel::WertZoom, v);
        w.panels.setze(GPanel::Position, Format(z(kopf, k), QStringLiteral("0")) + ' ');
    } else {
        w.panels.setze(GPanel::Wert, QStringLiteral("?.?"));
        w.panels.setze(GPanel::WertZoom, QStringLiteral("?.?"));
        w.panels.setze(GPanel::Position, QStringLiteral("???"));
    }

    // Curve.
    const int zahl = SerienAnzahl(w.abw[0]);
    // A curve exists when any deviation is present up to the lesser of the reading count and the
    // MP count.
    for (int c = 1; c <= std::min(zahl, w.n); ++c)
        if (w.abw[static_cast<std::size_t>(c)] != LeerWert) {
            w.kurve = true;
            break;
        }
    // Every mode except AUTO clips the curve to ±r.
    w.geklemmt = achse.Bereich.BereichModus != GBereichModus::Auto;
}

// --- panels -------------------------------------------------------------------

void g_ToleranzTexte(const StatBlock_G& t, int massArt, QString& gesamt, QString& proLaenge)
{
    // A symmetric tolerance (Bezug 1) shows half the total with ±. Imperial shows mil, with
    // ProEinheit in whole inches. Example: Gesamt 0.0254 mm, symmetric and imperial, gives "±0.5".
    const bool sym = t.ToleranzBezug == 1;
    if (massArt == 1) {
        gesamt = sym ? QStringLiteral("±") + FormatWert(t.Gesamt / 2 / 0.0254, QStringLiteral("0.0"), QStringLiteral("?.?"))
                     : FormatWert(t.Gesamt / 0.0254, QStringLiteral("0.0"), QStringLiteral("?.?"));
        proLaenge = FormatWert(t.WertPro / 0.0254, QStringLiteral("0.0"), QStringLiteral("?.? ")) + '/'
                    + FormatWert(t.ProEinheit / 25.4, QStringLiteral("0"), QStringLiteral(" ?"));
    } else {
        gesamt = sym ? QStringLiteral("±") + FormatWert(t.Gesamt / 2, QStringLiteral("0.000"), QStringLiteral("?.?"))
                     : FormatWert(t.Gesamt, QStringLiteral("0.000"), QStringLiteral("?.?"));
        proLaenge = FormatWert(t.WertPro, QStringLiteral("0.000"), QStringLiteral("?.? ")) + '/'
                    + FormatWert(t.ProEinheit, QStringLiteral("0.0"), QStringLiteral(" ?.?"));
    }
}

QString g_MPNummerText(int aktMP)
{
    return QString::number(aktMP);
}

// --- mouse editing -------------------------------------------------------------

} // namespace lunqar
