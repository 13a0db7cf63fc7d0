// The parallelism window against the simulator: the direction key tells
// where the next reading lands after every command that touches it, and at
// 1280 x 1024 every key of the toolbar stays reachable, with everything
// shown that can be and an adaptive point running.
#include "common/parallel_sim.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/ui/icons.h"
#include "core/ui/main_window.h"
#include "parallelism/p_datei.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/parallel_zyklus.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <functional>

namespace lunqar::test {
namespace {

using ui::FormParallel;

constexpr double L = LeerWert;

class ParallelRichtung : public ParallelSimTest {
protected:
    void SetUp() override
    {
        ParallelSimTest::SetUp();
        setzen("MessInfo_P", "BiDi_Messen", "-1");
        // A settings dialog left with Cancel: it changes nothing.
        auto& dialog = ui::MessFenster::einstellungsDialog(MessArt::Parallelitaet);
        altDialog_ = dialog;
        dialog = [this](QWidget*) { ++dialoge_; };
    }
    void TearDown() override
    {
        ParallelSimTest::TearDown();
        ui::MessFenster::einstellungsDialog(MessArt::Parallelitaet) = altDialog_;
    }

    // What the key shows and where the next reading steps agree.
    static void zeigt(FormParallel* f, bool vorwaerts)
    {
        QAction* a = f->knopf(QStringLiteral("AUTO_MESSRICHTUNG"));
        EXPECT_EQ(app().MessRichtung, vorwaerts ? -1 : 0);
        EXPECT_EQ(a->icon().cacheKey(), ui::icon(vorwaerts ? QStringLiteral("ICON91") : QStringLiteral("ICON92")).cacheKey());
        EXPECT_TRUE(a->isChecked());
        EXPECT_TRUE(a->isVisible());
        EXPECT_TRUE(a->isEnabled());
    }

    // One reading at MP 3: stored there, then the MP steps by the direction.
    void messenBeiDrei(FormParallel* f, int danach)
    {
        f->setAktuellerMP(3 - rec().ParKopf.MPBlock.AktMP);
        ASSERT_EQ(rec().ParKopf.MPBlock.AktMP, 3);
        rec().ParX.Werte[3] = L;
        const qsizetype vorher = m_sim.befehle('M').size();
        f->knopf(QStringLiteral("XYMP1"))->trigger();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('M').size() > vorher && rec().ParX.Werte[3] != L; }));
        ASSERT_TRUE(ruhig(f));
        EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, danach);
    }

    int dialoge_ = 0;
    ui::MessFenster::EinstellDialog altDialog_;
};

TEST_F(ParallelRichtung, DieTasteZeigtNachJedemWegDieRichtungDerNaechstenMessung)
{
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "0", "--noise", "0"}));
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_GE(rec().ParKopf.MPBlock.AnzMPs, 4);
    zeigt(f, true);
    const QString datei = m_umgebung.pfad("richtung.P");
    QString pfad = datei;
    ASSERT_TRUE(p_DateiSpeichern(pfad));
    QAction* richtung = f->knopf(QStringLiteral("AUTO_MESSRICHTUNG"));

    // Every command that applies the settings starts forward again; the
    // line change keeps the direction chosen.
    QSignalSpy eingerichtet(f.data(), &FormParallel::eingerichtetSignal);
    struct Weg {
        const char* name;
        std::function<void()> tun;
        bool vorwaerts;
    };
    const Weg wege[] = {
        {"EINRICHTEN",
         [&] {
             const int d = dialoge_;
             f->knopf(QStringLiteral("EINRICHTEN"))->trigger();
             ASSERT_TRUE(warten([&] { return dialoge_ == d + 1; }));
         },
         true},
        {"M_EinrichtInfo",
         [&] {
             const int d = dialoge_;
             f->menue(QStringLiteral("M_EinrichtInfo"))->trigger();
             ASSERT_TRUE(warten([&] { return dialoge_ == d + 1; }));
         },
         true},
        {"NEU",
         [&] {
             const qsizetype e = eingerichtet.size();
             m_msgs.script.antworten = {MsgAntwort::No};
             f->knopf(QStringLiteral("NEU"))->trigger();
             ASSERT_TRUE(warten([&] { return eingerichtet.size() > e; }));
             ASSERT_TRUE(ruhig(f));
         },
         true},
        {"LADEN",
         [&] {
             const qsizetype e = eingerichtet.size();
             m_msgs.script.antworten = {MsgAntwort::No};
             m_msgs.script.dateiAntworten = {datei};
             f->knopf(QStringLiteral("LADEN"))->trigger();
             ASSERT_TRUE(warten([&] { return eingerichtet.size() > e; }));
             ASSERT_TRUE(ruhig(f));
         },
         true},
        {"MLR", [&] { f->knopf(QStringLiteral("MLR"))->trigger(); }, false},
        {"MLL", [&] { f->knopf(QStringLiteral("MLL"))->trigger(); }, false},
    };
    for (const Weg& w : wege) {
        SCOPED_TRACE(w.name);
        // Backward first: the key and the next reading say so.
        if (app().MessRichtung == -1)
            richtung->trigger();
        zeigt(f, false);
        messenBeiDrei(f, 2);
        w.tun();
        zeigt(f, w.vorwaerts);
        messenBeiDrei(f, w.vorwaerts ? 4 : 2);
        // One press turns round, as the picture then says.
        richtung->trigger();
        zeigt(f, !w.vorwaerts);
        messenBeiDrei(f, w.vorwaerts ? 2 : 4);
    }
    EXPECT_EQ(dialoge_, 2);
}

