// Keys that reach the multi-point frame while one of its points is read, in
// the straightness and the parallelism window alike: one table of cases,
// each run in both windows. A press made while a point runs takes nothing,
// up to and including the point's last reading: the frame stays open with
// its points, the point is taken, nothing more is measured, and only a click
// on cancel ends the frame. Single readings and adaptive points; in an
// adaptive point at each moment of it: a reading in its middle, its first
// reading and the reading that ends it, whose presses the window delivers
// only as the point ends (a key held from there on with its repeats in every
// form a window system gives them). And the impatient presses of every
// measuring key on the frame's button, in both windows too.
#include "common/parallel_sim.h"
#include "common/mehrpunkt_schritte.h"

#include "common/druckmuster.h"
#include "common/eingabe.h"
#include "core/ui/mehrpunkt_rahmen.h"
#include "straightness/ui/form_geradheit.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;
using ui::FormParallel;
using ui::MehrpunktRahmen;

enum class Fenster { Geradheit, Parallel };

// A case's name over both windows: the window, then the case.
template <typename Parameter>
std::string fallName(const ::testing::TestParamInfo<Parameter>& i)
{
    return std::string(std::get<0>(i.param) == Fenster::Geradheit ? "Geradheit" : "Parallel")
           + std::get<1>(i.param).name;
}

// When the keys fall in the point.
enum class Moment {
    Lesung,         // the single reading, or a reading in the middle of a long adaptive point
    ErsteLesung,    // the first reading of an adaptive point of two
    LetzteLesung,   // the second, with which that point ends
};

struct RahmenFall {
    const char* name;
    bool adaptiv;
    Moment moment;
    RahmenDruck druck;
    Wiederholung art = Wiederholung::NurDruecke;
    bool dreiPunkte = true;   // the first box (3 points), else the second (18 or 4)
};

void PrintTo(const RahmenFall& f, std::ostream* os) { *os << f.name; }
void PrintTo(Fenster f, std::ostream* os) { *os << (f == Fenster::Geradheit ? "Geradheit" : "Parallel"); }

// The window of the case with its frame.
class RahmenFenster : public ParallelSimTest {
protected:
    bool geradheit() const { return fenster_ == Fenster::Geradheit; }
    QString abschnitt() const { return geradheit() ? QStringLiteral("MessInfo_G") : QStringLiteral("MessInfo_P"); }
    // Adaptive points with accuracies every reading meets (the beam without
    // noise) and the given minimum time: with none, a point ends with its
    // second reading.
    void adaptivEinstellen(const char* messZeitMin)
    {
        setzen(abschnitt(), "AutoAdapt", "-1");
        setzen(abschnitt(), "MessZeitMin", messZeitMin);
        setzen(abschnitt(), "MessZeitMax", "30");
        setzen(abschnitt(), "X_Genauigkeit", "0.5");
        setzen(abschnitt(), "Y_Genauigkeit", "0.5");
        setzen(abschnitt(), "Beta1", "0");
    }

