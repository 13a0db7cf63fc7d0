#include "printing/druck_resultat.h"

#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "printing/seitenrahmen.h"
#include "statistics/mp_positionen.h"

namespace lunqar {

namespace {

QString tolMuster(int massArt)
{
    return massArt == 0 ? QStringLiteral("0.000") : QStringLiteral("0.00");
}

double inMil(double mm, int massArt)
{
    return massArt == 0 ? mm : mm / 0.0254;
}

double inZoll(double mm, int massArt)
{
    return massArt == 0 ? mm : mm / 25.4;
}

} // namespace

void DruckResultatBox(DruckSeite& s, double y, double x, const ResultatTexte& t)
{
    s.seitenSkala();
    s.setzeSchriftGroesse(9);
    s.setzeFett(false);
    s.farbe(0xff000000);
    s.strichArt(StrichArt::Voll);
    s.strichBreite(3);
    for (const double dy : {0.0, 5.0, 10.0})
        s.linie(x + 20, y + dy, x + 176.5, y + dy);
    for (const double dx : {101.0, 126.0, 151.0})
        s.linie(x + dx, y, x + dx, y + 5);
    for (const double dx : {50.0, 85.0, 95.0, 130.0})
        s.linie(x + dx, y + 5, x + dx, y + 10);
    for (const double dx : {20.0, 25.0, 176.5})
        s.linie(x + dx, y, x + dx, y + 10);
    s.strichBreite(10);
    s.linie(x + 21.5, y + 3, x + 23.5, y + 3);
    s.strichBreite(1);

    s.setzeFett(true);
    SetzeDruckPos(s, x + 27, y + 1);
    s.drucke(t.titel, true);
    s.setzeFett(false);

    SetzeDruckPos(s, x + 103, y + 1);
    s.drucke(t.mittel, true);
    s.strichBreite(3);
    s.linie(x + 103, y + 1.5, x + 104.5, y + 1.5);
    s.strichBreite(1);
    if (!t.streuung.isEmpty()) {
        SetzeDruckPos(s, x + 128, y + 1);
        s.drucke(t.streuung, true);
    }
    SetzeDruckPos(s, x + 153, y + 1);
    s.drucke(t.spanne, true);

    SetzeDruckPos(s, x + 21, y + 6);
    s.drucke(QStringLiteral(" t"), true);
    SetzeDruckPos(s, x + 26, y + 6);
    s.drucke(t.toleranz, true);
    SetzeDruckPos(s, x + 51, y + 6);
    s.drucke(t.tolProLaenge, true);
    SetzeDruckPos(s, x + 86, y + 6);
    s.drucke(DicText(5001), true);
    SetzeDruckPos(s, x + 96, y + 6);
    s.drucke(t.messwert, true);
    SetzeDruckPos(s, x + 131, y + 6);
    s.drucke(t.lokal, true);
}

QString ResultatToleranz(const StatBlock_G& b, int massArt)
{
    const double t = inMil(b.Gesamt, massArt);
    if (b.ToleranzBezug == 1)
        return QStringLiteral("±") + DruckWertText(t / 2, tolMuster(massArt), QStringLiteral("?.?"));
    return DruckWertText(t, tolMuster(massArt), QStringLiteral("?.?"));
}

QString ResultatTolProLaenge(const StatBlock_G& b, int massArt)
{
    return DruckWertText(inMil(b.WertPro, massArt), tolMuster(massArt), QStringLiteral("?.? ")) + '/'
        + DruckWertText(inZoll(b.ProEinheit, massArt), QStringLiteral("0.0"), QStringLiteral(" ?"));
}

QString ResultatLokal(const StatBlock_G& b, bool aequidistant, const QString& muster, int massArt)
{
    if (!aequidistant)
        return QStringLiteral("-.--- / -.- z-");
    if (b.LokalStartMP == LeerWertInt)
        return QStringLiteral("?.?/? z?");
    return ' ' + DruckZahl(b.LokalMax, muster) + '/' + DruckZahl(inZoll(b.LokalLaenge, massArt), QStringLiteral("0.0"))
        + QStringLiteral(" z") + QString::number(b.LokalStartMP);
}

void g_DruckResultat(DruckSeite& s, const QString& titel, double y, double x, const AchsDaten_G& achse,
                     const MessKopf_G& kopf, int massArt)
{
    const StatBlock_G& b = achse.StatBlock_G;
    const QString m = ZahlFormat(kopf.NKStellen);
    ResultatTexte t;
    t.titel = titel + QStringLiteral("  ");
    switch (kopf.Messart) {
    case 0: t.titel += DicText(3058); break;
    case 1: t.titel += DicText(3059) + QStringLiteral(" 1101"); break;
    case 2: t.titel += DicText(3060); break;
    default: break;
    }
    t.mittel = b.Mittel != LeerWert ? QStringLiteral("x ") + DruckZahl(b.Mittel, m) : QStringLiteral("x  ?.?");
    const QString sLabel = QStringLiteral("±") + QString::number(kopf.SFak) + QStringLiteral("s ");
    t.streuung = b.Sigma != LeerWert ? sLabel + DruckZahl(kopf.SFak * b.Sigma, m)
                                     : QStringLiteral("±") + QString::number(kopf.SFak) + QStringLiteral("s  ?.?");
    t.spanne = b.Min != LeerWert ? QStringLiteral("R ") + DruckZahl(b.Max - b.Min, m) : QStringLiteral("R  ?.?");
    t.toleranz = ResultatToleranz(b, massArt);
    t.tolProLaenge = ResultatTolProLaenge(b, massArt);
    if (b.Min == LeerWert || b.Gesamt == 0.0)
        t.messwert = QStringLiteral("?.?");
    else if (b.ToleranzBezug == 1)
        t.messwert = DruckZahl(b.Max, m) + ',' + DruckZahl(b.Min, m);
    else
        t.messwert = DruckZahl(b.Max - b.Min, m);
    t.lokal = ResultatLokal(b, gs_IstAequidistant(kopf) != 0, m, massArt);
    DruckResultatBox(s, y, x, t);
}

} // namespace lunqar
