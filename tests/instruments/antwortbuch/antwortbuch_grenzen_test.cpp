// The reply book alone beyond its rule's rows: what it keeps at most, what
// another device on the port inherits, and edges of effects and settling
// commands.
#include "buch.h"

namespace lunqar::test {
namespace {

const Befehlsart M95 = art(Lesung + 10, "M", true, 95);

// The bounds of what the book keeps: the latest 256 commands, the latest 64
// reads; a reply whose first byte was read before the reads kept may answer
// every command sent since the oldest of them.
TEST(AntwortbuchGrenzen, HaeltNurDieLetzten)
{
    Buch b;
    for (int i = 0; i < 300; ++i) {
        b.senden(GP0, quint64(i + 1), i * 0.01, 1.0);
        b.abgelaufen();
    }
    b.vorbereiten(GP0, 301);
    b.lesen(3.0, 1);
    for (int i = 0; i < 64; ++i)
        b.lesen(3.0 + i * 0.001, 1);
    b.senden(GP2, 302, 3.1, 1.0);
    // Read before the 64 kept reads: GP2 went out after all of them.
    EXPECT_FALSE(b.passt(Abfrage, 3.2, 65));
    EXPECT_TRUE(b.zweifel() == false);
    b.vorbereiten(GP2, 302);
    b.lesen(3.3, 8);
    EXPECT_FALSE(b.passt(Abfrage, 3.3, 8 + 60)); // among the kept: GP0's
    EXPECT_TRUE(b.schuldet(3.3));
    // A reply whose first byte came before the reads kept may answer every
    // command sent since the oldest of them: the GP2 sent after 64 of them,
    // which ends its attempt in doubt.
    b.vergessen();
    b.senden(GP0, 1, 10.0, 1.0);
    b.abgelaufen();
    for (int i = 0; i < 10; ++i)
        b.lesen(10.1, 1);
    b.senden(GP2, 2, 10.2, 1.0, true);
    for (int i = 0; i < 64; ++i)
        b.lesen(10.3, 1);
    EXPECT_FALSE(b.passt(Abfrage, 10.4, 64 + 5));
    EXPECT_TRUE(b.zweifel());
}

// Another device on the port: what the last one answered in is forgotten.
TEST(AntwortbuchGrenzen, EinAnderesGeraetVergisstSeineFormen)
{
    Buch b;
    b.senden(M95, 1, 0.0, 2.0);
    EXPECT_TRUE(b.antwort(Lesung + 10, 0.1));
    EXPECT_TRUE(b.formBeantwortet(95));
    b.vergessen();
    EXPECT_FALSE(b.formBeantwortet(95));
}

// Another device, on a clock of its own, inherits nothing the last one
// showed: when input came, when a reply was taken, how late it was.
TEST(AntwortbuchGrenzen, EinAnderesGeraetErbtNichtsVomLetzten)
{
    Buch b;
    b.senden(GP2, 1, 90.0, 1.0);
    EXPECT_TRUE(b.antwort(Abfrage, 92.0)); // two time-outs late
    b.vergessen();
    b.senden(GP2, 2, 0.5, 1.0, true);
    EXPECT_DOUBLE_EQ(b.wartenBis(), 0.5 + 1.0);
    b.abgelaufen();
    EXPECT_FALSE(b.schuldet(6.9)); // quiet six time-outs after it went out
}

// An effect a quiet port settled, with nothing come since it went out, was
// not heard: it goes again, with no settling command first.
TEST(AntwortbuchGrenzen, EineWirkungDieDieStilleErledigteGehtWieder)
{
    Buch b;
    b.senden(SE, 1, 0.0, 1.0, true);
    b.abgelaufen();
    b.gelesen(6.0);
    EXPECT_FALSE(b.schuldet(6.0));
    b.vorbereiten(SE, 1, true);
    const Antwortbuch::Sperre s = b.sperre(6.0, &GP0);
    EXPECT_FALSE(s.aufgeben);
    EXPECT_FALSE(s.probe);
    EXPECT_EQ(s.bis, 0.0);
}

// An effect that may have been heard and is no longer owed ends its
// attempt unsent at once, whatever the clock says.
TEST(AntwortbuchGrenzen, EineVielleichtGehoerteWirkungOhneSchuldGibtSofortAuf)
{
    Buch b;
    b.senden(SE, 1, 0.0, 0.1, true);
    b.lesen(0.05, 3); // bytes of none: perhaps its acknowledgement
    b.abgelaufen();
    b.gelesen(0.7); // settled by quiet
    EXPECT_FALSE(b.schuldet(0.7));
    b.vorbereiten(SE, 1, true);
    EXPECT_TRUE(b.sperre(0.75, &GP0).aufgeben);
}

// An unreadable reply begun before the settling command went out cannot be
// its reply: the settling command waits on.
TEST(AntwortbuchGrenzen, UnlesbaresVonVorDerProbeBeendetIhrWartenNicht)
{
    Buch b;
    b.senden(SE, 1, 0.0, 1.0);
    b.abgelaufen();
    b.vorbereiten(SE, 2, true);
    ASSERT_TRUE(b.sperre(1.0, &GP0).probe);
    b.lesen(0.95, 4);
    b.probe(GP0, 1.0, 1.0);
    b.lesen(1.05, 4);
    EXPECT_FALSE(b.Antwortbuch::unlesbar(1.05, 8, 0));
    EXPECT_TRUE(b.laeuft());
}

// What came after an effect went out and was no whole reply, cut off or of
// an end not known, may have been its acknowledgement, though a whole
// reply of another kind came after it: it waits for that, and is not
// preceded by a settling command.
TEST(AntwortbuchGrenzen, KeineGanzeAntwortNachDerWirkungKannIhreSein)
{
    const auto gp = [](int a) { return a == Abfrage; };
    for (const bool abgeschnitten : {true, false}) {
        Buch b;
        b.senden(SE, 1, 0.0, 1.0, true);
        b.abgelaufen();
        b.lesen(0.1, 5);
        if (abgeschnitten) {
            b.lesen(0.2, 8);
            b.abgebrochen(gp, 0.2, 13);
        } else {
            b.passt(Abfrage, 0.1, 5); // its end not known
            b.lesen(0.2, 8);
        }
        b.Antwortbuch::antwort(gp, 0.2, 8, 0);
        b.vorbereiten(SE, 1, true);
        const Antwortbuch::Sperre s = b.sperre(0.3, &GP0);
        EXPECT_GT(s.bis, 0.0) << abgeschnitten;
        EXPECT_FALSE(s.probe) << abgeschnitten;
    }
}

// Asked without a read (a copy of the book, as the remote window keeps
// one): owed until six time-outs after it went out, the one waited for
// apart.
TEST(AntwortbuchGrenzen, GeschuldetBisSechsZeitgrenzenOhneLesen)
{
    Buch b;
    b.senden(GP2, 1, 0.0, 1.0);
    b.abgelaufen();
    b.senden(GP0, 2, 1.0, 1.0);
    EXPECT_TRUE(b.schuldet(5.9));
    EXPECT_TRUE(b.schuldet(5.9, false));
    EXPECT_FALSE(b.schuldet(6.0, false));
    EXPECT_TRUE(b.schuldet(6.0)); // the GP0 sent at 1.0
    EXPECT_FALSE(b.schuldet(7.0));
}

// Behind two polls owed, each due the most their question showed, however
// small.
TEST(AntwortbuchGrenzen, HinterZweiSchnellenAbfragen)
{
    Buch b;
    b.senden(T, 1, 0.0, 0.5);
    EXPECT_TRUE(b.antwort(Abfrage, 0.1));
    b.senden(T, 2, 1.0, 0.5);
    b.abgelaufen();
    b.senden(T, 3, 1.5, 0.5);
    b.abgelaufen();
    b.senden(M, 4, 1.5, 2.0, true);
    // The first due at 1.0 + 0.5, the second 0.1 after it; the M then
    // waits its time-out.
    EXPECT_DOUBLE_EQ(b.wartenBis(), 1.6 + 2.0);
}

// What came before an effect went out is no reply of its own, though a
// settling command sent before it is still owed.
TEST(AntwortbuchGrenzen, WasVorDerWirkungKamIstNichtIhreAntwort)
{
    Buch b;
    b.senden(GP0, 1, 0.0, 1.0);
    b.abgelaufen();
    b.senden(SE, 2, 1.0, 1.0);
    b.abgelaufen();
    b.vorbereiten(SE, 3, true);
    ASSERT_TRUE(b.sperre(2.0, &GP0).probe);
    b.probe(GP0, 2.0, 1.0);
    EXPECT_FALSE(b.antwort(Abfrage, 2.1)); // settles the first GP0
    ASSERT_TRUE(b.sperre(2.1, &GP0).probe);
    b.probe(GP0, 2.1, 1.0);
    EXPECT_FALSE(b.antwort(Abfrage, 2.2)); // settles the first settling command, and the SE before it
    b.lesen(2.25, 3);                      // bytes of none
    const Antwortbuch::Sperre frei = b.sperre(2.3, &GP0);
    ASSERT_FALSE(frei.probe);
    ASSERT_EQ(frei.bis, 0.0);
    b.gesendet(2.3, 1.0);
    b.abgelaufen();
    const Antwortbuch::Sperre s = b.sperre(3.3, &GP0);
    EXPECT_FALSE(s.aufgeben);
    EXPECT_TRUE(s.probe);
}

} // namespace
} // namespace lunqar::test

