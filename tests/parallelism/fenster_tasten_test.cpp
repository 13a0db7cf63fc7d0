// Impatient presses in the parallelism window against the simulator, in
// every mode: three quick presses, a key held down (its repeats in every form
// a window system gives them, or the receiver's key told in every reply while
// it is held) and a press while the reading runs store one
// point; a second press during an adaptive point ends it, and stores
// nothing. A press the window does not take is not kept for later either:
// after the point the window polls on and measures nothing more. The
// multi-point frame's button: fenster_rahmen_tasten_test.cpp, in both windows.
#include "common/druckmuster.h"
#include "common/eingabe.h"
#include "messzyklus_fixture.h"

#include <QToolBar>
#include <memory>
#include <utility>

namespace lunqar::test {
namespace {

enum class Modus { Einzel, Adaptiv };
// Rahmenoeffner: the key that opens the multi-point frame, pressed instead
// of a measuring key while the point runs.
enum class Quelle { StrgM, Werkzeugleiste, Empfaenger, Rahmenoeffner };

struct Fall {
    const char* name;
    Modus modus;
    Druckmuster muster;
    Quelle quelle;
    int punkte = 1;   // stored in the end
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

bool adaptivModus(Modus m)
{
    return m == Modus::Adaptiv;
}

class ParallelUngeduldig : public ParallelMessen, public ::testing::WithParamInterface<Fall> {
protected:
    // mehr: further options of the simulator (a later one wins).
    FormParallel* bereit(const Fall& fall, const QStringList& mehr = {})
    {
        // Loose accuracies: the point ends at its first look, after the
        // minimum time (the reading's length). A point that ends with its
        // second reading lets a press fall into the last one.
        const bool letzte = fall.quelle == Quelle::Rahmenoeffner;
        if (adaptivModus(fall.modus))
            adaptiv("MessInfo_P", "0.5", "0.5",
                    letzte                                        ? "0"
                    : fall.muster == Druckmuster::WaehrendLesung ? "10"
                                                                  : "1",
                    "30");
        // A 10 s reading needs the measuring time whose time-out is longer.
        if (fall.muster == Druckmuster::WaehrendLesung)
            setzen("MessInfo_P", "Filter", "4");
        QStringList optionen{"--x", "1.0", "--y", "0", "--noise", "0"};
        if (letzte)
            optionen << "--measure-delay" << (fall.muster == Druckmuster::WaehrendLesung ? "2000" : "300");
        else if (fall.modus != Modus::Adaptiv)
            optionen << "--measure-delay" << (fall.muster == Druckmuster::WaehrendLesung ? "10000" : "300");
        if (!simStarten(optionen + mehr))
            return nullptr;
        f_ = oeffnen();
        if (!f_)
            return nullptr;
        ui::MainWindow& haupt = hauptfenster();
        haupt.activateWindow();
        if (!QTest::qWaitForWindowActive(&haupt))
            return nullptr;
        return f_;
    }

    // The points stored on the line.
    int punkte(Modus m) const
    {
        int n = 0;
        for (int mp = 1; mp <= rec().ParKopf.MPBlock.AnzMPs; ++mp)
            n += rec().ParX.Werte[size_t(mp)] != L;
        return n;
    }

    Druecken druecken(const Fall& fall)
    {
        Druecken d;
        switch (fall.quelle) {
        case Quelle::StrgM:
            d = strgM(&hauptfenster());
            break;
        case Quelle::Werkzeugleiste:
            d = klick([this] { return f_->findChild<QToolBar*>("tbrParallel")->widgetForAction(f_->knopf("XYMP1")); });
            break;
        case Quelle::Empfaenger:
            d = empfaengerM(m_sim);
            break;
        case Quelle::Rahmenoeffner: {
            // The point is started with Ctrl+M, the frame's key pressed during its last reading.
            const Druecken m = strgM(&hauptfenster());
            d.einmal = [this, m, erster = std::make_shared<bool>(true)] {
                if (std::exchange(*erster, false))
                    m.einmal();
                else
                    klickEinreihen(f_->findChild<QToolBar*>("tbrParallel")->widgetForAction(f_->knopf("XYMPKMP")));
            };
            break;
        }
        }
        if (fall.quelle == Quelle::Rahmenoeffner)
            d.liestGerade = [this] { return m_sim.befehle('J').size() >= 2; };   // the point's last reading
        else if (fall.modus == Modus::Adaptiv)
            d.liestGerade = [] { return app().AdaptAnz >= 1; };
        else
            d.liestGerade = [this] { return messungen() >= 1; };
        return d;
    }

    bool stillUndBereit(Modus m) const
    {
        return f_->tastenstatus() == "K" && f_->timer("tmrPolling")->isActive() && !f_->messungLaeuft()
               && !f_->timer("tmrMj")->isActive();
    }

