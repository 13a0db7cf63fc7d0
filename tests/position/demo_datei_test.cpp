// Not a check: writes the position file the README's screenshot shows
// (LUNQAR_DEMO_O=<path>; run with --gtest_also_run_disabled_tests).
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_zyklus.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace lunqar {
namespace {

// The DISABLED_ prefix keeps it out of normal runs; gtest runs it only with
// --gtest_also_run_disabled_tests.
TEST(PositionBild, DISABLED_DemoDatei)
{
    const QString ziel = qEnvironmentVariable("LUNQAR_DEMO_O");
    // Fails at once when the variable that names the output file is unset.
    ASSERT_FALSE(ziel.isEmpty());
    // A separate SharedRecords object, so the file is built without touching app()'s shared
    // records.
    auto r = std::make_unique<SharedRecords>();
    o_MesswerteLoeschen(posArbeit(*r));
    MessKopf_O& k = r->PosKopf;
    k.MessAblauf_O.Countdown = -1;
    // A fixed seed gives the same noise, and so the same file, on every run.
    QRandomGenerator zufall(4711);
    // A spindle drifting slowly while it warms up, with the receiver's noise.
    for (int i = 1; i <= 6000; ++i) {
        // t runs from 1/6000 to 1. Each point adds noise of at most ±0.002 to the slow trend, and
        // the time stamps are 2.0 / 86400 days (2 s) apart, matching Intervall.
        const double t = i / 6000.0;
        const double x = 0.012 * t + 0.0035 * std::sin(t * 9.0) + (zufall.generateDouble() - 0.5) * 0.004;
        const double y = -0.008 * t * t + 0.002 * std::cos(t * 7.0) + (zufall.generateDouble() - 0.5) * 0.004;
        o_MesswertAnhaengen(posArbeit(*r), {x, y, LeerWert}, 46000.375 + i * 2.0 / 86400.0);
    }
    k.MessAblauf_O.Bezeichnung = QStringLiteral("Spindel X, Warmlauf");
    k.MessAblauf_O.Bediener = QStringLiteral("M. Keller");
    k.MessAblauf_O.Kommentar = QStringLiteral("Halle 2, BAZ 14");
    k.MessAblauf_O.Messart = QStringLiteral("LUNQAR-Positionsmessung");
    k.MessAblauf_O.Countdown = -1;
    k.MessAblauf_O.Intervall = 2.0;
    k.KameraPort_O.Filter = QStringLiteral("2");
    k.NKStellen = 3;
    k.SFak = 2;
    k.AnzeigeSchalter_O.Gitter = -1;
    k.AnzeigeSchalter_O.x = k.AnzeigeSchalter_O.s = k.AnzeigeSchalter_O.R = -1;
    // The current point is set inside the series of 6000 points.
    k.MessAblauf_O.AktPunkt = 4200;
    QString pfad = ziel;
    ASSERT_TRUE(o_DateiSpeichern(pfad, posArbeit(*r), false));
}

} // namespace
} // namespace lunqar
