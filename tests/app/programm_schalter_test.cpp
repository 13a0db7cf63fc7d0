// The program reads only the switches of tests, benchmarks and set-up from its
// environment; pictures of the documentation are the picture tools' business
// (tests/screenshots), so no window changes its pauses or takes pictures
// because a variable is set.
#include "common/test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

TEST(ProgrammSchalter, NurSchalterVonTestsUndBenchmarksKeineBilder)
{
    const QSet<QString> erlaubt = {
        QStringLiteral("LUNQAR_SETTINGS"),         QStringLiteral("LUNQAR_DICTIONARY"),
        QStringLiteral("LUNQAR_SCRIPT_ANSWERS"),   QStringLiteral("LUNQAR_QUIT_WHEN_READY"),
        QStringLiteral("LUNQAR_QUIT_WHEN_SHOWN"),  QStringLiteral("LUNQAR_PORTS"),
        QStringLiteral("LUNQAR_PRINT_PDF"),        QStringLiteral("LUNQAR_LINE_STORE"),
        QStringLiteral("LUNQAR_REPLY_TIME_FACTOR"),
        // Not a switch: the session's runtime folder, where the line store lies.
        QStringLiteral("XDG_RUNTIME_DIR"),
    };
    static const QRegularExpression lesen(
        QStringLiteral(R"re((qEnvironmentVariable\w*|qgetenv|getenv)\s*\(\s*"([^"]+)")re"));
    static const QRegularExpression bild(QStringLiteral("SCREENSHOT|LUNQAR_DEMO|LUNQAR_POSITION_FILE"));
    QStringList treffer;
    int gelesen = 0;
    QDirIterator it(sourcePath(QStringLiteral("src")), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString rel = pfad.mid(sourcePath(QStringLiteral("src")).size() + 1);
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(pfad);
        const QString text = QString::fromUtf8(f.readAll());
        auto m = lesen.globalMatch(text);
        while (m.hasNext()) {
            const QString name = m.next().captured(2);
            ++gelesen;
            if (!erlaubt.contains(name))
                treffer << rel + QStringLiteral(": ") + name;
        }
        if (const auto b = bild.match(text); b.hasMatch())
            treffer << rel + QStringLiteral(": ") + b.captured(0);
    }
    EXPECT_GE(gelesen, 8);   // the scan sees the switches the program does read
    EXPECT_TRUE(treffer.isEmpty()) << qPrintable(treffer.join(QLatin1Char('\n')));
}

} // namespace
} // namespace lunqar::test
