/*
 * Prints the statistics protocol for a set of measurement files from a static snapshot.
 * gs_ProtokollDrucken checks the file count, copies the set and the file-list entries, sets the
 * unit system, and computes each axis's statistics over all files. It then prints the diagram page
 * and as many table pages as the MP count needs. On the diagram page, DruckDiagramm draws the
 * frame, statistic lines, tolerance band and mean curve, and returns the half-range. DruckKurve
 * then draws each file's curve on a scale rebuilt from that same half-range, so all curves line
 * up. The tables list each MP's mean over the files.
 */
#include "printing/gs_protokoll.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/messwerte.h"
#include "core/statistik.h"
#include "printing/druck_diagramm.h"
#include "printing/druck_resultat.h"
#include "printing/druck_tabelle.h"
#include "printing/seitenrahmen.h"
#include "straightness/mp_positionen.h"

#include <cmath>

namespace lunqar {

namespace {

// Fully opaque ARGB colours, used for frames and text and for the mean curve.
constexpr QRgb Schwarz = 0xff000000;
constexpr QRgb Rot = 0xffff0000;

// The run's unit system, set at the start of every run: 0 means millimetres, any other value means
// imperial units.
int& massArt()
{
    static int m = 0;
    return m;
}

bool an(Integer schalter)
{
    return schalter == -1;
}

// Files in the snapshot; the run has checked the count.
int dateiAnz()
{
    return gsPrintSnapshot().satz.dateiAnz();
}

// Overwrites the StatBlock with mean, sigma, min and max over the first n files' series, then runs
// the segment evaluation. The ok flags are not inspected here.
void AchsenStatistik(AchsDaten_G& achse, const std::vector<MPFeld>& satz, const MessKopf_G& kopf, int n)
{
    StatBlock_G& b = achse.StatBlock_G;
    bool ok = false;
    b.Mittel = MittelwertAlle(satz, ok, n);
    b.Sigma = SigmaAlle(satz, ok, n);
    MinMaxAlle(satz, b.Min, b.Max, ok, n);
    Integer fertig = 0;
    gs_TeilstreckeAuswerten(satz, kopf.MPBlock.MPAbstand, b, fertig, n);
}

// The mean of every MP over the files, LeerWert where no file has a value.
MPFeld MittelKurve(const std::vector<MPFeld>& satz, const MessKopf_G& kopf)
{
    // m[0] holds the MP count, clamped to 0..MaxMPs, so that index k up to n stays inside the
    // field. Each entry k is then the mean of MP k over dateiAnz() files.
    MPFeld m{};
    const int n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
    m[0] = n;
    for (int k = 1; k <= n; ++k) {
        bool ok = false;
        m[static_cast<std::size_t>(k)] = MittelwertPunkt(satz, ok, dateiAnz(), k);
    }
    return m;
}

// R and the measured value come from the mean curve, not from the extremes of every file. With
// kMax 0.012 and kMin -0.004, R prints 0.016. Bezug 1 prints "max , min" instead. The measured
// value shows "?.?" when there is no minimum, no tolerance, or no min/max on the curve.
void DruckResultat(DruckSeite& s, const QString& titel, double y, double x, const AchsDaten_G& achse,
                   const std::vector<MPFeld>& satz)
{
    const MessKopf_G& kopf = gsPrintSnapshot().satz.Kopf;
    const StatBlock_G& b = achse.StatBlock_G;
    const QString m = ZahlFormat(kopf.NKStellen);
    ResultatTexte t;
    t.titel = DicLabelAbstand(titel, 2) + DicText(8116);
    t.mittel = b.Mittel != LeerWert ? QStringLiteral("x ") + DruckZahl(b.Mittel, QStringLiteral("0.0000"))
                                    : QStringLiteral("x  ?.?");
    const MPFeld kurve = MittelKurve(satz, kopf);
    double kMin = 0, kMax = 0;
    bool ok = false;
    MinMax(kurve, kMin, kMax, ok);
    t.spanne = ok ? QStringLiteral("R ") + DruckZahl(kMax - kMin, m) : QStringLiteral("R ?.?");
    t.toleranz = ResultatToleranz(b, massArt());
    t.tolProLaenge = ResultatTolProLaenge(b, massArt());
    if (b.Min == LeerWert || b.Gesamt == 0.0 || !ok)
        t.messwert = QStringLiteral("?.?");
    else if (b.ToleranzBezug == 1)
        t.messwert = DruckZahl(kMax, m) + QStringLiteral(" , ") + DruckZahl(kMin, m);
    else
        t.messwert = DruckZahl(kMax - kMin, m);
    t.lokal = ResultatLokal(b, gs_IstAequidistant(kopf) != 0, m, massArt());
    DruckResultatBox(s, y, x, t);
}

// Everything of one axis's diagram but the file curves; the half-range back.
double DruckDiagramm(DruckSeite& s, double y0, std::vector<AchsDaten_G>& achsen, const std::vector<MPFeld>& satz)
{
    const MessKopf_G& kopf = gsPrintSnapshot().satz.Kopf;
    const int dateien = dateiAnz();
    s.setzeSchriftGroesse(8);
    s.setzeFett(false);
    s.strichBreite(1);
    double r = 0;
    // Taking the largest range of files 1..dateien lets every file's curve fit inside one shared
    // frame.
    for (int i = 1; i <= dateien; ++i) {
        double ri = 0;
        gs_BereichBerechnen(kopf, achsen[static_cast<std::size_t>(i)], ri, massArt());
        if (ri > r)
            r = ri;
    }
    const DruckDiagrammRahmen d = DruckDiagrammAufbauen(s, y0, kopf, r, massArt());
    // The frame may adjust the range. The adjusted value is the one returned, and DruckKurve
    // rebuilds its scale with it.
    r = d.r;
    const int n = d.n;
    // The set's statistic lines use the StatBlock at index dateien. DruckDiagrammSeite passes the
    // same entry to the result box.
    StatBlock_G& b = achsen[static_cast<std::size_t>(dateien)].StatBlock_G;

    bool ok = false;
    const double sigma = SigmaAlle(satz, ok, dateien);
    b.Sigma = sigma;
    const double oben = b.Mittel + kopf.SFak * sigma;
    const double unten = b.Mittel - kopf.SFak * sigma;
    // y is negated because the page's y grows downward. The sigma pair is drawn only when both
    // lines fall within ±r.
    if (ok && std::fabs(oben) < r && std::fabs(unten) < r) {
        s.strichArt(StrichArt::Gestrichelt);
        s.farbe(Schwarz);
        s.linie(d.Z(n), -oben, d.Z(1), -oben);
        s.linie(d.Z(1), -unten, d.Z(n) + d.u / 2, -unten);
        // Lifting by half a text height centres the label on the end of the line just drawn.
        s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("s")) / 2);
        s.drucke(QStringLiteral("s"), true);
    }
    MinMaxAlle(satz, b.Min, b.Max, ok, dateien);
    if (ok && std::fabs(b.Max) < r && std::fabs(b.Min) < r) {
        s.strichArt(StrichArt::Punktiert);
        s.farbe(Schwarz);
        s.linie(d.Z(1), -b.Max, d.Z(n) + d.u / 2, -b.Max);
        s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("X")) / 2);
        s.drucke(QStringLiteral("R"), true);
        s.linie(d.Z(n), -b.Min, d.Z(1), -b.Min);
    }
    // MinMax is redone before the band so that b.Min and b.Max come from this call and are not
    // left over from the earlier block's condition.
    if (an(kopf.AnzeigeSchalter_G.t) && b.Gesamt != 0) {
        MinMaxAlle(satz, b.Min, b.Max, ok, dateien);
        if (ok)
            DruckToleranzBand(s, d, b, massArt());
    }

    // The mean curve starts at the first MP that has a value. A missing MP switches to a thin
    // dashed pen, so the next line, drawn from the last drawn point, bridges the gap dashed; the
    // following values return to the thick solid red pen.
    if (dateien > 1) {
        const MPFeld m = MittelKurve(satz, kopf);
        auto M = [&](int k) { return m[static_cast<std::size_t>(k)]; };
        int j = 1;
        while (j <= n && M(j) == LeerWert)
            ++j;
        if (j <= n) {
            s.strichArt(StrichArt::Voll);
            s.strichBreite(12);
            s.farbe(Rot);
            s.pset(d.Z(j), -M(j));
            for (int k = j + 1; k <= n; ++k) {
                if (M(k) == LeerWert) {
                    s.strichBreite(1);
                    s.strichArt(StrichArt::Gestrichelt);
                } else {
                    s.linie(s.aktuellesX(), s.aktuellesY(), d.Z(k), -M(k), Rot);
                    s.strichBreite(12);
                    s.strichArt(StrichArt::Voll);
                }
            }
            s.setzeSchriftGroesse(10);
            s.setzeFett(true);
            // The "X/" label sits four character widths right of the curve's end, lifted by half a
            // text height. The pen and font are then reset for the file curves.
            s.setzeX(s.aktuellesX() + 4 * s.textBreite(QStringLiteral("X")));
            s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("X")) / 2);
            s.drucke(QStringLiteral("X/"), true);
            s.strichArt(StrichArt::Voll);
            s.strichBreite(1);
            s.setzeSchriftGroesse(8);
            s.setzeFett(false);
        }
    }
    s.farbe(Schwarz);
    return r;
}

