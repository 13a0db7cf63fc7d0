// The settings command M_EinrichtInfo of the parallelism, position and live
// display windows, end to end against the simulator: the kind's settings
// dialog over the open window, and the window taking over what it changed.
#include "fenster_zeilen.h"

#include "core/leerwert.h"
#include "position/position_zyklus.h"
#include "settings/o_einstellungen.h"
#include "settings/p_einstellungen.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "settings/ui/form_options_t.h"
#include "settings/t_einstellungen.h"
#include "core/profile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace lunqar::test {
namespace {

class FensterEinrichten : public FensterZeilen {
protected:
    // Triggers the command; once the dialog of type D is shown, bearbeiten
    // fills it and presses its buttons. The name of the dialog seen.
    template <typename D>
    QString imDialog(QAction* befehl, std::function<void(D*)> bearbeiten)
    {
        auto gesehen = std::make_shared<QString>();
        auto versuche = std::make_shared<int>(0);
        // Tries 20 ms apart for the scaled deadline of 5 s.
        const int hoechstens = test::frist(5000) / 20;
        auto schritt = std::make_shared<std::function<void()>>();
        *schritt = [=] {
            if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
                *gesehen = d->objectName();
                bearbeiten(d);
                if (d->isVisible())
                    d->close();
                *schritt = nullptr;
            } else if (++*versuche < hoechstens) {
                QTimer::singleShot(20, *schritt);
            }
        };
        QTimer::singleShot(20, *schritt);
        befehl->trigger();
        // Commands deferred past a running exchange: the dialog comes then.
        warten([&] { return !gesehen->isEmpty() || *versuche >= hoechstens; });
        return *gesehen;
    }
};

TEST_F(FensterEinrichten, PositionWindowTakesOverMountingAndTheClearedSeries)
{
    ASSERT_TRUE(simStarten({}));
    setzen("MessInfo_O", "Filter", "0");
    setzen("MessInfo_O", "Montage", "0");
    ui::MainWindow& h = verdrahtet();
    h.befehl(QStringLiteral("M_Position"))->trigger();
    QPointer<ui::FormPosition> f = ui::FormPosition::offen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([&] { return f->timer(QStringLiteral("tmrPolling"))->isActive(); }));
    QAction* einricht = f->menue(QStringLiteral("M_EinrichtInfo"));
    ASSERT_TRUE(einricht->isEnabled());

    // A series of three points, shown with its mean, the zero point on.
    SharedRecords& r = app().records;
    for (int i = 0; i < 3; ++i)
        o_MesswertAnhaengen(posArbeit(r), {0.1 * i, 0.2, LeerWert}, 46000.0 + i);
    for (const char* k : {"x", "OFFSET"}) {
        f->knopf(QString::fromLatin1(k))->setChecked(true);
        f->tasteGedrueckt(QString::fromLatin1(k));
    }

    // Mounting changed, No: the series and the keys stay, the setting is stored.
    m_msgs.script.antworten = {MsgAntwort::No};
    EXPECT_EQ(imDialog<ui::FormOptionsO>(einricht, [](ui::FormOptionsO* d) {
                  d->liste(OName::Montage)->setCurrentIndex(2);
                  d->druecken(ui::EinstellungsDialog::Ok);
              }),
              QStringLiteral("FormOptionsO"));
    EXPECT_EQ(r.PosKopf.MessAblauf_O.AnzPunkte, 3);
    EXPECT_TRUE(f->knopf(QStringLiteral("x"))->isChecked());
    EXPECT_TRUE(f->knopf(QStringLiteral("OFFSET"))->isChecked());

    // Yes, through the toolbar's settings key: the series cleared, the
    // statistics key and "OFFSET" released, the header's mounting the new
    // one; the window polls on.
    QAction* taste = f->knopf(QStringLiteral("EINRICHTEN"));
    ASSERT_TRUE(taste->isEnabled());
    m_msgs.script.antworten = {MsgAntwort::Yes};
    imDialog<ui::FormOptionsO>(taste, [](ui::FormOptionsO* d) {
        d->liste(OName::Montage)->setCurrentIndex(3);
        d->druecken(ui::EinstellungsDialog::Ok);
    });
    EXPECT_EQ(r.PosKopf.MessAblauf_O.AnzPunkte, 0);
    EXPECT_EQ(r.PosKopf.KameraPort_O.Montage, 3);
    EXPECT_FALSE(f->knopf(QStringLiteral("x"))->isChecked());
    EXPECT_FALSE(f->knopf(QStringLiteral("OFFSET"))->isChecked());
    const int t = m_sim.befehle('T').size();
    EXPECT_TRUE(warten([&] { return m_sim.befehle('T').size() >= t + 3; }));
}

