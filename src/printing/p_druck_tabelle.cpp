// The result box and the table pages of a parallelism or squareness line.
#include "printing/p_protokoll.h"

#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/messwerte.h"
#include "parallelism/p_auswertung.h"
#include "printing/druck_resultat.h"
#include "printing/druck_tabelle.h"
#include "printing/seitenrahmen.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

// A switch counts as on only when it holds -1.
bool an(Integer schalter)
{
    return schalter == -1;
}

// The kind of evaluation as the titles name it; empty for an unknown one.
QString auswertungsTitel(int auswertung)
{
    // Kind 1 carries the suffix " 1101". An unknown kind returns an empty string, which suppresses
    // the whole table title.
    switch (auswertung) {
    case 0: return DicText(3058);
    case 1: return DicText(3059) + QStringLiteral(" 1101");
    case 2: return DicText(3060);
    default: return QString();
    }
}

// Pages 1 to 3 hold MPs 1-27, 28-64 and 65-100; every further page 37 MPs
// laid out as page 2, so that a line of up to 251 MPs is printed whole.
TabellenSeite seitenPlan(int seite)
{
    // Page 1 starts lower (95, 97 against 30, 32) so that it clears the info block at 25 and the
    // result boxes at 64 and 79. Example: page 4 covers MPs 101–137 and page 5 covers 138–174.
    switch (seite) {
    case 1: return {1, 27, 95, 97};
    case 2: return {28, 64, 30, 32};
    case 3: return {65, 100, 30, 32};
    default: {
        const int erster = 101 + (seite - 4) * 37;
        return {erster, erster + 36, 30, 32};
    }
    }
}

QString buchstabe()
{
    return IndexBuchstabe(pPrintSnapshot().kopf.LinienKopf_P.LinienNr);
}

void TabellenKopf(DruckSeite& s, double y)
{
    const PPrintSnapshot& p = pPrintSnapshot();
    const DruckSchalter_P& d = p.kopf.DruckSchalter_P;
    // The second flag is X on regardless of Y. With both switches on, the first flag decides.
    const std::vector<TabellenSpalte> spalten =
        WertSpalten(an(d.XTabelle) && an(d.YTabelle), an(d.XTabelle), 125, 165, p.massArt);
    const QString art = auswertungsTitel(p.kopf.Auswertung);
    const QString titel = art.isEmpty() ? QString() : DicFormat(8102, {buchstabe(), art});
    DruckTabellenKopf(s, y, titel, {55, QStringLiteral("ML    MP")}, spalten, p.massArt, 175);
    DruckLegende(s, LegendeToleranz());
}

void TabellenZeile(DruckSeite& s, const TabellenSeite& seite, int mp)
{
    const PPrintSnapshot& p = pPrintSnapshot();
    const DruckSchalter_P& d = p.kopf.DruckSchalter_P;
    s.setzeSchriftGroesse(9);
    s.setzeFett(false);
    const double y = TabellenZeileY(seite, mp);
    SetzeDruckPos(s, 55, y);
    s.drucke(buchstabe(), true);
    DruckZelle(s, 60, y, mp, 4, QStringLiteral("0"), QString());
    // MPBlock.Z is in mm and is divided by 25.4 for inches: 254 mm prints as 10.0.
    const double f = p.massArt == 0 ? 1.0 : 25.4;
    DruckZelle(s, 85, y, p.kopf.MPBlock.Z[static_cast<std::size_t>(mp)] / f, 6, QStringLiteral("0.0"), QString());
    s.strichBreite(1);
    s.strichArt(StrichArt::Voll);
    const QString muster = QLatin1Char(' ') + ZahlFormat(p.kopf.NKStellen);
    const double wx = p.abwX[static_cast<std::size_t>(mp)];
    const double wy = p.abwY[static_cast<std::size_t>(mp)];
    // Each value's mark comes from its own axis's tolerance, so X and Y are marked independently.
    DruckWertZellen(s, y, an(d.XTabelle) && an(d.YTabelle), an(d.XTabelle), 125, 165, wx, p_ToleranzMarke(wx, p.x),
                    wy, p_ToleranzMarke(wy, p.y), muster);
    s.linie(20, y + 5, 175, y + 5);
}

} // namespace

