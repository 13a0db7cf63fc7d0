// The straightness window's document and display: a new measurement or a
// file taken over, the settings applied, the diagrams redrawn, the numeric
// zoom, the statistics keys, the current MP and its position.
#include "straightness/ui/form_geradheit.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/icons.h"
#include "core/ui/richtungs_taste.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_global.h"
#include "straightness/g_messzyklus.h"
#include "core/ui/mehrpunkt_rahmen.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace lunqar::ui {

namespace {

// The profile sections read below: general settings, measurement, tolerance and print settings.
const QString Info = QStringLiteral("LunqarInfo");
const QString MessInfo = QStringLiteral("MessInfo_G");
const QString Toleranz = QStringLiteral("Toleranz_G");
const QString DruckInfo = QStringLiteral("DruckInfo_G");

} // namespace

// The header and both axes are filled from the profile, with defaults for missing keys, and then
// einstellungenUebernehmen applies ports, keys and display. Yes/no settings are stored as -1 or 0.
void FormGeradheit::neuesDokument()
{
    MessKopf_G& k = app().records.GerKopf;
    AchsDaten_G& x = app().records.GerX;
    AchsDaten_G& y = app().records.GerY;
    k.FirmaPfad.FirmaName = GetProfile(Info, QStringLiteral("FirmaName"), QString());
    k.MessTexte.Bezeichnung = GetProfile(MessInfo, QStringLiteral("Bezeichnung"), QStringLiteral("?"));
    // The path is the measurement folder plus the pattern "*.G"; the window title shows it.
    k.FirmaPfad.Pfad = MessDateiOrdner(GetProfile(Info, QStringLiteral("PfadMessFile"), QString())) + QStringLiteral("*.G");
    k.MessTexte.Bediener = GetProfile(MessInfo, QStringLiteral("Bediener"), QStringLiteral("?"));
    k.MessTexte.Kommentar = GetProfile(MessInfo, QStringLiteral("Kommentar"), QStringLiteral("?"));
    k.FirmaPfad.AsciiDatei = IstWahr(GetProfile(Info, QStringLiteral("AsciiDatei"), QStringLiteral("0"))) ? -1 : 0;
    k.DateiStand.Datum = LeerZeitStempel();
    // Status 0 marks a measurement not taken from a file, so printing passes no file name.
    k.DateiStand.DateiStatus = 0;
    // A setting read as yes/no: -1 if IstWahr accepts the text, else 0, with the given default
    // text.
    auto wahr = [](const QString& s, const QString& key, const char* vorgabe) -> Integer {
        return IstWahr(GetProfile(s, key, QString::fromLatin1(vorgabe))) ? -1 : 0;
    };
    k.DruckSchalter_G.XDiagramm = wahr(DruckInfo, QStringLiteral("CheckXDiagramm"), "0");
    k.DruckSchalter_G.YDiagramm = wahr(DruckInfo, QStringLiteral("CheckYDiagramm"), "0");
    k.DruckSchalter_G.XTabelle = wahr(DruckInfo, QStringLiteral("CheckXTabelle"), "0");
    k.DruckSchalter_G.YTabelle = wahr(DruckInfo, QStringLiteral("CheckYTabelle"), "0");
    // A stored count outside 2..251 would divide by zero or run past the
    // arrays: it is held to that range.
    k.MPBlock.AnzMPs = Integer(g_MPAnzahlAusText(GetProfile(MessInfo, QStringLiteral("AnzMPs"), QStringLiteral("11"))));
    // A distance that is not finite or not positive becomes 2000.0; for example, a stored "0"
    // gives 2000.0.
    const double distanz = StrToDbl(GetProfile(MessInfo, QStringLiteral("Distanz"), QStringLiteral("2000.0")));
    k.MPBlock.Distanz = (std::isfinite(distanz) && distanz > 0) ? distanz : 2000.0;
    const QString refMeth = GetProfile(MessInfo, QStringLiteral("REF_METH"), QStringLiteral("1"));
    // The working data is initialised with the reference method text before the tolerances and
    // adaptation values below are read.
    g_MessungInit(gerArbeit(), refMeth);
    lblZOffset_->setVisible(false);

    // Any non-finite reading becomes 0.0.
    auto zahl = [](const QString& s, const QString& key, const char* vorgabe) {
        const double v = StrToDbl(GetProfile(s, key, QString::fromLatin1(vorgabe)));
        return std::isfinite(v) ? v : 0.0;
    };
    auto ganz = [&](const QString& s, const QString& key, const char* vorgabe) {
        // The value is rounded, then held to the 16-bit range: a stored 40000 gives 32767.
        return Integer(std::clamp(RundeGerade(zahl(s, key, vorgabe)), -32768, 32767));
    };
    k.SFak = ganz(MessInfo, QStringLiteral("SFak"), "1");
    x.StatBlock_G.Gesamt = zahl(Toleranz, QStringLiteral("XGesamt"), "");
    x.StatBlock_G.WertPro = zahl(Toleranz, QStringLiteral("XWertPro"), "");
    x.StatBlock_G.ProEinheit = zahl(Toleranz, QStringLiteral("XProEinheit"), "");
    x.StatBlock_G.ToleranzBezug = ganz(Toleranz, QStringLiteral("ToleranzBezug"), "1");
    y.StatBlock_G.Gesamt = zahl(Toleranz, QStringLiteral("YGesamt"), "");
    y.StatBlock_G.WertPro = zahl(Toleranz, QStringLiteral("YWertPro"), "");
    y.StatBlock_G.ProEinheit = zahl(Toleranz, QStringLiteral("YProEinheit"), "");
    // Both axes read the same ToleranzBezug key.
    y.StatBlock_G.ToleranzBezug = ganz(Toleranz, QStringLiteral("ToleranzBezug"), "1");
    const QString filter = GetProfile(MessInfo, QStringLiteral("Filter"), QStringLiteral("2"));
    k.KameraPort.Filter = filter;
    // The application's current filter mirrors the header's filter text.
    app().AktFilter = k.KameraPort.Filter.text();
    k.KameraPort.Montage = ganz(MessInfo, QStringLiteral("Montage"), "0");
    k.NKStellen = ganz(Info, QStringLiteral("NKStellen"), "3");
    AdaptParameter& ap = k.AdaptParameter;
    ap.AutoAdapt = wahr(MessInfo, QStringLiteral("AutoAdapt"), "-1");
    ap.Beta5 = wahr(MessInfo, QStringLiteral("Beta5"), "-1");
    ap.Beta1 = wahr(MessInfo, QStringLiteral("Beta1"), "0");
    ap.MessZeitMax = ganz(MessInfo, QStringLiteral("MessZeitMax"), "12");
    ap.MessZeitMin = ganz(MessInfo, QStringLiteral("MessZeitMin"), "6");
    ap.X_Genauigkeit = zahl(MessInfo, QStringLiteral("X_Genauigkeit"), "0.01");
    ap.Y_Genauigkeit = zahl(MessInfo, QStringLiteral("Y_Genauigkeit"), "0.01");
    // The pictogram of single measurement shows whether automatic adaptation is on; aktualisieren
    // repeats this choice on every refresh.
    const QString bild = ap.AutoAdapt == -1 ? QStringLiteral("ICON85") : QStringLiteral("ICON81");
    knopf(GTaste::XYMP1)->setIcon(icon(bild));

    // All four statistics switches start off; statistikSchalterSetzen later sets the keys to
    // match.
    k.AnzeigeSchalter_G.x = k.AnzeigeSchalter_G.s = k.AnzeigeSchalter_G.R = k.AnzeigeSchalter_G.t = 0;
    for (AchsDaten_G* a : {&x, &y}) {
        a->Bereich.HandBereich = 0;
        a->Bereich.LetzterBereich = 0;
        a->Bereich.BereichModus = 0;
    }
    // With method "2", any old offset is cleared, and the offset panels (statistics 10) and Offset
    // key are hidden and unchecked. Any other method starts as Iso; a reference kind is chosen
    // later by the Ref key.
    if (refMeth == QLatin1String("2")) {
        k.Messart = GMessart::RefOffset;
        offsetAktiv_ = 0;
        x.Offset = LeerWert;
        y.Offset = LeerWert;
        statX_[10]->setVisible(false);
        statY_[10]->setVisible(false);
        knopf(GTaste::Offset)->setVisible(false);
        knopf(GTaste::Offset)->setChecked(false);
    } else {
        k.Messart = GMessart::Iso;
    }
    // The grid starts shown; einstellungenUebernehmen sets the menu mark from this.
    k.AnzeigeSchalter_G.Gitter = -1;
    einstellungenUebernehmen();
}

