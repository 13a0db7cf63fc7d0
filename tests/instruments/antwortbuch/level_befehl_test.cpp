// The power control's transactions as its callers see them, against a
// scripted transmitter on a clock of its own: what is written, what the
// call returns, the values stored, the counters and the text the windows
// show; opening, reopening and closing; the offline path.
#include "instruments/antwortbuch/level_skript.h"

#include "instruments/kanaele.h"
#include "instruments/level_com.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

QList<QByteArray> rahmen(std::initializer_list<const char*> befehle)
{
    QList<QByteArray> l;
    for (const char* b : befehle)
        l << LevelRahmen(QString::fromLatin1(b));
    return l;
}

// One GP2 transaction under each way a reply may come: what it returns,
// how many times it asks, and what it counts.
TEST(LevelBefehl, EineAbfrage)
{
    const QByteArray gut = levelAntwort("GP88\t");
    const QByteArray gut77 = levelAntwort("GP77\t");
    const QByteArray gutP = levelAntwort("GP88\t", 'P');
    const QByteArray damaged = levelAntwort("GP8x\t");
    const QByteArray ueber = levelAntwort("GP40000\t");
    QByteArray anderesEnde = gut;
    anderesEnde[anderesEnde.size() - 1] = '\r';
    struct Fall {
        const char* name;
        QList<Schritt> schritte;
        int erg;
        int befehle;
        qint32 anzCK;
        qint32 anzCOM;
        qint32 ersterFehler;
        qint16 param2; // 5: not stored
        QByteArray rahmenText;
    };
    const Fall faelle[] = {
        {"prompt", {{gut}}, -1, 1, 0, 0, 0, 88, gut},
        {"lower-case check digits", {{gut.left(gut.size() - 3) + "ed\x03"}}, -1, 1, 0, 0, 0, 88,
         gut.left(gut.size() - 3) + "ed\x03"},
        {"in two pieces", {{gut.left(4), 0.01, gut.mid(4), 0.3}}, -1, 1, 0, 0, 0, 88, gut},
        {"noise before it", {{"\x15zz" + gut}}, -1, 1, 0, 0, 0, 88, gut},
        {"a byte of noise before it", {{"z" + gut}}, -1, 1, 0, 0, 0, 88, gut},
        // Its start byte is no mark: a reply that begins with "P" after a
        // stray "G" is read whole, and the "G" with it is no reply's start.
        {"a stray letter before a reply that begins with another byte", {{"zG" + gutP}}, -1, 1, 0, 0, 0, 88, gutP},
        // No reply is shorter than six bytes: a known code with right check
        // digits in fewer is none, the whole cannot be read.
        {"too short for a reply", {{"z\x07XA0\x03"}, {gut}}, -1, 2, 1, 0, 0, 88, gut},
        {"noise whose sum alone overflows before it", {{QByteArray(200, char(0xFF)) + gut}}, -1, 1, 0, 0, 0, 88,
         gut},
        {"the start of an acknowledgement before it", {{levelAntwort("AK1\t").left(5) + gut}}, -1, 1, 0, 0, 0, 88, gut},
        // The start of a GP reply that never ended is taken for the attempt's
        // reply (cut); the whole one after it for nobody's, and the next
        // attempt asks again.
        {"the start of a GP reply before it", {{"\x02GP" + gut}, {gut77}}, -1, 2, 0, 0, 0, 77, gut77},
        {"the start of a GP reply with its field before it", {{"\x02GP1\t" + gut}, {gut77}}, -1, 2, 0, 0, 0, 77,
         gut77},
        {"two starts before it", {{"\x02GP\x02GP" + gut}, {gut77}}, -1, 2, 0, 0, 0, 77, gut77},
        // One reply began where the first known code stands; what follows
        // it up to the whole reply is its rest, whatever it looks like.
        {"an acknowledgement's start, then a GP reply's, before it", {{"\x02" "AK\x02" "GP" + gut}, {gut77}}, -1, 1, 0, 0,
         0, 88, gut},
        // Unreadable, and not the attempt's alone: counted, and the wait goes on.
        {"a stray end byte before it", {{"\x03" + gut}}, -1, 1, 1, 0, 0, 88, gut},
        {"wrong check, then good", {{falschGeprueft(gut)}, {gut}}, -1, 2, 1, 0, 0, 88, gut},
        {"damaged, then good", {{damaged}, {gut}}, -1, 2, 1, 0, 0, 88, gut},
        {"damaged twice, then good", {{damaged}, {falschGeprueft(gut)}, {gut}}, -1, 3, 2, 0, 0, 88, gut},
        {"silent, then good", {{}, {gut}}, -1, 2, 0, 1, Fehler::KeineAntwort, 88, gut},
        {"silent", {}, 0, 3, 0, 1, Fehler::KeineAntwort, 5, ""},
        {"always wrong check", {{falschGeprueft(gut)}, {falschGeprueft(gut)}, {falschGeprueft(gut)}}, 0, 3, 3, 0,
         0, 5, falschGeprueft(gut)},
        {"a value that does not fit", {{ueber}, {ueber}, {ueber}}, 0, 3, 0, 3, Fehler::Ueberlauf, 5, ueber},
        {"an acknowledgement is no GP reply", {{levelAntwort("AK1\t")}, {}, {}}, 0, 3, 0, 1, Fehler::KeineAntwort,
         5, ""},
        {"another end byte, checked at the time-out", {{anderesEnde}}, -1, 1, 0, 0, 0, 88, anderesEnde},
        {"cut", {{gut.left(6)}, {}, {}}, 0, 3, 1, 0, 0, 5, gut.left(6)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        LevelPort p;
        p.schritte = f.schritte;
        ASSERT_EQ(p.oeffnen(), -1);
        p.r.Param2 = 5;
        EXPECT_EQ(p.befehl("GP2", 2), f.erg);
        EXPECT_EQ(p.geraet->befehlsliste(), QList<QByteArray>(f.befehle, LevelRahmen("GP2")));
        EXPECT_EQ(p.r.AnzCK, f.anzCK);
        EXPECT_EQ(p.r.AnzCOM, f.anzCOM);
        EXPECT_EQ(p.r.ErsterFehler, f.ersterFehler);
        EXPECT_EQ(p.r.Param2, f.param2);
        EXPECT_EQ(p.r.RahmenText, QString::fromLatin1(f.rahmenText));
        EXPECT_EQ(p.r.Zustand, "9");
        // A complete reply that is no good ends its attempt at once: only
        // silence, or a reply without its end byte, waits out a time-out.
        if (QList<QByteArray>{"prompt", "wrong check, then good", "damaged, then good", "damaged twice, then good",
                              "a value that does not fit"}
                .contains(f.name)) {
            EXPECT_LT(p.geraet->jetzt() - 100, 0.5);
        }
    }
}

// A value goes to the parameter the caller names; the serial number and
// the power as the start-up reads them, then the power set and read back.
TEST(LevelBefehl, WerteNachParameter)
{
    LevelPort p;
    p.schritte = {{levelAntwort("GP123454\t")}, {levelAntwort("GP176\t")}, {levelAntwort("AK\t")},
                          {levelAntwort("AK\t")}, {levelAntwort("GP88\t")}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP0", 0), -1);
    EXPECT_EQ(p.befehl("GP2", 2), -1);
    EXPECT_EQ(p.befehl("SP4\t88", 4), -1);
    EXPECT_EQ(p.befehl("SE", 5), -1);
    EXPECT_EQ(p.r.RahmenText, QString::fromLatin1(levelAntwort("AK\t")));
    EXPECT_EQ(p.befehl("GP4", 4), -1);
    EXPECT_EQ(p.r.Param0, 123454);
    EXPECT_EQ(p.r.Param2, 176);
    EXPECT_EQ(p.r.Param4, 88);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"GP0", "GP2", "SP4\t88", "SE", "GP4"}));
    EXPECT_EQ(p.r.AnzCK + p.r.AnzCOM, 0);
}

