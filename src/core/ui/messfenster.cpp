#include "core/ui/messfenster.h"

#include "core/app_state.h"
#include "core/message_service.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/dialog_rueckkehr.h"
#include "core/ui/eingaben.h"
#include "core/ui/main_window.h"
#include "core/ui/twips.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QTimer>

namespace lunqar::ui {

namespace {
// The user input the window system holds, delivered now, once: the one pass
// that takes input outside the event loop's own, at the end of a measurement
// (messungEndet), so the presses made while its exchanges waited find the
// window as it was while it measured. Woken first: input that a wait kept out
// is looked at again only by a loop that has been woken (see Warten).
void eingabenAusliefern()
{
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        d->wakeUp();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct UhrDef {
    const char* name;
    int ms;
    bool genau;
};
// The poll and the two measuring ticks need their interval kept closely, the
// latch and the status icon do not.
constexpr UhrDef kUhren[] = {{"tmrPolling", 31, true},
                             {"tmrJ", 15, true},
                             {"tmrMj", 15, true},
                             {"tmrKeyPressed", 1400, false},
                             {"tmrInfoToggle", 1500, false}};
} // namespace

MessFenster::MessFenster(int art, QWidget* parent)
    : QWidget(parent), art_(art), beschriftetIn_(app().SprachSpalte)
{
    for (size_t i = 0; i < uhren_.size(); ++i) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(kUhren[i].name));
        t->setInterval(kUhren[i].ms);
        t->setTimerType(kUhren[i].genau ? Qt::PreciseTimer : Qt::CoarseTimer);
        uhren_[i] = t;
    }
    // A measuring tick that falls due while the window's exchange waits (its
    // wait serves timers) would start a second exchange inside the first:
    // it is left out, and its timer, still running, brings it again one
    // period later, after the exchange.
    connect(timer(Uhr::Polling), &QTimer::timeout, this, [this] { messTick(&MessFenster::pollingTick); });
    connect(timer(Uhr::Justage), &QTimer::timeout, this, [this] { messTick(&MessFenster::justageTick); });
    connect(timer(Uhr::Adapt), &QTimer::timeout, this, [this] { messTick(&MessFenster::adaptTick); });
    connect(timer(Uhr::TasteGehalten), &QTimer::timeout, this, [this] { latchAbgelaufen(); });
    fensterAnmelden(art_, this);
    qApp->installEventFilter(this);
    // The input record sees every event before this window's filter does.
    eingabenVorn();
    DialogRueckkehrEinrichten();
}

MessFenster::~MessFenster()
{
    fensterAbmelden(art_, this);
}

void MessFenster::imHauptfensterZeigen(MainWindow& haupt, MessFenster* fenster)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QMdiSubWindow* rahmen = haupt.mdiArea()->addSubWindow(fenster);
    rahmen->setAttribute(Qt::WA_DeleteOnClose);
    rahmen->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    rahmen->showMaximized();
    // The window sets the pointer back at the end of its set-up; a modeless
    // window returns from showing at once.
    QApplication::restoreOverrideCursor();
}

MessFenster::DruckDialog& MessFenster::druckDialog(int art)
{
    static std::array<DruckDialog, 8> dialoge;
    static DruckDialog keiner;
    if (art < 0 || art >= int(dialoge.size())) {
        keiner = nullptr;
        return keiner;
    }
    return dialoge[size_t(art)];
}

MessFenster::EinstellDialog& MessFenster::einstellungsDialog(int art)
{
    static std::array<EinstellDialog, 8> dialoge;
    static EinstellDialog keiner;
    if (art < 0 || art >= int(dialoge.size())) {
        keiner = nullptr;
        return keiner;
    }
    return dialoge[size_t(art)];
}

bool MessFenster::einstellungenZeigen(std::function<void()> danach)
{
    if (!einstellungsDialog(art_))
        return false;
    // The dialog may clear the series and change the filter and mounting of
    // the open measurement: never in the middle of an exchange.
    zurueckgestellt([this, danach = std::move(danach)] {
        if (const EinstellDialog d = einstellungsDialog(art_))
            d(this);
        if (danach)
            danach();
    });
    return true;
}

