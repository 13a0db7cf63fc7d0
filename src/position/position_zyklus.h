#pragma once
// The measuring cycle of the position window without its widgets: what a
// receiver key asks for, how a request starts continuous, quick or interval
// measuring, what each measuring tick sends (poll, measure or read, and when
// the distance meter is read), when measuring ends, and how a reading becomes
// the next point of the series.
//
// The window (position/ui/form_position.h) owns the timers, the serial
// controls and the widgets, and calls these functions with posArbeit() and
// the clock it was given.
#include "core/app_state.h"
#include "position/position_reihe.h"

#include <QString>
#include <functional>

namespace lunqar {

// One-letter measuring requests (Tastenstatus).
namespace OAnfrage {
inline const QString Keine = QStringLiteral("K");
inline const QString Einzel = QStringLiteral("M");
inline const QString Leitung = QStringLiteral("S");   // receiver key line
inline const QString Dauer = QStringLiteral("J");
inline const QString Schnell = QStringLiteral("Q");
} // namespace OAnfrage

// The clock of the cycle: seconds since midnight and the date and time as an
// OLE date. The window uses the system clock; tests set their own.
struct OUhr {
    std::function<double()> sekunden;
    std::function<OleDatum()> jetzt;
    static OUhr system();
};

// What the poll tick does with the key letter of a T reply.
struct OPollErgebnis {
    int schritt = 0;             // -1 previous point (key L), +1 next point (key R)
    QString icon;                // status icon to show, empty for none
    bool pollingWieder = false;  // re-arm the polling timer
    bool latchNeu = false;       // restart the key latch
};
OPollErgebnis o_PollTaste(const QString& taste, const QString& zustand, QString& tastenstatus);

// What the poll tick starts for a request.
enum class OStart { Nichts, Einzel, Dauer, Schnell };
OStart o_PollStart(const QString& tastenstatus);

// State of a running measurement that lives from tick to tick (window members).
struct OMessLauf {
    bool autoMessung = false;     // interval measuring runs
    double naechsteMessung = 0.0; // clock second of the next interval reading
    int distoZaehler = 0;         // receiver replies since the last distance reading
    QString schnellCode;          // quick adjustment: its parameter character, else empty
};

// Start of continuous measuring or quick adjustment. The points per start are
// armed again from the value set last (set-up, file, settings), so a countdown
// used up by the last run does not turn into "no limit". Quick adjustment
// sends its own parameter character (lauf.schnellCode, from the header's code)
// in place of the header's code, which stays.
void o_MessungStarten(MessKopf_O& kopf, OMessLauf& lauf, int mpsProStart, bool schnell, int distoIntervall,
                      double uhrSekunden);

// What one measuring tick does.
enum class OTaktAktion {
    ReiheVoll,  // 29,999 points: warn and end
    Stop,       // the stop time has come: end without a reading
    Senden      // send `buchstabe`, after reading the distance when asked
};
struct OTaktPlan {
    OTaktAktion aktion = OTaktAktion::Senden;
    QChar buchstabe = QLatin1Char('J');
    bool distanzLesen = false;
};
// Plans the tick and moves the run state (interval, armed start, distance
// counter) on. uhrSekunden: seconds since midnight; jetzt: the date and time.
OTaktPlan o_MessTakt(MessKopf_O& kopf, OMessLauf& lauf, int distoIntervall, double uhrSekunden, OleDatum jetzt);

// After the tick's reply: true when measuring ends here (the receiver's key J,
// a request J or Q made meanwhile, or the points of this start are taken).
bool o_MessTaktEnde(const QString& antwortTaste, const QString& tastenstatus, int countdown);

// The reading of a receiver reply in the window's units: X and Y in mm (mil
// in the imperial system), the receiver's Y negated, turned by the mounting;
// Z the distance read just before this reply (inches in the imperial system),
// or LeerWert.
struct OMesswert {
    double x = 0.0;
    double y = 0.0;
    double z = LeerWert;
};
OMesswert o_MesswertRechnen(double rohX, double rohY, int montage, int massArt, bool distoAn, int distoZaehler,
                            double distanz);

// Stores a reading as the readings of the X, Y and Z axes and appends it to
// the series (o_AddMesspunkt with the header's run block).
PunktErgebnis o_MesswertAnhaengen(const PosArbeit& a, const OMesswert& w, OleDatum zeit);

// Holds the values of a header taken over from a file to what the window can
// show and run: decimals 0..3, factor 1..9, mounting 0..3, current and
// previous point within the series, run times finite, interval not negative.
// Returns true when something had to be held. The measuring-time code is the
// window's to take up (MesscodeUebernehmen, core/messcode.h): where the
// header has none, the settings' is taken.
bool o_KopfBegrenzen(MessKopf_O& kopf);
// The same for an axis record: zero point and ranges finite, manual range only
// with a range, switches -1/0 (range mode 0/1).
bool o_AchseBegrenzen(AchsDaten_O& achse);

} // namespace lunqar
