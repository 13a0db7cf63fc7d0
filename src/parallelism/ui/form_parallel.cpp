// The parallelism and squareness window: widgets, captions, the set-up on
// the first show, going online, the 31 ms poll and the two-step close.
#include "parallelism/ui/form_parallel.h"

#include "core/dokument_pfad.h"
#include "core/app_state.h"
#include "core/einstellungen.h"
#include "core/bereich.h"
#include "core/dateiauswahl.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/offene_fenster.h"
#include "core/profile.h"
#include "core/utilities.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "core/ui/werkzeugleiste.h"
#include "instruments/kanaele.h"
#include "parallelism/ui/parallel_anzeige.h"
#include "parallelism/ui/parallel_diagramm.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_diagramm.h"
#include "parallelism/p_dokument.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/parallel_befehle.h"
#include "parallelism/ui/parallel_linien.h"
#include "parallelism/ui/parallel_positionen.h"
#include "parallelism/ui/parallel_tasten.h"
#include "parallelism/ui/parallel_zyklus.h"
#include "parallelism/p_toleranzen.h"
#include "straightness/g_messzyklus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>
#include <utility>

namespace lunqar::ui {

namespace {

// Design size of the client area. It uses the same units as the platz() rectangles below, and the
// initial window size is derived from it through PixelX/PixelY.
constexpr double KlientBreite = 12810.0;
constexpr double KlientHoehe = 9500.0;

// One row of the main toolbar. style: 0 plain, 1 check, 2 group, 3 separator.
struct KnopfZeile {
    PTaste taste;        // Anzahl for a separator
    // Object name of the action, its key in knoepfe_ and the name that pTasteNamens matches.
    const char* key;
    int stil;
    // Icon name, resolved through icon() each time setCaptions runs.
    const char* bild;
    int tip;             // dictionary number, 0 none
    const char* wert;    // what fills the text's placeholder, "" none
    // The action, or separator, starts hidden.
    bool versteckt;
    bool gesperrt;       // stays disabled in this version of the window
};

// Settings and print belong to their own dialogs, the measuring keys to the
// measuring cycle; they are shown and disabled until those are attached.
const KnopfZeile Knoepfe[] = {
    {PTaste::Neu, "NEU", 0, "ICON1", DicNr(2000), "", false, false},
    {PTaste::Einrichten, "EINRICHTEN", 0, "ICON46", DicNr(2037), "", false, true},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::Speichern, "SPEICHERN", 0, "ICON2", DicNr(2001), "", false, false},
    {PTaste::Laden, "LADEN", 0, "ICON3", DicNr(2002), "", false, false},
    {PTaste::Drucken, "DRUCKEN", 0, "ICON4", DicNr(2003), "", false, false},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::Iso, "ISO", 2, "ICON15", DicNr(2004), "", false, true},
    {PTaste::Roh, "ROH", 2, "ICON16", DicNr(2005), "", false, true},
    {PTaste::Ref, "REF", 2, "ICON17", DicNr(2006), "", false, true},
    {PTaste::Ref1, "REF1", 2, "ICON18", DicNr(8358), "1", true, true},
    {PTaste::Ref2, "REF2", 2, "ICON19", DicNr(8358), "2", true, true},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::Statistik, "STATISTIK", 1, "ICON23", DicNr(2009), "", false, true},
    {PTaste::StatX, "x", 1, "ICON24", DicNr(2010), "", true, true},
    {PTaste::StatS, "s", 1, "ICON25", DicNr(2011), "", true, true},
    {PTaste::StatR, "R", 1, "ICON26", DicNr(2012), "", true, true},
    {PTaste::StatT, "t", 1, "ICON27", DicNr(2013), "", true, true},
    {PTaste::StatW, "w", 1, "ICON60", DicNr(2014), "", true, true},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::XNZoom, "XNZOOM", 0, "ICON21", DicNr(1016), "", false, true},
    {PTaste::YNZoom, "YNZOOM", 0, "ICON22", DicNr(1015), "", false, true},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::XYAmpl, "XYAMPL", 1, "ICON6", DicNr(8017), "", false, true},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::ZMMod, "ZMMOD", 1, "ICON8", DicNr(2017), "", false, false},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::ZL, "ZL", 0, "ICON10", DicNr(2019), "", false, false},
    {PTaste::ZR, "ZR", 0, "ICON9", DicNr(2020), "", false, false},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::AutoMessrichtung, "AUTO_MESSRICHTUNG", 0, "ICON91", DicNr(2047), "", true, true},
    {PTaste::XYMP1, "XYMP1", 0, "ICON81", DicNr(2021), "", false, true},
    {PTaste::XYMPN, "XYMPN", 0, "ICON82", DicNr(2022), "", false, true},
    {PTaste::XYMPNN, "XYMPNN", 0, "ICON83", DicNr(2027), "", false, true},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::XYMPKMP, "XYMPKMP", 0, "ICON68", DicNr(2100), "", false, true},
    {PTaste::Anzahl, "", 3, "", 0, "", false, false},
    {PTaste::MLL, "MLL", 0, "ICON64", DicNr(2015), "", false, false},
    {PTaste::MLR, "MLR", 0, "ICON65", DicNr(2016), "", false, false},
    {PTaste::Bezug, "BEZUG", 1, "ICON66", DicNr(2026), "", false, false},
    {PTaste::Anzahl, "", 3, "", 0, "", true, true},
    {PTaste::Hilfe, "HILFE", 0, "ICON67", DicNr(2046), "", true, true},
};