    QPointer<FormParallel> f_;
};

TEST_P(ParallelUngeduldig, EinPunkt)
{
    const Fall fall = GetParam();
    ASSERT_NE(bereit(fall), nullptr);
    ASSERT_TRUE(drueckeNachMuster(fall.muster, druecken(fall)));
    ASSERT_TRUE(warten([&] { return punkte(fall.modus) >= fall.punkte && stillUndBereit(fall.modus); }, 60000))
        << punkte(fall.modus) << " points, request " << f_->tastenstatus().toStdString();
    // A press kept for later would start at the next poll: several polls
    // later nothing more has been measured.
    const int polls = m_sim.befehle('T').size();
    const int lesungen = m_sim.befehle('J').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    ASSERT_TRUE(stillUndBereit(fall.modus));
    EXPECT_EQ(punkte(fall.modus), fall.punkte);
    EXPECT_EQ(messungen(), adaptivModus(fall.modus) ? 0 : 1);
    EXPECT_EQ(m_sim.befehle('J').size(), lesungen);
    // Only the frame's own key opens it.
    EXPECT_FALSE(f_->zyklus()->mehrpunktOffen());
}

// A receiver that tells M in every reply while it is held: the adaptive
// point the key starts is not ended by the same key in its readings; it runs
// to its end and is stored while the key is still held, and the polls after
// it start no other.
TEST_F(ParallelUngeduldig, EmpfaengerMGehaltenEinAdaptiverPunkt)
{
    const Fall fall{"", Modus::Adaptiv, Druckmuster::Gehalten, Quelle::Empfaenger};
    ASSERT_NE(bereit(fall), nullptr);
    m_sim.senden(QStringLiteral("hold M"));
    ASSERT_TRUE(warten([&] { return punkte(fall.modus) == 1 && stillUndBereit(fall.modus); }, 30000))
        << punkte(fall.modus) << " points, " << m_sim.befehle('J').size() << " readings";
    const int polls = m_sim.befehle('T').size();
    const int lesungen = m_sim.befehle('J').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 20; }));
    m_sim.senden(QStringLiteral("release"));
    const int danach = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= danach + 5; }));
    EXPECT_EQ(punkte(fall.modus), 1);
    EXPECT_EQ(m_sim.befehle('J').size(), lesungen);
    EXPECT_TRUE(stillUndBereit(fall.modus));
}

// A new press of the measuring key ends a running adaptive point, from each
// of its sources: nothing is stored, the MP stays, the J readings stop, and
// the keys and the settings come back; the settings wait while the point
// runs. The next press measures a point at the same MP.
class ParallelAdaptivEnde : public ParallelMessen, public ::testing::WithParamInterface<QuellenFall> {
protected:
    void TearDown() override
    {
        ui::MessFenster::einstellungsDialog(MessArt::Parallelitaet) = altDialog_;
        ParallelMessen::TearDown();
    }
    // One press of the source, to be seen by its effect; the key line is
    // let go again before the next press (leitungLoslassen).
    void drueck(FormParallel* f, EinzelQuelle q)
    {
        switch (q) {
        case EinzelQuelle::StrgM:
            tasteEinreihen(&hauptfenster(), Qt::Key_M, Qt::ControlModifier);
            break;
        case EinzelQuelle::Werkzeugleiste:
            klickEinreihen(f->findChild<QToolBar*>("tbrParallel")->widgetForAction(f->knopf("XYMP1")));
            break;
        case EinzelQuelle::Empfaenger:
            m_sim.senden(QStringLiteral("key M"));
            break;
        case EinzelQuelle::Tastenleitung:
            leitung("1");
            break;
        case EinzelQuelle::Segmentleiste:
            ADD_FAILURE() << "the parallelism window has no multi-segment mode";
            break;
        }
    }
    void leitung(const char* zustand) { ASSERT_TRUE(tastenleitung(leitung_, *zustand == '1')); }
    bool leitungLoslassen(FormParallel* f, EinzelQuelle q)
    {
        return q != EinzelQuelle::Tastenleitung || tastenleitungLoslassen(leitung_, f->verbindung().kameraPort());
    }

    QString leitung_;
    ui::MessFenster::EinstellDialog altDialog_;
};