TwipsKlient* MessFenster::rahmenAnlegen(double breite, double hoehe, QMenuBar*& menue, int minBreite, int minHoehe)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    menue = new QMenuBar(this);
    lay->setMenuBar(menue);
    auto* client = new TwipsKlient(breite, hoehe, this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(minBreite, minHoehe);
    resize(PixelX(breite), PixelY(hoehe) + menue->sizeHint().height());
    lay->addWidget(client);
    return client;
}

QTimer* MessFenster::timer(const QString& name) const
{
    for (QTimer* t : uhren_)
        if (t->objectName() == name)
            return t;
    return nullptr;
}

bool MessFenster::messTickAktiv() const
{
    return timer(Uhr::Polling)->isActive() || timer(Uhr::Justage)->isActive() || timer(Uhr::Adapt)->isActive();
}

void MessFenster::messTick(void (MessFenster::*tick)())
{
    // Nor while the close question is open: nothing is measured or stored
    // behind it; the tick comes again one period later.
    if (transaktionLaeuft() || frageOffen_)
        return;
    QPointer<MessFenster> selbst(this);
    (this->*tick)();
    // The tick has had its chance at a request whose latch ran out.
    if (selbst)
        latchUeberfaellig_ = false;
}

void MessFenster::latchAbgelaufen()
{
    // A tick in the middle of its exchange acts on the request when the
    // exchange ends; an overdue one has not yet had its turn. A device that
    // fails takes nothing up: during its recovery the request lapses at once,
    // and one whose latch ran out during the failed exchange lapses when the
    // recovery begins (Ausfall).
    if (ausfaelle_ == 0) {
        latchUeberfaellig_ = true;
        if (transaktionLaeuft())
            return;
        for (Uhr u : {Uhr::Polling, Uhr::Justage, Uhr::Adapt})
            if (timer(u)->isActive() && timer(u)->remainingTime() == 0)
                return;
    }
    latchUeberfaellig_ = false;
    tasteLoslassen();
}

void MessFenster::messTaste(std::function<void()> anfrage, bool einzel)
{
    // An adaptive point runs until it is accurate enough, and a point begun
    // at the wrong MP must be stoppable: a new press of its key asks for its
    // end, the next for a new point, and so on; the point's tick carries out
    // what the last press asked for (adaptEnde()). A press delivered as the
    // point ends by itself was made during its last reading: not taken. One
    // delivered as presses end it is the next of them.
    if (einzel && messungLaeuft_ && durchTasteBeendet_ && (!entleeren_ || nachdruecke_ > 0)) {
        ++nachdruecke_;
        return;
    }
    if (einzel && !messungLaeuft_ && adaptivAngefragt()) {
        tasteLoslassen();
        return;
    }
    // A press while the window measures, or before it has taken up the one
    // before, is not the user's next point: the receiver has not moved.
    if (messungLaeuft_ || misst()) {
        meldungen().beep();
        return;
    }
    anfrage();
}

void MessFenster::messungBeginnt(bool durchTasteBeendet)
{
    messungLaeuft_ = true;
    durchTasteBeendet_ = durchTasteBeendet;
    nachdruecke_ = 0;
    endeNachDruecken_ = 0;
}

MessFenster::AdaptEnde MessFenster::adaptEnde() const
{
    if (!messungLaeuft_ || !durchTasteBeendet_ || nachdruecke_ == 0)
        return AdaptEnde::Keines;
    return nachdruecke_ % 2 == 1 ? AdaptEnde::Beenden : AdaptEnde::BeendenUndNeu;
}

bool MessFenster::adaptEndeAusfuehren(const std::function<void()>& beenden, const std::function<void()>& neu)
{
    if (adaptEnde() == AdaptEnde::Keines)
        return false;
    QPointer<MessFenster> selbst(this);
    beenden();
    // The presses delivered as it ended count too (messungEndet).
    if (selbst && endeNachDruecken_ > 0 && endeNachDruecken_ % 2 == 0)
        neu();
    return true;
}

