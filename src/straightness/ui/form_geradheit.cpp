// The straightness window: its widgets (menus, toolbar, the diagram area,
// the status bar), the captions, the one-time set-up when the window first
// shows, the document (a new measurement, a file taken over, the settings
// applied), the redraw and the current MP; its ticks go to the cycle.
#include "straightness/ui/form_geradheit.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/messcode.h"
#include "core/ui/icons.h"
#include "core/ui/mehrpunkt_rahmen.h"
#include "core/ui/richtungs_taste.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "instruments/adapt_zeile.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_global.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/geradheit_adaptiv.h"
#include "straightness/ui/geradheit_anzeige.h"
#include "straightness/ui/geradheit_mehrpunkt.h"
#include "straightness/ui/geradheit_positionen.h"
#include "straightness/ui/geradheit_zyklus.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace lunqar::ui {

namespace {

// Design size of the client area in twips (below the menu bar).
constexpr double KlientBreite = 12810.0;
constexpr double KlientHoehe = 9500.0;

Integer wahr(const Einstellung& e)
{
    return einstellungWahr(e) ? -1 : 0;
}

// The window takes a stored whole number as it is (rounded half to even),
// held only to the record's field: its own checks name what is out of range.
Integer ganz(const Einstellung& e)
{
    return Integer(std::clamp(RundeGerade(einstellungZahl(e)), -32768, 32767));
}

} // namespace

FormGeradheit* FormGeradheit::offen()
{
    return MessFenster::offen<FormGeradheit>(MessArt::Geradheit);
}

