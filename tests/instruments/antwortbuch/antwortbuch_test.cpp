// The reply book alone, its time a parameter: rows for each clause of its
// rule (the head of antwortbuch.h), each as the instrument's wire showed
// it. The book's callers (the protocol modules, `versuchen()`) and the
// instruments' whole behaviour are judged against a model of each
// instrument in antwort_modell_test.cpp.
#include "buch.h"

namespace lunqar::test {
namespace {

const Befehlsart M95 = art(Lesung + 10, "M", true, 95);

const Fall Faelle[] = {
    // 1a. Candidates: the owed commands a reply fits that went out before
    // the read that brought its first byte; it settles the oldest of them
    // and every command before it.
    {"a_reply_fits_commands_of_its_kind_only",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(T, 2, 2.0, 0.5);
         EXPECT_FALSE(b.antwort(Lesung, 2.05)); // the M's, late: nobody's value
         EXPECT_FALSE(b.beendet());
         EXPECT_FALSE(b.zweifel());
         EXPECT_TRUE(b.antwort(Abfrage, 2.06)); // the M's cannot be a poll's reply
     }},
    {"a_command_written_after_the_read_that_brought_its_first_byte_is_none_of_its",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.lesen(1.5, 3); // the start of a reply, read before GP2 went out
         b.senden(GP2, 2, 1.6, 1.0);
         b.lesen(1.7, 5);
         EXPECT_FALSE(b.passt(Abfrage, 1.7, 8)); // GP0's: no value of GP2's
         EXPECT_FALSE(b.beendet());
         EXPECT_FALSE(b.zweifel());
         EXPECT_TRUE(b.antwort(Abfrage, 1.8)); // GP0 is settled: GP2's own
     }},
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
         EXPECT_FALSE(b.sperre(3.0, &T).probe);
     }},
    // A reply read late, whatever the clock says of it: GP0's reply may begin
    // until 6.0, and one read at 6.2 or 9 may have; no read before brought
    // nothing after 6.0.
    {"a_reply_read_late_is_not_taken_for_a_later_question",
     [](Buch& b) {
         for (const double um : {6.2, 9.0}) {
             b.vergessen();
             b.senden(GP0, 1, 0.0, 1.0);
             b.abgelaufen();
             b.gelesen(5.5);
             b.senden(GP2, 2, 5.5, 1.0);
             EXPECT_FALSE(b.antwort(Abfrage, um)) << um; // GP0's serial number
             EXPECT_TRUE(b.zweifel()) << um;
         }
     }},
    // 1b. Quiet: six time-outs after the later of its sending and the last
    // input, a read that brought nothing, every command before it settled.
    {"a_quiet_port_settles_a_command",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.lesen(2.0, 3); // noise: input all the same
         b.gelesen(7.99);
         EXPECT_TRUE(b.schuldet(7.99));
         b.gelesen(8.0);
         EXPECT_FALSE(b.schuldet(8.0));
         b.senden(GP0, 2, 8.1, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 8.2)); // GP2 is settled: GP0's own
     }},
    {"a_read_that_brings_anything_settles_nothing_by_quiet",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.lesen(6.5, 3); // may have begun before 6.0
         EXPECT_TRUE(b.schuldet(6.5));
         b.senden(GP0, 2, 6.6, 1.0);
         b.lesen(6.7, 5);
         EXPECT_FALSE(b.passt(Abfrage, 6.7, 8)); // GP2's, begun before GP0 went out
     }},
    // What came while the port was closed is lost unread: the quiet counts
    // from the opening, a reply lost then may have been the one before.
    {"a_closed_port_settles_nothing_by_quiet_until_six_time_outs_after_its_opening",
     [](Buch& b) {
         b.senden(art(Lesung, "g", true), 1, 0.0, 3.4);
         b.abgelaufen();
         b.gelesen(3.5);
         b.blindBis(3.6);
         b.gelesen(20.5); // six time-outs after the sending, not after the opening
         EXPECT_TRUE(b.schuldet(20.5));
         b.gelesen(24.0);
         EXPECT_FALSE(b.schuldet(24.0));
     }},
    // A receiver busy with a slow reading answers the poll behind it only
    // after that reading's reply: the poll stays owed while the M is.
    {"a_command_behind_an_owed_one_stays_owed_while_that_one_is",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(T, 2, 2.5, 0.5);
         b.abgelaufen();
         b.gelesen(9.0); // the poll's own six time-outs passed long ago
         EXPECT_TRUE(b.schuldet(9.0, false));
         b.vorbereiten(T, 3);
         EXPECT_FALSE(b.antwort(Lesung, 9.1)); // the M's reply, 9 s late
         // The poll behind it now has its six time-outs after that reply.
         b.gelesen(12.0);
         EXPECT_TRUE(b.schuldet(12.0));
         b.gelesen(12.1);
         EXPECT_FALSE(b.schuldet(12.1));
     }},
    // 2. The answer, when every candidate asks its question.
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
    {"an_effect_divides_a_questions_replies",
     [](Buch& b) {
         for (const bool wirkung : {false, true}) {
             b.vergessen();
             b.senden(GP4, 1, 0.0, 1.0);
             b.abgelaufen();
             b.senden(wirkung ? SP4 : art(Quittung, "AK", true), 2, 1.0, 1.0);
             b.abgelaufen();
             b.vorbereiten(GP4, 3);
             // GP4's reply from before "SP4" is no later GP4's value.
             EXPECT_EQ(b.antwort(Abfrage, 2.5), !wirkung) << wirkung;
             EXPECT_EQ(b.beendet(), !wirkung) << wirkung;
         }
     }},
    {"a_question_asks_again_at_once_an_effect_waits_on",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 1.0, 1.0, true);
         EXPECT_FALSE(b.antwort(Abfrage, 1.1)); // GP0's or its own
         EXPECT_TRUE(b.zweifel());
         EXPECT_TRUE(b.beendet());
         b.vergessen();
         b.senden(SP4, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(SE, 2, 1.0, 1.0);
         EXPECT_FALSE(b.antwort(Quittung, 1.1)); // SP4's or its own
         EXPECT_TRUE(b.zweifel());
         EXPECT_FALSE(b.beendet());
         EXPECT_TRUE(b.laeuft());
     }},
    {"the_device_answers_in_the_form_its_candidates_share",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(M95, 1, 2.0, 2.0);
         // Right under both modes: it fits both, and tells neither.
         EXPECT_TRUE(b.Antwortbuch::antwort([](int a) { return a == Lesung || a == Lesung + 10; }, 2.2, -1));
         EXPECT_FALSE(b.formBeantwortet(0));
         EXPECT_FALSE(b.formBeantwortet(95));
         b.gelesen(14.2); // the second M, unanswered, is settled by quiet
         b.senden(M95, 2, 15.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung + 10, 15.1));
         EXPECT_TRUE(b.formBeantwortet(95));
         EXPECT_FALSE(b.formBeantwortet(0));
     }},
    // An unreadable reply may be noise: it settles nothing.
    {"an_unreadable_reply_settles_nothing",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0);
         EXPECT_TRUE(b.unlesbar(0.1)); // can only be its own: the attempt ends
         EXPECT_TRUE(b.beendet());
         b.vorbereiten(GP2, 1);
         EXPECT_TRUE(b.antwort(Abfrage, 0.2)); // GP2 was not settled: as good
         b.vergessen();
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 1.0, 1.0);
         EXPECT_FALSE(b.unlesbar(1.1)); // GP0's or its own
         EXPECT_FALSE(b.beendet());
         EXPECT_FALSE(b.antwort(Abfrage, 1.3)); // GP0 is still owed
     }},
    // A reply cut by the start of another is a reply all the same, in
    // order: it settles its oldest candidate and answers nothing.
    {"a_reply_cut_by_another_settles_by_order",
     [](Buch& b) {
         const auto abfrage = [](int a) { return a == Abfrage; };
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 1.0, 1.0);
         b.lesen(1.2, 8);
         b.abgebrochen(abfrage, 1.2, 8);
         EXPECT_FALSE(b.beendet()); // GP0's or its own
         EXPECT_TRUE(b.antwort(Abfrage, 1.3)); // GP0 is settled: its own
         b.senden(GP2, 3, 2.0, 1.0);
         b.lesen(2.1, 8);
         b.abgebrochen(abfrage, 2.1, 8);
         EXPECT_TRUE(b.beendet()); // can only be its own: none whole
         b.senden(GP0, 4, 2.2, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 2.3)); // GP2 is settled: GP0's own
     }},
    {"a_cut_reply_ends_the_wait_of_a_settling_command_it_may_be_the_reply_of",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         b.probe(T, 2.0, 0.5);
         EXPECT_FALSE(b.unlesbar(2.1));
         EXPECT_FALSE(b.laeuft());
         EXPECT_FALSE(b.beendet());
         // The settling command its only candidate: the attempt held stays
         // prepared all the same.
         b.vergessen();
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         b.probe(T, 2.0, 0.5);
         b.lesen(2.1, 8);
         b.abgebrochen([](int a) { return a == Abfrage; }, 2.1, 8);
         EXPECT_FALSE(b.laeuft());
         EXPECT_FALSE(b.beendet());
     }},
    // 3. Pace.
    {"the_next_command_waits_for_the_one_before_its_reply_or_time_out",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(GP0, 2);
         EXPECT_DOUBLE_EQ(b.sperre(0.5).bis, 1.0);
         EXPECT_DOUBLE_EQ(b.sperre(1.0).bis, 0.0);
         // An attempt answered by a reply only its transaction's could be:
         // the next goes at once.
         b.senden(M, 3, 2.0, 2.0, true);
         b.abgelaufen();
         b.senden(M, 3, 4.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 4.1));
         b.vorbereiten(SP4, 4);
         EXPECT_DOUBLE_EQ(b.sperre(4.2).bis, 0.0);
     }},
    {"a_harmless_command_goes_once_the_one_before_may_have_had_its_reply",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 1.0, 1.0, true);
         EXPECT_FALSE(b.antwort(Abfrage, 1.1)); // GP0's or its own
         b.vorbereiten(GP2, 2);
         EXPECT_DOUBLE_EQ(b.sperre(1.2).bis, 0.0);
         b.vorbereiten(SP4, 3); // an effect waits for its time-out
         EXPECT_DOUBLE_EQ(b.sperre(1.2).bis, 2.0);
     }},
    // Asked again in doubt: where the replies owed before its attempt to
    // other questions, at the lateness the device surely showed, would
    // take longer than the quiet, it waits for that quiet or its reply.
    {"a_question_asked_again_waits_for_the_quiet_where_the_owed_replies_would_take_longer",
     [](Buch& b) {
         const Befehlsart G = art(Lesung, "g", true);
         for (const double spaet : {0.1, 4.0}) {
             b.vergessen();
             for (int tx = 1; tx <= 4; ++tx) {
                 b.senden(G, tx, tx - 1.0, 1.0);
                 b.abgelaufen();
             }
             b.senden(G, 5, 4.0, 1.0, true);
             EXPECT_FALSE(b.antwort(Lesung, 4.0 + spaet)); // the first "g"'s, or its own
             EXPECT_TRUE(b.zweifel());
             // Three owed at 0.1 s each ask again at once; at 4 s each they
             // would outlast the six seconds of quiet.
             b.vorbereiten(G, 5, true);
             const double bis = spaet < 1.0 ? 0.0 : 14.0;
             EXPECT_DOUBLE_EQ(b.sperre(4.1 + spaet).bis, bis) << spaet;
             // Another transaction's command is held by no attempt of this one.
             b.vorbereiten(G, 6);
             EXPECT_DOUBLE_EQ(b.sperre(4.1 + spaet).bis, 0.0) << spaet;
         }
         // The device was busy with them: each reply settles one, and the
         // last one is the held question's answer.
         b.vorbereiten(G, 5, true);
         EXPECT_FALSE(b.antwort(Lesung, 9.0));
         EXPECT_FALSE(b.antwort(Lesung, 10.0));
         EXPECT_DOUBLE_EQ(b.sperre(10.1).bis, 16.0);
         EXPECT_FALSE(b.antwort(Lesung, 11.0));
         EXPECT_TRUE(b.antwort(Lesung, 12.0));
         // Or it heard none of them: the quiet settles every one.
         b.vergessen();
         for (int tx = 1; tx <= 4; ++tx) {
             b.senden(G, tx, tx - 1.0, 1.0);
             b.abgelaufen();
         }
         b.senden(G, 5, 4.0, 1.0, true);
         EXPECT_FALSE(b.antwort(Lesung, 8.0));
         b.vorbereiten(G, 5, true);
         b.gelesen(13.9);
         EXPECT_DOUBLE_EQ(b.sperre(13.9).bis, 14.0);
         EXPECT_DOUBLE_EQ(b.sperre(14.0).bis, 0.0);
         b.gelesen(14.0);
         EXPECT_DOUBLE_EQ(b.sperre(14.0).bis, 0.0);
         EXPECT_FALSE(b.schuldet(14.0));
         // One owed at 5.5 s comes before the quiet: it asks again at once
         // (its own earlier attempts are no other question).
         b.vergessen();
         b.senden(G, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(G, 2, 0.5, 1.0);
         b.abgelaufen();
         b.senden(G, 3, 0.6, 1.0, true);
         b.abgelaufen();
         b.senden(G, 3, 1.0, 1.0, true);
         EXPECT_FALSE(b.antwort(Lesung, 6.5));
         b.vorbereiten(G, 3, true);
         EXPECT_DOUBLE_EQ(b.sperre(6.6).bis, 0.0);
         // An attempt after one that had nothing is not asked again in
         // doubt: it goes at the time-out, however many are owed.
         b.vergessen();
         for (int tx = 1; tx <= 8; ++tx) {
             b.senden(G, tx, tx - 1.0, 1.0);
             b.abgelaufen();
         }
         EXPECT_FALSE(b.antwort(Lesung, 12.0));
         b.senden(G, 9, 12.1, 1.0, true);
         b.abgelaufen();
         b.vorbereiten(G, 9, true);
         EXPECT_DOUBLE_EQ(b.sperre(13.2).bis, 0.0);
         // A settling command that goes for it is not held.
         b.vergessen();
         for (int tx = 1; tx <= 4; ++tx) {
             b.senden(M, tx, 2.0 * (tx - 1), 2.0);
             b.abgelaufen();
         }
         b.senden(M, 5, 8.0, 2.0, true);
         EXPECT_FALSE(b.antwort(Lesung, 16.0));
         b.vorbereiten(M, 5, true);
         const Antwortbuch::Sperre s = b.sperre(16.1, &T);
         EXPECT_TRUE(s.probe);
         EXPECT_DOUBLE_EQ(s.bis, 0.0);
         // An effect's settling command asked again is held so too, and the
         // effect goes once the quiet settled every command.
         b.vergessen();
         const Befehlsart P = art(Quittung, "p", true, 0, true);
         for (int tx = 1; tx <= 10; ++tx) {
             b.senden(G, tx, tx - 1.0, 5.0);
             b.abgelaufen();
         }
         EXPECT_FALSE(b.antwort(Lesung, 9.5));
         b.vorbereiten(P, 11);
         EXPECT_TRUE(b.sperre(9.6, &G).probe);
         b.probe(G, 9.6, 5.0);
         EXPECT_FALSE(b.antwort(Lesung, 14.0)); // settles the second "g"
         const Antwortbuch::Sperre p = b.sperre(14.1, &G);
         EXPECT_FALSE(p.probe);
         EXPECT_DOUBLE_EQ(p.bis, 44.0);
         b.gelesen(44.0);
         const Antwortbuch::Sperre q = b.sperre(44.0, &G);
         EXPECT_FALSE(q.probe);
         EXPECT_DOUBLE_EQ(q.bis, 0.0);
     }},
    {"an_earlier_attempts_reply_frees_the_next_only_within_its_transaction",
     [](Buch& b) {
         // The first M's (right under 223 only) answers the transaction: its
         // last attempt's own reply is not waited for.
         b.senden(M, 1, 0.0, 2.0, true);
         b.abgelaufen();
         b.senden(M95, 1, 2.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 2.2));
         b.vorbereiten(art(Abfrage, "S"), 2);
         EXPECT_DOUBLE_EQ(b.sperre(2.3).bis, 0.0);
         // A poll of another transaction, begun before this one's went out,
         // is as good an answer; this one's own is still owed.
         b.vergessen();
         b.senden(T, 3, 3.0, 0.5);
         b.abgelaufen();
         b.lesen(3.6, 4);
         b.senden(T, 4, 3.7, 0.5);
         b.lesen(3.8, 4);
         EXPECT_TRUE(b.passt(Abfrage, 3.8, 8));
         b.vorbereiten(M, 5);
         EXPECT_DOUBLE_EQ(b.sperre(3.9).bis, 4.2);
     }},
    {"a_settling_polls_late_reply_frees_nothing_for_the_attempt_after_it",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         EXPECT_TRUE(b.sperre(2.0, &T).probe);
         b.probe(T, 2.0, 0.5);
         b.abgelaufen(); // silent: the M goes as it is
         b.gesendet(2.5, 2.0);
         EXPECT_FALSE(b.antwort(Abfrage, 2.6)); // the poll's, not the M's
         b.abgelaufen(); // its wait cut short (the user ended the exchange)
         b.vorbereiten(art(Abfrage, "S"), 3);
         EXPECT_DOUBLE_EQ(b.sperre(2.7).bis, 4.5);
     }},
    // 4. Step.
    {"a_reading_behind_an_owed_reading_of_another_transaction_is_settled_first",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         const Antwortbuch::Sperre s = b.sperre(2.1, &T);
         EXPECT_TRUE(s.probe);
         EXPECT_DOUBLE_EQ(s.bis, 0.0);
         b.probe(T, 2.1, 0.5);
         EXPECT_FALSE(b.antwort(Lesung, 2.15)); // the M's: settles it
         EXPECT_FALSE(b.laeuft());
         // In step for an M; the poll before it had neither its reply nor its
         // time-out.
         const Antwortbuch::Sperre danach = b.sperre(2.2, &T);
         EXPECT_FALSE(danach.probe);
         EXPECT_DOUBLE_EQ(danach.bis, 2.6);
         EXPECT_FALSE(b.antwort(Abfrage, 2.25));
         EXPECT_DOUBLE_EQ(b.sperre(2.3, &T).bis, 0.0);
     }},
    {"a_silent_settling_command_lets_a_question_go_as_it_is",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         b.probe(T, 2.0, 0.5);
         b.abgelaufen();
         EXPECT_FALSE(b.sperre(2.6, &T).probe);
         // Noise is no reply that ends the silence; a readable one is.
         EXPECT_FALSE(b.unlesbar(2.7));
         EXPECT_FALSE(b.sperre(2.8, &T).probe);
         EXPECT_FALSE(b.antwort(Abfrage, 2.9)); // the poll's, late
         b.senden(M, 3, 3.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 4);
         EXPECT_TRUE(b.sperre(5.0, &T).probe);
         b.vergessen();
         b.senden(SP4, 1, 0.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(SE, 2);
         b.probe(GP0, 1.0, 1.0);
         b.abgelaufen();
         EXPECT_TRUE(b.sperre(2.1, &GP0).probe); // an effect goes only in step
     }},
    {"an_effect_goes_only_with_none_of_its_kind_owed",
     [](Buch& b) {
         b.senden(SP4, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.vorbereiten(SP4, 1); // its own earlier attempt
         EXPECT_TRUE(b.sperre(1.0, &GP0).probe);
         b.vergessen();
         b.senden(GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(SP4, 2); // a GP query's reply cannot be taken for it
         EXPECT_FALSE(b.sperre(1.0, &GP0).probe);
     }},
    {"an_effect_goes_again_where_by_order_it_was_not_heard",
     [](Buch& b) {
         b.senden(SP4, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.vorbereiten(SP4, 1);
         b.probe(GP0, 1.0, 1.0);
         b.lesen(1.1, 8);
         EXPECT_FALSE(b.Antwortbuch::antwort([](int a) { return a == Abfrage; }, 1.1, 8, 0));
         const Antwortbuch::Sperre s = b.sperre(1.2, &GP0);
         EXPECT_FALSE(s.probe);
         EXPECT_FALSE(s.aufgeben);
         EXPECT_DOUBLE_EQ(s.bis, 0.0);
     }},
    {"an_effect_after_which_anything_came_is_not_sent_again",
     [](Buch& b) {
         // Bytes of no whole reply, a reply cut off, one that cannot be
         // read: each may have been its own.
         for (int wie = 0; wie < 3; ++wie) {
             b.vergessen();
             b.senden(SP4, 1, 0.0, 1.0, true);
             b.abgelaufen();
             if (wie == 0)
                 b.lesen(0.5, 3);
             else if (wie == 1)
                 b.abgebrochen([](int a) { return a == Quittung; }, 0.5, 3), b.lesen(0.5, 0);
             else
                 EXPECT_FALSE(b.unlesbar(0.5));
             b.vorbereiten(SP4, 1);
             b.probe(GP0, 1.0, 1.0);
             b.lesen(1.1, 8);
             EXPECT_FALSE(b.Antwortbuch::antwort([](int a) { return a == Abfrage; }, 1.1, 8, 0)) << wie;
             const Antwortbuch::Sperre s = b.sperre(1.2, &GP0);
             EXPECT_TRUE(s.aufgeben) << wie;
         }
     }},
    {"an_effect_that_may_have_been_heard_waits_for_its_own_reply",
     [](Buch& b) {
         b.senden(SP4, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.lesen(0.9, 3); // its acknowledgement begins
         b.vorbereiten(SP4, 1);
         Antwortbuch::Sperre s = b.sperre(1.0, &GP0);
         EXPECT_DOUBLE_EQ(s.bis, 1.9); // a time-out after the last input
         EXPECT_FALSE(s.probe);
         b.lesen(1.5, 5);
         EXPECT_TRUE(b.Antwortbuch::antwort([](int a) { return a == Quittung; }, 1.5, 8, 0));
         b.vergessen();
         b.senden(SP4, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.lesen(0.9, 3);
         b.vorbereiten(SP4, 1);
         b.gelesen(1.9);
         s = b.sperre(1.9, &GP0);
         EXPECT_TRUE(s.aufgeben);
     }},
    {"without_a_settling_command_the_replies_do_the_count",
     [](Buch& b) {
         b.senden(GP4, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP4, 1, 1.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(GP2, 2, true);
         EXPECT_FALSE(b.sperre(2.0).probe);
         b.gesendet(2.0, 1.0);
         EXPECT_FALSE(b.antwort(Abfrage, 2.01)); // settles the first GP4
         b.vorbereiten(GP2, 2, true);
         b.gesendet(2.02, 1.0);
         EXPECT_FALSE(b.antwort(Abfrage, 2.03)); // the second
         b.vorbereiten(GP2, 2, true);
         b.gesendet(2.04, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 2.05)); // now only GP2's could be
     }},
    // 5. Waits.
    {"an_attempt_waits_the_lateness_its_question_showed",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 2.0));
         b.senden(GP2, 2, 3.0, 1.0, true);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 3.0 + 2.0 + 0.5);
         b.abgelaufen();
         b.senden(GP2, 2, 6.0, 1.0);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 6.0 + 1.0); // the last attempt: its time-out
         // Up to five time-outs and a half.
         b.vergessen();
         b.senden(GP2, 1, 0.0, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 5.9));
         b.senden(GP2, 2, 6.0, 1.0, true);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 6.0 + 5.5);
     }},
    {"a_question_never_shown_is_as_late_as_the_device_in_time_outs",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 1.0)); // half a time-out
         b.senden(T, 2, 1.5, 0.5, true);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 1.5 + 0.5);
         b.abgelaufen();
         b.senden(GP2, 3, 3.0, 4.0, true);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 3.0 + 4.0);
     }},
    // A reply to one of three attempts, after a prompt one, shows its
    // question late by 0.4 s to 4.4 s: the lower counts for its attempts,
    // the higher for a command behind the two still owed (waiting less, it
    // fails if they were heard and are as slow).
    {"a_command_behind_owed_attempts_waits_the_most_their_reply_showed",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 0.01));
         b.senden(M, 2, 1.0, 2.0, true);
         b.abgelaufen();
         b.senden(M, 2, 3.0, 2.0, true);
         b.abgelaufen();
         b.senden(M, 2, 5.0, 2.0, true);
         EXPECT_TRUE(b.antwort(Lesung, 5.4));
         b.senden(M, 2, 6.0, 2.0, true);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 6.0 + 2.0); // 0.4 s and half a time-out, at least one
         b.vergessen();
         b.senden(M, 1, 0.0, 2.0, true);
         b.abgelaufen();
         b.senden(M, 1, 2.0, 2.0, true);
         b.abgelaufen();
         b.senden(M, 1, 4.0, 2.0, true);
         EXPECT_TRUE(b.antwort(Lesung, 4.4));
         b.senden(T, 2, 4.4, 0.5, true);
         // Behind the two M still owed, 4.4 s each from when the first
         // could be begun on.
         EXPECT_DOUBLE_EQ(b.wartenBis(), 4.4 + 4.4 + 4.4 + 0.5);
     }},
    {"a_command_waits_behind_a_reply_owed_to_another_question",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 4.4)); // the M's lateness: 4.4 s
         b.senden(M, 2, 5.0, 2.0);
         b.abgelaufen();
         // A poll behind it: its reply comes after the M's, due 4.4 s after
         // the M went out.
         b.senden(T, 3, 5.5, 0.5);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 5.0 + 4.4 + 0.5);
         b.abgelaufen();
         // A settling command behind both: the poll's due the device's
         // lateness after the M's (4.4 s of 2 s: 1.1 s of the poll's 0.5 s).
         b.vorbereiten(M, 4);
         b.probe(T, 6.0, 0.5);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 5.0 + 4.4 + 1.1 + 0.5);
         // A reply owed to the attempt's own question is as good as its own.
         b.vergessen();
         b.senden(M, 1, 0.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 4.4));
         b.senden(M, 2, 5.0, 2.0, true);
         b.abgelaufen();
         b.senden(M, 2, 7.0, 2.0);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 7.0 + 2.0);
     }},
    {"a_reply_owed_before_is_due_its_time_out_at_least",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, 0.1)); // prompt
         b.senden(M, 2, 1.0, 2.0);
         b.abgelaufen();
         b.senden(T, 3, 1.5, 0.5, true);
         EXPECT_DOUBLE_EQ(b.wartenBis(), 1.0 + 2.0 + 0.5);
     }},
    {"each_wait_counts_again_from_a_reply_with_candidates",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(SP4, 2, 1.0, 1.0);
         EXPECT_FALSE(b.antwort(Abfrage, 1.8)); // GP0's, late
         EXPECT_DOUBLE_EQ(b.wartenBis(), 1.8 + 1.0);
         b.lesen(2.0, 4); // nobody's bytes count for no reply
         EXPECT_DOUBLE_EQ(b.wartenBis(), 1.8 + 1.0);
     }},
};

class Antwortbuchregel : public ::testing::TestWithParam<Fall> {};

TEST_P(Antwortbuchregel, Fall)
{
    Buch b;
    GetParam().ablauf(b);
}

INSTANTIATE_TEST_SUITE_P(Regel, Antwortbuchregel, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
