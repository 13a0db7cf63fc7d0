// Start-up without windows: stored language and unit system, and the
// settings-tree check with its questions, answered by script.
#include "core/app_state.h"
#include "common/einstellungs_datei.h"
#include "core/default_settings.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/sicher_schreiben.h"
#include "core/startup.h"
#include "common/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace lunqar;
using lunqar::test::readAll;
using lunqar::test::writeAll;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetAppState();
        ASSERT_TRUE(DicOeffnen(test::binPath("lunqar.db")));
        StartGlobaleSetzen();
        anzeige.spracheMarkieren = [this](int i) { sprachMarke = i; };
        anzeige.massArtMarkieren = [this](int i) { massMarke = i; };
        anzeige.setCaptions = [this] { ++captions; };
    }
    void TearDown() override
    {
        DicSchliessen();
    }
    QStringList texte() const
    {
        QStringList t;
        for (const auto& b : msg.script.boxes)
            t << b.text;
        return t;
    }
    QTemporaryDir dir;
    QString file = dir.filePath("lunqar.ini");
    test::EinstellungsDatei einstellungen{file};
    ScopedMessages msg;
    StartAnzeige anzeige;
    int sprachMarke = -99;
    int massMarke = -99;
    int captions = 0;
};

void schreibeBaum(const QString& version, const QString& portNr)
{
    ASSERT_TRUE(RegStandardAnlegen());
    PutProfile("LunqarInfo", "Version", version);
    PutProfile("LunqarInfo", "PortNr", portNr);
}

} // namespace

TEST_F(StartupTest, FirstStartOnEmptyFileAsksForTheDefaultTree)
{
    ASSERT_TRUE(writeAll(file, ""));
    msg.script.antworten = {MsgAntwort::Yes};
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].text, DicText(602));
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(600));
    EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Question | MsgStil::YesNo);
    EXPECT_EQ(app().ErstStart, -1);
    EXPECT_EQ(GetProfile("LunqarInfo", "Version", ""), "v6301");
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "4");
    EXPECT_EQ(GetProfile("LunqarInfo", "NormInt_Laser", ""), "88");
    EXPECT_EQ(SettingsStore::load().sectionNames().size(), 22);
    // English on a first start, and the next start asks nothing.
    EXPECT_EQ(app().SprachSpalte, "Englisch");
    EXPECT_EQ(sprachMarke, 1);
    resetAppState();
    ScopedMessages zweiter;
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter);
    EXPECT_TRUE(zweiter.script.boxes.empty());
    EXPECT_EQ(app().ErstStart, 0);
}

TEST_F(StartupTest, NoSettingsAtAllAndNoEndsTheStart)
{
    msg.script.antworten = {MsgAntwort::No};
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Fehlgeschlagen);
    ASSERT_EQ(msg.script.boxes.size(), 2u);
    EXPECT_EQ(msg.script.boxes[1].titel, "LUNQAR-Start Init-ERR");
    EXPECT_EQ(msg.script.boxes[1].text, "Start-Init failed");
    EXPECT_EQ(msg.script.boxes[1].stil, MsgStil::Exclamation);
    EXPECT_GE(msg.script.beeps, 1);
    EXPECT_EQ(GetProfile("LunqarInfo", "Version", "keine"), "keine");
}

TEST_F(StartupTest, OtherVersionIsReplacedOnlyOnYes)
{
    struct Fall { int antwort; StartErgebnis ergebnis; QString version; QString port; };
    const Fall faelle[] = {
        {MsgAntwort::Yes, StartErgebnis::Weiter, "v6301", "4"},
        {MsgAntwort::No, StartErgebnis::Fehlgeschlagen, "v6300", "7"},
    };
    for (const Fall& f : faelle) {
        SettingsStore::deleteTree();
        schreibeBaum("v6300", "7");
        PutProfile("Toleranz_G", "XGesamt", "0.02");
        const QByteArray vorher = readAll(file);
        ScopedMessages m;
        m.script.antworten = {f.antwort};
        EXPECT_EQ(StartEinstellungen(anzeige), f.ergebnis);
        EXPECT_EQ(m.script.boxes.front().text, DicText(602));
        EXPECT_EQ(GetProfile("LunqarInfo", "Version", ""), f.version);
        EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), f.port);
        if (f.antwort == MsgAntwort::No) {
            // Untouched: nothing is written before the answer.
            EXPECT_EQ(readAll(file), vorher);
            EXPECT_EQ(GetProfile("Toleranz_G", "XGesamt", ""), "0.02");
        } else {
            EXPECT_EQ(GetProfile("Toleranz_G", "XGesamt", "weg"), "weg");
            EXPECT_EQ(m.script.boxes.size(), 1u);   // no questions 609 / 616
        }
    }
}