    bool starten(const QStringList& optionen)
    {
        if (!simStarten(optionen))
            return false;
        if (geradheit()) {
            g_ = geradheitOeffnen();
            if (!g_ || !warten([this] { return g_->timer("tmrPolling")->isActive(); }))
                return false;
            f_ = g_.data();
            rahmen_ = g_->mehrpunktRahmen();
        } else {
            p_ = oeffnen();
            if (!p_)
                return false;
            f_ = p_.data();
            rahmen_ = p_->zyklus()->mehrpunktRahmen();
        }
        return rahmen_ != nullptr;
    }
    bool offen() const { return g_ ? g_->mehrpunktOffen() : p_ && p_->zyklus()->mehrpunktOffen(); }
    QString tastenstatus() const { return g_ ? g_->tastenstatus() : p_->tastenstatus(); }
    // The X and Y of MP 1.
    double& mp1(bool x)
    {
        SharedRecords& r = rec();
        if (geradheit())
            return (x ? r.GerX : r.GerY).Werte[1];
        return (x ? r.ParX : r.ParY).Werte[1];
    }
    // The frame's toolbar key; the frame ready for its first point.
    void rahmenOeffnen()
    {
        (g_ ? g_->knopf(ui::GTaste::XYMPKMP) : p_->knopf(QStringLiteral("XYMPKMP")))->trigger();
        ASSERT_TRUE(warten([&] { return offen() && rahmen_->knopf(0)->isEnabled(); }));
    }
    // The same with 3 points, or with the other count.
    void rahmenOeffnen(bool drei)
    {
        ASSERT_NO_FATAL_FAILURE(rahmenOeffnen());
        if (drei != (rahmen_->kern().anzahl() == 3))
            rahmen_->box(drei ? 0 : 1)->click();
        ASSERT_EQ(rahmen_->kern().anzahl() == 3, drei);
    }
    // The next command the receiver reads sees the new beam.
    void strahl(double x, double y)
    {
        strahlSetzen(m_sim, x, y);
    }
    // Places the beam and takes the frame's next point with its first button.
    void punkt(double x, double y)
    {
        rahmenPunkt(m_sim, *rahmen_, x, y);
    }
    // The frame waits for its next point, the window measures nothing.
    bool ruhig() const
    {
        return tastenstatus() == "K" && f_->timer("tmrPolling")->isActive() && !f_->timer("tmrMj")->isActive()
               && !f_->messungLaeuft() && rahmen_->knopf(0)->isEnabled();
    }

    Fenster fenster_ = Fenster::Geradheit;
    QPointer<FormGeradheit> g_;
    QPointer<FormParallel> p_;
    QPointer<ui::MessFenster> f_;
    MehrpunktRahmen* rahmen_ = nullptr;
};

using Parameter = std::tuple<Fenster, RahmenFall>;

class RahmenTasten : public RahmenFenster, public ::testing::WithParamInterface<Parameter> {};

TEST_P(RahmenTasten, EinDruckWaehrendDesPunktsNimmtNichts)
{
    fenster_ = std::get<0>(GetParam());
    const RahmenFall fall = std::get<1>(GetParam());
    const bool zweiLesungen = fall.moment != Moment::Lesung;
    if (fall.adaptiv) {
        // Accuracies every reading meets: without noise a point with no
        // minimum time ends with its second reading; one with a minimum time
        // of 2 s reads until then.
        adaptivEinstellen(zweiLesungen ? "0" : "2");
    }
    // A single reading of 2 s, a reading of a point of two 1.5 s (longer
    // where the machine is slow), well inside their time-outs.
    const int dauer = !fall.adaptiv ? frist(2000) : zweiLesungen ? frist(1500) : 300;
    ASSERT_TRUE(starten({"--noise", "0", "--measure-delay", QString::number(dauer)}));
    ui::MainWindow& haupt = hauptfenster();
    haupt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    mp1(true) = 0.7;
    mp1(false) = -0.3;
    ASSERT_NO_FATAL_FAILURE(rahmenOeffnen(fall.dreiPunkte));
    ASSERT_NO_FATAL_FAILURE(punkt(0.3, -0.05));
    ASSERT_TRUE(rahmen_->knopf(0)->hasFocus());
    ASSERT_NO_FATAL_FAILURE(strahl(0.1, 0.15));
    const int m = m_sim.befehle('M').size();
    const int j = m_sim.befehle('J').size();
    const auto liest = [&] {
        switch (fall.moment) {
        case Moment::ErsteLesung:
            return m_sim.befehle('J').size() >= j + 1;
        case Moment::LetzteLesung:
            return m_sim.befehle('J').size() >= j + 2;
        case Moment::Lesung:
            break;
        }
        return fall.adaptiv ? f_->messungLaeuft() && app().AdaptAnz >= 1 : m_sim.befehle('M').size() > m;
    };
    ASSERT_TRUE(rahmenDruecken(fall.druck, fall.art, &haupt, rahmen_->knopf(0), liest));
    ASSERT_TRUE(warten([&] { return !offen() || (rahmen_->kern().gemessen() == 2 && ruhig()); }, 30000))
        << rahmen_->kern().gemessen() << " points, " << m_sim.befehle('J').size() - j << " readings";
    ASSERT_TRUE(offen()) << "the frame was ended by the key";
    // A press taken for the next point starts it at one of the next polls.
    const int polls = m_sim.befehle('T').size();
    const int lesungen = m_sim.befehle('J').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    EXPECT_TRUE(offen());
    EXPECT_EQ(rahmen_->kern().gemessen(), 2);
    EXPECT_EQ(rahmen_->liste(true)->count(), 2);
    EXPECT_EQ(m_sim.befehle('M').size(), fall.adaptiv ? 0 : 2);
    EXPECT_EQ(m_sim.befehle('J').size(), lesungen);
    if (zweiLesungen) {
        EXPECT_EQ(lesungen, j + 2);
    }
    EXPECT_EQ(tastenstatus(), "K");
    EXPECT_TRUE(rahmen_->knopf(0)->isEnabled());
    EXPECT_EQ(mp1(true), 0.7);   // nothing stored before the centre is accepted

    rahmen_->knopf(2)->click();
    ASSERT_TRUE(warten([&] { return !offen(); }));
    EXPECT_EQ(mp1(true), 0.7);
    EXPECT_EQ(mp1(false), -0.3);
}

