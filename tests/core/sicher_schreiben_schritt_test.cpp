// What a failed save names: the file the user saved and the step the drive
// refused, also where it refused it at a companion; and what earlier saves
// left beside a file goes at a later save of that file, never another's.
#include "common/dateiruf_naht.h"
#include "common/test_support.h"
#include "core/datei_fehler.h"
#include "core/dictionary.h"
#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunqar {
namespace {

constexpr int Sprachen = 8;

struct Zurueck {
    ~Zurueck()
    {
        DicSprache(0);
        SetzeSchreibResteAlter(0);
        SetzeUmbenennHaken({});
    }
};

using test::alleDateien;

class Schritt : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wurzel.isValid());
        ordner = wurzel.filePath(QStringLiteral("messungen"));
        ASSERT_TRUE(QDir().mkpath(ordner));
        satz = ordner + QStringLiteral("/m.P");
        linien = satz + QLatin1Char('1');
    }
    void altesPaar()
    {
        ASSERT_TRUE(SicherSchreiben({{linien, QByteArray("linien alt")}, {satz, QByteArray("satz alt")}}));
    }
    bool paar(SchreibFehler* f)
    {
        return SicherSchreiben({{linien, QByteArray("linien neu")}, {satz, QByteArray("satz neu")}}, f);
    }
    QTemporaryDir wurzel;
    Zurueck zurueck;
    QString ordner, satz, linien;
};

// The step text of every step in every language, and the cause's own text
// where the drive refused it for another reason.
TEST(DateiSchrittText, JederSchrittInJederSprache)
{
    Zurueck zurueck;
    const struct { int e; DateiSchritt s; int text; } faelle[] = {
        {EOPNOTSUPP, DateiSchritt::Schreiben, 8741},       {ENOSYS, DateiSchritt::Schreiben, 8741},
        {EOPNOTSUPP, DateiSchritt::Synchronisieren, 8742}, {ENOSYS, DateiSchritt::Synchronisieren, 8742},
        {EOPNOTSUPP, DateiSchritt::Umbenennen, 8743},      {ENOSYS, DateiSchritt::Umbenennen, 8743},
        {EOPNOTSUPP, DateiSchritt::Unbestimmt, 8730},      {ENOSYS, DateiSchritt::Unbestimmt, 8730},
        {EIO, DateiSchritt::Synchronisieren, 8721},        {ENOSPC, DateiSchritt::Schreiben, 8049},
        {EROFS, DateiSchritt::Umbenennen, 8717},
    };
    for (int sprache = 0; sprache < Sprachen; ++sprache) {
        DicSprache(sprache);
        for (const auto& f : faelle) {
            SCOPED_TRACE(::testing::Message() << "errno " << f.e << ", step " << int(f.s) << ", language " << sprache);
            EXPECT_EQ(DateiFehlerText(f.e, f.s), DicTextIn(f.text, sprache));
        }
        // Each step reads differently from the others and from the unnamed one.
        const QStringList texte{DicText(8730), DicText(8741), DicText(8742), DicText(8743)};
        EXPECT_EQ(QSet<QString>(texte.begin(), texte.end()).size(), 4) << sprache;
    }
}

// A save on a drive that does not do one of its steps: the box names the
// file and that step (writing, flushing, renaming), in every language; the
// old file stays, with nothing beside it.
TEST_F(Schritt, DerVerweigerteSchrittWirdGenannt)
{
    const QString ziel = ordner + QStringLiteral("/Welle A.G");
    const struct { const char* ruf; int text; } faelle[] = {
        {"open", 8741}, {"write", 8741}, {"fsync", 8742}, {"renameat", 8743},
    };
    for (const auto& f : faelle) {
        for (const int e : {EOPNOTSUPP, ENOSYS}) {
            for (int sprache = 0; sprache < Sprachen; ++sprache) {
                SCOPED_TRACE(::testing::Message() << f.ruf << ", errno " << e << ", language " << sprache);
                DicSprache(sprache);
                ASSERT_TRUE(test::writeAll(ziel, "alt"));
                SchreibFehler fehler;
                bool ok = true;
                {
                    const test::RufNaht naht(f.ruf, e, ordner);
                    ok = SicherSchreiben(ziel, QByteArray(4096, 'n'), &fehler);
                }
                ASSERT_FALSE(ok);
                EXPECT_EQ(fehler.meldung(), DicFormat(8001, {QDir::toNativeSeparators(ziel), DicText(f.text)}));
                EXPECT_EQ(test::readAll(ziel), QByteArray("alt"));
                EXPECT_EQ(alleDateien(ordner), QStringList{QStringLiteral("Welle A.G")});
            }
        }
    }
}