// Draws one file's curve on a scale rebuilt from the shared half-range r, so it overlays the frame
// DruckDiagramm drew. DruckKurveAbgehen walks the points and reports each piece through the
// callback. The file number is printed at the curve's end only when there are fewer than 6 files.
void DruckKurve(DruckSeite& s, double y0, const AchsDaten_G& achse, double r, int datei)
{
    const MessKopf_G& kopf = gsPrintSnapshot().satz.Kopf;
    s.setzeSchriftGroesse(8);
    s.strichBreite(1);
    s.strichArt(StrichArt::Voll);
    const DruckDiagrammRahmen d = DruckDiagrammSkala(s, y0, kopf, r);
    MPFeld v{};
    gs_AbweichungBerechnen(kopf.Messart, achse, v, kopf, massArt());
    const int bis = SerienAnzahl(v[0]);
    const QRgb c = gs_KurvenFarbe(datei);
    // One thin curve per file in its own colour, dashed over a missing
    // reading; the edge pieces of a clipped curve are drawn like the rest.
    const bool gezeichnet = DruckKurveAbgehen(d, v, bis, achse.Bereich.BereichModus,
                                              [&](KurvenTeil t, double x, double y) {
        switch (t) {
        case KurvenTeil::Anfang:
            s.pset(x, y);
            break;
        case KurvenTeil::Luecke:
            // Gaps are drawn dashed only in BereichModus 0; in other modes the pen stays as it is.
            if (achse.Bereich.BereichModus == 0)
                s.strichArt(StrichArt::Gestrichelt);
            break;
        case KurvenTeil::Strecke:
            s.linie(s.aktuellesX(), s.aktuellesY(), x, y, c);
            s.strichArt(StrichArt::Voll);
            break;
        case KurvenTeil::AusPunkt:
        case KurvenTeil::InPunkt:
        case KurvenTeil::Schluss:
            s.linie(s.aktuellesX(), s.aktuellesY(), x, y, c);
            break;
        case KurvenTeil::Segment:
            s.strichArt(StrichArt::Voll);
            break;
        case KurvenTeil::SchlussLuecke:
            break;
        }
    });
    // When nothing of the curve was drawn, no number label is placed either.
    if (!gezeichnet)
        return;
    if (dateiAnz() < 6) {
        s.farbe(c);
        s.setzeX(s.aktuellesX() + 2 * s.textBreite(QStringLiteral("X")));
        s.setzeY(s.aktuellesY() - s.textHoehe(QStringLiteral("X")) / 2);
        s.drucke(NumText(datei), true);
    }
    s.strichArt(StrichArt::Voll);
    s.farbe(Schwarz);
}

