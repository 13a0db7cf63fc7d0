// The pictures of the documentation taken with the set-up of the position tests
// (`make screenshot`); not a test.
#include "bildordner.h"
#include "position/umgebung_fixture.h"

#include <QDir>

namespace lunqar::test {
namespace {

// The pictures of the documentation (make screenshot): the analysis after an
// evaluated run with a noisy beam, and the live display with a reading.
TEST_F(UmgebungFenster, Bildschirmfoto)
{
    lunqar::test::bildSpracheAnwenden();
    const QString ordner = lunqar::test::bildOrdner();
    ASSERT_TRUE(m_sim.starten({"--devices", "receiver,disto", "--control", "--noise", "0.0008", "-x", "0.012", "-y",
                               "-0.004", "--seed", "7", "--distance", "1500"}));
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM1"), m_sim.pfad(QStringLiteral("receiver")));
    PutProfile(QStringLiteral("SerialPorts"), QStringLiteral("COM3"), m_sim.pfad(QStringLiteral("disto")));
    QPointer<FormUmgebungsAnalyse> f = oeffnen(31.0 / 185.5);
    ASSERT_NE(f, nullptr);
    f->window()->resize(1280, 1000);
    ASSERT_TRUE(lauf(f));
    f->slider()->setValue(140);
    test::warten([] { return false; }, 800);
    EXPECT_TRUE(f->window()->grab().save(QDir(ordner).filePath(QStringLiteral("environment-analysis.png"))));
    f->close();
    ASSERT_TRUE(warten([&] { return FormUmgebungsAnalyse::offen() == nullptr; }));

    // The live display: "3D_NUM", one reading with the distance meter.
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    setzen("LunqarInfo", "NKStellen", "4");
    ui::wireLiveDisplay(haupt());
    QAction* num = haupt().befehl(QStringLiteral("3D_NUM"));
    ASSERT_TRUE(warten([num] { return num->isEnabled(); }));
    num->trigger();
    ui::FormXyzNum* l = nullptr;
    ASSERT_TRUE(warten([&l] { return (l = ui::FormXyzNum::offen()) != nullptr; }));
    ASSERT_NE(l, nullptr);
    l->window()->resize(1280, 1000);
    ASSERT_TRUE(warten([l] { return l->eingerichtet(); }));
    l->tasteGedrueckt(QStringLiteral("XYMP1"));
    ASSERT_TRUE(warten([l] { return !l->wertText(2).contains(QLatin1Char('?')); }));
    test::warten([] { return false; }, 800);
    EXPECT_TRUE(l->window()->grab().save(QDir(ordner).filePath(QStringLiteral("live-display.png"))));
    delete l;
}

} // namespace
} // namespace lunqar::test
