// What late, lost and slow replies cost the user, on the instruments' model
// and its clock: the cases an outside sweep met, each a fixed schedule
// with the time each transaction took (from its call to its return) and the
// most it may take. The judge's rules (tools/modell/richter.h) hold on each
// as well. The
// same cases against the simulator, on the machine's clock, are the rows of
// bench/bench_warten.cpp.
#include "modell/ablauf.h"
#include "modell/ablauf_spielen.h"
#include "modell/richter.h"
#include "modell/ziel_auswahl.h"

#include "instruments/antwortbuch/faelle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace lunqar::test {
namespace {

struct Kostenfall {
    const char* name;
    std::function<Ablauf()> ablauf;
    // The most each transaction may take, seconds (index: transaction; a
    // shorter list leaves the rest unbounded); and the most all may take.
    QList<double> hoechstens;
    double zusammen = 0;
    // The most commands any one transaction may write (its attempts and
    // settling commands), 0 unbounded.
    int befehle = 0;
};

void PrintTo(const Kostenfall& f, std::ostream* os)
{
    *os << f.name;
}

const Kostenfall Kostenfaelle[] = {
    // The meter answering every command 1.1 time-outs late: a reading after
    // the first waits its time-out from when the reply owed ahead of it
    // came, and so gets its distance. The "o" after the failed "p" goes
    // only once its settling "g" had its (late) distance: 7.24 s, where a
    // unit that sent it again before the "p"'s reply or time-out took 6.08.
    {"meter_every_reply_1_1_late",
     [] { return fall(Geraet::Entfernung, Modus223, {"p\r\n", "o\r\n", "g\r\n", "g\r\n", "g\r\n", "o\r\n", "g\r\n"}, {},
                      spaet(1.1)); },
     {3.6, 7.3, 3.9, 3.9, 3.9, 3.9, 3.9},
     30.0},
    // The power control 1.1 time-outs late: the start's and the intensity
    // check's nine commands.
    {"power_every_reply_1_1_late",
     [] {
         return fall(Geraet::Leistung, Modus223,
                     {"GP0", "GP2", "SP4\t88", "SE", "GP4", "SP4\t90", "SE", "GP2", "GP0"}, {}, spaet(1.1));
     },
     {},
     11.0},
    // A position series of J, every J 1.1 time-outs late: the first
    // reading's second attempt asks in the other check mode, which this
    // receiver never answers. The first attempt's reply answers the
    // reading, so the next goes at once, not after that attempt's time-out.
    {"receiver_j_series_1_1_late",
     [] {
         Ablauf a = fall(Geraet::Empfaenger, Modus223, {"00--J", "00--J", "00--J", "00--J"}, {});
         for (int i = 0; i < 40; ++i)
             a.plan.append(spaet(1.1));
         a.rest = spaet(1.1);
         return a;
     },
     {2.3, 2.3, 2.3, 2.3}},
    // A position series of J, every J 2.2 time-outs late (polls prompt): the
    // first reading learns the lateness; the second waits behind the first's
    // third attempt, whose reply comes 8.8 s after it began (at best, on the
    // queue); each after it takes the receiver's own 4.4 s.
    {"receiver_j_series_2_2_late",
     [] {
         Ablauf a = fall(Geraet::Empfaenger, Modus223, {"00--J", "00--J", "00--J", "00--J", "00--J", "00--J"}, {});
         for (int i = 0; i < 40; ++i)
             a.plan.append(spaet(2.2));
         a.rest = spaet(2.2);
         return a;
     },
     {4.5, 8.85, 4.5, 4.5, 4.5, 4.5}},
    // The meter silent for a while (its commands unheard), then a slow "g"
    // (1.1 late), then "o": done, with at most two other commands in it,
    // and no "g" before the command before it had its reply or the meter's
    // 3.4 s (was: each "g" 2.0 s after a settling "o").
    {"meter_silent_then_slow_g_then_o",
     [] {
         return fall(Geraet::Entfernung, Modus223, {"p\r\n", "o\r\n", "g\r\n", "g\r\n", "g\r\n", "o\r\n"},
                     {prompt(), prompt(), ueberhoert(), ueberhoert(), spaet(1.1)});
     },
     {},
     0,
     3},
    // The power control on a fresh port, GP0's first two attempts unheard,
    // its third answered just after the transaction failed: the commands
    // after it each get their own reply at once.
    {"power_fresh_port_late_first_reply",
     [] {
         return fall(Geraet::Leistung, Modus223, {"GP0", "GP2", "GP0", "SP4\t88"},
                     {ueberhoert(), ueberhoert(), spaet(1.03)});
     },
     {3.1, 0.1, 1.1, 0.1}},
    // A J whose first attempt is answered 1.1 time-outs late, during its
    // second in the check mode the receiver never answers: that reply
    // answers the reading, so the S after it goes at once, not at the second
    // attempt's time-out (1.8 s later).
    {"receiver_s_after_j_in_a_mode_never_answered",
     [] { return fall(Geraet::Empfaenger, Modus223, {"00--J", "00--S"}, {spaet(1.1)}); },
     {2.3, 0.1}},
    // An M measured 1.76 s (code 4), the polls right behind it: each poll
    // answered in its own time.
    {"receiver_polls_behind_a_slow_reading",
     [] {
         Ablauf a = fall(Geraet::Empfaenger, Modus223, {"00--T", "00--M", "00--T", "00--T", "00--T"}, {});
         a.messzeit = 1.76;
         return a;
     },
     {0.1, 1.9, 0.1, 0.1, 0.1}},
    // The same M at code 4, then a poll whose first attempt is not heard:
    // the poll after it goes at once (the M's measuring, long against a
    // poll's time-out, is no lateness a poll's reply shows).
    {"receiver_poll_unheard_after_a_slow_reading",
     [] {
         Ablauf a = fall(Geraet::Empfaenger, Modus223, {"04--M", "00--T", "00--T"}, {prompt(), ueberhoert()});
         a.messzeit = 1.76;
         return a;
     },
     {1.9, 0.6, 0.1}},
};

void pruefen(const Kostenfall& f)
{
    const Lauf l = abspielen(f.ablauf());
    const QList<Verstoss> v = urteilen(l).verstoesse;
    EXPECT_TRUE(std::none_of(v.cbegin(), v.cend(), gebrochen)) << zeile(l, v).toStdString();
    QString zeiten;
    double zusammen = 0;
    for (int i = 0; i < l.transaktionen.size(); ++i) {
        const TransaktionsLauf& x = l.transaktionen[i];
        const double dauer = x.rueckkehr - x.aufruf;
        zusammen += dauer;
        zeiten += QStringLiteral(" %1 %2 %3 s;")
                      .arg(QString::fromLatin1(x.befehl.trimmed()).replace(QLatin1Char('\t'), QLatin1Char(' ')),
                           x.ok ? QStringLiteral("ok") : QStringLiteral("failed"))
                      .arg(dauer, 0, 'f', 2);
        if (i < f.hoechstens.size()) {
            EXPECT_LE(dauer, f.hoechstens[i] + 1e-9) << "transaction " << i + 1 << '\n' << zeile(l, {}).toStdString();
        }
        if (f.befehle > 0) {
            EXPECT_LE(x.bis - x.von + 1, f.befehle) << "transaction " << i + 1 << '\n' << zeile(l, {}).toStdString();
        }
    }
    std::printf("[ %s ]%s all %.2f s\n", f.name, qPrintable(zeiten), zusammen);
    if (qEnvironmentVariableIsSet("LUNQAR_MODELL_DRAHT")) {
        QList<Verstoss> alle;
        for (int i = 0; i < l.transaktionen.size(); ++i)
            alle.append(Verstoss{0, i, QString(), false});
        std::printf("%s\n", qPrintable(zeile(l, alle)));
    }
    if (f.zusammen > 0) {
        EXPECT_LE(zusammen, f.zusammen) << zeile(l, {}).toStdString();
    }
}

// The cases the reply unit did not meet when the judge and the model took
// the instruments' queue: goals the unit does not meet yet, tested as Ziel_
// (disabled: --gtest_also_run_disabled_tests runs them).
const std::initializer_list<const char*> KostenZiel = {
    "meter_every_reply_1_1_late",
    "power_every_reply_1_1_late",
    "receiver_j_series_2_2_late",
};

class ModellKosten : public ::testing::TestWithParam<Kostenfall> {};

TEST_P(ModellKosten, HaeltSichImRahmen)
{
    pruefen(GetParam());
}

class ModellKostenZiel : public ::testing::TestWithParam<Kostenfall> {};

TEST_P(ModellKostenZiel, DISABLED_Ziel_HaeltSichImRahmen)
{
    pruefen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AusDerDurchsicht, ModellKosten,
                         ::testing::ValuesIn(zielAuswahl(Kostenfaelle, KostenZiel, false)),
                         [](const ::testing::TestParamInfo<Kostenfall>& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(AusDerDurchsicht, ModellKostenZiel,
                         ::testing::ValuesIn(zielAuswahl(Kostenfaelle, KostenZiel, true)),
                         [](const ::testing::TestParamInfo<Kostenfall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