constexpr RahmenFall Faelle[] = {
    // A single reading.
    {"Leertaste", false, Moment::Lesung, RahmenDruck::Leertaste},
    {"Eingabe", false, Moment::Lesung, RahmenDruck::Eingabe, Wiederholung::NurDruecke, false},
    {"GehaltenKurz", false, Moment::Lesung, RahmenDruck::GehaltenKurz},
    {"GehaltenKurzPaare", false, Moment::Lesung, RahmenDruck::GehaltenKurz, Wiederholung::PaarUnmarkiert, false},
    {"GehaltenLangPaare", false, Moment::Lesung, RahmenDruck::GehaltenLang, Wiederholung::PaarUnmarkiert},
    {"GehaltenLang", false, Moment::Lesung, RahmenDruck::GehaltenLang, Wiederholung::NurDruecke, false},
    {"ZweiLeertasten", false, Moment::Lesung, RahmenDruck::ZweiLeertasten, Wiederholung::NurDruecke, false},
    // A reading in the middle of a long adaptive point.
    {"AdaptivLeertaste", true, Moment::Lesung, RahmenDruck::Leertaste, Wiederholung::NurDruecke, false},
    {"AdaptivEingabe", true, Moment::Lesung, RahmenDruck::Eingabe},
    {"AdaptivGehaltenKurzPaare", true, Moment::Lesung, RahmenDruck::GehaltenKurz, Wiederholung::PaarMarkiert},
    {"AdaptivGehaltenKurz", true, Moment::Lesung, RahmenDruck::GehaltenKurz, Wiederholung::NurDruecke, false},
    {"AdaptivGehaltenLang", true, Moment::Lesung, RahmenDruck::GehaltenLang, Wiederholung::NurDruecke, false},
    {"AdaptivGehaltenLangPaare", true, Moment::Lesung, RahmenDruck::GehaltenLang, Wiederholung::PaarMarkiert},
    {"AdaptivZweiLeertasten", true, Moment::Lesung, RahmenDruck::ZweiLeertasten},
    // The first reading of an adaptive point of two.
    {"ErsteLesungLeertaste", true, Moment::ErsteLesung, RahmenDruck::Leertaste},
    {"ErsteLesungGehaltenLangPaare", true, Moment::ErsteLesung, RahmenDruck::GehaltenLang,
     Wiederholung::PaarUnmarkiert, false},
    // The reading that ends the point: its keys are delivered as it ends.
    {"LetzteLesungLeertaste", true, Moment::LetzteLesung, RahmenDruck::Leertaste},
    {"LetzteLesungEingabe", true, Moment::LetzteLesung, RahmenDruck::Eingabe, Wiederholung::NurDruecke, false},
    {"LetzteLesungGehaltenKurz", true, Moment::LetzteLesung, RahmenDruck::GehaltenKurz},
    {"LetzteLesungGehaltenLang", true, Moment::LetzteLesung, RahmenDruck::GehaltenLang},
    {"LetzteLesungGehaltenLangPaare", true, Moment::LetzteLesung, RahmenDruck::GehaltenLang,
     Wiederholung::PaarMarkiert, false},
    {"LetzteLesungGehaltenLangPaareOhneMarke", true, Moment::LetzteLesung, RahmenDruck::GehaltenLang,
     Wiederholung::PaarUnmarkiert},
};

