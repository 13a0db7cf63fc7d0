// Impatient presses in the straightness window against the simulator, in
// every mode: three quick presses, a key held down (its repeats in every form
// a window system gives them, or the receiver's key told in every reply while
// it is held) and a press while the reading runs store one
// point; a second press during an adaptive point ends it, and stores
// nothing. A press the window does not take is not kept for later either:
// after the point the window polls on and measures nothing more. The
// multi-point frame's button: tests/parallelism/fenster_rahmen_tasten_test.cpp,
// in both windows.
#include "common/druckmuster.h"
#include "common/eingabe.h"
#include "common/fenster_sim.h"
#include "core/app_state.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;
using ui::GTaste;
using ui::QvsTaste;

enum class Modus { Einzel, Adaptiv, Mehrsegment };
enum class Quelle { StrgM, Werkzeugleiste, Empfaenger, QvsLeiste };

struct Fall {
    const char* name;
    Modus modus;
    Druckmuster muster;
    Quelle quelle;
    int punkte = 1;   // stored in the end
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

bool adaptiv(Modus m)
{
    return m == Modus::Adaptiv;
}

class Ungeduldig : public FensterTest {
protected:
    void einstellen(const Fall& fall)
    {
        if (adaptiv(fall.modus)) {
            // Loose accuracies: the point ends at its first look, after the
            // minimum time (the reading's length).
            setzen("MessInfo_G", "AutoAdapt", "-1");
            setzen("MessInfo_G", "MessZeitMin", fall.muster == Druckmuster::WaehrendLesung ? "10" : "1");
            setzen("MessInfo_G", "MessZeitMax", "30");
            setzen("MessInfo_G", "X_Genauigkeit", "0.5");
            setzen("MessInfo_G", "Y_Genauigkeit", "0.5");
            setzen("MessInfo_G", "Beta1", "0");
        }
        if (fall.modus == Modus::Mehrsegment)
            mehrsegmentEinstellen();
        // A 10 s reading needs the measuring time whose time-out is longer.
        if (fall.muster == Druckmuster::WaehrendLesung)
            setzen("MessInfo_G", "Filter", "4");
    }

    // The simulator and the window in the mode, ready for the first press.
    // mehr: further options of the simulator (a later one wins).
    FormGeradheit* bereit(const Fall& fall, const QStringList& mehr = {})
    {
        QStringList optionen{"--x", "0.25", "--noise", "0"};
        if (fall.modus != Modus::Adaptiv)
            optionen << "--measure-delay" << (fall.muster == Druckmuster::WaehrendLesung ? "10000" : "300");
        if (!simStarten(optionen + mehr))
            return nullptr;
        f_ = geradheitOeffnen();
        if (!f_)
            return nullptr;
        ui::MainWindow& haupt = hauptfenster();
        haupt.activateWindow();
        if (!QTest::qWaitForWindowActive(&haupt) || !warten([this] { return f_->timer("tmrPolling")->isActive(); }))
            return nullptr;
        if (fall.modus == Modus::Mehrsegment) {
            const size_t vorher = m_msgs.script.boxes.size();
            f_->knopf(GTaste::MultiSegm)->trigger();
            if (!warten([&] { return m_msgs.script.boxes.size() > vorher; }) || !f_->qvsAktiv()
                || !warten([this] { return f_->istOnline() && f_->timer("tmrPolling")->isActive(); }))
                return nullptr;
        }
        return f_;
    }

    // The points the mode stored: MPs of the line or of the segment with a
    // reading.
    int punkte(Modus m) const
    {
        const auto& werte = m == Modus::Mehrsegment ? f_->qvs().daten().SegX.Werte : app().records.GerX.Werte;
        int n = 0;
        for (int mp = 1; mp <= 5; ++mp)
            n += werte[size_t(mp)] != LeerWert;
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
            d = klick([this] {
                return f_->findChild<QToolBar*>("tbrGeradheit")->widgetForAction(f_->knopf(GTaste::XYMP1));
            });
            break;
        case Quelle::Empfaenger:
            d = empfaengerM(m_sim);
            break;
        case Quelle::QvsLeiste:
            d = klick([this] { return f_->qvs().leiste()->widgetForAction(f_->qvs().knopf(QvsTaste::XYMP1)); });
            break;
        }
        if (fall.modus == Modus::Adaptiv)
            d.liestGerade = [] { return app().AdaptAnz >= 1; };
        else
            d.liestGerade = [this] { return m_sim.befehle('M').size() >= 1; };
        return d;
    }

    // The window measures nothing and waits for the next press.
    bool ruhig(Modus m) const
    {
        return f_->tastenstatus() == "K" && f_->timer("tmrPolling")->isActive() && !f_->messungLaeuft();
    }

    QPointer<FormGeradheit> f_;
};

