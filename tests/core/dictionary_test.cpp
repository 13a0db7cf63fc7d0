// Text dictionary over the SQLite database: lookups, German fallback, the
// placeholder for a missing number, and the four shared translations.
#include "core/app_state.h"
#include "core/codepage.h"
#include "core/dictionary.h"
#include "common/test_support.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace lunqar;

namespace {

// A small dictionary written beside the test: 1 has both languages, 2 German
// only (English Null), 3 nothing at all, 5 and 6 empty or blank cells.
QString kleinesWoerterbuch(const QTemporaryDir& dir)
{
    const QString pfad = dir.filePath("klein.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "testdic_schreiben");
        db.setDatabaseName(pfad);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("create table DIC (IDNr integer primary key, Deutsch text, Englisch text,"
                           " Franzoesisch text, Italienisch text, Spanisch text, Schwedisch text,"
                           " Chinese text, Japanese text)"));
        EXPECT_TRUE(q.exec("insert into DIC (IDNr, Deutsch, Englisch, Franzoesisch) values (1, 'Eins', 'One', 'Un')"));
        EXPECT_TRUE(q.exec("insert into DIC (IDNr, Deutsch) values (2, 'Zwei')"));
        EXPECT_TRUE(q.exec("insert into DIC (IDNr) values (3)"));
        // Cells without wording, as a dictionary made elsewhere may hold them.
        EXPECT_TRUE(q.exec("insert into DIC (IDNr, Deutsch, Englisch, Franzoesisch, Italienisch)"
                           " values (5, 'Fünf', '', '   ', 'Cinque')"));
        EXPECT_TRUE(q.exec("insert into DIC (IDNr, Deutsch, Englisch, Franzoesisch) values (6, ' ', 'Six', '')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("testdic_schreiben");
    return pfad;
}

class DictionaryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        DicSchliessen();
        DicSprache(0);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(DictionaryTest, LooksUpInTheCurrentLanguageWithGermanFallback)
{
    QString fehler;
    ASSERT_TRUE(DicOeffnen(kleinesWoerterbuch(dir), &fehler)) << qPrintable(fehler);
    DicSprache(1);
    EXPECT_EQ(app().SprachSpalte, "Englisch");
    EXPECT_EQ(DicText(1), "One");
    EXPECT_EQ(DicText(2), "Zwei");        // English cell Null: German
    DicSprache(2);
    EXPECT_EQ(DicText(1), "Un");
    DicSprache(0);
    EXPECT_EQ(DicText(1), "Eins");
    DicSprache(9);                        // out of range: German
    EXPECT_EQ(app().SprachSpalte, "Deutsch");
    EXPECT_EQ(DicText(1), "Eins");
}

TEST_F(DictionaryTest, MissingTextGivesVisiblePlaceholder)
{
    ASSERT_TRUE(DicOeffnen(kleinesWoerterbuch(dir)));
    DicSprache(1);
    EXPECT_EQ(DicText(602), "[#602]");
    EXPECT_EQ(DicText(3), "[#3]");        // row without any wording
    EXPECT_EQ(DicText(-5), "[#-5]");
    DicSchliessen();
    EXPECT_EQ(DicText(1), "[#1]");        // dictionary closed
}

// An empty or blank cell is missing wording, as a Null one: the German text
// stands in, and where German has none either the placeholder, never a box
// or caption without a word. The same for a text file's wording and for a
// text asked for in another language.
TEST_F(DictionaryTest, EmptyTextFallsBackAsAMissingOne)
{
    ASSERT_TRUE(DicOeffnen(kleinesWoerterbuch(dir)));
    const struct {
        int sprache, nummer;
        const char* text;
    } faelle[] = {{1, 5, "Fünf"}, {2, 5, "Fünf"}, {3, 5, "Cinque"}, {1, 6, "Six"}, {2, 6, "[#6]"}, {0, 6, "[#6]"}};
    for (const auto& f : faelle) {
        DicSprache(f.sprache);
        EXPECT_EQ(DicText(f.nummer), QString::fromUtf8(f.text)) << f.sprache << " " << f.nummer;
        EXPECT_EQ(DicTextAnsi(f.nummer), QString::fromUtf8(f.text)) << f.sprache << " " << f.nummer;
        DicSprache(0);
        EXPECT_EQ(DicTextIn(f.nummer, f.sprache), QString::fromUtf8(f.text)) << f.sprache << " " << f.nummer;
    }
    // A text with placeholders shows the fallback too.
    DicSprache(1);
    EXPECT_EQ(DicFormat(5, {}), QStringLiteral("Fünf"));
    EXPECT_EQ(DicTextIn(1, 2), QStringLiteral("Un"));
    EXPECT_EQ(DicTextIn(4, 1), QStringLiteral("[#4]"));
    DicSchliessen();
    EXPECT_EQ(DicTextIn(1, 1), QStringLiteral("[#1]"));
}

// Texts once read are kept in memory: asking again, switching the language
// back and forth, or opening another file never gives a text of the wrong
// language or file, and a number missing at first is looked up again.
TEST_F(DictionaryTest, KeptTextsFollowLanguageAndFile)
{
    const QString erste = kleinesWoerterbuch(dir);
    ASSERT_TRUE(DicOeffnen(erste));
    DicSprache(1);
    EXPECT_EQ(DicText(1), "One");
    EXPECT_EQ(DicText(1), "One");
    DicSprache(0);
    EXPECT_EQ(DicText(1), "Eins");
    DicSprache(1);
    EXPECT_EQ(DicText(1), "One");
    EXPECT_EQ(DicText(4), "[#4]");

    // Another file with other wording for the same numbers.
    QTemporaryDir zweiterOrdner;
    const QString zweite = zweiterOrdner.filePath("anders.db");
    ASSERT_TRUE(QFile::copy(erste, zweite));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "testdic_aendern");
        db.setDatabaseName(zweite);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("update DIC set Englisch = 'Another one' where IDNr = 1"));
        EXPECT_TRUE(q.exec("insert into DIC (IDNr, Deutsch, Englisch) values (4, 'Vier', 'Four')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("testdic_aendern");
    ASSERT_TRUE(DicOeffnen(zweite));
    DicSprache(1);
    EXPECT_EQ(DicText(1), "Another one");
    EXPECT_EQ(DicText(4), "Four");
    DicSchliessen();
    EXPECT_EQ(DicText(1), "[#1]");
}

// The database is opened by a file address: characters that mean something
// in an address ("?", "#", "%", blanks, letters beyond ASCII) stay part of
// the path.
TEST_F(DictionaryTest, OpensAtAPathWithCharactersThatMeanSomethingInAnAddress)
{
    const QString klein = kleinesWoerterbuch(dir);
    for (const QString& name : {QStringLiteral("a?b=c.db"), QStringLiteral("Wörter #1 100%.db"),
                                QStringLiteral("%3F%20.db")}) {
        const QString pfad = dir.filePath(name);
        ASSERT_TRUE(QFile::copy(klein, pfad)) << qPrintable(name);
        QString fehler;
        ASSERT_TRUE(DicOeffnen(pfad, &fehler)) << qPrintable(name) << " " << qPrintable(fehler);
        DicSprache(1);
        EXPECT_EQ(DicText(1), "One") << qPrintable(name);
        DicSchliessen();
    }
}

TEST_F(DictionaryTest, MissingOrDamagedDatabaseIsRefused)
{
    QString fehler;
    EXPECT_FALSE(DicOeffnen(dir.filePath("fehlt.db"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("fehlt.db")));   // nothing created

    ASSERT_TRUE(test::writeAll(dir.filePath("kaputt.db"), QByteArray(4096, '\x5a')));
    fehler.clear();
    EXPECT_FALSE(DicOeffnen(dir.filePath("kaputt.db"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());

    // A database without the table.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "leer");
        db.setDatabaseName(dir.filePath("leer.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("create table ANDERS (x integer)");
        db.close();
    }
    QSqlDatabase::removeDatabase("leer");
    EXPECT_FALSE(DicOeffnen(dir.filePath("leer.db"), &fehler));
    EXPECT_FALSE(DicOffen());
}

// A dictionary made elsewhere, before the newer languages had columns (or
// with German only): it opens, the languages it has answer, every other
// language shows German, and nothing ends the program.
TEST_F(DictionaryTest, DictionaryWithoutTheNewerColumnsFallsBackToGerman)
{
    // typen: the columns as declared; nummer: the text number as stored (a
    // table filled from a text file without declared types holds texts).
    struct Fall { const char* spalten; const char* werte; bool typen; const char* nummer; };
    const Fall faelle[] = {{"Deutsch, Englisch", "'Eins', 'One'", true, "1"},
                           {"Deutsch", "'Eins'", true, "1"},
                           {"Deutsch", "'Eins'", false, "'1'"},
                           {"Deutsch, Englisch", "'Eins', 'One'", false, "'1'"}};
    int k = 0;
    for (const Fall& f : faelle) {
        const QString pfad = dir.filePath(QStringLiteral("alt%1.db").arg(++k));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "testdic_alt");
            db.setDatabaseName(pfad);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            const QString tabelle = f.typen ? QStringLiteral("create table DIC (IDNr integer primary key, %1 text)")
                                                  .arg(QString::fromLatin1(f.spalten).replace(", ", " text, "))
                                            : QStringLiteral("create table DIC (IDNr, %1)").arg(QString::fromLatin1(f.spalten));
            ASSERT_TRUE(q.exec(tabelle));
            ASSERT_TRUE(q.exec(QStringLiteral("insert into DIC (IDNr, %1) values (%2, %3)")
                                   .arg(QString::fromLatin1(f.spalten), QString::fromLatin1(f.nummer), QString::fromLatin1(f.werte))));
            db.close();
        }
        QSqlDatabase::removeDatabase("testdic_alt");
        QString fehler;
        ASSERT_TRUE(DicOeffnen(pfad, &fehler)) << f.spalten << ": " << qPrintable(fehler);
        for (int sprache = 0; sprache < 8; ++sprache) {
            DicSprache(sprache);
            const bool englisch = sprache == 1 && QString::fromLatin1(f.spalten).contains("Englisch");
            EXPECT_EQ(DicText(1), englisch ? "One" : "Eins") << f.spalten << " " << f.nummer << " language " << sprache;
            EXPECT_EQ(DicTextAnsi(1), englisch ? "One" : "Eins") << f.spalten << " " << f.nummer << " language " << sprache;
            EXPECT_EQ(DicText(2), "[#2]") << f.spalten << " language " << sprache;
        }
        DicSchliessen();
    }
    // Without the German column there is nothing to fall back to.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "testdic_alt");
        db.setDatabaseName(dir.filePath("ohne_deutsch.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("create table DIC (IDNr integer primary key, Englisch text)");
        db.close();
    }
    QSqlDatabase::removeDatabase("testdic_alt");
    QString fehler;
    EXPECT_FALSE(DicOeffnen(dir.filePath("ohne_deutsch.db"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

// The dictionary the build makes answers in each of the eight languages with
// wording of its own.
TEST_F(DictionaryTest, BuiltDictionaryAnswersInEveryLanguage)
{
    QString fehler;
    ASSERT_TRUE(DicOeffnen(test::binPath("lunqar.db"), &fehler)) << qPrintable(fehler);
    QStringList texte;
    for (int sprache = 0; sprache < 8; ++sprache) {
        DicSprache(sprache);
        const QString t = DicText(602);
        EXPECT_FALSE(t.startsWith("[#")) << sprache;
        EXPECT_FALSE(texte.contains(t)) << "language " << sprache << " repeats another's wording";
        texte << t;
    }
    // Chinese and Japanese in their own scripts, not in Latin letters.
    for (int sprache : {6, 7}) {
        DicSprache(sprache);
        const QString t = DicText(1018);
        EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
            << sprache << " " << qPrintable(t);
    }
}

// A computer sharing a folder is a computer, not something that could be
// read as an instrument ("equipo").
TEST_F(DictionaryTest, EinRechnerHeisstRechner)
{
    ASSERT_TRUE(DicOeffnen(test::binPath("lunqar.db")));
    EXPECT_TRUE(DicTextIn(8760, 4).contains(QStringLiteral("en otro ordenador que comparte esta carpeta")))
        << qPrintable(DicTextIn(8760, 4));
    EXPECT_FALSE(DicTextIn(8760, 4).contains(QStringLiteral("equipo")));
}

// Wording for text files: every text of every language survives the code
// page of its language (1252, 936, 932); every language keeps its own wording,
// Chinese and Japanese too, but for the few texts with a character their code
// page lacks, which give the English.
TEST_F(DictionaryTest, TextFileWordingFitsTheCodePage)
{
    ASSERT_TRUE(DicOeffnen(test::binPath("lunqar.db")));
    QList<int> nummern;
    {
        // The test reads the numbers through a connection of its own; the
        // program's look-up has none a test could borrow.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "testdic_nummern");
        db.setDatabaseName(test::binPath("lunqar.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("select IDNr from DIC"));
        while (q.next())
            nummern << q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("testdic_nummern");
    ASSERT_GT(nummern.size(), 300);
    QHash<int, QString> englisch;
    DicSprache(1);
    for (int n : nummern)
        englisch[n] = DicText(n);
    int ersetzt = 0;
    for (int sprache = 0; sprache < 8; ++sprache) {
        DicSprache(sprache);
        for (int n : nummern) {
            // The language menu names every language in its own language
            // and script, whatever the dialogue language; no file carries
            // those names.
            if ((n >= DicNr(1026) && n <= DicNr(1029)) || (n >= DicNr(1035) && n <= DicNr(1038)))
                continue;
            const QString t = DicTextAnsi(n);
            EXPECT_EQ(ausAnsi(zuAnsi(t)), t) << n << " language " << sprache;
            if (sprache < 6) {
                EXPECT_EQ(t, DicText(n)) << n << " language " << sprache;
            } else if (t != DicText(n)) {
                EXPECT_EQ(t, englisch[n]) << n << " language " << sprache;
                EXPECT_NE(ausAnsi(zuAnsi(DicText(n))), DicText(n)) << n << " language " << sprache;
                ++ersetzt;
            }
        }
    }
    EXPECT_LT(ersetzt, nummern.size() / 10);   // Chinese and Japanese keep nearly all their wording
    // The kept texts follow the language.
    DicSprache(7);
    EXPECT_EQ(DicTextAnsi(3048), DicText(3048));
    EXPECT_NE(DicTextAnsi(3048), englisch[3048]);
    DicSprache(2);
    EXPECT_EQ(DicTextAnsi(3048), DicText(3048));
    EXPECT_NE(DicTextAnsi(3048), englisch[3048]);
    DicSchliessen();
    EXPECT_EQ(DicTextAnsi(3048), "[#3048]");
}

TEST_F(DictionaryTest, SettingsTextFitsEveryKind)
{
    // Text 2037 heads the settings dialog of every kind ("<2037>: <kind>")
    // and is the settings key's tooltip in every window: it names no kind.
    ASSERT_TRUE(DicOeffnen(test::binPath("lunqar.db")));
    for (int sprache = 0; sprache < 8; ++sprache) {
        DicSprache(sprache);
        const QString text = DicText(2037);
        EXPECT_FALSE(text.startsWith("[#")) << sprache;
        for (const int art : {501, 502, 503, 505, 507})
            EXPECT_FALSE(text.contains(DicText(art), Qt::CaseInsensitive))
                << sprache << ": " << text.toStdString() << " names " << DicText(art).toStdString();
    }
}

TEST_F(DictionaryTest, MountingTexts)
{
    ASSERT_TRUE(DicOeffnen(test::binPath("lunqar.db")));
    DicSprache(1);
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(BefestigungText(m), DicText(3029 + m));
    EXPECT_EQ(BefestigungText(4), "?");
    EXPECT_EQ(BefestigungText(-1), "?");
}

TEST_F(DictionaryTest, MeasuringTimeCodes)
{
    ASSERT_TRUE(DicOeffnen(test::binPath("lunqar.db")));
    DicSprache(1);
    struct Fall { QString code; int text; };
    const Fall faelle[] = {{"0", 3200}, {"1", 3201}, {"2", 3202}, {"3", 3203}, {"4", 3204},
                           {"5", 0},    {" 1", 0},   {"01", 0},   {"", 0}};
    for (const Fall& f : faelle)
        EXPECT_EQ(FilterText(f.code), f.text ? DicText(f.text) : QString("???")) << qPrintable(f.code);
    // The wording names the receiver's measuring time, as the text export of
    // the same measurement does, not the reply time-out above.
    const char* const zeiten[] = {"(0.5 s)", "(1 s)", "(2 s)", "(5 s)", "(10 s)"};
    for (int code = 0; code <= 4; ++code)
        EXPECT_TRUE(FilterText(QString::number(code)).endsWith(zeiten[code])) << code;
    DicSprache(0);
    EXPECT_TRUE(FilterText("0").endsWith("(0,5 s)"));
}

TEST_F(DictionaryTest, BaudRateTexts)
{
    EXPECT_EQ(BaudText(0), "9600,N,8,1");
    EXPECT_EQ(BaudText(1), "19200,N,8,1");
    for (int i : {2, 7, -1})
        EXPECT_EQ(BaudText(i), "115200,N,8,1");
    EXPECT_EQ(BaudIndex("9600,N,8,1"), 0);
    EXPECT_EQ(BaudIndex("19200,N,8,1"), 1);
    for (const char* t : {"115200,N,8,1", "", "9600,n,8,1", "4800,N,8,1"})
        EXPECT_EQ(BaudIndex(t), 2) << t;
}
