// The reply book alone, its time a parameter: one row for each way a reply
// was taken for another command's, a command held needlessly or left
// unsent, each as the instrument's wire showed it. The book's callers (the
// protocol modules, `versuchen()`) and the instruments' whole behaviour are
// judged against a model of each instrument in antwort_modell_test.cpp.
#include "instruments/antwortbuch.h"

#include <gtest/gtest.h>

#include <functional>

namespace lunqar::test {
namespace {

// Kinds of command as the protocol modules give them: a reply fits one kind.
constexpr int Abfrage = 1;  // the receiver's poll, the power control's GP, ...
constexpr int Lesung = 2;   // a reading (M, J, g)
constexpr int Quittung = 3; // an acknowledged command (SP4, SE, p, o, c)

Befehlsart art(int kind, const char* frage, bool nurImAustausch = false, int form = 0)
{
    Befehlsart b;
    b.art = kind;
    b.frage = frage;
    b.nurImAustausch = nurImAustausch;
    b.form = form;
    return b;
}

const Befehlsart T = art(Abfrage, "T");
const Befehlsart M = art(Lesung, "M", true);
const Befehlsart GP0 = art(Abfrage, "GP0");
const Befehlsart GP2 = art(Abfrage, "GP2");
const Befehlsart SP4 = art(Quittung, "SP4", true);
const Befehlsart G = art(Lesung, "g", true);
const Befehlsart O = art(Quittung, "o", true);
const Befehlsart M4 = art(Lesung, "M4", true); // an M at a long filter code

// A reply that fits commands of one kind, whole, its bytes the last that
// came, the port read a moment before with nothing waiting.
bool antwort(Antwortbuch& b, int kind, double jetzt)
{
    b.eingangGelesen(jetzt - 0.001, 0, false);
    b.eingangGelesen(jetzt, 8, false);
    return b.antwort([kind](int a) { return a == kind; }, jetzt, 8);
}

// One attempt sent at `t` with a time-out of `zg`.
void senden(Antwortbuch& b, const Befehlsart& a, quint64 tx, double t, double zg = 1.0, bool wiederholbar = false)
{
    b.vorbereiten(a, tx, wiederholbar);
    b.gesendet(t, zg);
}

struct Fall {
    const char* name;
    std::function<void(Antwortbuch&)> ablauf;
};

void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

const Fall Faelle[] = {
    // A reading the instrument did not hear holds the next one of its kind
    // (its reply might still come): a settling command of another kind ends
    // the hold as soon as its reply comes, not after six time-outs.
    {"missed_reading_settled_by_a_poll",
     [](Antwortbuch& b) {
         senden(b, M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         const Antwortbuch::Sperre s = b.sperre(2.0, Abfrage);
         EXPECT_TRUE(s.probe);
         EXPECT_NEAR(s.bis, 12.0, 1e-9); // on the clock it would wait six time-outs
         b.probeVorbereiten(T);
         b.gesendet(2.0, 0.5, 2.0);
         EXPECT_TRUE(antwort(b, Abfrage, 2.01)); // the poll's own reply
         b.vorbereiten(M, 2);
         EXPECT_EQ(b.sperre(2.01, Abfrage).bis, 0.0);
     }},
    // The same without a settling command: held on the clock as long as the
    // reply may come.
    {"missed_reading_without_settling_command_waits",
     [](Antwortbuch& b) {
         senden(b, G, 1, 0.0, 3.4);
         antwort(b, Lesung, 0.1); // the meter has answered since it was opened
         senden(b, G, 2, 1.0, 3.4);
         b.abgelaufen();
         b.vorbereiten(G, 3);
         const Antwortbuch::Sperre s = b.sperre(4.4, -1);
         EXPECT_FALSE(s.probe);
         EXPECT_NEAR(s.bis, 1.0 + 6 * 3.4, 1e-9);
     }},
    // GP0's first attempt answered 1.1 time-outs late, its second 1.7 late:
    // the second's reply comes after GP2 has gone out (held by the lateness
    // the first showed) and is no value of GP2's.
    {"jump_in_lateness_is_no_value_of_gp2",
     [](Antwortbuch& b) {
         senden(b, GP0, 1, 0.0, 1.0, true);
         b.abgelaufen();
         senden(b, GP0, 1, 1.0, 1.0, true);
         EXPECT_TRUE(antwort(b, Abfrage, 1.1)); // the first's, or the second's own
         b.vorbereiten(GP2, 2, true);
         const double bis = b.sperre(1.1, -1).bis; // the lateness shown
         EXPECT_NEAR(bis, 1.0 + 1.1 + 0.5, 1e-9);
         b.gesendet(bis, 1.0);
         EXPECT_FALSE(antwort(b, Abfrage, 2.7)); // GP0's second, 1.7 late
         // It settled GP0: GP2 asks again at once, and its reply is its own.
         EXPECT_TRUE(b.beendet());
         senden(b, GP2, 2, 2.7);
         EXPECT_TRUE(antwort(b, Abfrage, 2.71));
     }},
    // SP4 88 answered 1.1 time-outs late; SP4 90, held for the second
    // attempt's acknowledgement, is not answered by it: it goes out and
    // waits for its own.
    {"acknowledgement_answers_only_its_own_command",
     [](Antwortbuch& b) {
         senden(b, SP4, 1, 0.0, 1.0, true);
         b.abgelaufen();
         senden(b, SP4, 1, 1.0, 1.0, true);
         EXPECT_TRUE(antwort(b, Quittung, 1.1));
         b.vorbereiten(SP4, 2);
         EXPECT_GT(b.sperre(1.1, Abfrage).bis, 0.0);
         EXPECT_FALSE(antwort(b, Quittung, 2.1)); // SP4 88's second acknowledgement
         EXPECT_FALSE(b.beendet());               // SP4 90 is still to go out
         EXPECT_EQ(b.sperre(2.1, Abfrage).bis, 0.0);
         b.gesendet(2.1, 1.0);
         EXPECT_TRUE(antwort(b, Quittung, 2.2));
     }},
    // A port that has never answered: GP0 unanswered, GP2 goes after its
    // time-out (the start-up search walks on), and a reply 1.01 time-outs
    // after GP0's last attempt is no value of GP2's.
    {"fresh_port_late_first_reply_is_no_value",
     [](Antwortbuch& b) {
         for (int i = 0; i < 3; ++i) {
             senden(b, GP0, 1, i * 1.0, 1.0, i < 2);
             b.abgelaufen();
         }
         b.vorbereiten(GP2, 2);
         EXPECT_EQ(b.sperre(3.0, -1).bis, 0.0);
         b.gesendet(3.0, 1.0);
         EXPECT_FALSE(antwort(b, Abfrage, 3.01));
     }},
    // A command with a settling command is held on a port that never
    // answered too: the settling command tells whether anything comes.
    {"fresh_port_holds_where_a_settling_command_tells",
     [](Antwortbuch& b) {
         senden(b, M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         EXPECT_TRUE(b.sperre(2.0, Abfrage).probe);
     }},
    // While the settling command waits, the held command's earlier attempt
    // answers late: that is the held command's answer.
    {"earlier_attempt_answers_while_settling",
     [](Antwortbuch& b) {
         senden(b, M, 1, 0.0, 2.0);
         b.abgelaufen();
         senden(b, M, 2, 2.0, 2.0, true);
         b.abgelaufen();
         b.vorbereiten(M, 2, true);
         b.probeVorbereiten(T);
         b.gesendet(4.0, 0.5, 2.0);
         EXPECT_FALSE(antwort(b, Lesung, 4.1)); // M of transaction 1: dropped
         EXPECT_TRUE(antwort(b, Lesung, 4.2));  // M of transaction 2's first attempt
         EXPECT_TRUE(b.gehaltenBeantwortet());
     }},
    // A reply after the attempt has ended changes nothing of it.
    {"a_second_reply_does_not_reopen_the_attempt",
     [](Antwortbuch& b) {
         senden(b, T, 1, 0.0, 0.5);
         EXPECT_TRUE(antwort(b, Abfrage, 0.01));
         EXPECT_FALSE(antwort(b, Abfrage, 0.02));
         EXPECT_TRUE(b.beendet());
     }},
    // The next command waits for the one before to get a reply or its
    // time-out, and for nothing more: a reply in that one's own time (as
    // late as its command's replies have come, a quarter time-out before
    // any came) counts as its reply.
    {"next_command_waits_for_the_last_ones_time_out_only",
     [](Antwortbuch& b) {
         senden(b, M, 1, 0.0, 2.0, true);
         b.abgelaufen();
         senden(b, M, 1, 2.0, 2.0, true);
         EXPECT_TRUE(antwort(b, Lesung, 2.2)); // the first's, 1.1 time-outs late, or the second's own
         b.vorbereiten(T, 2);
         EXPECT_EQ(b.sperre(2.2, 1).bis, 0.0);
         b.gesendet(2.2, 0.5);
         EXPECT_TRUE(antwort(b, Abfrage, 2.21));
         // Half a time-out late, before any reply showed a lateness: the
         // first attempt's, the device slow, and the second's reply is
         // expected as late. The poll goes at the second's time-out and
         // waits behind it; another reading, whose reply the coming one
         // could be taken for, waits for a settling command's reply, or on
         // the clock without one.
         senden(b, M, 3, 3.0, 2.0, true);
         b.abgelaufen();
         senden(b, M, 3, 5.0, 2.0, true);
         EXPECT_TRUE(antwort(b, Lesung, 6.0));
         b.vorbereiten(T, 4);
         const double erwartet = 5.0 + (6.0 - 0.001 - 3.0) + 0.5 * 2.0;
         EXPECT_NEAR(b.sperre(6.0, Abfrage).bis, 7.0, 1e-9);
         EXPECT_EQ(b.sperre(7.0, Abfrage).bis, 0.0);
         EXPECT_NEAR(b.erwartetLangsam(), erwartet, 1e-9);
         b.vorbereiten(M, 5);
         EXPECT_TRUE(b.sperre(7.0, Abfrage).probe);
         EXPECT_NEAR(b.sperre(7.0, -1).bis, erwartet, 1e-9);
     }},
    // A reply read only at the next transaction, or in pieces: judged by
    // when it may have begun, a command whose window has closed since is
    // still a candidate.
    {"reply_read_late_is_judged_by_its_start",
     [](Antwortbuch& b) {
         senden(b, GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.eingangGelesen(1.0, 0, false); // nothing yet at the time-out
         // Nobody reads until 7.5; GP2's window closed at 6.0.
         b.vorbereiten(GP0, 2);
         b.eingangGelesen(7.5, 20, false);
         EXPECT_FALSE(b.antwort([](int a) { return a == Abfrage; }, 7.5, 20)); // GP2's, 5 late: no value of GP0's
     }},
    // A poll behind a late reading is as late: its reply may come as late
    // as the reading's and its own time after it.
    {"poll_behind_a_late_reading_is_as_late",
     [](Antwortbuch& b) {
         senden(b, M, 1, 0.0, 10.0);
         b.abgelaufen();
         senden(b, T, 2, 10.0, 0.5);
         b.abgelaufen();
         senden(b, T, 3, 10.5, 0.5);
         b.abgelaufen();
         b.vorbereiten(M, 4);
         b.probeVorbereiten(T);
         b.gesendet(11.0, 0.5, 10.0);
         // The first poll's reply, behind the reading's 50 s late: it is not
         // the settling poll's, which settles nothing before it.
         EXPECT_TRUE(antwort(b, Abfrage, 50.0));
         EXPECT_FALSE(b.erledigt());
     }},
    // A receiver checking in one mode: the form it answers is kept.
    {"the_form_answered_is_kept",
     [](Antwortbuch& b) {
         senden(b, art(Abfrage, "T", false, 1), 1, 0.0, 0.5);
         EXPECT_TRUE(antwort(b, Abfrage, 0.01));
         EXPECT_TRUE(b.formBeantwortet(1));
         EXPECT_FALSE(b.formBeantwortet(0));
     }},
    // A reading's lateness is its measuring too: a poll that has shown no
    // lateness of its own is answered in its own time when its reply comes
    // promptly, after a reading that took 1.76 s.
    {"prompt_poll_after_a_long_reading_is_its_own",
     [](Antwortbuch& b) {
         senden(b, M4, 1, 0.0, 20.0);
         EXPECT_TRUE(antwort(b, Lesung, 1.76));
         senden(b, T, 2, 1.8, 0.5, true);
         b.abgelaufen();
         b.eingangGelesen(2.3, 0, false);
         senden(b, T, 2, 2.3, 0.5);
         EXPECT_TRUE(antwort(b, Abfrage, 2.305)); // the second's own, or the first's late
         b.vorbereiten(T, 3);
         EXPECT_EQ(b.sperre(2.305, Abfrage).bis, 0.0);
         EXPECT_EQ(b.erwartetLangsam(), 0.0);
         // A device that answered after a time-out is late: a prompt reply
         // to a question it has not answered before may be an earlier
         // attempt's, and the next command waits for this one's time-out.
         b.vergessen();
         senden(b, T, 1, 0.0, 0.5);
         EXPECT_TRUE(antwort(b, Abfrage, 0.55));
         senden(b, M, 2, 1.0, 0.4, true);
         b.abgelaufen();
         senden(b, M, 2, 1.4, 0.4);
         EXPECT_TRUE(antwort(b, Lesung, 1.41));
         b.vorbereiten(T, 3);
         EXPECT_NEAR(b.sperre(1.41, Abfrage).bis, 1.8, 1e-9);
     }},
    // Noise that never ended waits before a reply that comes in two reads
    // long after: the reply began after the read before the one that
    // brought its first byte, not with the noise, and a command whose
    // window closed since is no candidate.
    {"reply_after_old_noise_is_judged_by_its_own_reads",
     [](Antwortbuch& b) {
         senden(b, SP4, 1, 0.0, 1.0);
         b.abgelaufen();
         b.eingangGelesen(0.4, 0, false);
         b.eingangGelesen(0.5, 5, false); // noise, no line end
         b.eingangGelesen(30.0, 0, true);
         senden(b, SP4, 2, 30.0, 1.0);
         b.eingangGelesen(30.1, 2, true);
         b.eingangGelesen(30.2, 1, true);
         EXPECT_TRUE(b.antwort([](int a) { return a == Quittung; }, 30.2, 3));
     }},
    // A reply that cannot be read settles nothing while it may be noise.
    {"noise_settles_nothing",
     [](Antwortbuch& b) {
         senden(b, G, 1, 0.0, 3.4);
         b.abgelaufen();
         senden(b, O, 2, 3.4, 3.4);
         b.eingangGelesen(3.5, 5, false);
         EXPECT_FALSE(b.unlesbar(3.5, 5));
         EXPECT_FALSE(b.beendet());
     }},
};

class AntwortbuchFall : public ::testing::TestWithParam<Fall> {};

TEST_P(AntwortbuchFall, Regel)
{
    Antwortbuch b;
    GetParam().ablauf(b);
}

INSTANTIATE_TEST_SUITE_P(Faelle, AntwortbuchFall, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