// A file with its companion (the line file, written and put in place
// first): a step refused at the companion names the file the user saved,
// and the companion below it; refused at the file itself, only the file.
// Every step, every call of it in turn; the old pair stays as it was.
TEST_F(Schritt, DieBegleitdateiWirdUnterDerGespeichertenGenannt)
{
    const struct { const char* ruf; int e; int text; } faelle[] = {
        {"open", EOPNOTSUPP, 8741}, {"write", ENOSYS, 8741}, {"fsync", EOPNOTSUPP, 8742},
        {"renameat", ENOSYS, 8743}, {"fsync", EIO, 8721},     {"open", EACCES, 8716},
    };
    for (const auto& f : faelle) {
        for (int sprache : {0, 1, 2, 6, 7}) {
            DicSprache(sprache);
            altesPaar();
            bool begleiter = false;
            bool selbst = false;
            for (int ab = 1;; ++ab) {
                SCOPED_TRACE(::testing::Message() << f.ruf << ", errno " << f.e << ", call " << ab << ", language "
                                                  << sprache);
                SchreibFehler fehler;
                bool ok = true;
                int aufrufe = 0;
                {
                    const test::RufNaht naht(f.ruf, f.e, ordner, ab);
                    ok = paar(&fehler);
                    aufrufe = naht.aufrufe();
                }
                // Saved: no call left to fail, or only the removal of what
                // earlier saves left, which a save does not need.
                if (ok) {
                    EXPECT_EQ(test::readAll(linien), QByteArray("linien neu"));
                    EXPECT_EQ(test::readAll(satz), QByteArray("satz neu"));
                    break;
                }
                ASSERT_GE(aufrufe, ab);
                // A refused rename of the file itself puts the companion back
                // with a rename the seam refuses too: nothing is lost, and the
                // box says where the old content is.
                const bool zurueckGescheitert = !fehler.nichtZurueck.isEmpty();
                if (!zurueckGescheitert) {
                    EXPECT_EQ(test::readAll(linien), QByteArray("linien alt"));
                    EXPECT_EQ(test::readAll(satz), QByteArray("satz alt"));
                }
                const QString kopf = DicFormat(8001, {QDir::toNativeSeparators(satz), DicText(f.text)});
                if (fehler.pfad == linien) {
                    EXPECT_EQ(fehler.datei, satz);
                    const QString erwartet = kopf + QStringLiteral("\r\n") + DicLabelAbstand(DicText(8744), 1)
                                             + QDir::toNativeSeparators(linien);
                    EXPECT_EQ(fehler.meldung(), erwartet);
                    begleiter = true;
                } else {
                    EXPECT_EQ(fehler.pfad, satz);
                    EXPECT_TRUE(fehler.datei.isEmpty());
                    EXPECT_TRUE(fehler.meldung().startsWith(kopf)) << fehler.meldung().toStdString();
                    EXPECT_FALSE(fehler.meldung().contains(DicText(8744)));
                    selbst = true;
                }
                if (zurueckGescheitert) {
                    ASSERT_EQ(fehler.behalten.size(), 1);
                    EXPECT_EQ(test::readAll(fehler.behalten[0]), QByteArray("linien alt"));
                    ASSERT_TRUE(QFile::remove(linien));
                    ASSERT_TRUE(QFile::rename(fehler.behalten[0], linien));
                }
                for (const QString& rest : alleDateien(ordner))
                    if (rest != QStringLiteral("m.P") && rest != QStringLiteral("m.P1"))
                        QFile::remove(QDir(ordner).filePath(rest));
            }
            EXPECT_TRUE(begleiter) << f.ruf;
            EXPECT_TRUE(selbst) << f.ruf;
            ASSERT_TRUE(QFile::remove(satz) && QFile::remove(linien));
        }
    }
    // A rename refused for want of permission: the file the user saved, then
    // the companion.
    altesPaar();
    SetzeUmbenennHaken([](int i, const QString&) { return i != 0; });
    SchreibFehler fehler;
    ASSERT_FALSE(paar(&fehler));
    EXPECT_EQ(fehler.meldung(), DicFormat(8001, {QDir::toNativeSeparators(satz), DicText(8716)}) + QStringLiteral("\r\n")
                                    + DicLabelAbstand(DicText(8744), 1) + QDir::toNativeSeparators(linien));
}

