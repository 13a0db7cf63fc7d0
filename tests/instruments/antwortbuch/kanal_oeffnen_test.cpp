// The attempt loop every protocol module runs, and the channel record it
// keeps, on a device whose wire each test writes out (skript_anschluss.h): what
// a window reads of a channel after opening it and after a transaction (the
// error counters, the first error, the input counts), what a caller gets
// back, and which commands went out when, through the power control's and
// the distance meter's own functions.
#include "instruments/antwortbuch/level_skript.h"

#include "instruments/disto_com.h"
#include "instruments/kanal_oeffnen.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "modell/ablauf_spielen.h"

#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

// Power-control replies: a GP reply carrying `wert`, an acknowledgement.
QByteArray gp(int wert)
{
    return LevelRahmen(QStringLiteral("GP%1\t").arg(wert));
}
QByteArray ak()
{
    return LevelRahmen(QStringLiteral("AK0\t"));
}

const QString Einstellungen = QStringLiteral("115200,N,8,1");

class KanalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modell::frischeKanaele();
        m_zeiten = SerialPortControl::abgelaufeneWartezeiten();
        m_gehalten = SerialPortControl::gehalteneBefehle();
        QObject::connect(&p.port, &SerialPortControl::warteZeitAbgelaufen, [this] { ++gemeldet; });
    }
    void TearDown() override
    {
        // However a transaction ended, once it returned the port's book
        // holds no attempt prepared or waited for.
        EXPECT_TRUE(p.port.antwortbuch().beendet());
        EXPECT_FALSE(p.port.antwortbuch().laeuft());
        modell::frischeKanaele();
    }

    // Attempts whose wait ran out with no reply taken, and commands held
    // before they went out, since the test began.
    int abgelaufen() const { return SerialPortControl::abgelaufeneWartezeiten() - m_zeiten; }
    int gehalten() const { return SerialPortControl::gehalteneBefehle() - m_gehalten; }
    int geschrieben() const { return int(p.geraet->geschrieben.size()); }
    // The power-control commands written, without their frame.
    QStringList levelBefehle() const
    {
        QStringList l;
        for (const SkriptAnschluss::Geschrieben& g : p.geraet->geschrieben)
            l.append(QString::fromLatin1(g.bytes.mid(1, g.bytes.size() - 4)));
        return l;
    }
    double geschriebenUm(int n) const { return p.geraet->geschrieben.at(n).um; }

    void levelOffen() { ASSERT_EQ(LevelOeffnen(p.port, 1, Einstellungen, QStringLiteral("1"), r), -1); }
    int level(const char* befehl, int paramNr = 2)
    {
        return LevelBefehl(p.port, QString::fromLatin1(befehl), 1.0, r, -1, paramNr);
    }

    SkriptPort p{0.0};
    LevelStatus r;
    int gemeldet = 0; // warteZeitAbgelaufen raised

private:
    int m_zeiten = 0;
    int m_gehalten = 0;
};

// ---- Opening a channel -------------------------------------------------

struct OeffnenFall {
    const char* name;
    const char* id;
    int geraetFehler; // what the device answers the opening
    int erg;
    int ersterFehler; // 0: none counted
    qint16 kanalID;
};

const OeffnenFall OeffnenFaelle[] = {
    {"opens", "7", 0, -1, 0, 7},
    {"id_no_number", "x7", 0, 0, Fehler::Typ, 1}, // the ID before stays
    {"id_too_big", "40000", 0, 0, Fehler::Ueberlauf, 1},
    {"device_busy", "7", Fehler::Belegt, 0, Fehler::Belegt, 7},
    {"no_device", "7", Fehler::KeinGeraet, 0, Fehler::KeinGeraet, 7},
};

class Oeffnen : public KanalTest, public ::testing::WithParamInterface<OeffnenFall> {};

