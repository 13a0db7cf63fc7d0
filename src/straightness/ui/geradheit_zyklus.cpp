// The straightness window's measuring cycle: the ticks of its timers, the
// single measurement and the adjustments, storing a reading, going online.
// The cycle's decisions are pure code in straightness/g_messzyklus.h; the
// instruments are the window's InstrumentVerbindung.
#include "straightness/ui/geradheit_zyklus.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/messcode.h"
#include "core/messwerte.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_global.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/geradheit_adaptiv.h"
#include "straightness/ui/geradheit_anzeige.h"
#include "straightness/ui/geradheit_mehrpunkt.h"
#include "straightness/ui/geradheit_positionen.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

GZyklus::GZyklus(FormGeradheit& f) : f_(f) {}

// This tick stops its own timer and the adjustment timer first, so no second tick can start while
// this one waits on the instruments. It restarts the polling timer only when the poll's result
// asks for it (pollingWieder); a single measurement started from here restarts it when it ends.
void GZyklus::pollingTick()
{
    f_.tmrPolling_->stop();
    f_.verbindung_->ledBlinken();
    f_.tmrJ_->stop();
    if (!f_.tmrInfoToggle_->isActive())   // enabled, not restarted: it must get to tick
        f_.tmrInfoToggle_->start();
    if (f_.schliessenFaellig())
        return;
    const auto t = f_.transaktion();
    // A request of the user is carried out at once, without the poll before
    // it: the poll's reply would tell nothing it needs, a receiver that
    // answers late would make it wait its lateness twice, and one whose
    // polls fail would never get to it. The receiver's keys wait for the
    // next poll.
    const bool anfrage = f_.mehrpunktOffen() ? f_.mehrpunkt_->angefordert() : f_.tastenstatus_ != Anfrage::Keine;
    const InstrumentVerbindung::Abfrage abfrage = f_.verbindung_->abfragen(anfrage);
    // A held or failed poll ends the tick here without carrying out any request and without
    // restarting the polling timer.
    if (abfrage == InstrumentVerbindung::Abfrage::Gehalten || abfrage == InstrumentVerbindung::Abfrage::Fehler)
        return;
    if (abfrage == InstrumentVerbindung::Abfrage::Antwort) {
        EmpfaengerAntwort& r = instrumente().KameraKanal;
        const GPollErgebnis e =
            g_PollTaste(f_.empfaengerTaste(r.Taste), r.Zustand, f_.mehrpunktOffen(), f_.tastenstatus_);
        if (!e.icon.isEmpty())
            f_.setInfoIcon(e.icon);
        // Stopping, then starting, makes the key timer count its full interval again from this
        // poll.
        if (e.latchNeu) {
            f_.tmrKeyPressed_->stop();
            f_.tmrKeyPressed_->start();
        }
        if (e.schritt != 0 && f_.qvs().aktiv())   // the receiver's keys step through the segment
            f_.qvs().taste(e.schritt < 0 ? QvsTaste::ZL : QvsTaste::ZR);
        else if (e.schritt != 0)
            f_.taste(e.schritt < 0 ? GTaste::ZL : GTaste::ZR);
        if (e.pollingWieder)
            f_.tmrPolling_->start();
    }
    // When the multi-point frame's pollFiltern returns true, the tick ends before any of the
    // window's own requests are carried out.
    if (f_.mehrpunkt_->pollFiltern())
        return;
    const Anfrage a = f_.tastenstatus_;
    // With AutoAdapt at -1, a single or key-line request starts an adaptive point; otherwise it
    // takes one reading. Both request kinds always take the same path.
    if ((a == Anfrage::Einzel || a == Anfrage::Leitung) && app().records.GerKopf.AdaptParameter.AutoAdapt == -1)
        f_.adaptiv_->starten();
    else if (a == Anfrage::Einzel || a == Anfrage::Leitung)
        einzelMessung();
    else if (a == Anfrage::Praezision)
        praezisionStarten();
    else if (a == Anfrage::Schnell)
        schnellStarten();
}

