// Adaptive measuring in the straightness window: the reading tick, storing
// the mean, the adaptation-error dialog.
#include "straightness/ui/geradheit_adaptiv.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/formate.h"
#include "core/ui/form_adapt_fehler.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/geradheit_anzeige.h"
#include "straightness/ui/geradheit_mehrpunkt.h"
#include "straightness/ui/geradheit_zyklus.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

GAdaptiv::GAdaptiv(FormGeradheit& f, QProgressBar* fortschritt) : f_(f), fortschritt_(fortschritt) {}

GAdaptiv::~GAdaptiv() = default;

std::function<double()>& GAdaptiv::uhr()
{
    static std::function<double()> uhr;   // empty: the monotonic clock
    return uhr;
}

void GAdaptiv::ausblenden()
{
    fortschritt_->setVisible(false);
    for (QAction* a : std::as_const(gesperrt_))
        if (a)
            a->setEnabled(true);
    gesperrt_.clear();
}

void GAdaptiv::leisteSperren(QToolBar* leiste, QAction* eigene)
{
    for (QAction* a : leiste->actions()) {
        if (a == eigene || !a->isEnabled())
            continue;
        a->setEnabled(false);
        gesperrt_.append(a);
    }
}

bool GAdaptiv::laeuft() const
{
    return !fortschritt_->isHidden();
}

void GAdaptiv::starten()
{
    MessKopf_G& k = app().records.GerKopf;
    // A point of the multi-point frame is ended by the frame's cancel.
    const bool durchTaste = !f_.mehrpunktOffen();
    f_.zyklus_->adaptivBegonnen();
    f_.zyklus_->messTastenSperren(true, durchTaste);
    f_.zyklus_->einrichtenSperren(true);
    f_.tmrPolling_->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_.knopf(GTaste::XYMP1)->setChecked(true);
    if (!durchTaste) {
        f_.tbr_->setEnabled(false);
    } else if (f_.qvs().aktiv()) {
        f_.qvs().knopf(QvsTaste::XYMP1)->setChecked(true);
        leisteSperren(f_.qvs().leiste(), f_.qvs().knopf(QvsTaste::XYMP1));
    } else {
        leisteSperren(f_.tbr_, f_.knopf(GTaste::XYMP1));
    }
    f_.tastenstatus_ = Anfrage::Keine;
    f_.tmrKeyPressed_->setInterval(1400);
    f_.anzeige_->setWertFarbe(0xFFFFFF);
    if (f_.menue(GMenue::ZQKOnline)->isEnabled())
        f_.montageUndFilterZeigen();

    if (!adapt_)
        adapt_ = std::make_unique<AdaptMessung>(uhr() ? uhr() : MonotoneUhr());
    adapt_->start(AdaptVorgaben::aus(k.AdaptParameter));
    rohX_ = rohY_ = 0;
    app().AdaptAnz = 0;
    app().AdaptGenauX = app().AdaptGenauY = 0;
    app().AdaptZeit = MonotonSekunden();
    fortschritt_->setRange(0, adapt_->fortschrittMax());
    fortschritt_->setValue(0);
    fortschritt_->setVisible(true);
    fortschritt_->raise();   // over the status pictures and the receiver label
    f_.tmrMj_->start();
}