// One menu item: its command, name, parent ("" top level), dictionary number,
// shortcut, checkable, disabled.
struct MenueZeile {
    PMenue menue;        // Anzahl for a separator
    const char* name;
    // Looked up among top-level rows already built in baueMenues, so a parent row must come before
    // its children.
    const char* eltern;
    int text;
    // Shortcut text for QKeySequence; an empty string means no shortcut.
    const char* taste;
    bool haken;
    bool gesperrt;
};

// Row order is menu order. A row with an empty parent opens a menu on the bar, later rows fill the
// parent they name, and "-" rows become separators.
const MenueZeile Menues[] = {
    {PMenue::Datei, "M_Datei", "", DicNr(1000), "", false, false},
    {PMenue::Neu, "M_Neu", "M_Datei", DicNr(1001), "", false, false},
    {PMenue::Oeffnen, "M_Oeffnen", "M_Datei", DicNr(1002), "", false, false},
    {PMenue::Speichern, "M_Speichern", "M_Datei", DicNr(1003), "F3", false, false},
    {PMenue::SpeichernUnter, "M_SpeichernUnter", "M_Datei", DicNr(1004), "", false, false},
    {PMenue::Anzahl, "-", "M_Datei", 0, "", false, false},
    {PMenue::ProtokollDrucken, "M_ProtokollDrucken", "M_Datei", DicNr(1005), "", false, false},
    {PMenue::Anzahl, "-", "M_Datei", 0, "", false, false},
    {PMenue::Import, "M_Import", "M_Datei", DicNr(8356), "", false, true},
    {PMenue::Anzahl, "-", "M_Datei", 0, "", false, false},
    {PMenue::Beenden, "M_Beenden", "M_Datei", DicNr(1006), "", false, false},
    {PMenue::Extras, "M_Extras", "", DicNr(1007), "", false, false},
    {PMenue::EinrichtInfo, "M_EinrichtInfo", "M_Extras", DicNr(1024), "", false, true},
    {PMenue::Anzahl, "-", "M_Extras", 0, "", false, false},
    {PMenue::LoescheML, "M_LöscheML", "M_Extras", DicNr(1033), "", false, true},
    {PMenue::AutoML, "m_AutoML", "M_Extras", DicNr(1034), "", false, true},
    {PMenue::Anzahl, "-", "M_Extras", 0, "", false, false},
    {PMenue::ZQKSimulation, "M_ZQKSimulation", "M_Extras", DicNr(1011), "", true, false},
    {PMenue::ZQKOnline, "M_ZQKOnline", "M_Extras", DicNr(1012), "", true, false},
    {PMenue::Panel, "M_Panel", "", DicNr(1013), "", false, false},
    {PMenue::SingleMeas, "M_SingleMeas", "M_Panel", DicNr(2021), "Ctrl+M", false, true},
    {PMenue::PJustage, "M_PJustage", "M_Panel", DicNr(2022), "Ctrl+J", false, true},
    {PMenue::QJustage, "M_QJustage", "M_Panel", DicNr(2027), "Ctrl+Q", false, true},
    {PMenue::Anzahl, "-", "M_Panel", 0, "", false, false},
    {PMenue::Gitter, "M_Gitter", "M_Panel", DicNr(1014), "", true, true},
    {PMenue::Anzahl, "-", "M_Panel", 0, "", false, false},
    {PMenue::XNumZoom, "M_xNumZoom", "M_Panel", DicNr(1016), "", true, true},
    {PMenue::YNumZoom, "M_yNumZoom", "M_Panel", DicNr(1015), "", true, true},
};

} // namespace

// Linear search of Knoepfe. Separators are skipped, and they are the only rows with
// PTaste::Anzahl, so Anzahl or an unlisted key yields an empty string.
QString pTastenName(PTaste t)
{
    for (const KnopfZeile& z : Knoepfe)
        if (z.taste == t && z.stil != 3)
            return QString::fromLatin1(z.key);
    return {};
}

// Separator rows carry PMenue::Anzahl; asking for Anzahl returns an empty string rather than "-".
QString pMenueName(PMenue m)
{
    for (const MenueZeile& z : Menues)
        if (z.menue == m && m != PMenue::Anzahl)
            return QString::fromUtf8(z.name);
    return {};
}

// Reverse of pTastenName. The comparison is case-sensitive, so "x" finds StatX but "X" finds
// nothing, and an empty name never matches because separators are skipped.
std::optional<PTaste> pTasteNamens(const QString& name)
{
    for (const KnopfZeile& z : Knoepfe)
        if (z.stil != 3 && name == QLatin1String(z.key))
            return z.taste;
    return std::nullopt;
}

// Names are decoded as UTF-8 because M_LöscheML holds a non-ASCII letter.
std::optional<PMenue> pMenueNamens(const QString& name)
{
    for (const MenueZeile& z : Menues)
        if (z.menue != PMenue::Anzahl && name == QString::fromUtf8(z.name))
            return z.menue;
    return std::nullopt;
}

// A parallelism window is looked for first. A squareness window is returned only when no
// parallelism window is open, so with both open the parallelism one is returned.
FormParallel* FormParallel::offen()
{
    if (auto* f = MessFenster::offen<FormParallel>(MessArt::Parallelitaet))
        return f;
    return MessFenster::offen<FormParallel>(MessArt::Rechtwinkligkeit);
}

