// Adaptive measuring in the straightness window against the simulator: the
// point is stored at the first reading whose mean is accurate enough, as
// recomputed here from the raw replies the simulator printed; the
// adaptation-error dialog when time runs out.
#include "common/fenster_sim.h"

#include "common/eingabe.h"

#include "core/dictionary.h"
#include "core/app_state.h"
#include "core/profile.h"
#include "core/studentt.h"
#include "core/ui/form_adapt_fehler.h"
#include "core/ui/main_window.h"
#include "straightness/ui/form_geradheit.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <cmath>
#include <memory>
#include <vector>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;

struct AdaptFall {
    int montage;
    bool beta99;
};

void PrintTo(const AdaptFall& f, std::ostream* os) { *os << "montage " << f.montage << (f.beta99 ? " 99%" : " 95%"); }

class Adaptiv : public FensterTest, public ::testing::WithParamInterface<AdaptFall> {
protected:
    void adaptivEinstellen(const char* zeitMin, const char* zeitMax)
    {
        setzen("MessInfo_G", "AutoAdapt", "-1");
        setzen("MessInfo_G", "MessZeitMin", zeitMin);
        setzen("MessInfo_G", "MessZeitMax", zeitMax);
        setzen("MessInfo_G", "X_Genauigkeit", "0.002");
        setzen("MessInfo_G", "Y_Genauigkeit", "0.002");
        setzen("MessInfo_G", "Beta1", "0");
    }
    // Raw X and Y of the j replies the simulator sent, in mm.
    std::vector<std::pair<double, double>> jAntworten()
    {
        std::vector<std::pair<double, double>> v;
        for (const QString& z : m_sim.zeilen())
            if (z.startsWith("receiver reply j ")) {
                const QStringList w = z.split(' ');
                v.push_back({(w[3].toDouble() - 250000) / 10000, (w[4].toDouble() - 250000) / 10000});
            }
        return v;
    }
};

TEST_P(Adaptiv, GespeichertBeimErstenGenuegendGenauenMittel)
{
    const int montage = GetParam().montage;
    adaptivEinstellen("0", "60");
    setzen("MessInfo_G", "Montage", QString::number(montage));
    setzen("MessInfo_G", "Beta1", GetParam().beta99 ? "-1" : "0");
    // A noise that needs some 20 (95 %) to 30 (99 %) readings for 0.002 mm:
    // enough to decide at one of them, few enough for a loaded machine.
    ASSERT_TRUE(simStarten({"--x", "0.3", "--y", "-0.1", "--noise", "0.004"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; })) << m_sim.zeilen().join('|').toStdString();
    ASSERT_TRUE(warten([&] { return f->timer("tmrPolling")->isActive(); }));

    const auto j = jAntworten();
    int erwartet = 0;
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < j.size() && !erwartet; ++i) {
        sx += j[i].first;
        sy += j[i].second;
        sxx += j[i].first * j[i].first;
        syy += j[i].second * j[i].second;
        const double n = double(i + 1);
        if (n < 2)
            continue;
        const double t = StudentT(long(n) - 1, GetParam().beta99 ? 1 : 5);
        const double gx = t * std::sqrt(std::max(0.0, (n * sxx - sx * sx) / (n * (n - 1)))) / std::sqrt(n);
        const double gy = t * std::sqrt(std::max(0.0, (n * syy - sy * sy) / (n * (n - 1)))) / std::sqrt(n);
        if (gx < 0.002 && gy < 0.002)
            erwartet = int(n);
    }
    ASSERT_GT(erwartet, 0);
    EXPECT_EQ(int(j.size()), erwartet);   // no J after the deciding reading
    EXPECT_EQ(m_sim.anzahl("receiver cmd 02--J"), erwartet);
    EXPECT_EQ(m_sim.befehle('M').size(), 0);
    const double vz = montage == 2 ? -1.0 : 1.0;
    EXPECT_NEAR(rec().GerX.Werte[1], vz * sx / erwartet, 1e-9);
    EXPECT_NEAR(rec().GerY.Werte[1], vz * sy / erwartet, 1e-9);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 2);
    EXPECT_FALSE(f->findChild<QProgressBar*>("AdaptProgress")->isVisible());
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Montage, Adaptiv,
                         ::testing::Values(AdaptFall{0, false}, AdaptFall{2, false}, AdaptFall{0, true}));

class AdaptivZeit : public Adaptiv {};

