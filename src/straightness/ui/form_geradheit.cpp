#include "straightness/ui/form_geradheit.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/icons.h"
#include "core/utilities.h"
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "instruments/ui/wire_instruments.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_messzyklus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace lunqar::ui {

QPointer<FormGeradheit> FormGeradheit::s_offen;

namespace {

const QString Info = QStringLiteral("LunqarInfo");
const QString MessInfo = QStringLiteral("MessInfo_G");
const QString Toleranz = QStringLiteral("Toleranz_G");
const QString DruckInfo = QStringLiteral("DruckInfo_G");

SharedRecords& rec()
{
    return app().records;
}

// Screen factors; a window created before the start-up computed them (tests)
// is laid out at the design size of 15 twips a pixel.
double faktorX()
{
    return app().ScaleX > 0 ? app().ScaleX : 1.0;
}
double faktorY()
{
    return app().ScaleY > 0 ? app().ScaleY : 1.0;
}
int px(double twips)
{
    return qRound(twips * faktorX() / 15.0);
}
int py(double twips)
{
    return qRound(twips * faktorY() / 15.0);
}
// Places a control by its design geometry in twips and remembers it, so the
// client area can fit the whole layout to the space it is given.
void platz(QWidget* w, double l, double t, double b, double h)
{
    w->setProperty("designTwips", QRectF(l, t, b, h));
    w->setGeometry(px(l), py(t), px(b), py(h));
}

// Design size of the client area in twips (below the menu bar).
constexpr double KlientBreite = 12810.0;
constexpr double KlientHoehe = 9500.0;

// The client area of the window. At the design size every control sits where
// the screen factors put it; maximised in a work area of another size, the
// layout is stretched or shrunk to fill it, so nothing is cut off.
class GKlient : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        const double kx = width() / KlientBreite;
        const double ky = height() / KlientHoehe;
        for (QWidget* w : findChildren<QWidget*>()) {
            const QVariant d = w->property("designTwips");
            if (!d.isValid())
                continue;
            const QRectF r = d.toRectF();
            w->setGeometry(qRound(r.left() * kx), qRound(r.top() * ky), qRound(r.width() * kx), qRound(r.height() * ky));
        }
        // Fonts follow the vertical factor as the screen factor would: at
        // 15 twips a pixel a point stays a point.
        for (QWidget* w : findChildren<QWidget*>()) {
            const QVariant p = w->property("designPunkte");
            if (!p.isValid())
                continue;
            QFont f = w->font();
            f.setPointSizeF(qMax(1.0, p.toDouble() * ky * 15.0));
            w->setFont(f);
        }
    }
};
QFont schrift(double punkte, bool fett = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(qMax(1.0, punkte * faktorY()));
    f.setBold(fett);
    return f;
}

// Sets a control's font by its design size in points and remembers it, so
// the fitted layout scales the font with the control.
void schriftSetzen(QWidget* w, double punkte, bool fett = false)
{
    w->setProperty("designPunkte", punkte);
    w->setFont(schrift(punkte, fett));
}

QColor farbe(quint32 rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

void hintergrund(QWidget* w, quint32 rgb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe(rgb));
    p.setColor(QPalette::Base, farbe(rgb));
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

void vordergrund(QWidget* w, quint32 rgb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe(rgb));
    p.setColor(QPalette::Text, farbe(rgb));
    w->setPalette(p);
}

// A three-dimensional panel: a sunken label with centred text.
QLabel* panel(QWidget* eltern, const QString& name, double l, double t, double b, double h, const QString& text = {})
{
    auto* p = new QLabel(text, eltern);
    p->setObjectName(name);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setAlignment(Qt::AlignCenter);
    platz(p, l, t, b, h);
    return p;
}

// Str of a whole number: a blank before values that are not negative.
QString strZahl(qint64 v)
{
    return v >= 0 ? QStringLiteral(" %1").arg(v) : QString::number(v);
}

int rundeGerade(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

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
const char* const kNochNicht[] = {"EINRICHTEN", "DRUCKEN", "XYMPKMP", "MULTI_SEGM"};

} // namespace

// One diagram area. The full painter attaches through setZeichner; until then
// the readings are drawn over a centre line, so a measurement can be followed.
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

    void paintEvent(QPaintEvent*) override
    {
        const AchsDaten_G& achse = istX_ ? rec().GerX : rec().GerY;
        if (form_->zeichner_) {
            form_->zeichner_(this, achse, istX_);
            return;
        }
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const MessKopf_G& kopf = rec().GerKopf;
        MPFeld d{};
        g_AbweichungBerechnen(kopf.Messart, achse, d, kopf, app().MassArt);
        const int n = std::clamp<int>(kopf.MPBlock.AnzMPs, 0, MaxMPs);
        double groesste = 0;
        for (int i = 1; i <= n; ++i)
            if (d[i] != LeerWert)
                groesste = std::max(groesste, std::abs(d[i]));
        double bereich = std::max(groesste, app().MassArt == 1 ? 0.01 : 0.002), gitter = 0;
        QString label;
        DiagrammBereich(bereich, gitter, label);
        const int links = width() / 14, rechts = width() - width() / 40;
        const int oben = height() / 6, unten = height() - height() / 10;
        const double mitte = (oben + unten) / 2.0;
        const double laenge = kopf.MPBlock.Distanz > 0 ? kopf.MPBlock.Distanz : 1.0;
        auto xPos = [&](int i) { return links + (rechts - links) * (g_MPPosition(kopf, i) / laenge); };
        auto yPos = [&](double v) { return mitte - (unten - oben) / 2.0 * (v / bereich); };
        if (kopf.AnzeigeSchalter_G.Gitter != 0 && gitter > 0) {
            p.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 1, Qt::DotLine));
            for (double g = -bereich; g <= bereich + 1e-12; g += gitter)
                p.drawLine(QPointF(links, yPos(g)), QPointF(rechts, yPos(g)));
        }
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(links, mitte), QPointF(rechts, mitte));
        p.drawLine(QPointF(links, oben), QPointF(links, unten));
        p.drawText(QRectF(0, oben - 14, links - 4, 14), Qt::AlignRight, label);
        const int akt = kopf.MPBlock.AktMP;
        if (akt >= 1 && akt <= n) {
            p.setPen(QPen(QColor(0x00, 0x00, 0xFF), 1, Qt::DashLine));
            p.drawLine(QPointF(xPos(akt), oben), QPointF(xPos(akt), unten));
        }
        QPainterPath linie;
        bool offen = false;
        const QColor kurve = istX_ ? QColor(0x00, 0xC0, 0x00) : QColor(0x00, 0x80, 0xFF);
        for (int i = 1; i <= n; ++i) {
            if (d[i] == LeerWert) {
                offen = false;
                continue;
            }
            const QPointF pt(xPos(i), yPos(std::clamp(d[i], -bereich, bereich)));
            if (offen)
                linie.lineTo(pt);
            else
                linie.moveTo(pt);
            offen = true;
        }
        p.setPen(QPen(kurve, 2));
        p.drawPath(linie);
        p.setBrush(kurve);
        for (int i = 1; i <= n; ++i) {
            if (d[i] == LeerWert)
                continue;
            p.drawEllipse(QPointF(xPos(i), yPos(std::clamp(d[i], -bereich, bereich))), 3, 3);
        }
        p.setPen(Qt::black);
        for (int i = 1; i <= n; ++i)
            p.drawText(QRectF(xPos(i) - 15, unten + 2, 30, 14), Qt::AlignCenter, QString::number(i));
    }

private:
    FormGeradheit* form_;
    bool istX_;
};

FormGeradheit::Pausen& FormGeradheit::pausen()
{
    static Pausen p;
    return p;
}

FormGeradheit* FormGeradheit::offen()
{
    return s_offen.data();
}

