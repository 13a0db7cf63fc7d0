// The position window's widgets (menus, toolbars, the scatter with its panel
// column, the zoom view, the status bar, the hidden diagnostics and timer
// sliders), its set-up and its commands; the display is in
// position_fenster_anzeige.cpp, the measuring cycle in position_fenster_zyklus.cpp.
#include "position/ui/form_position.h"

#include "core/einstellungen.h"
#include "core/dokument_pfad.h"
#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/position_anzeige.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/ui/datei_befehle.h"
#include "position/ui/reihen_spalte.h"
#include "position/ui/streu_diagramm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSlider>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace lunqar::ui {

namespace {

// Size of the client area in twips, handed to grauerRahmen; the main toolbar is placed over the
// full 12720 width.
constexpr double KlientBreite = 12720.0;
constexpr double KlientHoehe = 9520.0;

// One toolbar key: action name, icon name, dictionary number of its tooltip and whether it
// latches. A row with a null key stands for a separator.
struct Knopf {
    const char* key;
    const char* bild;
    int tip;          // dictionary number, 0 none
    bool check;
};

} // namespace

// The position window currently open, looked up through MessFenster::offen under
// MessArt::Position.
FormPosition* FormPosition::offen()
{
    return MessFenster::offen<FormPosition>(MessArt::Position);
}

// A single clock shared by every position window, built from the system clock on first use.
// Because a reference is returned, its functions can be replaced before a window is built.
OUhr& FormPosition::uhr()
{
    static OUhr u = OUhr::system();
    return u;
}

// setCaptions must come after baueDiagramm and baueVerbindung, because it finds their labels by
// object name and uses lblOffsetLbl_ and verbindung_. timerIntervalle needs the sliders that
// baueDiagramm creates.
FormPosition::FormPosition(QWidget* parent)
    : ReihenFenster(uhr(), parent)
{
    setObjectName(QStringLiteral("FormPosition"));
    setFont(SkalierteSchrift(9));
    TwipsKlient* client = grauerRahmen(KlientBreite, KlientHoehe);

    baueMenues();
    tbr_ = new QToolBar(client);
    tbr_->setObjectName(QStringLiteral("tbrPosition"));
    tbr_->setIconSize(QSize(PixelY(330), PixelY(330)));
    platz(tbr_, 0, 0, 12720, 450);
    baueDiagramm(client);
    baueWerkzeugleisten();
    baueVerbindung(client);
    setCaptions();

    // A 100 ms timer that drives uhrTick; the info-change timer below switches every 2 s.
    tmrUhr_ = new QTimer(this);
    tmrUhr_->setObjectName(QStringLiteral("TimerUhr"));
    tmrUhr_->setInterval(100);
    connect(tmrUhr_, &QTimer::timeout, this, &FormPosition::uhrTick);
    timer(Uhr::InfoWechsel)->setInterval(2000);
    // The laser power is taken from the level channel's second parameter once, when the window is
    // built.
    app().LaserLeistung = instrumente().LevelKanal.Param2;
    timerIntervalle();

    // The main toolbar stays disabled and hidden until ersteEinrichtung has taken over or created
    // a document.
    tbr_->setEnabled(false);
    tbr_->setVisible(false);
    tastenstatus_ = OAnfrage::Keine;

    // The document commands reach the window only through these hooks. After the series is
    // cleared, offsetLoesen unchecks the OFFSET key so it matches the zeroed offset.
    ODateiAnschluss a;
    a.neuesDokument = [this] { neuesDokument(); };
    a.dateiUebernehmen = [this] { dateiUebernehmen(); };
    a.aktualisieren = [this](int f) { aktualisieren(f); };
    a.diagrammNeuZeichnen = [this] { diagrammNeuZeichnen(); };
    a.offsetLoesen = [this] { knopf(QStringLiteral("OFFSET"))->setChecked(false); };
    a.titelSetzen = [this](const QString& t) { setWindowTitle(t); };
    a.eltern = this;
    datei_ = std::make_unique<ODateiBefehle>(std::move(a));
}

FormPosition::~FormPosition() = default;

