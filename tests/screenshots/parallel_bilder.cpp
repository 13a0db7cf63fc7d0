// The pictures of the documentation taken with the set-up of the parallelism tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "parallelism/messzyklus_fixture.h"
#include "core/einstellungen.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace lunqar::test {
namespace {

// The pictures of the documentation: the window measuring a line adaptively,
// and the adaptation-error dialog of a squareness measurement.
TEST_F(ParallelMessen, Bildschirmfoto)
{
    lunqar::test::bildSpracheAnwenden();
    adaptiv("MessInfo_P", "0.0001", "0.0001", "2", "30");
    setzen("LunqarInfo", "NKStellen", "3");
    ASSERT_TRUE(simStarten({"--x", "0.0123", "--y", "-0.0071", "--noise", "0.002", "--intensity", "82"}));
    double jetzt = 0;
    PZyklus::adaptUhr() = [&] { return jetzt; };
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    m_haupt->showMaximized();
    m_haupt->resize(1280, 1000);
    f->resize(1280, 1000);
    const int n = rec().ParKopf.MPBlock.AnzMPs;
    for (int i = 1; i < n; ++i) {
        rec().ParX.Werte[size_t(i)] = 0.004 * std::sin(i / 1.3) + 0.0015 * i;
        rec().ParY.Werte[size_t(i)] = -0.003 * std::cos(i / 1.7) - 0.001 * i;
    }
    rec().ParKopf.MPBlock.AktMP = Integer(n);
    f->aktualisieren(-1);
    f->verbindung().diagnoseUmschalten();
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return app().AdaptAnz >= 60; }));
    jetzt = 12;
    ASSERT_TRUE(warten([&] { return app().AdaptAnz >= 120; }));
    const QString ordner = lunqar::test::bildOrdner();
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_TRUE(f->window()->grab().save(ordner + QStringLiteral("/parallelism-measuring.png")));
    // A press does not end an adaptive point: past its longest time it asks,
    // and ending there leaves the window ready.
    QTimer klicker;
    QObject::connect(&klicker, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<ui::FormAdaptFehlerG*>(QApplication::activeModalWidget())) {
            klicker.stop();
            d->knopf(1)->click();
        }
    });
    klicker.start(50);
    jetzt = 31;
    ASSERT_TRUE(ruhig(f));

    ui::FormAdaptFehlerG::Werte w;
    w.genauX = 0.0127;
    w.genauY = 0.0041;
    w.limitX = 0.005;
    w.limitY = 0.005;
    w.zeitMax = 10;
    w.name = "FormAdaptFehlerP";
    w.zeitMaxEinstellung = &E::P::MessZeitMax;
    w.art = MessArt::Rechtwinkligkeit;
    w.vorschlagMin = 5;
    ui::FormAdaptFehlerG d(w);
    d.show();
    QTest::qWait(300);
    ASSERT_TRUE(d.grab().save(ordner + QStringLiteral("/parallelism-adapt-error.png")));
    d.knopf(1)->click();
}

} // namespace
} // namespace lunqar::test
