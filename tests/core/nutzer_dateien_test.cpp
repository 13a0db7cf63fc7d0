// A run of the tests touches none of the user's files, whatever the
// environment names: a settings file, a runtime, config, data, cache and
// state folder, a home folder, a line store, a PDF to print to and a port
// map the user exported all give way to the run's own throw-away folder,
// for the run and for every process it starts. A test's own child (this
// program started again by a test) keeps the settings file that test gave
// it; a LUNQAR_TEST_ELTERN the user exported makes no run a child.
#include "common/test_support.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/utilities.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace lunqar::test {
namespace {

// The switches and folders of the user that a run must not use, and the
// folder below the user's own each of those folders is in.
struct NutzerVariable {
    const char* name;
    const char* ordner;   // empty: a file or folder given as it is
};
const NutzerVariable kNutzerVariablen[] = {
    {"LUNQAR_SETTINGS", ""},        {"XDG_RUNTIME_DIR", "laufzeit"}, {"XDG_CONFIG_HOME", "config"},
    {"XDG_DATA_HOME", "daten"},     {"XDG_CACHE_HOME", "cache"},     {"XDG_STATE_HOME", "zustand"},
    {"HOME", "home"},               {"LUNQAR_LINE_STORE", ""},       {"LUNQAR_PRINT_PDF", ""},
    {"LUNQAR_PORTS", ""},
};

// Every entry below the folder with its kind, size and content, as a tester
// compares a user's folders before and after a run.
QStringList stand(const QString& ordner)
{
    QStringList s;
    QDirIterator it(ordner, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo i(it.next());
        const QString rel = QDir(ordner).relativeFilePath(i.filePath());
        s << (i.isDir() ? rel + QStringLiteral("/")
                        : QStringLiteral("%1 %2 %3")
                              .arg(rel)
                              .arg(i.size())
                              .arg(QString::fromLatin1(
                                  QCryptographicHash::hash(readAll(i.filePath()), QCryptographicHash::Sha256).toHex())));
    }
    s.sort();
    return s;
}

TEST(NutzerDateien, EinTestlaufBeruehrtKeineDateiDesBenutzers)
{
    QTemporaryDir nutzer;
    ASSERT_TRUE(nutzer.isValid());
    const QString einstellungen = nutzer.filePath("lunqar.ini");
    const QByteArray inhalt = "[LunqarInfo]\nVersion=v6301\nPortNr=4\n";
    ASSERT_TRUE(writeAll(einstellungen, inhalt));
    // A file a run's mark would be, not written by a run.
    const QString falscheMarke = nutzer.filePath("lunqar-testlauf.0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(writeAll(falscheMarke, "0123456789abcdef0123456789abcdef\n"));
    struct Fall {
        const char* name;
        bool kindEinesTests;   // started by a test that gives it its file
        QString eltern;        // LUNQAR_TEST_ELTERN as the user exported it; empty: none
    };
    const Fall faelle[] = {
        {"a run started by the user", false, {}},
        {"a stray LUNQAR_TEST_ELTERN: a folder of the user's", false, nutzer.path()},
        {"a stray LUNQAR_TEST_ELTERN: the folder of a run that runs",
         false, QFileInfo(qEnvironmentVariable("LUNQAR_TEST_ELTERN")).absolutePath()},
        {"a stray LUNQAR_TEST_ELTERN: a file named as a run's mark", false, falscheMarke},
        {"a test's child", true, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir kindDir;
        ASSERT_TRUE(kindDir.isValid());
        const QString kindDatei = kindDir.filePath("lunqar.ini");
        ASSERT_TRUE(writeAll(kindDatei, inhalt));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (f.kindEinesTests) {
            env.insert("LUNQAR_SETTINGS", kindDatei);
        } else {
            // As the user's shell has it: every folder exported, each
            // holding a file of the user's, and no mark of a test run or a
            // stray one.
            env.remove("LUNQAR_TEST_ELTERN");
            if (!f.eltern.isEmpty())
                env.insert("LUNQAR_TEST_ELTERN", f.eltern);
            env.insert("LUNQAR_SETTINGS", einstellungen);
            env.insert("LUNQAR_LINE_STORE", nutzer.filePath("linien"));
            env.insert("LUNQAR_PRINT_PDF", nutzer.filePath("protokoll.pdf"));
            env.insert("LUNQAR_PORTS", nutzer.filePath("ports"));
            for (const NutzerVariable& v : kNutzerVariablen) {
                if (*v.ordner == 0)
                    continue;
                const QString ordner = nutzer.filePath(QString::fromLatin1(v.ordner));
                ASSERT_TRUE(QDir().mkpath(ordner));
                ASSERT_TRUE(writeAll(QDir(ordner).filePath("eigen"), v.name));
                env.insert(v.name, ordner);
            }
        }
        const QStringList vorher = stand(nutzer.path());
        env.insert("LUNQAR_TEST_NUTZERKIND", "1");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NutzerDateienKind.*"});
        ASSERT_TRUE(p.waitForFinished(frist(60000)));
        const QString ausgabe = QString::fromLocal8Bit(p.readAll());
        ASSERT_EQ(p.exitCode(), 0) << qPrintable(ausgabe);
        EXPECT_EQ(readAll(einstellungen), inhalt);
        const auto m = QRegularExpression("einstellungen <([^>]*)>").match(ausgabe);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(ausgabe);
        if (f.kindEinesTests) {
            EXPECT_EQ(m.captured(1), kindDatei);
            EXPECT_TRUE(readAll(kindDatei).contains("PortNr=9\n"));
            continue;
        }
        EXPECT_FALSE(m.captured(1).startsWith(nutzer.path())) << qPrintable(ausgabe);
        // Neither the run nor a process it starts (the program, the
        // simulator, this program again) is told a folder of the user's.
        for (const NutzerVariable& v : kNutzerVariablen)
            for (const char* wer : {"", "kind "})
                EXPECT_FALSE(ausgabe.contains(
                    QStringLiteral("%1%2 <%3").arg(QString::fromLatin1(wer), QString::fromLatin1(v.name), nutzer.path())))
                    << wer << v.name;
        EXPECT_EQ(stand(nutzer.path()), vorher) << qPrintable(ausgabe);
    }
}

// The child's part: a change of the settings, and what it was given.
TEST(NutzerDateienKind, Schreiben)
{
    if (qEnvironmentVariableIsEmpty("LUNQAR_TEST_NUTZERKIND"))
        GTEST_SKIP() << "a child's part, run by NutzerDateien";
    EXPECT_TRUE(PutProfile("LunqarInfo", "PortNr", "9"));
    // Where the settings' folder for measurements cannot be made, the
    // program makes one in the user's data folder.
    QTemporaryDir dir;
    ASSERT_TRUE(writeAll(dir.filePath("datei"), "x"));
    EXPECT_TRUE(QFileInfo(MessDateiOrdner(dir.filePath("datei/LunqarFiles/"), dir.path())).isDir());
    std::printf("einstellungen <%s>\n", qPrintable(SettingsStore::path()));
    for (const NutzerVariable& v : kNutzerVariablen)
        std::printf("%s <%s>\n", v.name, qgetenv(v.name).constData());
    // What a process started by a test is given.
    QProcess kind;
    kind.start(QStringLiteral("env"), {});
    ASSERT_TRUE(kind.waitForFinished(frist(30000)));
    for (const QByteArray& zeile : kind.readAllStandardOutput().split('\n'))
        for (const NutzerVariable& v : kNutzerVariablen)
            if (zeile.startsWith(QByteArray(v.name) + '='))
                std::printf("kind %s <%s>\n", v.name, zeile.mid(qsizetype(qstrlen(v.name)) + 1).constData());
    std::fflush(stdout);
}

} // namespace
} // namespace lunqar::test