// The shortest reply, an acknowledgement with no field, after a byte of
// noise.
TEST(LevelBefehl, QuittungNachRauschen)
{
    LevelPort p;
    p.schritte = {{"z" + levelAntwort("AK")}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("SE", 5), -1);
    EXPECT_EQ(p.r.RahmenText, QString::fromLatin1(levelAntwort("AK")));
    EXPECT_EQ(p.r.AnzCK, 0);
    EXPECT_EQ(p.geraet->befehlsliste().size(), 1);
}

// A reply's text fields may hold what looks like a reply's start: the
// product name "Level 2 GP" has a code after a blank, and the bytes up to
// the blank after it add up to a multiple of 256, so the check digits are
// right from there on too. A place counts only with both, a known code and
// right check digits, or the reply read would be a damaged piece of it.
TEST(LevelBefehl, TextfeldMitCodeUndRunderSumme)
{
    const QByteArray antwort = levelAntwort("PNLevel 2 GP\tV2.1\t4711\tx\t");
    int summe = 0;
    for (const char c : antwort.first(15))
        summe += quint8(c);
    ASSERT_EQ(summe % 256, 0);
    LevelPort p;
    p.schritte = {{antwort}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("PN", 3), -1);
    EXPECT_EQ(p.r.PNText1, "Level 2 GP");
    EXPECT_EQ(p.r.Param0, 4711);
    EXPECT_EQ(p.r.RahmenText, QString::fromLatin1(antwort));
    EXPECT_EQ(p.r.AnzCK + p.r.AnzCOM, 0);
}

