#include "parallelism/p_dokument.h"

#include "core/einstellungen.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/messcode.h"
#include "core/profile.h"
#include "core/utilities.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

// NaN and infinities give 0; others are rounded by std::nearbyint and clamped, e.g. 40000.7 gives
// 32767 and, under the default rounding mode, -2.5 gives -2.
int gerundet(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// The settings of a new document, read as the window always read them (a
// number through StrToDbl, a whole number rounded to 16 bits).
QString text(const Einstellung& e, int art = -1)
{
    return einstellungText(e, art);
}

double zahl(const Einstellung& e, int art = -1)
{
    const double v = StrToDbl(text(e, art));
    return std::isfinite(v) ? v : 0.0;
}

Integer ganz(const Einstellung& e, int art = -1)
{
    return Integer(gerundet(StrToDbl(text(e, art))));
}

// A set switch is stored as -1, an unset one as 0, as the header's switch fields expect.
Integer wahr(const Einstellung& e, int art = -1)
{
    return einstellungWahr(e, art) ? -1 : 0;
}

// Only the three length-related fields are written; ParallelGesamt is set by the caller and left
// untouched here.
void tolSatz(TolWerte_P& t, int art, const Einstellung& gesamt, const Einstellung& wertPro,
             const Einstellung& proEinheit)
{
    t.Gesamt = zahl(gesamt, art);
    t.WertPro = zahl(wertPro, art);
    t.ProEinheit = zahl(proEinheit, art);
}

} // namespace

// The rounded value is held to 2..MaxMPs, e.g. "1" gives 2 and "7.6" gives 8.
int p_MPAnzahlAusText(const QString& text)
{
    return std::clamp(gerundet(StrToDbl(text)), 2, MaxMPs);
}

// Zero, negative or non-finite readings such as "0" or "-5" fall back to vorgabe.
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

// The bound of 1 matches the ±3600 limit that p_GeraeteUebernehmen applies before dividing by
// 3600. MessEbene is compared as it stands, while the direction is trimmed first.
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
    // The store is deleted first, so no line of an earlier measurement can be read back into the
    // new one.
    p_SpeicherLoeschen(a);
    const int art = a.aktMessArt;
    using namespace E::P;

    DateiSatz_P& d = *a.datei;
    MessKopf_P& k = d.MessKopf_P;
    k.FirmaPfad.FirmaName = text(E::FirmaName);
    k.MessTexte.Bezeichnung = text(Bezeichnung, art);
    k.FirmaPfad.Pfad = MessDateiOrdner(text(E::PfadMessFile)) + ArtMaske(art);
    k.MessTexte.Bediener = text(Bediener, art);
    k.MessTexte.Kommentar = text(Kommentar, art);
    k.FirmaPfad.AsciiDatei = wahr(E::AsciiDatei);
    k.DateiStand.Datum = QStringLiteral("--.--- ---- / --:--:--");
    k.DateiStand.DateiStatus = 0;
    k.DruckSchalter_P.XDiagramm = wahr(CheckXDiagramm, art);
    k.DruckSchalter_P.YDiagramm = wahr(CheckYDiagramm, art);
    k.DruckSchalter_P.XTabelle = wahr(CheckXTabelle, art);
    k.DruckSchalter_P.YTabelle = wahr(CheckYTabelle, art);
    d.MPBasis = MPBlock{};
    d.MPBasis.AnzMPs = Integer(p_MPAnzahlAusText(text(BasisAnzMPs, art)));
    d.MPBasis.Distanz = p_LaengeAusText(text(BasisDistanz, art), vorgabeZahl(BasisDistanz));
    d.MPBasis.ZOffset = LeerWert;
    d.MPMess = MPBlock{};
    d.MPMess.AnzMPs = Integer(p_MPAnzahlAusText(text(LinieAnzMPs, art)));
    d.MPMess.Distanz = p_LaengeAusText(text(LinieDistanz, art), vorgabeZahl(LinieDistanz));
    d.MPMess.ZOffset = LeerWert;
    // The factor is at least 1, e.g. a setting of 0 or -3 gives 1.
    k.SFak = Integer(std::max(1, int(ganz(SFak, art))));
    d.X.TolBasis = TolWerte_P{};
    d.Y.TolBasis = TolWerte_P{};
    d.X.TolML = TolWerte_P{};
    d.Y.TolML = TolWerte_P{};
    // Both tolerance sets of an axis share the parallel tolerance; tolSatz below does not
    // overwrite it.
    d.X.TolBasis.ParallelGesamt = d.X.TolML.ParallelGesamt = zahl(ParallelXGesamt, art);
    d.Y.TolBasis.ParallelGesamt = d.Y.TolML.ParallelGesamt = zahl(ParallelYGesamt, art);
    tolSatz(d.X.TolBasis, art, BasisXGesamt, BasisXWertPro, BasisXProEinheit);
    tolSatz(d.Y.TolBasis, art, BasisYGesamt, BasisYWertPro, BasisYProEinheit);
    tolSatz(d.X.TolML, art, LinieXGesamt, LinieXWertPro, LinieXProEinheit);
    tolSatz(d.Y.TolML, art, LinieYGesamt, LinieYWertPro, LinieYProEinheit);
    const Integer bezug = ganz(ToleranzBezug, art);
    d.X.StatBlock_P.ToleranzBezug = bezug;
    d.Y.StatBlock_P.ToleranzBezug = bezug;
    const QString filter = EinstellungsMesscode(Filter, art);
    k.KameraPort.Filter = filter;
    k.KameraPort.Filter1 = filter;
    k.KameraPort.FilterN = filter;
    // The mount is held to 0..3 and written for the current, first and other lines alike, so
    // filterUndMontage finds the same value on every line.
    const Integer montage = Integer(std::clamp(int(ganz(Montage, art)), 0, 3));
    k.KameraPort.Montage = montage;
    k.KameraPort.Montage1 = montage;
    k.KameraPort.MontageN = montage;
    k.NKStellen = Integer(std::clamp(int(ganz(E::NKStellen)), 0, 6));
    k.AdaptParameter.AutoAdapt = wahr(AutoAdapt, art);
    k.AdaptParameter.Beta5 = wahr(Beta5, art);
    k.AdaptParameter.Beta1 = wahr(Beta1, art);
    k.AdaptParameter.MessZeitMax = ganz(MessZeitMax, art);
    k.AdaptParameter.MessZeitMin = ganz(MessZeitMin, art);
    k.AdaptParameter.X_Genauigkeit = zahl(X_Genauigkeit, art);
    k.AdaptParameter.Y_Genauigkeit = zahl(Y_Genauigkeit, art);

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
    // Only the working header gets the base MP block; the copy in a.datei keeps its own.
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
    // p_ResetML divides Distanz by AnzMPs - 1, which is safe only because p_MPAnzahlAusText
    // guaranteed at least 2.
    p_ResetML(a);
}

