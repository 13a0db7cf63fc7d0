// The parallelism and the squareness window beside a receiver that answers
// every command late, its polls included (common/spaeter_empfaenger.h): the
// first press is measured whatever the polls do, the status line names the
// receiver while its polls fail, and a receiver late within its promise
// keeps its port.
#include "common/parallel_sim.h"
#include "common/spaeter_empfaenger.h"

#include "core/app_state.h"
#include "core/leerwert.h"
#include "instruments/ui/instrument_verbindung.h"

#include <QPointer>
#include <string>

namespace lunqar::test {
namespace {

using ui::FormParallel;

struct ParallelSpaet {
    const char* befehl;   // the main window's command that opens the window
    SpaeteAntworten fall;
};

class ParallelSpaeteAntworten : public ParallelSimTest, public ::testing::WithParamInterface<ParallelSpaet> {};

TEST_P(ParallelSpaeteAntworten, ErsterDruckWirdBedient)
{
    eigeneZeitouts();
    ASSERT_TRUE(simStarten({"--x", "1.0", "--y", "0", "--noise", "0", "--trace-replies"}));
    QPointer<FormParallel> f = oeffnen(GetParam().befehl);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline()) << texte().join('|').toStdString();
    const auto& werte = app().records.ParX.Werte;
    const auto mp = std::size_t(app().records.ParKopf.MPBlock.AktMP);
    ASSERT_EQ(werte[mp], LeerWert);
    spaetDruecken(m_sim, GetParam().fall,
                  {f, &f->verbindung(), [&] { f->knopf("XYMP1")->trigger(); }, QLatin1Char('M'),
                   [&] { return werte[mp] != LeerWert; }});
    if (GetParam().fall.imVersprechen)
        portBliebOffen(m_sim, QStringLiteral("control late receiver"), f->verbindung());
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fenster, ParallelSpaeteAntworten,
    ::testing::Values(ParallelSpaet{"M_Parallelität", SpaeteFaelle[0]}, ParallelSpaet{"M_Parallelität", SpaeteFaelle[1]},
                      ParallelSpaet{"M_Rechtwinkligkeit", SpaeteFaelle[0]},
                      ParallelSpaet{"M_Rechtwinkligkeit", SpaeteFaelle[1]}),
    [](const ::testing::TestParamInfo<ParallelSpaet>& i) {
        return std::string(i.index < 2 ? "Parallelitaet_" : "Rechtwinkligkeit_") + i.param.fall.name;
    });

} // namespace
} // namespace lunqar::test
