// What a box says of a file the system refused or a loader cannot take: the
// common causes in the dictionary's words in every dialogue language, never
// the system's ("directory", "fichero", the system's own language), the file
// named with its path.
#include "common/datei_grenze.h"
#include "common/dateiruf_naht.h"
#include "common/test_support.h"
#include "core/datei_fehler.h"
#include "core/datei_lesen.h"
#include "core/dictionary.h"
#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace lunqar {
namespace {

constexpr int Sprachen = 8;

struct SpracheZurueck {
    ~SpracheZurueck() { DicSprache(0); }
};

// Every cause with its words, in each language, whatever the system's
// language and wording.
TEST(DateiFehler, DieHaeufigenUrsachenInDenWortenDesWoerterbuchs)
{
    SpracheZurueck zurueck;
    const struct { int e; int text; } faelle[] = {
        {ENOENT, 8714}, {ENOTDIR, 8715}, {EACCES, 8716}, {EPERM, 8716}, {EROFS, 8717}, {ENOSPC, 8049},
        {EDQUOT, 8718}, {ENAMETOOLONG, 8719}, {EFBIG, 8720}, {EIO, 8721}, {EHOSTDOWN, 8722},
        {ENOTCONN, 8722}, {ETIMEDOUT, 8722}, {ENOLCK, 8726}, {EOPNOTSUPP, 8730}, {ENOSYS, 8730},
        {ELOOP, 8727},
    };
    for (int sprache = 0; sprache < Sprachen; ++sprache) {
        DicSprache(sprache);
        for (const auto& f : faelle) {
            SCOPED_TRACE(::testing::Message() << "errno " << f.e << ", language " << sprache);
            EXPECT_EQ(DateiFehlerText(f.e), DicTextIn(f.text, sprache));
            EXPECT_FALSE(DateiFehlerText(f.e).startsWith(QStringLiteral("[#")));
            // A lock asked for is told as a drive without file locks where
            // the drive refuses the lock itself, else as any file operation.
            const bool keineSperre = f.e == ENOLCK || f.e == EOPNOTSUPP || f.e == ENOSYS;
            EXPECT_EQ(SperrFehlerText(f.e), keineSperre ? DicTextIn(8726, sprache) : DateiFehlerText(f.e));
        }
        // A rare cause keeps the system's words.
        EXPECT_EQ(DateiFehlerText(ETXTBSY), qt_error_string(ETXTBSY));
        EXPECT_EQ(SperrFehlerText(ETXTBSY), qt_error_string(ETXTBSY));
    }
}

class SchreibUrsache : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wurzel.isValid()); }
    QString pfad(const QString& name) const { return wurzel.filePath(name); }
    QTemporaryDir wurzel;
    SpracheZurueck zurueck;
};

