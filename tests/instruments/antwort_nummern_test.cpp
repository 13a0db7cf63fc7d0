// Which reply answers which command, told by the number the simulator puts
// in every reply (`--numbered`: the n-th command a device is sent, heard or
// not, is answered with n in its value field). Instruments that answer
// promptly and then, suddenly, one to five time-outs late, each instrument
// with every kind of command, the receiver checking in one mode and in both:
// - a reading's value is its own transaction's, any other value its own
//   command's (the same command asked before it counts: its question is the
//   same); a transaction that fails stores nothing;
// - a reply that comes within a transaction's attempts is its answer;
// - no command goes out before the reply to the one before or its time-out
//   (read from the simulator's trace);
// - a command that changes the instrument is heard once.
// Then the distance meter answering late for a series of readings, and the
// start of a reply that never ended before a whole one.
#include "instruments/disto_com.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "sim_fixture.h"
#include "spur.h"

#include "common/test_support.h"

#include <functional>

namespace lunqar::test {
namespace {

// The commands a test sent, by number, and what each transaction took.
class Nummern {
public:
    explicit Nummern(SerialPortControl& port) : m_port(port) {}

    // Runs one transaction of `befehl`: `lauf` returns whether it was
    // answered and the number it stored (-1: none). A reading's number must
    // be one of its own commands', any other one a command of the same text.
    void transaktion(const QString& befehl, bool lesung, const std::function<std::pair<bool, qint64>()>& lauf)
    {
        const qint64 vorher = m_port.geschrieben();
        const auto [ok, nr] = lauf();
        const qint64 nachher = m_port.geschrieben();
        for (qint64 n = vorher + 1; n <= nachher; ++n)
            m_text.insert(n, befehl);
        m_ergebnisse << ok;
        const QString was = QStringLiteral("%1 #%2-%3").arg(befehl).arg(vorher + 1).arg(nachher);
        if (!ok) {
            if (nr != -1)
                m_fremd << QStringLiteral("%1 failed and stored %2").arg(was).arg(nr);
            return;
        }
        if (nr == -1)
            return;
        const bool eigen = lesung ? nr > vorher && nr <= nachher : m_text.value(nr) == befehl;
        if (!eigen)
            m_fremd << QStringLiteral("%1 took #%2 (%3)").arg(was).arg(nr).arg(m_text.value(nr));
    }
    const QStringList& fremd() const { return m_fremd; }
    const QList<bool>& ergebnisse() const { return m_ergebnisse; }

private:
    SerialPortControl& m_port;
    QMap<qint64, QString> m_text;
    QStringList m_fremd;
    QList<bool> m_ergebnisse;
};

// One instrument: how it is opened, its commands in a row, and the prompt
// commands that show it answering before it turns late.
struct Geraet {
    const char* name;     // the simulator's device
    const char* pruefung; // the receiver's check modes
    double timeout;       // seconds of each attempt, before the factor
    int versuche;         // attempts of a transaction
    bool oeffnen(SerialPortControl& port) const;
    void vorher(Nummern& n, SerialPortControl& port) const;
    void folge(Nummern& n, SerialPortControl& port) const;
};

void PrintTo(const Geraet& g, std::ostream* os)
{
    *os << g.name << ' ' << g.pruefung;
}

EmpfaengerAntwort g_kamera;
LevelStatus g_level;
DistoAntwort g_disto;

void empfaenger(Nummern& n, SerialPortControl& port, const char* befehl, double t)
{
    const char buchstabe = befehl[4];
    const bool lesung = buchstabe == 'M' || buchstabe == 'J';
    n.transaktion(QString::fromLatin1(befehl), lesung, [&] {
        g_kamera.Wert3 = -1;
        g_kamera.Status76 = -1;
        const bool ok = KameraBefehl(port, QString::fromLatin1(befehl), t, g_kamera, -1) == -1;
        const qint64 nr = lesung ? qint64(g_kamera.Wert3) : buchstabe == 'S' ? g_kamera.Status76 : -1;
        return std::pair{ok, nr};
    });
}

void leistung(Nummern& n, SerialPortControl& port, const char* befehl, int nr, double t)
{
    n.transaktion(QString::fromLatin1(befehl), false, [&] {
        g_level.Param0 = -1;
        g_level.Param2 = -1;
        g_level.Param4 = -1;
        const bool ok = LevelBefehl(port, QString::fromLatin1(befehl), t, g_level, -1, nr) == -1;
        const qint64 wert = nr == 0 ? g_level.Param0 : nr == 2 ? g_level.Param2 : nr == 4 && befehl[0] == 'G'
                                                                                     ? g_level.Param4
                                                                                     : -1;
        return std::pair{ok, wert};
    });
}

void entfernung(Nummern& n, SerialPortControl& port, const char* befehl, double t)
{
    const bool lesung = befehl[0] == 'g';
    n.transaktion(QString::fromLatin1(befehl).trimmed(), lesung, [&] {
        g_disto.Wert3 = -1;
        const bool ok = DistoBefehl(port, QString::fromLatin1(befehl), t, g_disto, -1) == -1;
        return std::pair{ok, lesung ? qint64(g_disto.Wert3) : qint64(-1)};
    });
}

bool Geraet::oeffnen(SerialPortControl& port) const
{
    const QLatin1String n(name);
    if (n == QLatin1String("receiver")) {
        g_kamera = EmpfaengerAntwort{};
        return KameraOeffnen(port, 1, "115200,N,8,1", "0", g_kamera) == -1;
    }
    if (n == QLatin1String("level")) {
        g_level = LevelStatus{};
        return LevelOeffnen(port, 1, "115200,N,8,1", "1", g_level) == -1;
    }
    g_disto = DistoAntwort{};
    return DistoOeffnen(port, 1, "9600,N,8,1", "99", g_disto) == -1;
}

void Geraet::vorher(Nummern& n, SerialPortControl& port) const
{
    const QLatin1String g(name);
    if (g == QLatin1String("receiver")) {
        for (const char* b : {"00--T", "00--M", "00--T"})
            empfaenger(n, port, b, timeout);
    } else if (g == QLatin1String("level")) {
        leistung(n, port, "GP0", 0, timeout);
        leistung(n, port, "GP2", 2, timeout);
    } else {
        for (const char* b : {"p\r\n", "o\r\n", "g\r\n"})
            entfernung(n, port, b, timeout);
    }
}

void Geraet::folge(Nummern& n, SerialPortControl& port) const
{
    const QLatin1String g(name);
    if (g == QLatin1String("receiver")) {
        for (const char* b : {"00--M", "00--T", "00--J", "00--S", "00--M", "00--T"})
            empfaenger(n, port, b, timeout);
    } else if (g == QLatin1String("level")) {
        leistung(n, port, "GP0", 0, timeout);
        leistung(n, port, "GP2", 2, timeout);
        leistung(n, port, "SP4\t88", 4, timeout);
        leistung(n, port, "SE", 5, timeout);
        leistung(n, port, "GP4", 4, timeout);
        leistung(n, port, "GP2", 2, timeout);
    } else {
        for (const char* b : {"g\r\n", "g\r\n", "o\r\n", "g\r\n", "c\r\n"})
            entfernung(n, port, b, timeout);
    }
}

const Geraet Geraete[] = {
    {"receiver", "223", 0.2, 3},
    {"receiver", "both", 0.2, 3},
    {"level", "", 0.2, 3},
    {"disto", "", 0.2, 1},
};

class SpaetAbJetzt : public InstrumentTest, public ::testing::WithParamInterface<std::tuple<Geraet, double>> {};

// Prompt, then late by 1.0 to 5.0 time-outs from one command on.
TEST_P(SpaetAbJetzt, JedesGeraetJederBefehl)
{
    const auto& [geraet, faktor] = GetParam();
    // Room for the prompt replies on a loaded machine: what is tested is
    // which reply answers which command, not how fast.
    instrumente().antwortFaktor = 2 * zeitFaktor();
    const QString name = QString::fromLatin1(geraet.name);
    const bool disto = name == QLatin1String("disto");
    // The distance meter measures before its time-out begins.
    const double versuchMs = (geraet.timeout + (disto ? instrumente().distoMessZeit : 0.0)) * 1000.0;
    QStringList optionen{"--devices", name, "--numbered", "--noise", "0", "--trace", "--trace-replies", "--control"};
    if (*geraet.pruefung)
        optionen << "--check" << QString::fromLatin1(geraet.pruefung);
    ASSERT_TRUE(simStarten(optionen, 1, 1, 1));
    SerialPortControl port;
    Nummern n(port);
    ASSERT_TRUE(geraet.oeffnen(port));
    geraet.vorher(n, port);
    ASSERT_FALSE(n.ergebnisse().contains(false)) << spur(m_sim, {});
    const qint64 spaet = qint64(faktor * versuchMs * instrumente().antwortFaktor);
    m_sim.senden(QStringLiteral("late %1 %2").arg(name).arg(spaet));
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("control late")) == 1; }));
    const qsizetype zuvor = n.ergebnisse().size();
    geraet.folge(n, port);
    port.schliessen();
    EXPECT_TRUE(n.fremd().isEmpty()) << n.fremd().join(QLatin1Char('|')).toStdString() << '\n' << spur(m_sim, {});
    // Every reply comes before the transaction's last attempt's time-out:
    // every transaction is answered. Later than every attempt, a reading may
    // still be answered when its attempts waited for replies owed before
    // them and its own came meanwhile: by its own number (above).
    const QList<bool> danach = n.ergebnisse().mid(zuvor);
    if (faktor < geraet.versuche - 0.5) {
        EXPECT_FALSE(danach.contains(false)) << spur(m_sim, {});
    }
    // Every command that changes the instrument is heard at most once: it
    // was performed once, however late its acknowledgement.
    const QStringList zeilen = m_sim.zeilen();
    const QStringList seitLate = zeilen.mid(zeilen.indexOf(zeilen.filter(QStringLiteral("control late")).value(0)));
    for (const char* wirkung : {"level cmd SP4", "level cmd SE", "disto cmd o", "disto cmd c"}) {
        EXPECT_LE(seitLate.filter(QLatin1String(wirkung)).size(), 1) << wirkung << '\n' << spur(m_sim, {});
    }
    // A reply that comes as a later attempt goes out (a lateness of a whole
    // number of the attempts' spacing) looks like its own: the next command
    // of another kind may then go before the late attempt's own reply.
    const QStringList verschraenkt =
        ohneUnentscheidbare(m_sim, m_sim.verschraenkteBefehle(frueh(versuchMs)), frueh(versuchMs));
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

