/*
 * Prints the straightness protocol from a static snapshot instead of the live records.
 * g_ProtokollDrucken copies the live header and both axes into the snapshot and the file title and
 * unit system into a static Lauf. It then computes both axes' statistics and prints the diagram
 * page followed by the table pages. Every part reads the snapshot and Lauf rather than its
 * parameters, so they give correct output only after that copy. A massArt of 0 prints millimetres;
 * any other value divides lengths by 25.4.
 */
#include "printing/g_protokoll.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messwerte.h"
#include "core/leerwert.h"
#include "core/statistik.h"
#include "printing/druck_resultat.h"
#include "printing/druck_tabelle.h"
#include "printing/seitenrahmen.h"
#include "straightness/g_auswertung.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

// Run settings not held in the snapshot. Each run of g_ProtokollDrucken overwrites them before any
// page is drawn.
struct Lauf {
    QString dateiTitel;
    int massArt = 0;
};

Lauf& lauf()
{
    static Lauf l;
    return l;
}

bool an(Integer schalter)
{
    return schalter == -1;
}

// Fills abw with the axis's deviations and overwrites the axis's StatBlock with mean, sigma, min
// and max of that series, then runs the segment evaluation. The diagram and result boxes therefore
// show values from this run, not stale ones. The ok flags are not inspected here.
void AchsenStatistik(int messart, AchsDaten_G& achse, MPFeld& abw, const MessKopf_G& kopf, int massArt)
{
    g_AbweichungBerechnen(messart, achse, abw, kopf, massArt);
    StatBlock_G& b = achse.StatBlock_G;
    const Reihe r(abw);
    bool ok = false;
    b.Mittel = Mittelwert(r, ok);
    b.Sigma = Sigma(r, ok);
    MinMax(r, b.Min, b.Max, ok);
    Integer fertig = 0;
    g_TeilstreckeAuswerten(abw, kopf.MPBlock.MPAbstand, b, fertig);
}

// Prints nothing, not even a header, when neither diagram switch is on. The Y block moves down
// only if X was printed. With X alone, the result box sits at 68.8 and the diagram at 78. With
// both, Y's box goes to 252+10-91.2 = 170.8 and its diagram to 180. With Y alone, platz stays 150,
// so Y takes X's place at 68.8 and 78.
void DruckDiagrammSeite(DruckSeite& s)
{
    GPrintSnapshot& p = gPrintSnapshot();
    const DruckSchalter_G& d = p.kopf.DruckSchalter_G;
    if (!an(d.XDiagramm) && !an(d.YDiagramm))
        return;
    DruckSeitenKopf(s, p.ersteSeite, p.kopf.FirmaPfad.FirmaName.voll());
    g_DruckDateiInfo(s, 25);
    double platz = 150;
    const int massArt = lauf().massArt;
    if (an(d.XDiagramm)) {
        g_DruckResultat(s, DicFormat(8100, {QStringLiteral("X")}), 68.8, 12.4, p.x, p.kopf, massArt);
        g_DruckDiagramm(s, 78, p.kopf, p.x, massArt);
        platz = 252;
    }
    if (an(d.YDiagramm)) {
        g_DruckResultat(s, DicFormat(8100, {QStringLiteral("Y")}), platz + 10 - 91.2, 12.4, p.y, p.kopf, massArt);
        g_DruckDiagramm(s, platz + 10 - 82, p.kopf, p.y, massArt);
    }
    DruckSeitenFuss(s);
}

// All seven table pages are requested whenever either table switch is on; g_DruckTabellenSeite
// itself skips the pages the data does not reach.
void DruckSeiten(DruckSeite& s)
{
    DruckDiagrammSeite(s);
    const DruckSchalter_G& d = gPrintSnapshot().kopf.DruckSchalter_G;
    if (an(d.XTabelle) || an(d.YTabelle)) {
        for (int seite = 1; seite <= 7; ++seite)
            g_DruckTabellenSeite(s, seite);
    }
}

