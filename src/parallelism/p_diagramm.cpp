#include "parallelism/p_diagramm.h"

#include "core/bereich.h"
#include "core/diagramm_statistik.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/statistik.h"
#include "parallelism/p_richtung.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

bool gemessen(const MPFeld& werte, int mp)
{
    return mp >= 1 && mp <= MaxMPs && werte[static_cast<std::size_t>(mp)] != LeerWert;
}

// The width rule of the angle panel: long texts (degrees, minutes and
// seconds) get more room.
double winkelBreite(const QString& t)
{
    return t.size() >= 15 ? 1.6 : 1.3;
}

// A tolerance band clipped to the diagram.
void band(PDiagrammWerte& w, double oben, double unten)
{
    w.bandOben = std::clamp(oben, -w.r, w.r);
    w.bandUnten = std::clamp(unten, -w.r, w.r);
    w.band = true;
}

} // namespace

void p_DiagrammRechnen(const MessKopf_P& kopf, AchsDaten_P& achse, const QString& achsBuchstabe,
                       int aktMessArt, int massArt, PDiagrammWerte& w)
{
    w = PDiagrammWerte{};
    const bool zoll = massArt != 0;
    const QString zf = ZahlFormat(kopf.NKStellen);
    const AnzeigeSchalter_P& sch = kopf.AnzeigeSchalter_P;
    StatBlock_P& stat = achse.StatBlock_P;
    const TolWerte_P& tol = stat.TolWerte_P;

    // 1. Half-range, rounded up the ladder; a new one redraws the background.
    double r = 0;
    p_BereichBerechnen(kopf, achse, r, achsBuchstabe, aktMessArt, massArt);
    DiagrammBereich(r, w.g, w.label, massArt);
    w.r = r;
    achse.Bereich.HandBereich = r;
    if (r != achse.Bereich.LetzterBereich) {
        achse.Bereich.LetzterBereich = r;
        w.neuerHintergrund = true;
        w.panels.setze(PPanel::Bereich, QLatin1Char('[') + w.label + QLatin1Char(']'));
    }

    // 3. Deviations.
    w.n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
    w.laenge = kopf.MPBlock.Distanz;
    double achsabschnitt = 0;
    p_AbweichungBerechnen(kopf, achse, w.abw, w.steigung, achsabschnitt, w.gueltig, achsBuchstabe, aktMessArt,
                          massArt);
    const Reihe reihe(w.abw.data(), w.abw.size());
    w.fuerSich = sch.GerOderPar == -1;

    if (w.fuerSich) {
        // 4.1 Reference points.
        if (kopf.Auswertung == 2) {
            w.refMarken = true;
            w.ref1 = kopf.LinienKopf_P.ErsterMP;
            w.ref2 = kopf.LinienKopf_P.LetzterMP;
            w.refRot = gemessen(achse.Werte, w.ref1) && gemessen(achse.Werte, w.ref2);
        }
        // 4.2 to 4.4 Mean, standard deviation (around the mean shown), spread.
        DiagrammStatistik st;
        DiagrammStatistikRechnen(reihe, r, kopf.SFak, zf, sch.x == -1, sch.s == -1, sch.R == -1, stat.Mittel,
                                 stat.Sigma, stat.Min, stat.Max, st);
        DiagrammStatistikUebernehmen(st, sch.x == -1, sch.s == -1, sch.R == -1, PPanel::Mittel, PPanel::Sigma, PPanel::Spanne, w);
        // 4.5 Angle of the line's own least-squares line.
        if (sch.w == -1) {
            if (kopf.Auswertung == 1) {
                w.winkel = std::atan(w.steigung) * 180.0 / P_PI;
                w.winkelOk = true;
                const QString t = GradMinSekText(w.winkel, kopf.NKStellen);
                w.winkelBreite = winkelBreite(t);
                w.panels.setze(PPanel::Winkel, QStringLiteral("a ") + t);
            } else {
                w.winkelBreite = 1.3;
                w.panels.setze(PPanel::Winkel, QStringLiteral("a ?.?°"));
            }
        }
        // 4.6 Line tolerance.
        if (sch.t == -1) {
            if (p_IstAequidistant(kopf)) {
                Integer ok = 0;
                p_TeilstreckeAuswerten(w.abw, kopf.MPBlock.MPAbstand, stat, ok);
                if (ok == -1)
                    w.panels.setze(PPanel::Lokal,
                                   Format(stat.LokalMax, zf) + QLatin1Char('/')
                                       + Format(zoll ? stat.LokalLaenge / 25.4 : stat.LokalLaenge, QStringLiteral("0.0"))
                                       + QLatin1Char('/') + Format(stat.LokalStartMP, QStringLiteral("0")));
                else
                    w.panels.setze(PPanel::Lokal, QStringLiteral("?.?/?/?"));
            } else {
                w.panels.setze(PPanel::Lokal, QStringLiteral("-.--- / -.- / -"));
            }
            bool ok = false;
            if (tol.Gesamt != 0)
                MinMax(reihe, stat.Min, stat.Max, ok);
            if (!ok) {
                w.panels.setze(PPanel::LinieErgebnis, QStringLiteral("?.?"));
            } else {
                w.panels.setze(PPanel::LinieErgebnis,
                               stat.ToleranzBezug == 1 ? Format(stat.Max, zf) + QStringLiteral(" , ") + Format(stat.Min, zf)
                                                       : Format(stat.Max - stat.Min, zf));
                const double g = p_Anzeige(tol.Gesamt, massArt);
                switch (stat.ToleranzBezug) {
                case 0: band(w, stat.Min + g, stat.Min); break;
                case 1: band(w, g / 2, -g / 2); break;
                case 2: band(w, stat.Max, stat.Max - g); break;
                default: band(w, 0, 0); break;
                }
            }
        }
    } else {
        // 5.1 The angle against the reference line.
        if (sch.w == -1) {
            const Regression_P& bezug = achse.Regression_P;
            if (bezug.Gueltig == -1 && w.gueltig == -1) {
                const RelativRichtung rr = p_RelativRichtung(aktMessArt, kopf.LinienKopf_P.LinienNr, achsBuchstabe,
                                                             kopf.WinkelDaten_P, bezug.Steigung);
                w.winkel = p_RelativWinkel(rr, w.steigung, bezug.Steigung);
                w.winkelOk = true;
                const QString t = GradMinSekText(w.winkel, kopf.NKStellen);
                w.winkelBreite = winkelBreite(t);
                w.panels.setze(PPanel::Winkel, QStringLiteral("c ") + t);
                w.e = p_Anzeige(((w.steigung - bezug.Steigung) * rr.f + rr.winkelLinie) * kopf.MPBlock.Distanz,
                                massArt);
                w.winkelLinie = std::abs(w.e) < r;
            } else {
                w.winkelBreite = 1.3;
                w.panels.setze(PPanel::Winkel, QStringLiteral("c ?.?°"));
            }
        }
        // 5.2 Parallelism tolerance: the spread including the zero line.
        if (sch.t == -1) {
            bool ok = false;
            if (tol.ParallelGesamt != 0)
                MinMax(reihe, stat.Min, stat.Max, ok);
            if (!ok) {
                w.panels.setze(PPanel::ParallelErgebnis, QStringLiteral("?.?"));
            } else {
                w.panels.setze(PPanel::ParallelErgebnis,
                               Format(std::max(stat.Max, 0.0) - std::min(stat.Min, 0.0), zf));
                const double p = p_Anzeige(tol.ParallelGesamt, massArt);
                if (stat.ToleranzBezug == 2)
                    band(w, stat.Max, stat.Max - p);
                else
                    band(w, stat.Min + p, stat.Min);
            }
        }
    }

    // 6. Value at the current MP.
    const int akt = kopf.MPBlock.AktMP;
    w.aktMP = std::clamp(akt, 0, MaxMPs);
    if (akt >= 1 && akt <= w.n && w.abw[static_cast<std::size_t>(akt)] != LeerWert) {
        const QString v = Format(w.abw[static_cast<std::size_t>(akt)], zf) + QLatin1Char(' ');
        w.panels.setze(PPanel::Wert, v);
        w.panels.setze(PPanel::WertZoom, v);
    } else {
        w.panels.setze(PPanel::Wert, QStringLiteral("?.?"));
        w.panels.setze(PPanel::WertZoom, QStringLiteral("?.?"));
    }

    // 8. The curve starts at the first measured MP of those the series holds.
    const int zahl = p_AnzahlMPs(w.abw);
    for (int c = 1; c <= std::min(zahl, w.n); ++c)
        if (w.abw[static_cast<std::size_t>(c)] != LeerWert) {
            w.kurve = true;
            break;
        }
    w.geklemmt = achse.Bereich.BereichModus != BereichModi::Auto;
}

