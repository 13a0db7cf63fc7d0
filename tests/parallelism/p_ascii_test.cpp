// The text export of the three-point fixture, metric and imperial.
#include "p_testdaten.h"
#include "common/export_leser.h"
#include "common/test_support.h"

#include "core/app_state.h"
#include "core/codepage.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/profile.h"
#include "parallelism/p_ascii.h"
#include "parallelism/p_datei.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace lunqar;
using lunqar::test::ParMessung;
using lunqar::test::readAll;

namespace {

// Saves the regional settings, switches to the C locale for the test's lifetime and puts the saved
// settings back on destruction, so the decimal points in the expected texts do not depend on the
// machine's locale.
struct CLocale {
    QLocale alt = lunqar::Regionaleinstellungen();
    CLocale() { lunqar::RegionaleinstellungenSetzen(QLocale::c()); }
    ~CLocale() { lunqar::RegionaleinstellungenSetzen(alt); }
};

// The export writes a label directly followed by ':', so trailing spaces of the dictionary text
// are dropped before it is compared.
QString label(int n)
{
    QString s = DicText(n);
    while (s.endsWith(' '))
        s.chop(1);
    return s;
}

// Reference line X 0, 0.010, 0.020 and Y 0.001, -, 0.003 over 0, 500, 1000 mm;
// line 2 X 0.005, 0.020, 0.025 and Y -, 0.002, -; evaluated against the
// reference line; line 2 current when saving.
void fixture(ParMessung& m)
{
    // Three MPs spread over 1000 mm, that is at 0, 500 and 1000 mm, as the Z column of the
    // expected tables shows.
    m.neu(3, 1000.0);
    MessKopf_P& k = m.kopf;
    k.AnzeigeSchalter_P.GerOderPar = 0;
    k.FirmaPfad.FirmaName = "Firma";
    k.MessTexte.Messart = "LUNQAR-Parallel";
    k.MessTexte.Bezeichnung = "Bez";
    k.MessTexte.Bediener = "Bediener";
    k.MessTexte.Kommentar = "Kommentar";
    k.FirmaPfad.Pfad = "/pfad/x.P";
    k.DateiStand.Datum = "4.07 2025 / 10:11:12";
    k.WinkelDaten_P.PentaFehler = 0.001; // 3.6 arc seconds
    k.KameraPort.Filter1 = "0";
    k.KameraPort.FilterN = "2";
    // This tolerance reappears in the export as the X tolerance line "0.020  0.005/500.0".
    m.datei.X.TolBasis = {0.0, 0.020, 0.005, 500.0};
    p_GetML(m.a, 1);
    m.kopf.LinienKopf_P.LinienName = "Basis";
    m.werte(m.x, {0.0, 0.010, 0.020});
    m.werte(m.y, {0.001, LeerWert, 0.003});
    ASSERT_TRUE(p_SetML(m.a, 2));
    m.werte(m.x, {0.005, 0.020, 0.025});
    m.werte(m.y, {LeerWert, 0.002, LeerWert});
}

TEST(ParAscii, ThreePointFixtureMetric)
{
    CLocale c;
    ParMessung m;
    fixture(m);
    // Settings of today must not leak into the export of this measurement.
    PutProfile("LunqarInfo", "PentaFehler", "99");
    // With this value the save also writes the text export beside the file, under the file's name
    // with '$' appended, which is read back below.
    PutProfile("LunqarInfo", "AsciiDatei", "-1");
    QString pfad = m.pfad("x.P");
    ASSERT_TRUE(p_DateiSpeichern(m.a, pfad));

    const QString crlf = "\r\n";
    QString e;
    e += "WIN-LUNQAR, Version 6.30.1 / jq \t" + DicText(3019) + crlf;
    e += label(3005) + ":\tFirma" + crlf;
    e += label(3048) + ":\tLUNQAR-Parallel" + crlf;
    e += label(3044) + ":\tBez" + crlf;
    e += label(3049) + ":\t/pfad/x.P" + crlf;
    e += label(3056) + ":\t4.07 2025 / 10:11:12" + crlf;
    e += label(3008) + ":\tBediener" + crlf;
    e += label(3009) + ":\tKommentar" + crlf;
    e += label(3010) + ":\t-3-" + crlf;
    // 3.60 comes from the measurement's own PentaFehler of 0.001 degrees times 3600, not from the
    // 99 put into the profile.
    e += label(3093) + ":\t3.60" + crlf;
    e += label(3000) + ":\t1000 mm" + crlf;
    e += "X-t" + label(5000) + ":\t0.020  0.005/500.0" + crlf;
    // Y has no tolerance of its own, so every number is a "?.?" or "?" placeholder.
    e += "Y-t" + label(5000) + ":\t?.?  ?.? / ?" + crlf;
    e += label(3013) + ":\t2s" + crlf + crlf;
    e += label(3018) + ": Basis" + QString(35, ' ') + crlf;
    e += "MP\tX[mm]\tY[mm]\tZ[mm]" + crlf;
    // The reference line measured against itself gives zero deviations; its unmeasured Y at MP 2
    // shows as "?.?".
    e += "1\t0.0000\t0.0000\t0" + crlf;
    e += "2\t0.0000\t?.?\t500" + crlf;
    e += "3\t0.0000\t0.0000\t1000" + crlf;
    e += crlf + crlf;
    e += label(3018) + ": " + QString(40, ' ') + crlf;
    e += "MP\tX[mm]\tY[mm]\tZ[mm]" + crlf;
    e += "1\t-0.0017\t?.?\t0" + crlf;
    e += "2\t0.0033\t0.0010\t500" + crlf;
    e += "3\t-0.0017\t?.?\t1000" + crlf;
    e += crlf;

    // The export file is decoded from code page 1252 before the comparison.
    const QString ist = ausCp1252(readAll(pfad + "$"));
    EXPECT_EQ(ist.toStdString(), e.toStdString());
    EXPECT_TRUE(ist.endsWith("\r\n\r\n")); // ends with an empty line
    // The window still holds line 2.
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 2);
    EXPECT_EQ(m.x.Werte[1], 0.005);
}

