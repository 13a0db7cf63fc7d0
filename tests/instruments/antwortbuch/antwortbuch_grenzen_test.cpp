// The reply book at its edges, its time a parameter: when a reply may have
// begun (the reads that brought it, a wait's wake-up), the instant a window
// closes, the bounds of what it keeps, the lateness a wait counts, settling
// commands that end, and what a reply shows of the device. Each row is a
// wire where one clause alone decides.
#include "buch.h"

namespace lunqar::test {
namespace {

auto abfrage = [](int a) { return a == Abfrage; };
auto lesung = [](int a) { return a == Lesung; };

const Fall Faelle[] = {
    // When a reply may have begun.
    {"bytes_read_at_the_end_of_a_wait_came_within_its_wake_up",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0); // its reply may come until 6
         b.abgelaufen();
         b.senden(GP0, 2, 5.0, 1.0);
         b.gelesen(5.5);
         b.lesen(6.04, 8, true); // since 5.99: GP2's, or GP0's
         EXPECT_FALSE(b.passt(Abfrage, 6.04, 8));
         b.vergessen();
         b.senden(GP2, 1, 10.0, 1.0); // until 16
         b.abgelaufen();
         b.senden(GP0, 2, 15.0, 1.0);
         b.gelesen(15.5);
         b.lesen(16.06, 8, true); // since 16.01: GP0's own
         EXPECT_TRUE(b.passt(Abfrage, 16.06, 8));
     }},
    {"a_reply_began_in_the_read_that_brought_its_first_byte",
     [](Buch& b) {
         // Four bytes at 5.9 (noise, or a reply's first byte), four at 6.5.
         auto wire = [](Buch& b, double t0) {
             b.vergessen();
             b.senden(GP2, 1, t0, 1.0); // until t0 + 6
             b.abgelaufen();
             b.senden(GP0, 2, t0 + 5.0, 1.0);
             b.gelesen(t0 + 5.5);
             b.lesen(t0 + 5.9, 4, true);
             b.lesen(t0 + 6.5, 4, true, true);
         };
         wire(b, 0.0);
         EXPECT_TRUE(b.passt(Abfrage, 6.5, 4)); // its first byte at 6.5: GP0's
         wire(b, 10.0);
         EXPECT_FALSE(b.passt(Abfrage, 16.5, 5)); // at 15.9: GP2's, or GP0's
         // Read after no wait: at any time since the read before.
         wire(b, 20.0);
         b.gelesen(26.6);
         b.lesen(26.7, 8, false);
         EXPECT_TRUE(b.passt(Abfrage, 26.7, 8));
         // Where it began is not known: with what was waiting.
         wire(b, 30.0);
         b.lesen(36.7, 8, true, true);
         EXPECT_FALSE(b.passt(Abfrage, 36.7, -1));
     }},
    {"a_reply_coming_in_many_reads_began_with_the_first_kept",
     [](Buch& b) {
         // Its first byte at the end of a wait at 6.5, after nothing waited
         // since 5.5; then one byte a read, and one read that brought none.
         auto wire = [](Buch& b, double t0, int reads) {
             b.vergessen();
             b.senden(GP2, 1, t0, 1.0); // until t0 + 6
             b.abgelaufen();
             b.senden(GP0, 2, t0 + 5.0, 1.0);
             b.gelesen(t0 + 5.5);
             b.lesen(t0 + 6.5, 1, true);
             for (int i = 1; i < reads; ++i) {
                 b.lesen(t0 + 6.5 + 0.001 * i, 1, false, true);
                 if (i == reads / 2)
                     b.lesen(t0 + 6.5 + 0.001 * i + 0.0005, 0, false, true);
             }
         };
         // The 64 reads kept: it began at 6.45, GP0's own.
         wire(b, 0.0, 64);
         EXPECT_TRUE(b.passt(Abfrage, 6.6, 64));
         // Beyond them: with what was waiting, since 15.5, GP2's too.
         wire(b, 10.0, 65);
         EXPECT_FALSE(b.passt(Abfrage, 16.6, 65));
     }},
    {"a_reply_begun_before_a_command_went_out_is_none_of_its",
     [](Buch& b) {
         // The start of a distance read at 10, kept; a "g" sent at 20 (and
         // one sent at the read's very instant); at 21 the start turns out
         // cut by a whole distance. The cut one is no g's: the whole is the
         // g's own.
         for (const double gesendet : {20.0, 10.0}) {
             b.vergessen();
             b.lesen(10.0, 20, true);
             b.senden(M, 1, gesendet, 2.0);
             b.lesen(21.0, 30, true);
             b.abgebrochen(lesung, 21.0, 50);
             EXPECT_FALSE(b.beendet()) << gesendet;
             EXPECT_TRUE(b.passt(Lesung, 21.0, 30)) << gesendet;
         }
     }},
    // The instant a window closes, and what the book keeps.
    {"a_window_closes_at_its_instant_and_what_came_before_is_kept",
     [](Buch& b) {
         // The M's reply may begin until 12: read then, it still may.
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.gelesen(11.0);
         b.gelesen(12.0);
         b.vorbereiten(M, 2);
         EXPECT_TRUE(b.sperre(12.0, &T).probe);
         // Nothing came until 12.5: it can no longer, and holds nothing.
         b.gelesen(12.5);
         EXPECT_FALSE(b.sperre(12.5, &T).probe);
         EXPECT_EQ(b.sperre(12.5, &T).bis, 0.0);
         // One byte came since 11: a reply may have begun then.
         b.vergessen();
         b.senden(M, 1, 20.0, 2.0); // until 32
         b.abgelaufen();
         b.gelesen(31.0);
         b.lesen(32.5, 1, false);
         b.vorbereiten(M, 2);
         EXPECT_TRUE(b.sperre(32.5, &T).probe);
     }},
    {"a_reply_begun_at_its_windows_last_instant_may_be_its",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0); // until 6
         b.abgelaufen();
         b.senden(GP0, 2, 5.0, 1.0);
         EXPECT_FALSE(b.um(Abfrage, 6.0));
         b.senden(GP0, 3, 7.0, 1.0);
         EXPECT_TRUE(b.um(Abfrage, 7.1));
     }},
    {"a_command_waited_for_exactly_to_its_end_holds_no_more",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 0.2);
         b.abgelaufen();
         b.vorbereiten(SP4, 2);
         EXPECT_EQ(b.sperre(0.1).bis, 0.2);
         EXPECT_EQ(b.sperre(0.2).bis, 0.0);
     }},
    // A fresh book holds nothing: what a device sends before it was asked
    // anything on this port (a reply to a command of an earlier run) is
    // nobody's, nothing runs and nothing holds the first command.
    {"a_fresh_book_owes_nothing_and_runs_nothing",
     [](Buch& b) {
         EXPECT_FALSE(b.laeuft());
         EXPECT_EQ(b.wartenBis(), 0.0);
         b.vorbereiten(SP4, 1);
         EXPECT_EQ(b.sperre(0.0, &GP0).bis, 0.0);
         EXPECT_FALSE(b.sperre(0.0, &GP0).probe);
         EXPECT_FALSE(b.antwort(Quittung, 0.1));
         EXPECT_FALSE(b.unlesbar(0.1));
         EXPECT_FALSE(b.beendet());
         EXPECT_FALSE(b.schuldet(0.1));
         b.gesendet(0.2, 1.0);
         EXPECT_TRUE(b.antwort(Quittung, 0.3));
     }},
    // Rule 2 looks at the command sent last, not at the last one kept: a
    // poll whose window has closed is settled, and the long reading before
    // it, still owed, holds no command by its time-out.
    {"the_one_before_is_the_last_sent_not_the_last_kept",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 20.0);
         b.abgelaufen();
         EXPECT_FALSE(b.unlesbar(0.1)); // a reply came: a poll may go
         b.senden(T, 2, 0.1, 0.5);
         b.abgelaufen(); // its window closes at 3.1
         b.vorbereiten(SE, 3);
         b.gelesen(3.5);
         EXPECT_EQ(b.sperre(3.5).bis, 0.0);
         EXPECT_TRUE(b.schuldet(3.5)); // the reading
     }},
    {"the_book_keeps_the_latest_256_commands",
     [](Buch& b) {
         // GP2, then GP0 polled on while nothing answers: a reply is GP2's
         // or a GP0's while GP2 is among the 256 kept.
         for (const int gp0 : {255, 256}) {
             b.vergessen();
             b.senden(GP2, 1, 0.0, 1.0);
             b.abgelaufen();
             for (int i = 0; i < gp0; ++i) {
                 b.senden(GP0, 2 + i, 0.001 * (i + 1), 1.0);
                 b.abgelaufen();
             }
             b.vorbereiten(GP0, 1000);
             EXPECT_EQ(b.passt(Abfrage, 0.5, 8), gp0 == 256) << gp0;
         }
     }},
    // The lateness a wait counts.
    {"the_lateness_shown_counts_up_to_five_time_outs",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 1.0, true);
         EXPECT_TRUE(b.um(Abfrage, 4.0));
         b.senden(T, 2, 10.0, 1.0, true);
         EXPECT_NEAR(b.wartenBis(), 10.0 + 4.0 + 0.5, 1e-9);
         // A reply to one of five attempts a second apart, 5.5 s after the
         // first of those it may answer.
         b.vergessen();
         for (int i = 0; i < 6; ++i) {
             b.senden(GP0, 3, 30.0 + i, 1.0, true);
             b.abgelaufen();
         }
         b.vorbereiten(GP0, 3, true);
         EXPECT_TRUE(b.um(Abfrage, 36.5));
         b.senden(GP0, 4, 40.0, 1.0, true);
         EXPECT_NEAR(b.wartenBis(), 40.0 + 5.0 + 0.5, 1e-9);
     }},
    {"a_reply_of_one_command_alone_shows_its_lateness_taken_or_not",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 1.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         EXPECT_FALSE(b.um(Lesung, 3.0)); // the first reading's, 3 s late
         b.senden(M, 3, 10.0, 1.0, true);
         EXPECT_NEAR(b.wartenBis(), 10.0 + 3.0 + 0.5, 1e-9);
     }},
    {"a_retry_waits_behind_every_reply_owed_ahead_the_oldest_too",
     [](Buch& b) {
         // M answered 3 s late; then an M and a poll go unanswered. The next
         // poll's reply comes behind the M's, 3 s after that M went out.
         b.senden(M, 1, 0.0, 2.0);
         EXPECT_TRUE(b.um(Lesung, 3.0));
         b.senden(M, 2, 10.0, 2.0);
         b.abgelaufen();
         b.senden(T, 3, 12.0, 0.5);
         b.abgelaufen();
         b.senden(T, 4, 12.5, 0.5, true);
         // Then its own: the device's lateness (1.5 time-outs) and half a
         // time-out.
         EXPECT_NEAR(b.wartenBis(), 13.0 + 0.75 + 0.25, 1e-9);
     }},
    {"an_attempt_not_yet_sent_waits_for_nothing_and_ends_by_no_reply",
     [](Buch& b) {
         b.senden(GP2, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.vorbereiten(GP0, 2, true);
         EXPECT_EQ(b.wartenBis(), 0.0);
         EXPECT_FALSE(b.antwort(Abfrage, 1.5)); // GP2's, late: dropped
         EXPECT_FALSE(b.beendet());
         EXPECT_FALSE(b.zweifel());
     }},
    {"a_reply_that_cannot_be_read_renews_no_wait_and_shows_no_lateness",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 1.0, 1.0, true);
         b.lesen(1.5, 4, true);
         b.abgebrochen(abfrage, 1.5, 4); // GP0's or GP2's
         EXPECT_EQ(b.wartenBis(), 2.0);
         // The attempt's own, or noise: its time says nothing of the poll's.
         b.vergessen();
         b.senden(T, 1, 10.0, 1.0, true);
         b.lesen(10.9, 5, true);
         EXPECT_TRUE(b.unlesbar(10.9, 5));
         b.senden(T, 1, 11.0, 1.0, true);
         EXPECT_EQ(b.wartenBis(), 12.0);
     }},
    {"a_reply_with_no_candidate_frees_a_harmless_command_and_renews_no_wait",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 0.5);
         EXPECT_FALSE(b.antwort(Lesung, 0.1)); // nobody's
         EXPECT_FALSE(b.beendet());
         EXPECT_EQ(b.wartenBis(), 0.5);
         b.abgelaufen();
         b.vorbereiten(T, 2);
         EXPECT_EQ(b.sperre(0.2).bis, 0.0);
     }},
    // Settling commands.
    {"a_settling_command_waits_its_own_time_out",
     [](Buch& b) {
         b.senden(T, 1, 0.0, 0.5);
         EXPECT_TRUE(b.um(Abfrage, 1.0)); // polls answered a second late
         b.senden(M, 2, 2.0, 2.0, true);
         b.abgelaufen();
         b.vorbereiten(M, 3, true);
         b.probe(T, 4.0, 0.5);
         EXPECT_NEAR(b.wartenBis(), 4.5, 1e-9);
         // Behind a reading's reply owed 8 s late, past its own six time-outs.
         b.vergessen();
         b.senden(M, 1, 0.0, 2.0);
         EXPECT_TRUE(b.um(Lesung, 8.0));
         b.senden(M, 2, 10.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 3);
         b.probe(T, 12.0, 0.5);
         EXPECT_NEAR(b.wartenBis(), 18.5, 1e-9);
     }},
    {"the_held_reading_learns_the_lateness_its_reply_showed",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 1.0, true);
         b.abgelaufen();
         b.vorbereiten(M, 1, true);
         b.probe(T, 1.0, 0.5);
         EXPECT_TRUE(b.um(Lesung, 3.0)); // the first attempt's, 3 s late
         EXPECT_TRUE(b.beendet());
         b.vorbereiten(M, 2, true);
         b.gesendet(5.0, 1.0);
         EXPECT_NEAR(b.wartenBis(), 5.0 + 3.0 + 0.5, 1e-9);
     }},
    {"a_settling_commands_cut_reply_ends_its_wait_and_no_silence_and_frees_the_next",
     [](Buch& b) {
         b.senden(M, 1, 0.0, 2.0);
         b.abgelaufen();
         b.vorbereiten(M, 2);
         b.probe(T, 2.0, 0.5);
         b.lesen(2.1, 4, true);
         b.abgebrochen(abfrage, 2.1, 4);
         EXPECT_FALSE(b.laeuft());
         EXPECT_FALSE(b.beendet());
         EXPECT_TRUE(b.sperre(2.2, &T).probe);
         EXPECT_EQ(b.sperre(2.2, &T).bis, 0.0);
         b.vorbereiten(SP4, 3); // an effect waits for the poll's time-out
         EXPECT_EQ(b.sperre(2.2).bis, 2.5);
         // One that the reading before may have sent too: the same.
         b.vorbereiten(M, 2);
         b.probe(T, 3.0, 0.5);
         b.lesen(3.1, 5, true);
         EXPECT_FALSE(b.unlesbar(3.1, 5));
         EXPECT_FALSE(b.laeuft());
         EXPECT_TRUE(b.sperre(3.2, &T).probe);
         // One whose first byte came before it went out is none of its: it
         // waits on.
         b.vorbereiten(M, 2);
         b.lesen(3.5, 4, true);
         b.probe(T, 3.6, 0.5);
         b.lesen(3.7, 4, true, true);
         EXPECT_FALSE(b.unlesbar(3.7, 8));
         EXPECT_TRUE(b.laeuft());
     }},
    // What a reply shows of the device.
    {"the_form_a_reply_shows_only_where_its_commands_share_one",
     [](Buch& b) {
         // A J in check mode 223, 95 and 223 again; a frame right under
         // both fits all three.
         const Befehlsart j223 = art(20, "J", true, 0), j95 = art(21, "J", true, 1);
         b.senden(j223, 1, 0.0, 2.0, true);
         b.abgelaufen();
         b.senden(j95, 1, 2.0, 2.0, true);
         b.abgelaufen();
         b.senden(j223, 1, 4.0, 2.0);
         b.lesen(4.1, 8, true);
         EXPECT_TRUE(b.Antwortbuch::antwort([](int a) { return a == 20 || a == 21; }, 4.1, 8));
         EXPECT_FALSE(b.formBeantwortet(0));
         EXPECT_FALSE(b.formBeantwortet(1));
         b.senden(j95, 2, 20.0, 2.0);
         EXPECT_TRUE(b.antwort(21, 20.1));
         EXPECT_TRUE(b.formBeantwortet(1));
         EXPECT_FALSE(b.formBeantwortet(0));
     }},
    // What the book gives the protocol modules.
    {"an_earlier_command_is_owed_while_its_window_lasts",
     [](Buch& b) {
         b.senden(GP0, 1, 0.0, 1.0);
         b.abgelaufen();
         b.senden(GP2, 2, 5.0, 1.0);
         b.gelesen(5.5);
         EXPECT_TRUE(b.frueherGeschuldet(5.5));
         // Read at 6.5, bytes that came at any time since 5.9: they may be
         // its reply.
         b.gelesen(5.9);
         b.lesen(6.5, 4, false);
         EXPECT_TRUE(b.frueherGeschuldet(6.5));
         b.gelesen(6.6); // nothing waits
         EXPECT_FALSE(b.frueherGeschuldet(6.6));
         // At the instant its window closes a reply to it may still begin.
         b.vergessen();
         b.senden(GP0, 1, 10.0, 1.0); // until 16
         b.abgelaufen();
         b.senden(GP2, 2, 15.0, 1.0);
         b.gelesen(16.0);
         EXPECT_TRUE(b.frueherGeschuldet(16.0));
         EXPECT_TRUE(b.schuldet(16.0));
         b.abgelaufen();
         b.gelesen(21.0);
         EXPECT_TRUE(b.schuldet(21.0)); // GP2's, until 21
         b.gelesen(21.01);
         EXPECT_FALSE(b.schuldet(21.01));
     }},
};

class AntwortbuchGrenze : public ::testing::TestWithParam<Fall> {};

TEST_P(AntwortbuchGrenze, Regel)
{
    Buch b;
    GetParam().ablauf(b);
}

INSTANTIATE_TEST_SUITE_P(Faelle, AntwortbuchGrenze, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
