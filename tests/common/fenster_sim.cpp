/*
 * A gtest fixture for the straightness window. SetUp writes the MessInfo_G settings each test
 * starts from; the main window is made lazily on first use, and the straightness form is opened
 * through its menu command. TearDown deletes the open form first, then the main window, then stops
 * the simulator. There are helpers that wait until a window polls again and that write a
 * straightness file to read back.
 */
#include "common/fenster_sim.h"

#include "common/test_support.h"
#include "core/ui/main_window.h"
#include "core/ui/messfenster.h"
#include "straightness/g_arbeit.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_datei.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/wire_straightness.h"

#include <QAction>
#include <QTest>
#include <QTimer>

namespace lunqar::test {

void FensterTest::SetUp()
{
    // A fatal failure here ends SetUp before any setting is written, and gtest then skips the test
    // body.
    ASSERT_TRUE(m_umgebung.gueltig());
    m_umgebung.instrumenteEinstellen();
    setzen("MessInfo_G", "AutoAdapt", "0");
    setzen("MessInfo_G", "AnzMPs", "5");
    setzen("MessInfo_G", "Distanz", "1000");
    setzen("MessInfo_G", "Filter", "0");
    setzen("MessInfo_G", "Montage", "0");
}

void FensterTest::TearDown()
{
    if (ui::FormGeradheit* f = ui::FormGeradheit::offen())
        delete f;
    m_haupt.reset();
    m_sim.beenden();
}

void FensterTest::setzen(const QString& sektion, const QString& key, const QString& wert)
{
    TestUmgebung::setzen(sektion, key, wert);
}

void FensterTest::mehrsegmentEinstellen()
{
    // 11 points in 3 segments of 5 points each, with 2 points of overlap: 5 + 3 + 3 = 11.
    const char* const werte[][2] = {{"QVS_ON", "-1"},      {"AnzMPs", "11"},       {"Distanz", "500"},
                                    {"AnzSegment", "3"},   {"AnzMP_Segment", "5"}, {"AnzMP_Ueberlappung", "2"},
                                    {"AutoAdapt", "0"}};
    for (const auto& [key, wert] : werte)
        setzen(QStringLiteral("MessInfo_G"), QString::fromLatin1(key), QString::fromLatin1(wert));
}

bool FensterTest::simStarten(QStringList optionen)
{
    return TestUmgebung::simulatorStarten(m_sim, std::move(optionen));
}

ui::MainWindow& FensterTest::hauptfenster()
{
    // Made once per test and reused; TearDown resets it.
    if (!m_haupt) {
        m_haupt = std::make_unique<ui::MainWindow>();
        ui::wireStraightness(*m_haupt);
        // The program captions its main window at start, in the language of
        // the moment; a test may have changed it before.
        m_haupt->setCaptions();
        m_haupt->resize(1300, 1000);
        m_haupt->show();
    }
    return *m_haupt;
}

ui::FormGeradheit* FensterTest::geradheitOeffnen()
{
    QAction* f2 = hauptfenster().befehl(QStringLiteral("M_Geradheit"));
    // A missing or disabled command leaves the form unopened and yields null.
    if (!f2 || !f2->isEnabled())
        return nullptr;
    f2->trigger();
    ui::FormGeradheit* f = ui::FormGeradheit::offen();
    // Null as well when the form never reports itself set up within the wait.
    if (!f || !warten([f] { return f->eingerichtet(); }))
        return nullptr;
    return f;
}

bool FensterTest::wiederBereit(ui::MessFenster* f)
{
    auto ruhig = [f] {
        // Quiet means no measurement runs and the polling timer is active again.
        return f && !f->messungLaeuft() && f->timer(ui::MessFenster::Uhr::Polling)->isActive();
    };
    if (!warten(ruhig))
        return false;
    // Quiet alone could be seen before any poll has run; waiting for one more 'T' command at the
    // simulator proves a poll has gone out since.
    const int polls = m_sim.befehle('T').size();
    return warten([&] { return m_sim.befehle('T').size() > polls && ruhig(); });
}

QStringList FensterTest::texte() const
{
    QStringList t;
    for (const auto& b : m_msgs.script.boxes)
        t << b.text;
    return t;
}

QString FensterTest::geradheitDatei(const QString& name, int mps, double distanz, const char* code)
{
    MessKopf_G kopf;
    AchsDaten_G x, y;
    MPFeld disto{};
    DateiSatz_G satz;
    kopf.MPBlock.AnzMPs = Integer(mps);
    kopf.MPBlock.Distanz = distanz;
    const GerArbeit a{&kopf, &x, &y, &disto, &satz, 0};
    g_MessungInit(a, QStringLiteral("1"));
    kopf.Messart = GMessart::Iso;
    kopf.KameraPort.KameraID = QStringLiteral("0");
    kopf.KameraPort.Filter = QString::fromLatin1(code);
    kopf.SFak = 1;
    QString pfad = m_umgebung.pfad(name);
    // An empty string tells the caller that saving failed.
    return g_DateiSpeichern(a, pfad, false) ? pfad : QString();
}

} // namespace lunqar::test
