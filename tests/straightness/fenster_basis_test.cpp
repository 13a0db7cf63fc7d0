// What the straightness window takes from the measuring-window base and the
// instrument connection, end to end against the simulator: every way the
// window goes closes every port, a command that would reconfigure a port
// waits for the transaction in progress, the window's shortcuts work
// wherever the focus is, and measuring keys pressed in a row each measure.
#include "common/eingabe.h"
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;

class FensterBasis : public FensterTest {
protected:
    // The window online with the receiver, the distance meter and power control.
    FormGeradheit* mitAllenGeraeten()
    {
        setzen("LunqarInfo", "DistoON", "-1");
        setzen("LunqarInfo", "DistoPortNr", "3");
        setzen("LunqarInfo", "DistoBaudRate", "0");
        setzen("LunqarInfo", "LaserPowerControl", "-1");
        setzen("LunqarInfo", "LevelPortNr", "2");
        setzen("LunqarInfo", "NormInt_Laser", "70");
        if (!simStarten({"--devices", "receiver,disto,level", "--intensity", "70", "--noise", "0"}))
            return nullptr;
        app().LaserFaktor = 2.0;
        instrumente().LevelKanal.Param2 = 100;
        return geradheitOeffnen();
    }
    bool alleGeschlossen()
    {
        return !m_sim.programmHaeltOffen("receiver") && !m_sim.programmHaeltOffen("disto")
               && !m_sim.programmHaeltOffen("level");
    }
};

struct Weg {
    const char* name;
    std::function<void(FormGeradheit*)> gehen;
    bool fensterBleibt;
};

void PrintTo(const Weg& w, std::ostream* os)
{
    *os << w.name;
}

class SchliessWeg : public FensterBasis, public ::testing::WithParamInterface<Weg> {};

