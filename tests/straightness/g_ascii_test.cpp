// The text export: the worked cases line by line, and the whole text of a
// small metric measurement.
#include "common/export_leser.h"
#include "common/test_support.h"

#include "core/codepage.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "straightness/g_ascii.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lunqar;

namespace {

constexpr double L = LeerWert;

struct Messung {
    AchsDaten_G x, y;
    MessKopf_G kopf;
};

Messung dreiMPs()
{
    Messung m;
    m.x.Werte.fill(L);
    m.y.Werte.fill(L);
    m.x.Werte[0] = m.y.Werte[0] = 3;
    m.x.Werte[1] = 0.0125;
    m.x.Werte[2] = -0.0033;
    m.x.Werte[3] = 0.02;
    m.y.Werte[1] = 0.001;
    m.y.Werte[3] = -0.004;
    auto& k = m.kopf;
    k.MPBlock.AnzMPs = 3;
    k.MPBlock.Distanz = 1000.0;
    k.MPBlock.MPAbstand = 500.0;
    k.MPBlock.Z[1] = 0;
    k.MPBlock.Z[2] = 500;
    k.MPBlock.Z[3] = 1000;
    k.Messart = 0;
    k.REF1 = 1;
    k.REF2 = 3;
    k.KameraPort.Filter = "1";
    k.FirmaPfad.FirmaName = QStringLiteral("Schöne Maschinen € AG");
    k.FirmaPfad.Pfad = "C:\\LunqarFiles\\BETT.G";
    k.MessTexte.Bezeichnung = "Bett";
    k.MessTexte.Bediener = "Ana";
    k.MessTexte.Kommentar = "?";
    k.MessTexte.Messart = "LUNQAR-Geradheit";
    k.DateiStand.Datum = "4.07 2024 / 09:30:12";
    m.x.StatBlock_G.Gesamt = 0.02;
    m.x.StatBlock_G.WertPro = 0.005;
    m.x.StatBlock_G.ProEinheit = 250.0;
    return m;
}

QString T(int n) { return test::exportText(n); }
// Read in the code page of the dialogue language, as the export is written.
QStringList zeilen(const QByteArray& b) { return ausAnsi(b).split(QStringLiteral("\r\n")); }

class GAscii : public ::testing::Test {
protected:
    void SetUp() override { lunqar::RegionaleinstellungenSetzen(QLocale::c()); }
    void TearDown() override { lunqar::RegionaleinstellungenSetzen(QLocale::system()); }
    ScopedMessages msg;
};

} // namespace

TEST_F(GAscii, GanzerTextMetrisch)
{
    Messung m = dreiMPs();
    const QByteArray b = g_AsciiText(m.x, m.y, m.kopf, 0);
    const QString erwartet =
        "WIN-LUNQAR, Version 6.30.1 / jq \t" + T(3019) + "\r\n" +
        T(3005) + ":\tSch\u00f6ne Maschinen \u20ac AG\r\n" +
        T(3048) + ":\tLUNQAR-Geradheit\r\n" +
        T(3044) + ":\tBett\r\n" +
        T(3049) + ":\tC:\\LunqarFiles\\BETT.G\r\n" +
        T(3056) + ":\t4.07 2024 / 09:30:12\r\n" +
        T(3008) + ":\tAna\r\n" +
        T(3009) + ":\t?\r\n" +
        T(3010) + ":\t-3-\r\n" +
        T(3000) + ":\t1000 mm\r\n" +
        "X-t" + T(5000) + ":\t0.020  0.005/250.0\r\n" +
        "Y-t" + T(5000) + ":\t?.?  ?.? / ?\r\n" +
        T(3013) + ":\t1s\r\n" +
        "\r\n" +
        T(3018) + ": \r\n" +
        "MP\tX[mm]\tY[mm]\tZ[mm]\r\n" +
        "1\t0.0125\t0.0010\t0\r\n" +
        "2\t-0.0033\t?.?\t500\r\n" +
        "3\t0.0200\t-0.0040\t1000\r\n" +
        "\r\n";
    // One byte a character in Windows-1252.
    QByteArray cp = erwartet.toLatin1();
    const int euro = erwartet.indexOf(QChar(0x20AC));
    cp[euro] = '\x80';
    EXPECT_EQ(b, cp);
    EXPECT_TRUE(b.contains("Sch\xF6ne"));
}

