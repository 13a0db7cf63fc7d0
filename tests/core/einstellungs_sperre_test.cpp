// The settings lock where it is refused, held by another process, or not a
// file at all; the file read while another program renames a new one over
// it; and what killed writers leave beside the file. A save goes ahead where
// the file system gives no lock, never waits long, and names what stopped it.
#include "common/datei_grenze.h"
#include "common/dateiruf_naht.h"
#include "common/einstellungs_datei.h"
#include "common/einstellungs_hindernis.h"
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/default_settings.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/startup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace lunqar;
using lunqar::test::readAll;
using lunqar::test::writeAll;

namespace {

class EinstellungsSperre : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetAppState();
        ASSERT_TRUE(DicOeffnen(test::binPath("lunqar.db")));
        StartGlobaleSetzen();
    }
    void TearDown() override { DicSchliessen(); }
    QString sperre() const { return file + ".lock"; }

    QTemporaryDir dir;
    QString file = dir.filePath("lunqar.ini");
    test::EinstellungsDatei einstellungen{file};
    ScopedMessages msg;
    StartAnzeige anzeige;
};

} // namespace

// Where the file system refuses the lock (NFS wants a descriptor open for
// writing; some mounts answer ENOLCK to every lock), the first start's Yes
// writes the default tree, a menu's choice is stored, and a dialog's rows
// are written: as before there was a lock.
TEST_F(EinstellungsSperre, WoDasDateisystemKeineSperreGibtWirdOhneGeschrieben)
{
    for (const char* art : {"nfs", "enolck"}) {
        SCOPED_TRACE(art);
        ASSERT_TRUE(SettingsStore::deleteTree());
        const test::SperrNaht naht(art);
        // A first start: an empty file, Yes to the default tree.
        ASSERT_TRUE(writeAll(file, ""));
        resetAppState();
        StartGlobaleSetzen();
        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::Yes};
        EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter);
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(msg.script.boxes[0].text, DicText(602));
        EXPECT_TRUE(readAll(file).contains("Version=v6301"));
        // The unit-system menu.
        msg.script.boxes.clear();
        EXPECT_TRUE(MassArtWaehlen(1, anzeige));
        EXPECT_TRUE(msg.script.boxes.empty());
        EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), "1");
        // A dialog's rows in one write.
        EXPECT_TRUE(ProfileSchreiben({{"Toleranz_G", "XGesamt", "0.02"}, {"LunqarInfo", "NKStellen", "3"}}));
        EXPECT_EQ(GetProfile("Toleranz_G", "XGesamt", ""), "0.02");
        EXPECT_EQ(GetProfile("LunqarInfo", "NKStellen", ""), "3");
    }
}

// Another process that holds the lock (stopped, hung, a backup tool) delays
// a save by one bounded wait: the lock is asked for again every 2 ms for
// 2 s, so no more than kSperrFrist / 2 + 1 times, and the save gives up
// while the lock is still held; it is not made, it says so, and the file
// stays as it was. Once the lock is free the same save is made at its first
// ask.
TEST_F(EinstellungsSperre, EineFremdeSperreHaeltEinenSchreibvorgangNurKurzAuf)
{
    ASSERT_TRUE(RegStandardAnlegen());
    const QByteArray vorher = readAll(file);
    {
        const test::FremdeSperre fremd(sperre());
        ASSERT_TRUE(fremd.gehalten());
        const int versuche = SettingsStore::sperrVersuche();
        EXPECT_FALSE(SettingsStore::writeValue("LunqarInfo", "MassArt", "1"));
        EXPECT_GT(SettingsStore::sperrVersuche() - versuche, 1);
        EXPECT_LE(SettingsStore::sperrVersuche() - versuche, kSperrFrist / 2 + 1);
        EXPECT_EQ(SettingsStore::letzterFehler().art, EinstellungsFehler::Art::SperreBelegt);
        EXPECT_EQ(EinstellungsFehlerGrund(), DicFormat(8702, {"2"}) + "\r\n" + sperre());
        // Still held: the write gave up, it was not let in.
        EXPECT_FALSE(test::sperreFrei(sperre()));
        EXPECT_EQ(readAll(file), vorher);
        // The menus keep the unit system and the language in force, their
        // marks on them, and say why.
        int massMarke = -1, sprachMarke = -1;
        anzeige.massArtMarkieren = [&](int i) { massMarke = i; };
        anzeige.spracheMarkieren = [&](int i) { sprachMarke = i; };
        app().Sprache = 1;
        const int menueVersuche = SettingsStore::sperrVersuche();
        EXPECT_FALSE(MassArtWaehlen(1, anzeige));
        EXPECT_FALSE(SpracheWaehlen(2, anzeige));
        // One wait each.
        EXPECT_LE(SettingsStore::sperrVersuche() - menueVersuche, 2 * (kSperrFrist / 2 + 1));
        EXPECT_EQ(app().MassArt, 0);
        EXPECT_EQ(massMarke, 0);
        EXPECT_EQ(app().Sprache, 1);
        EXPECT_EQ(sprachMarke, 1);
        ASSERT_EQ(msg.script.boxes.size(), 2u);
        for (const auto& b : msg.script.boxes) {
            EXPECT_EQ(b.titel, DicText(8700));
            EXPECT_EQ(b.text, DicText(8701) + "\r\n\r\n" + EinstellungsFehlerGrund());
        }
        anzeige = StartAnzeige();
    }
    const int versuche = SettingsStore::sperrVersuche();
    EXPECT_TRUE(SettingsStore::writeValue("LunqarInfo", "MassArt", "1"));
    EXPECT_EQ(SettingsStore::sperrVersuche() - versuche, 1);
    EXPECT_EQ(readAll(file), QByteArray(vorher).replace("MassArt=0\n", "MassArt=1\n"));
    EXPECT_EQ(SettingsStore::letzterFehler().art, EinstellungsFehler::Art::Keiner);
}