FormGeradheit::FormGeradheit(QWidget* parent)
    : MessFenster(MessArt::Geradheit, parent)
{
    setObjectName(QStringLiteral("FormGeradheit"));
    setWindowTitle(DicText(5500));
    setFont(SkalierteSchrift(9));
    tmrPolling_ = timer(Uhr::Polling);
    tmrJ_ = timer(Uhr::Justage);
    tmrMj_ = timer(Uhr::Adapt);
    tmrKeyPressed_ = timer(Uhr::TasteGehalten);
    tmrInfoToggle_ = timer(Uhr::InfoWechsel);

    TwipsKlient* client = rahmenAnlegen(KlientBreite, KlientHoehe, menuBar_);

    baueMenues();
    tbr_ = new QToolBar(client);
    tbr_->setObjectName(QStringLiteral("tbrGeradheit"));
    tbr_->setIconSize(QSize(PixelY(330), PixelY(330)));
    platz(tbr_, 0, 0, 12810, 450);
    baueWerkzeugleiste();
    pnlXY_ = new QFrame(client);
    pnlXY_->setObjectName(QStringLiteral("PnlXY"));
    static_cast<QFrame*>(pnlXY_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    platz(pnlXY_, 0, 450, 12735, 7995);
    anzeige_ = new GAnzeige(*this, pnlXY_);

    GDateiAnschluss a;
    a.neuesDokument = [this] { neuesDokument(); };
    a.dateiUebernehmen = [this] { dateiUebernehmen(); };
    a.aktualisieren = [this](int flag) { aktualisieren(flag); };
    a.titelSetzen = [this](const QString& t) { setWindowTitle(t); };
    a.eltern = this;
    a.fuerFenster = true;
    datei_ = std::make_unique<GDateiBefehle>(std::move(a));

    qvs_ = std::make_unique<QvsModus>(*this);
    panelForm_ = new QFrame(client);
    panelForm_->setObjectName(QStringLiteral("PanelForm"));
    static_cast<QFrame*>(panelForm_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    platz(panelForm_, 0, 8400, 12740, 740);
    baueStatusleiste();
    zyklus_ = std::make_unique<GZyklus>(*this);
    baueVerbindung();
    mehrpunkt_ = std::make_unique<GMehrpunkt>(*this, anzeige_->flaeche(true));
    setCaptions();
    anfangszustand();

    tastenstatus_ = Anfrage::Keine;

    tbr_->setEnabled(false);
    tbr_->setVisible(false);
    rec().GerKopf.DistoPort.DistoON = einstellungText(E::DistoON) == QLatin1String("-1") ? -1 : 0;
}

FormGeradheit::~FormGeradheit() = default;

void FormGeradheit::baueVerbindung()
{
    InstrumentVerbindung::Anzeigen anz;
    anz.led = lblLedKomm_;
    anz.info = imgInfo_;
    anz.kamera = lblKamera_;
    anz.status = lblStatus_;
    anz.diagnose = lblMSCommInput_;
    InstrumentVerbindung::Anschluss an;
    an.geraete = [] {
        const MessKopf_G& k = rec().GerKopf;
        return InstrumentVerbindung::geraete(k.KameraPort, &k.DistoPort, k.DistoPort.DistoON != 0);
    };
    // Every command is built from the header when it is sent.
    an.filter = [] { return rec().GerKopf.KameraPort.Filter.voll(); };
    an.messungBeenden = [this] { zyklus_->messungBeenden(); };
    an.distoAus = [] { rec().GerKopf.DistoPort.DistoON = 0; };
    an.zweiteZeile = [] {
        // Adaptive measuring: readings so far, time, and the Y error.
        if (rec().GerKopf.AdaptParameter.AutoAdapt != -1)
            return QString();
        const double sekunden = app().AdaptZeit > 0 ? MonotonSekunden() - app().AdaptZeit : 0.0;
        return AdaptDiagnoseZeile(app().AdaptAnz, sekunden, app().AdaptGenauY);
    };
    an.titelNr = DicNr(5500);
    verbindung_ = new InstrumentVerbindung(*this, anz, std::move(an));
    connect(verbindung_, &InstrumentVerbindung::tasteLeitung, this, [this] { zyklus_->tasteLeitung(); });
    connect(verbindung_, &InstrumentVerbindung::modusGeaendert, this, [this](bool online) {
        menue(GMenue::ZQKSimulation)->setChecked(!online);
        menue(GMenue::ZQKOnline)->setChecked(online);
        menue(GMenue::ZQKOnline)->setEnabled(online);
    });
}

void FormGeradheit::baueStatusleiste()
{
    lblLedKomm_ = panel(panelForm_, QStringLiteral("lblLedKomm"), 120, 170, 250, 400);
    lblLedKomm_->setFrameStyle(QFrame::Box | QFrame::Plain);
    hintergrund(lblLedKomm_, 0xE0E0E0);
    auto* adaptProgress = new QProgressBar(panelForm_);
    adaptProgress->setObjectName(QStringLiteral("AdaptProgress"));
    platz(adaptProgress, 405, 180, 3375, 405);
    adaptProgress->setVisible(false);
    adaptProgress_ = adaptProgress;
    adaptiv_ = std::make_unique<GAdaptiv>(*this, adaptProgress);
    imgInfo_ = panel(panelForm_, QStringLiteral("imgInfo"), 560, 170, 405, 400);
    imgInfo_->setVisible(false);
    imgMontage_ = panel(panelForm_, QStringLiteral("ImgMontage"), 1100, 170, 255, 400);
    lblKamera_ = panel(panelForm_, QStringLiteral("lblKamera"), 1520, 170, 2150, 400);
    lblStatus_ = panel(panelForm_, QStringLiteral("lblStatus"), 3690, 170, 3045, 400);
    lblDistanzLbl_ = panel(panelForm_, QStringLiteral("lblDistanzLbl"), 6840, 170, 1515, 400);
    GPositionen::Felder p;
    p.txtDistanz = new QLineEdit(panelForm_);
    p.txtDistanz->setObjectName(QStringLiteral("txtDistanz"));
    p.txtDistanz->setAlignment(Qt::AlignCenter);
    platz(p.txtDistanz, 8400, 170, 1185, 375);
    p.lblDistanzAct = panel(panelForm_, QStringLiteral("lblDistanzAct"), 8400, 170, 1185, 405);
    p.lblDistanzMax = panel(panelForm_, QStringLiteral("lblDistanzMax"), 9600, 170, 1380, 400);
    p.lblZOffset = panel(panelForm_, QStringLiteral("LblZ_Offset"), 11450, 170, 1185, 400);
    for (QWidget* w : std::initializer_list<QWidget*>{lblLedKomm_, lblStatus_, p.txtDistanz, p.lblDistanzAct,
                                                      p.lblDistanzMax, p.lblZOffset})
        schriftSetzen(w, 11.25);
    // The two longest captions get a smaller type so that they fit their field.
    schriftSetzen(lblKamera_, 8.25);
    schriftSetzen(lblDistanzLbl_, 9, true);
    connect(p.txtDistanz, &QLineEdit::returnPressed, this, &FormGeradheit::positionEingegeben);
    positionen_ = std::make_unique<GPositionen>(*this, p);

    QWidget* client = panelForm_->parentWidget();
    lblMSCommInput_ = InstrumentVerbindung::diagnoseZeilenAnlegen(client, 9240);
    // The diagnostic lines: shown by a double-click on the status bar; a
    // double-click on the second asks the receiver for its status.
    panelForm_->installEventFilter(this);
    lblMSCommInput_[1]->installEventFilter(this);
}

void FormGeradheit::setCaptions()
{
    // Texts only: a change of language while the window measures or edits
    // positions leaves every field, key and mode as it is. The title keeps
    // the file it names.
    setWindowTitle(GDateiBefehle::titelUmbenannt(windowTitle(), DicText(5500)));
    befehlsTexte();
    lblLedKomm_->setToolTip(DicText(8200));
    imgInfo_->setToolTip(DicText(8201));
    adaptProgress_->setToolTip(DicText(8414));
    imgMontage_->setToolTip(DicText(3041));
    lblKamera_->setToolTip(DicText(3084));
    lblDistanzLbl_->setText(DicText(3000));
    lblDistanzLbl_->setToolTip(DicText(3085));
    // A panel still showing a text of the old language takes the new one,
    // the last reading's intensity in the new words.
    const Beschriftet alt = beschriftet_;
    beschriftet_.simulation = DicText(8203);
    beschriftet_.empfaenger = DicText(3003);
    verbindung_->intensitaetBeschriften();
    const QString kamera = lblKamera_->text();
    if (kamera.isEmpty() || kamera == alt.empfaenger)
        textEinpassen(lblKamera_, beschriftet_.empfaenger);
    else if (kamera == alt.simulation)
        textEinpassen(lblKamera_, beschriftet_.simulation);
    else if (!alt.filter.isNull() && kamera == alt.kamera) {
        // The words change; the code shown stays.
        beschriftet_.kamera = DicLabelWert(3003, FilterText(alt.filter));
        textEinpassen(lblKamera_, beschriftet_.kamera);
    }
    anzeige_->setCaptions();
    positionen_->setCaptions();
    qvs_->setCaptions();
    // The diagrams' words (the axis unit, the panels) in the new language.
    aktualisieren(0);
}

void FormGeradheit::kameraZeigen()
{
    beschriftet_.filter = rec().GerKopf.KameraPort.Filter.text();
    beschriftet_.kamera = DicLabelWert(3003, FilterText(beschriftet_.filter));
    textEinpassen(lblKamera_, beschriftet_.kamera);
}

void FormGeradheit::anfangszustand()
{
    const bool adaptiv = rec().GerKopf.AdaptParameter.AutoAdapt == -1;
    knopf(GTaste::XYMP1)->setIcon(icon(adaptiv ? QStringLiteral("ICON84") : QStringLiteral("ICON81")));
    knopf(GTaste::XYMPKMP)->setVisible(true);
    const bool qvs = einstellungWahr(E::G::QVS_ON);
    knopf(GTaste::MultiSegm)->setVisible(qvs);
    knopf(GTaste::MultiSegm)->setEnabled(qvs);
}

void FormGeradheit::ersteEinrichtung()
{
    meldungen().beep();
    if (rec().GerKopf.DateiStand.DateiStatus != 0) {
        dateiUebernehmen();
    } else {
        // A new window's measurement has no readings yet: a mark left in the
        // shared header by a window closed without saving is not its own.
        rec().GerKopf.DateiStand.Geaendert = 0;
        neuesDokument();
    }
    QApplication::restoreOverrideCursor();
    panelForm_->setVisible(true);
    tbr_->setEnabled(true);
    tbr_->setVisible(true);
    aktualisieren(0);
}

bool FormGeradheit::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == panelForm_) {
            diagnoseUmschalten();
            return true;
        }
        if (o == lblMSCommInput_[1]) {
            verbindung_->statusAbfrage();
            return true;
        }
    }
    return MessFenster::eventFilter(o, e);
}