INSTANTIATE_TEST_SUITE_P(EinsBisFuenf, SpaetAbJetzt,
                         ::testing::Combine(::testing::ValuesIn(Geraete),
                                            ::testing::Values(1.0, 1.1, 1.25, 2.2, 3.5, 5.0)),
                         [](const ::testing::TestParamInfo<std::tuple<Geraet, double>>& i) {
                             const Geraet& g = std::get<0>(i.param);
                             return std::string(g.name) + (*g.pruefung ? std::string("_") + g.pruefung : "")
                                    + "_" + std::to_string(int(std::get<1>(i.param) * 100));
                         });

// Acknowledgements that turn late at the effect itself, 1.0 to 5.0 of its
// time-outs (nothing before showed the lateness), at the power control
// ("SP4", then "SE") and the meter ("o", then "c"): each is heard once, and
// the query after them takes its own value.
class SpaeteQuittung : public InstrumentTest, public ::testing::WithParamInterface<std::tuple<const char*, double>> {};

TEST_P(SpaeteQuittung, WirkungEinmal)
{
    const auto& [name, faktor] = GetParam();
    instrumente().antwortFaktor = 2 * zeitFaktor();
    const bool level = QLatin1String(name) == QLatin1String("level");
    const double t = 0.2;
    const double versuchMs = (t + (level ? 0.0 : instrumente().distoMessZeit)) * 1000.0;
    ASSERT_TRUE(simStarten({"--devices", name, "--numbered", "--noise", "0", "--trace", "--trace-replies", "--control"},
                           0, level ? 1 : 0, level ? 0 : 1));
    SerialPortControl port;
    Nummern n(port);
    g_level = LevelStatus{};
    g_disto = DistoAntwort{};
    ASSERT_TRUE(level ? LevelOeffnen(port, 1, "115200,N,8,1", "1", g_level) == -1
                      : DistoOeffnen(port, 1, "9600,N,8,1", "99", g_disto) == -1);
    if (level)
        leistung(n, port, "GP0", 0, t);
    else
        entfernung(n, port, "g\r\n", t);
    m_sim.senden(QStringLiteral("late %1 %2").arg(QLatin1String(name)).arg(qint64(faktor * versuchMs * instrumente().antwortFaktor)));
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("control late")) == 1; }));
    if (level) {
        leistung(n, port, "SP4\t88", 4, t);
        leistung(n, port, "SE", 5, t);
        leistung(n, port, "GP2", 2, t);
    } else {
        entfernung(n, port, "o\r\n", t);
        entfernung(n, port, "c\r\n", t);
        entfernung(n, port, "g\r\n", t);
    }
    port.schliessen();
    EXPECT_TRUE(n.fremd().isEmpty()) << n.fremd().join(QLatin1Char('|')).toStdString() << '\n' << spur(m_sim, {});
    for (const char* wirkung : {"level cmd SP4", "level cmd SE", "disto cmd o", "disto cmd c"}) {
        EXPECT_LE(m_sim.anzahl(QLatin1String(wirkung)), 1) << wirkung << '\n' << spur(m_sim, {});
    }
}

