// The statistics text export: the whole text of the three-file example byte
// for byte, the cases of the header lines, and saving beside the target.
#include "stat_testdaten.h"

#include "common/export_leser.h"

#include "core/codepage.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/sicher_schreiben.h"
#include "statistics/gs_export.h"
#include "straightness/g_ascii.h"

#include <QDir>
#include <QList>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace lunqar;

namespace {

QString T(int n) { return test::exportText(n); }
QStringList zeilen(const QByteArray& b) { return test::exportZeilen(b); }

class GsExport : public ::testing::Test {
protected:
    void SetUp() override { lunqar::RegionaleinstellungenSetzen(QLocale::c()); }
    void TearDown() override { lunqar::RegionaleinstellungenSetzen(QLocale::system()); }
    ScopedMessages msg;
};

} // namespace

TEST_F(GsExport, GanzerTextDesBeispiels)
{
    StatSatz s = stattest::dreierSatz();
    s.Kopf.MessTexte.Messart = "LUNQAR-Geradheitsstatistik";
    s.Kopf.FirmaPfad.FirmaName = QStringLiteral("Pr\u00e4zision \u20ac AG");
    s.Kopf.DateiStand.Datum = "12.12 2026 / 22:10:05";
    const QString erwartet =
        "WIN-LUNQAR, Version 6.30.1 / jq \t" + T(3019) + "\r\n" +
        T(3005) + ":\tPr\u00e4zision \u20ac AG\r\n" +
        T(3048) + ":\tLUNQAR-Geradheitsstatistik\r\n" +
        T(3044) + ":\tBett X\r\n" +
        T(3049) + ":\tC:\\LunqarFiles\\LAUF3.G\r\n" +
        T(3056) + ":\t12.12 2026 / 22:10:05\r\n" +
        T(3008) + ":\tEva\r\n" +
        T(3009) + ":\t?\r\n" +
        T(3010) + ":\t-5-\r\n" +
        T(3000) + ":\t400 mm\r\n" +
        T(3013) + ":\t1s\r\n" +
        "\r\n" +
        T(3018) + ": \r\n" +
        "MP\tX/ [mm]\tY/ [mm]\tZ[mm]\r\n" +
        "1\t0.0003\t0.0000\t0\r\n" +
        "2\t0.0007\t0.0000\t100\r\n" +
        "3\t-0.0007\t0.0000\t200\r\n" +
        "4\t-0.0020\t0.0000\t300\r\n" +
        "5\t0.0017\t0.0000\t400\r\n" +
        "\r\n";
    QByteArray cp = erwartet.toLatin1();
    cp[erwartet.indexOf(QChar(0x20AC))] = '\x80';
    EXPECT_EQ(gs_AsciiText(s, 0), cp);
}

// The statistics export opens with the block of the straightness export of
// the same header, its two tolerance lines left out, byte for byte in every
// language and code page; a designation and an operator typed in Chinese or
// Japanese come back whole from the bytes.
TEST_F(GsExport, KopfWieImGeradheitsExport)
{
    const struct { int sprache; const char* bezeichnung; const char* bediener; } faelle[] = {
        {0, "Bett X", "Eva"}, {2, "Banc \u00e9", "Zo\u00e9"}, {5, "B\u00e4dd", "\u00c5sa"},
        {6, "\u5bfc\u8f68X1", "\u5f20\u5de5"}, {7, "\u6848\u5185\u9762X1", "\u5c71\u7530"},
    };
    for (const auto& f : faelle) {
        DicSprache(f.sprache);
        for (int massArt : {0, 1}) {
            StatSatz s = stattest::dreierSatz(massArt);
            s.Kopf.MessTexte.Bezeichnung = QString::fromUtf8(f.bezeichnung);
            s.Kopf.MessTexte.Bediener = QString::fromUtf8(f.bediener);
            AchsDaten_G x{}, y{};
            x.Werte.fill(LeerWert);
            y.Werte.fill(LeerWert);
            x.StatBlock_G.Gesamt = 0.02;
            // Lines as bytes: CR LF is never a trail byte of GBK or Shift-JIS.
            QList<QByteArray> g = g_AsciiText(x, y, s.Kopf, massArt).split('\n');
            g.remove(10, 2);
            const QList<QByteArray> gs = gs_AsciiText(s, massArt).split('\n');
            const auto tabelle = std::find_if(g.begin(), g.end(), [](const QByteArray& z) { return z.contains("\tX["); });
            ASSERT_NE(tabelle, g.end());
            const qsizetype n = tabelle - g.begin();
            ASSERT_GT(gs.size(), n);
            EXPECT_EQ(gs.mid(0, n), g.mid(0, n)) << f.sprache << " " << massArt;
            EXPECT_TRUE(gs[n].contains("\tX/ [")) << f.sprache;
            const QStringList z = ausAnsi(gs_AsciiText(s, massArt)).split(QStringLiteral("\r\n"));
            EXPECT_TRUE(z[3].endsWith(QLatin1Char('\t') + QString::fromUtf8(f.bezeichnung))) << f.sprache;
            EXPECT_TRUE(z[6].endsWith(QLatin1Char('\t') + QString::fromUtf8(f.bediener))) << f.sprache;
        }
    }
    DicSprache(0);
}

