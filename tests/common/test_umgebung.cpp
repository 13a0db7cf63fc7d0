/*
 * Gives every window and end-to-end test the same starting point. The constructor body runs after
 * the temporary folder and the settings file object exist, so every path it uses lies in that
 * folder. It then empties the settings file, opens the dictionary in the test's language unless
 * OhneWoerterbuch, resets the application state and sets short instrument pauses. The destructor
 * puts back only the connection pauses. The other methods write settings values, and
 * simulatorStarten maps the devices only after the simulator has started.
 */
#include "common/test_umgebung.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "core/ui/schriftwahl.h"
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"
#include "instruments/ui/instrument_verbindung.h"

namespace lunqar::test {

TestUmgebung::TestUmgebung(int sprache)
{
    // A file, empty: only the first start's Yes makes one from nothing, and
    // every value a test sets goes into it.
    writeAll(einstellungsDatei(), QByteArray());
    if (sprache != OhneWoerterbuch) {
        if (!DicOffen())
            DicOeffnen(binPath(QStringLiteral("lunqar.db")));
        DicSprache(sprache);
        ui::SchriftenFestlegen();
    }
    // The reset clears the whole state, so the line ends must be set after it or they would be
    // lost.
    resetAppState();
    app().CrLf = QStringLiteral("\r\n");
    app().Cr = QStringLiteral("\r");
    // The instruments' fixed pauses only cost time here; a late reply on a
    // loaded machine is not a silent device.
    InstrumentZustand& z = instrumente();
    // Every test starts from a fresh instrument state before the shorter times are set on top of
    // it.
    z = InstrumentZustand();
    z.distoPauseSchliessen = 0.01;
    z.distoMessZeit = 0.05;
    // The reply factor scales with the load factor, so a factor of 3 gives 12.
    z.antwortFaktor = 4 * zeitFaktor();
    ui::InstrumentVerbindung::pausen() = ui::InstrumentVerbindung::Pausen{0.05, 0.05, 0.05, 0.02, 0.05};
    // The log of opened ports is cleared here, so a test sees only the ports it opened itself.
    SerialPortControl::oeffnungsProtokoll().clear();
}

TestUmgebung::~TestUmgebung()
{
    // The pauses are shared by all tests, so the defaults must come back for tests that use no
    // environment.
    ui::InstrumentVerbindung::pausen() = ui::InstrumentVerbindung::Pausen{};
}

void TestUmgebung::setzen(const QString& sektion, const QString& key, const QString& wert)
{
    PutProfile(sektion, key, wert);
}

void TestUmgebung::instrumenteEinstellen(int normIntensitaet, bool mitSchraegstrich) const
{
    // These pairs are written in this order to the LunqarInfo section, each one as a string.
    const char* const werte[][2] = {{"PortNr", "1"},   {"BaudRate", "2"},          {"KameraID", "0"},
                                    {"DistoON", "0"},  {"LaserPowerControl", "0"}};
    for (const auto& [key, wert] : werte)
        setzen(QStringLiteral("LunqarInfo"), QString::fromLatin1(key), QString::fromLatin1(wert));
    setzen(QStringLiteral("LunqarInfo"), QStringLiteral("NormInt_Laser"), QString::number(normIntensitaet));
    // With mitSchraegstrich the path becomes ordner() plus "/", as in "/tmp/x/", and without it
    // stays "/tmp/x".
    setzen(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"),
           mitSchraegstrich ? ordner() + QLatin1Char('/') : ordner());
}

void TestUmgebung::simulatorZuordnen(const Simulator& sim, int kameraPort, int levelPort, int distoPort)
{
    const std::pair<int, const char*> geraete[] = {{kameraPort, "receiver"}, {levelPort, "level"}, {distoPort, "disto"}};
    for (const auto& [port, geraet] : geraete) {
        const QString pfad = sim.pfad(QString::fromLatin1(geraet));
        // A port of 0, or a device the simulator gives no path for, leaves that COM entry
        // unwritten.
        if (port && !pfad.isEmpty())
            setzen(QStringLiteral("SerialPorts"), QStringLiteral("COM%1").arg(port), pfad);
    }
}

bool TestUmgebung::simulatorStarten(Simulator& sim, QStringList optionen)
{
    // Empty options become "--devices receiver", and "--trace --control" always goes in front.
    if (!optionen.contains(QStringLiteral("--devices")))
        optionen << QStringLiteral("--devices") << QStringLiteral("receiver");
    if (!sim.starten(QStringList{QStringLiteral("--trace"), QStringLiteral("--control")} + optionen))
        return false;
    simulatorZuordnen(sim);
    return true;
}

} // namespace lunqar::test