QString FormGeradheit::statusText() const
{
    return lblStatus_->text();
}

QString FormGeradheit::kameraText() const
{
    return lblKamera_->text();
}

quint32 FormGeradheit::ledFarbe() const
{
    return instrumente().LedFarbe;
}

// ---------------------------------------------------------------------------
// The parts, for the rest of the program and the tests

void FormGeradheit::zOffsetAusblenden()
{
    positionen_->zOffsetAusblenden();
}

bool FormGeradheit::qvsAktiv() const
{
    return qvs_ && qvs_->aktiv();
}

const GDiagramm& FormGeradheit::diagramm(bool istX) const
{
    return anzeige_->diagramm(istX);
}

QWidget* FormGeradheit::diagrammFlaeche(bool istX) const
{
    return anzeige_->flaeche(istX);
}

BereichLeiste* FormGeradheit::bereichLeiste(bool istX) const
{
    return anzeige_->bereichLeiste(istX);
}

NumZoomPanel* FormGeradheit::zoomPanel(bool istX) const
{
    return anzeige_->zoomPanel(istX);
}

QLabel* FormGeradheit::statistikPanel(bool istX, int i) const
{
    return anzeige_->statistikPanel(istX, i);
}

const GPanelSatz& FormGeradheit::panelSatz(bool istX) const
{
    return anzeige_->panelSatz(istX);
}

