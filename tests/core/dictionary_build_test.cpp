// The dictionary compiler (lunqar-dicbuild, run by the build): every text
// number needs wording in all eight languages; a source with a gap fails the
// build, names the text number and the language, and leaves no dictionary.
#include "common/test_support.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

using lunqar::test::binPath;

namespace {

// The compiler finds columns by their header names; the cases with a column missing from the
// header or given twice depend on that.
const char* const kKopf = "IDNr\tDeutsch\tEnglisch\tFranzoesisch\tItalienisch\tSpanisch\tSchwedisch\tChinese\tJapanese\n";
// A row with wording in all eight languages, used as the complete part of several sources.
const char* const kZeile602 = "602\tNeu\tNew\tNouveau\tNuovo\tNuevo\tNy\t新建\t新規\n";

// The result of one compiler run: status stays -1 when the run timed out or crashed, otherwise it
// holds the exit code; fehler holds what the compiler reported.
struct Lauf {
    int status = -1;
    QString fehler;   // standard error
};

// The target comes first and the sources after it. The wait is capped at 60 seconds, so a compiler
// that hangs fails the test with -1 and does not stall it.
Lauf bauen(const QString& ziel, const QStringList& quellen)
{
    QProcess p;
    p.start(binPath(QStringLiteral("lunqar-dicbuild")), QStringList{ziel} + quellen);
    Lauf l;
    if (!p.waitForFinished(60000))
        return l;
    // A crash is kept apart from a failing exit code, so the failure cases can require that the
    // compiler ended on its own.
    l.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    l.fehler = QString::fromLocal8Bit(p.readAllStandardError());
    return l;
}

// True only when every byte reached the file.
bool schreiben(const QString& pfad, const QByteArray& text)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

TEST(DictionaryBuild, CompleteSourceGivesEveryLanguage)
{
    QTemporaryDir dir;
    const QString quelle = dir.filePath("ok.tsv");
    // The '#' line must be skipped, and row 603 carries a backslash followed by n in every cell,
    // which the check further down expects as a real line break.
    ASSERT_TRUE(schreiben(quelle, QByteArray(kKopf) + "# comment\n" + kZeile602 +
                                      "603\tA\\nB\tA\\nB\tA\\nB\tA\\nB\tA\\nB\tA\\nB\tA\\nB\tA\\nB\n"));
    const QString db = dir.filePath("ok.db");
    const Lauf l = bauen(db, {quelle});
    ASSERT_EQ(l.status, 0) << qPrintable(l.fehler);
    {
        // A named connection scoped to this block, so the database and query objects are gone
        // before removeDatabase runs.
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "dicbuild_test");
        d.setDatabaseName(db);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec("select Deutsch, Englisch, Franzoesisch, Italienisch, Spanisch, Schwedisch, Chinese,"
                           " Japanese from DIC where IDNr = 602"));
        ASSERT_TRUE(q.next());
        // Drops the IDNr cell and the trailing newline; the remaining cells follow the header
        // order, which the select repeats.
        const QStringList erwartet = QString::fromUtf8(kZeile602).trimmed().split('\t').mid(1);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(q.value(c).toString(), erwartet[c]) << c;
        ASSERT_TRUE(q.exec("select Japanese from DIC where IDNr = 603"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "A\nB");
        q.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase("dicbuild_test");
}

// Each gap names its text number and language; nothing is written.
TEST(DictionaryBuild, MissingWordingFailsNamingNumberAndLanguage)
{
    // gemeldet lists parts of the error output, each of which must appear somewhere in it.
    struct Fall {
        const char* name;
        QByteArray quelle;
        QStringList gemeldet;
    };
    const QByteArray kopf(kKopf);
    const Fall faelle[] = {
        {"last cell missing", kopf + "602\tNeu\tNew\tNouveau\tNuovo\tNuevo\tNy\t新建\n",
         {"text 602 has no Japanese wording"}},
        {"empty cell", kopf + "602\tNeu\tNew\tNouveau\tNuovo\tNuevo\tNy\t\t新規\n",
         {"text 602 has no Chinese wording"}},
        {"blank cell", kopf + "602\tNeu\tNew\tNouveau\t  \tNuevo\tNy\t新建\t新規\n",
         {"text 602 has no Italienisch wording"}},
        {"German missing", kopf + "602\t\tNew\tNouveau\tNuovo\tNuevo\tNy\t新建\t新規\n",
         {"text 602 has no Deutsch wording"}},
        {"second row of two", kopf + kZeile602 + "1018\tGeradheit\tStraightness\trectitude\t\t\t\t\t\n",
         {"ok.tsv:3: text 1018 has no Italienisch wording", "text 1018 has no Spanisch wording",
          "text 1018 has no Schwedisch wording", "text 1018 has no Chinese wording",
          "text 1018 has no Japanese wording"}},
        {"column missing from the header",
         "IDNr\tDeutsch\tEnglisch\tFranzoesisch\tItalienisch\tSpanisch\tChinese\tJapanese\n"
         "602\tNeu\tNew\tNouveau\tNuovo\tNuevo\t新建\t新規\n",
         {"text 602 has no Schwedisch wording"}},
        {"source of two languages only", "IDNr\tDeutsch\tEnglisch\n602\tNeu\tNew\n",
         {"text 602 has no Franzoesisch wording", "text 602 has no Japanese wording"}},
        {"column given twice", "IDNr\tDeutsch\tEnglisch\tDeutsch\n602\tNeu\tNew\tAlt\n",
         {"Deutsch given twice"}},
    };
    for (const Fall& f : faelle) {
        QTemporaryDir dir;
        const QString quelle = dir.filePath("ok.tsv");
        ASSERT_TRUE(schreiben(quelle, f.quelle));
        const QString db = dir.filePath("neu.db");
        const Lauf l = bauen(db, {quelle});
        // The run must fail through its exit code, not by timing out or crashing.
        EXPECT_NE(l.status, 0) << f.name;
        EXPECT_NE(l.status, -1) << f.name << ": the compiler did not end normally";
        for (const QString& g : f.gemeldet)
            EXPECT_TRUE(l.fehler.contains(g)) << f.name << ": expected \"" << qPrintable(g) << "\" in\n"
                                              << qPrintable(l.fehler);
        // A failed build leaves neither the dictionary nor a partial file with the ".part" suffix.
        EXPECT_FALSE(QFile::exists(db)) << f.name;
        EXPECT_FALSE(QFile::exists(db + ".part")) << f.name;
    }
}

// A gap in one file fails the whole build even when the other files are
// complete, and an existing dictionary from an earlier build stays as it was.
TEST(DictionaryBuild, GapInOneOfSeveralFilesKeepsTheOldDictionary)
{
    QTemporaryDir dir;
    const QString gut = dir.filePath("gut.tsv");
    const QString luecke = dir.filePath("luecke.tsv");
    ASSERT_TRUE(schreiben(gut, QByteArray(kKopf) + kZeile602));
    ASSERT_TRUE(schreiben(luecke, QByteArray(kKopf) + "3048\tMessart\tType of measurement\n"));
    const QString db = dir.filePath("alt.db");
    // A first, complete build gives an existing dictionary, whose bytes must survive the failing
    // build unchanged.
    ASSERT_EQ(bauen(db, {gut}).status, 0);
    const QByteArray vorher = lunqar::test::readAll(db);
    const Lauf l = bauen(db, {gut, luecke});
    EXPECT_NE(l.status, 0);
    EXPECT_TRUE(l.fehler.contains("luecke.tsv:2: text 3048 has no Franzoesisch wording")) << qPrintable(l.fehler);
    EXPECT_EQ(lunqar::test::readAll(db), vorher);
}