TEST_P(SchliessWeg, JederWegSchliesstJedenPort)
{
    QPointer<FormGeradheit> f = mitAllenGeraeten();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline()) << texte().join('|').toStdString();
    ASSERT_TRUE(f->kameraPort().istOffen());
    ASSERT_TRUE(f->distoPort().istOffen());
    ASSERT_TRUE(f->levelPort().istOffen());
    ASSERT_EQ(m_sim.anzahl("receiver closed"), 0);
    for (const char* g : {"receiver", "disto", "level"})
        ASSERT_TRUE(m_sim.programmHaeltOffen(g)) << g;

    GetParam().gehen(f);
    ASSERT_TRUE(warten([this] { return alleGeschlossen(); })) << m_sim.zeilen().join('|').toStdString();
    if (GetParam().fensterBleibt) {
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->kameraPort().istOffen());
        EXPECT_FALSE(f->timer("tmrPolling")->isActive());
        EXPECT_FALSE(f->timer("tmrJ")->isActive());
        // And back: the ports open again and the poll runs.
        f->instrumenteWiederOnline();
        EXPECT_TRUE(f->istOnline());
        EXPECT_TRUE(f->kameraPort().istOffen());
        EXPECT_TRUE(f->timer("tmrPolling")->isActive());
    } else {
        ASSERT_TRUE(warten([&] { return f.isNull(); }));
        EXPECT_EQ(FormGeradheit::offen(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Geradheit, SchliessWeg,
    ::testing::Values(Weg{"ZweiSchritte", [](FormGeradheit* f) { f->close(); }, false},
                      Weg{"MenueBeenden", [](FormGeradheit* f) { f->menue("M_Beenden")->trigger(); }, false},
                      Weg{"RahmenGeloescht", [](FormGeradheit* f) { delete f->parentWidget(); }, false},
                      Weg{"FensterGeloescht", [](FormGeradheit* f) { delete f; }, false},
                      Weg{"Freigegeben", [](FormGeradheit* f) { f->instrumenteFreigeben(); }, true}),
    [](const ::testing::TestParamInfo<Weg>& i) { return std::string(i.param.name); });

struct Zurueckgestellt {
    const char* name;
    const char* menue;
    std::function<bool(FormGeradheit*)> gelaufen;
};

void PrintTo(const Zurueckgestellt& z, std::ostream* os)
{
    *os << z.name;
}

class WaehrendDerTransaktion : public FensterBasis, public ::testing::WithParamInterface<Zurueckgestellt> {};

TEST_P(WaehrendDerTransaktion, MenuebefehlLaeuftDanach)
{
    // Every reply takes 300 ms: a command chosen meanwhile finds the window
    // inside a transaction.
    ASSERT_TRUE(simStarten({"--reply-delay", "300"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline());
    QSignalSpy zu(f.data(), &FormGeradheit::geschlossen);

    bool gewaehlt = false, sofortGelaufen = true, nochInDerTransaktion = false;
    int wartend = 0;
    QTimer wahl;
    wahl.setInterval(5);
    QObject::connect(&wahl, &QTimer::timeout, [&] {
        // This timer fires in the event loop the transaction waits in.
        if (!f || !f->transaktionLaeuft())
            return;
        wahl.stop();
        f->menue(GetParam().menue)->trigger();
        gewaehlt = true;
        sofortGelaufen = GetParam().gelaufen(f);
        nochInDerTransaktion = f->transaktionLaeuft();
        wartend = f->zurueckgestellteBefehle();
    });
    wahl.start();
    ASSERT_TRUE(warten([&] { return gewaehlt; }, 10000));
    EXPECT_FALSE(sofortGelaufen);
    EXPECT_TRUE(nochInDerTransaktion);
    EXPECT_EQ(wartend, 1);
    ASSERT_TRUE(warten([&] { return !f || GetParam().gelaufen(f); }, 10000));
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Geradheit, WaehrendDerTransaktion,
    ::testing::Values(
        Zurueckgestellt{"Simulation", "M_ZQKSimulation", [](FormGeradheit* f) { return !f->istOnline(); }},
        Zurueckgestellt{"Beenden", "M_Beenden", [](FormGeradheit* f) { return f->schliessenAngefordert(); }}),
    [](const ::testing::TestParamInfo<Zurueckgestellt>& i) { return std::string(i.param.name); });

TEST_F(FensterBasis, EinWunschWaehrendEinesLangenAustauschsVerfaelltNicht)
{
    // Every reading takes 3 s, longer than the 1.4 s latch: the key that
    // ends the run is pressed while the receiver measures, and the run ends
    // with that reading instead of going on.
    ASSERT_TRUE(simStarten({"--measure-delay", "3000", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([&] { return f->timer("tmrPolling")->isActive(); }));
    m_sim.senden("key J");
    int jBeimDruck = -1;
    QTimer druck;
    druck.setInterval(20);
    QObject::connect(&druck, &QTimer::timeout, [&] {
        // This timer fires in the event loop the exchange waits in; the
        // first reading was asked for a moment ago, its reply is 3 s away.
        const int j = m_sim.befehle('J').size();
        if (!f || j == 0 || !f->transaktionLaeuft())
            return;
        druck.stop();
        jBeimDruck = j;
        f->knopf("XYMPN")->trigger();
    });
    druck.start();
    ASSERT_TRUE(warten([&] { return jBeimDruck > 0; }));
    ASSERT_TRUE(warten([&] { return f->timer("tmrPolling")->isActive() && !f->timer("tmrJ")->isActive(); }));
    EXPECT_EQ(m_sim.befehle('J').size(), jBeimDruck);
    EXPECT_EQ(f->tastenstatus(), "K");
}

TEST_F(FensterBasis, KurzbefehleWirkenWoAuchImmerDerFokusIst)
{
    ASSERT_TRUE(simStarten({"--x", "0.25", "--noise", "0"}));
    FormGeradheit* f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    ui::MainWindow& haupt = hauptfenster();
    haupt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    // The focus leaves the window (as after an adjustment with the toolbar
    // disabled): nothing in it has the focus any more.
    if (QWidget* w = QApplication::focusWidget())
        w->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(&haupt, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));
    EXPECT_EQ(app().records.GerX.Werte[1], 0.25);
    // The focus in a control of the main window's own: still the window's key.
    haupt.werkzeugleiste()->setFocus();
    QTest::keyClick(haupt.werkzeugleiste(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 2; }));
}

} // namespace
} // namespace lunqar::test