void p_DruckResultat(DruckSeite& s, const QString& titel, double y, double x, const AchsDaten_P& achse,
                     const QString& achsBuchstabe)
{
    const PPrintSnapshot& p = pPrintSnapshot();
    const MessKopf_P& k = p.kopf;
    const StatBlock_P& b = achse.StatBlock_P;
    const TolWerte_P& t = b.TolWerte_P;
    const QString m = ZahlFormat(k.NKStellen);
    const QString name = k.LinienKopf_P.LinienName.voll().trimmed();
    // The line name, trimmed and cut to 20 characters, follows the title after " / ". An empty
    // name adds nothing.
    const QString zusatz = name.isEmpty() ? QString() : QStringLiteral(" / ") + name.left(20);
    // A line with its own statistics gets the full box (statistics, tolerance, tolerance per
    // length, measured value, local value). A line held against the reference gets the parallelism
    // box with its angle instead.
    if (p_EigeneStatistik(k)) {
        ResultatTexte r;
        r.titel = DicLabelAbstand(titel, 2) + auswertungsTitel(k.Auswertung);
        r.titelZusatz = zusatz;
        ResultatStatistik(r, b.Mittel, b.Sigma, b.Min, b.Max, k.SFak, m);
        r.toleranz = ResultatToleranz(t.Gesamt, b.ToleranzBezug, p.massArt);
        r.tolProLaenge = ResultatTolProLaenge(t.WertPro, t.ProEinheit, p.massArt);
        r.messwert = ResultatMesswert(t.Gesamt, b.ToleranzBezug, b.Min, b.Max, m);
        r.lokal = ResultatLokal(b.LokalMax, b.LokalLaenge, b.LokalStartMP, p_IstAequidistant(k), m, p.massArt);
        DruckResultatBox(s, y, x, r);
        return;
    }
    ParallelTexte r;
    r.titel = DicLabelAbstand(titel, 2) + DicText(3059) + QStringLiteral(" 1101");
    r.titelZusatz = zusatz;
    // The parallelism tolerance is one-sided: never printed as "±".
    r.toleranz = ResultatToleranz(t.ParallelGesamt, 0, p.massArt);
    // The measured parallelism is the span including zero. Min -0.002 and Max 0.005 give 0.007;
    // Min 0.001 and Max 0.004 give 0.004. With no Max or a zero tolerance it prints "?.?".
    if (b.Max == LeerWert || t.ParallelGesamt == 0.0)
        r.messwert = QStringLiteral("?.?");
    else
        r.messwert = DruckZahl(std::max(b.Max, 0.0) - std::min(b.Min, 0.0), m);
    const double grad = p_DruckWinkelGrad(k, achse, achsBuchstabe, p.aktMessArt);
    // A missing or non-finite angle prints as "c  ?.?°".
    r.winkel = grad == LeerWert ? QStringLiteral("c  ?.?°") : QStringLiteral("c ") + GradMinSekText(grad, k.NKStellen);
    DruckParallelBox(s, y, x, p.aktMessArt, r);
}

// The marks compare against Min and Max already in the statistics block, so that block must be
// filled before the rows print. Example: reference 1 with t 0.01 marks 0.006 with " *1", because
// 0.006 > 0.005. A zero tolerance never marks.
QString p_ToleranzMarke(double wert, const AchsDaten_P& achse)
{
    const PPrintSnapshot& p = pPrintSnapshot();
    const StatBlock_P& b = achse.StatBlock_P;
    if (p_EigeneStatistik(p.kopf)) {
        if (b.TolWerte_P.Gesamt == 0.0)
            return QString();
        const double t = p_Anzeige(b.TolWerte_P.Gesamt, p.massArt);
        switch (b.ToleranzBezug) {
        case 0: return wert > b.Min + t ? QStringLiteral(" *0") : QString();
        case 1: return std::fabs(wert) > t / 2 ? QStringLiteral(" *1") : QString();
        case 2: return wert < b.Max - t ? QStringLiteral(" *2") : QString();
        default: return QString();
        }
    }
    if (b.TolWerte_P.ParallelGesamt == 0.0)
        return QString();
    const double t = p_Anzeige(b.TolWerte_P.ParallelGesamt, p.massArt);
    if (b.ToleranzBezug == 2)
        return wert < b.Max - t ? QStringLiteral(" *2") : QString();
    return wert > b.Min + t ? QStringLiteral(" *0") : QString();
}

int p_TabellenZeilen()
{
    // Up to the last MP either axis holds a reading of, as in the text export.
    const PPrintSnapshot& p = pPrintSnapshot();
    return std::max(SerienAnzahl(p.abwX[0]), SerienAnzahl(p.abwY[0]));
}

// Up to 100 MPs always count as 3 pages, and pages with nothing to show are skipped when printed.
// 101 MPs give 3 + 37/37 = 4 pages, 137 give 4, and 138 give 5.
int p_TabellenSeiten(int n)
{
    if (n <= 100)
        return 3;
    return 3 + (n - 100 + 36) / 37;
}

void p_DruckTabellenSeite(DruckSeite& s, int seite)
{
    // Page numbers outside the plan for MaxMPs print nothing.
    if (seite < 1 || seite > p_TabellenSeiten(MaxMPs))
        return;
    PPrintSnapshot& p = pPrintSnapshot();
    TabellenSeite plan = seitenPlan(seite);
    const int n = p_TabellenZeilen();
    // A page whose first MP lies beyond the last reading prints nothing, not even its header.
    if (n < plan.erster)
        return;
    plan.letzter = std::min(plan.letzter, n);
    DruckSeitenKopf(s, p.ersteSeite, p.kopf.FirmaPfad.FirmaName.voll());
    const DruckSchalter_P& d = p.kopf.DruckSchalter_P;
    // Only page 1 carries the info block and the result boxes of the axes whose table is switched
    // on.
    if (seite == 1) {
        p_DruckDateiInfo(s, 25);
        if (an(d.XTabelle))
            p_DruckResultat(s, DicFormat(8100, {QStringLiteral("X") + buchstabe()}), 64, 0, p.x, QStringLiteral("X"));
        if (an(d.YTabelle))
            p_DruckResultat(s, DicFormat(8100, {QStringLiteral("Y") + buchstabe()}), 79, 0, p.y, QStringLiteral("Y"));
    }
    TabellenKopf(s, plan.kopfY);
    for (int mp = plan.erster; mp <= plan.letzter; ++mp)
        TabellenZeile(s, plan, mp);
    DruckSeitenFuss(s);
}

} // namespace lunqar