PToleranzTexte p_ToleranzTexte(const StatBlock_P& stat, int massArt)
{
    PToleranzTexte t;
    const TolWerte_P& w = stat.TolWerte_P;
    const bool sym = stat.ToleranzBezug == 1;
    const QString pm = sym ? QStringLiteral("±") : QString();
    if (massArt == 0) {
        t.gesamt = pm + FormatWert(sym ? w.Gesamt / 2 : w.Gesamt, QStringLiteral("0.000"), QStringLiteral("?.?"));
        t.proLaenge = FormatWert(w.WertPro, QStringLiteral("0.000"), QStringLiteral("?.? ")) + QLatin1Char('/')
                      + FormatWert(w.ProEinheit, QStringLiteral("0.0"), QStringLiteral(" ?"));
        t.parallel = FormatWert(w.ParallelGesamt, QStringLiteral("0.000"), QStringLiteral("?.?"));
    } else {
        t.gesamt = pm + FormatWert((sym ? w.Gesamt / 2 : w.Gesamt) / 0.0254, QStringLiteral("0.0"), QStringLiteral("?.?"));
        t.proLaenge = FormatWert(w.WertPro / 0.0254, QStringLiteral("0.0"), QStringLiteral("?.? ")) + QLatin1Char('/')
                      + FormatWert(w.ProEinheit / 25.4, QStringLiteral("0"), QStringLiteral(" ?"));
        t.parallel = FormatWert(w.ParallelGesamt / 0.0254, QStringLiteral("0.0"), QStringLiteral("?.?"));
    }
    return t;
}

bool p_ToleranzPanelSichtbar(int panel, bool toleranz, bool fuerSich)
{
    if (panel >= PPanel::LinieLabel && panel <= PPanel::Lokal)
        return toleranz && fuerSich;
    if (panel >= PPanel::ParallelLabel && panel <= PPanel::ParallelErgebnis)
        return toleranz && !fuerSich;
    return false;
}

QString p_AchsMPText(const MessKopf_P& kopf, bool istX)
{
    return (istX ? QStringLiteral("X") : QStringLiteral("Y")) + IndexBuchstabe(kopf.LinienKopf_P.LinienNr)
           + QString::number(kopf.MPBlock.AktMP);
}

} // namespace lunqar
