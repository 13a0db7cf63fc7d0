// The position window's measuring cycle: the ticks of its timers, the single
// measurement, continuous and quick measuring and interval measuring, a new
// reading, going online, and the two-step close. The decisions are pure code
// in position/position_zyklus.h; the instruments are the window's
// InstrumentVerbindung.
#include "position/ui/form_position.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/ui/datei_befehle.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace lunqar::ui {

// Carries out the start the poll asked for. Nichts does nothing.
void FormPosition::starten(OStart s)
{
    switch (s) {
    case OStart::Einzel:
        einzelMessung();
        break;
    case OStart::Dauer:
        messungStarten(false);
        break;
    case OStart::Schnell:
        messungStarten(true);
        break;
    case OStart::Nichts:
        break;
    }
}

void FormPosition::einzelMessung()
{
    MessKopf_O& k = kopf();
    QTimer* polling = timer(Uhr::Polling);
    // The poll stays stopped for the whole reading, so no poll tick runs in between. ende restarts
    // it.
    polling->stop();
    // Because override cursors stack, ende pops every one of them. It then unchecks XYMP1, picks
    // green or yellow by the offset switch, clears the request and restarts the poll.
    auto ende = [this, polling] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        knopf(QStringLiteral("XYMP1"))->setChecked(false);
        setWertFarbe(kopf().AnzeigeSchalter_O.OffsetAn == -1 ? Gruen : Gelb);
        tastenstatus_ = OAnfrage::Keine;
        polling->start();
    };
    // A full series takes no more readings: say so rather than drop one.
    if (k.MessAblauf_O.AnzPunkte >= MaxPosPunkte) {
        tastenstatus_ = OAnfrage::Keine;
        reiheVollMelden();
        ende();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // XYMP1 is checkable only while the reading runs, so it shows as pressed without staying a
    // toggle afterwards.
    knopf(QStringLiteral("XYMP1"))->setCheckable(true);
    knopf(QStringLiteral("XYMP1"))->setChecked(true);
    // neuerMesswert passes this counter to o_MesswertRechnen. A single reading starts it at 0.
    lauf_.distoZaehler = 0;
    // With the distance meter on (-1), the distance is read before the receiver's "M" request. If
    // that read fails, the cursor is given back and the connection's distoFehler takes over.
    if (k.DistoPort.DistoON == -1 && !verbindung_->distanzLesen()) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        verbindung_->distoFehler();
        return;
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    if (!verbindung_->kamera(QStringLiteral("M"), verbindung_->antwortzeiten().m)) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        verbindung_->kameraFehler();
        return;
    }
    // Only an "m" reply is a reading: it is processed and the key acknowledged. Any other reply
    // type shows ICONFRG instead.
    if (r.AntwortTyp == QLatin1String("m")) {
        neuerMesswert(r);
        verbindung_->tasteQuittieren();
    } else {
        setInfoIcon(QStringLiteral("ICONFRG"));
    }
    knopf(QStringLiteral("XYMP1"))->setCheckable(false);
    ende();
}

void FormPosition::messungStarten(bool schnell)
{
    // The run's key (XYMPNN for quick, XYMPN for precision) stays checkable and checked until
    // messungBeenden clears both.
    knopf(schnell ? QStringLiteral("XYMPNN") : QStringLiteral("XYMPN"))->setCheckable(true);
    knopf(schnell ? QStringLiteral("XYMPNN") : QStringLiteral("XYMPN"))->setChecked(true);
    tastenstatus_ = OAnfrage::Keine;
    timer(Uhr::TasteGehalten)->setInterval(int(std::lround(1400 * 1.0)));
    // o_MessungStarten prepares lauf_ using the current seconds. From here on, the Justage timer
    // drives the run tick by tick instead of the poll.
    o_MessungStarten(kopf(), lauf_, mpsProStart_, schnell, distoIntervall_, uhr_.sekunden());
    timer(Uhr::Polling)->stop();
    timer(Uhr::Justage)->start();
}