bool FormGeradheit::pruefeIntensitaet(EmpfaengerAntwort& r)
{
    return zyklus_->pruefeIntensitaet(r);
}

std::function<double()>& FormGeradheit::adaptUhr()
{
    return GAdaptiv::uhr();
}

MehrpunktRahmen* FormGeradheit::mehrpunktRahmen() const
{
    return mehrpunkt_->rahmen();
}

bool FormGeradheit::mehrpunktOffen() const
{
    return mehrpunkt_ && mehrpunkt_->offen();
}

void FormGeradheit::zMausDruecken(double x)
{
    positionen_->druecken(x);
}

void FormGeradheit::zMausZiehen(int knoepfe, double x)
{
    positionen_->ziehen(knoepfe, x);
}

void FormGeradheit::zMausLoslassen()
{
    positionen_->loslassen();
}

void FormGeradheit::zMausTaste(int tastenCode)
{
    positionen_->taste(tastenCode);
}

void FormGeradheit::positionEingegeben()
{
    positionen_->eingegeben();
}

void FormGeradheit::numZoomUmschalten(bool istX)
{
    anzeige_->numZoomUmschalten(istX);
}

void FormGeradheit::zeigeToleranz()
{
    anzeige_->zeigeToleranz();
}

// ---------------------------------------------------------------------------
// Ticks and the instruments

void FormGeradheit::pollingTick()
{
    zyklus_->pollingTick();
}

void FormGeradheit::justageTick()
{
    zyklus_->justageTick();
}

void FormGeradheit::adaptTick()
{
    adaptiv_->tick();
}

void FormGeradheit::tasteLoslassen()
{
    zyklus_->tasteLoslassen();
}

bool FormGeradheit::misst() const
{
    return zyklus_->misst();
}

bool FormGeradheit::adaptivAngefragt() const
{
    return (tastenstatus_ == Anfrage::Einzel || tastenstatus_ == Anfrage::Leitung)
           && app().records.GerKopf.AdaptParameter.AutoAdapt == -1 && zyklus_->lauf() == GZyklus::Lauf::Keiner
           && !mehrpunktOffen();
}