// ---------------------------------------------------------------------------
// Tables

const TabellenSeite Seitenplan[7] = {
    {1, 27, 95, 97},     {28, 65, 30, 32},   {66, 103, 30, 32},  {104, 141, 30, 32},
    {142, 179, 30, 32},  {180, 217, 30, 32}, {218, 251, 30, 32},
};

// Only Messart 0, 1 and 2 get a method title. Any other value, such as 3 or 4, yields an empty
// string.
QString methodenTitel(int messart)
{
    switch (messart) {
    case 0: return DicFormat(8108, {DicText(3058)});
    case 1: return DicFormat(8108, {DicText(3059) + QStringLiteral(" 1101")});
    case 2: return DicFormat(8108, {DicText(3060)});
    default: return QString();
    }
}

// The column layout follows the table switches: both X and Y, or X alone, are passed to
// WertSpalten together with the column positions 125 and 165.
void TabellenKopf(DruckSeite& s, double y)
{
    const GPrintSnapshot& p = gPrintSnapshot();
    const DruckSchalter_G& d = p.kopf.DruckSchalter_G;
    const int massArt = lauf().massArt;
    const std::vector<TabellenSpalte> spalten =
        WertSpalten(an(d.XTabelle) && an(d.YTabelle), an(d.XTabelle), 125, 165, massArt);
    DruckTabellenKopf(s, y, methodenTitel(p.kopf.Messart), spalten, massArt, 175);

    DruckLegende(s, DicFormat(8125, {LegendeToleranz(), DicText(3090)}));
}

// MP number, z and, for MP 1 with the distance meter, the z offset.
void ZeilenAnfang(DruckSeite& s, double y, int mp)
{
    const GPrintSnapshot& p = gPrintSnapshot();
    const int massArt = lauf().massArt;
    // Imperial Z values are shown in inches with one decimal, for example 1270 mm / 25.4 = 50.0.
    // Millimetres are printed whole.
    const QString zMuster = massArt == 0 ? QStringLiteral("0") : QStringLiteral("0.0");
    const double f = massArt == 0 ? 1.0 : 25.4;
    DruckZelle(s, 60, y, mp, 4, QStringLiteral("0"), QString());
    DruckZelle(s, 85, y, p.kopf.MPBlock.Z[static_cast<std::size_t>(mp)] / f, 6, zMuster, QString());
    if (mp == 1 && p.kopf.DistoPort.DistoON == -1) {
        SetzeDruckPos(s, 69, y);
        s.drucke(QStringLiteral("("), true);
        const double zo = p.kopf.MPBlock.ZOffset;
        // A missing offset is passed on as LeerWert instead of being divided, so the cell receives
        // the marker itself and not a scaled copy of it.
        DruckZelle(s, 70, y, zo == LeerWert ? LeerWert : zo / f, 6, zMuster, QStringLiteral(" !"));
        SetzeDruckPos(s, 83, y);
        s.drucke(QStringLiteral(")"), true);
    }
}

// In the bold row, every value carries " !" in place of the tolerance marker.
void Werte(DruckSeite& s, double y, double wx, double wy, bool fettZeile)
{
    const GPrintSnapshot& p = gPrintSnapshot();
    const DruckSchalter_G& d = p.kopf.DruckSchalter_G;
    const int massArt = lauf().massArt;
    const QString muster = QLatin1Char(' ') + ZahlFormat(p.kopf.NKStellen);
    auto marke = [&](double w, const AchsDaten_G& a) {
        return fettZeile ? QStringLiteral(" !") : g_ToleranzMarke(w, a, massArt);
    };
    DruckWertZellen(s, y, an(d.XTabelle) && an(d.YTabelle), an(d.XTabelle), 125, 165, wx, marke(wx, p.x), wy,
                    marke(wy, p.y), muster);
}

