#pragma once
// The steps of a multi-point measurement as a user takes them, against the
// simulator, for the fixtures of both windows that show the frame.
#include "common/simulator.h"
#include "common/test_support.h"
#include "core/ui/mehrpunkt_rahmen.h"

#include <QPushButton>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace lunqar::test {

// Places the beam; returns once the simulator has taken it.
inline void strahlSetzen(Simulator& sim, double x, double y)
{
    const int n = sim.anzahl("control beam");
    sim.senden(QStringLiteral("beam %1 %2").arg(x, 0, 'g', 12).arg(y, 0, 'g', 12));
    ASSERT_TRUE(warten([&] { return sim.anzahl("control beam") == n + 1; }));
}

// Places the beam and takes the frame's next point with its first button;
// `geschlossen` says the frame has ended with it (a window that closes it
// after its last point).
inline void rahmenPunkt(Simulator& sim, ui::MehrpunktRahmen& rahmen, double x, double y,
                        const std::function<bool()>& geschlossen = {})
{
    const int k = rahmen.kern().gemessen();
    strahlSetzen(sim, x, y);
    ASSERT_TRUE(warten([&] { return rahmen.knopf(0)->isEnabled(); }));
    rahmen.knopf(0)->click();
    ASSERT_TRUE(warten([&] { return rahmen.kern().gemessen() == k + 1 || (geschlossen && geschlossen()); }))
        << sim.zeilen().join('|').toStdString();
}

} // namespace lunqar::test