// A reply is read from the latest place a reply of a known code with right
// check digits begins: the first attempt's reply breaks off after bytes
// that add up to a multiple of 256, so the check digits of the second
// attempt's whole reply after it are right from either start. Read from the
// first, the two would be one damaged reply and the value lost.
TEST(LevelBefehl, AbgebrochenerAnfangVorGanzerAntwort)
{
    const QByteArray abgebrochen = "\x02" "GP16";
    int summe = 0;
    for (const char c : abgebrochen)
        summe += quint8(c);
    ASSERT_EQ(summe % 256, 0);
    LevelPort p;
    p.schritte = {{abgebrochen}, {levelAntwort("GP88\t")}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP4", 4), -1);
    EXPECT_EQ(p.r.Param4, 88);
    EXPECT_EQ(p.r.RahmenText, QString::fromLatin1(levelAntwort("GP88\t")));
    // The cut reply alone is counted, as any damaged one is.
    EXPECT_EQ(p.r.AnzCK, 1);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"GP4", "GP4"}));
}

// Two replies in one read: the first may be the "GP4" still owed, and the
// attempt drops it; the second can only be the "GP0"'s own, and the next
// attempt takes it before it would send anything.
TEST(LevelBefehl, DieZweiteAntwortImSelbenLesenBleibtFuerDenNaechstenVersuch)
{
    LevelPort p;
    p.schritte = {{}, {levelAntwort("GP41\t")}, {levelAntwort("GP42\t") + levelAntwort("GP43\t")}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP4", 4), -1);
    EXPECT_EQ(p.befehl("GP0", 0), -1);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"GP4", "GP4", "GP0"}));
    EXPECT_EQ(p.r.Param0, 43);
}

