// The straightness window after a distance reading that failed (`make
// screenshot`; not a test): the status line names the meter in the
// dialogue language, beside its icon. Without LUNQAR_SCREENSHOT_LANGUAGE in
// all eight languages, into docs/lang/<code>/.
#include "bildordner.h"
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>

namespace lunqar::test {
namespace {

class AusfallBilder : public FensterTest {};

TEST_F(AusfallBilder, DistanzmesserAntwortetNicht)
{
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    setzen("MessInfo_G", "AnzMPs", "11");
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--x", "0.0004", "--noise", "0.0003"}));
    hauptfenster().resize(1280, 1000);
    QPointer<ui::FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline());
    QSignalSpy gemessen(f, &ui::FormGeradheit::punktGemessen);
    for (int i = 0; i < 3; ++i) {
        m_sim.senden(QStringLiteral("distance %1").arg(1000 + 100 * i));
        ASSERT_TRUE(wiederBereit(f));
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return gemessen.count() == i + 1; }));
    }
    // The meter does not hear the next reading.
    ASSERT_TRUE(wiederBereit(f));
    m_sim.senden(QStringLiteral("drop disto 1"));
    f->knopf("XYMP1")->trigger();
    using G = ui::InstrumentVerbindung::Geraet;
    ASSERT_TRUE(warten([&] { return f->verbindung().ausgefallen(G::Distanz); }));
    ASSERT_TRUE(wiederBereit(f));

    const int eine = bildSprache();
    const QList<int> sprachen = eine >= 0 ? QList<int>{eine} : QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    for (const int sprache : sprachen) {
        spracheWechseln(sprache);
        const QString ordner = bildOrdner() + QStringLiteral("/lang/") + sprachKuerzel(sprache);
        ASSERT_TRUE(QDir().mkpath(ordner));
        warten([] { return false; }, 400);
        EXPECT_TRUE(f->window()->grab().save(QDir(ordner).filePath(QStringLiteral("straightness-meter-not-answering.png"))));
    }
}

} // namespace
} // namespace lunqar::test
