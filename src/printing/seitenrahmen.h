#pragma once
// The frame every protocol page is built in: the page scale (0, 0)-(210, 292)
// in mm, the header with the company name, the footer with the job's page
// number, the print position, the box that maps a rectangle of the page onto
// data coordinates for a diagram, the grid of the info block, and the run
// with its error box.
#include "core/dokument_pfad.h"
#include "core/records_g.h"
#include "printing/druck_seite.h"

#include <QString>
#include <functional>

namespace lunqar {

// The face of every protocol text (the name the user would recognise; the
// page prints it in druckSchriftFamilie()).
// Header: a new page unless ersteSeite is -1 (then cleared); the title with
// the company name (all 75 characters) at (20, 10) in 18 pt, the rule below.
void DruckSeitenKopf(DruckSeite& s, Integer& ersteSeite, const QString& firmaName);
// Footer: owner line and version at (20, 275), "Page: 01" at (180, 275), 7 pt.
void DruckSeitenFuss(DruckSeite& s);
// The print position, each coordinate rounded to single precision.
void SetzeDruckPos(DruckSeite& s, double x, double y);
// Maps the page rectangle (links, oben, breite, hoehe in mm) onto the data
// rectangle: x from xLinks to xRechts, y from yOben to yUnten. A width or
// height of 0 ends the run (division by zero).
void DruckScale(DruckSeite& s, double links, double oben, double breite, double hoehe, double xLinks,
                double yOben, double xRechts, double yUnten);

// The right end of the header rule (from 20 mm), the frame every text block
// of a protocol keeps inside.
inline constexpr double InfoBlockRechts = 190.0;

// Info block: the bold title at (20, y0), 9 pt; the rows follow 4 mm apart.
void DruckInfoTitel(DruckSeite& s, double y0);
// One row: label at 20, value at 45; the second pair at 90 / 120. A label
// that comes closer to its value than InfoLabelAbstand (mm) pushes the value
// to that distance after its end.
inline constexpr double InfoLabelAbstand = 1.5;
void DruckInfoZeile(DruckSeite& s, double y, const QString& label, const QString& wert);
void DruckInfoZeile(DruckSeite& s, double y, const QString& label, const QString& wert, const QString& label2,
                    const QString& wert2);

// A number as the protocols print it: the pattern's own characters kept, and
// "?.?" for a value that cannot be a measurement (NaN, infinite, beyond 1e9).
QString DruckZahl(double wert, const QString& muster);
// FormatWert with the same guard.
QString DruckWertText(double wert, const QString& muster, const QString& alternative);
// A stored date stamp "d.mm yyyy / hh:mm:ss" after the prefix given, as every
// printed time reads (DatumZeitText::Form::Druck, core/datum_zeit.h); any
// other text (the placeholder of a document never saved) as stored.
QString DruckDatum(const QString& gespeichert, const QString& vorsatz);

// A print run: the pages, then the end of the job. Any fault ends it with the
// error box (text 1100 and the number, text 1105 and the description), the
// job aborted so that no half protocol goes out; the result is false then.
bool DruckLauf(DruckGeraet& geraet, const std::function<void(DruckSeite&)>& seiten);

} // namespace lunqar