// "SP4" after an "SE" the transmitter never answered: the acknowledgement
// that may come would not tell the two apart, so "GP0" goes first, until a
// reply can only be one of its own; its replies store no serial number and
// are not the text the windows show.
TEST(LevelBefehl, WirkungNachUnbeantworteterWirkung)
{
    LevelPort p;
    p.schritte = {{}, {}, {}, {levelAntwort("GP4711\t")}, {levelAntwort("GP4712\t")}, {levelAntwort("GP4713\t")},
                  {levelAntwort("AK\t")}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("SE", 5), 0);
    EXPECT_EQ(p.r.ErsterFehler, Fehler::KeineAntwort);
    p.r.Param0 = 3;
    p.r.Param4 = 3;
    EXPECT_EQ(p.befehl("SP4\t88", 4), -1);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"SE", "GP0", "GP0", "GP0", "GP0", "GP0", "SP4\t88"}));
    EXPECT_EQ(p.r.Param0, 3);
    EXPECT_EQ(p.r.Param4, 3);
    EXPECT_EQ(p.r.RahmenText, QString::fromLatin1(levelAntwort("AK\t")));
}

// The same with "SP4" unanswered after the reply to "GP0": the transaction
// fails, and the text the windows show is not that reply.
TEST(LevelBefehl, WirkungOhneAntwortNachGP0)
{
    LevelPort p;
    p.schritte = {{}, {}, {}, {levelAntwort("GP4711\t")}, {levelAntwort("GP4712\t")}, {levelAntwort("GP4713\t")}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("SE", 5), 0);
    p.r.RahmenText = QStringLiteral("vorher");
    EXPECT_EQ(p.befehl("SP4\t88", 4), 0);
    EXPECT_EQ(p.geraet->befehlsliste().mid(0, 7), rahmen({"SE", "GP0", "GP0", "GP0", "GP0", "GP0", "SP4\t88"}));
    EXPECT_EQ(p.r.RahmenText, "vorher");
    EXPECT_EQ(p.r.Param0, 0);
}

// A transmitter two time-outs late from the third command on: "SP4" goes
// once, its settling "GP0" follows its time-out and finds the port silent,
// the next attempt sends another, and the late acknowledgement of the first
// answers it while that "GP0" waits; it is not sent again.
// The "SE" after it goes at once (no acknowledgement owed: the "GP0"'s
// reply cannot be taken for one) and waits the lateness the transmitter
// showed for its own.
TEST(LevelBefehl, WirkungBeantwortetWaehrendGP0)
{
    auto ak = [](int n) { return levelAntwort("AK" + QByteArray::number(n) + '\t'); };
    auto gp = [](int n) { return levelAntwort("GP" + QByteArray::number(n) + '\t'); };
    LevelPort p;
    p.schritte = {{gp(1), 0.007},
                  {ak(2), 0.012},
                  {ak(3), 2.003},
                  {gp(4).left(3), 2.003, gp(4).mid(3), 0.038},
                  {gp(5), 2.003},
                  {ak(6), 2.003}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP4", 4), -1);
    EXPECT_EQ(p.befehl("SE", 5), -1);
    EXPECT_EQ(p.befehl("SP4\t8", 4), -1);
    EXPECT_EQ(p.r.RahmenText, QString::fromLatin1(ak(3)));
    EXPECT_EQ(p.befehl("SE", 5), -1);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"GP4", "SE", "SP4\t8", "GP0", "GP0", "SE"}));
    EXPECT_EQ(p.r.RahmenText, QString::fromLatin1(ak(6)));
    EXPECT_EQ(p.r.Param0, 0);
    EXPECT_EQ(p.r.Param4, 1);
}

// The same, with "GP0" unanswered too: "SP4" is not sent while the port may
// be out of step, and the transaction fails.
TEST(LevelBefehl, WirkungBleibtUngesendetOhneAntwortAufGP0)
{
    LevelPort p;
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("SE", 5), 0);
    EXPECT_EQ(p.befehl("SP4\t88", 4), 0);
    EXPECT_FALSE(p.geraet->befehlsliste().contains(LevelRahmen("SP4\t88")));
    EXPECT_TRUE(p.geraet->befehlsliste().contains(LevelRahmen("GP0")));
}

