// Adaptive measuring in the straightness window: the reading tick collects
// receiver readings of the current MP until their mean is accurate enough in
// both axes (core/adapt_messung.h decides), then stores the mean through the
// same store step as a single reading, so the offset point of the reference
// kind with offsets and the distance order are honoured alike.
#include "straightness/ui/form_geradheit.h"

#include "core/app_state.h"
#include "core/adapt_messung.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/profile.h"
#include "core/ui/form_adapt_fehler.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

std::function<double()>& FormGeradheit::adaptUhr()
{
    static std::function<double()> uhr;   // empty: the monotonic clock
    return uhr;
}

void FormGeradheit::adaptStarten()
{
    MessKopf_G& k = app().records.GerKopf;
    tmrPolling_->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    k.KameraPort.Filter = app().AktFilter;
    knopf(GTaste::XYMP1)->setChecked(true);
    tbr_->setEnabled(false);
    qvs_->messend(true);
    tastenstatus_ = Anfrage::Keine;
    tmrKeyPressed_->setInterval(1400);
    setWertFarbe(0xFFFFFF);
    if (menue(GMenue::ZQKOnline)->isEnabled())
        montageUndFilterZeigen();

    if (!adapt_)
        adapt_ = std::make_unique<AdaptMessung>(adaptUhr() ? adaptUhr() : MonotoneUhr());
    adapt_->start(AdaptVorgaben::aus(k.AdaptParameter));
    adaptRohX_ = adaptRohY_ = 0;
    app().AdaptAnz = 0;
    app().AdaptGenauX = app().AdaptGenauY = 0;
    app().AdaptZeit = MonotonSekunden();
    adaptProgress_->setRange(0, adapt_->fortschrittMax());
    adaptProgress_->setValue(0);
    adaptProgress_->setVisible(true);
    adaptProgress_->raise();   // over the status pictures and the receiver label
    tmrMj_->start();
}

void FormGeradheit::adaptTick()
{
    verbindung_->ledBlinken();
    tmrMj_->stop();
    tmrPolling_->stop();
    if (schliessenFaellig())
        return;
    bool ende = true;
    {
        const auto t = transaktion();
        EmpfaengerAntwort& r = instrumente().KameraKanal;
        // The adaptive readings always use the short filter.
        if (!verbindung_->kamera(QStringLiteral("J"), app().FilterZeitJ, QStringLiteral("2"))) {
            verbindung_->kameraFehler();
            return;
        }
        if (r.AntwortTyp == QLatin1String("j") && adapt_)
            ende = adaptSchritt(r);
        else
            setInfoIcon(QStringLiteral("ICONFRG"));
        verbindung_->zustandZeigen(r);
    }
    // Cancelled meanwhile (the multi-point frame): the point has ended.
    if (adaptProgress_->isHidden())
        return;
    // A new single request during the point stops it.
    if (tastenstatus_ != Anfrage::Einzel && !ende)
        tmrMj_->start();
    else {
        messungBeenden();
        mehrpunktNachAdapt();
    }
}

bool FormGeradheit::adaptSchritt(EmpfaengerAntwort& r)
{
    if (!pruefeIntensitaet(r))
        return true;
    MessKopf_G& k = app().records.GerKopf;
    double x = (r.RohX - 250000.0) / 10000.0;
    double y = (r.RohY - 250000.0) / 10000.0;
    AchsenDrehen(k.KameraPort.Montage, x, y);
    adaptRohX_ += r.RohX;
    adaptRohY_ += r.RohY;
    const AdaptSchritt s = adapt_->schritt(x, y);
    adaptProgress_->setValue(adapt_->fortschritt());
    app().AdaptAnz = adapt_->anzahl();
    app().AdaptSigmaX = adapt_->sigmaX();
    app().AdaptSigmaY = adapt_->sigmaY();
    app().AdaptGenauX = adapt_->genauX();
    app().AdaptGenauY = adapt_->genauY();
    if (s == AdaptSchritt::Weiter)
        return false;
    if (s == AdaptSchritt::Verfehlt) {
        adaptFehlerZeigen();
        aktualisieren(0);
        return true;
    }
    // The mean of the unturned readings, as the receiver gave them.
    EmpfaengerAntwort mittel = r;
    mittel.RohX = adaptRohX_ / adapt_->anzahl();
    mittel.RohY = adaptRohY_ / adapt_->anzahl();
    if (mehrpunktAktiv_) {
        // A point of the multi-point frame: the MP stays as it is until the
        // centre is accepted.
        mehrpunktAdaptPunkt(mittel);
        return true;
    }
    if (k.DistoPort.DistoON != 0 && !verbindung_->distanzLesen()) {
        verbindung_->distoFehler();
        return true;
    }
    if (qvs_->aktiv()) {   // in segment mode every point goes into the segment
        qvs_->mittelSpeichern(mittel);
        return true;
    }
    // The mean goes through the store step, which turns it by the mounting
    // once, as it does a single reading.
    const int mp = k.MPBlock.AktMP;
    if (!mpSpeichern(mittel))
        return true;
    distanzSichern();
    emit punktGespeichert(mp);
    setAktuellerMP(app().MessRichtung == -1 ? 1 : -1);
    return true;
}

void FormGeradheit::adaptFehlerZeigen()
{
    AdaptParameter& ap = app().records.GerKopf.AdaptParameter;
    FormAdaptFehlerG dlg(FormAdaptFehlerG::Werte::aus(*adapt_, ap, app().MassArt), this);
    dlg.exec();
    if (!dlg.angenommen())
        return;
    // The longer time holds for the points measured after this one.
    ap.MessZeitMax = static_cast<Integer>(dlg.vorschlag());
    PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("MessZeitMax"), Str(int(ap.MessZeitMax)));
    textEinpassen(lblKamera_, DicText(3003) + QStringLiteral(": ") + FilterText(app().records.GerKopf.KameraPort.Filter.text()));
}

} // namespace lunqar::ui