TEST_P(ParallelAdaptivEnde, NeuerDruckBeendetOhneZuSpeichern)
{
    const EinzelQuelle quelle = GetParam().quelle;
    // Readings that never agree well enough: the point runs until it is ended.
    adaptiv("MessInfo_P", "0.0001", "0.0001", "1", "60");
    auto& dialog = ui::MessFenster::einstellungsDialog(MessArt::Parallelitaet);
    altDialog_ = dialog;
    dialog = [](QWidget*) {};
    leitung_ = m_umgebung.pfad("taste1");
    leitung("0");
    ASSERT_TRUE(simStarten({"--x", "1.0", "--y", "0", "--noise", "0.05", "--key-line", leitung_}));
    PutProfile("SerialPorts", "COM1KeyLine", leitung_);
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    hauptfenster().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&hauptfenster()));
    QAction* einrichten = f->menue("M_EinrichtInfo");
    ASSERT_TRUE(einrichten->isEnabled());

    drueck(f, quelle);
    ASSERT_TRUE(warten([&] { return app().AdaptAnz >= 3 && f->messungLaeuft(); }));
    // The settings wait for the end of the point; its own key stays open.
    EXPECT_FALSE(einrichten->isEnabled());
    EXPECT_FALSE(f->knopf("EINRICHTEN")->isEnabled());
    EXPECT_FALSE(f->menue("M_PJustage")->isEnabled());
    EXPECT_TRUE(f->menue("M_SingleMeas")->isEnabled());
    EXPECT_TRUE(f->knopf("XYMP1")->isEnabled());
    ASSERT_TRUE(leitungLoslassen(f, quelle));
    ASSERT_TRUE(f->messungLaeuft());
    drueck(f, quelle);
    ASSERT_TRUE(ruhig(f));
    const int lesungen = m_sim.befehle('J').size();
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    EXPECT_EQ(m_sim.befehle('J').size(), lesungen);
    EXPECT_EQ(rec().ParX.Werte[1], L);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);
    EXPECT_TRUE(einrichten->isEnabled());
    EXPECT_TRUE(f->knopf("EINRICHTEN")->isEnabled());
    EXPECT_TRUE(f->knopf("XYMPN")->isEnabled());
    EXPECT_TRUE(f->knopf("XYMP1")->isEnabled());
    EXPECT_FALSE(f->knopf("XYMP1")->isChecked());
    EXPECT_FALSE(f->zyklus()->adaptProgress()->isVisible());
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();

    // The next press measures: readings that agree end the point by itself.
    ASSERT_TRUE(leitungLoslassen(f, quelle));
    m_sim.senden(QStringLiteral("noise 0"));
    drueck(f, quelle);
    ASSERT_TRUE(warten([&] { return rec().ParX.Werte[1] != L && f->tastenstatus() == "K" && !f->messungLaeuft(); },
                       30000));
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 1.0);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 2);
}

INSTANTIATE_TEST_SUITE_P(Parallel, ParallelAdaptivEnde,
                         ::testing::Values(QuellenFall{"StrgM", EinzelQuelle::StrgM},
                                           QuellenFall{"Werkzeugleiste", EinzelQuelle::Werkzeugleiste},
                                           QuellenFall{"Empfaenger", EinzelQuelle::Empfaenger},
                                           QuellenFall{"Tastenleitung", EinzelQuelle::Tastenleitung}),
                         [](const ::testing::TestParamInfo<QuellenFall>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Parallel, ParallelUngeduldig,
    ::testing::Values(
        Fall{"EinzelDreiStrgM", Modus::Einzel, Druckmuster::DreiSchnell, Quelle::StrgM},
        Fall{"EinzelDreiWerkzeugleiste", Modus::Einzel, Druckmuster::DreiSchnell, Quelle::Werkzeugleiste},
        Fall{"EinzelDreiEmpfaenger", Modus::Einzel, Druckmuster::DreiSchnell, Quelle::Empfaenger},
        Fall{"EinzelGehalten", Modus::Einzel, Druckmuster::Gehalten, Quelle::StrgM},
        Fall{"EinzelGehaltenPaare", Modus::Einzel, Druckmuster::GehaltenPaare, Quelle::StrgM},
        Fall{"EinzelGehaltenPaareOhneMarke", Modus::Einzel, Druckmuster::GehaltenPaareOhneMarke, Quelle::StrgM},
        // A receiver that tells its key in every reply while it is held.
        Fall{"EinzelGehaltenEmpfaenger", Modus::Einzel, Druckmuster::Gehalten, Quelle::Empfaenger},
        Fall{"EinzelWaehrendLesungStrgM", Modus::Einzel, Druckmuster::WaehrendLesung, Quelle::StrgM},
        Fall{"EinzelWaehrendLesungEmpfaenger", Modus::Einzel, Druckmuster::WaehrendLesung, Quelle::Empfaenger},
        Fall{"AdaptivDreiStrgM", Modus::Adaptiv, Druckmuster::DreiSchnell, Quelle::StrgM},
        Fall{"AdaptivDreiWerkzeugleiste", Modus::Adaptiv, Druckmuster::DreiSchnell, Quelle::Werkzeugleiste},
        Fall{"AdaptivGehalten", Modus::Adaptiv, Druckmuster::Gehalten, Quelle::StrgM},
        Fall{"AdaptivGehaltenPaareOhneMarke", Modus::Adaptiv, Druckmuster::GehaltenPaareOhneMarke, Quelle::StrgM},
        // The second press ends the point: nothing is stored.
        Fall{"AdaptivWaehrendLesung", Modus::Adaptiv, Druckmuster::WaehrendLesung, Quelle::Werkzeugleiste, 0},
        Fall{"AdaptivRahmenWaehrendLetzterLesung", Modus::Adaptiv, Druckmuster::WaehrendLesung, Quelle::Rahmenoeffner}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
