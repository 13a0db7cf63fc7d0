/*
 * Implements the straightness window fixture. SetUp points the settings at a fresh temporary ini,
 * resets application and instrument state, shortens pauses and writes a default profile.
 * simStarten launches the simulator and maps its device paths to COM ports in that profile.
 * hauptfenster builds the main window on first use, and geradheitOeffnen triggers its straightness
 * command and waits for the form.
 */
#include "fenster_sim.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/wire_straightness.h"

#include <QAction>
#include <QTest>

namespace lunqar::test {

void FensterTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // Set before any profile value is written below.
    qputenv("LUNQAR_SETTINGS", m_dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    // The dictionary is opened only once and reused by later tests in the same process.
    if (!DicOffen())
        DicOeffnen(binPath(QStringLiteral("lunqar.db")));
    DicSprache(0);
    resetAppState();
    app().CrLf = QStringLiteral("\r\n");
    app().Cr = QStringLiteral("\r");
    instrumente() = InstrumentZustand();
    // The distance meter's fixed pauses only cost time here.
    instrumente().distoPauseSchliessen = 0.01;
    instrumente().distoPauseSenden = 0.05;
    instrumente().levelLesePause = 0.1;
    // A late reply on a loaded machine is not a silent receiver.
    instrumente().antwortFaktor = 4 * zeitFaktor();
    ui::FormGeradheit::Pausen& p = ui::FormGeradheit::pausen();
    p.nachMP = 0.05;
    p.fehler = 0.05;
    p.leistung = 0.05;
    p.distoStart = 0.02;
    p.tasteLeitung = 0.05;
    setzen("LunqarInfo", "PortNr", "1");
    setzen("LunqarInfo", "BaudRate", "2");
    setzen("LunqarInfo", "KameraID", "0");
    setzen("LunqarInfo", "NormInt_Laser", "85");
    setzen("LunqarInfo", "LaserPowerControl", "0");
    setzen("LunqarInfo", "DistoON", "0");
    setzen("LunqarInfo", "PfadMessFile", m_dir.path());
    setzen("MessInfo_G", "AutoAdapt", "0");
    setzen("MessInfo_G", "AnzMPs", "5");
    setzen("MessInfo_G", "Distanz", "1000");
    setzen("MessInfo_G", "Filter", "0");
    setzen("MessInfo_G", "Montage", "0");
}

void FensterTest::TearDown()
{
    // The open form is deleted before the main window is reset.
    if (ui::FormGeradheit* f = ui::FormGeradheit::offen())
        delete f;
    m_haupt.reset();
    m_sim.beenden();
    qunsetenv("LUNQAR_SETTINGS");
}

void FensterTest::setzen(const QString& sektion, const QString& key, const QString& wert)
{
    PutProfile(sektion, key, wert);
}

void FensterTest::mehrsegmentEinstellen()
{
    // Eleven points in three segments of five with two overlapping: 5 + 3 + 3 = 11.
    const char* const werte[][2] = {{"QVS_ON", "-1"},      {"AnzMPs", "11"},       {"Distanz", "500"},
                                    {"AnzSegment", "3"},   {"AnzMP_Segment", "5"}, {"AnzMP_Ueberlappung", "2"},
                                    {"AutoAdapt", "0"}};
    for (const auto& [key, wert] : werte)
        setzen(QStringLiteral("MessInfo_G"), QString::fromLatin1(key), QString::fromLatin1(wert));
}

bool FensterTest::simStarten(QStringList optionen)
{
    // The simulator runs the receiver alone unless the caller names its own devices.
    if (!optionen.contains(QStringLiteral("--devices")))
        optionen << QStringLiteral("--devices") << QStringLiteral("receiver");
    if (!m_sim.starten(QStringList{QStringLiteral("--trace"), QStringLiteral("--control")} + optionen))
        return false;
    // Receiver to COM1, level to COM2, disto to COM3; the last two only when the simulator reports
    // a path, matching PortNr 1 and the tests' DistoPortNr 3.
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1"), m_sim.pfad(QStringLiteral("receiver")));
    if (!m_sim.pfad(QStringLiteral("level")).isEmpty())
        PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM2"), m_sim.pfad(QStringLiteral("level")));
    if (!m_sim.pfad(QStringLiteral("disto")).isEmpty())
        PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM3"), m_sim.pfad(QStringLiteral("disto")));
    return true;
}

ui::MainWindow& FensterTest::hauptfenster()
{
    // Built once per test and released in TearDown.
    if (!m_haupt) {
        m_haupt = std::make_unique<ui::MainWindow>();
        ui::wireStraightness(*m_haupt);
        m_haupt->resize(1300, 1000);
        m_haupt->show();
    }
    return *m_haupt;
}

ui::FormGeradheit* FensterTest::geradheitOeffnen()
{
    QAction* f2 = hauptfenster().befehl(QStringLiteral("M_Geradheit"));
    // Returns nullptr when the command is missing or disabled, or when the form never opens or is
    // not set up within warten's default 5000 ms.
    if (!f2 || !f2->isEnabled())
        return nullptr;
    f2->trigger();
    ui::FormGeradheit* f = ui::FormGeradheit::offen();
    if (!f || !warten([f] { return f->eingerichtet(); }))
        return nullptr;
    return f;
}

QStringList FensterTest::texte() const
{
    QStringList t;
    // Texts of the scripted message boxes shown so far; an empty list means none appeared.
    for (const auto& b : m_msgs.script.boxes)
        t << b.text;
    return t;
}

} // namespace lunqar::test
