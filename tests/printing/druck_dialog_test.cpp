// The print dialogs: what Print and Cancel write into the header, and the
// protocol they print (to the PDF that LUNQAR_PRINT_PDF names).
#include "common/test_support.h"
#include "pdf_lesen.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "printing/ui/form_druck_info.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lunqar;
using namespace lunqar::test;
using lunqar::ui::FormDruckInfo;
using lunqar::ui::FormDruckInfoG;

namespace {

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

    FormDruckInfoG neu(QString{});
    neu.erstesZeichnen();
    EXPECT_EQ(neu.infoFeld(1)->text(), QStringLiteral("*.G"));
}

TEST_F(DruckDialog, AbbrechenSchreibtNichts)
{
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
    QTest::keyClick(d.textFeld(1), Qt::Key_A);
    QTest::keyClick(d.textFeld(1), Qt::Key_Backspace);
    d.textFeld(2)->setText(QString(80, QLatin1Char('k')));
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
    EXPECT_TRUE(findeWortBei(w, 1, QStringLiteral("LINE-A.G"), 45, 37.3));
}

TEST_F(DruckDialog, OhneAenderungBleibtGeaendertUnberuehrt)
{
    kopf().DateiStand.Geaendert = 0;
    FormDruckInfoG d(QStringLiteral("LINE-A.G"));
    d.show();
    d.befehl(0)->click();
    EXPECT_EQ(kopf().DateiStand.Geaendert, 0);
    EXPECT_EQ(pdfSeiten(pdf()), 2);
}

TEST_F(DruckDialog, TexteAusserhalbDerCodeseiteUndSteuerzeichen)
{
    FormDruckInfoG d(QStringLiteral("LINE-A.G"));
    d.show();
    d.textFeld(0)->setText(QStringLiteral("Achse \u4e2d\t\u0001 \u00e4\u20ac"));
    d.befehl(0)->click();
    EXPECT_EQ(kopf().MessTexte.Bezeichnung.text(), QStringLiteral("Achse ?\t\u0001 \u00e4\u20ac"));
    EXPECT_TRUE(QFileInfo::exists(pdf()));
    EXPECT_TRUE(msg.script.boxes.empty());
}

} // namespace
