/*
 * Builds everything the diagram of one axis of the current line shows, as a PDiagrammWerte that
 * p_DiagrammRechnen resets and refills on each call. It first fixes the half-range, writing it
 * into the axis's range block, and then computes the deviations through p_AbweichungBerechnen.
 * Next it runs either the line's own evaluation or the comparison with the reference line; either
 * one sets the angle, statistics, tolerance band and panel texts. Last come the value at the
 * current MP and whether a curve is drawn. The axis's statistics block receives Min, Max and the
 * local results along the way.
 */
#include "parallelism/p_diagramm.h"

#include "core/bereich.h"
#include "core/diagramm_statistik.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/statistik.h"
#include "parallelism/p_richtung.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

bool gemessen(const MessKopf_P& kopf, const MPFeld& werte, int mp)
{
    // Messwert reads the reading of an MP within the line's MP count; LeerWert means there is
    // none.
    return Messwert(werte, kopf.MPBlock.AnzMPs, mp) != LeerWert;
}

// The width rule of the angle panel: long texts (degrees, minutes and
// seconds) get more room.
double winkelBreite(const QString& t)
{
    // Texts of 15 characters or more get width 1.6 and shorter ones 1.3, the same width the panel
    // gets when no angle can be shown.
    return t.size() >= 15 ? 1.6 : 1.3;
}

// A tolerance band clipped to the diagram.
void band(PDiagrammWerte& w, double oben, double unten)
{
    // Both edges are clamped to ±r, so a tolerance wider than the diagram runs along its border.
    w.bandOben = std::clamp(oben, -w.r, w.r);
    w.bandUnten = std::clamp(unten, -w.r, w.r);
    w.band = true;
}

} // namespace

