#pragma once
// The straightness protocol: diagram page (info block, result box and
// diagram per chosen axis) and up to seven table pages, printed from a
// snapshot of the live straightness records (GerKopf, GerX, GerY).
#include "core/records_g.h"
#include "printing/druck_seite.h"

#include <QString>

namespace lunqar {

// The run's copy of the measurement, overwritten by every run.
struct GPrintSnapshot {
    MessKopf_G kopf;
    AchsDaten_G x;
    AchsDaten_G y;
    MPFeld abwX{};
    MPFeld abwY{};
    Integer ersteSeite = -1;
};
GPrintSnapshot& gPrintSnapshot();

// Prints the protocol of the live straightness measurement through the back
// end. dateiTitel is the measurement's own file name (empty for one never
// loaded or saved). True after the end of the job; false after the error box.
bool g_ProtokollDrucken(DruckGeraet& geraet, const QString& dateiTitel);

// The parts, for the run and the tests. Each reads the snapshot.
void g_DruckDateiInfo(DruckSeite& s, double y0);
void g_DruckDiagramm(DruckSeite& s, double y0, const MessKopf_G& kopf, AchsDaten_G& achse, int massArt);
// Table page 1..7; a page the measurement does not reach prints nothing.
void g_DruckTabellenSeite(DruckSeite& s, int seite);
// " *0", " *1", " *2" for a value outside the tolerance band, else "".
QString g_ToleranzMarke(double wert, const AchsDaten_G& achse, int massArt);

} // namespace lunqar