INSTANTIATE_TEST_SUITE_P(BeideFenster, RahmenTasten,
                         ::testing::Combine(::testing::Values(Fenster::Geradheit, Fenster::Parallel),
                                            ::testing::ValuesIn(Faelle)),
                         fallName<Parameter>);

// A desktop may hand a key pressed during a point's reading to the program
// only once it has gone on: after the point has been taken and the take
// button opened again, or after the centre has been shown and accept opened.
// Such a key was made during the reading and takes nothing, at each of the
// three points: no further point, the centre not accepted. Presses made
// after are taken: the click that takes the next point, and a Space on
// accept once the centre shows. Single readings and adaptive points; the
// keys with the time they were made, stamped by a display clock of its own,
// or forwarded without a stamp, every key, the Space on accept too: posted
// as copies as the accessibility bus does, or handed back through the
// window system.
enum class Stempel {
    Eigen,    // the stamps of the test's input, milliseconds since its first event
    Anzeige,  // a remote display's clock: hours ahead, 100 ppm slow
    Kopie,    // copies without a stamp, posted to the window
    Ohne,     // without a stamp through the window system
};

struct SpaetFall {
    const char* name;
    bool adaptiv;
    RahmenDruck druck;
    Wiederholung art = Wiederholung::NurDruecke;
    Stempel stempel = Stempel::Eigen;
};

void PrintTo(const SpaetFall& f, std::ostream* os) { *os << f.name; }

using SpaetParameter = std::tuple<Fenster, SpaetFall>;

class RahmenSpaet : public RahmenFenster, public ::testing::WithParamInterface<SpaetParameter> {};

TEST_P(RahmenSpaet, TastenAusDerLesungNehmenNichts)
{
    fenster_ = std::get<0>(GetParam());
    const SpaetFall fall = std::get<1>(GetParam());
    if (fall.adaptiv) {
        // Accuracies every reading meets and a minimum time of 2 s: the
        // point reads until then.
        adaptivEinstellen("2");
    }
    const int dauer = fall.adaptiv ? 300 : frist(2000);
    ASSERT_TRUE(starten({"--noise", "0", "--measure-delay", QString::number(dauer)}));
    ui::MainWindow& haupt = hauptfenster();
    haupt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    mp1(true) = 0.7;
    mp1(false) = -0.3;
    std::optional<AnzeigeUhr> anzeige;
    if (fall.stempel == Stempel::Anzeige)
        anzeige.emplace(3 * 3600 + 17.5, -100);
    // Keys that reach the program while the frame's buttons are closed come
    // back once one of them is open again; there from before the frame
    // opens, as the bridge to a screen reader is.
    TraegeEingabemethode methode(
        [this] { return offen() && !rahmen_->knopf(0)->isEnabled() && !rahmen_->knopf(1)->isEnabled(); },
        fall.stempel == Stempel::Kopie  ? Weitergabe::Kopie
        : fall.stempel == Stempel::Ohne ? Weitergabe::OhneStempel
                                        : Weitergabe::MitStempel);
    ASSERT_NO_FATAL_FAILURE(rahmenOeffnen(true));
    // Three points on a circle about (0.1, -0.05).
    const double kreis[3][2] = {{0.3, -0.05}, {0.1, 0.15}, {-0.1, -0.05}};
    for (int i = 0; i < 3; ++i) {
        const bool letzter = i == 2;
        ASSERT_NO_FATAL_FAILURE(strahl(kreis[i][0], kreis[i][1]));
        const int m = m_sim.befehle('M').size();
        const int zurueck = methode.zurueckgegeben();
        const auto liest = [&] {
            return fall.adaptiv ? f_->messungLaeuft() && app().AdaptAnz >= 1 : m_sim.befehle('M').size() > m;
        };
        ASSERT_TRUE(rahmenDruecken(fall.druck, fall.art, &haupt, rahmen_->knopf(0), liest));
        ASSERT_TRUE(warten(
            [&] {
                return !offen() || rahmen_->kern().gemessen() > i + 1
                       || (rahmen_->kern().gemessen() == i + 1 && (letzter ? rahmen_->knopf(1)->isEnabled() : ruhig())
                           && !methode.haeltNoch() && methode.zurueckgegeben() > zurueck);
            },
            30000))
            << "point " << i + 1 << ": " << rahmen_->kern().gemessen() << " points, "
            << methode.zurueckgegeben() - zurueck << " keys given back";
        // A key taken for the next point starts it at one of the next polls.
        const int polls = m_sim.befehle('T').size();
        const int lesungen = m_sim.befehle('J').size();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; })) << "point " << i + 1;
        ASSERT_TRUE(offen()) << "point " << i + 1 << ": the centre was accepted by a key of its reading";
        EXPECT_EQ(rahmen_->kern().gemessen(), i + 1);
        EXPECT_EQ(m_sim.befehle('M').size(), fall.adaptiv ? 0 : i + 1) << "point " << i + 1;
        EXPECT_EQ(m_sim.befehle('J').size(), lesungen) << "point " << i + 1;
        EXPECT_EQ(rahmen_->knopf(0)->isEnabled(), !letzter);
        EXPECT_EQ(rahmen_->knopf(1)->isEnabled(), letzter);
        EXPECT_EQ(mp1(true), 0.7);
    }
    // A Space made once the centre shows accepts it (accept has the focus).
    ASSERT_TRUE(rahmen_->knopf(1)->hasFocus());
    tasteEinreihen(&haupt, Qt::Key_Space);
    ASSERT_TRUE(warten([&] { return !offen(); }));
    EXPECT_NEAR(mp1(true), 0.1, 1e-6);
    EXPECT_NEAR(mp1(false), -0.05, 1e-6);
}