// The kept old copy cannot be removed after the rename (its unlink fails):
// the save succeeds and the copy stays beside the file with the old content.
// A later save of the file removes it once it is older than another save
// takes (a minute; a second here), and one before leaves it.
TEST_F(Schritt, DieAlteKopieGehtBeimNaechstenSpeichern)
{
    const QString ziel = ordner + QStringLiteral("/t.G");
    ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("erste")));
    for (const int e : {EIO, EACCES, EROFS}) {
        SCOPED_TRACE(e);
        {
            const test::RufNaht naht("unlink", e, ordner);
            SchreibFehler f;
            ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("zweite"), &f)) << f.meldung().toStdString();
            EXPECT_EQ(f.uebrig.size(), 1);
        }
        QStringList liegt = alleDateien(ordner);
        ASSERT_EQ(liegt.size(), 2) << liegt.join(' ').toStdString();
        const QString kopie = liegt[1];
        EXPECT_TRUE(kopie.startsWith(QStringLiteral("t.G.~alt"))) << kopie.toStdString();
        EXPECT_EQ(test::readAll(QDir(ordner).filePath(kopie)), QByteArray("erste"));

        // At once: another program's save could be in the middle of its own.
        ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("dritte")));
        liegt = alleDateien(ordner);
        EXPECT_TRUE(liegt.contains(kopie));

        SetzeSchreibResteAlter(1);
        const QDateTime beruehrt = QFileInfo(QDir(ordner).filePath(kopie)).metadataChangeTime();
        ASSERT_TRUE(test::warten([&] { return beruehrt.msecsTo(QDateTime::currentDateTime()) > 1500; }));
        // Its removal fails too: the save still succeeds, and it stays.
        {
            const test::RufNaht naht("unlink", e, ordner);
            ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("erste")));
        }
        // Then a save that may: it goes, and so does the one that save left.
        ASSERT_TRUE(test::warten([&] {
            for (const QString& n : alleDateien(ordner))
                if (n != QStringLiteral("t.G")
                    && QFileInfo(QDir(ordner).filePath(n)).metadataChangeTime().msecsTo(QDateTime::currentDateTime()) < 1500)
                    return false;
            return true;
        }));
        ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("vierte")));
        EXPECT_EQ(alleDateien(ordner), QStringList{QStringLiteral("t.G")});
        EXPECT_EQ(test::readAll(ziel), QByteArray("vierte"));
        SetzeSchreibResteAlter(0);
        ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("erste")));
    }
}

// Only what saves of that very file left goes: the leftovers of another
// file, names that are no leftover of it (another mark, fewer or more
// letters, a file whose name only begins alike), a folder of such a name
// and another file's old content stay; so does a fresh one.
TEST_F(Schritt, NurDieResteDerEigenenDateiGehen)
{
    const QString ziel = ordner + QStringLiteral("/t.G");
    ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("alt")));
    const QStringList reste = {"t.G.~altAbc123", "t.G.~neuXyz789", "t.G.~alt000000"};
    const QStringList bleiben = {"u.G.~altAbc123", "t.G1.~altAbc123", "t.G.~alt12345", "t.G.~altAbc1234",
                                 "t.G.~andAbc123", "xt.G.~altAbc123", "t.G.~neu-bc123", "t.G1", "u.G"};
    for (const QString& n : reste + bleiben)
        ASSERT_TRUE(test::writeAll(QDir(ordner).filePath(n), "fremd"));
    ASSERT_TRUE(QDir(ordner).mkdir(QStringLiteral("t.G.~altOrdner")));
    SetzeSchreibResteAlter(1);
    const QDateTime beruehrt = QFileInfo(QDir(ordner).filePath(reste.last())).metadataChangeTime();
    ASSERT_TRUE(test::warten([&] { return beruehrt.msecsTo(QDateTime::currentDateTime()) > 1500; }));
    const QString frisch = QStringLiteral("t.G.~neuFrisch");
    ASSERT_TRUE(test::writeAll(QDir(ordner).filePath(frisch), "im Gange"));

    ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("neu")));
    for (const QString& n : reste)
        EXPECT_FALSE(QFileInfo::exists(QDir(ordner).filePath(n))) << n.toStdString();
    for (const QString& n : bleiben + QStringList{frisch, QStringLiteral("t.G.~altOrdner")})
        EXPECT_TRUE(QFileInfo::exists(QDir(ordner).filePath(n))) << n.toStdString();
    EXPECT_EQ(test::readAll(ziel), QByteArray("neu"));
    // With the lock every writer takes, every one goes at once.
    SchreibResteEntfernen(ziel, true);
    EXPECT_FALSE(QFileInfo::exists(QDir(ordner).filePath(frisch)));
    for (const QString& n : bleiben)
        EXPECT_TRUE(QFileInfo::exists(QDir(ordner).filePath(n))) << n.toStdString();
}

} // namespace
} // namespace lunqar
