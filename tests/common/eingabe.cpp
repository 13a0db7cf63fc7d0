#include "common/eingabe.h"

#include <QElapsedTimer>
#include <QString>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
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

void maus(const Ort& o, QEvent::Type typ, Qt::MouseButtons gedrueckt)
{
    QWindowSystemInterface::handleMouseEvent<Async>(o.fenster, o.lokal, o.global, gedrueckt, Qt::LeftButton, typ);
}

// The time stamp of the next key event: milliseconds since the first, and
// always later than the one before (a release and the next press of a key
// are never at one time stamp, unless they are a repeat).
ulong zeitstempel()
{
    static QElapsedTimer uhr;
    static ulong letzter = 0;
    if (!uhr.isValid())
        uhr.start();
    letzter = std::max<ulong>(letzter + 1, ulong(uhr.elapsed()) + 1);
    return letzter;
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

void schliessenEinreihen(QWidget* w)
{
    if (QWindow* f = w ? w->window()->windowHandle() : nullptr)
        QWindowSystemInterface::handleCloseEvent<Async>(f);
}

int eingereihteEreignisse()
{
    return QWindowSystemInterface::windowSystemEventsQueued();
}

} // namespace lunqar::test