// A GP query after a GP query of another question the transmitter never
// answered: its replies are dropped until they outnumber the commands owed,
// asking again without counting as an attempt.
TEST(LevelBefehl, AbfrageNachUnbeantworteterAbfrage)
{
    LevelPort p;
    p.schritte = {{}, {}, {}};
    for (int n = 4; n <= 8; ++n)
        p.schritte << Schritt{levelAntwort("GP" + QByteArray::number(n) + '\t')};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP4", 4), 0);
    EXPECT_EQ(p.befehl("GP2", 2), -1);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"GP4", "GP4", "GP4", "GP2", "GP2", "GP2", "GP2"}));
    EXPECT_EQ(p.r.Param2, 7); // the reply to the fourth GP2, the first that can only be a GP2's
    EXPECT_EQ(p.r.Param4, 0);
    EXPECT_EQ(p.r.AnzCK, 0);
}

// A question asked again waits for the lateness its replies showed, and
// half a time-out beyond it, at every attempt but the last, which waits its
// time-out: GP2 answered 2 s late (its time-out 1 s), then GP2 unanswered.
TEST(LevelBefehl, NurDerLetzteVersuchWartetSeineZeitgrenze)
{
    auto gp = [](int n) { return levelAntwort("GP" + QByteArray::number(n) + '\t'); };
    LevelPort p;
    p.schritte = {{gp(1), 2.0}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP2", 2), -1);
    EXPECT_EQ(p.befehl("GP2", 2), 0);
    const auto& g = p.geraet->geschrieben;
    ASSERT_EQ(g.size(), 5u);
    EXPECT_GT(g[3].um - g[2].um, 2.4);
    EXPECT_GT(g[4].um - g[3].um, 2.4);
    EXPECT_NEAR(p.geraet->jetzt() - g[4].um, 1.0, 0.01);
}

// The attempts that ended on a reply dropped in doubt are not among the
// three: GP4 asked three times unanswered, then GP2, whose first three
// replies settle the GP4s and whose next three go unanswered.
TEST(LevelBefehl, ZweifelZaehltNichtAlsVersuch)
{
    LevelPort p;
    p.schritte = {{}, {}, {}};
    for (int n = 4; n <= 6; ++n)
        p.schritte << Schritt{levelAntwort("GP" + QByteArray::number(n) + '\t')};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP4", 4), 0);
    EXPECT_EQ(p.befehl("GP2", 2), 0);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"GP4", "GP4", "GP4", "GP2", "GP2", "GP2", "GP2", "GP2", "GP2"}));
}

// A reply whose first byte came before a command went out answers none of
// it, however late its rest: GP4 asked three times and not answered in
// time, the start of its third reply comes before the GP2 after it goes
// out. That reply and the next two settle the GP4s, each one asks GP2
// again, and the fourth answers it: three GP2s, not a fourth for a doubt
// the first reply could not raise.
TEST(LevelBefehl, AntwortBeganVorDemBefehl)
{
    auto gp = [](int n) { return levelAntwort("GP" + QByteArray::number(n) + '\t'); };
    LevelPort p;
    p.schritte = {{}, {}, {gp(3).left(1), 1.1, gp(3).mid(1), 0.2}, {gp(4), 0.3},
                          {gp(5), 0.01},     {gp(6), 0.01}, {gp(7), 0.01}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP4", 4), 0);
    p.port.pausieren(0.2);
    EXPECT_EQ(p.befehl("GP2", 2), -1);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"GP4", "GP4", "GP4", "GP2", "GP2", "GP2"}));
    EXPECT_EQ(p.r.Param2, 6);
}