void FormPosition::baueMenues()
{
    // Each menu action is stored in menues_ under its object name, which is how later code and
    // setCaptions find it again.
    auto eintrag = [this](QMenu* m, const char* name, const char* design, bool check = false) {
        QAction* a = m->addAction(QString::fromUtf8(design));
        a->setObjectName(QString::fromUtf8(name));
        a->setCheckable(check);
        menues_.insert(QString::fromUtf8(name), a);
        return a;
    };
    QMenu* datei = menuBar_->addMenu(QStringLiteral("&Datei"));
    menues_.insert(QStringLiteral("M_Datei"), datei->menuAction());
    // New and open are deferred through zurueckgestellt rather than run inside the triggered
    // signal.
    connect(eintrag(datei, "M_Neu", "&Neu..."), &QAction::triggered, this, [this] { zurueckgestellt([this] { datei_->neu(); }); });
    connect(eintrag(datei, "M_Oeffnen", "&Oeffnen..."), &QAction::triggered, this, [this] { zurueckgestellt([this] { datei_->oeffnen(); }); });
    QAction* speichern = eintrag(datei, "M_Speichern", "&Speichern");
    kurzbefehl(speichern, QKeySequence(Qt::Key_F3));
    connect(speichern, &QAction::triggered, this, [this] { datei_->speichern(); });
    connect(eintrag(datei, "M_SpeichernUnter", "Speichern &unter..."), &QAction::triggered, this, [this] { datei_->speichernUnter(); });
    datei->addSeparator();
    connect(eintrag(datei, "M_ProtokollDrucken", "&Protokoll drucken ..."), &QAction::triggered, this,
            [this] { tasteGedrueckt(QStringLiteral("DRUCKEN")); });
    datei->addSeparator();
    connect(eintrag(datei, "M_Beenden", "&Beenden"), &QAction::triggered, this, &QWidget::close);

    QMenu* extras = menuBar_->addMenu(QStringLiteral("&Extras"));
    menues_.insert(QStringLiteral("M_Extras"), extras->menuAction());
    // The position settings dialog, then what it changed taken over.
    QAction* einricht = eintrag(extras, "M_EinrichtInfo", "&EinrichtInfo...");
    // Enabled only when a settings dialog is registered for position measuring; the EINRICHTEN key
    // follows the same rule.
    einricht->setEnabled(bool(einstellungsDialog(MessArt::Position)));
    connect(einricht, &QAction::triggered, this, [this] { tasteGedrueckt(QStringLiteral("EINRICHTEN")); });
    connect(eintrag(extras, "M_MessLöschen", "Messreihe &löschen"), &QAction::triggered, this, [this] { datei_->messreiheLoeschen(); });
    extras->addSeparator();
    // Simulation and online are separate checkable entries with no action group; simulation starts
    // out checked.
    QAction* sim = eintrag(extras, "M_ZQKSimulation", "LUNQAR &Simulation", true);
    sim->setChecked(true);
    connect(sim, &QAction::triggered, this, [this] { zurueckgestellt([this] { simulationGehen(); }); });
    QAction* online = eintrag(extras, "M_ZQKOnline", "LUNQAR &Online", true);
    connect(online, &QAction::triggered, this, [this] { zurueckgestellt([this] { onlineGehen(); }); });

    QMenu* panelMenue = menuBar_->addMenu(QStringLiteral("Pane&l"));
    menues_.insert(QStringLiteral("M_Panel"), panelMenue->menuAction());
    // The three panel entries send the same key names as the toolbar keys XYMP1, XYMPN and XYMPNN,
    // so both paths end in tasteGedrueckt.
    const std::pair<const char*, const char*> mess[] = {{"M_SingleMeas", "XYMP1"}, {"M_PJustage", "XYMPN"}, {"M_QJustage", "XYMPNN"}};
    const char* design[] = {"Einzelmessung", "PräzisionsJustage", "QuickJustage"};
    const QKeySequence tasten[] = {QKeySequence(QStringLiteral("Ctrl+M")), QKeySequence(QStringLiteral("Ctrl+J")),
                                   QKeySequence(QStringLiteral("Ctrl+Q"))};
    for (int i = 0; i < 3; ++i) {
        QAction* a = eintrag(panelMenue, mess[i].first, design[i]);
        kurzbefehl(a, tasten[i]);
        const QString key = QString::fromLatin1(mess[i].second);
        connect(a, &QAction::triggered, this, [this, key] { tasteGedrueckt(key); });
    }
    panelMenue->addSeparator();
    QAction* gitter = eintrag(panelMenue, "M_Gitter", "Gitter", true);
    gitter->setChecked(true);
    connect(gitter, &QAction::triggered, this, [this] { gitterUmschalten(); });
    panelMenue->addSeparator();
    connect(eintrag(panelMenue, "M_xyNumZoom", "&xyNumZoom", true), &QAction::triggered, this,
            [this] { numZoomUmschalten(); });
}