class UngeduldigFall : public Ungeduldig, public ::testing::WithParamInterface<Fall> {};

TEST_P(UngeduldigFall, EinPunkt)
{
    const Fall fall = GetParam();
    einstellen(fall);
    ASSERT_NE(bereit(fall), nullptr);
    ASSERT_TRUE(drueckeNachMuster(fall.muster, druecken(fall)));
    ASSERT_TRUE(warten([&] { return punkte(fall.modus) >= fall.punkte && ruhig(fall.modus); }, 60000))
        << punkte(fall.modus) << " points, request " << f_->tastenstatus().toStdString();
    // A press kept for later would start at the next poll: several polls
    // later nothing more has been measured.
    const int polls = m_sim.befehle('T').size();
    const int lesungen = m_sim.befehle('J').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    ASSERT_TRUE(ruhig(fall.modus));
    EXPECT_EQ(punkte(fall.modus), fall.punkte);
    EXPECT_EQ(m_sim.befehle('M').size(), adaptiv(fall.modus) ? 0 : 1);
    EXPECT_EQ(m_sim.befehle('J').size(), lesungen);
}


// A new press of the measuring key ends a running adaptive point, from each
// of its sources: nothing is stored, the MP stays, the J readings stop, and
// the keys and the settings come back; the settings wait while the point
// runs. The next press measures a point at the same MP.
class AdaptivEnde : public Ungeduldig, public ::testing::WithParamInterface<QuellenFall> {
protected:
    void TearDown() override
    {
        Ungeduldig::TearDown();
        FormGeradheit::einstellungsDialog() = nullptr;
    }
    // One press of the source, to be seen by its effect; the key line is
    // let go again before the next press (leitungLoslassen).
    void drueck(EinzelQuelle q)
    {
        switch (q) {
        case EinzelQuelle::StrgM:
            tasteEinreihen(&hauptfenster(), Qt::Key_M, Qt::ControlModifier);
            break;
        case EinzelQuelle::Werkzeugleiste:
            klickEinreihen(f_->findChild<QToolBar*>("tbrGeradheit")->widgetForAction(f_->knopf(GTaste::XYMP1)));
            break;
        case EinzelQuelle::Segmentleiste:
            klickEinreihen(f_->qvs().leiste()->widgetForAction(f_->qvs().knopf(QvsTaste::XYMP1)));
            break;
        case EinzelQuelle::Empfaenger:
            m_sim.senden(QStringLiteral("key M"));
            break;
        case EinzelQuelle::Tastenleitung:
            leitung("1");
            break;
        }
    }
    void leitung(const char* zustand) { ASSERT_TRUE(tastenleitung(leitung_, *zustand == '1')); }
    bool leitungLoslassen(EinzelQuelle q)
    {
        return q != EinzelQuelle::Tastenleitung || tastenleitungLoslassen(leitung_, f_->verbindung().kameraPort());
    }
    QAction* einrichten() const { return f_->menue(ui::GMenue::EinrichtInfo); }
    // Adaptive points whose readings never agree well enough: a point runs
    // until it is ended. A settings dialog attached, so its command is open.
    void endlosAdaptiv()
    {
        setzen("MessInfo_G", "AutoAdapt", "-1");
        setzen("MessInfo_G", "MessZeitMin", "1");
        setzen("MessInfo_G", "MessZeitMax", "60");
        setzen("MessInfo_G", "X_Genauigkeit", "0.0001");
        setzen("MessInfo_G", "Y_Genauigkeit", "0.0001");
        setzen("MessInfo_G", "Beta1", "0");
        FormGeradheit::einstellungsDialog() = [](QWidget*) {};
    }

    QString leitung_;
};