// What the transmitter owes from an earlier transaction, and whether its
// reply may answer the next: "GP2" asked again asks the same (its late
// reply is as good), not at another line speed; "SE" asked again in a new
// transaction is another question ("GP0" goes first).
TEST(LevelBefehl, FrageDerFruherenTransaktion)
{
    const QByteArray gp4 = levelAntwort("GP4\t");
    {
        LevelPort p;
        p.schritte = {{}, {}, {}, {gp4}};
        ASSERT_EQ(p.oeffnen(), -1);
        EXPECT_EQ(p.befehl("GP2", 2), 0);
        EXPECT_EQ(p.befehl("GP2", 2), -1);
        EXPECT_EQ(p.geraet->befehlsliste().size(), 4);
        EXPECT_EQ(p.r.Param2, 4);
    }
    {
        LevelPort p;
        p.schritte = {{}, {}, {}};
        for (int n = 4; n <= 8; ++n)
            p.schritte << Schritt{levelAntwort("GP" + QByteArray::number(n) + '\t')};
        ASSERT_EQ(LevelOeffnen(p.port, 1, QStringLiteral("9600,N,8,1"), QStringLiteral("1"), p.r), -1);
        EXPECT_EQ(p.befehl("GP2", 2), 0);
        ASSERT_EQ(p.oeffnen(), -1); // the same device, at 115200
        EXPECT_EQ(p.befehl("GP2", 2), -1);
        EXPECT_EQ(p.geraet->befehlsliste(), QList<QByteArray>(7, LevelRahmen("GP2")));
        EXPECT_EQ(p.r.Param2, 7);
    }
    {
        LevelPort p;
        p.schritte = {{}, {}, {}, {levelAntwort("GP1\t")}, {levelAntwort("GP2\t")}, {levelAntwort("GP3\t")},
                      {levelAntwort("AK\t")}};
        ASSERT_EQ(p.oeffnen(), -1);
        EXPECT_EQ(p.befehl("SE", 5), 0);
        EXPECT_EQ(p.befehl("SE", 5), -1);
        EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"SE", "GP0", "GP0", "GP0", "GP0", "GP0", "SE"}));
    }
}

// A reply with another end byte is checked as a whole at the time-out, but
// not while a reply to an earlier command may still come: it may be the
// start of that one.
TEST(LevelBefehl, AnderesEndeNurOhneFruehereSchuld)
{
    QByteArray anders = levelAntwort("GP77\t");
    anders[anders.size() - 1] = '\r';
    LevelPort p;
    p.schritte = {{}, {}, {}, {anders}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP4", 4), 0);
    p.r.Param2 = 5;
    EXPECT_EQ(p.befehl("GP2", 2), 0);
    EXPECT_EQ(p.r.Param2, 5);

    LevelPort q;
    q.schritte = {{anders}};
    ASSERT_EQ(q.oeffnen(), -1);
    EXPECT_EQ(q.befehl("GP2", 2), -1);
    EXPECT_EQ(q.r.Param2, 77);
    EXPECT_TRUE(q.r.Puffer.isEmpty());
}

// Nor while one could still come as the command went out: a GP2 reply cut
// before its end byte, come after "SP4" went out, and the first byte of the
// acknowledgement after it read as its end are no acknowledgement of the
// "SP4", though the quiet settled the GP2 by the time-out; the value is
// GP2's. The "SP4" may have been heard: it fails, and is not sent again.
TEST(LevelBefehl, AnderesEndeNichtNachFruehererSchuldBeimSenden)
{
    const QByteArray gp = levelAntwort("GP77\t");
    LevelPort p;
    p.schritte = {{}, {}, {gp.chopped(1), 1.5}, {QByteArray(1, 0x02), 0.6}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP2", 2), 0);
    p.r.Param4 = 5;
    EXPECT_EQ(p.befehl("SP4\t9", 4), 0);
    EXPECT_EQ(p.r.Param4, 5);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"GP2", "GP2", "GP2", "SP4\t9"}));
}