void FormPosition::baueWerkzeugleisten()
{
    // The order of the rows is the toolbar's order, and each null row becomes a separator.
    const Knopf haupt[] = {
        {"NEU", "ICON1", DicNr(2000), false},       {"LOESCHEN", "ICON48", DicNr(2038), false},
        {"EINRICHTEN", "ICON46", DicNr(2037), false}, {nullptr, nullptr, 0, false},
        {"SPEICHERN", "ICON2", DicNr(2001), false}, {"LADEN", "ICON3", DicNr(2002), false},
        {"DRUCKEN", "ICON4", DicNr(2003), false},   {nullptr, nullptr, 0, false},
        {"STATISTIK", "ICON5", DicNr(2009), true},  {"x", "ICON24", DicNr(2010), true},
        {"s", "ICON25", DicNr(2011), true},         {"R", "ICON26", DicNr(2012), true},
        {nullptr, nullptr, 0, false},               {"NZOOM", "ICON23", DicNr(2039), true},
        {"XYAMPL", "ICON6", 0, true},               {nullptr, nullptr, 0, false},
        {"MPL", "ICON10", DicNr(2019), false},      {"MPR", "ICON9", DicNr(2020), false},
        {nullptr, nullptr, 0, false},               {"ALLE", "ICON45", DicNr(2040), true},
        {"OFFSET", "ICON47", DicNr(2041), true},    {nullptr, nullptr, 0, false},
        {"XYMP1", "ICON81", DicNr(2021), false},    {"XYMPN", "ICON82", DicNr(2022), false},
        {"XYMPNN", "ICON83", DicNr(2027), false},   {nullptr, nullptr, 0, false},
    };
    // Each key is stored in knoepfe_ and sends its name to tasteGedrueckt. A checkable key has
    // already changed its check state when triggered fires, so tasteGedrueckt reads the new state.
    for (const Knopf& k : haupt) {
        if (!k.key) {
            tbr_->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(k.key);
        QAction* a = tbr_->addAction(icon(QString::fromLatin1(k.bild)), key);
        a->setObjectName(key);
        a->setCheckable(k.check);
        a->setToolTip(k.tip ? DicText(k.tip) : QString());
        knoepfe_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { tasteGedrueckt(key); });
    }
    // XYAMPL has tooltip number 0 in the table, so its tooltip is set here instead.
    knopf(QStringLiteral("XYAMPL"))->setToolTip(DicText(8017));
    // The x, s and R statistics keys stay hidden until STATISTIK is pressed.
    for (const char* k : {"x", "s", "R"})
        knopf(QString::fromLatin1(k))->setVisible(false);
    // The settings key does what M_EinrichtInfo does.
    knopf(QStringLiteral("EINRICHTEN"))->setEnabled(bool(einstellungsDialog(MessArt::Position)));

    tbrXYBereich_ = new QToolBar(streu_);
    tbrXYBereich_->setObjectName(QStringLiteral("tbrXYBereich"));
    tbrXYBereich_->setIconSize(QSize(PixelY(300), PixelY(300)));
    // AUTO and HAND belong to an exclusive action group, so only one of them is checked at a time;
    // the four step keys are not grouped.
    auto* gruppe = new QActionGroup(tbrXYBereich_);
    const Knopf bereich[] = {{"AUTO", "ICON41", DicNr(2042), true}, {"HAND", "ICON42", DicNr(2043), true},
                             {nullptr, nullptr, 0, false},          {"YPLUS", "ICON12", 0, false},
                             {"YMINUS", "ICON13", 0, false},        {nullptr, nullptr, 0, false},
                             {"XPLUS", "ICON11", 0, false},         {"XMINUS", "ICON14", 0, false}};
    for (const Knopf& k : bereich) {
        if (!k.key) {
            tbrXYBereich_->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(k.key);
        QAction* a = tbrXYBereich_->addAction(icon(QString::fromLatin1(k.bild)), key);
        a->setObjectName(key);
        a->setCheckable(k.check);
        if (k.check)
            gruppe->addAction(a);
        // A step key without a dictionary tip gets text 8018 if its name contains PLUS and 8019
        // otherwise, filled with its first letter. For example, YPLUS gives 8018 with Y.
        a->setToolTip(k.tip ? DicText(k.tip)
                            : DicFormat(key.contains(QLatin1String("PLUS")) ? DicNr(8018) : DicNr(8019), {key.left(1)}));
        bereichKnoepfe_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { bereichTaste(key); });
    }
    // Sits over the scatter diagram and stays hidden until the XYAMPL key is pressed.
    tbrXYBereich_->move(PixelX(1000), PixelY(3800));
    tbrXYBereich_->adjustSize();
    tbrXYBereich_->setVisible(false);
}

