#pragma once
// User input as the window system delivers it: queued (asynchronous
// delivery) and handed to the program by its event loop, so a wait that
// keeps user input out (Warten) keeps these out too, exactly as a real click
// or key. QTest's clicks and keys are sent straight to the widget and
// bypass that queue: a test about when input runs uses these.
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <Qt>
#include <functional>
#include <ostream>

class QWidget;

namespace lunqar::test {

// A left click at pos (widget coordinates; the centre when null).
void klickEinreihen(QWidget* w, QPoint pos = {});
// Two clicks close enough for a double-click.
void doppelKlickEinreihen(QWidget* w, QPoint pos = {});
// Press and release of a key in w's window (shortcuts included). Every key
// event carries a time stamp of its own, later than the one before, as a
// keyboard's do.
void tasteEinreihen(QWidget* w, Qt::Key taste, Qt::KeyboardModifiers mod = Qt::NoModifier);
// How the window system delivers the repeats of a key held down.
enum class Wiederholung {
    // A press every 40 ms, no release between, no repeat flag (X with
    // detectable auto-repeat; Windows without its flag).
    NurDruecke,
    // X's auto-repeat as Qt gives it when it sees both halves at once: a
    // release and a press at one time stamp, both flagged as repeats.
    PaarMarkiert,
    // The same pairs not flagged, as Qt gives them when the press was not
    // yet queued behind its release, or when input a wait held back is
    // delivered later.
    PaarUnmarkiert,
};
inline void PrintTo(Wiederholung w, std::ostream* os)
{
    *os << (w == Wiederholung::NurDruecke     ? "NurDruecke"
            : w == Wiederholung::PaarMarkiert ? "PaarMarkiert"
                                              : "PaarUnmarkiert");
}
// A key held down for ms milliseconds: the press, a repeat every 40 ms as
// the window system gives it, then the one release. Returns at once; the
// events follow from the event loop (none once w's window is gone).
void tasteHaltenEinreihen(QWidget* w, Qt::Key taste, Qt::KeyboardModifiers mod, int ms,
                          Wiederholung art = Wiederholung::NurDruecke);
// The clock the stamps of the events injected meanwhile come from: a
// display clock of its own (a remote display's), standing at `beginn`
// seconds when made and running `ppm` millionths faster than the program's
// (slower when negative). Without one, the stamps count milliseconds since
// the first event. The clock before comes back when it goes.
class AnzeigeUhr {
public:
    AnzeigeUhr(double beginn, double ppm);
    ~AnzeigeUhr();
    AnzeigeUhr(const AnzeigeUhr&) = delete;
    AnzeigeUhr& operator=(const AnzeigeUhr&) = delete;
};
// The close box of w's window.
void schliessenEinreihen(QWidget* w);
// Events the window system has queued and the program not yet taken.
int eingereihteEreignisse();

// Something between the window system and the program that hands keys
// over late, with the time they were made, through the window system's
// queue, as an input method (IBus, Fcitx) does with the keys of a text
// field. This one keeps the keys that reach the program while zurueckhalten
// holds, and gives them back in order once it no longer does (it looks every
// 10 ms): a key pressed while the program waited comes back after the
// program has gone on. Keys that come meanwhile wait behind them.
// How it hands keys back.
enum class Weitergabe {
    // Through the window system's queue with the time they were made.
    MitStempel,
    // As the accessibility bus does (Qt's bridge to a screen reader): it
    // takes every key on its way to the program's controls and posts a copy
    // without the stamp to the window, those it keeps once zurueckhalten no
    // longer holds, the others at its next look.
    Kopie,
    // The same through the window system's queue, without a stamp.
    OhneStempel,
};
class TraegeEingabemethode : public QObject {
public:
    explicit TraegeEingabemethode(std::function<bool()> zurueckhalten, Weitergabe art = Weitergabe::MitStempel);
    ~TraegeEingabemethode() override;
    // Key events given back after they were kept.
    int zurueckgegeben() const { return zurueckgegeben_; }
    bool haeltNoch() const { return !gehalten_.isEmpty(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Taste {
        QPointer<QWindow> fenster;
        QEvent::Type typ;
        int taste;
        Qt::KeyboardModifiers mod;
        QString text;
        bool wiederholt;
        quint64 zeit;
    };
    void zurueckgeben();

    std::function<bool()> zurueckhalten_;
    Weitergabe art_;
    QList<Taste> gehalten_;
    QTimer blick_;
    int zurueckgegeben_ = 0;
};

} // namespace lunqar::test