TEST_P(AdaptivEnde, NeuerDruckBeendetOhneZuSpeichern)
{
    const QuellenFall fall = GetParam();
    const bool segment = fall.quelle == EinzelQuelle::Segmentleiste;
    const Modus modus = segment ? Modus::Mehrsegment : Modus::Adaptiv;
    if (segment)
        mehrsegmentEinstellen();
    endlosAdaptiv();
    leitung_ = m_umgebung.pfad("taste1");
    leitung("0");
    PutProfile("SerialPorts", "COM1KeyLine", leitung_);
    ASSERT_NE(bereit({"", modus, Druckmuster::DreiSchnell, Quelle::StrgM}, {"--noise", "0.05"}), nullptr);
    ASSERT_TRUE(einrichten()->isEnabled());
    const size_t boxen = m_msgs.script.boxes.size();   // the segment mode greets with one

    drueck(fall.quelle);
    ASSERT_TRUE(warten([this] { return app().AdaptAnz >= 3 && f_->messungLaeuft(); }));
    // The settings wait for the end of the point; its own key stays open.
    EXPECT_FALSE(einrichten()->isEnabled());
    EXPECT_FALSE(f_->menue(ui::GMenue::PJustage)->isEnabled());
    EXPECT_TRUE(f_->menue(ui::GMenue::SingleMeas)->isEnabled());
    ASSERT_TRUE(leitungLoslassen(fall.quelle));
    ASSERT_TRUE(f_->messungLaeuft());
    drueck(fall.quelle);
    ASSERT_TRUE(warten([&] { return ruhig(modus); }));
    const int lesungen = m_sim.befehle('J').size();
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    EXPECT_EQ(m_sim.befehle('J').size(), lesungen);
    EXPECT_EQ(punkte(modus), 0);
    EXPECT_EQ(segment ? f_->qvs().daten().SegKopf.MPBlock.AktMP : app().records.GerKopf.MPBlock.AktMP, 1);
    EXPECT_TRUE(einrichten()->isEnabled());
    EXPECT_TRUE(f_->knopf(GTaste::XYMPN)->isEnabled());
    if (segment) {
        EXPECT_TRUE(f_->qvs().knopf(QvsTaste::ZR)->isEnabled());
        EXPECT_FALSE(f_->qvs().knopf(QvsTaste::XYMP1)->isChecked());
    } else {
        EXPECT_TRUE(f_->knopf(GTaste::ZR)->isEnabled());
        EXPECT_FALSE(f_->knopf(GTaste::XYMP1)->isChecked());
    }
    EXPECT_EQ(m_msgs.script.boxes.size(), boxen) << texte().join('|').toStdString();

    // The next press measures: readings that agree end the point by itself.
    ASSERT_TRUE(leitungLoslassen(fall.quelle));
    m_sim.senden(QStringLiteral("noise 0"));
    drueck(fall.quelle);
    ASSERT_TRUE(warten([&] { return punkte(modus) == 1 && ruhig(modus); }, 30000));
    const auto& werte = segment ? f_->qvs().daten().SegX.Werte : app().records.GerX.Werte;
    EXPECT_DOUBLE_EQ(werte[1], 0.25);
}

// A receiver that falls silent during an adaptive point ends it: nothing is
// stored, every key and the settings come back, and once the receiver
// answers again a press measures the point.
TEST_F(AdaptivEnde, StummerEmpfaengerBeendetDenPunkt)
{
    endlosAdaptiv();
    ASSERT_NE(bereit({"", Modus::Adaptiv, Druckmuster::DreiSchnell, Quelle::StrgM}, {"--noise", "0.05"}), nullptr);
    drueck(EinzelQuelle::StrgM);
    ASSERT_TRUE(warten([this] { return app().AdaptAnz >= 3 && f_->messungLaeuft(); }));
    m_sim.senden(QStringLiteral("silent receiver"));
    ASSERT_TRUE(warten([this] { return !f_->messungLaeuft() && f_->infoIcon() == "ICONFUNK"; }));
    EXPECT_EQ(punkte(Modus::Adaptiv), 0);
    EXPECT_TRUE(einrichten()->isEnabled());
    EXPECT_TRUE(f_->menue(ui::GMenue::SingleMeas)->isEnabled());
    EXPECT_TRUE(f_->knopf(GTaste::ZR)->isEnabled());
    EXPECT_TRUE(f_->knopf(GTaste::XYMP1)->isEnabled());
    EXPECT_FALSE(f_->knopf(GTaste::XYMP1)->isChecked());
    EXPECT_FALSE(f_->timer("tmrMj")->isActive());

    m_sim.senden(QStringLiteral("noise 0"));
    m_sim.senden(QStringLiteral("answer receiver"));
    // Answered again: polled once no reply to the readings the silence left
    // unanswered can come any more (their six time-outs), and the last
    // poll's reply came ("9" while one is awaited).
    ASSERT_TRUE(warten([this] { return ruhig(Modus::Adaptiv) && instrumente().KameraKanal.Zustand != "9"; }, 90000));
    drueck(EinzelQuelle::StrgM);
    ASSERT_TRUE(warten([&] { return punkte(Modus::Adaptiv) == 1 && ruhig(Modus::Adaptiv); }, 30000));
    EXPECT_DOUBLE_EQ(app().records.GerX.Werte[1], 0.25);
}

INSTANTIATE_TEST_SUITE_P(Geradheit, AdaptivEnde,
                         ::testing::Values(QuellenFall{"StrgM", EinzelQuelle::StrgM},
                                           QuellenFall{"Werkzeugleiste", EinzelQuelle::Werkzeugleiste},
                                           QuellenFall{"Empfaenger", EinzelQuelle::Empfaenger},
                                           QuellenFall{"Tastenleitung", EinzelQuelle::Tastenleitung},
                                           QuellenFall{"Mehrsegment", EinzelQuelle::Segmentleiste}),
                         [](const ::testing::TestParamInfo<QuellenFall>& i) { return std::string(i.param.name); });

