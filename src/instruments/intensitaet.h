#pragma once
// What every measuring window checks of a receiver reading before it uses it:
// the intensity range, the colours of the intensity label and of the value
// panels, and the bounded loop that brings the laser power to the nominal
// intensity through the transmitter's power control.
#include <QtGlobal>
#include <functional>

namespace lunqar {

// Intensity of a usable reading: 10 to 98 %.
bool IntensitaetGueltig(int intensitaet);
// Back colour of the intensity label (0xRRGGBB): green 60..97, orange 40..97,
// else red; always red in simulation.
quint32 IntensitaetFarbe(int intensitaet, bool simulation);

// Colour of the value panels after a reading (0xRRGGBB): red when simulated
// or when a raw value (250000 = centre, 10000 counts a mm) lies outside the
// measuring range (mm); yellow when no measurement was asked for; white while
// one runs.
quint32 WertFarbe(bool simulation, double rohX, double rohY, double messBereich, bool anfrageOffen);

// How the laser power loop ended.
enum class RegelEnde {
    ImSoll,            // intensity within ±1 of the nominal
    KeinFaktor,        // no usable loop factor (serials differ, or no power control found)
    KeineIntensitaet,  // intensity 0 or less: no beam to regulate
    KeineAntwort,      // the transmitter did not accept the power
    Grenze,            // the power is at its limit and cannot change any more
    Runden             // the bound of rounds was reached
};
inline constexpr int LeistungMin = 0;
inline constexpr int LeistungMax = 32767;
inline constexpr int RegelRundenMax = 8;

// The laser power loop: while the intensity is off the nominal by more than 1,
// v := (soll - I) * faktor * 0.9 + leistung (halves to even, held to
// LeistungMin..LeistungMax) is sent with setzen (true when the transmitter
// accepted it; then leistung := v), and lesen returns a fresh intensity.
// Bounded by maxRunden rounds. jedeRunde runs at the start of every round.
// faktor is the start-up's LaserFaktor; its empty value (32767) or 0 means
// there is nothing to regulate with.
RegelEnde LeistungRegeln(int soll, int& intensitaet, double faktor, double& leistung,
                         const std::function<bool(int)>& setzen, const std::function<int()>& lesen,
                         const std::function<void()>& jedeRunde = {}, int maxRunden = RegelRundenMax);

} // namespace lunqar
