#include "settings/p_einstellungen.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/messcode.h"
#include "core/messwerte.h"
#include "core/profile.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_linienspeicher.h"
#include "settings/g_einstellungen.h"

namespace lunqar {

using SF = SpeicherForm;

const std::vector<SpeicherZeile>& pSpeicherTabelle()
{
    using namespace PFeld;
    // A box number of -1 means the value comes from the named list or switch; only the PortNr and
    // BaudRate rows carry the true flag.
    static const std::vector<SpeicherZeile> t = {
        {&E::FirmaName, Firma, nullptr, SF::Text, false},
        {&E::P::Bezeichnung, Bezeichnung, nullptr, SF::Text, false},
        {&E::PfadMessFile, Pfad, nullptr, SF::Text, false},
        {&E::P::Bediener, Bediener, nullptr, SF::Text, false},
        {&E::P::Kommentar, Kommentar, nullptr, SF::Text, false},
        {&E::P::BasisAnzMPs, BasisAnz, nullptr, SF::Zahl, false},
        {&E::P::LinieAnzMPs, MessAnz, nullptr, SF::Zahl, false},
        {&E::P::BasisDistanz, BasisDistanz, nullptr, SF::Laenge, false},
        {&E::P::LinieDistanz, MessDistanz, nullptr, SF::Laenge, false},
        {&E::P::BasisXGesamt, TolBasis + 0, nullptr, SF::Abweichung, false},
        {&E::P::BasisXWertPro, TolBasis + 1, nullptr, SF::Abweichung, false},
        {&E::P::BasisXProEinheit, TolBasis + 2, nullptr, SF::Laenge, false},
        {&E::P::BasisYGesamt, TolBasis + 3, nullptr, SF::Abweichung, false},
        {&E::P::BasisYWertPro, TolBasis + 4, nullptr, SF::Abweichung, false},
        {&E::P::BasisYProEinheit, TolBasis + 5, nullptr, SF::Laenge, false},
        {&E::P::LinieXGesamt, TolMess + 0, nullptr, SF::Abweichung, false},
        {&E::P::LinieXWertPro, TolMess + 1, nullptr, SF::Abweichung, false},
        {&E::P::LinieXProEinheit, TolMess + 2, nullptr, SF::Laenge, false},
        {&E::P::LinieYGesamt, TolMess + 3, nullptr, SF::Abweichung, false},
        {&E::P::LinieYWertPro, TolMess + 4, nullptr, SF::Abweichung, false},
        {&E::P::LinieYProEinheit, TolMess + 5, nullptr, SF::Laenge, false},
        {&E::P::ParallelXGesamt, ParallelX, nullptr, SF::Abweichung, false},
        {&E::P::ParallelYGesamt, ParallelY, nullptr, SF::Abweichung, false},
        {&E::P::X_Genauigkeit, XGenau, nullptr, SF::Abweichung, false},
        {&E::P::Y_Genauigkeit, YGenau, nullptr, SF::Abweichung, false},
        {&E::P::ToleranzBezug, -1, PName::TolBezug, SF::IndexOhneBlank, false},
        {&E::PortNr, PortNr, nullptr, SF::Zahl, true},
        {&E::BaudRate, -1, PName::BpS, SF::Index, true},
        {&E::P::Filter, -1, PName::Filter, SF::Index, false},
        {&E::P::Montage, -1, PName::Montage, SF::Index, false},
        {&E::P::AutoAdapt, -1, PName::AdaptOn, SF::Wahr, false},
        {&E::P::BiDi_Messen, -1, PName::Bidir, SF::Wahr, false},
        {&E::P::Beta5, -1, PName::Prio95, SF::Wahr, false},
        {&E::P::Beta1, -1, PName::Prio99, SF::Wahr, false},
        {&E::P::MessZeitMax, ZeitMax, nullptr, SF::Zahl, false},
        {&E::P::MessZeitMin, ZeitMin, nullptr, SF::Zahl, false},
        {&E::NKStellen, -1, PName::AnzStellen, SF::Index, false},
        {&E::P::SFak, -1, PName::Sfak, SF::Index, false},
        {&E::P::CheckXDiagramm, -1, PName::DiagrammX, SF::Wahr, false},
        {&E::P::CheckYDiagramm, -1, PName::DiagrammY, SF::Wahr, false},
        {&E::P::CheckXTabelle, -1, PName::TabelleX, SF::Wahr, false},
        {&E::P::CheckYTabelle, -1, PName::TabelleY, SF::Wahr, false},
        {&E::AsciiDatei, -1, PName::Ascii, SF::Wahr, false},
        {&E::PentaFehler, Penta, nullptr, SF::Text, false},
    };
    return t;
}

// Measuring plane and angle direction have no table row: they are written from their option
// switches as "X"/"Y" and "CCW"/"CW", the texts pLaden compares against.
std::vector<ProfilEintrag> pZusatzZeilen(const DialogWerte& w)
{
    const auto zeile = [](const Einstellung& e, const QString& wert) {
        return ProfilEintrag{e.sektionFuer(), QString::fromLatin1(e.schluessel), wert};
    };
    return {zeile(E::MessEbene, w.schalter.value(PName::EbeneX) ? QStringLiteral("X") : QStringLiteral("Y")),
            zeile(E::WinkelRichtung, w.schalter.value(PName::Ccw) ? QStringLiteral("CCW") : QStringLiteral("CW"))};
}

std::vector<ProfilEintrag> pZeilen(const DialogWerte& w, int aktMessArt, bool fensterOffen, int massArt)
{
    // zeilenBilden builds the table rows; the two switch-derived rows always come last.
    std::vector<ProfilEintrag> z = zeilenBilden(w, pSpeicherTabelle(), fensterOffen, massArt, aktMessArt);
    for (ProfilEintrag& e : pZusatzZeilen(w))
        z.push_back(std::move(e));
    return z;
}

DialogWerte pLaden(int aktMessArt, int massArt)
{
    using namespace PFeld;
    DialogWerte w;
    // Every kind but Rechtwinkligkeit reads its keys as Parallelitaet.
    const int art = aktMessArt == MessArt::Rechtwinkligkeit ? MessArt::Rechtwinkligkeit : MessArt::Parallelitaet;
    const bool zoll = massArt == 1;
    // Lengths are stored in mm and shown in inches when massArt is 1 (25.4 mm per inch).
    const double einheit = zoll ? 25.4 : 1.0;
    const auto lies = [art](const Einstellung& e) { return einstellungText(e, art); };
    // info reads keys shared by every kind, lies those that belong to art.
    const auto info = [](const Einstellung& e) { return einstellungText(e); };

    for (auto [feld, e] : {std::pair{Firma, &E::FirmaName}, {Pfad, &E::PfadMessFile}}) {
        const QString t = info(*e);
        w.laden(feld, t, t);
    }
    for (auto [feld, e] : {std::pair{Bezeichnung, &E::P::Bezeichnung}, {Bediener, &E::P::Bediener},
                           {Kommentar, &E::P::Kommentar}}) {
        const QString t = lies(*e);
        w.laden(feld, t, t);
    }

    // The pentaprism error: a number shown with two decimals, any other text
    // as it stands; an untouched box writes back what was stored.
    // As stored: an emptied box shows empty again, not the row's default.
    const QString penta = einstellungGespeichert(E::PentaFehler).value_or(QString::fromLatin1(E::PentaFehler.vorgabe));
    double pv = 0;
    // A stored "0.5" shows "0.50" and an untouched box writes back "0.5"; a text that is no strict
    // number shows as stored.
    w.laden(Penta, StrToDblStreng(penta, pv) ? Format(pv, QStringLiteral("0.00")) : penta, penta);
    // Only the exact text "X" selects plane X and only "CCW" selects counter-clockwise; any other
    // text, empty included, selects the other button.
    w.schalter[PName::EbeneX] = info(E::MessEbene) == QLatin1String("X");
    w.schalter[PName::EbeneY] = !w.schalter[PName::EbeneX];
    w.schalter[PName::Ccw] = info(E::WinkelRichtung) == QLatin1String("CCW");
    w.schalter[PName::Cw] = !w.schalter[PName::Ccw];

    // Point counts are held to 2..250, the same range pMessungAnwenden holds them to.
    zaehlerLaden(w, BasisAnz, lies(E::P::BasisAnzMPs), 2, 250);
    zaehlerLaden(w, MessAnz, lies(E::P::LinieAnzMPs), 2, 250);
    for (auto [feld, e] : {std::pair{BasisDistanz, &E::P::BasisDistanz}, {MessDistanz, &E::P::LinieDistanz}}) {
        const QString t = lies(*e);
        double d = StrToDbl(t);
        // !(d >= 100) also catches NaN; lengths are held to 100..60000 mm, so a stored 50 shows
        // "100.0", or "3.9" in inches.
        if (!(d >= 100.0))
            d = 100.0;
        if (d > 60000.0)
            d = 60000.0;
        w.laden(feld, Format(d / einheit, QStringLiteral("0.0")), quelleVon(t, d));
    }

    const QString fTol = zoll ? QStringLiteral("0.00") : QStringLiteral("0.000");
    const QString fPro = QStringLiteral("0.0");
    using namespace E::P;
    const Einstellung* basis[] = {&BasisXGesamt, &BasisXWertPro, &BasisXProEinheit,
                                  &BasisYGesamt, &BasisYWertPro, &BasisYProEinheit};
    const Einstellung* linie[] = {&LinieXGesamt, &LinieXWertPro, &LinieXProEinheit,
                                  &LinieYGesamt, &LinieYWertPro, &LinieYProEinheit};
    // Six boxes per set in the order X total, X per, X per-unit, then the same for Y, so i % 3 ==
    // 2 picks the two per-unit lengths (25.4 mm per inch, one decimal); the others are deviations
    // (0.0254 mm per mil).
    for (auto [erstes, satz] : {std::pair{TolBasis, basis}, {TolMess, linie}}) {
        for (int i = 0; i < 6; ++i) {
            const bool pro = i % 3 == 2;
            toleranzLaden(w, erstes + i, lies(*satz[i]), pro ? fPro : fTol, massArt, pro ? 25.4 : 0.0254);
        }
    }
    toleranzLaden(w, ParallelX, lies(ParallelXGesamt), fTol, massArt, 0.0254);
    toleranzLaden(w, ParallelY, lies(ParallelYGesamt), fTol, massArt, 0.0254);
    const QString fGenau = zoll ? QStringLiteral("0.000") : QStringLiteral("0.0000");
    for (auto [feld, e] : {std::pair{XGenau, &X_Genauigkeit}, {YGenau, &Y_Genauigkeit}}) {
        const QString t = lies(*e);
        const double v = StrToDbl(t);
        // The box shows mm, or mils in inches: a stored 0.0254 shows "1.000" in inches.
        w.laden(feld, Format(zoll ? v / 0.0254 : v, fGenau), t);
    }

    w.liste[PName::TolBezug] = listenCodeLesen(lies(E::P::ToleranzBezug), 3);
    // The port is held to 1..16.
    zaehlerLaden(w, PortNr, info(E::PortNr), 1, 16);
    w.liste[PName::BpS] = listenCodeLesen(info(E::BaudRate), 3);
    w.liste[PName::Filter] = listenCodeLesen(lies(E::P::Filter), 5);
    w.liste[PName::Montage] = listenCodeLesen(lies(E::P::Montage), 4);
    w.liste[PName::AnzStellen] = listenCodeLesen(info(E::NKStellen), zoll ? 2 : 4);
    // The factor list is 1-based: stored 2 is read as code 1 and raised back to 2, as in oLaden.
    w.liste[PName::Sfak] = listenCodeLesen(QString::number(StrToDbl(lies(E::P::SFak)) - 1), 3) + 1;
    w.schalter[PName::DiagrammX] = IstWahr(lies(E::P::CheckXDiagramm));
    w.schalter[PName::DiagrammY] = IstWahr(lies(E::P::CheckYDiagramm));
    w.schalter[PName::TabelleX] = IstWahr(lies(E::P::CheckXTabelle));
    w.schalter[PName::TabelleY] = IstWahr(lies(E::P::CheckYTabelle));
    w.schalter[PName::Ascii] = IstWahr(info(E::AsciiDatei));
    w.schalter[PName::AdaptOn] = IstWahr(lies(E::P::AutoAdapt));
    w.schalter[PName::Prio95] = IstWahr(lies(E::P::Beta5));
    w.schalter[PName::Prio99] = IstWahr(lies(E::P::Beta1));
    // Two option buttons of one group: 99 % wins when both are stored on.
    if (w.schalter[PName::Prio99])
        w.schalter[PName::Prio95] = false;
    // Measuring times are held to 5..99, the range pMessungAnwenden writes back.
    zaehlerLaden(w, ZeitMax, lies(E::P::MessZeitMax), 5, 99);
    zaehlerLaden(w, ZeitMin, lies(E::P::MessZeitMin), 5, 99);
    w.schalter[PName::Bidir] = IstWahr(lies(E::P::BiDi_Messen));
    return w;
}


namespace {

// Whether either axis holds a reading (core/messwerte.h).
bool werteBelegt(const MPFeld& x, const MPFeld& y, int anzMPs)
{
    // Only the first MaxMPs points can be checked; the first point whose value differs from
    // LeerWert on either axis ends the search.
    const int n = std::min<int>(anzMPs, MaxMPs);
    for (int i = 1; i <= n; ++i)
        if (Messwert(x, anzMPs, i) != LeerWert || Messwert(y, anzMPs, i) != LeerWert)
            return true;
    return false;
}

// What line n holds: the live records for the current line, else its stored
// record. False when the line does not exist yet.
bool linieSehen(const ParArbeit& a, int n, MLSatz_P& satz)
{
    // The current line's readings are in the working records, so they are copied from a.x, a.y and
    // a.kopf instead of being read from the line store.
    if (a.kopf->LinienKopf_P.LinienNr == n) {
        satz.X = a.x->Werte;
        satz.Y = a.y->Werte;
        satz.MPBlock = a.kopf->MPBlock;
        satz.LinienKopf_P = a.kopf->LinienKopf_P;
        return true;
    }
    return p_LinieLesen(a, n, satz);
}

bool linieBelegt(const ParArbeit& a, int n)
{
    MLSatz_P satz;
    // A line that does not exist yet holds no reading.
    return linieSehen(a, n, satz) && werteBelegt(satz.X, satz.Y, satz.MPBlock.AnzMPs);
}

bool linieAequidistant(const ParArbeit& a, int n)
{
    MLSatz_P satz;
    if (!linieSehen(a, n, satz))
        return true;   // a line not held yet comes up with the document's geometry
    // p_IstAequidistant takes a whole header, so a blank one carries the line's point block.
    MessKopf_P probe;
    probe.MPBlock = satz.MPBlock;
    return p_IstAequidistant(probe);
}

PFrage fragen(int textNr)
{
    app().MsgTitel = DicText(8021);
    app().MsgText = DicText(textNr);
    meldungen().beep();
    // Any answer but Yes counts as Nein.
    return meldungen().msgBox(app().MsgText, MsgStil::YesNo | MsgStil::Information | 256, app().MsgTitel)
                   == MsgAntwort::Yes
               ? PFrage::Ja
               : PFrage::Nein;
}

TolWerte_P tolSatz(const DialogWerte& w, int erstes, int parallel, int massArt)
{
    TolWerte_P t;
    // Every value is read back in mm; the per-unit box is a length, the others deviations. The
    // parallel total comes from the axis's single box, so the base and measuring-line sets of one
    // axis get the same value.
    t.Gesamt = gMillimeter(w, erstes, SpeicherForm::Abweichung, massArt);
    t.WertPro = gMillimeter(w, erstes + 1, SpeicherForm::Abweichung, massArt);
    t.ProEinheit = gMillimeter(w, erstes + 2, SpeicherForm::Laenge, massArt);
    t.ParallelGesamt = gMillimeter(w, parallel, SpeicherForm::Abweichung, massArt);
    return t;
}

} // namespace

// Replaces the stored defaults with the open measurement: texts, accuracies, filter, mounting and
// switches from the header, counts, lengths and tolerances from the file record, tolerance
// reference from the X statistics block.
void pAusKopf(DialogWerte& w, const ParArbeit& a, int massArt)
{
    using namespace PFeld;
    const MessKopf_P& kopf = *a.kopf;
    const DateiSatz_P& datei = *a.datei;
    const bool zoll = massArt == 1;
    const double einheit = zoll ? 25.4 : 1.0;
    const double mil = zoll ? 0.0254 : 1.0;
    // A value shown empty when 0; an untouched box gives back the value.
    const auto nullLeer = [&w](int feld, double mm, double teiler, const QString& format) {
        // A tolerance of 0.0127 mm shows "0.50" in inches; 0 shows empty and writes back empty.
        w.laden(feld, FormatWert(mm / teiler, format, QString()), mm == 0.0 ? QString() : zahlText(mm));
    };
    w.laden(Bezeichnung, kopf.MessTexte.Bezeichnung.text(), kopf.MessTexte.Bezeichnung.text());
    w.laden(Bediener, kopf.MessTexte.Bediener.text(), kopf.MessTexte.Bediener.text());
    w.laden(Kommentar, kopf.MessTexte.Kommentar.text(), kopf.MessTexte.Kommentar.text());
    for (auto [anz, dist, block] : {std::tuple{BasisAnz, BasisDistanz, &datei.MPBasis},
                                    {MessAnz, MessDistanz, &datei.MPMess}}) {
        // Counts are held to 2..250 and shown and written back as the held number.
        const int n = ganzzahlBegrenzt(block->AnzMPs, 2, 250);
        w.laden(anz, QString::number(n), QString::number(n));
        // One decimal in mm or inches, while the untouched source keeps the exact mm value.
        w.laden(dist, Format(block->Distanz / einheit, QStringLiteral("0.0")), zahlText(block->Distanz));
    }
    const QString fTol = zoll ? QStringLiteral("0.00") : QStringLiteral("0.000");
    const QString fPro = QStringLiteral("0.0");
    for (auto [erstes, x, y] : {std::tuple{TolBasis, &datei.X.TolBasis, &datei.Y.TolBasis},
                                {TolMess, &datei.X.TolML, &datei.Y.TolML}}) {
        nullLeer(erstes, x->Gesamt, mil, fTol);
        nullLeer(erstes + 1, x->WertPro, mil, fTol);
        nullLeer(erstes + 2, x->ProEinheit, einheit, fPro);
        nullLeer(erstes + 3, y->Gesamt, mil, fTol);
        nullLeer(erstes + 4, y->WertPro, mil, fTol);
        nullLeer(erstes + 5, y->ProEinheit, einheit, fPro);
    }
    nullLeer(ParallelX, datei.X.TolML.ParallelGesamt, mil, fTol);
    nullLeer(ParallelY, datei.Y.TolML.ParallelGesamt, mil, fTol);
    const QString fGenau = zoll ? QStringLiteral("0.000") : QStringLiteral("0.0000");
    nullLeer(XGenau, kopf.AdaptParameter.X_Genauigkeit, mil, fGenau);
    nullLeer(YGenau, kopf.AdaptParameter.Y_Genauigkeit, mil, fGenau);

    // A header without a measuring-time code says nothing: the stored
    // measuring time stays selected. Codes outside a list are held to it.
    if (const int code = MesscodeStufe(kopf.KameraPort.Filter.text()); code >= 0)
        w.liste[PName::Filter] = code;
    w.liste[PName::Montage] = ganzzahlBegrenzt(kopf.KameraPort.Montage, 0, 3);
    w.liste[PName::AnzStellen] = ganzzahlBegrenzt(kopf.NKStellen, 0, zoll ? 1 : 3);
    // The port is held to the 16-bit range before it is shown.
    const int port = ganzzahlBegrenzt(kopf.KameraPort.PortNr, -32768, 32767);
    w.laden(PortNr, QString::number(port), QString::number(port));
    // Spaces are removed from the header's baud text before BaudIndex looks it up.
    w.liste[PName::BpS] = BaudIndex(kopf.KameraPort.BaudRate.voll().remove(QLatin1Char(' ')));
    w.liste[PName::TolBezug] = ganzzahlBegrenzt(a.x->StatBlock_P.ToleranzBezug, 0, 2);
    // The factor list is 1-based here, as in pLaden.
    w.liste[PName::Sfak] = ganzzahlBegrenzt(kopf.SFak, 1, 3);
    const AdaptParameter& ap = kopf.AdaptParameter;
    // Header flags use -1 for on; any other value counts as off.
    w.schalter[PName::AdaptOn] = ap.AutoAdapt == -1;
    // 95 % shows only when 99 % is off, the same rule pLaden applies to the two buttons of one
    // group.
    w.schalter[PName::Prio95] = ap.Beta5 == -1 && ap.Beta1 != -1;
    w.schalter[PName::Prio99] = ap.Beta1 == -1;
    const int zMin = ganzzahlBegrenzt(ap.MessZeitMin, 5, 99);
    const int zMax = ganzzahlBegrenzt(ap.MessZeitMax, 5, 99);
    w.laden(ZeitMin, QString::number(zMin), QString::number(zMin));
    w.laden(ZeitMax, QString::number(zMax), QString::number(zMax));
    w.schalter[PName::DiagrammX] = kopf.DruckSchalter_P.XDiagramm == -1;
    w.schalter[PName::DiagrammY] = kopf.DruckSchalter_P.YDiagramm == -1;
    w.schalter[PName::TabelleX] = kopf.DruckSchalter_P.XTabelle == -1;
    w.schalter[PName::TabelleY] = kopf.DruckSchalter_P.YTabelle == -1;
    w.schalter[PName::Ascii] = kopf.FirmaPfad.AsciiDatei == -1;
}

bool pBasisHatMesswert(const ParArbeit& a)
{
    return linieBelegt(a, 1);
}

// One reading on any measuring line, 2 to MaxLinien, is enough.
bool pMesslinienHabenMesswert(const ParArbeit& a)
{
    for (int n = 2; n <= MaxLinien; ++n)
        if (linieBelegt(a, n))
            return true;
    return false;
}

bool pBasisAequidistant(const ParArbeit& a)
{
    return linieAequidistant(a, 1);
}

bool pMesslinienAequidistant(const ParArbeit& a)
{
    // One line that is not equidistant makes the answer false; lines not held yet count as
    // equidistant.
    for (int n = 2; n <= MaxLinien; ++n)
        if (!linieAequidistant(a, n))
            return false;
    return true;
}

// Both kinds of line go through the same steps: decide whether the geometry is taken over, set it,
// then take over filter and mounting unless the user said No.
PAnwendung pMessungAnwenden(ParArbeit& a, const DialogWerte& w, int massArt)
{
    using namespace PFeld;
    MessKopf_P& kopf = *a.kopf;
    DateiSatz_P& datei = *a.datei;
    // Lengths are read back in mm, counts held to 2..250, filter to 0..4 and mounting to 0..3.
    const double L1 = gMillimeter(w, BasisDistanz, SpeicherForm::Laenge, massArt);
    const double L2 = gMillimeter(w, MessDistanz, SpeicherForm::Laenge, massArt);
    const int N1 = ganzzahlBegrenzt(StrToDbl(w.text.value(BasisAnz)), 2, 250);
    const int N2 = ganzzahlBegrenzt(StrToDbl(w.text.value(MessAnz)), 2, 250);
    const int F = ganzzahlBegrenzt(w.liste.value(PName::Filter), 0, 4);
    const Integer M = static_cast<Integer>(ganzzahlBegrenzt(w.liste.value(PName::Montage), 0, 3));
    // The lists show the current line's measuring time and mounting: a list
    // the user left as it was changes neither kind of line.
    const bool filterGewaehlt = !w.listeUnberuehrt(PName::Filter);
    const bool montageGewaehlt = !w.listeUnberuehrt(PName::Montage);
    // What the lines of a kind were measured with, changed by the user: only
    // that throws their readings away, so only that is asked about.
    const auto geaendert = [&](int anzFeld, int distanzFeld, const MPBlock& block, int n, double l,
                               const FestText<1>& filter, Integer montage) {
        // A value counts as changed only when its box was touched and it differs from the block,
        // so a count retyped as the same 20 asks nothing.
        return (!w.unberuehrt(anzFeld) && n != block.AnzMPs) || (!w.unberuehrt(distanzFeld) && l != block.Distanz)
               || (filterGewaehlt && F != MesscodeStufe(filter.text())) || (montageGewaehlt && M != montage);
    };
    PAnwendung r;

    // With readings, only a changed geometry, filter or mounting asks, and only Yes takes over the
    // new geometry.
    if (pBasisHatMesswert(a)) {
        if (geaendert(BasisAnz, BasisDistanz, datei.MPBasis, N1, L1, kopf.KameraPort.Filter1,
                      kopf.KameraPort.Montage1)) {
            r.basis = fragen(DicNr(8151));
            r.basisNeu = r.basis == PFrage::Ja;
        }
    } else {
        // Without readings the new geometry is taken over without a question, but only when the
        // base line is equidistant.
        r.basisNeu = pBasisAequidistant(a);
    }
    if (r.basisNeu) {
        datei.MPBasis.Distanz = L1;
        datei.MPBasis.AnzMPs = static_cast<Integer>(N1);
        // The file record holds the new count and length before the line's geometry is set.
        p_BezugslinieGeometrieSetzen(a, N1, L1);
    }
    // After No the base keeps the filter and mounting its readings were taken with.
    if (r.basis != PFrage::Nein) {
        if (montageGewaehlt)
            kopf.KameraPort.Montage1 = M;
        if (filterGewaehlt)
            kopf.KameraPort.Filter1 = QString::number(F);
    }

    if (pMesslinienHabenMesswert(a)) {
        if (geaendert(MessAnz, MessDistanz, datei.MPMess, N2, L2, kopf.KameraPort.FilterN,
                      kopf.KameraPort.MontageN)) {
            r.messlinien = fragen(DicNr(8152));
            r.messlinienNeu = r.messlinien == PFrage::Ja;
        }
    } else {
        // Without readings the measuring lines take the new geometry only when every one of them
        // is equidistant.
        r.messlinienNeu = pMesslinienAequidistant(a);
    }
    if (r.messlinienNeu) {
        datei.MPMess.Distanz = L2;
        datei.MPMess.AnzMPs = static_cast<Integer>(N2);
        p_MesslinienGeometrieSetzen(a, N2, L2);
    }
    // After No the measuring lines keep the filter and mounting their readings were taken with.
    if (r.messlinien != PFrage::Nein) {
        if (montageGewaehlt)
            kopf.KameraPort.MontageN = M;
        if (filterGewaehlt)
            kopf.KameraPort.FilterN = QString::number(F);
    }
    // The current line shows mounting and filter of its own kind.
    if (kopf.LinienKopf_P.LinienNr == 1) {
        kopf.KameraPort.Montage = kopf.KameraPort.Montage1;
        kopf.KameraPort.Filter = kopf.KameraPort.Filter1;
    } else {
        kopf.KameraPort.Montage = kopf.KameraPort.MontageN;
        kopf.KameraPort.Filter = kopf.KameraPort.FilterN;
    }

    // Tolerances are taken over whatever the answers were; the X and Y sets start at their first
    // box, X at 0 and Y at 3.
    datei.X.TolBasis = tolSatz(w, TolBasis, ParallelX, massArt);
    datei.Y.TolBasis = tolSatz(w, TolBasis + 3, ParallelY, massArt);
    datei.X.TolML = tolSatz(w, TolMess, ParallelX, massArt);
    datei.Y.TolML = tolSatz(w, TolMess + 3, ParallelY, massArt);

    AdaptParameter& ap = kopf.AdaptParameter;
    // Accuracies, decimals and the adaptive-measuring values are also taken over in every case.
    ap.X_Genauigkeit = gMillimeter(w, XGenau, SpeicherForm::Abweichung, massArt);
    ap.Y_Genauigkeit = gMillimeter(w, YGenau, SpeicherForm::Abweichung, massArt);
    // Decimals are stored as the list index.
    kopf.NKStellen = static_cast<Integer>(w.liste.value(PName::AnzStellen));
    // Switches are written as -1 for on and 0 for off, the form pAusKopf reads.
    ap.AutoAdapt = w.schalter.value(PName::AdaptOn) ? -1 : 0;
    ap.Beta5 = w.schalter.value(PName::Prio95) ? -1 : 0;
    ap.Beta1 = w.schalter.value(PName::Prio99) ? -1 : 0;
    // Times are held to 5..99 as in pLaden.
    ap.MessZeitMax = static_cast<Integer>(ganzzahlBegrenzt(StrToDbl(w.text.value(ZeitMax)), 5, 99));
    ap.MessZeitMin = static_cast<Integer>(ganzzahlBegrenzt(StrToDbl(w.text.value(ZeitMin)), 5, 99));
    return r;
}

} // namespace lunqar
