/*
 * Provides a guarded square root, the two-sided Student t quantile and an iterative least-squares
 * circle fit. StudentT takes its quantiles from Boost's students_t distribution, with errors
 * ignored instead of thrown, and caches those for 1 to 1001 degrees of freedom per level.
 * KreisApprox shifts the points to their mean, then corrects the centre until a step is at most
 * 0.0001 or 100 rounds have passed.
 */
#include "core/studentt.h"

#include <boost/math/distributions/students_t.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace lunqar {

double Quadrat(double x)
{
    return x * x;
}

double Wurzel(double x)
{
    return x > 0 ? std::sqrt(x) : 0.0;
}

namespace {

using TPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

double quantil(double freiheitsgrade, double alpha)
{
    const boost::math::students_t_distribution<double, TPolicy> vert(freiheitsgrade);
    // The upper alpha/2 tail gives the two-sided bound; k = 10 and alpha = 0.05 give about 2.228.
    return boost::math::quantile(boost::math::complement(vert, alpha / 2.0));
}

// Adaptive measuring asks for every reading; the first 1001 degrees of
// freedom (the most readings a point takes) are kept once computed.
constexpr long kCache = 1001;

double ausCache(long k, int stufe)
{
    static std::array<std::vector<double>, 2> cache{std::vector<double>(kCache + 1, 0.0),
                                                    std::vector<double>(kCache + 1, 0.0)};
    double& v = cache[static_cast<std::size_t>(stufe)][static_cast<std::size_t>(k)];
    // 0.0 marks an entry not yet computed; these quantiles are positive, so a filled entry is
    // never computed again.
    if (v == 0.0)
        v = quantil(static_cast<double>(k), stufe == 0 ? 0.05 : 0.01);
    return v;
}

} // namespace

double StudentT(long k, int level)
{
    if (k < 1)
        return std::numeric_limits<double>::infinity();
    const int stufe = level > 1 ? 0 : 1;
    if (k <= kCache)
        return ausCache(k, stufe);
    return quantil(static_cast<double>(k), stufe == 0 ? 0.05 : 0.01);
}

void KreisApprox(int n, std::span<const double> x, std::span<const double> y, double& xc, double& yc,
                 int& code)
{
    code = 999;
    xc = yc = 0.0;
    if (n > KreisMaxPunkte || n > static_cast<long>(x.size()) || n > static_cast<long>(y.size())) {
        code = KreisCode::ZuVielePunkte;
        return;
    }
    if (n <= 0) {
        code = KreisCode::Gerade;
        return;
    }
    const std::size_t nn = static_cast<std::size_t>(n);
    // The mean is formed before the n < 3 test, so a Gerade result still returns the mean point.
    const double dn = n;
    for (std::size_t i = 0; i < nn; ++i) {
        xc += x[i] / dn;
        yc += y[i] / dn;
    }
    if (n < 3) {
        code = KreisCode::Gerade;
        return;
    }
    std::array<double, KreisMaxPunkte> u{}, v{};
    double suu = 0, svv = 0, suv = 0;
    for (std::size_t i = 0; i < nn; ++i) {
        u[i] = x[i] - xc;
        v[i] = y[i] - yc;
        suu += u[i] * u[i];
        svv += v[i] * v[i];
        suv += u[i] * v[i];
    }
    const double d = svv * suu - suv * suv;
    // d is the determinant of the centred scatter sums; near zero the points are collinear or
    // coincide, and the system below has no stable solution.
    if (!(d >= 1e-9)) { // also NaN
        code = KreisCode::Gerade;
        return;
    }
    double a = 0, b = 0, schritt = 0;
    for (int it = 0; it < 100; ++it) {
        std::array<double, KreisMaxPunkte> r{};
        double rm = 0;
        for (std::size_t i = 0; i < nn; ++i) {
            r[i] = Wurzel(Quadrat(u[i] - a) + Quadrat(v[i] - b));
            rm += r[i] / dn;
        }
        double sru = 0, srv = 0;
        for (std::size_t i = 0; i < nn; ++i) {
            sru += (r[i] - rm) * u[i];
            srv += (r[i] - rm) * v[i];
        }
        // da and db solve [[suu, suv], [suv, svv]] * (da, db) = rm * (sru, srv) through the
        // inverse with determinant d; a and b are the centre's offset from the mean point.
        const double da = (svv * sru - suv * srv) * rm / d;
        const double db = rm * (srv * suu - sru * suv) / d;
        a += da;
        b += db;
        schritt = Wurzel(da * da + db * db);
        if (schritt <= 0.0001)
            break;
    }
    // This is also true when schritt became NaN, so a diverging fit reports KeineKonvergenz with
    // the mean point.
    if (!(schritt <= 0.0001)) {
        code = KreisCode::KeineKonvergenz;
        return;
    }
    xc += a;
    yc += b;
    code = KreisCode::Ok;
}

} // namespace lunqar
