// Which reply answers which command, on the wire: replies late by one to
// four time-outs, a command the instrument did not hear, a silent spell
// before late replies, and a long reading owed while short polls run out.
// The receiver checks in one mode, as a real one does. Read from the
// simulator's trace: no command goes out before the reply to the one
// before or its time-out, and no reply is taken for the answer to another
// question (each reading is told apart by the beam or the distance the
// simulator was given just before it).
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "sim_fixture.h"
#include "spur.h"

#include "common/test_support.h"

#include <functional>

namespace lunqar::test {
namespace {

// A reading's value is the one asked for by its own transaction: never one
// asked before it, answered or not (the beam or distance has changed since).
class Lesungen {
public:
    // A new reading of `art` asks for `wert`.
    void gefragt(char art, double wert) { m_gefragt[art] = wert; }
    // It got `wert` (or nothing): false when that value answered another question.
    bool bekommen(char art, bool ok, double wert) const { return !ok || m_gefragt.value(art) == wert; }

private:
    QMap<char, double> m_gefragt;
};

// One instrument's commands in a row, each kind of command it knows.
struct Folge {
    const char* name;      // also the simulator's device
    double timeout;        // seconds of each attempt, before the factor
    int versuche;          // attempts of a transaction that gets no answer
    // Runs the transactions on a port mapped to 1; the results in order
    // (true: answered), and in `fremd` every value that answered another
    // question.
    std::function<QList<bool>(Simulator&, QStringList& fremd)> ablauf;
};

void PrintTo(const Folge& f, std::ostream* os)
{
    *os << f.name;
}

const Folge Folgen[] = {
    {"receiver", 0.3, 3,
     [](Simulator& sim, QStringList& fremd) {
         SerialPortControl port;
         EmpfaengerAntwort r;
         QList<bool> erg;
         Lesungen lesungen;
         if (KameraOeffnen(port, 1, "115200,N,8,1", "0", r) != -1)
             return erg;
         auto befehl = [&](const char* b, double beam) {
             const char art = b[4];
             if (beam > 0) {
                 sim.senden(QStringLiteral("beam %1 0").arg(beam));
                 lesungen.gefragt(art, rohX(beam));
             }
             r.AntwortTyp = QStringLiteral(" ");
             const bool ok = KameraBefehl(port, QString::fromLatin1(b), 0.3, r, -1) == -1;
             erg << ok;
             const QString typ = art == 'T' ? QStringLiteral("TLR") : QString(QLatin1Char(char(art - 'A' + 'a')));
             if (ok && (r.AntwortTyp.size() != 1 || !typ.contains(r.AntwortTyp)))
                 fremd << QStringLiteral("%1 answered by %2").arg(QLatin1String(b), r.AntwortTyp);
             // Answered modulo 223 only: the next command is asked so.
             if (ok && instrumente().CheckModus != 0)
                 fremd << QStringLiteral("%1 leaves the other check mode").arg(QLatin1String(b));
             if (ok && art == 'S' && r.SenderSerie != 12345)
                 fremd << QStringLiteral("%1 serial %2").arg(QLatin1String(b)).arg(r.SenderSerie);
             if (beam > 0 && !lesungen.bekommen(art, ok, r.RohX))
                 fremd << QStringLiteral("%1 got X %2").arg(QLatin1String(b)).arg(r.RohX);
         };
         befehl("00--T", 0);
         befehl("00--M", 0.1);
         befehl("00--T", 0);
         befehl("00--J", 0.2);
         befehl("00--S", 0);
         befehl("00--M", 0.3);
         befehl("00--J", 0.4);
         KameraSchliessen(port);
         return erg;
     }},
    {"level", 0.3, 3,
     [](Simulator&, QStringList& fremd) {
         SerialPortControl port;
         LevelStatus l;
         QList<bool> erg;
         if (LevelOeffnen(port, 1, "115200,N,8,1", "1", l) != -1)
             return erg;
         auto befehl = [&](const char* b, int nr, qint32 LevelStatus::*feld, qint32 soll) {
             const bool ok = LevelBefehl(port, QString::fromLatin1(b), 0.3, l, -1, nr) == -1;
             erg << ok;
             if (feld && l.*feld != 0 && l.*feld != soll)
                 fremd << QStringLiteral("%1 gave %2").arg(QLatin1String(b)).arg(l.*feld);
         };
         befehl("GP0", 0, &LevelStatus::Param0, 12345);
         befehl("GP2", 2, nullptr, 0);
         if (l.Param2 != 0 && l.Param2 != 176)
             fremd << QStringLiteral("GP2 gave %1").arg(l.Param2);
         befehl("SP4\t88", 4, nullptr, 0);
         befehl("SE", 5, nullptr, 0);
         befehl("GP4", 4, nullptr, 0);
         if (l.Param4 != 0 && l.Param4 != 88)
             fremd << QStringLiteral("GP4 gave %1").arg(l.Param4);
         LevelSchliessen(port);
         return erg;
     }},
    {"disto", 0.3, 1,
     [](Simulator& sim, QStringList& fremd) {
         SerialPortControl port;
         DistoAntwort d;
         QList<bool> erg;
         Lesungen lesungen;
         if (DistoOeffnen(port, 1, "9600,N,8,1", "99", d) != -1)
             return erg;
         auto befehl = [&](const char* b, int mm) {
             if (mm > 0) {
                 sim.senden(QStringLiteral("distance %1").arg(mm));
                 lesungen.gefragt('g', mm);
             }
             d.Wert3 = 7;
             const bool ok = DistoBefehl(port, QString::fromLatin1(b), 0.3, d, -1) == -1;
             erg << ok;
             if (mm > 0 && !lesungen.bekommen('g', ok, d.Wert3))
                 fremd << QStringLiteral("g got %1").arg(d.Wert3);
             if (mm == 0 && d.Wert3 != 7)
                 fremd << QStringLiteral("%1 got a distance").arg(QLatin1String(b).trimmed());
         };
         befehl("p\r\n", 0);
         befehl("o\r\n", 0);
         befehl("g\r\n", 1501);
         befehl("g\r\n", 1502);
         befehl("g\r\n", 1503);
         befehl("c\r\n", 0);
         DistoSchliessen(port);
         return erg;
     }},
};

class SpaeteAntworten : public InstrumentTest, public ::testing::WithParamInterface<std::tuple<Folge, double>> {};

// Late by 1.0 to 4.0 times the time-out: no command goes out early, no
// reply answers another question, and a transaction of three attempts
// whose first reply comes before its last attempt's time-out gets it.
TEST_P(SpaeteAntworten, JedesGeraetJederBefehl)
{
    const auto& [folge, faktor] = GetParam();
    instrumente().antwortFaktor = 2 * zeitFaktor();
    const QString name = QString::fromLatin1(folge.name);
    // The distance meter measures before its time-out begins.
    const double attemptMs =
        (folge.timeout + (name == QLatin1String("disto") ? instrumente().distoMessZeit : 0.0)) * 1000.0;
    const qint64 spaet = qint64(faktor * attemptMs * instrumente().antwortFaktor);
    ASSERT_TRUE(simStarten({"--devices", name, "--check", "223", "--noise", "0", "--serial", "12345", "--power",
                            "176", "--trace", "--trace-replies", "--control", "--late",
                            QStringLiteral("%1=%2").arg(name).arg(spaet)},
                           1, 1, 1));
    QStringList fremd;
    const QList<bool> erg = folge.ablauf(m_sim, fremd);
    ASSERT_FALSE(erg.isEmpty());
    EXPECT_TRUE(fremd.isEmpty()) << fremd.join(QLatin1Char('|')).toStdString();
    if (folge.versuche == 3 && faktor >= 1.2 && faktor <= 2.5) {
        EXPECT_FALSE(erg.contains(false)) << spur(m_sim, {});
    }
    if ((faktor >= 1.2 && faktor <= 2.5) || faktor >= 4.0) {
        EXPECT_EQ(erg.first(), faktor < folge.versuche) << spur(m_sim, {});
    }
    // A reply that comes as a later attempt goes out looks like its own
    // (see ohneUnentscheidbare).
    const QStringList verschraenkt =
        ohneUnentscheidbare(m_sim, m_sim.verschraenkteBefehle(frueh(attemptMs)), frueh(attemptMs));
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

INSTANTIATE_TEST_SUITE_P(EinsBisVier, SpaeteAntworten,
                         ::testing::Combine(::testing::ValuesIn(Folgen),
                                            ::testing::Values(1.0, 1.2, 1.5, 1.8, 2.5, 3.0, 4.0)),
                         [](const ::testing::TestParamInfo<std::tuple<Folge, double>>& i) {
                             return std::string(std::get<0>(i.param).name) + "_"
                                    + std::to_string(int(std::get<1>(i.param) * 10));
                         });

// An instrument that did not hear one command answers the next attempt at
// once. That answer is taken as it comes: the transaction's waits that ran
// out are the unheard command's (and for a receiver checking in one mode,
// the attempt in the other), and the next command's none. How long each
// took is measured in bench/bench_warten.cpp.
struct Ueberhoert {
    const char* name;
    double timeout;  // seconds
    int befehle;     // commands on the wire in all, the unheard one included
    int abgelaufen;  // the transaction's waits that ran out
    // Opens the port and runs the transaction; true when answered rightly.
    std::function<bool(SerialPortControl&, double timeout)> transaktion;
    // The next command on the same port; true when answered rightly.
    std::function<bool(SerialPortControl&, double timeout)> danach;
};

void PrintTo(const Ueberhoert& u, std::ostream* os)
{
    *os << u.name;
}

EmpfaengerAntwort g_kamera;
LevelStatus g_level;
DistoAntwort g_disto;

const Ueberhoert UeberhoerteBefehle[] = {
    // The power control misses the first GP0 and answers the second; GP2
    // then waits only while the second's reply may still be owed by the
    // lateness shown. Its first reply cannot be told from a later one of
    // the second GP0: it is dropped, and GP2 asks again at once (four
    // commands).
    {"level", 0.5, 4, 1,
     [](SerialPortControl& p, double t) {
         g_level = LevelStatus{};
         return LevelOeffnen(p, 1, "115200,N,8,1", "1", g_level) == -1
                && LevelBefehl(p, "GP0", t, g_level, -1, 0) == -1 && g_level.Param0 == 12345;
     },
     [](SerialPortControl& p, double t) {
         return LevelBefehl(p, "GP2", t, g_level, -1, 2) == -1 && g_level.Param2 == 176;
     }},
    // A receiver checking modulo 223 misses the first poll; the second
    // attempt, in the other mode, it does not take (nor trace); the third
    // it answers. Then the M (three commands traced).
    {"receiver", 0.5, 3, 2,
     [](SerialPortControl& p, double t) {
         g_kamera = EmpfaengerAntwort{};
         instrumente().CheckModus = 0;
         return KameraOeffnen(p, 1, "115200,N,8,1", "0", g_kamera) == -1
                && KameraBefehl(p, "00--T", t, g_kamera, -1) == -1 && g_kamera.AntwortTyp == "T";
     },
     [](SerialPortControl& p, double t) {
         return KameraBefehl(p, "00--M", t, g_kamera, -1) == -1 && g_kamera.AntwortTyp == "m"
                && instrumente().CheckModus == 0;
     }},
    // The distance meter misses "p" as a window goes online: "o" waits
    // while "p" may be acknowledged late, and a "g" (whose distance no
    // acknowledged command takes) settles it by the meter's order; "o" is
    // answered, and its answer is taken at once. Then the "g" (four
    // commands).
    {"disto", 0.5, 4, 1,
     [](SerialPortControl& p, double t) {
         g_disto = DistoAntwort{};
         return DistoOeffnen(p, 1, "9600,N,8,1", "99", g_disto) == -1 && DistoBefehl(p, "p\r\n", t, g_disto, -1) == 0
                && DistoBefehl(p, "o\r\n", t, g_disto, -1) == -1;
     },
     [](SerialPortControl& p, double t) {
         g_disto.Wert3 = 7;
         return DistoBefehl(p, "g\r\n", t, g_disto, -1) == -1 && g_disto.Wert3 == 1500;
     }},
};

class UeberhoerterBefehl : public InstrumentTest, public ::testing::WithParamInterface<Ueberhoert> {};

TEST_P(UeberhoerterBefehl, AntwortDesNaechstenVersuchsGiltSofort)
{
    const Ueberhoert& u = GetParam();
    // The next command's reply must come within its time-out on a loaded
    // machine too.
    instrumente().antwortFaktor = 3 * zeitFaktor();
    const QString name = QString::fromLatin1(u.name);
    ASSERT_TRUE(simStarten({"--devices", name, "--check", "223", "--distance", "1500", "--serial", "12345", "--power",
                            "176", "--trace", "--trace-replies", "--control", "--drop", name + "=1"},
                           1, 1, 1));
    const double attemptMs =
        (u.timeout + (name == QLatin1String("disto") ? instrumente().distoMessZeit : 0.0)) * 1000.0;
    SerialPortControl port;
    int& abgelaufen = SerialPortControl::abgelaufeneWartezeiten();
    abgelaufen = 0;
    EXPECT_TRUE(u.transaktion(port, u.timeout));
    EXPECT_EQ(abgelaufen, u.abgelaufen);
    abgelaufen = 0;
    EXPECT_TRUE(u.danach(port, u.timeout));
    EXPECT_EQ(abgelaufen, 0);
    port.schliessen();
    warten([&] { return m_sim.anzahl(name + " sent") >= 2; });
    EXPECT_EQ(m_sim.anzahl(name + " cmd"), u.befehle) << spur(m_sim, {});
    const QStringList verschraenkt = m_sim.verschraenkteBefehle(frueh(attemptMs));
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

INSTANTIATE_TEST_SUITE_P(DreiInstrumente, UeberhoerterBefehl, ::testing::ValuesIn(UeberhoerteBefehle),
                         [](const ::testing::TestParamInfo<Ueberhoert>& i) {
                             return std::string(i.param.name);
                         });

// The distance meter, having answered promptly, misses a "g": that reading
// fails at its time-out, and the next "g", of another distance, gets its
// own answer at once (the meter has shown it answers promptly, so no late
// reply to the first is owed past its time-out).
TEST_F(InstrumentTest, EntfernungsmesserUeberhoertEinG)
{
    instrumente().antwortFaktor = zeitFaktor();
    const double t = 0.5;
    ASSERT_TRUE(simStarten({"--devices", "disto", "--distance", "1500", "--trace", "--trace-replies", "--control"},
                           0, 0, 1));
    SerialPortControl port;
    DistoAntwort d;
    ASSERT_EQ(DistoOeffnen(port, 1, "9600,N,8,1", "99", d), -1);
    ASSERT_EQ(DistoBefehl(port, "o\r\n", t, d, -1), -1);
    m_sim.senden(QStringLiteral("drop disto 1"));
    d.Wert3 = 7;
    int& abgelaufen = SerialPortControl::abgelaufeneWartezeiten();
    abgelaufen = 0;
    EXPECT_EQ(DistoBefehl(port, "g\r\n", t, d, -1), 0);
    EXPECT_EQ(d.Wert3, 7);
    EXPECT_EQ(abgelaufen, 1);
    m_sim.senden(QStringLiteral("distance 2500"));
    EXPECT_EQ(DistoBefehl(port, "g\r\n", t, d, -1), -1);
    EXPECT_EQ(d.Wert3, 2500);
    EXPECT_EQ(abgelaufen, 1);
    DistoSchliessen(port);
    // The second "g" asked twice: its first reply may have been the first
    // one's, late.
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("disto cmd g")), 3);
}

// The power control falls silent, fails a GP0, and comes back answering
// 1.5 time-outs late: GP0 then GP2. GP2 goes out only once no reply to
// GP0 can come any more, and never takes one.
TEST_F(InstrumentTest, StilleDannSpaeteAntwortenGP0DannGP2)
{
    instrumente().antwortFaktor = zeitFaktor();
    const double t = 0.3;
    const qint64 tMs = qint64(t * 1000.0 * instrumente().antwortFaktor);
    ASSERT_TRUE(simStarten({"--devices", "level", "--serial", "123454", "--power", "176", "--trace", "--trace-replies",
                            "--control", "--silent", "level"},
                           0, 1));
    SerialPortControl port;
    LevelStatus l;
    ASSERT_EQ(LevelOeffnen(port, 1, "115200,N,8,1", "1", l), -1);
    EXPECT_EQ(LevelBefehl(port, "GP0", t, l, -1, 0), 0);
    m_sim.senden(QStringLiteral("late level %1").arg(qint64(1.5 * double(tMs))));
    m_sim.senden(QStringLiteral("answer level"));
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        l.Param0 = 0;
        l.Param2 = 0;
        const int gp0 = LevelBefehl(port, "GP0", t, l, -1, 0);
        EXPECT_EQ(l.Param0, gp0 == -1 ? 123454 : 0);
        EXPECT_EQ(LevelBefehl(port, "GP2", t, l, -1, 2), -1);
        EXPECT_EQ(l.Param2, 176);
    }
    port.schliessen();
    const QStringList verschraenkt = m_sim.verschraenkteBefehle(frueh(t * 1000.0));
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

// A reading measured far longer than all its attempts (five of its
// time-outs), then a short poll and the next reading, with a time-out long
// enough for it: the first reading fails, and so does the poll, whose reply
// waits behind the reading's. Their late replies come while the next
// reading waits and are no answer to it: it gets its own (the simulator
// numbers its replies by the commands they answer).
TEST_F(InstrumentTest, LangeMessungBleibtGeschuldetWaehrendAbfragenAblaufen)
{
    instrumente().antwortFaktor = zeitFaktor();
    const double kurz = 0.05, m = 0.3, lang = 3.0;
    const qint64 verzoegerung = qint64(5 * m * 1000.0 * instrumente().antwortFaktor);
    ASSERT_TRUE(simStarten({"--devices", "receiver", "--check", "223", "--numbered", "--trace", "--trace-replies",
                            "--control", "--measure-delay", QString::number(verzoegerung)},
                           1));
    SerialPortControl port;
    EmpfaengerAntwort r;
    ASSERT_EQ(KameraOeffnen(port, 1, "115200,N,8,1", "0", r), -1);
    r.Wert3 = -1;
    EXPECT_EQ(KameraBefehl(port, "00--M", m, r, -1), 0);
    EXPECT_EQ(r.Wert3, -1);
    EXPECT_EQ(KameraBefehl(port, "00--T", kurz, r, -1), 0);
    for (int runde = 0; runde < 2; ++runde) {
        const qint64 vorher = port.geschrieben();
        EXPECT_EQ(KameraBefehl(port, "00--M", lang, r, -1), -1);
        EXPECT_GT(r.Wert3, vorher) << spur(m_sim, {});
        EXPECT_LE(r.Wert3, port.geschrieben()) << spur(m_sim, {});
    }
    KameraSchliessen(port);
    const QStringList verschraenkt = m_sim.verschraenkteBefehle(frueh(kurz * 1000.0));
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

} // namespace
} // namespace lunqar::test