// One reader, knowing no dictionary, reads the export of every language the
// same: the header lines and the table headed "MP", "X/ [mm]", "Y/ [mm]",
// "Z[mm]"; only the words of the labels follow the language.
TEST_F(GsExport, EinLeserFuerJedeSprache)
{
    const StatSatz s = stattest::dreierSatz();
    test::ExportGelesen deutsch;
    for (int sprache = 0; sprache < 8; ++sprache) {
        DicSprache(sprache);
        const test::ExportGelesen e = test::exportLesen(gs_AsciiText(s, 0), AnsiCodePageDerSprache(sprache));
        ASSERT_TRUE(e.fehler.isEmpty()) << sprache << ": " << qPrintable(e.fehler);
        EXPECT_EQ(e.labels, 10) << sprache;
        EXPECT_TRUE(e.toleranzX.isNull()) << sprache;
        ASSERT_EQ(e.tabellen.size(), 1) << sprache;
        EXPECT_EQ(e.tabellen[0].spalten, QStringList({"X/ [mm]", "Y/ [mm]", "Z[mm]"})) << sprache;
        ASSERT_EQ(e.tabellen[0].zeilen.size(), 5) << sprache;
        EXPECT_EQ(e.tabellen[0].zeilen[3], QStringList({"4", "-0.0020", "0.0000", "300"})) << sprache;
        if (sprache == 0)
            deutsch = e;
        EXPECT_EQ(e.werte, deutsch.werte) << sprache;
    }
    DicSprache(0);
}

TEST_F(GsExport, ZeilenFaelle)
{
    StatSatz s = stattest::dreierSatz();
    struct Fall {
        const char* filter;
        const char* zeit;
    };
    for (const Fall& f : {Fall{"0", "0.5s"}, Fall{"2", "2s"}, Fall{"3", "5s"}, Fall{"4", "10s"}}) {
        s.Kopf.KameraPort.Filter = f.filter;
        const QStringList z = zeilen(gs_AsciiText(s, 0));
        EXPECT_EQ(z[10], T(3013) + ":\t" + f.zeit);
        EXPECT_EQ(z[11], "");
    }
    s.Kopf.KameraPort.Filter = "9"; // no time: no empty line either
    QStringList z = zeilen(gs_AsciiText(s, 0));
    EXPECT_EQ(z[10], T(3013) + ":\t");
    EXPECT_EQ(z[11], T(3018) + ": ");

    // Imperial: inches for the length and positions, mil for the means.
    s = stattest::dreierSatz(1);
    s.Kopf.MPBlock.Distanz = 2000.0;
    for (int i = 1; i <= 5; ++i)
        s.Kopf.MPBlock.Z[i] = (i - 1) * 500.0;
    z = zeilen(gs_AsciiText(s, 1));
    EXPECT_EQ(z[9], T(3000) + ":\t78.740157480315 in");
    EXPECT_EQ(z[13], "MP\tX/ [mil]\tY/ [mil]\tZ[in]");
    EXPECT_EQ(z[18], "5\t0.0656\t0.0000\t78.7");

    // An MP without any value, and the empty set.
    s = stattest::dreierSatz();
    for (int f = 1; f <= 3; ++f)
        s.StatY[f][2] = stattest::L;
    s.StatY[1][4] = stattest::L;
    z = zeilen(gs_AsciiText(s, 0));
    EXPECT_EQ(z[15], "2\t0.0007\t?.?\t100");
    EXPECT_EQ(z[17], "4\t-0.0020\t0.0000\t300");
    StatSatz leer;
    leer.Kopf.MPBlock.AnzMPs = 2;
    leer.Kopf.MPBlock.Z[2] = 1000;
    z = zeilen(gs_AsciiText(leer, 0));
    EXPECT_EQ(z[z.size() - 3], "2\t?.?\t?.?\t1000");
    EXPECT_EQ(z.last(), "");
}

