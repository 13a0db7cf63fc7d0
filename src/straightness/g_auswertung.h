#pragma once
// The arithmetic of a straightness line: deviations from the reference of each
// evaluation kind, the reference value and position of an MP, the diagram
// half-range, the local straightness over the tolerance reference length, the
// set-up of a new measurement and the positions taken from the distance meter.
//
// Every operation takes the records it works on as arguments. The reference
// (kind, REF1, REF2 and the MP positions) always comes from the live header
// `live` - in the program GerKopf - whatever axis record is given, so callers
// that evaluate a copy (printing) pass the copy's header there too. The forms
// without these arguments, working on the shared instances of the running
// program, are in g_global.h.
//
// Deviations and ranges come back in mm, or in mil (mm / 0.0254) when massArt
// is 1 (imperial); positions, Distanz, MPAbstand and ProEinheit stay in mm.
// LeerWert marks a missing reading and is never converted.
#include "core/records_g.h"
#include "straightness/g_arbeit.h"

#include <QString>

namespace lunqar {

// Evaluation kinds (Messart of MessKopf_G).
namespace GMessart {
constexpr int Roh = 0;          // raw values
constexpr int Iso = 1;          // least-squares line
constexpr int Ref2 = 2;         // line through REF1 and REF2
constexpr int Ref1 = 3;         // reference through one MP
constexpr int RefOffset = 4;    // two reference MPs with an offset point
} // namespace GMessart

// The least-squares line of the readings over the header's positions (only
// MPs with a reading take part); slope and intercept 0 when fewer than two
// readings, or only one position, are there. The statistics of a set fit
// their lines the same way.
void g_Ausgleichsgerade(const AchsDaten_G& achse, const MessKopf_G& kopf, double& steigung, double& abschnitt);

// Z(i) of the live header in mm; LeerWert for an index outside 0..251.
double g_MPPosition(const MessKopf_G& live, int i);

// Value of the reference at MP i for the live header's Messart, in mm:
// kinds 2 and 4 the line through the readings at REF1 and REF2, kind 3 the
// reading at REF1 (both references must hold a reading); 0 when there is no
// reference, when a reference MP lies outside 1..251, or when the two
// reference MPs share one position (no line can be drawn through them).
double g_RefWert(int i, const AchsDaten_G& achse, const MessKopf_G& live);

// Fills d: d(0) = n, the number of readings of the axis (core/messwerte.h:
// its count, within the live header's MP count), d(1..n) the deviations for
// `messart` (the kind given, while the reference value follows the live
// header's kind), d(n+1..251) LeerWert. Values the axis holds past its
// readings take no part here, nor in the line fit, the reference value or the
// range.
void g_AbweichungBerechnen(int messart, const AchsDaten_G& achse, MPFeld& d, const MessKopf_G& live,
                           int massArt);

// Diagram half-range of the axis in the shown unit. HAND (and any mode other
// than AUTO and TOL) returns HandBereich as it stands. AUTO and TOL start at
// 2 um (imperial 10 um) and take the largest deviation for the kind of `kopf`;
// TOL then takes half the total tolerance when the whole tolerance exceeds the
// range found.
void g_BereichBerechnen(const MessKopf_G& kopf, const AchsDaten_G& achse, double& r, const MessKopf_G& live,
                        int massArt);
inline void g_BereichBerechnen(const MessKopf_G& kopf, const AchsDaten_G& achse, double& r, int massArt)
{
    g_BereichBerechnen(kopf, achse, r, kopf, massArt);
}

// Local straightness over the reference length ProEinheit of the tolerance:
// the largest range of the deviations within any window of w + 1 MPs, w =
// Int(ProEinheit / spacing + 0.5). ok = -1 when evaluated; 0 (LokalStartMP
// 32767, LokalMax and LokalLaenge kept) when the window does not fit, a
// deviation is missing, or the spacing gives no window (0, negative, NaN).
void g_TeilstreckeAuswerten(const MPFeld& d, double abstand, StatBlock_G& toleranz, Integer& ok);

// Sets up a new, empty measurement from the geometry of the header: counts,
// empty readings, equidistant positions, reference MPs (refMeth is the setting
// REF_METH of MessInfo_G: "2" puts REF2 in the middle), no offset point,
// current MP 1, the switches x, s, R and t off. A count outside 2..251 is
// held to that range (and written back) so the spacing never divides by zero;
// false tells that it had to be held.
bool g_MessungInit(const GerArbeit& arbeit, const QString& refMeth);

// Z positions from the distance readings (only when DistoON is set).
void g_PosAusDistanz(MessKopf_G& kopf, const MPFeld& disto);

} // namespace lunqar
