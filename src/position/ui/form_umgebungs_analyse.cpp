// The environment analysis window's widgets (menus, toolbar, the scatter with
// its panel column, the adaptation frame, the status bar), its set-up, its
// display and its commands; the run and the instrument link are in
// umgebung_fenster_zyklus.cpp.
#include "position/ui/form_umgebungs_analyse.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "core/profile.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/position_anzeige.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_text.h"
#include "position/ui/datei_befehle.h"
#include "position/ui/reihen_spalte.h"
#include "position/ui/streu_diagramm.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace lunqar::ui {

namespace {

// The client area's size, in the same units the platz calls use; the toolbar at 0,0 spans the full
// width of 12735.
constexpr double KlientBreite = 12735.0;
constexpr double KlientHoehe = 9520.0;

// One toolbar entry. A null key makes a separator, and only its sichtbar is used. A tip of 0 falls
// back to the tooltip "Messwerte erfassen". An entry with sichtbar false is both hidden and
// disabled.
struct Knopf {
    const char* key;
    const char* bild;
    int tip;          // dictionary number, 0 none
    bool check;
    bool sichtbar;
};

} // namespace

// Looks up the open window registered under MessArt::Position through the shared MessFenster
// registry.
FormUmgebungsAnalyse* FormUmgebungsAnalyse::offen()
{
    return MessFenster::offen<FormUmgebungsAnalyse>(MessArt::Position);
}

OUhr& FormUmgebungsAnalyse::uhr()
{
    // A function-local static, built on the first call and then shared by every later window. It
    // pairs a monotonic seconds source with the system clock's time of day.
    static OUhr u{[] { return MonotonSekunden(); }, OUhr::system().jetzt};
    return u;
}

// The build order matters: setCaptions runs last because it finds lblMPsTotal and FrmAdaptSetTitel
// by name and uses verbindung_ and lblOffsetLbl_, which baueDiagramm, baueAdaptRahmen and
// baueVerbindung create.
FormUmgebungsAnalyse::FormUmgebungsAnalyse(QWidget* parent)
    // Registered as a window of the position records it works on: the
    // straightness window (modeless, kind 0) keeps its own registration.
    : ReihenFenster(uhr(), parent)
{
    setObjectName(QStringLiteral("FormUmgebungsAnalyse"));
    setFont(SkalierteSchrift(7.5));
    TwipsKlient* client = grauerRahmen(KlientBreite, KlientHoehe);
    baueMenues();
    baueWerkzeugleiste(client);
    baueDiagramm(client);
    baueAdaptRahmen();
    baueVerbindung(client);
    setCaptions();

    // Intervals in milliseconds: the receiver poll every 31, the adjustment tick every 15, a held
    // key after 1400, and the info change every 2000. Only the intervals are set here.
    timer(Uhr::Polling)->setInterval(31);
    timer(Uhr::Justage)->setInterval(15);
    timer(Uhr::TasteGehalten)->setInterval(1400);
    timer(Uhr::InfoWechsel)->setInterval(2000);
    // No key request is pending until XYMPNN asks for one.
    tastenstatus_ = OAnfrage::Keine;
    // The toolbar appears once the set-up has run.
    tbr_->setEnabled(false);
}

FormUmgebungsAnalyse::~FormUmgebungsAnalyse()
{
    // Closed during a run: the run's hourglass goes with the window.
    if (lauf_.laeuft)
        zeigerZurueck();
}

