#include "common/eingabe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <qpa/qwindowsysteminterface.h>

namespace lunqar::test {

namespace {
using Async = QWindowSystemInterface::AsynchronousDelivery;

struct Ort {
    QWindow* fenster = nullptr;
    QPointF lokal;
    QPointF global;
};

Ort ort(QWidget* w, QPoint pos)
{
    Ort o;
    if (!w)
        return o;
    if (pos.isNull())
        pos = w->rect().center();
    QWidget* top = w->window();
    o.fenster = top->windowHandle();
    o.lokal = QPointF(w->mapTo(top, pos));
    o.global = QPointF(w->mapToGlobal(pos));
    return o;
}

// The clock of the stamps: milliseconds since the first event, or a
// display clock of its own (AnzeigeUhr).
struct Stempeluhr {
    QElapsedTimer seit;
    double beginn = 0;   // ms
    double gang = 1;
    std::uint64_t letzter = 0;
};

Stempeluhr& stempeluhr()
{
    static Stempeluhr u;
    return u;
}

// The time stamp of the next key or mouse event: on one clock for both, as
// a window system's, and always later than the one before (a release and
// the next press of a key are never at one time stamp, unless they are a
// repeat).
ulong zeitstempel()
{
    Stempeluhr& u = stempeluhr();
    if (!u.seit.isValid())
        u.seit.start();
    const auto ms = std::uint64_t(u.beginn + double(u.seit.nsecsElapsed()) / 1e6 * u.gang) + 1;
    u.letzter = std::max(u.letzter + 1, ms);
    return ulong(u.letzter);
}

void maus(const Ort& o, QEvent::Type typ, Qt::MouseButtons gedrueckt)
{
    QWindowSystemInterface::handleMouseEvent<Async>(o.fenster, zeitstempel(), o.lokal, o.global, gedrueckt,
                                                    Qt::LeftButton, typ);
}

void taste1(QWindow* f, QEvent::Type typ, Qt::Key taste, Qt::KeyboardModifiers mod, ulong zeit, bool wiederholt)
{
    QWindowSystemInterface::handleKeyEvent<Async>(f, zeit, typ, taste, mod, QString(), wiederholt);
}
} // namespace

void klickEinreihen(QWidget* w, QPoint pos)
{
    const Ort o = ort(w, pos);
    if (!o.fenster)
        return;
    maus(o, QEvent::MouseButtonPress, Qt::LeftButton);
    maus(o, QEvent::MouseButtonRelease, Qt::NoButton);
}

void doppelKlickEinreihen(QWidget* w, QPoint pos)
{
    klickEinreihen(w, pos);
    klickEinreihen(w, pos);
}

void tasteEinreihen(QWidget* w, Qt::Key taste, Qt::KeyboardModifiers mod)
{
    QWindow* f = w ? w->window()->windowHandle() : nullptr;
    if (!f)
        return;
    taste1(f, QEvent::KeyPress, taste, mod, zeitstempel(), false);
    taste1(f, QEvent::KeyRelease, taste, mod, zeitstempel(), false);
}

void tasteHaltenEinreihen(QWidget* w, Qt::Key taste, Qt::KeyboardModifiers mod, int ms, Wiederholung art)
{
    QWindow* f = w ? w->window()->windowHandle() : nullptr;
    if (!f)
        return;
    taste1(f, QEvent::KeyPress, taste, mod, zeitstempel(), false);
    auto* takt = new QTimer(w->window());
    auto uhr = std::make_shared<QElapsedTimer>();
    uhr->start();
    QObject::connect(takt, &QTimer::timeout, [=, fenster = QPointer<QWindow>(f)] {
        if (!fenster || uhr->elapsed() >= ms) {
            if (fenster)
                taste1(fenster, QEvent::KeyRelease, taste, mod, zeitstempel(), false);
            takt->stop();
            takt->deleteLater();
            return;
        }
        const ulong zeit = zeitstempel();
        if (art == Wiederholung::NurDruecke) {
            taste1(fenster, QEvent::KeyPress, taste, mod, zeit, false);
            return;
        }
        const bool markiert = art == Wiederholung::PaarMarkiert;
        taste1(fenster, QEvent::KeyRelease, taste, mod, zeit, markiert);
        taste1(fenster, QEvent::KeyPress, taste, mod, zeit, markiert);
    });
    takt->start(40);
}

namespace {
Stempeluhr vorige;
} // namespace

AnzeigeUhr::AnzeigeUhr(double beginn, double ppm)
{
    vorige = stempeluhr();
    Stempeluhr& u = stempeluhr();
    u = {};
    u.seit.start();
    u.beginn = beginn * 1000;
    u.gang = 1 + ppm * 1e-6;
}

AnzeigeUhr::~AnzeigeUhr()
{
    stempeluhr() = vorige;
}

void schliessenEinreihen(QWidget* w)
{
    if (QWindow* f = w ? w->window()->windowHandle() : nullptr)
        QWindowSystemInterface::handleCloseEvent<Async>(f);
}

int eingereihteEreignisse()
{
    return QWindowSystemInterface::windowSystemEventsQueued();
}

TraegeEingabemethode::TraegeEingabemethode(std::function<bool()> zurueckhalten, Weitergabe art)
    : zurueckhalten_(std::move(zurueckhalten)), art_(art)
{
    qApp->installEventFilter(this);
    blick_.setInterval(10);
    QObject::connect(&blick_, &QTimer::timeout, this, [this] { zurueckgeben(); });
    blick_.start();
}

TraegeEingabemethode::~TraegeEingabemethode()
{
    qApp->removeEventFilter(this);
}

bool TraegeEingabemethode::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type typ = e->type();
    if (typ != QEvent::ShortcutOverride && typ != QEvent::KeyPress && typ != QEvent::KeyRelease)
        return false;
    // Behind keys it still holds, every key waits its turn. What it gave
    // back without a stamp goes on.
    if (art_ == Weitergabe::MitStempel && !zurueckhalten_() && gehalten_.isEmpty())
        return false;
    if (art_ == Weitergabe::OhneStempel && static_cast<QKeyEvent*>(e)->timestamp() == 0)
        return false;
    // Qt asks the focus widget about a shortcut before it hands the key to
    // the window: that question comes again with the key given back through
    // the window system, never with a copy.
    if (typ == QEvent::ShortcutOverride)
        return art_ != Weitergabe::Kopie;
    auto* fenster = qobject_cast<QWindow*>(o);
    if (!fenster || !e->spontaneous())
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    gehalten_.append({fenster, typ, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->timestamp()});
    return true;
}

void TraegeEingabemethode::zurueckgeben()
{
    // Keys the window system has queued meanwhile come to it first, as
    // every key does: they go back behind those it holds.
    if (gehalten_.isEmpty() || zurueckhalten_() || QWindowSystemInterface::windowSystemEventsQueued() > 0)
        return;
    const QList<Taste> taste = std::exchange(gehalten_, {});
    for (const Taste& t : taste) {
        if (!t.fenster)
            continue;
        if (art_ == Weitergabe::Kopie)
            QCoreApplication::postEvent(t.fenster, new QKeyEvent(t.typ, t.taste, t.mod, t.text, t.wiederholt));
        else
            QWindowSystemInterface::handleKeyEvent<Async>(t.fenster, art_ == Weitergabe::MitStempel ? ulong(t.zeit) : 0,
                                                          t.typ, t.taste, t.mod, t.text, t.wiederholt);
        ++zurueckgegeben_;
    }
}

} // namespace lunqar::test
