// Menu keys (Alt and the letter a menu marks) open the menus of a measuring
// window from the moment it is there, pressed as the window system delivers
// them, without a click into the window first; and again after a reading
// taken with Ctrl+M, whose keys are disabled while it runs. Every window of
// the work area, each menu of its bar.
#include "fenster_zeilen.h"

#include "common/eingabe.h"
#include "core/ui/beschleuniger.h"
#include "statistics/ui/form_gerad_statistik.h"
#include "statistics/ui/wire_statistics.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace lunqar::test {
namespace {

struct Fall {
    const char* name;
    const char* befehl;    // of the main window
    bool messen;           // Ctrl+M takes a reading there
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class MenueTasten : public FensterZeilen, public ::testing::WithParamInterface<Fall> {
protected:
    // The window the main window's command opens, once it has set itself up.
    QWidget* oeffnen(const char* befehl)
    {
        ui::MainWindow& h = verdrahtet();
        ui::wireStatistics(h);
        h.activateWindow();
        if (!QTest::qWaitForWindowActive(&h))
            return nullptr;
        QAction* a = h.befehl(QString::fromUtf8(befehl));
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        QWidget* f = nullptr;
        warten([&] {
            const auto rahmen = h.mdiArea()->subWindowList();
            f = rahmen.isEmpty() ? nullptr : rahmen.last()->widget();
            auto* m = qobject_cast<MessFenster*>(f);
            auto* s = qobject_cast<ui::FormGeradStatistik*>(f);
            return (m && m->einrichtungBegonnen() && !m->transaktionLaeuft()) || (s && s->eingerichtet());
        });
        return f;
    }

    // Alt and the menu's letter open it; Escape twice closes it again and
    // leaves the bar, as a user does.
    ::testing::AssertionResult menueTaste(QMenuBar* leiste, QAction* eintrag)
    {
        const QChar z = ui::BeschleunigerZeichen(eintrag->text());
        if (z.isNull())
            return ::testing::AssertionFailure() << eintrag->text().toStdString() << " has no key";
        tasteEinreihen(&hauptfenster(), Qt::Key(z.toUpper().unicode()), Qt::AltModifier);
        const bool offen = warten([&] { return QApplication::activePopupWidget() == eintrag->menu(); }, 3000);
        if (QWidget* p = QApplication::activePopupWidget())
            tasteEinreihen(p, Qt::Key_Escape);
        warten([] { return QApplication::activePopupWidget() == nullptr; });
        tasteEinreihen(leiste, Qt::Key_Escape);
        warten([&] { return !leiste->hasFocus(); });
        if (!offen)
            return ::testing::AssertionFailure() << "Alt+" << QString(z).toStdString() << " did not open "
                                                 << eintrag->text().toStdString();
        return ::testing::AssertionSuccess();
    }

    void jedesMenue(QWidget* f, const char* wann)
    {
        auto* leiste = f->findChild<QMenuBar*>();
        ASSERT_NE(leiste, nullptr);
        for (QAction* a : leiste->actions()) {
            if (a->menu() && a->isVisible() && a->isEnabled()) {
                EXPECT_TRUE(menueTaste(leiste, a)) << wann;
            }
        }
    }
};

TEST_P(MenueTasten, OeffnenDieMenuesImFrischenFensterUndNachEinerMessung)
{
    ASSERT_TRUE(simStarten({"--x", "0.25", "--noise", "0"}));
    QPointer<QWidget> f = oeffnen(GetParam().befehl);
    ASSERT_NE(f, nullptr);
    jedesMenue(f, "in the fresh window");
    if (!GetParam().messen)
        return;
    auto* m = static_cast<MessFenster*>(f.data());
    auto* einzel = f->findChild<QAction*>(QStringLiteral("M_SingleMeas"));
    ASSERT_NE(einzel, nullptr);
    ASSERT_TRUE(warten([&] { return einzel->isEnabled(); }));
    const auto messungen = m_sim.befehle('M').size();
    tasteEinreihen(&hauptfenster(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(warten([&] { return m_sim.befehle('M').size() > messungen; }));
    ASSERT_TRUE(wiederBereit(m));
    ASSERT_TRUE(warten([&] { return einzel->isEnabled(); }));
    jedesMenue(f, "after a reading");
}

INSTANTIATE_TEST_SUITE_P(Fenster, MenueTasten,
                         ::testing::Values(Fall{"Geradheit", "M_Geradheit", true},
                                           Fall{"Parallel", "M_Parallelität", true},
                                           Fall{"Position", "M_Position", true}, Fall{"Live", "3D_NUM", true},
                                           Fall{"Umgebung", "M_UmgebungsAnalyse", false},
                                           Fall{"Fernsteuerung", "StartTCP", false},
                                           Fall{"Statistik", "GeradheitStatistik", false}),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