void FormGeradheit::dateiUebernehmen()
{
    DateiSatz_G& d = app().records.GerDatei;
    AchsDaten_G& x = app().records.GerX;
    AchsDaten_G& y = app().records.GerY;
    // The file's axis data is copied into the working axes, then its header replaces the working
    // header.
    d.X.nach(x);
    x.Bereich.LetzterBereich = 0;
    d.Y.nach(y);
    y.Bereich.LetzterBereich = 0;
    app().records.GerKopf = d.MessKopf_G;
    // Status 1 marks a measurement taken from a file, so printing uses the document's file name.
    app().records.GerKopf.DateiStand.DateiStatus = 1;
    // Offsets and distance readings of the measurement shown before belong to
    // it, not to the file: they would feed the order check, the positions and
    // the offset correction of this one.
    g_UebernahmeBereinigen(gerArbeit());
    // An offset measurement of the previous document does not carry over.
    offsetAktiv_ = 0;
    einstellungenUebernehmen();
}

void FormGeradheit::montageUndFilterZeigen()
{
    // The mounting is read from the profile, not from the header, so the picture follows the
    // settings even for a loaded file. The pixmap is 4 pixels narrower than its label, and at
    // least 8 pixels.
    const int montage = RundeGerade(Val(GetProfile(MessInfo, QStringLiteral("Montage"), QStringLiteral("0"))));
    imgMontage_->setPixmap(iconPixmap(MontageIcon(montage), qMax(8, imgMontage_->width() - 4)));
    textEinpassen(lblKamera_, DicText(3003) + QStringLiteral(": ") + FilterText(app().records.GerKopf.KameraPort.Filter.text()));
}

