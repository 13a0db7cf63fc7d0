// The program as a whole, run as a process: first start, refused default
// tree, other settings version, missing or damaged dictionary, settings that
// cannot be written. Boxes are answered through LUNQAR_SCRIPT_ANSWERS and
// printed to standard error.
#include "common/simulator.h"
#include "common/test_support.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using lunqar::test::binPath;
using lunqar::test::readAll;
using lunqar::test::writeAll;

namespace {

struct Lauf {
    int status = -1;
    QString boxen;       // standard error
};

Lauf starte(const QString& settings, const QString& antworten,
            const QString& dictionary = binPath("lunqar.db"), const QString& portKarte = QString(),
            const QList<QPair<QString, QString>>& extra = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, wert] : extra)
        env.insert(name, wert);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUNQAR_SETTINGS", settings);
    env.insert("LUNQAR_DICTIONARY", dictionary);
    env.insert("LUNQAR_SCRIPT_ANSWERS", antworten);
    if (portKarte.isEmpty()) {
        env.insert("LUNQAR_QUIT_WHEN_SHOWN", "1");
    } else {
        // The whole start with the first activation, on a port map whose one
        // port leads nowhere.
        env.insert("LUNQAR_PORTS", portKarte);
        env.insert("LUNQAR_QUIT_WHEN_READY", "1");
    }
    p.setProcessEnvironment(env);
    p.start(binPath("lunqar"), {});
    Lauf l;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    l.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    l.boxen = QString::fromUtf8(p.readAllStandardError());
    return l;
}

int boxAnzahl(const QString& boxen)
{
    return int(boxen.count("BOX\t"));
}

} // namespace

TEST(ProgramTest, FirstStartWritesTheDefaultTreeAndTheNextStartAsksNothing)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("lunqar.ini");
    ASSERT_TRUE(writeAll(ini, ""));
    Lauf l = starte(ini, "6");
    EXPECT_EQ(l.status, 0) << qPrintable(l.boxen);
    EXPECT_EQ(boxAnzahl(l.boxen), 1) << qPrintable(l.boxen);
    const QByteArray inhalt = readAll(ini);
    EXPECT_TRUE(inhalt.contains("Version=v6301"));
    EXPECT_TRUE(inhalt.contains("PortNr=4"));
    EXPECT_TRUE(inhalt.contains("NormInt_Laser=88"));
    l = starte(ini, "");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(boxAnzahl(l.boxen), 0) << qPrintable(l.boxen);
}

TEST(ProgramTest, RefusingTheDefaultTreeEndsWithStartInitFailed)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("lunqar.ini");
    ASSERT_TRUE(writeAll(ini, ""));
    const Lauf l = starte(ini, "7");
    EXPECT_NE(l.status, 0);
    EXPECT_TRUE(l.boxen.contains("BOX\tLUNQAR-Start Init-ERR\tStart-Init failed\t48")) << qPrintable(l.boxen);
}

TEST(ProgramTest, OtherVersionIsKeptOnNo)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("lunqar.ini");
    const QByteArray alt = "[LunqarInfo]\nVersion=v6300\nPortNr=7\nSprache=1\nMassArt=0\n\n[Toleranz_G]\nXGesamt=0.01\n";
    ASSERT_TRUE(writeAll(ini, alt));
    Lauf l = starte(ini, "7");
    EXPECT_NE(l.status, 0);
    EXPECT_EQ(readAll(ini), alt);
    l = starte(ini, "6");
    EXPECT_EQ(l.status, 0) << qPrintable(l.boxen);
    EXPECT_TRUE(readAll(ini).contains("Version=v6301"));
    EXPECT_TRUE(readAll(ini).contains("PortNr=4"));
}

TEST(ProgramTest, MissingOrDamagedDictionaryEndsWithAMessage)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("lunqar.ini");
    ASSERT_TRUE(writeAll(dir.filePath("kaputt.db"), QByteArray(2048, 'x')));
    for (const QString& dic : {dir.filePath("fehlt.db"), dir.filePath("kaputt.db")}) {
        const Lauf l = starte(ini, "", dic);
        EXPECT_NE(l.status, 0) << qPrintable(dic);
        EXPECT_EQ(boxAnzahl(l.boxen), 1) << qPrintable(l.boxen);
        EXPECT_TRUE(l.boxen.contains("dictionary")) << qPrintable(l.boxen);
    }
}

TEST(ProgramTest, SettingsFolderThatCannotBeWrittenGivesText601)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeAll(dir.filePath("datei"), "x"));
    const Lauf l = starte(dir.filePath("datei/lunqar.ini"), "6");
    EXPECT_NE(l.status, 0);
    EXPECT_EQ(boxAnzahl(l.boxen), 2) << qPrintable(l.boxen);
    EXPECT_TRUE(l.boxen.contains("settings folder")) << qPrintable(l.boxen);
}