// A first start while another process holds the lock ends with text 601 and
// that cause, not with a folder that cannot be written.
TEST_F(EinstellungsSperre, EinErsterStartBeiFremderSperreNenntSie)
{
    ASSERT_TRUE(writeAll(file, ""));
    const test::FremdeSperre fremd(sperre());
    ASSERT_TRUE(fremd.gehalten());
    msg.script.antworten = {MsgAntwort::Yes};
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::KeinBaum);
    ASSERT_EQ(msg.script.boxes.size(), 2u);
    EXPECT_EQ(msg.script.boxes[1].text, DicText(601) + "\r\n\r\n" + DicFormat(8702, {"2"}) + "\r\n" + sperre());
    EXPECT_EQ(readAll(file), QByteArray());
}

// A folder or a FIFO where the lock file belongs: the write is refused at
// once (a FIFO is never waited on) and names the lock file.
TEST_F(EinstellungsSperre, EineSperrdateiDieKeineDateiIstWirdGenannt)
{
    ASSERT_TRUE(RegStandardAnlegen());
    const QByteArray vorher = readAll(file);
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        QFile::remove(sperre());
        QDir(sperre()).removeRecursively();
        if (fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(sperre()).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkdir(sperre()));
        EXPECT_FALSE(PutProfile("LunqarInfo", "PortNr", "5"));
        EXPECT_EQ(SettingsStore::letzterFehler().art, EinstellungsFehler::Art::SperreKeineDatei);
        EXPECT_EQ(EinstellungsFehlerGrund(), DicText(8703) + "\r\n" + sperre());
        EXPECT_EQ(readAll(file), vorher);
    }
}

