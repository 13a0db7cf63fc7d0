#pragma once
// Evaluation of one axis of the current parallelism or squareness line:
// deviations against the line's own least-squares line, against the end-point
// line through two reference MPs, raw, or relative to the reference line
// (with the pentaprism correction of squareness); the half-range of the
// deviation diagram; the local deviation over the tolerance reference length;
// MP positions; the fit of the reference line.
//
// The routines hold no state. The measurement kind (AktMessArt, 2 parallelism
// or 3 squareness) and the unit system (MassArt, 0 metric, else imperial) are
// passed in; in the imperial system every deviation and range produced here
// is in mils (mm / 0.0254), positions stay in mm.
//
// The positions and the reference MPs are those of the header passed in. The
// window passes its live header, the protocol its snapshot of the same line,
// so the two always agree.
#include "core/records_p.h"

#include <QString>

namespace lunqar {

// A deviation array: element 0 the MP count, 1..N the deviations.
using AbwFeld = MPFeld;

// Display unit: mm in the metric system, mils in the imperial one.
double p_Anzeige(double mm, int massArt);

double p_MPPosition(const MessKopf_P& kopf, int i);
void p_MPPositionenSetzen(MessKopf_P& kopf);
// Whether every MP lies at (i - 1) * MPAbstand.
bool p_IstAequidistant(const MessKopf_P& kopf);

// Least-squares line of the values over the positions Z of the header.
void p_Regression(const MessKopf_P& kopf, const MPFeld& werte, Regression_P& fit);

// Value of the end-point line through ErsterMP and LetzterMP at MP i; 0 when
// either reference MP has no reading (or the two share a position).
double p_RefWert(const MessKopf_P& kopf, int i, const AchsDaten_P& achse);

// Fills abw[0..N], N the number of readings of the axis (core/messwerte.h:
// its count within the line's MP count); what the axis holds past them takes
// no part here, nor in the fits, the reference value or the range; abw past
// N is LeerWert. steigung/achsabschnitt/gueltig are the line's own fit
// (written in the relative evaluation and in mode 1 only; gueltig is always
// written, 0 unless a fit was made and succeeded).
void p_AbweichungBerechnen(const MessKopf_P& kopf, const AchsDaten_P& achse, AbwFeld& abw,
                           double& steigung, double& achsabschnitt, Integer& gueltig,
                           const QString& achsBuchstabe, int aktMessArt, int massArt);

// Diagram half-range in display units.
void p_BereichBerechnen(const MessKopf_P& kopf, const AchsDaten_P& achse, double& bereich,
                        const QString& achsBuchstabe, int aktMessArt, int massArt);

// Local deviation over the reference length ProEinheit of the statistics
// block's tolerance set; writes LokalMax, LokalLaenge, LokalStartMP.
void p_TeilstreckeAuswerten(const AbwFeld& abw, double abstand, StatBlock_P& tol, Integer& ok);

// The same with the kind and unit system of the running program.
void p_AbweichungBerechnen(const MessKopf_P& kopf, const AchsDaten_P& achse, AbwFeld& abw,
                           double& steigung, double& achsabschnitt, Integer& gueltig,
                           const QString& achsBuchstabe);
void p_BereichBerechnen(const MessKopf_P& kopf, const AchsDaten_P& achse, double& bereich,
                        const QString& achsBuchstabe);

} // namespace lunqar
