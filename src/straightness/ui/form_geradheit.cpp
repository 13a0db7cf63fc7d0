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
#include "straightness/ui/qvs_modus.h"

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

namespace {

// Design size of the client area in twips (below the menu bar).
constexpr double KlientBreite = 12810.0;
constexpr double KlientHoehe = 9500.0;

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
    baueFlaechen();
    baueDiagrammTeile();
    qvs_ = std::make_unique<QvsModus>(*this);
    panelForm_ = new QFrame(client);
    panelForm_->setObjectName(QStringLiteral("PanelForm"));
    static_cast<QFrame*>(panelForm_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    platz(panelForm_, 0, 8400, 12740, 740);
    baueStatusleiste();
    baueVerbindung();
    baueMehrpunkt();
    setCaptions();

    tastenstatus_ = Anfrage::Keine;
    mehrpunktAktiv_ = false;

    tbr_->setEnabled(false);
    tbr_->setVisible(false);
    app().records.GerKopf.DistoPort.DistoON =
        GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("DistoON"), QStringLiteral("0")) == QLatin1String("-1") ? -1 : 0;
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
        const MessKopf_G& k = app().records.GerKopf;
        return InstrumentVerbindung::geraete(k.KameraPort, &k.DistoPort, k.DistoPort.DistoON != 0);
    };
    an.filter = [] { return app().records.GerKopf.KameraPort.Filter.voll(); };
    an.messungBeenden = [this] { messungBeenden(); };
    an.distoAus = [] { app().records.GerKopf.DistoPort.DistoON = 0; };
    an.zweiteZeile = [] {
        // Adaptive measuring: readings so far, time, and the Y error.
        if (app().records.GerKopf.AdaptParameter.AutoAdapt != -1)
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
        menue(GMenue::ZQKSimulation)->setChecked(!online);
        menue(GMenue::ZQKOnline)->setChecked(online);
        menue(GMenue::ZQKOnline)->setEnabled(online);
    });
}

void FormGeradheit::baueFlaechen()
{
    diagX_ = new GDiagrammFlaeche(this, true, pnlXY_);
    diagX_->setObjectName(QStringLiteral("PictureXDiagramm"));
    platz(diagX_, 120, 100, 12500, 3900);
    diagY_ = new GDiagrammFlaeche(this, false, pnlXY_);
    diagY_->setObjectName(QStringLiteral("PictureYDiagramm"));
    platz(diagY_, 120, 4020, 12500, 3900);

    // The two narrow captions ("-- Tolerance", "-- Actual") take the free
    // space before them and are wide enough for their full type in every
    // language; the panels after them move right into the room the row
    // leaves before the value panel.
    const double statGeo[11][4] = {{840, 100, 860, 260},   {1680, 100, 980, 260}, {2640, 100, 980, 260},
                                   {3625, 100, 940, 260},  {4545, 100, 740, 260}, {5265, 100, 1330, 260},
                                   {6600, 100, 650, 260},  {7230, 100, 1810, 260}, {7230, 360, 1815, 255},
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
        // High enough for its type: the brackets of "[±10um]" are not cut.
        QLabel* bereich = panel(d, QStringLiteral("Panel%1Bereich").arg(A), 0, 40, 780, 230);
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
    lblKamera_ = panel(panelForm_, QStringLiteral("lblKamera"), 1520, 170, 2150, 400, QStringLiteral("Receiver"));
    lblStatus_ = panel(panelForm_, QStringLiteral("lblStatus"), 3690, 170, 3045, 400, QStringLiteral("Intens."));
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
    lblMSCommInput_ = InstrumentVerbindung::diagnoseZeilenAnlegen(client, 9240);
    // The diagnostic lines: shown by a double-click on the status bar; a
    // double-click on the second asks the receiver for its status.
    panelForm_->installEventFilter(this);
    lblMSCommInput_[1]->installEventFilter(this);
}

void FormGeradheit::setCaptions()
{
    setWindowTitle(DicText(5500));
    befehlsTexte();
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

    const bool adaptiv = app().records.GerKopf.AdaptParameter.AutoAdapt == -1;
    knopf(GTaste::XYMP1)->setIcon(icon(adaptiv ? QStringLiteral("ICON84") : QStringLiteral("ICON81")));
    knopf(GTaste::XYMPKMP)->setVisible(true);
    const bool qvs = IstWahr(GetProfile(QStringLiteral("MessInfo_G"), QStringLiteral("QVS_ON"), QStringLiteral("0")));
    knopf(GTaste::MultiSegm)->setVisible(qvs);
    knopf(GTaste::MultiSegm)->setEnabled(qvs);
}

void FormGeradheit::ersteEinrichtung()
{
    meldungen().beep();
    if (app().records.GerKopf.DateiStand.DateiStatus != 0)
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


QString FormGeradheit::statusText() const
{
    return lblStatus_->text();
}

QString FormGeradheit::kameraText() const
{
    return lblKamera_->text();
}

void FormGeradheit::zOffsetAusblenden()
{
    lblZOffset_->setVisible(false);
}

} // namespace lunqar::ui
