#pragma once
// The straightness settings as the settings dialog shows and stores them:
// loading with the dialog's own defaults (or the values of the open
// measurement), the table of the 39 stored keys, and applying the values to
// the open measurement, which restarts with the new geometry after the user
// agrees.
#include "core/records_g.h"
#include "settings/einstellungs_werte.h"
#include "settings/pruefregeln.h"

#include <functional>

namespace lunqar {

// Names of the lists and switches of the straightness dialog.
namespace GName {
using namespace DialogName;
inline constexpr const char* RefMeth = "cmbRefMeth";
inline constexpr const char* QvsOn = "CheckQVS_On";
} // namespace GName

struct GGeladen {
    DialogWerte werte;
    GArbeitswerte arbeit;
};

// The 39 rows in the order they are written; PortNr and BaudRate only while
// no straightness measurement is open.
const std::vector<SpeicherZeile>& gSpeicherTabelle();

// Every field from the settings store with the table's defaults (those the
// straightness window starts a measurement with), lengths in
// inches and deviations in mils when massArt is 1. Values a hand-edited store
// holds outside their ranges are held to them (lists to their entries, point
// count, length, spacing, port and times to what the entry checks accept).
GGeladen gLaden(int massArt);
// The values that belong to the open measurement, taken from its header.
void gAusKopf(DialogWerte& w, const MessKopf_G& kopf, const AchsDaten_G& x, const AchsDaten_G& y, int massArt);
// The same for the whole dialog: the working values of the multi-segment tab
// (its point count, length and spacing) follow what the measuring-object tab
// now shows, so both tabs name the same measuring object.
void gAusKopf(GGeladen& g, const MessKopf_G& kopf, const AchsDaten_G& x, const AchsDaten_G& y, int massArt);

// True when the open measurement holds no reading on either axis.
bool gMessungLeer(const MessKopf_G& kopf, const AchsDaten_G& x, const AchsDaten_G& y);

enum class GAnwendung { OhneFrage, Ja, Nein };
// Applies the dialog's values to the open straightness measurement of the
// shared records: asks before readings are thrown away, and only when the
// user changed what they were taken with (count, length, measuring-time code
// or mounting, against the measurement); Yes restarts the measurement with
// the new count and length, No keeps readings, geometry, measuring-time code
// and mounting, so its readings go on with the code they began with. Takes
// over tolerances, accuracies, decimals and the adaptive-measuring values in
// every case. zOffsetVerbergen runs after a Yes.
GAnwendung gMessungAnwenden(const DialogWerte& w, int massArt, const std::function<void()>& zOffsetVerbergen);

// The value of a length or deviation box in mm: an untouched box gives the
// value it was loaded from.
double gMillimeter(const DialogWerte& w, int feld, SpeicherForm form, int massArt);

} // namespace lunqar
