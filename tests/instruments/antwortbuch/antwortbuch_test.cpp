// The reply book alone, its time a parameter: a row for each clause of its
// rule, each as the instrument's wire showed it. The book's callers (the
// protocol modules, `versuchen()`) and the instruments' whole behaviour are
// judged against a model of each instrument in antwort_modell_test.cpp.
#include "buch.h"

namespace lunqar::test {
namespace {

const Fall Faelle[] = {
    // 1. Candidates: the commands in the book a reply fits, while their
    // reply may still come.
    {"a_reply_fits_commands_of_its_kind_only",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(T, 2, 2.0, 0.5);
         EXPECT_TRUE(b.antwort(Abfrage, 2.01)); // the M's cannot be a poll's reply
         b.senden(T, 3, 2.1, 0.5);
         EXPECT_FALSE(b.antwort(Lesung, 2.2)); // the M's, late: nobody's value
         EXPECT_FALSE(b.beendet());
     }},
    {"six_time_outs_after_its_command",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP0, 2, 5.5, 1.0);
         EXPECT_FALSE(b.antwort(Abfrage, 5.99)); // GP2's may come until 6.0
         EXPECT_FALSE(b.beendet());
         b.abgelaufen();
         b.senden(GP0, 3, 6.6, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 6.7)); // GP2's can no longer
     }},
    {"its_time_out_after_the_latest_the_reply_before_could_come",
     [](Buch& b) {
         b.senden(art(Lesung, "M4", true), 1, 0.0, 10.0); // may be answered until 60
         b.abgelaufen();
         b.senden(T, 2, 10.0, 1.0); // behind it: until 61, not 16
         b.abgelaufen();
         b.gelesen(20.0);
         b.vorbereiten(T, 3);
         EXPECT_TRUE(b.antwort(Abfrage, 20.01)); // the earlier poll's, before this one goes
         EXPECT_TRUE(b.beendet());
     }},
    {"its_time_out_after_the_last_reply",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 1.0); // until 6
         b.abgelaufen();
         b.vorbereiten(M, 2);
         EXPECT_FALSE(b.antwort(Lesung, 5.5)); // another command's, late: renews it to 6.5
         b.vorbereiten(T, 3);
         EXPECT_TRUE(b.antwort(Abfrage, 6.3));
     }},
    {"its_time_out_after_the_last_reply_began",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 1.0); // until 6
         b.abgelaufen();
         b.senden(M, 2, 1.0, 1.0); // until 7
         b.abgelaufen();
         // A reply's first byte read at 1.5, the rest at 20: the poll's,
         // begun in its window (a start cut off and another's end, maybe).
         b.lesen(1.5, 1, true);
         b.lesen(20.0, 10, true, true);
         EXPECT_FALSE(b.passt(Abfrage, 20.0, 11));
         // The reading's would have begun by 2.5: none is owed any more.
         b.senden(M, 3, 20.4, 1.0);
         EXPECT_TRUE(b.antwort(Lesung, 20.5));
     }},
    {"a_reply_may_begin_as_the_one_before_ends",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 1.0); // until 6
         b.abgelaufen();
         b.senden(M, 2, 1.0, 1.0); // until 7
         b.abgelaufen();
         // The poll's reply begun at 1.5 and ended at 20, the reading's
         // right behind it in the same read: late, but in order.
         b.lesen(1.5, 1, true);
         b.lesen(20.0, 20, true, true);
         EXPECT_FALSE(b.passt(Abfrage, 20.0, 21));
         b.vorbereiten(M, 2);
         EXPECT_TRUE(b.passt(Lesung, 20.0, 10));
     }},
    {"judged_by_when_it_may_have_begun",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 1.0); // until 6
         b.abgelaufen();
         b.gelesen(5.9);
         b.vorbereiten(T, 2);
         // Read at 7 after no wait: it may have come at 5.9.
         EXPECT_TRUE(b.antwort(Abfrage, 7.0, false));
         b.vergessen();
         b.senden(T, 1, 10.0, 1.0);
         b.abgelaufen();
         b.gelesen(15.9);
         b.vorbereiten(T, 2);
         // Read at the end of a wait for data: it came at 17, the window closed.
         EXPECT_FALSE(b.antwort(Abfrage, 17.0));
     }},
    {"a_reply_after_a_window_closed_opens_it_no_more",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0); // until 12
         b.abgelaufen();
         b.senden(M, 2, 2.0, 2.0); // until 14
         b.abgelaufen();
         b.gelesen(20.0);
         // Read at 50 after no wait: two replies that came at any time since
         // 20. The first fits nothing in the book; the second came after
         // both windows closed, however recent the first.
         b.lesen(50.0, 16, false);
         EXPECT_FALSE(b.passt(Abfrage, 50.0, 16));
         EXPECT_FALSE(b.passt(Lesung, 50.0, 8));
         // Nothing of theirs is owed: the next reading's reply is its own.
         b.senden(M, 3, 50.1, 2.0, true);
         EXPECT_TRUE(b.antwort(Lesung, 50.2));
     }},
    // 2. A reply answers one candidate: the oldest and every command before
    // it are settled.
    {"the_oldest_candidate_and_every_command_before_it_are_settled",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(T, 2, 2.0, 0.5);
         b.abgelaufen();
         b.senden(T, 3, 2.5, 0.5);
         EXPECT_TRUE(b.antwort(Abfrage, 2.6)); // the first poll's or this one's
         // The M before both is settled: a reading of another transaction
         // is not held for it.
         b.vorbereiten(M, 4);
         EXPECT_EQ(b.sperre(3.0, Abfrage).bis, 0.0);
         EXPECT_FALSE(b.sperre(3.0, Abfrage).probe);
     }},
    // 3. The waiting attempt's answer when every candidate asks its question.
    {"a_reading_asks_only_within_its_transaction",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(M, 2, 2.5, 2.0);
         EXPECT_FALSE(b.antwort(Lesung, 2.6)); // M of transaction 1, or its own: dropped
         b.vergessen();
         b.senden(M, 1, 0.0, 2.0, true);
         b.abgelaufen();
         b.senden(M, 1, 2.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 2.2)); // either attempt's: the same reading
     }},
    {"a_question_asked_before_is_answered_before_it_goes",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(GP0, 2);
         EXPECT_TRUE(b.antwort(Abfrage, 1.5));
         EXPECT_TRUE(b.beendet());
         // A command with an effect asks only within its transaction.
         b.senden(SP4, 3, 2.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(SP4, 4);
         EXPECT_FALSE(b.antwort(Quittung, 3.5));
         EXPECT_FALSE(b.beendet());
     }},
    // 4. When a command may go.
    {"no_command_before_the_one_before_has_had_its_time_out",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 0.5);
         b.abgelaufen(); // its port failed, say, before its time-out
         b.vorbereiten(M, 2);
         EXPECT_EQ(b.sperre(0.1, Abfrage).bis, 0.5);
         EXPECT_EQ(b.sperre(0.5, Abfrage).bis, 0.0);
     }},
    {"a_reply_in_its_own_time_is_the_last_attempts_reply",
     [](Buch& b) {
         // Polls answered 10 ms late, each reply its poll's alone.
         b.senden(T, 1, 0.0, 0.5);
         EXPECT_TRUE(b.antwort(Abfrage, 0.01));
         // A poll not heard, the next answered as late: that one's own, and
         // the next command goes at once.
         b.senden(T, 2, 1.0, 0.5, true);
         b.abgelaufen();
         b.senden(T, 2, 1.5, 0.5);
         EXPECT_TRUE(b.antwort(Abfrage, 1.51));
         b.vorbereiten(M, 3);
         EXPECT_EQ(b.sperre(1.52, Abfrage).bis, 0.0);
         // An M whose reply comes 0.2 s after its second attempt, where its
         // replies came 10 ms late: the first's, and the next command
         // waits for the second's time-out.
         b.senden(M, 4, 2.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 2.01));
         b.senden(M, 5, 3.0, 2.0, true);
         b.abgelaufen();
         b.senden(M, 5, 5.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 5.2));
         b.vorbereiten(T, 6);
         EXPECT_EQ(b.sperre(5.2, -1).bis, 7.0);
         // Sooner than a quarter time-out before its lateness: an earlier
         // attempt's too.
         b.vergessen();
         b.senden(art(Lesung, "M4", true), 1, 0.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 1.76));
         b.senden(art(Lesung, "M4", true), 2, 2.0, 2.0, true);
         b.abgelaufen();
         b.senden(art(Lesung, "M4", true), 2, 4.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 4.01));
         b.vorbereiten(T, 3);
         EXPECT_EQ(b.sperre(4.01, -1).bis, 6.0);
     }},
    {"before_any_lateness_a_quarter_time_out",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.senden(GP0, 1, 1.0, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 1.2));
         b.vorbereiten(SP4, 2);
         EXPECT_EQ(b.sperre(1.2, -1).bis, 0.0);
         b.vergessen();
         b.senden(GP0, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.senden(GP0, 1, 1.0, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 1.3));
         b.vorbereiten(SP4, 2);
         EXPECT_EQ(b.sperre(1.3, -1).bis, 2.0);
     }},
    {"a_form_the_device_does_not_answer_in_is_not_waited_for",
     [](Buch& b) {
         // The receiver's kinds: its letter and its check mode.
         const Befehlsart j223 = art(20, "J", true, 0), j95 = art(21, "J", true, 1);
         b.senden(j223, 1, 0.0, 2.0, true);
         b.abgelaufen();
         b.senden(j95, 1, 2.0, 2.0);
         // The first attempt's reply, right under modulo 223 only.
         EXPECT_TRUE(b.antwort(20, 2.2));
         b.vorbereiten(art(Abfrage, "S"), 2);
         EXPECT_EQ(b.sperre(2.2, Abfrage).bis, 0.0);
     }},
    {"a_command_of_its_kind_and_another_question_holds_it",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         // With a settling command: that goes.
         EXPECT_TRUE(b.sperre(2.0, Abfrage).probe);
         EXPECT_EQ(b.sperre(2.0, Abfrage).bis, 0.0);
         // Without one: the clock, as long as the other's attempt waited.
         b.vergessen();
         b.senden(GP0, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.senden(GP0, 1, 1.0, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 2.2)); // the first's 2.2 late, or the second's
         b.vorbereiten(GP2, 2);
         EXPECT_FALSE(b.sperre(2.2, -1).probe);
         EXPECT_NEAR(b.sperre(2.2, -1).bis, 1.0 + 2.2 + 0.5, 1e-9);
         // The same question does not hold it.
         b.vorbereiten(GP0, 3);
         EXPECT_EQ(b.sperre(2.2, -1).bis, 0.0);
     }},
    // The settling command.
    {"a_settling_command_ends_with_its_own_reply_only",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 0.5);
         b.abgelaufen();
         b.senden(M, 2, 0.5, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 3);
         b.probeVorbereiten(T);
         b.gesendet(2.5, 0.5);
         EXPECT_FALSE(b.antwort(Abfrage, 2.51)); // the first poll's, or its own
         EXPECT_FALSE(b.beendet());
         EXPECT_TRUE(b.antwort(Abfrage, 2.52)); // its own: every command before it settled
         b.vorbereiten(M, 3);
         EXPECT_FALSE(b.sperre(2.52, Abfrage).probe);
         EXPECT_EQ(b.proben(), 1);
     }},
    {"an_earlier_attempt_answers_while_the_settling_command_waits",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(M, 2, 2.0, 2.0, true);
         b.abgelaufen();
         b.vorbereiten(M, 2, true);
         b.probeVorbereiten(T);
         b.gesendet(4.0, 0.5);
         EXPECT_FALSE(b.antwort(Lesung, 4.1)); // the M of transaction 1: dropped
         EXPECT_FALSE(b.gehaltenBeantwortet());
         EXPECT_TRUE(b.antwort(Lesung, 4.2)); // transaction 2's first attempt
         EXPECT_TRUE(b.gehaltenBeantwortet());
     }},
    // A reply dropped that may have been the attempt's own.
    {"a_reply_dropped_that_may_be_its_own_ends_the_attempt",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 0.01));
         b.senden(GP0, 2, 1.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 3, 2.0, 1.0, true);
         EXPECT_FALSE(b.antwort(Abfrage, 2.01)); // GP0's, late, or its own
         EXPECT_TRUE(b.beendet());
         EXPECT_TRUE(b.zweifel());
         // In its own time: the next attempt goes at once.
         b.vorbereiten(GP2, 3);
         EXPECT_EQ(b.sperre(2.01, -1).bis, 0.0);
         // The last attempt waits on for its own.
         b.senden(GP0, 4, 4.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 5, 5.0, 1.0, false);
         EXPECT_FALSE(b.antwort(Abfrage, 5.01));
         EXPECT_FALSE(b.beendet());
     }},
    // Replies cut off and replies that cannot be read.
    {"a_reply_cut_off_settles_as_a_reply_does",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 1.0, 1.0);
         b.eingangGelesen(1.5, 4, false);
         b.abgebrochen([](int a) { return a == Abfrage; }, 1.5, 4); // GP0's, or GP2's
         EXPECT_FALSE(b.beendet());
         EXPECT_TRUE(b.antwort(Abfrage, 1.6)); // GP2's own now
         // One that can only be the attempt's own ends it, answered by nobody.
         b.senden(GP2, 3, 3.0, 1.0);
         b.eingangGelesen(3.1, 4, false);
         b.abgebrochen([](int a) { return a == Abfrage; }, 3.1, 4);
         EXPECT_TRUE(b.beendet());
     }},
    {"what_cannot_be_read_settles_nothing_unless_one_question",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(SP4, 2, 2.0, 2.0);
         b.eingangGelesen(2.1, 5, false);
         EXPECT_FALSE(b.unlesbar(2.1, 5)); // noise, or either one's
         EXPECT_FALSE(b.beendet());
         // The M is still a candidate: a reading of another transaction is held.
         b.abgelaufen();
         b.vorbereiten(M, 3);
         EXPECT_TRUE(b.sperre(4.0, Abfrage).probe);
         // The attempt's own, where nothing else may have sent it: it ends.
         b.vergessen();
         b.senden(T, 1, 0.0, 0.5);
         b.eingangGelesen(0.1, 5, false);
         EXPECT_TRUE(b.unlesbar(0.1, 5));
     }},
    // 5. How long an attempt waits.
    {"a_retry_waits_the_lateness_shown_the_last_attempt_its_time_out",
     [](Buch& b) {
         // J 2.2 time-outs late: answered during its third attempt.
         const Befehlsart J = art(Lesung, "J", true);
         b.senden(J, 1, 0.0, 2.0, true);
         b.abgelaufen();
         b.senden(J, 1, 2.0, 2.0, true);
         b.abgelaufen();
         b.senden(J, 1, 4.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 4.4));
         // A poll's own reply settles the J's later attempts.
         b.senden(T, 2, 4.5, 0.5);
         EXPECT_TRUE(b.antwort(Abfrage, 4.51));
         // The next J: a retry waits the 4.4 s it showed and half a time-out.
         b.senden(J, 3, 5.0, 2.0, true);
         EXPECT_NEAR(b.wartenBis(), 5.0 + 4.4 + 1.0, 1e-9);
         EXPECT_TRUE(b.antwort(Lesung, 9.4));
         // A transaction's last attempt waits its time-out.
         b.senden(J, 4, 10.0, 2.0, false);
         EXPECT_NEAR(b.wartenBis(), 12.0, 1e-9);
         EXPECT_TRUE(b.antwort(Lesung, 11.0));
         // The lateness a reply shows lies between its time since the
         // attempt it may answer and since the first; the one shown before
         // stays where it lies between, else the nearer bound.
         b.senden(J, 5, 20.0, 2.0, true);
         b.abgelaufen();
         b.senden(J, 5, 21.0, 2.0, true);
         EXPECT_TRUE(b.antwort(Lesung, 21.5)); // between 0.5 and 1.5: 1.0 stays
         b.senden(T, 6, 21.6, 0.5);
         EXPECT_TRUE(b.antwort(Abfrage, 21.61));
         b.senden(J, 7, 22.0, 2.0, true);
         EXPECT_NEAR(b.wartenBis(), 22.0 + 2.0, 1e-9);
         b.abgelaufen();
         b.senden(J, 7, 24.0, 2.0, true);
         EXPECT_TRUE(b.antwort(Lesung, 27.0)); // between 3.0 and 5.0: 3.0
         b.senden(T, 8, 27.1, 0.5);
         EXPECT_TRUE(b.antwort(Abfrage, 27.11));
         b.senden(J, 9, 28.0, 2.0, true);
         EXPECT_NEAR(b.wartenBis(), 28.0 + 3.0 + 1.0, 1e-9);
     }},
    {"each_reply_counts_the_wait_again",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(T, 2, 2.0, 0.5);
         EXPECT_NEAR(b.wartenBis(), 2.5, 1e-9);
         EXPECT_FALSE(b.antwort(Lesung, 2.4)); // the M's, late
         EXPECT_NEAR(b.wartenBis(), 2.9, 1e-9);
     }},
    {"a_reply_expected_ahead_is_waited_for",
     [](Buch& b) {
         // Every M 2.4 time-outs late: the reading answered by its first
         // attempt during its third; the poll after it waits behind the
         // second's and the third's replies.
         b.senden(M, 1, 0.0, 0.5, true);
         b.abgelaufen();
         b.senden(M, 1, 0.5, 0.5, true);
         b.abgelaufen();
         b.senden(M, 1, 1.0, 0.5);
         EXPECT_TRUE(b.antwort(Lesung, 1.2));
         b.senden(T, 2, 1.5, 0.1);
         EXPECT_NEAR(b.wartenBis(), 1.0 + 1.2 + 0.1, 1e-9);
     }},
    // What the book gives the protocol modules.
    {"what_is_owed_and_what_was_taken_whole",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 1.0, 1.0);
         b.gelesen(1.5);
         EXPECT_TRUE(b.schuldet(1.5));
         EXPECT_TRUE(b.frueherGeschuldet(1.5));
         b.gelesen(13.0);
         EXPECT_FALSE(b.schuldet(13.0));
         // Read at 13 what waits since 1.5: it may have come in GP2's window.
         b.gelesen(1.5);
         b.lesen(13.0, 4, false);
         EXPECT_TRUE(b.schuldet(13.0));
         b.eigeneGenommen(); // GP2's reply checked whole at its time-out
         EXPECT_TRUE(b.beendet());
         EXPECT_FALSE(b.schuldet(2.0));
         b.senden(GP2, 3, 3.0, 1.0);
         b.gelesen(3.5);
         EXPECT_FALSE(b.frueherGeschuldet(3.5));
         EXPECT_TRUE(b.schuldet(3.5));
     }},
    {"another_device_owes_nothing",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 0.1));
         EXPECT_TRUE(b.geantwortet());
         EXPECT_TRUE(b.formBeantwortet(0));
         b.senden(M, 2, 1.0, 2.0);
         b.abgelaufen();
         b.vergessen();
         EXPECT_FALSE(b.geantwortet());
         EXPECT_FALSE(b.formBeantwortet(0));
         EXPECT_FALSE(b.schuldet(1.5));
         b.senden(GP0, 3, 1.5, 1.0, true);
         EXPECT_NEAR(b.wartenBis(), 2.5, 1e-9);
     }},
};

class AntwortbuchFall : public ::testing::TestWithParam<Fall> {};

TEST_P(AntwortbuchFall, Regel)
{
    Buch b;
    GetParam().ablauf(b);
}

INSTANTIATE_TEST_SUITE_P(Faelle, AntwortbuchFall, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