// The row's y comes from the page plan and the MP number, and the values are the snapshot
// deviations at index mp. A thin line under the row separates it from the next.
void TabellenZeile(DruckSeite& s, const TabellenSeite& seite, int mp)
{
    const GPrintSnapshot& p = gPrintSnapshot();
    s.setzeSchriftGroesse(9);
    const double y = TabellenZeileY(seite, mp);
    ZeilenAnfang(s, y, mp);
    s.strichBreite(1);
    s.strichArt(StrichArt::Voll);
    Werte(s, y, p.abwX[static_cast<std::size_t>(mp)], p.abwY[static_cast<std::size_t>(mp)], false);
    s.linie(20, y + 5, 175, y + 5);
}

// Prints the REF2 row in bold with the two axes' offsets as values. An mp outside 0..MaxMPs (both
// ends allowed) is reported through druckFehler before any cell is drawn.
void TabellenZeileFett(DruckSeite& s, double y, int mp)
{
    const GPrintSnapshot& p = gPrintSnapshot();
    s.setzeSchriftGroesse(9);
    s.setzeFett(true);
    if (mp < 0 || mp > MaxMPs)
        druckFehler(DruckFehlerNr::Index);
    ZeilenAnfang(s, y, mp);
    s.strichBreite(1);
    s.strichArt(StrichArt::Voll);
    Werte(s, y, p.x.Offset, p.y.Offset, true);
    s.setzeFett(false);
    s.linie(20, y + 5, 175, y + 5);
}

} // namespace

// A function-local static, so every part and every run share this one snapshot.
GPrintSnapshot& gPrintSnapshot()
{
    static GPrintSnapshot p;
    return p;
}

// A total tolerance of 0 means none is set, so no value is marked. For the imperial system the
// tolerance is divided by 0.0254 mm per mil. Bezug 0 marks values above Min + t: with Min -3 and t
// 5, a value of 2.5 gets " *0". Bezug 1 is symmetric about zero: with t 4, a value of -2.1 exceeds
// 2 and gets " *1". Bezug 2 marks values below Max - t.
QString g_ToleranzMarke(double wert, const AchsDaten_G& achse, int massArt)
{
    const StatBlock_G& b = achse.StatBlock_G;
    if (b.Gesamt == 0.0)
        return QString();
    const double t = massArt == 0 ? b.Gesamt : b.Gesamt / 0.0254;
    switch (b.ToleranzBezug) {
    case 0: return wert > b.Min + t ? QStringLiteral(" *0") : QString();
    case 1: return std::fabs(wert) > t / 2 ? QStringLiteral(" *1") : QString();
    case 2: return wert < b.Max - t ? QStringLiteral(" *2") : QString();
    default: return QString();
    }
}

// The info block lines are spaced 4 units apart from y0. The length is printed in whole
// millimetres, or in inches with one decimal (1000 mm prints 39.4 in). The print position is left
// at x 45 just below the block.
void g_DruckDateiInfo(DruckSeite& s, double y0)
{
    const GPrintSnapshot& p = gPrintSnapshot();
    const MessKopf_G& k = p.kopf;
    DruckInfoTitel(s, y0);
    DruckInfoZeile(s, y0 + 4, DicLabel(3044), k.MessTexte.Bezeichnung.voll());
    DruckInfoZeile(s, y0 + 8, DicLabel(3048), k.MessTexte.Messart.voll());
    DruckInfoZeile(s, y0 + 12, DicLabel(3050), lauf().dateiTitel);
    DruckInfoZeile(s, y0 + 16, DicLabel(3008), k.MessTexte.Bediener.voll());
    DruckInfoZeile(s, y0 + 20, DicText(8105),
                   DruckDatum(k.DateiStand.Datum.voll(), QStringLiteral(" ")), DicText(8106),
                   DruckDatum(ZeitStempel(), QString()));
    const QString laenge = lauf().massArt == 0
        ? DruckZahl(k.MPBlock.Distanz, QStringLiteral("0")) + QStringLiteral(" mm")
        : DruckZahl(k.MPBlock.Distanz / 25.4, QStringLiteral("0.0")) + QStringLiteral(" in");
    DruckInfoZeile(s, y0 + 24, DicLabel(3010), QString::number(k.MPBlock.AnzMPs), DicLabel(3000), laenge);
    DruckInfoZeile(s, y0 + 28, DicText(8107), BefestigungText(k.KameraPort.Montage),
                   DicLabel(3013), FilterText(k.KameraPort.Filter.text()));
    DruckInfoZeile(s, y0 + 32, DicLabel(3009), k.MessTexte.Kommentar.voll());
    SetzeDruckPos(s, 45, y0 + 36);
}

