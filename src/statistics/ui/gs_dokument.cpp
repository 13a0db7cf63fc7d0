#include "statistics/ui/gs_dokument.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dateiauswahl.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/utilities.h"
#include "statistics/gs_export.h"
#include "straightness/g_datei.h"
#include "straightness/ui/g_datei_oeffnen.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace lunqar::ui {

namespace {

// A stored whole number held to lo..hi; text that is no number reads as 0
// and is held like any other value.
Integer ganzzahl(const QString& text, int lo, int hi)
{
    const double v = StrToDbl(text);
    if (!std::isfinite(v))
        return static_cast<Integer>(lo);
    return static_cast<Integer>(std::clamp(std::trunc(v), double(lo), double(hi)));
}

// A stored tolerance: a negative, not finite or absurd value is no tolerance.
double toleranz(const QString& text)
{
    const double v = StrToDbl(text);
    return (std::isfinite(v) && v > 0 && v < 1.0e6) ? v : 0.0;
}

Integer wahr(const QString& text) { return IstWahr(text) ? Integer(-1) : Integer(0); }

QString messOrdner()
{
    return MessDateiOrdner(einstellungText(E::PfadMessFile));
}

// What a file is loaded into: the set's buffer and header (a conversion marks
// the set modified); the set keeps axes of its own, none for the loader.
GerArbeit ladeArbeit(StatSatz& satz)
{
    return GerArbeit{.kopf = &satz.Kopf, .datei = &satz.Datei};
}

} // namespace

GsDokument::GsDokument(GsAnschluss anschluss)
    : a_(std::move(anschluss))
{
}

void GsDokument::laden()
{
    satz_.StatDateiAnz = 0;
    satz_.StatAnzMPs = 0;
    satz_.StatDistanz = 0;
    xBereichMax_ = 0;
    yBereichMax_ = 0;
    bereit_ = false;
}

QString GsDokument::titel() const
{
    return DicText(5504) + QStringLiteral(" [") + pfad() + QStringLiteral("]");
}

void GsDokument::neuesDokument()
{
    MessKopf_G& k = satz_.Kopf;
    k.FirmaPfad.FirmaName = einstellungText(E::FirmaName);
    k.MessTexte.Bezeichnung = einstellungText(E::G::Bezeichnung);
    pfad_.setzen(k.FirmaPfad.Pfad, messOrdner() + QStringLiteral("*.G"));
    k.MessTexte.Bediener = einstellungText(E::G::Bediener);
    k.MessTexte.Kommentar = einstellungText(E::G::Kommentar);
    k.FirmaPfad.AsciiDatei = wahr(einstellungText(E::AsciiDatei));
    k.DateiStand.Datum = LeerZeitStempel();
    k.DateiStand.DateiStatus = 0;
    k.DruckSchalter_G.XDiagramm = wahr(einstellungText(E::G::CheckXDiagramm));
    k.DruckSchalter_G.YDiagramm = wahr(einstellungText(E::G::CheckYDiagramm));
    k.DruckSchalter_G.XTabelle = wahr(einstellungText(E::G::CheckXTabelle));
    k.DruckSchalter_G.YTabelle = wahr(einstellungText(E::G::CheckYTabelle));

    // Hand-edited settings never reach the arithmetic: the count is held to
    // 2..251 and a length not above 0 becomes 1000 mm (gs_StatReset).
    k.MPBlock.AnzMPs = ganzzahl(einstellungText(E::G::AnzMPs), 0, 1000);
    k.MPBlock.Distanz = StrToDbl(einstellungText(E::G::Distanz));
    if (!(k.MPBlock.Distanz < 1.0e6))
        k.MPBlock.Distanz = StatStandardDistanz;
    gs_StatReset(satz_);

    k.SFak = ganzzahl(einstellungText(E::G::SFak), 1, 9);
    Integer bezug = ganzzahl(einstellungText(E::G::ToleranzBezug), -1, 3);
    if (bezug < 0 || bezug > 2)
        bezug = 1;
    using namespace E::G;
    for (const bool x : {true, false}) {
        StatBlock_G& t = (x ? satz_.aktX() : satz_.aktY()).StatBlock_G;
        t.Gesamt = toleranz(einstellungText(x ? XGesamt : YGesamt));
        t.WertPro = toleranz(einstellungText(x ? XWertPro : YWertPro));
        t.ProEinheit = toleranz(einstellungText(x ? XProEinheit : YProEinheit));
        t.ToleranzBezug = bezug;
    }
    k.KameraPort.Filter = einstellungText(E::G::Filter).left(1);
    k.KameraPort.Montage = ganzzahl(einstellungText(E::G::Montage), 0, 3);
    k.NKStellen = ganzzahl(einstellungText(E::NKStellen), 0, 4);

    AnzeigeSchalter_G& s = k.AnzeigeSchalter_G;
    s.x = -1;
    s.s = s.R = s.t = s.SigmaMP = 0;
    for (AchsDaten_G* a : {&satz_.aktX(), &satz_.aktY()}) {
        a->Bereich.HandBereich = 0;
        a->Bereich.LetzterBereich = 0;
        a->Bereich.BereichModus = 0;
    }
    k.Messart = 1;
    s.Gitter = -1;

    bereit_ = false;
    statistikPruefen();
    bereit_ = true;
}