INSTANTIATE_TEST_SUITE_P(EinsBisFuenf, SpaeteQuittung,
                         ::testing::Combine(::testing::Values("level", "disto"),
                                            ::testing::Values(1.0, 1.5, 2.2, 3.5, 5.0)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, double>>& i) {
                             return std::string(std::get<0>(i.param)) + "_"
                                    + std::to_string(int(std::get<1>(i.param) * 100));
                         });

// The distance meter answering 1.2 to 3.0 time-outs late for a series of
// readings: none takes the distance of the one before, and the next "g"
// goes out only once the reply owed to the one before has come (the meter
// has shown it answers). The first fails at its time-out; a later one
// waits its time-out from when the reply owed ahead of it came, and gets
// its own distance where that came within it.
class LangsamerMesser : public InstrumentTest, public ::testing::WithParamInterface<double> {};

TEST_P(LangsamerMesser, KeineFruehereEntfernung)
{
    instrumente().antwortFaktor = zeitFaktor();
    const double t = 0.3;
    const double versuchMs = (t + instrumente().distoMessZeit) * 1000.0;
    ASSERT_TRUE(simStarten({"--devices", "disto", "--numbered", "--trace", "--trace-replies", "--control"}, 0, 0, 1));
    SerialPortControl port;
    Nummern n(port);
    g_disto = DistoAntwort{};
    ASSERT_EQ(DistoOeffnen(port, 1, "9600,N,8,1", "99", g_disto), -1);
    entfernung(n, port, "o\r\n", t);
    entfernung(n, port, "g\r\n", t);
    m_sim.senden(QStringLiteral("late disto %1").arg(qint64(GetParam() * versuchMs * instrumente().antwortFaktor)));
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("control late")) == 1; }));
    for (int i = 0; i < 6; ++i)
        entfernung(n, port, "g\r\n", t);
    // Back to prompt: the next reading is its own again.
    m_sim.senden(QStringLiteral("late disto 0"));
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("control late")) == 2; }));
    entfernung(n, port, "g\r\n", t);
    entfernung(n, port, "g\r\n", t);
    DistoSchliessen(port);
    EXPECT_TRUE(n.fremd().isEmpty()) << n.fremd().join(QLatin1Char('|')).toStdString() << '\n' << spur(m_sim, {});
    const QList<bool>& e = n.ergebnisse();
    EXPECT_FALSE(e[2]) << spur(m_sim, {});
    EXPECT_TRUE(e.last()) << spur(m_sim, {});
    const QStringList verschraenkt =
        ohneUnentscheidbare(m_sim, m_sim.verschraenkteBefehle(frueh(versuchMs)), frueh(versuchMs));
    EXPECT_TRUE(verschraenkt.isEmpty()) << spur(m_sim, verschraenkt);
}

