#pragma once
// The point series of the position measurement and the running statistics of
// its X and Y axes. The position window, the environment analysis, the live
// display and the position protocol all work on the same series; the
// operations take the records they work on as a PosArbeit, so a caller may
// pass the program's (posArbeit()) or one around records of its own.
#include "core/app_state.h"
#include "position/pos_arbeit.h"

#include <span>

namespace lunqar {

// Elements of every point series: element 0 holds the point count, 1..29999
// the points.
inline constexpr int PosReihenLaenge = MaxPosPunkte + 1;

// The number of points of the series: the run block's count (AnzPunkte, the
// one a point file is checked against), held to what a series holds. Adding
// a point or emptying the series writes it into element 0 of each series
// too, but a point file may hold other values in its entry 0: they are read
// and written back as the file has them, and never counted.
int o_PunktAnzahl(const MessAblauf_O& ablauf);

// What happened to a reading handed to o_AddMesspunkt / o_ErsterMesspunkt.
enum class PunktErgebnis {
    Gespeichert, // stored as the next point
    ReiheVoll,   // the series already holds 29,999 points; the reading was dropped
};

// Resets the statistics of one axis; the reading, the zero point and the
// diagram settings stay.
void o_InitAchse(AchsDaten_O& achse);

// Empties the series: counts 0, every point LeerWert, X and Y statistics reset,
// current point 0 and the three statistic-display switches off. The countdown,
// the zero points and the readings stay.
void o_MesswerteLoeschen(const PosArbeit& a);

// Adds the axis' current reading (relative to its zero point) to its sums and
// extremes.
void o_AchseAddWert(AchsDaten_O& achse);

// Appends the readings Wert of the X, Y and Z axes as the next point, stamped
// with `zeit` (OLE date). The countdown is counted down even when the series
// is full; the result tells the caller whether the point was kept.
PunktErgebnis o_AddMesspunkt(const PosArbeit& a, MessAblauf_O& zaehler, OleDatum zeit);
PunktErgebnis o_AddMesspunkt(const PosArbeit& a, MessAblauf_O& zaehler); // stamped now

// Replaces the series by the current readings as its only point (no time
// stamp, no statistics): the live display keeps a single point.
PunktErgebnis o_ErsterMesspunkt(const PosArbeit& a, MessAblauf_O& zaehler);

// Recomputes sums and extremes of one axis from the first `anzahl` points of
// a series, relative to the axis' zero point.
void o_AchseBerechnen(std::span<const double> reihe, int anzahl, AchsDaten_O& achse);

// o_AchseBerechnen for X and Y of the live series (after the zero point
// changed, before printing).
void o_StatistikXY(const PosArbeit& a);

// Diagram half-range of one axis: the manual range, or the largest distance of
// one of the first `anzahl` points from the zero point, at least 0.002.
void o_BereichBerechnen(const AchsDaten_O& achse, std::span<const double> reihe, int anzahl, double& bereich);

// Mean and standard deviation relative to the zero point, over `anzPunkte`
// points. Too few points give LeerWert and ok = false.
double o_Mittelwert(const AchsDaten_O& achse, int anzPunkte, bool& ok);
double o_Sigma(const AchsDaten_O& achse, int anzPunkte, bool& ok);
// The forms every caller uses: the count is that of the context's header,
// whichever axis record is given (the protocol passes its own copies).
double o_Mittelwert(const PosArbeit& a, const AchsDaten_O& achse, bool& ok);
double o_Sigma(const PosArbeit& a, const AchsDaten_O& achse, bool& ok);

// The program's forms over its records (posArbeit()); the counters are those
// the caller passes, as everywhere the run block of PosKopf.
void o_MesswerteLoeschen();
PunktErgebnis o_AddMesspunkt(MessAblauf_O& zaehler);
PunktErgebnis o_ErsterMesspunkt(MessAblauf_O& zaehler);
void o_StatistikXY();
double o_Mittelwert(const AchsDaten_O& achse, bool& ok);
double o_Sigma(const AchsDaten_O& achse, bool& ok);

// True when the series cannot take another point.
bool o_ReiheVoll(const PosArbeit& a);

} // namespace lunqar
