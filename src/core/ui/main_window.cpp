#include "core/ui/main_window.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/dialog_rueckkehr.h"
#include "core/ui/icons.h"
#include "core/ui/schriftwahl.h"
#include "core/ui/sprache.h"
#include "core/ui/twips.h"
#include "core/utilities.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

namespace {

// Window title: the program name spaced out, the maker after 55 blanks.
const QString kTitel = QStringLiteral("   L U N Q A R") + QString(55, ' ') + "Zorvek Systems AG";

struct MenuEintrag {
    const char* name;
    const char* eltern;          // menu it sits in; nullptr: menu bar
    const char* design;          // caption before the dictionary is read
    const char* kurz;            // shortcut
    int text;                    // dictionary text; 0 keeps the design caption
    bool untermenue;             // opens a menu of its own
};

// Menus in display order. Indices of M_DateiOeffnen are 0, 1, 3 and 4.
const MenuEintrag kMenues[] = {
    {"M_Messung", nullptr, "&Messung", "", DicNr(1017), true},
    {"M_Neu", "M_Messung", "&Neu...", "", DicNr(8044), true},
    {"M_Geradheit", "M_Neu", "&Geradheit", "F2", DicNr(1018), false},
    {"M_Parallelität", "M_Neu", "&Parallelität", "F3", DicNr(1019), false},
    {"M_Rechtwinkligkeit", "M_Neu", "&Rechtwinkligkeit", "F5", DicNr(1021), false},
    {"M_Position", "M_Neu", "P&osition", "F6", DicNr(1022), false},
    {"M_UmgebungsAnalyse", "M_Neu", "&UmgebungsAnalyse", "F7", DicNr(2300), false},
    {"M_Oeffnen", "M_Messung", "&Oeffnen...", "", DicNr(1002), true},
    {"M_DateiOeffnen(0)", "M_Oeffnen", "&Geradheit", "Shift+F2", DicNr(1018), false},
    {"M_DateiOeffnen(1)", "M_Oeffnen", "&Parallelität", "Shift+F3", DicNr(1019), false},
    {"M_DateiOeffnen(3)", "M_Oeffnen", "&Rechtwinkligkeit", "Shift+F5", DicNr(1021), false},
    {"M_DateiOeffnen(4)", "M_Oeffnen", "P&osition", "Shift+F6", DicNr(1022), false},
    {"M_Beenden", "M_Messung", "&Beenden", "", DicNr(1006), false},
    {"M_Info", nullptr, "&Info", "", DicNr(1023), false},
    {"M_Extras", nullptr, "&Extras", "", DicNr(1007), true},
    {"M_IniFile", "M_Extras", "&Grundeintellungen", "", DicNr(1024), true},
    {"M_File_H", "M_IniFile", "&Einstellungen Allg", "", DicNr(1039), false},
    {"M_File_G", "M_IniFile", "&Geradheit", "", DicNr(1018), false},
    {"M_File_P", "M_IniFile", "&Parallelität", "", DicNr(1019), false},
    {"M_File_R", "M_IniFile", "&Rechtwinkligkeit", "", DicNr(1021), false},
    {"M_File_O", "M_IniFile", "P&osition", "", DicNr(1022), false},
    {"M_File_T", "M_IniFile", "&TCP-Komm", "", DicNr(5505), false},
    {"M_Dialogsprache", "M_Extras", "&Dialogsprache...", "", DicNr(1025), true},
    {"M_SprachArt(0)", "M_Dialogsprache", "&Deutsch", "", DicNr(1026), false},
    {"M_SprachArt(1)", "M_Dialogsprache", "&Englisch", "", DicNr(1027), false},
    {"M_SprachArt(2)", "M_Dialogsprache", "&Französich", "", DicNr(1028), false},
    {"M_SprachArt(3)", "M_Dialogsprache", "&Italienisch", "", DicNr(1029), false},
    {"M_SprachArt(4)", "M_Dialogsprache", "&Spanisch", "", DicNr(1035), false},
    {"M_SprachArt(5)", "M_Dialogsprache", "Sch&wedisch", "", DicNr(1036), false},
    {"M_SprachArt(6)", "M_Dialogsprache", "&Chinese", "", DicNr(1037), false},
    {"M_SprachArt(7)", "M_Dialogsprache", "&Japanese", "", DicNr(1038), false},
    {"M_MassSystem", "M_Extras", "&MassSystem", "", DicNr(1050), true},
    {"M_MassArt(0)", "M_MassSystem", "Me&trisch", "", DicNr(1051), false},
    {"M_MassArt(1)", "M_MassSystem", "&Imperial", "", DicNr(1052), false},
};

struct Knopf {
    const char* key;
    const char* bild;
    int tooltip;
    bool trennerDavor;
};

const Knopf kKnoepfe[] = {
    {"Geradheit", "ICON31", DicNr(5500), false},
    {"Parallelität", "ICON32", DicNr(5501), false},
    {"Rechtwinkligkeit", "ICON35", DicNr(5503), false},
    {"Position", "ICON34", DicNr(5502), false},
    {"3D_NUM", "ICON38", DicNr(5502), false},
    {"GeradheitStatistik", "ICON36", DicNr(5504), true},
    {"UmgebungsAnalyse", "ICON84", DicNr(2300), true},
    {"DateiOeffnen", "ICON3", DicNr(2036), true},
    {"StartTCP", "ICON95", DicNr(5505), true},
};

QString name(const char* s)
{
    return QString::fromUtf8(s);
}

// A status field has a fixed size, and that is its size hint: laying out the
// status bar then needs no metrics of the field's font, whose engine would
// otherwise be looked up before the window is first shown.
class StatusFeld : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return fest() ? minimumSize() : QLabel::sizeHint(); }
    QSize minimumSizeHint() const override { return fest() ? minimumSize() : QLabel::minimumSizeHint(); }