namespace {

// The half-range of the diagram, rounded up the ladder; a new one asks for
// the background (scale and grid) to be drawn anew.
void bereichSetzen(const MessKopf_P& kopf, AchsDaten_P& achse, const QString& achsBuchstabe, int aktMessArt,
                   int massArt, PDiagrammWerte& diagramm)
{
    double halbBereich = 0;
    p_BereichBerechnen(kopf, achse, halbBereich, achsBuchstabe, aktMessArt, massArt);
    DiagrammBereich(halbBereich, diagramm.g, diagramm.label, massArt);
    diagramm.r = halbBereich;
    // HandBereich always ends up holding the half-range in use, so a mode that takes HandBereich
    // starts from the range last shown.
    achse.Bereich.HandBereich = halbBereich;
    // Only a change against the range last drawn triggers a new background and a new range label.
    if (halbBereich != achse.Bereich.LetzterBereich) {
        achse.Bereich.LetzterBereich = halbBereich;
        diagramm.neuerHintergrund = true;
        diagramm.panels.setze(PPanel::Bereich, QLatin1Char('[') + diagramm.label + QLatin1Char(']'));
    }
}

// The line evaluated by itself: its reference marks, the statistics lines,
// the angle of its own least-squares line and its straightness tolerance.
void eigeneLinie(const MessKopf_P& kopf, AchsDaten_P& achse, int massArt, const QString& zahlFormat,
                 PDiagrammWerte& diagramm)
{
    const AnzeigeSchalter_P& schalter = kopf.AnzeigeSchalter_P;
    StatBlock_P& stat = achse.StatBlock_P;
    const TolWerte_P& tol = stat.TolWerte_P;
    // The statistics work on the deviations in display units, not on the raw readings.
    const Reihe reihe(diagramm.abw.data(), diagramm.abw.size());
    if (kopf.Auswertung == 2) {
        // The end-point line: its two MPs marked, red once both hold a reading.
        diagramm.refMarken = true;
        diagramm.ref1 = kopf.LinienKopf_P.ErsterMP;
        diagramm.ref2 = kopf.LinienKopf_P.LetzterMP;
        // Without a reading at either reference MP the marks are still shown, but not in red.
        diagramm.refRot = gemessen(kopf, achse.Werte, diagramm.ref1) && gemessen(kopf, achse.Werte, diagramm.ref2);
    }
    // The standard deviation is drawn around the mean shown.
    DiagrammStatistik st;
    // Each of the switches x, s and R counts as on only when it is -1.
    DiagrammStatistikRechnen(reihe, diagramm.r, kopf.SFak, zahlFormat, schalter.x == -1, schalter.s == -1,
                             schalter.R == -1, stat.Mittel, stat.Sigma, stat.Min, stat.Max, st);
    DiagrammStatistikUebernehmen(st, schalter.x == -1, schalter.s == -1, schalter.R == -1, PPanel::Mittel,
                                 PPanel::Sigma, PPanel::Spanne, diagramm);
    if (schalter.w == -1) {
        // Only the least-squares evaluation has a line whose angle means something.
        if (kopf.Auswertung == 1) {
            // The slope of the own fit as an angle in degrees: a slope of 0.001 gives about
            // 0.0573°.
            diagramm.winkel = std::atan(diagramm.steigung) * 180.0 / P_PI;
            diagramm.winkelOk = true;
            const QString t = GradMinSekText(diagramm.winkel, kopf.NKStellen);
            diagramm.winkelBreite = winkelBreite(t);
            diagramm.panels.setze(PPanel::Winkel, QStringLiteral("a ") + t);
        } else {
            diagramm.winkelBreite = 1.3;
            diagramm.panels.setze(PPanel::Winkel, QStringLiteral("a ?.?°"));
        }
    }
    // Without the tolerance switch the local and overall tolerance panels are left untouched.
    if (schalter.t != -1)
        return;
    // The local tolerance needs equal steps between the MPs.
    if (p_IstAequidistant(kopf)) {
        Integer ok = 0;
        // abw is already in display units, so LokalMax is too; LokalLaenge is in mm and is shown
        // in inches in the imperial system, e.g. 100 mm as 3.9.
        p_TeilstreckeAuswerten(diagramm.abw, kopf.MPBlock.MPAbstand, stat, ok);
        if (ok == -1)
            diagramm.panels.setze(PPanel::Lokal,
                                  Format(stat.LokalMax, zahlFormat) + QLatin1Char('/')
                                      + Format(massArt != 0 ? stat.LokalLaenge / 25.4 : stat.LokalLaenge,
                                               QStringLiteral("0.0"))
                                      + QLatin1Char('/') + Format(stat.LokalStartMP, QStringLiteral("0")));
        else
            diagramm.panels.setze(PPanel::Lokal, QStringLiteral("?.?/?/?"));
    } else {
        diagramm.panels.setze(PPanel::Lokal, QStringLiteral("-.--- / -.- / -"));
    }
    bool ok = false;
    // A total tolerance of 0 skips MinMax, so ok stays false and the result shows ?.? with no
    // band.
    if (tol.Gesamt != 0)
        MinMax(reihe, stat.Min, stat.Max, ok);
    if (!ok) {
        diagramm.panels.setze(PPanel::LinieErgebnis, QStringLiteral("?.?"));
        return;
    }
    // ToleranzBezug 1 shows the highest and lowest deviation; any other value shows their span.
    diagramm.panels.setze(PPanel::LinieErgebnis, stat.ToleranzBezug == 1
                                                     ? Format(stat.Max, zahlFormat) + QStringLiteral(" , ")
                                                           + Format(stat.Min, zahlFormat)
                                                     : Format(stat.Max - stat.Min, zahlFormat));
    // The band hangs from the lowest reading, sits around zero or hangs
    // from the highest, as the tolerance reference says.
    const double gesamt = p_Anzeige(tol.Gesamt, massArt);
    // With Min -0.004 and a total of 0.010, case 0 gives a band from -0.004 to 0.006; an unknown
    // reference gives a band of zero height at 0.
    switch (stat.ToleranzBezug) {
    case 0: band(diagramm, stat.Min + gesamt, stat.Min); break;
    case 1: band(diagramm, gesamt / 2, -gesamt / 2); break;
    case 2: band(diagramm, stat.Max, stat.Max - gesamt); break;
    default: band(diagramm, 0, 0); break;
    }
}

// A measuring line against the reference line: the angle between the two
// and the parallelism tolerance, whose spread always includes the zero line
// (the reference itself).
void gegenBezug(const MessKopf_P& kopf, AchsDaten_P& achse, const QString& achsBuchstabe, int aktMessArt,
                int massArt, const QString& zahlFormat, PDiagrammWerte& diagramm)
{
    const AnzeigeSchalter_P& schalter = kopf.AnzeigeSchalter_P;
    StatBlock_P& stat = achse.StatBlock_P;
    const TolWerte_P& tol = stat.TolWerte_P;
    if (schalter.w == -1) {
        const Regression_P& bezug = achse.Regression_P;
        // The angle needs both the reference line's fit and this line's own fit to be valid (-1).
        if (bezug.Gueltig == -1 && diagramm.gueltig == -1) {
            const RelativRichtung richtung = p_RelativRichtung(aktMessArt, kopf.LinienKopf_P.LinienNr, achsBuchstabe,
                                                               kopf.WinkelDaten_P, bezug.Steigung);
            diagramm.winkel = p_RelativWinkel(richtung, diagramm.steigung, bezug.Steigung);
            diagramm.winkelOk = true;
            const QString t = GradMinSekText(diagramm.winkel, kopf.NKStellen);
            diagramm.winkelBreite = winkelBreite(t);
            diagramm.panels.setze(PPanel::Winkel, QStringLiteral("c ") + t);
            // The angle line's end at the line's full length Distanz, in display units; it is
            // drawn only when it stays inside ±r.
            diagramm.winkelLinienEnde = p_Anzeige(
                ((diagramm.steigung - bezug.Steigung) * richtung.f + richtung.winkelLinie) * kopf.MPBlock.Distanz,
                massArt);
            diagramm.winkelLinie = std::abs(diagramm.winkelLinienEnde) < diagramm.r;
        } else {
            diagramm.winkelBreite = 1.3;
            diagramm.panels.setze(PPanel::Winkel, QStringLiteral("c ?.?°"));
        }
    }
    if (schalter.t != -1)
        return;
    const Reihe reihe(diagramm.abw.data(), diagramm.abw.size());
    bool ok = false;
    if (tol.ParallelGesamt != 0)
        MinMax(reihe, stat.Min, stat.Max, ok);
    if (!ok) {
        diagramm.panels.setze(PPanel::ParallelErgebnis, QStringLiteral("?.?"));
        return;
    }
    // max(Max, 0) − min(Min, 0) keeps zero in the spread: with Max 0.003 and Min 0.001 the result
    // is 0.003, not 0.002.
    diagramm.panels.setze(PPanel::ParallelErgebnis,
                          Format(std::max(stat.Max, 0.0) - std::min(stat.Min, 0.0), zahlFormat));
    const double parallel = p_Anzeige(tol.ParallelGesamt, massArt);
    // ToleranzBezug 2 hangs the band from the highest deviation; every other value, the symmetric
    // one included, sets it from the lowest.
    if (stat.ToleranzBezug == 2)
        band(diagramm, stat.Max, stat.Max - parallel);
    else
        band(diagramm, stat.Min + parallel, stat.Min);
}

} // namespace

