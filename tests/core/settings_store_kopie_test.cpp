// The settings store reads the file at every read and reuses the parse of the
// read before only for the same bytes: every change made by someone else
// (rewritten in place, with its times put back, replaced, another path) is
// seen at the next read, and nothing the program did not write survives in
// it. A file that is away reads as it was read last (a mount shows none for
// a moment while another program renames its new one over it).
#include "common/einstellungs_datei.h"
#include "common/test_support.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lunqar;
using lunqar::test::readAll;
using lunqar::test::warten;
using lunqar::test::writeAll;

namespace {

// Two contents of the same size that differ in one value only.
const QByteArray kAlt = "[LunqarInfo]\nPortNr=4\nSprache=1\n";
const QByteArray kNeu = "[LunqarInfo]\nPortNr=7\nSprache=1\n";

QString portNr()
{
    return GetProfile("LunqarInfo", "PortNr", "fehlt");
}

struct stat statVon(const QString& pfad)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(pfad).constData(), &st), 0) << qPrintable(pfad);
    return st;
}

// Sets the modification time back to one seen before, as "touch -r" or a copy
// keeping times does; the status change time cannot be set.
void aenderungszeitSetzen(const QString& pfad, const timespec& zeit)
{
    const timespec zeiten[2] = {zeit, zeit};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), zeiten, 0), 0);
}

// Overwrites the bytes where they stand: the same file, no truncation.
void imOrtUeberschreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class SettingsKopieTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QTemporaryDir dir;
    QString file = dir.filePath("lunqar.ini");
    test::EinstellungsDatei einstellungen{file};
};

} // namespace

TEST_F(SettingsKopieTest, UnchangedFileIsParsedOnce)
{
    ASSERT_TRUE(writeAll(file, kAlt));
    EXPECT_EQ(portNr(), "4");
    EXPECT_EQ(SettingsStore::letzteLesart(), SettingsStore::Lesart::Geparst);
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), "1");
    EXPECT_TRUE(SettingsStore::sectionExists("LunqarInfo"));
    EXPECT_EQ(SettingsStore::letzteLesart(), SettingsStore::Lesart::GleicherInhalt);
    // The same bytes written again: read and compared, not parsed.
    ASSERT_TRUE(writeAll(file, kAlt));
    EXPECT_EQ(portNr(), "4");
    EXPECT_EQ(SettingsStore::letzteLesart(), SettingsStore::Lesart::GleicherInhalt);
}

TEST_F(SettingsKopieTest, ChangesBySomeoneElseAreReadNextTime)
{
    const QString daneben = dir.filePath("daneben.ini");
    using L = SettingsStore::Lesart;
    struct Fall {
        const char* name;
        std::function<void(const QString&)> aendern;
        const char* erwartet;
        L lesart;
    };
    const std::vector<Fall> faelle = {
        {"rewritten in place, same size", [](const QString& f) { imOrtUeberschreiben(f, kNeu); }, "7", L::Geparst},
        {"rewritten in place, modification time put back",
         [](const QString& f) {
             const struct stat vorher = statVon(f);
             imOrtUeberschreiben(f, kNeu);
             aenderungszeitSetzen(f, vorher.st_mtim);
         },
         "7", L::Geparst},
        {"truncated and written again", [](const QString& f) { ASSERT_TRUE(writeAll(f, kNeu)); }, "7", L::Geparst},
        {"replaced by a rename, modification time put back",
         [&](const QString& f) {
             const struct stat vorher = statVon(f);
             ASSERT_TRUE(writeAll(daneben, kNeu));
             aenderungszeitSetzen(daneben, vorher.st_mtim);
             ASSERT_EQ(::rename(QFile::encodeName(daneben).constData(), QFile::encodeName(f).constData()), 0);
         },
         "7", L::Geparst},
        // Away: what was read last, never the defaults.
        {"removed", [](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }, "4", L::Zuletzt},
        {"replaced by a folder",
         [](const QString& f) {
             ASSERT_TRUE(QFile::remove(f));
             ASSERT_TRUE(QDir().mkdir(f));
         },
         "fehlt", L::Unlesbar},
        // The file as written, kept: the next read of its bytes needs no parse.
        {"written by the program", [](const QString&) { PutProfile("LunqarInfo", "PortNr", "7"); }, "7",
         L::GleicherInhalt},
    };
    // A file of its own for each case.
    QStringList dateien;
    for (size_t i = 0; i < faelle.size(); ++i) {
        dateien << dir.filePath(QStringLiteral("fall%1.ini").arg(i));
        ASSERT_TRUE(writeAll(dateien.last(), kAlt));
    }
    for (size_t i = 0; i < faelle.size(); ++i) {
        const Fall& f = faelle[i];
        SCOPED_TRACE(f.name);
        test::EinstellungsDatei::setzen(dateien[int(i)]);
        ASSERT_EQ(portNr(), "4");
        f.aendern(dateien[int(i)]);
        const bool da = QByteArray(f.erwartet) != "fehlt";
        EXPECT_EQ(portNr(), f.erwartet);
        EXPECT_EQ(SettingsStore::letzteLesart(), f.lesart);
        EXPECT_EQ(SettingsStore::sectionExists("LunqarInfo"), da);
        bool lesbar = !da;
        SettingsStore::load(&lesbar);
        EXPECT_EQ(lesbar, da);
    }
}

