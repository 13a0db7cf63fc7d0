// The live three-axis display end to end: opened by the main window's
// "3D_NUM" command with the receiver and the distance meter simulated on
// pseudo-terminals; single and continuous readings, the zero point, and
// every port closed when the window goes.
#include "common/eingabe.h"
#include "common/simulator.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "core/ui/sprache.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/ui/form_xyz_num.h"
#include "position/ui/wire_live.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace lunqar;
using lunqar::test::warten;
using ui::FormXyzNum;

namespace {

class LiveFensterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_umgebung.gueltig());
        lunqar::RegionaleinstellungenSetzen(QLocale(QLocale::English, QLocale::UnitedStates));
        m_umgebung.instrumenteEinstellen(70);
        // The distance meter at port 3 with a reading every 10 s.
        const char* const einstellungen[][3] = {
            {"LunqarInfo", "DistoON", "-1"},     {"LunqarInfo", "DistoPortNr", "3"}, {"LunqarInfo", "DistoBaudRate", "0"},
            {"LunqarInfo", "DistoIntervall", "10"}, {"LunqarInfo", "NKStellen", "4"},
            {"MessInfo_O", "Filter", "0"},       {"MessInfo_O", "Montage", "0"},
        };
        for (const auto& [sektion, key, wert] : einstellungen)
            PutProfile(QString::fromLatin1(sektion), QString::fromLatin1(key), QString::fromLatin1(wert));
    }

    void TearDown() override
    {
        if (FormXyzNum* f = FormXyzNum::offen())
            delete f;
        m_haupt.reset();
        m_sim.beenden();
        lunqar::RegionaleinstellungenSetzen(QLocale::c());
    }

    bool simStarten()
    {
        return test::TestUmgebung::simulatorStarten(m_sim, {"--devices", "receiver,disto", "--x", "0.1", "--distance",
                                                            "1500", "--intensity", "70", "--noise", "0"});
    }

    FormXyzNum* oeffnen()
    {
        m_haupt = std::make_unique<ui::MainWindow>();
        ui::wireLiveDisplay(*m_haupt);
        m_haupt->resize(1300, 1000);
        m_haupt->show();
        QAction* start = m_haupt->befehl(QStringLiteral("3D_NUM"));
        if (!start || !start->isEnabled())
            return nullptr;
        start->trigger();
        FormXyzNum* f = FormXyzNum::offen();
        if (!f || !warten([f] { return f->eingerichtet(); }))
            return nullptr;
        return f;
    }

    test::TestUmgebung m_umgebung;
    test::Simulator m_sim;
    std::unique_ptr<ui::MainWindow> m_haupt;
};

// The caption beside the zero point speaks the dialogue language from the
// start and takes a new one at once.
TEST_F(LiveFensterTest, OffsetBeschriftungInDerSprache)
{
    ASSERT_TRUE(simStarten());
    app().Sprache = 2;
    DicSprache(2);
    FormXyzNum* f = oeffnen();
    ASSERT_NE(f, nullptr);
    auto* l = f->findChild<QLabel*>(QStringLiteral("lblOffsetLbl"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text(), DicText(3082));
    m_haupt->spracheWaehlen(6);
    EXPECT_EQ(l->text(), DicText(3082));
    EXPECT_NE(l->text(), QStringLiteral("Offset"));
    ui::QtTexteLaden(1);   // Qt's own texts back to English for the next test
}

// The live display measures with the position settings' measuring-time code,
// held to 0..4, its default where they hold no number: in every poll, single
// reading and continuous reading the receiver gets; the quick adjustment
// carries its own code and leaves the header's.
TEST_F(LiveFensterTest, MisstMitDemCodeDerEinstellungen)
{
    ASSERT_TRUE(simStarten());
    struct Fall {
        const char* einstellung;
        const char* erwartet;
        const char* schnell;
    };
    const Fall faelle[] = {{"1", "1", "6"}, {"4", "4", "7"}, {"7", "4", "7"}, {"", "2", "7"}, {"Q", "2", "7"}, {"0", "0", "5"}};
    for (const Fall& c : faelle) {
        SCOPED_TRACE(::testing::Message() << "'" << c.einstellung << "'");
        PutProfile(QStringLiteral("MessInfo_O"), QStringLiteral("Filter"), QString::fromLatin1(c.einstellung));
        const qsizetype ab = m_sim.zeilen().size();
        FormXyzNum* f = oeffnen();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(warten([f] { return f->menue(QStringLiteral("M_ZQKOnline"))->isChecked(); }));
        EXPECT_EQ(app().records.PosKopf.KameraPort_O.Filter.text(), QLatin1String(c.erwartet));
        const int m = m_sim.befehle('M').size();
        f->tasteGedrueckt(QStringLiteral("XYMP1"));
        ASSERT_TRUE(warten([&] { return m_sim.befehle('M').size() > m; }));
        const int polls = m_sim.befehle('T').size();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() > polls + 1; }));
        const QString code = QStringLiteral("0") + QLatin1String(c.erwartet) + QStringLiteral("--");
        const QStringList zeilen = m_sim.zeilen();
        int gesehen = 0;
        for (qsizetype i = ab; i < zeilen.size(); ++i) {
            if (!zeilen[i].startsWith(QLatin1String("receiver cmd ")))
                continue;
            EXPECT_EQ(zeilen[i].mid(13, 4), code) << zeilen[i].toStdString();
            ++gesehen;
        }
        EXPECT_GT(gesehen, 2);
        const QString schnell = QStringLiteral("receiver cmd 0") + QLatin1String(c.schnell) + QStringLiteral("--J");
        const int j = m_sim.anzahl(schnell);
        f->tasteGedrueckt(QStringLiteral("XYMPNN"));
        ASSERT_TRUE(warten([&] { return m_sim.anzahl(schnell) >= j + 2; }));
        EXPECT_EQ(app().records.PosKopf.KameraPort_O.Filter.text(), QLatin1String(c.erwartet));
        f->tasteGedrueckt(QStringLiteral("XYMPNN"));
        ASSERT_TRUE(warten([f] { return !f->dauerLaeuft(); }));
        const int t = m_sim.anzahl(QStringLiteral("receiver cmd ") + code + 'T');
        ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver cmd ") + code + 'T') > t + 1; }));
        const int zu = m_sim.anzahl(QStringLiteral("receiver closed"));
        delete f;
        ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver closed")) > zu; }));
    }
}

