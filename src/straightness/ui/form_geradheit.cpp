// The straightness window's widgets: menus, toolbar, the two diagram
// areas with their panels, the status bar, the captions, and the one-time
// set-up when the window first shows.
#include "straightness/ui/form_geradheit.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/geradheit_intern.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace lunqar::ui {

using namespace geradheit;

namespace {

// Design size of the client area in twips (below the menu bar).
constexpr double KlientBreite = 12810.0;
constexpr double KlientHoehe = 9500.0;

struct KnopfDef {
    const char* key;
    const char* bild;
    int tooltip;          // dictionary text; 0: none
    const char* vor;      // fixed text before the dictionary text
    const char* nach;     // fixed text after it
    bool check;
    bool sichtbar;
    bool trennerDavor;
};

// The main toolbar, left to right.
const KnopfDef kKnoepfe[] = {
    {"NEU", "ICON1", DicNr(2000), "", "", false, true, false},
    {"EINRICHTEN", "ICON46", DicNr(2037), "", "", false, true, false},
    {"SPEICHERN", "ICON2", DicNr(2001), "", "", false, true, true},
    {"LADEN", "ICON3", DicNr(2002), "", "", false, true, false},
    {"DRUCKEN", "ICON4", DicNr(2003), "", "", false, true, false},
    {"ISO", "ICON15", DicNr(2004), "", "", true, true, true},
    {"ROH", "ICON16", DicNr(2005), "", "", true, true, false},
    {"REF", "ICON17", DicNr(2006), "", "", true, true, false},
    {"REF1", "ICON19", DicNr(2007), "", " 1", false, false, false},
    {"REF2", "ICON18", DicNr(2007), "", " 2", false, false, false},
    {"OFFSET", "ICON47", DicNr(2041), "", "", true, false, false},
    {"STATISTIK", "ICON5", DicNr(2009), "", "", true, true, true},
    {"x", "ICON24", DicNr(2010), "", "", true, false, false},
    {"s", "ICON25", DicNr(2011), "", "", true, false, false},
    {"R", "ICON26", DicNr(2012), "", "", true, false, false},
    {"t", "ICON27", DicNr(2013), "", "", true, false, false},
    {"XNZOOM", "ICON21", DicNr(2039), "X-", "", false, true, true},
    {"YNZOOM", "ICON22", DicNr(2039), "Y-", "", false, true, false},
    {"XYAMPL", "ICON6", DicNr(3061), "XY-", "", true, true, true},
    {"ZMMOD", "ICON8", DicNr(2017), "", "", true, true, true},
    {"ZL", "ICON10", DicNr(2019), "", "", false, true, true},
    {"ZR", "ICON9", DicNr(2020), "", "", false, true, false},
    {"AUTO_MESSRICHTUNG", "ICON91", DicNr(2047), "", "", false, false, true},
    {"XYMP1", "ICON81", DicNr(2021), "", "", true, true, false},
    {"XYMPN", "ICON82", DicNr(2022), "", "", true, true, false},
    {"XYMPNN", "ICON83", DicNr(2027), "", "", true, true, false},
    {"XYMPKMP", "ICON68", DicNr(2100), "", "", false, true, true},
    {"MULTI_SEGM", "ICON96", DicNr(3300), "Start ", "", false, false, true},
};

// Keys whose commands come with the diagrams, the file commands, the settings
// and print dialogs, the multi-point and the multi-segment mode: shown, not
// yet usable.
const char* const kNochNicht[] = {"EINRICHTEN", "XYMPKMP", "MULTI_SEGM"};

} // namespace

// One diagram area: the picture the diagram painter made, and the mouse and
// arrow keys that move MPs.
class GDiagrammFlaeche : public QWidget {
public:
    GDiagrammFlaeche(FormGeradheit* form, bool istX, QWidget* eltern)
        : QWidget(eltern), form_(form), istX_(istX)
    {
        setAutoFillBackground(true);
        hintergrund(this, 0xFFFFFF);
        schriftSetzen(this, 6.75);
        setCursor(Qt::UpArrowCursor);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    // Mouse and arrow keys edit the MP positions (ZMMOD); x along the line in
    // mm by the mapping of the last full redraw.
    double xMm(const QMouseEvent* e) const
    {
        return form_->diagramm(istX_).abbildung().xAusPixel(e->position().x());
    }
    void mousePressEvent(QMouseEvent* e) override { form_->zMausDruecken(xMm(e)); }
    void mouseMoveEvent(QMouseEvent* e) override { form_->zMausZiehen(int(e->buttons()), xMm(e)); }
    void mouseReleaseEvent(QMouseEvent*) override { form_->zMausLoslassen(); }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Left)
            form_->zMausTaste(37);
        else if (e->key() == Qt::Key_Right)
            form_->zMausTaste(39);
        else
            QWidget::keyPressEvent(e);
    }

    void paintEvent(QPaintEvent*) override { form_->bildMalen(this, istX_); }

