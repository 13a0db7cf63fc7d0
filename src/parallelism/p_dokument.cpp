#include "parallelism/p_dokument.h"

#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/profile.h"
#include "core/utilities.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

const QString Info = QStringLiteral("LunqarInfo");

int gerundet(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

QString text(const QString& sektion, const char* key, const char* vorgabe)
{
    return GetProfile(sektion, QString::fromLatin1(key), QString::fromLatin1(vorgabe));
}

double zahl(const QString& sektion, const char* key, const char* vorgabe)
{
    const double v = StrToDbl(text(sektion, key, vorgabe));
    return std::isfinite(v) ? v : 0.0;
}

Integer ganz(const QString& sektion, const char* key, const char* vorgabe)
{
    return Integer(gerundet(StrToDbl(text(sektion, key, vorgabe))));
}

Integer wahr(const QString& sektion, const char* key, const char* vorgabe)
{
    return IstWahr(text(sektion, key, vorgabe)) ? -1 : 0;
}

void tolSatz(TolWerte_P& t, const QString& s, const char* gesamt, const char* wertPro, const char* proEinheit)
{
    t.Gesamt = zahl(s, gesamt, "");
    t.WertPro = zahl(s, wertPro, "");
    t.ProEinheit = zahl(s, proEinheit, "");
}

} // namespace

QString p_Sektion(const QString& basis, int aktMessArt)
{
    return basis + ArtSuffix(aktMessArt);
}

int p_MPAnzahlAusText(const QString& text)
{
    return std::clamp(gerundet(StrToDbl(text)), 2, MaxMPs);
}

double p_LaengeAusText(const QString& text, double vorgabe)
{
    const double v = StrToDbl(text);
    return std::isfinite(v) && v > 0.0 ? v : vorgabe;
}

QString p_EbeneAusText(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("X");
}

QString p_RichtungAusText(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("CW") ? QStringLiteral("CW") : QStringLiteral("CCW");
}

bool p_WinkelDatenGueltig(const WinkelDaten_P& w)
{
    const QString ebene = w.MessEbene.text();
    const QString richtung = w.WinkelRichtung.text().trimmed();
    return (ebene == QLatin1String("X") || ebene == QLatin1String("Y"))
           && (richtung == QLatin1String("CW") || richtung == QLatin1String("CCW")) && std::isfinite(w.PentaFehler)
           && std::abs(w.PentaFehler) < 1.0;
}

