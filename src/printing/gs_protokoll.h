#pragma once
// The statistics protocol: diagram page (info block with the file list,
// result block, the diagram with every file's curve and the mean curve per
// chosen axis) and the table pages of the MP means, printed from a snapshot
// of the statistics set (its own header, never the straightness window's).
#include "printing/druck_seite.h"
#include "statistics/gs_satz.h"

#include <QRgb>
#include <QString>
#include <QStringList>

namespace lunqar {

struct GSPrintSnapshot {
    StatSatz satz;
    QStringList dateien;     // entries of the window's file list, entry 0 = file 1
    double bereichX = 0;     // half-range of the printed X diagram
    double bereichY = 0;
    Integer ersteSeite = -1;
};
GSPrintSnapshot& gsPrintSnapshot();

// Prints the protocol of the set through the back end. dateien: the entries
// of the statistics window's file list, one per file of the set. True after
// the end of the job; false after the error box.
bool gs_ProtokollDrucken(DruckGeraet& geraet, const StatSatz& satz, const QStringList& dateien);

// The parts, for the run and the tests. Each reads the snapshot.
void gs_DruckDateiInfo(DruckSeite& s, double y0);
// Table page 1, 2, ...: page 1 MPs 1-25, then 37 MPs a page up to MP n; a
// page the set does not reach prints nothing.
void gs_DruckTabellenSeite(DruckSeite& s, int seite);
// Curve colour of file 1..21: files 1 to 13 the palette entries 2 to 14,
// files 14 to 21 the entries 2 to 9 again (never white).
QRgb gs_KurvenFarbe(int datei);
// Space a file entry takes in the list, in mm: its width in Arial 9 pt in
// twips, divided by 47.
double gs_DateiEintragBreite(const QString& eintrag);

} // namespace lunqar
