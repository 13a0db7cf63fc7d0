#pragma once
// The readings of one axis of a line, in straightness, parallelism and
// squareness alike: element 0 of the axis' series counts them, and none lies
// past the line's MP count. A file may hold values outside them: past a
// count below the MP count (a line the distance meter lengthened), past the
// line (a count above it), or anywhere past the count in the record. They
// are carried with the record, so a file loaded and saved is written back as
// it was read, but they are no reading: nothing shows, computes, exports or
// prints them. Every consumer takes the readings through these functions.
#include "core/records_g.h"

namespace lunqar {

// Element 0 of a series of MP values (readings, deviations, a statistics
// set's series) as a count: rounded to the nearest whole number (halves to
// even) and held to 0..hoechstens (MaxMPs, or the last index of a longer
// series' array), so a damaged count never drives an index past the arrays;
// not a number counts 0. The one reading of such a count: every routine that
// runs up to element 0 takes it from here.
int SerienAnzahl(double element0, int hoechstens = MaxMPs);

// Number of readings: element 0 rounded to the nearest whole number (halves
// to even), within 0 and the line's MP count (itself taken within 0..251).
int MesswertAnzahl(const MPFeld& werte, int anzMPs);
// The reading of MP i; LeerWert where there is none (not measured, or i
// outside 1..MesswertAnzahl).
double Messwert(const MPFeld& werte, int anzMPs, int i);
// The readings alone: element 0 their count, LeerWert past it.
MPFeld Messwerte(const MPFeld& werte, int anzMPs);
// Whether element 0 counts a value past the line's MP count (rounded as
// MesswertAnzahl rounds it): a reading the file holds that is never shown.
bool MesswerteUeberLinie(const MPFeld& werte, int anzMPs);

// Stores v as the reading of MP i (1..anzMPs; nothing otherwise). A series
// whose count stops before i counts the whole line from then on: what it
// held between its readings and the line's end was no reading and becomes
// LeerWert (not measured).
void MesswertSetzen(MPFeld& werte, int anzMPs, int i, double v);
// The series of a line that grew from alt to neu MPs counts the new line
// (element 0 becomes neu unless it reaches that far already); what it held
// between its readings and MP neu becomes LeerWert.
void MesswerteAufLinie(MPFeld& werte, int alt, int neu);

} // namespace lunqar