FormGeradheit::FormGeradheit(QWidget* parent)
    : QWidget(parent)
{
    s_offen = this;
    setObjectName(QStringLiteral("FormGeradheit"));
    setWindowTitle(QStringLiteral("Geradheitsmessung"));
    setFont(schrift(9));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    lay->setMenuBar(menuBar_);
    auto* client = new GKlient(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(640, 480);
    resize(px(KlientBreite), py(KlientHoehe) + menuBar_->sizeHint().height());
    lay->addWidget(client);

    baueMenues();
    tbr_ = new QToolBar(client);
    tbr_->setObjectName(QStringLiteral("tbrGeradheit"));
    tbr_->setIconSize(QSize(py(330), py(330)));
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
    setCaptions();

    // Timers: the poll and the two measuring ticks need their interval kept
    // closely, the latch and the status icon do not.
    auto timerMachen = [this](const char* name, int ms, bool genau) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(ms);
        t->setTimerType(genau ? Qt::PreciseTimer : Qt::CoarseTimer);
        return t;
    };
    tmrPolling_ = timerMachen("tmrPolling", 31, true);
    tmrJ_ = timerMachen("tmrJ", 15, true);
    tmrMj_ = timerMachen("tmrMj", 15, true);
    tmrKeyPressed_ = timerMachen("tmrKeyPressed", 1400, false);
    tmrInfoToggle_ = timerMachen("tmrInfoToggle", 1500, false);
    connect(tmrPolling_, &QTimer::timeout, this, &FormGeradheit::pollingTick);
    connect(tmrJ_, &QTimer::timeout, this, &FormGeradheit::justageTick);
    connect(tmrMj_, &QTimer::timeout, this, &FormGeradheit::adaptTick);
    connect(tmrKeyPressed_, &QTimer::timeout, this, &FormGeradheit::tasteLoslassen);
    connect(tmrInfoToggle_, &QTimer::timeout, this, &FormGeradheit::infoToggleTick);

    tastenstatus_ = GAnfrage::Keine;
    schliessenAngefordert_ = false;
    erstAufruf_ = true;
    mehrpunktAnzahl_ = 3;
    mehrpunktAktiv_ = false;

    // The receiver's key line: watched through the serial layer (a file on a
    // pseudo-terminal), since no change signal exists for it.
    connect(&kamera_, &SerialPortControl::dsrGeaendert, this, &FormGeradheit::dsrGeaendert);
    connect(&kamera_, &SerialPortControl::datenEingang, this, &FormGeradheit::diagnoseZeile);

    tbr_->setEnabled(false);
    tbr_->setVisible(false);
    rec().GerKopf.DistoPort.DistoON =
        GetProfile(Info, QStringLiteral("DistoON"), QStringLiteral("0")) == QLatin1String("-1") ? -1 : 0;
}

