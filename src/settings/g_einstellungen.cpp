#include "settings/g_einstellungen.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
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
    w.laden(feld, FormatWert(mm / teiler, format, QString()), mm == 0.0 ? QString() : zahlText(mm));
}

} // namespace

const std::vector<SpeicherZeile>& gSpeicherTabelle()
{
    using namespace GFeld;
    static const std::vector<SpeicherZeile> t = {
        {"LunqarInfo", "PortNr", PortNr, nullptr, SF::Zahl, true},
        {"LunqarInfo", "BaudRate", -1, GName::BpS, SF::Index, true},
        {"LunqarInfo", "FirmaName", Firma, nullptr, SF::Text, false},
        {"MessInfo_G", "Bezeichnung", Bezeichnung, nullptr, SF::Text, false},
        {"LunqarInfo", "PfadMessFile", Pfad, nullptr, SF::Text, false},
        {"MessInfo_G", "Bediener", Bediener, nullptr, SF::Text, false},
        {"MessInfo_G", "Kommentar", Kommentar, nullptr, SF::Text, false},
        {"MessInfo_G", "AnzMPs", AnzMPs, nullptr, SF::Zahl, false},
        {"MessInfo_G", "AnzSegment", AnzSegment, nullptr, SF::Zahl, false},
        {"MessInfo_G", "AnzMP_Segment", MPSegment, nullptr, SF::Zahl, false},
        {"MessInfo_G", "AnzMP_Ueberlappung", Ueberlappung, nullptr, SF::Zahl, false},
        {"MessInfo_G", "Distanz", Distanz, nullptr, SF::Laenge, false},
        {"MessInfo_G", "Aeq_Distanz", AeqDistanz, nullptr, SF::Laenge, false},
        {"Toleranz_G", "XGesamt", XGesamt, nullptr, SF::Abweichung, false},
        {"Toleranz_G", "XWertPro", XWertPro, nullptr, SF::Abweichung, false},
        {"Toleranz_G", "XProEinheit", XProEinheit, nullptr, SF::Laenge, false},
        {"Toleranz_G", "YGesamt", YGesamt, nullptr, SF::Abweichung, false},
        {"Toleranz_G", "YWertPro", YWertPro, nullptr, SF::Abweichung, false},
        {"Toleranz_G", "YProEinheit", YProEinheit, nullptr, SF::Laenge, false},
        {"MessInfo_G", "X_Genauigkeit", XGenau, nullptr, SF::Abweichung, false},
        {"MessInfo_G", "Y_Genauigkeit", YGenau, nullptr, SF::Abweichung, false},
        {"Toleranz_G", "ToleranzBezug", -1, GName::TolBezug, SF::IndexOhneBlank, false},
        {"MessInfo_G", "Filter", -1, GName::Filter, SF::Index, false},
        {"MessInfo_G", "AutoAdapt", -1, GName::AdaptOn, SF::Wahr, false},
        {"MessInfo_G", "BiDi_Messen", -1, GName::Bidir, SF::Wahr, false},
        {"MessInfo_G", "QVS_ON", -1, GName::QvsOn, SF::Wahr, false},
        {"MessInfo_G", "Beta5", -1, GName::Prio95, SF::Wahr, false},
        {"MessInfo_G", "Beta1", -1, GName::Prio99, SF::Wahr, false},
        {"MessInfo_G", "MessZeitMax", ZeitMax, nullptr, SF::Zahl, false},
        {"MessInfo_G", "MessZeitMin", ZeitMin, nullptr, SF::Zahl, false},
        {"MessInfo_G", "REF_METH", -1, GName::RefMeth, SF::Index, false},
        {"MessInfo_G", "Montage", -1, GName::Montage, SF::Index, false},
        {"LunqarInfo", "NKStellen", -1, GName::AnzStellen, SF::Index, false},
        {"MessInfo_G", "SFAK", -1, GName::Sfak, SF::Index, false},
        {"DruckInfo_G", "CheckXDiagramm", -1, GName::DiagrammX, SF::Wahr, false},
        {"DruckInfo_G", "CheckYDiagramm", -1, GName::DiagrammY, SF::Wahr, false},
        {"DruckInfo_G", "CheckXTabelle", -1, GName::TabelleX, SF::Wahr, false},
        {"DruckInfo_G", "CheckYTabelle", -1, GName::TabelleY, SF::Wahr, false},
        {"LunqarInfo", "AsciiDatei", -1, GName::Ascii, SF::Wahr, false},
    };
    return t;
}

