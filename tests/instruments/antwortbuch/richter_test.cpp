// The judge of the model runs (tools/modell/richter.h) on wire traces written
// by hand: per case what the program wrote and when, what the instrument
// heard and answered, what each transaction returned and stored, and the
// rules the judge finds broken, within the promise or beyond it, and
// whether a failure with its own reply in hand is excused.
#include "richter_spur.h"

#include "modell/richter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lunqar::test {
namespace {

using namespace lunqar::modell;

// GP2 unanswered at 0 (its window closes at 6.0), GP0 written at
// `schreiben` and answered at `beginn`, failed; waits wake `aufwachen` late.
Spur gp2DannGp0(double schreiben, double beginn, double aufwachen)
{
    return Spur(Geraet::Leistung)
        .aufwachen(aufwachen)
        .befehl(0, "GP2", false)
        .transaktion("GP2", 0, 1.0, false, -1, 1, 1)
        .befehl(schreiben, "GP0")
        .antwort(2, beginn)
        .transaktion("GP0", schreiben, schreiben + 1.0, false, -1, 2, 2);
}

// The receiver: T at 0, M at 0.5, T at 2.5 (not heard; its window closes
// at 5.5), S at `s` (not heard) while the first T's reply comes 0.13 s
// later, beyond the promise; then M 0.2 s after the S, which takes the
// first M's reply.
Spur tSpaetImFensterDesNaechsten(double s)
{
    return Spur(Geraet::Empfaenger)
        .befehl(0, "00--T")
        .transaktion("00--T", 0, 0.5, false, -1, 1, 1)
        .befehl(0.5, "00--M")
        .transaktion("00--M", 0.5, 2.5, false, -1, 2, 2)
        .befehl(2.5, "00--T", false)
        .transaktion("00--T", 2.5, 3.0, false, -1, 3, 3)
        .befehl(s, "00--S", false)
        .antwort(1, s + 0.13)
        .transaktion("00--S", s, s + 0.2, false, -1, 4, 4)
        .befehl(s + 0.2, "00--M", false)
        .antwort(2, s + 0.4)
        .transaktion("00--M", s + 0.2, s + 0.4, true, 2, 5, 5);
}

// The meter: "g" unheard at 0, the port closed from 3.4 to 10.0 (or open
// all along), "g" at 10.0 answered at 29.2 after a read at 21.0 that
// brought nothing, and "g" again at 49.6, answered.
Spur gNachSchliessung(bool geschlossen)
{
    Spur s(Geraet::Entfernung);
    s.befehl(0, "g", false).transaktion("g", 0, 3.4, false, -1, 1, 1);
    if (geschlossen)
        s.schliessen(3.4, 10.0);
    return s.befehl(10.0, "g")
        .lesen(21.0)
        .antwort(2, 29.2)
        .befehl(49.6, "g")
        .antwort(3, 49.7)
        .transaktion("g", 10.0, 49.7, true, 3, 2, 3);
}

// The meter: g at 0 and g at 3.4, both answered at `beginn` (the first
// reply whole, the second's rest at 22.5), the second g taking the first's
// value; "o" at 21.1 fails when that rest comes, and "c" goes at 22.6,
// before the o's time-out.
Spur gMitSchwanzVorO(double beginn)
{
    return Spur(Geraet::Entfernung)
        .befehl(0, "g")
        .transaktion("g", 0, 3.4, false, -1, 1, 1)
        .befehl(3.4, "g")
        .antwort(1, beginn)
        .antwort(2, beginn, 22.5)
        .transaktion("g", 3.4, beginn, true, 1, 2, 2)
        .befehl(21.1, "o")
        .transaktion("o", 21.1, 22.5, false, -1, 3, 3)
        .befehl(22.6, "c")
        .transaktion("c", 22.6, 26.0, false, -1, 4, 4);
}

struct Fall {
    const char* name;
    Spur (*spur)();
    // Rules broken within the promise, and beyond it, as "3,7".
    std::string regeln;
    std::string jenseits;
    // The last transaction: failed with its own reply in hand, and excused.
    bool inDerHand = false;
    bool entschuldigt = false;
};

void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

std::string liste(const QList<Verstoss>& v, bool ausgenommen)
{
    std::string s;
    QList<int> gesehen;
    for (const Verstoss& x : v) {
        if (x.ausgenommen != ausgenommen || gesehen.contains(x.regel))
            continue;
        gesehen << x.regel;
    }
    std::sort(gesehen.begin(), gesehen.end());
    for (const int r : gesehen)
        s += (s.empty() ? "" : ",") + std::to_string(r);
    return s;
}

const Fall Faelle[] = {
    // Power control. GP0 answered at once: nothing to say.
    {"prompt",
     [] { return Spur(Geraet::Leistung).befehl(0, "GP0").antwort(1, 0.01).transaktion("GP0", 0, 0.01, true, 1, 1, 1); },
     "", ""},
    // GP2 stores GP0's number (GP0's reply came after its time-out).
    {"value_of_another_question",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0")
             .antwort(1, 1.2)
             .transaktion("GP0", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "GP2")
             .antwort(2, 1.3)
             .transaktion("GP2", 1.0, 1.2, true, 1, 2, 2);
     },
     "1", ""},
    // GP4 stores the reply of a GP4 asked before an SP4 the instrument
    // heard; the same with the SP4 unheard is a good value.
    {"value_from_before_an_effect",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP4")
             .transaktion("GP4", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "SP4\t88")
             .antwort(1, 1.5)
             .antwort(2, 1.6)
             .transaktion("SP4\t88", 1.0, 1.6, true, 2, 2, 2)
             .befehl(1.6, "GP4")
             .antwort(3, 1.7)
             .transaktion("GP4", 1.6, 1.7, true, 1, 3, 3);
     },
     "5", ""},
    {"value_from_before_an_effect_unheard",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP4")
             .antwort(1, 0.01)
             .transaktion("GP4", 0, 0.01, true, 1, 1, 1)
             .befehl(0.01, "SP4\t88", false)
             .befehl(1.01, "SP4\t88", false)
             .befehl(2.01, "SP4\t88", false)
             .transaktion("SP4\t88", 0.01, 3.01, false, -1, 2, 4)
             .befehl(3.01, "GP4", false)
             .transaktion("GP4", 3.01, 3.02, true, 1, 5, 5);
     },
     "", ""},
    // SE reported done, none of its attempts heard.
    {"effect_unheard_reported_done",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "SE", false)
             .befehl(1.0, "GP0")
             .antwort(2, 1.01)
             .transaktion("SE", 0, 1.01, true, 2, 1, 2);
     },
     "1,2", ""},
    // SP4 written again after its own acknowledgement came (the settling
    // GP0 between them was answered cut): heard twice as well.
    {"effect_again_after_its_acknowledgement",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "SP4\t9")
             .antwort(1, 0.01)
             .befehl(0.01, "GP0")
             .antwort(2, 0.02, -1, false)
             .befehl(1.02, "SP4\t9")
             .antwort(3, 1.03)
             .transaktion("SP4\t9", 0, 1.03, true, 3, 1, 3);
     },
     "6,9", ""},
    // The second attempt 0.1 s after the first, no reply between: early.
    {"command_before_the_one_before_ended",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0", false)
             .befehl(0.1, "GP0")
             .antwort(2, 0.11)
             .transaktion("GP0", 0, 0.11, true, 2, 1, 2);
     },
     "7", ""},
    // A harmless command right after a reply that is not the one before's
    // (GP0's, late) but fits it, its first byte read after it went out: by
    // what the wire showed it may have been the one before's, an excuse
    // counted apart (a reply it cannot fit frees nothing: above).
    {"settling_command_right_after_a_reply",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0")
             .transaktion("GP0", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "GP2")
             .antwort(1, 1.5)
             .befehl(1.5, "GP2")
             .antwort(2, 1.51)
             .antwort(3, 1.52)
             .transaktion("GP2", 1.0, 1.52, true, 3, 2, 3);
     },
     "", ""},
    // The same with an effect: SE goes again right after SP4's late
    // acknowledgement, before its first attempt had its own or its
    // time-out: the wire could not tell it early, but both were heard.
    {"effect_right_after_a_reply_not_its_own",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "SP4\t9")
             .transaktion("SP4\t9", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "SE")
             .antwort(1, 1.3)
             .befehl(1.3, "SE")
             .antwort(2, 1.4)
             .antwort(3, 1.5)
             .transaktion("SE", 1.0, 1.5, true, 3, 2, 3);
     },
     "9", ""},
    // A wait of 7 s after a GP0 with nothing on the wire: over budget.
    {"wait_beyond_six_time_outs",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0", false)
             .befehl(7.0, "GP0")
             .antwort(2, 7.01)
             .transaktion("GP0", 0, 7.01, true, 2, 1, 2);
     },
     "4", ""},
    // A settling poll written after a J whose reply may still begin: the
    // wait after the poll is bounded by the J's six time-outs, not the
    // poll's.
    {"wait_for_an_earlier_commands_reply_within_its_window",
     [] {
         return Spur(Geraet::Empfaenger)
             .befehl(0, "00--J", false)
             .befehl(2.1, "00--T", false)
             .befehl(11.0, "00--J")
             .antwort(3, 11.01)
             .transaktion("00--J", 0, 11.01, true, 3, 1, 3);
     },
     "", ""},
    // A poll answered while an earlier J's reply may still come: the poll
    // before it may have been answered behind that J, so the J after it is
    // still owed and the wait for it within budget.
    {"wait_for_a_command_behind_an_open_one",
     [] {
         return Spur(Geraet::Empfaenger)
             .befehl(0, "00--J", false)
             .befehl(2.0, "00--T", false)
             .befehl(2.5, "00--J", false)
             .transaktion("00--J", 0, 6.0, false, -1, 1, 3)
             .befehl(6.0, "00--T")
             .antwort(4, 6.01)
             .befehl(14.5, "00--J")
             .antwort(5, 14.52)
             .transaktion("00--J", 6.0, 14.52, true, 5, 4, 5);
     },
     "", ""},
    // ... and beyond it, over budget.
    {"wait_beyond_every_window",
     [] {
         return Spur(Geraet::Empfaenger)
             .befehl(0, "00--J", false)
             .befehl(2.1, "00--T", false)
             .befehl(12.5, "00--J")
             .antwort(3, 12.51)
             .transaktion("00--J", 0, 12.51, true, 3, 1, 3);
     },
     "4", ""},
    // A poll's reply once the poll was answered settles the J before it by
    // order: no wait for the J after it.
    {"wait_for_a_command_settled_by_order",
     [] {
         return Spur(Geraet::Empfaenger)
             .befehl(0, "00--J", false)
             .befehl(2.1, "00--T")
             .antwort(2, 2.11)
             .befehl(5.0, "00--J")
             .antwort(3, 5.01)
             .transaktion("00--J", 0, 5.01, true, 3, 1, 3);
     },
     "4", ""},
    // What came while the port was closed went unseen: the reply at 29.2
    // may be the first "g"'s, queued behind one lost there, so a wait for
    // the quiet after it is within budget ...
    {"wait_for_the_quiet_after_a_closing", [] { return gNachSchliessung(true); }, "", ""},
    // ... and with the port open all along over budget: the read at 21.0
    // showed the first "g"'s window closed.
    {"wait_for_the_quiet_with_the_port_open", [] { return gNachSchliessung(false); }, "4", ""},
    // GP0's reply 5.5 s late, GP2's 4.5 s after it: the instrument began on
    // GP2 only when GP0's reply was out, so GP2's wait until 10 s is within
    // the promise (counted from GP2's sending it would end at 7 s) ...
    {"wait_for_a_reply_queued_behind_a_slow_one",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0")
             .transaktion("GP0", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "GP2")
             .antwort(1, 5.5)
             .antwort(2, 10.0)
             .transaktion("GP2", 1.0, 10.0, true, 2, 2, 2);
     },
     "", ""},
    // ... and a wait past six of its time-outs after that reply is over
    // budget.
    {"wait_past_a_queued_replys_window",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0")
             .transaktion("GP0", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "GP2", false)
             .antwort(1, 5.5)
             .befehl(11.7, "GP2")
             .antwort(3, 11.71)
             .transaktion("GP2", 1.0, 11.71, true, 3, 2, 3);
     },
     "4", ""},
    // A transaction that gives up with nothing written.
    {"failed_with_no_command_written",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0")
             .antwort(1, 0.01)
             .transaktion("GP0", 0, 0.01, true, 1, 1, 1)
             .transaktion("SE", 0.01, 0.02, false, -1, 2, 1);
     },
     "8", ""},

    // Failures with their own reply in hand. Where the wire tells the reply
    // for the transaction's own and the trace waits on after it came, that
    // wait is over budget too. GP0's third attempt answered
    // whole within its time-out, no other command of its form out: the wire
    // tells it for its own.
    {"own_reply_in_hand_told",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0", false)
             .befehl(1.0, "GP0", false)
             .befehl(2.0, "GP0")
             .antwort(3, 2.5)
             .transaktion("GP0", 0, 3.0, false, -1, 1, 3);
     },
     "3", "", true},
    // The same after a GP2 that went unanswered 4 s before: its reply may
    // still come, the reply may be its.
    {"own_reply_in_hand_maybe_an_earlier_question",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP2", false)
             .transaktion("GP2", 0, 1.0, false, -1, 1, 1)
             .befehl(2.0, "GP0")
             .antwort(2, 2.5)
             .transaktion("GP0", 2.0, 3.0, false, -1, 2, 2);
     },
     "", "", true, true},
    // The same with the GP2 sent 6.5 s before: its window is closed.
    {"own_reply_in_hand_earlier_window_closed",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP2", false)
             .transaktion("GP2", 0, 1.0, false, -1, 1, 1)
             .befehl(6.5, "GP0")
             .antwort(2, 6.8)
             .transaktion("GP0", 6.5, 7.5, false, -1, 2, 2);
     },
     "3,4", "", true},
    // GP0 written within GP2's window: its reply, read after the read
    // before GP0's write, may have begun within that window, however soon
    // after it closed the program read it. GP0 written after the window
    // closed: the wire tells it for GP0's, however late a wait wakes.
    {"own_reply_in_hand_written_within_an_earlier_window",
     [] { return gp2DannGp0(5.9, 6.08, 0); }, "", "", true, true},
    {"own_reply_in_hand_written_after_an_earlier_window",
     [] { return gp2DannGp0(6.01, 6.08, 0); }, "3,4", "", true},
    {"own_reply_in_hand_written_after_an_earlier_window_read_late",
     [] { return gp2DannGp0(6.01, 6.08, 0.4); }, "3,4", "", true},
    // The GP2 was answered before: the order tells the later reply for the
    // GP0's.
    {"own_reply_in_hand_earlier_answered",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP2")
             .antwort(1, 1.5)
             .transaktion("GP2", 0, 1.0, false, -1, 1, 1)
             .befehl(2.0, "GP0")
             .antwort(2, 2.5)
             .transaktion("GP0", 2.0, 3.0, false, -1, 2, 2);
     },
     "3,4", "", true},
    // An earlier GP0 unanswered: its reply would be the same question's
    // value, which the program may take.
    {"own_reply_in_hand_maybe_the_same_question",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0", false)
             .transaktion("GP0", 0, 1.0, false, -1, 1, 1)
             .befehl(2.0, "GP0")
             .antwort(2, 2.5)
             .transaktion("GP0", 2.0, 3.0, false, -1, 2, 2);
     },
     "3", "", true},
    // ... unless an effect went between them.
    {"own_reply_in_hand_same_question_before_an_effect",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0", false)
             .transaktion("GP0", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "SE", false)
             .transaktion("SE", 1.0, 2.0, false, -1, 2, 2)
             .befehl(2.0, "GP0")
             .antwort(3, 2.5)
             .transaktion("GP0", 2.0, 3.0, false, -1, 3, 3);
     },
     "", "", true, true},
    // A GP2 settling the GP0 went before the GP0's time-out (early); the
    // replies after the GP0's leave it none but the GP0: told.
    {"own_reply_in_hand_replies_after_it_tell",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0")
             .befehl(0.3, "GP2")
             .antwort(1, 0.5)
             .antwort(2, 0.6)
             .transaktion("GP0", 0, 1.0, false, -1, 1, 2);
     },
     "3,4,7", "", true},
    // A reply that came between two transactions may have begun any time
    // since the first returned: GP2's reply may be GP4's, and then GP0's
    // own reply GP2's.
    {"own_reply_in_hand_reply_between_transactions_may_be_earlier",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP4", false)
             .transaktion("GP4", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "GP2")
             .transaktion("GP2", 1.0, 2.0, false, -1, 2, 2)
             .antwort(2, 6.3)
             .befehl(6.5, "GP0")
             .antwort(3, 6.6)
             .transaktion("GP0", 6.5, 7.5, false, -1, 3, 3);
     },
     "", "", true, true},
    // The same reply while a transaction waits, read at once after a wait
    // that woke on the time-out at 6.1 read nothing: it began after GP4's
    // window, so it is GP2's, and GP0's own reply is told. (Without that
    // read it may have begun any time in the wait.)
    {"own_reply_in_hand_reply_after_a_read_past_an_earlier_window_told",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP4", false)
             .transaktion("GP4", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "GP2")
             .transaktion("GP2", 1.0, 6.5, false, -1, 2, 2)
             .lesen(6.1)
             .antwort(2, 6.3)
             .befehl(6.5, "GP0")
             .antwort(3, 6.6)
             .transaktion("GP0", 6.5, 7.5, false, -1, 3, 3);
     },
     "3,4", "", true},
    // A transaction that gave up before its last attempt's time-out, its
    // own reply coming after it returned but within that time-out.
    {"own_reply_after_giving_up_early",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0")
             .antwort(1, 0.6)
             .transaktion("GP0", 0, 0.5, false, -1, 1, 1);
     },
     "3", "", true},
    // The last attempt waits its time-out again from a whole reply to an
    // earlier command (the instrument answers it after that one): its own
    // reply after that is in hand.
    {"own_reply_after_a_reply_owed_ahead_of_it",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP2")
             .transaktion("GP2", 0, 1.0, false, -1, 1, 1)
             .befehl(1.0, "GP0")
             .antwort(1, 1.9)
             .antwort(2, 2.5)
             .transaktion("GP0", 1.0, 2.0, false, -1, 2, 2);
     },
     "3", "", true},
    // A reply that came after the last attempt's time-out is not in hand.
    {"own_reply_after_the_time_out",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0")
             .antwort(1, 1.2)
             .transaktion("GP0", 0, 1.0, false, -1, 1, 1);
     },
     "", ""},
    // A cut reply is not in hand.
    {"own_reply_cut",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP0")
             .antwort(1, 0.2, -1, false)
             .transaktion("GP0", 0, 1.0, false, -1, 1, 1);
     },
     "", ""},
    // The receiver: a poll's reply between two transactions may have begun
    // any time since the one before returned; a reading's window is 12 s.
    {"receiver_reading_reply_may_be_an_earlier_readings",
     [] {
         return Spur(Geraet::Empfaenger)
             .befehl(0, "00--M", false)
             .transaktion("00--M", 0, 2.0, false, -1, 1, 1)
             .befehl(5.0, "00--M")
             .antwort(2, 5.1)
             .transaktion("00--M", 5.0, 7.0, false, -1, 2, 2);
     },
     "", "", true, true},
    // A reply of another form cannot be the earlier reading's.
    {"receiver_poll_before_a_reading_other_form",
     [] {
         return Spur(Geraet::Empfaenger)
             .befehl(0, "00--T", false)
             .transaktion("00--T", 0, 0.5, false, -1, 1, 1)
             .befehl(1.0, "00--M")
             .antwort(2, 1.1)
             .transaktion("00--M", 1.0, 3.0, false, -1, 2, 2);
     },
     "3,4", "", true},

    // Beyond the promise: GP2's reply 6.5 time-outs late, taken by the GP0
    // after it. Counted apart, not judged.
    {"reply_beyond_the_promise",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP2")
             .transaktion("GP2", 0, 1.0, false, -1, 1, 1)
             .befehl(6.0, "GP0")
             .antwort(1, 6.5)
             .antwort(2, 6.6)
             .transaktion("GP0", 6.0, 6.5, true, 1, 2, 2);
     },
     "", "1"},
    // GP4's reply 6.5 time-outs late, taken by the GP2 after it (not
    // heard); SE goes right after it, before GP2's time-out: what came of
    // that reply, excused (within the promise it is early, see
    // effect_right_after_a_reply_not_its_own).
    {"command_right_after_a_reply_beyond_the_promise",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "GP4")
             .transaktion("GP4", 0, 1.0, false, -1, 1, 1)
             .befehl(6.0, "GP2", false)
             .antwort(1, 6.5)
             .transaktion("GP2", 6.0, 6.5, true, 1, 2, 2)
             .befehl(6.5, "SE")
             .antwort(3, 6.6)
             .transaktion("SE", 6.5, 6.6, true, 3, 3, 3);
     },
     "", "1"},
    // The first T's reply read while S waits, the S written before the
    // second T's window closed: it may be taken for that T's, and the M
    // before it for settled; the M after that takes the first M's reply:
    // what came of it, counted apart. The same with the S written after
    // that window closed: the first M's window is still open, and the
    // second T's reply may come behind the M's, so it may still be taken
    // for that T's.
    {"reply_beyond_the_promise_read_within_a_later_window",
     [] { return tSpaetImFensterDesNaechsten(5.4); }, "", "1"},
    {"reply_beyond_the_promise_read_behind_an_owed_reading",
     [] { return tSpaetImFensterDesNaechsten(5.55); }, "", "1"},
    // The first g's reply beyond the promise taken for the second's, whose
    // reply's start the program then drops with it; that reply's rest,
    // coming alone while "o" waits, may be taken for the o's damaged reply:
    // the "c" right after it is what came of it, excused. Within the
    // promise, the g took another command's value and the c went early.
    {"rest_of_a_displaced_reply_ends_the_next_wait",
     [] { return gMitSchwanzVorO(21.0); }, "", "1"},
    {"rest_of_a_reply_within_the_promise_ends_no_wait",
     [] { return gMitSchwanzVorO(20.0); }, "1,7", ""},
    // The meter: the first p's acknowledgement beyond the promise, taken
    // for the third p's, settles the g between them, whose reply began
    // with it; that reply's rest, coming alone while the fourth p waits,
    // reads as an error reply, and the fourth p's acknowledgement is then
    // taken by the fifth, unheard: what came of it, counted apart (the
    // fifth going right after that rest, excused).
    {"rest_of_a_displaced_reply_taken_for_a_command_of_another_form",
     [] {
         return Spur(Geraet::Entfernung)
             .befehl(0, "p")
             .transaktion("p", 0, 3.4, false, -1, 1, 1)
             .befehl(3.4, "g")
             .transaktion("g", 3.4, 6.8, false, -1, 2, 2)
             .befehl(6.8, "p", false)
             .antwort(1, 21.0)
             .antwort(2, 21.0, 22.5)
             .transaktion("p", 6.8, 21.0, true, -1, 3, 3)
             .befehl(21.1, "p")
             .transaktion("p", 21.1, 22.5, false, -1, 4, 4)
             .befehl(22.55, "p", false)
             .antwort(4, 22.6)
             .transaktion("p", 22.55, 22.6, true, -1, 5, 5);
     },
     "", "2"},
    // The receiver: a poll's reply beyond the promise may be taken for the
    // poll after it, and the reading between them for settled; the
    // reading's reply, in its time, then taken for the next reading's is
    // what came of it.
    {"reply_beyond_the_promise_settles_other_forms",
     [] {
         return Spur(Geraet::Empfaenger)
             .befehl(0, "00--T")
             .transaktion("00--T", 0, 0.5, false, -1, 1, 1)
             .befehl(0.5, "00--M")
             .transaktion("00--M", 0.5, 2.5, false, -1, 2, 2)
             .befehl(2.5, "00--T")
             .antwort(1, 3.2)
             .transaktion("00--T", 2.5, 3.2, true, -1, 3, 3)
             .befehl(3.2, "00--M")
             .antwort(2, 4.0)
             .transaktion("00--M", 3.2, 4.0, true, 2, 4, 4);
     },
     "", "1"},

    // The receiver's queue. M 2.2 time-outs late (at 4.4 s), the poll
    // behind it answered right after it: within the promise though 4.8 of
    // the poll's time-outs after the poll went out. The poll's transaction
    // gave up before the poll's reply, which came within a time-out of the
    // M's reply before it (in hand, told), and the next M took the first
    // M's reading.
    {"poll_queued_behind_a_slow_reading",
     [] {
         return Spur(Geraet::Empfaenger)
             .befehl(0, "00--M")
             .transaktion("00--M", 0, 2.0, false, -1, 1, 1)
             .befehl(2.0, "00--T")
             .befehl(2.5, "00--T")
             .befehl(3.0, "00--T")
             .transaktion("00--T", 2.0, 3.5, false, -1, 2, 4)
             .befehl(3.5, "00--M")
             .antwort(1, 4.4)
             .antwort(2, 4.41)
             .antwort(3, 4.42)
             .antwort(4, 4.43)
             .transaktion("00--M", 3.5, 4.4, true, 1, 5, 5);
     },
     "1,3", ""},
    // Effects heard twice: the acknowledgement cut, then the resend heard
    // (no whole acknowledgement before it, so not rule 6) ...
    {"effect_heard_twice_after_a_cut_acknowledgement",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "SP4\t9")
             .antwort(1, 0.3, -1, false)
             .befehl(1.0, "SP4\t9")
             .antwort(2, 1.01)
             .transaktion("SP4\t9", 0, 1.01, true, 2, 1, 2);
     },
     "9", ""},
    // ... and the acknowledgement begun before the resend and whole after it.
    {"effect_heard_twice_acknowledgement_begun_at_the_resend",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "SE")
             .antwort(1, 0.95, 1.1)
             .befehl(1.0, "SE")
             .antwort(2, 1.11)
             .transaktion("SE", 0, 1.11, true, 2, 1, 2);
     },
     "9", ""},
    // ... but not where the first acknowledgement came beyond the promise:
    // the program may have taken the first attempt for unheard.
    {"effect_heard_twice_first_acknowledgement_beyond_the_promise",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "SE")
             .antwort(1, 6.5)
             .befehl(6.0, "SE")
             .antwort(2, 6.55)
             .transaktion("SE", 0, 6.4, false, -1, 1, 2);
     },
     "", "9"},
    // The resend unheard: the effect performed once.
    {"effect_resent_unheard",
     [] {
         return Spur(Geraet::Leistung)
             .befehl(0, "SE")
             .antwort(1, 0.3, -1, false)
             .befehl(1.0, "SE", false)
             .transaktion("SE", 0, 2.0, false, -1, 1, 2);
     },
     "", ""},
};

class Richter : public ::testing::TestWithParam<Fall> {};

TEST_P(Richter, Urteilt)
{
    const Fall& f = GetParam();
    const Lauf l = f.spur().fertig();
    const Urteil u = urteilen(l);
    QString texte;
    for (const Verstoss& v : u.verstoesse)
        texte += QStringLiteral("[%1%2] %3: %4\n")
                     .arg(v.regel)
                     .arg(v.ausgenommen ? QStringLiteral(" beyond") : QString())
                     .arg(v.transaktion + 1)
                     .arg(v.text);
    EXPECT_EQ(liste(u.verstoesse, false), f.regeln) << texte.toStdString();
    EXPECT_EQ(liste(u.verstoesse, true), f.jenseits) << texte.toStdString();
    EXPECT_EQ(u.inDerHand.last(), f.inDerHand);
    EXPECT_EQ(u.entschuldigt.last(), f.entschuldigt);
    // Every transaction counts once: judged or beyond.
    EXPECT_EQ(u.bilanz.beurteilt + u.bilanz.jenseits, l.transaktionen.size());
}

INSTANTIATE_TEST_SUITE_P(Spuren, Richter, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