// Every cause a write can fail by has its own text, above the file or
// folder it concerns.
TEST_F(EinstellungsSperre, JederGrundHatSeinenText)
{
    ASSERT_TRUE(RegStandardAnlegen());
    // A full disk.
    SetzeSchreibHaken([](qint64 n) { return n / 2; });
    EXPECT_FALSE(PutProfile("LunqarInfo", "PortNr", "5"));
    SetzeSchreibHaken(nullptr);
    EXPECT_EQ(EinstellungsFehlerGrund(), DicText(8706) + "\r\n" + file);
    // A lock file that opens, and a lock on it that fails (a network mount
    // whose server is gone): said so, the cause in the dictionary's words.
    {
        const test::SperrNaht naht("eio");
        EXPECT_FALSE(PutProfile("LunqarInfo", "PortNr", "5"));
    }
    EXPECT_EQ(SettingsStore::letzterFehler().art, EinstellungsFehler::Art::SperreMisslungen);
    EXPECT_EQ(EinstellungsFehlerGrund(),
              DicText(8713) + "\r\n" + DicFormat(8001, {sperre(), DicText(8721)}));
    // A folder that cannot be made, for the first start's default tree.
    ASSERT_TRUE(writeAll(dir.filePath("datei"), "x"));
    test::EinstellungsDatei::setzen(dir.filePath("datei/lunqar.ini"));
    EXPECT_FALSE(RegStandardAnlegen());
    EXPECT_EQ(EinstellungsFehlerGrund(), DicText(8705) + "\r\n" + dir.filePath("datei"));
    // A folder is made or written in, not written: "skriva i den", "scrivervi".
    for (const auto& [sprache, anfang] :
         {std::pair{5, "Det går inte att skapa mappen för inställningar eller att skriva i den ("},
          {3, "Non è possibile creare la cartella delle impostazioni o scrivervi ("}}) {
        const test::SpracheWaehrend s(sprache);
        EXPECT_TRUE(EinstellungsFehlerGrund().startsWith(QString::fromUtf8(anfang))) << qPrintable(EinstellungsFehlerGrund());
    }
    // No settings file for a change to go into.
    EXPECT_FALSE(PutProfile("LunqarInfo", "PortNr", "5"));
    EXPECT_EQ(EinstellungsFehlerGrund(), DicText(8712) + "\r\n" + dir.filePath("datei/lunqar.ini"));
    // A settings file that is not ours to replace.
    test::EinstellungsDatei::setzen(file);
    ASSERT_TRUE(writeAll(file, "[LunqarInfo]\n" + QByteArray(5 * 1024 * 1024, 'x')));
    EXPECT_FALSE(PutProfile("LunqarInfo", "PortNr", "5"));
    EXPECT_EQ(EinstellungsFehlerGrund(), DicText(8709) + "\r\n" + file);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    EXPECT_FALSE(PutProfile("LunqarInfo", "PortNr", "5"));
    EXPECT_EQ(EinstellungsFehlerGrund(), DicText(8708) + "\r\n" + file);
}

// A save the system refuses for a cause of its own names the settings file
// and the cause in the dictionary's words, in every language.
TEST_F(EinstellungsSperre, EinVerweigertesSpeichernNenntDieUrsacheInJederSprache)
{
    ASSERT_TRUE(RegStandardAnlegen());
    const QByteArray vorher = readAll(file);
    for (int sprache = 0; sprache < 8; ++sprache) {
        const test::SpracheWaehrend s(sprache);
        {
            const test::DateiGrenze grenze(64); // the file is longer: EFBIG
            EXPECT_FALSE(PutProfile("LunqarInfo", "PortNr", QString::number(41 + sprache)));
        }
        EXPECT_EQ(EinstellungsFehlerGrund(),
                  DicText(8710) + "\r\n" + DicFormat(8001, {QDir::toNativeSeparators(file), DicText(8720)}));
        EXPECT_EQ(readAll(file), vorher);
    }
}

// A mount that gives no lock (EOPNOTSUPP, ENOSYS) and does not do the fsync
// of the new file either: the save goes ahead without the lock, fails at the
// fsync, and names that as a step the drive does not do, never as a lock,
// in every language; the file stays as it was.
TEST_F(EinstellungsSperre, EinLaufwerkOhneSperreUndFsyncNenntDenSchritt)
{
    ASSERT_TRUE(RegStandardAnlegen());
    const QByteArray vorher = readAll(file);
    for (const auto& [art, e] : {std::pair{"eopnotsupp", EOPNOTSUPP}, std::pair{"enosys", ENOSYS}}) {
        const test::SperrNaht naht(art);
        for (int sprache = 0; sprache < 8; ++sprache) {
            SCOPED_TRACE(::testing::Message() << art << ", language " << sprache);
            const test::SpracheWaehrend s(sprache);
            {
                const test::RufNaht fsync("fsync", e, dir.path());
                EXPECT_FALSE(PutProfile("LunqarInfo", "PortNr", QString::number(41 + sprache)));
            }
            EXPECT_EQ(EinstellungsFehlerGrund(),
                      DicText(8710) + "\r\n" + DicFormat(8001, {QDir::toNativeSeparators(file), DicText(8742)}));
            EXPECT_EQ(readAll(file), vorher);
        }
    }
}