void p_DiagrammRechnen(const MessKopf_P& kopf, AchsDaten_P& achse, const QString& achsBuchstabe,
                       int aktMessArt, int massArt, PDiagrammWerte& diagramm)
{
    // Every field starts from its default, so nothing of the previous line or axis survives.
    diagramm = PDiagrammWerte{};
    const QString zahlFormat = ZahlFormat(kopf.NKStellen);
    // The range comes first because diagramm.r is needed by the statistics and to clip the band
    // and the angle line.
    bereichSetzen(kopf, achse, achsBuchstabe, aktMessArt, massArt, diagramm);

    // n is the header's clamped MP count, while abw[0] holds the reading count; the two can
    // differ.
    diagramm.n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
    diagramm.laenge = kopf.MPBlock.Distanz;
    double achsabschnitt = 0;
    p_AbweichungBerechnen(kopf, achse, diagramm.abw, diagramm.steigung, achsabschnitt, diagramm.gueltig,
                          achsBuchstabe, aktMessArt, massArt);
    diagramm.fuerSich = kopf.AnzeigeSchalter_P.GerOderPar == -1;
    if (diagramm.fuerSich)
        eigeneLinie(kopf, achse, massArt, zahlFormat, diagramm);
    else
        gegenBezug(kopf, achse, achsBuchstabe, aktMessArt, massArt, zahlFormat, diagramm);

    // The value at the current MP, in the panel and in the zoomed panel.
    const int akt = kopf.MPBlock.AktMP;
    diagramm.aktMP = std::clamp(akt, 0, MaxMPs);
    // An MP of 0 or past the MP count shows ?.?, even though aktMP keeps the clamped value.
    const bool wertDa = akt >= 1 && akt <= diagramm.n && diagramm.abw[static_cast<std::size_t>(akt)] != LeerWert;
    const QString wert = wertDa ? Format(diagramm.abw[static_cast<std::size_t>(akt)], zahlFormat) + QLatin1Char(' ')
                                : QStringLiteral("?.?");
    diagramm.panels.setze(PPanel::Wert, wert);
    diagramm.panels.setze(PPanel::WertZoom, wert);

    // A curve only from the first MP with a reading among those the series holds.
    const int zahl = SerienAnzahl(diagramm.abw[0]);
    // Only MPs within both the reading count and the MP count are looked at, and one reading among
    // them is enough.
    for (int mp = 1; mp <= std::min(zahl, diagramm.n); ++mp)
        if (diagramm.abw[static_cast<std::size_t>(mp)] != LeerWert) {
            diagramm.kurve = true;
            break;
        }
    // Any mode other than automatic counts as clamped.
    diagramm.geklemmt = achse.Bereich.BereichModus != BereichModi::Auto;
}

