// Two refusals in one save: whatever two system calls of a save a drive
// refuses, at whichever call, the save is whole or not at all, every file
// it leaves beside the targets is named in its box, and the copy the box
// names as keeping the old content stays until the user removes it. A look-up
// of the folder that fails after the rename is named as what it is.
#include "common/dateiruf_naht.h"
#include "common/test_support.h"
#include "core/datei_fehler.h"
#include "core/dictionary.h"
#include "core/sicher_schreiben.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace lunqar {
namespace {

using test::alleDateien;

struct Zurueck {
    ~Zurueck() { SetzeSchreibResteAlter(0); }
};

class ZweiFehler : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wurzel.isValid());
        ordner = wurzel.filePath(QStringLiteral("messungen"));
        ASSERT_TRUE(QDir().mkpath(ordner));
        satz = ordner + QStringLiteral("/t.P");
        linien = satz + QLatin1Char('1');
    }
    void altesPaar()
    {
        for (const QString& n : alleDateien(ordner))
            ASSERT_TRUE(QFile::remove(QDir(ordner).filePath(n)));
        ASSERT_TRUE(test::writeAll(linien, "linien alt"));
        ASSERT_TRUE(test::writeAll(satz, "satz alt"));
    }
    bool paar(SchreibFehler* f)
    {
        return SicherSchreiben({{linien, QByteArray("linien neu")}, {satz, QByteArray("satz neu")}}, f);
    }
    // Waits until every file of the folder is older than the age a leftover
    // needs here (a second) to go.
    void altern()
    {
        SetzeSchreibResteAlter(1);
        ASSERT_TRUE(test::warten([&] {
            for (const QString& n : alleDateien(ordner))
                if (QFileInfo(QDir(ordner).filePath(n)).metadataChangeTime().msecsTo(QDateTime::currentDateTime()) < 1500)
                    return false;
            return true;
        }));
    }
    QTemporaryDir wurzel;
    Zurueck zurueck;
    QString ordner, satz, linien;
};

// Every pair of refused calls, each from its first to its fourth call (the
// second may be the same call, refused again later): saved with both files
// new, or failed with each target holding its old content or, where the box
// says it could not be put back, the new one beside a copy of the old that
// the box names; and every other file in the folder named by the box.
TEST_F(ZweiFehler, JederRestWirdGenannt)
{
    const char* const rufe[] = {"open", "open-write", "read", "write", "fsync", "linkat", "renameat", "unlink", "stat"};
    int gescheitert = 0, mitResten = 0, nichtZurueck = 0;
    for (const char* erster : rufe) {
        for (const char* zweiter : rufe) {
            for (int ab1 = 1; ab1 <= 4; ++ab1) {
                for (int ab2 = 1; ab2 <= 4; ++ab2) {
                    SCOPED_TRACE(::testing::Message() << erster << " from call " << ab1 << ", " << zweiter
                                                      << " from call " << ab2);
                    altesPaar();
                    SchreibFehler f;
                    bool ok = false;
                    {
                        const test::RufNaht eins(erster, EIO, wurzel.path(), ab1);
                        const test::RufNaht zwei(zweiter, EACCES, wurzel.path(), ab2);
                        ok = paar(&f);
                    }
                    if (ok) {
                        EXPECT_EQ(test::readAll(linien), QByteArray("linien neu"));
                        EXPECT_EQ(test::readAll(satz), QByteArray("satz neu"));
                        continue;
                    }
                    ++gescheitert;
                    QStringList genannt;
                    for (const QString& p : f.uebrig + f.behalten)
                        if (!p.isEmpty())
                            genannt << QFileInfo(p).fileName();
                    for (qsizetype i = 0; i < f.nichtZurueck.size(); ++i) {
                        ++nichtZurueck;
                        const bool istSatz = f.nichtZurueck[i] == satz;
                        ASSERT_LT(i, f.behalten.size());
                        EXPECT_EQ(test::readAll(f.behalten[i]), istSatz ? QByteArray("satz alt") : QByteArray("linien alt"));
                        EXPECT_TRUE(f.meldung().contains(QDir::toNativeSeparators(f.behalten[i])));
                    }
                    if (!f.nichtZurueck.contains(linien)) {
                        EXPECT_EQ(test::readAll(linien), QByteArray("linien alt"));
                    }
                    if (!f.nichtZurueck.contains(satz)) {
                        EXPECT_EQ(test::readAll(satz), QByteArray("satz alt"));
                    }
                    for (const QString& n : alleDateien(ordner)) {
                        if (n == QStringLiteral("t.P") || n == QStringLiteral("t.P1"))
                            continue;
                        EXPECT_TRUE(genannt.contains(n)) << n.toStdString() << " not in: " << f.meldung().toStdString();
                    }
                    for (const QString& p : f.uebrig) {
                        ++mitResten;
                        EXPECT_TRUE(f.meldung().contains(QDir::toNativeSeparators(p)));
                    }
                }
            }
        }
    }
    // The sweep met each kind of outcome.
    EXPECT_GT(gescheitert, 0);
    EXPECT_GT(mitResten, 0);
    EXPECT_GT(nichtZurueck, 0);
}

