// The distance meter's transactions on a scripted port: what a window gets
// back (result, distance, the eight distance characters), what its error
// handler shows (AnzCOM with the first error's number, AnzBCC), what went
// over the wire and how often, and the reopening with the meter's pause.
#include "instruments/antwortbuch/skript_anschluss.h"

#include "core/message_service.h"
#include "instruments/disto_com.h"
#include "instruments/kanaele.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lunqar::test {
namespace {

using Stueck = SkriptAnschluss::Stueck;
using Skript = std::vector<std::vector<Stueck>>;

const QByteArray Distanz = "31..00+00012345 51....+0000+00 \r\n";
constexpr double Zeitgrenze = 2.0;
// The meter's times as the program has them on an idle machine (the suite
// may have shortened or stretched them; EchteZeitgrenzen sets them back).
constexpr double MessZeit = 1.4;
constexpr double Pause = 0.1;
// A silent meter: its measuring time and the time-out (and the
// millisecond the wait rounds up).
constexpr double Warten = MessZeit + Zeitgrenze + 0.001;

// The same reply to each of three commands.
Skript dreimal(const QByteArray& antwort)
{
    return {{{0.3, antwort}}, {{0.3, antwort}}, {{0.3, antwort}}};
}

struct Fall {
    const char* name;
    const char* befehl;
    Skript skript;
    int erg;
    double wert;       // Wert3 afterwards (7 before)
    const char* text;  // RahmenText afterwards ("alt" before)
    int anzBCC;
    int anzCOM;
    int ersterFehler;
    int befehle;       // commands written
    double dauer;      // seconds on the port's clock
    QByteArray rest;   // the buffer afterwards
};

std::ostream& operator<<(std::ostream& os, const Fall& f) { return os << f.name; }

// The seconds below are the meter's, with no factor on the time-outs.
class EchteZeitgrenzen {
protected:
    EchteZeitgrenzen()
        : m_vorher(instrumente())
    {
        instrumente().antwortFaktor = 1.0;
        instrumente().distoMessZeit = MessZeit;
        instrumente().distoPauseSchliessen = Pause;
    }
    ~EchteZeitgrenzen()
    {
        instrumente().antwortFaktor = m_vorher.antwortFaktor;
        instrumente().distoMessZeit = m_vorher.distoMessZeit;
        instrumente().distoPauseSchliessen = m_vorher.distoPauseSchliessen;
    }
    ScopedMessages m_msgs;

private:
    InstrumentZustand m_vorher;
};

class DistoAntworten : public EchteZeitgrenzen, public ::testing::TestWithParam<Fall> {};

TEST_P(DistoAntworten, ErgebnisWertUndZaehler)
{
    const Fall& f = GetParam();
    SkriptPort p;
    p.geraet->antworten = f.skript;
    DistoAntwort d;
    d.Wert3 = 7;
    d.RahmenText = QStringLiteral("alt");
    const double start = p.geraet->jetzt();
    EXPECT_EQ(DistoBefehl(p.port, QString::fromLatin1(f.befehl), Zeitgrenze, d, -1), f.erg);
    EXPECT_NEAR(p.geraet->jetzt() - start, f.dauer, 0.01);
    EXPECT_EQ(d.Puffer, f.rest);
    EXPECT_EQ(d.Wert3, f.wert);
    EXPECT_EQ(d.RahmenText, QString::fromLatin1(f.text));
    EXPECT_EQ(d.AnzBCC, f.anzBCC);
    EXPECT_EQ(d.AnzCOM, f.anzCOM);
    EXPECT_EQ(d.ErsterFehler, f.ersterFehler);
    QByteArray draht;
    for (int i = 0; i < f.befehle; ++i)
        draht += f.befehl;
    EXPECT_EQ(p.geraet->befehle(), draht);
    // Every transaction waits as one that sent its command, and reopens the
    // port as the meter's channel 99.
    EXPECT_EQ(d.Zustand, QStringLiteral("9"));
    EXPECT_EQ(d.KanalID, 99);
    EXPECT_EQ(d.KanalPort, 3);
    EXPECT_EQ(d.KanalSettings, QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(m_msgs.script.beeps, 0);
}

const QByteArray Kurz = "31..00+0001\r\n"; // a distance cut short

INSTANTIATE_TEST_SUITE_P(
    Faelle, DistoAntworten,
    ::testing::Values(
        Fall{"Distanz", "g\r\n", {{{0.3, Distanz}}}, -1, 12345, "00012345", 0, 0, 0, 1, 0.3, ""},
        Fall{"DistanzNurLF", "g\r\n", {{{0.3, "31..00+00054321\n"}}}, -1, 54321, "00054321", 0, 0, 0, 1, 0.3, ""},
        Fall{"DistanzNegativ", "g\r\n", {{{0.3, "31..00+-0012345 5\r\n"}}}, -1, -12345, "-0012345", 0, 0, 0, 1, 0.3, ""},
        Fall{"DistanzInZweiStuecken", "g\r\n", {{{0.3, Distanz.left(10)}, {0.5, Distanz.mid(10)}}}, -1, 12345,
             "00012345", 0, 0, 0, 1, 0.5, ""},
        // What stands before the distance's "31.." on its line (a reply that
        // never ended, or noise) is not read.
        Fall{"RauschenVorDerDistanz", "g\r\n", {{{0.3, "x\x7f" + Distanz}}}, -1, 12345, "00012345", 0, 0, 0, 1, 0.3, ""},
        Fall{"KurzeZeilenVorDerDistanz", "g\r\n", {{{0.3, "ab\r\n\r\nE\n" + Distanz}}}, -1, 12345, "00012345", 0,
             0, 0, 1, 0.3, ""},
        Fall{"Quittung", "o\r\n", {{{0.3, "?\r\n"}}}, -1, 7, "alt", 0, 0, 0, 1, 0.3, ""},
        Fall{"QuittungNurLF", "p\r\n", {{{0.3, "?\n"}}}, -1, 7, "alt", 0, 0, 0, 1, 0.3, ""},
        // Three characters with the "?" among them, and a "?" at the line's
        // end after what came of a reply cut off.
        Fall{"QuittungDreiZeichen", "c\r\n", {{{0.3, "?x\n"}}}, -1, 7, "alt", 0, 0, 0, 1, 0.3, ""},
        Fall{"QuittungNachRauschen", "o\r\n", {{{0.3, "\x05\x05?\r\n"}}}, -1, 7, "alt", 0, 0, 0, 1, 0.3, ""},
        Fall{"QuittungNachAbgebrochenerDistanz", "o\r\n", {{{0.3, "31..00+0?\r\n"}}}, -1, 7, "alt", 0, 0, 0, 1, 0.3, ""},
        // An error reply: its number in characters 3-5, counted; the command
        // is not asked again.
        Fall{"Fehlerantwort", "g\r\n", {{{0.3, "@E203\r\n"}}}, 0, 7, "alt", 0, 1, 203, 1, 0.3, ""},
        Fall{"FehlerantwortZweiZiffern", "o\r\n", {{{0.3, "@E52\r\n"}}}, 0, 7, "alt", 0, 1, 52, 1, 0.3, ""},
        Fall{"FehlerantwortNurDreiZiffern", "g\r\n", {{{0.3, "@E2039 x\r\n"}}}, 0, 7, "alt", 0, 1, 203, 1, 0.3, ""},
        // A line with a "?" inside is no acknowledgement; the "o" it answers
        // damaged was heard and is not sent again.
        Fall{"FragezeichenInDerZeile", "o\r\n", dreimal("@E?12\r\n"), 0, 7, "alt", 1, 1, Fehler::Typ, 1, 0.3, ""},
        // Damaged: asked again, up to three times; the last good one counts.
        Fall{"ZweimalBeschaedigt", "g\r\n",
             {{{0.3, Kurz}}, {{0.3, "31..00+0001x345 51....+0000+00 \r\n"}}, {{0.3, Distanz}}}, -1, 12345,
             "00012345", 2, 0, 0, 3, 0.9, ""},
        Fall{"ImmerBeschaedigt", "g\r\n", dreimal(Kurz), 0, 7, "alt", 3, 1, Fehler::Typ, 3, 0.9, ""},
        Fall{"FehlerantwortOhneNummer", "g\r\n", dreimal("@Exyz\r\n"), 0, 7, "alt", 3, 1, Fehler::Typ, 3, 0.9, ""},
        Fall{"BeschaedigtDannFehlerantwort", "g\r\n", {{{0.3, "@Exyz\r\n"}}, {{0.3, "@E204\r\n"}}}, 0, 7, "alt",
             1, 1, 204, 2, 0.6, ""},
        Fall{"BeschaedigtAufO", "o\r\n", {{{0.3, "@Exyz\r\n"}}, {{0.3, "@E204\r\n"}}}, 0, 7, "alt", 1, 1,
             Fehler::Typ, 1, 0.3, ""},
        // What follows the reply that ended an attempt is the next pass's:
        // noise after it is not counted with it (the next attempt drops it
        // unread, as no reply is owed).
        Fall{"BeschaedigtDannRauschen", "g\r\n", {{{0.3, Kurz + QByteArray(300, 'x')}}, {{0.3, Distanz}}}, -1, 12345,
             "00012345", 1, 0, 0, 2, 0.6, ""},
        Fall{"FehlerantwortDannRauschen", "g\r\n", {{{0.3, "@E203\r\n" + QByteArray(300, 'x')}}}, 0, 7, "alt", 0, 1,
             203, 1, 0.3, QByteArray(300, 'x')},
        // A distance does not answer "o", nor an acknowledgement "g".
        Fall{"DistanzAufO", "o\r\n", {{{0.3, Distanz}}}, 0, 7, "alt", 0, 1, Fehler::KeineAntwort, 1, Warten, ""},
        Fall{"QuittungAufG", "g\r\n", {{{0.3, "?\r\n"}}}, 0, 7, "alt", 0, 1, Fehler::KeineAntwort, 1, Warten, ""},
        // Lines of three characters or fewer that are no acknowledgement are
        // no reply.
        Fall{"KurzeZeileIstKeineQuittung", "o\r\n", {{{0.3, "ab\n"}}}, 0, 7, "alt", 0, 1, Fehler::KeineAntwort, 1, Warten, ""},
        Fall{"Stumm", "g\r\n", {}, 0, 7, "alt", 0, 1, Fehler::KeineAntwort, 1, Warten, ""},
        Fall{"OhneZeilenende", "g\r\n", {{{0.3, Distanz.left(20)}}}, 0, 7, "alt", 0, 1, Fehler::Unvollstaendig, 1, Warten, Distanz.left(20)},
        // A line far too long to be a reply is counted as one error, and
        // nothing else is, though nothing came.
        Fall{"ZeileZuLang", "g\r\n", {{{0.3, QByteArray(300, 'x')}}}, 0, 7, "alt", 0, 1, Fehler::Typ, 1, Warten, ""}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

class DistoSkript : public EchteZeitgrenzen, public ::testing::Test {
protected:
    SkriptPort p;
    DistoAntwort d;
    int befehl(const char* b, int online = -1)
    {
        return DistoBefehl(p.port, QString::fromLatin1(b), Zeitgrenze, d, online);
    }
};

// Offline the meter is not asked: the window goes on with the distance it
// has, and a beep says so.
TEST_F(DistoSkript, OfflineFragtNicht)
{
    d.Wert3 = 7;
    EXPECT_EQ(befehl("g\r\n", 0), -1);
    EXPECT_EQ(d.Zustand, QStringLiteral("S"));
    EXPECT_EQ(d.Wert3, 7);
    EXPECT_EQ(m_msgs.script.beeps, 1);
    EXPECT_TRUE(p.geraet->geschrieben.empty());
    EXPECT_TRUE(p.geraet->geoeffnetUm.empty());
    // Any other online flag asks.
    for (int online : {-1, 1}) {
        p.geraet->antworten.push_back({{0.3, Distanz}});
        EXPECT_EQ(befehl("g\r\n", online), -1) << online;
    }
    EXPECT_EQ(p.geraet->befehle(), "g\r\ng\r\n");
    EXPECT_EQ(m_msgs.script.beeps, 1);
}

// A port that does not open: no distance, no command, and the error handler
// has its number.
TEST_F(DistoSkript, PortOeffnetNicht)
{
    p.geraet->oeffnenFehler = Fehler::Belegt;
    d.Wert3 = 7;
    EXPECT_EQ(befehl("g\r\n"), 0);
    EXPECT_EQ(d.Wert3, 7);
    EXPECT_EQ(d.AnzCOM, 1);
    EXPECT_EQ(d.ErsterFehler, Fehler::Belegt);
    EXPECT_TRUE(p.geraet->geschrieben.empty());
    EXPECT_EQ(m_msgs.script.beeps, 0);
}

// A read error of the port ends the attempt: counted with its number.
TEST_F(DistoSkript, LesefehlerWirdGezaehlt)
{
    p.geraet->antworten = {{{0.3, Distanz}}};
    // The error comes with the first read after the command went out.
    QObject::connect(&p.port, &SerialPortControl::datenEingang, &p.port, [&] { p.geraet->fehler(8020); });
    d.Wert3 = 7;
    EXPECT_EQ(befehl("g\r\n"), 0);
    EXPECT_EQ(d.Wert3, 7);
    EXPECT_EQ(d.AnzCOM, 1);
    EXPECT_EQ(d.ErsterFehler, 8020);
}

// Each transaction counts afresh: the error handler shows this
// transaction's errors only.
TEST_F(DistoSkript, JederAustauschZaehltNeu)
{
    p.geraet->antworten = {{{0.3, "@E203\r\n"}}, {{0.3, Kurz}}, {{0.3, Distanz}}};
    EXPECT_EQ(befehl("g\r\n"), 0);
    EXPECT_EQ(d.AnzCOM, 1);
    EXPECT_EQ(befehl("g\r\n"), -1);
    EXPECT_EQ(d.AnzCOM, 0);
    EXPECT_EQ(d.ErsterFehler, 0);
    EXPECT_EQ(d.AnzBCC, 1);
    EXPECT_EQ(d.Wert3, 12345);
    p.geraet->antworten.push_back({{0.3, "?\r\n"}});
    EXPECT_EQ(befehl("o\r\n"), -1);
    EXPECT_EQ(d.AnzBCC, 0);
    EXPECT_TRUE(d.Puffer.isEmpty());
}

// Every transaction closes and reopens the port; the meter gets its pause
// between the closing and the opening, counted from the closing: a port
// closed long ago, or never opened, opens at once.
TEST_F(DistoSkript, WiederoeffnenMitPause)
{
    const double pause = Pause;
    p.geraet->antworten = {{{0.3, "?\r\n"}}, {{0.3, "?\r\n"}}, {{0.3, "?\r\n"}}};
    const double start = p.geraet->jetzt();
    EXPECT_EQ(befehl("o\r\n"), -1);
    ASSERT_EQ(p.geraet->geoeffnetUm.size(), 1u);
    EXPECT_EQ(p.geraet->geoeffnetUm[0], start);
    EXPECT_TRUE(p.geraet->geschlossenUm.empty());

    EXPECT_EQ(befehl("o\r\n"), -1);
    ASSERT_EQ(p.geraet->geoeffnetUm.size(), 2u);
    ASSERT_EQ(p.geraet->geschlossenUm.size(), 1u);
    const double zu = p.geraet->geschlossenUm[0];
    EXPECT_GE(p.geraet->geoeffnetUm[1] - zu, pause - 1e-9);
    EXPECT_LE(p.geraet->geoeffnetUm[1] - zu, pause + 1e-6);

    // Closed by a window, and half the pause passed before the next
    // transaction: it waits the other half.
    DistoSchliessen(p.port);
    ASSERT_EQ(p.geraet->geschlossenUm.size(), 2u);
    p.geraet->vergehen(pause / 2);
    const double aufruf = p.geraet->jetzt();
    EXPECT_EQ(befehl("o\r\n"), -1);
    ASSERT_EQ(p.geraet->geschlossenUm.size(), 2u);
    EXPECT_GE(p.geraet->geoeffnetUm[2] - aufruf, pause / 2 - 1e-9);
    EXPECT_LE(p.geraet->geoeffnetUm[2] - aufruf, pause / 2 + 1e-6);

    // Long closed: no pause.
    DistoSchliessen(p.port);
    ASSERT_EQ(p.geraet->geschlossenUm.size(), 3u);
    EXPECT_FALSE(p.port.istOffen());
    p.geraet->vergehen(5 * pause);
    DistoSchliessen(p.port); // closed already: nothing to wait for
    const double jetzt = p.geraet->jetzt();
    EXPECT_EQ(DistoOeffnen(p.port, 3, QStringLiteral("9600,N,8,1"), QStringLiteral("99"), d), -1);
    EXPECT_EQ(p.geraet->geoeffnetUm.back(), jetzt);
}

// The pause is the meter's: closing one meter's port does not hold the
// opening of another device's.
TEST_F(DistoSkript, PauseNurFuerDasselbeGeraet)
{
    SkriptPort anderer;
    anderer.geraet->antworten = {{{0.3, "?\r\n"}}};
    EXPECT_EQ(DistoBefehl(anderer.port, QStringLiteral("o\r\n"), Zeitgrenze, d, -1), -1);
    DistoSchliessen(anderer.port);
    ASSERT_EQ(anderer.geraet->geschlossenUm.size(), 1u);
    p.geraet->antworten = {{{0.3, "?\r\n"}}};
    const double start = p.geraet->jetzt();
    EXPECT_EQ(befehl("o\r\n"), -1);
    ASSERT_EQ(p.geraet->geoeffnetUm.size(), 1u);
    EXPECT_EQ(p.geraet->geoeffnetUm[0], start);
}

// A transaction asked for while another waits on the port is refused,
// counted, and sends nothing; the one waiting goes on.
TEST_F(DistoSkript, ZweiterAustauschAbgelehnt)
{
    p.geraet->antworten = {{{0.3, Distanz.left(8)}, {0.6, Distanz.mid(8)}}};
    DistoAntwort zweiter;
    int erg2 = 99;
    int aufrufe = 0;
    QObject::connect(&p.port, &SerialPortControl::datenEingang, &p.port, [&] {
        if (aufrufe++ == 0)
            erg2 = DistoBefehl(p.port, QStringLiteral("o\r\n"), Zeitgrenze, zweiter, -1);
    });
    EXPECT_EQ(befehl("g\r\n"), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(erg2, 0);
    EXPECT_EQ(zweiter.AnzCOM, 1);
    EXPECT_EQ(zweiter.ErsterFehler, Fehler::AustauschLaeuft);
    EXPECT_EQ(p.geraet->befehle(), "g\r\n");
}

// The distance a reading takes is its own reply's: one to an earlier
// transaction's "g" that comes late, while this one waits, is not it. Whole
// lines that came with it are left for the next pass, however many.
TEST_F(DistoSkript, SpaeteDistanzGiltNichtFuerDenNaechsten)
{
    for (const QByteArray& danach : {QByteArray(), QByteArray("ab\r\n").repeated(80)}) {
        SCOPED_TRACE(danach.size());
        SkriptPort p;
        p.geraet->antworten = {{{Warten + 0.6, "31..00+00011111\r\n" + danach}}, {{0.8, Distanz}}};
        EXPECT_EQ(DistoBefehl(p.port, QStringLiteral("g\r\n"), Zeitgrenze, d, -1), 0);
        EXPECT_EQ(d.ErsterFehler, Fehler::KeineAntwort);
        EXPECT_EQ(DistoBefehl(p.port, QStringLiteral("g\r\n"), Zeitgrenze, d, -1), -1);
        EXPECT_EQ(d.Wert3, 12345);
        EXPECT_EQ(d.AnzCOM, 0);
        // The late reply may have been the second "g"'s own: it asks again
        // at once, without counting that as an attempt.
        EXPECT_EQ(p.geraet->befehle(), "g\r\ng\r\ng\r\n");
    }
}

// An error reply to an earlier transaction's command is not this one's.
TEST_F(DistoSkript, SpaeteFehlerantwortGiltNichtFuerDenNaechsten)
{
    p.geraet->antworten = {{{Warten + 0.6, "@E203\r\n"}}, {{0.8, Distanz}}};
    EXPECT_EQ(befehl("o\r\n"), 0);
    EXPECT_EQ(befehl("g\r\n"), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(d.AnzCOM, 0);
    EXPECT_EQ(p.geraet->befehle(), "o\r\ng\r\ng\r\n");
}

// An error reply to an earlier "g" that comes while a command changing the
// meter waits may be that command's: it is dropped, and the command waits
// on for its own acknowledgement, which is its answer. It is neither sent
// again nor ended: once done, nothing of it is left to ask.
TEST_F(DistoSkript, FehlerantwortImZweifelWaehrendEinerWirkung)
{
    p.geraet->antworten = {{{Warten + 0.6, "@E203\r\n"}}, {{0.8, "?\r\n"}}};
    EXPECT_EQ(befehl("g\r\n"), 0);
    const double start = p.geraet->jetzt();
    EXPECT_EQ(befehl("o\r\n"), -1);
    EXPECT_EQ(d.AnzCOM, 0);
    EXPECT_EQ(p.geraet->befehle(), "g\r\no\r\n");
    EXPECT_NEAR(p.geraet->jetzt() - start, Pause + 0.8, 0.05);
}

// A command that changes the meter, held for an earlier one's
// acknowledgement, goes after a "g" has settled it; that distance answers
// nobody's question and is not kept.
TEST_F(DistoSkript, DistanzDesSchlichtendenGWirdNichtBehalten)
{
    p.geraet->antworten = {{}, {{0.3, "31..00+00011111\r\n"}}, {{0.3, "?\r\n"}}};
    d.Wert3 = 7;
    d.RahmenText = QStringLiteral("alt");
    EXPECT_EQ(befehl("p\r\n"), 0);
    EXPECT_EQ(befehl("o\r\n"), -1);
    EXPECT_EQ(d.Wert3, 7);
    EXPECT_EQ(d.RahmenText, QStringLiteral("alt"));
    EXPECT_EQ(p.geraet->befehle(), "p\r\ng\r\no\r\n");
}

// The start of a late reply that came between two transactions is kept
// over the reopening: with its end it is the earlier command's distance,
// not a damaged line of this one.
TEST_F(DistoSkript, AngefangeneAntwortUeberDasWiederoeffnen)
{
    p.geraet->antworten = {{}, {{0.05, "11111 51....+0000+00 \r\n"}, {0.4, Distanz}}};
    EXPECT_EQ(befehl("g\r\n"), 0);
    p.geraet->ankommen("31..00+000");
    EXPECT_EQ(befehl("g\r\n"), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(d.AnzBCC, 0);
    EXPECT_EQ(d.AnzCOM, 0);
    EXPECT_EQ(p.geraet->befehle(), "g\r\ng\r\n");
}

// So is one that came after more noise than a line holds: the noise goes,
// the start stays, and its end is not read as an error reply.
TEST_F(DistoSkript, AngefangeneAntwortNachRauschenUeberDasWiederoeffnen)
{
    p.geraet->antworten = {{}, {{0.05, "00015 51....+0000+00 \r\n"}, {0.4, Distanz}}};
    EXPECT_EQ(befehl("g\r\n"), 0);
    p.geraet->ankommen(QByteArray(300, '\x7f') + "31..00+000");
    EXPECT_EQ(befehl("g\r\n"), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(d.AnzBCC, 0);
    EXPECT_EQ(d.ErsterFehler, Fehler::Typ); // the noise
    EXPECT_EQ(p.geraet->befehle(), "g\r\ng\r\n");
}

// The last attempt waits its time-out, however late the damaged replies
// before it came.
TEST_F(DistoSkript, LetzterVersuchWartetSeineZeitgrenze)
{
    p.geraet->antworten = {{{3.0, Kurz}}, {{3.0, Kurz}}, {{4.0, Distanz}}};
    const double start = p.geraet->jetzt();
    d.Wert3 = 7;
    EXPECT_EQ(befehl("g\r\n"), 0);
    EXPECT_EQ(d.Wert3, 7);
    EXPECT_EQ(d.AnzBCC, 2);
    EXPECT_EQ(d.ErsterFehler, Fehler::KeineAntwort);
    EXPECT_EQ(p.geraet->befehle(), "g\r\ng\r\ng\r\n");
    EXPECT_NEAR(p.geraet->jetzt() - start, 3.0 + 3.0 + Warten, 0.01);
}

// A damaged reply that came before the attempt went out, to that
// transaction's earlier attempt (asked again when a late reply of an
// earlier transaction's ended it in doubt): the command is asked again.
TEST_F(DistoSkript, BeschaedigteAntwortVorDemSenden)
{
    for (const QByteArray& beschaedigt : {Kurz, QByteArray("@Exyz\r\n")}) {
        SCOPED_TRACE(beschaedigt.constData());
        SkriptPort p;
        p.geraet->antworten = {{{Warten + 0.6, "31..00+00011111\r\n" + beschaedigt}}, {}, {{0.3, Distanz}}};
        EXPECT_EQ(DistoBefehl(p.port, QStringLiteral("g\r\n"), Zeitgrenze, d, -1), 0);
        EXPECT_EQ(DistoBefehl(p.port, QStringLiteral("g\r\n"), Zeitgrenze, d, -1), -1);
        EXPECT_EQ(d.Wert3, 12345);
        EXPECT_EQ(d.AnzBCC, 1);
        EXPECT_EQ(d.AnzCOM, 0);
        EXPECT_EQ(p.geraet->befehle(), "g\r\ng\r\ng\r\n");
    }
}

// A distance that never ended, then the next command's acknowledgement on
// the same line: the acknowledgement is read, and the next reading gets
// its own distance at its first command.
TEST_F(DistoSkript, AbgebrocheneDistanzVorQuittung)
{
    p.geraet->antworten = {{{0.3, "31..00+0"}}, {{0.3, "?\r\n"}}, {{0.3, Distanz}}};
    EXPECT_EQ(befehl("g\r\n"), 0);
    EXPECT_EQ(d.ErsterFehler, Fehler::Unvollstaendig);
    EXPECT_EQ(befehl("o\r\n"), -1);
    EXPECT_EQ(d.AnzBCC, 0);
    EXPECT_EQ(befehl("g\r\n"), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(p.geraet->befehle(), "g\r\no\r\ng\r\n");
}

// A reply only this "g" can have begun, cut off by another's start on its
// line (after noise or not): the meter answers a command once, so it gets
// no whole reply, and the attempt ends at once without a distance. A line
// that ends in "?" is an acknowledgement: none for a "g", which waits on
// where no distance began before it.
TEST_F(DistoSkript, AbgebrocheneEigeneAntwort)
{
    struct Abgebrochen {
        QByteArray zeile;
        double dauer;
        int ersterFehler;
    };
    for (const Abgebrochen& a : {Abgebrochen{"31..00+0" + Distanz, 0.3, 0},
                                 Abgebrochen{"31..00+0?\r\n", 0.3, 0},
                                 Abgebrochen{"x31..00+00012345?\r\n", 0.3, 0},
                                 Abgebrochen{"x00+00012345?\r\n", Warten, Fehler::KeineAntwort}}) {
        SCOPED_TRACE(a.zeile.constData());
        SkriptPort p;
        p.geraet->antworten = {{{0.3, a.zeile}}};
        DistoAntwort d;
        d.Wert3 = 7;
        const double start = p.geraet->jetzt();
        EXPECT_EQ(DistoBefehl(p.port, QStringLiteral("g\r\n"), Zeitgrenze, d, -1), 0);
        EXPECT_NEAR(p.geraet->jetzt() - start, a.dauer, 0.01);
        EXPECT_EQ(d.Wert3, 7);
        EXPECT_EQ(d.ErsterFehler, a.ersterFehler);
        EXPECT_EQ(d.AnzBCC, 0);
        EXPECT_EQ(p.geraet->befehle(), "g\r\n");
    }
}

// Every distance's start cut off by the next is a reply in order: two
// earlier "g" whose replies were cut are settled by them, and the distance
// after them can only be this one's.
TEST_F(DistoSkript, JederAbgebrocheneAnfangZaehlt)
{
    p.geraet->antworten = {{}, {}, {{0.3, "31.." "31..00+00" + Distanz}}};
    EXPECT_EQ(befehl("g\r\n"), 0);
    EXPECT_EQ(befehl("g\r\n"), 0);
    EXPECT_EQ(befehl("g\r\n"), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(p.geraet->befehle(), "g\r\ng\r\ng\r\n");
}

// So is one before more noise than a line holds: the noise goes, and the
// start kept after it ends as this one's distance.
TEST_F(DistoSkript, AbgebrochenerAnfangVorZuVielRauschenZaehlt)
{
    p.geraet->antworten = {
        {}, {{0.3, "31..00+0" + QByteArray(300, '\x7f') + "31..00+000"}, {0.5, Distanz.mid(10)}}};
    EXPECT_EQ(befehl("g\r\n"), 0);
    EXPECT_EQ(befehl("g\r\n"), -1);
    EXPECT_EQ(d.Wert3, 12345);
    EXPECT_EQ(p.geraet->befehle(), "g\r\ng\r\n");
}

// A command that changes the meter is not sent again after a reply that
// may have been its own was dropped: here an earlier "g"'s late error reply,
// which any command may have, and then silence.
TEST_F(DistoSkript, WirkungNachZweifelNichtNochmal)
{
    p.geraet->antworten = {{{Warten + 0.6, "@E203\r\n"}}, {}, {{0.3, "?\r\n"}}};
    EXPECT_EQ(befehl("g\r\n"), 0);
    EXPECT_EQ(befehl("o\r\n"), 0);
    EXPECT_EQ(d.AnzCOM, 1);
    EXPECT_EQ(d.ErsterFehler, Fehler::KeineAntwort);
    EXPECT_EQ(p.geraet->befehle(), "g\r\no\r\n");
}

// After presses the meter did not hear, every "g" of them stays owed (a
// reply may have been lost at each closing), and a slow meter's replies
// to the next presses come after those have given up. Asking again for
// each reply that settles an old "g" would cost a slow reply apiece, and
// the "g" sent so stay owed for the next press: the press waits for the
// quiet instead (had the meter heard them, their replies would come in
// that time anyway) and asks once more. Then each press costs one "g".
TEST_F(DistoSkript, LangsamerMesserNachUngehoertenFragtNichtFuerJedenNach)
{
    constexpr int Ungehoert = 6;
    constexpr double Spaet = 4 * Warten; // four of its time-outs, of six
    auto text = [](int n) { return QByteArray::number(n).rightJustified(8, '0'); };
    p.geraet->inReihe = true;
    p.geraet->antwort = [&](int n, const QByteArray&) {
        return n < Ungehoert ? SkriptAnschluss::Stuecke{}
                             : SkriptAnschluss::Stuecke{{Spaet, "31..00+" + text(n) + " 51....+0000+00 \r\n"}};
    };
    auto gesendet = [&] { return int(p.geraet->befehle().size() / 3); };
    int erg = 0;
    int drucke = 0;
    for (; drucke < 20 && erg == 0; ++drucke) {
        const int vorher = gesendet();
        erg = befehl("g\r\n");
        if (erg == -1) {
            // Its own distance, from one of at most two "g".
            EXPECT_LE(gesendet() - vorher, 2);
            EXPECT_GE(d.Wert3, vorher);
            EXPECT_LT(d.Wert3, gesendet());
        }
    }
    ASSERT_EQ(erg, -1);
    const int beantwortet = drucke;
    for (int druck = 0; druck < 3; ++druck) {
        const double start = p.geraet->jetzt();
        EXPECT_EQ(befehl("g\r\n"), -1);
        EXPECT_EQ(d.RahmenText, QString::fromLatin1(text(gesendet() - 1)));
        EXPECT_NEAR(p.geraet->jetzt() - start, Pause + Spaet, 0.01);
    }
    // The user's stop ends that wait for the quiet at once, nothing more
    // sent.
    SkriptPort q;
    q.geraet->inReihe = true;
    q.geraet->antwort = p.geraet->antwort;
    for (int druck = 1; druck < beantwortet; ++druck)
        EXPECT_EQ(DistoBefehl(q.port, QStringLiteral("g\r\n"), Zeitgrenze, d, -1), 0);
    const double start = q.geraet->jetzt();
    const qsizetype vorher = q.geraet->befehle().size();
    q.geraet->stoppUm = start + Pause + Spaet + 5.0;
    EXPECT_EQ(DistoBefehl(q.port, QStringLiteral("g\r\n"), Zeitgrenze, d, -1), 0);
    EXPECT_EQ(q.geraet->befehle().size() - vorher, 3);
    EXPECT_NEAR(q.geraet->jetzt(), start + Pause + Spaet + 5.0, 0.01);
}

// The line end that ends whatever was left on the meter's line.
TEST_F(DistoSkript, ZeileBeenden)
{
    ASSERT_EQ(DistoOeffnen(p.port, 3, QStringLiteral("9600,N,8,1"), QStringLiteral("99"), d), -1);
    DistoZeileBeenden(p.port);
    EXPECT_EQ(p.geraet->befehle(), "\r\n");
}

} // namespace
} // namespace lunqar::test