// Works like the straightness page, but on a base of 160 and 262. With X, the result box sits at
// 160+10-91.2 = 78.8 and the diagram at 88. Y after X lands at 180.8 and 190. The lambda captures
// platz by reference, so Y sees the updated value. Each axis's half-range is kept in bereichX or
// bereichY.
void DruckDiagrammSeite(DruckSeite& s)
{
    GSPrintSnapshot& p = gsPrintSnapshot();
    StatSatz& satz = p.satz;
    const DruckSchalter_G& d = satz.Kopf.DruckSchalter_G;
    if (!an(d.XDiagramm) && !an(d.YDiagramm))
        return;
    DruckSeitenKopf(s, p.ersteSeite, satz.Kopf.FirmaPfad.FirmaName.voll());
    gs_DruckDateiInfo(s, 25);
    double platz = 160;
    const int n = dateiAnz();
    auto achse = [&](const QString& name, std::vector<AchsDaten_G>& achsen, const std::vector<MPFeld>& werte,
                     double& bereich) {
        DruckResultat(s, DicFormat(8100, {name}), platz + 10 - 91.2, 12.4, achsen[static_cast<std::size_t>(n)],
                      werte);
        const double y = platz + 10 - 82;
        bereich = DruckDiagramm(s, y, achsen, werte);
        for (int i = 1; i <= n; ++i)
            DruckKurve(s, y, achsen[static_cast<std::size_t>(i)], bereich, i);
    };
    if (an(d.XDiagramm)) {
        achse(QStringLiteral("X"), satz.StatAchsX, satz.StatX, p.bereichX);
        platz = 262;
    }
    if (an(d.YDiagramm))
        achse(QStringLiteral("Y"), satz.StatAchsY, satz.StatY, p.bereichY);
    DruckSeitenFuss(s);
}

