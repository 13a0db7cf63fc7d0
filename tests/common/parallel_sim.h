#pragma once
// Set-up of the tests that open the parallelism window (its own, and those
// of what it shares with the straightness window): the straightness window's
// simulator fixture and the window opened from the main window; for the
// measuring tests also short pauses, single readings with filter "0" and no
// mounting in both kinds.
#include "common/fenster_sim.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/parallel_zyklus.h"
#include "parallelism/ui/wire_parallelism.h"

#include <QAction>
#include <QTimer>

namespace lunqar::test {

// The parallelism window opened from the main window's command, and closed
// at the end of every test.
class ParallelFensterTest : public FensterTest {
protected:
    void TearDown() override
    {
        if (ui::FormParallel* f = ui::FormParallel::offen())
            delete f;
        FensterTest::TearDown();
    }

    // The main window's command (F3 or F5); waits until the window is set
    // up and, with bisEsPollt, polls its receiver.
    ui::FormParallel* oeffnen(const char* befehl = "M_Parallelität", bool bisEsPollt = true)
    {
        ui::MainWindow& h = hauptfenster();
        if (!verdrahtet_) {
            ui::wireParallelism(h);
            verdrahtet_ = true;
        }
        QAction* a = h.befehl(QString::fromUtf8(befehl));
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        ui::FormParallel* f = ui::FormParallel::offen();
        if (!f || !warten([f, bisEsPollt] {
                return f->eingerichtet() && (!bisEsPollt || f->timer("tmrPolling")->isActive());
            }))
            return nullptr;
        return f;
    }

    bool verdrahtet_ = false;
};

// Measuring with short pauses, single readings with filter "0" and no
// mounting in both kinds.
class ParallelSimTest : public ParallelFensterTest {
protected:
    void SetUp() override
    {
        FensterTest::SetUp();
        ui::PZyklus::pausen().nachMP = 0.05;
        ui::PZyklus::pausen().keinStrahl = 0.05;
        ui::PZyklus::adaptUhr() = nullptr;
        for (const char* s : {"MessInfo_P", "MessInfo_R"}) {
            setzen(s, "AutoAdapt", "0");
            setzen(s, "Filter", "0");
            setzen(s, "Montage", "0");
        }
    }
    void TearDown() override
    {
        ui::PZyklus::pausen() = ui::PZyklus::Pausen{};
        ui::PZyklus::adaptUhr() = nullptr;
        ParallelFensterTest::TearDown();
    }

    // Waits until the cycle is idle again after a request.
    bool ruhig(ui::FormParallel* f)
    {
        return warten([f] {
            return f->tastenstatus() == "K" && f->timer("tmrPolling")->isActive() && !f->timer("tmrJ")->isActive()
                   && !f->timer("tmrMj")->isActive();
        });
    }
};

} // namespace lunqar::test
