// The position settings opened from the live three-axis display: the display
// holds no position measurement, so the dialog shows the distance meter's
// port, baud rate and interval editable, asks nothing, and writes the
// settings only; the display keeps turning and showing its readings as it
// was set up until it is opened again.
#include "einstellungs_fixture.h"

#include "common/simulator.h"
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "position/ui/form_xyz_num.h"
#include "position/ui/wire_live.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/wire_settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace lunqar::test {
namespace {

using ui::EinstellungsDialog;
using ui::FormOptionsO;
using ui::FormXyzNum;

class LiveEinrichten : public EinstellungsTest {
protected:
    void SetUp() override
    {
        EinstellungsTest::SetUp();
        m_umgebung.instrumenteEinstellen(70);
        const char* const einstellungen[][3] = {
            {"LunqarInfo", "DistoON", "-1"},        {"LunqarInfo", "DistoPortNr", "3"},
            {"LunqarInfo", "DistoBaudRate", "0"},   {"LunqarInfo", "DistoIntervall", "10"},
            {"LunqarInfo", "NKStellen", "3"},       {"MessInfo_O", "Filter", "0"},
            {"MessInfo_O", "Montage", "0"},
        };
        for (const auto& [sektion, key, wert] : einstellungen)
            setzen(QString::fromLatin1(sektion), QString::fromLatin1(key), QString::fromLatin1(wert));
    }
    void TearDown() override
    {
        if (FormXyzNum* f = FormXyzNum::offen())
            delete f;
        m_haupt.reset();
        m_sim.beenden();
        EinstellungsTest::TearDown();
    }
    FormXyzNum* oeffnen()
    {
        m_haupt = std::make_unique<ui::MainWindow>();
        ui::wireLiveDisplay(*m_haupt);
        ui::wireSettings(*m_haupt);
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
    // Runs the display's settings command; `imDialog` acts on the dialog once
    // it is shown and closes it.
    void einrichten(FormXyzNum* f, std::function<void(FormOptionsO&)> imDialog)
    {
        auto schritt = std::make_shared<std::function<void()>>();
        *schritt = [schritt, imDialog] {
            auto* d = qobject_cast<FormOptionsO*>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(20, *schritt);
                return;
            }
            imDialog(*d);
            *schritt = nullptr;
        };
        QTimer::singleShot(20, *schritt);
        f->menue(QStringLiteral("M_EinrichtInfo"))->trigger();
    }

    Simulator m_sim;
    std::unique_ptr<ui::MainWindow> m_haupt;
};

TEST_F(LiveEinrichten, DialogSchreibtNurDieEinstellungenUndLaesstDieAnzeigeWieEingerichtet)
{
    ASSERT_TRUE(TestUmgebung::simulatorStarten(m_sim, {"--devices", "receiver,disto", "--x", "0.1", "--distance",
                                                       "1500", "--intensity", "70", "--noise", "0"}));
    FormXyzNum* f = oeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([f] { return f->menue(QStringLiteral("M_ZQKOnline"))->isChecked(); }));
    f->tasteGedrueckt(QStringLiteral("XYMP1"));
    ASSERT_TRUE(warten([f] { return f->wertText(0) == QLatin1String("0.1000  "); })) << f->wertText(0).toStdString();
    const MessKopf_O vorher = app().records.PosKopf;
    const int punkteVorher = vorher.MessAblauf_O.AnzPunkte;
    m_msgs.script.boxes.clear();

    bool gesehen = false;
    einrichten(f, [&](FormOptionsO& d) {
        gesehen = true;
        // The distance meter's tab in full, as from the main window.
        for (int i : {OFeld::DistoPortNr, OFeld::DistoIntervall}) {
            EXPECT_TRUE(d.feld(i)->isEnabled()) << i;
            EXPECT_FALSE(d.feld(i)->isHidden()) << i;
        }
        EXPECT_TRUE(d.liste(OName::DistoBps)->isEnabled());
        EXPECT_FALSE(d.liste(OName::DistoBps)->isHidden());
        EXPECT_FALSE(d.schalter(OName::AutoOn)->isEnabled());
        // A new mounting and fewer decimals.
        d.liste(OName::Montage)->setCurrentIndex(2);
        d.liste(OName::AnzStellen)->setCurrentIndex(0);
        d.feld(OFeld::DistoIntervall)->setText("5");
        d.druecken(EinstellungsDialog::Ok);
    });
    ASSERT_TRUE(warten([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(gesehen);
    // No question: the display has no readings to throw away.
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    EXPECT_EQ(wert("MessInfo_O", "Montage"), " 2");
    EXPECT_EQ(wert("LunqarInfo", "NKStellen"), " 0");
    EXPECT_EQ(wert("LunqarInfo", "DistoIntervall"), "5");
    const MessKopf_O& kopf = app().records.PosKopf;
    EXPECT_EQ(kopf.KameraPort_O.Montage, vorher.KameraPort_O.Montage);
    EXPECT_EQ(kopf.KameraPort_O.Filter.voll(), vorher.KameraPort_O.Filter.voll());
    EXPECT_EQ(kopf.NKStellen, vorher.NKStellen);
    EXPECT_EQ(kopf.MessAblauf_O.AnzPunkte, punkteVorher);

    // The next reading is neither turned by the new mounting nor shown with
    // the new decimals.
    m_sim.senden(QStringLiteral("beam 0.2 0"));
    f->tasteGedrueckt(QStringLiteral("XYMP1"));
    ASSERT_TRUE(warten([f] { return f->wertText(0).contains(QLatin1String("0.2")); })) << f->wertText(0).toStdString();
    EXPECT_EQ(f->wertText(0), "0.2000  ");

    // Opened again, the display works with the new mounting and decimals.
    QPointer<FormXyzNum> alt = f;
    f->close();
    ASSERT_TRUE(warten([&] { return alt.isNull(); }));
    QAction* start = m_haupt->befehl(QStringLiteral("3D_NUM"));
    ASSERT_TRUE(warten([start] { return start->isEnabled(); }));
    start->trigger();
    f = FormXyzNum::offen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([f] { return f->eingerichtet() && f->menue(QStringLiteral("M_ZQKOnline"))->isChecked(); }));
    EXPECT_EQ(app().records.PosKopf.KameraPort_O.Montage, 2);
    f->tasteGedrueckt(QStringLiteral("XYMP1"));
    ASSERT_TRUE(warten([f] { return f->wertText(0).contains(QLatin1String("0.2")); })) << f->wertText(0).toStdString();
    EXPECT_EQ(f->wertText(0), "-0.2  ");
}

} // namespace
} // namespace lunqar::test