// At 1280 x 1024 with every key shown that can be (reference points on a
// measuring line, the statistics switches, the direction key) and an
// adaptive point running with its progress bar: each key is on the toolbar,
// none in the overflow, none under the progress bar.
TEST_F(ParallelRichtung, JedeTasteBleibtBei1280x1024Erreichbar)
{
    app().ScaleX = 1.5;
    app().ScaleY = 1.5;
    setzen("MessInfo_P", "AutoAdapt", "-1");
    setzen("MessInfo_P", "X_Genauigkeit", "0.0001");
    setzen("MessInfo_P", "Y_Genauigkeit", "0.0001");
    setzen("MessInfo_P", "MessZeitMin", "2");
    setzen("MessInfo_P", "MessZeitMax", "30");
    setzen("MessInfo_P", "Beta1", "0");
    ASSERT_TRUE(simStarten({"--x", "0.0123", "--y", "-0.0071", "--noise", "0.002", "--intensity", "82"}));
    double jetzt = 0;
    ui::PZyklus::adaptUhr() = [&] { return jetzt; };
    ui::MainWindow& h = hauptfenster();
    h.showNormal();
    h.resize(1280, 1024);
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    auto* leiste = f->findChild<QToolBar*>(QStringLiteral("tbrParallel"));
    ASSERT_NE(leiste, nullptr);
    QProgressBar* balken = f->zyklus()->adaptProgress();
    const QString ordner = qEnvironmentVariable("LUNQAR_SCREENSHOT_DIR");
    auto bild = [&](const char* name) {
        if (ordner.isEmpty())
            return;
        QTest::qWait(200);
        ASSERT_TRUE(QDir().mkpath(ordner));
        ASSERT_TRUE(f->window()->grab().save(ordner + QLatin1Char('/') + QLatin1String(name)));
    };
    auto alleErreichbar = [&] {
        QCoreApplication::processEvents();
        int keys = 0;
        for (QAction* a : leiste->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            ++keys;
            QWidget* w = leiste->widgetForAction(a);
            EXPECT_NE(w, nullptr) << a->objectName().toStdString();
            if (!w)
                continue;
            EXPECT_TRUE(w->isVisible()) << a->objectName().toStdString() << " in the overflow";
            const QRect g(w->mapTo(f, QPoint(0, 0)), w->size());
            EXPECT_LE(g.right(), leiste->mapTo(f, QPoint(leiste->width() - 1, 0)).x()) << a->objectName().toStdString();
            if (balken->isVisible()) {
                EXPECT_LT(g.right(), balken->mapTo(f, QPoint(0, 0)).x()) << a->objectName().toStdString()
                                                                         << " under the progress bar";
            }
        }
        return keys;
    };

    // Everything that can be shown: a measuring line with reference points,
    // the statistics switches, the direction key.
    f->knopf(QStringLiteral("MLR"))->trigger();
    f->knopf(QStringLiteral("REF"))->trigger();
    f->knopf(QStringLiteral("STATISTIK"))->trigger();
    ASSERT_TRUE(f->knopf(QStringLiteral("REF1"))->isVisible());
    ASSERT_TRUE(f->knopf(QStringLiteral("w"))->isVisible());
    ASSERT_TRUE(f->knopf(QStringLiteral("AUTO_MESSRICHTUNG"))->isVisible());
    EXPECT_EQ(alleErreichbar(), 30);
    bild("parallelism-toolbar-ref.png");

    // An adaptive point under way: its progress bar beside the keys.
    f->knopf(QStringLiteral("XYMP1"))->trigger();
    ASSERT_TRUE(warten([&] { return balken->isVisible() && app().AdaptAnz >= 5; }));
    EXPECT_EQ(alleErreichbar(), 30);
    bild("parallelism-toolbar-adaptive.png");
    // Its own key stays open (a new press ends it), the other measuring keys wait.
    EXPECT_TRUE(f->knopf(QStringLiteral("XYMP1"))->isEnabled());
    EXPECT_FALSE(f->knopf(QStringLiteral("XYMPN"))->isEnabled());
}

} // namespace
} // namespace lunqar::test