TEST(ParAscii, ThreePointFixtureImperial)
{
    CLocale c;
    ParMessung m{2, 1};
    fixture(m);
    ASSERT_TRUE(p_PutML(m.a));
    QString text;
    ASSERT_TRUE(p_AsciiText(m.a, text));
    // 1000 mm / 25.4 = 39.3700787401575 in, printed at full precision.
    EXPECT_TRUE(text.contains(label(3000) + ":\t39.3700787401575 in\r\n"));
    // 0.020 / 0.0254 = 0.787 and 0.005 / 0.0254 = 0.197 mil, shown as 0.79 and 0.20; 500 / 25.4 =
    // 19.69 in, shown as 19.7.
    EXPECT_TRUE(text.contains("X-t" + label(5000) + ":\t0.79  0.20/19.7\r\n"));
    EXPECT_TRUE(text.contains("MP\tX[mil]\tY[mil]\tZ[in]\r\n"));
    EXPECT_TRUE(text.contains("2\t0.1312\t0.0394\t19.7\r\n")) << text.toStdString(); // 0.0033333 / 0.0254, 0.001 / 0.0254
    // -1/600 / 0.0254 = -0.0656 mil; 1000 / 25.4 = 39.37, shown as 39.4 in.
    EXPECT_TRUE(text.contains("3\t-0.0656\t?.?\t39.4\r\n"));
}

// The tolerance lines keep the layout "X-t", text 5000 and ":" in every
// language, as in the straightness export.
TEST(ParAscii, ToleranceLinesInEveryLanguage)
{
    CLocale c;
    ParMessung m;
    fixture(m);
    ASSERT_TRUE(p_PutML(m.a));
    const struct { int sprache; const char* x; } faelle[] = {
        {0, "X-tToleranz:"}, {1, "X-tTolerance:"}, {2, "X-tTol\u00e9rance:"}, {5, "X-tTolerans:"},
        {6, "X-t\u516c\u5dee:"}, {7, "X-t\u516c\u5dee:"},
    };
    for (const auto& f : faelle) {
        // The dictionary language is switched globally, which is why it is set back to 0 after the
        // loop.
        DicSprache(f.sprache);
        QString text;
        ASSERT_TRUE(p_AsciiText(m.a, text));
        EXPECT_TRUE(text.contains("\r\n" + QString::fromUtf8(f.x) + "\t0.020  0.005/500.0\r\n")) << f.sprache;
    }
    DicSprache(0);
}