void FormGeradheit::onlineGehen()
{
    zyklus_->onlineGehen();
}

void FormGeradheit::simulationGehen()
{
    verbindung_->simulationGehen();
}

bool FormGeradheit::schliessenBestaetigt()
{
    if (rec().GerKopf.DateiStand.Geaendert != -1)
        return true;
    const int knopf = meldungen().msgBox(DicText(6009), MsgStil::Question | MsgStil::YesNoCancel,
                                         DicText(8020));
    if (knopf == MsgAntwort::Cancel)
        return false;
    if (knopf == MsgAntwort::Yes)
        return datei_->Speichern_G();
    return true;
}

void FormGeradheit::nachSchliessAnfrage()
{
    aktualisieren(0);
}

bool FormGeradheit::untaetig() const
{
    // Busy only while a measurement runs: a request taken up, the adjustment,
    // the adaptive point, the multi-point frame, the multi-segment mode. A
    // poll in flight is none; the main window's commands never run inside
    // its exchange anyway (they wait for its end, see Warten).
    return !tmrJ_->isActive() && !tmrMj_->isActive() && !mehrpunktOffen() && tastenstatus_ == Anfrage::Keine
           && !qvsAktiv();
}

void FormGeradheit::instrumenteFreigeben()
{
    verbindung_->freigeben();
}

void FormGeradheit::instrumenteWiederOnline()
{
    // The window that measured meanwhile shares the direction and may have
    // set it forward: the key shows the one the next reading steps in.
    richtungZeigen(knopf(GTaste::AutoMessrichtung));
    verbindung_->wiederAufnehmen([this] { onlineGehen(); });
}

// ---------------------------------------------------------------------------
// The document

