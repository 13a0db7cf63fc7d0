#pragma once
// User input as the window system delivers it: queued (asynchronous
// delivery) and handed to the program by its event loop, so a wait that
// keeps user input out (Warten) keeps these out too, exactly as a real click
// or key. QTest's clicks and keys are sent straight to the widget and
// bypass that queue: a test about when input runs uses these.
#include <QPoint>
#include <Qt>

class QWidget;

namespace lunqar::test {

// A left click at pos (widget coordinates; the centre when null).
void klickEinreihen(QWidget* w, QPoint pos = {});
// Two clicks close enough for a double-click.
void doppelKlickEinreihen(QWidget* w, QPoint pos = {});
// Press and release of a key in w's window (shortcuts included).
void tasteEinreihen(QWidget* w, Qt::Key taste, Qt::KeyboardModifiers mod = Qt::NoModifier);
// A key held down for ms milliseconds, as the window system delivers the
// keyboard's repeats where it detects them itself (X with detectable
// auto-repeat): a press every 40 ms with no release between and no repeat
// flag, then the one release. Returns at once; the events follow from the
// event loop (none once w's window is gone).
void tasteHaltenEinreihen(QWidget* w, Qt::Key taste, Qt::KeyboardModifiers mod, int ms);
// The close box of w's window.
void schliessenEinreihen(QWidget* w);
// Events the window system has queued and the program not yet taken.
int eingereihteEreignisse();

} // namespace lunqar::test