void p_NeuesDokument(ParArbeit& a)
{
    p_SpeicherLoeschen(a);
    const int art = a.aktMessArt;
    const QString mess = p_Sektion(QStringLiteral("MessInfo"), art);
    const QString druck = p_Sektion(QStringLiteral("DruckInfo"), art);
    const QString basis = p_Sektion(QStringLiteral("Bezugslinie"), art);
    const QString linie = p_Sektion(QStringLiteral("Messlinie"), art);
    const QString tolPar = p_Sektion(QStringLiteral("ToleranzParallel"), art);
    const QString tolBasis = p_Sektion(QStringLiteral("ToleranzBezugslinie"), art);
    const QString tolML = p_Sektion(QStringLiteral("ToleranzMesslinie"), art);
    const QString tol = p_Sektion(QStringLiteral("Toleranz"), art);

    DateiSatz_P& d = *a.datei;
    MessKopf_P& k = d.MessKopf_P;
    k.FirmaPfad.FirmaName = text(Info, "FirmaName", "");
    k.MessTexte.Bezeichnung = text(mess, "Bezeichnung", "?");
    k.FirmaPfad.Pfad = MessDateiOrdner(text(Info, "PfadMessFile", "")) + ArtMaske(art);
    k.MessTexte.Bediener = text(mess, "Bediener", "?");
    k.MessTexte.Kommentar = text(mess, "Kommentar", "?");
    k.FirmaPfad.AsciiDatei = wahr(Info, "AsciiDatei", "0");
    k.DateiStand.Datum = QStringLiteral("--.--- ---- / --:--:--");
    k.DateiStand.DateiStatus = 0;
    k.DruckSchalter_P.XDiagramm = wahr(druck, "CheckXDiagramm", "0");
    k.DruckSchalter_P.YDiagramm = wahr(druck, "CheckYDiagramm", "0");
    k.DruckSchalter_P.XTabelle = wahr(druck, "CheckXTabelle", "0");
    k.DruckSchalter_P.YTabelle = wahr(druck, "CheckYTabelle", "0");
    d.MPBasis = MPBlock{};
    d.MPBasis.AnzMPs = Integer(p_MPAnzahlAusText(text(basis, "AnzMPs", "6")));
    d.MPBasis.Distanz = p_LaengeAusText(text(basis, "Distanz", "2500.0"), 2500.0);
    d.MPBasis.ZOffset = LeerWert;
    d.MPMess = MPBlock{};
    d.MPMess.AnzMPs = Integer(p_MPAnzahlAusText(text(linie, "AnzMPs", "5")));
    d.MPMess.Distanz = p_LaengeAusText(text(linie, "Distanz", "2000.0"), 2000.0);
    d.MPMess.ZOffset = LeerWert;
    k.SFak = Integer(std::max(1, int(ganz(mess, "SFak", "1"))));
    d.X.TolBasis = TolWerte_P{};
    d.Y.TolBasis = TolWerte_P{};
    d.X.TolML = TolWerte_P{};
    d.Y.TolML = TolWerte_P{};
    d.X.TolBasis.ParallelGesamt = d.X.TolML.ParallelGesamt = zahl(tolPar, "XGesamt", "");
    d.Y.TolBasis.ParallelGesamt = d.Y.TolML.ParallelGesamt = zahl(tolPar, "YGesamt", "");
    tolSatz(d.X.TolBasis, tolBasis, "XGesamt", "XWertPro", "XProEinheit");
    tolSatz(d.Y.TolBasis, tolBasis, "YGesamt", "YWertPro", "YProEinheit");
    tolSatz(d.X.TolML, tolML, "XGesamt", "XWertPro", "XProEinheit");
    tolSatz(d.Y.TolML, tolML, "YGesamt", "YWertPro", "YProEinheit");
    const Integer bezug = ganz(tol, "ToleranzBezug", "1");
    d.X.StatBlock_P.ToleranzBezug = bezug;
    d.Y.StatBlock_P.ToleranzBezug = bezug;
    QString filter = text(mess, "Filter", "2").left(1);
    if (filter.isEmpty())
        filter = QStringLiteral("2");
    k.KameraPort.Filter = filter;
    k.KameraPort.Filter1 = filter;
    k.KameraPort.FilterN = filter;
    const Integer montage = Integer(std::clamp(int(ganz(mess, "Montage", "0")), 0, 3));
    k.KameraPort.Montage = montage;
    k.KameraPort.Montage1 = montage;
    k.KameraPort.MontageN = montage;
    k.NKStellen = Integer(std::clamp(int(ganz(Info, "NKStellen", "2")), 0, 6));
    k.AdaptParameter.AutoAdapt = wahr(mess, "AutoAdapt", "0");
    k.AdaptParameter.Beta5 = wahr(mess, "Beta5", "-1");
    k.AdaptParameter.Beta1 = wahr(mess, "Beta1", "0");
    k.AdaptParameter.MessZeitMax = ganz(mess, "MessZeitMax", "10");
    k.AdaptParameter.MessZeitMin = ganz(mess, "MessZeitMin", "5");
    k.AdaptParameter.X_Genauigkeit = zahl(mess, "X_Genauigkeit", "0.01");
    k.AdaptParameter.Y_Genauigkeit = zahl(mess, "Y_Genauigkeit", "0.01");

    // Fixed values of a new document.
    k.AnzeigeSchalter_P = AnzeigeSchalter_P{};
    k.AnzeigeSchalter_P.Gitter = -1;
    k.AnzeigeSchalter_P.GerOderPar = -1;
    d.X.Bereich = Bereich{};
    d.Y.Bereich = Bereich{};
    k.Auswertung = 1;
    d.X.Regression_P.Gueltig = 0;
    d.Y.Regression_P.Gueltig = 0;
    k.DateiStand.Geaendert = 0;

    *a.kopf = k;
    a.kopf->MPBlock = d.MPBasis;
    LinienKopf_P& l = a.kopf->LinienKopf_P;
    l.Gueltig = 1;
    l.LinienNr = 1;
    l.LinienName = DicText(3086);
    l.ErsterMP = 1;
    l.LetzterMP = a.kopf->MPBlock.AnzMPs;
    for (AchsDaten_P* achse : {a.x, a.y}) {
        const AchsDatei_P& quelle = achse == a.x ? d.X : d.Y;
        achse->Bereich = quelle.Bereich;
        achse->StatBlock_P.TolWerte_P = quelle.TolBasis;
        achse->StatBlock_P.ToleranzBezug = quelle.StatBlock_P.ToleranzBezug;
        achse->Regression_P = quelle.Regression_P;
    }
    p_ResetML(a);
}

void p_DateiUebernehmen(ParArbeit& a)
{
    *a.kopf = a.datei->MessKopf_P;
    a.kopf->DateiStand.DateiStatus = 1;
    a.kopf->DateiStand.Geaendert = 0;
    int nr = a.kopf->LinienKopf_P.LinienNr;
    if (nr < 1 || nr > MaxLinien)
        nr = 1;
    p_GetML(a, nr);
    p_ResetZoom(a);
}

void p_GeraeteUebernehmen(ParArbeit& a, bool winkelBehalten)
{
    MessKopf_P& k = *a.kopf;
    k.KameraPort.KameraID = text(Info, "KameraID", "0");
    k.KameraPort.PortNr = Integer(gerundet(Val(text(Info, "PortNr", "1"))));
    k.KameraPort.BaudRate = BaudText(gerundet(Val(text(Info, "BaudRate", "2"))));
    WinkelDaten_P& w = k.WinkelDaten_P;
    w.Sollwinkel = ArtSollWinkel(a.aktMessArt);
    if (winkelBehalten && p_WinkelDatenGueltig(w)) {
        w.WinkelRichtung = w.WinkelRichtung.text().trimmed();
        return;
    }
    double penta = StrToDbl(text(Info, "PentaFehler", "0.00"));
    if (!std::isfinite(penta) || std::abs(penta) >= 3600.0)
        penta = 0.0;
    w.PentaFehler = penta / 3600.0;
    w.MessEbene = p_EbeneAusText(text(Info, "MessEbene", "X"));
    w.WinkelRichtung = p_RichtungAusText(text(Info, "WinkelRichtung", "CCW"));
}

} // namespace lunqar