private:
    FormGeradheit* form_;
    bool istX_;
};

FormGeradheit* FormGeradheit::offen()
{
    return MessFenster::offen<FormGeradheit>(MessArt::Geradheit);
}

FormGeradheit::FormGeradheit(QWidget* parent)
    : MessFenster(MessArt::Geradheit, parent)
{
    setObjectName(QStringLiteral("FormGeradheit"));
    setWindowTitle(QStringLiteral("Geradheitsmessung"));
    setFont(SkalierteSchrift(9));
    tmrPolling_ = timer(Uhr::Polling);
    tmrJ_ = timer(Uhr::Justage);
    tmrMj_ = timer(Uhr::Adapt);
    tmrKeyPressed_ = timer(Uhr::TasteGehalten);
    tmrInfoToggle_ = timer(Uhr::InfoWechsel);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    lay->setMenuBar(menuBar_);
    auto* client = new TwipsKlient(KlientBreite, KlientHoehe, this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(640, 480);
    resize(PixelX(KlientBreite), PixelY(KlientHoehe) + menuBar_->sizeHint().height());
    lay->addWidget(client);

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
    baueFlaechen();
    baueDiagrammTeile();
    panelForm_ = new QFrame(client);
    panelForm_->setObjectName(QStringLiteral("PanelForm"));
    static_cast<QFrame*>(panelForm_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    platz(panelForm_, 0, 8400, 12740, 740);
    baueStatusleiste();
    baueVerbindung();
    setCaptions();

    tastenstatus_ = GAnfrage::Keine;
    erstAufruf_ = true;
    mehrpunktAnzahl_ = 3;
    mehrpunktAktiv_ = false;

    tbr_->setEnabled(false);
    tbr_->setVisible(false);
    rec().GerKopf.DistoPort.DistoON =
        GetProfile(Info, QStringLiteral("DistoON"), QStringLiteral("0")) == QLatin1String("-1") ? -1 : 0;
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
        InstrumentVerbindung::Geraete g;
        g.kameraPort = k.KameraPort.PortNr;
        g.kameraBaud = k.KameraPort.BaudRate.text();
        g.kameraId = k.KameraPort.KameraID.voll();
        g.distoAn = k.DistoPort.DistoON != 0;
        g.distoPort = k.DistoPort.DistoPortNr;
        g.distoBaud = k.DistoPort.DistoBaudRate.text();
        return g;
    };
    an.filter = [] { return rec().GerKopf.KameraPort.Filter.voll(); };
    an.messungBeenden = [this] { messungBeenden(); };
    an.distoAus = [] { rec().GerKopf.DistoPort.DistoON = 0; };
    an.zweiteZeile = [] {
        // Adaptive measuring: readings so far, time, and the Y error.
        if (rec().GerKopf.AdaptParameter.AutoAdapt != -1)
            return QString();
        const double sekunden = app().AdaptZeit > 0 ? MonotonSekunden() - app().AdaptZeit : 0.0;
        return QStringLiteral("Nmess:   ") + Format(app().AdaptAnz, QStringLiteral("0")) + QStringLiteral("  ¦  MA-Zeit:   ")
               + Format(sekunden, QStringLiteral("0.0")) + QStringLiteral(" s  ¦  Y_ERR:   ")
               + Format(app().AdaptGenauY, QStringLiteral("0.0000"));
    };
    an.titelNr = DicNr(5500);
    verbindung_ = new InstrumentVerbindung(*this, anz, std::move(an));
    connect(verbindung_, &InstrumentVerbindung::tasteLeitung, this, &FormGeradheit::tasteLeitung);
    connect(verbindung_, &InstrumentVerbindung::modusGeaendert, this, [this](bool online) {
        menues_.value("M_ZQKSimulation")->setChecked(!online);
        menues_.value("M_ZQKOnline")->setChecked(online);
        menues_.value("M_ZQKOnline")->setEnabled(online);
    });
}

void FormGeradheit::baueMenues()
{
    struct M {
        const char* name;
        const char* eltern;
        const char* kurz;
        bool check;
    };
    const M liste[] = {
        {"M_Datei", nullptr, "", false},           {"M_Neu", "M_Datei", "", false},
        {"M_Oeffnen", "M_Datei", "", false},       {"M_Speichern", "M_Datei", "F3", false},
        {"M_SpeichernUnter", "M_Datei", "", false}, {"-", "M_Datei", "", false},
        {"M_ProtokollDrucken", "M_Datei", "", false}, {"-", "M_Datei", "", false},
        {"M_Beenden", "M_Datei", "", false},       {"M_Extras", nullptr, "", false},
        {"M_EinrichtInfo", "M_Extras", "", false}, {"-", "M_Extras", "", false},
        {"M_ZQKSimulation", "M_Extras", "", true}, {"M_ZQKOnline", "M_Extras", "", true},
        {"M_Panel", nullptr, "", false},           {"M_SingleMeas", "M_Panel", "Ctrl+M", false},
        {"M_PJustage", "M_Panel", "Ctrl+J", false}, {"M_QJustage", "M_Panel", "Ctrl+Q", false},
        {"-", "M_Panel", "", false},               {"M_Gitter", "M_Panel", "", true},
        {"-", "M_Panel", "", false},               {"m_xNumZoom", "M_Panel", "", true},
        {"m_yNumZoom", "M_Panel", "", true},
    };
    QHash<QString, QMenu*> menus;
    for (const M& m : liste) {
        const QString n = QString::fromLatin1(m.name);
        if (!m.eltern) {
            QMenu* menu = menuBar_->addMenu(n);
            menu->setObjectName(n);
            menus.insert(n, menu);
            menues_.insert(n, menu->menuAction());
            continue;
        }
        QMenu* eltern = menus.value(QString::fromLatin1(m.eltern));
        if (n == QLatin1String("-")) {
            eltern->addSeparator();
            continue;
        }
        QAction* a = eltern->addAction(n);
        a->setObjectName(n);
        a->setCheckable(m.check);
        if (*m.kurz)
            kurzbefehl(a, QKeySequence(QString::fromLatin1(m.kurz)));
        menues_.insert(n, a);
    }
    menues_.value("M_ZQKOnline")->setChecked(true);
    menues_.value("M_Gitter")->setChecked(true);
    // Windows and commands that come later: shown, not usable yet.
    menues_.value("M_EinrichtInfo")->setEnabled(false);
    connect(menues_.value("M_ProtokollDrucken"), &QAction::triggered, this, [this] { tasteGedrueckt("DRUCKEN"); });

    // Commands that close or reconfigure a port wait for a transaction in
    // progress to end; they never run inside it.
    connect(menues_.value("M_Neu"), &QAction::triggered, this, [this] { zurueckgestellt([this] { datei_->neu(); }); });
    connect(menues_.value("M_Oeffnen"), &QAction::triggered, this,
            [this] { zurueckgestellt([this] { datei_->oeffnen(); }); });
    connect(menues_.value("M_Speichern"), &QAction::triggered, this, [this] { datei_->speichern(); });
    connect(menues_.value("M_SpeichernUnter"), &QAction::triggered, this, [this] { datei_->speichernUnter(); });
    // The zoom routines invert the check mark themselves, as the toolbar keys need.
    for (const bool x : {true, false}) {
        QAction* m = menues_.value(x ? "m_xNumZoom" : "m_yNumZoom");
        connect(m, &QAction::triggered, this, [this, m, x] {
            m->setChecked(!m->isChecked());
            numZoomUmschalten(x);
        });
    }

    connect(menues_.value("M_Beenden"), &QAction::triggered, this, [this] { zurueckgestellt([this] { close(); }); });
    connect(menues_.value("M_ZQKOnline"), &QAction::triggered, this, [this] {
        // The check mark is the command's result, not the click's.
        menues_.value("M_ZQKOnline")->setChecked(!menues_.value("M_ZQKOnline")->isChecked());
        zurueckgestellt([this] { onlineGehen(); });
    });
    connect(menues_.value("M_ZQKSimulation"), &QAction::triggered, this, [this] {
        menues_.value("M_ZQKSimulation")->setChecked(!istOnline());
        zurueckgestellt([this] { simulationGehen(); });
    });
    connect(menues_.value("M_SingleMeas"), &QAction::triggered, this, [this] { tasteGedrueckt("XYMP1"); });
    connect(menues_.value("M_PJustage"), &QAction::triggered, this, [this] { tasteGedrueckt("XYMPN"); });
    connect(menues_.value("M_QJustage"), &QAction::triggered, this, [this] { tasteGedrueckt("XYMPNN"); });
    connect(menues_.value("M_Gitter"), &QAction::triggered, this, [this](bool an) {
        rec().GerX.Bereich.LetzterBereich = 0;
        rec().GerY.Bereich.LetzterBereich = 0;
        rec().GerKopf.AnzeigeSchalter_G.Gitter = an ? -1 : 0;
        aktualisieren(-1);
    });
}

void FormGeradheit::baueWerkzeugleiste()
{
    tbr_->setMovable(false);
    tbr_->setFloatable(false);
    auto* gruppe = new QActionGroup(this);
    gruppe->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const KnopfDef& k : kKnoepfe) {
        if (k.trennerDavor)
            tbr_->addSeparator();
        const QString key = QString::fromLatin1(k.key);
        QAction* a = tbr_->addAction(icon(QString::fromLatin1(k.bild)), key);
        a->setObjectName(key);
        a->setCheckable(k.check);
        a->setVisible(k.sichtbar);
        if (key == QLatin1String("ISO") || key == QLatin1String("ROH") || key == QLatin1String("REF"))
            gruppe->addAction(a);
        knoepfe_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { tasteGedrueckt(key); });
    }
    for (const char* n : kNochNicht)
        knoepfe_.value(QString::fromLatin1(n))->setEnabled(false);
    // The zoom keys show their state pressed.
    knoepfe_.value("XNZOOM")->setCheckable(true);
    knoepfe_.value("YNZOOM")->setCheckable(true);
    knoepfe_.value("AUTO_MESSRICHTUNG")->setCheckable(true);
}

