// Test entry point: a QApplication exists for every test (widgets, timers and
// serial ports need one), on the offscreen platform unless one is set.
#include "common/test_support.h"
#include "core/dictionary.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test may touch the user's own files, whatever the environment names
    // (a LUNQAR_SETTINGS the user exported, the session's runtime folder
    // with the parallelism window's line store, a line store, a PDF to print
    // to or a port map of the program's switches): everything goes to a
    // throw-away folder. Only this program started again by a test (a child
    // that shares a file with it) keeps what that test set. Such a child is
    // told by the throw-away folder of the test that started it, which
    // exists only while that test runs: no environment outside the tests
    // names it. The settings file is there, empty: a change is written only
    // into a settings file that exists (the first start's Yes makes it).
    QTemporaryDir settingsDir;
    const QString eltern = qEnvironmentVariable("LUNQAR_TEST_ELTERN");
    const bool kindEinesTests = !eltern.isEmpty() && QFileInfo(eltern).isDir();
    if (!kindEinesTests) {
        for (const char* schalter : {"LUNQAR_LINE_STORE", "LUNQAR_PRINT_PDF", "LUNQAR_PORTS"})
            qunsetenv(schalter);
        qputenv("XDG_RUNTIME_DIR", settingsDir.path().toLocal8Bit());
    }
    if (!kindEinesTests || qEnvironmentVariableIsEmpty("LUNQAR_SETTINGS")) {
        qputenv("LUNQAR_SETTINGS", settingsDir.filePath("lunqar.ini").toLocal8Bit());
        lunqar::test::writeAll(settingsDir.filePath("lunqar.ini"), QByteArray());
    }
    // A child's runtime folder is the one its test gave it, or this one.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", settingsDir.path().toLocal8Bit());
    qputenv("LUNQAR_TEST_ELTERN", settingsDir.path().toLocal8Bit());
    // Qt keeps its file dialog's state (the side list's width, the column
    // heads, the folders visited) in the user's QtProject.conf: a test's
    // dialog opens as a user's first one does, and leaves nothing behind.
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    // Every instrument state a test creates waits longer for replies: a
    // loaded machine makes them late, not missing.
    if (qEnvironmentVariableIsEmpty("LUNQAR_REPLY_TIME_FACTOR"))
        qputenv("LUNQAR_REPLY_TIME_FACTOR", QByteArray::number(4 * lunqar::test::zeitFaktor()));
    QApplication app(argc, argv);
    // Every caption is a text of the dictionary, joined texts and labels
    // included: each test reads them in German unless it opens another
    // dictionary or language itself.
    if (lunqar::DicOeffnen(lunqar::test::binPath(QStringLiteral("lunqar.db"))))
        lunqar::DicSprache(0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