// The export is written in the code page of the dialogue language: French,
// Chinese and Japanese wording goes in as it is, and so does a designation
// typed in the language (never a row of "?"); the colon after each label is
// the ASCII one of the layout in every language.
TEST_F(GAscii, BezeichnungenInDerSprache)
{
    Messung m = dreiMPs();
    struct Fall { int sprache; const char* bezeichnung; };
    for (const Fall f : {Fall{2, "Glissière"}, Fall{6, "导轨X1"}, Fall{7, "案内面X1"}, Fall{0, "Führung"}}) {
        DicSprache(f.sprache);
        const QString kopf = DicText(3019), firma = T(3005) + ":", art = T(3048) + ":", werte = T(3018) + ":";
        m.kopf.MessTexte.Bezeichnung = QString::fromUtf8(f.bezeichnung);
        const QStringList z = zeilen(g_AsciiText(m.x, m.y, m.kopf, 0));
        ASSERT_GT(z.size(), 14) << f.sprache;
        EXPECT_TRUE(z[0].endsWith("\t" + kopf)) << f.sprache << " " << qPrintable(z[0]);
        EXPECT_TRUE(z[1].startsWith(firma + "\t")) << f.sprache << " " << qPrintable(z[1]);
        EXPECT_TRUE(z[2].startsWith(art + "\t")) << f.sprache << " " << qPrintable(z[2]);
        EXPECT_EQ(z[14], werte + " ") << f.sprache;
        EXPECT_TRUE(z.join('\n').contains("\t" + QString::fromUtf8(f.bezeichnung))) << f.sprache;
    }
    DicSprache(1);
}

TEST_F(GAscii, ReferenzAbweichungenUndFehlenderWert)
{
    // Values exact in binary, so the expected text is exact too.
    Messung m = dreiMPs();
    m.kopf.Messart = 2; // line through MP 1 and MP 3
    m.kopf.MPBlock.Z[2] = 512;
    m.kopf.MPBlock.Z[3] = 1024;
    m.x.Werte[1] = 0.5;
    m.x.Werte[2] = -0.25;
    m.x.Werte[3] = 1.0;
    m.y.Werte[1] = 0.25;
    m.y.Werte[3] = 0.75;
    const QStringList z = zeilen(g_AsciiText(m.x, m.y, m.kopf, 0));
    const int kopfZeile = z.indexOf("MP\tX[mm]\tY[mm]\tZ[mm]");
    ASSERT_GT(kopfZeile, 0);
    EXPECT_EQ(z[kopfZeile + 1], "1\t0.0000\t0.0000\t0");
    // X at MP 2: -0.25 - (0.5 + 0.25) = -1
    EXPECT_EQ(z[kopfZeile + 2], "2\t-1.0000\t?.?\t512");
    EXPECT_EQ(z[kopfZeile + 3], "3\t0.0000\t0.0000\t1024");
}

TEST_F(GAscii, Imperial)
{
    Messung m = dreiMPs();
    m.x.Werte[1] = 0.0254;
    m.kopf.MPBlock.Z[3] = 254.0;
    m.kopf.MPBlock.Distanz = 254.0;
    const QStringList z = zeilen(g_AsciiText(m.x, m.y, m.kopf, 1));
    const int kopfZeile = z.indexOf("MP\tX[mil]\tY[mil]\tZ[in]");
    ASSERT_GT(kopfZeile, 0);
    EXPECT_TRUE(z[kopfZeile + 1].startsWith("1\t1.0000\t"));
    EXPECT_TRUE(z[kopfZeile + 3].endsWith("\t10.0"));
    EXPECT_EQ(z[9], T(3000) + ":\t10 in");
    // 0.02 mm = 0.79 mil, 0.005 mm = 0.20 mil, 250 mm = 9.8 in
    EXPECT_EQ(z[10], "X-t" + T(5000) + ":\t0.79  0.20/9.8");
}

// The tolerance lines keep the layout "X-t", text 5000 and ":" in every
// language: a reader looks for "X-t" and the colon, whatever the word.
TEST_F(GAscii, ToleranzZeilenJeSprache)
{
    const struct { int sprache; const char* x; const char* y; } faelle[] = {
        {0, "X-tToleranz:", "Y-tToleranz:"},
        {1, "X-tTolerance:", "Y-tTolerance:"},
        {2, "X-tTol\u00e9rance:", "Y-tTol\u00e9rance:"},
        {3, "X-tTolleranza:", "Y-tTolleranza:"},
        {4, "X-tTolerancia:", "Y-tTolerancia:"},
        {5, "X-tTolerans:", "Y-tTolerans:"},
        {6, "X-t\u516c\u5dee:", "Y-t\u516c\u5dee:"},
        {7, "X-t\u516c\u5dee:", "Y-t\u516c\u5dee:"},
    };
    const Messung m = dreiMPs();
    for (const auto& f : faelle) {
        DicSprache(f.sprache);
        const QStringList z = zeilen(g_AsciiText(m.x, m.y, m.kopf, 0));
        EXPECT_EQ(z[10], QString::fromUtf8(f.x) + "\t0.020  0.005/250.0") << f.sprache;
        EXPECT_EQ(z[11], QString::fromUtf8(f.y) + "\t?.?  ?.? / ?") << f.sprache;
    }
    DicSprache(0);
}