// Some network and FUSE mounts show no file for a moment while another
// program (or an outside tool that takes no lock) renames its new one over
// the settings. A start that finds none where one may have been a moment
// ago (its folder holds the lock file, or the other program's new file)
// looks again for a while before it asks about it, without the lock; the
// file back at the third look is used as it stands. One that stays away is
// asked about after a bounded look; a first start (no folder, an empty one)
// asks at once.
TEST_F(EinstellungsSperre, EineBeimUmbenennenFehlendeDateiWirdNachgelesen)
{
    struct Fall {
        const char* name;
        bool sperrdatei;
        int zurueck;   // the look the file is back at; 0: never
        const char* pfad;   // the settings path in the test's folder
    };
    const Fall faelle[] = {
        {"lock file beside it", true, 3, "lunqar.ini"},
        {"no lock file (a copied file)", false, 3, "lunqar.ini"},
        {"away for good", true, 0, "lunqar.ini"},
        {"first start, no folder", false, 0, "neu/lunqar.ini"},
        {"first start, an empty folder", false, 0, "leer/lunqar.ini"},
    };
    ASSERT_TRUE(RegStandardAnlegen());
    const QByteArray gueltig = readAll(file);
    const QString weg = dir.filePath("weg.ini");
    ASSERT_TRUE(QDir().mkdir(dir.filePath("leer")));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = dir.filePath(f.pfad);
        test::EinstellungsDatei::setzen(pfad);
        if (pfad == file) {
            ASSERT_TRUE(writeAll(weg, gueltig));
            QFile::remove(file);
            if (f.sperrdatei)
                ASSERT_TRUE(writeAll(sperre(), ""));
            else
                QFile::remove(sperre());
        }
        int blicke = 0;
        SettingsStore::SetzeLeseHaken([&] {
            if (++blicke == f.zurueck) {
                ASSERT_TRUE(QFile::rename(weg, file));
            }
        });
        // However slow the machine, the start looks for a returning file
        // long enough; one that stays away ends the default look.
        SettingsStore::SetzeStartNachlesen(f.zurueck ? test::frist(60000) : 0);
        const int versuche = SettingsStore::sperrVersuche();
        resetAppState();
        StartGlobaleSetzen();
        msg.script.boxes.clear();
        msg.script.antworten = {MsgAntwort::No};
        const StartErgebnis e = StartEinstellungen(anzeige);
        SettingsStore::SetzeLeseHaken(nullptr);
        SettingsStore::SetzeStartNachlesen(0);
        EXPECT_EQ(SettingsStore::sperrVersuche(), versuche);
        if (f.zurueck) {
            EXPECT_EQ(e, StartErgebnis::Weiter);
            EXPECT_TRUE(msg.script.boxes.empty());
            EXPECT_EQ(blicke, f.zurueck);
            EXPECT_EQ(readAll(file), gueltig);
            continue;
        }
        EXPECT_EQ(e, StartErgebnis::Fehlgeschlagen);
        ASSERT_FALSE(msg.script.boxes.empty());
        EXPECT_EQ(msg.script.boxes[0].text, DicText(602));
        if (QFileInfo(pfad).dir().isEmpty() || !QFileInfo(pfad).dir().exists()) {
            EXPECT_EQ(blicke, 1);
        } else {
            // Looked again every 5 ms at most, for kStartNachlesen.
            EXPECT_GE(blicke, 2);
            EXPECT_LE(blicke, SettingsStore::kStartNachlesen / 5 + 2);
        }
        EXPECT_FALSE(QFile::exists(pfad));
    }
}

