#pragma once
// Student t quantile, guarded square root and the least-squares circle fit of
// the multi-point centre determination.
#include <span>

namespace lunqar {

double Quadrat(double x);
// sqrt(x) for x > 0; 0 for 0, negative values and NaN.
double Wurzel(double x);

// Two-sided Student t quantile for k degrees of freedom: 95 % when
// level > 1, else 99 %. Callers pass the number of readings minus one.
// With fewer than 2 readings (k < 1) no confidence can be given yet: the
// result is +infinity, so an accuracy t * sigma / sqrt(n) is never reached
// (compare it as "reached <= required"; infinity * 0 gives NaN, which is not).
double StudentT(long k, int level);

// Result codes of KreisApprox.
namespace KreisCode {
constexpr int Ok = 0;
constexpr int Gerade = 1;          // the points lie (nearly) on one line or in one point, or fewer than 3
constexpr int KeineKonvergenz = 2; // 100 iterations without convergence
constexpr int ZuVielePunkte = 3;   // more than KreisMaxPunkte or than the arrays hold
} // namespace KreisCode

inline constexpr int KreisMaxPunkte = 360;

// Least-squares circle through the points (x[i], y[i]), i = 0..n-1. Gives the
// centre in xc, yc and code 0; on any other code xc, yc hold the mean point
// (0, 0 for code 3).
void KreisApprox(int n, std::span<const double> x, std::span<const double> y, double& xc, double& yc,
                 int& code);

} // namespace lunqar