// A rewrite right after a read can keep every time stat gives (the clock of
// file times moves in ticks of milliseconds): the bytes decide.
TEST_F(SettingsKopieTest, RewriteWithinTheSameClockTickIsRead)
{
    int gleicherStand = 0;
    for (int versuch = 0; versuch < 200; ++versuch) {
        ASSERT_TRUE(writeAll(file, kAlt));
        ASSERT_EQ(portNr(), "4");
        const struct stat vorher = statVon(file);
        imOrtUeberschreiben(file, kNeu);
        aenderungszeitSetzen(file, vorher.st_mtim);
        const struct stat nachher = statVon(file);
        ASSERT_EQ(portNr(), "7") << "attempt " << versuch;
        if (nachher.st_ctim.tv_sec == vorher.st_ctim.tv_sec && nachher.st_ctim.tv_nsec == vorher.st_ctim.tv_nsec)
            ++gleicherStand;
    }
    // Not asserted: file systems with fine-grained times never show it.
    RecordProperty("rewrites_stat_could_not_tell", gleicherStand);
}

TEST_F(SettingsKopieTest, PathVariableChangedReadsTheOtherFile)
{
    const QString andere = dir.filePath("andere.ini");
    ASSERT_TRUE(writeAll(file, kAlt));
    ASSERT_TRUE(writeAll(andere, kNeu));
    aenderungszeitSetzen(andere, statVon(file).st_mtim);
    ASSERT_EQ(portNr(), "4");
    test::EinstellungsDatei::setzen(andere);
    EXPECT_EQ(portNr(), "7");
    test::EinstellungsDatei::setzen(dir.filePath("fehlt.ini"));
    EXPECT_EQ(portNr(), "fehlt");
    EXPECT_FALSE(SettingsStore::treeExists());
    test::EinstellungsDatei::setzen(file);
    EXPECT_EQ(portNr(), "4");
}

TEST_F(SettingsKopieTest, OnlyWhatWasWrittenIsRead)
{
    ASSERT_TRUE(writeAll(file, kAlt));
    ASSERT_EQ(portNr(), "4");
    // A document taken from the store and changed, never saved.
    IniDocument doc = SettingsStore::load();
    doc.setValue("LunqarInfo", "PortNr", "9");
    doc.addSection("Neu");
    EXPECT_EQ(portNr(), "4");
    EXPECT_FALSE(SettingsStore::sectionExists("Neu"));
    // A write that fails part-way leaves the file and what is read as they were.
    SetzeSchreibHaken([](qint64 n) { return n / 2; });
    EXPECT_FALSE(SettingsStore::writeValue("LunqarInfo", "PortNr", "9"));
    SetzeSchreibHaken(nullptr);
    EXPECT_EQ(readAll(file), kAlt);
    EXPECT_EQ(portNr(), "4");
    // What is read after a write is the file as written: the name typed with
    // blanks reads back trimmed, as it always has.
    ASSERT_TRUE(SettingsStore::aendern([](IniDocument& d) {
        d.setValue("LunqarInfo", " Blanks ", "x");
        return true;
    }));
    EXPECT_EQ(SettingsStore::load().keys("LunqarInfo"), (QStringList{"PortNr", "Sprache", "Blanks"}));
}

// What a user or another program may leave in the file: many keys in one
// section, a key twice (the first counts), a key in another case (the same
// setting), all read as written.
TEST_F(SettingsKopieTest, ManyDuplicateAndOtherCaseKeysAreReadCorrectly)
{
    QByteArray inhalt = "[LunqarInfo]\nPortNr=4\nportnr=9\nPORTNR=8\nSprache = 3 \n";
    for (int i = 0; i < 500; ++i)
        inhalt += "Schluessel" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    inhalt += "schluessel250=doppelt\n[lunqarinfo]\nNKSTELLEN=1\nSCHLUESSEL499=auch doppelt\n";
    ASSERT_TRUE(writeAll(file, inhalt));
    EXPECT_EQ(portNr(), "4");
    EXPECT_EQ(GetProfile("LUNQARINFO", "sprache", ""), "3");
    EXPECT_EQ(GetProfile("LunqarInfo", "SCHLUESSEL250", ""), "250");
    EXPECT_EQ(GetProfile("LunqarInfo", "Schluessel499", ""), "499");
    EXPECT_EQ(GetProfile("LunqarInfo", "NKStellen", ""), "1");
    const QStringList schluessel = SettingsStore::load().keys("LunqarInfo");
    EXPECT_EQ(schluessel.size(), 503);
    // A write keeps the duplicates as the lines they were, changes only the
    // first, and reads back the same.
    ASSERT_TRUE(SettingsStore::writeValue("LunqarInfo", "PORTNR", "5"));
    EXPECT_EQ(portNr(), "5");
    const QByteArray geschrieben = readAll(file);
    EXPECT_TRUE(geschrieben.contains("\nportnr=9\n"));
    EXPECT_TRUE(geschrieben.contains("\nschluessel250=doppelt\n"));
    EXPECT_EQ(GetProfile("LunqarInfo", "SCHLUESSEL250", ""), "250");
}
