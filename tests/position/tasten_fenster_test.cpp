// The receiver's keys in the three windows that keep a press made during a
// reading (the position window, the environment analysis and the live
// display), against the simulator: a key that the receiver tells in every
// reply while it is held down is one press, one reading; a press of the key
// line during a reading is kept as the keyboard's and the receiver's are,
// and carried out after it.
#include "common/druckmuster.h"
#include "common/simulator.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"
#include "core/app_state.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/ui/form_position.h"
#include "position/ui/form_umgebungs_analyse.h"
#include "position/ui/form_xyz_num.h"
#include "position/ui/wire_live.h"
#include "position/ui/wire_umgebung.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace lunqar::test {
namespace {

enum class Fenster { Position, Umgebung, Live };

void PrintTo(Fenster f, std::ostream* os)
{
    *os << (f == Fenster::Position ? "Position" : f == Fenster::Umgebung ? "Umgebung" : "Live");
}

class TastenFenster : public ::testing::TestWithParam<Fenster> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_umgebung.gueltig());
        m_umgebung.instrumenteEinstellen(85, true);
        for (const auto& [key, wert] : {std::pair{"Filter", "2"}, std::pair{"Montage", "0"}})
            PutProfile(QStringLiteral("MessInfo_O"), QString::fromLatin1(key), QString::fromLatin1(wert));
        m_leitung = m_umgebung.pfad(QStringLiteral("taste1"));
        ASSERT_TRUE(tastenleitung(m_leitung, false));
        PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1KeyLine"), m_leitung);
    }
    void TearDown() override
    {
        delete m_fenster.data();
        m_haupt.reset();
        m_sim.beenden();
    }

    // The simulator (a reading takes `lesungMs`), the window from its command
    // in the main window, online and polling, the main window active.
    bool oeffnen(int lesungMs)
    {
        if (!TestUmgebung::simulatorStarten(m_sim, {"--x", "0.5", "--noise", "0", "--measure-delay",
                                                    QString::number(lesungMs)}))
            return false;
        m_haupt = std::make_unique<ui::MainWindow>();
        const char* befehl = "";
        switch (GetParam()) {
        case Fenster::Position:
            ui::wirePosition(*m_haupt);
            befehl = "M_Position";
            break;
        case Fenster::Umgebung:
            ui::wireUmgebungsAnalyse(*m_haupt);
            befehl = "M_UmgebungsAnalyse";
            break;
        case Fenster::Live:
            ui::wireLiveDisplay(*m_haupt);
            befehl = "3D_NUM";
            break;
        }
        m_haupt->resize(1300, 1000);
        m_haupt->show();
        QAction* a = m_haupt->befehl(QString::fromLatin1(befehl));
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        switch (GetParam()) {
        case Fenster::Position:
            m_fenster = ui::FormPosition::offen();
            break;
        case Fenster::Umgebung:
            m_fenster = ui::FormUmgebungsAnalyse::offen();
            break;
        case Fenster::Live:
            m_fenster = ui::FormXyzNum::offen();
            break;
        }
        return m_fenster && warten([this] { return m_fenster->einrichtungBegonnen() && ruhig(); });
    }
    // Polling, nothing measured or asked for.
    bool ruhig() const
    {
        return m_fenster && m_fenster->timer(QStringLiteral("tmrPolling"))->isActive() && m_fenster->untaetig();
    }
    const SerialPortControl& kameraPort() const
    {
        if (auto* f = qobject_cast<ui::FormXyzNum*>(m_fenster.data()))
            return f->verbindung().kameraPort();
        return static_cast<const ui::ReihenFenster*>(m_fenster.data())->verbindung().kameraPort();
    }
    int lesungen() { return m_sim.befehle('M').size(); }
    // Several polls later nothing more has been measured.
    void nichtsMehr(int erwartet)
    {
        const int polls = m_sim.befehle('T').size();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
        EXPECT_EQ(lesungen(), erwartet);
    }

    TestUmgebung m_umgebung;
    ScopedMessages m_msgs;
    Simulator m_sim;
    std::unique_ptr<ui::MainWindow> m_haupt;
    QPointer<ui::MessFenster> m_fenster;
    QString m_leitung;
};

// The receiver tells M in every reply while it is held: one reading, however
// many polls see the key after it.
TEST_P(TastenFenster, EmpfaengerGehaltenIstEineLesung)
{
    ASSERT_TRUE(oeffnen(300));
    m_sim.senden(QStringLiteral("hold M"));
    ASSERT_TRUE(warten([this] { return lesungen() >= 1; }));
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 30; }, 60000));
    m_sim.senden(QStringLiteral("release"));
    ASSERT_TRUE(warten([this] { return ruhig(); }));
    nichtsMehr(1);
    // Let go, the next press is a new one.
    m_sim.senden(QStringLiteral("key M"));
    ASSERT_TRUE(warten([this] { return lesungen() == 2 && ruhig(); }));
    nichtsMehr(2);
}

// A press of the key line during a reading is carried out after it.
TEST_P(TastenFenster, TastenleitungWaehrendDerLesungWirdBehalten)
{
    ASSERT_TRUE(oeffnen(frist(2000)));
    QSignalSpy gesehen(&kameraPort(), &SerialPortControl::dsrGeaendert);
    // The line held once the reading runs and let go once the port has seen
    // it, from a timer: it fires in the event loop the reading's exchange
    // waits in, as a hand presses during the reading.
    bool gehalten = false, losgelassen = false;
    QTimer blick;
    blick.setInterval(20);
    QObject::connect(&blick, &QTimer::timeout, [&] {
        if (!gehalten && lesungen() == 1)
            gehalten = tastenleitung(m_leitung, true);
        else if (gehalten && !gesehen.isEmpty() && gesehen.last().at(0).toBool()) {
            blick.stop();
            losgelassen = tastenleitung(m_leitung, false);
        }
    });
    blick.start();
    m_sim.senden(QStringLiteral("key M"));
    ASSERT_TRUE(warten([&] { return losgelassen; }));
    ASSERT_TRUE(warten([&] { return !gesehen.last().at(0).toBool(); }));
    ASSERT_TRUE(warten([this] { return lesungen() == 2 && ruhig(); }, 30000)) << lesungen() << " readings";
    nichtsMehr(2);
}

INSTANTIATE_TEST_SUITE_P(Fenster, TastenFenster,
                         ::testing::Values(Fenster::Position, Fenster::Umgebung, Fenster::Live),
                         [](const ::testing::TestParamInfo<Fenster>& i) { return ::testing::PrintToString(i.param); });

} // namespace
} // namespace lunqar::test
