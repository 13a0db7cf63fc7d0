// A run of the tests touches none of the user's files, whatever the
// environment names: a settings file, a runtime folder, a line store, a PDF
// to print to and a port map the user exported all give way to the run's
// own throw-away folder. A test's own child (this program started again by
// a test) keeps the settings file that test gave it.
#include "common/test_support.h"
#include "core/profile.h"
#include "core/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace lunqar::test {
namespace {

// The switches and folders of the user that a run must not use.
const char* const kNutzerVariablen[] = {"LUNQAR_SETTINGS", "XDG_RUNTIME_DIR", "LUNQAR_LINE_STORE",
                                        "LUNQAR_PRINT_PDF", "LUNQAR_PORTS"};

TEST(NutzerDateien, EinTestlaufBeruehrtKeineDateiDesBenutzers)
{
    QTemporaryDir nutzer;
    ASSERT_TRUE(nutzer.isValid());
    const QString einstellungen = nutzer.filePath("lunqar.ini");
    const QByteArray inhalt = "[LunqarInfo]\nVersion=v6301\nPortNr=4\n";
    ASSERT_TRUE(writeAll(einstellungen, inhalt));
    struct Fall {
        const char* name;
        bool kindEinesTests;   // started by a test that gives it its file
    };
    for (const Fall f : {Fall{"a run started by the user", false}, Fall{"a test's child", true}}) {
        SCOPED_TRACE(f.name);
        QTemporaryDir kindDir;
        ASSERT_TRUE(kindDir.isValid());
        const QString kindDatei = kindDir.filePath("lunqar.ini");
        ASSERT_TRUE(writeAll(kindDatei, inhalt));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (f.kindEinesTests) {
            env.insert("LUNQAR_SETTINGS", kindDatei);
        } else {
            // As the user's shell has it: no mark of a test run.
            env.remove("LUNQAR_TEST_ELTERN");
            env.insert("LUNQAR_SETTINGS", einstellungen);
            env.insert("XDG_RUNTIME_DIR", nutzer.path());
            env.insert("LUNQAR_LINE_STORE", nutzer.filePath("linien"));
            env.insert("LUNQAR_PRINT_PDF", nutzer.filePath("protokoll.pdf"));
            env.insert("LUNQAR_PORTS", nutzer.filePath("ports"));
        }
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
        for (const char* v : kNutzerVariablen)
            EXPECT_FALSE(ausgabe.contains(QStringLiteral("%1 <%2").arg(QString::fromLatin1(v), nutzer.path())))
                << qPrintable(ausgabe);
        EXPECT_EQ(QDir(nutzer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"lunqar.ini"});
    }
}

// The child's part: a change of the settings, and what it was given.
TEST(NutzerDateienKind, Schreiben)
{
    if (qEnvironmentVariableIsEmpty("LUNQAR_TEST_NUTZERKIND"))
        GTEST_SKIP() << "a child's part, run by NutzerDateien";
    EXPECT_TRUE(PutProfile("LunqarInfo", "PortNr", "9"));
    std::printf("einstellungen <%s>\n", qPrintable(SettingsStore::path()));
    for (const char* v : kNutzerVariablen)
        std::printf("%s <%s>\n", v, qgetenv(v).constData());
    std::fflush(stdout);
}

} // namespace
} // namespace lunqar::test
