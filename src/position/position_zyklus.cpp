/*
 * Runs the timed measuring cycle of the position window as plain functions over the header and a
 * run record, OMessLauf. o_PollTaste maps a key answer onto a request state and flags, and
 * o_PollStart turns that state into a start mode. o_MessungStarten sets the countdown and
 * schedule, and on each timer tick o_MessTakt decides whether to measure ('M'), wait ('T'), stop
 * or read the distance. Raw readings are scaled by o_MesswertRechnen and appended by
 * o_MesswertAnhaengen. The two Begrenzen functions pull loaded values back into range and report
 * any change.
 */
#include "position/position_zyklus.h"

#include "core/bereich.h"
#include "core/binary_io.h"
#include "core/formate.h"
#include "core/messcode.h"

#include <QTime>
#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {
// The last second of the day: interval readings close to it would fall past
// midnight, where the clock starts at 0 again.
constexpr double TagesEnde = 86398.0;

bool gleich(const QString& a, const char* b)
{
    return a == QLatin1String(b);
}
} // namespace

OUhr OUhr::system()
{
    return {[] { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }, [] { return jetztOle(); }};
}

OPollErgebnis o_PollTaste(const QString& taste, const QString& zustand, QString& tastenstatus)
{
    OPollErgebnis e;
    if (gleich(taste, "L") || gleich(taste, "R")) {
        e.schritt = gleich(taste, "L") ? -1 : 1;
        e.pollingWieder = true;
    } else if (gleich(taste, "J")) {
        // J asks for a continuous run unless a fast one is already requested.
        if (tastenstatus != OAnfrage::Schnell)
            tastenstatus = OAnfrage::Dauer;
        e.latchNeu = true;
    } else if (gleich(taste, "M")) {
        tastenstatus = OAnfrage::Einzel;
        e.latchNeu = true;
    } else if (gleich(taste, "K")) {
        if (gleich(zustand, "B"))
            e.icon = QStringLiteral("ICONBAT");
        else if (gleich(zustand, "S"))
            e.icon = QStringLiteral("ICONSIM");
        e.pollingWieder = true;
    } else {
        // Any key not listed above sets this icon and clears the request to Keine.
        e.icon = QStringLiteral("ICONFRG");
        tastenstatus = OAnfrage::Keine;
        e.pollingWieder = true;
    }
    return e;
}

OStart o_PollStart(const QString& tastenstatus)
{
    if (tastenstatus == OAnfrage::Einzel || tastenstatus == OAnfrage::Leitung)
        return OStart::Einzel;
    if (tastenstatus == OAnfrage::Dauer)
        return OStart::Dauer;
    if (tastenstatus == OAnfrage::Schnell)
        return OStart::Schnell;
    return OStart::Nichts;
}

void o_MessungStarten(MessKopf_O& kopf, OMessLauf& lauf, int mpsProStart, bool schnell, int distoIntervall,
                      double uhrSekunden)
{
    // A negative count becomes -1, no limit; others are capped at 32767, so 50000 gives 32767.
    kopf.MessAblauf_O.Countdown = static_cast<Integer>(mpsProStart < 0 ? -1 : std::min(mpsProStart, 32767));
    lauf.naechsteMessung = uhrSekunden;
    lauf.autoMessung = false;
    lauf.schnellCode = schnell ? SchnellCode(kopf.KameraPort_O.Filter.text()) : QString();
    lauf.distoZaehler = distoIntervall;
}

OTaktPlan o_MessTakt(MessKopf_O& kopf, OMessLauf& lauf, int distoIntervall, double uhr, OleDatum jetzt)
{
    MessAblauf_O& a = kopf.MessAblauf_O;
    OTaktPlan p;
    if (a.AnzPunkte >= MaxPosPunkte) {
        p.aktion = OTaktAktion::ReiheVoll;
        return p;
    }
    if (a.AutoStop == -1 && jetzt >= a.StopZeit) {
        p.aktion = OTaktAktion::Stop;
        return p;
    }
    // A non-finite or negative interval counts as 0, so in an automatic run each tick measures
    // unless it is close to midnight.
    const double intervall = std::isfinite(a.Intervall) && a.Intervall > 0 ? a.Intervall : 0.0;
    if (lauf.autoMessung) {
        const double filterWert = Val(kopf.KameraPort_O.Filter.text());
        // Example: interval 60 s and a filter value of 5 give 86398 − 60 − 10 = 86328, so from
        // 23:58:48 on the tick waits; the comparison is made in float.
        const float schwelle = float(TagesEnde - intervall - 2.0 * filterWert);
        if (float(uhr) > schwelle) {
            // No interval reading may fall past midnight: wait, and let the
            // first tick of the new day measure.
            lauf.naechsteMessung = 0.0;
            p.buchstabe = QLatin1Char('T');
        } else if (lauf.naechsteMessung > uhr) {
            p.buchstabe = QLatin1Char('T');
        } else {
            p.buchstabe = QLatin1Char('M');
            lauf.naechsteMessung = uhr + intervall;
        }
    }
    // A pending automatic start fires once its time is reached: it measures at once, schedules the
    // next interval and switches itself off, overriding the decision above.
    if (a.AutoStart == -1) {
        if (jetzt < a.StartZeit) {
            p.buchstabe = QLatin1Char('T');
        } else {
            lauf.naechsteMessung = uhr + intervall;
            p.buchstabe = QLatin1Char('M');
            a.AutoStart = 0;
            lauf.autoMessung = true;
        }
    }
    // Only resets the distance counter here; nothing in this function advances it.
    if (kopf.DistoPort.DistoON == -1 && lauf.distoZaehler >= distoIntervall) {
        lauf.distoZaehler = 0;
        p.distanzLesen = true;
    }
    return p;
}

