// The reply unit against a model of each instrument (tools/modell): the
// program's own protocol functions on thousands of seeded schedules per
// instrument (the receiver checking in one mode and in both, the power
// control, the distance meter), each checked against the four rules of
// ablauf_spielen.h: no value from another command's reply, every command
// with an effect sent and heard, no point lost whose reply came within its
// last attempt's time-out, and the cost budget. Then the cases of the
// issue that found them, as fixed schedules; each is also a seed of the
// fuzz target fuzz_reply_schedules, which the suite replays.
#include "modell/ablauf.h"
#include "modell/ablauf_spielen.h"

#include "common/test_support.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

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
};

void PrintTo(const Reihe& r, std::ostream* os)
{
    *os << r.name;
}

const Reihe Reihen[] = {
    {"receiver_one_mode", Geraet::Empfaenger, 0, 2500, 1000000},
    {"receiver_both_modes", Geraet::Empfaenger, Modus223 | Modus95, 2500, 2000000},
    {"power_control", Geraet::Leistung, 0, 2500, 3000000},
    {"meter", Geraet::Entfernung, 0, 2500, 4000000},
};

class ModellAblauf : public ::testing::TestWithParam<Reihe> {};

TEST_P(ModellAblauf, TausendeSaaten)
{
    const Reihe& r = GetParam();
    std::map<int, int> anzahl;
    std::map<int, QStringList> zeilen;
    int gebrochen = 0, transaktionen = 0;
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < r.anzahl; ++i) {
        const Lauf l = abspielen(ablaufAusSaat(r.saat + quint64(i), r.geraet, r.modi));
        transaktionen += int(l.transaktionen.size());
        const QList<Verstoss> v = pruefen(l);
        if (v.isEmpty())
            continue;
        ++gebrochen;
        QList<int> regeln;
        for (const Verstoss& x : v)
            if (!regeln.contains(x.regel))
                regeln << x.regel;
        for (const int regel : regeln) {
            ++anzahl[regel];
            if (zeilen[regel].size() < ZeilenJeRegel)
                zeilen[regel] << zeile(l, v);
        }
    }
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
}

INSTANTIATE_TEST_SUITE_P(JeGeraet, ModellAblauf, ::testing::ValuesIn(Reihen),
                         [](const ::testing::TestParamInfo<Reihe>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