// Each item is registered in menues_ under its object name so that menue() can find it later. An
// item made invisible is also disabled, so its shortcut cannot fire it.
void FormUmgebungsAnalyse::baueMenues()
{
    auto eintrag = [this](QMenu* m, const char* name, const char* design, bool sichtbar = true, bool check = false) {
        QAction* a = m->addAction(QString::fromUtf8(design));
        a->setObjectName(QString::fromUtf8(name));
        a->setCheckable(check);
        a->setVisible(sichtbar);
        a->setEnabled(sichtbar);
        menues_.insert(QString::fromUtf8(name), a);
        return a;
    };
    QMenu* datei = menuBar_->addMenu(QStringLiteral("&Datei"));
    menues_.insert(QStringLiteral("M_Datei"), datei->menuAction());
    // Deferred through zurueckgestellt, so the reset runs outside whatever the window is doing
    // when the item is chosen.
    connect(eintrag(datei, "M_Neu", "&Neu..."), &QAction::triggered, this, [this] {
        zurueckgestellt([this] {
            QApplication::beep();
            neuesDokument();
            diagrammNeuZeichnen();
            aktualisieren(0);
        });
    });
    // The analysis keeps no files: these stay hidden.
    eintrag(datei, "M_Oeffnen", "&Oeffnen...", false);
    eintrag(datei, "M_Speichern", "&Speichern", false);
    eintrag(datei, "M_SpeichernUnter", "Speichern &unter...", false);
    eintrag(datei, "M_ProtokollDrucken", "&Protokoll drucken ...", false);
    datei->addSeparator();
    connect(eintrag(datei, "M_Beenden", "&Beenden"), &QAction::triggered, this, &QWidget::close);

    QMenu* extras = menuBar_->addMenu(QStringLiteral("&Extras"));
    menues_.insert(QStringLiteral("M_Extras"), extras->menuAction());
    eintrag(extras, "M_EinrichtInfo", "&EinrichtInfo...", false);
    // The menu item says it deletes the series: it does, as the toolbar key.
    connect(eintrag(extras, "M_MessLöschen", "Messreihe &löschen"), &QAction::triggered, this,
            [this] { tasteGedrueckt(QStringLiteral("LOESCHEN")); });
    extras->addSeparator();
    // The simulation item starts checked. Choosing either item switches the receiver link only
    // after the deferral.
    QAction* sim = eintrag(extras, "M_ZQKSimulation", "LUNQAR &Simulation", true, true);
    sim->setChecked(true);
    connect(sim, &QAction::triggered, this, [this] { zurueckgestellt([this] { simulationGehen(); }); });
    QAction* online = eintrag(extras, "M_ZQKOnline", "LUNQAR &Online", true, true);
    // Chosen during an exchange, going online waits for the tick's end.
    connect(online, &QAction::triggered, this, [this] { zurueckgestellt([this] { onlineGehen(); }); });

    // The panel menu stays hidden and disabled. Its M_Gitter item still carries the grid state,
    // which einstellungenUebernehmen sets from AnzeigeSchalter_O.Gitter.
    QMenu* panelMenue = menuBar_->addMenu(QStringLiteral("Pane&l"));
    QAction* pm = panelMenue->menuAction();
    pm->setObjectName(QStringLiteral("M_Panel"));
    pm->setVisible(false);
    pm->setEnabled(false);
    menues_.insert(QStringLiteral("M_Panel"), pm);
    eintrag(panelMenue, "M_Gitter", "Gitter", true, true)->setChecked(true);
    panelMenue->addSeparator();
}