void FormGeradheit::neuesDokument()
{
    MessKopf_G& k = rec().GerKopf;
    AchsDaten_G& x = rec().GerX;
    AchsDaten_G& y = rec().GerY;
    k.FirmaPfad.FirmaName = einstellungText(E::FirmaName);
    k.MessTexte.Bezeichnung = einstellungText(E::G::Bezeichnung);
    g_DokumentPfadSetzen(MessDateiOrdner(einstellungText(E::PfadMessFile)) + QStringLiteral("*.G"));
    k.MessTexte.Bediener = einstellungText(E::G::Bediener);
    k.MessTexte.Kommentar = einstellungText(E::G::Kommentar);
    k.FirmaPfad.AsciiDatei = wahr(E::AsciiDatei);
    k.DateiStand.Datum = LeerZeitStempel();
    k.DateiStand.DateiStatus = 0;
    k.DruckSchalter_G.XDiagramm = wahr(E::G::CheckXDiagramm);
    k.DruckSchalter_G.YDiagramm = wahr(E::G::CheckYDiagramm);
    k.DruckSchalter_G.XTabelle = wahr(E::G::CheckXTabelle);
    k.DruckSchalter_G.YTabelle = wahr(E::G::CheckYTabelle);
    // A stored count outside 2..251 would divide by zero or run past the
    // arrays: it is held to that range.
    k.MPBlock.AnzMPs = Integer(g_MPAnzahlAusText(einstellungText(E::G::AnzMPs)));
    const double distanz = einstellungZahl(E::G::Distanz);
    k.MPBlock.Distanz = distanz > 0 ? distanz : vorgabeZahl(E::G::Distanz);
    const QString refMeth = einstellungText(E::G::REF_METH);
    g_MessungInit(gerArbeit(), refMeth);
    positionen_->zOffsetAusblenden();

    k.SFak = ganz(E::G::SFak);
    x.StatBlock_G.Gesamt = einstellungZahl(E::G::XGesamt);
    x.StatBlock_G.WertPro = einstellungZahl(E::G::XWertPro);
    x.StatBlock_G.ProEinheit = einstellungZahl(E::G::XProEinheit);
    x.StatBlock_G.ToleranzBezug = ganz(E::G::ToleranzBezug);
    y.StatBlock_G.Gesamt = einstellungZahl(E::G::YGesamt);
    y.StatBlock_G.WertPro = einstellungZahl(E::G::YWertPro);
    y.StatBlock_G.ProEinheit = einstellungZahl(E::G::YProEinheit);
    y.StatBlock_G.ToleranzBezug = x.StatBlock_G.ToleranzBezug;
    k.KameraPort.Filter = EinstellungsMesscode(E::G::Filter);
    k.KameraPort.Montage = ganz(E::G::Montage);
    k.NKStellen = ganz(E::NKStellen);
    AdaptParameter& ap = k.AdaptParameter;
    ap.AutoAdapt = wahr(E::G::AutoAdapt);
    ap.Beta5 = wahr(E::G::Beta5);
    ap.Beta1 = wahr(E::G::Beta1);
    ap.MessZeitMax = ganz(E::G::MessZeitMax);
    ap.MessZeitMin = ganz(E::G::MessZeitMin);
    ap.X_Genauigkeit = einstellungZahl(E::G::X_Genauigkeit);
    ap.Y_Genauigkeit = einstellungZahl(E::G::Y_Genauigkeit);
    const QString bild = ap.AutoAdapt == -1 ? QStringLiteral("ICON85") : QStringLiteral("ICON81");
    knopf(GTaste::XYMP1)->setIcon(icon(bild));

    k.AnzeigeSchalter_G.x = k.AnzeigeSchalter_G.s = k.AnzeigeSchalter_G.R = k.AnzeigeSchalter_G.t = 0;
    for (AchsDaten_G* a : {&x, &y}) {
        a->Bereich.HandBereich = 0;
        a->Bereich.LetzterBereich = 0;
        a->Bereich.BereichModus = 0;
    }
    if (refMeth == QLatin1String("2")) {
        k.Messart = GMessart::RefOffset;
        zyklus_->offsetZuruecksetzen();
        x.Offset = LeerWert;
        y.Offset = LeerWert;
        anzeige_->offsetPanels(false);
        knopf(GTaste::Offset)->setVisible(false);
        knopf(GTaste::Offset)->setChecked(false);
    } else {
        k.Messart = GMessart::Iso;
    }
    k.AnzeigeSchalter_G.Gitter = -1;
    einstellungenUebernehmen();
}

void FormGeradheit::dateiUebernehmen()
{
    DateiSatz_G& d = rec().GerDatei;
    AchsDaten_G& x = rec().GerX;
    AchsDaten_G& y = rec().GerY;
    d.X.nach(x);
    x.Bereich.LetzterBereich = 0;
    d.Y.nach(y);
    y.Bereich.LetzterBereich = 0;
    rec().GerKopf = d.MessKopf_G;
    rec().GerKopf.DateiStand.DateiStatus = 1;
    MesscodeUebernehmen(rec().GerKopf.KameraPort.Filter, E::G::Filter);
    // Offsets and distance readings of the measurement shown before belong to
    // it, not to the file: they would feed the order check, the positions and
    // the offset correction of this one.
    g_UebernahmeBereinigen(gerArbeit());
    zyklus_->offsetZuruecksetzen();
    einstellungenUebernehmen();
}

void FormGeradheit::montageUndFilterZeigen()
{
    const int montage = ganz(E::G::Montage);
    imgMontage_->setPixmap(iconPixmap(MontageIcon(montage), qMax(8, imgMontage_->width() - 4)));
    kameraZeigen();
}

void FormGeradheit::bidiKnopfSetzen()
{
    // Every application of the settings measures forward again.
    richtungNeu(knopf(GTaste::AutoMessrichtung),
                einstellungWahr(E::G::BiDi_Messen));
}