// A write or its flush fails, and so does the removal of the temporary file
// after it: the box names that file, which holds no old content and goes at
// a later save.
TEST_F(ZweiFehler, DerUebrigeNeueWirdGenannt)
{
    const QString ziel = ordner + QStringLiteral("/t.G");
    for (const char* ruf : {"write", "fsync"}) {
        SCOPED_TRACE(ruf);
        ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("alt")));
        SchreibFehler f;
        {
            const test::RufNaht eins(ruf, EIO, ordner);
            const test::RufNaht zwei("unlink", EIO, ordner);
            ASSERT_FALSE(SicherSchreiben(ziel, QByteArray("neu"), &f));
        }
        EXPECT_EQ(test::readAll(ziel), QByteArray("alt"));
        ASSERT_EQ(f.uebrig.size(), 1) << f.meldung().toStdString();
        EXPECT_TRUE(QFileInfo(f.uebrig[0]).fileName().startsWith(QStringLiteral("t.G.~neu")));
        EXPECT_TRUE(QFileInfo::exists(f.uebrig[0]));
        EXPECT_TRUE(f.meldung().contains(DicText(1188)));
        EXPECT_TRUE(f.meldung().contains(QDir::toNativeSeparators(f.uebrig[0])));
        altern();
        ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("neu")));
        EXPECT_EQ(alleDateien(ordner), QStringList{QStringLiteral("t.G")});
        SetzeSchreibResteAlter(0);
    }
}

// The second and third rename fail (the file itself, then putting its
// companion back): the box names the copy that keeps the companion's old
// content. Later saves, a minute after or more, leave it; what a killed
// program left beside the file still goes. Where the folder takes neither
// a second link nor a rename, the copy keeps its first name, and this
// program's later saves leave it too.
TEST_F(ZweiFehler, DieGenannteKopieBleibt)
{
    for (const bool ohneLink : {false, true}) {
        SCOPED_TRACE(ohneLink ? "no second link" : "a second link");
        altesPaar();
        SchreibFehler f;
        {
            const test::RufNaht umbenennen("renameat", EIO, ordner, 2);
            std::unique_ptr<test::RufNaht> link;
            if (ohneLink)
                link = std::make_unique<test::RufNaht>("linkat", EPERM, ordner);
            ASSERT_FALSE(paar(&f));
        }
        ASSERT_EQ(f.nichtZurueck, QStringList{linien});
        ASSERT_EQ(f.behalten.size(), 1);
        const QString kopie = f.behalten[0];
        EXPECT_EQ(test::readAll(kopie), QByteArray("linien alt"));
        EXPECT_TRUE(QFileInfo(kopie).fileName().startsWith(ohneLink ? QStringLiteral("t.P1.~alt")
                                                                    : QStringLiteral("t.P1.~kopie")))
            << kopie.toStdString();
        EXPECT_TRUE(f.meldung().contains(DicText(1187)));
        EXPECT_TRUE(f.meldung().contains(QDir::toNativeSeparators(kopie)));
        // Only the named copy is beside the pair.
        QStringList erwartet{QStringLiteral("t.P"), QStringLiteral("t.P1"), QFileInfo(kopie).fileName()};
        erwartet.sort();
        EXPECT_EQ(alleDateien(ordner), erwartet);

        // A killed program's leftover beside it.
        const QString rest = QDir(ordner).filePath(QStringLiteral("t.P1.~altAbc123"));
        ASSERT_TRUE(test::writeAll(rest, "rest"));
        altern();
        ASSERT_TRUE(paar(nullptr));
        ASSERT_TRUE(paar(nullptr));
        EXPECT_EQ(test::readAll(kopie), QByteArray("linien alt"));
        EXPECT_FALSE(QFileInfo::exists(rest));
        EXPECT_EQ(alleDateien(ordner), erwartet);
        ASSERT_TRUE(QFile::remove(kopie));
        SetzeSchreibResteAlter(0);
    }
}

// The folder cannot be looked at after the rename (a disk error, a
// permission taken away): the box names that cause, not a moved folder, and
// the old content is back.
TEST_F(ZweiFehler, DerOrdnerNichtLesbar)
{
    const QString ziel = ordner + QStringLiteral("/t.G");
    for (const int e : {EIO, EACCES}) {
        SCOPED_TRACE(e);
        ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("alt")));
        SchreibFehler f;
        {
            const test::RufNaht naht("stat", e, wurzel.path());
            ASSERT_FALSE(SicherSchreiben(ziel, QByteArray("neu"), &f));
        }
        EXPECT_EQ(f.meldung(), DicFormat(8001, {QDir::toNativeSeparators(ziel), DateiFehlerText(e)}));
        EXPECT_FALSE(f.meldung().contains(DicFormat(8050, {QDir::toNativeSeparators(ziel)})));
        EXPECT_EQ(test::readAll(ziel), QByteArray("alt"));
        EXPECT_EQ(alleDateien(ordner), QStringList{QStringLiteral("t.G")});
    }
}

} // namespace
} // namespace lunqar
