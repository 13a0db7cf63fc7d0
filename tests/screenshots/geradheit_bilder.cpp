// The pictures of the documentation taken with the set-up of the straightness tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "straightness/mehrpunkt_fixture.h"

#include <QDir>

namespace lunqar::test {
namespace {

// The pictures of the documentation (`make screenshot`): the frame with a
// centre, an adaptive point under way, the adaptation-error dialog.
TEST_F(Mehrpunkt, Bildschirmfoto)
{
    lunqar::test::bildSpracheAnwenden();
    const QString ordner = lunqar::test::bildOrdner();
    setzen("MessInfo_G", "AnzMPs", "11");
    ASSERT_TRUE(starten({"--noise", "0"}));
    hauptfenster().resize(1280, 1000);
    for (int i = 1; i <= 4; ++i) {
        rec().GerX.Werte[std::size_t(i)] = 0.0012 * std::sin(i * 1.3);
        rec().GerY.Werte[std::size_t(i)] = 0.0008 * std::cos(i * 0.9);
    }
    f_->setAktuellerMP(4);
    oeffnen();
    rahmen_->box(0)->click();
    dreiPunkte();
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    warten([] { return false; }, 500);
    EXPECT_TRUE(f_->window()->grab().save(QDir(ordner).filePath("straightness-multipoint.png")));
    rahmen_->knopf(2)->click();
    ASSERT_TRUE(warten([&] { return !f_->mehrpunktOffen(); }));

    // An adaptive point on a vibrating machine that does not settle in time.
    AdaptParameter& ap = rec().GerKopf.AdaptParameter;
    ap.AutoAdapt = -1;
    ap.MessZeitMin = 0;
    ap.MessZeitMax = 6;
    ap.X_Genauigkeit = ap.Y_Genauigkeit = 0.002;
    ap.Beta1 = 0;
    m_sim.senden("noise 0.05");
    auto* fortschritt = f_->findChild<QProgressBar*>("AdaptProgress");
    bool dialog = false;
    QTimer klicker;
    QObject::connect(&klicker, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ui::FormAdaptFehlerG*>(QApplication::activeModalWidget());
        if (!d)
            return;
        klicker.stop();
        warten([] { return false; }, 300);
        EXPECT_TRUE(d->grab().save(QDir(ordner).filePath("adapt-error-dialog.png")));
        dialog = true;
        d->knopf(1)->click();
    });
    klicker.start(50);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return !fortschritt->isHidden() && fortschritt->value() > fortschritt->maximum() / 2; }));
    EXPECT_TRUE(f_->window()->grab().save(QDir(ordner).filePath("straightness-adaptive.png")));
    ASSERT_TRUE(warten([&] { return dialog; }, 60000));
}

} // namespace
} // namespace lunqar::test