void FormGeradheit::einstellungenUebernehmen()
{
    MessKopf_G& k = rec().GerKopf;
    anzeigeBereit_ = false;
    k.KameraPort.KameraID = einstellungText(E::KameraID);
    k.KameraPort.PortNr = ganz(E::PortNr);
    k.KameraPort.BaudRate = BaudText(ganz(E::BaudRate));
    app().LaserLeistung = instrumente().LevelKanal.Param2;
    if (k.DistoPort.DistoON != 0) {
        k.DistoPort.DistoPortNr = ganz(E::DistoPortNr);
        k.DistoPort.DistoBaudRate = BaudText(ganz(E::DistoBaudRate));
        zyklus_->setDistoIntervall(std::max(1, int(ganz(E::DistoIntervall))));
    }
    montageUndFilterZeigen();
    k.MessTexte.Messart = MessartFeld(DicNr(5500));

    // The numeric zoom shows the state stored with the measurement. It is
    // switched before the statistics keys make the display ready, so taking
    // a file over does not mark it modified.
    for (const bool x : {true, false})
        if (NumZoomAn((x ? rec().GerX : rec().GerY).Bereich, x) != menue(x ? GMenue::XNumZoom : GMenue::YNumZoom)->isChecked())
            numZoomUmschalten(x);
    statistikSchalterSetzen();
    anzeigeBereit_ = false;

    switch (k.Messart) {
    case GMessart::Roh:
        knopf(GTaste::Roh)->setChecked(true);
        break;
    case GMessart::Iso:
        knopf(GTaste::Iso)->setChecked(true);
        break;
    case GMessart::Ref2:
    case GMessart::RefOffset:
        knopf(GTaste::Ref)->setChecked(true);
        taste(GTaste::Ref);
        break;
    default:
        break;
    }
    menue(GMenue::Gitter)->setChecked(k.AnzeigeSchalter_G.Gitter != 0);
    mehrpunkt_->zuruecksetzen();
    bidiKnopfSetzen();
    setAktuellerMP(0);
    // The file's own path: the header holds only its first 75 characters.
    setWindowTitle(GDateiBefehle::titel(g_DokumentPfad()));
    rec().GerX.Bereich.LetzterBereich = 0;
    rec().GerY.Bereich.LetzterBereich = 0;
    anzeigeBereit_ = true;
    aktualisieren(0);
    verbindung_->kameraSchliessen();
    menue(GMenue::ZQKOnline)->setEnabled(true);
    onlineGehen();
}

void FormGeradheit::aktualisieren(int flag)
{
    if (!anzeigeBereit_)
        return;
    MessKopf_G& k = rec().GerKopf;
    if (flag == -1)
        k.DateiStand.Geaendert = -1;
    anzeige_->zeichnen();
    knopf(GTaste::XYMP1)->setIcon(
        icon(k.AdaptParameter.AutoAdapt == -1 ? QStringLiteral("ICON85") : QStringLiteral("ICON81")));
}

void FormGeradheit::klientNeuAnordnen()
{
    // The client area places every control by its design place: a moved
    // diagram keeps its new place through every later resize.
    if (auto* k = findChild<TwipsKlient*>(QStringLiteral("client")))
        k->neuAnordnen();
}

void FormGeradheit::statistikSchalterSetzen()
{
    const AnzeigeSchalter_G& sch = rec().GerKopf.AnzeigeSchalter_G;
    const std::pair<GTaste, Integer> tasten[] = {
        {GTaste::StatX, sch.x}, {GTaste::StatS, sch.s}, {GTaste::StatR, sch.R}, {GTaste::StatT, sch.t}};
    for (const auto& [t, wert] : tasten) {
        knopf(t)->setChecked(wert == -1);
        taste(t);
    }
}

void FormGeradheit::messRichtungUmschalten()
{
    richtungUmschalten(knopf(GTaste::AutoMessrichtung));
}

void FormGeradheit::setAktuellerMP(int schritt)
{
    if (!g_MPSchritt(gerArbeit(), schritt)) {
        // The line is full: it does not grow past the last MP the arrays hold.
        meldungen().beep();
        setInfoIcon(QStringLiteral("ICONDISTO"));
    }
    positionen_->anzeigen();
    aktualisieren(-1);
}

} // namespace lunqar::ui