void FormGeradheit::bidiKnopfSetzen()
{
    // Every application of the settings measures forward again.
    richtungNeu(knopf(GTaste::AutoMessrichtung),
                IstWahr(GetProfile(MessInfo, QStringLiteral("BiDi_Messen"), QStringLiteral("0"))));
}

void FormGeradheit::einstellungenUebernehmen()
{
    MessKopf_G& k = app().records.GerKopf;
    // The flag is held false so the steps below do not redraw or mark the measurement modified
    // before the one refresh at the end.
    anzeigeBereit_ = false;
    k.KameraPort.KameraID = GetProfile(Info, QStringLiteral("KameraID"), QStringLiteral("0"));
    // The port number is rounded and held to the 16-bit range, as in neuesDokument.
    k.KameraPort.PortNr = Integer(std::clamp(RundeGerade(Val(GetProfile(Info, QStringLiteral("PortNr"), QStringLiteral("1")))), -32768, 32767));
    k.KameraPort.BaudRate = BaudText(RundeGerade(Val(GetProfile(Info, QStringLiteral("BaudRate"), QStringLiteral("2")))));
    app().LaserLeistung = instrumente().LevelKanal.Param2;
    // Distance-meter settings are read only while the meter is on; the interval is at least 1.
    if (k.DistoPort.DistoON != 0) {
        k.DistoPort.DistoPortNr =
            Integer(std::clamp(RundeGerade(Val(GetProfile(Info, QStringLiteral("DistoPortNr"), QStringLiteral("1")))), -32768, 32767));
        k.DistoPort.DistoBaudRate = BaudText(RundeGerade(Val(GetProfile(Info, QStringLiteral("DistoBaudRate"), QStringLiteral("0")))));
        distoIntervall_ = std::max(1, RundeGerade(Val(GetProfile(Info, QStringLiteral("DistoIntervall"), QStringLiteral("10")))));
    }
    montageUndFilterZeigen();
    k.MessTexte.Messart = QStringLiteral("LUNQAR-") + DicText(5500);

    // The numeric zoom shows the state stored with the measurement. It is
    // switched before the statistics keys make the display ready, so taking
    // a file over does not mark it modified.
    for (const bool x : {true, false})
        if (NumZoomAn((x ? app().records.GerX : app().records.GerY).Bereich, x) != menue(x ? GMenue::XNumZoom : GMenue::YNumZoom)->isChecked())
            numZoomUmschalten(x);
    // Each statistics key runs through taste, which sets the display ready again.
    statistikSchalterSetzen();
    // The flag is cleared again after the statistics keys. With Roh or Iso it stays false until
    // just before the final refresh, so setAktuellerMP(0) below neither redraws nor marks the
    // measurement modified.
    anzeigeBereit_ = false;

    switch (k.Messart) {
    case GMessart::Roh:
        knopf(GTaste::Roh)->setChecked(true);
        break;
    case GMessart::Iso:
        knopf(GTaste::Iso)->setChecked(true);
        break;
    // Ref2 and RefOffset run the Ref key again, which takes its kind and point keys from the
    // current REF_METH setting. Ref1 and any other kind check no measuring-kind key here.
    case GMessart::Ref2:
    case GMessart::RefOffset:
        knopf(GTaste::Ref)->setChecked(true);
        taste(GTaste::Ref);
        break;
    default:
        break;
    }
    // The grid mark follows the measurement's stored switch.
    menue(GMenue::Gitter)->setChecked(k.AnzeigeSchalter_G.Gitter != 0);
    mpm_->anzahlZuruecksetzen(false);
    bidiKnopfSetzen();
    // A step of 0 moves nothing; it only refreshes the position display.
    setAktuellerMP(0);
    setWindowTitle(DicText(5500) + QStringLiteral(" [") + k.FirmaPfad.Pfad.text() + QStringLiteral("]"));
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    anzeigeBereit_ = true;
    // One refresh with flag 0, so applying the settings or taking a file over leaves the
    // measurement unmarked.
    aktualisieren(0);
    // The camera port is closed and reopened online with the settings just read.
    verbindung_->kameraSchliessen();
    menue(GMenue::ZQKOnline)->setEnabled(true);
    onlineGehen();
}

