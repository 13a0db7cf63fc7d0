// The position window, the environment analysis and the live display beside
// a receiver that answers every command late, its polls included
// (common/spaeter_empfaenger.h): a single reading and the start of a
// continuous run are served at once whatever the polls do, the status line
// names the receiver while its polls fail, and a receiver late within its
// promise keeps its port.
#include "common/simulator.h"
#include "common/spaeter_empfaenger.h"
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
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace lunqar::test {
namespace {

// Which of the three windows a row opens; it picks both the main window command in oeffnen and the
// form whose offen() supplies the window.
enum class Fenster { Position, Umgebung, Live };

// One test row. Rows that share a name differ only in fall, and the suite joins the two into the
// test name.
struct PositionSpaet {
    const char* name;
    Fenster fenster;
    const char* knopf;   // the toolbar key pressed
    char buchstabe;      // the command it sends
    // The late-answer case from SpaeteFaelle; its imVersprechen decides whether the test also
    // checks that the port stayed open.
    SpaeteAntworten fall;
};

class PositionSpaeteAntworten : public ::testing::TestWithParam<PositionSpaet> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_umgebung.gueltig());
        m_umgebung.instrumenteEinstellen(85, true);
        // Both measuring sections get Filter and Montage set to "0" before any window is opened
        // and reads them.
        for (const char* s : {"MessInfo_O", "MessInfo_G"}) {
            PutProfile(QString::fromLatin1(s), QStringLiteral("Filter"), QStringLiteral("0"));
            PutProfile(QString::fromLatin1(s), QStringLiteral("Montage"), QStringLiteral("0"));
        }
        eigeneZeitouts();
    }
    void TearDown() override
    {
        // The QPointer goes null once the window has been destroyed, so an already closed window
        // is not deleted twice; the window goes before the main window that wired it.
        if (m_fenster)
            delete m_fenster.data();
        m_haupt.reset();
        m_sim.beenden();
    }
    // The window of the row from the main window's command, polling.
    ui::MessFenster* oeffnen(Fenster w)
    {
        m_haupt = std::make_unique<ui::MainWindow>();
        ui::wirePosition(*m_haupt);
        ui::wireUmgebungsAnalyse(*m_haupt);
        ui::wireLiveDisplay(*m_haupt);
        m_haupt->resize(1300, 1000);
        m_haupt->show();
        // The main window command for each window kind; anything other than Position or Umgebung
        // opens the live display.
        const char* befehl = w == Fenster::Position ? "M_Position" : w == Fenster::Umgebung ? "M_UmgebungsAnalyse" : "3D_NUM";
        QAction* a = m_haupt->befehl(QString::fromLatin1(befehl));
        // A missing or disabled command yields nullptr, which the test's ASSERT_NE then reports.
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        if (w == Fenster::Live)
            m_fenster = ui::FormXyzNum::offen();
        else if (w == Fenster::Umgebung)
            m_fenster = ui::FormUmgebungsAnalyse::offen();
        else
            m_fenster = ui::FormPosition::offen();
        // The window counts as open only once its tmrPolling timer runs, so every test starts with
        // polls against the late receiver already going; a timeout also yields nullptr.
        if (!m_fenster || !warten([this] { return m_fenster->timer(QStringLiteral("tmrPolling"))->isActive(); }))
            return nullptr;
        return m_fenster;
    }

    TestUmgebung m_umgebung;
    ScopedMessages m_msgs;
    Simulator m_sim;
    std::unique_ptr<ui::MainWindow> m_haupt;
    QPointer<ui::MessFenster> m_fenster;
};

TEST_P(PositionSpaeteAntworten, DruckWirdBedient)
{
    const PositionSpaet& p = GetParam();
    ASSERT_TRUE(TestUmgebung::simulatorStarten(m_sim, {"--x", "0.1", "--y", "0.2", "--noise", "0", "--trace-replies"}));
    ui::MessFenster* f = oeffnen(p.fenster);
    ASSERT_NE(f, nullptr);
    SpaeterDruck d;
    d.fenster = f;
    d.buchstabe = QLatin1Char(p.buchstabe);
    // By default the press counts as shown once the point count rises above its value before the
    // press.
    const int vorher = app().records.PosKopf.MessAblauf_O.AnzPunkte;
    d.gezeigt = [vorher] { return app().records.PosKopf.MessAblauf_O.AnzPunkte > vorher; };
    if (auto* live = qobject_cast<ui::FormXyzNum*>(f)) {
        ASSERT_TRUE(live->verbindung().istOnline());
        d.verbindung = &live->verbindung();
        // The live display is judged instead by its X text differing from the text it showed
        // before the press.
        const QString leer = live->wertText(0);
        // p is captured by reference; GetParam's row outlives the test body and so these lambdas.
        d.druecken = [live, &p] { live->tasteGedrueckt(QString::fromLatin1(p.knopf)); };
        d.gezeigt = [live, leer] { return live->wertText(0) != leer; };
    } else {
        auto* reihe = qobject_cast<ui::ReihenFenster*>(f);
        ASSERT_NE(reihe, nullptr);
        ASSERT_TRUE(reihe->istOnline());
        d.verbindung = &reihe->verbindung();
        d.druecken = [reihe, &p] { reihe->knopf(QString::fromLatin1(p.knopf))->trigger(); };
    }
    spaetDruecken(m_sim, p.fall, d);
    // Only a receiver late within its promise must keep its port; the other case skips this check.
    if (p.fall.imVersprechen)
        portBliebOffen(m_sim, QStringLiteral("control late receiver"), *d.verbindung);
    // No message box may have come up in any case.
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

// Four window and key pairs, each run under SpaeteFaelle[0] and SpaeteFaelle[1], giving eight
// tests.
INSTANTIATE_TEST_SUITE_P(
    Fenster, PositionSpaeteAntworten,
    ::testing::Values(PositionSpaet{"PositionM", Fenster::Position, "XYMP1", 'M', SpaeteFaelle[0]},
                      PositionSpaet{"PositionM", Fenster::Position, "XYMP1", 'M', SpaeteFaelle[1]},
                      PositionSpaet{"PositionReiheJ", Fenster::Position, "XYMPN", 'J', SpaeteFaelle[0]},
                      PositionSpaet{"PositionReiheJ", Fenster::Position, "XYMPN", 'J', SpaeteFaelle[1]},
                      PositionSpaet{"UmgebungLaufJ", Fenster::Umgebung, "XYMPNN", 'J', SpaeteFaelle[0]},
                      PositionSpaet{"UmgebungLaufJ", Fenster::Umgebung, "XYMPNN", 'J', SpaeteFaelle[1]},
                      PositionSpaet{"LiveM", Fenster::Live, "XYMP1", 'M', SpaeteFaelle[0]},
                      PositionSpaet{"LiveM", Fenster::Live, "XYMP1", 'M', SpaeteFaelle[1]}),
    [](const ::testing::TestParamInfo<PositionSpaet>& i) {
        // For example, "PositionM" and the case's name joined by "_".
        return std::string(i.param.name) + "_" + i.param.fall.name;
    });

} // namespace
} // namespace lunqar::test
