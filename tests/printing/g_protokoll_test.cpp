// The straightness protocol printed to a real PDF and read back with
// pdftotext and pdftoppm, plus the page frame checked on the recording back
// end.
#include "common/test_support.h"
#include "pdf_lesen.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "printing/g_protokoll.h"
#include "printing/seitenrahmen.h"
#include "printing/ui/druck_ausgabe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

using namespace lunqar;
using namespace lunqar::test;

namespace {

// Each test starts from a reset application state, the dictionary opened in language 1 (English
// labels) and the line-A example loaded into the records, so every expected text and position
// below comes from that one data set.
class GProtokoll : public ::testing::Test {
protected:
    // Removed with its contents when the fixture ends, so each test starts with an empty folder,
    // which the file-count checks rely on.
    QTemporaryDir dir;
    // Collects the message boxes and file-dialog requests raised while printing, and feeds
    // scripted dialog answers; tests read and fill them through msg.script.
    ScopedMessages msg;

    void SetUp() override
    {
        resetAppState();
        QString fehler;
        // A failed open stops the test before its body runs and prints the dictionary's error
        // text.
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db")), &fehler)) << qPrintable(fehler);
        DicSprache(1);
        linieA(app().records);
    }

    QString pdf(const QString& name = QStringLiteral("linie.pdf")) const { return dir.filePath(name); }

