// The print dialogs: what Print and Cancel write into the header, the rows
// the dialogs of the kinds differ in, and the protocol they print (to the
// PDF that LUNQAR_PRINT_PDF names).
#include "common/test_support.h"
#include "pdf_lesen.h"
#include "po_testdaten.h"
#include "statistics/stat_testdaten.h"

#include "core/dokument_pfad.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "printing/ui/form_druck_info.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <functional>
#include <memory>

using namespace lunqar;
using namespace lunqar::test;
using lunqar::ui::FormDruckInfo;
using lunqar::ui::FormDruckInfoG;
using lunqar::ui::FormDruckInfoGS;
using lunqar::ui::FormDruckInfoO;
using lunqar::ui::FormDruckInfoP;

namespace {

// Each test starts from reset state, dictionary language 1 and the straightness line that linieA
// loads. LUNQAR_PRINT_PDF is pointed at a file in a fresh temporary directory, so any print lands
// there and its absence shows that nothing was printed.
class DruckDialog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedMessages msg;
    QByteArray altPdf;

    void SetUp() override
    {
        resetAppState();
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        DicSprache(1);
        linieA(app().records);
        // qgetenv gives a null array when the variable was not set; TearDown uses that to choose
        // between removing the variable and restoring the old value.
        altPdf = qgetenv("LUNQAR_PRINT_PDF");
        qputenv("LUNQAR_PRINT_PDF", pdf().toUtf8());
    }
    void TearDown() override
    {
        if (altPdf.isNull())
            qunsetenv("LUNQAR_PRINT_PDF");
        else
            qputenv("LUNQAR_PRINT_PDF", altPdf);
    }
    QString pdf() const { return dir.filePath(QStringLiteral("dialog.pdf")); }
    MessKopf_G& kopf() { return app().records.GerKopf; }
};

TEST_F(DruckDialog, ZeigtKopfDatenUndFesteGroesse)
{
    FormDruckInfoG d(QStringLiteral("LINE-A.G"));
    d.show();
    EXPECT_EQ(d.size(), QSize(480, 232));
    EXPECT_EQ(d.windowTitle(), DicText(3068) + QStringLiteral(": ") + DicText(501));
    EXPECT_EQ(d.textFeld(0)->text(), QStringLiteral("Bett links"));
    EXPECT_EQ(d.infoFeld(1)->text(), QStringLiteral("LINE-A.G"));
    EXPECT_EQ(d.infoFeld(2)->text(), kopf().DateiStand.Datum.voll());
    EXPECT_TRUE(d.diagramm(0)->isChecked());
    EXPECT_TRUE(d.tabelle(1)->isChecked());
    EXPECT_FALSE(d.geaendert());
    d.close();

    // A dialog without a file name shows the pattern of its kind. erstesZeichnen fills the fields
    // without showing the window.
    FormDruckInfoG neu(QString{});
    neu.erstesZeichnen();
    EXPECT_EQ(neu.infoFeld(1)->text(), QStringLiteral("*.G"));
}

