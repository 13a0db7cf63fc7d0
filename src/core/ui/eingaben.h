#pragma once
// The user's input as the window system hands it to the program, in one
// record for every window: which key is held down, and when a press was
// made (core/eingabe_uhr.h). A filter of the record's own sees every input
// event before the program's other filters and controls: the stamps tell
// the clock, and a key taken on its way (by the accessibility bus, which
// forwards a copy without the stamp) is known when its copy comes.
class QInputEvent;
class QKeyEvent;

namespace lunqar::ui {

// Puts the record's filter before every other filter of the application,
// those installed since among them (a measuring window's, the bridge to a
// screen reader started meanwhile). A measuring window calls it when it is
// made, the multi-point frame before each of its readings.
void eingabenVorn();

// A press (its ShortcutOverride or its KeyPress) or a release: for a press,
// true when it repeats a key held down. A key held down is one press until
// it is let go, however the system repeats it: as presses flagged as
// repeats; as presses without a release between them (X with detectable
// repeat, Windows); or, on X, as a release and a press at one time stamp
// for each repeat. Each event is judged once: the same event passed on to a
// parent widget, or asked about by a second window, gets the same answer.
// A key forwarded without its stamp is judged as its original.
bool tasteWiederholt(const QKeyEvent& k);

// When the user made e, on MonotonSekunden()'s clock: by its stamp, by its
// original's for a key forwarded without one, else when it came (an event
// made by code).
double gemachtUm(const QInputEvent& e);
// True when e was made before `moment`, beyond the grain of the stamps.
bool gemachtVor(const QInputEvent& e, double moment);

} // namespace lunqar::ui