// A read never waits, nor asks for the lock: with the file away (another
// program renaming its new one over it on a mount that shows none meanwhile)
// and the lock held, every read gives what was read last, at once, never
// the defaults; what the program stores by itself is not made and says
// nothing. Once the file is back it is read as it is.
TEST_F(EinstellungsSperre, EinLesenWartetNie)
{
    ASSERT_TRUE(RegStandardAnlegen());
    ASSERT_TRUE(PutProfile("LunqarInfo", "PortNr", "7"));
    ASSERT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "7");
    const QString weg = dir.filePath("weg.ini");
    ASSERT_TRUE(QFile::rename(file, weg));
    {
        const test::FremdeSperre fremd(sperre());
        ASSERT_TRUE(fremd.gehalten());
        const int versuche = SettingsStore::sperrVersuche();
        EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "7");
        EXPECT_EQ(SettingsStore::letzteLesart(), SettingsStore::Lesart::Zuletzt);
        EXPECT_EQ(einstellungGanz(E::PortNr), 7);
        EXPECT_EQ(einstellungGespeichert(E::Version), QString(kSettingsVersion));
        EXPECT_TRUE(SettingsStore::treeExists());
        bool lesbar = false;
        EXPECT_TRUE(SettingsStore::load(&lesbar).hasSection("MessInfo_G"));
        EXPECT_TRUE(lesbar);
        EXPECT_FALSE(einstellungVermerken(E::PortNr, "8"));
        EXPECT_EQ(SettingsStore::letzterFehler().art, EinstellungsFehler::Art::DateiFehlt);
        EXPECT_EQ(einstellungGanz(E::PortNr), 7);
        EXPECT_EQ(SettingsStore::sperrVersuche(), versuche);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(msg.script.boxes.empty());
    }
    // Back, changed by another program meanwhile.
    ASSERT_TRUE(writeAll(weg, QByteArray(readAll(weg)).replace("PortNr=7\n", "PortNr=9\n")));
    ASSERT_TRUE(QFile::rename(weg, file));
    EXPECT_EQ(einstellungGanz(E::PortNr), 9);
    EXPECT_EQ(SettingsStore::letzteLesart(), SettingsStore::Lesart::Geparst);
}

// What writes of killed programs left beside the file (new contents that
// never took its place, old contents kept for a putting back that never
// came) goes at the next write. Where the file system gives no lock, only
// what was last touched longer ago than another program's write takes (a
// minute; one second here): another program may be in the middle of its
// own. Touched by the status change time: an old-contents file is a link to
// the old file, with that file's modification time however fresh the link.
// Nothing else beside the file goes.
TEST_F(EinstellungsSperre, ResteGetoeteterSchreiberGehenBeimNaechstenSchreiben)
{
    ASSERT_TRUE(RegStandardAnlegen());
    const QStringList alt = {"lunqar.ini.~neuAbc123", "lunqar.ini.~altAbc123"};
    const QStringList frisch = {"lunqar.ini.~neu9ZZzz0", "lunqar.ini.~altQ1w2E3"};
    const QStringList bleiben = {"lunqar.ini.~neuzulang1", "anders.ini.~neuAbc123", "anders.ini.~altAbc123",
                                 "lunqar.ini.~alt12345", "lunqar.ini.~andAbc123"};
    // Modified an hour ago: the old files' times, as a link keeps them.
    const timespec vorStunde = {::time(nullptr) - 3600, 0};
    const timespec zeiten[2] = {vorStunde, vorStunde};
    auto vorEinerStunde = [&](const QString& pfad) {
        return ::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), zeiten, 0) == 0;
    };
    for (const QString& n : alt + bleiben) {
        ASSERT_TRUE(writeAll(dir.filePath(n), "[LunqarInfo]\nPortNr=9\n"));
        ASSERT_TRUE(vorEinerStunde(dir.filePath(n)));
    }
    SettingsStore::SetzeResteAlter(1);
    // Untouched for more than the second.
    const QDateTime beruehrt = QFileInfo(dir.filePath(alt.last())).metadataChangeTime();
    ASSERT_TRUE(test::warten([&] { return beruehrt.msecsTo(QDateTime::currentDateTime()) > 1500; }));
    // Another program's write in progress: its new contents, and the old
    // file, modified an hour ago, linked as its old contents.
    ASSERT_TRUE(writeAll(dir.filePath(frisch[0]), "[LunqarInfo]\nPortNr=9\n"));
    const QString altesOriginal = dir.filePath("original.ini");
    ASSERT_TRUE(writeAll(altesOriginal, "[LunqarInfo]\nPortNr=9\n"));
    ASSERT_TRUE(vorEinerStunde(altesOriginal));
    ASSERT_EQ(::link(QFile::encodeName(altesOriginal).constData(), QFile::encodeName(dir.filePath(frisch[1])).constData()),
              0);
    {
        const test::SperrNaht naht("enolck");
        ASSERT_TRUE(PutProfile("LunqarInfo", "PortNr", "5"));
    }
    SettingsStore::SetzeResteAlter(0);
    for (const QString& n : alt)
        EXPECT_FALSE(QFile::exists(dir.filePath(n))) << qPrintable(n);
    for (const QString& n : frisch + bleiben)
        EXPECT_TRUE(QFile::exists(dir.filePath(n))) << qPrintable(n);
    ASSERT_TRUE(PutProfile("LunqarInfo", "PortNr", "6"));
    for (const QString& n : frisch)
        EXPECT_FALSE(QFile::exists(dir.filePath(n))) << qPrintable(n);
    for (const QString& n : bleiben)
        EXPECT_TRUE(QFile::exists(dir.filePath(n))) << qPrintable(n);
    EXPECT_TRUE(QFile::exists(altesOriginal));
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "6");
}

