// The statistics window's print command: the statistics print dialog on the
// set's own header and a PDF of the set (LUNQAR_PRINT_PDF), the straightness
// window's header untouched.
#include "stat_fenster_fixture.h"
#include "stat_testdaten.h"

#include "common/test_umgebung.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "printing/ui/form_druck_info.h"
#include "statistics/ui/form_gerad_statistik.h"
#include "printing/ui/wire_printing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace lunqar;
using namespace lunqar::ui;

namespace {

// The window of the shared fixture, with its print command attached as the
// program attaches it and the print going to a PDF.
class StatDrucken : public StatFenster {
protected:
    // Sets up the environment and the print dialogs before the shared fixture's own SetUp runs, so
    // the window it builds finds both in place.
    void SetUp() override
    {
        // Keeps the earlier value for TearDown; a null QByteArray means the variable was unset,
        // and TearDown then removes it instead of setting it empty.
        alt = qgetenv("LUNQAR_PRINT_PDF");
        qputenv("LUNQAR_PRINT_PDF", pdf().toUtf8());
        druckDialogeAnmelden();
        StatFenster::SetUp();
    }
    void TearDown() override
    {
        // Reverses SetUp: the fixture goes first, then the print hook set on FormGeradStatistik is
        // cleared, then the environment variable is restored.
        StatFenster::TearDown();
        FormGeradStatistik::setDrucken(nullptr);
        if (alt.isNull())
            qunsetenv("LUNQAR_PRINT_PDF");
        else
            qputenv("LUNQAR_PRINT_PDF", alt);
    }
    QString pdf() const { return umgebung.pfad(QStringLiteral("satz.pdf")); }

    QByteArray alt;
};

// Fills the dialog as soon as it shows and presses Print (0) or Cancel (1).
void imDialog(int knopf, QString* pfadZeile, QSize* groesse)
{
    // The dialog is modal, so triggering the command blocks in the dialog's own event loop; a
    // timer polling every 10 ms is what runs inside it to fill the dialog and press a button.
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [=] {
        auto* d = qobject_cast<FormDruckInfo*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Stops and deletes itself on the first tick that finds the dialog, so it acts once; ticks
        // before that see no modal FormDruckInfo and just return.
        t->stop();
        t->deleteLater();
        *pfadZeile = d->infoFeld(1)->text();
        *groesse = d->size();
        d->textFeld(2)->setText(QStringLiteral("Serie 4"));
        d->befehl(knopf)->click();
    });
    t->start();
}

TEST_F(StatDrucken, DruckenSchreibtInDenKopfDesSatzesUndDruckt)
{
    for (const QString& p : pfade) {
        msg.script.dateiAntworten.push_back(p);
        f->knopf("LADEN")->trigger();
    }
    // A copy of the straightness header, compared through schreiben() after printing, shows that
    // the print writes only into the set's own header.
    const MessKopf_G gerKopf = app().records.GerKopf;
    f->dokument().satz().Kopf.DruckSchalter_G = {-1, 0, -1, 0};
    f->dokument().satz().Kopf.DateiStand.Geaendert = 0;
    ASSERT_TRUE(f->knopf("DRUCKEN")->isEnabled());
    ASSERT_TRUE(f->menue("M_ProtokollDrucken")->isEnabled());

    QString pfadZeile;
    QSize groesse;
    // Cancel first: it still shows the path line and size, but writes no PDF and leaves the
    // comment at "?".
    imDialog(1, &pfadZeile, &groesse);
    f->menue("M_ProtokollDrucken")->trigger();
    EXPECT_EQ(pfadZeile, QStringLiteral("-.-"));
    EXPECT_EQ(groesse, QSize(474, 225));
    EXPECT_FALSE(QFileInfo::exists(pdf()));
    EXPECT_EQ(f->dokument().satz().Kopf.MessTexte.Kommentar.text(), QStringLiteral("?"));

    imDialog(0, &pfadZeile, &groesse);
    f->knopf("DRUCKEN")->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf()));
    EXPECT_EQ(f->dokument().satz().Kopf.MessTexte.Kommentar.text(), QStringLiteral("Serie 4"));
    // The comment typed into the dialog does not mark the set as changed.
    EXPECT_EQ(f->dokument().satz().Kopf.DateiStand.Geaendert, 0);
    EXPECT_EQ(app().records.GerKopf.schreiben(), gerKopf.schreiben());
    QProcess p;
    // With "-" as output, pdftotext writes the text to standard output; the PDF must list the
    // first file and carry the typed comment.
    p.start(QStringLiteral("pdftotext"), {pdf(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray text = p.readAllStandardOutput();
    EXPECT_TRUE(text.contains("1: LAUF1.G")) << text.constData();
    EXPECT_TRUE(text.contains("Serie 4"));
    EXPECT_TRUE(msg.script.boxes.empty());
}

} // namespace