// Two programs started on a fresh machine both ask; the first Yes writes
// the tree and its user sets a port. The second Yes, later, finds a tree of
// this version at the moment of writing and keeps it.
TEST_F(StartupTest, YesKeepsATreeOfThisVersionMadeMeanwhile)
{
    SettingsStore::deleteTree();
    schreibeBaum(QString::fromLatin1(kSettingsVersion), "7");
    const QByteArray vorher = readAll(file);
    EXPECT_TRUE(RegStandardErsetzen());
    EXPECT_EQ(readAll(file), vorher);
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "7");
}

// Yes replaces a tree of another version by the default tree as every save
// replaces a file: the new one beside it first. A disk that takes only part
// of it, or a rename that is refused, leaves the old file as it was (with
// text 601), never no file at all; the next start asks again and, with room
// on the disk, writes the default tree.
TEST_F(StartupTest, YesThatCannotBeWrittenKeepsTheOldFile)
{
    struct Fall {
        const char* name;
        SchreibHaken schreiben;
        UmbenennHaken umbenennen;
    };
    const Fall faelle[] = {
        {"disk full half-way", [](qint64 n) { return n / 2; }, nullptr},
        {"disk full at once", [](qint64) { return qint64(0); }, nullptr},
        {"rename refused", nullptr, [](int, const QString&) { return false; }},
    };
    // The box names the cause, in the language the start applied: a full
    // disk, or the write that failed.
    const std::function<QString()> ursache[] = {[&] { return DicText(8706) + "\r\n" + file; },
                                                [&] { return DicText(8706) + "\r\n" + file; },
                                                [] { return DicText(8710); }};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::function<QString()>& grund = ursache[&f - faelle];
        SettingsStore::deleteTree();
        schreibeBaum("v6300", "7");
        PutProfile("Toleranz_G", "XGesamt", "0.02");
        const QByteArray vorher = readAll(file);
        resetAppState();
        StartGlobaleSetzen();
        {
            ScopedMessages m;
            m.script.antworten = {MsgAntwort::Yes};
            SetzeSchreibHaken(f.schreiben);
            SetzeUmbenennHaken(f.umbenennen);
            const StartErgebnis e = StartEinstellungen(anzeige);
            SetzeSchreibHaken(nullptr);
            SetzeUmbenennHaken(nullptr);
            EXPECT_EQ(e, StartErgebnis::KeinBaum);
            ASSERT_EQ(m.script.boxes.size(), 2u);
            EXPECT_EQ(m.script.boxes[0].text, DicText(602));
            EXPECT_TRUE(m.script.boxes[1].text.startsWith(DicText(601) + "\r\n\r\n" + grund()))
                << qPrintable(m.script.boxes[1].text);
        }
        EXPECT_EQ(readAll(file), vorher);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"lunqar.ini", "lunqar.ini.lock"}));
        ScopedMessages m;
        m.script.antworten = {MsgAntwort::Yes};
        EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter);
        EXPECT_EQ(GetProfile("LunqarInfo", "Version", ""), "v6301");
        EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "4");
        EXPECT_EQ(GetProfile("Toleranz_G", "XGesamt", "weg"), "weg");
    }
}

