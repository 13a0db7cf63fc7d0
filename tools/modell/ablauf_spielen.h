#pragma once
// Plays a schedule through the program's own protocol functions
// (KameraOeffnen/KameraBefehl, LevelOeffnen/LevelBefehl,
// DistoOeffnen/DistoBefehl) on a serial port control that talks to the
// instrument's model, and checks what came of it against four rules:
//
// 1. No command's value from another command's reply. A reading (M, J, g)
//    stores only the number of one of its own transaction's attempts; S
//    and GP<n> a number of a command of the same text (asked before counts:
//    it is the same question); an acknowledgement of SP4 or SE it took
//    (its number, read from RahmenText) is one of its own transaction's
//    attempts. A transaction that fails stores nothing, and none changes a
//    value its command does not set.
// 2. A command with an effect (SP4, SE, p, o, c) that returns success went
//    out and was heard: at least one of its attempts was written and the
//    instrument heard one of them.
// 3. No point lost: a transaction one of whose attempts got a whole,
//    undamaged reply that arrived before its last attempt's time-out
//    returns success; that time-out counts again from each whole reply to
//    an earlier command that comes meanwhile (the instrument answers the
//    attempt behind the replies it owes ahead of it). Unless the order
//    alone cannot tell that reply for the attempt's (a command of its form
//    and of another question may still have sent it, see `Ordnung` in the
//    runner) and the program had used what it has to tell: two settling
//    commands, one that brought no reply, or a GP query held on the clock.
// 4. A cost budget: the first command goes no later than the latest of
//    its call, the last reply the instrument still owed for earlier
//    commands then, the time-outs of the commands before, and (a GP query
//    after a GP query of another question) the end of that one's window.
//    Each command after it, at most two settling commands among them, goes
//    no later than the one before has waited, and the transaction returns
//    no later than the last has waited. A command waits its time-out, or
//    the greatest lateness shown so far and half a time-out, behind the
//    replies that lateness says are coming to the commands before it, and
//    again from each piece of a reply that comes meanwhile; 50 ms spare.
//
// Every transaction is judged. A reply later than the program promises to
// tell apart (six of its command's time-outs after it, or its time-out
// after the latest the reply before it could begin) may be taken for the
// oldest command of its form still out when it came, whose own reply may
// then be taken for the next such one, and so on: a broken rule that comes
// of such a reply is marked `ausgenommen`, and counted apart.
#include "modell/ablauf.h"
#include "modell/geraetemodell.h"

#include <QList>
#include <QString>

namespace lunqar::modell {

struct TransaktionsLauf {
    QByteArray befehl;
    double aufruf = 0;
    double rueckkehr = 0;
    bool ok = false;
    qint64 wert = -1;  // the number it stored (-1: none)
    QString fremd;     // a value its command does not set, changed
    int von = 1;       // the commands written during it: numbers von .. bis
    int bis = 0;
    bool haengt = false;
};

struct Lauf {
    Ablauf ablauf;
    QList<TransaktionsLauf> transaktionen;
    QList<GesehenerBefehl> befehle;
    QList<GesendeteAntwort> antworten;
};

struct Verstoss {
    int regel = 0;       // 1 .. 4, as above
    int transaktion = 0; // index
    QString text;
    // What the program promises not to tell apart: the value, or the wait,
    // came of a reply later than six time-outs after its command and its
    // time-out after the latest the reply before it could come, or of one
    // such a reply displaced (see ausgenommen()).
    bool ausgenommen = false;
};

// The program's instrument state as every run starts: no channel open, the
// model's timing.
void frischeKanaele();

// Fresh channel records and settings of the instrument layer for every
// schedule: no state of one run reaches the next.
Lauf abspielen(const Ablauf& a);

// How the power control's budget is counted (see pruefen()).
enum class Kosten { Geschlichtet, Streng };
QList<Verstoss> pruefen(const Lauf& l, Kosten k = Kosten::Geschlichtet);

// Whether a broken rule is one the wire cannot settle: the power control
// has no settling command for its GP queries (GP0 and GP2 share one reply
// form, SP4 and SE change the transmitter), so where it cuts replies, falls
// silent or answers later than it has shown while GP queries of two
// questions are out, a query may be lost (rule 3) or held past the budget
// (rule 4). Rules 1 and 2 are never such.
bool wireKannNichtEntscheiden(const Lauf& l, const Verstoss& v);

// The row of a schedule that broke a rule: seed, instrument, check modes,
// pattern, the transactions around the broken ones with their results and
// values, the rules broken, and the wire (when each command arrived, heard
// or not, and when its reply went out).
QString zeile(const Lauf& l, const QList<Verstoss>& v);

} // namespace lunqar::modell