// This does nothing while the display is not ready. Flag -1 marks the measurement modified; any
// other flag redraws only. Example: a key press passes 0, a range toolbar change passes -1.
void FormGeradheit::aktualisieren(int flag)
{
    if (!anzeigeBereit_)
        return;
    MessKopf_G& k = app().records.GerKopf;
    if (flag == -1)
        k.DateiStand.Geaendert = -1;
    // The MP number of the value panels and of the big zoom labels.
    const int a = k.MPBlock.AktMP;
    // The current MP's number, from g_MPNummerText, is shown in parentheses above both value
    // panels.
    mpX_->setText(QLatin1Char('(') + g_MPNummerText(a) + QLatin1Char(')'));
    mpY_->setText(QLatin1Char('(') + g_MPNummerText(a) + QLatin1Char(')'));
    zoomX_->setMPNummer(a);
    zoomY_->setMPNummer(a);
    achseZeichnen(true);
    achseZeichnen(false);
    knopf(GTaste::XYMP1)->setIcon(
        icon(k.AdaptParameter.AutoAdapt == -1 ? QStringLiteral("ICON85") : QStringLiteral("ICON81")));
}

void FormGeradheit::achseZeichnen(bool istX)
{
    QWidget* f = istX ? diagX_ : diagY_;
    GDiagramm& maler = istX ? malerX_ : malerY_;
    AchsDaten_G& achse = istX ? app().records.GerX : app().records.GerY;
    // The painter draws at the surface's current size and font. The values it returns feed the
    // axis' panel set, and update() later brings the picture to screen through bildMalen.
    const GDiagrammWerte& w = maler.zeichne(f->size(), f->font(), app().records.GerKopf, achse, app().MassArt);
    (istX ? panelsX_ : panelsY_).uebernehmen(w.panels);
    // The two tolerance labels and the range label are narrow: their type
    // shrinks until the caption fits, so it is read whole. The range label
    // needs it in windows narrower than the layout was drawn for, where the
    // type follows the height and the panel the width.
    const auto& stat = istX ? statX_ : statY_;
    // Only labels that exist and are visible are fitted.
    for (QLabel* l : {stat[3], stat[6], istX ? bereichX_ : bereichY_})
        if (l && l->isVisibleTo(this))
            schriftEinpassen(l);
    f->update();
}

