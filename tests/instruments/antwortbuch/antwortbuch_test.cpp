// The reply book alone, its time a parameter: a row for each clause of its
// rule (the head of antwortbuch.h), each as the instrument's wire showed
// it. The book's callers (the protocol modules, `versuchen()`) and the
// instruments' whole behaviour are judged against a model of each
// instrument in antwort_modell_test.cpp.
#include "buch.h"

namespace lunqar::test {
namespace {

const Fall Faelle[] = {
    // 1. Candidates: the commands a reply fits, sent before it began, whose
    // six time-outs had not passed.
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
    {"six_time_outs_after_its_command_and_no_longer",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP0, 2, 5.5, 1.0);
         EXPECT_FALSE(b.um(Abfrage, 5.99)); // GP2's may come until 6.0
         b.senden(GP0, 3, 6.6, 1.0);
         EXPECT_TRUE(b.um(Abfrage, 6.7)); // GP2's can no longer
         // A command behind a slow one has its own six time-outs: the poll
         // behind an M of 10 s is answered by 16 or never.
         b.vergessen();
         b.senden(art(Lesung, "M4", true), 1, 0.0, 10.0);
         b.abgelaufen();
         b.senden(T, 2, 10.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(T, 3);
         EXPECT_FALSE(b.um(Abfrage, 16.01));
         EXPECT_FALSE(b.beendet());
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
    // The oldest candidate and every command before it are settled.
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
    // The answer, when every candidate asks its question.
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
    // A reply dropped that may have been the sent attempt's own.
    {"a_question_asks_again_at_once_an_effect_waits_on",
     [](Buch& b) {
         for (const bool wiederholbar : {true, false}) {
             b.vergessen();
             b.senden(GP0, 1, 0.0, 1.0);
             b.abgelaufen();
             b.senden(GP2, 2, 1.0, 1.0, wiederholbar);
             EXPECT_FALSE(b.antwort(Abfrage, 1.01)); // GP0's, late, or its own
             EXPECT_TRUE(b.zweifel());
             EXPECT_TRUE(b.beendet()); // the last attempt too: the next asks again
         }
         b.senden(SE, 3, 5.0, 1.0);
         b.abgelaufen();
         b.senden(SP4, 4, 6.0, 1.0, true);
         EXPECT_FALSE(b.antwort(Quittung, 6.01)); // SE's, late, or its own
         EXPECT_TRUE(b.zweifel());
         EXPECT_FALSE(b.beendet());
         EXPECT_TRUE(b.antwort(Quittung, 6.02)); // its own now
     }},
    // Replies cut off and replies that cannot be read count nothing.
    {"a_cut_or_unreadable_reply_settles_nothing",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 1.0, 1.0, true);
         b.lesen(1.5, 4, true);
         b.abgebrochen([](int a) { return a == Abfrage; }, 1.5, 4); // GP0's, GP2's, or noise
         EXPECT_FALSE(b.beendet());
         b.lesen(1.6, 5, true);
         EXPECT_FALSE(b.unlesbar(1.6, 5));
         EXPECT_FALSE(b.beendet());
         EXPECT_FALSE(b.antwort(Abfrage, 1.7)); // GP0 is still a candidate
         EXPECT_TRUE(b.zweifel());
         // One that only the sent attempt may have sent ends it.
         for (const bool abgeschnitten : {true, false}) {
             b.vergessen();
             b.senden(GP2, 3, 3.0, 1.0);
             b.lesen(3.1, 4, true);
             if (abgeschnitten)
                 b.abgebrochen([](int a) { return a == Abfrage; }, 3.1, 4);
             else
                 EXPECT_TRUE(b.unlesbar(3.1, 4));
             EXPECT_TRUE(b.beendet()) << abgeschnitten;
             EXPECT_FALSE(b.zweifel()) << abgeschnitten;
         }
     }},
    // 2. When a command may go: the one before settled, answered for its
    // transaction, or its time-out passed; a harmless one after a reply.
    {"the_one_before_holds_until_its_reply_or_its_time_out",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 0.5);
         b.abgelaufen(); // its port failed, say, before its time-out
         b.vorbereiten(M, 2);
         EXPECT_EQ(b.sperre(0.1, &T).bis, 0.5);
         EXPECT_EQ(b.sperre(0.5, &T).bis, 0.0);
         // Settled by its own reply.
         b.vergessen();
         b.senden(GP0, 3, 1.0, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 1.01));
         b.vorbereiten(SP4, 4);
         EXPECT_EQ(b.sperre(1.02).bis, 0.0);
     }},
    {"a_reply_after_it_frees_a_harmless_command_only",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(T, 2, 2.0, 0.5);
         EXPECT_FALSE(b.antwort(Lesung, 2.1)); // the M's
         b.abgelaufen();
         b.vorbereiten(T, 3);
         EXPECT_EQ(b.sperre(2.2).bis, 0.0);
         b.vorbereiten(SP4, 3);
         EXPECT_EQ(b.sperre(2.2).bis, 2.5);
         // A reply before it went out frees nothing.
         b.vergessen();
         b.senden(GP0, 4, 3.0, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 3.1));
         b.senden(GP2, 5, 3.2, 1.0);
         b.abgelaufen(); // its port failed, say
         b.vorbereiten(T, 6);
         EXPECT_EQ(b.sperre(3.3).bis, 4.2);
     }},
    {"a_reply_only_its_transaction_may_have_sent_frees_an_effect",
     [](Buch& b) {
         // Two attempts, the first unheard or late: the reply is the
         // transaction's either way.
         b.senden(SP4, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.senden(SP4, 1, 1.0, 1.0);
         EXPECT_TRUE(b.antwort(Quittung, 1.01));
         b.vorbereiten(SE, 2);
         EXPECT_EQ(b.sperre(1.02).bis, 0.0);
         // A question asked in an earlier transaction too: the reply may be
         // that one's.
         b.vergessen();
         b.senden(GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 1.0, 1.0);
         EXPECT_TRUE(b.antwort(Abfrage, 1.01));
         b.vorbereiten(SP4, 3);
         EXPECT_EQ(b.sperre(1.02).bis, 2.0);
         // Its settling commands are its commands too.
         b.vergessen();
         b.senden(GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(SE, 2, 0.5, 1.0);
         b.abgelaufen();
         b.vorbereiten(SP4, 3);
         b.probe(GP0, 1.5, 1.0);
         EXPECT_FALSE(b.antwort(Abfrage, 1.51)); // GP2's, or its own
         ASSERT_TRUE(b.sperre(1.51, &GP0).probe);
         b.probe(GP0, 1.51, 1.0);
         EXPECT_FALSE(b.antwort(Abfrage, 1.52)); // one of the two "GP0"s'
         EXPECT_FALSE(b.sperre(1.52, &GP0).probe);
         EXPECT_EQ(b.sperre(1.52, &GP0).bis, 0.0);
         // But not with its attempt: a reply of a form both kinds have (the
         // meter's error reply) may be the settling command's.
         b.vergessen();
         b.senden(GP2, 1, 0.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(SP4, 2);
         b.probe(GP0, 1.0, 1.0);
         EXPECT_FALSE(b.antwort(Abfrage, 1.01)); // GP2's, or its own
         b.gesendet(1.02, 1.0);
         b.lesen(1.03, 8, true);
         EXPECT_FALSE(b.Antwortbuch::antwort([](int) { return true; }, 1.03, 8)); // "GP0"'s or its own
         b.lesen(1.04, 4, true);
         b.abgebrochen([](int a) { return a == Quittung; }, 1.04, 4); // its own, cut: it ends
         EXPECT_TRUE(b.beendet());
         b.vorbereiten(SE, 3);
         EXPECT_EQ(b.sperre(1.05).bis, 2.02);
     }},
    // 3. A doubt: a command of its kind and another question in the book.
    {"a_doubt_sends_the_settling_command_and_holds_nothing_without_one",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         EXPECT_TRUE(b.sperre(2.0, &T).probe);
         EXPECT_EQ(b.sperre(2.0, &T).bis, 0.0);
         // Without one it goes: its own replies do the count.
         EXPECT_FALSE(b.sperre(2.0).probe);
         EXPECT_EQ(b.sperre(2.0).bis, 0.0);
         // The same question is no doubt.
         b.vorbereiten(M, 1);
         EXPECT_FALSE(b.sperre(2.0, &T).probe);
         // An effect's settling command goes once the one before had its
         // reply or time-out.
         b.vergessen();
         b.senden(SE, 1, 0.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(SP4, 2);
         EXPECT_TRUE(b.sperre(0.5, &GP0).probe);
         EXPECT_EQ(b.sperre(0.5, &GP0).bis, 1.0);
     }},
    {"the_count_settles_a_doubt_one_reply_more_than_owed",
     [](Buch& b) {
         // Three polls and three readings unheard, then every reply prompt.
         for (int i = 0; i < 3; ++i) {
             b.senden(T, 1, 0.5 * i, 0.5, i < 2);
             b.abgelaufen();
         }
         for (int i = 0; i < 3; ++i) {
             b.senden(M, 2, 1.5 + 0.5 * i, 0.5, i < 2);
             b.abgelaufen();
         }
         b.vorbereiten(M, 3);
         double t = 3.0;
         int proben = 0;
         while (b.sperre(t, &T).probe) {
             ASSERT_EQ(b.sperre(t, &T).bis, 0.0); // right after the reply before
             b.probe(T, t, 0.5);
             ++proben;
             t += 0.01;
             EXPECT_FALSE(b.antwort(Abfrage, t));
             EXPECT_FALSE(b.laeuft());
             ASSERT_LE(proben, 4);
         }
         EXPECT_EQ(proben, 4); // three polls owed, and one
         EXPECT_EQ(b.sperre(t, &T).bis, 0.0);
         b.gesendet(t, 2.0);
         EXPECT_TRUE(b.antwort(Lesung, t + 0.01));
     }},
    // The count ends a doubt, not the debt: the reply that tips it may be
    // the first attempt's, so the later attempts are still owed, and a
    // query of another question counts again. Forgetting them once the
    // count answered would take their late replies for the next question's
    // value (tried: hundreds of wrong values in the seeded model runs).
    {"the_attempts_a_count_sent_stay_owed_to_another_question",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0, true); // not heard
         b.abgelaufen();
         b.senden(GP0, 2, 1.0, 1.0, true);
         EXPECT_FALSE(b.antwort(Abfrage, 1.01)); // GP2's, late, or its own
         b.senden(GP0, 2, 1.01, 1.0, true);
         EXPECT_TRUE(b.antwort(Abfrage, 1.02)); // either GP0's
         b.vorbereiten(GP4, 3, true);
         EXPECT_EQ(b.sperre(1.03).bis, 0.0); // no clock hold
         b.gesendet(1.03, 1.0);
         EXPECT_FALSE(b.antwort(Abfrage, 1.04)); // the second GP0's, or its own
         EXPECT_TRUE(b.zweifel());
         b.senden(GP4, 3, 1.04, 1.0, true);
         EXPECT_TRUE(b.antwort(Abfrage, 1.05));
     }},
    {"a_reply_begun_before_the_settling_command_counts_nothing_for_it",
     [](Buch& b) {
         // An SE unheard; SP4's settling GP0 goes, and the SP4 ends with
         // the port silent. The next SP4's settling GP0 goes right after a
         // read that brought the start of the first one's reply (in the
         // same instant): the reply settles the first GP0, not the second,
         // and no third goes behind it (that one would stay a reply behind
         // for good); the second's own reply frees SP4.
         b.senden(SE, 1, 0.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(SP4, 2);
         ASSERT_TRUE(b.sperre(1.0, &GP0).probe);
         b.probe(GP0, 1.0, 1.0);
         b.abgelaufen();
         b.nichtGesendet();
         b.vorbereiten(SP4, 3);
         b.lesen(2.1, 3, true);
         ASSERT_TRUE(b.sperre(2.1, &GP0).probe);
         b.probe(GP0, 2.1, 1.0);
         b.lesen(2.5, 5, true, true);
         EXPECT_FALSE(b.passt(Abfrage, 2.5, 8));
         const Antwortbuch::Sperre s = b.sperre(2.5, &GP0);
         EXPECT_FALSE(s.probe);
         EXPECT_DOUBLE_EQ(s.bis, 3.1);
         EXPECT_FALSE(b.antwort(Abfrage, 2.6));
         const Antwortbuch::Sperre frei = b.sperre(2.6, &GP0);
         EXPECT_FALSE(frei.probe);
         EXPECT_EQ(frei.bis, 0.0);
     }},
    {"an_effect_behind_its_settling_command_counts_on_not_the_clock",
     [](Buch& b) {
         // An SE unheard, then three GP0 attempts unheard; every reply
         // prompt after. The first settling reply settles the SE, not the
         // settling command: the count goes on, right after each reply.
         b.senden(SE, 1, 0.0, 1.0);
         b.abgelaufen();
         for (int i = 0; i < 3; ++i) {
             b.senden(GP0, 2, 1.0 + i, 1.0, i < 2);
             b.abgelaufen();
         }
         b.vorbereiten(SP4, 3);
         double t = 4.0;
         int proben = 0;
         for (;;) {
             const Antwortbuch::Sperre s = b.sperre(t, &GP0);
             ASSERT_EQ(s.bis, 0.0);
             if (!s.probe)
                 break;
             b.probe(GP0, t, 1.0);
             ++proben;
             t += 0.01;
             EXPECT_FALSE(b.antwort(Abfrage, t));
             ASSERT_LE(proben, 5);
         }
         EXPECT_EQ(proben, 4); // three owed, and one
         // A reply of another form after it counts nothing of its own.
         b.vergessen();
         b.senden(SE, 1, 0.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(SP4, 2);
         b.probe(GP0, 1.0, 1.0);
         EXPECT_FALSE(b.antwort(Quittung, 1.01)); // the SE's, late
         EXPECT_FALSE(b.sperre(1.02, &GP0).probe);
         EXPECT_EQ(b.sperre(1.02, &GP0).bis, 2.0);
     }},
    {"a_settling_command_without_a_reply_finds_the_port_silent",
     [](Buch& b) {
         // Transactions are told apart by their number alone: the silent
         // one is the first.
         b.senden(M, 2, 0.0, 2.0, true);
         b.abgelaufen();
         b.senden(M, 2, 2.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 1);
         b.probe(T, 4.0, 0.5);
         EXPECT_NEAR(b.wartenBis(), 4.5, 1e-9);
         b.abgelaufen();
         EXPECT_FALSE(b.laeuft()); // nothing is waited for now
         EXPECT_EQ(b.wartenBis(), 0.0);
         EXPECT_FALSE(b.beendet());
         EXPECT_FALSE(b.sperre(4.5, &T).probe); // for the rest of the transaction
         b.vorbereiten(M, 3);
         EXPECT_TRUE(b.sperre(4.5, &T).probe);
         // Within it, a readable reply ends the silence.
         b.vorbereiten(M, 1);
         EXPECT_FALSE(b.antwort(Lesung, 4.6)); // the first M's
         EXPECT_TRUE(b.sperre(4.7, &T).probe);
         // An effect goes only in step: its settling command goes again.
         b.vergessen();
         b.senden(SE, 5, 10.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(SP4, 6);
         b.probe(GP0, 11.0, 1.0);
         b.abgelaufen();
         EXPECT_TRUE(b.sperre(12.0, &GP0).probe);
         // An attempt's own wait that passes finds nothing silent.
         b.vergessen();
         b.senden(M, 7, 20.0, 2.0);
         b.abgelaufen();
         b.senden(M, 8, 22.0, 2.0, true);
         b.abgelaufen();
         b.vorbereiten(M, 8);
         EXPECT_TRUE(b.sperre(24.0, &T).probe);
     }},
    {"an_earlier_attempt_answers_while_the_settling_command_waits",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(M, 2, 2.0, 2.0, true);
         b.abgelaufen();
         b.vorbereiten(M, 2, true);
         b.probe(T, 4.0, 0.5);
         EXPECT_FALSE(b.antwort(Lesung, 4.1)); // the M of transaction 1: dropped
         EXPECT_FALSE(b.beendet());
         EXPECT_FALSE(b.laeuft()); // it settled a command: the next may go
         EXPECT_TRUE(b.antwort(Lesung, 4.2)); // transaction 2's first attempt
         EXPECT_TRUE(b.beendet());
     }},
    // 4. How long a command waits.
    {"a_retry_waits_the_lateness_shown_the_last_attempt_its_time_out",
     [](Buch& b) {
         // J 2.2 time-outs late: answered during its third attempt.
         b.senden(J, 1, 0.0, 2.0, true);
         b.abgelaufen();
         b.senden(J, 1, 2.0, 2.0, true);
         b.abgelaufen();
         b.senden(J, 1, 4.0, 2.0);
         EXPECT_TRUE(b.um(Lesung, 4.4));
         // A poll's own reply settles the J's later attempts.
         b.senden(T, 2, 4.5, 0.5);
         EXPECT_TRUE(b.um(Abfrage, 4.51));
         // The next J: a retry waits the 4.4 s it showed and half a time-out.
         b.senden(J, 3, 5.0, 2.0, true);
         EXPECT_NEAR(b.wartenBis(), 5.0 + 4.4 + 1.0, 1e-9);
         EXPECT_TRUE(b.um(Lesung, 9.4));
         // A transaction's last attempt waits its time-out.
         b.senden(J, 4, 10.0, 2.0, false);
         EXPECT_NEAR(b.wartenBis(), 12.0, 1e-9);
         EXPECT_TRUE(b.um(Lesung, 11.0));
         // The lateness a reply shows lies between its time since the
         // attempt it may answer and since the first; the one shown before
         // stays where it lies between, else the nearer bound.
         b.senden(J, 5, 20.0, 2.0, true);
         b.abgelaufen();
         b.senden(J, 5, 21.0, 2.0, true);
         EXPECT_TRUE(b.um(Lesung, 21.5)); // between 0.5 and 1.5: 1.0 stays
         b.senden(T, 6, 21.6, 0.5);
         EXPECT_TRUE(b.um(Abfrage, 21.61));
         b.senden(J, 7, 22.0, 2.0, true);
         EXPECT_NEAR(b.wartenBis(), 22.0 + 2.0, 1e-9);
         b.abgelaufen();
         b.senden(J, 7, 24.0, 2.0, true);
         EXPECT_TRUE(b.um(Lesung, 27.0)); // between 3.0 and 5.0: 3.0
         b.senden(T, 8, 27.1, 0.5);
         EXPECT_TRUE(b.um(Abfrage, 27.11));
         b.senden(J, 9, 28.0, 2.0, true);
         EXPECT_NEAR(b.wartenBis(), 28.0 + 3.0 + 1.0, 1e-9);
     }},
    {"each_reply_that_settles_counts_the_wait_again",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.senden(T, 2, 2.0, 0.5);
         EXPECT_NEAR(b.wartenBis(), 2.5, 1e-9);
         EXPECT_FALSE(b.antwort(Lesung, 2.4)); // the M's, late
         EXPECT_NEAR(b.wartenBis(), 2.9, 1e-9);
         EXPECT_FALSE(b.antwort(Lesung, 2.8)); // nobody's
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
         EXPECT_TRUE(b.um(Lesung, 1.2));
         b.senden(T, 2, 1.5, 0.5);
         EXPECT_NEAR(b.wartenBis(), 1.0 + 1.2 + 0.5, 1e-9);
         // ... and no longer than its own reply may take to begin.
         b.abgelaufen();
         b.senden(T, 3, 1.6, 0.1);
         EXPECT_NEAR(b.wartenBis(), 1.6 + 0.6, 1e-9);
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
         EXPECT_TRUE(b.um(Lesung, 1.0));
         EXPECT_TRUE(b.formBeantwortet(0));
         b.senden(M, 2, 2.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 3);
         b.probe(T, 4.0, 0.5);
         b.abgelaufen(); // silent
         b.vergessen();
         EXPECT_FALSE(b.formBeantwortet(0));
         EXPECT_FALSE(b.schuldet(4.5));
         b.vorbereiten(M, 3);
         b.senden(M, 4, 4.5, 2.0); // a reading owed: another question
         b.abgelaufen();
         b.vorbereiten(M, 3);
         EXPECT_TRUE(b.sperre(6.5, &T).probe); // the silence went with the device
         b.senden(GP0, 5, 7.0, 1.0, true);
         EXPECT_NEAR(b.wartenBis(), 8.0, 1e-9); // and the lateness it showed
     }},
    {"a_command_gone_from_the_book_is_waited_for_no_longer",
     [](Buch& b) {
         // Its window passed while it was still the running command.
         b.senden(T, 1, 0.0, 0.5);
         EXPECT_NEAR(b.wartenBis(), 0.5, 1e-9);
         b.eingangGelesen(10.0, 0, false); // nothing came
         EXPECT_EQ(b.sperre(10.0, &T).bis, 0.0);
         EXPECT_EQ(b.wartenBis(), 0.0);
         EXPECT_FALSE(b.schuldet(10.0));
     }},
    {"another_device_shows_no_lateness_and_no_silence_of_the_last",
     [](Buch& b) {
         // The last device: an M answered 1.9 s late, a transaction that
         // found the port silent.
         b.senden(M, 1, 0.0, 2.0);
         EXPECT_TRUE(b.um(Lesung, 1.9));
         b.senden(M, 2, 2.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 1);
         b.probe(T, 4.0, 0.5);
         b.abgelaufen();
         b.vergessen();
         // Neither its lateness, of the question or in time-outs ...
         b.senden(M, 3, 10.0, 2.0, true);
         EXPECT_NEAR(b.wartenBis(), 12.0, 1e-9);
         b.abgelaufen();
         b.vergessen();
         b.senden(GP0, 4, 20.0, 1.0, true);
         EXPECT_NEAR(b.wartenBis(), 21.0, 1e-9);
         b.abgelaufen();
         // ... nor the silence its transaction found.
         b.vergessen();
         b.senden(M, 5, 30.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 1);
         EXPECT_TRUE(b.sperre(32.0, &T).probe);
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
