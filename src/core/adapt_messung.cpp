/*
 * Runs the adaptive measurement of one point. AdaptVorgaben::aus turns a header's adaptive
 * parameters into limits. start must come before schritt: it clears the running sums and fixes
 * absolute time marks from the injected clock. Each schritt adds a reading and, once the minimum
 * time has passed with two readings, has auswerten compute the confidence widths before choosing
 * Weiter, Speichern or Verfehlt.
 */
#include "core/adapt_messung.h"

#include "core/records_g.h"
#include "core/statistik.h"
#include "core/studentt.h"
#include "core/utilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lunqar {

AdaptVorgaben AdaptVorgaben::aus(const AdaptParameter& ap)
{
    AdaptVorgaben v;
    v.genauX = ap.X_Genauigkeit;
    v.genauY = ap.Y_Genauigkeit;
    v.zeitMin = ap.MessZeitMin;
    v.zeitMax = ap.MessZeitMax;
    // 99 % confidence only when Beta1 is exactly -1; any other value gives 95 %.
    v.beta99 = ap.Beta1 == -1;
    return v;
}

AdaptUhr MonotoneUhr()
{
    return [] { return MonotonSekunden(); };
}

namespace {

// A time setting as seconds within 0..MaxDauer; not a number counts as 0.
double zeitBegrenzt(double s)
{
    // NaN and minus infinity give 0; plus infinity passes and is clamped to MaxDauer.
    if (!std::isfinite(s) && !(s > 0))
        return 0.0;
    return std::clamp(s, 0.0, AdaptMessung::MaxDauer);
}

} // namespace

AdaptMessung::AdaptMessung(AdaptUhr uhr) : uhr_(uhr ? std::move(uhr) : MonotoneUhr()) {}

void AdaptMessung::start(const AdaptVorgaben& v)
{
    v_ = v;
    x_ = {};
    y_ = {};
    anz_ = 0;
    sigmaX_ = sigmaY_ = genauX_ = genauY_ = 0;
    verlaengerungen_ = 0;
    fortschritt_ = 0;
    // A finite zeitMax of 10 s gives 50; plus infinity gives MaxMesswerte; NaN or minus infinity
    // gives 1; the result is clamped to 1..MaxMesswerte.
    const double m = std::isfinite(v.zeitMax) ? 5.0 * v.zeitMax : (v.zeitMax > 0 ? MaxMesswerte : 1.0);
    fortschrittMax_ = static_cast<int>(std::clamp(std::round(m), 1.0, static_cast<double>(MaxMesswerte)));
    start_ = uhr_();
    zeitMinAbs_ = start_ + zeitBegrenzt(v.zeitMin);
    zeitMaxAbs_ = start_ + zeitBegrenzt(v.zeitMax);
}

double AdaptMessung::dauer() const { return uhr_() - start_; }

double AdaptMessung::mittelX() const
{
    bool ok = false;
    return x_.mittel(ok);
}

double AdaptMessung::mittelY() const
{
    bool ok = false;
    return y_.mittel(ok);
}

void AdaptMessung::auswerten()
{
    bool ok = false;
    sigmaX_ = x_.sigma(ok);
    sigmaY_ = y_.sigma(ok);
    // n - 1 degrees of freedom; the second argument 1 or 5 selects 99 % or 95 %.
    const double t = StudentT(anz_ - 1, v_.beta99 ? 1 : 5);
    const double w = std::sqrt(static_cast<double>(anz_));
    genauX_ = t * sigmaX_ / w;
    genauY_ = t * sigmaY_ / w;
}

AdaptSchritt AdaptMessung::schritt(double x, double y)
{
    ++anz_;
    x_.add(x);
    y_.add(y);

    const int m = fortschrittMax_;
    // With m = 50, reading 51 shows 1; from reading 350 on the value stays where it was.
    if (anz_ < 7 * m)
        fortschritt_ = anz_ % m;

    const double jetzt = uhr_();
    // Too early, or fewer than two readings: no confidence can be given yet.
    if (zeitMinAbs_ >= jetzt || anz_ < 2)
        return AdaptSchritt::Weiter;

    auswerten();
    // Strictly below; a limit <= 0 or not a number is never reached.
    const bool erreicht = genauX_ < v_.genauX && genauY_ < v_.genauY;
    // The reading that reaches the accuracy is stored, also after the
    // deadline (the extension would only delay it by one reading).
    if (erreicht)
        return AdaptSchritt::Speichern;
    const bool ende = start_ + MaxDauer < jetzt;
    if (!ende && zeitMaxAbs_ >= jetzt)
        return AdaptSchritt::Weiter;
    // Within 20 % of both limits, the deadline moves on by half of zeitMax, but never past start
    // plus MaxDauer.
    if (!ende && 1.2 * v_.genauX > genauX_ && 1.2 * v_.genauY > genauY_ && 1.5 * v_.zeitMax < 99.0) {
        zeitMaxAbs_ = std::min(jetzt + 0.5 * v_.zeitMax, start_ + MaxDauer);
        ++verlaengerungen_;
        return AdaptSchritt::Weiter;
    }
    return AdaptSchritt::Verfehlt;
}

double AdaptVorschlag(double genauX, double limitX, double genauY, double limitY, double zeitMax)
{
    const double rX = genauX > 0 ? std::abs(genauX / limitX) : 0.0;
    const double rY = genauY > 0 ? std::abs(genauY / limitY) : 0.0;
    // genauX 0.0033 against a limit of 0.002 gives rX 1.65; with zeitMax 10 this is 1.65 / 1.1 *
    // 10 = 15 s.
    const double p = rX > rY ? rX / 1.1 * zeitMax : zeitMax * (rY / 1.1);
    if (std::isnan(p))
        return std::numeric_limits<double>::infinity();
    return std::nearbyint(p);
}

} // namespace lunqar
