// The reply unit against a model of each instrument (tools/modell): the
// program's own protocol functions on thousands of seeded schedules per
// instrument (the receiver checking in one mode and in both, the power
// control, the distance meter), each checked against the four rules of
// ablauf_spielen.h: no value from another command's reply, every command
// with an effect sent and heard, no point lost whose reply came within its
// last attempt's time-out, and the cost budget. Then the cases of the
// issue that found them, as fixed schedules; each is also a seed of the
// fuzz target fuzz_reply_schedules, which the suite replays.
//
// A broken schedule prints as a row (a few per rule, with the counts);
// LUNQAR_MODELL_ZEILEN=<file> appends every broken schedule's row to a file.
#include "modell/ablauf.h"
#include "modell/ablauf_spielen.h"

#include "instruments/antwortbuch/faelle.h"

#include "common/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace lunqar::test {
namespace {

using namespace lunqar::modell;

// A few rows per rule are enough to read; the counts say how many.
constexpr int ZeilenJeRegel = 3;

struct Reihe {
    const char* name;
    Geraet geraet;
    int modi; // 0: one mode per seed
    int anzahl;
    quint64 saat; // of the first schedule
    // Schedules that may break a rule where the wire cannot settle it
    // (wireKannNichtEntscheiden: the power control's GP queries, among
    // these seeds 24 with replies cut, a silence or a jump in lateness).
    int unentscheidbar = 0;
};

void PrintTo(const Reihe& r, std::ostream* os)
{
    *os << r.name;
}

const Reihe Reihen[] = {
    {"receiver_one_mode", Geraet::Empfaenger, 0, 10000, 1000000},
    {"receiver_both_modes", Geraet::Empfaenger, Modus223 | Modus95, 10000, 2000000},
    {"power_control", Geraet::Leistung, 0, 10000, 3000000, 30},
    {"meter", Geraet::Entfernung, 0, 10000, 4000000},
};

class ModellAblauf : public ::testing::TestWithParam<Reihe> {};

TEST_P(ModellAblauf, TausendeSaaten)
{
    const Reihe& r = GetParam();
    std::map<int, int> anzahl;
    std::map<int, QStringList> zeilen;
    int gebrochen = 0, unentscheidbar = 0, transaktionen = 0, ausgenommen = 0, ohneAusnahme = 0;
    QFile alle(qEnvironmentVariable("LUNQAR_MODELL_ZEILEN"));
    if (!alle.fileName().isEmpty())
        alle.open(QIODevice::Append);
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < r.anzahl; ++i) {
        const Lauf l = abspielen(ablaufAusSaat(r.saat + quint64(i), r.geraet, r.modi));
        transaktionen += int(l.transaktionen.size());
        const QList<Verstoss> v = pruefen(l);
        if (r.geraet == Geraet::Leistung) {
            // Without leaving out the GP queries the wire cannot settle:
            // transactions that failed with their own reply in hand.
            for (const Verstoss& x : pruefen(l, Kosten::Streng))
                if (x.regel == 3 && !x.ausgenommen)
                    ++ohneAusnahme;
        }
        QList<int> jenseits;
        for (const Verstoss& x : v)
            if (x.ausgenommen && !jenseits.contains(x.transaktion))
                jenseits << x.transaktion;
        ausgenommen += int(jenseits.size());
        if (std::all_of(v.cbegin(), v.cend(), [](const Verstoss& x) { return x.ausgenommen; }))
            continue;
        if (std::all_of(v.cbegin(), v.cend(),
                        [&](const Verstoss& x) { return x.ausgenommen || wireKannNichtEntscheiden(l, x); }))
            ++unentscheidbar;
        else
            ++gebrochen;
        if (alle.isOpen())
            alle.write(zeile(l, v).toUtf8() + "\n");
        QList<int> regeln;
        for (const Verstoss& x : v)
            if (!x.ausgenommen && !regeln.contains(x.regel))
                regeln << x.regel;
        for (const int regel : regeln) {
            ++anzahl[regel];
            if (zeilen[regel].size() < ZeilenJeRegel)
                zeilen[regel] << zeile(l, v);
        }
    }
    // Every transaction is judged but those the program promises not to
    // tell apart (a reply later than six time-outs, and what it displaced):
    // how many, per instrument.
    std::printf("[ %s ] %d schedules, %d transactions, %d not judged (beyond the promise), "
                "%d where the wire cannot tell (%d transactions lost without leaving that out), %lld ms\n",
                r.name, r.anzahl, transaktionen, ausgenommen, unentscheidbar, ohneAusnahme, qint64(uhr.elapsed()));
    QString bericht = QStringLiteral("%1 of %2 schedules (%3 transactions, %4 ms) broke a rule:")
                          .arg(gebrochen)
                          .arg(r.anzahl)
                          .arg(transaktionen)
                          .arg(uhr.elapsed());
    for (const auto& [regel, n] : anzahl)
        bericht += QStringLiteral(" rule %1 on %2;").arg(regel).arg(n);
    for (const auto& [regel, z] : zeilen)
        bericht += QStringLiteral("\nrule %1:\n").arg(regel) + z.join(QLatin1Char('\n'));
    EXPECT_EQ(gebrochen, 0) << bericht.toStdString();
    EXPECT_LE(unentscheidbar, r.unentscheidbar) << bericht.toStdString();
}

