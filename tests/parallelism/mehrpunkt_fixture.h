/*
 * A test fixture that drives the multi-point frame of the parallelism window against the
 * simulator. starten runs the simulator with the given options, opens the form and takes the frame
 * from its cycle. The other helpers use f_ and rahmen_ without checking them, so starten must have
 * returned true first. Typical order is starten, optionally adaptiv, oeffnen, one punkt per point,
 * then annehmen.
 */
#pragma once
// The multi-point frame of the parallelism window: the test set-up, shared by
// its tests and by the pictures of the documentation (tests/screenshots).
#include "common/parallel_sim.h"
#include "common/mehrpunkt_schritte.h"
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/mehrpunkt.h"
#include "core/ui/main_window.h"
#include "core/ui/mehrpunkt_rahmen.h"
#include "instruments/ui/instrument_verbindung.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/parallel_zyklus.h"
#include "parallelism/ui/wire_parallelism.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace lunqar::test {
namespace {

using ui::FormParallel;
using ui::MehrpunktRahmen;
using ui::PZyklus;

constexpr double L = LeerWert;

class ParallelMehrpunkt : public ParallelSimTest {
protected:
    // Returns false at the first step that fails, including when the cycle has no frame.
    bool starten(QStringList optionen)
    {
        if (!simStarten(optionen))
            return false;
        f_ = ParallelSimTest::oeffnen();
        if (!f_)
            return false;
        rahmen_ = f_->zyklus()->mehrpunktRahmen();
        return rahmen_ != nullptr;
    }
    void adaptiv()
    {
        setzen("MessInfo_P", "AutoAdapt", "-1");
        setzen("MessInfo_P", "MessZeitMin", "0");
        setzen("MessInfo_P", "MessZeitMax", "30");
        setzen("MessInfo_P", "X_Genauigkeit", "0.001");
        setzen("MessInfo_P", "Y_Genauigkeit", "0.001");
    }
    void strahl(double x, double y)
    {
        strahlSetzen(m_sim, x, y);
    }
    void oeffnen(bool vier)
    {
        f_->knopf("XYMPKMP")->trigger();
        ASSERT_TRUE(warten([&] { return f_->zyklus()->mehrpunktOffen(); }));
        EXPECT_TRUE(rahmen_->isVisible());
        EXPECT_FALSE(f_->findChild<QToolBar*>("tbrParallel")->isVisible());
        EXPECT_FALSE(f_->menue("M_Panel")->isEnabled());
        // Toggles only on a mismatch: for example, with vier true and three points, it clicks box
        // 1, and the assert then requires four.
        if (vier != (rahmen_->kern().anzahl() == 4))
            rahmen_->box(vier ? 1 : 0)->click();
        ASSERT_EQ(rahmen_->kern().anzahl(), vier ? 4 : 3);
    }
    void punkt(double x, double y)
    {
        // The condition passed along reports true once the frame has closed.
        rahmenPunkt(m_sim, *rahmen_, x, y, [this] { return !f_->zyklus()->mehrpunktOffen(); });
    }
    void annehmen()
    {
        ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
        rahmen_->knopf(1)->click();
        // Accepting counts as done only when the frame has closed and the polling timer is running
        // again.
        ASSERT_TRUE(warten([&] { return !f_->zyklus()->mehrpunktOffen() && f_->timer("tmrPolling")->isActive(); }));
    }

    QPointer<FormParallel> f_;
    // Set only by starten; unlike f_, a plain pointer does not reset itself if the frame is
    // deleted.
    MehrpunktRahmen* rahmen_ = nullptr;
};

} // namespace
} // namespace lunqar::test