TEST_F(LiveFensterTest, EinzelnUndLaufendMessenOffsetUndAllePortsZu)
{
    ASSERT_TRUE(simStarten());
    FormXyzNum* f = oeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(app().AktMessArt, MessArt::Position);
    EXPECT_EQ(app().records.PosKopf.DateiStand.DateiStatus, 0);
    ASSERT_TRUE(warten([f] { return f->menue(QStringLiteral("M_ZQKOnline"))->isChecked(); }));
    EXPECT_EQ(f->wertText(0), "?.?? ");
    EXPECT_EQ(f->wertText(2), "???? ");
    EXPECT_EQ(f->offsetText(), " X: 0 / Y: 0 / Z: 0 ");
    EXPECT_EQ(f->einheitText(0), "[mm]");
    QAction* einricht = f->menue(QStringLiteral("M_EinrichtInfo"));
    EXPECT_TRUE(einricht->isVisible());
    EXPECT_FALSE(einricht->isEnabled());

    // A single reading: X and Z of the simulated instruments.
    f->tasteGedrueckt(QStringLiteral("XYMP1"));
    ASSERT_TRUE(warten([f] { return f->wertText(0) == QLatin1String("0.1000  "); })) << f->wertText(0).toStdString();
    EXPECT_EQ(f->wertText(2), "1500  ");

    // The zero point on all three axes.
    f->taste(QStringLiteral("OFFSET"))->trigger();
    EXPECT_EQ(f->wertText(0), "0.0000  ");
    EXPECT_EQ(f->wertText(2), "0  ");
    EXPECT_EQ(f->offsetText(), "X:0.100  Y:0.000  Z:1500");
    f->taste(QStringLiteral("OFFSET"))->trigger();
    EXPECT_EQ(f->wertText(0), "0.1000  ");

    // Continuous readings until the same key ends them.
    const int jVorher = m_sim.anzahl(QStringLiteral("receiver cmd 00--J"));
    f->tasteGedrueckt(QStringLiteral("XYMPN"));
    ASSERT_TRUE(warten([f] { return f->dauerLaeuft(); }));
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver cmd 00--J")) >= jVorher + 3; }));
    f->tasteGedrueckt(QStringLiteral("XYMPN"));
    ASSERT_TRUE(warten([f] { return !f->dauerLaeuft(); }));

    // Closing in two steps; both ports are let go.
    f->close();
    ASSERT_TRUE(warten([] { return FormXyzNum::offen() == nullptr; }));
    EXPECT_TRUE(warten([&] {
        return !m_sim.programmHaeltOffen(QStringLiteral("receiver")) && !m_sim.programmHaeltOffen(QStringLiteral("disto"));
    }));
}

// Ctrl+M held down longer than the reading, its repeats as X gives them
// when Qt cannot flag them (a release and a press at one time stamp): one
// press, one reading.
TEST_F(LiveFensterTest, GehaltenesStrgMIstEinDruck)
{
    ASSERT_TRUE(simStarten());
    FormXyzNum* f = oeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([f] { return f->menue(QStringLiteral("M_ZQKOnline"))->isChecked(); }));
    m_haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_haupt.get()));
    QElapsedTimer uhr;
    uhr.start();
    test::tasteHaltenEinreihen(m_haupt.get(), Qt::Key_M, Qt::ControlModifier, 3000,
                               test::Wiederholung::PaarUnmarkiert);
    ASSERT_TRUE(warten([&] { return uhr.elapsed() > 3200; }, test::frist(3000) + 30000));
    ASSERT_TRUE(warten([f] {
        return f->wertText(0) == QLatin1String("0.1000  ") && f->timer(QStringLiteral("tmrPolling"))->isActive();
    }));
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    EXPECT_EQ(m_sim.befehle('M').size(), 1);
}

} // namespace