void GsDokument::statistikPruefen()
{
    bereit_ = false;
    MessKopf_G& k = satz_.Kopf;
    k.KameraPort.KameraID = einstellungText(E::KameraID).left(1);
    k.KameraPort.PortNr = ganzzahl(einstellungText(E::PortNr), 0, 255);
    k.KameraPort.BaudRate = BaudText(ganzzahl(einstellungText(E::BaudRate), 0, 2));
    k.MessTexte.Messart = MessartFeld(DicNr(5504));
    k.MPBlock.AktMP = 1;
    if (a_.anzeigeUebernehmen)
        a_.anzeigeUebernehmen();

    switch (gs_SatzPruefen(satz_)) {
    case StatBefund::FalscheMessart:
        verwerfen(DicNr(3101));
        return;
    case StatBefund::AndereGeometrie:
        verwerfen(DicNr(3100));
        return;
    case StatBefund::XLuecke:
        k.DateiStand.Geaendert = 0;
        Warnung(DicText(3100), DicText(3103));
        return;
    case StatBefund::Gut:
        break;
    }
    if (a_.aktuellenMPZeigen)
        a_.aktuellenMPZeigen();
    if (a_.titelSetzen)
        a_.titelSetzen(titel());
    satz_.aktX().Bereich.LetzterBereich = 0;
    satz_.aktY().Bereich.LetzterBereich = 0;
}

void GsDokument::verwerfen(int titelText)
{
    satz_.Kopf.DateiStand.Geaendert = 0;
    satz_.StatDateiAnz = 0;
    bereit_ = false;
    Warnung(DicText(titelText), DicText(3102));
    if (a_.schliessenAnfordern)
        a_.schliessenAnfordern();
}

void GsDokument::oeffnenFreigeben()
{
    if (a_.oeffnenErlaubt)
        a_.oeffnenErlaubt(satz_.StatDateiAnz < MaxStatDateien);
}