void FormUmgebungsAnalyse::baueWerkzeugleiste(QWidget* client)
{
    // Disabled by the constructor and enabled by ersteEinrichtung. Of the keys in the table, only
    // LOESCHEN, MPL, MPR, ALLE, OFFSET and XYMPNN are visible.
    tbr_ = new QToolBar(client);
    tbr_->setObjectName(QStringLiteral("tbrPosition"));
    tbr_->setIconSize(QSize(PixelY(330), PixelY(330)));
    platz(tbr_, 0, 0, 12735, 450);
    const Knopf knoepfe[] = {
        {"NEU", "ICON1", DicNr(2000), false, false},      {"LOESCHEN", "ICON48", DicNr(2038), false, true},
        {"EINRICHTEN", "ICON46", DicNr(2037), false, false}, {nullptr, nullptr, 0, false, true},
        {"SPEICHERN", "ICON2", DicNr(2001), false, false}, {"LADEN", "ICON3", DicNr(2002), false, false},
        {"DRUCKEN", "ICON4", DicNr(2003), false, false},  {nullptr, nullptr, 0, false, true},
        {"STATISTIK", "ICON5", DicNr(2009), true, false}, {"x", "ICON24", DicNr(2010), true, false},
        {"s", "ICON25", DicNr(2011), true, false},        {"R", "ICON26", DicNr(2012), true, false},
        {"Fx", "ICON260", DicNr(2031), true, false},      {nullptr, nullptr, 0, false, false},
        {nullptr, nullptr, 0, false, true},               {"NZOOM", "ICON23", DicNr(2039), true, false},
        {"XYAMPL", "ICON6", DicNr(8017), true, false},              {nullptr, nullptr, 0, false, true},
        {"MPL", "ICON10", DicNr(2019), false, true},      {"MPR", "ICON9", DicNr(2020), false, true},
        {nullptr, nullptr, 0, false, true},               {"ALLE", "ICON45", DicNr(2040), true, true},
        {"OFFSET", "ICON47", DicNr(2041), true, true},    {"XYMP1", "ICON81", DicNr(2021), false, false},
        {"XYMPN", nullptr, 0, false, false},              {"XYMPNN", "ICON93", DicNr(2301), false, true},
        {nullptr, nullptr, 0, false, true},               {"HILFE", "ICON67", DicNr(2046), false, false},
    };
    // Entries are added in table order, so the table order is the left-to-right order on the bar.
    for (const Knopf& k : knoepfe) {
        if (!k.key) {
            tbr_->addSeparator()->setVisible(k.sichtbar);
            continue;
        }
        const QString key = QString::fromLatin1(k.key);
        // An entry without an image, such as XYMPN, shows its key as text on an empty icon.
        QAction* a = tbr_->addAction(k.bild ? icon(QString::fromLatin1(k.bild)) : QIcon(), key);
        a->setObjectName(key);
        a->setCheckable(k.check);
        a->setToolTip(k.tip ? DicText(k.tip) : QStringLiteral("Messwerte erfassen"));
        // Hidden keys cannot be reached by keyboard or mouse either.
        a->setVisible(k.sichtbar);
        a->setEnabled(k.sichtbar);
        knoepfe_.insert(key, a);
        // The key is captured by value, so every action reports its own key to tasteGedrueckt.
        connect(a, &QAction::triggered, this, [this, key] { tasteGedrueckt(key); });
    }
    knopf(QStringLiteral("XYAMPL"))->setToolTip(DicText(8017));
}

void FormUmgebungsAnalyse::baueDiagramm(QWidget* client)
{
    // 9180 is the width reserved for the scatter; the panel column starts at 9300.
    QFrame* rahmen = diagrammAnlegen(client, 9180);

    SpaltenPlatz ort{};
    ort.flaecheLinks = 9300;
    ort.flaecheBreite = 3100;
    ort.links = 550;
    ort.yHoehe = 500;
    ort.messPktOben = 3720;
    ort.zeitOben = 4200;
        spalte_ = reihenSpalteAnlegen(pnlXY_, ort);
    // The column's area doubles as the parent of the extra panels below.
    statistik_ = spalte_.flaeche;
    // The largest reachable uncertainties: written, never shown.
    maxFx_ = lunqar::ui::panel(statistik_, QStringLiteral("PanelXStatistik(5)"), 720, 1560, 1800, 264, QStringLiteral("MAXFx:  0.0000"));
    maxFy_ = lunqar::ui::panel(statistik_, QStringLiteral("PanelYStatistik(4)"), 720, 3360, 1800, 264, QStringLiteral("MAXFy: 0.0000"));
    maxFx_->setVisible(false);
    maxFy_->setVisible(false);
    // Hidden at first. anzeigeAktualisieren shows it when the panel texts set totalSichtbar.
    mpTotal_ = zeilenPanel(statistik_, QStringLiteral("PanelMPTotal"), 550, 4440, 260, Qt::AlignRight | Qt::AlignVCenter,
                           QStringLiteral("1000 "));
    auto* lblTotal = new QLabel(DicText(3080), mpTotal_);
    lblTotal->setObjectName(QStringLiteral("lblMPsTotal"));
    platz(lblTotal, 120, 0, 735, 255);
    schriftSetzen(lblTotal, 7.5, true);
    mpTotal_->setVisible(false);

    adaptProgress_ = new QProgressBar(statistik_);
    adaptProgress_->setObjectName(QStringLiteral("AdaptProgress"));
    adaptProgress_->setToolTip(DicText(8283));
    // The bar's range runs from 0 to ULaufSekunden, the length of a run in the same unit.
    adaptProgress_->setRange(0, ULaufSekunden);
    adaptProgress_->setTextVisible(false);
    platz(adaptProgress_, 120, 5040, 2904, 252);
    adaptProgress_->setVisible(false);

    // The large-number panels of the position window receive their texts
    // here too, but this window never shows them.
    for (QLabel** z : {&zoomX_, &zoomY_}) {
        *z = new QLabel(rahmen);
        (*z)->setObjectName(z == &zoomX_ ? QStringLiteral("PanelXWertZoom") : QStringLiteral("PanelYWertZoom"));
        (*z)->setVisible(false);
    }
}

