#pragma once
// The result box above a diagram or a table of one axis: a framed box of two
// rows, the upper with the caption, mean, spread and range, the lower with
// the tolerance, the tolerance per reference length, the value to hold
// against the tolerance and the local straightness. The straightness and the
// statistics protocols fill it differently; the box itself is one.
#include "core/records_g.h"
#include "printing/druck_seite.h"

#include <QString>

namespace lunqar {

struct ResultatTexte {
    QString titel;       // caption, two blanks, method title (bold)
    QString titelZusatz; // after the bold title, regular (" / " and the line name)
    QString mittel;      // "x 0.000"; the bar over the x is drawn always
    QString streuung;    // "±1s 0.003"; empty for none
    QString spanne;      // "R 0.010"
    QString toleranz;
    QString tolProLaenge;
    QString messwert;
    QString lokal;
};

// The printer state every box starts from: page scale, 9 pt regular, black,
// solid lines of width 3.
void DruckBoxAnfang(DruckSeite& s);

// Draws the box with its top at y and the horizontal offset x (it spans
// x + 20 to x + 176.5 mm).
void DruckResultatBox(DruckSeite& s, double y, double x, const ResultatTexte& t);

// The second layout of the box, for a line held against the reference line:
// one upper row with the title, a lower row with the tolerance, "Actual",
// the measured value and the angle. symbol: 2 the parallelism strokes, 3 the
// squareness angle, anything else none.
struct ParallelTexte {
    QString titel;
    QString titelZusatz;
    QString toleranz;
    QString messwert;
    QString winkel;
};
void DruckParallelBox(DruckSeite& s, double y, double x, int symbol, const ParallelTexte& t);

// The cells the protocols fill alike, in the unit system massArt.
// Mean, spread and range: "x 0.000", "±1s 0.003", "R 0.010"; the
// placeholders for a missing value.
void ResultatStatistik(ResultatTexte& t, double mittel, double sigma, double min, double max, int sfak,
                       const QString& muster);
// Tolerance: "±" and half of it for the symmetric mode; "?.?" for none.
QString ResultatToleranz(double gesamt, int toleranzBezug, int massArt);
QString ResultatToleranz(const StatBlock_G& b, int massArt);
// "0.010/100.0"; "?.? " or " ?" for a part not set.
QString ResultatTolProLaenge(double wertPro, double proEinheit, int massArt);
QString ResultatTolProLaenge(const StatBlock_G& b, int massArt);
// The value to hold against the tolerance: "?.?" without readings or
// tolerance, "max,min" for the symmetric mode, else the range.
QString ResultatMesswert(double gesamt, int toleranzBezug, double min, double max, const QString& muster);
// Local straightness: "-.--- / -.- z-" when the MPs are not equidistant,
// "?.?/? z?" without a result, else " 0.009/100.0 z5".
QString ResultatLokal(double lokalMax, double lokalLaenge, int lokalStartMP, bool aequidistant,
                      const QString& muster, int massArt);
QString ResultatLokal(const StatBlock_G& b, bool aequidistant, const QString& muster, int massArt);

// The box of the straightness protocol from the axis's statistics block.
void g_DruckResultat(DruckSeite& s, const QString& titel, double y, double x, const AchsDaten_G& achse,
                     const MessKopf_G& kopf, int massArt);

} // namespace lunqar