// What came before a command went out is no reply of its: a GP0 reply with
// another end byte, come during the query's last attempt and kept while
// its attempts were owed, is not the acknowledgement of an "SE" whose
// time-out passes after they are settled by quiet.
TEST(LevelBefehl, AnderesEndeVorDemBefehlIstNichtSeine)
{
    QByteArray anders = levelAntwort("GP77\t");
    anders[anders.size() - 1] = '\r';
    LevelPort p;
    p.schritte = {{anders, 2.5}, {}, {}, {}};
    ASSERT_EQ(p.oeffnen(), -1);
    EXPECT_EQ(p.befehl("GP0", 0), 0);
    p.port.pausieren(5.0);
    EXPECT_EQ(p.befehl("SE", 5), 0);
    EXPECT_EQ(p.geraet->befehlsliste(), rahmen({"GP0", "GP0", "GP0", "SE", "GP0", "GP0"}));
    EXPECT_EQ(p.r.ErsterFehler, Fehler::KeineAntwort);
}

// Errors of the port: a write that fails, a device error while reading,
// an exchange asked for while another waits on the port.
TEST(LevelBefehl, Portfehler)
{
    {
        LevelPort p;
        p.geraet->schreibenScheitert = [](int n) { return n == 0; };
        p.schritte = {{levelAntwort("GP1\t")}, {levelAntwort("GP88\t")}};
        ASSERT_EQ(p.oeffnen(), -1);
        EXPECT_EQ(p.befehl("GP2", 2), -1);
        EXPECT_EQ(p.r.AnzCOM, 1);
        EXPECT_EQ(p.r.ErsterFehler, Fehler::Verloren);
        EXPECT_EQ(p.r.Param2, 88);
    }
    {
        // The device reports an error while the reply comes: what came is
        // dropped, and the next attempt asks again.
        LevelPort p;
        const QByteArray gp1 = levelAntwort("GP1\t");
        p.geraet->fehler(100.2, Fehler::Verloren);
        p.schritte = {{gp1.left(3), 0.01, gp1.mid(3), 0.3}, {levelAntwort("GP88\t")}};
        ASSERT_EQ(p.oeffnen(), -1);
        EXPECT_EQ(p.befehl("GP2", 2), -1);
        EXPECT_EQ(p.r.AnzCOM, 1);
        EXPECT_EQ(p.r.ErsterFehler, Fehler::Verloren);
        EXPECT_EQ(p.r.Param2, 88);
        EXPECT_EQ(p.geraet->befehlsliste().size(), 2);
        EXPECT_TRUE(p.r.Puffer.isEmpty());
    }
    {
        // ... between a reply's start and its rest: the start is dropped
        // too, the rest alone cannot be read (counted as a wrong check),
        // and the next attempt asks again.
        LevelPort p;
        const QByteArray gp1 = levelAntwort("GP1\t");
        Schritt s(gp1.left(3), 0.2);
        s.weitere = {{0.4, "x"}, {0.6, gp1.mid(3)}};
        p.schritte = {s, {levelAntwort("GP88\t")}};
        p.geraet->fehler(100.3, Fehler::Verloren);
        ASSERT_EQ(p.oeffnen(), -1);
        EXPECT_EQ(p.befehl("GP2", 2), -1);
        EXPECT_EQ(p.r.AnzCOM, 1);
        EXPECT_EQ(p.r.AnzCK, 1);
        EXPECT_EQ(p.r.Param2, 88);
        EXPECT_EQ(p.geraet->befehlsliste().size(), 2);
    }
    {
        LevelPort p;
        p.schritte = {{levelAntwort("GP88\t")}};
        ASSERT_EQ(p.oeffnen(), -1);
        const SerialPortControl::Austausch laeuft(p.port);
        EXPECT_EQ(p.befehl("GP2", 2), 0);
        EXPECT_EQ(p.r.AnzCOM, 1);
        EXPECT_EQ(p.r.ErsterFehler, Fehler::AustauschLaeuft);
        EXPECT_TRUE(p.geraet->befehlsliste().isEmpty());
    }
    {
        // Not open: nothing can be written.
        LevelPort p;
        EXPECT_EQ(p.befehl("GP2", 2), 0);
        EXPECT_EQ(p.r.ErsterFehler, Fehler::NichtOffen);
        EXPECT_TRUE(p.geraet->befehlsliste().isEmpty());
    }
}

