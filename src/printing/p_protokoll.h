#pragma once
// The parallelism and squareness protocol: for the current line, or for every
// line of the line store in one job with the pages numbered through, a
// diagram page (info block, result box and diagram per chosen axis) and up to
// three table pages, printed from a snapshot of the line.
//
// The angle printed in the result box and the angle line of the diagram take
// their sign, prism term and nominal angle from p_RelativRichtung, as the
// window does, so print, diagram and window show the same numbers.
#include "core/records_p.h"
#include "parallelism/p_linienspeicher.h"
#include "printing/druck_seite.h"

#include <QString>

namespace lunqar {

// The run's copy of the line being printed, overwritten for every line.
struct PPrintSnapshot {
    MessKopf_P kopf;
    AchsDaten_P x;
    AchsDaten_P y;
    MPFeld abwX{};
    MPFeld abwY{};
    Integer ersteSeite = -1;
    // Of the run: the kind (2 parallelism, 3 squareness), the unit system
    // and the measurement's own file name.
    int aktMessArt = 2;
    int massArt = 0;
    QString dateiTitel;
};
PPrintSnapshot& pPrintSnapshot();

// Prints the protocol of the measurement a works on (its header's print
// switches: the diagrams, the tables and Messlinien for all lines). With
// Messlinien every stored line that has a reading in X or Y is printed and
// the line current at the start is current again afterwards. True after the
// end of the job (also when nothing was printed); false after the error box.
bool p_ProtokollDrucken(DruckGeraet& geraet, ParArbeit& a, const QString& dateiTitel);

// x in mm where the pentaprism error's value in the info block ends: the end
// of the header rule, so the value stays inside the frame in every language.
inline constexpr double PentaFehlerWertRechts = 190.0;

// The parts, for the run and the tests. Each reads the snapshot.
void p_AchsenStatistik(const MessKopf_P& kopf, AchsDaten_P& achse, MPFeld& abw, const QString& buchstabe);
void p_DruckDateiInfo(DruckSeite& s, double y0);
void p_DruckDiagramm(DruckSeite& s, double y0, const MessKopf_P& kopf, AchsDaten_P& achse,
                     const QString& buchstabe);
void p_DruckResultat(DruckSeite& s, const QString& titel, double y, double x, const AchsDaten_P& achse,
                     const QString& buchstabe);
// Table page 1, 2, 3 and further pages of 37 rows (MPs beyond 100); a page
// the line does not reach prints nothing.
void p_DruckTabellenSeite(DruckSeite& s, int seite);
// The number of table pages a line of n MPs fills.
int p_TabellenSeiten(int n);
// Rows of the snapshot's tables: up to the last MP either axis holds a
// reading of (its deviations, p_AchsenStatistik, count them).
int p_TabellenZeilen();
// " *0", " *1", " *2" for a value outside the tolerance band, else "".
QString p_ToleranzMarke(double wert, const AchsDaten_P& achse);

// The angle of the box in degrees, with sign and nominal angle as the window
// shows it; LeerWert when the line has no angle.
double p_DruckWinkelGrad(const MessKopf_P& kopf, const AchsDaten_P& achse, const QString& buchstabe,
                         int aktMessArt);
// The end value of the angle line over the length L (display units).
double p_WinkelLinienEnde(const MessKopf_P& kopf, const AchsDaten_P& achse, const QString& buchstabe,
                          double eigeneSteigung, int aktMessArt, int massArt);

// True when the line shows its own statistics (evaluated by itself, or the
// reference line), false when it is held against the reference line.
bool p_EigeneStatistik(const MessKopf_P& kopf);

} // namespace lunqar