    // Prints to the PDF file at ziel and returns the protocol's result; a failed print returns
    // false and leaves one message box.
    bool drucke(const QString& ziel, const QString& titel = QStringLiteral("LINE-A.G"))
    {
        ui::DruckAusgabe ausgabe(nullptr, ziel);
        return g_ProtokollDrucken(ausgabe, titel);
    }
};

TEST_F(GProtokoll, LinieAZweiSeitenMitKopfFussUndDateiZeile)
{
    ASSERT_TRUE(drucke(pdf()));
    ASSERT_EQ(pdfSeiten(pdf()), 2);
    // LUNQAR_DOCS_DIR: keep the protocol for the pictures of the README.
    if (qEnvironmentVariableIsSet("LUNQAR_DOCS_DIR"))
        QFile::copy(pdf(), qEnvironmentVariable("LUNQAR_DOCS_DIR") + QStringLiteral("/protokoll-geradheit.pdf"));
    const auto w = pdfWoerter(pdf());
    // Only the first word of the formatted header is checked; it reads back at the header's anchor
    // x 20, a little below the recorded y 10.
    EXPECT_TRUE(findeWortBei(w, 1, DicFormat(8027, {QString()}).split(' ').first(), 20, 10.5));
    // The footer text is anchored at (180, 275) (see RahmenAufDerAufzeichnung), so its page number
    // "01" ends up about 8 mm to the right of that anchor.
    EXPECT_TRUE(findeWortBei(w, 1, QStringLiteral("01"), 180 + 8, 275.3, 8)) << qPrintable(zeile(w, 1, 275.3));
    EXPECT_TRUE(findeWortBei(w, 2, QStringLiteral("02"), 180 + 8, 275.3, 8)) << qPrintable(zeile(w, 2, 275.3));
    EXPECT_TRUE(findeWortBei(w, 1, QStringLiteral("LINE-A.G"), 45, 37.3)) << qPrintable(zeile(w, 1, 37.3));
    // Company name after the title, on the header line.
    EXPECT_TRUE(zeile(w, 1, 10.5).contains(QStringLiteral("Werkzeugbau Muster")));
    EXPECT_TRUE(zeile(w, 1, 10.5).startsWith(QStringLiteral("LUNQAR-Measurement report: "))) << qPrintable(zeile(w, 1, 10.5));
    // The stored date as dd.mm.yy, the placeholder-free print time beside it.
    EXPECT_TRUE(zeile(w, 1, 45.3).contains(QStringLiteral("03.07.26 09:05:07"))) << qPrintable(zeile(w, 1, 45.3));
    // The labels the protocol writes in English: the mounting's degree sign,
    // the axis before the box titles.
    EXPECT_TRUE(zeile(w, 1, 53.3).startsWith(QStringLiteral("Receiver°:"))) << qPrintable(zeile(w, 1, 53.3));
    EXPECT_TRUE(zeile(w, 1, 69.9).startsWith(QStringLiteral("X-Diagram:"))) << qPrintable(zeile(w, 1, 69.9));
    EXPECT_TRUE(zeile(w, 2, 65.1).startsWith(QStringLiteral("X-Readings:"))) << qPrintable(zeile(w, 2, 65.1));
}

TEST_F(GProtokoll, LinieAErgebnisBoxSkalaUndTabelle)
{
    ASSERT_TRUE(drucke(pdf()));
    const auto w = pdfWoerter(pdf());
    const QString box = zeile(w, 1, 69.9);
    for (const char* t : {"x 0.000", "±1s 0.003", "R 0.010"})
        EXPECT_TRUE(box.contains(QString::fromUtf8(t))) << t << " in " << qPrintable(box);
    const QString unten = zeile(w, 1, 74.9);
    for (const char* t : {"±0.008", "0.010/100.0", "Actual", "0.008,-0.001", "0.009/100.0 z5"})
        EXPECT_TRUE(unten.contains(QString::fromUtf8(t))) << t << " in " << qPrintable(unten);
    // The Y box below the X diagram.
    EXPECT_TRUE(zeile(w, 1, 171.9).startsWith(QStringLiteral("Y-Diagram: "))) << qPrintable(zeile(w, 1, 171.9));

    // Scale of X (range 10 um, step 2) and of Y (2 um, step 0.4).
    EXPECT_TRUE(findeWort(w, 1, QStringLiteral("[µm]")));
    // The "8" label is +8 µm. The expected y puts the diagram top at 78 mm with 85 mm height and a
    // 0.0232 span from 0.0102 down: 78 + 85·0.0022/0.0232 ≈ 86.1 mm, within 2 mm.
    const PdfWort* plus8 = findeWort(w, 1, QStringLiteral("8"));
    ASSERT_TRUE(plus8);
    EXPECT_NEAR(plus8->y, 78 + 85 * (0.0102 - 0.008) / 0.0232, 2.0);
    for (const char* t : {"1.6", ".8"})
        EXPECT_TRUE(findeWort(w, 1, QString::fromLatin1(t))) << t;

    // Table rows 103 .. 163 on page 2, MP 6 marked, negative cells "- 0.001",
    // the missing Y reading of MP 3 as "?.?".
    const QString mp1 = zeile(w, 2, 103.3);
    // Rows start at y 103.3 with a 6 mm pitch. A row holds MP number, position, then readings; a
    // negative reading keeps a space after its minus sign.
    EXPECT_TRUE(mp1.startsWith(QStringLiteral("1 0 - 0.001"))) << qPrintable(mp1);
    // MP 6 sits at 103.3 + 5·6 = 133.3, and its reading carries the tolerance mark " *1".
    const QString mp6 = zeile(w, 2, 133.3);
    EXPECT_TRUE(mp6.startsWith(QStringLiteral("6 500 0.008 *1"))) << qPrintable(mp6);
    // MP 3's row: 103.3 + 2·6.
    EXPECT_TRUE(zeile(w, 2, 115.3).contains(QStringLiteral("?.?"))) << qPrintable(zeile(w, 2, 115.3));
    // MP 11 at 103.3 + 10·6 = 163.3 is the last row, so the next pitch at 169.3 must be empty.
    EXPECT_TRUE(zeile(w, 2, 163.3).startsWith(QStringLiteral("11 1000"))) << qPrintable(zeile(w, 2, 163.3));
    EXPECT_TRUE(zeile(w, 2, 169.3).isEmpty());
}

TEST_F(GProtokoll, LinieABildHeaderRuleNulllinieUndMPs)
{
    ASSERT_TRUE(drucke(pdf()));
    // Page 1 rendered at about 10 pixels per millimetre (2100 pixels for 210 mm), which the
    // helpers below use to turn millimetres into pixels.
    const QImage bild = pdfBild(pdf(), 1);
    ASSERT_FALSE(bild.isNull());
    ASSERT_NEAR(bild.width(), 2100, 3);
    // Scans 7 pixels (±0.3 mm) vertically at a point and calls it dark below gray 128, so a
    // horizontal line counts even if it sits a pixel or two off.
    auto dunkel = [&](double xmm, double ymm) {
        int min = 255;
        for (int dy = -3; dy <= 3; ++dy) {
            const int x = static_cast<int>(std::lround(xmm * 10)), y = static_cast<int>(std::lround(ymm * 10)) + dy;
            if (y >= 0 && y < bild.height())
                min = std::min(min, qGray(bild.pixel(x, y)));
        }
        return min < 128;
    };
    // Header rule from 20 to 190 at y 20, nothing beyond its ends.
    for (double x = 21; x <= 189; x += 7)
        EXPECT_TRUE(dunkel(x, 20)) << x;
    // Just past the rule's ends at 20 and 190 the page must be light.
    EXPECT_FALSE(dunkel(17, 20));
    EXPECT_FALSE(dunkel(193, 20));
    // X zero line (thick) at 115.37 between MP 1 at 32.36 and MP 11 at 188.87.
    EXPECT_TRUE(dunkel(60, 115.37));
    EXPECT_TRUE(dunkel(33.0, 115.37));
    EXPECT_TRUE(dunkel(188.3, 115.37));
    // Left of MP 1 (32.36) and right of MP 11 (188.87) the zero line must not continue.
    EXPECT_FALSE(dunkel(31.3, 115.37));
    EXPECT_FALSE(dunkel(190.0, 115.37));
    // The vertical MP lines run from +r (78.73) to -r (152.01).
    auto senkrechtDunkel = [&](double xmm, double ymm) {
        int min = 255;
        for (int dx = -3; dx <= 3; ++dx)
            min = std::min(min, qGray(bild.pixel(static_cast<int>(std::lround(xmm * 10)) + dx,
                                                  static_cast<int>(std::lround(ymm * 10)))));
        return min < 200;
    };
    EXPECT_TRUE(senkrechtDunkel(48.01, 79.0));
    EXPECT_TRUE(senkrechtDunkel(188.87, 151.7));
    // Half a millimetre below -r the MP lines must have ended.
    EXPECT_FALSE(senkrechtDunkel(48.01, 152.01 + 0.5));
    EXPECT_FALSE(senkrechtDunkel(188.87, 152.01 + 0.5));
}

// The cases encode the table capacity. Page 2 holds MPs 1..27, since 28 needs a third page. Each
// later page holds 38 from y 38.3. So 251 = 27 + 5·38 + 34 puts MPs 218..251 on page 8, with 251
// at 38.3 + 33·6 = 236.3.
TEST_F(GProtokoll, SeitenzahlenNachMPAnzahl)
{
    struct Fall {
        int n;
        int seiten;
    };
    for (const Fall f : {Fall{30, 3}, Fall{27, 2}, Fall{28, 3}, Fall{251, 8}}) {
        linieN(app().records, f.n);
        // One file per case, so a later case cannot read an earlier PDF.
        const QString ziel = pdf(QStringLiteral("n%1.pdf").arg(f.n));
        ASSERT_TRUE(drucke(ziel));
        EXPECT_EQ(pdfSeiten(ziel), f.seiten) << f.n;
        if (f.n == 251) {
            const auto w = pdfWoerter(ziel);
            EXPECT_TRUE(zeile(w, 8, 38.3).startsWith(QStringLiteral("218 "))) << qPrintable(zeile(w, 8, 38.3));
            EXPECT_TRUE(zeile(w, 8, 236.3).startsWith(QStringLiteral("251 "))) << qPrintable(zeile(w, 8, 236.3));
            EXPECT_TRUE(findeWort(w, 8, QStringLiteral("08")));
        }
    }
}

TEST_F(GProtokoll, OhneSchalterKeinePdf)
{
    // With every print switch off, the print counts as done but writes no file and raises no box.
    app().records.GerKopf.DruckSchalter_G = {0, 0, 0, 0};
    EXPECT_TRUE(drucke(pdf()));
    EXPECT_FALSE(QFileInfo::exists(pdf()));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(msg.script.boxes.empty());
}

TEST_F(GProtokoll, FehlenderOrdnerGibtFehlerboxUndKeineDatei)
{
    // A missing folder and a path under /dev/null, which is a file, both have to fail. Boxes are
    // cleared per path so that each one is checked to give exactly one box.
    for (const QString& ziel : {dir.filePath(QStringLiteral("fehlt/p.pdf")), QStringLiteral("/dev/null/p.pdf")}) {
        msg.script.boxes.clear();
        EXPECT_FALSE(drucke(ziel));
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        // The title is text 1100 followed by a space and an error number.
        EXPECT_TRUE(msg.script.boxes[0].titel.startsWith(DicText(1100) + ' ')) << qPrintable(msg.script.boxes[0].titel);
        EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1105) + QStringLiteral("\r\n")));
        EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Exclamation);
        EXPECT_FALSE(QFileInfo::exists(ziel));
    }
}