// Enter presses none of the frame's buttons (they are no dialog's), however
// it comes: RahmenTasten holds that.
constexpr SpaetFall SpaetFaelle[] = {
    {"Leertaste", false, RahmenDruck::Leertaste},
    {"GehaltenKurz", false, RahmenDruck::GehaltenKurz},
    {"GehaltenLangPaare", false, RahmenDruck::GehaltenLang, Wiederholung::PaarUnmarkiert},
    {"ZweiLeertasten", false, RahmenDruck::ZweiLeertasten},
    {"AdaptivLeertaste", true, RahmenDruck::Leertaste},
    {"AdaptivGehaltenKurzPaare", true, RahmenDruck::GehaltenKurz, Wiederholung::PaarMarkiert},
    {"AdaptivGehaltenLang", true, RahmenDruck::GehaltenLang},
    {"AdaptivZweiLeertasten", true, RahmenDruck::ZweiLeertasten},
    {"AnzeigeuhrLeertaste", false, RahmenDruck::Leertaste, Wiederholung::NurDruecke, Stempel::Anzeige},
    {"AnzeigeuhrAdaptivZweiLeertasten", true, RahmenDruck::ZweiLeertasten, Wiederholung::NurDruecke,
     Stempel::Anzeige},
    {"KopieLeertaste", false, RahmenDruck::Leertaste, Wiederholung::NurDruecke, Stempel::Kopie},
    {"KopieZweiLeertasten", false, RahmenDruck::ZweiLeertasten, Wiederholung::NurDruecke, Stempel::Kopie},
    {"KopieGehaltenPaare", false, RahmenDruck::GehaltenLang, Wiederholung::PaarUnmarkiert, Stempel::Kopie},
    {"KopieAdaptivGehaltenKurz", true, RahmenDruck::GehaltenKurz, Wiederholung::NurDruecke, Stempel::Kopie},
    {"OhneStempelZweiLeertasten", false, RahmenDruck::ZweiLeertasten, Wiederholung::NurDruecke, Stempel::Ohne},
    {"OhneStempelGehaltenPaare", false, RahmenDruck::GehaltenLang, Wiederholung::PaarUnmarkiert, Stempel::Ohne},
    {"OhneStempelAdaptivLeertaste", true, RahmenDruck::Leertaste, Wiederholung::NurDruecke, Stempel::Ohne},
};