void FormGeradheit::bildMalen(QWidget* flaeche, bool istX)
{
    const GDiagramm& maler = istX ? malerX_ : malerY_;
    // A surface that changed its size since the last refresh is drawn anew
    // at its size (a full redraw: the cache has the old size).
    if (anzeigeBereit_ && maler.bild().size() != flaeche->size())
        achseZeichnen(istX);
    QPainter p(flaeche);
    // The surface is filled white first, so an absent picture, or one of another size, leaves no
    // old pixels.
    p.fillRect(flaeche->rect(), Qt::white);
    if (!maler.bild().isNull())
        p.drawImage(0, 0, maler.bild());
}

QWidget* FormGeradheit::diagrammFlaeche(bool istX) const
{
    return istX ? static_cast<QWidget*>(diagX_) : diagY_;
}

void FormGeradheit::baueDiagrammTeile()
{
    // Statistics on light yellow, tolerance on light cyan.
    for (int i = 0; i <= 8; ++i) {
        // Panels 0 to 2 get yellow and 3 to 8 cyan; panels 9 and 10 keep their own background.
        hintergrund(statX_[size_t(i)], i <= 2 ? 0xFFFF80 : 0x80FFFF);
        hintergrund(statY_[size_t(i)], i <= 2 ? 0xFFFF80 : 0x80FFFF);
    }
    // Design type of the narrow tolerance labels.
    schriftSetzen(statX_[3], 7.5);
    schriftSetzen(statY_[3], 8.25);
    schriftSetzen(statX_[6], 8.25);
    schriftSetzen(statY_[6], 8.25);
    // The zoom panels are children of the whole diagram area; each range toolbar is a child of its
    // own diagram and moves with it.
    zoomX_ = new NumZoomPanel(true, pnlXY_);
    zoomY_ = new NumZoomPanel(false, pnlXY_);
    leisteX_ = new BereichLeiste(true, diagX_);
    leisteY_ = new BereichLeiste(false, diagY_);
    // Wide enough for all five keys: none behind an overflow arrow.
    platz(leisteX_, 850, 2800, 2700, 450);
    platz(leisteY_, 850, 2800, 2700, 450);
    // A toolbar change writes the axis' range data and refreshes with the modified mark.
    leisteX_->verbinden(&app().records.GerX.Bereich, [this] { aktualisieren(-1); });
    leisteY_->verbinden(&app().records.GerY.Bereich, [this] { aktualisieren(-1); });
    for (const bool x : {true, false}) {
        GPanelSatz& satz = x ? panelsX_ : panelsY_;
        const auto& stat = x ? statX_ : statY_;
        // Slots 0 to 8 of each panel set are the statistics labels; the named slots take the
        // range, value, zoom value and position labels.
        for (int i = 0; i <= 8; ++i)
            satz.panel[size_t(i)] = stat[size_t(i)];
        satz.panel[GPanel::Bereich] = x ? bereichX_ : bereichY_;
        satz.panel[GPanel::Wert] = x ? wertX_ : wertY_;
        satz.panel[GPanel::WertZoom] = (x ? zoomX_ : zoomY_)->wert();
        satz.panel[GPanel::Position] = x ? zX_ : zY_;
    }

    // The file commands reach the window only through these callbacks, for a new document, a file
    // taken over, a refresh and the title.
    GDateiAnschluss a;
    a.neuesDokument = [this] { neuesDokument(); };
    a.dateiUebernehmen = [this] { dateiUebernehmen(); };
    a.aktualisieren = [this](int flag) { aktualisieren(flag); };
    a.titelSetzen = [this](const QString& t) { setWindowTitle(t); };
    a.eltern = this;
    a.fuerFenster = true;
    datei_ = std::make_unique<GDateiBefehle>(std::move(a));
}

void FormGeradheit::klientNeuAnordnen()
{
    // The client area places every control by its design place: a moved
    // diagram keeps its new place through every later resize.
    if (auto* k = findChild<TwipsKlient*>(QStringLiteral("client")))
        k->neuAnordnen();
}

