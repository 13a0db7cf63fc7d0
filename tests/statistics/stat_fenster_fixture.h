/*
 * Sets up and drives the statistics window for its tests. SetUp puts the C locale in place, points
 * the profile entry PfadMessFile at the test environment's folder, writes the three example files
 * there, then shows a 1280 by 1000 FormGeradStatistik and waits until it reports itself set up.
 * laden queues a path among the scripted file answers before it triggers LADEN, so the load finds
 * its answer waiting. x and mp return panel texts, and pixel counts one colour in an axis diagram.
 * TearDown destroys the window before the system locale returns.
 */
#pragma once
// The statistics window with the three-file example: the test set-up, shared
// by its tests and by the pictures of the documentation (tests/screenshots).
#include "stat_testdaten.h"
#include "common/test_umgebung.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "statistics/ui/form_gerad_statistik.h"
#include "straightness/ui/diagramm_panels.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTimer>
#include <gtest/gtest.h>

using namespace lunqar;
using namespace lunqar::ui;

namespace {

class StatFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(umgebung.gueltig());
        lunqar::RegionaleinstellungenSetzen(QLocale::c());
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), umgebung.ordner() + '/');
        pfade = stattest::schreibeDrei(QDir(umgebung.ordner()));
        f = std::make_unique<FormGeradStatistik>();
        f->resize(1280, 1000);
        f->show();
        ASSERT_TRUE(test::warten([&] { return f->eingerichtet(); }));
    }
    void TearDown() override
    {
        f.reset();
        lunqar::RegionaleinstellungenSetzen(QLocale::system());
    }
    void laden(const QString& p)
    {
        msg.script.dateiAntworten.push_back(p);
        f->knopf("LADEN")->trigger();
    }
    QString x(int i) { return f->statistikPanel(true, i)->text(); }
    QString mp(int i) { return f->mpPanel(true, i)->text(); }
    int pixel(bool istX, QRgb farbe)
    {
        const QImage& b = f->maler(istX).bild();
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                n += (b.pixel(x, y) & 0xFFFFFF) == (farbe & 0xFFFFFF);
        return n;
    }

    test::TestUmgebung umgebung;
    ScopedMessages msg;
    QStringList pfade;
    std::unique_ptr<FormGeradStatistik> f;
};

} // namespace