void p_DateiUebernehmen(ParArbeit& a)
{
    *a.kopf = a.datei->MessKopf_P;
    // Status 1 marks a loaded file, where a new document has 0.
    a.kopf->DateiStand.DateiStatus = 1;
    a.kopf->DateiStand.Geaendert = 0;
    int nr = a.kopf->LinienKopf_P.LinienNr;
    // A line number outside 1..MaxLinien falls back to the base line.
    if (nr < 1 || nr > MaxLinien)
        nr = 1;
    // If the stored line cannot be read, p_GetML shows a box and the line stays current as a new,
    // empty one.
    p_GetML(a, nr);
    p_ResetZoom(a);
}

void p_GeraeteUebernehmen(ParArbeit& a, bool winkelBehalten)
{
    MessKopf_P& k = *a.kopf;
    k.KameraPort.KameraID = text(E::KameraID);
    k.KameraPort.PortNr = Integer(gerundet(Val(text(E::PortNr))));
    k.KameraPort.BaudRate = BaudText(gerundet(Val(text(E::BaudRate))));
    WinkelDaten_P& w = k.WinkelDaten_P;
    // The nominal angle of the kind is set even when the stored angle data are kept.
    w.Sollwinkel = ArtSollWinkel(a.aktMessArt);
    if (winkelBehalten && p_WinkelDatenGueltig(w)) {
        // Only the direction is trimmed, so later exact comparisons with "CW"/"CCW" hold.
        w.WinkelRichtung = w.WinkelRichtung.text().trimmed();
        return;
    }
    double penta = StrToDbl(text(E::PentaFehler));
    // An unreadable value, or one at or beyond ±3600, counts as 0. The rest is divided by 3600,
    // e.g. 36 becomes 0.01.
    if (!std::isfinite(penta) || std::abs(penta) >= 3600.0)
        penta = 0.0;
    w.PentaFehler = penta / 3600.0;
    w.MessEbene = p_EbeneAusText(text(E::MessEbene));
    w.WinkelRichtung = p_RichtungAusText(text(E::WinkelRichtung));
}

} // namespace lunqar