// The failed-save box names the file and its cause in the dialogue
// language, for every cause a save can meet here.
TEST_F(SchreibUrsache, DieMeldungNenntDieUrsacheInJederSprache)
{
    ASSERT_TRUE(test::writeAll(pfad(QStringLiteral("datei")), "x"));
    ASSERT_TRUE(QDir().mkpath(pfad(QStringLiteral("da"))));
    const QString langerName = QString(256, QLatin1Char('n')) + QStringLiteral(".G");
    const struct Fall {
        const char* name;
        QString ziel;
        int e;
        int text;
    } faelle[] = {
        {"folder missing", pfad(QStringLiteral("fehlt/m.G")), ENOENT, 8714},
        {"a file in the path", pfad(QStringLiteral("datei/m.G")), ENOTDIR, 8715},
        {"name too long", pfad(langerName), ENAMETOOLONG, 8719},
        {"folder name too long", pfad(langerName + QStringLiteral("/m.G")), ENAMETOOLONG, 8719},
        {"file too large", pfad(QStringLiteral("da/gross.G")), EFBIG, 8720},
        {"disk full", pfad(QStringLiteral("da/voll.G")), ENOSPC, 8049},
    };
    const QByteArray daten(4096, 'd');
    for (const Fall& f : faelle) {
        for (int sprache = 0; sprache < Sprachen; ++sprache) {
            SCOPED_TRACE(::testing::Message() << f.name << ", language " << sprache);
            DicSprache(sprache);
            SchreibFehler fehler;
            bool ok = true;
            if (f.e == EFBIG) {
                test::DateiGrenze grenze(100);
                ok = SicherSchreiben(f.ziel, daten, &fehler);
            } else if (f.e == ENOSPC) {
                SetzeSchreibHaken([](qint64 n) { return n / 2; });
                ok = SicherSchreiben(f.ziel, daten, &fehler);
                SetzeSchreibHaken({});
            } else {
                ok = SicherSchreiben(f.ziel, daten, &fehler);
            }
            ASSERT_FALSE(ok);
            EXPECT_EQ(fehler.meldung(), DicFormat(8001, {QDir::toNativeSeparators(f.ziel), DicText(f.text)}));
        }
    }
    // Nothing of the calls is left beside the targets.
    EXPECT_TRUE(QDir(pfad(QStringLiteral("da"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A save on a drive that does not do one of its steps (an fsync, a write,
// the rename into place: some network and FUSE mounts answer EOPNOTSUPP or
// ENOSYS) fails, names the file and the step the drive does not do, never a
// lock, which a save does not ask for, and leaves the old file as it was
// with nothing beside it. A drive without second links keeps the old content
// as a copy and saves.
TEST_F(SchreibUrsache, EinSchrittDenDasLaufwerkNichtKenntIstKeineSperre)
{
    const QString ziel = pfad(QStringLiteral("Welle A.G"));
    for (const char* ruf : {"write", "fsync", "renameat", "linkat"}) {
        for (const int e : {EOPNOTSUPP, ENOSYS}) {
            for (int sprache = 0; sprache < Sprachen; ++sprache) {
                SCOPED_TRACE(::testing::Message() << ruf << ", errno " << e << ", language " << sprache);
                DicSprache(sprache);
                ASSERT_TRUE(test::writeAll(ziel, "alt"));
                SchreibFehler fehler;
                bool ok = false;
                {
                    const test::RufNaht naht(ruf, e, wurzel.path());
                    ok = SicherSchreiben(ziel, QByteArray(4096, 'n'), &fehler);
                }
                const QStringList liegt = QDir(wurzel.path()).entryList(QDir::Files | QDir::Hidden);
                EXPECT_EQ(liegt, QStringList{QStringLiteral("Welle A.G")});
                if (std::string_view(ruf) == "linkat") {
                    EXPECT_TRUE(ok) << fehler.meldung().toStdString();
                    EXPECT_EQ(test::readAll(ziel), QByteArray(4096, 'n'));
                    continue;
                }
                ASSERT_FALSE(ok);
                // The step is named: writing, flushing, renaming.
                const int text = std::string_view(ruf) == "write" ? 8741 : std::string_view(ruf) == "fsync" ? 8742 : 8743;
                EXPECT_EQ(fehler.meldung(), DicFormat(8001, {QDir::toNativeSeparators(ziel), DicText(text)}));
                EXPECT_FALSE(fehler.meldung().contains(DicText(8726)));
                EXPECT_EQ(test::readAll(ziel), QByteArray("alt"));
            }
        }
    }
}

// A name the folder takes is saved, however near the longest it is: the
// temporary file and the kept old content beside it take a shorter name,
// cut on a character's boundary, and none of them stays.
TEST_F(SchreibUrsache, EinNameNahAmLaengstenWirdGespeichert)
{
    const QString namen[] = {QString(255, QLatin1Char('a')), QString(248, QLatin1Char('b')) + QStringLiteral(".G"),
                             QString(125, QChar(0x00e4)) + QStringLiteral(".P"), // 252 bytes in UTF-8
                             QString(84, QChar(0x6e2c))};                        // 252 bytes, three each
    for (const QString& name : namen) {
        SCOPED_TRACE(name.toStdString());
        const QString ziel = pfad(name);
        ASSERT_TRUE(SicherSchreiben(ziel, QByteArray("alt")));
        SchreibFehler f;
        EXPECT_TRUE(SicherSchreiben({{ziel, QByteArray("neu")}}, &f)) << f.meldung().toStdString();
        EXPECT_EQ(test::readAll(ziel), QByteArray("neu"));
        EXPECT_EQ(QDir(wurzel.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile::remove(ziel);
    }
}

class LeseUrsache : public SchreibUrsache {};

// A file longer than any the caller can take is too large, named with its
// path, and nothing of it is read: a sparse file of 3 GB as well.
TEST_F(LeseUrsache, EineZuGrosseDateiWirdBenanntNichtGelesen)
{
    const QString p = pfad(QStringLiteral("gross.G"));
    const struct { qint64 laenge; LeseBefund befund; } faelle[] = {
        {100, LeseBefund::Gelesen}, {101, LeseBefund::ZuGross}, {3LL << 30, LeseBefund::ZuGross}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.laenge);
        QFile datei(p);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(datei.resize(f.laenge));
        datei.close();
        const DateiInhalt d = DateiLesen(p, 100);
        EXPECT_EQ(d.befund, f.befund);
        EXPECT_EQ(d.laenge, f.laenge);
        if (f.befund == LeseBefund::ZuGross) {
            EXPECT_TRUE(d.bytes.isEmpty());
            for (int sprache = 0; sprache < Sprachen; ++sprache) {
                DicSprache(sprache);
                EXPECT_EQ(LeseFehlerText(p, d), DicFormat(8001, {p, DicText(8723)}));
            }
        }
    }
    // Read short, judged by a longer limit: the caller sees the start only.
    const DateiInhalt kurz = DateiLesen(p, 10, 4LL << 30);
    EXPECT_EQ(kurz.befund, LeseBefund::Gelesen);
    EXPECT_EQ(kurz.bytes.size(), 10);
}

// A file shorter than any the caller can take is named as such, an empty one
// as empty, in the dictionary's words in every language; what was read of it
// is not handed on.
TEST_F(LeseUrsache, EineZuKurzeDateiWirdBenannt)
{
    const QString p = pfad(QStringLiteral("kurz.O"));
    const struct { qint64 laenge; LeseBefund befund; int text; } faelle[] = {
        {0, LeseBefund::ZuKurz, 8725}, {1, LeseBefund::ZuKurz, 8724}, {99, LeseBefund::ZuKurz, 8724},
        {100, LeseBefund::Gelesen, 0}, {101, LeseBefund::Gelesen, 0}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.laenge);
        ASSERT_TRUE(test::writeAll(p, QByteArray(f.laenge, 'k')));
        const DateiInhalt d = DateiLesen(p, 101, 1000, 100);
        EXPECT_EQ(d.befund, f.befund);
        EXPECT_EQ(d.laenge, f.laenge);
        if (f.befund != LeseBefund::ZuKurz)
            continue;
        EXPECT_TRUE(d.bytes.isEmpty());
        EXPECT_EQ(LeseFehlerNummer(d), 0);
        for (int sprache = 0; sprache < Sprachen; ++sprache) {
            DicSprache(sprache);
            EXPECT_EQ(LeseFehlerText(p, d), DicFormat(8001, {p, DicTextIn(f.text, sprache)}));
        }
    }
}

// A file the system refuses is named with the cause in the dictionary's words.
TEST_F(LeseUrsache, EineVerweigerteDateiNenntDieUrsache)
{
    const QString p = pfad(QString(256, QLatin1Char('n')));
    const DateiInhalt d = DateiLesen(p, 100);
    ASSERT_EQ(d.befund, LeseBefund::Unlesbar);
    EXPECT_EQ(d.fehlerNr, ENAMETOOLONG);
    for (int sprache = 0; sprache < Sprachen; ++sprache) {
        DicSprache(sprache);
        EXPECT_EQ(LeseFehlerText(p, DateiLesen(p, 100)), DicFormat(8001, {p, DicText(8719)}));
    }
}

} // namespace
} // namespace lunqar