// The record and the port as a window sees them after an opening: where
// and how it was asked to open, with which ID, and why it did not. The
// port opened before it is reopened; one whose reopening fails raises no
// receive events.
TEST_P(Oeffnen, the_record_and_the_port_after_an_opening)
{
    const OeffnenFall& f = GetParam();
    levelOffen();
    ASSERT_EQ(p.port.empfangsSchwelle(), 1);
    p.geraet->oeffnenFehler = f.geraetFehler;
    const QString andere = QStringLiteral("19200,E,7,2");

    EXPECT_EQ(LevelOeffnen(p.port, 3, andere, QString::fromLatin1(f.id), r), f.erg);

    EXPECT_EQ(r.KanalPort, 3);
    EXPECT_EQ(r.KanalSettings, andere);
    EXPECT_EQ(p.port.portNummer(), 3);
    EXPECT_EQ(p.port.settings(), andere);
    EXPECT_EQ(r.KanalID, f.kanalID);
    EXPECT_EQ(r.AnzCOM, f.ersterFehler ? 1 : 0);
    EXPECT_EQ(r.ErsterFehler, f.ersterFehler);
    EXPECT_EQ(p.port.istOffen(), f.erg == -1);
    if (f.geraetFehler || f.erg == -1) { // the ID's errors come before the port is touched
        EXPECT_EQ(p.port.empfangsSchwelle(), f.erg == -1 ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kanal, Oeffnen, ::testing::ValuesIn(OeffnenFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// Every error counts; the first one of a run is the one the message names.
TEST_F(KanalTest, every_error_counts_and_the_first_is_kept)
{
    EXPECT_EQ(instr::kanalOeffnen(p.port, 1, Einstellungen, QStringLiteral("x"), r), 0);
    EXPECT_EQ(instr::kanalOeffnen(p.port, 1, Einstellungen, QStringLiteral("99999"), r), 0);
    p.geraet->oeffnenFehler = Fehler::Belegt;
    EXPECT_EQ(instr::kanalOeffnen(p.port, 1, Einstellungen, QStringLiteral("1"), r), 0);
    EXPECT_EQ(r.AnzCOM, 3);
    EXPECT_EQ(r.ErsterFehler, Fehler::Typ);
}

// ---- Transactions ---------------------------------------------------------

// The input counts a window shows: what waited at the last read, and the
// most that ever waited.
TEST_F(KanalTest, the_input_counts_are_the_last_and_the_largest_read)
{
    levelOffen();
    const QByteArray a = gp(123);
    p.geraet->antwort = [&](int, const QByteArray&) {
        return SkriptAnschluss::Stuecke{{0.1, a.left(7)}, {0.2, a.mid(7)}};
    };
    EXPECT_EQ(level("GP2"), -1);
    EXPECT_EQ(r.Param2, 123);
    EXPECT_EQ(r.ICA, int(a.size()) - 7);
    EXPECT_EQ(r.ICM, 7);
}

// A silent power control: three attempts, each waits out its time-out,
// which is counted and signalled; the channel counts one error, that
// nothing came.
TEST_F(KanalTest, a_silent_instrument_costs_three_time_outs_and_one_error)
{
    levelOffen();
    EXPECT_EQ(level("GP2"), 0);
    EXPECT_EQ(geschrieben(), 3);
    EXPECT_EQ(abgelaufen(), 3);
    EXPECT_EQ(gemeldet, 3);
    EXPECT_EQ(r.AnzCOM, 1);
    EXPECT_EQ(r.ErsterFehler, Fehler::KeineAntwort);
    EXPECT_EQ(gehalten(), 0);
    // Each attempt's silence is waited out in one wait, not in many.
    EXPECT_EQ(p.geraet->warten(), 3);
}

// The user's stop ends the wait at once: nothing more goes out, and it is
// no time-out of a silent instrument.
TEST_F(KanalTest, a_stop_sends_nothing_more_and_is_no_time_out)
{
    levelOffen();
    p.geraet->stoppUm = 0.5;
    EXPECT_EQ(level("GP2"), 0);
    EXPECT_EQ(geschrieben(), 1);
    EXPECT_EQ(abgelaufen(), 0);
    EXPECT_EQ(gemeldet, 0);
    EXPECT_LT(p.geraet->jetzt(), 1.0);
}

// The receiver's transaction returns its last attempt's result as it is:
// 0 when the user's stop or a write that fails ends it, never another value.
TEST_F(KanalTest, a_receiver_transaction_ended_by_a_stop_or_a_failed_write_returns_0)
{
    EmpfaengerAntwort e;
    ASSERT_EQ(KameraOeffnen(p.port, 1, Einstellungen, QStringLiteral("0"), e), -1);
    p.geraet->stoppUm = 0.2;
    EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--T"), 0.5, e, -1), 0);
    EXPECT_EQ(geschrieben(), 1);
    p.geraet->schreibenScheitert = [](int) { return true; };
    EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--T"), 0.5, e, -1), 0);
    EXPECT_EQ(geschrieben(), 1);
}

// A reply with wrong check digits is the attempt's (nothing else was owed):
// counted, and asked again at once rather than after the time-out.
TEST_F(KanalTest, a_damaged_reply_is_asked_again_at_once)
{
    levelOffen();
    p.geraet->antwort = [](int n, const QByteArray&) {
        return SkriptAnschluss::Stuecke{{0.1, n == 0 ? falschGeprueft(gp(100)) : gp(101)}};
    };
    EXPECT_EQ(level("GP2"), -1);
    EXPECT_EQ(r.Param2, 101);
    EXPECT_EQ(r.AnzCK, 1);
    EXPECT_EQ(geschrieben(), 2);
    EXPECT_LT(geschriebenUm(1), 0.2);
    EXPECT_EQ(abgelaufen(), 0);
}

// Damaged every time: the caller learns it failed (0, the instrument layer's
// false), the three replies counted.
TEST_F(KanalTest, damaged_every_time_fails)
{
    levelOffen();
    p.geraet->antwort = [](int, const QByteArray&) { return SkriptAnschluss::Stuecke{{0.1, falschGeprueft(gp(100))}}; };
    EXPECT_EQ(level("GP2"), 0);
    EXPECT_EQ(r.AnzCK, 3);
    EXPECT_EQ(geschrieben(), 3);
}

// The device reports an error while a reply comes: the bytes read with it
// are dropped and the error counted; the attempt ends then (no time-out),
// and the next one takes its own reply, or fails the same way.
struct PortfehlerFall {
    const char* name;
    int fehler; // attempts whose reply comes with an error
    int erg;
    int param2;
};
class Portfehler : public KanalTest, public ::testing::WithParamInterface<PortfehlerFall> {};

TEST_P(Portfehler, a_port_error_drops_what_came_with_it_and_ends_the_attempt)
{
    const PortfehlerFall& f = GetParam();
    levelOffen();
    p.geraet->antwort = [&](int n, const QByteArray&) {
        if (n < f.fehler)
            p.geraet->fehler(p.geraet->jetzt() + 0.1, Fehler::Verloren);
        return SkriptAnschluss::Stuecke{{0.1, gp(100 + n)}};
    };
    EXPECT_EQ(level("GP2"), f.erg);
    EXPECT_EQ(r.Param2, f.param2);
    EXPECT_EQ(r.AnzCOM, f.fehler);
    EXPECT_EQ(r.ErsterFehler, Fehler::Verloren);
    EXPECT_EQ(geschrieben(), std::min(f.fehler + 1, 3));
    EXPECT_EQ(abgelaufen(), 0);
    EXPECT_EQ(gemeldet, 0);
}

INSTANTIATE_TEST_SUITE_P(Kanal, Portfehler,
                         ::testing::Values(PortfehlerFall{"once", 1, -1, 101}, PortfehlerFall{"every_time", 3, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start of a reply that never ended, then a whole one: the attempt's
// own reply was the one cut off (nothing else was owed), so the whole one
// is no second reply to it; the next attempt takes its own.
TEST_F(KanalTest, a_reply_cut_off_ends_its_attempt)
{
    levelOffen();
    p.geraet->antwort = [](int n, const QByteArray&) {
        return n == 0 ? SkriptAnschluss::Stuecke{{0.1, QByteArray("\xC1GP1")}, {0.3, gp(100)}}
                      : SkriptAnschluss::Stuecke{{0.1, gp(101)}};
    };
    EXPECT_EQ(level("GP2"), -1);
    EXPECT_EQ(r.Param2, 101);
    EXPECT_EQ(geschrieben(), 2);
}

// A port whose writes fail: each attempt counts the error, nothing is owed.
TEST_F(KanalTest, a_command_that_cannot_be_written_fails_with_the_error)
{
    levelOffen();
    p.geraet->schreibenScheitert = [](int) { return true; };
    EXPECT_EQ(level("GP2"), 0);
    EXPECT_EQ(r.AnzCOM, 3);
    EXPECT_EQ(r.ErsterFehler, Fehler::Verloren);
    EXPECT_EQ(abgelaufen(), 0);
    EXPECT_EQ(gehalten(), 0);
}

// A reply whose end byte is not the protocol's is checked whole at the
// time-out and taken; it settles its command, so the next question goes
// and is answered at once.
TEST_F(KanalTest, a_reply_without_its_end_byte_is_taken_whole_at_the_time_out)
{
    levelOffen();
    p.geraet->antwort = [](int n, const QByteArray&) {
        QByteArray a = gp(100 + n);
        a.back() = '\r';
        return SkriptAnschluss::Stuecke{{0.1, a}};
    };
    EXPECT_EQ(level("GP2"), -1);
    EXPECT_EQ(r.Param2, 100);
    EXPECT_EQ(geschrieben(), 1);
    EXPECT_EQ(abgelaufen(), 0);

    p.geraet->antwort = [](int n, const QByteArray&) { return SkriptAnschluss::Stuecke{{0.1, gp(100 + n)}}; };
    EXPECT_EQ(level("GP4", 4), -1);
    EXPECT_EQ(r.Param4, 101);
    EXPECT_EQ(geschrieben(), 2);
}

// What waited on the port before the first command (another program's
// leftovers: a whole reply, a damaged one, the start of one) is no reply to
// it, counts nothing, and is gone: the command's own reply is taken, or the
// silence is counted as silence.
struct VorherFall {
    const char* name;
    bool antwortet;
};
class Vorher : public KanalTest, public ::testing::WithParamInterface<VorherFall> {};

TEST_P(Vorher, what_waited_before_the_first_command_is_no_reply_to_it)
{
    levelOffen();
    p.geraet->ankommen(0, gp(999) + falschGeprueft(gp(998)) + QByteArray("\xC1GP7"));
    if (GetParam().antwortet)
        p.geraet->antwort = [](int n, const QByteArray&) { return SkriptAnschluss::Stuecke{{0.1, gp(100 + n)}}; };
    p.geraet->vergehen(0.5);

    EXPECT_EQ(level("GP2"), GetParam().antwortet ? -1 : 0);
    EXPECT_EQ(r.Param2, GetParam().antwortet ? 100 : 0);
    EXPECT_EQ(r.AnzCK, 0);
    EXPECT_EQ(r.ErsterFehler, GetParam().antwortet ? 0 : Fehler::KeineAntwort);
    EXPECT_TRUE(r.Puffer.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kanal, Vorher,
                         ::testing::Values(VorherFall{"then_its_reply", true}, VorherFall{"then_silence", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply whose first bytes come at the last instant of the attempt's wait
// is read to its end.
TEST_F(KanalTest, a_reply_begun_at_the_last_instant_of_the_wait_is_read_whole)
{
    levelOffen();
    const QByteArray a = gp(123);
    p.geraet->antwort = [&](int n, const QByteArray&) {
        return n == 0 ? SkriptAnschluss::Stuecke{{1.0, a.left(4)}, {1.0005, a.mid(4)}}
                      : SkriptAnschluss::Stuecke{};
    };
    EXPECT_EQ(level("GP2"), -1);
    EXPECT_EQ(r.Param2, 123);
    EXPECT_EQ(geschrieben(), 1);
    EXPECT_EQ(abgelaufen(), 0);
}

// What waited before a command while an earlier command's reply may still
// come is kept for that reply's end, but only its last 512 bytes: every
// reply is shorter, and what comes without end must not grow the buffer.
TEST_F(KanalTest, what_waited_for_an_owed_reply_is_kept_up_to_its_last_512_bytes)
{
    levelOffen();
    EXPECT_EQ(level("GP2"), 0); // silent: its replies may come until 8 s
    QByteArray rauschen;
    for (int i = 0; i < 600; ++i)
        rauschen.append(char('a' + i % 26));
    p.geraet->ankommen(p.geraet->jetzt() + 0.1, rauschen);
    p.geraet->vergehen(0.2);
    EXPECT_EQ(level("GP4", 4), 0);
    EXPECT_EQ(r.Puffer, rauschen.right(512));
}

// ---- Held commands and settling commands -----------------------------------

// A reply with wrong check digits that by order can only be the effect's
// counts as heard: the effect is not sent again; its later attempts wait a
// time-out after the last input for a reply of its own, and the
// transaction fails.
TEST_F(KanalTest, an_effect_that_may_have_been_heard_is_not_sent_again)
{
    levelOffen();
    p.geraet->antwort = [](int n, const QByteArray&) {
        return SkriptAnschluss::Stuecke{{0.1, n == 0 ? falschGeprueft(ak()) : ak()}};
    };
    p.geraet->ankommen(0.3, "x");
    EXPECT_EQ(LevelBefehl(p.port, QStringLiteral("SP4\t88"), 0.5, r, -1, 4), 0);
    EXPECT_EQ(levelBefehle(), QStringList({"SP4\t88"}));
    EXPECT_GE(p.geraet->jetzt(), 0.8);
    EXPECT_EQ(r.AnzCK, 1);
}

// An effect asked while an earlier one may still be answered goes behind
// the settling command "GP0": once the instrument answers one that only
// this transaction's can have sent (the two owed are settled first), the
// effect goes; when the port stays silent to it, the effect is not sent (counted
// as silence); when the port fails under it, or it cannot be written, the
// effect goes (and finds the port silent, or says why it could not go).
struct ProbeFall {
    const char* name;
    enum { Antwortet, Stumm, Portfehler, Schreibfehler } geraet;
    QStringList befehle; // after the SE and its two settling commands
    int erg;
    int anzCOM;
    int ersterFehler;
    int abgelaufen; // time-outs of the SP4 transaction
    int gehalten;
};

const ProbeFall ProbeFaelle[] = {
    {"answered", ProbeFall::Antwortet, {"GP0", "GP0", "GP0", "SP4\t88"}, -1, 0, 0, 0, 1},
    {"silent", ProbeFall::Stumm, {"GP0", "GP0", "GP0"}, 0, 1, Fehler::KeineAntwort, 3, 3},
    {"port_fails", ProbeFall::Portfehler, {"GP0", "SP4\t88", "GP0", "GP0"}, 0, 1, Fehler::Verloren, 3, 3},
    {"write_fails", ProbeFall::Schreibfehler, {}, 0, 3, Fehler::Verloren, 0, 3},
};

class Probe : public KanalTest, public ::testing::WithParamInterface<ProbeFall> {};

TEST_P(Probe, an_effect_behind_an_owed_effect_goes_after_its_settling_command)
{
    const ProbeFall& f = GetParam();
    levelOffen();
    EXPECT_EQ(LevelBefehl(p.port, QStringLiteral("SE"), 0.5, r, -1, 5), 0); // silent
    LevelReset(r);
    const int vorher = abgelaufen();
    const int gehaltenVorher = gehalten();
    const double t = p.geraet->jetzt();
    switch (f.geraet) {
    case ProbeFall::Antwortet:
        p.geraet->antwort = [](int, const QByteArray& b) {
            return SkriptAnschluss::Stuecke{{0.1, b.mid(1, 2) == "GP" ? gp(5) : ak()}};
        };
        break;
    case ProbeFall::Stumm: break;
    case ProbeFall::Portfehler: p.geraet->fehler(t + 0.1, Fehler::Verloren); break;
    case ProbeFall::Schreibfehler: p.geraet->schreibenScheitert = [](int n) { return n >= 3; }; break;
    }

    EXPECT_EQ(LevelBefehl(p.port, QStringLiteral("SP4\t88"), 0.5, r, -1, 4), f.erg);
    EXPECT_EQ(levelBefehle(), QStringList({"SE", "GP0", "GP0"}) + f.befehle);
    EXPECT_EQ(r.AnzCOM, f.anzCOM);
    EXPECT_EQ(r.ErsterFehler, f.ersterFehler);
    EXPECT_EQ(abgelaufen() - vorher, f.abgelaufen);
    EXPECT_EQ(gehalten() - gehaltenVorher, f.gehalten);
}

INSTANTIATE_TEST_SUITE_P(Kanal, Probe, ::testing::ValuesIn(ProbeFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// A reading asked while an earlier one may still be answered: the
// receiver's poll settles first; when the receiver stays silent to it, the
// reading goes as it is (a question may).
TEST_F(KanalTest, a_reading_goes_as_it_is_when_its_settling_command_finds_the_port_silent)
{
    EmpfaengerAntwort e;
    ASSERT_EQ(KameraOeffnen(p.port, 1, Einstellungen, QStringLiteral("0"), e), -1);
    EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--M"), 2.0, e, -1), 0);
    EXPECT_EQ(KameraBefehl(p.port, QStringLiteral("00--M"), 2.0, e, -1), 0);
    QByteArray buchstaben;
    for (const SkriptAnschluss::Geschrieben& g : p.geraet->geschrieben)
        buchstaben += g.bytes.at(5);
    EXPECT_EQ(buchstaben, "MMMTMMM");
    // The record says that no reply came (the windows read it beside the key).
    EXPECT_EQ(e.Zustand, QStringLiteral("9"));
    EXPECT_EQ(gehalten(), 1);
    EXPECT_EQ(abgelaufen(), 6);
}

// A distance line cut short is taken for the attempt, counted, and asked
// again.
TEST_F(KanalTest, a_damaged_distance_is_asked_again)
{
    DistoAntwort d;
    ASSERT_EQ(DistoOeffnen(p.port, 1, QStringLiteral("9600,N,8,1"), QStringLiteral("99"), d), -1);
    p.geraet->antwort = [](int n, const QByteArray&) {
        const QByteArray zeile = n == 0 ? "31..00+0000\r\n" : "31..00+00001234\r\n";
        return SkriptAnschluss::Stuecke{{0.1, zeile}};
    };
    EXPECT_EQ(DistoBefehl(p.port, QStringLiteral("g\r\n"), 2.0, d, -1), -1);
    EXPECT_EQ(d.RahmenText, QStringLiteral("00001234"));
    EXPECT_EQ(d.AnzBCC, 1);
    EXPECT_EQ(geschrieben(), 2);
}

// An error reply of the meter is its answer: the transaction fails at once
// (0, the instrument layer's false) with the meter's error number counted,
// and the command is not sent again.
TEST_F(KanalTest, an_error_reply_is_the_answer)
{
    DistoAntwort d;
    ASSERT_EQ(DistoOeffnen(p.port, 1, QStringLiteral("9600,N,8,1"), QStringLiteral("99"), d), -1);
    p.geraet->antwort = [](int, const QByteArray&) { return SkriptAnschluss::Stuecke{{0.1, "@E203\r\n"}}; };
    EXPECT_EQ(DistoBefehl(p.port, QStringLiteral("g\r\n"), 2.0, d, -1), 0);
    EXPECT_EQ(d.AnzCOM, 1);
    EXPECT_EQ(d.ErsterFehler, 203);
    EXPECT_EQ(geschrieben(), 1);
    EXPECT_EQ(abgelaufen(), 0);
}

// ---- An attempt without a port ---------------------------------------------

// A pass over the buffer alone (the fuzz targets', DistoPufferLesen) takes
// every reply as its own and owes nothing; a distance that never ended
// before a whole one does not spoil it.
TEST(KanalOhnePort, a_pass_over_the_buffer_takes_every_reply_as_its_own)
{
    instr::Versuch v;
    EXPECT_FALSE(v.mitPort());
    EXPECT_TRUE(v.eigene([](int) { return false; }, 3, 0));
    EXPECT_TRUE(v.unlesbare(3, 0));
    EXPECT_FALSE(v.frueherGeschuldet());
    EXPECT_FALSE(v.vorbei());

    DistoAntwort r;
    r.Puffer = "31..00+0031..00+00001234\r\n";
    EXPECT_EQ(DistoPufferLesen(r), -1);
    EXPECT_EQ(r.RahmenText, QStringLiteral("00001234"));
    EXPECT_TRUE(r.Puffer.isEmpty());
}

} // namespace
} // namespace lunqar::test
