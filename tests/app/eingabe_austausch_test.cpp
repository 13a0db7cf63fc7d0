// User input never runs inside an instrument exchange, end to end: with the
// simulator answering each command 300 ms late, a main-window command, a
// window key and a double-click on the diagnostic line arrive (as the window
// system delivers them) while the straightness window's poll waits for its
// reply. Each runs once, right after the exchange; none is refused as busy;
// and the instrument never gets a second command before the reply to the
// first. The start-up search keeps every command disabled and ends cleanly
// when the main window is closed meanwhile.
#include "fenster_zeilen.h"

#include "common/eingabe.h"
#include "core/dictionary.h"
#include "instruments/port_suche.h"
#include "instruments/ui/wire_instruments.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/wire_straightness.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace lunqar::test {
namespace {

// Counts the user input delivered to any object, and how much of it while
// the straightness window's receiver exchange was waiting.
class Zeuge : public QObject {
public:
    explicit Zeuge(std::function<bool()> imAustausch) : imAustausch_(std::move(imAustausch))
    {
        qApp->installEventFilter(this);
    }
    ~Zeuge() override { qApp->removeEventFilter(this); }
    int eingaben = 0;
    int imAustausch = 0;
    int tasten = 0;
    int schliessen = 0;
    bool dicBeimSchliessen = false;
    // A window of this name shown: how often, and how often during an exchange.
    QString beobachtet;
    int gezeigt = 0;
    int gezeigtImAustausch = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            ++tasten;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyRelease:
            ++eingaben;
            imAustausch += imAustausch_();
            break;
        case QEvent::Show:
            if (!beobachtet.isEmpty() && o->objectName() == beobachtet) {
                ++gezeigt;
                gezeigtImAustausch += imAustausch_();
            }
            break;
        case QEvent::Close:
            if (schliessen++ == 0)
                dicBeimSchliessen = DicOffen();
            imAustausch += imAustausch_();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<bool()> imAustausch_;
};

// Runs tun once, from inside the next exchange of the port (a timer the
// exchange's wait serves).
void imAustausch(const SerialPortControl& port, std::function<void()> tun)
{
    auto* uhr = new QTimer;
    uhr->setInterval(2);
    QObject::connect(uhr, &QTimer::timeout, [uhr, &port, tun] {
        if (!port.austauschLaeuft())
            return;
        uhr->stop();
        uhr->deleteLater();
        tun();
    });
    uhr->start();
}

QWidget* knopfWidget(QAction* a)
{
    for (QObject* o : a->associatedObjects())
        if (auto* b = qobject_cast<QToolButton*>(o))
            return b;
    return nullptr;
}

class EingabeImAustausch : public FensterZeilen {
protected:
    // The straightness window polling a receiver that answers 300 ms late.
    ui::FormGeradheit* langsamOeffnen()
    {
        if (!simStarten({"--reply-delay", "300", "--trace-replies"}))
            return nullptr;
        verdrahtet();
        ui::FormGeradheit* g = geradheitOeffnen();
        if (!g || !warten([g] { return g->istOnline() && g->kameraPort().istOffen(); }) || !pollt(2))
            return nullptr;
        return g;
    }
    QStringList verschraenkt() { return m_sim.verschraenkteBefehle(frist(1500)); }
    int sBefehle()
    {
        return int(m_sim.befehle('S').size());
    }
};

struct Befehl {
    const char* knopf;       // toolbar key of the main window
    MessFenster* (*offen)();
};

TEST_F(EingabeImAustausch, MainWindowCommandsDuringAPollRunOnceAfterItNeverRefused)
{
    QPointer<ui::FormGeradheit> g = langsamOeffnen();
    ASSERT_NE(g, nullptr);
    ui::MainWindow& h = verdrahtet();
    Zeuge zeuge([g] { return g && g->kameraPort().austauschLaeuft(); });
    const Befehl befehle[] = {
        {"Parallelität", kZeilen[0].offen},
        {"Position", kZeilen[1].offen},
        {"3D_NUM", kZeilen[2].offen},
        {"StartTCP", kZeilen[3].offen},
    };
    for (const Befehl& b : befehle) {
        SCOPED_TRACE(b.knopf);
        QWidget* knopf = h.werkzeugleiste()->widgetForAction(h.befehl(QString::fromUtf8(b.knopf)));
        ASSERT_NE(knopf, nullptr);
        m_msgs.script.boxes.clear();
        const int vorher = zeuge.eingaben;
        int geoeffnet = 0;
        bool klickImAustausch = false;
        QMetaObject::Connection c = QObject::connect(h.befehl(QString::fromUtf8(b.knopf)), &QAction::triggered,
                                                     [&] { ++geoeffnet; });
        bool untaetigImPoll = false;
        imAustausch(g->kameraPort(), [&] {
            klickEinreihen(knopf);
            klickImAustausch = g && g->kameraPort().austauschLaeuft();
            // A poll in flight is no measurement.
            untaetigImPoll = g && g->untaetig();
        });
        ASSERT_TRUE(warten([&] { return b.offen() != nullptr; })) << texte().join('|').toStdString();
        QObject::disconnect(c);
        EXPECT_TRUE(klickImAustausch);
        EXPECT_TRUE(untaetigImPoll);
        EXPECT_GT(zeuge.eingaben, vorher);
        EXPECT_EQ(zeuge.imAustausch, 0);
        EXPECT_EQ(geoeffnet, 1);
        EXPECT_FALSE(texte().contains(DicText(6090))) << texte().join('|').toStdString();
        // Closed again: the straightness window polls once more.
        QPointer<MessFenster> f = b.offen();
        m_msgs.script.antworten = {MsgAntwort::No};
        QTimer::singleShot(0, f, [f] { f->close(); });
        ASSERT_TRUE(warten([&] { return f.isNull() && h.tabelle().modalesFenster() == nullptr; }));
        ASSERT_TRUE(warten([&] { return g->istOnline() && g->timer("tmrPolling")->isActive(); }));
        ASSERT_TRUE(pollt(2));
    }
    EXPECT_TRUE(verschraenkt().isEmpty()) << verschraenkt().join('\n').toStdString();
}

TEST_F(EingabeImAustausch, SettingsThroughTheMenusDuringPollsOpenOnceNeverRefused)
{
    // Extras > Settings > Straightness, each click arriving while a poll
    // waits for its reply: each menu opens after it, the dialog once.
    QPointer<ui::FormGeradheit> g = langsamOeffnen();
    ASSERT_NE(g, nullptr);
    ui::MainWindow& h = verdrahtet();
    Zeuge zeuge([g] { return g && g->kameraPort().austauschLaeuft(); });
    zeuge.beobachtet = QStringLiteral("FormOptionsG");
    // The main window's own menus (the measuring window has menus of its own).
    auto untermenue = [](const QList<QAction*>& aktionen, const char* name) -> QMenu* {
        for (QAction* a : aktionen)
            if (a->menu() && a->menu()->objectName() == QLatin1String(name))
                return a->menu();
        return nullptr;
    };
    QMenu* extras = untermenue(h.menuBar()->actions(), "M_Extras");
    QMenu* grund = extras ? untermenue(extras->actions(), "M_IniFile") : nullptr;
    QAction* gerade = h.befehl(QStringLiteral("M_File_G"));
    ASSERT_TRUE(extras && grund && gerade && gerade->isEnabled());
    imAustausch(g->kameraPort(), [&] {
        klickEinreihen(h.menuBar(), h.menuBar()->actionGeometry(extras->menuAction()).center());
    });
    ASSERT_TRUE(warten([&] { return extras->isVisible(); }));
    imAustausch(g->kameraPort(), [&] { klickEinreihen(extras, extras->actionGeometry(grund->menuAction()).center()); });
    ASSERT_TRUE(warten([&] { return grund->isVisible(); }));
    // The user closes the dialog with its close box, as the window system
    // delivers it: a reject called straight from a timer would run inside
    // whatever poll the dialog's loop is serving and be counted as input
    // during an exchange, depending on how late the machine showed the dialog.
    amModalenDialog(QStringLiteral("FormOptionsG"), [](QWidget* d) { schliessenEinreihen(d); });
    imAustausch(g->kameraPort(), [&] { klickEinreihen(grund, grund->actionGeometry(gerade).center()); });
    ASSERT_TRUE(warten([&] { return zeuge.gezeigt == 1 && QApplication::activeModalWidget() == nullptr; }))
        << texte().join('|').toStdString();
    EXPECT_EQ(zeuge.gezeigtImAustausch, 0);
    EXPECT_EQ(zeuge.imAustausch, 0);
    EXPECT_FALSE(texte().contains(DicText(6090))) << texte().join('|').toStdString();
    ASSERT_TRUE(warten([&] { return g->timer("tmrPolling")->isActive(); }));
    ASSERT_TRUE(pollt(2));
    EXPECT_EQ(zeuge.gezeigt, 1);
    EXPECT_TRUE(verschraenkt().isEmpty()) << verschraenkt().join('\n').toStdString();
}

TEST_F(EingabeImAustausch, WindowKeyAndDiagnosticDoubleClickRunOnceAfterThePoll)
{
    QPointer<ui::FormGeradheit> g = langsamOeffnen();
    ASSERT_NE(g, nullptr);
    Zeuge zeuge([g] { return g && g->kameraPort().austauschLaeuft(); });
    g->diagnoseUmschalten();
    ASSERT_TRUE(warten([&] { return g->diagnose(1)->isVisible(); }));

    // A double-click on the second diagnostic line: one "S" exchange,
    // after the poll's, and the poll again afterwards.
    const int s = sBefehle();
    imAustausch(g->kameraPort(), [&] { doppelKlickEinreihen(g->diagnose(1)); });
    ASSERT_TRUE(warten([&] { return sBefehle() == s + 1; })) << m_sim.zeilen().join('|').toStdString();
    ASSERT_TRUE(warten([&] { return g->timer("tmrPolling")->isActive(); }));
    ASSERT_TRUE(pollt(2));
    EXPECT_EQ(sBefehle(), s + 1);
    EXPECT_FALSE(g->timer("tmrJ")->isActive());

    // The single-measurement key: one "M", after the poll's exchange.
    QWidget* einzel = knopfWidget(g->knopf(QStringLiteral("XYMP1")));
    ASSERT_NE(einzel, nullptr);
    const int m = int(m_sim.befehle('M').size());
    imAustausch(g->kameraPort(), [&] { klickEinreihen(einzel); });
    ASSERT_TRUE(warten([&] { return m_sim.befehle('M').size() == m + 1; })) << m_sim.zeilen().join('|').toStdString();
    ASSERT_TRUE(pollt(2));
    EXPECT_EQ(m_sim.befehle('M').size(), m + 1);
    EXPECT_GT(zeuge.eingaben, 0);
    EXPECT_EQ(zeuge.imAustausch, 0);
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
    EXPECT_TRUE(verschraenkt().isEmpty()) << verschraenkt().join('\n').toStdString();
}

TEST_F(EingabeImAustausch, StartUpSearchDisablesEveryCommandAndEndsWhenTheWindowCloses)
{
    // A slow first start: the receiver is silent, so every probe waits out
    // its time-outs.
    ASSERT_TRUE(simStarten({"--silent", "receiver"}));
    setzen("LunqarInfo", "PortNr", "1");
    setzen("LunqarInfo", "BaudRate", "2");
    PortSuche& suche = ui::hauptPortSuche();
    auto h = std::make_unique<ui::MainWindow>();
    ui::wireStraightness(*h);
    ui::wireInstruments(*h);
    Zeuge zeuge([] { return false; });

    // The test's steps run from a timer the search's waits serve.
    int schritt = 0;
    QStringList aktiv;
    bool leisteAus = false, f2NichtsGeoeffnet = false, keinMenue = false;
    int tastenVorher = 0;
    QTimer uhr;
    uhr.setInterval(20);
    QObject::connect(&uhr, &QTimer::timeout, [&] {
        if (schritt == 0 && h->sucheLaeuft() && suche.MSCommKamera.istOffen()) {
            for (const QString& n : h->befehlsNamen())
                if (h->befehl(n)->isEnabled())
                    aktiv << n;
            leisteAus = !h->menuBar()->isEnabled();
            tastenVorher = zeuge.tasten;
            tasteEinreihen(h.get(), Qt::Key_F2);
            klickEinreihen(h->menuBar(), h->menuBar()->actionGeometry(h->menuBar()->actions().first()).center());
            schritt = 1;
        } else if (schritt == 1 && zeuge.tasten > tastenVorher) {
            f2NichtsGeoeffnet = ui::FormGeradheit::offen() == nullptr;
            keinMenue = QApplication::activePopupWidget() == nullptr;
            schliessenEinreihen(h.get());
            schritt = 2;
        }
    });
    uhr.start();
    h->show();
    ASSERT_TRUE(warten([&] { return schritt == 2 && !h->sucheLaeuft(); }, 120000));
    uhr.stop();
    EXPECT_TRUE(aktiv.isEmpty()) << aktiv.join(' ').toStdString();
    EXPECT_TRUE(leisteAus);
    EXPECT_TRUE(f2NichtsGeoeffnet);
    EXPECT_TRUE(keinMenue);
    // Ended: every port closed, no device warning, the window closed, the
    // dictionary closed only after the search.
    ASSERT_TRUE(warten([&] { return !h->isVisible(); }));
    EXPECT_GE(zeuge.schliessen, 1);
    EXPECT_TRUE(zeuge.dicBeimSchliessen);
    EXPECT_FALSE(suche.MSCommKamera.istOffen());
    EXPECT_FALSE(suche.MSCommLevel.istOffen());
    EXPECT_FALSE(suche.MSCommDisto.istOffen());
    EXPECT_FALSE(m_sim.programmHaeltOffen(QStringLiteral("receiver")));
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
    EXPECT_EQ(ui::FormGeradheit::offen(), nullptr);
    h.reset();
    if (!DicOffen())
        DicOeffnen(binPath(QStringLiteral("lunqar.db")));
}

} // namespace
} // namespace lunqar::test