void FormGeradheit::baueFlaechen()
{
    diagX_ = new GDiagrammFlaeche(this, true, pnlXY_);
    diagX_->setObjectName(QStringLiteral("PictureXDiagramm"));
    platz(diagX_, 120, 100, 12500, 3900);
    diagY_ = new GDiagrammFlaeche(this, false, pnlXY_);
    diagY_->setObjectName(QStringLiteral("PictureYDiagramm"));
    platz(diagY_, 120, 4020, 12500, 3900);

    const double statGeo[11][4] = {{840, 100, 860, 260},   {1680, 100, 980, 260}, {2640, 100, 980, 260},
                                   {3840, 100, 500, 260},  {4320, 100, 740, 260}, {5040, 100, 1330, 260},
                                   {6480, 100, 500, 260},  {6960, 100, 1810, 260}, {6960, 360, 1815, 255},
                                   {10920, 460, 1570, 260}, {7000, 3600, 1400, 255}};
    for (int achse = 0; achse < 2; ++achse) {
        QWidget* d = achse == 0 ? static_cast<QWidget*>(diagX_) : diagY_;
        const QString A = achse == 0 ? QStringLiteral("X") : QStringLiteral("Y");
        const QString a = achse == 0 ? QStringLiteral("x") : QStringLiteral("y");
        auto& stat = achse == 0 ? statX_ : statY_;
        for (int i = 0; i < 11; ++i) {
            stat[i] = panel(d, QStringLiteral("Panel%1Statistik(%2)").arg(A).arg(i), statGeo[i][0], statGeo[i][1],
                            statGeo[i][2], statGeo[i][3]);
            stat[i]->setVisible(false);
        }
        QLabel* bereich = panel(d, QStringLiteral("Panel%1Bereich").arg(A), 0, 100, 615, 150);
        schriftSetzen(bereich, 6.75);
        (achse == 0 ? bereichX_ : bereichY_) = bereich;
        auto* wert = new QFrame(d);
        wert->setObjectName(QStringLiteral("Panel%1WertNormal").arg(a));
        wert->setFrameStyle(QFrame::Panel | QFrame::Raised);
        platz(wert, 9100, 100, 2100, 375);
        hintergrund(wert, 0x000000);
        auto* lbl = panel(wert, QStringLiteral("Panel%1WertLbl").arg(a), 0, 0, 380, 375, A);
        auto* mp = panel(wert, QStringLiteral("Panel%1MP").arg(A), 390, 0, 495, 375);
        auto* zahl = panel(wert, QStringLiteral("Panel%1Wert").arg(a), 900, 0, 1200, 375);
        for (QLabel* l : {lbl, mp, zahl}) {
            schriftSetzen(l, 9.75, true);
            hintergrund(l, 0x000000);
            vordergrund(l, 0xFFFF00);
        }
        auto* z = new QFrame(d);
        z->setObjectName(QStringLiteral("%1_PanelzWertNormal").arg(A));
        z->setFrameStyle(QFrame::Panel | QFrame::Raised);
        platz(z, 11150, 100, 1300, 375);
        hintergrund(z, 0x000000);
        auto* zl = panel(z, QStringLiteral("%1_PanelzWertLbl").arg(A), 0, 0, 380, 375, QStringLiteral("Z"));
        auto* zw = panel(z, QStringLiteral("%1_PanelzWert").arg(A), 390, 0, 910, 375);
        for (QLabel* l : {zl, zw}) {
            schriftSetzen(l, 9.75, true);
            hintergrund(l, 0x000000);
            vordergrund(l, 0xFFFF00);
        }
        if (achse == 0) {
            wertX_ = zahl;
            mpX_ = mp;
            zX_ = zw;
        } else {
            wertY_ = zahl;
            mpY_ = mp;
            zY_ = zw;
        }
    }
}