FormGeradheit::~FormGeradheit()
{
    // Whatever way the window goes, its serial ports go with it.
    portsSchliessen();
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
        if (*m.kurz) {
            a->setShortcut(QKeySequence(QString::fromLatin1(m.kurz)));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        menues_.insert(n, a);
    }
    menues_.value("M_ZQKOnline")->setChecked(true);
    menues_.value("M_Gitter")->setChecked(true);
    // Windows and commands that come later: shown, not usable yet.
    for (const char* n : {"M_ProtokollDrucken", "M_EinrichtInfo"})
        menues_.value(QString::fromLatin1(n))->setEnabled(false);

    connect(menues_.value("M_Neu"), &QAction::triggered, this, [this] { datei_->neu(); });
    connect(menues_.value("M_Oeffnen"), &QAction::triggered, this, [this] { datei_->oeffnen(); });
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

    connect(menues_.value("M_Beenden"), &QAction::triggered, this, &QWidget::close);
    connect(menues_.value("M_ZQKOnline"), &QAction::triggered, this, [this] {
        // The check mark is the command's result, not the click's.
        menues_.value("M_ZQKOnline")->setChecked(!menues_.value("M_ZQKOnline")->isChecked());
        onlineGehen();
    });
    connect(menues_.value("M_ZQKSimulation"), &QAction::triggered, this, &FormGeradheit::simulationGehen);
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

// ---------------------------------------------------------------------------
// Life of the window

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

void FormGeradheit::neuesDokument()
{
    MessKopf_G& k = rec().GerKopf;
    AchsDaten_G& x = rec().GerX;
    AchsDaten_G& y = rec().GerY;
    k.FirmaPfad.FirmaName = GetProfile(Info, QStringLiteral("FirmaName"), QString());
    k.MessTexte.Bezeichnung = GetProfile(MessInfo, QStringLiteral("Bezeichnung"), QStringLiteral("?"));
    k.FirmaPfad.Pfad = MessDateiOrdner(GetProfile(Info, QStringLiteral("PfadMessFile"), QString())) + QStringLiteral("*.G");
    k.MessTexte.Bediener = GetProfile(MessInfo, QStringLiteral("Bediener"), QStringLiteral("?"));
    k.MessTexte.Kommentar = GetProfile(MessInfo, QStringLiteral("Kommentar"), QStringLiteral("?"));
    k.FirmaPfad.AsciiDatei = IstWahr(GetProfile(Info, QStringLiteral("AsciiDatei"), QStringLiteral("0"))) ? -1 : 0;
    k.DateiStand.Datum = LeerZeitStempel();
    k.DateiStand.DateiStatus = 0;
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
    const double distanz = StrToDbl(GetProfile(MessInfo, QStringLiteral("Distanz"), QStringLiteral("2000.0")));
    k.MPBlock.Distanz = (std::isfinite(distanz) && distanz > 0) ? distanz : 2000.0;
    const QString refMeth = GetProfile(MessInfo, QStringLiteral("REF_METH"), QStringLiteral("1"));
    g_MessungInit(k, x, y, rec().GerDisto, refMeth);
    lblZOffset_->setVisible(false);

    auto zahl = [](const QString& s, const QString& key, const char* vorgabe) {
        const double v = StrToDbl(GetProfile(s, key, QString::fromLatin1(vorgabe)));
        return std::isfinite(v) ? v : 0.0;
    };
    auto ganz = [&](const QString& s, const QString& key, const char* vorgabe) {
        return Integer(std::clamp(rundeGerade(zahl(s, key, vorgabe)), -32768, 32767));
    };
    k.SFak = ganz(MessInfo, QStringLiteral("SFak"), "1");
    x.StatBlock_G.Gesamt = zahl(Toleranz, QStringLiteral("XGesamt"), "");
    x.StatBlock_G.WertPro = zahl(Toleranz, QStringLiteral("XWertPro"), "");
    x.StatBlock_G.ProEinheit = zahl(Toleranz, QStringLiteral("XProEinheit"), "");
    x.StatBlock_G.ToleranzBezug = ganz(Toleranz, QStringLiteral("ToleranzBezug"), "1");
    y.StatBlock_G.Gesamt = zahl(Toleranz, QStringLiteral("YGesamt"), "");
    y.StatBlock_G.WertPro = zahl(Toleranz, QStringLiteral("YWertPro"), "");
    y.StatBlock_G.ProEinheit = zahl(Toleranz, QStringLiteral("YProEinheit"), "");
    y.StatBlock_G.ToleranzBezug = ganz(Toleranz, QStringLiteral("ToleranzBezug"), "1");
    const QString filter = GetProfile(MessInfo, QStringLiteral("Filter"), QStringLiteral("2"));
    k.KameraPort.Filter = filter;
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
    const QString bild = ap.AutoAdapt == -1 ? QStringLiteral("ICON85") : QStringLiteral("ICON81");
    knoepfe_.value("XYMP1")->setIcon(icon(bild));

    k.AnzeigeSchalter_G.x = k.AnzeigeSchalter_G.s = k.AnzeigeSchalter_G.R = k.AnzeigeSchalter_G.t = 0;
    for (AchsDaten_G* a : {&x, &y}) {
        a->Bereich.HandBereich = 0;
        a->Bereich.LetzterBereich = 0;
        a->Bereich.BereichModus = 0;
    }
    if (refMeth == QLatin1String("2")) {
        k.Messart = GMessart::RefOffset;
        offsetAktiv_ = 0;
        x.Offset = LeerWert;
        y.Offset = LeerWert;
        statX_[10]->setVisible(false);
        statY_[10]->setVisible(false);
        knoepfe_.value("OFFSET")->setVisible(false);
        knoepfe_.value("OFFSET")->setChecked(false);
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
    // Offsets and distance readings of the measurement shown before belong to
    // it, not to the file: they would feed the order check, the positions and
    // the offset correction of this one.
    g_UebernahmeBereinigen(x, y, rec().GerDisto, rec().GerKopf.MPBlock.AnzMPs);
    offsetAktiv_ = 0;
    einstellungenUebernehmen();
}

void FormGeradheit::einstellungenUebernehmen()
{
    MessKopf_G& k = rec().GerKopf;
    anzeigeBereit_ = false;
    k.KameraPort.KameraID = GetProfile(Info, QStringLiteral("KameraID"), QStringLiteral("0"));
    k.KameraPort.PortNr = Integer(std::clamp(rundeGerade(Val(GetProfile(Info, QStringLiteral("PortNr"), QStringLiteral("1")))), -32768, 32767));
    k.KameraPort.BaudRate = BaudText(rundeGerade(Val(GetProfile(Info, QStringLiteral("BaudRate"), QStringLiteral("2")))));
    app().LaserLeistung = instrumente().LevelKanal.Param2;
    if (k.DistoPort.DistoON != 0) {
        k.DistoPort.DistoPortNr =
            Integer(std::clamp(rundeGerade(Val(GetProfile(Info, QStringLiteral("DistoPortNr"), QStringLiteral("1")))), -32768, 32767));
        k.DistoPort.DistoBaudRate = BaudText(rundeGerade(Val(GetProfile(Info, QStringLiteral("DistoBaudRate"), QStringLiteral("0")))));
        distoIntervall_ = std::max(1, rundeGerade(Val(GetProfile(Info, QStringLiteral("DistoIntervall"), QStringLiteral("10")))));
    }
    const int montage = rundeGerade(Val(GetProfile(MessInfo, QStringLiteral("Montage"), QStringLiteral("0"))));
    imgMontage_->setPixmap(iconPixmap(MontageIcon(montage), qMax(8, imgMontage_->width() - 4)));
    lblKamera_->setText(DicText(3003) + QStringLiteral(": ") + FilterText(k.KameraPort.Filter.text()));
    k.MessTexte.Messart = QStringLiteral("LUNQAR-") + DicText(5500);

    // The numeric zoom shows the state stored with the measurement. It is
    // switched before the statistics keys make the display ready, so taking
    // a file over does not mark it modified.
    for (const bool x : {true, false})
        if (g_NumZoomAn(x ? rec().GerX : rec().GerY, x) != menues_.value(x ? "m_xNumZoom" : "m_yNumZoom")->isChecked())
            numZoomUmschalten(x);
    statistikSchalterSetzen();
    anzeigeBereit_ = false;

    switch (k.Messart) {
    case GMessart::Roh:
        knoepfe_.value("ROH")->setChecked(true);
        break;
    case GMessart::Iso:
        knoepfe_.value("ISO")->setChecked(true);
        break;
    case GMessart::Ref2:
    case GMessart::RefOffset:
        knoepfe_.value("REF")->setChecked(true);
        tasteGedrueckt(QStringLiteral("REF"));
        break;
    default:
        break;
    }
    menues_.value("M_Gitter")->setChecked(k.AnzeigeSchalter_G.Gitter != 0);
    mehrpunktAnzahl_ = 18;
    QAction* richtung = knoepfe_.value("AUTO_MESSRICHTUNG");
    const bool bidi = IstWahr(GetProfile(MessInfo, QStringLiteral("BiDi_Messen"), QStringLiteral("0")));
    richtung->setVisible(bidi);
    richtung->setEnabled(bidi);
    if (bidi) {
        richtung->setIcon(icon(QStringLiteral("ICON91")));
        richtung->setChecked(true);
    }
    app().MessRichtung = -1;
    setAktuellerMP(0);
    setWindowTitle(DicText(5500) + QStringLiteral(" [") + k.FirmaPfad.Pfad.text() + QStringLiteral("]"));
    rec().GerX.Bereich.LetzterBereich = 0;
    rec().GerY.Bereich.LetzterBereich = 0;
    anzeigeBereit_ = true;
    aktualisieren(0);
    KameraSchliessen(kamera_);
    menues_.value("M_ZQKOnline")->setEnabled(true);
    onlineGehen();
}

void FormGeradheit::aktualisieren(int flag)
{
    if (!anzeigeBereit_)
        return;
    MessKopf_G& k = rec().GerKopf;
    if (flag == -1)
        k.DateiStand.Geaendert = -1;
    // The MP number of the value panels and of the big zoom labels.
    const int a = k.MPBlock.AktMP;
    mpX_->setText(QLatin1Char('(') + g_MPNummerText(a) + QLatin1Char(')'));
    mpY_->setText(QLatin1Char('(') + g_MPNummerText(a) + QLatin1Char(')'));
    zoomX_->setMPNummer(a);
    zoomY_->setMPNummer(a);
    achseZeichnen(true);
    achseZeichnen(false);
    knoepfe_.value("XYMP1")->setIcon(
        icon(k.AdaptParameter.AutoAdapt == -1 ? QStringLiteral("ICON85") : QStringLiteral("ICON81")));
}

void FormGeradheit::achseZeichnen(bool istX)
{
    GDiagrammFlaeche* f = istX ? diagX_ : diagY_;
    GDiagramm& maler = istX ? malerX_ : malerY_;
    AchsDaten_G& achse = istX ? rec().GerX : rec().GerY;
    const GDiagrammWerte& w = maler.zeichne(f->size(), f->font(), rec().GerKopf, achse, app().MassArt);
    (istX ? panelsX_ : panelsY_).uebernehmen(w.panels);
    // The two tolerance labels and the range label are narrow: their type
    // shrinks until the caption fits, so it is read whole. The range label
    // needs it in windows narrower than the layout was drawn for, where the
    // type follows the height and the panel the width.
    const auto& stat = istX ? statX_ : statY_;
    for (QLabel* l : {stat[3], stat[6], istX ? bereichX_ : bereichY_}) {
        if (!l || !l->isVisibleTo(this))
            continue;
        QFont schrift = l->font();
        while (schrift.pointSizeF() > 5.0
               && QFontMetrics(schrift).horizontalAdvance(l->text()) > l->contentsRect().width() - 2)
            schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
        if (schrift != l->font())
            l->setFont(schrift);
    }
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
        hintergrund(statX_[size_t(i)], i <= 2 ? 0xFFFF80 : 0x80FFFF);
        hintergrund(statY_[size_t(i)], i <= 2 ? 0xFFFF80 : 0x80FFFF);
    }
    // Design type of the narrow tolerance labels.
    schriftSetzen(statX_[3], 7.5);
    schriftSetzen(statY_[3], 8.25);
    schriftSetzen(statX_[6], 8.25);
    schriftSetzen(statY_[6], 8.25);
    zoomX_ = new GZoomPanel(true, pnlXY_);
    zoomY_ = new GZoomPanel(false, pnlXY_);
    leisteX_ = new GBereichLeiste(true, diagX_);
    leisteY_ = new GBereichLeiste(false, diagY_);
    leisteX_->verbinden(&rec().GerX, [this] { aktualisieren(-1); });
    leisteY_->verbinden(&rec().GerY, [this] { aktualisieren(-1); });
    for (const bool x : {true, false}) {
        GPanelSatz& satz = x ? panelsX_ : panelsY_;
        const auto& stat = x ? statX_ : statY_;
        for (int i = 0; i <= 8; ++i)
            satz.panel[size_t(i)] = stat[size_t(i)];
        satz.panel[GPanel::Bereich] = x ? bereichX_ : bereichY_;
        satz.panel[GPanel::Wert] = x ? wertX_ : wertY_;
        satz.panel[GPanel::WertZoom] = (x ? zoomX_ : zoomY_)->wert();
        satz.panel[GPanel::Position] = x ? zX_ : zY_;
    }
    zeichner_ = [this](QWidget* f, const AchsDaten_G&, bool istX) { bildMalen(f, istX); };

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
    if (QWidget* k = findChild<QWidget*>(QStringLiteral("client"))) {
        QResizeEvent e(k->size(), k->size());
        QApplication::sendEvent(k, &e);
    }
}

void FormGeradheit::numZoomUmschalten(bool istX)
{
    QAction* m = menues_.value(istX ? "m_xNumZoom" : "m_yNumZoom");
    m->setChecked(!m->isChecked());
    const bool an = m->isChecked();
    AchsDaten_G& achse = istX ? rec().GerX : rec().GerY;
    (istX ? achse.Bereich.NumZoomX : achse.Bereich.NumZoomY) = an ? -1 : 0;
    achse.Bereich.LetzterBereich = 0;
    GZoomPanel* zoom = istX ? zoomX_ : zoomY_;
    QWidget* eigene = istX ? static_cast<QWidget*>(diagX_) : diagY_;
    QWidget* andere = istX ? static_cast<QWidget*>(diagY_) : diagX_;
    zoom->setVisible(an);
    knoepfe_.value(istX ? "XNZOOM" : "YNZOOM")->setChecked(an);
    // The large value takes its own half, the diagram the other; the other
    // axis' diagram is hidden meanwhile.
    double oben = 0;
    if (an) {
        oben = istX ? 4000 : 120;
        zoom->setEinheit(app().MassArt);
        zoom->raise();
    } else {
        oben = istX ? 120 : 4000;
    }
    QRectF d = eigene->property("designTwips").toRectF();
    d.moveTop(oben);
    platz(eigene, d.left(), d.top(), d.width(), d.height());
    andere->setVisible(!an);
    klientNeuAnordnen();
    aktualisieren(-1);
}

void FormGeradheit::zeigeToleranz()
{
    for (const bool x : {true, false}) {
        QString gesamt, proLaenge;
        g_ToleranzTexte((x ? rec().GerX : rec().GerY).StatBlock_G, app().MassArt, gesamt, proLaenge);
        (x ? statX_ : statY_)[4]->setText(gesamt);
        (x ? statX_ : statY_)[5]->setText(proLaenge);
    }
}

void FormGeradheit::statistikSchalterSetzen()
{
    const AnzeigeSchalter_G& sch = rec().GerKopf.AnzeigeSchalter_G;
    const std::pair<const char*, Integer> tasten[] = {{"x", sch.x}, {"s", sch.s}, {"R", sch.R}, {"t", sch.t}};
    for (const auto& [key, wert] : tasten) {
        knoepfe_.value(QString::fromLatin1(key))->setChecked(wert == -1);
        tasteGedrueckt(QString::fromLatin1(key));
    }
}

void FormGeradheit::messRichtungUmschalten()
{
    QAction* a = knoepfe_.value("AUTO_MESSRICHTUNG");
    if (app().MessRichtung == -1) {
        a->setIcon(icon(QStringLiteral("ICON92")));
        app().MessRichtung = 0;
    } else {
        a->setIcon(icon(QStringLiteral("ICON91")));
        app().MessRichtung = -1;
    }
    a->setChecked(true);
}

bool FormGeradheit::zMausEditieren() const
{
    return knoepfe_.value("ZMMOD")->isChecked();
}

void FormGeradheit::zMausDruecken(double x)
{
    MessKopf_G& k = rec().GerKopf;
    const GMausDruck d = g_ZMausDruecken(rec().ZMaus_G, k, zMausEditieren(), x);
    if (d.waehle > 0 && d.waehle != k.MPBlock.AktMP)
        setAktuellerMP(d.waehle - k.MPBlock.AktMP);
    if (d.gehalten)
        positionsAnzeige();
}

void FormGeradheit::zMausZiehen(int knoepfe, double x)
{
    if (!zMausEditieren() || knoepfe != 1 || rec().ZMaus_G.Aktiv != -1)
        return;
    diagX_->setCursor(Qt::SizeHorCursor);
    diagY_->setCursor(Qt::SizeHorCursor);
    if (!g_ZMausZiehen(rec().ZMaus_G, rec().GerKopf, true, knoepfe, static_cast<float>(x)))
        return;
    positionsAnzeige();
    rec().GerX.Bereich.LetzterBereich = 0;
    rec().GerY.Bereich.LetzterBereich = 0;
    aktualisieren(-1);
}

void FormGeradheit::zMausLoslassen()
{
    if (!zMausEditieren())
        return;
    diagX_->setCursor(Qt::SizeAllCursor);
    diagY_->setCursor(Qt::SizeAllCursor);
    if (!g_ZMausLoslassen(rec().ZMaus_G, true))
        return;
    rec().GerX.Bereich.LetzterBereich = 0;
    rec().GerY.Bereich.LetzterBereich = 0;
    setAktuellerMP(0);
    meldungen().beep();
}

void FormGeradheit::zMausTaste(int tastenCode)
{
    if (!zMausEditieren() || rec().ZMaus_G.Aktiv != -1)
        return;
    if (!g_ZMausTaste(rec().ZMaus_G, rec().GerKopf, true, tastenCode))
        return;
    positionsAnzeige();
    rec().GerX.Bereich.LetzterBereich = 0;
    rec().GerY.Bereich.LetzterBereich = 0;
    aktualisieren(-1);
}

// ---------------------------------------------------------------------------
// Toolbar

void FormGeradheit::tasteGedrueckt(const QString& key)
{
    MessKopf_G& k = rec().GerKopf;
    anzeigeBereit_ = true;
    QAction* a = knoepfe_.value(key);
    if (key == QLatin1String("ZL")) {
        setAktuellerMP(-1);
        return;
    }
    if (key == QLatin1String("ZR")) {
        setAktuellerMP(1);
        return;
    }
    if (key == QLatin1String("ROH") || key == QLatin1String("ISO")) {
        k.Messart = key == QLatin1String("ROH") ? GMessart::Roh : GMessart::Iso;
        if (a)
            a->setChecked(true);
        for (const char* n : {"REF1", "REF2", "OFFSET"})
            knoepfe_.value(QString::fromLatin1(n))->setVisible(false);
    } else if (key == QLatin1String("REF")) {
        if (a)
            a->setChecked(true);
        const QString m = GetProfile(MessInfo, QStringLiteral("REF_METH"), QStringLiteral("1"));
        if (m == QLatin1String("0")) {
            k.Messart = GMessart::Ref1;
            knoepfe_.value("REF1")->setVisible(true);
            knoepfe_.value("REF2")->setVisible(false);
        } else if (m == QLatin1String("1")) {
            k.Messart = GMessart::Ref2;
            knoepfe_.value("REF1")->setVisible(true);
            knoepfe_.value("REF2")->setVisible(true);
        } else if (m == QLatin1String("2")) {
            k.Messart = GMessart::RefOffset;
            knoepfe_.value("REF1")->setVisible(true);
            knoepfe_.value("REF2")->setVisible(true);
            knoepfe_.value("OFFSET")->setVisible(false);
        }
    } else if (key == QLatin1String("REF1")) {
        if (k.MPBlock.AktMP < k.REF2)
            k.REF1 = k.MPBlock.AktMP;
        else
            meldungen().beep();
    } else if (key == QLatin1String("REF2")) {
        if (k.MPBlock.AktMP > k.REF1)
            k.REF2 = k.MPBlock.AktMP;
        else
            meldungen().beep();
    } else if (key == QLatin1String("OFFSET")) {
        const int m = k.MPBlock.AktMP;
        if (m == k.REF2 && m >= 1 && m <= MaxMPs && rec().GerX.Werte[m] != LeerWert && rec().GerY.Werte[m] != LeerWert) {
            k.OffsetMP = Integer(m);
            a->setChecked(true);
            statX_[10]->setText(QStringLiteral("X_Offs:  ????"));
            statY_[10]->setText(QStringLiteral("Y_Offs:  ????"));
            offsetAktiv_ = -1;
            tastenstatus_ = GAnfrage::Einzel;
            tmrKeyPressed_->stop();   // the request stays until the next polling tick
        } else {
            a->setChecked(false);
            meldungen().beep();
        }
    } else if (key == QLatin1String("ZMMOD")) {
        const bool an = a->isChecked();
        diagX_->setCursor(an ? Qt::SizeAllCursor : Qt::UpArrowCursor);
        diagY_->setCursor(an ? Qt::SizeAllCursor : Qt::UpArrowCursor);
        hintergrund(txtDistanz_, an ? 0xFFFFFF : 0xF0F0F0);
        txtDistanz_->setEnabled(an);
        txtDistanz_->setVisible(an);
        if (an)
            txtDistanz_->setToolTip(DicText(3092));
        lblDistanzAct_->setEnabled(!an);
        lblDistanzAct_->setVisible(!an);
    } else if (key == QLatin1String("NEU")) {
        datei_->neu();
    } else if (key == QLatin1String("LADEN")) {
        datei_->oeffnen();
    } else if (key == QLatin1String("SPEICHERN")) {
        datei_->speichern();
    } else if (key == QLatin1String("STATISTIK")) {
        // Only the keys appear and go; the switches and panels stay as they are.
        for (const char* n : {"x", "s", "R", "t"})
            knoepfe_.value(QString::fromLatin1(n))->setVisible(a->isChecked());
    } else if (key == QLatin1String("x") || key == QLatin1String("s") || key == QLatin1String("R")
               || key == QLatin1String("t")) {
        const bool an = a->isChecked();
        AnzeigeSchalter_G& sch = k.AnzeigeSchalter_G;
        Integer& schalter = key == QLatin1String("x") ? sch.x
                            : key == QLatin1String("s") ? sch.s
                            : key == QLatin1String("R") ? sch.R
                                                        : sch.t;
        schalter = an ? -1 : 0;
        if (key == QLatin1String("t")) {
            zeigeToleranz();
            for (int i = 3; i <= 8; ++i) {
                statX_[size_t(i)]->setVisible(an);
                statY_[size_t(i)]->setVisible(an);
            }
        } else {
            const int i = key == QLatin1String("x") ? 0 : key == QLatin1String("s") ? 1 : 2;
            statX_[size_t(i)]->setVisible(an);
            statY_[size_t(i)]->setVisible(an);
        }
    } else if (key == QLatin1String("XNZOOM")) {
        numZoomUmschalten(true);
    } else if (key == QLatin1String("YNZOOM")) {
        numZoomUmschalten(false);
    } else if (key == QLatin1String("XYAMPL")) {
        const bool an = a->isChecked();
        leisteX_->setVisible(an);
        leisteY_->setVisible(an);
        if (an) {
            leisteX_->modusZeigen();
            leisteY_->modusZeigen();
        }
    } else if (key == QLatin1String("AUTO_MESSRICHTUNG")) {
        messRichtungUmschalten();
    } else if (key == QLatin1String("XYMP1")) {
        tastenstatus_ = GAnfrage::Einzel;
        tmrKeyPressed_->start();
    } else if (key == QLatin1String("XYMPN")) {
        tastenstatus_ = GAnfrage::Praezision;
        tmrKeyPressed_->start();
    } else if (key == QLatin1String("XYMPNN")) {
        tastenstatus_ = GAnfrage::Schnell;
        tmrKeyPressed_->stop();
        tmrKeyPressed_->start();
    }
    rec().GerX.Bereich.LetzterBereich = 0;
    rec().GerY.Bereich.LetzterBereich = 0;
    aktualisieren(0);
}

// ---------------------------------------------------------------------------
// Polling and measuring modes

QString FormGeradheit::befehl(const QString& buchstabe, const QString& filter) const
{
    const MessKopf_G& k = rec().GerKopf;
    return k.KameraPort.KameraID.voll() + (filter.isEmpty() ? k.KameraPort.Filter.voll() : filter)
           + QStringLiteral("--") + buchstabe;
}

int FormGeradheit::onlineFlag() const
{
    return istOnline() ? -1 : 0;
}

bool FormGeradheit::istOnline() const
{
    return menues_.value("M_ZQKOnline")->isChecked();
}

quint32 FormGeradheit::ledFarbe() const
{
    return instrumente().LedFarbe;
}

void FormGeradheit::pollingTick()
{
    tmrPolling_->stop();
    LedBlinken(lblLedKomm_, instrumente().LedFarbe);
    tmrJ_->stop();
    if (!tmrInfoToggle_->isActive())   // enabled, not restarted: it must get to tick
        tmrInfoToggle_->start();
    if (schliessenAngefordert_) {
        schliessenZweiterSchritt();
        return;
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    ++transaktionen_;
    if (!KameraBefehl(kamera_, befehl(QStringLiteral("T")), 0.5, r, onlineFlag())) {
        setInfoIcon(QStringLiteral("ICONFUNK"));
        kameraFehler();
        return;
    }
    const GPollErgebnis e = g_PollTaste(r.Taste, r.Zustand, mehrpunktAktiv_, tastenstatus_);
    if (!e.icon.isEmpty())
        setInfoIcon(e.icon);
    if (e.latchNeu) {
        tmrKeyPressed_->stop();
        tmrKeyPressed_->start();
    }
    if (e.schritt != 0)
        tasteGedrueckt(e.schritt < 0 ? QStringLiteral("ZL") : QStringLiteral("ZR"));
    if (e.pollingWieder)
        tmrPolling_->start();
    if (tastenstatus_ == GAnfrage::Einzel || tastenstatus_ == GAnfrage::Leitung)
        einzelMessung();
    else if (tastenstatus_ == GAnfrage::Praezision)
        praezisionStarten();
    else if (tastenstatus_ == GAnfrage::Schnell)
        schnellStarten();
}

void FormGeradheit::einzelMessung()
{
    MessKopf_G& k = rec().GerKopf;
    tmrPolling_->stop();
    setWertFarbe(0x000000);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    k.KameraPort.Filter = app().AktFilter;
    knoepfe_.value("XYMP1")->setChecked(true);
    tbr_->setEnabled(false);
    auto ende = [this] {
        QApplication::restoreOverrideCursor();
        setWertFarbe(0xFFFF00);
        tastenstatus_ = GAnfrage::Keine;
        tbr_->setEnabled(true);
        knoepfe_.value("XYMP1")->setChecked(false);
        tmrPolling_->start();
    };
    // Adaptive measuring comes with its own issue; until then a request takes
    // one averaged reading, as with a fixed measuring time.
    if (k.DistoPort.DistoON != 0) {
        if (!DistoBefehl(disto_, QStringLiteral("g\r\n"), 2.0, instrumente().DistoKanal, -1)) {
            QApplication::restoreOverrideCursor();
            setInfoIcon(QStringLiteral("ICONDISTO"));
            distoFehler();
            return;
        }
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    ++transaktionen_;
    if (!KameraBefehl(kamera_, befehl(QStringLiteral("M")), app().FilterZeitM, r, onlineFlag())) {
        QApplication::restoreOverrideCursor();
        setInfoIcon(QStringLiteral("ICONFUNK"));
        kameraFehler();
        return;
    }
    if (r.AntwortTyp == QLatin1String("m")) {
        mpUebernehmen(r);
        if (kamera_.dsr())
            kamera_.setRts(true);
    } else {
        setInfoIcon(QStringLiteral("ICONFRG"));
    }
    ende();
}

void FormGeradheit::praezisionStarten()
{
    knoepfe_.value("XYMP1")->setEnabled(false);
    knoepfe_.value("XYMPN")->setChecked(true);
    knoepfe_.value("XYMPN")->setEnabled(true);
    knoepfe_.value("XYMPKMP")->setEnabled(false);
    tastenstatus_ = GAnfrage::Keine;
    tmrKeyPressed_->setInterval(1400);
    setWertFarbe(0xFFFFFF);
    if (menues_.value("M_ZQKOnline")->isEnabled())
        lblKamera_->setText(DicText(3003) + QStringLiteral(": ") + FilterText(rec().GerKopf.KameraPort.Filter.text()));
    distoZaehler_ = distoIntervall_;
    tmrPolling_->stop();
    tmrJ_->start();
}

void FormGeradheit::schnellStarten()
{
    knoepfe_.value("XYMPNN")->setChecked(true);
    knoepfe_.value("XYMP1")->setEnabled(false);
    knoepfe_.value("XYMPKMP")->setEnabled(false);
    tastenstatus_ = GAnfrage::Keine;
    tmrKeyPressed_->setInterval(1400);
    tmrJ_->setInterval(15);
    rec().GerKopf.KameraPort.Filter = g_SchnellFilter(app().AktFilter);
    distoZaehler_ = distoIntervall_;
    tmrPolling_->stop();
    tmrJ_->start();
}

void FormGeradheit::justageTick()
{
    LedBlinken(lblLedKomm_, instrumente().LedFarbe);
    tmrJ_->stop();
    tmrPolling_->stop();
    if (schliessenAngefordert_) {
        schliessenZweiterSchritt();
        return;
    }
    QApplication::processEvents();
    MessKopf_G& k = rec().GerKopf;
    if (k.DistoPort.DistoON != 0 && distoZaehler_ >= distoIntervall_) {
        distoZaehler_ = 0;
        if (!DistoBefehl(disto_, QStringLiteral("g\r\n"), 2.0, instrumente().DistoKanal, -1)) {
            setInfoIcon(QStringLiteral("ICONDISTO"));
            distoFehler();
            return;
        }
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    ++transaktionen_;
    if (!KameraBefehl(kamera_, befehl(QStringLiteral("J")), app().FilterZeitJ, r, onlineFlag())) {
        setInfoIcon(QStringLiteral("ICONFUNK"));
        kameraFehler();
        return;
    }
    if (r.AntwortTyp == QLatin1String("j"))
        justageWert(r);
    else
        setInfoIcon(QStringLiteral("ICONFRG"));
    if (r.Zustand == QLatin1String("B"))
        setInfoIcon(QStringLiteral("ICONBAT"));
    else if (r.Zustand == QLatin1String("S"))
        setInfoIcon(QStringLiteral("ICONSIM"));
    ++distoZaehler_;
    if (g_JustageEnde(r.Taste, tastenstatus_))
        messungBeenden();
    else
        tmrJ_->start();
}

void FormGeradheit::adaptTick()
{
    // Adaptive measuring attaches here; until it does, the tick only ends.
    tmrMj_->stop();
    if (schliessenAngefordert_) {
        schliessenZweiterSchritt();
        return;
    }
    messungBeenden();
}

void FormGeradheit::justageWert(EmpfaengerAntwort& r)
{
    if (!pruefeIntensitaet(r))
        return;
    if (mpSpeichern(r)) {
        distanzSichern();
    } else {
        tastenstatus_ = GAnfrage::Praezision;
        setAktuellerMP(0);
    }
}

void FormGeradheit::tasteLoslassen()
{
    tastenstatus_ = GAnfrage::Keine;
    tmrKeyPressed_->stop();
}

void FormGeradheit::setInfoIcon(const QString& key)
{
    infoTag_ = QStringLiteral("1");
    infoIcon_ = key;
    imgInfo_->setPixmap(iconPixmap(key, qMax(8, imgInfo_->height() - 4)));
}

void FormGeradheit::infoToggleTick()
{
    if (Val(infoTag_) == 1) {
        infoTag_ = QStringLiteral("0");
        imgInfo_->setVisible(true);
    } else {
        imgInfo_->setVisible(false);
    }
}

// ---------------------------------------------------------------------------
// Measuring points

void FormGeradheit::mpUebernehmen(EmpfaengerAntwort& r)
{
    if (!pruefeIntensitaet(r))
        return;
    setWertFarbe(0xFFFFFF);
    if (!mpSpeichern(r))
        return;
    distanzSichern();
    const int mp = rec().GerKopf.MPBlock.AktMP;
    Warten(pausen().nachMP, true);
    for (int i = 0; i < 3; ++i)
        meldungen().beep();
    emit punktGespeichert(mp);
    setAktuellerMP(app().MessRichtung == -1 ? 1 : -1);
}

bool FormGeradheit::mpSpeichern(EmpfaengerAntwort& r)
{
    MessKopf_G& k = rec().GerKopf;
    const int a = k.MPBlock.AktMP;
    const GSpeicherErgebnis e = g_MPSpeichern(k, rec().GerX, rec().GerY, rec().GerDisto, r.RohX, r.RohY,
                                              instrumente().DistoKanal.Wert3, offsetAktiv_);
    if (e.ordnungsFehler) {
        hintergrund(txtDistanz_, 0xFF0000);
        hintergrund(lblDistanzAct_, 0xFF0000);
        distoZaehler_ = distoIntervall_;
        setInfoIcon(QStringLiteral("ICONDISTO"));
        Warten(pausen().fehler, true);
        const QString text = DicText(6042) + QStringLiteral("  Err: ") + Str(99) + app().CrLf + DicText(6044) + app().CrLf
                             + QStringLiteral("MP(") + Str(a) + QStringLiteral(")") + QStringLiteral(" > MP(") + Str(a - 1)
                             + QStringLiteral(") etc. !!!");
        meldungen().msgBox(text, MsgStil::Exclamation, QStringLiteral("LUNQAR-") + DicText(5500));
        meldungen().beep();
        Warten(pausen().fehler, true);
        return false;
    }
    if (!e.gespeichert)
        return false;
    emit punktGemessen(a);
    pruefeIntensitaet(r);
    if (k.Messart == GMessart::RefOffset) {
        if (e.offsetGemessen) {
            const QString fmt = ZahlFormat(k.NKStellen);
            statX_[10]->setVisible(true);
            statY_[10]->setVisible(true);
            statX_[10]->setText(QStringLiteral("X_Offs: ") + Format(rec().GerX.Offset, fmt));
            statY_[10]->setText(QStringLiteral("Y_Offs: ") + Format(rec().GerY.Offset, fmt));
        }
        if (e.zurueckAufRef2) {
            setAktuellerMP(-1);
            knoepfe_.value("OFFSET")->setVisible(true);
            knoepfe_.value("OFFSET")->setChecked(false);
        }
    } else {
        hintergrund(txtDistanz_, 0xF0F0F0);
        hintergrund(lblDistanzAct_, 0xF0F0F0);
        hintergrund(lblZOffset_, 0x0000FF);
        vordergrund(lblZOffset_, 0xFFFF00);
    }
    aktualisieren(0);
    return true;
}

void FormGeradheit::distanzSichern()
{
    MessKopf_G& k = rec().GerKopf;
    if (k.DistoPort.DistoON == 0)
        return;
    g_PosAusDistanz(k, rec().GerDisto);
    if (k.MPBlock.AktMP == k.MPBlock.AnzMPs) {
        k.MPBlock.Distanz = k.MPBlock.Z[std::clamp<int>(k.MPBlock.AnzMPs, 1, MaxMPs)];
        PutProfile(MessInfo, QStringLiteral("Distanz"), Str(k.MPBlock.Distanz));
    }
    rec().GerX.Bereich.LetzterBereich = 0;
    rec().GerY.Bereich.LetzterBereich = 0;
    aktualisieren(0);
}

void FormGeradheit::setAktuellerMP(int schritt)
{
    MessKopf_G& k = rec().GerKopf;
    if (!g_MPSchritt(k, rec().GerX, rec().GerY, rec().GerDisto, schritt)) {
        // The line is full: it does not grow past the last MP the arrays hold.
        meldungen().beep();
        setInfoIcon(QStringLiteral("ICONDISTO"));
    }
    positionsAnzeige();
    aktualisieren(-1);
}

void FormGeradheit::positionsAnzeige()
{
    const MPBlock& mp = rec().GerKopf.MPBlock;
    const bool zoll = app().MassArt == 1;
    const double z = g_MPPosition(rec().GerKopf, mp.AktMP);
    const QString fmt = zoll ? QStringLiteral("0.0") : QStringLiteral("0");
    const QString einheit = zoll ? QStringLiteral(" in") : QStringLiteral(" mm");
    const double f = zoll ? 25.4 : 1.0;
    const QString pos = z == LeerWert ? QStringLiteral("?") : Format(z / f, fmt);
    txtDistanz_->setText(pos);
    lblDistanzAct_->setText(pos);
    lblDistanzMax_->setText(Format(mp.Distanz / f, fmt) + einheit);
    if (mp.ZOffset != LeerWert && rec().GerKopf.DistoPort.DistoON != 0) {
        lblZOffset_->setVisible(true);
        lblZOffset_->setText(Format(mp.ZOffset / f, fmt) + einheit);
    }
}

void FormGeradheit::positionEingegeben()
{
    if (!knoepfe_.value("ZMMOD")->isChecked())
        return;
    MessKopf_G& k = rec().GerKopf;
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
    if (zoll)
        d *= 25.4;
    g_PositionEingeben(k, d);
    positionsAnzeige();
    rec().GerX.Bereich.LetzterBereich = 0;
    rec().GerY.Bereich.LetzterBereich = 0;
    aktualisieren(-1);
    txtDistanz_->setEnabled(false);
    txtDistanz_->setEnabled(true);
}

void FormGeradheit::messungBeenden()
{
    setWertFarbe(0xFFFF00);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    tbr_->setEnabled(true);
    for (const char* n : {"XYMP1", "XYMPN", "XYMPNN"})
        knoepfe_.value(QString::fromLatin1(n))->setChecked(false);
    for (const char* n : {"XYMP1", "XYMPN", "XYMPNN"})
        knoepfe_.value(QString::fromLatin1(n))->setEnabled(true);
    tmrKeyPressed_->setInterval(1400);
    tastenstatus_ = GAnfrage::Keine;
    rec().GerKopf.KameraPort.Filter = app().AktFilter;
    adaptProgress_->setVisible(false);
    tmrJ_->stop();
    tmrMj_->stop();
    tmrPolling_->start();
    positionsAnzeige();
}

void FormGeradheit::setWertFarbe(quint32 f)
{
    wertFarbe_ = f;
    for (QLabel* l : {wertX_, wertY_, zX_, zY_, mpX_, mpY_})
        vordergrund(l, f);
}

void FormGeradheit::wertPanelsLeer()
{
    const QString leer = LeerFormat(rec().GerKopf.NKStellen) + QStringLiteral(" ");
    wertX_->setText(leer);
    wertY_->setText(leer);
}

// ---------------------------------------------------------------------------
// Instrument connection

int FormGeradheit::pruefeIntensitaet(EmpfaengerAntwort& r)
{
    const auto soll = rundeGerade(StrToDbl(GetProfile(Info, QStringLiteral("NormInt_Laser"), QStringLiteral("0"))));
    int i = r.Intensitaet;
    if (IstWahr(GetProfile(Info, QStringLiteral("LaserPowerControl"), QStringLiteral("0")))) {
        const GRegelEnde ende = g_LeistungRegeln(
            soll, i, app().LaserFaktor, app().LaserLeistung,
            [this](int v) {
                return LevelBefehl(level_, QStringLiteral("SP4\t%1").arg(v), 1.0, instrumente().LevelKanal, onlineFlag(), 4) != 0;
            },
            [this, &r] {
                ++transaktionen_;
                KameraBefehl(kamera_, befehl(QStringLiteral("J"), QStringLiteral("0")), app().FilterZeitJ, r, onlineFlag());
                return int(r.Intensitaet);
            },
            [this] { setInfoIcon(QStringLiteral("ICONINTENS")); });
        if (ende == GRegelEnde::KeineAntwort || ende == GRegelEnde::Grenze || ende == GRegelEnde::Runden)
            setInfoIcon(QStringLiteral("ICON_V3"));
    } else if (i > soll) {
        PutProfile(Info, QStringLiteral("NormInt_Laser"), QString::number(i));
    }
    const double x = std::abs((r.RohX - 250000.0) / 10000.0);
    const double y = std::abs((r.RohY - 250000.0) / 10000.0);
    const bool sim = !istOnline();
    if (sim || x > app().MessBereich || y > app().MessBereich) {
        setWertFarbe(0xFF0000);
    } else if (tastenstatus_ == GAnfrage::Keine) {
        setWertFarbe(0xFFFF00);
    } else {
        setWertFarbe(0xFFFFFF);
        if (i < soll - 6)
            setInfoIcon(QStringLiteral("ICONINTE"));
    }
    lblStatus_->setText(DicText(3081) + QStringLiteral(": ") + strZahl(i) + QStringLiteral(" % "));
    statusLabelFarbe(lblStatus_, g_IntensitaetFarbe(i, sim));
    if (g_IntensitaetGueltig(i))
        return -1;
    setInfoIcon(QStringLiteral("ICONINTENS"));
    setWertFarbe(0xFFFFFF);
    wertPanelsLeer();
    return 0;
}

void FormGeradheit::statusLabelFarbe(QLabel* l, quint32 f)
{
    hintergrund(l, f);
}

void FormGeradheit::onlineGehen()
{
    MessKopf_G& k = rec().GerKopf;
    InstrumentZustand& z = instrumente();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto ende = [this] {
        QApplication::restoreOverrideCursor();
        aktualisieren(0);
    };
    if (!KameraOeffnen(kamera_, k.KameraPort.PortNr, k.KameraPort.BaudRate.text(), k.KameraPort.KameraID.voll(),
                       z.KameraKanal)) {
        const int fehler = z.KameraKanal.ErsterFehler;
        QString text = DicText(6011) + app().CrLf + app().CrLf + QStringLiteral("Com: ") + Format(k.KameraPort.PortNr, QStringLiteral("0"));
        if (fehler == 32000)
            text += QStringLiteral(";  ") + DicText(6025);
        else if (fehler == 32001)
            text += QStringLiteral(";  ") + DicText(6024);
        else
            text += QStringLiteral(" - ") + DicText(6026) + app().CrLf + QStringLiteral("(") + DicText(6027) + QStringLiteral(")");
        text += app().CrLf + QStringLiteral("Err:") + strZahl(fehler) + app().CrLf + app().CrLf + DicText(6012);
        app().MsgTitel = QStringLiteral("LUNQAR-") + DicText(5500);
        app().MsgText = text;
        meldungen().beep();
        meldungen().msgBox(text, MsgStil::Question | MsgStil::OkOnly, app().MsgTitel);
        simulationGehen();
        ende();
        return;
    }
    if (IstWahr(GetProfile(Info, QStringLiteral("LaserPowerControl"), QStringLiteral("0")))) {
        const int levelPort = rundeGerade(Val(GetProfile(Info, QStringLiteral("LevelPortNr"), QStringLiteral("0"))));
        if (!LevelOeffnen(level_, levelPort, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), z.LevelKanal)) {
            levelFehler();
            simulationGehen();
            ende();
            return;
        }
        LevelBefehl(level_, QStringLiteral("GP2"), 1.0, z.LevelKanal, -1, 2);
    }
    if (k.DistoPort.DistoON != 0) {
        if (!DistoOeffnen(disto_, k.DistoPort.DistoPortNr, k.DistoPort.DistoBaudRate.text(), QStringLiteral("99"),
                          z.DistoKanal)) {
            k.DistoPort.DistoON = 0;
            distoFehler();
            simulationGehen();
            ende();
            return;
        }
        Warten(pausen().distoStart, true);
        DistoBefehl(disto_, QStringLiteral("p\r\n"), 2.0, z.DistoKanal, -1);
        Warten(pausen().distoStart, true);
        const int ok = DistoBefehl(disto_, QStringLiteral("o\r\n"), 2.0, z.DistoKanal, -1);
        Warten(pausen().distoStart, true);
        if (!ok) {
            distoFehler();
            simulationGehen();
            ende();
            return;
        }
    }
    menues_.value("M_ZQKSimulation")->setChecked(false);
    menues_.value("M_ZQKOnline")->setChecked(true);
    menues_.value("M_ZQKOnline")->setEnabled(true);
    ledSetzen(LedGruen);
    kamera_.setDsrUeberwachung(true);
    if (kamera_.dsr()) {
        kamera_.setRts(false);
        tastenstatus_ = GAnfrage::Keine;
        tmrKeyPressed_->stop();
        tmrKeyPressed_->start();
        Warten(pausen().tasteLeitung, true);
    }
    tmrPolling_->start();
    ende();
}

void FormGeradheit::simulationGehen()
{
    ledSetzen(LedRot);
    menues_.value("M_ZQKSimulation")->setChecked(true);
    menues_.value("M_ZQKOnline")->setChecked(false);
    menues_.value("M_ZQKOnline")->setEnabled(false);
    tmrPolling_->start();
    app().MessBereich = 2.1;
    lblKamera_->setText(QStringLiteral("Simulation only"));
    hintergrund(lblKamera_, 0xFF0000);
}

void FormGeradheit::ledSetzen(quint32 f)
{
    instrumente().LedFarbe = f;
    hintergrund(lblLedKomm_, f);
}

void FormGeradheit::dsrGeaendert(bool gehalten)
{
    kamera_.setRts(false);
    if (gehalten) {
        tastenstatus_ = GAnfrage::Leitung;
        tmrKeyPressed_->stop();
        tmrKeyPressed_->start();
    }
}

void FormGeradheit::diagnoseZeile()
{
    // Formatting the line at every reply is most of an idle poll's cost;
    // while it is hidden nobody reads it, and showing it fills it in.
    if (lblMSCommInput_[0]->isHidden())
        return;
    const EmpfaengerAntwort& r = instrumente().KameraKanal;
    auto f = [](qint64 v) { return QStringLiteral("  ") + Format(double(v), QStringLiteral("0")); };
    lblMSCommInput_[0]->setText(r.RahmenText + QStringLiteral(" ¦ ICA:") + f(r.ICA) + QStringLiteral(" ¦ ICM:") + f(r.ICM)
                                + QStringLiteral(" ¦ BCC:") + f(r.AnzBCC) + QStringLiteral(" ¦ COM:") + f(r.AnzCOM)
                                + QStringLiteral(" ¦ ERR:") + f(r.ErsterFehler));
    if (rec().GerKopf.AdaptParameter.AutoAdapt == -1) {
        const double sekunden = app().AdaptZeit > 0 ? MonotonSekunden() - app().AdaptZeit : 0.0;
        lblMSCommInput_[1]->setText(QStringLiteral("Nmess:   ") + Format(app().AdaptAnz, QStringLiteral("0"))
                                    + QStringLiteral("  ¦  MA-Zeit:   ") + Format(sekunden, QStringLiteral("0.0"))
                                    + QStringLiteral(" s  ¦  Y_ERR:   ") + Format(app().AdaptGenauY, QStringLiteral("0.0000")));
    }
}

void FormGeradheit::diagnoseUmschalten()
{
    const bool an = !lblMSCommInput_[0]->isVisible();
    for (QLabel* l : lblMSCommInput_)
        l->setVisible(an);
    if (an)
        diagnoseZeile();
}

bool FormGeradheit::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == panelForm_) {
            diagnoseUmschalten();
            return true;
        }
        if (o == lblMSCommInput_[1]) {
            statusAbfrage();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void FormGeradheit::statusAbfrage()
{
    tmrPolling_->stop();
    Warten(pausen().fehler, true);
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    ++transaktionen_;
    if (KameraBefehl(kamera_, befehl(QStringLiteral("S")), 0.5, r, onlineFlag())) {
        if (r.AntwortTyp == QLatin1String("s"))
            lblMSCommInput_[1]->setText(r.RahmenText + QStringLiteral("  ¦  Temp:  ")
                                        + Format(r.Temperatur / 10.0, QStringLiteral("0.0")) + QStringLiteral("°C  ¦  Bat:  ")
                                        + Format(r.Batterie, QStringLiteral("0")) + QStringLiteral("%"));
        else
            setInfoIcon(QStringLiteral("ICONFRG"));
    } else {
        setInfoIcon(QStringLiteral("ICONFUNK"));
        kameraFehler();
    }
    Warten(pausen().fehler, true);
    tmrPolling_->start();
}

void FormGeradheit::kameraFehler()
{
    messungBeenden();
    tmrPolling_->stop();
    setInfoIcon(QStringLiteral("ICONFUNK"));
    Warten(pausen().fehler, true);
    MessKopf_G& k = rec().GerKopf;
    InstrumentZustand& z = instrumente();
    KameraSchliessen(kamera_);
    if (KameraOeffnen(kamera_, k.KameraPort.PortNr, k.KameraPort.BaudRate.text(), k.KameraPort.KameraID.voll(),
                      z.KameraKanal)) {
        ledSetzen(LedGruen);
        if (k.DistoPort.DistoON != 0)
            distoFehler();
    } else {
        app().MsgTitel = QStringLiteral("LUNQAR-") + DicText(5500);
        app().MsgText = DicText(6040) + QStringLiteral("  Err: ") + strZahl(z.KameraKanal.ErsterFehler) + app().CrLf
                        + app().CrLf + DicText(6041);
        Warnung(app().MsgTitel, app().MsgText);
    }
    Warten(pausen().fehler, true);
    tmrPolling_->start();
}

void FormGeradheit::distoFehler()
{
    messungBeenden();
    tmrPolling_->stop();
    setInfoIcon(QStringLiteral("ICONDISTO"));
    Warten(pausen().fehler, true);
    MessKopf_G& k = rec().GerKopf;
    InstrumentZustand& z = instrumente();
    DistoSchliessen(disto_);
    if (DistoOeffnen(disto_, k.DistoPort.DistoPortNr, k.DistoPort.DistoBaudRate.text(), QStringLiteral("99"),
                     z.DistoKanal)) {
        ledSetzen(LedGruen);
    } else {
        app().MsgTitel = QStringLiteral("LUNQAR-") + DicText(5500);
        app().MsgText = DicText(6042) + QStringLiteral("  Err: ") + strZahl(z.DistoKanal.ErsterFehler) + app().CrLf
                        + app().CrLf + DicText(6043);
        Warnung(app().MsgTitel, app().MsgText);
        const bool ok = DistoOeffnen(disto_, k.DistoPort.DistoPortNr, k.DistoPort.DistoBaudRate.text(),
                                     QStringLiteral("99"), z.DistoKanal);
        ledSetzen(ok ? LedGruen : LedRot);
    }
    Warten(pausen().fehler, true);
    tmrPolling_->start();
}

void FormGeradheit::levelFehler()
{
    messungBeenden();
    tmrPolling_->stop();
    setInfoIcon(QStringLiteral("ICON_V3"));
    QApplication::processEvents();
    Warten(pausen().fehler, true);
    InstrumentZustand& z = instrumente();
    LevelSchliessen(level_);
    const int levelPort = rundeGerade(Val(GetProfile(Info, QStringLiteral("LevelPortNr"), QStringLiteral("0"))));
    if (LevelOeffnen(level_, levelPort, QStringLiteral("115200,N,8,1"), QStringLiteral("1"), z.LevelKanal)) {
        ledSetzen(LedGruen);
    } else {
        app().MsgTitel = QStringLiteral("LUNQAR-") + DicText(5502);
        app().MsgText = DicText(6045) + QStringLiteral("  Err: ") + strZahl(z.LevelKanal.ErsterFehler) + app().CrLf
                        + app().CrLf + DicText(6046);
        Warnung(app().MsgTitel, app().MsgText);
    }
    QApplication::processEvents();
    Warten(pausen().leistung, true);
    tmrPolling_->start();
}

// ---------------------------------------------------------------------------
// Closing in two steps

void FormGeradheit::closeEvent(QCloseEvent* e)
{
    if (zweiterSchritt_) {
        portsSchliessen();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        for (QTimer* t : {tmrPolling_, tmrJ_, tmrMj_, tmrKeyPressed_, tmrInfoToggle_})
            t->stop();
        e->accept();
        emit geschlossen();
        return;
    }
    int antwort = -1;
    if (rec().GerKopf.DateiStand.Geaendert == -1) {
        const int knopf = meldungen().msgBox(DicText(6009), MsgStil::Question | MsgStil::YesNoCancel,
                                             QStringLiteral("LUNQAR-") + DicText(5500));
        if (knopf == MsgAntwort::Cancel)
            antwort = 0;
        else if (knopf == MsgAntwort::Yes)
            antwort = datei_->Speichern_G() ? -1 : 0;
    }
    if (antwort == -1) {
        schliessenAngefordert_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A window whose measuring ticks have stopped still closes: the poll
        // is the tick that carries the request out.
        if (!tmrPolling_->isActive() && !tmrJ_->isActive() && !tmrMj_->isActive())
            tmrPolling_->start();
    }
    e->ignore();
    aktualisieren(0);
}

void FormGeradheit::schliessenZweiterSchritt()
{
    meldungen().beep();
    zweiterSchritt_ = true;
    QWidget* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (rahmen)
        rahmen->close();
    else
        close();
}

void FormGeradheit::instrumenteFreigeben()
{
    for (QTimer* t : {tmrPolling_, tmrJ_, tmrMj_, tmrKeyPressed_, tmrInfoToggle_})
        t->stop();
    portsSchliessen();
}

bool FormGeradheit::untaetig() const
{
    return tastenstatus_ == GAnfrage::Keine && !tmrJ_->isActive() && !tmrMj_->isActive() && !mehrpunktAktiv_;
}

void FormGeradheit::portsSchliessen()
{
    kamera_.setDsrUeberwachung(false);
    KameraSchliessen(kamera_);
    DistoSchliessen(disto_);
    LevelSchliessen(level_);
}

// ---------------------------------------------------------------------------
// Accessors

QAction* FormGeradheit::menue(const QString& name) const
{
    return menues_.value(name);
}

QAction* FormGeradheit::knopf(const QString& key) const
{
    return knoepfe_.value(key);
}

QTimer* FormGeradheit::timer(const QString& name) const
{
    for (QTimer* t : {tmrPolling_, tmrJ_, tmrMj_, tmrKeyPressed_, tmrInfoToggle_})
        if (t->objectName() == name)
            return t;
    return nullptr;
}

QString FormGeradheit::statusText() const
{
    return lblStatus_->text();
}

QString FormGeradheit::kameraText() const
{
    return lblKamera_->text();
}

void FormGeradheit::setZeichner(Zeichner z)
{
    zeichner_ = std::move(z);
    diagX_->update();
    diagY_->update();
}

} // namespace lunqar::ui
