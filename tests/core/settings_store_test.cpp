// Settings store: INI file under LUNQAR_SETTINGS, read and written through
// GetProfile/PutProfile and the store layer.
#include "core/default_settings.h"
#include "common/einstellungs_datei.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "common/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lunqar;
using lunqar::test::readAll;
using lunqar::test::writeAll;

namespace {

// Each test gets an empty settings file in a fresh temporary folder, and the store is pointed at
// that file. Members initialise in declaration order, so dir must come before file, and file
// before einstellungen.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A settings file, empty: a change goes only into one that exists.
        ASSERT_TRUE(writeAll(file, ""));
    }
    QTemporaryDir dir;
    QString file = dir.filePath("lunqar.ini");
    test::EinstellungsDatei einstellungen{file};
};

} // namespace

TEST_F(SettingsTest, PathFollowsEnvironment)
{
    // The store's path is the one the fixture handed to EinstellungsDatei, not a fixed location.
    EXPECT_EQ(SettingsStore::path(), file);
}

// Every value must read back byte for byte. This includes an empty one, which must come back as ""
// rather than the default "DEFAULT", and one with CRLF inside it.
TEST_F(SettingsTest, ValuesRoundTripUnchanged)
{
    // Values that INI layers like to mangle: lists, quotes, paths, blanks.
    const std::vector<std::pair<QString, QString>> faelle = {
        {"BaudText", "115200,N,8,1"},
        {"Firma", "Muster & Söhne GmbH"},
        {"Pfad", "C:\\Messungen\\LunqarFiles\\"},
        {"Unix", "/home/user/lunqar files/"},
        {"Quote", "\"quoted\" ;not a comment"},
        {"Prozent", "100 % sicher %25"},
        {"Gleich", "a=b=c"},
        {"Klammer", "[kein Abschnitt]"},
        {"Leer", ""},
        {"Zeilen", "Zeile 1\r\nZeile 2"},
    };
    // All values are written first and read afterwards, so each later write must leave the earlier
    // keys of the same section intact.
    for (const auto& [k, v] : faelle)
        PutProfile("MessInfo_G", k, v);
    for (const auto& [k, v] : faelle)
        EXPECT_EQ(GetProfile("MessInfo_G", k, "DEFAULT"), v) << qPrintable(k);
}

// Only stored values are trimmed. A default passed to GetProfile comes back exactly as given,
// whether the key or the whole section is missing.
TEST_F(SettingsTest, ReadTrimsBlanksButDefaultStaysUntrimmed)
{
    PutProfile("LunqarInfo", "FirmaName", "   Zorvek Systems AG  ");
    EXPECT_EQ(GetProfile("LunqarInfo", "FirmaName", ""), "Zorvek Systems AG");
    EXPECT_EQ(GetProfile("LunqarInfo", "Fehlt", "  x  "), "  x  ");
    EXPECT_EQ(GetProfile("FehlendeSektion", "FirmaName", " d "), " d ");
}

TEST_F(SettingsTest, KeyAndSectionNamesIgnoreCase)
{
    PutProfile("MessInfo_G", "SFAK", "2");
    EXPECT_EQ(GetProfile("MessInfo_G", "SFak", "9"), "2");
    // A write with the names in other cases changes the existing entry instead of adding one. The
    // spelling written first, "MessInfo_G" and "SFAK", is what the document keeps.
    PutProfile("messinfo_g", "sfak", "3");
    EXPECT_EQ(GetProfile("MESSINFO_G", "SFak", "9"), "3");
    IniDocument doc = SettingsStore::load();
    EXPECT_EQ(doc.sectionNames(), QStringList{"MessInfo_G"});
    EXPECT_EQ(doc.keys("MessInfo_G"), QStringList{"SFAK"});
}

TEST_F(SettingsTest, SpecialSectionAndKeyNames)
{
    // "General" is an ordinary section here; slashes and backslashes are part
    // of the name, not a path; "=" and brackets in names survive.
    const QStringList sektionen = {"General", "a/b", "c\\d", "x=y", "[z]"};
    for (const QString& s : sektionen)
        PutProfile(s, "Key/With\\Slash=", s + "-wert");
    for (const QString& s : sektionen)
        EXPECT_EQ(GetProfile(s, "key/with\\slash=", "?"), s + "-wert") << qPrintable(s);
    // Sections come back in the order they were first written, with their names unaltered.
    EXPECT_EQ(SettingsStore::load().sectionNames(), sektionen);
}