// The build order follows the dependencies. The diagram panel exists before baueDiagramme, and the
// status strip's labels before baueVerbindung and baueLinienUndPositionen use them. The file
// commands come after the connection. zyklus_ comes after everything it reaches, and
// symboleEinpassen comes after zyklus_ because it reads the cycle's progress bar.
FormParallel::FormParallel(int art, QWidget* parent)
    : MessFenster(art, parent), art_(art)
{
    setObjectName(QStringLiteral("FormParallel"));
    // The window deletes itself when closed, which runs the destructor that clears the working
    // line store.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(SkalierteSchrift(9));
    hintergrund(this, 0xC0C0C0);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    lay->setMenuBar(menuBar_);
    auto* client = new TwipsKlient(KlientBreite, KlientHoehe, this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(640, 480);
    // Initial size: the design size in pixels, plus the menu bar, which sits outside the client.
    resize(PixelX(KlientBreite), PixelY(KlientHoehe) + menuBar_->sizeHint().height());
    lay->addWidget(client);

    baueMenues();
    tbr_ = new QToolBar(client);
    tbr_->setObjectName(QStringLiteral("tbrParallel"));
    // Icons are 330 units high, inside the 450-unit toolbar strip.
    tbr_->setIconSize(QSize(PixelY(330), PixelY(330)));
    platz(tbr_, 0, 0, 12810, 450);
    baueWerkzeugleiste();
    auto* pnl = new QFrame(client);
    pnl->setObjectName(QStringLiteral("PnlXY"));
    pnl->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The diagram panel starts at 410, overlapping the lower 40 units of the 450-high toolbar.
    platz(pnl, 0, 410, 12740, 8000);
    // Stored before baueDiagramme, which draws on it, and before baueStatusleiste, which takes the
    // panel's parent as the client for the status strip.
    pnlXY_ = pnl;
    baueDiagramme();
    baueStatusleiste();
    baueVerbindung();
    // The file commands reach back into this window through these hooks: a new document, taking
    // over a loaded file, redraws and the window title.
    DokumentAnschluss da;
    da.neuesDokument = [this] { neuesDokument(); };
    da.dateiUebernehmen = [this] { dateiUebernehmen(); };
    da.aktualisieren = [this](int f) { aktualisieren(f); };
    da.titelSetzen = [this](const QString& t) { setWindowTitle(t); };
    da.eltern = this;
    datei_ = std::make_unique<PDateiBefehle>(art_, std::move(da));
    baueLinienUndPositionen();
    setCaptions();
    // zyklus_ is null until here. Hooks that may run earlier, such as the connection's second
    // diagnosis line, misst and adaptivAngefragt, test it first.
    zyklus_ = new PZyklus(*this);
    // Every key stays reachable in front of the adaptive point's progress
    // bar, also with the reference points, the statistics switches and the
    // direction key shown.
    QList<QAction*> spaeter;
    for (const char* k : {"REF1", "REF2", "x", "s", "R", "t", "w", "AUTO_MESSRICHTUNG"})
        spaeter << knopf(QString::fromLatin1(k));
    symboleEinpassen(
        tbr_, PixelY(330),
        [this] {
            // Usable icon width: the progress bar's left edge relative to the toolbar's, scaled
            // from design units to the toolbar's pixel width, minus 4. For example, a bar at 9000
            // on a toolbar from 0, 12810 wide and drawn 1281 px wide, gives 900 - 4 = 896.
            const QRectF leiste = designPlatz(tbr_);
            const QRectF balken = designPlatz(zyklus_->adaptProgress());
            return qFloor((balken.left() - leiste.left()) * tbr_->width() / leiste.width()) - 4;
        },
        spaeter);
    // The settings of the kind, once the settings layer has attached them.
    for (QAction* a : {menue(QStringLiteral("M_EinrichtInfo")), knopf(QStringLiteral("EINRICHTEN"))})
        if (a)
            a->setEnabled(bool(einstellungsDialog(art_)));

    // Polling runs every 31 ms, the adjustment and adaptive ticks every 15 ms, and the held-key
    // timer fires after 1400 ms.
    timer(Uhr::Polling)->setInterval(31);
    timer(Uhr::Justage)->setInterval(15);
    timer(Uhr::Adapt)->setInterval(15);
    timer(Uhr::TasteGehalten)->setInterval(1400);
    tastenstatus_ = Anfrage::Keine;
}

FormParallel::~FormParallel()
{
    // The cycle's filter on the diagrams asks this window which widget an
    // event is for; the children that go after this body still send the
    // diagrams events (the multi-point frame's keys a Leave).
    for (QWidget* d : {diagX_, diagY_})
        d->removeEventFilter(zyklus_);
    // Whatever way the window goes, the working line store goes with it.
    ParArbeit a = parArbeit();
    // Every copy of parArbeit() in this window gets aktMessArt set before it is passed to a p_
    // function.
    a.aktMessArt = art_;
    p_SpeicherLoeschen(a);
}

// Builds the menu bar from Menues in one pass. Top-level menus go into a local table by name, and
// child rows find their parent there. Every menu and item, but no separator, is entered into
// menues_ under its object name.
void FormParallel::baueMenues()
{
    QHash<QString, QMenu*> menus;
    for (const MenueZeile& z : Menues) {
        const QString name = QString::fromUtf8(z.name);
        const QString eltern = QString::fromUtf8(z.eltern);
        if (eltern.isEmpty()) {
            // The text is the object name for now; setCaptions replaces it with the dictionary
            // text.
            QMenu* m = menuBar_->addMenu(name);
            m->setObjectName(name);
            menus.insert(name, m);
            menues_.insert(name, m->menuAction());
            continue;
        }
        QMenu* m = menus.value(eltern);
        if (name == QLatin1String("-")) {
            m->addSeparator();
            continue;
        }
        QAction* a = m->addAction(name);
        a->setObjectName(name);
        a->setCheckable(z.haken);
        a->setEnabled(!z.gesperrt);
        // z.taste is never null in the table; an empty string means no shortcut.
        if (*z.taste)
            kurzbefehl(a, QKeySequence(QString::fromLatin1(z.taste)));
        // The command is captured by value, so each item calls menueKlick with its own PMenue.
        connect(a, &QAction::triggered, this, [this, m = z.menue] { menueKlick(m); });
        menues_.insert(name, a);
    }
}

// Style 0 makes a plain action, 1 a checkable one, and 2 a checkable one inside a single exclusive
// QActionGroup, so only one of ISO/ROH/REF/REF1/REF2 is checked at a time. Style 3 adds a
// separator that honours versteckt.
void FormParallel::baueWerkzeugleiste()
{
    auto* gruppe = new QActionGroup(this);
    for (const KnopfZeile& z : Knoepfe) {
        if (z.stil == 3) {
            QAction* s = tbr_->addSeparator();
            s->setVisible(!z.versteckt);
            continue;
        }
        const QString key = QString::fromLatin1(z.key);
        // The text is the key; icon and tooltip are set in setCaptions.
        QAction* a = tbr_->addAction(key);
        a->setObjectName(key);
        a->setCheckable(z.stil != 0);
        if (z.stil == 2)
            gruppe->addAction(a);
        a->setVisible(!z.versteckt);
        a->setEnabled(!z.gesperrt);
        connect(a, &QAction::triggered, this, [this, t = z.taste] { knopfKlick(t); });
        knoepfe_.insert(key, a);
    }
}

void FormParallel::baueDiagramme()
{
    // The display gets the drawing panel, the kind and hooks back into the window to look up keys
    // and menu items and to request redraws.
    ParallelAnzeige::Anschluss an;
    an.fenster = this;
    an.flaeche = pnlXY_;
    an.art = art_;
    an.knopf = [this](const QString& key) { return knopf(key); };
    an.menue = [this](const QString& name) { return menue(name); };
    an.aktualisieren = [this](int flag) { aktualisieren(flag); };
    anzeige_ = new ParallelAnzeige(std::move(an));
    // true selects the X diagram, as xAusPixel relies on when it compares a widget with diagX_.
    diagX_ = anzeige_->diagramm(true);
    diagY_ = anzeige_->diagramm(false);
    // The squareness marks at the left edge of the angle panels (10) and (12).
    for (int i = 0; i < 4; ++i) {
        QLabel* tafel = anzeige_->panel(i < 2, i % 2 == 0 ? PPanel::ParallelLabel : PPanel::ParallelLabel2);
        auto* m = panel(tafel, QStringLiteral("pnlLogoTolR(%1)").arg(i), 0, 0, 255, 195, QStringLiteral("\u22A5"));
        m->setAutoFillBackground(true);
        hintergrund(m, 0x80FFFF);
        // Hidden here; setCaptions shows them only for a squareness measurement.
        m->hide();
        logoTolR_[size_t(i)] = m;
    }
}

// The status strip is a frame on the client below the diagram panel. It is created on the client,
// not on the panel, so it lies beside the panel rather than inside it.
void FormParallel::baueStatusleiste()
{
    QWidget* client = pnlXY_->parentWidget();
    auto* form = new QFrame(client);
    form->setObjectName(QStringLiteral("PanelForm"));
    form->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Starts at 8400, just above the diagram panel's lower edge at 410 + 8000 = 8410.
    platz(form, 0, 8400, 12740, 740);
    lblLedKomm_ = new QLabel(form);
    lblLedKomm_->setObjectName(QStringLiteral("lblLedKomm"));
    lblLedKomm_->setToolTip(DicText(8200));
    lblLedKomm_->setAutoFillBackground(true);
    hintergrund(lblLedKomm_, 0xC0C0C0);
    platz(lblLedKomm_, 120, 180, 250, 380);
    imgInfo_ = new QLabel(form);
    imgInfo_->setObjectName(QStringLiteral("imgInfo"));
    imgInfo_->setToolTip(DicText(8201));
    imgInfo_->setFrameStyle(QFrame::Box);
    imgInfo_->hide();
    platz(imgInfo_, 560, 180, 400, 400);
    imgMontage_ = new QLabel(form);
    imgMontage_->setObjectName(QStringLiteral("ImgMontage"));
    platz(imgMontage_, 1120, 180, 255, 380);
    lblKamera_ = panel(form, QStringLiteral("lblKamera"), 1520, 180, 2800, 380, DicText(3003));
    // The receiver's measuring time ("Receiver: very short (0.5 s)") needs
    // more room than the intensity line, which gives it.
    lblStatus_ = panel(form, QStringLiteral("lblStatus"), 4335, 180, 2385, 380, DicText(8202));
    lblStatus_->setAutoFillBackground(true);
    hintergrund(lblStatus_, 0xFF0000);
    lblDistanzLbl_ = panel(form, QStringLiteral("lblDistanzLbl"), 6850, 180, 1520, 380, DicText(3000));
    txtDistanz_ = new QLineEdit(form);
    txtDistanz_->setObjectName(QStringLiteral("txtDistanz"));
    txtDistanz_->setAlignment(Qt::AlignCenter);
    // Starts disabled; the box is handed to PPositionen in baueLinienUndPositionen.
    txtDistanz_->setEnabled(false);
    // Disabled it still shows the MP's position: black, not the pale grey of
    // a disabled box, on its grey ground.
    vordergrund(txtDistanz_, 0x000000);
    platz(txtDistanz_, 8370, 180, 1200, 380);
    lblDistanzMax_ = panel(form, QStringLiteral("lblDistanzMax"), 9600, 180, 1380, 380);
    pnlMLMP_ = panel(form, QStringLiteral("pnlMLMP"), 11000, 20, 1700, 380);
    textML_ = new QLineEdit(form);
    textML_->setObjectName(QStringLiteral("TextML"));
    textML_->setAlignment(Qt::AlignCenter);
    textML_->setMaxLength(40);
    textML_->setText(DicText(3086));
    platz(textML_, 11000, 400, 1700, 288);
    schriftSetzen(textML_, 7.5);
    for (QLabel* l : {lblKamera_, lblStatus_, lblDistanzLbl_, lblDistanzMax_, pnlMLMP_})
        schriftSetzen(l, 10.5);
    // A user's edit of the line name is a change of the measurement.
    p_LinienNameFeldAnschliessen(textML_);
    // Two diagnosis lines along the bottom of the client at 9240: the first 8200 wide from 40, the
    // second 4500 wide from 8200, so together they cover 40 to 12700. They start hidden and are
    // given to the connection as its diagnosis labels.
    for (int i = 0; i < 2; ++i) {
        auto* l = panel(client, QStringLiteral("lblMSCommInput(%1)").arg(i), i == 0 ? 40 : 8200, 9240,
                        i == 0 ? 8200 : 4500, 260);
        l->hide();
        lblMSCommInput_[size_t(i)] = l;
    }
}

void FormParallel::baueVerbindung()
{
    // Hands the status widgets and callbacks to InstrumentVerbindung. The lambdas read rec() when
    // they are called, so a newly loaded file's camera port and filter are used without rebuilding
    // the connection.
    InstrumentVerbindung::Anzeigen anz;
    anz.led = lblLedKomm_;
    anz.info = imgInfo_;
    anz.kamera = lblKamera_;
    anz.status = lblStatus_;
    anz.diagnose = lblMSCommInput_;
    InstrumentVerbindung::Anschluss an;
    an.geraete = [] { return InstrumentVerbindung::geraete(rec().ParKopf.KameraPort); };
    an.filter = [] { return rec().ParKopf.KameraPort.Filter.voll(); };
    an.messungBeenden = [this] { messungBeenden(); };
    an.zweiteZeile = [this] { return zyklus_ ? zyklus_->diagnoseZeile2() : QString(); };
    // This window has nothing to switch off here.
    an.distoAus = [] {};
    // Same dictionary choice as the Messart text set in einstellungenUebernehmen.
    an.titelNr = art_ == MessArt::Rechtwinkligkeit ? DicNr(5503) : DicNr(5501);
    verbindung_ = new InstrumentVerbindung(*this, anz, std::move(an));
    connect(verbindung_, &InstrumentVerbindung::tasteLeitung, this, [this] { zyklus_->tasteLeitung(); });
    // The Simulation and Online items are checked from the connection's reported mode, always as
    // an opposite pair.
    connect(verbindung_, &InstrumentVerbindung::modusGeaendert, this, [this](bool online) {
        menue(QStringLiteral("M_ZQKSimulation"))->setChecked(!online);
        menue(QStringLiteral("M_ZQKOnline"))->setChecked(online);
    });
}

// Sets every dictionary text in the current language. It is run at construction and again when the
// language changes.
void FormParallel::setCaptions()
{
    // A change of language keeps the file the title names.
    setWindowTitle(PDateiBefehle::titelUmbenannt(windowTitle(), ArtTooltip(art_)));
    for (const MenueZeile& z : Menues) {
        // Separator rows have text 0 and are skipped.
        if (!z.text)
            continue;
        if (QAction* a = menues_.value(QString::fromUtf8(z.name)))
            MenueText(a, z.text);
    }
    anzeige_->setCaptions();
    imgMontage_->setToolTip(DicText(3041));
    lblKamera_->setToolTip(DicText(3084));
    lblDistanzLbl_->setText(DicText(3000));
    lblDistanzLbl_->setToolTip(DicText(3085));
    for (QLabel* m : logoTolR_)
        m->setVisible(art_ == MessArt::Rechtwinkligkeit);
    for (const KnopfZeile& z : Knoepfe) {
        if (z.stil == 3)
            continue;
        QAction* a = knoepfe_.value(QString::fromLatin1(z.key));
        a->setIcon(icon(QString::fromLatin1(z.bild)));
        // REF1 and REF2 share one dictionary text and fill its placeholder with "1" or "2"; other
        // keys use their text as it stands.
        a->setToolTip(*z.wert ? DicFormat(z.tip, {QString::fromUtf8(z.wert)}) : DicText(z.tip));
    }
    // With AutoAdapt at -1, XYMP1 shows ICON84; otherwise it shows ICON81.
    knopf(QStringLiteral("XYMP1"))->setIcon(
        icon(rec().ParKopf.AdaptParameter.AutoAdapt == -1 ? QStringLiteral("ICON84") : QStringLiteral("ICON81")));
}

// Set-up on the first show. DateiStatus 0 means the record holds no file, so a new document is
// made; otherwise the record's file is taken over. It ends by restoring one override-cursor level.
void FormParallel::ersteEinrichtung()
{
    meldungen().beep();
    if (rec().ParKopf.DateiStand.DateiStatus == 0)
        neuesDokument();
    else
        dateiUebernehmen();
    QApplication::restoreOverrideCursor();
}

// Drag state is reset first. p_NeuesDokument fills the record, the document path becomes the
// measurement folder plus the kind's file mask, and the settings are applied as for a loaded file.
void FormParallel::neuesDokument()
{
    rec().ZMaus_P = {};   // no drag outlives the measurement it began on
    ParArbeit a = parArbeit();
    a.aktMessArt = art_;
    p_NeuesDokument(a);
    // The folder of a new measurement whole in the title: the header holds
    // 75 characters of it.
    p_DokumentPfadSetzen(MessDateiOrdner(einstellungText(E::PfadMessFile)) + ArtMaske(art_));
    einstellungenUebernehmen();
}

// The same path as neuesDokument, but the record's file data are kept and passed to
// p_DateiUebernehmen.
void FormParallel::dateiUebernehmen()
{
    rec().ZMaus_P = {};
    ParArbeit a = parArbeit();
    a.aktMessArt = art_;
    p_DateiUebernehmen(a);
    einstellungenUebernehmen();
}

// Brings every control into line with the record. anzeigeBereit_ stays false until the work is
// done, so the redraws requested along the way return at once and a single aktualisieren(0) draws
// the result. After that the cycle is told it is set up, the camera is closed, the window goes
// online, and eingerichtetSignal is emitted last.
void FormParallel::einstellungenUebernehmen()
{
    anzeigeBereit_ = false;
    ParArbeit a = parArbeit();
    a.aktMessArt = art_;
    MessKopf_P& k = rec().ParKopf;
    // A loaded file keeps its angle data when they are sound.
    p_GeraeteUebernehmen(a, k.DateiStand.DateiStatus != 0);
    k.MessTexte.Messart = MessartFeld(art_ == MessArt::Rechtwinkligkeit ? DicNr(5503) : DicNr(5501));
    // A Gitter value of -1 checks the grid item; any other value unchecks it.
    menue(QStringLiteral("M_Gitter"))->setChecked(k.AnzeigeSchalter_P.Gitter == -1);
    textML_->setText(k.LinienKopf_P.LinienName.text());
    anzeige_->einrichten();
    zyklus_->richtungsTasteSetzen();
    knopf(QStringLiteral("XYMP1"))->setIcon(
        icon(k.AdaptParameter.AutoAdapt == -1 ? QStringLiteral("ICON85") : QStringLiteral("ICON81")));
    setWindowTitle(PDateiBefehle::titel(art_, p_DokumentPfad()));
    // The current line stored and read back: every control that depends on
    // the line follows it, then the evaluation mode it was saved with.
    linien_->updateML(0);
    // The current line's code, as the line gives it to the header.
    MesscodeUebernehmen(k.KameraPort.Filter, E::P::Filter, art_);
    // A file without a code for the other kind of line measures those lines
    // with the same code: a line switch takes the code of its kind.
    for (FestText<1>* f : {&k.KameraPort.Filter1, &k.KameraPort.FilterN})
        if (!IstMesscode(*f))
            *f = k.KameraPort.Filter;
    montageAnzeigen();
    // GerOderPar 0 passes 0; any other value passes -1.
    linien_->setGerOrPar(k.AnzeigeSchalter_P.GerOderPar == 0 ? 0 : -1);
    // The zoom is reset before the single redraw below.
    p_ResetZoom(a);
    anzeigeBereit_ = true;
    aktualisieren(0);
    zyklus_->eingerichtet();
    verbindung_->kameraSchliessen();
    onlineGehen();
    emit eingerichtetSignal();
}

// Shows the mounting picture from KameraPort.Montage and the camera label with the filter's text.
// It runs after set-up and the settings dialog, and PLinien calls it through its hook.
void FormParallel::montageAnzeigen()
{
    const MessKopf_P& k = rec().ParKopf;
    imgMontage_->setPixmap(iconPixmap(MontageIcon(k.KameraPort.Montage), PixelY(330)));
    lblKamera_->setText(DicLabelWert(3003, FilterText(k.KameraPort.Filter.text())));
}

void FormParallel::baueLinienUndPositionen()
{
    // PLinien and PPositionen get hooks instead of the window itself. The lambdas capture this and
    // dereference anzeige_, verbindung_ and the labels only when called, and all of these exist by
    // now.
    PLinienAnschluss l;
    l.knopf = [this](const QString& key) { return knopf(key); };
    l.klick = [this](const QString& key) { tasteKlicken(key); };
    l.menue = [this](const QString& name) { return menue(name); };
    l.toleranzPanels = [this](bool t, int modus) { anzeige_->toleranzPanels(t, modus); };
    l.online = [this] { return verbindung_->istOnline(); };
    l.montageAnzeigen = [this] { montageAnzeigen(); };
    l.setAktuellerMP = [this](int schritt) { setAktuellerMP(schritt); };
    l.toleranzPanels = [this](bool t, int modus) { anzeige_->toleranzPanels(t, modus); };
    linien_ = std::make_unique<PLinien>(std::move(l));

    PPositionenAnschluss p;
    p.diagX = diagX_;
    p.diagY = diagY_;
    p.txtDistanz = txtDistanz_;
    p.lblDistanzMax = lblDistanzMax_;
    // The status strip, reached as the camera label's parent.
    p.panelForm = lblKamera_->parentWidget();
    p.diagnose = lblMSCommInput_;
    // Positions may be edited only while ZMMOD is checked.
    p.editieren = [this] { return knopf(QStringLiteral("ZMMOD"))->isChecked(); };
    p.setAktuellerMP = [this](int schritt) { setAktuellerMP(schritt); };
    p.aktualisieren = [this](int f) { aktualisieren(f); };
    // The pointer reads the scale the diagram was drawn with.
    p.xAusPixel = [this](QWidget* d, double pixel) {
        const DiagrammAbbildung& abb = anzeige_->diagramm(d == diagX_)->maler().abbildung();
        return abb.breite > 1 ? abb.xAusPixel(pixel) : PPositionen::xMm(pixel, d->width());
    };
    positionen_ = new PPositionen(std::move(p), this);
}

// Moves AktMP by schritt and clamps it to 1..AnzMPs. The upper bound is at least 1, so a line
// without MPs still gives MP 1. For example, MP 5 of 5 with +1 stays 5, and MP 1 with -1 stays 1.
void FormParallel::setAktuellerMP(int schritt)
{
    MessKopf_P& k = rec().ParKopf;
    k.MPBlock.AktMP = Integer(std::clamp(k.MPBlock.AktMP + schritt, 1, std::max(1, int(k.MPBlock.AnzMPs))));
    textML_->setText(k.LinienKopf_P.LinienName.text());
    // The move counts as a change of the measurement.
    aktualisieren(-1);
}

// Flag -1 marks the document changed (Geaendert = -1) and then redraws; 0 only redraws. While
// anzeigeBereit_ is false nothing happens at all, not even the change mark.
void FormParallel::aktualisieren(int flag)
{
    if (!anzeigeBereit_)
        return;
    if (flag == -1)
        rec().ParKopf.DateiStand.Geaendert = -1;
    mlmpZeigen();
    anzeige_->zeichnen();
}

void FormParallel::mlmpZeigen()
{
    const MessKopf_P& k = rec().ParKopf;
    pnlMLMP_->setText(IndexBuchstabe(k.LinienKopf_P.LinienNr) + QStringLiteral(" / ") + QString::number(k.MPBlock.AktMP)
                      + QLatin1Char(' '));
    if (!txtDistanz_->hasFocus())   // never under the user's typing
        positionen_->anzeigen();
}

void FormParallel::onlineGehen()
{
    // t keeps the transaction open for the whole function; untaetig reports busy during that time.
    const auto t = transaktion();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Polling starts only when the connection came online. The held-key timer starts only when the
    // key line is already held, and the pending request is cleared first.
    if (verbindung_->onlineGehen()) {
        if (verbindung_->tasteLeitungGehalten()) {
            tastenstatus_ = Anfrage::Keine;
            timer(Uhr::TasteGehalten)->start();
        }
        timer(Uhr::Polling)->start();
    }
    QApplication::restoreOverrideCursor();
    // The redraw follows whether or not going online succeeded.
    aktualisieren(0);
}

void FormParallel::simulationGehen()
{
    // The ZQKSimulation menu item stops polling before it calls this.
    verbindung_->simulationGehen();
}

quint32 FormParallel::ledFarbe() const
{
    return instrumente().LedFarbe;
}

// The timer slots forward to the cycle; their intervals are set in the constructor.
void FormParallel::pollingTick()
{
    zyklus_->pollingTick();
}

void FormParallel::justageTick()
{
    zyklus_->justageTick();
}

void FormParallel::adaptTick()
{
    zyklus_->adaptTick();
}

// Releasing the key clears the request and stops the held-key timer before its 1400 ms run out.
void FormParallel::tasteLoslassen()
{
    tastenstatus_ = Anfrage::Keine;
    timer(Uhr::TasteGehalten)->stop();
}

void FormParallel::messungBeenden()
{
    zyklus_->messungBeenden();
}

bool FormParallel::misst() const
{
    // False until zyklus_ exists.
    return zyklus_ && zyklus_->misst();
}

bool FormParallel::adaptivAngefragt() const
{
    return zyklus_ && zyklus_->adaptivAngefragt();
}

bool FormParallel::untaetig() const
{
    // Idle requires both an idle cycle and no running transaction, such as the one onlineGehen
    // holds.
    return zyklus_->untaetig() && !transaktionLaeuft();
}

void FormParallel::instrumenteFreigeben()
{
    // All five timers stop before the ports close, so no tick reaches a closed instrument;
    // instrumenteWiederOnline reopens them through onlineGehen.
    for (Uhr u : {Uhr::Polling, Uhr::Justage, Uhr::Adapt, Uhr::TasteGehalten, Uhr::InfoWechsel})
        timer(u)->stop();
    verbindung_->alleSchliessen();
}

void FormParallel::instrumenteWiederOnline()
{
    onlineGehen();
}

bool FormParallel::schliessenBestaetigt()
{
    // The file commands decide; false keeps the window open.
    return datei_->weiterNachFrage();
}

void FormParallel::nachSchliessAnfrage()
{
    aktualisieren(0);
}

// PLinien presses keys by name through this. It returns false only for a name with no toolbar key.
bool FormParallel::tasteKlicken(const QString& key)
{
    const std::optional<PTaste> t = pTasteNamens(key);
    if (!t) {
        // A name the toolbar does not have: a mistake in the code that
        // asked, never a command that does nothing.
        qCritical("FormParallel: no toolbar key named %s", qPrintable(key));
        return false;
    }
    knopfKlick(*t);
    return true;
}

void FormParallel::knopfKlick(PTaste t)
{
    // Every key has its case and there is no default: a key added to the
    // toolbar without a handler does not compile.
    switch (t) {
    case PTaste::XYMP1:
        zyklus_->messTaste(Anfrage::Einzel);
        break;
    case PTaste::XYMPN:
        zyklus_->messTaste(Anfrage::Praezision);
        break;
    case PTaste::XYMPNN:
        zyklus_->messTaste(Anfrage::Schnell);
        break;
    case PTaste::XYMPKMP:
        zyklus_->mehrpunktTaste();
        break;
    case PTaste::AutoMessrichtung:
        zyklus_->richtungsTasteGedrueckt();
        break;
    // New and open reconfigure the ports at the end of their set-up: after a
    // transaction in progress.
    case PTaste::Neu:
        zurueckgestellt([this] { datei_->neu(); });
        break;
    case PTaste::Laden:
        zurueckgestellt([this] { datei_->oeffnen(); });
        break;
    case PTaste::Speichern:
        datei_->speichern();
        break;
    case PTaste::Drucken:
        // With no print dialog for the kind, nothing is printed, but the redraw still happens.
        if (const DruckDialog d = druckDialog(art_))
            d(this, DruckDateiTitel(rec().ParKopf.DateiStand, p_DokumentPfad()));
        aktualisieren(0);
        break;
    case PTaste::Einrichten:
        einstellungenZeigen([this] { einstellungenNachDialog(); });
        break;
    case PTaste::ZL:
    case PTaste::ZR:
        // ZL steps one MP back, ZR one forward, both clamped in setAktuellerMP.
        setAktuellerMP(t == PTaste::ZL ? -1 : 1);
        break;
    case PTaste::MLL:
    case PTaste::MLR: {
        // One redraw for the whole change: every key the line sets on the
        // way would draw both diagrams again.
        const bool bereit = std::exchange(anzeigeBereit_, false);
        linien_->updateML(t == PTaste::MLL ? -1 : 1);
        anzeigeBereit_ = bereit;
        aktualisieren(-1);
        break;
    }
    case PTaste::Bezug: {
        const bool bereit = std::exchange(anzeigeBereit_, false);
        // When triggered fires, the action's check state has already toggled: checked Bezug passes
        // 0, unchecked passes -1.
        linien_->setGerOrPar(knopf(t)->isChecked() ? 0 : -1);
        anzeigeBereit_ = bereit;
        aktualisieren(-1);
        break;
    }
    case PTaste::ZMMod:
        // Like Bezug, this reads the check state after the toggle.
        positionen_->modusGeaendert(knopf(t)->isChecked());
        aktualisieren(-1);
        break;
    case PTaste::Iso:
    case PTaste::Roh:
    case PTaste::Ref:
    case PTaste::Ref1:
    case PTaste::Ref2:
    case PTaste::Statistik:
    case PTaste::StatX:
    case PTaste::StatS:
    case PTaste::StatR:
    case PTaste::StatT:
    case PTaste::StatW:
    case PTaste::XNZoom:
    case PTaste::YNZoom:
    case PTaste::XYAmpl:
        // Evaluation, statistics, zoom and amplitude keys belong to the display, which reads their
        // check states itself.
        anzeige_->taste(t);
        break;
    case PTaste::Hilfe:
        // Hidden and disabled: this version has no help file to open.
    case PTaste::Anzahl:
        break;
    }
}

void FormParallel::menueKlick(PMenue m)
{
    // As the keys: every item has its case, and there is no default.
    switch (m) {
    // Menu items that have a toolbar key go through knopfKlick, so both paths share one handler.
    case PMenue::Neu:
        knopfKlick(PTaste::Neu);
        break;
    case PMenue::Oeffnen:
        knopfKlick(PTaste::Laden);
        break;
    case PMenue::Speichern:
        knopfKlick(PTaste::Speichern);
        break;
    case PMenue::SpeichernUnter:
        datei_->speichernUnter();
        break;
    case PMenue::ProtokollDrucken:
        knopfKlick(PTaste::Drucken);
        break;
    case PMenue::Import:
        zyklus_->geradheitImportieren();
        break;
    case PMenue::Beenden:
        // close() goes through the window's close handling; when the close goes ahead,
        // WA_DeleteOnClose deletes the window.
        close();
        break;
    case PMenue::EinrichtInfo:
        knopfKlick(PTaste::Einrichten);
        break;
    case PMenue::LoescheML:
        zyklus_->linieLoeschen();
        break;
    case PMenue::AutoML:
        break;   // the check mark is the switch
    case PMenue::ZQKSimulation:
        // Deferred like the file commands. Polling stops before the simulation takes over the
        // connection.
        zurueckgestellt([this] {
            timer(Uhr::Polling)->stop();
            simulationGehen();
        });
        break;
    case PMenue::ZQKOnline:
        zurueckgestellt([this] { onlineGehen(); });
        break;
    case PMenue::SingleMeas:
        knopfKlick(PTaste::XYMP1);
        break;
    case PMenue::PJustage:
        knopfKlick(PTaste::XYMPN);
        break;
    case PMenue::QJustage:
        knopfKlick(PTaste::XYMPNN);
        break;
    case PMenue::Gitter:
        anzeige_->gitterUmschalten();
        break;
    case PMenue::XNumZoom:
    case PMenue::YNumZoom:
        anzeige_->numZoomMenue(m == PMenue::XNumZoom);
        break;
    case PMenue::Datei:
    case PMenue::Extras:
    case PMenue::Panel:
        // Menus of the menu bar: they open, they run nothing.
    case PMenue::Anzahl:
        break;
    }
}

void FormParallel::einstellungenNachDialog()
{
    // What the settings dialog changed reaches the open line: the
    // bidirectional key, the tolerances it wrote into the file record, the
    // mounting picture and the measuring time; then the redraw.
    zyklus_->richtungsTasteSetzen();
    ParArbeit a = parArbeit();
    a.aktMessArt = art_;
    p_ToleranzenUebernehmen(a);
    montageAnzeigen();
    // The statistics keys and tolerance panels show the new tolerances; new
    // decimals or a new geometry draw the backgrounds again.
    anzeige_->statistikTastenSetzen();
    anzeige_->zeigeToleranz();
    p_ResetZoom(a);
    aktualisieren(0);
}

} // namespace lunqar::ui
