// Adaptive points of the parallelism and squareness window: readings of the
// current MP are collected until their mean is accurate enough in both axes
// (core/adapt_messung.h decides); the mean is stored and the MP steps, or the
// open multi-point frame takes it as its next point. At the deadline the
// adaptation-error dialog proposes a longer time; accepting it restarts the
// point with that time.
#include "parallelism/ui/parallel_zyklus.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/profile.h"
#include "core/ui/form_adapt_fehler.h"
#include "core/ui/twips.h"
#include "instruments/intensitaet.h"
#include "instruments/ui/instrument_verbindung.h"
#include "parallelism/p_messzyklus.h"
#include "parallelism/ui/form_parallel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <cmath>

namespace lunqar::ui {

namespace {

using Uhr = MessFenster::Uhr;

} // namespace

void PZyklus::adaptStarten()
{
    lauf_ = Lauf::Adaptiv;
    // A point of the multi-point frame is ended by the frame's cancel; one
    // of the line by a new press of its key, which stays open.
    const bool durchTaste = !mpAktiv_;
    messTastenSperren(true, durchTaste);
    MessKopf_P& k = rec().ParKopf;
    setWertFarbe(0x000000);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_.knopf(QStringLiteral("XYMP1"))->setChecked(true);
    f_.knopf(QStringLiteral("XYMP1"))->setEnabled(durchTaste);
    for (const char* key : {"XYMPKMP", "XYMPN", "XYMPNN"})
        f_.knopf(QString::fromLatin1(key))->setEnabled(false);
    f_.tastenstatus_ = Anfrage::Keine;
    f_.timer(Uhr::TasteGehalten)->setInterval(1400);
    setWertFarbe(0xFFFFFF);
    montageUndFilterZeigen();
    app().BetaProzent = k.AdaptParameter.Beta1 == -1 ? 1 : 5;
    f_.knopf(QStringLiteral("EINRICHTEN"))->setEnabled(false);
    f_.menue(QStringLiteral("M_EinrichtInfo"))->setEnabled(false);
    f_.timer(Uhr::Polling)->stop();
    if (!adapt_)
        adapt_ = std::make_unique<AdaptMessung>(adaptUhr() ? adaptUhr() : MonotoneUhr());
    adapt_->start(AdaptVorgaben::aus(k.AdaptParameter));
    app().AdaptX.fill(0.0);
    app().AdaptY.fill(0.0);
    app().AdaptAnz = 0;
    app().AdaptGenauX = app().AdaptGenauY = 0;
    adaptProgress_->setRange(0, adapt_->fortschrittMax());
    adaptProgress_->setValue(0);
    adaptProgress_->setVisible(true);
    f_.timer(Uhr::Adapt)->start();
}

void PZyklus::adaptTick()
{
    // Ended by a new press of its key: nothing is stored, and after a
    // further press a new point begins.
    const auto neu = [this] {
        f_.tastenstatus_ = Anfrage::Einzel;
        latchNeu();
    };
    if (!f_.schliessenAngefordert() && f_.adaptEndeAusfuehren([this] { messungBeenden(); }, neu))
        return;
    bool ende = true;
    {
        const auto t = jLesung(Uhr::Adapt);
        if (!t)
            return;
        EmpfaengerAntwort& r = instrumente().KameraKanal;
        // The receiver's M is a new press of the point's key; any other
        // measuring key pressed during the point takes nothing. Counted
        // before the reading is used: a point that runs out of time with it
        // and goes on with a longer time begins free of it.
        f_.empfaengerTaste(r.Taste);
        if (r.AntwortTyp == QLatin1String("j") && adapt_)
            ende = adaptSchritt(r);
        else
            f_.verbindung().setInfoIcon(QStringLiteral("ICONFRG"));
        f_.verbindung().zustandZeigen(r);
    }
    // Cancelled meanwhile (the multi-point frame): the point has ended.
    if (adaptProgress_->isHidden())
        return;
    // A press that asked for the end is carried out by the next tick,
    // before its reading.
    if (!ende) {
        f_.timer(Uhr::Adapt)->start();
        return;
    }
    messungBeenden();
    mehrpunktNachAdapt();
}

bool PZyklus::adaptSchritt(EmpfaengerAntwort& r)
{
    if (!pruefeIntensitaet(r))
        return true;
    MessKopf_P& k = rec().ParKopf;
    const PLesung l = p_LesungMM(r.RohX, r.RohY, k.KameraPort.Montage);
    const AdaptSchritt s = adapt_->schritt(l.x, l.y);
    adaptProgress_->setValue(std::min(adapt_->fortschritt(), adaptProgress_->maximum()));
    AppState& a = app();
    a.AdaptAnz = adapt_->anzahl();
    const int n = std::min(a.AdaptAnz, AdaptMessung::MaxMesswerte);
    a.AdaptX[size_t(n)] = l.x;
    a.AdaptY[size_t(n)] = l.y;
    a.AdaptX[0] = a.AdaptY[0] = n;
    a.AdaptSigmaX = adapt_->sigmaX();
    a.AdaptSigmaY = adapt_->sigmaY();
    a.AdaptGenauX = adapt_->genauX();
    a.AdaptGenauY = adapt_->genauY();
    f_.verbindung().diagnoseZeile();
    if (s == AdaptSchritt::Weiter)
        return false;
    if (s == AdaptSchritt::Verfehlt) {
        bool weiter = false;
        adaptFehlerZeigen(weiter);
        f_.aktualisieren(0);
        return !weiter;
    }
    const double x = adapt_->mittelX();
    const double y = adapt_->mittelY();
    // The keys come back with the end of the point (messungBeenden), after
    // what was pressed during its last reading has been delivered and not
    // taken.
    if (mpAktiv_) {
        // A point of the multi-point frame: the MP stays as it is until the
        // centre is accepted.
        mehrpunktAdaptPunkt(x, y, r);
        return true;
    }
    SharedRecords& d = rec();
    p_MPWertSetzen(k, d.ParX, d.ParY, x, y);
    const double mb = instrumente().KameraKanal.MessBereich;
    if (std::abs(x) > mb || std::abs(y) > mb)
        setWertFarbe(0xFF0000);
    else
        setWertFarbe(f_.tastenstatus_ == Anfrage::Keine ? 0xFFFFFF : 0xFFFF00);
    f_.setAktuellerMP(p_Schrittweite(a.MessRichtung));
    return true;
}

void PZyklus::adaptFehlerZeigen(bool& weiter)
{
    MessKopf_P& k = rec().ParKopf;
    AdaptParameter& ap = k.AdaptParameter;
    FormAdaptFehlerG::Werte w = FormAdaptFehlerG::Werte::aus(*adapt_, ap, app().MassArt);
    w.name = QStringLiteral("FormAdaptFehlerP");
    // The settings dialog allows no maximum time below 5 s.
    w.vorschlagMin = 5;
    w.zeitMaxEinstellung = &E::P::MessZeitMax;
    w.art = f_.art_;
    FormAdaptFehlerG dlg(w, &f_);
    dlg.exec();
    weiter = dlg.angenommen();
    if (!weiter)
        return;
    ap.MessZeitMax = Integer(dlg.vorschlag());
    textEinpassen(f_.lblKamera_, DicLabelWert(3003, FilterText(k.KameraPort.Filter.text())));
    // The point starts again from scratch with the longer time.
    adapt_->start(AdaptVorgaben::aus(ap));
    f_.adaptNeuBegonnen();
    app().AdaptAnz = 0;
    adaptProgress_->setRange(0, adapt_->fortschrittMax());
    adaptProgress_->setValue(0);
}

} // namespace lunqar::ui