void FormGeradheit::baueStatusleiste()
{
    lblLedKomm_ = panel(panelForm_, QStringLiteral("lblLedKomm"), 120, 170, 250, 400);
    lblLedKomm_->setFrameStyle(QFrame::Box | QFrame::Plain);
    hintergrund(lblLedKomm_, 0xE0E0E0);
    lblLedKomm_->setToolTip(QStringLiteral("Comm.-Status"));
    adaptProgress_ = new QProgressBar(panelForm_);
    adaptProgress_->setObjectName(QStringLiteral("AdaptProgress"));
    platz(adaptProgress_, 405, 180, 3375, 405);
    adaptProgress_->setToolTip(QStringLiteral("Fortschritt bei Adapt-Messungen"));
    adaptProgress_->setVisible(false);
    imgInfo_ = panel(panelForm_, QStringLiteral("imgInfo"), 560, 170, 405, 400);
    imgInfo_->setToolTip(QStringLiteral("Hardware-Status"));
    imgInfo_->setVisible(false);
    imgMontage_ = panel(panelForm_, QStringLiteral("ImgMontage"), 1100, 170, 255, 400);
    lblKamera_ = panel(panelForm_, QStringLiteral("lblKamera"), 1520, 170, 1940, 400, QStringLiteral("Receiver"));
    lblStatus_ = panel(panelForm_, QStringLiteral("lblStatus"), 3480, 170, 3255, 400, QStringLiteral("Intens."));
    lblDistanzLbl_ = panel(panelForm_, QStringLiteral("lblDistanzLbl"), 6840, 170, 1515, 400);
    txtDistanz_ = new QLineEdit(QStringLiteral("Act. Pos."), panelForm_);
    txtDistanz_->setObjectName(QStringLiteral("txtDistanz"));
    txtDistanz_->setAlignment(Qt::AlignCenter);
    platz(txtDistanz_, 8400, 170, 1185, 375);
    lblDistanzAct_ = panel(panelForm_, QStringLiteral("lblDistanzAct"), 8400, 170, 1185, 405, QStringLiteral("Act. Pos."));
    lblDistanzMax_ = panel(panelForm_, QStringLiteral("lblDistanzMax"), 9600, 170, 1380, 400, QStringLiteral("Total Länge"));
    lblZOffset_ = panel(panelForm_, QStringLiteral("LblZ_Offset"), 11450, 170, 1185, 400, QStringLiteral("z-Offset"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblLedKomm_, lblStatus_, txtDistanz_, lblDistanzAct_,
                                                      lblDistanzMax_, lblZOffset_})
        schriftSetzen(w, 11.25);
    // The two longest captions get a smaller type so that they fit their field.
    schriftSetzen(lblKamera_, 8.25);
    schriftSetzen(lblDistanzLbl_, 9, true);
    connect(txtDistanz_, &QLineEdit::returnPressed, this, &FormGeradheit::positionEingegeben);

    QWidget* client = panelForm_->parentWidget();
    lblMSCommInput_[0] = panel(client, QStringLiteral("lblMSCommInput(0)"), 0, 9240, 7000, 255);
    lblMSCommInput_[1] = panel(client, QStringLiteral("lblMSCommInput(1)"), 7010, 9240, 5650, 255);
    for (QLabel* l : lblMSCommInput_) {
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setVisible(false);
        schriftSetzen(l, 8.25);
    }
    // The diagnostic lines: shown by a double-click on the status bar; a
    // double-click on the second asks the receiver for its status.
    panelForm_->installEventFilter(this);
    lblMSCommInput_[1]->installEventFilter(this);
}

