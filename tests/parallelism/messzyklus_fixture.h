#pragma once
// The measuring cycle of the parallelism window against the simulator: the
// test set-up, shared by its tests and by the pictures of the documentation
// (tests/screenshots).
#include "common/parallel_sim.h"
#include "common/roh_geradheit.h"
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/profile.h"
#include "core/ui/form_adapt_fehler.h"
#include "core/ui/main_window.h"
#include "core/utilities.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/parallel_zyklus.h"
#include "parallelism/ui/wire_parallelism.h"
#include "straightness/g_datei.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QTest>
#include <cmath>

namespace lunqar::test {
namespace {

using ui::FormParallel;
using ui::PZyklus;

constexpr double L = LeerWert;

class ParallelMessen : public ParallelSimTest {
protected:
    // Adaptive measuring on in the section, 95 %.
    void adaptiv(const QString& abschnitt, const char* genauX, const char* genauY, const char* zeitMin,
                 const char* zeitMax)
    {
        setzen(abschnitt, "AutoAdapt", "-1");
        setzen(abschnitt, "X_Genauigkeit", genauX);
        setzen(abschnitt, "Y_Genauigkeit", genauY);
        setzen(abschnitt, "MessZeitMin", zeitMin);
        setzen(abschnitt, "MessZeitMax", zeitMax);
        setzen(abschnitt, "Beta1", "0");
    }

    // Number of M commands the receiver saw.
    int messungen() { return m_sim.befehle('M').size(); }

};

} // namespace
} // namespace lunqar::test
