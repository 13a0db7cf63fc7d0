// The real measuring windows on the main window's command table, end to end
// against the simulator on pseudo-terminals: each modal row (F3, F6,
// "3D_NUM", "StartTCP") blocks the main window while its window is open, an
// open straightness window lets go of its ports meanwhile and polls again
// once the other window has gone, its measurement untouched.
#include "fenster_zeilen.h"

#include "core/dictionary.h"
#include "core/ui/icons.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/geradheit_befehle.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace lunqar::test {
namespace {

TEST_F(FensterZeilen, ModalRowsBlockTheMainWindowAndBorrowTheStraightnessPorts)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--distance", "1500"}));
    ui::MainWindow& h = verdrahtet();
    QPointer<ui::FormGeradheit> g = geradheitOeffnen();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(warten([&] { return g->istOnline() && g->kameraPort().istOffen(); }));
    ASSERT_TRUE(pollt());
    auto* gRahmen = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_NE(gRahmen, nullptr);
    const Integer status = app().records.GerKopf.DateiStand.DateiStatus;
    const Integer mps = app().records.GerKopf.MPBlock.AnzMPs;
    const QString titel = g->windowTitle();

    for (const Zeile& z : kZeilen) {
        SCOPED_TRACE(z.befehl);
        QAction* a = h.befehl(QString::fromUtf8(z.befehl));
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        QPointer<MessFenster> f = z.offen();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(app().AktMessArt, z.art);

        // Modal: the main window's commands, its menus and the straightness
        // window unusable while the window is open.
        EXPECT_EQ(h.tabelle().modalesFenster(), f.data());
        EXPECT_FALSE(a->isEnabled());
        for (const char* n : {"M_Geradheit", "M_DateiOeffnen(0)", "M_File_H", "M_Beenden", "DateiOeffnen"})
            EXPECT_FALSE(h.befehl(QString::fromLatin1(n))->isEnabled()) << n;
        EXPECT_TRUE(menuesGesperrt(h.menuBar()));
        EXPECT_FALSE(gRahmen->isEnabled());

        // The straightness window has let go of its port; the new window
        // opened it again and polls on it. (The simulator samples its
        // terminals every 50 ms and may miss so short a gap: the window's
        // own port state tells.)
        EXPECT_FALSE(g->timer("tmrPolling")->isActive());
        EXPECT_FALSE(g->kameraPort().istOffen());
        ASSERT_TRUE(warten([&] { return f && z.amEmpfaenger(f); }));
        if (z.amEmpfaenger == polltSelbst) {
            ASSERT_TRUE(pollt());
        }
        ASSERT_TRUE(warten([] { return QApplication::overrideCursor() == nullptr; }));

        // Closed: the main window usable again, the straightness window
        // online and polling, its measurement as it was.
        m_msgs.script.antworten = {MsgAntwort::No};
        QTimer::singleShot(0, f, [f] { f->close(); });
        ASSERT_TRUE(warten([&] { return f.isNull() && h.tabelle().modalesFenster() == nullptr; }));
        EXPECT_EQ(z.offen(), nullptr);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_TRUE(h.befehl(QStringLiteral("M_Beenden"))->isEnabled());
        EXPECT_TRUE(menuesFrei(h.menuBar()));
        EXPECT_TRUE(gRahmen->isEnabled());
        EXPECT_EQ(h.mdiArea()->subWindowList().size(), 1);
        ASSERT_TRUE(warten([&] { return g->istOnline() && g->kameraPort().istOffen() && g->timer("tmrPolling")->isActive(); }));
        ASSERT_TRUE(pollt());
        EXPECT_EQ(app().records.GerKopf.DateiStand.DateiStatus, status);
        EXPECT_EQ(app().records.GerKopf.MPBlock.AnzMPs, mps);
        EXPECT_EQ(g->windowTitle(), titel);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(FensterZeilen, ABusyStraightnessWindowRefusesEveryModalRow)
{
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = verdrahtet();
    QPointer<ui::FormGeradheit> g = geradheitOeffnen();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(pollt());
    // An adjustment run in progress: the window is not idle.
    g->knopf(QStringLiteral("XYMPN"))->trigger();
    ASSERT_TRUE(warten([&] { return g->timer("tmrJ")->isActive(); }));
    ASSERT_FALSE(g->untaetig());
    const int offen = m_sim.anzahl(QStringLiteral("receiver open"));
    m_msgs.script.boxes.clear();
    for (const Zeile& z : kZeilen) {
        SCOPED_TRACE(z.befehl);
        h.befehl(QString::fromUtf8(z.befehl))->trigger();
        EXPECT_EQ(z.offen(), nullptr);
        EXPECT_EQ(h.tabelle().modalesFenster(), nullptr);
    }
    ASSERT_EQ(m_msgs.script.boxes.size(), std::size(kZeilen));
    for (const auto& b : m_msgs.script.boxes)
        EXPECT_EQ(b.text, DicText(6090));
    EXPECT_EQ(m_sim.anzahl(QStringLiteral("receiver open")), offen);
    EXPECT_TRUE(g->kameraPort().istOffen()) << m_sim.zeilen().mid(m_sim.zeilen().size() - 40).join('|').toStdString()
                                            << texte().join('|').toStdString();
    // The run goes on; the same key ends it.
    ASSERT_TRUE(warten([&] { return m_sim.befehle('J').size() >= 5; }));
    g->knopf(QStringLiteral("XYMPN"))->trigger();
    ASSERT_TRUE(warten([&] { return g->timer("tmrPolling")->isActive() && !g->timer("tmrJ")->isActive(); }));
}

// The straightness and the parallelism window share the measuring
// direction, and the parallelism window starts forward: the straightness
// window's key, backward before, shows forward once it is back.
TEST_F(FensterZeilen, TheStraightnessDirectionKeyShowsTheDirectionAfterAParallelismWindow)
{
    setzen("MessInfo_G", "BiDi_Messen", "-1");
    setzen("MessInfo_P", "BiDi_Messen", "-1");
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = verdrahtet();
    QPointer<ui::FormGeradheit> g = geradheitOeffnen();
    ASSERT_NE(g, nullptr);
    QAction* richtung = g->knopf(QStringLiteral("AUTO_MESSRICHTUNG"));
    ASSERT_TRUE(richtung->isVisible());
    richtung->trigger();
    ASSERT_EQ(app().MessRichtung, 0);
    h.befehl(QStringLiteral("M_Parallelität"))->trigger();
    QPointer<ui::FormParallel> p = ui::FormParallel::offen();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(warten([&] { return p->eingerichtet(); }));
    EXPECT_EQ(app().MessRichtung, -1);
    m_msgs.script.antworten = {MsgAntwort::No};
    p->close();
    ASSERT_TRUE(warten([&] { return p.isNull() && h.tabelle().modalesFenster() == nullptr; }));
    EXPECT_EQ(app().MessRichtung, -1);
    EXPECT_EQ(richtung->icon().cacheKey(), ui::icon(QStringLiteral("ICON91")).cacheKey());
    EXPECT_TRUE(richtung->isChecked());
}

// F3 is the straightness window's save and the main window's parallelism:
// the measuring window's own key wins while it is the active one, F3 starts
// parallelism elsewhere, and neither is ever an ambiguous shortcut (which
// would trigger nothing at all).
TEST_F(FensterZeilen, F3SavesInTheActiveStraightnessWindowAndStartsParallelismElsewhere)
{
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = verdrahtet();
    h.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
    QPointer<ui::FormGeradheit> g = geradheitOeffnen();
    ASSERT_NE(g, nullptr);
    QAction* speichern = g->menue(ui::GMenue::Speichern);
    QAction* parallel = h.befehl(QStringLiteral("M_Parallelität"));
    ASSERT_EQ(speichern->shortcut(), QKeySequence(Qt::Key_F3));
    ASSERT_EQ(parallel->shortcut(), QKeySequence(Qt::Key_F3));
    QSignalSpy gespeichert(speichern, &QAction::triggered);
    QSignalSpy gestartet(parallel, &QAction::triggered);

    // In the straightness window, wherever its focus is: its save (a new
    // measurement asks for a name; none given).
    m_msgs.script.dateiAntworten = {QString()};
    g->setFocus();
    ASSERT_TRUE(warten([&] { return g->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == g; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));
    EXPECT_EQ(gestartet.count(), 0);
    EXPECT_EQ(ui::FormParallel::offen(), nullptr);

    // Elsewhere (no measuring window active): the parallelism window.
    h.mdiArea()->setActiveSubWindow(nullptr);
    h.setFocus();
    ASSERT_TRUE(warten([&] { return h.mdiArea()->currentSubWindow() == nullptr; }));
    QTest::keyClick(&h, Qt::Key_F3);
    ASSERT_TRUE(warten([&] { return gestartet.count() == 1; }));
    EXPECT_EQ(gespeichert.count(), 1);
    QPointer<ui::FormParallel> f = ui::FormParallel::offen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([&] { return f->eingerichtet(); }));

    // In the parallelism window F3 is its own save again, and the main
    // window's F3 (blocked meanwhile) starts nothing.
    QAction* pSpeichern = f->menue(QStringLiteral("M_Speichern"));
    ASSERT_NE(pSpeichern, nullptr);
    QSignalSpy pGespeichert(pSpeichern, &QAction::triggered);
    f->setFocus();
    QTest::keyClick(f, Qt::Key_F3);
    ASSERT_TRUE(warten([&] { return pGespeichert.count() == 1; }));
    EXPECT_EQ(gestartet.count(), 1);
    EXPECT_EQ(gespeichert.count(), 1);
}

} // namespace
} // namespace lunqar::test