INSTANTIATE_TEST_SUITE_P(EinsKommaZweiBisDrei, LangsamerMesser, ::testing::Values(1.2, 1.6, 2.2, 3.0),
                         [](const ::testing::TestParamInfo<double>& i) {
                             return std::to_string(int(i.param * 10));
                         });

// A reply that never ended: its first byte came, the rest never will. The
// whole reply after it is taken as it is, not spoiled by that byte: the
// receiver's and the power control's next attempt, and the distance
// meter's next command after an acknowledgement cut off.
struct Bruch {
    const char* name;
    std::function<void(Nummern&, SerialPortControl&, Simulator&)> ablauf;
};

void PrintTo(const Bruch& b, std::ostream* os)
{
    *os << b.name;
}

const Bruch Brueche[] = {
    {"receiver",
     [](Nummern& n, SerialPortControl& p, Simulator& sim) {
         ASSERT_TRUE((Geraet{"receiver", "", 0, 0}.oeffnen(p)));
         empfaenger(n, p, "00--T", 0.3);
         sim.senden(QStringLiteral("cut receiver 1"));
         empfaenger(n, p, "00--M", 0.3);
         empfaenger(n, p, "00--M", 0.3);
     }},
    {"level",
     [](Nummern& n, SerialPortControl& p, Simulator& sim) {
         ASSERT_TRUE((Geraet{"level", "", 0, 0}.oeffnen(p)));
         leistung(n, p, "GP0", 0, 0.3);
         sim.senden(QStringLiteral("cut level 1"));
         leistung(n, p, "GP2", 2, 0.3);
         leistung(n, p, "GP4", 4, 0.3);
     }},
    {"disto",
     [](Nummern& n, SerialPortControl& p, Simulator& sim) {
         ASSERT_TRUE((Geraet{"disto", "", 0, 0}.oeffnen(p)));
         entfernung(n, p, "o\r\n", 0.3);
         sim.senden(QStringLiteral("cut disto 1"));
         entfernung(n, p, "o\r\n", 0.3);
         entfernung(n, p, "g\r\n", 0.3);
     }},
};

