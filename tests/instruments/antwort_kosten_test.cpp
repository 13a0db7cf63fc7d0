// What a lost, late or damaged reply costs, counted up to the command the
// user waits for (the receiver checks in one mode, as a real one does): the
// power control's port walk over ports that open and never answer; one
// unheard command and the next command of any kind; a reading after a lost
// one, of another beam or distance; a late and a damaged reply before GP2;
// polls after a reading answered late. The waits are counted, not timed:
// the waits that ran out and the commands held back for an earlier reply.
// Every case also reads from the simulator's trace that no command went out
// before the reply to the one before or its time-out. What each case takes
// in seconds is in bench/bench_warten.cpp.
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "instruments/port_suche.h"
#include "sim_fixture.h"
#include "spur.h"

#include "common/test_support.h"

#include <functional>
#include <memory>

namespace lunqar::test {
namespace {

class AntwortKosten : public InstrumentTest {
protected:
    // Seconds of every command's wait in these cases, before the factor.
    static constexpr double T = 1.0;
    // That wait on the trace, in ms.
    static qint64 tMs() { return qint64(T * 1000.0 * instrumente().antwortFaktor); }

    void pruefeVerschraenkt()
    {
        const QStringList v = m_sim.verschraenkteBefehle(frueh(T * 1000.0));
        EXPECT_TRUE(v.isEmpty()) << spur(m_sim, v);
    }
    SerialPortControl port;
    EmpfaengerAntwort kamera;
    LevelStatus level;
    DistoAntwort disto;
};

// The walk over one to three ports that open and never answer before the
// power control: on each, three GP0 and three GP2, each going as the one
// before had its time-out, none held back for a reply the silent port may
// still owe (judged by the count of held commands, not by the clock).
class StummePortsVorDerLeistung : public AntwortKosten, public ::testing::WithParamInterface<int> {};

TEST_P(StummePortsVorDerLeistung, JederKostetSeineVersuche)
{
    const int stumme = GetParam();
    instrumente().antwortFaktor = 0.5 * zeitFaktor();
    ASSERT_TRUE(simStarten({"--devices", "level", "--serial", "12345", "--power", "176", "--trace",
                            "--trace-replies"},
                           0, stumme + 1));
    std::vector<std::unique_ptr<Simulator>> stumm;
    for (int i = 1; i <= stumme; ++i) {
        stumm.push_back(std::make_unique<Simulator>());
        ASSERT_TRUE(stumm.back()->starten({"--devices", "level", "--silent", "level", "--trace"}));
        portZuordnen(i, stumm.back()->pfad(QStringLiteral("level")));
    }
    setzen("LevelPortNr", "99");
    PortSuche suche;
    SerialPortControl::gehalteneBefehle() = 0;
    EXPECT_EQ(suche.ScanLevelRS(), -1);
    EXPECT_EQ(SerialPortControl::gehalteneBefehle(), 0);
    EXPECT_EQ(lesen("LevelPortNr"), QString::number(stumme + 1));
    for (auto& s : stumm) {
        const QList<qint64> gp0 = zeiten(*s, QStringLiteral("level cmd GP0"));
        const QList<qint64> gp2 = zeiten(*s, QStringLiteral("level cmd GP2"));
        ASSERT_EQ(gp0.size(), 3) << spur(*s, {});
        ASSERT_EQ(gp2.size(), 3) << spur(*s, {});
        EXPECT_GT(gp2[0], gp0[2]) << spur(*s, {});
    }
    EXPECT_EQ(instrumente().LevelKanal.Param2, 176);
    pruefeVerschraenkt();
}

INSTANTIATE_TEST_SUITE_P(EinsBisDrei, StummePortsVorDerLeistung, ::testing::Values(1, 2, 3));

// One command not heard; the command after it, of another question or the
// same, goes out without waiting for a reply that cannot come, and every
// value is its own question's. Most cases first show the instrument
// answering promptly, as it has in a window; the power control's GP0 at the
// start is the first command on its port.
struct Verlust {
    const char* name;
    const char* geraet;
    // Runs the case and checks its values and, on the trace, the pauses
    // before the commands after the lost one.
    std::function<void(AntwortKosten&, Simulator&, SerialPortControl&)> ablauf;
};

void PrintTo(const Verlust& v, std::ostream* os)
{
    *os << v.name;
}

class UeberhoertDannWeiter : public AntwortKosten, public ::testing::WithParamInterface<Verlust> {
public:
    using AntwortKosten::kamera;
    using AntwortKosten::level;
    using AntwortKosten::disto;
};

// The waits of one step: those that ran out, and the commands held back
// for an earlier reply.
struct Wartezeiten {
    int abgelaufen = 0;
    int gehalten = 0;
    bool operator==(const Wartezeiten&) const = default;
};

void PrintTo(const Wartezeiten& w, std::ostream* os)
{
    *os << w.abgelaufen << " ran out, " << w.gehalten << " held";
}

// Runs `schritt` and counts its waits.
template <typename F>
Wartezeiten gezaehlt(F schritt)
{
    int& abgelaufen = SerialPortControl::abgelaufeneWartezeiten();
    int& gehalten = SerialPortControl::gehalteneBefehle();
    abgelaufen = 0;
    gehalten = 0;
    schritt();
    return {abgelaufen, gehalten};
}

// A reading not heard, then two more, each of another beam; `abfrage`: a
// poll between the first two.
std::function<void(AntwortKosten&, Simulator&, SerialPortControl&)> lesungDannLesung(char buchstabe, bool abfrage)
{
    return [buchstabe, abfrage](AntwortKosten& f, Simulator& sim, SerialPortControl& p) {
        auto& t = static_cast<UeberhoertDannWeiter&>(f);
        const QString befehl = QStringLiteral("00--") + QLatin1Char(buchstabe);
        ASSERT_EQ(KameraOeffnen(p, 1, "115200,N,8,1", "0", t.kamera), -1);
        ASSERT_EQ(KameraBefehl(p, "00--T", 1.0, t.kamera, -1), -1);
        sim.senden(QStringLiteral("drop receiver 1"));
        // The first reading: its first attempt unheard, the second asked in
        // the mode the receiver has answered in. The next is held while the
        // first attempt's reply may still come, and settled by a poll.
        const Wartezeiten erwartet[] = {{1, 0}, {0, abfrage ? 0 : 1}, {0, 0}};
        int i = 0;
        for (const double mm : {0.1, 0.2, 0.3}) {
            sim.senden(QStringLiteral("beam %1 0").arg(mm));
            t.kamera.RohX = 0;
            EXPECT_EQ(gezaehlt([&] { EXPECT_EQ(KameraBefehl(p, befehl, 1.0, t.kamera, -1), -1); }), erwartet[i++]);
            EXPECT_EQ(t.kamera.RohX, rohX(mm));
            if (i == 1 && abfrage) {
                EXPECT_EQ(gezaehlt([&] { EXPECT_EQ(KameraBefehl(p, "00--T", 1.0, t.kamera, -1), -1); }),
                          (Wartezeiten{0, 0}));
            }
        }
    };
}

const Verlust Verluste[] = {
    // GP0 at the start, the first command on its port, not heard: GP0 is
    // answered by its second attempt. That answer may as well be the first
    // attempt's reply a time-out late, so the second's own may still come:
    // GP2 goes at once, its first reply cannot be told from GP0's and is
    // dropped, and GP2 asks again at once, its reply now its own (one more
    // reply than the one GP0 owed). Nothing is held on the clock.
    {"GP0_dann_GP2", "level",
     [](AntwortKosten& f, Simulator& sim, SerialPortControl& p) {
         auto& t = static_cast<UeberhoertDannWeiter&>(f);
         ASSERT_EQ(LevelOeffnen(p, 1, "115200,N,8,1", "1", t.level), -1);
         sim.senden(QStringLiteral("drop level 1"));
         EXPECT_EQ(gezaehlt([&] {
                       EXPECT_EQ(LevelBefehl(p, "GP0", 1.0, t.level, -1, 0), -1);
                       EXPECT_EQ(t.level.Param0, 12345);
                   }),
                   (Wartezeiten{1, 0}));
         EXPECT_EQ(gezaehlt([&] {
                       EXPECT_EQ(LevelBefehl(p, "GP2", 1.0, t.level, -1, 2), -1);
                       EXPECT_EQ(t.level.Param2, 176);
                   }),
                   (Wartezeiten{0, 0}));
         EXPECT_EQ(sim.anzahl(QStringLiteral("level cmd GP0")), 2);
         EXPECT_EQ(sim.anzahl(QStringLiteral("level cmd GP2")), 2);
     }},
    // SP4 not heard after GP0 and GP2 were answered promptly: before it goes
    // again a GP0 (whose reply no acknowledged command takes) goes, and its
    // reply, with nothing before it, shows by the transmitter's order that
    // SP4 was not heard; the second SP4 is answered, and SE goes at once.
    {"SP4_dann_SE", "level",
     [](AntwortKosten& f, Simulator& sim, SerialPortControl& p) {
         auto& t = static_cast<UeberhoertDannWeiter&>(f);
         ASSERT_EQ(LevelOeffnen(p, 1, "115200,N,8,1", "1", t.level), -1);
         ASSERT_EQ(LevelBefehl(p, "GP0", 1.0, t.level, -1, 0), -1);
         ASSERT_EQ(LevelBefehl(p, "GP2", 1.0, t.level, -1, 2), -1);
         sim.senden(QStringLiteral("drop level 1"));
         EXPECT_EQ(gezaehlt([&] { EXPECT_EQ(LevelBefehl(p, "SP4\t88", 1.0, t.level, -1, 4), -1); }),
                   (Wartezeiten{1, 1}));
         EXPECT_EQ(gezaehlt([&] { EXPECT_EQ(LevelBefehl(p, "SE", 1.0, t.level, -1, 5), -1); }),
                   (Wartezeiten{0, 0}));
         EXPECT_EQ(sim.anzahl(QStringLiteral("level cmd SP4")), 2);
         EXPECT_EQ(sim.anzahl(QStringLiteral("level cmd GP0")), 2);
         EXPECT_EQ(sim.anzahl(QStringLiteral("level cmd SE")), 1);
     }},
    // A poll not heard after polls answered promptly: the polls after it
    // go out one after another as soon as each has its reply.
    {"Abfrage_dann_Abfragen", "receiver",
     [](AntwortKosten& f, Simulator& sim, SerialPortControl& p) {
         auto& t = static_cast<UeberhoertDannWeiter&>(f);
         ASSERT_EQ(KameraOeffnen(p, 1, "115200,N,8,1", "0", t.kamera), -1);
         ASSERT_EQ(KameraBefehl(p, "00--T", 1.0, t.kamera, -1), -1);
         sim.senden(QStringLiteral("drop receiver 1"));
         // Its first attempt unheard, its second asked in the mode the
         // receiver has answered in.
         EXPECT_EQ(gezaehlt([&] { EXPECT_EQ(KameraBefehl(p, "00--T", 1.0, t.kamera, -1), -1); }),
                   (Wartezeiten{1, 0}));
         EXPECT_EQ(gezaehlt([&] {
                       for (int i = 0; i < 10; ++i)
                           EXPECT_EQ(KameraBefehl(p, "00--T", 1.0, t.kamera, -1), -1);
                   }),
                   (Wartezeiten{0, 0}));
         EXPECT_EQ(instrumente().CheckModus, 0);
         EXPECT_EQ(sim.anzahl(QStringLiteral("receiver cmd 00--T")), 13);
     }},
    // "g" not heard after the meter answered "o" promptly: that reading
    // fails. Its reply may still come late: the next "g" goes, its first
    // reply cannot be told from the missed one's and is dropped, and it asks
    // again at once, answered with its own distance; the one after goes out
    // at once. Nothing is held.
    {"g_dann_g", "disto",
     [](AntwortKosten& f, Simulator& sim, SerialPortControl& p) {
         auto& t = static_cast<UeberhoertDannWeiter&>(f);
         ASSERT_EQ(DistoOeffnen(p, 1, "9600,N,8,1", "99", t.disto), -1);
         ASSERT_EQ(DistoBefehl(p, "o\r\n", 0.3, t.disto, -1), -1);
         sim.senden(QStringLiteral("drop disto 1"));
         sim.senden(QStringLiteral("distance 2000"));
         t.disto.Wert3 = 7;
         EXPECT_EQ(gezaehlt([&] { EXPECT_EQ(DistoBefehl(p, "g\r\n", 0.3, t.disto, -1), 0); }),
                   (Wartezeiten{1, 0}));
         EXPECT_EQ(t.disto.Wert3, 7);
         for (const int mm : {4000, 6000}) {
             sim.senden(QStringLiteral("distance %1").arg(mm));
             EXPECT_EQ(gezaehlt([&] {
                           EXPECT_EQ(DistoBefehl(p, "g\r\n", 0.3, t.disto, -1), -1);
                           EXPECT_EQ(t.disto.Wert3, mm);
                       }),
                       (Wartezeiten{0, 0}));
         }
     }},
    // M (J) not heard after polls answered promptly: the reading is answered
    // by its third attempt (the second, in the other check mode, this
    // receiver does not take). That answer may be the first attempt's reply
    // two time-outs late, so the next reading, of another beam, is held while
    // the third attempt's own may still come, then gets its own; the one
    // after goes out at once. A poll answered between them shows that
    // nothing was owed before it (the receiver answers in order): the next
    // reading is not held.
    {"M_dann_M", "receiver", lesungDannLesung('M', false)},
    {"J_dann_J", "receiver", lesungDannLesung('J', false)},
    {"M_Abfrage_M", "receiver", lesungDannLesung('M', true)},
};

TEST_P(UeberhoertDannWeiter, NaechsterBefehlOhneWarten)
{
    const Verlust& v = GetParam();
    instrumente().antwortFaktor = zeitFaktor();
    const QString geraet = QString::fromLatin1(v.geraet);
    ASSERT_TRUE(simStarten({"--devices", geraet, "--check", "223", "--noise", "0", "--serial", "12345", "--power",
                            "176", "--trace", "--trace-replies", "--control"},
                           1, 1, 1));
    v.ablauf(*this, m_sim, port);
    port.schliessen();
    pruefeVerschraenkt();
}

INSTANTIATE_TEST_SUITE_P(Faelle, UeberhoertDannWeiter, ::testing::ValuesIn(Verluste),
                         [](const ::testing::TestParamInfo<Verlust>& i) {
                             return std::string(i.param.name);
                         });

// The power control answering 1.5 time-outs late from its first command,
// with GP0's first reply damaged or not: GP0 gets the serial number, GP2 the
// power, never the serial number, and a damaged reply settles no other
// question's reply.
class SpaetUndBeschaedigt : public AntwortKosten, public ::testing::WithParamInterface<bool> {};

TEST_P(SpaetUndBeschaedigt, GP0DannGP2)
{
    const bool beschaedigt = GetParam();
    instrumente().antwortFaktor = zeitFaktor();
    const double t = 0.3;
    const qint64 spaet = qint64(1.5 * t * 1000.0 * instrumente().antwortFaktor);
    ASSERT_TRUE(simStarten({"--devices", "level", "--serial", "1234", "--power", "176", "--trace",
                            "--trace-replies", "--control", "--late", QStringLiteral("level=%1").arg(spaet)},
                           0, 1));
    if (beschaedigt)
        m_sim.senden(QStringLiteral("bad-check level"));
    ASSERT_EQ(LevelOeffnen(port, 1, "115200,N,8,1", "1", level), -1);
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        level.Param0 = 0;
        level.Param2 = 0;
        EXPECT_EQ(LevelBefehl(port, "GP0", t, level, -1, 0), -1);
        EXPECT_EQ(level.Param0, 1234);
        EXPECT_EQ(LevelBefehl(port, "GP2", t, level, -1, 2), -1);
        EXPECT_EQ(level.Param2, 176);
    }
    port.schliessen();
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("level damaged")), beschaedigt ? 1 : 0);
    const QStringList v = m_sim.verschraenkteBefehle(frueh(t * 1000.0));
    EXPECT_TRUE(v.isEmpty()) << spur(m_sim, v);
}