// Page 1 covers MPs 1–25. Page k ≥ 2 starts at 26 + (k-2)·37 and covers 37 MPs, so page 3 covers
// 63–99. The callers only pass page numbers of 1 or more.
TabellenSeite Seitenplan(int seite)
{
    if (seite == 1)
        return {1, 25, 110, 111};
    const int erster = 26 + (seite - 2) * 37;
    return {erster, erster + 36, 30, 32};
}

// Column heads read mm or mil. Without the X table, one Y column is placed at 125.
void TabellenKopf(DruckSeite& s, double y)
{
    const MessKopf_G& k = gsPrintSnapshot().satz.Kopf;
    const DruckSchalter_G& d = k.DruckSchalter_G;
    const QString xl = massArt() == 0 ? QStringLiteral("X[mm]") : QStringLiteral("X[mil]");
    const QString yl = massArt() == 0 ? QStringLiteral("Y[mm]") : QStringLiteral("Y[mil]");
    std::vector<TabellenSpalte> spalten;
    if (an(d.XTabelle) && an(d.YTabelle))
        spalten = {{125, xl, true}, {165, yl, true}};
    else if (an(d.XTabelle))
        spalten = {{125, xl, true}};
    else
        spalten = {{125, yl, true}};
    DruckTabellenKopf(s, y, DicFormat(8108, {DicText(8116)}), spalten,
                      massArt(), 180);
    s.setzeFett(false);
}

// The MP number goes at x 55 and Z in mm or inches with one decimal. The means are printed with a
// fixed four decimals, not with the header's NKStellen, and are not rescaled here.
void TabellenZeile(DruckSeite& s, const TabellenSeite& seite, int k, const MPFeld& mx, const MPFeld& my)
{
    const MessKopf_G& kopf = gsPrintSnapshot().satz.Kopf;
    const DruckSchalter_G& d = kopf.DruckSchalter_G;
    s.setzeSchriftGroesse(9);
    const double y = TabellenZeileY(seite, k);
    const double f = massArt() == 0 ? 1.0 : 25.4;
    DruckZelle(s, 55, y, k, 4, QStringLiteral("0"), QString());
    DruckZelle(s, 85, y, kopf.MPBlock.Z[static_cast<std::size_t>(k)] / f, 6, QStringLiteral("0.0"), QString());
    s.strichBreite(1);
    s.strichArt(StrichArt::Voll);
    const QString muster = QStringLiteral(" 0.0000");
    const double wx = mx[static_cast<std::size_t>(k)], wy = my[static_cast<std::size_t>(k)];
    if (an(d.XTabelle) && an(d.YTabelle)) {
        DruckZelle(s, 125, y, wx, 6, muster, QString());
        DruckZelle(s, 165, y, wy, 6, muster, QString());
    } else if (an(d.XTabelle)) {
        DruckZelle(s, 125, y, wx, 6, muster, QString());
    } else {
        DruckZelle(s, 125, y, wy, 6, muster, QString());
    }
    s.linie(20, y + 5, 180, y + 5);
}