// Where the file system refuses the settings lock (NFS wants a descriptor
// open for writing; some mounts answer ENOLCK to every lock), a first start
// writes the default tree, as before there was a lock; the next start
// applies a damaged unit system as the first item and writes nothing, as a
// start writes only what its user answered. The program runs with a flock
// preloaded that answers as such a mount does.
TEST(ProgramTest, OnAMountThatRefusesTheLockTheStartWrites)
{
    for (const char* art : {"nfs", "enolck"}) {
        SCOPED_TRACE(art);
        QTemporaryDir dir;
        const QString ini = dir.filePath("lunqar.ini");
        ASSERT_TRUE(writeAll(ini, ""));
        QString asan = qEnvironmentVariable("ASAN_OPTIONS");
        asan += asan.isEmpty() ? QStringLiteral("verify_asan_link_order=0") : QStringLiteral(":verify_asan_link_order=0");
        const QList<QPair<QString, QString>> mount = {{"LD_PRELOAD", QStringLiteral(LUNQAR_FLOCK_NAHT)},
                                                      {"LUNQAR_TEST_FLOCK", art},
                                                      {"ASAN_OPTIONS", asan}};
        Lauf l = starte(ini, "6", binPath("lunqar.db"), QString(), mount);
        EXPECT_EQ(l.status, 0) << qPrintable(l.boxen);
        EXPECT_EQ(boxAnzahl(l.boxen), 1) << qPrintable(l.boxen);
        QByteArray inhalt = readAll(ini);
        EXPECT_TRUE(inhalt.contains("Version=v6301"));
        ASSERT_TRUE(inhalt.contains("MassArt=0\n"));
        ASSERT_TRUE(writeAll(ini, inhalt.replace("MassArt=0\n", "MassArt=7\n")));
        l = starte(ini, "", binPath("lunqar.db"), QString(), mount);
        EXPECT_EQ(l.status, 0) << qPrintable(l.boxen);
        EXPECT_EQ(boxAnzahl(l.boxen), 0) << qPrintable(l.boxen);
        EXPECT_EQ(readAll(ini), inhalt);
    }
}

TEST(ProgramTest, GarbledSettingsFileNeverCrashes)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("lunqar.ini");
    QByteArray muell;
    for (int i = 0; i < 5000; ++i)
        muell.append(char((i * 7919) % 256));
    ASSERT_TRUE(writeAll(ini, muell));
    const Lauf l = starte(ini, "6");
    EXPECT_EQ(l.status, 0) << qPrintable(l.boxen);
    EXPECT_TRUE(readAll(ini).contains("Version=v6301"));
}

TEST(ProgramTest, FirstActivationAsksAboutAMissingReceiver)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("lunqar.ini");
    const QString karte = dir.filePath("ports.ini");
    ASSERT_TRUE(writeAll(karte, "[SerialPorts]\nCOM1=" + dir.filePath("kein-geraet").toUtf8() + "\n"));
    // Yes to the default tree, then OK to the missing receiver: the program gets ready.
    Lauf l = starte(ini, "6,1", binPath("lunqar.db"), karte);
    EXPECT_EQ(l.status, 0) << qPrintable(l.boxen);
    EXPECT_EQ(boxAnzahl(l.boxen), 2) << qPrintable(l.boxen);
    EXPECT_TRUE(l.boxen.contains("\t49\n")) << qPrintable(l.boxen);   // device warning, OK / Cancel
}

// The whole start of the program as a user has it: against the simulator every instrument is found and nothing is
// asked but the default tree of the first start.
TEST(ProgramTest, TheProgramFindsEverySimulatedInstrument)
{
    lunqar::test::Simulator sim;
    ASSERT_TRUE(sim.starten({"--x", "0.125", "--y", "-0.04", "--intensity", "86"}));
    QTemporaryDir dir;
    const QString ini = dir.filePath("lunqar.ini");
    const QString karte = dir.filePath("ports.ini");
    ASSERT_TRUE(writeAll(karte, "[SerialPorts]\nCOM4=" + sim.pfad("receiver").toUtf8() + "\nCOM5="
                                    + sim.pfad("disto").toUtf8() + "\nCOM1=" + sim.pfad("level").toUtf8() + "\n"));
    const Lauf l = starte(ini, "6", binPath("lunqar.db"), karte);
    EXPECT_EQ(l.status, 0) << qPrintable(l.boxen);
    EXPECT_EQ(boxAnzahl(l.boxen), 1) << qPrintable(l.boxen);   // the default tree only
}