private:
    bool fest() const { return minimumSize() == maximumSize() && !minimumSize().isEmpty(); }
};

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(kTitel);
    setWindowIcon(icon("ICON31"));
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(QColor(0xE0, 0xE0, 0xE0));
    setCentralWidget(mdi_);
    baueMenues();
    baueWerkzeugKnoepfe();
    baueStatusleiste();
    tabelle_ = new Befehlstabelle(*this);
    DialogRueckkehrEinrichten();
    // A key that the active measuring window uses itself is its own there.
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::tastenKlaeren);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainWindow::tastenKlaeren);
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::tastaturHalten);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainWindow::tastaturHalten);
}

MainWindow::~MainWindow()
{
    // The actions and the table go before the work area's windows do.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(mdi_, nullptr, this, nullptr);
    delete tabelle_;
    tabelle_ = nullptr;
}

void MainWindow::baueMenues()
{
    for (const MenuEintrag& m : kMenues) {
        const QString n = name(m.name);
        QMenu* eltern = m.eltern ? menues_.value(name(m.eltern)) : nullptr;
        if (m.untermenue) {
            QMenu* menu = eltern ? eltern->addMenu(name(m.design)) : menuBar()->addMenu(name(m.design));
            menu->setObjectName(n);
            menues_.insert(n, menu);
            continue;
        }
        QAction* a = eltern ? eltern->addAction(name(m.design)) : menuBar()->addAction(name(m.design));
        a->setObjectName(n);
        if (*m.kurz)
            a->setShortcut(QKeySequence(name(m.kurz)));
        a->setEnabled(false);
        befehle_.insert(n, a);
    }

    sprachGruppe_ = new QActionGroup(this);
    for (int i = 0; i < 8; ++i) {
        QAction* a = befehle_.value(QStringLiteral("M_SprachArt(%1)").arg(i));
        a->setCheckable(true);
        a->setEnabled(true);
        sprachGruppe_->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { spracheWaehlen(i); });
    }
    befehle_.value("M_SprachArt(0)")->setChecked(true);

    massGruppe_ = new QActionGroup(this);
    for (int i = 0; i < 2; ++i) {
        QAction* a = befehle_.value(QStringLiteral("M_MassArt(%1)").arg(i));
        a->setCheckable(true);
        a->setEnabled(true);
        massGruppe_->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { massArtWaehlen(i); });
    }
    befehle_.value("M_MassArt(0)")->setChecked(true);

    QAction* ende = befehle_.value("M_Beenden");
    ende->setEnabled(true);
    connect(ende, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::baueWerkzeugKnoepfe()
{
    // The keys' commands exist from the start, for the command table; the
    // toolbar that shows them is built when first asked for, at the latest
    // when the first activation has finished, as it is hidden until then.
    for (const Knopf& k : kKnoepfe) {
        auto* a = new QAction(name(k.key), this);
        a->setObjectName(name(k.key));
        a->setEnabled(false);
        befehle_.insert(name(k.key), a);
    }
}

QToolBar* MainWindow::werkzeugleiste()
{
    if (!toolbar_)
        baueWerkzeugleiste();
    return toolbar_;
}

void MainWindow::baueWerkzeugleiste()
{
    toolbar_ = new QToolBar(this);
    // The toolbar appears once the first activation has finished.
    toolbar_->setEnabled(false);
    toolbar_->setVisible(false);
    toolbar_->setObjectName("tbrLunqar");
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    for (const Knopf& k : kKnoepfe) {
        if (k.trennerDavor)
            toolbar_->addSeparator();
        QAction* a = befehle_.value(name(k.key));
        if (a->icon().isNull())
            a->setIcon(icon(name(k.bild)));
        toolbar_->addAction(a);
    }
    // The head text sits in the free part of the toolbar, centred.
    auto* platz = new QWidget(toolbar_);
    auto* zeile = new QHBoxLayout(platz);
    zeile->setContentsMargins(0, 0, 0, 0);
    headText_ = new QLabel(DicText(8002), platz);
    headText_->setObjectName("Head_Text");
    headText_->setAlignment(Qt::AlignCenter);
    // Read-only by nature; shown in the normal text colour.
    headText_->setTextInteractionFlags(Qt::NoTextInteraction);
    zeile->addStretch(1);
    zeile->addWidget(headText_);
    zeile->addStretch(1);
    platz->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(platz);
    werkzeugleisteEinpassen();
}

void MainWindow::baueStatusleiste()
{
    statusLeiste_ = new QWidget(this);
    statusLeiste_->setObjectName("PanelStatusLeiste");
    auto* zeile = new QHBoxLayout(statusLeiste_);
    auto panel = [this](const char* n) {
        auto* l = new StatusFeld(statusLeiste_);
        l->setObjectName(n);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return l;
    };
    status1_ = panel("PanelStatus1");
    status2_ = panel("PanelStatus2");
    zeile->addWidget(status1_);
    zeile->addWidget(status2_);
    zeile->addStretch(1);
    setStatusBar(nullptr);
    // A plain widget below the work area, like the 3-D panel it stands for.
    auto* unten = new QToolBar(this);
    unten->setObjectName("StatusLeiste");
    unten->setMovable(false);
    unten->setFloatable(false);
    unten->setContextMenuPolicy(Qt::PreventContextMenu);
    unten->addWidget(statusLeiste_);
    addToolBar(Qt::BottomToolBarArea, unten);
}

QAction* MainWindow::befehl(const QString& n) const
{
    return befehle_.value(n, nullptr);
}

QStringList MainWindow::befehlsNamen() const
{
    QStringList out;
    for (const MenuEintrag& m : kMenues)
        if (!m.untermenue)
            out << name(m.name);
    for (const Knopf& k : kKnoepfe)
        out << name(k.key);
    return out;
}

void MainWindow::setzeBefehl(const QStringList& namen, std::function<void()> ausfuehren)
{
    for (const QString& n : namen) {
        QAction* a = befehl(n);
        if (!a)
            continue;
        a->disconnect(this);
        connect(a, &QAction::triggered, this, [ausfuehren] { ausfuehren(); });
        a->setEnabled(true);
    }
}

void MainWindow::setErstAktivierung(std::function<bool()> arbeit, std::function<void()> abbrechen)
{
    erstArbeit_ = std::move(arbeit);
    erstAbbruch_ = std::move(abbrechen);
}

StartAnzeige MainWindow::anzeige()
{
    StartAnzeige a;
    a.spracheMarkieren = [this](int i) {
        if (QAction* act = befehl(QStringLiteral("M_SprachArt(%1)").arg(i)))
            act->setChecked(true);
    };
    a.massArtMarkieren = [this](int i) {
        if (QAction* act = befehl(QStringLiteral("M_MassArt(%1)").arg(i)))
            act->setChecked(true);
    };
    a.setCaptions = [this] { setCaptions(); };
    a.spracheAnwenden = [](int i) { SpracheAnwenden(i); };
    return a;
}

void MainWindow::spracheWaehlen(int index)
{
    SpracheWaehlen(index, anzeige());
}

void MainWindow::massArtWaehlen(int index)
{
    MassArtWaehlen(index, anzeige());
}

int MainWindow::ladeSchritt()
{
    StartGlobaleSetzen();
    QString fehler;
    if (!DicOeffnen(DicStandardPfad(), &fehler)) {
        // No wording without the dictionary: the reason stands as it is.
        meldungen().msgBox(fehler, MsgStil::OkOnly | MsgStil::Critical, QString());
        return 2;
    }
    erstAufruf_ = true;
    if (toolbar_) {
        toolbar_->setEnabled(false);
        toolbar_->setVisible(false);
    }
    const QScreen* bildschirm = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = bildschirm ? bildschirm->geometry() : QRect(0, 0, 1280, 1024);
    StartScreenFaktoren(g.width(), g.height());
    const StartErgebnis r = StartEinstellungen(anzeige());
    if (r != StartErgebnis::Weiter) {
        DicSchliessen();
        return 1;
    }
    setCaptions();
    scaleForm();
    return 0;
}

void MainWindow::setCaptions()
{
    SchriftenFestlegen();
    if (headText_)
        headText_->setText(DicText(8002));
    for (const Knopf& k : kKnoepfe) {
        QAction* a = befehl(name(k.key));
        a->setIcon(icon(name(k.bild)));
        a->setToolTip(DicText(k.tooltip));
        a->setText(DicText(k.tooltip));
    }
    for (const MenuEintrag& m : kMenues) {
        if (m.text == 0)
            continue;
        MenueText(m.untermenue ? menues_.value(name(m.name))->menuAction() : befehl(name(m.name)), m.text);
    }
    // The bars of the windows in the work area leave this bar's keys to it.
    BeschleunigerVergeben(this);
}

void MainWindow::scaleForm()
{
    resize(PixelX(12180), PixelY(8550));
    werkzeugleisteEinpassen();
    const QFont f = SkalierteSchrift("Arial", 8.25);
    status1_->setFont(f);
    status2_->setFont(f);
    status1_->setFixedSize(PixelX(5775), qMax(16, PixelY(255)));
    status2_->setFixedSize(PixelX(6250), qMax(16, PixelY(260)));
    statusLeiste_->setFixedHeight(qMax(20, PixelY(495)));
}

void MainWindow::werkzeugleisteEinpassen()
{
    if (!toolbar_)
        return;
    const int hoehe = qMax(24, PixelY(420));
    toolbar_->setFixedHeight(hoehe + 4);
    toolbar_->setIconSize(QSize(hoehe - 8, hoehe - 8));
    headText_->setFont(SkalierteSchrift("Arial", 9.75));
    headText_->setMinimumWidth(PixelX(4800));
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The one-time work runs once the window is on screen and the event loop
    // turns, so the window paints before the port searches begin.
    if (erstAufruf_ && !aktivierungGeplant_) {
        aktivierungGeplant_ = true;
        QTimer::singleShot(0, this, &MainWindow::erstAktivierung);
    }
}

void MainWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && DicOffen())
        app().MsgTitel = DicText(600);
}