void GsDokument::neu()
{
    meldungen().beep();
    satz_.StatAnzMPs = 0;
    satz_.StatDateiAnz = 0;
    xBereichMax_ = 0;
    yBereichMax_ = 0;
    if (a_.mpRahmenVerbergen)
        a_.mpRahmenVerbergen();
    for (auto* spalten : {&satz_.StatX, &satz_.StatY})
        for (MPFeld& s : *spalten)
            s.fill(0.0);
    neuesDokument();
    if (a_.listeLeeren)
        a_.listeLeeren();
    oeffnenFreigeben();
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

void GsDokument::oeffnen()
{
    meldungen().beep();
    // The set holds 21 files; the commands are greyed then, this only guards.
    if (satz_.StatDateiAnz < MaxStatDateien) {
        const QString pfad = DateiAuswahl(messOrdner(), DicText(501) + QStringLiteral("(*.G)|*.G"), DicText(2044), true);
        // The user chose the file: an older version is converted after the
        // question, as in the straightness window.
        if (!pfad.isEmpty())
            aufnehmen(pfad, [&] { return g_DateiOeffnen(ladeArbeit(satz_), pfad); });
    }
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

bool GsDokument::hinzufuegen(const QString& pfad, AltesFormat altesFormat)
{
    return aufnehmen(pfad, [&] {
        return g_DateiLaden(ladeArbeit(satz_), pfad, "g_DateiLaden", altesFormat) == LadeBefund::Geladen;
    });
}

bool GsDokument::aufnehmen(const QString& pfad, const std::function<bool()>& laden)
{
    if (satz_.StatDateiAnz >= MaxStatDateien)
        return false;
    // A file that is refused or not converted leaves the set and its header
    // as they were, path included.
    if (!laden())
        return false;
    satz_.StatDateiAnz = static_cast<Integer>(satz_.StatDateiAnz + 1);
    const int n = satz_.StatDateiAnz;
    gs_DateiUebernehmen(satz_, n);
    pfad_.setzen(satz_.Kopf.FirmaPfad.Pfad, pfad);
    // The columns of the new file at once, so the export never depends on a
    // redraw having run since.
    gs_StatSpalteBerechnen(satz_.StatAchsX[std::size_t(n)], satz_.StatX, n, satz_.Kopf, app().MassArt);
    gs_StatSpalteBerechnen(satz_.StatAchsY[std::size_t(n)], satz_.StatY, n, satz_.Kopf, app().MassArt);
    bereit_ = false;
    statistikPruefen();
    bereit_ = true;
    if (a_.listeHinzufuegen)
        a_.listeHinzufuegen(QStringLiteral(" %1: ").arg(satz_.StatDateiAnz) + QFileInfo(pfad).fileName());
    oeffnenFreigeben();
    return true;
}

bool GsDokument::speichernUnter()
{
    MessKopf_G& k = satz_.Kopf;
    // The export saved before, else beside the file added last.
    const QString vorschlag = SpeichernVorschlag(pfad(), QStringLiteral("*.S"), messOrdner());
    const QString name = DateiAuswahl(vorschlag, DicText(506) + QStringLiteral("(*.S)|*.S"), DicText(2045), false);
    if (name.isEmpty())
        return false;
    const int info = a_.dateiInfo ? a_.dateiInfo(QFileInfo(name).fileName(), k) : 0;
    if (info != 0)
        return false; // backed out: the set keeps the name it had
    // The export names the file it belongs to; the header keeps that name
    // only when the export was written.
    const DokumentPfad altPfad = pfad_;
    const FestText<75> altFeld = k.FirmaPfad.Pfad;
    const Integer altStatus = k.DateiStand.DateiStatus;
    pfad_.setzen(k.FirmaPfad.Pfad, name);
    k.DateiStand.DateiStatus = 2;
    k.DateiStand.Datum = ZeitStempel();
    const bool ok = gs_DateiSpeichern(name, satz_, app().MassArt);
    if (ok) {
        if (a_.titelSetzen)
            a_.titelSetzen(titel());
    } else {
        pfad_ = altPfad;
        k.FirmaPfad.Pfad = altFeld;
        k.DateiStand.DateiStatus = altStatus;
        k.DateiStand.Datum = LeerZeitStempel();
    }
    return ok;
}

bool GsDokument::speichern()
{
    MessKopf_G& k = satz_.Kopf;
    // Saved under a name before, and no file added since.
    if (k.DateiStand.DateiStatus != 2)
        return speichernUnter();
    k.DateiStand.Datum = ZeitStempel();
    const bool ok = gs_DateiSpeichern(pfad(), satz_, app().MassArt);
    if (ok) {
        if (a_.titelSetzen)
            a_.titelSetzen(titel());
    } else {
        k.DateiStand.Datum = LeerZeitStempel();
    }
    return ok;
}

void GsDokument::menueSpeichernUnter()
{
    if (speichernUnter())
        satz_.Kopf.DateiStand.Geaendert = 0;
    if (a_.aktualisieren)
        a_.aktualisieren(0);
}

bool GsDokument::schliessenFragen()
{
    if (satz_.Kopf.DateiStand.Geaendert != -1)
        return true;
    const int antwort = Frage(DicText(8020), DicText(6009),
                              MsgStil::YesNoCancel | MsgStil::Question);
    if (antwort == MsgAntwort::Yes)
        return speichern();
    return antwort == MsgAntwort::No;
}

} // namespace lunqar::ui
