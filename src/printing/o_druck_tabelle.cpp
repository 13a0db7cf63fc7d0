// The result boxes and the point tables of the position protocol.
#include "printing/o_protokoll.h"

#include "core/datum_zeit.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "position/position_reihe.h"
#include "printing/druck_resultat.h"
#include "printing/druck_tabelle.h"
#include "printing/seitenrahmen.h"

#include <algorithm>

namespace lunqar {

namespace {

// A switch counts as on only when it holds -1; 0 and every other value count as off.
bool an(Integer schalter)
{
    return schalter == -1;
}

// The first page holds 28 rows because the file info and the result boxes take its top. Every
// following page holds 36 rows.
constexpr int ErsteSeiteZeilen = 28;
constexpr int FolgeSeiteZeilen = 36;

// The frame of a one-row box with its name and title; the cells follow.
void BoxRahmen(DruckSeite& s, const QString& name, const QString& titel, double y, double x)
{
    DruckBoxAnfang(s);
    s.linie(x + 20, y, x + 176.5, y);
    s.linie(x + 20, y + 5, x + 176.5, y + 5);
    // The vertical rules split the box into its cells: name 20–25, title 25–55, reference 55–101,
    // mean 101–126, spread 126–151 and range 151–176.5. The text positions 57, 103, 128 and 153
    // used by the callers fall inside these cells.
    for (const double dx : {20.0, 25.0, 55.0, 101.0, 126.0, 151.0, 176.5})
        s.linie(x + dx, y, x + dx, y + 5);
    s.setzeFett(true);
    SetzeDruckPos(s, x + 22, y + 1);
    s.drucke(name, true);
    SetzeDruckPos(s, x + 27, y + 1);
    s.drucke(titel, true);
    s.setzeFett(false);
}

// "Offset 0.123 / 7", or " --" for the point while the offset is off.
QString Referenz(const QString& wert)
{
    // The point is printed only while OffsetAn is -1. A point of 0 or more gets a leading space so
    // that it lines up with a negative one: 7 gives " 7", -1 gives "-1".
    const AnzeigeSchalter_O& a = oPrintSnapshot().kopf.AnzeigeSchalter_O;
    QString punkt = QStringLiteral(" --");
    if (a.OffsetAn == -1)
        punkt = (a.OffsetPunkt >= 0 ? QStringLiteral(" ") : QString()) + QString::number(a.OffsetPunkt);
    return DicLabelAbstand(DicText(3082), 1) + wert + QStringLiteral(" /") + punkt;
}

// The Z column, the XYZ titles and the Z box appear only while DistoON is -1.
bool mitZ()
{
    return oPrintSnapshot().kopf.DistoPort.DistoON == -1;
}

// The heading of either layout at y, with the legend.
void TabellenKopf(DruckSeite& s, double y)
{
    const OPrintSnapshot& p = oPrintSnapshot();
    const DruckSchalter_O& d = p.kopf.DruckSchalter_O;
    // With both switches on, both value columns are printed. X on with Y exactly 0 gives X alone.
    // Any other combination gives the Y title.
    const bool beide = an(d.XTabelle) && an(d.YTabelle);
    const bool nurX = an(d.XTabelle) && d.YTabelle == 0;
    const QString zeit = DicText(8110);
    std::vector<TabellenSpalte> spalten;
    QString titel;
    // With Z, the columns move left (40, 60, 110, 140) to make room for Z at 165. Without Z they
    // sit at 55, 75, 125 and 165.
    if (mitZ()) {
        titel = DicLabelAbstand(
            DicFormat(8104, {beide ? QStringLiteral("XYZ") : nurX ? QStringLiteral("X") : QStringLiteral("Y")}), 1);
        spalten = {{40, DicText(3066)}, {60, zeit}};
        for (const TabellenSpalte& w : WertSpalten(beide, nurX, 110, 140, p.massArt))
            spalten.push_back(w);
        if (beide)
            spalten.push_back({165, p.massArt == 0 ? QStringLiteral("Z[mm]") : QStringLiteral("Z[in]")});
    } else {
        titel = DicLabelAbstand(
            DicFormat(8101, {beide ? QStringLiteral("XY") : nurX ? QStringLiteral("X") : QStringLiteral("Y")}), 1);
        spalten = {{55, DicText(3066)}, {75, zeit}};
        for (const TabellenSpalte& w : WertSpalten(beide, nurX, 125, 165, p.massArt))
            spalten.push_back(w);
    }
    DruckTabellenKopfZeile(s, y, titel, spalten, 175);
    DruckLegende(s, QStringLiteral("! = ") + DicText(3090));
}

// A value relative to its reference; a missing reading stays missing.
double relativ(double wert, double bezug)
{
    // A missing reading stays LeerWert instead of becoming LeerWert minus the reference, so its
    // cell prints as missing.
    return wert == LeerWert ? LeerWert : wert - bezug;
}

// The time of a point as every printed time reads; a stamp that is no date
// leaves the cell empty.
void TabellenZeile(DruckSeite& s, DatumZeitText& zeit, double basis, int erster, int i)
{
    const OPrintSnapshot& p = oPrintSnapshot();
    const SharedRecords& live = *p.live;
    const DruckSchalter_O& d = p.kopf.DruckSchalter_O;
    const bool z = mitZ();
    const auto k = static_cast<std::size_t>(i);
    s.setzeSchriftGroesse(9);
    s.setzeFett(false);
    // Rows are 6 units apart, and a page's first row sits one step below basis. On the first page
    // (basis 88) row 1 lands at 94 and row 28 at 256. On a following page (basis 36, erster 29)
    // row 29 lands at 42 and row 64 at 252.
    const double y = basis + (i - erster + 1) * 6;
    DruckZelle(s, z ? 40 : 55, y, i, 4, QStringLiteral("0"), QString());
    SetzeDruckPos(s, z ? 60 : 75, y);
    QString wann;
    zeit.anhaengen(wann, live.PosZeit[k]);
    s.drucke(wann, true);
    s.strichBreite(1);
    s.strichArt(StrichArt::Voll);
    const QString muster = QLatin1Char(' ') + ZahlFormat(p.kopf.NKStellen);
    // The offset point's values carry " !", which the legend printed with the heading explains.
    const QString marke = i == p.kopf.AnzeigeSchalter_O.OffsetPunkt ? QStringLiteral(" !") : QString();
    // X and Y are printed relative to their axis's reference. Z is printed relative to the
    // header's ZOffset.
    const double wx = relativ(live.PosPunkteX[k], p.x.Referenz);
    const double wy = relativ(live.PosPunkteY[k], p.y.Referenz);
    const bool beide = an(d.XTabelle) && an(d.YTabelle);
    DruckWertZellen(s, y, beide, an(d.XTabelle) && d.YTabelle == 0, z ? 110 : 125, z ? 140 : 165, wx, marke, wy,
                    marke, muster);
    if (z && beide) {
        const double wz = relativ(live.PosPunkteZ[k], p.kopf.MPBlock.ZOffset);
        // Z in whole mm, in inches to a tenth.
        DruckZelle(s, 165, y, wz, 6, p.massArt == 0 ? QStringLiteral("0") : QStringLiteral("0.0"), marke);
    }
    s.linie(20, y + 5, 175, y + 5);
}

void ErsteSeite(DruckSeite& s, DatumZeitText& zeit, int n)
{
    // With no points there is no first page, not even its header.
    if (n < 1)
        return;
    OPrintSnapshot& p = oPrintSnapshot();
    const DruckSchalter_O& d = p.kopf.DruckSchalter_O;
    const int letzter = std::min(ErsteSeiteZeilen, n);
    DruckSeitenKopf(s, p.ersteSeite, p.kopf.FirmaPfad.FirmaName.voll());
    // The file info starts at 25 and the boxes, each 5 high, stack at 65, 70 and 75. The table
    // heading follows at 85 and the rows start below 88.
    o_DruckDateiInfo(s, 25);
    const QString titel = DicFormat(8103, {QStringLiteral("XY")});
    if (an(d.XTabelle))
        o_DruckResultat(s, QStringLiteral("X"), titel, 65, 0, p.x);
    if (an(d.YTabelle))
        o_DruckResultat(s, QStringLiteral("Y"), titel, 70, 0, p.y);
    // The Z box depends only on the distance port, not on the table switches.
    if (mitZ())
        o_DruckResultatZ(s, QStringLiteral("Z"), DicFormat(8103, {QStringLiteral("XYZ")}), 75, 0);
    TabellenKopf(s, 85);
    for (int i = 1; i <= letzter; ++i)
        TabellenZeile(s, zeit, 88, 1, i);
    DruckSeitenFuss(s);
}

void FolgeSeite(DruckSeite& s, DatumZeitText& zeit, int erster, int n)
{
    if (n < erster)
        return;
    OPrintSnapshot& p = oPrintSnapshot();
    // Example: erster 29 with n 50 gives min(64, 50) = 50, so a short last page stops at the last
    // point.
    const int letzter = std::min(erster + FolgeSeiteZeilen - 1, n);
    DruckSeitenKopf(s, p.ersteSeite, p.kopf.FirmaPfad.FirmaName.voll());
    TabellenKopf(s, 33);
    for (int i = erster; i <= letzter; ++i)
        TabellenZeile(s, zeit, 36, erster, i);
    DruckSeitenFuss(s);
}

} // namespace

void o_DruckResultat(DruckSeite& s, const QString& name, const QString& titel, double y, double x,
                     const AchsDaten_O& achse)
{
    const OPrintSnapshot& p = oPrintSnapshot();
    const QString m = ZahlFormat(p.kopf.NKStellen);
    BoxRahmen(s, name, titel, y, x);
    SetzeDruckPos(s, x + 57, y + 1);
    // An offset of exactly 0 (none set) is a number as every other: "0,0000"
    // with the regional separator, not the pattern's own "0.0000".
    s.drucke(Referenz(DruckZahl(achse.Referenz, m)), true);
    ResultatTexte t;
    // This call fills the mean, spread and range texts from the axis's sums, SFak and the decimal
    // pattern.
    ResultatStatistik(t, achse.Mittel, achse.Sigma, achse.Min, achse.Max, p.kopf.SFak, m);
    SetzeDruckPos(s, x + 103, y + 1);
    s.drucke(t.mittel, true);
    // A width-3 stroke runs across the first 1.5 units of the mean cell. The width goes back to 1
    // so that later lines stay thin.
    s.strichBreite(3);
    s.linie(x + 103, y + 1.5, x + 104.5, y + 1.5);
    s.strichBreite(1);
    SetzeDruckPos(s, x + 128, y + 1);
    s.drucke(t.streuung, true);
    SetzeDruckPos(s, x + 153, y + 1);
    s.drucke(t.spanne, true);
}

// The Z box carries only its reference cell, the ZOffset, with no statistics.
void o_DruckResultatZ(DruckSeite& s, const QString& name, const QString& titel, double y, double x)
{
    const OPrintSnapshot& p = oPrintSnapshot();
    BoxRahmen(s, name, titel, y, x);
    // Z in whole mm, in inches to a tenth, as the tables print it.
    const QString m = p.massArt == 0 ? QStringLiteral("0") : QStringLiteral("0.0");
    SetzeDruckPos(s, x + 57, y + 1);
    s.drucke(Referenz(DruckZahl(p.kopf.MPBlock.ZOffset, m)), true);
}

// The page count matches the page loop below. n 28 gives (0+35)/36 = 0, so 1 page. n 29 gives
// 36/36 = 1, so 2 pages. n 65 gives 72/36 = 2, so 3 pages. For every n of 1 or more the numerator
// is at least 8.
int o_TabellenSeiten(int n)
{
    if (n < 1)
        return 0;
    return 1 + std::max(0, (n - ErsteSeiteZeilen + FolgeSeiteZeilen - 1) / FolgeSeiteZeilen);
}

void o_DruckTabellenSeiten(DruckSeite& s)
{
    const OPrintSnapshot& p = oPrintSnapshot();
    const DruckSchalter_O& d = p.kopf.DruckSchalter_O;
    // Printing stops here only when XTabelle, YTabelle and Reserve3 are all 0. Any nonzero value
    // in one of them goes on.
    if (d.XTabelle == 0 && d.YTabelle == 0 && d.Reserve3 == 0)
        return;
    const int n = o_PunktAnzahl(p.kopf.MessAblauf_O);
    // One time formatter serves every row of every page.
    DatumZeitText zeit(DatumZeitText::Form::Druck);
    ErsteSeite(s, zeit, n);
    // Following pages start at points 29, 65, 101 and so on, 36 apart, as o_TabellenSeiten counts
    // them.
    for (int erster = ErsteSeiteZeilen + 1; erster <= n; erster += FolgeSeiteZeilen)
        FolgeSeite(s, zeit, erster, n);
}

} // namespace lunqar
