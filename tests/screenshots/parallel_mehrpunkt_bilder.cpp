// The pictures of the documentation taken with the set-up of the parallelism tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "parallelism/mehrpunkt_fixture.h"

#include <QDir>

namespace lunqar::test {
namespace {

// The picture of the documentation (on a virtual screen, with
// make screenshot): the frame with the centre of four points.
TEST_F(ParallelMehrpunkt, Bildschirmfoto)
{
    lunqar::test::bildSpracheAnwenden();
    ASSERT_TRUE(starten({"--noise", "0.0003", "--seed", "2", "--intensity", "84"}));
    m_haupt->showMaximized();
    m_haupt->resize(1280, 1000);
    f_->resize(1280, 1000);
    const int n = rec().ParKopf.MPBlock.AnzMPs;
    for (int i = 1; i <= n; ++i) {
        rec().ParX.Werte[size_t(i)] = 0.006 * std::sin(i / 1.3) + 0.001 * i;
        rec().ParY.Werte[size_t(i)] = -0.004 * std::cos(i / 1.7) - 0.0012 * i;
    }
    rec().ParKopf.MPBlock.AktMP = 3;
    f_->aktualisieren(-1);
    oeffnen(true);
    punkt(0.3121, -0.0480);
    punkt(0.1102, 0.1514);
    punkt(-0.0889, -0.0507);
    punkt(0.1098, -0.2489);
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    QTest::qWait(300);
    const QString ordner = lunqar::test::bildOrdner();
    ASSERT_TRUE(QDir().mkpath(ordner));
    ASSERT_TRUE(f_->window()->grab().save(ordner + QStringLiteral("/parallelism-multipoint.png")));
    rahmen_->knopf(2)->click();
}

} // namespace
} // namespace lunqar::test