void DruckSeiten(DruckSeite& s)
{
    DruckDiagrammSeite(s);
    const DruckSchalter_G& d = gsPrintSnapshot().satz.Kopf.DruckSchalter_G;
    if (!an(d.XTabelle) && !an(d.YTabelle))
        return;
    const int n = std::clamp<int>(gsPrintSnapshot().satz.Kopf.MPBlock.AnzMPs, 0, MaxMPs);
    // Pages are requested until a page's first MP passes max(n, 1). With n = 100, that means pages
    // 1 to 4, and page 5 (from 137) stops the loop. With n = 0, page 1 is still called and returns
    // without printing.
    for (int seite = 1; Seitenplan(seite).erster <= std::max(n, 1); ++seite)
        gs_DruckTabellenSeite(s, seite);
}

} // namespace

// A function-local static shared by every part and every run.
GSPrintSnapshot& gsPrintSnapshot()
{
    static GSPrintSnapshot p;
    return p;
}

QRgb gs_KurvenFarbe(int datei)
{
    static const QRgb palette[13] = {qRgb(0, 128, 0),     qRgb(0, 128, 128), qRgb(128, 0, 0),   qRgb(128, 0, 128),
                                     qRgb(128, 128, 0),   qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(0, 0, 255),
                                     qRgb(0, 255, 0),     qRgb(0, 255, 255), qRgb(255, 0, 0),   qRgb(255, 0, 255),
                                     qRgb(255, 255, 0)};
    // File numbers below 1 are treated as file 1. Past 13, the colours cycle through the first
    // eight entries: file 14 gets index 0 like file 1, and file 25 gets index 3.
    if (datei < 1)
        datei = 1;
    const int index = datei <= 13 ? datei - 1 : (datei - 14) % 8;
    return palette[index];
}

double gs_DateiEintragBreite(const QString& eintrag)
{
    DruckSchrift arial9;
    arial9.punkte = 9;
    // Traced: 25.4 mm of text is 1 inch, which is 1440 twips, divided by 47 gives about 30.6.
    const double twips = druckTextBreiteMm(eintrag, arial9) / 25.4 * 1440.0;
    return twips / 47.0;
}

// File-list entries run on one line and wrap at 190. Each entry is printed with its leading spaces
// removed and followed by "  / ". x advances by the width of the full, unstripped entry. When the
// next entry would reach 190, the list moves 4 units down and restarts at x 45. Every line after
// the list shifts down by the same amount.
void gs_DruckDateiInfo(DruckSeite& s, double y0)
{
    const GSPrintSnapshot& p = gsPrintSnapshot();
    const MessKopf_G& k = p.satz.Kopf;
    const int n = dateiAnz();
    // A list shorter than the file count is reported through druckFehler before anything is drawn.
    if (p.dateien.size() < n)
        druckFehler(DruckFehlerNr::Index);
    DruckInfoTitel(s, y0);
    DruckInfoZeile(s, y0 + 4, DicLabel(3044), k.MessTexte.Bezeichnung.voll());
    DruckInfoZeile(s, y0 + 8, DicLabel(3048), k.MessTexte.Messart.voll());
    double dy = 12;
    SetzeDruckPos(s, 20, y0 + dy);
    s.drucke(DicLabel(3050), true);
    SetzeDruckPos(s, 45, y0 + dy);
    double x = 45;
    auto eintrag = [&](int i) { return p.dateien[i] + QStringLiteral("  / "); };
    for (int i = 1; i <= n; ++i) {
        QString t = eintrag(i - 1);
        while (t.startsWith(QLatin1Char(' ')))
            t.remove(0, 1);
        s.drucke(t, true);
        if (i < n) {
            x += gs_DateiEintragBreite(eintrag(i - 1));
            if (x + gs_DateiEintragBreite(eintrag(i)) >= 190) {
                dy += 4;
                x = 45;
            }
            SetzeDruckPos(s, x, y0 + dy);
        }
    }
    dy += 4;
    DruckInfoZeile(s, y0 + dy, DicLabel(3008), k.MessTexte.Bediener.voll());
    dy += 4;
    DruckInfoZeile(s, y0 + dy, DicText(8105),
                   DruckDatum(k.DateiStand.Datum.voll(), QStringLiteral(" ")), DicText(8106),
                   DruckDatum(ZeitStempel(), QString()));
    dy += 4;
    const QString laenge = massArt() == 0
        ? DruckZahl(k.MPBlock.Distanz, QStringLiteral("0")) + QStringLiteral(" mm")
        : DruckZahl(k.MPBlock.Distanz / 25.4, QStringLiteral("0.0")) + QStringLiteral(" in");
    DruckInfoZeile(s, y0 + dy, DicLabel(3010), QString::number(k.MPBlock.AnzMPs), DicLabel(3000), laenge);
    dy += 4;
    DruckInfoZeile(s, y0 + dy, DicLabel(3035), QString::number(n));
    dy += 4;
    DruckInfoZeile(s, y0 + dy, DicLabel(3009), k.MessTexte.Kommentar.voll());
    SetzeDruckPos(s, 45, y0 + dy + 4);
}

