// Files that belong together: whatever fails between putting the first and
// the last in place, the old files are there again byte for byte, and
// nothing the call wrote is left beside them.
#include "common/test_support.h"
#include "core/dictionary.h"
#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lunqar {
namespace {

struct HakenWeg {
    ~HakenWeg()
    {
        SetzeUmbenennHaken({});
        SetzeSchreibHaken({});
        SetzeAufraeumHaken({});
    }
};

using test::alleDateien;

class ZusammenSchreiben : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wurzel.isValid());
        ordner = wurzel.filePath(QStringLiteral("messungen"));
        ASSERT_TRUE(QDir().mkpath(ordner));
        satz = ordner + QStringLiteral("/m.P");
        linien = satz + QLatin1Char('1');
        ASSERT_TRUE(SicherSchreiben({{linien, QByteArray("linien alt")}, {satz, QByteArray("satz alt")}}));
        ASSERT_EQ(alleDateien(ordner), (QStringList{"m.P", "m.P1"})) << "no second name left after a save";
    }
    bool neuSchreiben(SchreibFehler* f)
    {
        return SicherSchreiben({{linien, QByteArray("linien neu, laenger")}, {satz, QByteArray("satz neu")}}, f);
    }
    QTemporaryDir wurzel;
    HakenWeg weg;
    QString ordner, satz, linien;
};

TEST_F(ZusammenSchreiben, ZweiteUmbenennungScheitertAltesPaarBleibt)
{
    QList<int> gefragt;
    SetzeUmbenennHaken([&](int i, const QString&) {
        gefragt << i;
        return i != 1;
    });
    SchreibFehler f;
    EXPECT_FALSE(neuSchreiben(&f));
    EXPECT_EQ(gefragt, (QList<int>{0, 1}));
    EXPECT_EQ(f.pfad, satz);
    EXPECT_EQ(f.dateiFehler, int(QFileDevice::RenameError));
    EXPECT_FALSE(f.beschreibung.isEmpty());
    EXPECT_EQ(test::readAll(linien), QByteArray("linien alt"));
    EXPECT_EQ(test::readAll(satz), QByteArray("satz alt"));
    EXPECT_EQ(alleDateien(ordner), (QStringList{"m.P", "m.P1"}));
}

// A folder that refuses every change once the first file is in place: the
// second rename fails and so does every step back. The message names the
// file, says that the old pair could not be put back and where the old lines
// are kept, and names every file the save left lying.
TEST_F(ZusammenSchreiben, ZurueckstellenScheitertAuchDieMeldungSagtWasWoLiegt)
{
    bool sperrt = false;
    SetzeUmbenennHaken([&](int i, const QString&) {
        sperrt = i == 1;
        return i != 1;
    });
    QStringList gefragt;
    SetzeAufraeumHaken([&](const QString& pfad) {
        gefragt << pfad;
        return !sperrt;
    });
    SchreibFehler f;
    ASSERT_FALSE(neuSchreiben(&f));
    EXPECT_FALSE(gefragt.isEmpty());
    // The new lines stand beside the old record; the old lines under their second name.
    EXPECT_EQ(test::readAll(linien), QByteArray("linien neu, laenger"));
    EXPECT_EQ(test::readAll(satz), QByteArray("satz alt"));
    ASSERT_EQ(f.nichtZurueck, QStringList{linien});
    ASSERT_EQ(f.behalten.size(), 1);
    EXPECT_TRUE(QFileInfo(f.behalten[0]).fileName().startsWith(QStringLiteral("m.P1.~alt")));
    EXPECT_EQ(test::readAll(f.behalten[0]), QByteArray("linien alt"));
    // Everything left beside the pair is named: the new record and the old record's second name.
    QStringList liegen = alleDateien(ordner);
    liegen.removeAll(QStringLiteral("m.P"));
    liegen.removeAll(QStringLiteral("m.P1"));
    liegen.removeAll(QFileInfo(f.behalten[0]).fileName());
    QStringList genannt;
    for (const QString& u : f.uebrig)
        genannt << QFileInfo(u).fileName();
    genannt.sort();
    EXPECT_EQ(genannt, liegen);
    ASSERT_EQ(liegen.size(), 2);
    EXPECT_TRUE(liegen[0].startsWith(QStringLiteral("m.P.~alt")));
    EXPECT_TRUE(liegen[1].startsWith(QStringLiteral("m.P.~neu")));

    const QString m = f.meldung();
    EXPECT_TRUE(m.startsWith(QDir::toNativeSeparators(satz) + QStringLiteral(": ") + f.beschreibung)) << qPrintable(m);
    EXPECT_TRUE(m.contains(DicText(1186) + QLatin1Char(' ') + QDir::toNativeSeparators(linien))) << qPrintable(m);
    EXPECT_TRUE(m.contains(DicText(1187) + QLatin1Char(' ') + QDir::toNativeSeparators(f.behalten[0]))) << qPrintable(m);
    EXPECT_TRUE(m.contains(DicText(1188)));
    for (const QString& u : f.uebrig)
        EXPECT_TRUE(m.contains(QDir::toNativeSeparators(u))) << qPrintable(u);

    // A path follows a full-width colon without a blank.
    ASSERT_TRUE(DicOeffnen(test::binPath(QStringLiteral("lunqar.db"))));
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    const struct { int sprache; const char* nicht; const char* behalten; } faelle[] = {
        {1, "The previous version could not be put back: ", "Its previous content is kept as: "},
        {6, "无法恢复之前的版本：", "其原有内容已保存为："},
        {7, "以前のバージョンを元に戻せませんでした：", "以前の内容は次の名前で保存されています："}};
    for (const auto& s : faelle) {
        DicSprache(s.sprache);
        const QString t = f.meldung();
        EXPECT_TRUE(t.contains(QStringLiteral("\r\n") + QString::fromUtf8(s.nicht) + QDir::toNativeSeparators(linien)))
            << qPrintable(t);
        EXPECT_TRUE(t.contains(QStringLiteral("\r\n") + QString::fromUtf8(s.behalten) + QDir::toNativeSeparators(f.behalten[0])))
            << qPrintable(t);
    }
}

