// The straightness window's print command and key: the print dialog on the
// window's measurement, a PDF (LUNQAR_PRINT_PDF) with the measurement's own
// file name, the window redrawn without marking the measurement modified.
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/ui/main_window.h"
#include "printing/ui/form_druck_info.h"
#include "printing/ui/wire_printing.h"
#include "straightness/g_global.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace lunqar::test {
namespace {

class GeradheitDrucken : public FensterTest {
protected:
    QByteArray alt;
    void SetUp() override
    {
        FensterTest::SetUp();
        ui::druckDialogeAnmelden(); // as the program attaches it
        alt = qgetenv("LUNQAR_PRINT_PDF");
    }
    void TearDown() override
    {
        if (alt.isNull())
            qunsetenv("LUNQAR_PRINT_PDF");
        else
            qputenv("LUNQAR_PRINT_PDF", alt);
        FensterTest::TearDown();
    }
};

// Presses Print (0) or Cancel (1) in the print dialog as soon as it shows;
// remembers what its path row read.
void imDialogDruecken(int knopf, QString* pfadZeile)
{
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, knopf, pfadZeile] {
        auto* d = qobject_cast<ui::FormDruckInfo*>(QApplication::activeModalWidget());
        if (!d)
            return;
        t->stop();
        t->deleteLater();
        if (pfadZeile)
            *pfadZeile = d->infoFeld(1)->text();
        d->befehl(knopf)->click();
    });
    t->start();
}

TEST_F(GeradheitDrucken, MenueUndTasteDruckenDieMessungAlsPdf)
{
    QPointer<ui::FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    MessKopf_G& k = app().records.GerKopf;
    k.DruckSchalter_G = {-1, 0, -1, 0};
    k.DateiStand.DateiStatus = 1;
    k.DateiStand.Geaendert = 0;
    ui::g_DokumentPfadSetzen(m_umgebung.pfad(QStringLiteral("LINE-A.G")));
    const QString pdf = m_umgebung.pfad(QStringLiteral("fenster.pdf"));
    qputenv("LUNQAR_PRINT_PDF", pdf.toUtf8());

    ASSERT_TRUE(f->menue("M_ProtokollDrucken")->isEnabled());
    QString pfadZeile;
    imDialogDruecken(0, &pfadZeile);
    f->menue("M_ProtokollDrucken")->trigger();
    EXPECT_EQ(pfadZeile, QStringLiteral("LINE-A.G"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(k.DateiStand.Geaendert, 0);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(p.readAllStandardOutput().contains("LINE-A.G"));

    // The key, cancelled: nothing written. A new measurement has no file name.
    QFile::remove(pdf);
    k.DateiStand.DateiStatus = 0;
    ASSERT_TRUE(f->knopf("DRUCKEN")->isEnabled());
    imDialogDruecken(1, &pfadZeile);
    f->knopf("DRUCKEN")->trigger();
    EXPECT_EQ(pfadZeile, QStringLiteral("*.G"));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    delete f;
}

// A file copied or renamed after it was written still holds the path it was
// written to; its protocol names the file it was opened from. It lies in an
// ordinary customer's folder longer than the record's 75 characters, with
// blanks and characters the record's code page does not hold: the title
// names it whole.
TEST_F(GeradheitDrucken, ProtocolNamesTheFileOpenedNotThePathInItsRecord)
{
    QPointer<ui::FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    MessKopf_G& k = app().records.GerKopf;
    k.DruckSchalter_G = {-1, 0, 0, 0};
    ui::g_DokumentPfadSetzen(QStringLiteral("C:\\Messungen\\Bett_rechts.G"));
    const QString ordner =
        m_umgebung.pfad(QStringLiteral("Kunden/Müller Maschinenbau GmbH/2026-12 Maschine 4711 Führungsbahn 直线度 测量"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    QString datei = QDir(ordner).filePath(QStringLiteral("p2.G"));
    ASSERT_GT(datei.size(), 75);
    ASSERT_TRUE(g_DateiSpeichern(datei));
    QFile geschrieben(datei);
    ASSERT_TRUE(geschrieben.open(QIODevice::ReadOnly));
    ASSERT_TRUE(geschrieben.readAll().contains("C:\\Messungen\\Bett_rechts.G"));
    k.DateiStand.Geaendert = 0;

    m_msgs.script.dateiAntworten.push_back(datei);
    f->dateiBefehle().oeffnen();
    ASSERT_EQ(k.DateiStand.DateiStatus, 1);
    EXPECT_EQ(ui::g_DokumentPfad(), datei);
    EXPECT_EQ(f->windowTitle(), DicText(5500) + QStringLiteral(" [") + datei + QLatin1Char(']'));

    const QString pdf = m_umgebung.pfad(QStringLiteral("p2.pdf"));
    qputenv("LUNQAR_PRINT_PDF", pdf.toUtf8());
    QString pfadZeile;
    imDialogDruecken(0, &pfadZeile);
    f->menue("M_ProtokollDrucken")->trigger();
    EXPECT_EQ(pfadZeile, QStringLiteral("p2.G"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray text = p.readAllStandardOutput();
    EXPECT_TRUE(text.contains("p2.G"));
    EXPECT_FALSE(text.contains("Bett_rechts"));
    delete f;
}

} // namespace
} // namespace lunqar::test
