// How soon the straightness window shows a distance reading that failed, on
// the meter's own time-out, measuring time and pauses: a "g" the meter does
// not hear, and the first "g" after the meter turned 1.6 of its time-outs
// late. The seconds from the press are printed for the record; the test
// asserts what shows and that nothing was stored.
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <cstdio>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;

class GeradheitFehlschlagZeit : public FensterTest {};

TEST_F(GeradheitFehlschlagZeit, FehlgeschlageneDistanzSichtbarNachDemDruck)
{
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    setzen("MessInfo_G", "AnzMPs", "12");
    instrumente() = InstrumentZustand();
    instrumente().antwortFaktor = zeitFaktor();
    ui::InstrumentVerbindung::pausen() = ui::InstrumentVerbindung::Pausen{};
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--x", "0.1", "--noise", "0", "--trace-replies"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline());
    QLabel* info = f->verbindung().anzeigen().info;
    const double frist = instrumente().distoMessZeit + 2.0;
    const struct {
        const char* was;
        QString steuerung;
    } faelle[] = {
        {"one \"g\" not heard", QStringLiteral("drop disto 1")},
        {"the meter just turned 1.6 time-outs late", QStringLiteral("late disto %1").arg(qint64(1.6 * frist * zeitFaktor() * 1000))},
    };
    int distanz = 1000;
    for (const auto& c : faelle) {
        // A point stored first, and the icon gone.
        QSignalSpy vorher(f, &FormGeradheit::punktGemessen);
        ASSERT_TRUE(wiederBereit(f)) << c.was;
        m_sim.senden(QStringLiteral("distance %1").arg(distanz += 100));
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return vorher.count() == 1; })) << c.was;
        ASSERT_TRUE(warten([&] { return info->isHidden(); })) << c.was;
        ASSERT_TRUE(wiederBereit(f)) << c.was;
        m_sim.senden(QStringLiteral("distance %1").arg(distanz += 100));
        m_sim.senden(c.steuerung);
        QSignalSpy gemessen(f, &FormGeradheit::punktGemessen);
        QElapsedTimer uhr;
        uhr.start();
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return f->infoIcon() == QLatin1String("ICONDISTO") && !info->isHidden(); }, 60000))
            << c.was;
        std::printf("%s: the failure shown %.2f s after the press\n", c.was, double(uhr.elapsed()) / 1000);
        EXPECT_EQ(gemessen.count(), 0) << c.was;
    }
}

} // namespace
} // namespace lunqar::test