void FormGeradheit::setCaptions()
{
    setWindowTitle(DicText(5500));
    const QHash<QString, int> texte = {
        {"M_Datei", DicNr(1000)},        {"M_Neu", DicNr(1001)},          {"M_Oeffnen", DicNr(1002)},
        {"M_Speichern", DicNr(1003)},    {"M_SpeichernUnter", DicNr(1004)}, {"M_ProtokollDrucken", DicNr(1005)},
        {"M_Beenden", DicNr(1006)},      {"M_Extras", DicNr(1007)},       {"M_EinrichtInfo", DicNr(1024)},
        {"M_ZQKSimulation", DicNr(1011)}, {"M_ZQKOnline", DicNr(1012)},    {"M_Panel", DicNr(1013)},
        {"M_Gitter", DicNr(1014)},       {"m_yNumZoom", DicNr(1015)},     {"m_xNumZoom", DicNr(1016)},
        {"M_SingleMeas", DicNr(2021)},   {"M_PJustage", DicNr(2022)},     {"M_QJustage", DicNr(2027)},
    };
    for (auto it = texte.begin(); it != texte.end(); ++it)
        if (QAction* a = menues_.value(it.key()))
            a->setText(DicText(it.value()));
    imgMontage_->setToolTip(DicText(3041));
    lblKamera_->setToolTip(DicText(3084));
    lblDistanzLbl_->setText(DicText(3000));
    lblDistanzLbl_->setToolTip(DicText(3085));
    txtDistanz_->setToolTip(QString());
    statX_[3]->setText(QStringLiteral("-- ") + DicText(5000));
    statY_[3]->setText(QStringLiteral("-- ") + DicText(5000));
    statX_[6]->setText(QStringLiteral("-- ") + DicText(5001));
    statY_[6]->setText(QStringLiteral("-- ") + DicText(5001));

    lblZOffset_->setVisible(false);
    lblDistanzAct_->setEnabled(true);
    lblDistanzAct_->setVisible(true);
    txtDistanz_->setEnabled(false);
    txtDistanz_->setVisible(false);

    const bool adaptiv = rec().GerKopf.AdaptParameter.AutoAdapt == -1;
    for (const KnopfDef& k : kKnoepfe) {
        QAction* a = knoepfe_.value(QString::fromLatin1(k.key));
        a->setToolTip(QString::fromLatin1(k.vor) + DicText(k.tooltip) + QString::fromLatin1(k.nach));
        a->setText(a->toolTip());
    }
    knoepfe_.value("XYMP1")->setIcon(icon(adaptiv ? QStringLiteral("ICON84") : QStringLiteral("ICON81")));
    knoepfe_.value("XYMPKMP")->setVisible(true);
    const bool qvs = IstWahr(GetProfile(MessInfo, QStringLiteral("QVS_ON"), QStringLiteral("0")));
    knoepfe_.value("MULTI_SEGM")->setVisible(qvs);
}

void FormGeradheit::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!erstAufruf_)
        return;
    // The one-time set-up goes online and waits for devices: it runs from the
    // event loop once the window is on screen, never inside the show itself.
    erstAufruf_ = false;
    QTimer::singleShot(0, this, &FormGeradheit::ersteEinrichtung);
}

void FormGeradheit::ersteEinrichtung()
{
    meldungen().beep();
    if (rec().GerKopf.DateiStand.DateiStatus != 0)
        dateiUebernehmen();
    else
        neuesDokument();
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

QAction* FormGeradheit::menue(const QString& name) const
{
    return menues_.value(name);
}

QAction* FormGeradheit::knopf(const QString& key) const
{
    return knoepfe_.value(key);
}

QString FormGeradheit::statusText() const
{
    return lblStatus_->text();
}

QString FormGeradheit::kameraText() const
{
    return lblKamera_->text();
}

} // namespace lunqar::ui
