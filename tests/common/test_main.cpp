// Test entry point: a QApplication exists for every test (widgets, timers and
// serial ports need one), on the offscreen platform unless one is set.
#include "common/test_support.h"
#include "core/dictionary.h"
#include "core/utilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The folders of a user's own files besides the settings, runtime and
// config folders: what the program keeps of its own (its measurement folder
// where the settings' cannot be made, the line store where there is no
// runtime folder) and what Qt and the libraries below it keep.
constexpr const char* kNutzerOrdner[][2] = {
    {"XDG_DATA_HOME", "daten"},
    {"XDG_CACHE_HOME", "cache"},
    {"XDG_STATE_HOME", "zustand"},
    {"HOME", "home"},
};

// CTest asks every test program for its list of tests before each run after
// a build (--gtest_list_tests), one program after another and under the
// limit of a time-out: the list needs neither the application nor the
// dictionary nor a folder, which on a loaded machine cost more than the list.
bool nurAuflisten(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

// A test's child is told by a file only its parent run writes, into the
// run's own throw-away folder: its name holds a random token, and so does
// its content. LUNQAR_TEST_ELTERN names that file. A folder a user exported
// (one of theirs, even a running run's) is no mark, and a run's mark goes
// with its folder when the run ends: such a run keeps none of the user's
// folders.
const QString kMarkenName = QStringLiteral("lunqar-testlauf.");

bool kindEinesTestlaufs(const QString& marke)
{
    const QFileInfo datei(marke);
    const QString token = datei.fileName().mid(kMarkenName.size());
    if (!datei.fileName().startsWith(kMarkenName) || token.size() != 32 || !datei.isFile() || datei.isSymLink())
        return false;
    QFile f(marke);
    return f.open(QIODevice::ReadOnly) && f.read(64) == token.toLatin1();
}

// The mark of this run, for the test programs it starts. A child may run as
// another user (a test run by root writes as "nobody"): it may read the mark,
// and it reaches the folders it is given, but lists nothing of the run's.
QString markeSetzen(const QTemporaryDir& ordner)
{
    const QByteArray token = QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0')
                             + QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    const QString marke = ordner.filePath(kMarkenName + QString::fromLatin1(token));
    QFile f(marke);
    if (!f.open(QIODevice::WriteOnly) || f.write(token) != token.size())
        return QString();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(ordner.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return marke;
}

} // namespace

int main(int argc, char** argv)
{
    if (nurAuflisten(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test may touch the user's own files, whatever the environment names
    // (a LUNQAR_SETTINGS the user exported, the session's runtime folder
    // with the parallelism window's line store, the data, cache and state
    // folders and the home folder, a line store, a PDF to print to or a port
    // map of the program's switches): everything goes to a throw-away
    // folder, and so does what every process the tests start writes there
    // (this program again, the program, the simulator): they inherit it.
    // Only this program started again by a test (a child that shares a file
    // with it) keeps what that test set. Such a child is told by the mark
    // its parent run wrote, which exists only while that run does. The
    // settings file is there, empty: a change is written only into a
    // settings file that exists (the first start's Yes makes it).
    QTemporaryDir settingsDir;
    const bool kindEinesTests = kindEinesTestlaufs(qEnvironmentVariable("LUNQAR_TEST_ELTERN"));
    if (!kindEinesTests) {
        for (const char* schalter : {"LUNQAR_LINE_STORE", "LUNQAR_PRINT_PDF", "LUNQAR_PORTS"})
            qunsetenv(schalter);
    }
    if (!kindEinesTests || qEnvironmentVariableIsEmpty("LUNQAR_SETTINGS")) {
        qputenv("LUNQAR_SETTINGS", settingsDir.filePath("lunqar.ini").toLocal8Bit());
        lunqar::test::writeAll(settingsDir.filePath("lunqar.ini"), QByteArray());
    }
    // A child's folders are the ones its test gave it, or this run's. The
    // runtime folder is the user's alone, as Qt takes no other.
    if (!kindEinesTests || qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString laufzeit = settingsDir.filePath(QStringLiteral("laufzeit"));
        QDir().mkpath(laufzeit);
        QFile::setPermissions(laufzeit, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", laufzeit.toLocal8Bit());
    }
    for (const auto& [variable, ordner] : kNutzerOrdner) {
        if (kindEinesTests && !qEnvironmentVariableIsEmpty(variable))
            continue;
        const QString pfad = settingsDir.filePath(QString::fromLatin1(ordner));
        QDir().mkpath(pfad);
        qputenv(variable, pfad.toLocal8Bit());
    }
    qputenv("LUNQAR_TEST_ELTERN", markeSetzen(settingsDir).toLocal8Bit());
    // Qt keeps its file dialog's state (the side list's width, the column
    // heads, the folders visited) in the user's QtProject.conf: a test's
    // dialog opens as a user's first one does, and leaves nothing behind.
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    // Every instrument state a test creates waits longer for replies: a
    // loaded machine makes them late, not missing.
    if (qEnvironmentVariableIsEmpty("LUNQAR_REPLY_TIME_FACTOR"))
        qputenv("LUNQAR_REPLY_TIME_FACTOR", QByteArray::number(4 * lunqar::test::zeitFaktor()));
    QApplication app(argc, argv);
    // The program's own measurement folder lies beside the program: for a
    // test program that would be the build folder, so it lies in the
    // throw-away folder.
    lunqar::SetzeProgrammOrdner(settingsDir.filePath(QStringLiteral("programm")));
    // Every caption is a text of the dictionary, joined texts and labels
    // included: each test reads them in German unless it opens another
    // dictionary or language itself.
    if (lunqar::DicOeffnen(lunqar::test::binPath(QStringLiteral("lunqar.db"))))
        lunqar::DicSprache(0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