// Pages outside 1..7 print nothing. The table plan gives page 1 MPs 1–27 and pages 2 to 7 the next
// MPs in turn, up to 251.
void g_DruckTabellenSeite(DruckSeite& s, int seite)
{
    if (seite < 1 || seite > 7)
        return;
    GPrintSnapshot& p = gPrintSnapshot();
    TabellenSeite plan = Seitenplan[seite - 1];
    // Rows up to the last MP either axis holds a reading of, as in the text export.
    const int n = std::max(SerienAnzahl(p.abwX[0]), SerienAnzahl(p.abwY[0]));
    // With n = 50, page 1 prints MPs 1–27 and page 2 prints 28–50 after clamping. Page 3 starts at
    // 66 and returns here without a header.
    if (n < plan.erster)
        return;
    plan.letzter = std::min(plan.letzter, n);
    DruckSeitenKopf(s, p.ersteSeite, p.kopf.FirmaPfad.FirmaName.voll());
    const DruckSchalter_G& d = p.kopf.DruckSchalter_G;
    if (seite == 1) {
        g_DruckDateiInfo(s, 25);
        if (an(d.XTabelle))
            g_DruckResultat(s, DicLabelAbstand(DicFormat(8101, {QStringLiteral("X")}), 1), 64, 0, p.x, p.kopf,
                            lauf().massArt);
        if (an(d.YTabelle))
            g_DruckResultat(s, DicFormat(8101, {QStringLiteral("Y")}), 79, 0, p.y, p.kopf, lauf().massArt);
    }
    TabellenKopf(s, plan.kopfY);
    for (int mp = plan.erster; mp <= plan.letzter; ++mp)
        TabellenZeile(s, plan, mp);
    // For Messart 4 the REF2 row sits one row gap below the last printed row. For 23 rows, that is
    // basisY + 24·6.
    if (p.kopf.Messart == 4)
        TabellenZeileFett(s, plan.basisY + (plan.letzter - plan.erster + 2) * 6, p.kopf.REF2);
    DruckSeitenFuss(s);
}

// DruckLauf calls the lambda with the page to draw on. The snapshot is taken inside it, so edits
// to the live records after this point do not change the printout. ersteSeite is reset to -1 on
// each run before the page headers use it. Statistics must be computed before DruckSeiten, because
// the diagram and result boxes read them.
bool g_ProtokollDrucken(DruckGeraet& geraet, const QString& dateiTitel)
{
    // DruckLauf's result is returned unchanged.
    return DruckLauf(geraet, [&](DruckSeite& s) {
        const SharedRecords& live = app().records;
        GPrintSnapshot& p = gPrintSnapshot();
        p.kopf = live.GerKopf;
        p.x = live.GerX;
        p.y = live.GerY;
        p.ersteSeite = -1;
        lauf().dateiTitel = dateiTitel;
        lauf().massArt = app().MassArt;
        AchsenStatistik(p.kopf.Messart, p.x, p.abwX, p.kopf, lauf().massArt);
        AchsenStatistik(p.kopf.Messart, p.y, p.abwY, p.kopf, lauf().massArt);
        DruckSeiten(s);
    });
}

} // namespace lunqar