GGeladen gLaden(int massArt)
{
    using namespace GFeld;
    GGeladen g;
    DialogWerte& w = g.werte;
    GArbeitswerte& a = g.arbeit;
    const bool zoll = massArt == 1;
    const double einheit = zoll ? 25.4 : 1.0;

    for (auto [feld, sektion, key, vorgabe] :
         {std::tuple{Firma, "LunqarInfo", "FirmaName", ""}, {Pfad, "LunqarInfo", "PfadMessFile", ""},
          {Bezeichnung, "MessInfo_G", "Bezeichnung", "?"}, {Bediener, "MessInfo_G", "Bediener", "?"},
          {Kommentar, "MessInfo_G", "Kommentar", "?"}}) {
        const QString t = einstellungLesen(sektion, key, vorgabe);
        w.laden(feld, t, t);
    }

    // Counts: the point count is held to what its check accepts; the
    // multi-segment counts are shown as read (within 16 bits), so a count
    // that cannot be computed shows as such and blocks apply and OK.
    zaehlerLaden(w, AnzMPs, einstellungLesen("MessInfo_G", "AnzMPs", "6"), 2, 250);
    zaehlerLaden(w, AnzSegment, einstellungLesen("MessInfo_G", "AnzSegment", "1"), -32768, 32767);
    zaehlerLaden(w, MPSegment, einstellungLesen("MessInfo_G", "AnzMP_Segment", "1"), -32768, 32767);
    zaehlerLaden(w, Ueberlappung, einstellungLesen("MessInfo_G", "AnzMP_Ueberlappung", "1"), -32768, 32767);
    a.AktAnzMPs = w.text[AnzMPs].toInt();
    a.AktAnzSegment = w.text[AnzSegment].toInt();
    a.AktAnzMP_Segment = w.text[MPSegment].toInt();
    a.AktAnzMP_Ueberlappung = w.text[Ueberlappung].toInt();

    // Lengths in mm, held to the ranges of their checks.
    const QString distanzText = einstellungLesen("MessInfo_G", "Distanz", "2500.0");
    double distanz = StrToDbl(distanzText);
    if (!(distanz >= 100.0))
        distanz = 100.0;
    if (distanz > 60000.0)
        distanz = 60000.0;
    w.laden(Distanz, Format(distanz / einheit, QStringLiteral("0.0")), quelleVon(distanzText, distanz));
    const QString aeqText = einstellungLesen("MessInfo_G", "Aeq_Distanz", "500.0");
    double aeq = StrToDbl(aeqText);
    if (!(aeq >= 5.0))
        aeq = 5.0;
    if (aeq > distanz - 5.0)
        aeq = distanz - 5.0;
    w.laden(AeqDistanz, Format(aeq / einheit, QStringLiteral("0.0")), quelleVon(aeqText, aeq));
    a.AktDistanz = distanz / einheit;
    a.AktAeq_Distanz = aeq / einheit;

    const QString fTol = zoll ? QStringLiteral("0.00") : QStringLiteral("0.000");
    const QString fPro = QStringLiteral("0.0");
    toleranzLaden(w, XGesamt, einstellungLesen("Toleranz_G", "XGesamt", ""), fTol, massArt, 0.0254);
    toleranzLaden(w, XWertPro, einstellungLesen("Toleranz_G", "XWertPro", ""), fTol, massArt, 0.0254);
    toleranzLaden(w, XProEinheit, einstellungLesen("Toleranz_G", "XProEinheit", ""), fPro, massArt, 25.4);
    toleranzLaden(w, YGesamt, einstellungLesen("Toleranz_G", "YGesamt", ""), fTol, massArt, 0.0254);
    toleranzLaden(w, YWertPro, einstellungLesen("Toleranz_G", "YWertPro", ""), fTol, massArt, 0.0254);
    toleranzLaden(w, YProEinheit, einstellungLesen("Toleranz_G", "YProEinheit", ""), fPro, massArt, 25.4);

    const QString fGenau = zoll ? QStringLiteral("0.000") : QStringLiteral("0.0000");
    for (auto [feld, key] : {std::pair{XGenau, "X_Genauigkeit"}, {YGenau, "Y_Genauigkeit"}}) {
        const QString t = einstellungLesen("MessInfo_G", key, "0.01");
        const double v = StrToDbl(t);
        w.laden(feld, Format(zoll ? v / 0.0254 : v, fGenau), t);
    }

    w.liste[GName::TolBezug] = listenCodeLesen(einstellungLesen("Toleranz_G", "ToleranzBezug", "1"), 3);
    zaehlerLaden(w, PortNr, einstellungLesen("LunqarInfo", "PortNr", "1"), 1, 16);
    w.liste[GName::BpS] = listenCodeLesen(einstellungLesen("LunqarInfo", "BaudRate", "1"), 3);
    w.liste[GName::Filter] = listenCodeLesen(einstellungLesen("MessInfo_G", "Filter", "2"), 5);
    w.schalter[GName::AdaptOn] = IstWahr(einstellungLesen("MessInfo_G", "AutoAdapt", "0"));
    w.schalter[GName::Prio95] = IstWahr(einstellungLesen("MessInfo_G", "Beta5", "-1"));
    w.schalter[GName::Prio99] = IstWahr(einstellungLesen("MessInfo_G", "Beta1", "0"));
    zaehlerLaden(w, ZeitMax, einstellungLesen("MessInfo_G", "MessZeitMax", "10"), 5, 99);
    zaehlerLaden(w, ZeitMin, einstellungLesen("MessInfo_G", "MessZeitMin", "6"), 5, 99);
    w.liste[GName::Montage] = listenCodeLesen(einstellungLesen("MessInfo_G", "Montage", "0"), 4);
    w.liste[GName::AnzStellen] = listenCodeLesen(einstellungLesen("LunqarInfo", "NKStellen", "2"), zoll ? 2 : 4);
    w.liste[GName::Sfak] = listenCodeLesen(QString::number(StrToDbl(einstellungLesen("MessInfo_G", "SFAK", "0")) - 1), 3) + 1;
    w.schalter[GName::DiagrammX] = IstWahr(einstellungLesen("DruckInfo_G", "CheckXDiagramm", "0"));
    w.schalter[GName::DiagrammY] = IstWahr(einstellungLesen("DruckInfo_G", "CheckYDiagramm", "0"));
    w.schalter[GName::TabelleX] = IstWahr(einstellungLesen("DruckInfo_G", "CheckXTabelle", "0"));
    w.schalter[GName::TabelleY] = IstWahr(einstellungLesen("DruckInfo_G", "CheckYTabelle", "0"));
    w.schalter[GName::Ascii] = IstWahr(einstellungLesen("LunqarInfo", "AsciiDatei", "0"));
    w.schalter[GName::Bidir] = IstWahr(einstellungLesen("MessInfo_G", "BiDi_Messen", "0"));
    w.liste[GName::RefMeth] = listenCodeLesen(einstellungLesen("MessInfo_G", "REF_METH", "1"), 2);
    w.schalter[GName::QvsOn] = IstWahr(einstellungLesen("MessInfo_G", "QVS_ON", "0"));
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
    const int n = ganzzahlBegrenzt(kopf.MPBlock.AnzMPs, 2, 250);
    w.laden(AnzMPs, QString::number(n), QString::number(n));
    w.laden(Distanz, Format(kopf.MPBlock.Distanz / einheit, QStringLiteral("0.0")), zahlText(kopf.MPBlock.Distanz));
    w.laden(AeqDistanz, Format(kopf.MPBlock.MPAbstand / einheit, QStringLiteral("0.0")),
            zahlText(kopf.MPBlock.MPAbstand));
    const QString fTol = zoll ? QStringLiteral("0.00") : QStringLiteral("0.000");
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

    w.liste[GName::TolBezug] = ganzzahlBegrenzt(x.StatBlock_G.ToleranzBezug, 0, 2);
    // A filter character that is not a digit says nothing: the stored
    // measuring time stays selected.
    const QString filter = kopf.KameraPort.Filter.voll();
    if (!filter.isEmpty() && filter.at(0).isDigit())
        w.liste[GName::Filter] = ganzzahlBegrenzt(filter.at(0).digitValue(), 0, 4);
    w.schalter[GName::AdaptOn] = kopf.AdaptParameter.AutoAdapt == -1;
    w.schalter[GName::Prio95] = kopf.AdaptParameter.Beta5 == -1 && kopf.AdaptParameter.Beta1 != -1;
    w.schalter[GName::Prio99] = kopf.AdaptParameter.Beta1 == -1;
    const int zMax = ganzzahlBegrenzt(kopf.AdaptParameter.MessZeitMax, 5, 99);
    const int zMin = ganzzahlBegrenzt(kopf.AdaptParameter.MessZeitMin, 5, 99);
    w.laden(ZeitMax, QString::number(zMax), QString::number(zMax));
    w.laden(ZeitMin, QString::number(zMin), QString::number(zMin));
    w.liste[GName::Montage] = ganzzahlBegrenzt(kopf.KameraPort.Montage, 0, 3);
    w.liste[GName::AnzStellen] = ganzzahlBegrenzt(kopf.NKStellen, 0, zoll ? 1 : 3);
    w.liste[GName::Sfak] = ganzzahlBegrenzt(kopf.SFak, 1, 3);
    w.schalter[GName::DiagrammX] = kopf.DruckSchalter_G.XDiagramm == -1;
    w.schalter[GName::DiagrammY] = kopf.DruckSchalter_G.YDiagramm == -1;
    w.schalter[GName::TabelleX] = kopf.DruckSchalter_G.XTabelle == -1;
    w.schalter[GName::TabelleY] = kopf.DruckSchalter_G.YTabelle == -1;
    w.schalter[GName::Ascii] = kopf.FirmaPfad.AsciiDatei == -1;
}