void FormPosition::justageTick()
{
    verbindung_->ledBlinken();
    // Both timers stop at entry, and Justage is re-armed only at the end of a tick that continues.
    // So ticks never overlap, and any early return leaves the run halted.
    timer(Uhr::Justage)->stop();
    timer(Uhr::Polling)->stop();
    if (schliessenFaellig())
        return;
    const auto t = transaktion();
    MessKopf_O& k = kopf();
    // o_MessTakt decides the tick. ReiheVoll reports and ends the run, and Stop just ends it.
    // Otherwise the plan says whether to read the distance and which letter to send.
    const OTaktPlan plan = o_MessTakt(k, lauf_, distoIntervall_, uhr_.sekunden(), uhr_.jetzt());
    if (plan.aktion == OTaktAktion::ReiheVoll) {
        reiheVollMelden();
        messungBeenden();
        return;
    }
    if (plan.aktion == OTaktAktion::Stop) {
        messungBeenden();
        return;
    }
    if (plan.distanzLesen && !verbindung_->distanzLesen()) {
        verbindung_->distoFehler();
        return;
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    // The plan's letter is sent with the "j" reply time and the quick code, which is empty outside
    // a quick run because messungBeenden clears it.
    if (!verbindung_->kamera(QString(plan.buchstabe), verbindung_->antwortzeiten().j, lauf_.schnellCode)) {
        verbindung_->kameraFehler();
        return;
    }
    // "j" and "m" replies are readings. "T" is a plain status reply that leaves the icon alone,
    // and any other type shows ICONFRG.
    if (r.AntwortTyp == QLatin1String("j") || r.AntwortTyp == QLatin1String("m"))
        neuerMesswert(r);
    else if (r.AntwortTyp != QLatin1String("T"))
        setInfoIcon(QStringLiteral("ICONFRG"));
    verbindung_->zustandZeigen(r);
    ++lauf_.distoZaehler;
    // The receiver's key, the latched request and the countdown decide whether the run ends. If it
    // does not, Justage is re-armed for the next tick.
    if (o_MessTaktEnde(r.Taste, tastenstatus_, k.MessAblauf_O.Countdown))
        messungBeenden();
    else
        timer(Uhr::Justage)->start();
}

void FormPosition::messungBeenden()
{
    // Both run keys are reset whichever one ran. The refresh at the end passes 0, so ending a run
    // does not mark the measurement modified.
    for (const char* key : {"XYMPN", "XYMPNN"}) {
        knopf(QString::fromLatin1(key))->setChecked(false);
        knopf(QString::fromLatin1(key))->setCheckable(false);
    }
    MessKopf_O& k = kopf();
    lauf_.schnellCode.clear();
    timer(Uhr::TasteGehalten)->setInterval(1400);
    tastenstatus_ = OAnfrage::Keine;
    k.MessAblauf_O.AutoStart = 0;
    k.MessAblauf_O.AutoStop = 0;
    lauf_.autoMessung = false;
    timer(Uhr::Justage)->stop();
    timer(Uhr::Polling)->start();
    aktualisieren(0);
}

void FormPosition::neuerMesswert(EmpfaengerAntwort& r)
{
    SharedRecords& s = app().records;
    MessKopf_O& k = s.PosKopf;
    // The check is told whether a request is latched. The colour is red when the check says red;
    // otherwise green with the offset on, else yellow while a request is latched and white when
    // none is.
    const InstrumentVerbindung::Pruefung p = verbindung_->pruefeIntensitaet(r, tastenstatus_ != OAnfrage::Keine);
    if (p.wertFarbe == Rot)
        setWertFarbe(Rot);
    else if (k.AnzeigeSchalter_O.OffsetAn == -1)
        setWertFarbe(Gruen);
    else
        setWertFarbe(tastenstatus_ != OAnfrage::Keine ? Gelb : Weiss);
    if (p.gueltig) {
        const OMesswert w = o_MesswertRechnen(r.RohX, r.RohY, k.KameraPort_O.Montage, app().MassArt,
                                              k.DistoPort.DistoON == -1, lauf_.distoZaehler,
                                              instrumente().DistoKanal.Wert3);
        if (o_MesswertAnhaengen(posArbeit(), w, uhr_.jetzt()) == PunktErgebnis::ReiheVoll)
            reiheVollMelden();
        else
            emit punktAngehaengt(k.MessAblauf_O.AnzPunkte);
    }
    // The refresh comes first and the blanking after it, so the refresh does not overwrite the
    // blank X and Y panels of an invalid reading. Z is not blanked.
    aktualisieren(-1);
    if (!p.gueltig)
        wertPanelsLeer();
}

void FormPosition::wertPanelsLeer()
{
    const QString leer = LeerFormat(kopf().NKStellen) + QStringLiteral(" ");
    for (QLabel* l : {wertX_, zoomX_, wertY_, zoomY_})
        l->setText(leer);
}

void FormPosition::setWertFarbe(quint32 farbe)
{
    wertFarbe_ = farbe;
    for (QLabel* l : {wertX_, wertY_, wertZ_, zoomX_, zoomY_})
        vordergrund(l, farbe);
}

bool FormPosition::schliessenBestaetigt()
{
    // Only a measurement marked modified (-1) asks. Cancel keeps the window open, and Yes returns
    // the save's result, so a failed save keeps it open too. No closes without saving.
    if (kopf().DateiStand.Geaendert != -1)
        return true;
    AppState& a = app();
    a.MsgTitel = DicText(8022);
    a.MsgText = DicText(6009);
    const int antwort = meldungen().msgBox(a.MsgText, MsgStil::Question | MsgStil::YesNoCancel, a.MsgTitel);
    if (antwort == MsgAntwort::Cancel)
        return false;
    if (antwort == MsgAntwort::Yes)
        return datei_->Speichern_O();
    return true;
}

bool FormPosition::untaetig() const
{
    // The window is idle only when no run tick is pending, no request is latched and no instrument
    // transaction is open.
    return !timer(Uhr::Justage)->isActive() && tastenstatus_ == OAnfrage::Keine && !transaktionLaeuft();
}

void FormPosition::instrumenteFreigeben()
{
    tmrUhr_->stop();
    verbindung_->freigeben();
}

} // namespace lunqar::ui