TEST_F(DruckDialog, AbbrechenSchreibtNichts)
{
    // The serialised header before and after is compared byte for byte, so any field that Cancel
    // writes would show up.
    const QByteArray vorher = kopf().schreiben();
    FormDruckInfoG d(QStringLiteral("LINE-A.G"));
    d.show();
    d.textFeld(0)->setText(QStringLiteral("anders"));
    d.diagramm(0)->click();
    d.befehl(1)->click();
    EXPECT_EQ(kopf().schreiben(), vorher);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(DruckDialog, DruckenSchreibtTexteSchalterUndDruckt)
{
    kopf().DateiStand.Geaendert = 0;
    FormDruckInfoG d(QStringLiteral("LINE-A.G"));
    d.show();
    // Typing A and then Backspace leaves the operator as "Keller" but still counts as an edit;
    // together with the 80-character comment it sets Geaendert to -1. The comment is stored cut to
    // 75 characters.
    QTest::keyClick(d.textFeld(1), Qt::Key_A);
    QTest::keyClick(d.textFeld(1), Qt::Key_Backspace);
    d.textFeld(2)->setText(QString(80, QLatin1Char('k')));
    // Clicking both table boxes clears their switches, so the protocol has one page; the diagram
    // switch is left as loaded.
    d.tabelle(0)->click();
    d.tabelle(1)->click();
    d.befehl(0)->click();
    EXPECT_EQ(kopf().DateiStand.Geaendert, -1);
    EXPECT_EQ(kopf().MessTexte.Bediener.text(), QStringLiteral("Keller"));
    EXPECT_EQ(kopf().MessTexte.Kommentar.text(), QString(75, QLatin1Char('k')));
    EXPECT_EQ(kopf().DruckSchalter_G.XTabelle, 0);
    EXPECT_EQ(kopf().DruckSchalter_G.YTabelle, 0);
    EXPECT_EQ(kopf().DruckSchalter_G.XDiagramm, -1);
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    EXPECT_EQ(pdfSeiten(pdf()), 1);
    const auto w = pdfWoerter(pdf());
    // The file name stands at x 45, y 37.3 on page 1.
    EXPECT_TRUE(findeWortBei(w, 1, QStringLiteral("LINE-A.G"), 45, 37.3));
}

TEST_F(DruckDialog, OhneAenderungBleibtGeaendertUnberuehrt)
{
    kopf().DateiStand.Geaendert = 0;
    FormDruckInfoG d(QStringLiteral("LINE-A.G"));
    d.show();
    // Print without any edit leaves Geaendert at 0, and with the loaded switches the protocol runs
    // to two pages.
    d.befehl(0)->click();
    EXPECT_EQ(kopf().DateiStand.Geaendert, 0);
    EXPECT_EQ(pdfSeiten(pdf()), 2);
}

TEST_F(DruckDialog, TexteAusserhalbDerCodeseiteUndSteuerzeichen)
{
    FormDruckInfoG d(QStringLiteral("LINE-A.G"));
    d.show();
    // The CJK character is not in the code page and is stored as '?'; the tab, the control
    // character, the umlaut and the euro sign are kept, and no message box is raised.
    d.textFeld(0)->setText(QStringLiteral("Achse \u4e2d\t\u0001 \u00e4\u20ac"));
    d.befehl(0)->click();
    EXPECT_EQ(kopf().MessTexte.Bezeichnung.text(), QStringLiteral("Achse ?\t\u0001 \u00e4\u20ac"));
    EXPECT_TRUE(QFileInfo::exists(pdf()));
    EXPECT_TRUE(msg.script.boxes.empty());
}

// Printed under Japanese from a file written under Chinese: the texts
// nobody edited keep their bytes, which 932 does not define; the one edited
// is written in 932.
TEST_F(DruckDialog, UnbearbeiteteTexteBehaltenIhreBytes)
{
    const QByteArray gbk("\xEC\xD6\xEC\xD6 X1");
    // The bytes are copied into the start of the fixed-size text buffers; the rest of each buffer
    // keeps its earlier contents.
    std::copy(gbk.cbegin(), gbk.cend(), kopf().MessTexte.Bezeichnung.bytes.begin());
    std::copy(gbk.cbegin(), gbk.cend(), kopf().MessTexte.Kommentar.bytes.begin());
    const MessTexte vorher = kopf().MessTexte;
    // Japanese (language 7) holds while this object is in scope, so the dialog converts texts with
    // the Japanese code page.
    test::SpracheWaehrend japanisch(7);
    FormDruckInfoG d(QStringLiteral("LINE-A.G"));
    d.show();
    d.textFeld(1)->setText(QStringLiteral("山田"));
    d.befehl(0)->click();
    EXPECT_EQ(kopf().MessTexte.Bezeichnung.bytes, vorher.Bezeichnung.bytes);
    EXPECT_EQ(kopf().MessTexte.Kommentar.bytes, vorher.Kommentar.bytes);
    // Only the first six bytes of the operator field are checked: the edited name's bytes, then
    // two blanks of padding.
    EXPECT_EQ(QByteArray(kopf().MessTexte.Bediener.bytes.data(), 6), QByteArray("\x8E\x52\x93\x63  "));
}

TEST_F(DruckDialog, ParallelDialogMesslinienOhneGeaendert)
{
    MessKopf_P& k = app().records.ParKopf;
    k.MessTexte.Bezeichnung = QStringLiteral("Saeule");
    // The five switches in order: the first diagram ticked, the second not, the first table not,
    // the second ticked, and the measuring-lines switch off.
    k.DruckSchalter_P = {-1, 0, 0, -1, 0};
    k.DateiStand.Geaendert = 0;
    bool gedruckt = false;
    bool sanduhr = true;
    FormDruckInfoP d(3, QString());
    d.show();
    EXPECT_EQ(d.size(), QSize(475, 250));
    EXPECT_EQ(d.windowTitle(), DicText(3068) + QStringLiteral(": ") + DicText(503));
    EXPECT_EQ(d.infoFeld(1)->text(), QStringLiteral("*.R"));
    EXPECT_TRUE(d.diagramm(0)->isChecked());
    EXPECT_FALSE(d.diagramm(1)->isChecked());
    EXPECT_TRUE(d.tabelle(1)->isChecked());
    ASSERT_TRUE(d.messlinien());
    EXPECT_FALSE(d.messlinien()->isChecked());
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblMesslinien"))->text(), DicLabel(3087));
    EXPECT_EQ(d.befehl(0)->geometry(), QRect(260, 208, 99, 25));
    // Ticking the measuring-lines box and closing without Print writes nothing; the second dialog
    // below starts again from the header's switch value 0.
    d.messlinien()->click();
    d.close();

    // The same dialog with a run that looks at the pointer: none is set.
    FormDruckInfo p(FormDruckInfo::Art::Parallel, ui::druckInfoFelder(k),
                    QStringLiteral("WINKEL.R"), DicText(503),
                    [&] {
                        gedruckt = true;
                        sanduhr = QApplication::overrideCursor() != nullptr;
                    });
    p.show();
    EXPECT_EQ(p.infoFeld(1)->text(), QStringLiteral("WINKEL.R"));
    p.messlinien()->click();
    p.befehl(0)->click();
    EXPECT_TRUE(gedruckt);
    EXPECT_FALSE(sanduhr);
    // The measuring-lines switch is stored, but changing it alone does not mark the file as
    // changed.
    EXPECT_EQ(k.DruckSchalter_P.Messlinien, -1);
    EXPECT_EQ(k.DateiStand.Geaendert, 0);
}

TEST_F(DruckDialog, ParallelDialogOhneDateinameZeigtDasMusterSeinerArt)
{
    struct Fall { int art; const char* muster; };
    // Each parallelism kind shows its own pattern without a name, and the name as given with one.
    for (const Fall& fall : {Fall{2, "*.P"}, Fall{3, "*.R"}}) {
        FormDruckInfoP d(fall.art, QString());
        d.show();
        EXPECT_EQ(d.infoFeld(1)->text(), QString::fromLatin1(fall.muster)) << fall.art;
        d.close();
        FormDruckInfoP benannt(fall.art, QStringLiteral("LINIE"));
        benannt.show();
        EXPECT_EQ(benannt.infoFeld(1)->text(), QStringLiteral("LINIE")) << fall.art;
        benannt.close();
    }
}

TEST_F(DruckDialog, ParallelDialogDrucktDieAktuelleLinie)
{
    MessKopf_P& k = app().records.ParKopf;
    app().AktMessArt = 2;
    // Only the first diagram is ticked, and the block below gives a current line of two points 100
    // apart so that the protocol has data; the result is one page.
    k.DruckSchalter_P = {-1, -1, 0, 0, 0};
    k.MPBlock.AnzMPs = 2;
    k.MPBlock.Distanz = 100;
    k.MPBlock.MPAbstand = 100;
    k.MPBlock.Z[2] = 100;
    k.LinienKopf_P.LinienNr = 1;
    k.AnzeigeSchalter_P.GerOderPar = -1;
    for (AchsDaten_P* a : {&app().records.ParX, &app().records.ParY}) {
        a->Werte[0] = 2;
        a->Werte[1] = 0.001;
        a->Werte[2] = 0.002;
    }
    FormDruckInfoP d(2, QStringLiteral("GERADE.P"));
    d.show();
    d.textFeld(1)->setText(QStringLiteral("Keller"));
    d.befehl(0)->click();
    EXPECT_EQ(k.MessTexte.Bediener.text(), QStringLiteral("Keller"));
    EXPECT_EQ(k.DateiStand.Geaendert, -1);
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    EXPECT_EQ(pdfSeiten(pdf()), 1);
    const auto w = pdfWoerter(pdf());
    EXPECT_TRUE(findeWortBei(w, 1, QStringLiteral("GERADE.P"), 45, 37.3));
}

TEST_F(DruckDialog, PositionDialogEinKastenUndLangerPfad)
{
    MessKopf_O& k = app().records.PosKopf;
    k.MessAblauf_O.Bezeichnung = QStringLiteral("Spindel");
    k.DruckSchalter_O.XYDiagramm = -1;
    k.DruckSchalter_O.XTabelle = 0;
    k.DruckSchalter_O.YTabelle = -1;
    // A 60-character stored path is wider than the file row, which then uses a 7-point bold type
    // even though the dialog shows only the pattern "*.O".
    k.FirmaPfad.Pfad = QStringLiteral("C:\\") + QString(60, QLatin1Char('W')) + QStringLiteral(".O");
    {
        FormDruckInfoO d{QString()};
        d.show();
        EXPECT_EQ(d.size(), QSize(475, 228));
        EXPECT_EQ(d.windowTitle(), DicText(3068) + QStringLiteral(": ") + DicText(505));
        EXPECT_EQ(d.infoFeld(1)->text(), QStringLiteral("*.O"));
        EXPECT_EQ(d.diagramm(0)->text(), QStringLiteral("X/Y"));
        // The position dialog has one diagram box, labelled X/Y, and no measuring-lines box.
        EXPECT_EQ(d.diagramm(1), nullptr);
        EXPECT_TRUE(d.diagramm(0)->isChecked());
        EXPECT_FALSE(d.tabelle(0)->isChecked());
        EXPECT_TRUE(d.tabelle(1)->isChecked());
        EXPECT_EQ(d.messlinien(), nullptr);
        // A stored path wider than the row: the row in a smaller type.
        EXPECT_EQ(d.infoFeld(1)->font().pointSizeF(), 7.0);
        EXPECT_TRUE(d.infoFeld(1)->font().bold());
        d.befehl(1)->click();
        EXPECT_FALSE(QFileInfo::exists(pdf()));
    }
    // With the switches reset to their defaults, the diagram box starts unticked; clicking it
    // stores -1, and that switch change alone sets Geaendert to -1.
    k.DruckSchalter_O = {};
    k.DateiStand.Geaendert = 0;
    k.FirmaPfad.Pfad = QStringLiteral("C:\\SPINDEL.O");
    FormDruckInfoO d(QStringLiteral("SPINDEL.O"));
    d.show();
    EXPECT_EQ(d.infoFeld(1)->text(), QStringLiteral("SPINDEL.O"));
    EXPECT_NE(d.infoFeld(1)->font().pointSizeF(), 7.0);
    d.diagramm(0)->click();
    d.befehl(0)->click();
    EXPECT_EQ(k.DruckSchalter_O.XYDiagramm, -1);
    EXPECT_EQ(k.DateiStand.Geaendert, -1);
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    EXPECT_EQ(pdfSeiten(pdf()), 1);
}

TEST_F(DruckDialog, OhneAngekreuztenTeilSagtEsUndBleibtOffen)
{
    // The fresh default of a new measurement: no diagram and no table. The
    // parallelism dialog's "all measuring lines" is no part of its own.
    StatSatz satz = stattest::dreierSatz();
    const QStringList dateien{QStringLiteral(" 1: LAUF1.G"), QStringLiteral(" 2: LAUF2.G"),
                              QStringLiteral(" 3: LAUF3.G")};
    positionsReihe(app().records, 5);
    // The current line of a parallelism measurement, as the store keeps it.
    MessKopf_P& p = app().records.ParKopf;
    p.MPBlock.AnzMPs = 2;
    p.MPBlock.Distanz = 100;
    p.MPBlock.MPAbstand = 100;
    p.MPBlock.Z[2] = 100;
    p.LinienKopf_P.LinienNr = 1;
    for (AchsDaten_P* a : {&app().records.ParX, &app().records.ParY}) {
        a->Werte[0] = 2;
        a->Werte[1] = 0.001;
        a->Werte[2] = 0.002;
    }
    kopf().DruckSchalter_G = {};
    satz.Kopf.DruckSchalter_G = {};
    // Only the measuring-lines switch is on, and that does not count as a part, so the parallelism
    // dialog also has nothing ticked.
    app().records.ParKopf.DruckSchalter_P = {0, 0, 0, 0, -1};
    app().records.PosKopf.DruckSchalter_O = {};
    const std::pair<const char*, std::function<std::unique_ptr<FormDruckInfo>()>> dialoge[] = {
        {"straightness", [] { return std::make_unique<FormDruckInfoG>(QStringLiteral("LINE-A.G")); }},
        {"statistics", [&] { return std::make_unique<FormDruckInfoGS>(satz, dateien); }},
        {"parallelism", [] { return std::make_unique<FormDruckInfoP>(2, QStringLiteral("LINE.P")); }},
        {"position", [] { return std::make_unique<FormDruckInfoO>(QStringLiteral("SPINDEL.O")); }},
    };
    for (const auto& [name, machen] : dialoge) {
        // The four headers are joined into one array, so a write to any of them between here and
        // the checks below changes it.
        const QByteArray vorher = kopf().schreiben() + app().records.ParKopf.schreiben()
                                  + app().records.PosKopf.schreiben() + satz.Kopf.schreiben();
        // Cleared for each dialog, so that exactly one box is expected per Print without a part.
        msg.script.boxes.clear();
        std::unique_ptr<FormDruckInfo> d = machen();
        d->show();
        d->textFeld(2)->setText(QStringLiteral("neu"));
        d->befehl(0)->click();
        ASSERT_EQ(msg.script.boxes.size(), 1u) << name;
        // The message comes from text 8667, and its title is the dialog's own title.
        EXPECT_EQ(msg.script.boxes[0].text, DicText(8667)) << name;
        EXPECT_EQ(msg.script.boxes[0].titel, d->windowTitle()) << name;
        // Nothing written, nothing printed, and the user can tick a part.
        EXPECT_TRUE(d->isVisible()) << name;
        EXPECT_EQ(kopf().schreiben() + app().records.ParKopf.schreiben() + app().records.PosKopf.schreiben()
                      + satz.Kopf.schreiben(),
                  vorher)
            << name;
        EXPECT_FALSE(QFileInfo::exists(pdf())) << name;
        // With a part ticked, Print writes and prints as always.
        d->tabelle(0)->click();
        d->befehl(0)->click();
        EXPECT_FALSE(d->isVisible()) << name;
        // The second Print raises no further box.
        EXPECT_EQ(msg.script.boxes.size(), 1u) << name << ": " << qPrintable(msg.script.boxes.back().text);
        EXPECT_NE(kopf().schreiben() + app().records.ParKopf.schreiben() + app().records.PosKopf.schreiben()
                      + satz.Kopf.schreiben(),
                  vorher)
            << name;
        // Removed so that the next dialog's check for no file starts without the file from this
        // round.
        QFile::remove(pdf());
    }
}

TEST(DruckDateiTitel, NurFuerGeladeneOderBenannteMessungen)
{
    DateiStand s;
    // A default file state gives no title; status 1 gives the file name without its directory, but
    // not when the path is a pattern containing '*'.
    EXPECT_EQ(DruckDateiTitel(s, QStringLiteral("C:\\Mess\\A.O")), QString());
    s.DateiStatus = 1;
    EXPECT_EQ(DruckDateiTitel(s, QStringLiteral("C:\\Mess\\A.O")), QStringLiteral("A.O"));
    EXPECT_EQ(DruckDateiTitel(s, QStringLiteral("/mess/*.O")), QString());
}

} // namespace