TEST_F(SettingsTest, HandEditedFileIsRead)
{
    // The file carries a UTF-8 BOM, CRLF line ends, blanks around keys, values and the section
    // name, a comment, a line without "=" and a duplicate key.
    ASSERT_TRUE(writeAll(file,
        "\xEF\xBB\xBF; von Hand bearbeitet\r\n"
        "[LunqarInfo]\r\n"
        "  PortNr   =   7   \r\n"
        "BaudRate=115200,N,8,1\r\n"
        "; Kommentar = kein Wert\r\n"
        "ohne Gleichheitszeichen\r\n"
        "PortNr=9\r\n"
        "\r\n"
        "[ MessInfo_G ]\r\n"
        "Kommentar=  mit Blanks  \r\n"));
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "7");   // the first occurrence wins
    EXPECT_EQ(GetProfile("LunqarInfo", "BaudRate", ""), "115200,N,8,1");
    // A comment line is never a key, even when it contains "=".
    EXPECT_EQ(GetProfile("LunqarInfo", "; Kommentar", "d"), "d");
    EXPECT_EQ(GetProfile("MessInfo_G", "Kommentar", ""), "mit Blanks");
    // Rewriting keeps the comments and the other values.
    PutProfile("LunqarInfo", "PortNr", "3");
    const QByteArray neu = readAll(file);
    EXPECT_TRUE(neu.contains("; von Hand bearbeitet"));
    EXPECT_TRUE(neu.contains("; Kommentar = kein Wert"));
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "3");
    EXPECT_EQ(GetProfile("MessInfo_G", "Kommentar", ""), "mit Blanks");
    // Nothing typed by hand is lost: the line without "=" and the second PortNr stay.
    EXPECT_TRUE(neu.contains("ohne Gleichheitszeichen"));
    EXPECT_TRUE(neu.contains("PortNr=9"));
}

TEST_F(SettingsTest, LinesBeforeTheFirstSectionAreKeptButNotRead)
{
    // PortNr stands before any section header. It is not read as a value, but PutProfile leaves it
    // as the file's first line.
    ASSERT_TRUE(writeAll(file, "PortNr=4\n[LunqarInfo]\nSprache=0\n"));
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", "d"), "d");
    PutProfile("LunqarInfo", "Sprache", "1");
    EXPECT_TRUE(readAll(file).startsWith("PortNr=4\n"));
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), "1");
}

TEST_F(SettingsTest, GarbledOrUnreadableFileGivesDefaults)
{
    // The cases are binary bytes, an unclosed header, a key outside any section, and 100000
    // opening brackets. Each must give the default and report no section, not a partial parse.
    const std::vector<QByteArray> faelle = {
        QByteArray("\x00\xff\xfe\x01[\x00]=\n\n\x80\x81", 12),
        QByteArray("[LunqarInfo\nPortNr=4\n"),         // header never closed
        QByteArray("PortNr=4\n"),                      // value outside any section
        QByteArray(100000, '['),
    };
    for (const QByteArray& inhalt : faelle) {
        ASSERT_TRUE(writeAll(file, inhalt));
        EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", "def"), "def");
        EXPECT_FALSE(SettingsStore::sectionExists("LunqarInfo"));
    }
    // A folder where the file should be: unreadable, defaults, writes fail quietly.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", "def"), "def");
    // PutProfile gives no sign of failure here. The following read still gives the default, and
    // writeValue reports the failure by returning false.
    PutProfile("LunqarInfo", "PortNr", "5");
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", "def"), "def");
    EXPECT_FALSE(SettingsStore::writeValue("LunqarInfo", "PortNr", "5"));
}

TEST_F(SettingsTest, MissingSectionReadCreatesNothing)
{
    // With no file, a read returns the default and must not create the file.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", "1"), "1");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(SettingsStore::treeExists());
}

TEST_F(SettingsTest, CreateSectionReportsOnlyNewSections)
{
    // createSection is true only when it adds the section, and the name is compared without case.
    // deleteSection is likewise true only for a section that was there.
    EXPECT_TRUE(SettingsStore::createSection("LunqarInfo"));
    EXPECT_FALSE(SettingsStore::createSection("LunqarInfo"));
    EXPECT_FALSE(SettingsStore::createSection("LUNQARINFO"));
    EXPECT_TRUE(SettingsStore::sectionExists("lunqarinfo"));
    EXPECT_TRUE(SettingsStore::treeExists());
    EXPECT_TRUE(SettingsStore::deleteSection("LunqarInfo"));
    EXPECT_FALSE(SettingsStore::deleteSection("LunqarInfo"));
}

// The default tree makes the folders it needs; a change where there is no
// settings file makes neither file nor folder.
TEST_F(SettingsTest, OnlyTheDefaultTreeCreatesMissingFolders)
{
    // With no file at the deep path, PutProfile fails and makes no folder. RegStandardAnlegen
    // makes the missing folders a/b/c, after which the same PutProfile succeeds.
    const QString tief = dir.filePath("a/b/c/lunqar.ini");
    test::EinstellungsDatei::setzen(tief);
    EXPECT_FALSE(PutProfile("LunqarInfo", "Sprache", "0"));
    EXPECT_FALSE(QFile::exists(dir.filePath("a")));
    ASSERT_TRUE(RegStandardAnlegen());
    EXPECT_TRUE(PutProfile("LunqarInfo", "Sprache", "0"));
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", "1"), "0");
}

