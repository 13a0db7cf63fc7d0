#pragma once
// The environment analysis without its widgets: the 31-second run timed by a
// monotonic clock, the curves of the accuracy adaptive measuring can reach
// with n readings (FX, FY), the slider over n, the values shown for a slider
// position, and the save of the chosen parameters into the adaptive-measuring
// settings of straightness, parallelism and squareness.
//
// Accuracies are computed, floored and saved in millimetres whatever the
// unit system; only the texts shown are in the chosen unit (mil when
// imperial), since the adaptive measuring reads X_Genauigkeit in mm.
#include <QString>
#include <vector>

namespace lunqar {

struct PosArbeit;

// Length of a run in seconds.
inline constexpr int ULaufSekunden = 31;
// No accuracy below this (mm).
inline constexpr double UBoden = 0.0002;

// One run: started at a second of a monotonic clock, so neither midnight nor
// a changed system time keeps it from ending.
struct ULauf {
    bool laeuft = false;
    double ende = 0.0;        // clock second at which the run ends
    int gespeichert = 0;      // readings this run stored
    double zeit = 0.0;        // after the end: its length in whole seconds plus one (32 for a full run)
    bool beendet = false;     // the run came to its end (evaluated or cut short by a full series)
};
void u_LaufStarten(ULauf& lauf, double jetzt);
// One run tick: the progress 1..31 while it runs (fertig false), or its end.
struct UTakt {
    bool fertig = false;
    int fortschritt = 0;
};
UTakt u_LaufTakt(ULauf& lauf, double jetzt);
// Ends a running run at `jetzt` (the end came early: a full series); sets
// its length as the tick would.
void u_LaufBeenden(ULauf& lauf, double jetzt);

// The curves: element n the uncertainty reachable with n readings, n = 1..2N
// (element 0 unused), in mm and never below UBoden. From MAX (the value for 6
// readings, the largest of t·σ/√n) down to just above the value for N at N,
// then down to the floor at 2N.
struct UKurven {
    int n = 0;                   // N; 0: no curves
    std::vector<double> fx, fy;  // 2N + 1 elements
    double maxX = 0.0, maxY = 0.0;
    bool leer() const { return n == 0; }
};
// sigma in mm. No curves with fewer than 3 readings or a deviation that is
// not defined (not finite, negative, the empty value).
UKurven u_KurvenBerechnen(int n, double sigmaX, double sigmaY, int betaProzent);

// Slider over the number of readings: Int(N·m/31) .. Int(1.8·N), at N. The
// minimum is held to 1..maximum whatever MessZeitMin holds.
struct USlider {
    int min = 1, max = 1, pos = 1;
};
USlider u_SliderBereich(int n, double messZeitMin);

// What the frame shows for slider position p.
struct UWerte {
    int t = 0;                  // measuring time per point, whole seconds
    QString tText;              // "07 s"
    double fxMm = 0, fyMm = 0;  // 0 when the run gave fewer readings than seconds
    QString fxText, fyText;     // in the unit shown, with nk decimals
    bool speicherbar = false;   // the values may be saved
};
// zeit: length of the run plus one (ULauf::zeit); massArt 1: mil.
UWerte u_SliderWerte(const UKurven& k, int p, double zeit, int massArt, int nk);

// The offset label: the number of the zero reading and the two zero points
// ("3 / 0.012 / -0.004"), or "--- / -.--- / -.--- " while the offset is off.
QString u_OffsetText(const PosArbeit& a, bool an);

// The leading integer of MessZeitMin of the three sections, the largest, held
// to 0..99 s.
int u_MessZeitMin();
// Writes AutoAdapt, X_Genauigkeit, Y_Genauigkeit, Beta5, Beta1, MessZeitMin
// and MessZeitMax into MessInfo_G, MessInfo_P and MessInfo_R, in one write;
// false when the file could not be written.
bool u_WerteSpeichern(const UWerte& w, bool beta95);

} // namespace lunqar