TEST_F(GsExport, SpeichertNebenDemZielUnterDollarName)
{
    QTemporaryDir dir;
    const StatSatz s = stattest::dreierSatz();
    const QString ziel = QDir(dir.path()).filePath("t.S");
    ASSERT_TRUE(gs_DateiSpeichern(ziel + "   ", s, 0));
    EXPECT_FALSE(QFile::exists(ziel));
    const QByteArray b = test::readAll(ziel + "$");
    const QStringList z = zeilen(b);
    EXPECT_EQ(z[8].section('\t', 1), "-5-");
    EXPECT_EQ(z[9].section('\t', 1), "400 mm");
    EXPECT_TRUE(b.endsWith("\r\n\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.S$"});
    EXPECT_TRUE(msg.script.boxes.empty());
}

// A failed export shows one box, which names the export and the cause; the
// export there before stays as it was.
TEST_F(GsExport, FehlerEineMeldungAlteDateiBleibt)
{
    QTemporaryDir dir;
    const StatSatz s = stattest::dreierSatz();
    // A folder that does not exist.
    const QString fehlt = QDir(dir.path()).filePath("fehlt/t.S");
    EXPECT_FALSE(gs_DateiSpeichern(fehlt, s, 0));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(1100) + " (gs_AsciiDateiSpeichern): 76");
    EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1102) + "\r\n"));
    EXPECT_TRUE(msg.script.boxes[0].text.contains(QDir::toNativeSeparators(fehlt + "$")));

    // A disk that fills up half-way: the export there before stays whole.
    const QString ziel = QDir(dir.path()).filePath("t.S");
    ASSERT_TRUE(test::writeAll(ziel + "$", "alt"));
    SetzeSchreibHaken([](qint64 n) { return n / 2; });
    EXPECT_FALSE(gs_DateiSpeichern(ziel, s, 0));
    SetzeSchreibHaken(nullptr);
    EXPECT_EQ(msg.script.boxes.size(), 2u);
    EXPECT_EQ(test::readAll(ziel + "$"), "alt");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.S$"});

    // A dictionary that gives no wording for a label (a read that returns
    // nothing, or a row it lacks): no export with a placeholder in its
    // place, and a box that says why.
    {
        const test::WoerterbuchOhne ohne({3019});
        ASSERT_TRUE(ohne.gueltig());
        EXPECT_FALSE(gs_DateiSpeichern(ziel, s, 0));
        ASSERT_EQ(msg.script.boxes.size(), 3u);
        EXPECT_TRUE(msg.script.boxes[2].text.contains(DicText(8747))) << msg.script.boxes[2].text.toStdString();
    }
    EXPECT_EQ(test::readAll(ziel + "$"), "alt");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.S$"});
    // With the dictionary whole again, it is written.
    EXPECT_TRUE(gs_DateiSpeichern(ziel, s, 0));
    EXPECT_FALSE(test::readAll(ziel + "$").contains("[#"));
}