void MainWindow::erstAktivierung()
{
    if (DicOffen())
        app().MsgTitel = DicText(600);
    if (!erstAufruf_)
        return;
    erstAufruf_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The port searches of the instrument links run here (setErstAktivierung).
    // Until they end no menu entry, shortcut or key starts anything: all are
    // disabled, the menu bar greyed. Their waits serve user input all the
    // same, so the close box reaches the search and ends it (closeEvent).
    QList<QPointer<QAction>> gesperrt;
    for (QAction* a : std::as_const(befehle_)) {
        if (a->isEnabled()) {
            a->setEnabled(false);
            gesperrt.append(a);
        }
    }
    const bool leisteAn = menuBar()->isEnabled();   // a modal window may have it off
    menuBar()->setEnabled(false);
    bool weiter = true;
    {
        const EingabenImWarten eingaben;
        sucheLaeuft_ = true;
        weiter = erstArbeit_ ? erstArbeit_() : true;
        sucheLaeuft_ = false;
    }
    menuBar()->setEnabled(leisteAn);
    for (const QPointer<QAction>& a : std::as_const(gesperrt))
        if (a)
            a->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!weiter || schliessenNachSuche_) {
        close();
        return;
    }
    werkzeugleiste()->setEnabled(true);
    toolbar_->setVisible(true);
    emit bereit();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (sucheLaeuft_) {
        // The search ends first, its ports closed; the window closes then.
        schliessenNachSuche_ = true;
        if (erstAbbruch_)
            erstAbbruch_();
        e->ignore();
        return;
    }
    // The open windows ask about their unsaved changes first; Cancel keeps
    // the program running. Their ports are closed before the end.
    if (!tabelle_->beendenErlaubt()) {
        e->ignore();
        return;
    }
    DicSchliessen();
    e->accept();
}