void FormUmgebungsAnalyse::baueAdaptRahmen()
{
    // Placed on pnlXY_ over the panel column. raise() at the end keeps it above its siblings
    // whenever it is shown.
    frmAdaptSet_ = new QFrame(pnlXY_);
    frmAdaptSet_->setObjectName(QStringLiteral("FrmAdaptSet"));
    frmAdaptSet_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frmAdaptSet_->setAutoFillBackground(true);
    hintergrund(frmAdaptSet_, 0xC0C0C0);
    platz(frmAdaptSet_, 9360, 4920, 3096, 2652);
    auto* titel = new QLabel(frmAdaptSet_);
    titel->setObjectName(QStringLiteral("FrmAdaptSetTitel"));
    platz(titel, 100, 20, 2900, 220);
    schriftSetzen(titel, 8.25, true);
    lblPrio_ = new QLabel(QStringLiteral("Signifikanzniveau(B):"), frmAdaptSet_);
    lblPrio_->setObjectName(QStringLiteral("LblPrio"));
    platz(lblPrio_, 100, 360, 1932, 252);
    schriftSetzen(lblPrio_, 9);
    const char* prio[] = {"95%", "99%"};
    // Index 0 is 95 % and index 1 is 99 %. Both buttons share one parent, so Qt keeps them
    // mutually exclusive.
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(prio[i]), frmAdaptSet_);
        o->setObjectName(QStringLiteral("OptPrio(%1)").arg(i));
        platz(o, 2200, 240 + 240 * i, 800, 210);
        schriftSetzen(o, 7.5);
        connect(o, &QRadioButton::clicked, this, [this] { prioGeklickt(); });
        optPrio_[size_t(i)] = o;
    }
    optPrio_[0]->setChecked(true);
    const struct {
        const char* lbl;
        double links, oben, breite, hoehe, punkte;
        const char* text;
    } fx[] = {{"t:", 1080, 780, 975, 315, 9.75, "25 s"},
              {"FX:", 1850, 1440, 1080, 320, 10.5, "0.1234"},
              {"FY:", 1850, 1760, 1080, 320, 10.5, "0.5678"}};
    // Label object names do not follow panel order: panel 0 (t:) gets lblFx(2), panel 1 (FX:) gets
    // lblFx(0), and panel 2 (FY:) gets lblFx(1).
    const int lblNr[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        QLabel* p = lunqar::ui::panel(frmAdaptSet_, QStringLiteral("PanelFx(%1)").arg(i), fx[i].links, fx[i].oben, fx[i].breite,
                                      fx[i].hoehe, QString::fromLatin1(fx[i].text));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        hintergrund(p, 0xFFFFFF);
        schriftSetzen(p, fx[i].punkte);
        auto* l = new QLabel(QString::fromLatin1(fx[i].lbl), p);
        l->setObjectName(QStringLiteral("lblFx(%1)").arg(lblNr[i]));
        // The time label is narrower (250) than the two uncertainty labels (490).
        platz(l, 30, 30, i == 0 ? 250 : 490, 260);
        schriftSetzen(l, 9, true);
        panelFx_[size_t(i)] = p;
    }
    slider_ = new QSlider(Qt::Horizontal, frmAdaptSet_);
    slider_->setObjectName(QStringLiteral("SliderAdaption"));
    platz(slider_, 120, 1100, 2860, 250);
    // Every slider move recomputes the three panels and the save button through sliderGeaendert.
    connect(slider_, &QSlider::valueChanged, this, [this](int p) { sliderGeaendert(p); });
    lblAA_ = new QLabel(QStringLiteral("max. erreichbare Messunsicherheit bei [t] und [B]:"), frmAdaptSet_);
    lblAA_->setObjectName(QStringLiteral("LblAA"));
    lblAA_->setWordWrap(true);
    platz(lblAA_, 100, 1440, 1700, 640);
    schriftSetzen(lblAA_, 9);
    cmdWerteSave_ = new QPushButton(QStringLiteral("Parameter SPEICHERN?"), frmAdaptSet_);
    cmdWerteSave_->setObjectName(QStringLiteral("CmdWerteSave"));
    platz(cmdWerteSave_, 168, 2200, 2760, 330);
    schriftSetzen(cmdWerteSave_, 9);
    cmdWerteSave_->setStyleSheet(QStringLiteral("QPushButton { background-color: #C0FFC0; }"));
    connect(cmdWerteSave_, &QPushButton::clicked, this, [this] { werteSpeichern(); });
    frmAdaptSet_->setVisible(false);
    frmAdaptSet_->raise();
}

