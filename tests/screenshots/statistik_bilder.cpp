// The pictures of the documentation taken with the set-up of the statistics tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "statistics/stat_fenster_fixture.h"

#include <QDir>

using namespace lunqar;
using namespace lunqar::ui;

namespace {

// The picture of the documentation (make screenshot): the three-file example
// with the per-MP statistics and the tolerance shown, on a 1280 x 1024 screen.
TEST_F(StatFenster, Bildschirmfoto)
{
    lunqar::test::bildSpracheAnwenden();
    const QString ordner = lunqar::test::bildOrdner();
    f->showMaximized();
    for (const QString& p : pfade)
        laden(p);
    f->knopf("SigmaMP")->trigger();
    f->knopf("ZR")->trigger();
    ASSERT_TRUE(f->knopf("t")->isChecked());
    test::warten([] { return false; }, 800);
    EXPECT_TRUE(f->grab().save(QDir(ordner).filePath("statistics-window.png")));
}

} // namespace
