/*
 * Loads the straightness settings dialog from the stored settings or from a measurement header,
 * and applies its values back to the shared measurement records. gSpeicherTabelle maps each
 * control to its stored key and stored form, for zeilenBilden. gLaden reads every key, holds it to
 * its range and formats it for the unit system. gAusKopf overwrites the shown values from a
 * header. gMessungAnwenden converts the boxes back to mm and writes them into app().records,
 * asking first when a change would discard existing readings.
 */
#include "settings/g_einstellungen.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/messcode.h"
#include "core/messwerte.h"
#include "core/profile.h"
#include "straightness/mp_positionen.h"
#include "straightness/g_global.h"

#include <cmath>

namespace lunqar {

namespace {

using SF = SpeicherForm;

// A header value shown empty when 0, as the zero-empty fields do.
void kopfWertLaden(DialogWerte& w, int feld, double mm, double teiler, const QString& format)
{
    // The shown value is mm divided by the unit factor: 0.0508 mm with 0.0254 shows 2 mils. A zero
    // gets an empty source, so leaving the box untouched writes nothing back.
    w.laden(feld, FormatWert(mm / teiler, format, QString()), mm == 0.0 ? QString() : zahlText(mm));
}

} // namespace

const std::vector<SpeicherZeile>& gSpeicherTabelle()
{
    using namespace GFeld;
    // Built once. Its order is the order of the written rows; only the port and baud rate rows are
    // marked to be skipped while the measuring window is open.
    static const std::vector<SpeicherZeile> t = {
        {&E::PortNr, PortNr, nullptr, SF::Zahl, true},
        {&E::BaudRate, -1, GName::BpS, SF::Index, true},
        {&E::FirmaName, Firma, nullptr, SF::Text, false},
        {&E::G::Bezeichnung, Bezeichnung, nullptr, SF::Text, false},
        {&E::PfadMessFile, Pfad, nullptr, SF::Text, false},
        {&E::G::Bediener, Bediener, nullptr, SF::Text, false},
        {&E::G::Kommentar, Kommentar, nullptr, SF::Text, false},
        {&E::G::AnzMPs, AnzMPs, nullptr, SF::Zahl, false},
        {&E::G::AnzSegment, AnzSegment, nullptr, SF::Zahl, false},
        {&E::G::AnzMP_Segment, MPSegment, nullptr, SF::Zahl, false},
        {&E::G::AnzMP_Ueberlappung, Ueberlappung, nullptr, SF::Zahl, false},
        {&E::G::Distanz, Distanz, nullptr, SF::Laenge, false},
        {&E::G::Aeq_Distanz, AeqDistanz, nullptr, SF::Laenge, false},
        {&E::G::XGesamt, XGesamt, nullptr, SF::Abweichung, false},
        {&E::G::XWertPro, XWertPro, nullptr, SF::Abweichung, false},
        {&E::G::XProEinheit, XProEinheit, nullptr, SF::Laenge, false},
        {&E::G::YGesamt, YGesamt, nullptr, SF::Abweichung, false},
        {&E::G::YWertPro, YWertPro, nullptr, SF::Abweichung, false},
        {&E::G::YProEinheit, YProEinheit, nullptr, SF::Laenge, false},
        {&E::G::X_Genauigkeit, XGenau, nullptr, SF::Abweichung, false},
        {&E::G::Y_Genauigkeit, YGenau, nullptr, SF::Abweichung, false},
        {&E::G::ToleranzBezug, -1, GName::TolBezug, SF::IndexOhneBlank, false},
        {&E::G::Filter, -1, GName::Filter, SF::Index, false},
        {&E::G::AutoAdapt, -1, GName::AdaptOn, SF::Wahr, false},
        {&E::G::BiDi_Messen, -1, GName::Bidir, SF::Wahr, false},
        {&E::G::QVS_ON, -1, GName::QvsOn, SF::Wahr, false},
        {&E::G::Beta5, -1, GName::Prio95, SF::Wahr, false},
        {&E::G::Beta1, -1, GName::Prio99, SF::Wahr, false},
        {&E::G::MessZeitMax, ZeitMax, nullptr, SF::Zahl, false},
        {&E::G::MessZeitMin, ZeitMin, nullptr, SF::Zahl, false},
        {&E::G::REF_METH, -1, GName::RefMeth, SF::Index, false},
        {&E::G::Montage, -1, GName::Montage, SF::Index, false},
        {&E::NKStellen, -1, GName::AnzStellen, SF::Index, false},
        {&E::G::SFak, -1, GName::Sfak, SF::Index, false},
        {&E::G::CheckXDiagramm, -1, GName::DiagrammX, SF::Wahr, false},
        {&E::G::CheckYDiagramm, -1, GName::DiagrammY, SF::Wahr, false},
        {&E::G::CheckXTabelle, -1, GName::TabelleX, SF::Wahr, false},
        {&E::G::CheckYTabelle, -1, GName::TabelleY, SF::Wahr, false},
        {&E::AsciiDatei, -1, GName::Ascii, SF::Wahr, false},
    };
    return t;
}

GGeladen gLaden(int massArt)
{
    using namespace GFeld;
    GGeladen g;
    DialogWerte& w = g.werte;
    GArbeitswerte& a = g.arbeit;
    // massArt 1 shows lengths in inches, so mm values are divided by 25.4.
    const bool zoll = massArt == 1;
    const double einheit = zoll ? 25.4 : 1.0;

    for (auto [feld, e] :
         {std::pair{Firma, &E::FirmaName}, {Pfad, &E::PfadMessFile},
          {Bezeichnung, &E::G::Bezeichnung}, {Bediener, &E::G::Bediener},
          {Kommentar, &E::G::Kommentar}}) {
        const QString t = einstellungText(*e);
        // Plain texts are shown exactly as stored, and they are also their own source.
        w.laden(feld, t, t);
    }

    // Counts: the point count is held to what its check accepts; the
    // multi-segment counts are shown as read (within 16 bits), so a count
    // that cannot be computed shows as such and blocks apply and OK.
    zaehlerLaden(w, AnzMPs, einstellungText(E::G::AnzMPs), 2, 250);
    zaehlerLaden(w, AnzSegment, einstellungText(E::G::AnzSegment), -32768, 32767);
    zaehlerLaden(w, MPSegment, einstellungText(E::G::AnzMP_Segment), -32768, 32767);
    zaehlerLaden(w, Ueberlappung, einstellungText(E::G::AnzMP_Ueberlappung), -32768, 32767);
    // The working counts take the shown, already clamped texts.
    a.AktAnzMPs = w.text[AnzMPs].toInt();
    a.AktAnzSegment = w.text[AnzSegment].toInt();
    a.AktAnzMP_Segment = w.text[MPSegment].toInt();
    a.AktAnzMP_Ueberlappung = w.text[Ueberlappung].toInt();

    // Lengths in mm, held to the ranges of their checks.
    const QString distanzText = einstellungText(E::G::Distanz);
    double distanz = StrToDbl(distanzText);
    // The negated test also catches NaN. Example: "50" becomes 100, and quelleVon then stores
    // "100".
    if (!(distanz >= 100.0))
        distanz = 100.0;
    if (distanz > 60000.0)
        distanz = 60000.0;
    w.laden(Distanz, Format(distanz / einheit, QStringLiteral("0.0")), quelleVon(distanzText, distanz));
    const QString aeqText = einstellungText(E::G::Aeq_Distanz);
    double aeq = StrToDbl(aeqText);
    if (!(aeq >= 5.0))
        aeq = 5.0;
    // The spacing is held to [5, distanz - 5]: with a distance of 100, a spacing of 120 becomes
    // 95.
    if (aeq > distanz - 5.0)
        aeq = distanz - 5.0;
    w.laden(AeqDistanz, Format(aeq / einheit, QStringLiteral("0.0")), quelleVon(aeqText, aeq));
    // The working lengths are in the display unit, not mm.
    a.AktDistanz = distanz / einheit;
    a.AktAeq_Distanz = aeq / einheit;

    const QString fTol = zoll ? QStringLiteral("0.00") : QStringLiteral("0.000");
    const QString fPro = QStringLiteral("0.0");
    // Totals and per-value tolerances are in mils in the imperial system (teiler 0.0254), per-unit
    // lengths in inches (25.4). Example: 0.0254 mm shows "1.00".
    toleranzLaden(w, XGesamt, einstellungText(E::G::XGesamt), fTol, massArt, 0.0254);
    toleranzLaden(w, XWertPro, einstellungText(E::G::XWertPro), fTol, massArt, 0.0254);
    toleranzLaden(w, XProEinheit, einstellungText(E::G::XProEinheit), fPro, massArt, 25.4);
    toleranzLaden(w, YGesamt, einstellungText(E::G::YGesamt), fTol, massArt, 0.0254);
    toleranzLaden(w, YWertPro, einstellungText(E::G::YWertPro), fTol, massArt, 0.0254);
    toleranzLaden(w, YProEinheit, einstellungText(E::G::YProEinheit), fPro, massArt, 25.4);

    const QString fGenau = zoll ? QStringLiteral("0.000") : QStringLiteral("0.0000");
    for (auto [feld, e] : {std::pair{XGenau, &E::G::X_Genauigkeit}, {YGenau, &E::G::Y_Genauigkeit}}) {
        const QString t = einstellungText(*e);
        const double v = StrToDbl(t);
        // The source is always the stored text, so an untouched box writes it back unchanged
        // whatever the display unit.
        w.laden(feld, Format(zoll ? v / 0.0254 : v, fGenau), t);
    }

    // Each list code is held to its number of entries; the tolerance reference has 3, so 0..2.
    w.liste[GName::TolBezug] = listenCodeLesen(einstellungText(E::G::ToleranzBezug), 3);
    zaehlerLaden(w, PortNr, einstellungText(E::PortNr), 1, 16);
    w.liste[GName::BpS] = listenCodeLesen(einstellungText(E::BaudRate), 3);
    w.liste[GName::Filter] = listenCodeLesen(einstellungText(E::G::Filter), 5);
    w.schalter[GName::AdaptOn] = IstWahr(einstellungText(E::G::AutoAdapt));
    w.schalter[GName::Prio95] = IstWahr(einstellungText(E::G::Beta5));
    w.schalter[GName::Prio99] = IstWahr(einstellungText(E::G::Beta1));
    zaehlerLaden(w, ZeitMax, einstellungText(E::G::MessZeitMax), 5, 99);
    zaehlerLaden(w, ZeitMin, einstellungText(E::G::MessZeitMin), 5, 99);
    w.liste[GName::Montage] = listenCodeLesen(einstellungText(E::G::Montage), 4);
    // The decimal-places list has 2 entries in the imperial system and 4 in the metric system.
    w.liste[GName::AnzStellen] = listenCodeLesen(einstellungText(E::NKStellen), zoll ? 2 : 4);
    // Shifted down by one, held to 0..2, then shifted back: "5" gives 3, "0" gives 1.
    w.liste[GName::Sfak] = listenCodeLesen(QString::number(StrToDbl(einstellungText(E::G::SFak)) - 1), 3) + 1;
    w.schalter[GName::DiagrammX] = IstWahr(einstellungText(E::G::CheckXDiagramm));
    w.schalter[GName::DiagrammY] = IstWahr(einstellungText(E::G::CheckYDiagramm));
    w.schalter[GName::TabelleX] = IstWahr(einstellungText(E::G::CheckXTabelle));
    w.schalter[GName::TabelleY] = IstWahr(einstellungText(E::G::CheckYTabelle));
    w.schalter[GName::Ascii] = IstWahr(einstellungText(E::AsciiDatei));
    w.schalter[GName::Bidir] = IstWahr(einstellungText(E::G::BiDi_Messen));
    w.liste[GName::RefMeth] = listenCodeLesen(einstellungText(E::G::REF_METH), 2);
    w.schalter[GName::QvsOn] = IstWahr(einstellungText(E::G::QVS_ON));
    // Two option buttons of one group: 99 % wins when both are stored on.
    if (w.schalter[GName::Prio99])
        w.schalter[GName::Prio95] = false;
    return g;
}

void gAusKopf(DialogWerte& w, const MessKopf_G& kopf, const AchsDaten_G& x, const AchsDaten_G& y, int massArt)
{
    using namespace GFeld;
    const bool zoll = massArt == 1;
    const double einheit = zoll ? 25.4 : 1.0;
    const double mil = zoll ? 0.0254 : 1.0;
    w.laden(Bezeichnung, kopf.MessTexte.Bezeichnung.text(), kopf.MessTexte.Bezeichnung.text());
    w.laden(Bediener, kopf.MessTexte.Bediener.text(), kopf.MessTexte.Bediener.text());
    w.laden(Kommentar, kopf.MessTexte.Kommentar.text(), kopf.MessTexte.Kommentar.text());
    // The point count is held to 2..250 and is also its own source.
    const int n = ganzzahlBegrenzt(kopf.MPBlock.AnzMPs, 2, 250);
    w.laden(AnzMPs, QString::number(n), QString::number(n));
    // Distances come from the header as they are, with no clamping. The source is the header's mm
    // value.
    w.laden(Distanz, Format(kopf.MPBlock.Distanz / einheit, QStringLiteral("0.0")), zahlText(kopf.MPBlock.Distanz));
    w.laden(AeqDistanz, Format(kopf.MPBlock.MPAbstand / einheit, QStringLiteral("0.0")),
            zahlText(kopf.MPBlock.MPAbstand));
    const QString fTol = zoll ? QStringLiteral("0.00") : QStringLiteral("0.000");
    // The per-unit format here depends on the unit system, unlike in gLaden.
    const QString fPro = zoll ? QStringLiteral("0.0") : QStringLiteral("0.000");
    kopfWertLaden(w, XGesamt, x.StatBlock_G.Gesamt, mil, fTol);
    kopfWertLaden(w, XWertPro, x.StatBlock_G.WertPro, mil, fTol);
    kopfWertLaden(w, XProEinheit, x.StatBlock_G.ProEinheit, einheit, fPro);
    kopfWertLaden(w, YGesamt, y.StatBlock_G.Gesamt, mil, fTol);
    kopfWertLaden(w, YWertPro, y.StatBlock_G.WertPro, mil, fTol);
    kopfWertLaden(w, YProEinheit, y.StatBlock_G.ProEinheit, einheit, fPro);
    const QString fGenau = zoll ? QStringLiteral("0.000") : QStringLiteral("0.0000");
    kopfWertLaden(w, XGenau, kopf.AdaptParameter.X_Genauigkeit, mil, fGenau);
    kopfWertLaden(w, YGenau, kopf.AdaptParameter.Y_Genauigkeit, mil, fGenau);

    // The header's reference code is held to 0..2.
    w.liste[GName::TolBezug] = ganzzahlBegrenzt(x.StatBlock_G.ToleranzBezug, 0, 2);
    // A header without a measuring-time code says nothing: the stored
    // measuring time stays selected.
    if (const int code = MesscodeStufe(kopf.KameraPort.Filter.text()); code >= 0)
        w.liste[GName::Filter] = code;
    w.schalter[GName::AdaptOn] = kopf.AdaptParameter.AutoAdapt == -1;
    // Prio95 is on only while Beta1 is off, so the option group keeps at most one button on.
    w.schalter[GName::Prio95] = kopf.AdaptParameter.Beta5 == -1 && kopf.AdaptParameter.Beta1 != -1;
    w.schalter[GName::Prio99] = kopf.AdaptParameter.Beta1 == -1;
    // Measuring times are held to 5..99, as in gLaden.
    const int zMax = ganzzahlBegrenzt(kopf.AdaptParameter.MessZeitMax, 5, 99);
    const int zMin = ganzzahlBegrenzt(kopf.AdaptParameter.MessZeitMin, 5, 99);
    w.laden(ZeitMax, QString::number(zMax), QString::number(zMax));
    w.laden(ZeitMin, QString::number(zMin), QString::number(zMin));
    w.liste[GName::Montage] = ganzzahlBegrenzt(kopf.KameraPort.Montage, 0, 3);
    // The decimal-places code is held to 0..1 in the imperial system and 0..3 in the metric
    // system, matching the list sizes.
    w.liste[GName::AnzStellen] = ganzzahlBegrenzt(kopf.NKStellen, 0, zoll ? 1 : 3);
    // Here SFak is the code itself, held to 1..3.
    w.liste[GName::Sfak] = ganzzahlBegrenzt(kopf.SFak, 1, 3);
    w.schalter[GName::DiagrammX] = kopf.DruckSchalter_G.XDiagramm == -1;
    w.schalter[GName::DiagrammY] = kopf.DruckSchalter_G.YDiagramm == -1;
    w.schalter[GName::TabelleX] = kopf.DruckSchalter_G.XTabelle == -1;
    w.schalter[GName::TabelleY] = kopf.DruckSchalter_G.YTabelle == -1;
    w.schalter[GName::Ascii] = kopf.FirmaPfad.AsciiDatei == -1;
}

void gAusKopf(GGeladen& g, const MessKopf_G& kopf, const AchsDaten_G& x, const AchsDaten_G& y, int massArt)
{
    using namespace GFeld;
    gAusKopf(g.werte, kopf, x, y, massArt);
    // The working values take the shown texts, so AktDistanz is in the display unit. The segment
    // counts in g.arbeit are left as they were.
    g.arbeit.AktAnzMPs = g.werte.text[AnzMPs].toInt();
    g.arbeit.AktDistanz = StrToDbl(g.werte.text[Distanz]);
    g.arbeit.AktAeq_Distanz = StrToDbl(g.werte.text[AeqDistanz]);
}

bool gMessungLeer(const MessKopf_G& kopf, const AchsDaten_G& x, const AchsDaten_G& y)
{
    // The point count is capped at MaxMPs. A count of 0 or less runs no loop and so counts as
    // empty.
    const int n = std::min<int>(kopf.MPBlock.AnzMPs, MaxMPs);
    for (int i = 1; i <= n; ++i)
        if (Messwert(x.Werte, n, i) != LeerWert || Messwert(y.Werte, n, i) != LeerWert)
            return false;
    return true;
}

double gMillimeter(const DialogWerte& w, int feld, SpeicherForm form, int massArt)
{
    // An untouched box returns its mm source as it was. Otherwise the shown text is converted: "2"
    // mils gives 0.0508 mm.
    if (w.unberuehrt(feld))
        return StrToDbl(w.quelle.value(feld));
    const double v = StrToDbl(w.text.value(feld));
    if (massArt != 1)
        return v;
    return v * (form == SpeicherForm::Laenge ? 25.4 : 0.0254);
}

GAnwendung gMessungAnwenden(const DialogWerte& w, int massArt, const std::function<void()>& zOffsetVerbergen)
{
    using namespace GFeld;
    SharedRecords& r = app().records;
    MessKopf_G& kopf = r.GerKopf;
    const double L = gMillimeter(w, Distanz, SpeicherForm::Laenge, massArt);
    // The point count is clamped the same way as at loading, so the comparison below uses the
    // value that would be written.
    const int N = ganzzahlBegrenzt(StrToDbl(w.text.value(AnzMPs)), 2, 250);
    const int filter = w.liste.value(GName::Filter);
    const int montage = w.liste.value(GName::Montage);
    // What the readings were taken with, changed by the user: only that
    // throws them away, so only that is asked about.
    const bool filterNeu =
        !w.listeUnberuehrt(GName::Filter) && filter != MesscodeStufe(kopf.KameraPort.Filter.text());
    const bool montageNeu = !w.listeUnberuehrt(GName::Montage) && montage != kopf.KameraPort.Montage;
    // Only boxes the user edited can change the geometry, and only when their value differs from
    // the header.
    const bool geometrieGeaendert = (!w.unberuehrt(AnzMPs) && N != kopf.MPBlock.AnzMPs)
                                    || (!w.unberuehrt(Distanz) && L != kopf.MPBlock.Distanz);
    GAnwendung ergebnis = GAnwendung::OhneFrage;
    bool geometrieNeu = false;
    // The question is asked only when readings exist. Yes gives Ja and applies geometry, filter
    // and mounting; No gives Nein and keeps all three.
    if (!gMessungLeer(kopf, r.GerX, r.GerY)) {
        if (geometrieGeaendert || filterNeu || montageNeu) {
            app().MsgTitel = DicText(8020);
            app().MsgText = DicText(8150);
            meldungen().beep();
            const int antwort = meldungen().msgBox(app().MsgText, MsgStil::YesNo | MsgStil::Information | 256,
                                                   app().MsgTitel);
            ergebnis = antwort == MsgAntwort::Yes ? GAnwendung::Ja : GAnwendung::Nein;
            geometrieNeu = ergebnis == GAnwendung::Ja;
        }
    } else {
        // With no readings there is no question: the geometry is rewritten whenever
        // gs_IstAequidistant returns nonzero.
        geometrieNeu = gs_IstAequidistant(kopf) != 0;
    }
    if (geometrieNeu) {
        kopf.MPBlock.Distanz = L;
        kopf.MPBlock.AnzMPs = static_cast<Integer>(N);
        // g_MessungInit is called after the new distance and point count are in the header.
        g_MessungInit();
        // Called only after a Yes, and only when a callable was given.
        if (ergebnis == GAnwendung::Ja && zOffsetVerbergen)
            zOffsetVerbergen();
    }
    // OhneFrage and Ja both apply filter and mounting changes.
    if (ergebnis != GAnwendung::Nein) {
        if (filterNeu)
            kopf.KameraPort.Filter = QString::number(filter);
        if (montageNeu)
            kopf.KameraPort.Montage = static_cast<Integer>(montage);
    }
    // Tolerances and the later settings are always written, whatever the answer.
    r.GerX.StatBlock_G.Gesamt = gMillimeter(w, XGesamt, SpeicherForm::Abweichung, massArt);
    r.GerX.StatBlock_G.WertPro = gMillimeter(w, XWertPro, SpeicherForm::Abweichung, massArt);
    r.GerX.StatBlock_G.ProEinheit = gMillimeter(w, XProEinheit, SpeicherForm::Laenge, massArt);
    r.GerY.StatBlock_G.Gesamt = gMillimeter(w, YGesamt, SpeicherForm::Abweichung, massArt);
    r.GerY.StatBlock_G.WertPro = gMillimeter(w, YWertPro, SpeicherForm::Abweichung, massArt);
    r.GerY.StatBlock_G.ProEinheit = gMillimeter(w, YProEinheit, SpeicherForm::Laenge, massArt);
    kopf.AdaptParameter.X_Genauigkeit = gMillimeter(w, XGenau, SpeicherForm::Abweichung, massArt);
    kopf.AdaptParameter.Y_Genauigkeit = gMillimeter(w, YGenau, SpeicherForm::Abweichung, massArt);
    kopf.NKStellen = static_cast<Integer>(w.liste.value(GName::AnzStellen));
    kopf.AdaptParameter.AutoAdapt = w.schalter.value(GName::AdaptOn) ? -1 : 0;
    kopf.AdaptParameter.Beta5 = w.schalter.value(GName::Prio95) ? -1 : 0;
    kopf.AdaptParameter.Beta1 = w.schalter.value(GName::Prio99) ? -1 : 0;
    // The time boxes may hold any text, so they are held to 5..99 again here.
    kopf.AdaptParameter.MessZeitMax =
        static_cast<Integer>(ganzzahlBegrenzt(StrToDbl(w.text.value(ZeitMax)), 5, 99));
    kopf.AdaptParameter.MessZeitMin =
        static_cast<Integer>(ganzzahlBegrenzt(StrToDbl(w.text.value(ZeitMin)), 5, 99));
    // Tells the caller whether the question was asked and how it was answered.
    return ergebnis;
}

} // namespace lunqar