// Only the first start's Yes makes a settings file from nothing. A write
// that finds no file once it holds the lock (a mount that shows none for a
// moment while another program, or an outside tool that takes no lock,
// renames its new one over it) reads again after a moment: where the file
// is back, the change goes into it; where it is still away, the change is
// not made, the user is told, and no file is made of the change's rows, so
// every other row is there once the file is back. The same where the file
// system gives no lock.
TEST_F(EinstellungsSperre, EineFehlendeDateiWirdNieDurchEineAenderungErsetzt)
{
    for (const char* art : {"", "enolck"}) {
        SCOPED_TRACE(art);
        ASSERT_TRUE(SettingsStore::deleteTree());
        ASSERT_TRUE(RegStandardAnlegen());
        ASSERT_TRUE(PutProfile("Toleranz_G", "XGesamt", "0.02"));
        const QByteArray vorher = readAll(file);
        const QByteArray geaendert = QByteArray(vorher).replace("MassArt=0\n", "MassArt=1\n");
        const QString weg = dir.filePath("weg.ini");
        std::optional<test::SperrNaht> naht;
        if (*art)
            naht.emplace(art);
        // Away at the read under the lock, back at the read a moment later.
        int lesen = 0;
        SettingsStore::SetzeLeseHaken([&] {
            if (lesen++ == 0)
                QFile::rename(file, weg);
            else
                QFile::rename(weg, file);
        });
        EXPECT_TRUE(PutProfile("LunqarInfo", "MassArt", "1"));
        EXPECT_EQ(lesen, 2);
        EXPECT_EQ(readAll(file), geaendert);
        // Away for good: the menu's choice is not made, and says why.
        SettingsStore::SetzeLeseHaken([&] { QFile::rename(file, weg); });
        msg.script.boxes.clear();
        app().MassArt = 1;
        EXPECT_FALSE(MassArtWaehlen(0, anzeige));
        EXPECT_EQ(app().MassArt, 1);
        EXPECT_FALSE(QFile::exists(file));
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(msg.script.boxes[0].text, DicText(8701) + "\r\n\r\n" + DicText(8712) + "\r\n" + file);
        // What the program stores by itself neither waits the moment nor
        // says anything.
        msg.script.boxes.clear();
        EXPECT_FALSE(einstellungVermerken(E::PortNr, "7"));
        EXPECT_TRUE(msg.script.boxes.empty());
        SettingsStore::SetzeLeseHaken(nullptr);
        ASSERT_TRUE(QFile::rename(weg, file));
        EXPECT_EQ(readAll(file), geaendert);
        // And where there is no file at all, a change makes none.
        ASSERT_TRUE(QFile::rename(file, weg));
        for (const bool selbst : {false, true}) {
            EXPECT_FALSE(selbst ? einstellungVermerken(E::PortNr, "7") : PutProfile("LunqarInfo", "PortNr", "7"));
            EXPECT_EQ(SettingsStore::letzterFehler().art, EinstellungsFehler::Art::DateiFehlt);
            EXPECT_FALSE(QFile::exists(file));
        }
        ASSERT_TRUE(QFile::rename(weg, file));
    }
}

// A file that goes between the write of the new content beside it and the
// keeping of its old content (another program renaming its own over it, on a
// mount that shows none meanwhile) is missing for a moment, as at the read:
// the user reads 8712, not a write error, no file is made of the change and
// nothing of the write stays beside it.
TEST_F(EinstellungsSperre, EineBeimSchreibenVerschwundeneDateiFehlt)
{
    ASSERT_TRUE(RegStandardAnlegen());
    const QByteArray vorher = readAll(file);
    const QString weg = dir.filePath("weg.ini");
    SetzeSchreibHaken([&](qint64 n) {
        QFile::rename(file, weg);
        return n;
    });
    EXPECT_FALSE(PutProfile("LunqarInfo", "PortNr", "5"));
    SetzeSchreibHaken(nullptr);
    EXPECT_EQ(SettingsStore::letzterFehler().art, EinstellungsFehler::Art::DateiFehlt);
    EXPECT_EQ(EinstellungsFehlerGrund(), DicText(8712) + "\r\n" + file);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"lunqar.ini.lock", "weg.ini"}));
    ASSERT_TRUE(QFile::rename(weg, file));
    EXPECT_EQ(readAll(file), vorher);
}

