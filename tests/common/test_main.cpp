// Test entry point: a QApplication exists for every test (widgets, timers and
// serial ports need one), on the offscreen platform unless one is set.
#include "common/test_support.h"
#include "core/dictionary.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test may touch the user's own settings: unless a test sets its own
    // file, everything goes to a throw-away one.
    // It is there, empty: a change is written only into a settings file that
    // exists (the first start's Yes makes it).
    QTemporaryDir settingsDir;
    if (qEnvironmentVariableIsEmpty("LUNQAR_SETTINGS")) {
        qputenv("LUNQAR_SETTINGS", settingsDir.filePath("lunqar.ini").toLocal8Bit());
        lunqar::test::writeAll(settingsDir.filePath("lunqar.ini"), QByteArray());
    }
    // The working line store of the parallelism window lies in the user's
    // runtime folder: a throw-away one, unless the test names its own (a test
    // that starts programs side by side gives them one folder).
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", settingsDir.path().toLocal8Bit());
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