TEST_F(SettingsTest, TruthValues)
{
    struct Fall { const char* text; bool wahr; };
    // Only text equal to -1 as a number counts as true, with blanks and "-1.0" allowed. "1",
    // "True", "" and "-2" are all false.
    const Fall faelle[] = {{"-1", true}, {" -1 ", true}, {"-1.0", true}, {"0", false},
                           {"1", false}, {"True", false}, {"", false}, {"-2", false}};
    for (const Fall& f : faelle)
        EXPECT_EQ(IstWahr(f.text), f.wahr) << f.text;
    EXPECT_EQ(WahrText(true), "-1");
    EXPECT_EQ(WahrText(false), "0");
}

TEST_F(SettingsTest, StoredNumbersReadLikeVal)
{
    struct Fall { const char* text; double wert; };
    // Parsing takes the leading number and stops at the first character that cannot continue it.
    // So "  3.5x" gives 3.5, "2,5" gives 2, "1e3" gives 1000, and text with no number, such as
    // "abc" or "-", gives 0.
    const Fall faelle[] = {{"12", 12}, {"  3.5x", 3.5}, {"abc", 0}, {"", 0}, {"-7", -7},
                           {"1e3", 1000}, {"2,5", 2}, {"9", 9}, {".5", 0.5}, {"-", 0}};
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(ProfileVal(f.text), f.wert) << f.text;
}

// ---- default tree ----------------------------------------------------------

TEST_F(SettingsTest, DefaultTreeHoldsEverySectionAndValue)
{
    ASSERT_TRUE(RegStandardAnlegen());
    const IniDocument doc = SettingsStore::load();
    QStringList erwartet;
    for (const auto& s : StandardSektionen())
        erwartet << s.name;
    EXPECT_EQ(doc.sectionNames(), erwartet);
    EXPECT_EQ(erwartet.size(), 22);
    EXPECT_EQ(doc.keys("LunqarInfo").size(), 20);
    EXPECT_EQ(GetProfile("LunqarInfo", "Version", ""), "v6301");
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "4");
    EXPECT_EQ(GetProfile("LunqarInfo", "NormInt_Laser", ""), "88");
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), "1");
    EXPECT_EQ(GetProfile("LunqarInfo", "LevelPortNr", ""), "99");
    EXPECT_EQ(GetProfile("LunqarInfo", "WinkelRichtung", ""), "CCW");
    EXPECT_TRUE(GetProfile("LunqarInfo", "PfadMessFile", "").endsWith("/LunqarFiles/"));
    EXPECT_EQ(doc.value("LunqarInfo", "FirmaName"), QString(""));
    EXPECT_EQ(doc.keys("MessInfo_G"), QStringList{"QVS_ON"});
    EXPECT_EQ(GetProfile("MessInfo_G", "QVS_ON", ""), "0");
    // The loop starts at index 2 because only the first two sections, LunqarInfo and MessInfo_G,
    // carry keys. Every later default section must be empty.
    for (int i = 2; i < erwartet.size(); ++i)
        EXPECT_TRUE(doc.keys(erwartet[i]).isEmpty()) << qPrintable(erwartet[i]);
}

TEST_F(SettingsTest, DefaultTreeNeverOverwritesAnExistingTree)
{
    // Once LunqarInfo exists, RegStandardAnlegen returns false and adds nothing: PortNr stays 11
    // and no Version key appears.
    PutProfile("LunqarInfo", "PortNr", "11");
    EXPECT_FALSE(RegStandardAnlegen());
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "11");
    EXPECT_EQ(GetProfile("LunqarInfo", "Version", "keine"), "keine");
}

TEST_F(SettingsTest, DefaultTreeKeepsOtherSectionsUntouched)
{
    // A file holding only another section still gets the default tree, and that section's value
    // survives it.
    PutProfile("Toleranz_G", "XGesamt", "0.05");
    ASSERT_TRUE(RegStandardAnlegen());
    EXPECT_EQ(GetProfile("Toleranz_G", "XGesamt", ""), "0.05");
}

TEST_F(SettingsTest, DeletingTheTreeRemovesOnlyTheSettingsFile)
{
    ASSERT_TRUE(RegStandardAnlegen());
    ASSERT_TRUE(writeAll(dir.filePath("daneben.txt"), "bleibt"));
    // Only the settings file goes; the file beside it in the same folder stays. A second
    // deleteTree with nothing left still reports success.
    EXPECT_TRUE(SettingsStore::deleteTree());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(dir.filePath("daneben.txt")));
    EXPECT_FALSE(SettingsStore::treeExists());
    EXPECT_TRUE(SettingsStore::deleteTree());   // nothing left to delete is success
}

TEST_F(SettingsTest, DefaultTreeFailsWhenTheFolderCannotBeWritten)
{
    // The settings path lies below a regular file: no folder can be made there.
    ASSERT_TRUE(writeAll(dir.filePath("datei"), "x"));
    // The folder part of the path is a regular file, so no folder can be made and
    // RegStandardAnlegen must report failure.
    test::EinstellungsDatei::setzen(dir.filePath("datei/lunqar.ini"));
    EXPECT_FALSE(RegStandardAnlegen());
}