TEST_F(AdaptivZeit, NichtsVorMessZeitMin)
{
    adaptivEinstellen("2", "60");
    // The point's clock moves 0.5 s each time it is read: at the start and
    // at every reading, however fast the machine is.
    auto jetzt = std::make_shared<double>(0.0);
    FormGeradheit::adaptUhr() = [jetzt] { return *jetzt += 0.5; };
    ASSERT_TRUE(simStarten({"--x", "0.3", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    m_sim.senden("key M");
    const bool ok = warten([&] { return gespeichert.count() == 1; });
    FormGeradheit::adaptUhr() = nullptr;
    ASSERT_TRUE(ok) << m_sim.zeilen().join('|').toStdString();
    // Without noise two readings would do; the point waits for its minimum
    // time: started at 0.5 s, readings at 1.0 .. 2.5 s are too early, the
    // one at 3.0 s decides.
    EXPECT_EQ(m_sim.befehle('J').size(), 5);
    EXPECT_NEAR(rec().GerX.Werte[1], 0.3, 1e-9);
}

TEST_F(AdaptivZeit, StrahlWegBeendetDenPunktOhneIhnZuSpeichern)
{
    adaptivEinstellen("0", "60");
    setzen("MessInfo_G", "X_Genauigkeit", "0.0001");
    ASSERT_TRUE(simStarten({"--noise", "0.2"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    auto* fortschritt = f->findChild<QProgressBar*>("AdaptProgress");
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return !fortschritt->isHidden() && m_sim.anzahl("receiver cmd 02--J") >= 3; }));
    m_sim.senden("intensity 9");
    ASSERT_TRUE(warten([&] { return fortschritt->isHidden() && f->timer("tmrPolling")->isActive(); }));
    EXPECT_EQ(rec().GerX.Werte[1], LeerWert);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 1);
    EXPECT_EQ(f->tastenstatus(), "K");
}

class AdaptivFehler : public Adaptiv {};

TEST_F(AdaptivFehler, DialogNachAblaufUndLaengereZeitFuerDieNaechstenPunkte)
{
    adaptivEinstellen("0", "2");
    // The accuracy reached in 2 s depends on how many readings the machine
    // managed: on an idle one about 60, under a parallel build three or
    // fewer. With this noise the limit is missed at 60 readings and the
    // proposal stays below 100 s from three readings on.
    ASSERT_TRUE(simStarten({"--noise", "0.02"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    double vorschlag = -1;
    QString farbe, zeile5;
    bool annehmbar = false;
    QTimer klicker;
    QObject::connect(&klicker, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ui::FormAdaptFehlerG*>(QApplication::activeModalWidget());
        if (!d)
            return;
        klicker.stop();
        vorschlag = d->vorschlag();
        farbe = d->meldung(2)->palette().color(QPalette::Window).name();
        zeile5 = d->meldung(5)->text();
        annehmbar = d->knopf(0)->isEnabled();
        // The dialog runs its own event loop above the test's wait: left open
        // it would block the test for ever, so it is always closed.
        d->knopf(annehmbar ? 0 : 1)->click();
    });
    klicker.start(20);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return vorschlag >= 0; }));
    ASSERT_TRUE(warten([&] { return f->timer("tmrPolling")->isActive(); }));
    EXPECT_EQ(farbe, "#ff0000");
    EXPECT_TRUE(annehmbar) << zeile5.toStdString() << " after " << m_sim.anzahl("receiver cmd 02--J") << " readings";
    EXPECT_NEAR(vorschlag, std::nearbyint(app().AdaptGenauX / 0.002 > app().AdaptGenauY / 0.002
                                              ? app().AdaptGenauX / 0.002 / 1.1 * 2
                                              : 2 * (app().AdaptGenauY / 0.002 / 1.1)),
                0.0);
    EXPECT_EQ(zeile5, DicFormat(8005, {QString::number(vorschlag)}));
    EXPECT_EQ(GetProfile("MessInfo_G", "MessZeitMax", "").toDouble(), vorschlag);
    EXPECT_EQ(rec().GerKopf.AdaptParameter.MessZeitMax, vorschlag);
    EXPECT_EQ(rec().GerX.Werte[1], LeerWert);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 1);
}

// Escape, pressed as the window system delivers it, closes the dialog as its
// end key does: the point ends without a value, the time stays, and the
// window measures on.
TEST_F(AdaptivFehler, EscapeSchliesstDenDialogWieSeinEndeKnopf)
{
    adaptivEinstellen("0", "2");
    ASSERT_TRUE(simStarten({"--noise", "0.02"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    int ticks = 0;   // since Escape was pressed
    bool geklickt = false;
    QTimer druecker;
    QObject::connect(&druecker, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ui::FormAdaptFehlerG*>(QApplication::activeModalWidget());
        if (ticks > 0)
            ++ticks;
        if (!d || !d->isActiveWindow())
            return;
        if (ticks == 0) {
            ticks = 1;
            tasteEinreihen(d, Qt::Key_Escape);
        } else if (ticks > 100) {
            // Left open, the dialog's own loop would hold the test for ever.
            geklickt = true;
            d->knopf(1)->click();
        }
    });
    druecker.start(20);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return ticks > 0 && QApplication::activeModalWidget() == nullptr; }));
    druecker.stop();
    EXPECT_FALSE(geklickt) << "Escape did not close the dialog";
    ASSERT_TRUE(warten([&] { return f->timer("tmrPolling")->isActive(); }));
    EXPECT_EQ(GetProfile("MessInfo_G", "MessZeitMax", "").trimmed(), QStringLiteral("2"));
    EXPECT_EQ(rec().GerKopf.AdaptParameter.MessZeitMax, 2);
    EXPECT_EQ(rec().GerX.Werte[1], LeerWert);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 1);
}

} // namespace
} // namespace lunqar::test