void MessFenster::messungEndet()
{
    if (!messungLaeuft_ || entleeren_)
        return;
    QPointer<MessFenster> selbst(this);
    {
        // Commands that reach the ports or replace the document wait for
        // the end of this delivery (zurueckgestellt), as they wait for an
        // exchange.
        const Transaktion t = transaktion();
        entleeren_ = true;
        eingabenAusliefern();
    }
    if (!selbst)
        return;
    entleeren_ = false;
    messungLaeuft_ = false;
    // Ended by the user's press of its key: what the receiver reports after
    // it was pressed after the end.
    endeNachDruecken_ = durchTasteBeendet_ ? nachdruecke_ : 0;
    nachMessung_ = endeNachDruecken_ == 0;
    durchTasteBeendet_ = false;
    nachdruecke_ = 0;
    emit messungGeendet();
}

QString MessFenster::empfaengerTaste(const QString& taste)
{
    if (taste == QLatin1String("M") && messungLaeuft_ && durchTasteBeendet_ && !entleeren_) {
        ++nachdruecke_;   // the receiver's M of the running adaptive point, as messTaste() counts it
        return QStringLiteral("K");
    }
    const bool messend = taste == QLatin1String("M") || taste == QLatin1String("J");
    if (messend && (nachMessung_ || messungLaeuft_)) {
        meldungen().beep();
        return QStringLiteral("K");
    }
    // A reply without a measuring key: whatever the receiver kept from the
    // measurement has been told.
    nachMessung_ = false;
    return taste;
}

MessFenster::Ausfall::Ausfall(MessFenster& f) : f_(&f)
{
    ++f.ausfaelle_;
    // A receiver that comes back has forgotten what was pressed before.
    f.nachMessung_ = false;
    if (f.latchUeberfaellig_ && f.timer(Uhr::TasteGehalten)->isActive()) {
        f.latchUeberfaellig_ = false;
        f.tasteLoslassen();
    }
}

MessFenster::Ausfall::~Ausfall()
{
    if (f_)
        --f_->ausfaelle_;
}

void MessFenster::nachVorn()
{
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* bereich = rahmen->mdiArea())
            bereich->setActiveSubWindow(rahmen);
        rahmen->raise();
    } else {
        raise();
    }
    activateWindow();
}

// ---------------------------------------------------------------------------
// The one-time set-up

void MessFenster::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    BeschleunigerVergeben(this);
    if (einrichtungGeplant_)
        return;
    // The set-up goes online and waits for devices: it runs from the event
    // loop once the window is on screen, never inside the show itself.
    einrichtungGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        einrichtungBegonnen_ = true;
        ersteEinrichtung();
    });
}

void MessFenster::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Qt posts a LanguageChange of its own for each translation it loads or
    // drops; the captions are made once per language.
    if (e->type() != QEvent::LanguageChange || beschriftetIn_ == app().SprachSpalte)
        return;
    beschriftetIn_ = app().SprachSpalte;
    setCaptions();
    BeschleunigerVergeben(this);
}

// ---------------------------------------------------------------------------
// One transaction at a time

MessFenster::Transaktion::~Transaktion()
{
    if (!f_)
        return;
    if (--f_->transaktionen_ == 0 && !f_->warteschlange_.isEmpty()) {
        // Never from inside the code that ends the transaction: from the
        // event loop, once that code has returned.
        QTimer::singleShot(0, f_.data(), [f = f_] {
            if (f)
                f->warteschlangeAbarbeiten();
        });
    }
}

void MessFenster::zurueckgestellt(std::function<void()> befehl)
{
    if (!transaktionLaeuft() && warteschlange_.isEmpty()) {
        befehl();
        return;
    }
    warteschlange_.append(std::move(befehl));
}

void MessFenster::warteschlangeAbarbeiten()
{
    // A command may start a transaction of its own (going online): the rest
    // wait for its end in turn.
    while (!warteschlange_.isEmpty() && !transaktionLaeuft()) {
        const std::function<void()> befehl = warteschlange_.takeFirst();
        befehl();
    }
}

// ---------------------------------------------------------------------------
// Closing in two steps

void MessFenster::schliessenAnfordern()
{
    schliessenAngefordert_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A window whose measuring ticks have stopped still closes: the poll is
    // the tick that carries the request out.
    if (!messTickAktiv())
        timer(Uhr::Polling)->start();
}