// One reader, knowing no dictionary, reads the parallelism and the
// squareness export of every language the same: the header lines, the
// tolerance lines and both tables with their heads "MP", "X[mm]", "Y[mm]",
// "Z[mm]"; only the words of the labels follow the language.
TEST(ParAscii, OneReaderForEveryLanguage)
{
    CLocale c;
    for (int art : {MessArt::Parallelitaet, MessArt::Rechtwinkligkeit}) {
        ParMessung m(art);
        fixture(m);
        ASSERT_TRUE(p_PutML(m.a));
        test::ExportGelesen deutsch;
        for (int sprache = 0; sprache < 8; ++sprache) {
            DicSprache(sprache);
            QString text;
            ASSERT_TRUE(p_AsciiText(m.a, text));
            // The text is converted to ANSI and read back with the code page of that language, as
            // a file on such a system would be.
            const test::ExportGelesen e = test::exportLesen(zuAnsi(text), AnsiCodePageDerSprache(sprache));
            ASSERT_TRUE(e.fehler.isEmpty()) << art << " " << sprache << ": " << qPrintable(e.fehler);
            // The eleven header labels are texts 3005, 3048, 3044, 3049, 3056, 3008, 3009, 3010,
            // 3093, 3000 and 3013.
            EXPECT_EQ(e.labels, 11) << sprache;
            EXPECT_EQ(e.werte.value(1), "LUNQAR-Parallel") << sprache;
            EXPECT_EQ(e.toleranzX, "0.020  0.005/500.0") << sprache;
            EXPECT_EQ(e.toleranzY, "?.?  ?.? / ?") << sprache;
            ASSERT_EQ(e.tabellen.size(), 2) << sprache;
            EXPECT_EQ(e.tabellen[0].ueberschrift, "Basis" + QString(35, ' ')) << sprache;
            for (const test::ExportTabelle& t : e.tabellen) {
                EXPECT_EQ(t.spalten, QStringList({"X[mm]", "Y[mm]", "Z[mm]"})) << sprache;
                EXPECT_EQ(t.zeilen.size(), 3) << sprache;
            }
            // Language 0 is read first and kept, and every later language must give the same
            // values and rows.
            if (sprache == 0) {
                deutsch = e;
                continue;
            }
            EXPECT_EQ(e.werte, deutsch.werte) << sprache;
            EXPECT_EQ(e.tabellen[0].zeilen, deutsch.tabellen[0].zeilen) << sprache;
            EXPECT_EQ(e.tabellen[1].zeilen, deutsch.tabellen[1].zeilen) << sprache;
        }
        if (art == MessArt::Parallelitaet) {
            EXPECT_EQ(deutsch.tabellen[1].zeilen.value(1), QStringList({"2", "0.0033", "0.0010", "500"}));
        }
    }
    DicSprache(0);
}

TEST(ParAscii, OnlyTheReferenceLineAndAnUnknownFilterCode)
{
    CLocale c;
    ParMessung m;
    m.neu(2, 100.0);
    // Code 7 is outside the codes 0 to 4, so the measuring-time label is written with an empty
    // value.
    m.kopf.KameraPort.Filter = "7";
    m.werte(m.x, {0.5});
    ASSERT_TRUE(p_PutML(m.a));
    QString text;
    ASSERT_TRUE(p_AsciiText(m.a, text));
    EXPECT_TRUE(text.contains(label(3013) + ":\t\r\n" + label(3018) + ": ")) << text.toStdString();
    // MP 2 was never read, so both of its values print "?.?"; the text still ends with an empty
    // line.
    EXPECT_TRUE(text.endsWith("1\t0.5000\t?.?\t0\r\n2\t?.?\t?.?\t100\r\n\r\n"));
    // Only the reference line is stored, so only one table is written.
    EXPECT_EQ(text.count(label(3018) + ": "), 1);
}

TEST(ParAscii, FilterCodesGiveMeasuringTimes)
{
    CLocale c;
    const std::pair<const char*, const char*> faelle[] = {{"0", "0.5s"}, {"1", "1s"}, {"2", "2s"}, {"3", "5s"}, {"4", "10s"}};
    for (auto [code, zeit] : faelle) {
        ParMessung m;
        m.neu(2, 100.0);
        m.kopf.KameraPort.Filter = code;
        ASSERT_TRUE(p_PutML(m.a));
        QString text;
        ASSERT_TRUE(p_AsciiText(m.a, text));
        EXPECT_TRUE(text.contains(label(3013) + ":\t" + zeit + "\r\n\r\n" + label(3018))) << code;
    }
}

TEST(ParAscii, UnwritableExportReportsAndKeepsTheLine)
{
    ParMessung m;
    fixture(m);
    ASSERT_TRUE(p_PutML(m.a));
    ScopedMessages msg;
    // The folder does not exist, so the export cannot be opened and one box is expected.
    EXPECT_FALSE(p_AsciiDateiSpeichern(m.a, m.pfad("kein/ordner/x.P$")));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].titel.startsWith(DicText(1100) + " (p_AsciiDateiSpeichern): "));
    EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1102) + "\r\n"));
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 2);
}

} // namespace