// A lock another holds is held, however the file system says so: the SMB
// client answers EACCES where a local disk answers EWOULDBLOCK. The save
// waits for it as for any held lock, and writes nothing meanwhile.
TEST_F(EinstellungsSperre, EineAlsVerweigertGemeldeteFremdeSperreIstGehalten)
{
    ASSERT_TRUE(RegStandardAnlegen());
    const QByteArray vorher = readAll(file);
    {
        const test::FremdeSperre fremd(sperre());
        ASSERT_TRUE(fremd.gehalten());
        const test::SperrNaht naht("smb");
        EXPECT_FALSE(PutProfile("LunqarInfo", "MassArt", "1"));
        EXPECT_EQ(SettingsStore::letzterFehler().art, EinstellungsFehler::Art::SperreBelegt);
        EXPECT_EQ(readAll(file), vorher);
    }
    const test::SperrNaht naht("smb");
    EXPECT_TRUE(PutProfile("LunqarInfo", "MassArt", "1"));
    EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), "1");
}

// What the program stores by itself (a port the search found, a distance or
// an intensity the instruments gave) asks for the lock once and never
// waits: while another program holds it, it is not written and nothing is
// said, and the next reading stores it once the lock is free. A value the
// file holds already asks for no lock at all, a user's save neither.
TEST_F(EinstellungsSperre, WasDasProgrammSelbstSpeichertWartetNie)
{
    ASSERT_TRUE(RegStandardAnlegen());
    const QByteArray vorher = readAll(file);
    {
        const test::FremdeSperre fremd(sperre());
        ASSERT_TRUE(fremd.gehalten());
        int versuche = SettingsStore::sperrVersuche();
        EXPECT_FALSE(einstellungenVermerken({{&E::PortNr, "7"}, {&E::BaudRate, "1"}}));
        EXPECT_EQ(SettingsStore::sperrVersuche() - versuche, 1);
        EXPECT_EQ(SettingsStore::letzterFehler().art, EinstellungsFehler::Art::SperreBelegt);
        versuche = SettingsStore::sperrVersuche();
        EXPECT_TRUE(einstellungVermerken(E::NormInt_Laser, "88"));
        EXPECT_TRUE(einstellungenSchreiben({{&E::PortNr, "4"}, {&E::Sprache, "1"}}));
        EXPECT_EQ(SettingsStore::sperrVersuche(), versuche);
        EXPECT_EQ(readAll(file), vorher);
        EXPECT_TRUE(msg.script.boxes.empty());
    }
    const int versuche = SettingsStore::sperrVersuche();
    EXPECT_TRUE(einstellungenVermerken({{&E::PortNr, "7"}, {&E::BaudRate, "1"}}));
    EXPECT_EQ(SettingsStore::sperrVersuche() - versuche, 1);
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "7");
    EXPECT_EQ(GetProfile("LunqarInfo", "BaudRate", ""), "1");
}

// A start writes only what its user answered: another program that stores
// another language and unit system while this one starts (after it has read
// them, under its own lock) keeps its choice, and the running program keeps
// what it read.
TEST_F(EinstellungsSperre, EinStartMachtDieWahlEinesAnderenNichtRueckgaengig)
{
    ASSERT_TRUE(RegStandardAnlegen());
    ASSERT_EQ(GetProfile("LunqarInfo", "Sprache", ""), "1");
    ASSERT_EQ(GetProfile("LunqarInfo", "MassArt", ""), "0");
    bool geschrieben = false;
    anzeige.massArtMarkieren = [&](int) {
        if (std::exchange(geschrieben, true))
            return;
        // The other program's write: under the lock, the new file renamed
        // over the old.
        const int fd = ::open(QFile::encodeName(sperre()).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        QByteArray inhalt = readAll(file);
        inhalt.replace("Sprache=1\n", "Sprache=2\n").replace("MassArt=0\n", "MassArt=1\n");
        ASSERT_TRUE(writeAll(file + ".neu", inhalt));
        ASSERT_TRUE(::rename(QFile::encodeName(file + ".neu").constData(), QFile::encodeName(file).constData()) == 0);
        ::close(fd);
    };
    const int schreibvorgaenge = SettingsStore::schreibvorgaenge();
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter);
    ASSERT_TRUE(geschrieben);
    EXPECT_EQ(SettingsStore::schreibvorgaenge(), schreibvorgaenge);
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), "2");
    EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), "1");
    EXPECT_EQ(app().Sprache, 1);
    EXPECT_EQ(app().MassArt, 0);
    EXPECT_TRUE(msg.script.boxes.empty());
}