void gs_DruckTabellenSeite(DruckSeite& s, int seite)
{
    // Pages have no upper bound here. Seitenplan extends without end, and a page past the last MP
    // returns without a header.
    if (seite < 1)
        return;
    GSPrintSnapshot& p = gsPrintSnapshot();
    StatSatz& satz = p.satz;
    TabellenSeite plan = Seitenplan(seite);
    const int n = std::clamp<int>(satz.Kopf.MPBlock.AnzMPs, 0, MaxMPs);
    if (n < plan.erster)
        return;
    plan.letzter = std::min(plan.letzter, n);
    DruckSeitenKopf(s, p.ersteSeite, satz.Kopf.FirmaPfad.FirmaName.voll());
    const DruckSchalter_G& d = satz.Kopf.DruckSchalter_G;
    // Only page 1 carries the info block and the result boxes, placed at 78.8 for X and 93.8 for
    // Y.
    if (seite == 1) {
        gs_DruckDateiInfo(s, 25);
        if (an(d.XTabelle))
            DruckResultat(s, DicLabelAbstand(DicFormat(8101, {QStringLiteral("X")}), 1), 78.8, 0, satz.aktX(),
                          satz.StatX);
        if (an(d.YTabelle))
            DruckResultat(s, DicFormat(8101, {QStringLiteral("Y")}), 93.8, 0, satz.aktY(), satz.StatY);
    }
    TabellenKopf(s, plan.kopfY);
    const MPFeld mx = MittelKurve(satz.StatX, satz.Kopf);
    const MPFeld my = MittelKurve(satz.StatY, satz.Kopf);
    for (int k = plan.erster; k <= plan.letzter; ++k)
        TabellenZeile(s, plan, k, mx, my);
    DruckSeitenFuss(s);
}

// A file count outside 0..MaxStatDateien is reported before the set is copied. The statistics of
// both axes are computed before any page is drawn, because the result boxes and diagrams read
// them.
bool gs_ProtokollDrucken(DruckGeraet& geraet, const StatSatz& satz, const QStringList& dateien)
{
    return DruckLauf(geraet, [&](DruckSeite& s) {
        GSPrintSnapshot& p = gsPrintSnapshot();
        if (satz.StatDateiAnz < 0 || satz.StatDateiAnz > MaxStatDateien)
            druckFehler(DruckFehlerNr::Index);
        p.satz = satz;
        p.dateien = dateien;
        p.ersteSeite = -1;
        massArt() = app().MassArt;
        const int n = dateiAnz();
        AchsenStatistik(p.satz.aktX(), p.satz.StatX, p.satz.Kopf, n);
        AchsenStatistik(p.satz.aktY(), p.satz.StatY, p.satz.Kopf, n);
        DruckSeiten(s);
    });
}

} // namespace lunqar
