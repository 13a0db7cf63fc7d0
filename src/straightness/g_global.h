#pragma once
// The straightness operations in the form the windows call them: on the
// shared records of the running program (GerX, GerY, GerKopf, GerDisto,
// GerDatei of app().records), the unit system app().MassArt and the settings.
// The reference and positions come from GerKopf.
#include "straightness/g_arbeit.h"
#include "straightness/g_ascii.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_datei.h"

namespace lunqar {

// The context of the running program: GerKopf, GerX, GerY, GerDisto and
// GerDatei of app().records, the unit system app().MassArt. The wrappers
// below do nothing but call their routine with it.
GerArbeit gerArbeit();

double g_MPPosition(int i);
double g_RefWert(int i, const AchsDaten_G& achse);
void g_AbweichungBerechnen(int messart, const AchsDaten_G& achse, MPFeld& d);
void g_BereichBerechnen(const MessKopf_G& kopf, const AchsDaten_G& achse, double& r);

// New measurement on GerKopf, GerX, GerY and GerDisto; REF_METH of section
// MessInfo_G decides REF2.
bool g_MessungInit();
void g_PosAusDistanz();

// Saves GerX, GerY and GerKopf through GerDatei; the text export follows when
// the setting AsciiDatei of section LunqarInfo is true. segmente: the records
// of the multi-segment mode while it is active.
bool g_DateiSpeichern(QString& pfad, const GSegmente* segmente = nullptr);
// g_DateiLaden on gerArbeit(): fills GerDatei; a conversion marks GerKopf
// modified.
LadeBefund g_DateiLaden(const QString& pfad, AltesFormat altesFormat = AltesFormat::Melden);
bool g_DateiKonvertieren(const QString& pfad);
bool g_AsciiDateiSpeichern(const QString& pfad, const GSegmente* segmente = nullptr);

} // namespace lunqar
