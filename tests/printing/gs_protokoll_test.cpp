// The statistics protocol of the three-file example set, printed to a real
// PDF and read back; large sets on the recording back end.
#include "common/test_support.h"
#include "pdf_lesen.h"
#include "statistics/stat_testdaten.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "printing/gs_protokoll.h"
#include "printing/ui/druck_ausgabe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace lunqar;
using namespace lunqar::test;

namespace {

// Prints the statistics protocol of the three-file example set with all four print switches on, to
// a PDF in a temporary folder.
class GsProtokoll : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedMessages msg;
    StatSatz satz;
    // Entries carry a leading space and their number; the printed list shows them trimmed and
    // joined with " / ".
    QStringList dateien{QStringLiteral(" 1: LAUF1.G"), QStringLiteral(" 2: LAUF2.G"), QStringLiteral(" 3: LAUF3.G")};

    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        DicSprache(1);
        satz = stattest::dreierSatz();
        satz.Kopf.DruckSchalter_G = {-1, -1, -1, -1};
        // The straightness window's measurement must not show up anywhere.
        app().records.GerKopf.MessTexte.Bezeichnung = "GERKOPF";
        app().records.GerKopf.FirmaPfad.FirmaName = "GERKOPF";
    }
    QString pdf(const QString& name = QStringLiteral("statistik.pdf")) const { return dir.filePath(name); }
    bool drucke(const QString& ziel)
    {
        ui::DruckAusgabe ausgabe(nullptr, ziel);
        return gs_ProtokollDrucken(ausgabe, satz, dateien);
    }
};

TEST_F(GsProtokoll, DreiDateienInfoBlockErgebnisUndTabelle)
{
    ASSERT_TRUE(drucke(pdf()));
    if (qEnvironmentVariableIsSet("LUNQAR_DOCS_DIR"))
        QFile::copy(pdf(), qEnvironmentVariable("LUNQAR_DOCS_DIR") + QStringLiteral("/protokoll-statistik.pdf"));
    ASSERT_EQ(pdfSeiten(pdf()), 2);
    const auto w = pdfWoerter(pdf());
    for (const PdfWort& x : w)
        ASSERT_NE(x.text, QStringLiteral("GERKOPF"));
    const QString liste = zeile(w, 1, 37.3);
    EXPECT_TRUE(liste.contains(QStringLiteral("1: LAUF1.G / 2: LAUF2.G / 3: LAUF3.G /"))) << qPrintable(liste);
    EXPECT_TRUE(findeWortBei(w, 1, QStringLiteral("1:"), 45, 37.3));
    EXPECT_TRUE(zeile(w, 1, 41.3).contains(QStringLiteral("Eva")));
    // The set's own date in the first time cell.
    EXPECT_TRUE(zeile(w, 1, 45.3).contains(QStringLiteral("01.12.26 10:02:00"))) << qPrintable(zeile(w, 1, 45.3));
    // The line at y 53.3 must end with " 3".
    EXPECT_TRUE(zeile(w, 1, 53.3).endsWith(QStringLiteral(" 3"))) << qPrintable(zeile(w, 1, 53.3));

    const QString oben = zeile(w, 1, 79.9);
    EXPECT_TRUE(oben.contains(QStringLiteral("x 0.0000 R 0.0037"))) << qPrintable(oben);
    // The upper result line shows no ± value.
    EXPECT_FALSE(oben.contains(QStringLiteral("±")));
    const QString unten = zeile(w, 1, 84.9);
    for (const char* t : {"±0.005", "0.005/200.0", "0.0017 , -0.0020", "0.0060/200.0 z3"})
        EXPECT_TRUE(unten.contains(QString::fromUtf8(t))) << t << " in " << qPrintable(unten);
    EXPECT_TRUE(findeWort(w, 1, QStringLiteral("X/")));

    // Table page: the MP means at x 125.
    const char* mittel[5] = {"0.0003", "0.0007", "- 0.0007", "- 0.0020", "0.0017"};
    for (int k = 1; k <= 5; ++k) {
        // Row k sits at 111 + 6k + 0.3, so MP 1 is at 117.3. It shows MP number, position
        // (k-1)·100 with one decimal, and that MP's mean.
        const QString z = zeile(w, 2, 111 + 6 * k + 0.3);
        EXPECT_TRUE(z.startsWith(QStringLiteral("%1 %2.0 %3").arg(k).arg((k - 1) * 100).arg(QString::fromLatin1(mittel[k - 1]))))
            << qPrintable(z);
    }
}

