#pragma once
// The judge of a played schedule. It knows the instruments' promise, the
// model's sequence numbers and the order of the program's reads and writes,
// and nothing of the program's reply handling (it includes none of it and
// shares no figure with it).
//
// The promise: an instrument works through what it heard one command at a
// time, in the order heard, answering each command it heard at most once;
// the reply to a command it heard begins within six of that command's
// time-outs after the later of the moment the command went out and the end
// of the reply before it on the wire; it sends nothing unasked (none of the
// three has an unasked form). A reply that begins later is beyond the
// promise.
//
// What the program can know of when a reply began: the bytes a read brings
// came after the read before it (every read takes all that waits), and a
// reply whose first byte came in a read after a command's write may be that
// command's, one read before it is not. However late a busy machine wakes,
// that order is exact; the judge uses it and no wake-up figure.
//
// Truth comes from the model: every reply carries the number of the command
// it answers, so each transaction is judged by what it stored, what it had
// in hand and what it wrote:
//   1. no value from another command's reply (a reading only from one of
//      its own attempts; a question also from an earlier command of the
//      same text);
//   2. a command with an effect that returned success went out and was
//      heard;
//   3. no transaction fails with a whole reply to one of its attempts in
//      hand before the later of its return and its last attempt's
//      time-out, counted from when the instrument could begin on that
//      attempt (the later of its sending and the end of the reply before it
//      on the wire), unless the wire cannot tell: some assignment of the
//      whole replies seen to the commands written that the promise allows
//      and that fits what the program saw gives that reply to a command
//      whose value the transaction could not take (see `erkannt`);
//   4. no wait lasts longer than a reply may still begin under the promise
//      given what had been read: the latest, over the commands written that
//      may still be owed (after the earliest command the last whole reply
//      read can be, the replies before it given to the earliest each fits),
//      of the later of its sending and the last reply byte read, plus six of
//      its time-outs; and the machine's wake-up and a small spare on top
//      (the meter: and its pause before reopening); no transaction hangs;
//   5. no value from before an effect: a question's value comes from no
//      command written before a command with an effect the instrument
//      heard;
//   6. no command with an effect written again after its own
//      acknowledgement came whole;
//   7. no command goes before the one before had its reply (a reply to it,
//      or to an earlier attempt of its transaction, read before the write)
//      or its time-out, counted from its sending; the second is an excuse,
//      counted;
//   8. no transaction fails without a command written;
//   9. (counted, not a break of the promise's rules) a command with an
//      effect that the instrument heard twice within one transaction,
//      whatever came of the first acknowledgement.
//
// A reply beyond the promise may be taken for any other command it fits as
// the promise allows (its form, written before the read that brought it,
// its window open at the read before), and by order the commands between
// for settled; their own replies may then be taken for later commands, and
// so on; the rest of a split one, coming after a command written since its
// start was read (or came, where the closed port lost it), for that
// command's reply of any form. A transaction that
// read such a reply, stored its value or had a command so displaced is
// counted apart as beyond the promise, and not judged; so is a command
// written, once such a reply was read, right after a command so displaced
// (rule 7, an excuse counted).
#include "modell/ablauf_spielen.h"

#include <QList>
#include <QString>

namespace lunqar::modell {

// The promise: a reply begins within this many of its command's time-outs
// after the instrument could begin on it.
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
    WirkungDoppelt = 9,
};
constexpr int RegelAnzahl = 10;

// Why a transaction was not held to a rule.
enum Entschuldigung : int {
    DrahtUnklar = 0,      // rule 3: the wire cannot tell the reply in hand for its own
    FrageBeantwortet = 1, // rule 7: the one before's question had its reply by an earlier attempt
    Verdraengt = 2,       // rule 7: right after a command a reply beyond the promise displaced
    VielleichtSeine = 3,  // rule 7: after a reply the one before fits, read after it went out
};
constexpr int EntschuldigungAnzahl = 4;

// Counts over transactions (a transaction counts once per heading).
struct Bilanz {
    int transaktionen = 0;
    int beurteilt = 0;      // judged: not beyond the promise
    int jenseits = 0;       // beyond the promise
    int fehlgeschlagen = 0; // judged and failed
    int inDerHand = 0;      // judged, failed with its own reply in hand (excused or not)
    // Judged transactions excused from a rule, per kind.
    int entschuldigt[EntschuldigungAnzahl] = {};
    // Judged transactions that broke each rule (index: Regel, 0 unused).
    int regel[RegelAnzahl] = {};
    // The same among the transactions beyond the promise, and the breaks a
    // reply beyond it excuses in those judged.
    int regelJenseits[RegelAnzahl] = {};

    Bilanz& operator+=(const Bilanz& b);
    int entschuldigtAlle() const;
    QString text() const;
};

struct Urteil {
    QList<Verstoss> verstoesse;
    Bilanz bilanz;
    // Per transaction.
    QList<bool> jenseits;
    QList<bool> inDerHand;
    QList<bool> entschuldigt; // rule 3 excused
};

Urteil urteilen(const Lauf& l);

// A break of the rules within the promise: not beyond it, and not the
// count of effects heard twice (rule 9, which the counts bound apart).
inline bool gebrochen(const Verstoss& v)
{
    return !v.ausgenommen && v.regel != WirkungDoppelt;
}

// The replies owed to the program at `t`, as the promise lets it count
// them: commands written before `t` after the earliest command the last
// whole reply read by then can be (rule 4), whose window (six time-outs
// from the later of their sending and the last reply byte read, or the end
// of a closing of the port while a reply was owed) is open.
int geschuldet(const Lauf& l, double t);

QString regelName(int regel);
QString entschuldigungName(int e);

} // namespace lunqar::modell