TEST_F(StartupTest, StoredLanguageOutsideTheMenuGivesGerman)
{
    struct Fall { const char* gespeichert; int index; const char* spalte; };
    // A text that holds no number reads as the default language, as every
    // number setting does; a number outside the menu is its first item.
    const Fall faelle[] = {{"9", 0, "Deutsch"},   {"-1", 0, "Deutsch"}, {"abc", 1, "Englisch"},
                           {"99999", 0, "Deutsch"}, {"3", 3, "Italienisch"}, {"1.4", 1, "Englisch"},
                           {" 7 ", 7, "Japanese"}};
    for (const Fall& f : faelle) {
        SettingsStore::deleteTree();
        schreibeBaum("v6301", "4");
        PutProfile("LunqarInfo", "Sprache", f.gespeichert);
        EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter) << f.gespeichert;
        EXPECT_EQ(app().SprachSpalte, f.spalte) << f.gespeichert;
        EXPECT_EQ(sprachMarke, f.index) << f.gespeichert;
        // Applied, not written back: the start writes only what its user answered.
        EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), QString::fromLatin1(f.gespeichert).trimmed());
    }
}

TEST_F(StartupTest, StoredUnitSystem)
{
    struct Fall { const char* gespeichert; int index; };
    const Fall faelle[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"-1", 0}, {"x", 0}, {"70000", 0}};
    for (const Fall& f : faelle) {
        SettingsStore::deleteTree();
        schreibeBaum("v6301", "4");
        PutProfile("LunqarInfo", "MassArt", f.gespeichert);
        EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter) << f.gespeichert;
        EXPECT_EQ(app().MassArt, f.index) << f.gespeichert;
        EXPECT_EQ(massMarke, f.index) << f.gespeichert;
        EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), QString::fromLatin1(f.gespeichert));
    }
}

TEST_F(StartupTest, SettingsThatCannotBeWrittenGiveText601)
{
    ASSERT_TRUE(writeAll(dir.filePath("datei"), "x"));
    test::EinstellungsDatei::setzen(dir.filePath("datei/lunqar.ini"));
    msg.script.antworten = {MsgAntwort::Yes};
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::KeinBaum);
    ASSERT_EQ(msg.script.boxes.size(), 2u);
    EXPECT_EQ(msg.script.boxes[0].text, DicText(602));
    // The cause: the folder, which cannot be made.
    EXPECT_EQ(msg.script.boxes[1].text, DicText(601) + "\r\n\r\n" + DicText(8705) + "\r\n" + dir.filePath("datei"));
    EXPECT_EQ(msg.script.boxes[1].titel, DicText(600));
}

TEST_F(StartupTest, LanguageAndUnitSelectionWriteAndRecaption)
{
    schreibeBaum("v6301", "4");
    SpracheWaehlen(2, anzeige);
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), "2");
    EXPECT_EQ(app().SprachSpalte, "Franzoesisch");
    MassArtWaehlen(1, anzeige);
    EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), "1");
    EXPECT_EQ(app().MassArt, 1);
    EXPECT_EQ(captions, 2);
}

TEST_F(StartupTest, ScreenFactors)
{
    StartScreenFaktoren(1280, 1024);
    EXPECT_DOUBLE_EQ(app().ScaleX, 1.5);
    EXPECT_DOUBLE_EQ(app().ScaleY, 1.5);
    StartScreenFaktoren(1920, 1080);
    EXPECT_DOUBLE_EQ(app().ScaleX, 2.25);
    EXPECT_EQ(app().CrLf, "\r\n");
    EXPECT_EQ(app().Cr, "\r");
}

