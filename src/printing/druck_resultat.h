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
    QString mittel;      // "x 0.000"; the bar over the x is drawn always
    QString streuung;    // "±1s 0.003"; empty for none
    QString spanne;      // "R 0.010"
    QString toleranz;
    QString tolProLaenge;
    QString messwert;
    QString lokal;
};

// Draws the box with its top at y and the horizontal offset x (it spans
// x + 20 to x + 176.5 mm).
void DruckResultatBox(DruckSeite& s, double y, double x, const ResultatTexte& t);

// The cells the two protocols fill alike, in the unit system massArt.
// Tolerance: "±" and half of it for the symmetric mode; "?.?" for none.
QString ResultatToleranz(const StatBlock_G& b, int massArt);
// "0.010/100.0"; "?.? " or " ?" for a part not set.
QString ResultatTolProLaenge(const StatBlock_G& b, int massArt);
// Local straightness: "-.--- / -.- z-" when the MPs are not equidistant,
// "?.?/? z?" without a result, else " 0.009/100.0 z5".
QString ResultatLokal(const StatBlock_G& b, bool aequidistant, const QString& muster, int massArt);

// The box of the straightness protocol from the axis's statistics block.
void g_DruckResultat(DruckSeite& s, const QString& titel, double y, double x, const AchsDaten_G& achse,
                     const MessKopf_G& kopf, int massArt);

} // namespace lunqar