INSTANTIATE_TEST_SUITE_P(BeideFenster, RahmenSpaet,
                         ::testing::Combine(::testing::Values(Fenster::Geradheit, Fenster::Parallel),
                                            ::testing::ValuesIn(SpaetFaelle)),
                         fallName<SpaetParameter>);

// Impatient hands on the frame's take button, as on every measuring key
// (common/druckmuster.h): three quick presses, the button held down with the
// space bar (its repeats in the forms a window system gives them) and a
// second press while the reading runs take one point; a press the frame does
// not take is not kept for later: several polls after the point nothing more
// is measured. Single readings and adaptive points (one of two readings, the
// second press in the last).
struct MusterFall {
    const char* name;
    bool adaptiv;
    Druckmuster muster;
};

void PrintTo(const MusterFall& f, std::ostream* os) { *os << f.name; }

using MusterParameter = std::tuple<Fenster, MusterFall>;

class RahmenMuster : public RahmenFenster, public ::testing::WithParamInterface<MusterParameter> {};

TEST_P(RahmenMuster, EinPunkt)
{
    fenster_ = std::get<0>(GetParam());
    const MusterFall fall = std::get<1>(GetParam());
    const bool waehrendLesung = fall.muster == Druckmuster::WaehrendLesung;
    if (fall.adaptiv) {
        // Loose accuracies and no minimum time: a point ends with its second
        // reading, so the second press can fall into the last one.
        adaptivEinstellen("0");
    }
    // A 10 s reading needs the measuring time whose time-out is longer.
    if (waehrendLesung)
        setzen(abschnitt(), "Filter", "4");
    const int dauer = fall.adaptiv ? (waehrendLesung ? 2000 : 300) : (waehrendLesung ? 10000 : 300);
    ASSERT_TRUE(starten({"--x", "0.25", "--noise", "0", "--measure-delay", QString::number(dauer)}));
    ui::MainWindow& haupt = hauptfenster();
    haupt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
    ASSERT_NO_FATAL_FAILURE(rahmenOeffnen());
    rahmen_->knopf(0)->setFocus();

    Druecken d = klick([this] { return rahmen_->knopf(0); });
    if (fall.adaptiv)
        d.liestGerade = [this] { return m_sim.befehle('J').size() >= 2; };   // the point's last reading
    else
        d.liestGerade = [this] { return m_sim.befehle('M').size() >= 1; };
    ASSERT_TRUE(drueckeNachMuster(fall.muster, d));
    ASSERT_TRUE(warten([&] { return rahmen_->kern().gemessen() >= 1 && ruhig(); }, 60000))
        << rahmen_->kern().gemessen() << " points, request " << tastenstatus().toStdString();
    // A press kept for later would start at the next poll: several polls
    // later nothing more has been measured.
    const int polls = m_sim.befehle('T').size();
    const int lesungen = m_sim.befehle('J').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    ASSERT_TRUE(ruhig());
    EXPECT_TRUE(offen());
    EXPECT_EQ(rahmen_->kern().gemessen(), 1);
    EXPECT_EQ(m_sim.befehle('M').size(), fall.adaptiv ? 0 : 1);
    EXPECT_EQ(m_sim.befehle('J').size(), lesungen);
}

constexpr MusterFall MusterFaelle[] = {
    {"Drei", false, Druckmuster::DreiSchnell},
    {"Gehalten", false, Druckmuster::Gehalten},
    {"GehaltenPaareOhneMarke", false, Druckmuster::GehaltenPaareOhneMarke},
    {"WaehrendLesung", false, Druckmuster::WaehrendLesung},
    {"AdaptivDrei", true, Druckmuster::DreiSchnell},
    {"AdaptivGehalten", true, Druckmuster::Gehalten},
    {"AdaptivGehaltenPaare", true, Druckmuster::GehaltenPaare},
    {"AdaptivLetzteLesung", true, Druckmuster::WaehrendLesung},
};

INSTANTIATE_TEST_SUITE_P(BeideFenster, RahmenMuster,
                         ::testing::Combine(::testing::Values(Fenster::Geradheit, Fenster::Parallel),
                                            ::testing::ValuesIn(MusterFaelle)),
                         fallName<MusterParameter>);

} // namespace
} // namespace lunqar::test
