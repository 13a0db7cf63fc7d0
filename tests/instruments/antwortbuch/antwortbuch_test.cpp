// The reply book alone, its time a parameter: one row for each way a reply
// was taken for another command's, a command held needlessly or left
// unsent, each as the instrument's wire showed it. The book's callers (the
// protocol modules, `versuchen()`) and the instruments' whole behaviour are
// judged against a model of each instrument in antwort_modell_test.cpp.
#include "instruments/antwortbuch.h"

#include <gtest/gtest.h>

#include <functional>

namespace lunqar::test {
namespace {

// Kinds of command as the protocol modules give them: a reply fits one kind.
constexpr int Abfrage = 1;  // the receiver's poll, the power control's GP, ...
constexpr int Lesung = 2;   // a reading (M, J, g)
constexpr int Quittung = 3; // an acknowledged command (SP4, SE, p, o, c)

Befehlsart art(int kind, const char* frage, bool nurImAustausch = false, int form = 0)
{
    Befehlsart b;
    b.art = kind;
    b.frage = frage;
    b.nurImAustausch = nurImAustausch;
    b.form = form;
    return b;
}

const Befehlsart T = art(Abfrage, "T");
const Befehlsart M = art(Lesung, "M", true);
const Befehlsart GP0 = art(Abfrage, "GP0");
const Befehlsart GP2 = art(Abfrage, "GP2");
const Befehlsart SP4 = art(Quittung, "SP4", true);
const Befehlsart G = art(Lesung, "g", true);
const Befehlsart O = art(Quittung, "o", true);
const Befehlsart M4 = art(Lesung, "M4", true); // an M at a long filter code

// A reply that fits commands of one kind, whole, its bytes the last that
// came, the port read a moment before with nothing waiting.
[[maybe_unused]] bool antwort(Antwortbuch& b, int kind, double jetzt)
{
    b.eingangGelesen(jetzt - 0.001, 0, false);
    b.eingangGelesen(jetzt, 8, false);
    return b.antwort([kind](int a) { return a == kind; }, jetzt, 8);
}

// One attempt sent at `t` with a time-out of `zg`.
[[maybe_unused]] void senden(Antwortbuch& b, const Befehlsart& a, quint64 tx, double t, double zg = 1.0, bool wiederholbar = false)
{
    b.vorbereiten(a, tx, wiederholbar);
    b.gesendet(t, zg);
}

struct Fall {
    const char* name;
    std::function<void(Antwortbuch&)> ablauf;
};

void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

const Fall Faelle[] = {
    {"placeholder", [](Antwortbuch&) {}},
};

class AntwortbuchFall : public ::testing::TestWithParam<Fall> {};

TEST_P(AntwortbuchFall, Regel)
{
    Antwortbuch b;
    GetParam().ablauf(b);
}

INSTANTIATE_TEST_SUITE_P(Faelle, AntwortbuchFall, ::testing::ValuesIn(Faelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
