#pragma once
// Statistics on series and sets of series. Every function skips missing
// values (LeerWert) and reports "nothing to compute" by a false ok flag and
// LeerWert results; none of them fails or changes its arrays.
//
// Series: element 0 holds the number of points n (rounded to the nearest
// whole number), elements 1..n the values. A series is as long as its array
// (an MP series 251 points, a position series 29,999): reading never goes
// past its end, whatever element 0 claims.
// Set of series: series j = 1..m (index 0 unused); element (j, 0) holds the
// length of series j.
#include "core/records_g.h"

#include <span>

namespace lunqar {

using Reihe = std::span<const double>;
using ReihenSatz = std::span<const MPFeld>;

// Number of points a series claims, bounded to what the array holds.
int ReihenLaenge(Reihe r);

// Running sums of the values that hold a reading (LeerWert is skipped), the
// one arithmetic of Mittelwert and Sigma: a caller that takes its values one
// by one (an adaptive point) gets the same results without keeping them.
struct Summen {
    double c = 0, sx = 0, sxx = 0;
    void add(double v);
    double mittel(bool& ok) const;
    // sqrt((c Sxx - Sx^2) / (c (c - 1))), from two values on.
    double sigma(bool& ok) const;
};

void MinMax(Reihe r, double& min, double& max, bool& ok);
double Mittelwert(Reihe r, bool& ok);
// sqrt((c*Sxx - Sx^2) / (c*(c-1))) over the c defined values; c < 2 gives LeerWert.
double Sigma(Reihe r, bool& ok);
// Least-squares line y = achsabschnitt + steigung * x over the points whose y
// is defined (n from element 0 of y). False with 0, 0 when fewer than two
// points are usable or every used x is the same.
bool Regression(Reihe x, Reihe y, double& achsabschnitt, double& steigung);

// The value at position z of the straight line through (z1, w1) and (z2, w2),
// as the end-point lines of parallelism and of the statistics evaluate it:
// w1 + (z - z1) * (w2 - w1) / (z2 - z1). The caller makes sure z1 != z2.
double WertAufGerade(double z, double z1, double w1, double z2, double w2);

// Over all values of series 1..m. MinMaxAlle brackets 0: min <= 0 <= max.
void MinMaxAlle(ReihenSatz satz, double& min, double& max, bool& ok, int m);
double MittelwertAlle(ReihenSatz satz, bool& ok, int m);
double SigmaAlle(ReihenSatz satz, bool& ok, int m);

// Of point k across series 1..m.
double MittelwertPunkt(ReihenSatz satz, bool& ok, int m, int k);
// A missing value of point k in any series clears ok (min/max then unusable).
void MinMaxPunkt(ReihenSatz satz, double& min, double& max, bool& ok, int m, int k);
// Needs at least three defined values.
double SigmaPunkt(ReihenSatz satz, bool& ok, int m, int k);

} // namespace lunqar
