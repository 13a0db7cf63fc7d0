/*
 * Builds and prints the two-row result box of an axis. The Resultat functions turn statistics and
 * tolerance values into the cell texts of a ResultatTexte, converting mm to mil or inches when
 * massArt is not 0 and using fixed placeholders for missing values. DruckResultatBox then draws
 * the frame and places each text. g_DruckResultat is the straightness path through both: it reads
 * the axis's StatBlock_G and the header's decimals, method and equidistance. DruckParallelBox
 * draws the second layout from a ParallelTexte, and each box first sets the printer state through
 * DruckBoxAnfang.
 */
#include "printing/druck_resultat.h"

#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "printing/seitenrahmen.h"
#include "straightness/mp_positionen.h"

#include <initializer_list>
#include <utility>

namespace lunqar {

namespace {

// Three decimals in mm, two in mil.
QString tolMuster(int massArt)
{
    return massArt == 0 ? QStringLiteral("0.000") : QStringLiteral("0.00");
}

// 1 mil = 0.0254 mm, so 0.0254 mm prints as 1. massArt 0 leaves the value in mm.
double inMil(double mm, int massArt)
{
    return massArt == 0 ? mm : mm / 0.0254;
}

// Reference lengths in inches: 254 mm gives 10.
double inZoll(double mm, int massArt)
{
    return massArt == 0 ? mm : mm / 25.4;
}

// The bold title at (x, y) and, after it on the same line, the regular
// addition.
void BoxTitel(DruckSeite& s, double x, double y, const QString& titel, const QString& zusatz)
{
    s.setzeFett(true);
    SetzeDruckPos(s, x, y);
    s.drucke(titel, zusatz.isEmpty());
    s.setzeFett(false);
    if (!zusatz.isEmpty())
        s.drucke(zusatz, true);
}

// Texts of a row of cells, each at its x, all at y.
void Zellen(DruckSeite& s, double y, std::initializer_list<std::pair<double, QString>> zellen)
{
    for (const auto& [x, text] : zellen) {
        SetzeDruckPos(s, x, y);
        s.drucke(text, true);
    }
}

} // namespace

void DruckBoxAnfang(DruckSeite& s)
{
    s.seitenSkala();
    s.setzeSchriftGroesse(9);
    s.setzeFett(false);
    s.farbe(0xff000000);
    s.strichArt(StrichArt::Voll);
    s.strichBreite(3);
}

void DruckResultatBox(DruckSeite& s, double y, double x, const ResultatTexte& t)
{
    // Starting from the fixed printer state means no style the diagram left behind carries into
    // the box.
    DruckBoxAnfang(s);
    // Rules lie at 0, 5 and 10 mm. The upper row splits at 101, 126 and 151 for mean, spread and
    // range. The lower row splits at 50, 85, 95 and 130 for tolerance per length, the
    // DicText(5001) cell, measured value and local value. The cell from 20 to 25 spans both rows.
    for (const double dy : {0.0, 5.0, 10.0})
        s.linie(x + 20, y + dy, x + 176.5, y + dy);
    for (const double dx : {101.0, 126.0, 151.0})
        s.linie(x + dx, y, x + dx, y + 5);
    for (const double dx : {50.0, 85.0, 95.0, 130.0})
        s.linie(x + dx, y + 5, x + dx, y + 10);
    for (const double dx : {20.0, 25.0, 176.5})
        s.linie(x + dx, y, x + dx, y + 10);
    // A short stroke of width 10 fills the upper corner cell; width 1 is restored for the texts.
    s.strichBreite(10);
    s.linie(x + 21.5, y + 3, x + 23.5, y + 3);
    s.strichBreite(1);

    BoxTitel(s, x + 27, y + 1, t.titel, t.titelZusatz);

    SetzeDruckPos(s, x + 103, y + 1);
    s.drucke(t.mittel, true);
    s.strichBreite(3);
    s.linie(x + 103, y + 1.5, x + 104.5, y + 1.5);
    s.strichBreite(1);
    // An empty spread leaves its cell blank, and the frame is drawn the same either way.
    if (!t.streuung.isEmpty()) {
        SetzeDruckPos(s, x + 128, y + 1);
        s.drucke(t.streuung, true);
    }
    SetzeDruckPos(s, x + 153, y + 1);
    s.drucke(t.spanne, true);

    Zellen(s, y + 6,
           {{x + 21, QStringLiteral(" t")}, {x + 26, t.toleranz}, {x + 51, t.tolProLaenge}, {x + 86, DicText(5001)},
            {x + 96, t.messwert}, {x + 131, t.lokal}});
}

void DruckParallelBox(DruckSeite& s, double y, double x, int symbol, const ParallelTexte& t)
{
    // L is the left edge, so the box spans the same width as DruckResultatBox (L + 156.5 = x +
    // 176.5). The rules at 66 and 67 give a double line before the angle cell.
    const double L = x + 20;
    DruckBoxAnfang(s);
    for (const double dy : {0.0, 5.0, 10.0})
        s.linie(L, y + dy, L + 156.5, y + dy);
    for (const double dx : {0.0, 5.0, 156.5})
        s.linie(L + dx, y, L + dx, y + 10);
    for (const double dx : {30.0, 40.0, 66.0, 67.0})
        s.linie(L + dx, y + 5, L + dx, y + 10);
    s.strichBreite(10);
    // symbol 2 draws two slanting parallel strokes, and symbol 3 draws a horizontal stroke meeting
    // a vertical one. Any other symbol leaves the corner cell empty.
    if (symbol == 2) {
        s.linie(L + 2.5, y + 2, L + 1.5, y + 4);
        s.linie(L + 4, y + 2, L + 3, y + 4);
    } else if (symbol == 3) {
        s.linie(L + 1.5, y + 3.7, L + 3.5, y + 3.7);
        s.linie(L + 2.5, y + 1.5, L + 2.5, y + 3.5);
    }
    s.strichBreite(1);

    BoxTitel(s, L + 7, y + 1, t.titel, t.titelZusatz);

    Zellen(s, y + 6,
           {{L + 1, QStringLiteral(" t")}, {L + 6, t.toleranz}, {L + 31, DicText(5001)}, {L + 41, t.messwert},
            {L + 68, t.winkel}});
}

void ResultatStatistik(ResultatTexte& t, double mittel, double sigma, double min, double max, int sfak,
                       const QString& muster)
{
    // Each value is tested against LeerWert. The spread prints sfak·sigma, so sfak 2 and sigma
    // 0.0015 with muster "0.000" give "±2s 0.003". The range tests only min and prints max - min.
    t.mittel = mittel != LeerWert ? QStringLiteral("x ") + DruckZahl(mittel, muster) : QStringLiteral("x  ?.?");
    const QString sLabel = QStringLiteral("±") + QString::number(sfak) + QStringLiteral("s ");
    t.streuung = sigma != LeerWert ? sLabel + DruckZahl(sfak * sigma, muster) : sLabel + QStringLiteral(" ?.?");
    t.spanne = min != LeerWert ? QStringLiteral("R ") + DruckZahl(max - min, muster) : QStringLiteral("R  ?.?");
}

QString ResultatToleranz(double gesamt, int toleranzBezug, int massArt)
{
    // The symmetric mode halves the total: 0.02 mm prints "±0.010". In imperial, 0.0254 mm is 1
    // mil and prints halved as "±0.50".
    const double t = inMil(gesamt, massArt);
    if (toleranzBezug == 1)
        return QStringLiteral("±") + DruckWertText(t / 2, tolMuster(massArt), QStringLiteral("?.?"));
    return DruckWertText(t, tolMuster(massArt), QStringLiteral("?.?"));
}

QString ResultatToleranz(const StatBlock_G& b, int massArt)
{
    return ResultatToleranz(b.Gesamt, b.ToleranzBezug, massArt);
}

QString ResultatTolProLaenge(double wertPro, double proEinheit, int massArt)
{
    // The per-length value is in mm or mil, and the reference length is in mm or inches: 0.01 per
    // 100 mm gives "0.010/100.0".
    return DruckWertText(inMil(wertPro, massArt), tolMuster(massArt), QStringLiteral("?.? ")) + '/'
        + DruckWertText(inZoll(proEinheit, massArt), QStringLiteral("0.0"), QStringLiteral(" ?"));
}

QString ResultatTolProLaenge(const StatBlock_G& b, int massArt)
{
    return ResultatTolProLaenge(b.WertPro, b.ProEinheit, massArt);
}

QString ResultatMesswert(double gesamt, int toleranzBezug, double min, double max, const QString& muster)
{
    // A total of 0 counts as no tolerance. For max 0.006 and min -0.004, mode 1 gives
    // "0.006,-0.004" and the other modes give the range "0.010".
    if (min == LeerWert || gesamt == 0.0)
        return QStringLiteral("?.?");
    if (toleranzBezug == 1)
        return DruckZahl(max, muster) + ',' + DruckZahl(min, muster);
    return DruckZahl(max - min, muster);
}

QString ResultatLokal(double lokalMax, double lokalLaenge, int lokalStartMP, bool aequidistant,
                      const QString& muster, int massArt)
{
    // Equidistance is checked first, so a result on unequal spacing still prints dashes. Only the
    // length is converted to inches; lokalMax prints as given with muster.
    if (!aequidistant)
        return QStringLiteral("-.--- / -.- z-");
    if (lokalStartMP == LeerWertInt)
        return QStringLiteral("?.?/? z?");
    return ' ' + DruckZahl(lokalMax, muster) + '/' + DruckZahl(inZoll(lokalLaenge, massArt), QStringLiteral("0.0"))
        + QStringLiteral(" z") + QString::number(lokalStartMP);
}

QString ResultatLokal(const StatBlock_G& b, bool aequidistant, const QString& muster, int massArt)
{
    return ResultatLokal(b.LokalMax, b.LokalLaenge, b.LokalStartMP, aequidistant, muster, massArt);
}

void g_DruckResultat(DruckSeite& s, const QString& titel, double y, double x, const AchsDaten_G& achse,
                     const MessKopf_G& kopf, int massArt)
{
    const StatBlock_G& b = achse.StatBlock_G;
    // The number pattern follows the header's decimals. Messart 0, 1 and 2 append their method
    // titles (1 also appends " 1101"), and any other Messart appends nothing.
    const QString m = ZahlFormat(kopf.NKStellen);
    ResultatTexte t;
    t.titel = DicLabelAbstand(titel, 2);
    switch (kopf.Messart) {
    case 0: t.titel += DicText(3058); break;
    case 1: t.titel += DicText(3059) + QStringLiteral(" 1101"); break;
    case 2: t.titel += DicText(3060); break;
    default: break;
    }
    ResultatStatistik(t, b.Mittel, b.Sigma, b.Min, b.Max, kopf.SFak, m);
    t.toleranz = ResultatToleranz(b, massArt);
    t.tolProLaenge = ResultatTolProLaenge(b, massArt);
    t.messwert = ResultatMesswert(b.Gesamt, b.ToleranzBezug, b.Min, b.Max, m);
    // Any nonzero result of gs_IstAequidistant counts as equidistant.
    t.lokal = ResultatLokal(b, gs_IstAequidistant(kopf) != 0, m, massArt);
    DruckResultatBox(s, y, x, t);
}

} // namespace lunqar