// Every failure names its file, also one without anything left behind.
TEST_F(ZusammenSchreiben, JedeMeldungNenntDieDatei)
{
    SetzeUmbenennHaken([](int i, const QString&) { return i != 1; });
    SchreibFehler f;
    ASSERT_FALSE(neuSchreiben(&f));
    EXPECT_TRUE(f.nichtZurueck.isEmpty());
    EXPECT_TRUE(f.uebrig.isEmpty());
    EXPECT_EQ(f.meldung(), QDir::toNativeSeparators(satz) + QStringLiteral(": ") + f.beschreibung);
    SchreibFehler g;
    ASSERT_FALSE(SicherSchreiben(wurzel.filePath(QStringLiteral("fehlt/x.G")), QByteArray("x"), &g));
    EXPECT_TRUE(g.meldung().startsWith(QDir::toNativeSeparators(wurzel.filePath(QStringLiteral("fehlt/x.G"))) + QStringLiteral(": ")));
}

// The program's own reasons read in the dialogue language, the file and its
// reason joined as that language writes a label and its value.
TEST_F(ZusammenSchreiben, DieMeldungSprichtDieSpracheDesDialogs)
{
    ASSERT_TRUE(DicOeffnen(test::binPath(QStringLiteral("lunqar.db"))));
    const QString o = QDir::toNativeSeparators(ordner);
    const struct { int sprache; QString meldung; } faelle[] = {
        {0, o + QStringLiteral(": ") + o + QStringLiteral(" ist ein Ordner")},
        {2, o + QStringLiteral("\u00a0: ") + o + QStringLiteral(" est un dossier")},
        {6, o + QStringLiteral("\uff1a") + o + QStringLiteral(" \u662f\u4e00\u4e2a\u6587\u4ef6\u5939")},
    };
    for (const auto& f : faelle) {
        DicSprache(f.sprache);
        SchreibFehler g;
        ASSERT_FALSE(SicherSchreiben(ordner, QByteArray("x"), &g));
        EXPECT_EQ(g.meldung(), f.meldung) << f.sprache;
    }
    DicSprache(0);
}

TEST_F(ZusammenSchreiben, OrdnerVerschwindetZwischenDenUmbenennungen)
{
    const QString woanders = wurzel.filePath(QStringLiteral("verschoben"));
    SetzeUmbenennHaken([&](int i, const QString&) {
        if (i == 1) {
            EXPECT_TRUE(QDir().rename(ordner, woanders));
        }
        return true;
    });
    SchreibFehler f;
    EXPECT_FALSE(neuSchreiben(&f));
    EXPECT_EQ(f.nummer, 76);
    EXPECT_FALSE(QFileInfo::exists(ordner));
    // Where the folder went, the old pair is as it was.
    EXPECT_EQ(test::readAll(woanders + "/m.P1"), QByteArray("linien alt"));
    EXPECT_EQ(test::readAll(woanders + "/m.P"), QByteArray("satz alt"));
    EXPECT_EQ(alleDateien(woanders), (QStringList{"m.P", "m.P1"}));
}

TEST_F(ZusammenSchreiben, OhneAltesPaarBleibtNichtsLiegen)
{
    QFile::remove(satz);
    QFile::remove(linien);
    SetzeUmbenennHaken([](int i, const QString&) { return i != 1; });
    EXPECT_FALSE(neuSchreiben(nullptr));
    EXPECT_TRUE(alleDateien(ordner).isEmpty());
}

TEST_F(ZusammenSchreiben, ErfolgErsetztBeideUndBehaeltDieRechte)
{
    ASSERT_EQ(::chmod(QFile::encodeName(satz).constData(), 0640), 0);
    EXPECT_TRUE(neuSchreiben(nullptr));
    EXPECT_EQ(test::readAll(linien), QByteArray("linien neu, laenger"));
    EXPECT_EQ(test::readAll(satz), QByteArray("satz neu"));
    EXPECT_EQ(alleDateien(ordner), (QStringList{"m.P", "m.P1"}));
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(satz).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0640u);
}

TEST_F(ZusammenSchreiben, VolleDisk)
{
    int n = 0;
    SetzeSchreibHaken([&n](qint64 laenge) { return ++n == 2 ? laenge / 2 : laenge; });
    SchreibFehler f;
    EXPECT_FALSE(neuSchreiben(&f));
    EXPECT_EQ(f.nummer, 61);
    EXPECT_EQ(f.pfad, satz);
    EXPECT_EQ(test::readAll(linien), QByteArray("linien alt"));
    EXPECT_EQ(test::readAll(satz), QByteArray("satz alt"));
    EXPECT_EQ(alleDateien(ordner), (QStringList{"m.P", "m.P1"}));
}

} // namespace
} // namespace lunqar