void FormPosition::baueDiagramm(QWidget* client)
{
    QFrame* rahmen = diagrammAnlegen(client, 9490);

    // The value and statistics column; its labels are kept in members for the display code.
    const ReihenSpalte spalte = reihenSpalteAnlegen(pnlXY_, SpaltenPlatz{});
    statistik_ = spalte.flaeche;
    wertX_ = spalte.wertX;
    wertY_ = spalte.wertY;
    messPkt_ = spalte.messPkt;
    zeit_ = spalte.zeit;
    statX_ = spalte.statX;
    statY_ = spalte.statY;
    wertX_->setToolTip(QStringLiteral("[mm]"));
    wertY_->setToolTip(QStringLiteral("[mm]"));
    // The Z value panel is shown only when the distance meter is switched on, which
    // einstellungenUebernehmen decides.
    wertZ_ = wertPanel(statistik_, QStringLiteral("PanelzWertNormal"), QStringLiteral("Z"), 300, 3720, 495);
    wertZ_->setToolTip(QStringLiteral("[m]"));
    for (QLabel* l : statX_)
        l->setVisible(false);
    for (QLabel* l : statY_)
        l->setVisible(false);
    // Builds a right-aligned row panel 255 twips high at left 300 and the given top, with a
    // caption label at 120 inside it. It returns the panel, so setCaptions later finds the caption
    // by its object name.
    auto zeile = [&](const char* name, double oben, const char* lblName, double lblBreite) {
        QLabel* p = zeilenPanel(statistik_, QString::fromLatin1(name), 300, oben, 255, Qt::AlignRight | Qt::AlignVCenter);
        QLabel* l = new QLabel(p);
        l->setObjectName(QString::fromLatin1(lblName));
        platz(l, 120, 0, lblBreite, 255);
        schriftSetzen(l, 8);
        return p;
    };
    mpTotal_ = zeile("PanelMPTotal", 5280, "lblMPsTotal", 735);
    // As wide as a value of five digits beside them leaves; the captions are
    // fitted to it.
    messRate_ = zeile("PanelMessRate", 5640, "lblIntervall", 1150);
    mpsStart_ = zeile("PanelMpsStart", 5880, "lblMPsStart", 1150);
    panelZeit_[2] = zeile("PanelZeit(2)", 6240, "lblZeit", 495);
    panelZeit_[0] = zeile("PanelZeit(0)", 6480, "lblStart", 495);
    panelZeit_[1] = zeile("PanelZeit(1)", 6720, "lblStop", 495);
    for (QLabel* l : {mpTotal_, messRate_, mpsStart_, panelZeit_[0], panelZeit_[1], panelZeit_[2]})
        l->setVisible(false);

    // The zoom view: big numbers in place of the diagram.
    auto gross = [&](const char* name, double oben, QLabel*& ziel, QLabel*& einheit, const char* buchstabe) {
        ziel = lunqar::ui::panel(rahmen, QString::fromLatin1(name), 120, oben, 12500, 3800);
        hintergrund(ziel, 0x000000);
        vordergrund(ziel, 0xFFFF00);
        schriftSetzen(ziel, 135);
        ziel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ziel->setVisible(false);
        QLabel* l = new QLabel(QString::fromLatin1(buchstabe), ziel);
        l->setObjectName(QStringLiteral("Label") + QString::fromLatin1(buchstabe));
        platz(l, 600, 1200, 855, 1215);
        schriftSetzen(l, 60, true);
        vordergrund(l, 0xFFFF00);
        einheit = new QLabel(QStringLiteral("[mm]"), ziel);
        einheit->setObjectName(QStringLiteral("Label%1mm").arg(QString::fromLatin1(buchstabe)));
        platz(einheit, 1320, 2520, 735, 255);
        schriftSetzen(einheit, 9.75, true);
        vordergrund(einheit, 0xFFFF00);
    };
    gross("PanelXWertZoom", 120, zoomX_, labelXmm_, "X");
    gross("PanelYWertZoom", 4000, zoomY_, labelYmm_, "Y");

    // The hidden tuning sliders of the three timers.
    const char* namen[] = {"Polling-Speed", "J-Mess-Speed", "Key-Press-Speed"};
    // The sliders run from 1 to 50 and start at 10, the value at which timerIntervalle gives the
    // base intervals. Rows are 480 twips apart; label i carries the name and label i+3 the
    // interval in ms.
    for (int i = 0; i < 3; ++i) {
        slider_[i] = new QSlider(Qt::Horizontal, streu_);
        slider_[i]->setObjectName(QStringLiteral("SliderTimers(%1)").arg(i));
        slider_[i]->setRange(1, 50);
        slider_[i]->setValue(10);
        slider_[i]->setGeometry(PixelX(4800), PixelY(5040 + 480 * i), PixelX(2172), PixelY(252));
        slider_[i]->setVisible(false);
        sliderLabel_[i] = new QLabel(QString::fromLatin1(namen[i]), streu_);
        sliderLabel_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        sliderLabel_[i]->setGeometry(PixelX(2760), PixelY(5040 + 480 * i), PixelX(1092), PixelY(252));
        sliderLabel_[i + 3] = new QLabel(streu_);
        sliderLabel_[i + 3]->setObjectName(QStringLiteral("Label%1").arg(i + 4));
        sliderLabel_[i + 3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sliderLabel_[i + 3]->setGeometry(PixelX(3960), PixelY(5040 + 480 * i), PixelX(732), PixelY(252));
        sliderLabel_[i]->setVisible(false);
        sliderLabel_[i + 3]->setVisible(false);
        connect(slider_[i], &QSlider::valueChanged, this, [this] { timerIntervalle(); });
    }
}

void FormPosition::timerIntervalle()
{
    const QTimer* t[] = {timer(Uhr::Polling), timer(Uhr::Justage), timer(Uhr::TasteGehalten)};
    const int basis[] = {31, 15, 1400};
    for (int i = 0; i < 3; ++i) {
        // ms = value × base / 10, rounded. At the default 10 the intervals are 31, 15 and 1400 ms.
        // At value 1 the polling timer gets lround(3.1) = 3 ms, and at 50 it gets 155 ms.
        const int ms = int(std::lround(slider_[i]->value() * basis[i] / 10.0));
        const_cast<QTimer*>(t[i])->setInterval(ms);
        sliderLabel_[i + 3]->setText(Str(ms) + QStringLiteral(" ms"));
    }
}

void FormPosition::baueVerbindung(QWidget* client)
{
    InstrumentVerbindung::Anschluss an;
    // Hooks for the connection: one ends the measurement, the other switches the distance meter
    // off in the header.
    an.messungBeenden = [this] { messungBeenden(); };
    an.distoAus = [] { kopf().DistoPort.DistoON = 0; };
    verbindungAnlegen(client, std::move(an), true);
    const InstrumentVerbindung::Anzeigen& anz = verbindung_->anzeigen();
    // The offset caption and value are placed in the connection's display bar, to the right of its
    // own displays.
    lblOffsetLbl_ = lunqar::ui::panel(anz.leiste, QStringLiteral("lblOffsetLbl"), 8495, 180, 1045, 390, QStringLiteral("Offset"));
    lblOffset_ = lunqar::ui::panel(anz.leiste, QStringLiteral("lblOffset"), 9550, 180, 3100, 390, QStringLiteral("--  -- / -- --"));
    for (QLabel* l : {lblOffsetLbl_, lblOffset_})
        schriftSetzen(l, 10.5);
    // Both diagnostics displays are filtered so that eventFilter receives their double-clicks.
    anz.diagnose[0]->installEventFilter(this);
    anz.diagnose[1]->installEventFilter(this);
}

void FormPosition::setCaptions()
{
    // A caption fitted to its place, whole in its tooltip should the type
    // reach its smallest size.
    const auto captionSetzen = [this](const QString& name, const QString& text) {
        QLabel* l = findChild<QLabel*>(name);
        textEinpassen(l, text);
        l->setToolTip(text);
    };
    // A change of language keeps the file the title names.
    setWindowTitle(ODateiBefehle::titelUmbenannt(windowTitle(), DicText(5502)));
    captionSetzen(QStringLiteral("lblMPsTotal"), DicText(3080));
    captionSetzen(QStringLiteral("lblIntervall"), DicText(3076));
    captionSetzen(QStringLiteral("lblMPsStart"), DicText(3075));
    findChild<QLabel*>(QStringLiteral("lblZeit"))->setText(DicText(3055));
    findChild<QLabel*>(QStringLiteral("lblStart"))->setText(DicText(3077));
    findChild<QLabel*>(QStringLiteral("lblStop"))->setText(DicText(3078));
    verbindung_->anzeigen().montage->setToolTip(DicText(3041));
    verbindung_->anzeigen().kamera->setToolTip(DicText(3084));
    lblOffsetLbl_->setText(DicText(3082));
    menueTexte();
    // The three panel entries take the same dictionary texts as their toolbar keys' tooltips
    // (2021, 2022, 2027).
    const std::pair<const char*, int> texte[] = {{"M_SingleMeas", DicNr(2021)}, {"M_PJustage", DicNr(2022)},
                                                 {"M_QJustage", DicNr(2027)},   {"M_xyNumZoom", DicNr(1031)}};
    for (const auto& [name, nr] : texte)
        MenueText(menue(QString::fromUtf8(name)), nr);
}

// ---------------------------------------------------------------------------
// Set-up

void FormPosition::ersteEinrichtung()
{
    // A header whose file status is not 0 is taken over as loaded; with status 0 a new document is
    // made.
    if (kopf().DateiStand.DateiStatus != 0)
        dateiUebernehmen();
    else
        neuesDokument();
    tbr_->setEnabled(true);
    tbr_->setVisible(true);
    // Pops every override cursor still on the stack, not just the top one.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    diagrammNeuZeichnen();
    aktualisieren(0);
}

void FormPosition::neuesDokument()
{
    MessKopf_O& k = kopf();
    o_KopfTexteLesen(k);
    // A new document's path is the measurement folder with the mask *.O, so it names no file yet.
    o_DokumentPfadSetzen(MessDateiOrdner(einstellungText(E::PfadMessFile)) + QStringLiteral("*.O"));
    // The print switches use -1 for on and 0 for off, taken from the settings' check texts.
    k.DruckSchalter_O.XYDiagramm = IstWahr(einstellungText(E::O::CheckXYDiagramm)) ? -1 : 0;
    k.DruckSchalter_O.XTabelle = IstWahr(einstellungText(E::O::CheckXTabelle)) ? -1 : 0;
    k.DruckSchalter_O.YTabelle = IstWahr(einstellungText(E::O::CheckYTabelle)) ? -1 : 0;
    k.SFak = Integer(einstellungGanz(E::O::SFak));
    k.KameraPort_O.Filter = EinstellungsMesscode(E::O::Filter);
    k.KameraPort_O.Montage = Integer(einstellungGanz(E::O::Montage));
    k.NKStellen = Integer(einstellungGanz(E::NKStellen));
    // A setting out of range is no reason to show nothing.
    o_KopfBegrenzen(k);
    k.MessAblauf_O.AnzPunkte = 0;
    // Both the header's countdown and the window's points per start are set to -1, so the next
    // start re-arms from -1.
    k.MessAblauf_O.Countdown = -1;
    mpsProStart_ = -1;
    k.MessAblauf_O.Intervall = 0.0;
    k.MessAblauf_O.StartZeit = 0.0;
    k.MessAblauf_O.StopZeit = 0.0;
    AnzeigeSchalter_O& s = k.AnzeigeSchalter_O;
    s.x = s.s = s.R = 0;
    for (AchsDaten_O* a : {&rec().PosX, &rec().PosY}) {
        a->Bereich = 0;
        a->LetzterBereich = 0;
        a->HandModus = 0;
        a->NumZoom = 0;
        a->Referenz = 0.0;
    }
    s.Gitter = -1;
    s.OffsetAn = 0;
    s.OffsetPunkt = 0;
    k.MPBlock.ZOffset = 0.0;
    s.AlleZeigen = 0;
    // The readings are cleared before the automatic start and stop are reset;
    // einstellungenUebernehmen then finishes the set-up and goes online.
    o_MesswerteLoeschen(posArbeit());
    k.MessAblauf_O.AutoStart = 0;
    k.MessAblauf_O.AutoStop = 0;
    einstellungenUebernehmen();
}

void FormPosition::dateiUebernehmen()
{
    // Takes the loaded file into the live records and holds its header to its ranges. The filter
    // code comes from the header, or from the settings where the header has none, and the points
    // per start are armed from the file's countdown.
    o_DateiUebernehmen(posArbeit(rec()));
    o_KopfBegrenzen(kopf());
    MesscodeUebernehmen(kopf().KameraPort_O.Filter, E::O::Filter);
    mpsProStart_ = kopf().MessAblauf_O.Countdown;
    diagrammNeuZeichnen();
    einstellungenUebernehmen();
}

void FormPosition::einstellungenUebernehmen()
{
    MessKopf_O& k = kopf();
    // anzeigeBreit_ stays false while the settings are being applied and becomes true again before
    // the final aktualisieren.
    anzeigeBereit_ = false;
    empfaengerEinstellungen();
    // Only a setting text of exactly "-1" switches the distance meter on; any other text switches
    // it off.
    k.DistoPort.DistoON = einstellungText(E::DistoON) == QLatin1String("-1") ? -1 : 0;
    const bool disto = k.DistoPort.DistoON == -1;
    wertZ_->setEnabled(disto);
    wertZ_->setVisible(disto);
    if (disto) {
        k.DistoPort.DistoPortNr = Integer(einstellungGanz(E::DistoPortNr));
        k.DistoPort.DistoBaudRate = BaudText(einstellungGanz(E::DistoBaudRate));
        // 0 or less: a distance with every reading.
        distoIntervall_ = einstellungGanz(E::DistoIntervall);
    }
    montageUndFilterZeigen();
    k.MessAblauf_O.Messart = MessartFeld(DicNr(5502));
    setStatistikModus();
    // numZoomUmschalten flips the zoom state, so it is called only when the menu check and the X
    // axis's NumZoom flag disagree.
    if ((rec().PosX.NumZoom == -1) != menue(QStringLiteral("M_xyNumZoom"))->isChecked())
        numZoomUmschalten();
    // The mapping is inverted: ALLE is checked when AlleZeigen is 0, matching what tasteGedrueckt
    // writes.
    knopf(QStringLiteral("ALLE"))->setChecked(k.AnzeigeSchalter_O.AlleZeigen == 0);
    knopf(QStringLiteral("OFFSET"))->setChecked(k.AnzeigeSchalter_O.OffsetAn == -1);
    menue(QStringLiteral("M_Gitter"))->setChecked(k.AnzeigeSchalter_O.Gitter == -1);
    int akt = k.MessAblauf_O.AktPunkt;
    // The current point is passed on a copy through IndexSchritt with step 0, bounded by the point
    // count held to 0..MaxPosPunkte. The previous point takes the old current value.
    IndexSchritt(akt, std::clamp<int>(k.MessAblauf_O.AnzPunkte, 0, MaxPosPunkte), 0);
    k.MessAblauf_O.VorPunkt = k.MessAblauf_O.AktPunkt;
    k.MessAblauf_O.AktPunkt = Integer(akt);
    setWindowTitle(ODateiBefehle::titel(o_DokumentPfad()));
    anzeigeBereit_ = true;
    rec().PosX.LetzterBereich = 0;
    rec().PosY.LetzterBereich = 0;
    aktualisieren(0);
    // The camera is closed and then the window goes online again, so the new port settings are
    // used.
    verbindung_->kameraSchliessen();
    onlineGehen();
}

// ---------------------------------------------------------------------------
// Commands

void FormPosition::tasteGedrueckt(const QString& key)
{
    QAction* k = knopf(key);
    // Keys that have no toolbar action count as not pressed.
    const bool gedrueckt = k && k->isChecked();
    // File, print, point-step and clear commands return early without the shared aktualisieren(-1)
    // at the end.
    if (key == QLatin1String("NEU")) {
        zurueckgestellt([this] { datei_->neu(); });
        return;
    }
    if (key == QLatin1String("EINRICHTEN")) {
        einstellungenZeigen([this] { einstellungenNachDialog(); });
        return;
    }
    if (key == QLatin1String("LADEN")) {
        zurueckgestellt([this] { datei_->oeffnen(); });
        return;
    }
    if (key == QLatin1String("SPEICHERN")) {
        datei_->speichern();
        return;
    }
    if (key == QLatin1String("DRUCKEN")) {
        // The protocol of the measurement's own file; the redraw after it
        // draws everything anew without marking the measurement modified.
        if (const DruckDialog d = druckDialog(MessArt::Position))
            d(this, DruckDateiTitel(kopf().DateiStand, o_DokumentPfad()));
        diagrammNeuZeichnen();
        aktualisieren(0);
        return;
    }
    if (key == QLatin1String("MPL") || key == QLatin1String("MPR")) {
        // MPL steps to the previous point (-1) and MPR to the next one (+1).
        setAktuellerMP(key == QLatin1String("MPL") ? -1 : 1);
        return;
    }
    if (key == QLatin1String("LOESCHEN")) {
        datei_->messreiheLoeschen();
        return;
    }
    if (key == QLatin1String("STATISTIK")) {
        for (const char* s : {"x", "s", "R"})
            knopf(QString::fromLatin1(s))->setVisible(gedrueckt);
    } else if (key == QLatin1String("x") || key == QLatin1String("s") || key == QLatin1String("R")) {
        statistikTaste(key);
    } else if (key == QLatin1String("NZOOM")) {
        numZoomUmschalten();
        return;
    } else if (key == QLatin1String("XYAMPL")) {
        tbrXYBereich_->setVisible(gedrueckt);
        if (gedrueckt) {
            tbrXYBereich_->raise();
            bereichTaste(rec().PosX.HandModus == 1 ? QStringLiteral("HAND") : QStringLiteral("AUTO"));
        }
    } else if (key == QLatin1String("ALLE")) {
        // Pressed ALLE stores 0, released stores -1, the inverse of the key's check state.
        kopf().AnzeigeSchalter_O.AlleZeigen = gedrueckt ? 0 : -1;
        diagrammNeuZeichnen();
    } else if (key == QLatin1String("OFFSET")) {
        setOffset(gedrueckt);
        return;
    } else if (key == QLatin1String("XYMP1")) {
        // The measuring keys only record a request through messAnfrage.
        messAnfrage(OAnfrage::Einzel);
    } else if (key == QLatin1String("XYMPN")) {
        messAnfrage(OAnfrage::Dauer);
    } else if (key == QLatin1String("XYMPNN")) {
        messAnfrage(OAnfrage::Schnell);
    } else {
        // An unknown key name returns without updating.
        return;
    }
    aktualisieren(-1);
}

bool FormPosition::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        const InstrumentVerbindung::Anzeigen& anz = verbindung_->anzeigen();
        // A double-click on the first diagnostics display toggles every slider row and its labels;
        // a slider is enabled only while the window itself is. The event is consumed.
        if (o == anz.diagnose[0]) {
            for (int i = 0; i < 3; ++i) {
                slider_[i]->setEnabled(isEnabled());
                slider_[i]->setVisible(!slider_[i]->isVisible());
            }
            for (QLabel* l : sliderLabel_)
                l->setVisible(!l->isVisible());
            return true;
        }
        if (o == anz.diagnose[1]) {
            // A double-click on the second display runs the connection's status query, deferred,
            // and the event is consumed.
            zurueckgestellt([this] { verbindung_->statusAbfrage(); });
            return true;
        }
    }
    return MessFenster::eventFilter(o, e);
}

void FormPosition::montageUndFilterZeigen()
{
    QLabel* montage = verbindung_->anzeigen().montage;
    // The mounting icon comes from the mounting setting, scaled to the label height minus 4 px but
    // never below 8 px.
    montage->setPixmap(iconPixmap(MontageIcon(einstellungGanz(E::O::Montage)), qMax(8, montage->height() - 4)));
    verbindung_->anzeigen().kamera->setText(DicLabelWert(3003, FilterText(kopf().KameraPort_O.Filter.text())));
}

void FormPosition::einstellungenNachDialog()
{
    // The dialog may have cleared the series (which switches the statistics
    // keys off), changed filter and mounting, and the automatic measuring.
    setStatistikModus();
    montageUndFilterZeigen();
    // The points per start are re-armed from whatever countdown the dialog left in the header.
    mpsProStart_ = kopf().MessAblauf_O.Countdown;
    diagrammNeuZeichnen();
    aktualisieren(0);
}

} // namespace lunqar::ui