void FormUmgebungsAnalyse::baueVerbindung(QWidget* client)
{
    InstrumentVerbindung::Anschluss an;
    // A failing receiver abandons a running run; an evaluation shown stays.
    an.messungBeenden = [this] {
        if (lauf_.laeuft)
            laufAbbrechen();
    };
    an.kanal = &analyseKanal_;
    an.diagnoseAufEinfachKlick = true;
    // The connection widgets are created here; verbindung_ is used from this point on.
    verbindungAnlegen(client, std::move(an), false);

    const InstrumentVerbindung::Anzeigen& anz = verbindung_->anzeigen();
    // This window has no mounting picture: the receiver label takes its place.
    anz.montage->setVisible(false);
    platz(anz.kamera, 1125, 180, 2325, 380);
    platz(anz.status, 3480, 180, 6150, 375);
    lblOffsetLbl_ = lunqar::ui::panel(anz.leiste, QStringLiteral("lblOffsetLbl"), 9640, 180, 1050, 380, QStringLiteral("Offset"));
    // The placeholder text stays until anzeigeAktualisieren writes u_OffsetText.
    lblOffset_ = lunqar::ui::panel(anz.leiste, QStringLiteral("lblOffset"), 10700, 180, 1910, 380, QStringLiteral("--  --/"));
    schriftSetzen(lblOffsetLbl_, 10.5);
    schriftSetzen(lblOffset_, 9);
}

void FormUmgebungsAnalyse::setCaptions()
{
    setWindowTitle(DicText(2300));
    // findChild relies on the label made in baueDiagramm already existing, so this must not run
    // before it.
    findChild<QLabel*>(QStringLiteral("lblMPsTotal"))->setText(DicText(3080));
    verbindung_->anzeigen().kamera->setToolTip(DicText(3041));
    lblOffsetLbl_->setText(DicText(3082));
    menueTexte();
    findChild<QLabel*>(QStringLiteral("FrmAdaptSetTitel"))->setText(DicText(2251));
    lblAA_->setText(DicText(2250));
    cmdWerteSave_->setText(DicText(2252));
    // The label names the letter the uncertainty's label refers to ("at [t]
    // and [B]"), as the time above the slider is labelled "t:".
    lblPrio_->setText(DicText(2253));
    lblPrio_->setToolTip(DicText(2208));
    for (QRadioButton* o : optPrio_)
        o->setToolTip(DicText(2208));
}

// ---------------------------------------------------------------------------
// Set-up

void FormUmgebungsAnalyse::ersteEinrichtung()
{
    // A DateiStatus of 0 means no file buffer to take over, so a new measurement is started
    // instead.
    if (kopf().DateiStand.DateiStatus == 0)
        neuesDokument();
    else
        dateiUebernehmen();
    // The toolbar is enabled only now, so no key can act on a window that has not been set up.
    tbr_->setEnabled(true);
    zeigerZurueck();
    diagrammNeuZeichnen();
    aktualisieren(0);
}

