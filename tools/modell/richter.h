#pragma once
// The judge of a played schedule. It knows the instruments' promise and the
// model's sequence numbers, and nothing of the program's reply handling.
//
// The promise, from the wire alone: an instrument answers each command it
// hears at most once, in the order heard, sends nothing it was not asked
// for (none of the three has an unasked form), and the reply to a command
// it heard begins within six of that command's time-outs after that
// command was sent. Nothing else: no command need be heard, and a reply
// may begin anywhere in that window, whatever came before it.
//
// Truth comes from the model: every reply carries the number of the command
// it answers, so each transaction is judged by what it stored and what it
// had in hand:
//   1. no value from another command's reply (a reading only from one of
//      its own attempts; a question also from an earlier command of the
//      same text, unless a command with an effect went between);
//   2. a command with an effect that returned success went out and was
//      heard;
//   3. no transaction fails with its own reply in hand (a reply to one of
//      its attempts, whole before its last attempt's time-out, renewed by
//      each whole reply to an earlier command that came meanwhile), unless
//      the wire cannot tell: some instrument behaviour the promise allows
//      and that fits what the wire showed makes that reply another
//      command's (decided by enumeration, see `erkannt` in richter.cpp);
//   4. no wait longer than the promise can justify: no gap between the
//      call, the commands written and the return exceeds six time-outs of
//      the command it waits for after its start or the last reply byte
//      that came meanwhile; no transaction hangs;
//   5. no value from before an effect: a question's value comes from no
//      command written before a command with an effect that went before
//      the transaction's last command;
//   6. no command with an effect written again after its own
//      acknowledgement came;
//   7. no command goes before the one before has had its reply or its
//      time-out, except a harmless (settling) command right after a reply;
//   8. no transaction fails without a command written: the promise lets
//      an instrument miss commands, it never makes writing none the right
//      answer (a module that writes nothing, a port never opened).
//
// A reply beyond the promise (it began later than six time-outs after its
// command) may be taken for another command of its form still out then, and
// the commands written before that one, of any form, for settled; their own
// replies may then be taken for later commands, and so on. A
// transaction that met such a reply, stored its value or had an attempt so
// displaced is counted apart as beyond the promise: its breaks are marked
// `ausgenommen` and not held against the program. So is a command written,
// once such a reply came, right after a command so displaced, before that
// one had its own reply or its time-out (rule 7).
#include "modell/ablauf_spielen.h"

#include <QList>
#include <QString>

namespace lunqar::modell {

// The promise: a reply begins within this many of its command's time-outs.
constexpr double VersprochenZeitgrenzen = 6.0;

enum Regel : int {
    FremderWert = 1,
    WirkungUngesendet = 2,
    EigeneAntwortInDerHand = 3,
    Budget = 4,
    WertVorWirkung = 5,
    WirkungWiederholt = 6,
    Vorzeitig = 7,
    NieGesendet = 8,
};

// Counts over transactions (a transaction counts once per heading).
struct Bilanz {
    int transaktionen = 0;
    int beurteilt = 0;      // judged: not beyond the promise
    int jenseits = 0;       // beyond the promise
    int fehlgeschlagen = 0; // judged and failed
    int inDerHand = 0;      // judged, failed with its own reply in hand
    int entschuldigt = 0;   // ... of those, where the wire cannot tell
    // Judged transactions that broke each rule (index: Regel, 0 unused).
    int regel[9] = {};
    // The same among the transactions beyond the promise.
    int regelJenseits[9] = {};

    Bilanz& operator+=(const Bilanz& b);
    // "judged 1234, excused 3, beyond 12, own reply in hand 0, ..."
    QString text() const;
};

struct Urteil {
    QList<Verstoss> verstoesse;
    Bilanz bilanz;
    // Per transaction.
    QList<bool> jenseits;
    QList<bool> inDerHand;
    QList<bool> entschuldigt;
};

Urteil urteilen(const Lauf& l);

// The replies owed to the program at `t`, as the promise lets it count
// them: commands written before `t` with no reply begun by then whose
// window (six time-outs) is still open.
int geschuldet(const Lauf& l, double t);

} // namespace lunqar::modell