namespace lunqar::test {
namespace {

// The book keeps the latest 256 commands: a count over 300 owed ends after
// 256 replies, as the oldest went out of the book.
TEST(AntwortbuchGrenzen, HoechstensZweihundertsechsundfuenfzigBefehle)
{
    Buch b;
    for (int i = 0; i < 300; ++i) {
        b.senden(GP4, quint64(i + 1), 0.0, 1.0);
        b.abgelaufen();
    }
    int runden = 0;
    for (;;) {
        b.senden(GP2, 1000, 1.0, 1.0, true);
        ++runden;
        if (b.antwort(Abfrage, 1.0))
            break;
        ASSERT_LT(runden, 400);
    }
    EXPECT_EQ(runden, 256);
}

// The oldest go out of the book first: an effect owed before 300 queries is
// forgotten, and the next effect needs no settling command.
TEST(AntwortbuchGrenzen, DieAeltestenGehenZuerst)
{
    Buch b;
    b.senden(SE, 1, 0.0, 1.0);
    b.abgelaufen();
    for (int i = 0; i < 300; ++i) {
        b.senden(GP4, quint64(i + 2), 0.0, 1.0);
        b.abgelaufen();
    }
    b.vorbereiten(SE, 1000, true);
    EXPECT_FALSE(b.sperre(1.0, &GP0).probe);
}

} // namespace
} // namespace lunqar::test