// One reader, knowing no dictionary, reads the export of every language the
// same: the header lines, the tolerance lines and the table with its heads
// "MP", "X[mm]", "Y[mm]", "Z[mm]"; only the words of the labels and the
// measurement kind follow the language.
TEST_F(GAscii, EinLeserFuerJedeSprache)
{
    Messung m = dreiMPs();
    for (int sprache = 0; sprache < 8; ++sprache) {
        DicSprache(sprache);
        const test::ExportGelesen e = test::exportLesen(g_AsciiText(m.x, m.y, m.kopf, 0), AnsiCodePageDerSprache(sprache));
        ASSERT_TRUE(e.fehler.isEmpty()) << sprache << ": " << qPrintable(e.fehler);
        EXPECT_EQ(e.labels, 10) << sprache;
        EXPECT_EQ(e.werte.value(1), "LUNQAR-Geradheit") << sprache;
        EXPECT_EQ(e.werte.value(8), "1000 mm") << sprache;
        EXPECT_EQ(e.toleranzX, "0.020  0.005/250.0") << sprache;
        EXPECT_EQ(e.toleranzY, "?.?  ?.? / ?") << sprache;
        ASSERT_EQ(e.tabellen.size(), 1) << sprache;
        EXPECT_EQ(e.tabellen[0].spalten, QStringList({"X[mm]", "Y[mm]", "Z[mm]"})) << sprache;
        ASSERT_EQ(e.tabellen[0].zeilen.size(), 3) << sprache;
        EXPECT_EQ(e.tabellen[0].zeilen[1], QStringList({"2", "-0.0033", "?.?", "500"})) << sprache;
    }
    DicSprache(0);
}

TEST_F(GAscii, ToleranzNullUndUnbekannterFilter)
{
    Messung m = dreiMPs();
    m.x.StatBlock_G = StatBlock_G{};
    m.kopf.KameraPort.Filter = "9";
    const QStringList z = zeilen(g_AsciiText(m.x, m.y, m.kopf, 0));
    EXPECT_EQ(z[10], "X-t" + T(5000) + ":\t?.?  ?.? / ?");
    EXPECT_EQ(z[12], T(3013) + ":\t");
    EXPECT_EQ(z[13], T(3018) + ": "); // no empty line
    for (const char* code : {"0", "1", "2", "3", "4", " "}) {
        m.kopf.KameraPort.Filter = code;
        const QStringList f = zeilen(g_AsciiText(m.x, m.y, m.kopf, 0));
        const QString zeit = QString::fromLatin1(code) == " " ? QString() :
            QStringList{"0.5s", "1s", "2s", "5s", "10s"}[QString::fromLatin1(code).toInt()];
        EXPECT_EQ(f[12], T(3013) + ":\t" + zeit);
        EXPECT_EQ(f[13].isEmpty(), !zeit.isEmpty());
    }
}

TEST_F(GAscii, SegmenteZeigenRohwerte)
{
    Messung m = dreiMPs();
    m.kopf.Messart = 1;
    Messung seg = dreiMPs();
    seg.x.Werte[0] = seg.y.Werte[0] = 4;
    seg.x.Werte[4] = 0.5;
    seg.kopf.MPBlock.AnzMPs = 4;   // the segment's own MPs, one more than the line's here
    seg.kopf.MPBlock.Z[4] = 1500;
    const GSegmente s{seg.x, seg.y, seg.kopf};
    const QStringList z = zeilen(g_AsciiText(m.x, m.y, m.kopf, 0, &s));
    const int k = z.indexOf("MP\tX[mm]\tY[mm]\tZ[mm]");
    EXPECT_EQ(z[k + 1], "1\t0.0125\t0.0010\t0");
    EXPECT_EQ(z[k + 4], "4\t0.5000\t?.?\t1500");
    EXPECT_EQ(z[k + 5], "");
    EXPECT_EQ(z.size(), k + 7);
}

TEST_F(GAscii, DezimaltrennerDerRegion)
{
    lunqar::RegionaleinstellungenSetzen(QLocale(QLocale::German, QLocale::Germany));
    Messung m = dreiMPs();
    m.kopf.MPBlock.Distanz = 1234.5;
    const QStringList z = zeilen(g_AsciiText(m.x, m.y, m.kopf, 0));
    EXPECT_EQ(z[9], T(3000) + ":\t1234,5 mm");
    EXPECT_EQ(z[10], "X-t" + T(5000) + ":\t0,020  0,005/250,0");
    const int k = z.indexOf("MP\tX[mm]\tY[mm]\tZ[mm]");
    EXPECT_EQ(z[k + 1], "1\t0,0125\t0,0010\t0");
    EXPECT_EQ(z[k + 3], "3\t0,0200\t-0,0040\t1000");
}

TEST_F(GAscii, FehlerBeimSchreiben)
{
    Messung m = dreiMPs();
    QTemporaryDir dir;
    EXPECT_TRUE(g_AsciiDateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y}, dir.filePath("A.G$")));
    EXPECT_FALSE(g_AsciiDateiSpeichern(GerArbeit{&m.kopf, &m.x, &m.y}, dir.filePath("nicht/da/A.G$")));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].titel.endsWith(" (g_AsciiDateiSpeichern): 76"));
    EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1102) + "\r\n"));
}