// Resets the head, the adaptation state, the run and both axes to a new measurement, then applies
// the settings. That last step also puts the window online.
void FormUmgebungsAnalyse::neuesDokument()
{
    // A run in progress ends with the document it belonged to.
    if (lauf_.laeuft) {
        laufEndeGemeinsam();
        timer(Uhr::Justage)->stop();
    }
    MessKopf_O& k = kopf();
    AppState& a = app();
    o_KopfTexteLesen(k);
    o_DokumentPfadSetzen(MessDateiOrdner(einstellungText(E::PfadMessFile)) + QStringLiteral("*.O"));
    // Print switches use -1 for on and 0 for off, as the other switches do.
    k.DruckSchalter_O.XYDiagramm = einstellungWahr(E::O::CheckXYDiagramm) ? -1 : 0;
    k.DruckSchalter_O.XTabelle = einstellungWahr(E::O::CheckXTabelle) ? -1 : 0;
    k.DruckSchalter_O.YTabelle = einstellungWahr(E::O::CheckYTabelle) ? -1 : 0;
    k.SFak = Integer(einstellungGanz(E::O::SFak));
    // The filter and the level of the straightness settings, the texts,
    // factor and mounting of the position settings.
    k.KameraPort_O.Filter = EinstellungsMesscode(E::G::Filter);
    k.KameraPort_O.Montage = Integer(einstellungGanz(E::O::Montage));
    // A setting out of range is held to what the window can run.
    o_KopfBegrenzen(k);
    k.NKStellen = 4;
    // "0" chooses 99 %; missing or not a number keeps 95 %.
    double beta = -1;
    const bool lesbar = StrToDblStreng(einstellungText(E::G::Beta5), beta);
    // Only a readable 0 gives 1. For example, "0" sets BetaProzent to 1 and checks optPrio_[1],
    // while a readable "0.5" still gives 5.
    a.BetaProzent = !lesbar || beta != 0 ? 5 : 1;
    optPrio_[0]->setChecked(a.BetaProzent == 5);
    optPrio_[1]->setChecked(a.BetaProzent == 1);

    rahmenVerstecken();
    // Both adaptation arrays, the curves, the slider values and the run start empty, so a new
    // document shows no adaptation result.
    a.AdaptX.fill(0.0);
    a.AdaptY.fill(0.0);
    kurven_ = UKurven();
    werte_ = UWerte();
    lauf_ = ULauf();
    k.MessAblauf_O.AnzPunkte = 0;
    k.MessAblauf_O.Countdown = -1;
    k.MessAblauf_O.Intervall = 0.0;
    k.MessAblauf_O.StartZeit = 0.0;
    k.MessAblauf_O.StopZeit = 0.0;
    knopf(QStringLiteral("XYMPNN"))->setEnabled(true);
    for (AchsDaten_O* x : {&rec().PosX, &rec().PosY}) {
        x->Bereich = 0;
        x->LetzterBereich = 0;
        x->HandModus = 0;
        x->NumZoom = 0;
        x->Referenz = 0.0;
    }
    AnzeigeSchalter_O& s = k.AnzeigeSchalter_O;
    // Grid on. AlleZeigen 0 makes einstellungenUebernehmen show ALLE as checked.
    s.Gitter = -1;
    s.OffsetAn = 0;
    s.OffsetPunkt = 0;
    s.AlleZeigen = 0;
    o_MesswerteLoeschen(posArbeit());
    k.MessAblauf_O.AutoStart = 0;
    k.MessAblauf_O.AutoStop = 0;
    einstellungenUebernehmen();
}

void FormUmgebungsAnalyse::dateiUebernehmen()
{
    // Copies the file buffer into the working record. It is then held to the ranges the window can
    // run, both in the head and on each axis.
    o_DateiUebernehmen(posArbeit(rec()));
    o_KopfBegrenzen(kopf());
    // A file without a measuring-time code measures with the one a new
    // analysis takes.
    MesscodeUebernehmen(kopf().KameraPort_O.Filter, E::G::Filter);
    for (AchsDaten_O* x : {&rec().PosX, &rec().PosY})
        o_AchseBegrenzen(*x);
    diagrammNeuZeichnen();
    // Marks the buffer as taken over.
    kopf().DateiStand.DateiStatus = 1;
    einstellungenUebernehmen();
}

