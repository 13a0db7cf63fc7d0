#pragma once
// A parallelism or squareness document as the window starts it: a new
// measurement from the settings, and the device and angle data taken over
// on every set-up. Pure: settings through core/einstellungen.h, no widgets.
#include "parallelism/p_linienspeicher.h"

#include <QString>

namespace lunqar {

// An MP count read from the settings: rounded, held to 2..251 (one MP would
// divide the length by zero, more than 251 overrun the line).
int p_MPAnzahlAusText(const QString& text);
// A line length read from the settings: a positive finite number, else vorgabe.
double p_LaengeAusText(const QString& text, double vorgabe);

// A new measurement of the kind a.aktMessArt: the settings into the header of
// a.datei, both MP blocks and both axis blocks, the fixed display values, the
// header copied into a.kopf with the base line current and empty. The line
// store is deleted first. The measurement starts unmodified.
void p_NeuesDokument(ParArbeit& a);

// The file in a.datei taken over: header into a.kopf, loaded state, the line
// that was current when saving made current again from the store.
void p_DateiUebernehmen(ParArbeit& a);

// Device and angle data read on every set-up: receiver id, port, baud rate,
// and, unless a valid set is in the header already and behalten is true, the
// prism error, plane and turn direction. The nominal angle of the kind.
void p_GeraeteUebernehmen(ParArbeit& a, bool winkelBehalten);

// Plane and direction as the settings spell them: "x"/"y" and "cw"/"ccw" in
// any case, blanks around; anything else the default ("X", "CCW").
QString p_EbeneAusText(const QString& text);
QString p_RichtungAusText(const QString& text);
// True when the angle data in the header can be used as they are.
bool p_WinkelDatenGueltig(const WinkelDaten_P& w);

} // namespace lunqar