TEST_F(FensterEinrichten, LiveDisplayShowsThePositionDialog)
{
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = verdrahtet();
    h.befehl(QStringLiteral("3D_NUM"))->trigger();
    QPointer<ui::FormXyzNum> f = ui::FormXyzNum::offen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([&] { return f->eingerichtet(); }));
    QAction* einricht = f->menue(QStringLiteral("M_EinrichtInfo"));
    ASSERT_TRUE(einricht->isEnabled());
    m_msgs.script.antworten = {MsgAntwort::Yes};
    const QString filterVorher = app().records.PosKopf.KameraPort_O.Filter.text();
    const int neu = filterVorher == QLatin1String("2") ? 3 : 2;
    EXPECT_EQ(imDialog<ui::FormOptionsO>(einricht, [neu](ui::FormOptionsO* d) {
                  d->liste(OName::Filter)->setCurrentIndex(neu);
                  d->druecken(ui::EinstellungsDialog::Ok);
              }),
              QStringLiteral("FormOptionsO"));
    // The live display holds no position measurement: the setting is
    // stored, the display measures on with the filter it was set up with.
    EXPECT_EQ(GetProfile(QStringLiteral("MessInfo_O"), QStringLiteral("Filter"), QString()), QString::number(neu));
    EXPECT_EQ(app().records.PosKopf.KameraPort_O.Filter.text(), filterVorher);
    EXPECT_TRUE(warten([&] { return f->timer(QStringLiteral("tmrPolling"))->isActive(); }));
}

TEST_F(FensterEinrichten, ParallelismWindowTakesOverTheTolerancesOfTheCurrentLine)
{
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = verdrahtet();
    for (const char* befehl : {"M_Parallelität", "M_Rechtwinkligkeit"}) {
        SCOPED_TRACE(befehl);
        h.befehl(QString::fromUtf8(befehl))->trigger();
        QPointer<ui::FormParallel> f = ui::FormParallel::offen();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(warten([&] { return f->eingerichtet(); }));
        QAction* einricht = f->menue(QStringLiteral("M_EinrichtInfo"));
        ASSERT_TRUE(einricht->isEnabled());
        ASSERT_EQ(app().records.ParKopf.LinienKopf_P.LinienNr, 1);
        EXPECT_EQ(imDialog<ui::FormOptionsP>(einricht, [](ui::FormOptionsP* d) {
                      d->feld(PFeld::TolBasis)->setFocus();
                      d->feld(PFeld::TolBasis)->setText(QStringLiteral("0.05"));
                      d->feld(PFeld::TolBasis + 3)->setFocus();
                      d->feld(PFeld::TolBasis + 3)->setText(QStringLiteral("0.07"));
                      d->druecken(ui::EinstellungsDialog::Ok);
                  }),
                  QStringLiteral("FormOptionsP"));
        // The base line is current: the base-line set of both axes.
        EXPECT_DOUBLE_EQ(app().records.ParX.StatBlock_P.TolWerte_P.Gesamt, 0.05);
        EXPECT_DOUBLE_EQ(app().records.ParY.StatBlock_P.TolWerte_P.Gesamt, 0.07);
        QTimer::singleShot(0, f, [f] { f->close(); });
        ASSERT_TRUE(warten([&] { return f.isNull() && h.tabelle().modalesFenster() == nullptr; }));
    }
}

TEST_F(FensterEinrichten, RemoteControlWindowWritesItsPortButNotTheReceiversSettings)
{
    ASSERT_TRUE(simStarten({}));
    ui::MainWindow& h = verdrahtet();
    h.befehl(QStringLiteral("StartTCP"))->trigger();
    QPointer<ui::FormTcpKomm> f = ui::FormTcpKomm::offen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([&] { return f->eingerichtet(); }));
    QAction* einricht = f->menue(QStringLiteral("M_EinrichtInfo"));
    ASSERT_TRUE(einricht->isEnabled());
    setzen("LunqarInfo", "BaudRate", "2");
    EXPECT_EQ(imDialog<ui::FormOptionsT>(einricht, [](ui::FormOptionsT* d) {
                  d->feld(TFeld::TcpPort)->setFocus();
                  d->feld(TFeld::TcpPort)->setText(QStringLiteral("81"));
                  d->feld(TFeld::PortNr)->setFocus();
                  d->druecken(ui::EinstellungsDialog::Ok);
              }),
              QStringLiteral("FormOptionsTCP"));
    EXPECT_EQ(GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("TCP_Port"), QString()), QStringLiteral("81"));
    // The window's receiver settings come from its header: not written.
    EXPECT_EQ(GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PortNr"), QString()), QStringLiteral("1"));
    EXPECT_EQ(GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("BaudRate"), QString()), QStringLiteral("2"));
    EXPECT_TRUE(f->verbindung().kameraPort().istOffen());
}

} // namespace
} // namespace lunqar::test
