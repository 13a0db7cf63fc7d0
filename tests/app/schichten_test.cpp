// The shape of the code: pure layer code (computation, file formats, protocol
// framing in src/<layer>) includes no widget header and no window code, so it
// runs in tests, fuzz targets and the remote control without a screen. The
// build checks the link dependencies the same way (lunqar_check_pure).
#include "common/test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

TEST(Schichten, ReinerCodeOhneFensterUndWidgets)
{
    static const QRegularExpression verboten(QStringLiteral(
        R"re(^\s*#\s*include\s*[<"]((QtWidgets|QtPrintSupport)/|[^>"]*/ui/|Q(Widget|Application|MainWindow|Dialog|)re"
        R"re(MessageBox|FileDialog|InputDialog|ProgressDialog|Label|PushButton|ToolButton|LineEdit|ComboBox|CheckBox|)re"
        R"re(SpinBox|Menu|MenuBar|ToolBar|StatusBar|MdiArea|MdiSubWindow|Layout|[VH]BoxLayout|GridLayout|)re"
        R"re(ScrollArea|Splitter|TabWidget|TableWidget|TreeWidget|ListWidget|Style|Printer|PrinterInfo|)re"
        R"re(PrintDialog|PrintPreviewDialog|PrintPreviewWidget|PageSetupDialog)[>"]))re"),
        QRegularExpression::MultilineOption);
    QStringList treffer;
    int dateien = 0;
    QDirIterator it(sourcePath(QStringLiteral("src")), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString rel = pfad.mid(sourcePath(QStringLiteral("src")).size() + 1);
        // src/<layer>/<file>: pure; src/<layer>/ui/... and src/app hold windows.
        const QStringList teile = rel.split(QLatin1Char('/'));
        if (teile.size() != 2 || teile[0] == QLatin1String("app"))
            continue;
        ++dateien;
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(pfad);
        const QString text = QString::fromUtf8(f.readAll());
        auto m = verboten.globalMatch(text);
        while (m.hasNext())
            treffer << rel + QStringLiteral(": ") + m.next().captured(0).trimmed();
    }
    EXPECT_GT(dateien, 50);
    EXPECT_TRUE(treffer.isEmpty()) << qPrintable(treffer.join(QLatin1Char('\n')));
}

TEST(Schichten, EinZugangZuDenGemeinsamenSaetzen)
{
    // rec() is defined once, beside the records; a second one in a unit
    // would be a copy that could go its own way.
    static const QRegularExpression definition(QStringLiteral(R"re(SharedRecords\s*&\s*rec\s*\(\s*\)\s*\{)re"));
    const QStringList funde = quelltextFunde(definition);
    ASSERT_EQ(funde.size(), 1) << qPrintable(funde.join(QLatin1Char('\n')));
    EXPECT_TRUE(funde.first().contains(QLatin1String("src/core/app_state.h"))) << qPrintable(funde.first());
}

} // namespace
} // namespace lunqar::test