INSTANTIATE_TEST_SUITE_P(GanzOderBeschaedigt, SpaetUndBeschaedigt, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "beschaedigt" : "ganz");
                         });

// A receiver that answers polls promptly and measures an M for 2.4 of its
// time-outs: the M is answered (by its first reply, late), and the polls
// after it, with a shorter time-out, are answered too, none failing its
// three attempts while the receiver still measures the M asked again (a
// failed poll sends a window's receiver to its error handler, which
// reopens the port). The reply comes well inside the third attempt, however
// late that attempt goes out on a loaded machine.
TEST_F(AntwortKosten, SpaeteMessungDannAbfragen)
{
    instrumente().antwortFaktor = zeitFaktor();
    const double t = 0.5, abfrage = 0.1;
    const qint64 verzoegerung = qint64(2.4 * t * 1000.0 * instrumente().antwortFaktor);
    ASSERT_TRUE(simStarten({"--devices", "receiver", "--check", "223", "--noise", "0", "--trace", "--trace-replies",
                            "--control", "--measure-delay", QString::number(verzoegerung)},
                           1));
    ASSERT_EQ(KameraOeffnen(port, 1, "115200,N,8,1", "0", kamera), -1);
    EXPECT_EQ(KameraBefehl(port, "00--T", abfrage, kamera, -1), -1);
    for (const double mm : {0.1, 0.2}) {
        SCOPED_TRACE(mm);
        m_sim.senden(QStringLiteral("beam %1 0").arg(mm));
        kamera.RohX = 0;
        EXPECT_EQ(KameraBefehl(port, "00--M", t, kamera, -1), -1);
        EXPECT_EQ(kamera.RohX, rohX(mm));
        int gescheitert = 0;
        for (int i = 0; i < 6; ++i)
            gescheitert += KameraBefehl(port, "00--T", abfrage, kamera, -1) != -1;
        EXPECT_EQ(gescheitert, 0) << spur(m_sim, {});
    }
    port.schliessen();
    // Judged as the other reply tests judge: a poll that went as a reply
    // of its question's form crossed the poll before is one the wire cannot
    // tell; the M's late replies are no poll's.
    const qint64 spanne = frueh(abfrage * 1000.0);
    const QStringList v = ohneUnentscheidbare(m_sim, m_sim.verschraenkteBefehle(spanne), spanne);
    EXPECT_TRUE(v.isEmpty()) << spur(m_sim, v);
}

} // namespace
} // namespace lunqar::test
