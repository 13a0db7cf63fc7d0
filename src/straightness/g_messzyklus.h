#pragma once
// The measuring cycle of the straightness window without its widgets: what a
// receiver key or a toolbar key asks for, which mode a request starts, how a
// reading becomes the X and Y of the current MP (mounting rotation, distance
// order, offset point), how the current MP steps, how a typed position is
// bounded. The intensity check and the laser power loop every measuring
// window shares are in instruments/intensitaet.h.
//
// The window (straightness/ui/form_geradheit.h) owns the timers, the serial
// controls and the widgets, and calls these functions with the shared records.
#include "core/app_state.h"  // LeerWert
#include "core/records_g.h"
#include "straightness/g_arbeit.h"
#include "instruments/mess_anfrage.h"

#include <QString>

namespace lunqar {


// The number of MPs a new measurement starts with, from its stored text: read
// as a number, rounded, and held to 2..251 (one MP gives no spacing, more than
// 251 do not fit the arrays). ok is false when the value had to be held.
int g_MPAnzahlAusText(const QString& text, bool* ok = nullptr);

// What the polling tick does with the key letter of a T reply.
struct GPollErgebnis {
    int schritt = 0;             // -1 previous MP (key L), +1 next MP (key R)
    QString icon;                // status icon to show, empty for none
    bool pollingWieder = false;  // re-arm the polling timer before acting
    bool latchNeu = false;       // restart the key latch
};
GPollErgebnis g_PollTaste(const QString& taste, const QString& zustand, bool mehrpunktAktiv, Anfrage& anfrage);

// The continuous adjustment ends after a reading whose key is J, or when a new
// request J or Q was left meanwhile.
bool g_JustageEnde(const QString& antwortTaste, Anfrage anfrage);

// Distance order of MP a among n: distances must grow strictly with the MP
// number over every MP that has one. MP 1 is never checked; the last MP is
// compared with the one before only. False for a outside 1..n.
bool g_DistanzOrdnungOk(const MPFeld& disto, int a, int n);

struct GSpeicherErgebnis {
    bool gespeichert = false;     // the reading is in the MP
    bool ordnungsFehler = false;  // refused by the distance order; the MP was emptied
    bool offsetGemessen = false;  // the reading gave the axis offsets of kind 4
    bool zurueckAufRef2 = false;  // kind 4 at REF2: stay there and offer the offset point
};

// Stores a reading (raw receiver counts, 250000 = centre, 10000 per mm) at the
// current MP of kopf: with the distance meter on (distanz = its reading in mm)
// after the order check; turned by the mounting; the offset point and the
// offset correction of kind 4. offsetAktiv is the window's flag (-1 while the
// offset point is being measured); it is 0 after every stored reading of kind 4.
GSpeicherErgebnis g_MPSpeichern(const GerArbeit& arbeit, double rohX, double rohY, double distanz, Integer& offsetAktiv);

// Steps the current MP by schritt (-1, 0, +1), held to 1..AnzMPs. With the
// distance meter on, leaving or refreshing the last MP adds one more MP (the
// counts of both axes and of the distance series follow) - up to 251, where
// the line stops growing and false is returned for a step of 0 or +1.
bool g_MPSchritt(const GerArbeit& arbeit, int schritt);

// A typed position d (mm) for the current MP: MP 1 stays at 0, the last MP at
// most at Distanz, and neighbours at least 1 mm apart. Returns the new Z.
// A value that is not a number keeps the old position.
double g_PositionEingeben(MessKopf_G& kopf, double d);

// After a file was taken over into the header and axes: the offsets and
// distance readings of the measurement before are no part of it, so they are
// cleared (the distance series keeps the header's AnzMPs as its count).
void g_UebernahmeBereinigen(const GerArbeit& arbeit);

} // namespace lunqar