bool gMessungLeer(const MessKopf_G& kopf, const AchsDaten_G& x, const AchsDaten_G& y)
{
    const int n = std::min<int>(kopf.MPBlock.AnzMPs, MaxMPs);
    for (int i = 1; i <= n; ++i)
        if (x.Werte[size_t(i)] != LeerWert || y.Werte[size_t(i)] != LeerWert)
            return false;
    return true;
}

double gMillimeter(const DialogWerte& w, int feld, SpeicherForm form, int massArt)
{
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
    const int N = ganzzahlBegrenzt(StrToDbl(w.text.value(AnzMPs)), 2, 250);
    GAnwendung ergebnis = GAnwendung::OhneFrage;
    bool geometrieNeu = false;
    if (!gMessungLeer(kopf, r.GerX, r.GerY)) {
        app().MsgTitel = DicText(8020);
        app().MsgText = DicText(8150);
        meldungen().beep();
        const int antwort = meldungen().msgBox(app().MsgText, MsgStil::YesNo | MsgStil::Information | 256,
                                               app().MsgTitel);
        ergebnis = antwort == MsgAntwort::Yes ? GAnwendung::Ja : GAnwendung::Nein;
        geometrieNeu = ergebnis == GAnwendung::Ja;
    } else {
        geometrieNeu = gs_IstAequidistant(kopf) != 0;
    }
    if (geometrieNeu) {
        kopf.MPBlock.Distanz = L;
        kopf.MPBlock.AnzMPs = static_cast<Integer>(N);
        g_MessungInit();
        if (ergebnis == GAnwendung::Ja && zOffsetVerbergen)
            zOffsetVerbergen();
    }
    const int filter = w.liste.value(GName::Filter);
    if (ergebnis != GAnwendung::Nein) {
        kopf.KameraPort.Filter = QString::number(filter);
        kopf.KameraPort.Montage = static_cast<Integer>(w.liste.value(GName::Montage));
    }
    app().AktFilter = QString::number(filter);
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
    kopf.AdaptParameter.MessZeitMax =
        static_cast<Integer>(ganzzahlBegrenzt(StrToDbl(w.text.value(ZeitMax)), 5, 99));
    kopf.AdaptParameter.MessZeitMin =
        static_cast<Integer>(ganzzahlBegrenzt(StrToDbl(w.text.value(ZeitMin)), 5, 99));
    return ergebnis;
}

} // namespace lunqar