void FormUmgebungsAnalyse::einstellungenUebernehmen()
{
    MessKopf_O& k = kopf();
    // While this is false, any aktualisieren call made during the steps below returns at once. The
    // display is drawn once, at the end.
    anzeigeBereit_ = false;
    empfaengerEinstellungen();
    QLabel* kamera = verbindung_->anzeigen().kamera;
    // The receiver label shows the filter's text and drops any palette set earlier.
    textEinpassen(kamera, DicLabelWert(3003, FilterText(k.KameraPort_O.Filter.text())));
    kamera->setPalette(QPalette());
    adaptProgress_->setVisible(false);
    app().LaserLeistung = instrumente().LevelKanal.Param2;
    k.MessAblauf_O.Messart = MessartFeld(DicNr(5502));
    statistikStandard();
    // The key states follow the head's switches. ALLE is checked for AlleZeigen 0, OFFSET only for
    // OffsetAn -1, and the grid only for Gitter -1.
    knopf(QStringLiteral("ALLE"))->setChecked(k.AnzeigeSchalter_O.AlleZeigen == 0);
    knopf(QStringLiteral("OFFSET"))->setChecked(k.AnzeigeSchalter_O.OffsetAn == -1);
    menue(QStringLiteral("M_Gitter"))->setChecked(k.AnzeigeSchalter_O.Gitter == -1);
    setAktuellerMP(0);
    anzeigeBereit_ = true;
    diagrammNeuZeichnen();
    aktualisieren(0);
    // Each take-over of the settings ends with the receiver closed and then going online again.
    verbindung_->kameraSchliessen();
    onlineGehen();
}

// ---------------------------------------------------------------------------
// Display

void FormUmgebungsAnalyse::aktualisieren(int flag)
{
    if (!anzeigeBereit_)
        return;
    // A flag of -1 also marks the document as changed; any other flag only refreshes the display.
    if (flag == -1)
        kopf().DateiStand.Geaendert = -1;
    anzeigeAktualisieren();
}

void FormUmgebungsAnalyse::anzeigeAktualisieren()
{
    const PosArbeit a = posArbeit();
    const MessKopf_O& k = *a.kopf;
    // The scatter and the panels are filled from the same working view, so they always show the
    // same series.
    reiheZeichnen(*streu_, a);
    const OPanelTexte t = o_PanelTexte(a);
    spalte_.setzen(t);
    // The hidden zoom labels get the same x and y texts as the column.
    zoomX_->setText(t.x);
    zoomY_->setText(t.y);
    mpTotal_->setVisible(t.totalSichtbar);
    mpTotal_->setText(t.total);
    // The shared count of readings of the adaptive-measuring work area.
    if (a.x->Sigma != LeerWert && k.MessAblauf_O.AktPunkt > 2)
        app().AdaptAnz = k.MessAblauf_O.AnzPunkte;
    // Any nonzero OffsetAn counts as on for the text. The OFFSET key, however, is checked only for
    // -1.
    const bool offset = k.AnzeigeSchalter_O.OffsetAn != 0;
    lblOffset_->setText(u_OffsetText(a, offset));
}

void FormUmgebungsAnalyse::setOffset(bool an)
{
    o_OffsetSetzen(posArbeit(), an);
    diagrammNeuZeichnen();
    // The -1 marks the document as changed.
    aktualisieren(-1);
}

void FormUmgebungsAnalyse::statistikStandard()
{
    AnzeigeSchalter_O& s = kopf().AnzeigeSchalter_O;
    // Sets the x, s and R switches on and checks the keys for them and for Fx. The keys stay
    // checked even though they are hidden.
    s.x = s.s = s.R = -1;
    for (const char* key : {"x", "s", "R", "Fx"})
        knopf(QString::fromLatin1(key))->setChecked(true);
    for (size_t i = 0; i < 3; ++i) {
        spalte_.statX[i]->setVisible(true);
        spalte_.statY[i]->setVisible(true);
    }
}