bool MessFenster::schliessenFaellig()
{
    if (!schliessenAngefordert_)
        return false;
    zweiterSchritt();
    return true;
}

void MessFenster::zweiterSchritt()
{
    meldungen().beep();
    zweiterSchritt_ = true;
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget()))
        rahmen->close();
    else
        close();
}

void MessFenster::closeEvent(QCloseEvent* e)
{
    if (zweiterSchritt_) {
        instrumenteFreigeben();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        for (QTimer* t : uhren_)
            t->stop();
        warteschlange_.clear();
        fensterAbmelden(art_, this);
        e->accept();
        emit geschlossen();
        return;
    }
    e->ignore();
    if (transaktionLaeuft()) {
        // Asked while a device answers: the question comes once it has.
        zurueckgestellt([this] { close(); });
        return;
    }
    bool bestaetigt = schliessenAngefordert_;
    if (!bestaetigt) {
        // The question (and a save it may lead to) holds the measuring
        // ticks: an adaptive point or a request does not go on storing
        // behind it.
        QPointer<MessFenster> selbst(this);
        frageOffen_ = true;
        bestaetigt = schliessenBestaetigt();
        if (!selbst)
            return;
        frageOffen_ = false;
        if (!bestaetigt) {
            nachSchliessAnfrage();
            emit schliessenBeantwortet(false);
            return;
        }
    } else {
        nachSchliessAnfrage();
        emit schliessenBeantwortet(true);
        return;
    }
    schliessenAnfordern();
    nachSchliessAnfrage();
    emit schliessenBeantwortet(true);
}

// ---------------------------------------------------------------------------
// Shortcuts

void MessFenster::kurzbefehl(QAction* a, const QKeySequence& k)
{
    // The sequence is shown in the menu; the key itself is taken by the
    // event filter, which knows when this window is the active one.
    a->setShortcut(k);
    a->setShortcutContext(Qt::WidgetShortcut);
    kurzbefehle_.append({a, k});
}

bool MessFenster::istAktiv() const
{
    if (!isVisible() || !window()->isActiveWindow())
        return false;
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return rahmen->mdiArea() && rahmen->mdiArea()->currentSubWindow() == rahmen;
    return true;
}

bool MessFenster::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type typ = e->type();
    if (typ == QEvent::ApplicationDeactivate) {
        // Let go elsewhere: the release never comes here (the input record
        // forgets the key held down too).
        verschluckteTaste_ = 0;
        return QWidget::eventFilter(o, e);
    }
    if (typ != QEvent::ShortcutOverride && typ != QEvent::KeyPress && typ != QEvent::KeyRelease)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // A key held down: one press, one command.
    const bool wiederholt = tasteWiederholt(*k);
    if (typ == QEvent::ShortcutOverride) {
        if (!istAktiv())
            return QWidget::eventFilter(o, e);
        const QKeySequence gedrueckt(k->keyCombination());
        for (const auto& [a, folge] : std::as_const(kurzbefehle_)) {
            if (!a || folge != gedrueckt)
                continue;
            // Taken here: the key press that follows goes to no control.
            k->accept();
            verschluckteTaste_ = k->key();
            if (wiederholt)
                return true;
            if (a->isEnabled())
                a->trigger();
            else
                meldungen().beep();   // the command is not open now: the press is not taken
            return true;
        }
        return QWidget::eventFilter(o, e);
    }
    if (verschluckteTaste_ != 0 && k->key() == verschluckteTaste_) {
        // A shortcut's own key events; its press ends when it is let go.
        if (typ == QEvent::KeyRelease && !k->isAutoRepeat())
            verschluckteTaste_ = 0;
        return true;
    }
    // A button of this window with the focus clicks at every release that
    // follows a press not flagged as a repeat: the repeats of a key held
    // down on it take nothing.
    auto* knopf = qobject_cast<QAbstractButton*>(o);
    if (typ == QEvent::KeyPress && wiederholt && knopf && isAncestorOf(knopf))
        return true;
    return QWidget::eventFilter(o, e);
}

} // namespace lunqar::ui
