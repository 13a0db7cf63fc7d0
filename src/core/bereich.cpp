/*
 * Maps deviation values onto diagram scales and keeps the range state of an axis. A range is
 * rounded up along a fixed ladder of labelled steps, or stepped along a separate ring for manual
 * ranges. massArt 1 selects the imperial tables and any other value the metric ones; the overloads
 * without it read MassArt from the application state. The toolbar functions change the mode,
 * HandBereich, NumZoomX/Y and LetzterBereich of a Bereich block.
 */
#include "core/bereich.h"

#include "core/app_state.h"
#include "core/records_g.h"

#include <array>
#include <cmath>

namespace lunqar {

namespace {

struct Stufe {
    double bereich;
    const char* label;
    double gitter;
};

constexpr std::array<Stufe, 14> kMetrisch{{
    {0.001, "±1µm", 0.2}, {0.002, "±2µm", 0.4}, {0.005, "±5µm", 1}, {0.01, "±10µm", 2},
    {0.02, "±20µm", 4}, {0.05, "±50µm", 10}, {0.1, "±100µm", 20}, {0.2, "±200µm", 40},
    {0.5, "±500µm", 100}, {1, "±1mm", 0.2}, {2, "±2mm", 0.4}, {5, "±5mm", 1},
    {10, "±10mm", 2}, {20, "±20mm", 4},
}};

constexpr std::array<Stufe, 15> kZoll{{
    {0.02, "±0.02mil", 0.004}, {0.05, "±0.05mil", 0.01}, {0.1, "±0.1mil", 0.02}, {0.2, "±0.2mil", 0.04},
    {0.5, "±0.5mil", 0.1}, {1, "±1mil", 0.2}, {2, "±2mil", 0.4}, {5, "±5mil", 1},
    {10, "±10mil", 2}, {20, "±20mil", 4}, {50, "±50mil", 10}, {100, "±100mil", 20},
    {200, "±200mil", 40}, {500, "±500mil", 100}, {1000, "±1in", 200},
}};

constexpr std::array<double, 13> kRingMetrisch{0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2,
                                               0.5,   1,     2,    5,    10,   20};
constexpr std::array<double, 15> kRingZoll{0.02, 0.05, 0.1, 0.2, 0.5, 1,   2,   5,
                                           10,   20,   50,  100, 200, 500, 1000};

template <std::size_t N>
void leiter(const std::array<Stufe, N>& tab, double& bereich, double& gitter, QString& label)
{
    // Only the first N-1 steps are compared. Anything above them falls through to the top step,
    // and so does NaN, which fails every comparison. Example: metric 0.03 passes 0.02 and stops at
    // 0.05, giving "±50µm" with grid 10.
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (bereich <= tab[i].bereich) {
            bereich = tab[i].bereich;
            gitter = tab[i].gitter;
            label = QString::fromUtf8(tab[i].label);
            return;
        }
    }
    bereich = tab[N - 1].bereich;
    gitter = tab[N - 1].gitter;
    label = QString::fromUtf8(tab[N - 1].label);
}

// Index of the largest ring step not above r; -1 when r is below all (or NaN).
template <std::size_t N>
int ringIndex(const std::array<double, N>& ring, double r)
{
    for (int i = static_cast<int>(N) - 1; i >= 0; --i)
        if (r >= ring[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

template <std::size_t N>
void ringPlus(const std::array<double, N>& ring, double& r)
{
    const int i = ringIndex(ring, r);
    // The ring wraps to ring[0] from below the smallest step, from NaN and from the largest step.
    // Otherwise it moves to the step after the largest one not above r, so metric 0.03 (index 3,
    // 0.02) becomes 0.05.
    r = (i < 0 || i == static_cast<int>(N) - 1) ? ring[0] : ring[static_cast<std::size_t>(i + 1)];
}

template <std::size_t N>
void ringMinus(const std::array<double, N>& ring, double& r)
{
    const int i = ringIndex(ring, r);
    // Index 0, values below the smallest step and NaN all wrap to the largest step. Otherwise r
    // moves one step down, so metric 0.02 becomes 0.01 and 20 becomes 10.
    r = i <= 0 ? ring[N - 1] : ring[static_cast<std::size_t>(i - 1)];
}

} // namespace

void DiagrammBereich(double& bereich, double& gitter, QString& label, int massArt)
{
    if (massArt == 1)
        leiter(kZoll, bereich, gitter, label);
    else
        leiter(kMetrisch, bereich, gitter, label);
}

void DiagrammBereich(double& bereich, double& gitter, QString& label)
{
    DiagrammBereich(bereich, gitter, label, app().MassArt);
}

void BereichPlus(double& bereich, int massArt)
{
    if (massArt == 1)
        ringPlus(kRingZoll, bereich);
    else
        ringPlus(kRingMetrisch, bereich);
}

void BereichPlus(double& bereich)
{
    BereichPlus(bereich, app().MassArt);
}

void BereichMinus(double& bereich, int massArt)
{
    if (massArt == 1)
        ringMinus(kRingZoll, bereich);
    else
        ringMinus(kRingMetrisch, bereich);
}

void BereichMinus(double& bereich)
{
    BereichMinus(bereich, app().MassArt);
}

namespace {
void clip(double grenze, double ende, double anderes, double& anteil, double& geklemmt)
{
    // A zero-length segment would divide by zero, so d gets a tiny floor. That pushes the share of
    // an end outside the band to the cap of 1.
    double d = std::fabs(ende - anderes);
    if (d == 0)
        d = 1e-8;
    // Example: grenze 1, ende 3 and anderes 0 give d 3 and a share of (3-1)/3 = 0.667, with the
    // end clamped to 1. An end inside the band keeps its value, and its share is set to 0.
    anteil = std::min((std::fabs(ende) - grenze) / d, 1.0);
    if (ende > grenze) {
        geklemmt = grenze;
    } else if (ende < -grenze) {
        geklemmt = -grenze;
    } else {
        geklemmt = ende;
        anteil = 0;
    }
}
} // namespace

void ClipPunktA(double grenze, double a, double b, double& anteil, double& aGeklemmt)
{
    clip(grenze, a, b, anteil, aGeklemmt);
}

void ClipPunktB(double grenze, double a, double b, double& anteil, double& bGeklemmt)
{
    clip(grenze, b, a, anteil, bGeklemmt);
}

void Begrenzen(double grenze, double wert, double& ergebnis)
{
    // NaN fails both comparisons and passes through unchanged.
    if (wert > grenze)
        ergebnis = grenze;
    else if (wert < -grenze)
        ergebnis = -grenze;
    else
        ergebnis = wert;
}

void IndexSchritt(int& index, int n, int schritt)
{
    if (n == 0)
        return;
    index += schritt;
    // The index is 1-based: index 3 with n 5 and schritt 4 gives 7, held at 5, and any result of 0
    // or below becomes 1.
    if (index > n)
        index = n;
    if (index <= 0)
        index = 1;
}

int IndexBegrenzen(int index, int n)
{
    // This index is 0-based, unlike the one in IndexSchritt; with n 0 the result is -1.
    if (index >= n)
        return n - 1;
    if (index < 0)
        return 0;
    return index;
}

void AchsenDrehen(int montage, double& x, double& y)
{
    // The originals are saved first because x is overwritten before y is computed from it.
    const double x0 = x, y0 = y;
    switch (montage) {
    case 1: x = y0; y = -x0; break;
    case 2: x = -x0; y = -y0; break;
    case 3: x = -y0; y = x0; break;
    default: break;
    }
}

QString MontageIcon(int montage)
{
    switch (montage) {
    case 1: return QStringLiteral("ICON55");
    case 2: return QStringLiteral("ICON56");
    case 3: return QStringLiteral("ICON57");
    // Montage 0 and any unknown value share the picture of the mounting that AchsenDrehen leaves
    // unturned.
    default: return QStringLiteral("ICON54");
    }
}

// --- range toolbar and numeric zoom -------------------------------------------

bool BereichTaste(Bereich& b, const QString& key, int massArt)
{
    // Keys are compared exactly. PLUS and MINUS step HandBereich in any mode; only
    // BereichStufenAktiv limits them to the manual mode. The mode keys leave HandBereich
    // unchanged.
    if (key == QLatin1String("AUTO"))
        b.BereichModus = BereichModi::Auto;
    else if (key == QLatin1String("HAND"))
        b.BereichModus = BereichModi::Hand;
    else if (key == QLatin1String("TOL"))
        b.BereichModus = BereichModi::Tol;
    else if (key == QLatin1String("PLUS"))
        BereichPlus(b.HandBereich, massArt);
    else if (key == QLatin1String("MINUS"))
        BereichMinus(b.HandBereich, massArt);
    else
        return false;
    return true;
}

bool BereichStufenAktiv(const Bereich& b)
{
    return b.BereichModus == BereichModi::Hand;
}

QString BereichModusTaste(const Bereich& b)
{
    switch (b.BereichModus) {
    case BereichModi::Auto: return QStringLiteral("AUTO");
    case BereichModi::Hand: return QStringLiteral("HAND");
    case BereichModi::Tol: return QStringLiteral("TOL");
    default: return {};
    }
}

bool NumZoomAn(const Bereich& b, bool istX)
{
    return (istX ? b.NumZoomX : b.NumZoomY) == -1;
}

bool NumZoomUmschalten(Bereich& b, bool istX)
{
    // Only -1 counts as on, so any other stored value is treated as off and switches to -1.
    const bool an = !NumZoomAn(b, istX);
    (istX ? b.NumZoomX : b.NumZoomY) = an ? -1 : 0;
    b.LetzterBereich = 0;
    return an;
}

} // namespace lunqar