class AbgebrocheneAntwort : public InstrumentTest, public ::testing::WithParamInterface<Bruch> {};

TEST_P(AbgebrocheneAntwort, DieGanzeDanachGilt)
{
    const Bruch& b = GetParam();
    instrumente().antwortFaktor = zeitFaktor();
    const QString name = QString::fromLatin1(b.name);
    ASSERT_TRUE(simStarten({"--devices", name, "--numbered", "--check", "223", "--trace", "--trace-replies",
                            "--control"},
                           1, 1, 1));
    SerialPortControl port;
    Nummern n(port);
    b.ablauf(n, port, m_sim);
    port.schliessen();
    EXPECT_EQ(m_sim.anzahl(name + QStringLiteral(" cut")), 1);
    EXPECT_TRUE(n.fremd().isEmpty()) << n.fremd().join(QLatin1Char('|')).toStdString();
    const QList<bool>& e = n.ergebnisse();
    ASSERT_EQ(e.size(), 3);
    // The acknowledgement cut off is no answer; every other transaction is.
    EXPECT_EQ(e, (QList<bool>{true, name != QLatin1String("disto"), true})) << spur(m_sim, {});
}

INSTANTIATE_TEST_SUITE_P(DreiInstrumente, AbgebrocheneAntwort, ::testing::ValuesIn(Brueche),
                         [](const ::testing::TestParamInfo<Bruch>& i) {
                             return std::string(i.param.name);
                         });

// The trace reader on written traces: a harmless command right after a
// reply goes; one right after an unanswered one without a reply between
// is too early, unless a reply went out so shortly before that one that
// the program, stopped between its last read and the write, read it only
// after (a loaded machine: the power control's SP4 acknowledged, then
// GP0 and GP0 in the same millisecond).
TEST(SimulatorSpur, EinBefehlNachEinerAntwortDieDasProgrammErstDanachLas)
{
    const struct {
        const char* name;
        qint64 antwortUm; // SP4's acknowledgement, before the first GP0 at 1207
        bool zuFrueh;
    } faelle[] = {
        {"replies_in_the_same_millisecond", 1207, false},
        {"replies_50_ms_before", 1157, false},
        {"replies_60_ms_before", 1147, true},
    };
    for (const auto& f : faelle) {
        const QString um = QString::number(f.antwortUm);
        const QStringList spur = {QStringLiteral("level cmd SP4 88 806"), QStringLiteral("level sent %1 for 806").arg(um),
                                  QStringLiteral("level cmd GP0 1207"), QStringLiteral("level cmd GP0 1207")};
        const QStringList v = verschraenkteBefehleIn(spur, {}, 400);
        EXPECT_EQ(!v.isEmpty(), f.zuFrueh) << f.name << ": " << v.join(QLatin1Char('|')).toStdString();
    }
    // Without a reply at all, the second GP0 is too early.
    EXPECT_EQ(verschraenkteBefehleIn({QStringLiteral("level cmd GP0 1207"), QStringLiteral("level cmd GP0 1208")},
                                     {}, 400)
                  .size(),
              1);
}

} // namespace
} // namespace lunqar::test
