#pragma once
// A measuring window beside a receiver that answers every command late, its
// polls included: what the tests of every window check alike, through the
// real serial layer against the simulator. A press of the user is served
// whatever the polls do: the command it asks for goes out, and its reading
// is shown or its failure named. While polls fail, the status line names
// the receiver in the dialogue language. A receiver late within its promise
// keeps its port: it is never closed under the replies it owes.
#include "common/simulator.h"

#include <QChar>
#include <functional>

namespace lunqar::ui {
class InstrumentVerbindung;
class MessFenster;
} // namespace lunqar::ui

namespace lunqar::test {

// How late the receiver answers, in ms of the instruments' own time-outs
// (stretched by the tests' time factor as the program's are).
struct SpaeteAntworten {
    const char* name;
    double spaet;        // every reply (the simulator's "late receiver")
    double messung;      // the m and j replies, on top ("measure-delay")
    bool imVersprechen;  // every reply within six of its time-outs: the port stays open
};
// Every reply 2.2 of its time-outs late at the code 0 (a poll's 0.5 s, a
// reading's 2 s), and every reply 4.4 s late (a poll 8.8 of its time-outs,
// beyond what it promises).
inline constexpr SpaeteAntworten SpaeteFaelle[] = {
    {"JedeAntwort2_2Zeitouts", 1100, 3300, true},
    {"JedeAntwort4_4s", 4400, 0, false},
};

// A window's press and what shows that it was served.
struct SpaeterDruck {
    const ui::MessFenster* fenster = nullptr;
    const ui::InstrumentVerbindung* verbindung = nullptr;
    std::function<void()> druecken;
    QChar buchstabe;                 // the command the press sends ('M', 'J')
    std::function<bool()> gezeigt;   // its reading is on screen
};

struct SpaetErgebnis {
    double bisBefehl = -1;    // seconds from the press to its command
    double bisGezeigt = -1;   // to its reading on screen; -1: its failure was named instead
};

// The test's own time-outs (instrumente().antwortFaktor of the tests' time
// factor) and the instruments' pauses, for a lateness measured against them.
void eigeneZeitouts();

// Makes the receiver late as the case says (the simulator runs with
// --control and --trace), waits until one poll has gone since (and, where
// polls fail, until the status line names the receiver), presses, and waits
// until its command went out and its reading is shown, or the receiver is
// named. Failures are recorded in the running test.
SpaetErgebnis spaetDruecken(Simulator& sim, const SpaeteAntworten& fall, const SpaeterDruck& d);

// The receiver's port was not closed since the trace line that starts with
// `ab` (the simulator's own word), and the window ran no recovery.
void portBliebOffen(Simulator& sim, const QString& ab, const ui::InstrumentVerbindung& v);

} // namespace lunqar::test