void MainWindow::tastenKlaeren()
{
    // The keys of the measuring window that holds the focus win over the
    // main window's: a main command whose shortcut that window uses (F3 is
    // the straightness window's save) waits until the focus is elsewhere.
    QSet<QKeySequence> eigene;
    QWidget* fokus = QApplication::focusWidget();
    for (QMdiSubWindow* s : mdi_->subWindowList()) {
        QWidget* w = s->widget();
        if (!w || !fokus || !(w == fokus || w->isAncestorOf(fokus)))
            continue;
        for (QAction* a : w->findChildren<QAction*>())
            if (!a->shortcut().isEmpty())
                eigene.insert(a->shortcut());
        for (QAction* a : w->actions())
            if (!a->shortcut().isEmpty())
                eigene.insert(a->shortcut());
    }
    for (QAction* a : std::as_const(befehle_)) {
        if (a->shortcut().isEmpty())
            continue;
        a->setShortcutContext(eigene.contains(a->shortcut()) ? Qt::WidgetShortcut : Qt::WindowShortcut);
    }
}

void MainWindow::tastaturHalten()
{
    // A menu bar in the work area answers its keys (Alt and a letter) only
    // while the focus is in its window. The focus can end up nowhere: a
    // window that comes with its first controls disabled (its keys until
    // its set-up has ended) is given none by its frame, a control that had
    // it and is disabled (a key during a reading) drops it when no control
    // after it can take it, and a menu left with Escape gives it back to
    // none where none had it. The window itself takes it then, which takes
    // no key of its own. Looked at once the event that caused it is
    // over, so the frame's own choice comes first.
    if (std::exchange(tastaturPruefung_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        tastaturPruefung_ = false;
        if (QApplication::focusWidget() || !isActiveWindow() || QApplication::activePopupWidget())
            return;
        QMdiSubWindow* s = mdi_->activeSubWindow();
        if (s && s->widget() && s->isEnabled() && s->widget()->isVisible())
            s->widget()->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace lunqar::ui
