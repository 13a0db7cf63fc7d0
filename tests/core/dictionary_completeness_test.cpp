// Every text number the program asks of the dictionary has German and English
// wording. Numbers are collected from the sources: DicText(<number>) and
// DicNr(<number>) (see data/dictionary/README.md).
#include "common/test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

using lunqar::test::binPath;
using lunqar::test::sourcePath;

namespace {

// number -> first place it is used ("file:line")
QMap<int, QString> gesammelteNummern()
{
    static const QRegularExpression muster(QStringLiteral(R"(\b(?:DicText|DicNr)\(\s*(-?\d+)\s*\))"));
    QMap<int, QString> nummern;
    QDirIterator it(sourcePath("src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto treffer = muster.globalMatch(text);
        while (treffer.hasNext()) {
            const auto m = treffer.next();
            const int n = m.captured(1).toInt();
            if (!nummern.contains(n)) {
                const int zeile = int(text.left(m.capturedStart()).count('\n')) + 1;
                nummern.insert(n, QStringLiteral("%1:%2").arg(pfad.mid(sourcePath("").size())).arg(zeile));
            }
        }
    }
    return nummern;
}

} // namespace

TEST(DictionaryCompleteness, EveryTextNumberInTheSourcesHasGermanAndEnglish)
{
    const QMap<int, QString> nummern = gesammelteNummern();
    ASSERT_GT(nummern.size(), 40);   // the main window alone uses more
    QStringList fehlend;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "vollstaendigkeit");
        db.setDatabaseName(binPath("lunqar.db"));
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare("select Deutsch, Englisch from DIC where IDNr = ?"));
        for (auto it = nummern.begin(); it != nummern.end(); ++it) {
            q.bindValue(0, it.key());
            ASSERT_TRUE(q.exec());
            if (!q.next()) {
                fehlend << QStringLiteral("%1 (missing, used at %2)").arg(it.key()).arg(it.value());
                continue;
            }
            if (q.value(0).toString().trimmed().isEmpty())
                fehlend << QStringLiteral("%1 (no German, used at %2)").arg(it.key()).arg(it.value());
            if (q.value(1).toString().trimmed().isEmpty())
                fehlend << QStringLiteral("%1 (no English, used at %2)").arg(it.key()).arg(it.value());
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("vollstaendigkeit");
    EXPECT_TRUE(fehlend.isEmpty()) << qPrintable(fehlend.join("\n"));
}
