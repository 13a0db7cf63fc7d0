#include "printing/p_protokoll.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/messwerte.h"
#include "core/statistik.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_richtung.h"
#include "printing/seitenrahmen.h"

#include <cmath>

namespace lunqar {

namespace {

bool an(Integer schalter)
{
    return schalter == -1;
}

// True when the series holds no reading (core/messwerte.h).
bool keineMesswerte(const MessKopf_P& kopf, const MPFeld& werte)
{
    const int n = kopf.MPBlock.AnzMPs;
    for (int i = 1; i <= MesswertAnzahl(werte, n); ++i) {
        if (Messwert(werte, n, i) != LeerWert)
            return false;
    }
    return true;
}

// The kind row: the base line and lines evaluated by themselves are
// straightness, the others the window's kind.
QString artZeile(const MessKopf_P& k, int aktMessArt)
{
    if (p_EigeneStatistik(k))
        return DicText(8680);
    return aktMessArt == MessArt::Rechtwinkligkeit ? DicText(8682) : DicText(8681);
}

QString achsTitel(const QString& achse)
{
    const PPrintSnapshot& p = pPrintSnapshot();
    return DicFormat(8100, {achse + IndexBuchstabe(p.kopf.LinienKopf_P.LinienNr)});
}

void DruckDiagrammSeite(DruckSeite& s)
{
    PPrintSnapshot& p = pPrintSnapshot();
    const DruckSchalter_P& d = p.kopf.DruckSchalter_P;
    if (!an(d.XDiagramm) && !an(d.YDiagramm))
        return;
    DruckSeitenKopf(s, p.ersteSeite, p.kopf.FirmaPfad.FirmaName.voll());
    p_DruckDateiInfo(s, 25);
    double platz = 150;
    if (an(d.XDiagramm)) {
        p_DruckResultat(s, achsTitel(QStringLiteral("X")), 68.8, 12.4, p.x, QStringLiteral("X"));
        p_DruckDiagramm(s, 78, p.kopf, p.x, QStringLiteral("X"));
        platz = 252;
    }
    if (an(d.YDiagramm)) {
        p_DruckResultat(s, achsTitel(QStringLiteral("Y")), platz + 10 - 91.2, 12.4, p.y, QStringLiteral("Y"));
        p_DruckDiagramm(s, platz + 10 - 82, p.kopf, p.y, QStringLiteral("Y"));
    }
    DruckSeitenFuss(s);
}

void DruckSeiten(DruckSeite& s)
{
    DruckDiagrammSeite(s);
    const PPrintSnapshot& p = pPrintSnapshot();
    const DruckSchalter_P& d = p.kopf.DruckSchalter_P;
    if (an(d.XTabelle) || an(d.YTabelle)) {
        const int seiten = p_TabellenSeiten(p_TabellenZeilen());
        for (int seite = 1; seite <= seiten; ++seite)
            p_DruckTabellenSeite(s, seite);
    }
}

// Statistics and pages of the line in the snapshot.
void DruckMesslinie(DruckSeite& s)
{
    PPrintSnapshot& p = pPrintSnapshot();
    p_AchsenStatistik(p.kopf, p.x, p.abwX, QStringLiteral("X"));
    p_AchsenStatistik(p.kopf, p.y, p.abwY, QStringLiteral("Y"));
    DruckSeiten(s);
}

void Kopieren(const ParArbeit& a)
{
    PPrintSnapshot& p = pPrintSnapshot();
    p.kopf = *a.kopf;
    p.x = *a.x;
    p.y = *a.y;
}

} // namespace

PPrintSnapshot& pPrintSnapshot()
{
    static PPrintSnapshot p;
    return p;
}

bool p_EigeneStatistik(const MessKopf_P& kopf)
{
    return kopf.AnzeigeSchalter_P.GerOderPar == -1 || kopf.LinienKopf_P.LinienNr == 1;
}

void p_AchsenStatistik(const MessKopf_P& kopf, AchsDaten_P& achse, MPFeld& abw, const QString& buchstabe)
{
    const PPrintSnapshot& p = pPrintSnapshot();
    // The end-point line of the line's first and last MP.
    for (int i = 0; i <= MaxMPs; ++i)
        achse.Linie[static_cast<std::size_t>(i)] = i == 0 ? achse.Werte[0] : p_RefWert(kopf, i, achse);
    double steigung = 0, abschnitt = 0;
    Integer gueltig = 0;
    p_AbweichungBerechnen(kopf, achse, abw, steigung, abschnitt, gueltig, buchstabe, p.aktMessArt, p.massArt);
    StatBlock_P& b = achse.StatBlock_P;
    const Reihe r(abw);
    bool ok = false;
    b.Mittel = Mittelwert(r, ok);
    b.Sigma = Sigma(r, ok);
    // An angle needs both fits, the line's own and the reference line's, as
    // in the window.
    b.Winkel = gueltig == -1 && achse.Regression_P.Gueltig == -1
        ? std::atan(steigung) - std::atan(achse.Regression_P.Steigung)
        : LeerWert;
    MinMax(r, b.Min, b.Max, ok);
    Integer fertig = 0;
    p_TeilstreckeAuswerten(abw, kopf.MPBlock.MPAbstand, b, fertig);
}

double p_DruckWinkelGrad(const MessKopf_P& kopf, const AchsDaten_P& achse, const QString& buchstabe,
                         int aktMessArt)
{
    const double w = achse.StatBlock_P.Winkel;
    if (w == LeerWert || !std::isfinite(w))
        return LeerWert;
    const RelativRichtung r = p_RelativRichtung(aktMessArt, kopf.LinienKopf_P.LinienNr, buchstabe,
                                                kopf.WinkelDaten_P, achse.Regression_P.Steigung);
    return r.f * 180.0 / P_PI * w + r.sollWinkel;
}

double p_WinkelLinienEnde(const MessKopf_P& kopf, const AchsDaten_P& achse, const QString& buchstabe,
                          double eigeneSteigung, int aktMessArt, int massArt)
{
    const RelativRichtung r = p_RelativRichtung(aktMessArt, kopf.LinienKopf_P.LinienNr, buchstabe,
                                                kopf.WinkelDaten_P, achse.Regression_P.Steigung);
    const double e = (r.f * (eigeneSteigung - achse.Regression_P.Steigung) + r.winkelLinie) * kopf.MPBlock.Distanz;
    return p_Anzeige(e, massArt);
}

void p_DruckDateiInfo(DruckSeite& s, double y0)
{
    const PPrintSnapshot& p = pPrintSnapshot();
    const MessKopf_P& k = p.kopf;
    DruckInfoTitel(s, y0);
    DruckInfoZeile(s, y0 + 4, DicLabel(3044), k.MessTexte.Bezeichnung.voll());
    DruckInfoZeile(s, y0 + 8, DicLabel(3048), artZeile(k, p.aktMessArt));
    DruckInfoZeile(s, y0 + 12, DicLabel(3050), p.dateiTitel);
    DruckInfoZeile(s, y0 + 16, DicLabel(3008), k.MessTexte.Bediener.voll());
    DruckInfoZeile(s, y0 + 20, DicText(8105), DruckDatum(k.DateiStand.Datum.voll(), QString()),
                   DicText(8106), DruckDatum(ZeitStempel(), QString()));
    const QString laenge = p.massArt == 0
        ? DruckZahl(k.MPBlock.Distanz, QStringLiteral("0.0")) + QStringLiteral(" mm")
        : DruckZahl(k.MPBlock.Distanz / 25.4, QStringLiteral("0.0")) + QStringLiteral(" in");
    DruckInfoZeile(s, y0 + 24, DicLabel(3010), QString::number(k.MPBlock.AnzMPs), DicLabel(3000), laenge);
    DruckInfoZeile(s, y0 + 28, DicText(8107), BefestigungText(k.KameraPort.Montage),
                   DicLabel(3013), FilterText(k.KameraPort.Filter.text()));
    // The prism error the measurement was evaluated with (degrees in the
    // header), in arc seconds. Its value ends at the end of the header rule
    // instead of starting at 180 in line with the others: the label needs
    // more than 30 mm in most languages, and a value starting further right
    // ran past the rule and the frame.
    // A label longer than the room before the value prints a little smaller.
    const QString penta = DruckZahl(k.WinkelDaten_P.PentaFehler * 3600.0, QStringLiteral("0.0")) + QStringLiteral(" ''");
    const double wertX = PentaFehlerWertRechts - s.textBreite(penta);
    const QString label = DicLabel(3093);
    const double punkte = s.schriftGroesse();
    while (s.textBreite(label) > wertX - 150 - 1.0 && s.schriftGroesse() > 6)
        s.setzeSchriftGroesse(s.schriftGroesse() - 0.5);
    SetzeDruckPos(s, 150, y0 + 28);
    s.drucke(label, true);
    s.setzeSchriftGroesse(punkte);
    SetzeDruckPos(s, wertX, y0 + 28);
    s.drucke(penta, true);
    DruckInfoZeile(s, y0 + 32, DicLabel(3009), k.MessTexte.Kommentar.voll());
    SetzeDruckPos(s, 45, y0 + 36);
}

bool p_ProtokollDrucken(DruckGeraet& geraet, ParArbeit& a, const QString& dateiTitel)
{
    return DruckLauf(geraet, [&](DruckSeite& s) {
        PPrintSnapshot& p = pPrintSnapshot();
        Kopieren(a);
        p.aktMessArt = a.aktMessArt;
        p.massArt = a.massArt;
        p.dateiTitel = dateiTitel;
        // The current line into the store first; a failure has shown its own
        // box and the line is printed from memory all the same. Without a
        // store the current line is all there is.
        p_PutML(a);
        p.ersteSeite = -1;
        if (p.kopf.DruckSchalter_P.Messlinien == 0 || a.speicherPfad.isEmpty()) {
            DruckMesslinie(s);
            return;
        }
        const int n = p_LastMLNr(a);
        const int start = a.kopf->LinienKopf_P.LinienNr;
        try {
            for (int i = 1; i <= n; ++i) {
                if (!p_SetML(a, i)) {
                    meldungen().beep();
                    break;
                }
                Kopieren(a);
                // A line measured in one axis only is printed as well.
                if (!keineMesswerte(p.kopf, p.x.Werte) || !keineMesswerte(p.kopf, p.y.Werte))
                    DruckMesslinie(s);
            }
        } catch (...) {
            // A failed job still leaves the starting line current.
            if (n >= 1)
                p_SetML(a, start);
            throw;
        }
        if (n >= 1)
            p_SetML(a, start);
    });
}

} // namespace lunqar