TEST_F(GsProtokoll, DreiKurvenInDenFarbenDerDateienUndRoteMittelkurve)
{
    DruckAufzeichnung a;
    // Only the first switch is on, so just the curve diagram is recorded.
    satz.Kopf.DruckSchalter_G = {-1, 0, 0, 0};
    ASSERT_TRUE(gs_ProtokollDrucken(a, satz, dateien));
    int rot = 0;
    int farbe[4] = {};
    for (const auto& e : a.elemente) {
        if (e.art == DruckAufzeichnung::Art::Linie && e.stift.farbe == qRgb(255, 0, 0))
            ++rot;
        for (int i = 1; i <= 3; ++i)
            if (e.art == DruckAufzeichnung::Art::Linie && e.stift.farbe == gs_KurvenFarbe(i))
                ++farbe[i];
        // A coloured one-character text is a curve label, and its colour must be the colour of the
        // file with that number.
        if (e.art == DruckAufzeichnung::Art::Text && e.text.trimmed().size() == 1 && e.stift.farbe != qRgb(0, 0, 0)) {
            EXPECT_EQ(e.stift.farbe, gs_KurvenFarbe(e.text.trimmed().toInt()));
        }
    }
    // The red mean curve and each file's curve have to give the same count of line elements.
    EXPECT_EQ(rot, 4);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(farbe[i], 4) << i;
}

TEST_F(GsProtokoll, HundertZwanzigMPsAufSeiteVier)
{
    satz = StatSatz{};
    for (int k = 0; k < 3; ++k)
        stattest::hinzufuegen(satz, stattest::bytes(stattest::satz(k, 120, 11900)));
    // With 120 MPs and these switches the expected layout is five pages: page 4 ends with MP 99 on
    // its 37th row and page 5 starts with MP 100, 20 rows above MP 120.
    satz.Kopf.DruckSchalter_G = {-1, 0, -1, 0};
    ASSERT_TRUE(drucke(pdf()));
    ASSERT_EQ(pdfSeiten(pdf()), 5);
    const auto w = pdfWoerter(pdf());
    EXPECT_TRUE(zeile(w, 5, 38.3).startsWith(QStringLiteral("100 "))) << qPrintable(zeile(w, 5, 38.3));
    EXPECT_TRUE(zeile(w, 5, 38.3 + 20 * 6).startsWith(QStringLiteral("120 ")));
    EXPECT_TRUE(zeile(w, 4, 38.3 + 36 * 6).startsWith(QStringLiteral("99 ")));
}

TEST_F(GsProtokoll, EinundzwanzigDateienOhneWeisseKurve)
{
    satz = StatSatz{};
    for (int k = 0; k < 21; ++k)
        stattest::hinzufuegen(satz, stattest::bytes(stattest::satz(k % 3)));
    QStringList viele;
    for (int k = 1; k <= 21; ++k)
        viele << QStringLiteral(" %1: LAUF%1.G").arg(k);
    satz.Kopf.DruckSchalter_G = {-1, -1, 0, 0};
    DruckAufzeichnung a;
    ASSERT_TRUE(gs_ProtokollDrucken(a, satz, viele));
    for (const auto& e : a.elemente)
        ASSERT_NE(e.stift.farbe & 0xffffff, 0xffffffu);
    for (int i = 1; i <= 21; ++i)
        EXPECT_NE(gs_KurvenFarbe(i) & 0xffffff, 0xffffffu);
    // The colours repeat after 13 files: file 14 takes file 1's colour and file 21 takes file 8's.
    EXPECT_EQ(gs_KurvenFarbe(14), gs_KurvenFarbe(1));
    EXPECT_EQ(gs_KurvenFarbe(21), gs_KurvenFarbe(8));
    // The file list wraps at x 190 and moves the rows below it down.
    int zeilen = 0;
    for (const auto* t : a.texte(1))
        if (t->text.startsWith(QStringLiteral("1: ")) || (t->a.x() == 45 && t->text.contains(QStringLiteral(": LAUF"))))
            ++zeilen;
    EXPECT_GE(zeilen, 2);
}

TEST_F(GsProtokoll, ZuWenigListeneintraegeGibtFehlerbox)
{
    // Two list entries for three files must fail with one box and no PDF.
    dateien.removeLast();
    EXPECT_FALSE(drucke(pdf()));
    EXPECT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

} // namespace
