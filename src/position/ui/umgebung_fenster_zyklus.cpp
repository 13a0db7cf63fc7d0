// The environment analysis window's cycle: the poll tick (receiver keys,
// single reading, run start), the run tick, a new reading, the two ends of a
// run (evaluated: curves and slider; abandoned: the series deleted), going
// online and the ports handed over. The run's clock and the curves are pure
// code in position/umgebung_analyse.h.
#include "position/ui/form_umgebungs_analyse.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/position_reihe.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

namespace lunqar::ui {

// Dispatches a start request: a single reading, a timed run, or, for Schnell, only clearing the
// key state and restarting polling.
void FormUmgebungsAnalyse::starten(OStart s)
{
    if (s == OStart::Einzel) {
        einzelMessung();
    } else if (s == OStart::Dauer) {
        laufStarten();
    } else if (s == OStart::Schnell) {
        // This window knows no quick adjustment.
        tastenstatus_ = OAnfrage::Keine;
        timer(Uhr::Polling)->start();
    }
}

// Polling is stopped for the blocking camera request "M", which waits with the configured answer
// time while the MP1 action is shown checked.
void FormUmgebungsAnalyse::einzelMessung()
{
    QTimer* polling = timer(Uhr::Polling);
    polling->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QAction* mp1 = knopf(QStringLiteral("XYMP1"));
    mp1->setCheckable(true);
    mp1->setChecked(true);
    if (!verbindung_->kamera(QStringLiteral("M"), verbindung_->antwortzeiten().m)) {
        zeigerZurueck();
        mp1->setChecked(false);
        tastenstatus_ = OAnfrage::Keine;
        verbindung_->kameraFehler();
        return;
    }
    // Only an answer of type "m" counts as a reading and is acknowledged; any other answer sets
    // the ICONFRG info icon instead.
    if (analyseKanal_.AntwortTyp == QLatin1String("m")) {
        neuerMesswert(analyseKanal_);
        verbindung_->tasteQuittieren();
    } else {
        setInfoIcon(QStringLiteral("ICONFRG"));
    }
    zeigerZurueck();
    mp1->setChecked(false);
    mp1->setCheckable(false);
    setWertFarbe(Gelb);
    tastenstatus_ = OAnfrage::Keine;
    polling->start();
}

// Clears the run's curves, values and abort flag, then starts the run clock at the current second
// so the end lies ULaufSekunden later. The progress bar covers 0..ULaufSekunden, and the Justage
// timer takes over from polling at 15 ms. XYMPNN is disabled for the run.
void FormUmgebungsAnalyse::laufStarten()
{
    rahmenVerstecken();
    app().AdaptAnz = 0;
    QAction* nn = knopf(QStringLiteral("XYMPNN"));
    nn->setCheckable(true);
    nn->setChecked(true);
    nn->setEnabled(false);
    tastenstatus_ = OAnfrage::Keine;
    abbruchAngefordert_ = false;
    kurven_ = UKurven();
    werte_ = UWerte();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    timer(Uhr::TasteGehalten)->setInterval(1400);
    timer(Uhr::Justage)->setInterval(15);
    u_LaufStarten(lauf_, uhr_.sekunden());
    adaptProgress_->setRange(0, ULaufSekunden);
    adaptProgress_->setValue(0);
    adaptProgress_->setVisible(true);
    timer(Uhr::Polling)->stop();
    timer(Uhr::Justage)->start();
}

// Both timers are stopped on entry, and Justage is started again only at the end of a tick that
// continues the run. Because of this, a tick never begins while the blocking camera call of the
// previous one is still running.
void FormUmgebungsAnalyse::justageTick()
{
    verbindung_->ledBlinken();
    timer(Uhr::Polling)->stop();
    timer(Uhr::Justage)->stop();
    if (schliessenFaellig())
        return;
    if (!lauf_.laeuft) {
        // Nothing runs (ended meanwhile): back to polling.
        timer(Uhr::Polling)->start();
        return;
    }
    const auto t = transaktion();
    // A full series ends the run at the current second and evaluates it with the readings it
    // already has.
    if (kopf().MessAblauf_O.AnzPunkte >= MaxPosPunkte) {
        reiheVollMelden();
        u_LaufBeenden(lauf_, uhr_.sekunden());
        laufAuswerten();
        return;
    }
    if (!verbindung_->kamera(QStringLiteral("J"), 2.0)) {
        verbindung_->kameraFehler();
        return;
    }
    const QString typ = analyseKanal_.AntwortTyp;
    // "j" is a reading, "T" passes without one, and any other answer type asks for the run to be
    // abandoned.
    if (typ == QLatin1String("j")) {
        neuerMesswert(analyseKanal_);
    } else if (typ != QLatin1String("T")) {
        setInfoIcon(QStringLiteral("ICONFRG"));
        abbruchAngefordert_ = true;
    }
    verbindung_->zustandZeigen(analyseKanal_);
    if (abbruchAngefordert_) {
        laufAbbrechen();
        return;
    }
    // Progress is the number of whole seconds run. Once the end time has passed the run is
    // evaluated; otherwise the next tick is armed.
    const UTakt takt = u_LaufTakt(lauf_, uhr_.sekunden());
    adaptProgress_->setValue(takt.fortschritt);
    emit fortschrittGeaendert(takt.fortschritt);
    if (takt.fertig)
        laufAuswerten();
    else
        timer(Uhr::Justage)->start();
}

// The value colour comes first. It is red when the intensity check marks red, green when the
// offset is on, yellow for a valid reading during a key request, and white otherwise.
void FormUmgebungsAnalyse::neuerMesswert(EmpfaengerAntwort& r)
{
    SharedRecords& s = app().records;
    MessKopf_O& k = s.PosKopf;
    const bool anfrage = tastenstatus_ != OAnfrage::Keine;
    const InstrumentVerbindung::Pruefung p = verbindung_->pruefeIntensitaet(r, anfrage);
    if (p.gueltig && p.wertFarbe == Rot)
        setWertFarbe(Rot);
    else if (k.AnzeigeSchalter_O.OffsetAn != 0)
        setWertFarbe(Gruen);
    else
        setWertFarbe(p.gueltig && anfrage ? Gelb : Weiss);
    if (p.gueltig) {
        const OMesswert w = o_MesswertRechnen(r.RohX, r.RohY, k.KameraPort_O.Montage, app().MassArt, false, 0, 0.0);
        // A full series is reported here only outside a run, since justageTick reports it during
        // one. Each appended reading inside a run raises gespeichert, the count used for the
        // curves.
        if (o_MesswertAnhaengen(posArbeit(), w, uhr_.jetzt()) == PunktErgebnis::ReiheVoll) {
            if (!lauf_.laeuft)
                reiheVollMelden();
        } else {
            if (lauf_.laeuft)
                ++lauf_.gespeichert;
            emit punktAngehaengt(k.MessAblauf_O.AnzPunkte);
        }
    }
    aktualisieren(-1);
    // An invalid reading blanks the four value labels with the empty format of the current decimal
    // count.
    if (!p.gueltig) {
        const QString leer = LeerFormat(k.NKStellen) + QStringLiteral(" ");
        for (QLabel* l : {spalte_.wertX, zoomX_, spalte_.wertY, zoomY_})
            l->setText(leer);
    }
}

// Shared by both ends of a run: clears the XYMPNN state, resets the key timer and key state, and
// hides the progress bar.
void FormUmgebungsAnalyse::laufEndeGemeinsam()
{
    QAction* nn = knopf(QStringLiteral("XYMPNN"));
    nn->setChecked(false);
    nn->setCheckable(false);
    zeigerZurueck();
    timer(Uhr::TasteGehalten)->setInterval(1400);
    tastenstatus_ = OAnfrage::Keine;
    adaptProgress_->setVisible(false);
}

// u_LaufBeenden does nothing for a run already ended by u_LaufTakt, and beendet tells whether a
// run ended at all. Clearing beendet makes a second call evaluate nothing.
void FormUmgebungsAnalyse::laufAuswerten()
{
    // Only a run that ran is evaluated, with its own readings and length.
    u_LaufBeenden(lauf_, uhr_.sekunden());
    const bool gelaufen = lauf_.beendet;
    lauf_.beendet = false;
    laufEndeGemeinsam();
    timer(Uhr::Justage)->stop();
    timer(Uhr::Polling)->start();
    kurven_ = UKurven();
    if (gelaufen) {
        const PosArbeit a = posArbeit();
        bool okX = false, okY = false;
        const double sx = o_Sigma(a, *a.x, okX);
        const double sy = o_Sigma(a, *a.y, okY);
        // The curves are millimetres whatever the readings are shown in.
        const double mm = app().MassArt != 0 ? 0.0254 : 1.0;
        if (okX && okY)
            kurven_ = u_KurvenBerechnen(lauf_.gespeichert, sx * mm, sy * mm, app().BetaProzent);
    }
    // Empty curves can come from fewer than 3 readings, an undefined sigma, or no ended run. In
    // that case XYMPNN is enabled again and the end is reported without showing the slider.
    if (kurven_.leer()) {
        knopf(QStringLiteral("XYMPNN"))->setEnabled(true);
        emit laufBeendet(true);
        return;
    }
    maxFx_->setText(QStringLiteral("MAX_Fx: ") + Format(kurven_.maxX, QStringLiteral("0.0000")));
    maxFy_->setText(QStringLiteral("MAX_Fy: ") + Format(kurven_.maxY, QStringLiteral("0.0000")));
    const USlider s = u_SliderBereich(kurven_.n, StrToDbl(einstellungText(E::G::MessZeitMin)));
    frmAdaptSet_->setVisible(true);
    frmAdaptSet_->raise();
    {
        // The blocker keeps setRange and setValue from reaching the slider's handler, and
        // sliderGeaendert is then called exactly once with the final value.
        const QSignalBlocker b(slider_);
        slider_->setRange(s.min, s.max);
        slider_->setValue(s.pos);
    }
    sliderGeaendert(slider_->value());
    cmdWerteSave_->setFocus();
    emit laufBeendet(true);
}

// Resets lauf_ completely and deletes the series, so nothing of the abandoned run is evaluated or
// kept.
void FormUmgebungsAnalyse::laufAbbrechen()
{
    laufEndeGemeinsam();
    lauf_ = ULauf();
    messreiheLoeschen();
    abbruchAngefordert_ = false;
    timer(Uhr::Justage)->stop();
    timer(Uhr::Polling)->start();
    emit laufBeendet(false);
}

void FormUmgebungsAnalyse::setWertFarbe(quint32 farbe)
{
    for (QLabel* l : {spalte_.wertX, spalte_.wertY, zoomX_, zoomY_})
        vordergrund(l, farbe);
}

void FormUmgebungsAnalyse::onlineGehen()
{
    // A run in progress ends here, evaluated, before its port is reopened.
    if (lauf_.laeuft)
        laufAuswerten();
    ReihenFenster::onlineGehen();
}

// Idle only when the run timer is stopped, no run or key request is pending and no transaction is
// open.
bool FormUmgebungsAnalyse::untaetig() const
{
    return !timer(Uhr::Justage)->isActive() && !lauf_.laeuft && tastenstatus_ == OAnfrage::Keine
           && !transaktionLaeuft();
}

void FormUmgebungsAnalyse::instrumenteFreigeben()
{
    verbindung_->freigeben();
}

} // namespace lunqar::ui