TEST_F(GProtokoll, SchreibgeschuetzterOrdnerLaesstNichtsZurueck)
{
    const QString ordner = dir.filePath(QStringLiteral("nurlesen"));
    QDir().mkpath(ordner);
    // Owner may read and enter the folder but not write into it.
    QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(ordner + QStringLiteral("/probe"));
    QString ziel = ordner;
    // The probe shows whether this user can still write here; if so, the protocol would succeed,
    // so the target moves.
    if (probe.open(QIODevice::WriteOnly)) {
        // This user writes into read-only folders (root): take a folder of
        // a file system that takes no new files.
        probe.remove();
        ziel = QStringLiteral("/proc/self");
    }
    EXPECT_FALSE(drucke(ziel + QStringLiteral("/p.pdf")));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    // 70 (no permission) for a read-only folder, 75 where the file system refuses.
    const QString titel = msg.script.boxes[0].titel;
    // Either number is accepted because the target depends on which branch the probe took.
    EXPECT_TRUE(titel == DicText(1100) + QStringLiteral(" 70") || titel == DicText(1100) + QStringLiteral(" 75"))
        << qPrintable(titel);
    // Hidden entries are listed too, so that no partly written temporary file is left behind.
    EXPECT_TRUE(QDir(ordner).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral("/p.pdf")));
    // Gives write permission back so the temporary directory can be cleaned up.
    QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(GProtokoll, FehlerMittenImLaufLaesstKeineHalbePdf)
{
    // A reference MP outside the arrays ends the run on the diagram page.
    app().records.GerKopf.Messart = 2;
    // Reference MP 300 lies beyond the stored MPs; the print fails with error 9 after it has
    // started and still leaves no file.
    app().records.GerKopf.REF2 = 300;
    const QString ziel = pdf();
    EXPECT_FALSE(drucke(ziel));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(1100) + QStringLiteral(" 9"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(GProtokoll, BeschaedigteWerteDruckenPlatzhalter)
{
    SharedRecords& r = app().records;
    r.GerX.Werte[2] = std::numeric_limits<double>::quiet_NaN();
    r.GerX.Werte[4] = 1e300;
    r.GerY.Werte[5] = -1e300;
    r.GerKopf.Messart = 0;
    ASSERT_TRUE(drucke(pdf()));
    EXPECT_EQ(pdfSeiten(pdf()), 2);
    const auto w = pdfWoerter(pdf());
    // MP 5's row (103.3 + 4·6) holds one of the out-of-range readings and prints the placeholder
    // instead of a number.
    EXPECT_TRUE(zeile(w, 2, 127.3).contains(QStringLiteral("?.?"))) << qPrintable(zeile(w, 2, 127.3));

    r.GerKopf.MPBlock.Distanz = 0;
    // With a zero MP distance either outcome passes as long as the call returns; a failure must
    // come with a box.
    ASSERT_TRUE(drucke(pdf(QStringLiteral("d0.pdf"))) || !msg.script.boxes.empty());
}

TEST_F(GProtokoll, OhneDruckerFragtDerDateidialogNachDerPdf)
{
    // With a printer installed the output would not fall back to the file dialog, so the test
    // cannot run.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer is installed";
    const QByteArray alt = qgetenv("LUNQAR_PRINT_PDF");
    // Without this variable the output has no target file and has to ask the file dialog.
    qunsetenv("LUNQAR_PRINT_PDF");
    msg.script.dateiAntworten.push_back(pdf(QStringLiteral("gewaehlt.pdf")));
    // The first dialog gets the chosen path and the second gets no answer, which acts as a cancel.
    msg.script.dateiAntworten.push_back(std::nullopt);
    ui::DruckAusgabe erste;
    EXPECT_TRUE(g_ProtokollDrucken(erste, QStringLiteral("LINE-A.G")));
    ASSERT_EQ(msg.script.dateiAnfragen.size(), 1u);
    EXPECT_TRUE(msg.script.dateiAnfragen[0].speichern);
    EXPECT_EQ(pdfSeiten(pdf(QStringLiteral("gewaehlt.pdf"))), 2);
    // Cancelled: no file, no error box.
    ui::DruckAusgabe zweite;
    // A cancelled dialog makes the print fail without an error box and without a file.
    EXPECT_FALSE(g_ProtokollDrucken(zweite, QStringLiteral("LINE-A.G")));
    EXPECT_TRUE(msg.script.boxes.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    // Restores the variable only if it was set before the test.
    if (!alt.isNull())
        qputenv("LUNQAR_PRINT_PDF", alt);
}

TEST_F(GProtokoll, RahmenAufDerAufzeichnung)
{
    // The recording back end keeps every placed element with page, anchor and font instead of
    // drawing it.
    DruckAufzeichnung a;
    ASSERT_TRUE(g_ProtokollDrucken(a, QStringLiteral("LINE-A.G")));
    EXPECT_TRUE(a.beendet);
    EXPECT_EQ(a.seiten, 2);
    const auto texte = a.texte(1);
    ASSERT_FALSE(texte.empty());
    EXPECT_EQ(texte[0]->a, QPointF(20, 10));
    EXPECT_EQ(texte[0]->schrift.punkte, 18);
    bool fuss1 = false, fuss2 = false;
    for (const auto& e : a.elemente) {
        if (e.art == DruckAufzeichnung::Art::Text && e.a == QPointF(180, 275)) {
            // Only texts at the footer anchor count, and each page must end with its own two-digit
            // number.
            fuss1 |= e.seite == 1 && e.text.endsWith(QStringLiteral(": 01"));
            fuss2 |= e.seite == 2 && e.text.endsWith(QStringLiteral(": 02"));
        }
    }
    EXPECT_TRUE(fuss1);
    EXPECT_TRUE(fuss2);
}

// The table's legend lists the tolerance legend and the offset mark as each
// language joins a list: after the full-width bracket of Chinese and
// Japanese with their own comma, not ", ".
TEST_F(GProtokoll, DieLegendeReihtWieDieSprache)
{
    // Each case pairs a language index with the end of its legend, including that language's list
    // separator after the closing bracket.
    const struct { int sprache; const char* ende; } faelle[] = {
        {0, "), ! = Offsetwert"}, {1, "), ! = offset value"}, {2, "), ! = valeur de décalage"},
        {6, "），! = 偏置值"},      {7, "）、! = オフセット値"}};
    for (const auto& f : faelle) {
        DicSprache(f.sprache);
        DruckAufzeichnung a;
        ASSERT_TRUE(g_ProtokollDrucken(a, QStringLiteral("LINE-A.G"))) << f.sprache;
        QString legende;
        for (const auto* t : a.texte(2))
            if (t->text.startsWith(QStringLiteral("?.?=")))
                legende = t->text;
        EXPECT_TRUE(legende.endsWith(QString::fromUtf8(f.ende))) << f.sprache << " " << qPrintable(legende);
    }
    // Returns to the fixture's language.
    DicSprache(1);
}

TEST(DruckFormat, VorsatzUndDatum)
{
    // -0.00095 rounds to -0.001 and prints "- 0.001"; -0.0001 rounds to zero and prints without a
    // sign.
    EXPECT_EQ(Format(-0.00095, QStringLiteral(" 0.000")), QStringLiteral("- 0.001"));
    EXPECT_EQ(Format(0.0084, QStringLiteral(" 0.000")), QStringLiteral(" 0.008"));
    EXPECT_EQ(Format(-0.0001, QStringLiteral(" 0.000")), QStringLiteral(" 0.000"));
    // The day is padded, the year cut to two digits, the " / " dropped, and the second argument
    // put in front. An all-dash placeholder date comes back unchanged, without that prefix.
    EXPECT_EQ(DruckDatum(QStringLiteral("3.07 2026 / 09:05:07"), QStringLiteral(" ")), QStringLiteral(" 03.07.26 09:05:07"));
    EXPECT_EQ(DruckDatum(QStringLiteral("--.--- ---- / --:--:--"), QStringLiteral(" ")),
              QStringLiteral("--.--- ---- / --:--:--"));
    EXPECT_EQ(DruckZahl(1e300, QStringLiteral("0.000")), QStringLiteral("?.?"));
    // Keeps only the file name after the last backslash and drops trailing spaces.
    EXPECT_EQ(DateiNameVon(QStringLiteral("C:\\a\\LINE-A.G  ")), QStringLiteral("LINE-A.G"));
}

TEST(DruckFormat, ToleranzMarken)
{
    struct Fall {
        int bezug;
        double wert;
        const char* marke;
    };
    AchsDaten_G a;
    a.StatBlock_G.Gesamt = 0.01;
    a.StatBlock_G.Min = -0.004;
    a.StatBlock_G.Max = 0.006;
    // With these statistics, reference 1 allows ±0.005, reference 0 allows up to 0.006 and
    // reference 2 down to -0.004. One step beyond gives " *" plus the reference number; reference
    // 5 never marks.
    for (const Fall f : {Fall{1, 0.005, ""}, Fall{1, 0.0051, " *1"}, Fall{1, -0.0051, " *1"}, Fall{0, 0.006, ""},
                         Fall{0, 0.0061, " *0"}, Fall{2, -0.004, ""}, Fall{2, -0.0041, " *2"}, Fall{5, 1, ""}}) {
        a.StatBlock_G.ToleranzBezug = static_cast<Integer>(f.bezug);
        EXPECT_EQ(g_ToleranzMarke(f.wert, a, 0), QString::fromLatin1(f.marke)) << f.bezug << ' ' << f.wert;
    }
    a.StatBlock_G.Gesamt = 0;
    // A zero total gives no mark.
    EXPECT_EQ(g_ToleranzMarke(1, a, 0), QString());
}

} // namespace
