#pragma once
// The set-up every window and end-to-end test shares, in one place: a
// settings file of its own in a temporary folder, empty at first
// (LUNQAR_SETTINGS; the one before is put back at the end), the dictionary in the test's language, a
// fresh application state, the instrument state with short fixed pauses, the
// instrument settings of the simulator's receiver at port 1, and the
// simulator's devices wired to ports 1 to 3 through the settings.
//
// A fixture holds one as a member: it is set up before SetUp and taken down
// after TearDown, so the windows a test opened are gone before the settings
// file goes.
#include "common/einstellungs_datei.h"
#include "common/simulator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lunqar::test {

class TestUmgebung {
public:
    // sprache: the dictionary's language (0 German, 1 English), or
    // OhneWoerterbuch: the test opens the dictionary itself, as the program
    // does at start-up.
    static constexpr int OhneWoerterbuch = -1;
    explicit TestUmgebung(int sprache = 0);
    ~TestUmgebung();
    TestUmgebung(const TestUmgebung&) = delete;
    TestUmgebung& operator=(const TestUmgebung&) = delete;

    bool gueltig() const { return dir_.isValid(); }
    // The temporary folder, a file in it, and the settings file.
    QString ordner() const { return dir_.path(); }
    QString pfad(const QString& name) const { return dir_.filePath(name); }
    QString einstellungsDatei() const { return pfad(QStringLiteral("lunqar.ini")); }

    // One value of the settings file.
    static void setzen(const QString& sektion, const QString& key, const QString& wert);

    // The receiver at port 1 with 19200 baud and camera 0, the laser's
    // normal intensity, no power control and no distance meter; measurements
    // go to the temporary folder (with a closing "/" when mitSchraegstrich).
    void instrumenteEinstellen(int normIntensitaet = 85, bool mitSchraegstrich = false) const;

    // Maps the devices the simulator runs to the ports given (0: not mapped).
    static void simulatorZuordnen(const Simulator& sim, int kameraPort = 1, int levelPort = 2, int distoPort = 3);
    // Starts the simulator with its trace and control input (the receiver
    // alone unless the options name --devices) and maps its devices to the
    // ports 1 (receiver), 2 (level) and 3 (distance meter).
    static bool simulatorStarten(Simulator& sim, QStringList optionen);

private:
    QTemporaryDir dir_;
    EinstellungsDatei einstellungen_{einstellungsDatei()};
};

} // namespace lunqar::test