INSTANTIATE_TEST_SUITE_P(JeGeraet, ModellAblauf, ::testing::ValuesIn(Reihen),
                         [](const ::testing::TestParamInfo<Reihe>& i) { return std::string(i.param.name); });

struct Sonderfall {
    const char* name; // also the fuzz target's seed file
    std::function<Ablauf()> ablauf;
};

void PrintTo(const Sonderfall& f, std::ostream* os)
{
    *os << f.name;
}

constexpr Geraet Empfaenger = Geraet::Empfaenger;
constexpr Geraet Leistung = Geraet::Leistung;
constexpr Geraet Entfernung = Geraet::Entfernung;
constexpr int Beide = Modus223 | Modus95;

// Power control: GP0 and GP2 answered, then GP0 with its first attempt's
// reply `erste` time-outs late and its later attempts' `zweite`, then GP2
// and GP0 answered at once.
Ablauf gp0Springt(double erste, double zweite)
{
    return fall(Leistung, Modus223, {"GP0", "GP2", "GP0", "GP2", "GP0"},
                {prompt(), prompt(), spaet(erste), spaet(zweite), spaet(zweite)});
}

// A fresh port: the first transaction's first two attempts not heard, its
// third answered `f` time-outs late, just after the transaction failed;
// then the next command of its kind.
Ablauf frischerPort(Geraet g, std::initializer_list<const char*> befehle, double f)
{
    return fall(g, Modus223, befehle, {ueberhoert(), ueberhoert(), spaet(f)});
}