// A user's part: one write of the settings, its outcome on standard output.
// Runs only as a child.
TEST(EinstellungsSperreKind, Schreiben)
{
    if (qEnvironmentVariableIsEmpty("LUNQAR_TEST_SPERRKIND"))
        GTEST_SKIP() << "a child's part, run by EinstellungsSperre";
    const bool ok = PutProfile("LunqarInfo", "FirmaName", "Kind");
    std::printf("ergebnis %d %d %d\n", ok ? 1 : 0, int(SettingsStore::letzterFehler().art),
                SettingsStore::letzterFehler().systemFehler);
    std::fflush(stdout);
}

// A lock file another user made: where it may be read, it is opened for
// reading and locks as before (on NFS, where that lock is refused, the write
// goes ahead without it); where it may not be opened at all, the write is
// not made and the user is told it belongs to another. The test runs as root
// (as in CI) and writes as the user "nobody"; as another user it keeps
// itself out of its own lock file.
TEST_F(EinstellungsSperre, EineSperrdateiEinesAnderenBenutzers)
{
    struct Fall {
        const char* name;
        mode_t modus;        // of the lock file, another user's
        const char* flock;   // the mount
        bool geschrieben;
    };
    const Fall faelle[] = {
        {"readable", 0644, "", true},
        {"readable, NFS", 0644, "nfs", true},
        {"closed", 0600, "", false},
    };
    const bool root = ::geteuid() == 0;
    const uid_t benutzer = 65534;   // nobody
    if (root) {
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ordner = dir.filePath(QString::fromLatin1(f.name).replace(' ', '_').remove(','));
        ASSERT_TRUE(QDir().mkdir(ordner));
        const QString ini = ordner + "/lunqar.ini";
        ASSERT_TRUE(writeAll(ini, "[LunqarInfo]\nVersion=v6301\n"));
        ASSERT_TRUE(writeAll(ini + ".lock", ""));
        if (root) {
            // The folder and the settings are the user's, the lock file root's.
            ASSERT_EQ(::chown(QFile::encodeName(ordner).constData(), benutzer, benutzer), 0);
            ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), benutzer, benutzer), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(ini + ".lock").constData(), f.modus), 0);
        } else {
            // Without root, a lock file closed to its own user stands for one
            // closed to it by another.
            if (f.modus == 0644)
                continue;
            ASSERT_EQ(::chmod(QFile::encodeName(ini + ".lock").constData(), 0), 0);
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LUNQAR_SETTINGS", ini);
        env.insert("LUNQAR_TEST_SPERRKIND", "1");
        if (*f.flock)
            env.insert("LUNQAR_TEST_FLOCK", f.flock);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (root) {
            p.setChildProcessModifier([benutzer] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(benutzer) != 0 || ::setuid(benutzer) != 0)
                    ::_exit(97);
            });
        }
        p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=EinstellungsSperreKind.*"});
        ASSERT_TRUE(p.waitForFinished(test::frist(60000)));
        const QString ausgabe = QString::fromLocal8Bit(p.readAll());
        ASSERT_EQ(p.exitCode(), 0) << qPrintable(ausgabe);
        const QRegularExpression muster("ergebnis (\\d) (\\d+) (\\d+)");
        const auto m = muster.match(ausgabe);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(ausgabe);
        EXPECT_EQ(m.captured(1) == "1", f.geschrieben) << qPrintable(ausgabe);
        EXPECT_EQ(readAll(ini).contains("FirmaName=Kind"), f.geschrieben);
        if (!f.geschrieben) {
            EXPECT_EQ(m.captured(2).toInt(), int(EinstellungsFehler::Art::SperreVerweigert));
            EXPECT_EQ(m.captured(3).toInt(), EACCES);
        }
    }
}