// The menu item's mark is the one state. This routine flips it, and the zoom panel, the toolbar
// key and the axis' stored switch follow it. The menu, the XNZOOM/YNZOOM keys and
// einstellungenUebernehmen (when the stored state differs) all call it.
void FormGeradheit::numZoomUmschalten(bool istX)
{
    QAction* m = menue(istX ? GMenue::XNumZoom : GMenue::YNumZoom);
    m->setChecked(!m->isChecked());
    const bool an = m->isChecked();
    AchsDaten_G& achse = istX ? app().records.GerX : app().records.GerY;
    (istX ? achse.Bereich.NumZoomX : achse.Bereich.NumZoomY) = an ? -1 : 0;
    achse.Bereich.LetzterBereich = 0;
    NumZoomPanel* zoom = istX ? zoomX_ : zoomY_;
    QWidget* eigene = istX ? static_cast<QWidget*>(diagX_) : diagY_;
    QWidget* andere = istX ? static_cast<QWidget*>(diagY_) : diagX_;
    zoom->setVisible(an);
    knopf(istX ? GTaste::XNZoom : GTaste::YNZoom)->setChecked(an);
    // The large value takes its own half, the diagram the other; the other
    // axis' diagram is hidden meanwhile.
    double oben = 0;
    if (an) {
        // The own diagram moves to the other half. X with zoom on moves from top 120 to 4000; Y
        // with zoom on moves from 4000 to 120; switching off moves each back.
        oben = istX ? 4000 : 120;
        zoom->setEinheit(app().MassArt);
        zoom->raise();
    } else {
        oben = istX ? 120 : 4000;
    }
    // Only the top of the design place changes; klientNeuAnordnen then applies it, so the new
    // place survives later resizes.
    QRectF d = designPlatz(eigene);
    d.moveTop(oben);
    platz(eigene, d.left(), d.top(), d.width(), d.height());
    andere->setVisible(!an);
    klientNeuAnordnen();
    aktualisieren(-1);
}

// Panels 4 and 5 of each axis show the total and per-length tolerance texts in the current unit.
void FormGeradheit::zeigeToleranz()
{
    for (const bool x : {true, false}) {
        QString gesamt, proLaenge;
        g_ToleranzTexte((x ? app().records.GerX : app().records.GerY).StatBlock_G, app().MassArt, gesamt, proLaenge);
        (x ? statX_ : statY_)[4]->setText(gesamt);
        (x ? statX_ : statY_)[5]->setText(proLaenge);
    }
}

