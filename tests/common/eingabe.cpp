#include "common/eingabe.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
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
    QWindowSystemInterface::handleKeyEvent<Async>(f, QEvent::KeyPress, taste, mod);
    QWindowSystemInterface::handleKeyEvent<Async>(f, QEvent::KeyRelease, taste, mod);
}

void tasteHaltenEinreihen(QWidget* w, Qt::Key taste, Qt::KeyboardModifiers mod, int ms)
{
    QWindow* f = w ? w->window()->windowHandle() : nullptr;
    if (!f)
        return;
    auto taste1 = [taste, mod](QWindow* fenster, QEvent::Type typ) {
        QWindowSystemInterface::handleKeyEvent<Async>(fenster, typ, taste, mod);
    };
    taste1(f, QEvent::KeyPress);
    auto* takt = new QTimer(w->window());
    auto uhr = std::make_shared<QElapsedTimer>();
    uhr->start();
    QObject::connect(takt, &QTimer::timeout, [takt, uhr, ms, taste1, fenster = QPointer<QWindow>(f)] {
        if (!fenster || uhr->elapsed() >= ms) {
            if (fenster)
                taste1(fenster, QEvent::KeyRelease);
            takt->stop();
            takt->deleteLater();
            return;
        }
        taste1(fenster, QEvent::KeyPress);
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
