#pragma once
#include <functional>
// The measurement folder, quiet deletion, safe writing and the wait that
// keeps the user interface running.
#include <QByteArray>
#include <QString>

namespace lunqar {

// The folder for measurement files, created on first use so that the first
// file dialog opens in it: the given folder when it is not blank (the default
// settings name "LunqarFiles" in the program's folder); else that subfolder of
// the program's folder. Where the folder cannot be created (an installed
// program's folder is not writable), the same subfolder of the user's data
// folder. A blank setting ends with "/"; a given folder comes back as given.
QString MessDateiOrdner(const QString& ordner);
// The same with the program folder given (tests).
QString MessDateiOrdner(const QString& ordner, const QString& programmOrdner);

// The program's folder, beside which its own measurement folder lies (the
// one MessDateiOrdner makes and the default settings name).
QString ProgrammOrdner();
// Test hook: another folder in its place, so a test program makes no
// measurement folder beside itself in the build (empty: the program's own
// again). Never set in the program.
void SetzeProgrammOrdner(const QString& ordner);

// Deletes a file; every error is ignored.
void DateiLoeschen(const QString& pfad);

// Writing a file safely: core/sicher_schreiben.h.

// Waits the given seconds on a monotonic clock (midnight and clock changes do
// not matter) without keeping the processor busy. With mitMeldungen the event
// loop runs meanwhile for everything but user input: timers, serial data,
// the remote-control socket and painting go on, while clicks, keys, menu
// commands and a window's close box stay queued by the window system and
// run right after the wait, from the loop that called it, once each. So no
// command ever runs inside an instrument exchange. Without mitMeldungen the
// thread sleeps. 0, negative or NaN seconds return at once (after handling
// pending events but user input when mitMeldungen).
void Warten(double sekunden, bool mitMeldungen);
// The one wait of the program, also under every serial transaction: as
// above, and ends early once fertig() holds (looked at after every event the
// loop handled). True when it ended by the condition.
bool Warten(double sekunden, bool mitMeldungen, const std::function<bool()>& fertig);
// While one lives, the waits serve user input too. Only where every command
// is disabled, so input can start nothing: the start-up search, which
// closing the main window must reach to end it.
class EingabenImWarten {
public:
    EingabenImWarten();
    ~EingabenImWarten();
    EingabenImWarten(const EingabenImWarten&) = delete;
    EingabenImWarten& operator=(const EingabenImWarten&) = delete;
};
// The pending events but user input, once (what a bare processEvents() would
// be inside an exchange).
void EreignisseOhneEingaben();

// Seconds on the monotonic clock since an arbitrary start: for deadlines of
// waits and measuring times (never seconds since midnight).
double MonotonSekunden();

} // namespace lunqar