// The question before a modified measurement is closed: while it is open the
// adaptive point does not go on reading or storing behind it; Cancel lets it
// go on.
class FrageMitZeit : public ScriptedMessages {
public:
    std::function<void()> waehrendDerFrage;
    int msgBox(const QString& text, int stil, const QString& titel) override
    {
        if (waehrendDerFrage)
            waehrendDerFrage();
        return ScriptedMessages::msgBox(text, stil, titel);
    }
};

// A receiver that tells M in every reply while it is held: the adaptive
// point the key starts is not ended by the same key in its readings; it runs
// to its end and is stored while the key is still held, and the polls after
// it start no other.
TEST_F(Ungeduldig, EmpfaengerMGehaltenEinAdaptiverPunkt)
{
    const Fall fall{"", Modus::Adaptiv, Druckmuster::Gehalten, Quelle::Empfaenger};
    einstellen(fall);
    ASSERT_NE(bereit(fall), nullptr);
    m_sim.senden(QStringLiteral("hold M"));
    ASSERT_TRUE(warten([&] { return punkte(fall.modus) == 1 && ruhig(fall.modus); }, 30000))
        << punkte(fall.modus) << " points, " << m_sim.befehle('J').size() << " readings";
    const int polls = m_sim.befehle('T').size();
    const int lesungen = m_sim.befehle('J').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 20; }));
    m_sim.senden(QStringLiteral("release"));
    const int danach = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= danach + 5; }));
    EXPECT_EQ(punkte(fall.modus), 1);
    EXPECT_EQ(m_sim.befehle('J').size(), lesungen);
    EXPECT_TRUE(ruhig(fall.modus));
}

TEST_F(Ungeduldig, WaehrendDerSchliessfrageWirdNichtGemessen)
{
    einstellen({"", Modus::Adaptiv, Druckmuster::WaehrendLesung, Quelle::StrgM});
    ASSERT_NE(bereit({"", Modus::Adaptiv, Druckmuster::WaehrendLesung, Quelle::StrgM}), nullptr);
    FrageMitZeit frage;
    frage.antworten.push_back(MsgAntwort::Cancel);
    setMeldungen(&frage);
    int jVorher = -1, jNachher = -1, punkteNachher = -1;
    frage.waehrendDerFrage = [&] {
        // The user reads the question: two seconds in which the point would
        // have taken many readings.
        jVorher = m_sim.befehle('J').size();
        QTest::qWait(2000);
        jNachher = m_sim.befehle('J').size();
        punkteNachher = punkte(Modus::Adaptiv);
    };
    tasteEinreihen(&hauptfenster(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(warten([] { return app().AdaptAnz >= 1; }));
    app().records.GerKopf.DateiStand.Geaendert = -1;
    f_->close();
    ASSERT_TRUE(warten([&] { return jNachher >= 0; }));
    setMeldungen(&m_msgs.script);
    EXPECT_EQ(jNachher, jVorher);
    EXPECT_EQ(punkteNachher, 0);
    // Cancelled: the point goes on and is stored, the window stays.
    ASSERT_TRUE(warten([&] { return f_ && punkte(Modus::Adaptiv) == 1 && ruhig(Modus::Adaptiv); }, 60000));
    EXPECT_FALSE(f_->schliessenAngefordert());
}

INSTANTIATE_TEST_SUITE_P(
    Geradheit, UngeduldigFall,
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
        Fall{"AdaptivGehalten", Modus::Adaptiv, Druckmuster::Gehalten, Quelle::StrgM},
        Fall{"AdaptivGehaltenPaareOhneMarke", Modus::Adaptiv, Druckmuster::GehaltenPaareOhneMarke, Quelle::StrgM},
        // The second press ends the point: nothing is stored.
        Fall{"AdaptivWaehrendLesung", Modus::Adaptiv, Druckmuster::WaehrendLesung, Quelle::StrgM, 0},
        Fall{"MehrsegmentDreiStrgM", Modus::Mehrsegment, Druckmuster::DreiSchnell, Quelle::StrgM},
        Fall{"MehrsegmentDreiLeiste", Modus::Mehrsegment, Druckmuster::DreiSchnell, Quelle::QvsLeiste},
        Fall{"MehrsegmentGehalten", Modus::Mehrsegment, Druckmuster::Gehalten, Quelle::StrgM},
        Fall{"MehrsegmentGehaltenPaareOhneMarke", Modus::Mehrsegment, Druckmuster::GehaltenPaareOhneMarke,
             Quelle::StrgM},
        Fall{"MehrsegmentWaehrendLesung", Modus::Mehrsegment, Druckmuster::WaehrendLesung, Quelle::QvsLeiste}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