void GAdaptiv::tick()
{
    f_.verbindung_->ledBlinken();
    f_.tmrMj_->stop();
    f_.tmrPolling_->stop();
    if (f_.schliessenFaellig())
        return;
    // Ended by a new press of its key: nothing is stored, and after a
    // further press a new point begins.
    if (f_.adaptEndeAusfuehren([this] { f_.zyklus_->messungBeenden(); }, [this] { f_.zyklus_->neuerPunkt(); }))
        return;
    bool ende = true;
    {
        const auto t = f_.transaktion();
        EmpfaengerAntwort& r = instrumente().KameraKanal;
        // The adaptive readings always use the short filter.
        if (!f_.verbindung_->kamera(QStringLiteral("J"), f_.verbindung_->antwortzeiten().j, QStringLiteral("2"))) {
            f_.verbindung_->kameraFehler();
            return;
        }
        if (r.AntwortTyp == QLatin1String("j") && adapt_)
            ende = schritt(r);
        else
            f_.setInfoIcon(QStringLiteral("ICONFRG"));
        f_.verbindung_->zustandZeigen(r);
        // The receiver's M is a new press of the point's key; any other
        // measuring key pressed during the point takes nothing.
        f_.empfaengerTaste(r.Taste);
    }
    // Cancelled meanwhile (the multi-point frame): the point has ended.
    if (fortschritt_->isHidden())
        return;
    // A press that asked for the end is carried out by the next tick,
    // before its reading.
    if (!ende)
        f_.tmrMj_->start();
    else {
        f_.zyklus_->messungBeenden();
        f_.mehrpunkt_->nachAdapt();
    }
}

bool GAdaptiv::schritt(EmpfaengerAntwort& r)
{
    if (!f_.zyklus_->pruefeIntensitaet(r))
        return true;
    MessKopf_G& k = app().records.GerKopf;
    double x = (r.RohX - 250000.0) / 10000.0;
    double y = (r.RohY - 250000.0) / 10000.0;
    AchsenDrehen(k.KameraPort.Montage, x, y);
    rohX_ += r.RohX;
    rohY_ += r.RohY;
    const AdaptSchritt s = adapt_->schritt(x, y);
    fortschritt_->setValue(adapt_->fortschritt());
    app().AdaptAnz = adapt_->anzahl();
    app().AdaptSigmaX = adapt_->sigmaX();
    app().AdaptSigmaY = adapt_->sigmaY();
    app().AdaptGenauX = adapt_->genauX();
    app().AdaptGenauY = adapt_->genauY();
    if (s == AdaptSchritt::Weiter)
        return false;
    if (s == AdaptSchritt::Verfehlt) {
        fehlerZeigen();
        f_.aktualisieren(0);
        return true;
    }
    // The mean of the unturned readings, as the receiver gave them.
    EmpfaengerAntwort mittel = r;
    mittel.RohX = rohX_ / adapt_->anzahl();
    mittel.RohY = rohY_ / adapt_->anzahl();
    if (f_.mehrpunktOffen()) {
        // A point of the multi-point frame: the MP stays as it is until the
        // centre is accepted.
        f_.mehrpunkt_->adaptPunkt(mittel);
        return true;
    }
    if (k.DistoPort.DistoON != 0 && !f_.verbindung_->distanzLesen()) {
        f_.verbindung_->distoFehler();
        return true;
    }
    if (f_.qvs().aktiv()) {   // in segment mode every point goes into the segment
        f_.qvs().mittelSpeichern(mittel);
        return true;
    }
    // The mean goes through the store step, which turns it by the mounting
    // once, as it does a single reading.
    const int mp = k.MPBlock.AktMP;
    if (!f_.zyklus_->mpSpeichern(mittel))
        return true;
    f_.zyklus_->distanzSichern();
    emit f_.punktGespeichert(mp);
    f_.setAktuellerMP(app().MessRichtung == -1 ? 1 : -1);
    return true;
}

void GAdaptiv::fehlerZeigen()
{
    AdaptParameter& ap = app().records.GerKopf.AdaptParameter;
    FormAdaptFehlerG::Werte w = FormAdaptFehlerG::Werte::aus(*adapt_, ap, app().MassArt);
    w.zeitMaxEinstellung = &E::G::MessZeitMax;
    FormAdaptFehlerG dlg(w, &f_);
    dlg.exec();
    if (!dlg.angenommen())
        return;
    // The longer time, stored by the dialog, holds for the points measured
    // after this one.
    ap.MessZeitMax = static_cast<Integer>(dlg.vorschlag());
    f_.kameraZeigen();
}

} // namespace lunqar::ui