// For each switch, the key's mark is set from the stored value, and the key is run through taste.
// statistikSchalterTaste then writes the same value back and shows or hides the panels; taste also
// refreshes.
void FormGeradheit::statistikSchalterSetzen()
{
    const AnzeigeSchalter_G& sch = app().records.GerKopf.AnzeigeSchalter_G;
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

bool FormGeradheit::zMausEditieren() const
{
    // The ZMMod key's check state is the edit mode for mouse and keys in the diagrams.
    return knopf(GTaste::ZMMod)->isChecked();
}

void FormGeradheit::zMausDruecken(double x)
{
    // The open multi-point frame's centre belongs to the MP of its caption.
    if (mehrpunktAktiv_)
        return;
    MessKopf_G& k = app().records.GerKopf;
    // A positive waehle names an MP to select, and the step is its distance from the current one.
    // Example: current MP 3, waehle 7 gives a step of 4.
    const ZMausDruck d = ZMausDruecken(app().records.ZMaus_G, k.MPBlock, zMausEditieren(), x);
    if (d.waehle > 0 && d.waehle != k.MPBlock.AktMP)
        setAktuellerMP(d.waehle - k.MPBlock.AktMP);
    if (d.gehalten)
        positionsAnzeige();
}

void FormGeradheit::zMausZiehen(int knoepfe, double x)
{
    // Dragging acts only in edit mode, with button code 1, while a press has set Aktiv to -1.
    if (!zMausEditieren() || knoepfe != 1 || app().records.ZMaus_G.Aktiv != -1)
        return;
    diagX_->setCursor(Qt::SizeHorCursor);
    diagY_->setCursor(Qt::SizeHorCursor);
    // Nothing is redrawn unless ZMausZiehen reports that the position moved.
    if (!ZMausZiehen(app().records.ZMaus_G, app().records.GerKopf.MPBlock, true, knoepfe, static_cast<float>(x)))
        return;
    positionsAnzeige();
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    aktualisieren(-1);
}

void FormGeradheit::zMausLoslassen()
{
    if (!zMausEditieren())
        return;
    diagX_->setCursor(Qt::SizeAllCursor);
    diagY_->setCursor(Qt::SizeAllCursor);
    // Only a completed edit resets the range state, refreshes through setAktuellerMP(0) and beeps.
    if (!ZMausLoslassen(app().records.ZMaus_G, true))
        return;
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    setAktuellerMP(0);
    meldungen().beep();
}

void FormGeradheit::zMausTaste(int tastenCode)
{
    // Keys move a position only in edit mode while Aktiv is -1, as for dragging.
    if (!zMausEditieren() || app().records.ZMaus_G.Aktiv != -1)
        return;
    if (!ZMausTaste(app().records.ZMaus_G, app().records.GerKopf.MPBlock, true, tastenCode))
        return;
    positionsAnzeige();
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    aktualisieren(-1);
}

void FormGeradheit::setAktuellerMP(int schritt)
{
    // The step is relative and 0 moves nothing. A refused step beeps and sets the info icon, and
    // the display still refreshes with the modified mark.
    if (!g_MPSchritt(gerArbeit(), schritt)) {
        // The line is full: it does not grow past the last MP the arrays hold.
        meldungen().beep();
        setInfoIcon(QStringLiteral("ICONDISTO"));
    }
    positionsAnzeige();
    aktualisieren(-1);
}

void FormGeradheit::positionsAnzeige()
{
    const MPBlock& mp = app().records.GerKopf.MPBlock;
    // MassArt 1 shows inches with one decimal, divided by 25.4; otherwise whole millimetres.
    // Example: 1270 mm shows as 50.0 in. An empty position shows "?".
    const bool zoll = app().MassArt == 1;
    const double z = g_MPPosition(app().records.GerKopf, mp.AktMP);
    const QString fmt = zoll ? QStringLiteral("0.0") : QStringLiteral("0");
    const QString einheit = zoll ? QStringLiteral(" in") : QStringLiteral(" mm");
    const double f = zoll ? 25.4 : 1.0;
    const QString pos = z == LeerWert ? QStringLiteral("?") : Format(z / f, fmt);
    txtDistanz_->setText(pos);
    lblDistanzAct_->setText(pos);
    lblDistanzMax_->setText(Format(mp.Distanz / f, fmt) + einheit);
    // The Z offset label is shown only with a set offset and the distance meter on; this routine
    // never hides it.
    if (mp.ZOffset != LeerWert && app().records.GerKopf.DistoPort.DistoON != 0) {
        lblZOffset_->setVisible(true);
        lblZOffset_->setText(Format(mp.ZOffset / f, fmt) + einheit);
    }
}

void FormGeradheit::positionEingegeben()
{
    // Typed positions are taken only in edit mode.
    if (!knopf(GTaste::ZMMod)->isChecked())
        return;
    MessKopf_G& k = app().records.GerKopf;
    // The entry check of every typed length: a text that is no number is
    // refused with its message and the position stays as it was.
    const bool zoll = app().MassArt == 1;
    QString eingabe = txtDistanz_->text();
    if (eingabe.trimmed().isEmpty()) {   // nothing typed: nothing changes
        meldungen().beep();
        positionsAnzeige();
        return;
    }
    if (!PruefeReal(zoll ? QStringLiteral("0.0") : QStringLiteral("0"), eingabe, -1e9, 1e9, false)) {
        positionsAnzeige();
        return;
    }
    double d = StrToDbl(txtDistanz_->text());
    // An inch entry is converted to millimetres before it is stored: 50 becomes 1270.
    if (zoll)
        d *= 25.4;
    g_PositionEingeben(k, d);
    positionsAnzeige();
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    aktualisieren(-1);
    // Disabling the field moves keyboard focus away from it, and it is enabled again at once for
    // the next entry.
    txtDistanz_->setEnabled(false);
    txtDistanz_->setEnabled(true);
}

} // namespace lunqar::ui