bool o_MessTaktEnde(const QString& antwortTaste, const QString& tastenstatus, int countdown)
{
    // True for J or a continuous or fast request; otherwise only when the countdown is exactly 0,
    // so -1 (no limit) never gives true here.
    if (gleich(antwortTaste, "J") || tastenstatus == OAnfrage::Schnell || tastenstatus == OAnfrage::Dauer)
        return true;
    return countdown == 0;
}

OMesswert o_MesswertRechnen(double rohX, double rohY, int montage, int massArt, bool distoAn, int distoZaehler,
                            double distanz)
{
    OMesswert w;
    // Raw values are centred on 250000 and divided by 10000, with Y flipped: rohX 262500 gives
    // 1.25 and rohY 262500 gives −1.25.
    w.x = (rohX - 250000.0) / 10000.0;
    w.y = -(rohY - 250000.0) / 10000.0;
    if (massArt != 0) {
        // With massArt not 0, X and Y are divided by 0.0254 and Z by 25.4; 1.25 becomes about
        // 49.21.
        w.x /= 0.0254;
        w.y /= 0.0254;
    }
    // Z is set only when the distance meter is on, its counter is at 0 and the distance is finite;
    // otherwise Z keeps OMesswert's default.
    if (distoAn && distoZaehler == 0 && distanz != LeerWert && std::isfinite(distanz))
        w.z = massArt != 0 ? distanz / 25.4 : distanz;
    AchsenDrehen(montage, w.x, w.y);
    return w;
}

PunktErgebnis o_MesswertAnhaengen(const PosArbeit& a, const OMesswert& w, OleDatum zeit)
{
    a.x->Wert = w.x;
    a.y->Wert = w.y;
    a.z->Wert = w.z;
    return o_AddMesspunkt(a, a.kopf->MessAblauf_O, zeit);
}

bool o_KopfBegrenzen(MessKopf_O& kopf)
{
    bool gehalten = false;
    auto halten = [&gehalten](Integer& v, int lo, int hi) {
        const Integer neu = static_cast<Integer>(std::clamp<int>(v, lo, hi));
        gehalten = gehalten || neu != v;
        v = neu;
    };
    halten(kopf.NKStellen, 0, 3);
    halten(kopf.SFak, 1, 9);
    halten(kopf.KameraPort_O.Montage, 0, 3);
    MessAblauf_O& a = kopf.MessAblauf_O;
    halten(a.AnzPunkte, 0, MaxPosPunkte);
    // AktPunkt and VorPunkt are clamped after AnzPunkte, so they use the corrected count.
    halten(a.AktPunkt, 0, a.AnzPunkte);
    halten(a.VorPunkt, 0, a.AnzPunkte);
    if (a.Countdown < -1) {
        a.Countdown = -1;
        gehalten = true;
    }
    if (!std::isfinite(a.Intervall) || a.Intervall < 0) {
        a.Intervall = 0.0;
        gehalten = true;
    }
    for (auto [an, zeit] : {std::pair{&a.AutoStart, &a.StartZeit}, std::pair{&a.AutoStop, &a.StopZeit}}) {
        if (!std::isfinite(*zeit)) {
            *zeit = 0.0;
            *an = 0;
            gehalten = true;
        }
    }
    for (double* d : {&kopf.MPBlock.ZOffset}) {
        if (!std::isfinite(*d)) {
            *d = 0.0;
            gehalten = true;
        }
    }
    return gehalten;
}

bool o_AchseBegrenzen(AchsDaten_O& achse)
{
    bool gehalten = false;
    for (double* d : {&achse.Referenz, &achse.Bereich, &achse.LetzterBereich}) {
        if (!std::isfinite(*d)) {
            *d = 0.0;
            gehalten = true;
        }
    }
    // A HandModus other than 0 or 1 becomes manual, then falls back to automatic below unless its
    // Bereich is positive.
    if (achse.HandModus != 0 && achse.HandModus != 1) {
        achse.HandModus = 1;
        gehalten = true;
    }
    if (achse.HandModus == 1 && !(achse.Bereich > 0.0)) {
        achse.HandModus = 0;
        gehalten = true;
    }
    if (achse.NumZoom != 0 && achse.NumZoom != -1) {
        achse.NumZoom = -1;
        gehalten = true;
    }
    return gehalten;
}

} // namespace lunqar
