// Asked only for its list of tests, as CTest asks every test program before
// a run after a build, one after another and under a time-out, a test
// program lists them without starting the application: no window system,
// dictionary or folder is needed for the list, and none of them is slow to
// start on a loaded machine.
#include "common/test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

TEST(Auflisten, OhneAnwendungUndFenstersystem)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A window system that cannot be reached: the application could not start.
    env.insert("QT_QPA_PLATFORM", "xcb");
    for (const char* weg : {"DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(weg);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_list_tests"});
    ASSERT_TRUE(p.waitForFinished(frist(60000)));
    const QString liste = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << qPrintable(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(liste.contains("Auflisten.\n  OhneAnwendungUndFenstersystem\n")) << qPrintable(liste);
}

} // namespace
} // namespace lunqar::test
