#pragma once
// Adaptive measuring of one point, shared by the straightness and the
// parallelism windows: readings of the receiver are collected until the
// confidence interval of their mean (t * sigma / sqrt(n), Student t for n - 1
// degrees of freedom) is strictly narrower than the required accuracy in both
// axes, within the time window MessZeitMin .. MessZeitMax. A point takes as
// many readings as its time brings (the mean and sigma come from running
// sums), so a longer time accepted in the adaptation-error dialog is a longer
// point, whatever the receiver's rate. Pure code: the window sends each
// reading (already turned by the mounting) and acts on the answer; the clock
// is injected so that tests drive time themselves.
#include "core/statistik.h"

#include <functional>

namespace lunqar {

// Seconds of a monotonic clock (never jumps back, no wrap at midnight).
using AdaptUhr = std::function<double()>;
AdaptUhr MonotoneUhr();

struct AdaptParameter;

struct AdaptVorgaben {
    double genauX = 0.002;  // required accuracy X in mm
    double genauY = 0.002;  // required accuracy Y in mm
    double zeitMin = 0;     // s before the first evaluation
    double zeitMax = 10;    // s until the deadline
    bool beta99 = false;    // 99 % confidence instead of 95 %

    // The adaptive parameters of a measurement header.
    static AdaptVorgaben aus(const AdaptParameter& ap);
};

enum class AdaptSchritt {
    Weiter,      // take the next reading
    Speichern,   // both accuracies reached: store the mean
    Verfehlt,    // time is up without the accuracy: the adaptation-error dialog
};

class AdaptMessung {
public:
    // The readings the shared work area (AdaptX, AdaptY) holds, and the
    // progress bar's largest maximum; a point itself is not limited to them
    // (its mean and deviation come from running sums).
    static constexpr int MaxMesswerte = 1001;
    // No point runs longer than this, extensions included.
    static constexpr double MaxDauer = 99.0;

    explicit AdaptMessung(AdaptUhr uhr = MonotoneUhr());

    // Starts a point: series cleared, times from now. Settings that are not
    // numbers, negative or huge are bounded here so that every point ends.
    void start(const AdaptVorgaben& v);
    // One reading (mm, turned by the mounting).
    AdaptSchritt schritt(double x, double y);

    int anzahl() const { return anz_; }
    double genauX() const { return genauX_; }  // reached accuracy (0 before the first evaluation)
    double genauY() const { return genauY_; }
    double sigmaX() const { return sigmaX_; }
    double sigmaY() const { return sigmaY_; }
    double mittelX() const;
    double mittelY() const;
    // Seconds since the start, for the diagnostic line.
    double dauer() const;
    // Progress bar: maximum 5 x MessZeitMax (bounded to 1..MaxMesswerte) and
    // the value, which wraps round at the maximum and stays from 7 rounds on.
    int fortschrittMax() const { return fortschrittMax_; }
    int fortschritt() const { return fortschritt_; }
    bool verlaengert() const { return verlaengerungen_ > 0; }
    int verlaengerungen() const { return verlaengerungen_; }
    const AdaptVorgaben& vorgaben() const { return v_; }

private:
    void auswerten();

    AdaptUhr uhr_;
    AdaptVorgaben v_;
    Summen x_, y_;
    int anz_ = 0;
    double sigmaX_ = 0, sigmaY_ = 0, genauX_ = 0, genauY_ = 0;
    double start_ = 0, zeitMinAbs_ = 0, zeitMaxAbs_ = 0;
    int fortschrittMax_ = 1, fortschritt_ = 0, verlaengerungen_ = 0;
};

// Proposal of the adaptation-error dialog: the measuring time that the
// reached accuracy suggests, in whole seconds (ties to even); limits <= 0 or
// not numbers give a proposal that is too large.
double AdaptVorschlag(double genauX, double limitX, double genauY, double limitY, double zeitMax);
// A proposal above this cannot be accepted (the box says the time is too long).
inline constexpr double AdaptVorschlagGrenze = 99.0;
inline bool AdaptVorschlagAnnehmbar(double p) { return p <= AdaptVorschlagGrenze; }

} // namespace lunqar