namespace {

QByteArray sha256(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(unreadable)");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

} // namespace

// A file the program does not recognise is asked about before anything is
// written to it, and No leaves it byte for byte: an older tree without the
// language and unit, a language outside the menu, garbage and binary bytes, an
// escape the store would write otherwise. The language read from it applies
// to the running program all the same.
TEST_F(StartupTest, NoLeavesTheFileByteForByte)
{
    QByteArray binaer;
    for (int i = 0; i < 64 * 1024; ++i)
        binaer += char((i * 7919) % 256);
    struct Fall {
        const char* name;
        QByteArray inhalt;
        const char* spalte;
    };
    const Fall faelle[] = {
        {"older version", "[LunqarInfo]\r\nVersion=v6200\r\nPortNr=7\r\n[Toleranz_G]\r\nXGesamt=0.02\r\n", "Englisch"},
        {"language outside the menu", "[LunqarInfo]\nVersion=v6200\nSprache=9\nMassArt=5\n", "Deutsch"},
        {"language of an older tree", "[LunqarInfo]\nVersion=v6200\nSprache=2\n", "Franzoesisch"},
        {"escape", "[LunqarInfo]\nVersion=v1\nFirmaName=100%ZZ\n", "Englisch"},
        {"garbage", "\xff\xfe garbage = [x\n=\n[[]]\n\0\0", "Englisch"},
        {"binary", binaer, "Englisch"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(writeAll(file, f.inhalt));
        const QByteArray vorher = sha256(file);
        resetAppState();
        StartGlobaleSetzen();
        ScopedMessages m;
        m.script.antworten = {MsgAntwort::No};
        EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Fehlgeschlagen);
        ASSERT_FALSE(m.script.boxes.empty());
        EXPECT_EQ(m.script.boxes.front().text, DicText(602));
        EXPECT_EQ(app().SprachSpalte, f.spalte);
        EXPECT_EQ(sha256(file), vorher);
        EXPECT_EQ(readAll(file), f.inhalt);
    }
}

// What cannot be read, or is no settings file, is named and left alone: no
// question, no write, and a FIFO never blocks the start.
TEST_F(StartupTest, UnreadableOrForeignFilesAreNamedAndLeftAlone)
{
    const QString gross = dir.filePath("gross.ini");
    ASSERT_TRUE(writeAll(gross, "[LunqarInfo]\nVersion=v6301\n" + QByteArray(5 * 1024 * 1024, 'x')));
    const QString ordner = dir.filePath("ordner.ini");
    ASSERT_TRUE(QDir().mkdir(ordner));
    const QString fifo = dir.filePath("fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString schleife = dir.filePath("schleife.ini");
    ASSERT_TRUE(QFile::link(schleife, schleife));   // a link to itself: opening fails
    const QString gesperrt = dir.filePath("gesperrt.ini");
    ASSERT_TRUE(writeAll(gesperrt, "[LunqarInfo]\nVersion=v6300\n"));
    ASSERT_TRUE(QFile::setPermissions(gesperrt, QFileDevice::Permissions()));
    struct Fall {
        QString pfad;
        int text;
    };
    std::vector<Fall> faelle = {{gross, 632}, {ordner, 631}, {fifo, 631}, {schleife, 630}};
    // Mode 000 keeps only other users out: the super-user reads it.
    if (::geteuid() != 0)
        faelle.push_back({gesperrt, 630});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(qPrintable(f.pfad));
        test::EinstellungsDatei::setzen(f.pfad);
        const QFileInfo vorher(f.pfad);
        const QByteArray summe = vorher.isFile() ? sha256(f.pfad) : QByteArray();
        resetAppState();
        StartGlobaleSetzen();
        ScopedMessages m;
        m.script.antworten = {MsgAntwort::Yes, MsgAntwort::Yes, MsgAntwort::Yes};
        EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::DateiAbgelehnt);
        ASSERT_EQ(m.script.boxes.size(), 1u);
        EXPECT_EQ(m.script.boxes[0].text, DicText(f.text) + "\r\n" + f.pfad);
        EXPECT_EQ(m.script.boxes[0].titel, DicText(600));
        const QFileInfo nachher(f.pfad);
        EXPECT_EQ(nachher.isFile(), vorher.isFile());
        EXPECT_EQ(nachher.isDir(), vorher.isDir());
        EXPECT_EQ(nachher.isSymLink(), vorher.isSymLink());
        if (vorher.isFile()) {
            EXPECT_EQ(sha256(f.pfad), summe);
        }
        // Every later write of the store refuses the path as well.
        EXPECT_FALSE(SettingsStore::writeValue("LunqarInfo", "PortNr", "5"));
        EXPECT_FALSE(RegStandardAnlegen());
    }
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}