void FormUmgebungsAnalyse::rahmenVerstecken()
{
    frmAdaptSet_->setVisible(false);
    // The save button is enabled again for the next time the frame opens.
    cmdWerteSave_->setEnabled(true);
    adaptProgress_->setVisible(false);
}

void FormUmgebungsAnalyse::messreiheLoeschen()
{
    // A running run stops at its next tick and is abandoned.
    abbruchAngefordert_ = true;
    o_MesswerteLoeschen(posArbeit());
    statistikStandard();
    diagrammNeuZeichnen();
    MessKopf_O& k = kopf();
    k.AnzeigeSchalter_O.OffsetAn = 0;
    k.AnzeigeSchalter_O.OffsetPunkt = 0;
    // The axis references go back to 0 together with the offset switches, so a new series starts
    // with no offset.
    rec().PosX.Referenz = 0.0;
    rec().PosY.Referenz = 0.0;
    knopf(QStringLiteral("XYMPNN"))->setEnabled(true);
    knopf(QStringLiteral("OFFSET"))->setChecked(false);
    // Marks the document as changed before the frame is hidden.
    aktualisieren(-1);
    rahmenVerstecken();
}

// ---------------------------------------------------------------------------
// Commands

void FormUmgebungsAnalyse::tasteGedrueckt(const QString& key)
{
    QAction* k = knopf(key);
    // Unknown keys and disabled keys do nothing. Since hidden keys are disabled, calling them by
    // name does nothing either; the M_MessLöschen item reaches LOESCHEN this way.
    if (!k || !k->isEnabled())
        return;
    // For a checkable key, Qt has already toggled the check state by the time triggered fires, so
    // this is the new state.
    const bool gedrueckt = k->isChecked();
    if (key == QLatin1String("MPL") || key == QLatin1String("MPR")) {
        // Stepping the current point returns before aktualisieren(-1), so it does not mark the
        // document as changed.
        setAktuellerMP(key == QLatin1String("MPL") ? -1 : 1);
        return;
    }
    if (key == QLatin1String("LOESCHEN")) {
        messreiheLoeschen();
    } else if (key == QLatin1String("ALLE")) {
        // When ALLE is pressed, AlleZeigen is 0; when it is released, AlleZeigen is -1.
        kopf().AnzeigeSchalter_O.AlleZeigen = gedrueckt ? 0 : -1;
        diagrammNeuZeichnen();
    } else if (key == QLatin1String("OFFSET")) {
        setOffset(gedrueckt);
    } else if (key == QLatin1String("XYMPNN")) {
        anfrage(OAnfrage::Dauer);
        // The request is cleared after a previous LOESCHEN, so that the old flag does not stop the
        // run just asked for.
        abbruchAngefordert_ = false;
    }
    aktualisieren(-1);
}

void FormUmgebungsAnalyse::sliderGeaendert(int p)
{
    // The values are read from the curves at slider position p, using the run's time, the unit
    // kind and the head's decimal places.
    werte_ = u_SliderWerte(kurven_, p, lauf_.zeit, app().MassArt, kopf().NKStellen);
    panelFx_[0]->setText(werte_.tText);
    panelFx_[1]->setText(werte_.fxText);
    panelFx_[2]->setText(werte_.fyText);
    cmdWerteSave_->setEnabled(werte_.speicherbar);
}

void FormUmgebungsAnalyse::prioGeklickt()
{
    // The level only decides Beta5 and Beta1 of the save; the curves keep
    // the level of the document.
    cmdWerteSave_->setEnabled(werte_.speicherbar);
}

void FormUmgebungsAnalyse::werteSpeichern()
{
    // Nothing is saved without storable values or without curves.
    if (!werte_.speicherbar || kurven_.leer())
        return;
    // Values that could not be stored are kept on the screen, with the
    // series they come from.
    if (!u_WerteSpeichern(werte_, optPrio_[0]->isChecked())) {
        EinstellungsFehlerMelden();
        return;
    }
    cmdWerteSave_->setEnabled(false);
    // After a successful save, the series is deleted and the adaptation frame is hidden.
    messreiheLoeschen();
}

} // namespace lunqar::ui
