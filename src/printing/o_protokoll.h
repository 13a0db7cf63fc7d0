#pragma once
// The position protocol: a diagram page (info block with the time span of
// the series, the X and Y result boxes and the XY scatter diagram) and the
// point tables (a first page of 28 rows, then pages of 36 rows), printed from
// a snapshot of the position header and axes; the point series are read from
// the records given, which nothing changes while the run lasts.
#include "core/shared_records.h"
#include "printing/druck_seite.h"

#include <QString>

namespace lunqar {

// The run's copy of the measurement, overwritten by every run.
struct OPrintSnapshot {
    MessKopf_O kopf;
    AchsDaten_O x;
    AchsDaten_O y;
    Integer ersteSeite = -1;
    // Of the run: the records the series are read from, the unit system and
    // the measurement's own file name.
    const SharedRecords* live = nullptr;
    int massArt = 0;
    QString dateiTitel;
};
OPrintSnapshot& oPrintSnapshot();

// Prints the protocol of the position measurement in r (its header's print
// switches XYDiagramm, XTabelle, YTabelle). The sums of r's axes are
// recomputed from the series first, so that mean and sigma describe the
// points the tables list. True after the run (nothing goes out without a
// switch); false after the error box.
bool o_ProtokollDrucken(DruckGeraet& geraet, SharedRecords& r, int massArt, const QString& dateiTitel);

// The parts, for the run and the tests. Each reads the snapshot.
void o_DruckDateiInfo(DruckSeite& s, double y0);
void o_DruckResultat(DruckSeite& s, const QString& name, const QString& titel, double y, double x,
                     const AchsDaten_O& achse);
void o_DruckResultatZ(DruckSeite& s, const QString& name, const QString& titel, double y, double x);
void o_DruckStreuDiagramm(DruckSeite& s, double yTop);
void o_DruckTabellenSeiten(DruckSeite& s);
// The number of table pages of n points (0 without points).
int o_TabellenSeiten(int n);

} // namespace lunqar