const Sonderfall Sonderfaelle[] = {
    // A missed distance, then the next "g" (the straightness window's next press).
    {"meter_distance_missed_then_g",
     [] {
         return fall(Entfernung, Modus223, {"p\r\n", "o\r\n", "g\r\n", "g\r\n", "g\r\n"},
                     {prompt(), prompt(), ueberhoert()});
     }},
    // One J of a position series not heard at all.
    {"receiver_j_unheard_in_series",
     [] {
         return fall(Empfaenger, Modus223, {"00--J", "00--J", "00--J", "00--J", "00--J"},
                     {prompt(), prompt(), ueberhoert(), ueberhoert(), ueberhoert()});
     }},
    // An M whose first attempt was not heard (answered at its third), the
    // next M right after it.
    {"receiver_m_unheard_then_m",
     [] { return fall(Empfaenger, Modus223, {"00--T", "00--M", "00--M"}, {prompt(), ueberhoert()}); }},
    {"power_gp0_late_1_1_then_1_7", [] { return gp0Springt(1.1, 1.7); }},
    {"power_gp0_late_1_5_then_2_5", [] { return gp0Springt(1.5, 2.5); }},
    {"power_gp0_late_2_2_then_3_0", [] { return gp0Springt(2.2, 3.0); }},
    // SP4 88 answered 1.1 time-outs late, then SP4 90 and SE.
    {"power_sp4_88_late_then_sp4_90",
     [] {
         return fall(Leistung, Modus223, {"GP0", "GP2", "SP4\t88", "SP4\t90", "SE", "GP4"}, {prompt(), prompt()},
                     spaet(1.1));
     }},
    {"power_fresh_port_late_1_01_then_gp2", [] { return frischerPort(Leistung, {"GP0", "GP2", "GP0"}, 1.01); }},
    {"power_fresh_port_late_1_05_then_gp2", [] { return frischerPort(Leistung, {"GP0", "GP2", "GP0"}, 1.05); }},
    {"receiver_fresh_port_late_1_03_then_m",
     [] { return frischerPort(Empfaenger, {"00--M", "00--M", "00--T"}, 1.03); }},
    // A receiver in both modes falls behind on a J; the poll's attempt
    // waits for it, and the J's last reply and the poll's two come in one
    // read.
    {"receiver_two_frames_while_held",
     [] {
         Ablauf a = fall(Empfaenger, Beide, {"00--J", "00--J", "00--T", "00--T"},
                         {prompt(), spaet(3.5), spaet(3.3), spaet(3.1), mitVoriger(), mitVoriger()});
         a.transaktionen[2].pause = 0.2;
         return a;
     }},
    // "p" cut after its "?", then "o".
    {"meter_ack_cut_then_o",
     [] { return fall(Entfernung, Modus223, {"p\r\n", "o\r\n", "g\r\n"}, {abgebrochen(1)}); }},
    // The start's search (J, S) and the first polls with every reply 0.3 s late.
    {"receiver_start_replies_0_3_s_late",
     [] { return fall(Empfaenger, Modus223, {"00--J", "00--S", "00--T", "00--M", "00--T"}, {}, sekunden(0.3)); }},
    // Drawn schedules, for the fuzz target to start from: lateness growing
    // and jumping from command to command, with cut, split, noisy and
    // joined replies.
    {"random_receiver_223", [] { return ablaufAusSaat(1000002, Empfaenger); }},
    {"random_receiver_both", [] { return ablaufAusSaat(2000134, Empfaenger, Beide); }},
    {"random_power_control", [] { return ablaufAusSaat(3000002, Leistung); }},
    {"random_meter", [] { return ablaufAusSaat(4000052, Entfernung); }},
};

class ModellSonderfall : public ::testing::TestWithParam<Sonderfall> {};

TEST_P(ModellSonderfall, HaeltDieRegeln)
{
    const Lauf l = abspielen(GetParam().ablauf());
    const QList<Verstoss> v = pruefen(l);
    EXPECT_TRUE(std::all_of(v.cbegin(), v.cend(), [](const Verstoss& x) { return x.ausgenommen; }))
        << zeile(l, v).toStdString();
}

// The fixed schedules are seeds of the fuzz target as they stand here
// (LUNQAR_SAATEN_SCHREIBEN=1 writes them anew after a change).
TEST_P(ModellSonderfall, IstSaatDesFuzzZiels)
{
    const QString datei = sourcePath(QStringLiteral("fuzz/seeds/fuzz_reply_schedules/")
                                     + QString::fromLatin1(GetParam().name));
    const QByteArray bytes = ablaufBytes(GetParam().ablauf());
    if (qEnvironmentVariableIsSet("LUNQAR_SAATEN_SCHREIBEN")) {
        ASSERT_TRUE(writeAll(datei, bytes));
    }
    EXPECT_EQ(readAll(datei), bytes) << datei.toStdString();
    // ... and come back from their bytes as they are.
    const Ablauf zurueck = ablaufAusBytes(bytes);
    EXPECT_EQ(zurueck.transaktionen, GetParam().ablauf().transaktionen);
    EXPECT_EQ(zurueck.plan, GetParam().ablauf().plan);
}

INSTANTIATE_TEST_SUITE_P(AusDemIssue, ModellSonderfall, ::testing::ValuesIn(Sonderfaelle),
                         [](const ::testing::TestParamInfo<Sonderfall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