PToleranzTexte p_ToleranzTexte(const StatBlock_P& stat, int massArt)
{
    PToleranzTexte t;
    const TolWerte_P& w = stat.TolWerte_P;
    // A symmetric tolerance (ToleranzBezug 1) shows ± and half the total: 0.020 becomes ±0.010.
    const bool sym = stat.ToleranzBezug == 1;
    const QString pm = sym ? QStringLiteral("±") : QString();
    if (massArt == 0) {
        t.gesamt = pm + FormatWert(sym ? w.Gesamt / 2 : w.Gesamt, QStringLiteral("0.000"), QStringLiteral("?.?"));
        t.proLaenge = FormatWert(w.WertPro, QStringLiteral("0.000"), QStringLiteral("?.? ")) + QLatin1Char('/')
                      + FormatWert(w.ProEinheit, QStringLiteral("0.0"), QStringLiteral(" ?"));
        t.parallel = FormatWert(w.ParallelGesamt, QStringLiteral("0.000"), QStringLiteral("?.?"));
    } else {
        // The imperial texts give tolerances in mils with one decimal and the reference length in
        // whole inches, so 100 mm gives 4.
        t.gesamt = pm + FormatWert((sym ? w.Gesamt / 2 : w.Gesamt) / 0.0254, QStringLiteral("0.0"), QStringLiteral("?.?"));
        t.proLaenge = FormatWert(w.WertPro / 0.0254, QStringLiteral("0.0"), QStringLiteral("?.? ")) + QLatin1Char('/')
                      + FormatWert(w.ProEinheit / 25.4, QStringLiteral("0"), QStringLiteral(" ?"));
        t.parallel = FormatWert(w.ParallelGesamt / 0.0254, QStringLiteral("0.0"), QStringLiteral("?.?"));
    }
    return t;
}

bool p_ToleranzPanelSichtbar(int panel, bool toleranz, bool fuerSich)
{
    // This relies on the order of PPanel: the line-tolerance panels run from LinieLabel to Lokal
    // and the parallel ones from ParallelLabel to ParallelErgebnis; any other panel is never shown
    // by this rule.
    if (panel >= PPanel::LinieLabel && panel <= PPanel::Lokal)
        return toleranz && fuerSich;
    if (panel >= PPanel::ParallelLabel && panel <= PPanel::ParallelErgebnis)
        return toleranz && !fuerSich;
    return false;
}

QString p_AchsMPText(const MessKopf_P& kopf, bool istX)
{
    // The text is X or Y, then the letter IndexBuchstabe gives for the line number, then the
    // current MP number.
    return (istX ? QStringLiteral("X") : QStringLiteral("Y")) + IndexBuchstabe(kopf.LinienKopf_P.LinienNr)
           + QString::number(kopf.MPBlock.AktMP);
}

} // namespace lunqar