// Runs to its end inside the polling tick. The keys are locked and the wait cursor set before the
// instruments are read. On a distance or camera failure only the cursor is restored before the
// error handler; ende() runs once a reply has been taken.
void GZyklus::einzelMessung()
{
    MessKopf_G& k = app().records.GerKopf;
    f_.tmrPolling_->stop();
    f_.anzeige_->setWertFarbe(0x000000);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_.knopf(GTaste::XYMP1)->setChecked(true);
    f_.tbr_->setEnabled(false);
    f_.qvs().messend(true);
    messTastenSperren(true);
    // ende() also sets the request back to Keine, so the next polling tick does not carry out the
    // same measurement again.
    auto ende = [this] {
        // What was pressed meanwhile finds the keys as they were.
        f_.messungEndet();
        messTastenSperren(false);
        QApplication::restoreOverrideCursor();
        f_.anzeige_->setWertFarbe(0xFFFF00);
        f_.tastenstatus_ = Anfrage::Keine;
        f_.tbr_->setEnabled(true);
        f_.qvs().messend(false);
        f_.knopf(GTaste::XYMP1)->setChecked(false);
        f_.tmrPolling_->start();
    };
    // A request takes one averaged reading over the filter's measuring time.
    if (k.DistoPort.DistoON != 0) {
        // With the distance meter on, the distance is read before the camera. mpSpeichern later
        // takes it from the distance channel's Wert3.
        if (!f_.verbindung_->distanzLesen()) {
            QApplication::restoreOverrideCursor();
            f_.verbindung_->distoFehler();
            return;
        }
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    if (!f_.verbindung_->kamera(QStringLiteral("M"), f_.verbindung_->antwortzeiten().m)) {
        QApplication::restoreOverrideCursor();
        f_.verbindung_->kameraFehler();
        return;
    }
    // Only a reply of type "m" is stored, and only then is the key acknowledged. Any other reply
    // shows ICONFRG and stores nothing.
    if (r.AntwortTyp == QLatin1String("m")) {
        // In the multi-segment mode the reading goes into the segment instead of the line.
        if (f_.qvs().aktiv())
            f_.qvs().mpUebernehmen(r);
        else
            mpUebernehmen(r);
        f_.verbindung_->tasteQuittieren();
    } else {
        f_.setInfoIcon(QStringLiteral("ICONFRG"));
    }
    ende();
}

// Only switches the window into the precision adjustment: polling stops and the adjustment timer
// takes over, and each justageTick reads one value. The request is set back to Keine so the next
// poll does not start the adjustment again.
void GZyklus::praezisionStarten()
{
    lauf_ = Lauf::Justage;
    f_.knopf(GTaste::XYMP1)->setEnabled(false);
    f_.knopf(GTaste::XYMPN)->setChecked(true);
    f_.knopf(GTaste::XYMPN)->setEnabled(true);
    f_.knopf(GTaste::XYMPKMP)->setEnabled(false);
    f_.knopf(GTaste::Einrichten)->setEnabled(false);
    einrichtenSperren(true);
    f_.tastenstatus_ = Anfrage::Keine;
    f_.tmrKeyPressed_->setInterval(1400);
    f_.anzeige_->setWertFarbe(0xFFFFFF);
    if (f_.menue(GMenue::ZQKOnline)->isEnabled())
        f_.kameraZeigen();
    // Setting the counter to the interval makes the first adjustment tick read the distance.
    // Example with an interval of 10: tick 1 reads and sets the counter to 0, the tick's end
    // raises it to 1, and tick 11 reads again.
    distoZaehler_ = distoIntervall_;
    f_.tmrPolling_->stop();
    f_.tmrJ_->start();
}

// Like praezisionStarten, but with a 15 ms adjustment timer and the filter's parameter character
// sent with every J command of the run.
void GZyklus::schnellStarten()
{
    lauf_ = Lauf::Justage;
    f_.knopf(GTaste::XYMPNN)->setChecked(true);
    f_.knopf(GTaste::XYMP1)->setEnabled(false);
    f_.knopf(GTaste::XYMPKMP)->setEnabled(false);
    f_.knopf(GTaste::Einrichten)->setEnabled(false);
    einrichtenSperren(true);
    f_.tastenstatus_ = Anfrage::Keine;
    f_.tmrKeyPressed_->setInterval(1400);
    f_.tmrJ_->setInterval(15);
    schnellCode_ = SchnellCode(app().records.GerKopf.KameraPort.Filter.text());
    distoZaehler_ = distoIntervall_;
    f_.tmrPolling_->stop();
    f_.tmrJ_->start();
}

// The adjustment timer is stopped here and started again only at the end while the adjustment goes
// on. A slow reply therefore stretches the interval instead of queuing ticks; a distance or camera
// failure returns without restarting the timer.
void GZyklus::justageTick()
{
    f_.verbindung_->ledBlinken();
    f_.tmrJ_->stop();
    f_.tmrPolling_->stop();
    if (f_.schliessenFaellig())
        return;
    EreignisseOhneEingaben();   // a click waits for the end of the tick
    const auto t = f_.transaktion();
    MessKopf_G& k = app().records.GerKopf;
    if (k.DistoPort.DistoON != 0 && distoZaehler_ >= distoIntervall_) {
        distoZaehler_ = 0;
        if (!f_.verbindung_->distanzLesen()) {
            f_.verbindung_->distoFehler();
            return;
        }
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    if (!f_.verbindung_->kamera(QStringLiteral("J"), f_.verbindung_->antwortzeiten().j, schnellCode_)) {
        f_.verbindung_->kameraFehler();
        return;
    }
    // Only a reply of type "j" is taken as a value; any other reply shows ICONFRG.
    if (r.AntwortTyp == QLatin1String("j"))
        justageWert(r);
    else
        f_.setInfoIcon(QStringLiteral("ICONFRG"));
    f_.verbindung_->zustandZeigen(r);
    ++distoZaehler_;
    // g_JustageEnde decides from the receiver's key and the request; an adjustment key pressed
    // during the run sets that request through anfrageSetzen.
    if (g_JustageEnde(r.Taste, f_.tastenstatus_))
        messungBeenden();
    else
        f_.tmrJ_->start();
}

// A reading that fails the intensity check is dropped. A refused store marks the request as
// Praezision and shows the same MP again (step 0).
void GZyklus::justageWert(EmpfaengerAntwort& r)
{
    if (!pruefeIntensitaet(r))
        return;
    if (mpSpeichern(r)) {
        distanzSichern();
    } else {
        f_.tastenstatus_ = Anfrage::Praezision;
        f_.setAktuellerMP(0);
    }
}

// Whatever request is waiting is dropped, and the key timer is stopped.
void GZyklus::tasteLoslassen()
{
    f_.tastenstatus_ = Anfrage::Keine;
    f_.tmrKeyPressed_->stop();
}

// The power-loop lock is raised only around each check and dropped right after it. mpSpeichern
// runs its own intensity check, which is why the lock is set around it too.
void GZyklus::mpUebernehmen(EmpfaengerAntwort& r, bool ohneLeistung)
{
    leistungGesperrt_ = ohneLeistung;
    const bool gueltig = pruefeIntensitaet(r);
    leistungGesperrt_ = false;
    if (!gueltig)
        return;
    f_.anzeige_->setWertFarbe(0xFFFFFF);
    leistungGesperrt_ = ohneLeistung;
    const bool gespeichert = mpSpeichern(r);
    leistungGesperrt_ = false;
    if (!gespeichert)
        return;
    distanzSichern();
    const int mp = app().records.GerKopf.MPBlock.AktMP;
    const auto t = f_.transaktion();   // the pause belongs to the measurement
    Warten(FormGeradheit::pausen().nachMP, true);
    for (int i = 0; i < 3; ++i)
        meldungen().beep();
    emit f_.punktGespeichert(mp);
    // A MessRichtung of -1 steps to the next MP (+1); any other value steps to the previous one.
    f_.setAktuellerMP(app().MessRichtung == -1 ? 1 : -1);
}

// a is read before g_MPSpeichern, so the signal and the order box name the MP the reading was
// taken for.
bool GZyklus::mpSpeichern(EmpfaengerAntwort& r)
{
    SharedRecords& rec = app().records;
    MessKopf_G& k = rec.GerKopf;
    const int a = k.MPBlock.AktMP;
    const GSpeicherErgebnis e = g_MPSpeichern(gerArbeit(), r.RohX, r.RohY, instrumente().DistoKanal.Wert3, offsetAktiv_);
    if (e.ordnungsFehler) {
        distanzOrdnungMelden(a);
        return false;
    }
    if (!e.gespeichert)
        return false;
    emit f_.punktGemessen(a);
    pruefeIntensitaet(r);
    // For the reference kind with offsets, a measured offset is shown in the offset panels.
    // zurueckAufRef2 steps back one MP and shows the OFFSET key unchecked again.
    if (k.Messart == GMessart::RefOffset) {
        if (e.offsetGemessen) {
            const QString fmt = ZahlFormat(k.NKStellen);
            f_.anzeige_->offsetPanels(true);
            f_.anzeige_->offsetTexte(Format(rec.GerX.Offset, fmt), Format(rec.GerY.Offset, fmt));
        }
        if (e.zurueckAufRef2) {
            f_.setAktuellerMP(-1);
            f_.knopf(GTaste::Offset)->setVisible(true);
            f_.knopf(GTaste::Offset)->setChecked(false);
        }
    } else {
        f_.positionen_->gespeichert();
    }
    f_.aktualisieren(0);
    return true;
}

// Setting the counter to the interval makes the next adjustment tick read the distance again.
// Example: a = 5 fills the message with "99", "5" and "4". The box stands between two error
// pauses.
void GZyklus::distanzOrdnungMelden(int a)
{
    f_.positionen_->ordnungsFehler();
    distoZaehler_ = distoIntervall_;
    f_.setInfoIcon(QStringLiteral("ICONDISTO"));
    Warten(FormGeradheit::pausen().fehler, true);
    const QString text = DicFormat(8417, {QStringLiteral("99"), QString::number(a), QString::number(a - 1)});
    meldungen().msgBox(text, MsgStil::Exclamation, DicText(8020));
    meldungen().beep();
    Warten(FormGeradheit::pausen().fehler, true);
}

void GZyklus::distanzSichern()
{
    SharedRecords& rec = app().records;
    MessKopf_G& k = rec.GerKopf;
    if (k.DistoPort.DistoON == 0)
        return;
    g_PosAusDistanz(k, rec.GerDisto);
    // At the last MP the line's length becomes that MP's position, with the index clamped to
    // 1..MaxMPs, and is kept as a setting.
    if (k.MPBlock.AktMP == k.MPBlock.AnzMPs) {
        k.MPBlock.Distanz = k.MPBlock.Z[std::clamp<int>(k.MPBlock.AnzMPs, 1, MaxMPs)];
        einstellungVermerken(E::G::Distanz, Str(k.MPBlock.Distanz));
    }
    rec.GerX.Bereich.LetzterBereich = 0;
    rec.GerY.Bereich.LetzterBereich = 0;
    f_.aktualisieren(0);
}

// With an false, messungBeginnt is not called; the callers call messungEndet themselves before
// this.
void GZyklus::messTastenSperren(bool an, bool durchTaste)
{
    // The toolbar shows it; the menu commands and their shortcuts too, so a
    // press that reaches the window beeps.
    if (an)
        f_.messungBeginnt(durchTaste);
    f_.menue(GMenue::SingleMeas)->setEnabled(!an || durchTaste);
    for (const GMenue m : {GMenue::PJustage, GMenue::QJustage})
        f_.menue(m)->setEnabled(!an);
}

void GZyklus::einrichtenSperren(bool an)
{
    // Enabled only when nothing locks it and a settings dialog is registered.
    f_.menue(GMenue::EinrichtInfo)->setEnabled(!an && FormGeradheit::einstellungsDialog());
}

// Undoes every kind of run: single, adaptive and both adjustments. The adjustment timers are
// stopped before polling is started again.
void GZyklus::messungBeenden()
{
    f_.messungEndet();
    messTastenSperren(false);
    einrichtenSperren(false);
    lauf_ = Lauf::Keiner;
    f_.anzeige_->setWertFarbe(0xFFFF00);
    // Pops every stacked wait cursor, however many the run set.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // While the multi-segment mode is active, the window's toolbar stays disabled, as that mode
    // keeps it off.
    f_.tbr_->setEnabled(!f_.qvs().aktiv());
    f_.qvs().messend(false);
    for (const GTaste t : {GTaste::XYMP1, GTaste::XYMPN, GTaste::XYMPNN})
        f_.knopf(t)->setChecked(false);
    for (const GTaste t : {GTaste::XYMP1, GTaste::XYMPN, GTaste::XYMPNN, GTaste::XYMPKMP})
        f_.knopf(t)->setEnabled(true);
    f_.knopf(GTaste::Einrichten)->setEnabled(bool(FormGeradheit::einstellungsDialog()));
    f_.tmrKeyPressed_->setInterval(1400);
    f_.tastenstatus_ = Anfrage::Keine;
    schnellCode_.clear();
    f_.adaptiv_->ausblenden();
    f_.tmrJ_->stop();
    f_.tmrMj_->stop();
    f_.tmrPolling_->start();
    f_.positionen_->anzeigen();
}

bool GZyklus::pruefeIntensitaet(EmpfaengerAntwort& r)
{
    // The second argument tells whether a request waits; the third allows the power loop unless
    // mpUebernehmen has locked it.
    const InstrumentVerbindung::Pruefung p =
        f_.verbindung_->pruefeIntensitaet(r, f_.tastenstatus_ != Anfrage::Keine, !leistungGesperrt_);
    f_.anzeige_->setWertFarbe(p.wertFarbe);
    if (!p.gueltig)
        f_.anzeige_->wertPanelsLeer();
    return p.gueltig;
}

// Polling starts only after the instruments went online; the wait cursor is restored on both
// paths.
void GZyklus::onlineGehen()
{
    const auto t = f_.transaktion();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (f_.verbindung_->onlineGehen()) {
        // The key timer is restarted and the pause waited before polling starts, so the held line
        // is not read as a new press.
        if (f_.verbindung_->tasteLeitungGehalten()) {
            // A key line held from before is no request: it has to be let go first.
            f_.tastenstatus_ = Anfrage::Keine;
            f_.tmrKeyPressed_->stop();
            f_.tmrKeyPressed_->start();
            Warten(FormGeradheit::pausen().tasteLeitung, true);
        }
        f_.tmrPolling_->start();
    }
    QApplication::restoreOverrideCursor();
    f_.aktualisieren(0);
}

void GZyklus::tasteLeitung()
{
    // The key line is the single measurement's key like any other.
    f_.messTaste([this] { anfrageSetzen(Anfrage::Leitung); }, true);
}

bool GZyklus::misst() const
{
    return f_.tastenstatus_ != Anfrage::Keine || lauf_ != Lauf::Keiner;
}

void GZyklus::anfrageTaste(GTaste t)
{
    // XYMP1 asks for a single reading, XYMPN for the precision adjustment, and any other key for
    // the quick one.
    const Anfrage a = t == GTaste::XYMP1 ? Anfrage::Einzel : t == GTaste::XYMPN ? Anfrage::Praezision : Anfrage::Schnell;
    // The adjustment keys end a running adjustment, as the receiver's key J
    // does; any other press while the window measures is not taken.
    if (lauf_ == Lauf::Justage && a != Anfrage::Einzel)
        anfrageSetzen(a);
    else
        f_.messTaste([this, a] { anfrageSetzen(a); }, a == Anfrage::Einzel);
}

void GZyklus::anfrageSetzen(Anfrage a)
{
    // The key only leaves the request; the next polling tick carries it out,
    // unless the latch drops it first.
    f_.tastenstatus_ = a;
    // Stopping, then starting, makes the key timer count its full interval from this press.
    f_.tmrKeyPressed_->stop();
    f_.tmrKeyPressed_->start();
}

bool GZyklus::offsetStarten()
{
    SharedRecords& rec = app().records;
    MessKopf_G& k = rec.GerKopf;
    const int m = k.MPBlock.AktMP;
    const int n = k.MPBlock.AnzMPs;
    // Only at REF2, and only when both its X and Y readings are measured, can the offset point
    // start.
    if (!(m == k.REF2 && Messwert(rec.GerX.Werte, n, m) != LeerWert && Messwert(rec.GerY.Werte, n, m) != LeerWert)) {
        meldungen().beep();
        return false;
    }
    k.OffsetMP = Integer(m);
    f_.anzeige_->offsetTexte(QStringLiteral("????"), QStringLiteral("????"));
    offsetAktiv_ = -1;
    f_.tastenstatus_ = Anfrage::Einzel;
    f_.tmrKeyPressed_->stop();   // the request stays until the next polling tick
    return true;
}

} // namespace lunqar::ui