// Opening: the counters start afresh, an open port is closed first, and
// the channel record names the port; an opening that fails says why.
TEST(LevelOeffnen, ZaehlerUndWiederoeffnen)
{
    LevelPort p;
    ASSERT_EQ(p.oeffnen(), -1);
    p.r.AnzCK = 4;
    p.r.AnzCOM = 5;
    p.r.ErsterFehler = 8040;
    p.r.Puffer = "alt";
    p.r.RahmenText = "alt";
    ASSERT_EQ(LevelOeffnen(p.port, 3, QStringLiteral("9600,N,8,1"), QStringLiteral("2"), p.r), -1);
    EXPECT_EQ(p.geraet->oeffnungen(), 2);
    EXPECT_EQ(p.geraet->schliessungen(), 1);
    EXPECT_EQ(p.r.AnzCK, 0);
    EXPECT_EQ(p.r.AnzCOM, 0);
    EXPECT_EQ(p.r.ErsterFehler, 0);
    EXPECT_TRUE(p.r.Puffer.isEmpty());
    EXPECT_EQ(p.r.KanalPort, 3);
    EXPECT_EQ(p.r.KanalID, 2);
    EXPECT_EQ(p.r.KanalSettings, "9600,N,8,1");
    EXPECT_TRUE(p.port.istOffen());

    // An ID that is no number: the open port is closed all the same.
    p.r.AnzCK = 4;
    EXPECT_EQ(LevelOeffnen(p.port, 3, QStringLiteral("9600,N,8,1"), QStringLiteral("x"), p.r), 0);
    EXPECT_EQ(p.r.AnzCK, 0);
    EXPECT_EQ(p.r.ErsterFehler, Fehler::Typ);
    EXPECT_FALSE(p.port.istOffen());

    LevelPort q;
    q.geraet->oeffnenFehler = Fehler::Belegt;
    EXPECT_EQ(q.oeffnen(), 0);
    EXPECT_EQ(q.r.AnzCOM, 1);
    EXPECT_EQ(q.r.ErsterFehler, Fehler::Belegt);
    EXPECT_FALSE(q.port.istOffen());
}

TEST(LevelOeffnen, Schliessen)
{
    LevelPort p;
    ASSERT_EQ(p.oeffnen(), -1);
    LevelSchliessen(p.port);
    EXPECT_FALSE(p.port.istOffen());
    EXPECT_EQ(p.geraet->schliessungen(), 1);
    LevelSchliessen(p.port);
    EXPECT_EQ(p.geraet->schliessungen(), 1);
    EXPECT_EQ(p.befehl("GP2", 2), 0);
    EXPECT_TRUE(p.geraet->befehlsliste().isEmpty());
}

// Offline the module answers itself: good, marked simulated, a power
// reading of 0, 1 or 2, nothing written; the loop is served as a
// transaction's wait serves it.
TEST(LevelBefehl, OhneVerbindung)
{
    LevelPort p;
    ASSERT_EQ(p.oeffnen(), -1);
    bool bedient = false;
    QTimer::singleShot(0, [&] { bedient = true; });
    QSet<double> werte;
    for (int i = 0; i < 400; ++i) {
        p.r.XAWert = -1;
        ASSERT_EQ(LevelBefehl(p.port, QStringLiteral("XA"), 1.0, p.r, 0, 2), -1);
        werte << p.r.XAWert;
    }
    EXPECT_TRUE(bedient);
    EXPECT_EQ(werte, (QSet<double>{0, 1, 2}));
    EXPECT_EQ(p.r.Zustand, "S");
    EXPECT_TRUE(p.geraet->befehlsliste().isEmpty());
    EXPECT_EQ(p.r.AnzCOM + p.r.AnzCK, 0);
}

} // namespace
} // namespace lunqar::test
