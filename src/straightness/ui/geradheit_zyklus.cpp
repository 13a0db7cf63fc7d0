// The straightness window's measuring cycle: the ticks of its timers, the
// single measurement and the adjustments, storing a reading, going online,
// and the two-step close. The cycle's decisions are pure code in
// straightness/g_messzyklus.h; the instruments are the window's
// InstrumentVerbindung.
#include "straightness/ui/form_geradheit.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/richtungs_taste.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "straightness/g_auswertung.h"
#include "straightness/g_global.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

quint32 FormGeradheit::ledFarbe() const
{
    return instrumente().LedFarbe;
}

void FormGeradheit::pollingTick()
{
    tmrPolling_->stop();
    verbindung_->ledBlinken();
    tmrJ_->stop();
    if (!tmrInfoToggle_->isActive())   // enabled, not restarted: it must get to tick
        tmrInfoToggle_->start();
    if (schliessenFaellig())
        return;
    const auto t = transaktion();
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    if (!verbindung_->kamera(QStringLiteral("T"), 0.5)) {
        verbindung_->kameraFehler();
        return;
    }
    const GPollErgebnis e = g_PollTaste(r.Taste, r.Zustand, mehrpunktAktiv_, tastenstatus_);
    if (!e.icon.isEmpty())
        setInfoIcon(e.icon);
    if (e.latchNeu) {
        tmrKeyPressed_->stop();
        tmrKeyPressed_->start();
    }
    if (e.schritt != 0 && qvs_->aktiv())   // the receiver's keys step through the segment
        qvs_->taste(e.schritt < 0 ? QvsTaste::ZL : QvsTaste::ZR);
    else if (e.schritt != 0)
        taste(e.schritt < 0 ? GTaste::ZL : GTaste::ZR);
    if (e.pollingWieder)
        tmrPolling_->start();
    if (mehrpunktPollFiltern())
        return;
    if ((tastenstatus_ == Anfrage::Einzel || tastenstatus_ == Anfrage::Leitung)
        && app().records.GerKopf.AdaptParameter.AutoAdapt == -1)
        adaptStarten();
    else if (tastenstatus_ == Anfrage::Einzel || tastenstatus_ == Anfrage::Leitung)
        einzelMessung();
    else if (tastenstatus_ == Anfrage::Praezision)
        praezisionStarten();
    else if (tastenstatus_ == Anfrage::Schnell)
        schnellStarten();
}

void FormGeradheit::einzelMessung()
{
    MessKopf_G& k = app().records.GerKopf;
    tmrPolling_->stop();
    setWertFarbe(0x000000);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    k.KameraPort.Filter = app().AktFilter;
    knopf(GTaste::XYMP1)->setChecked(true);
    tbr_->setEnabled(false);
    qvs_->messend(true);
    auto ende = [this] {
        QApplication::restoreOverrideCursor();
        setWertFarbe(0xFFFF00);
        tastenstatus_ = Anfrage::Keine;
        tbr_->setEnabled(true);
        qvs_->messend(false);
        knopf(GTaste::XYMP1)->setChecked(false);
        tmrPolling_->start();
    };
    // A request takes one averaged reading over the filter's measuring time.
    if (k.DistoPort.DistoON != 0) {
        if (!verbindung_->distanzLesen()) {
            QApplication::restoreOverrideCursor();
            verbindung_->distoFehler();
            return;
        }
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    if (!verbindung_->kamera(QStringLiteral("M"), app().FilterZeitM)) {
        QApplication::restoreOverrideCursor();
        verbindung_->kameraFehler();
        return;
    }
    if (r.AntwortTyp == QLatin1String("m")) {
        if (qvs_->aktiv())
            qvs_->mpUebernehmen(r);
        else
            mpUebernehmen(r);
        verbindung_->tasteQuittieren();
    } else {
        setInfoIcon(QStringLiteral("ICONFRG"));
    }
    ende();
}

void FormGeradheit::praezisionStarten()
{
    knopf(GTaste::XYMP1)->setEnabled(false);
    knopf(GTaste::XYMPN)->setChecked(true);
    knopf(GTaste::XYMPN)->setEnabled(true);
    knopf(GTaste::XYMPKMP)->setEnabled(false);
    tastenstatus_ = Anfrage::Keine;
    tmrKeyPressed_->setInterval(1400);
    setWertFarbe(0xFFFFFF);
    if (menue(GMenue::ZQKOnline)->isEnabled())
        textEinpassen(lblKamera_, DicText(3003) + QStringLiteral(": ") + FilterText(app().records.GerKopf.KameraPort.Filter.text()));
    distoZaehler_ = distoIntervall_;
    tmrPolling_->stop();
    tmrJ_->start();
}

void FormGeradheit::schnellStarten()
{
    knopf(GTaste::XYMPNN)->setChecked(true);
    knopf(GTaste::XYMP1)->setEnabled(false);
    knopf(GTaste::XYMPKMP)->setEnabled(false);
    tastenstatus_ = Anfrage::Keine;
    tmrKeyPressed_->setInterval(1400);
    tmrJ_->setInterval(15);
    app().records.GerKopf.KameraPort.Filter = g_SchnellFilter(app().AktFilter);
    distoZaehler_ = distoIntervall_;
    tmrPolling_->stop();
    tmrJ_->start();
}

void FormGeradheit::justageTick()
{
    verbindung_->ledBlinken();
    tmrJ_->stop();
    tmrPolling_->stop();
    if (schliessenFaellig())
        return;
    EreignisseOhneEingaben();   // a click waits for the end of the tick
    const auto t = transaktion();
    MessKopf_G& k = app().records.GerKopf;
    if (k.DistoPort.DistoON != 0 && distoZaehler_ >= distoIntervall_) {
        distoZaehler_ = 0;
        if (!verbindung_->distanzLesen()) {
            verbindung_->distoFehler();
            return;
        }
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    if (!verbindung_->kamera(QStringLiteral("J"), app().FilterZeitJ)) {
        verbindung_->kameraFehler();
        return;
    }
    if (r.AntwortTyp == QLatin1String("j"))
        justageWert(r);
    else
        setInfoIcon(QStringLiteral("ICONFRG"));
    verbindung_->zustandZeigen(r);
    ++distoZaehler_;
    if (g_JustageEnde(r.Taste, tastenstatus_))
        messungBeenden();
    else
        tmrJ_->start();
}

void FormGeradheit::justageWert(EmpfaengerAntwort& r)
{
    if (!pruefeIntensitaet(r))
        return;
    if (mpSpeichern(r)) {
        distanzSichern();
    } else {
        tastenstatus_ = Anfrage::Praezision;
        setAktuellerMP(0);
    }
}

void FormGeradheit::tasteLoslassen()
{
    tastenstatus_ = Anfrage::Keine;
    tmrKeyPressed_->stop();
}

void FormGeradheit::mpUebernehmen(EmpfaengerAntwort& r)
{
    if (!pruefeIntensitaet(r))
        return;
    setWertFarbe(0xFFFFFF);
    if (!mpSpeichern(r))
        return;
    distanzSichern();
    const int mp = app().records.GerKopf.MPBlock.AktMP;
    const auto t = transaktion();   // the pause belongs to the measurement
    Warten(pausen().nachMP, true);
    for (int i = 0; i < 3; ++i)
        meldungen().beep();
    emit punktGespeichert(mp);
    setAktuellerMP(app().MessRichtung == -1 ? 1 : -1);
}

bool FormGeradheit::mpSpeichern(EmpfaengerAntwort& r)
{
    MessKopf_G& k = app().records.GerKopf;
    const int a = k.MPBlock.AktMP;
    const GSpeicherErgebnis e = g_MPSpeichern(gerArbeit(), r.RohX, r.RohY, instrumente().DistoKanal.Wert3, offsetAktiv_);
    if (e.ordnungsFehler) {
        distanzOrdnungMelden(a);
        return false;
    }
    if (!e.gespeichert)
        return false;
    emit punktGemessen(a);
    pruefeIntensitaet(r);
    if (k.Messart == GMessart::RefOffset) {
        if (e.offsetGemessen) {
            const QString fmt = ZahlFormat(k.NKStellen);
            statX_[10]->setVisible(true);
            statY_[10]->setVisible(true);
            statX_[10]->setText(QStringLiteral("X_Offs: ") + Format(app().records.GerX.Offset, fmt));
            statY_[10]->setText(QStringLiteral("Y_Offs: ") + Format(app().records.GerY.Offset, fmt));
        }
        if (e.zurueckAufRef2) {
            setAktuellerMP(-1);
            knopf(GTaste::Offset)->setVisible(true);
            knopf(GTaste::Offset)->setChecked(false);
        }
    } else {
        hintergrund(txtDistanz_, 0xF0F0F0);
        hintergrund(lblDistanzAct_, 0xF0F0F0);
        hintergrund(lblZOffset_, 0x0000FF);
        vordergrund(lblZOffset_, 0xFFFF00);
    }
    aktualisieren(0);
    return true;
}

void FormGeradheit::distanzOrdnungMelden(int a)
{
    hintergrund(txtDistanz_, 0xFF0000);
    hintergrund(lblDistanzAct_, 0xFF0000);
    distoZaehler_ = distoIntervall_;
    setInfoIcon(QStringLiteral("ICONDISTO"));
    Warten(pausen().fehler, true);
    const QString text = DicText(6042) + QStringLiteral("  Err: ") + Str(99) + app().CrLf + DicText(6044) + app().CrLf
                         + QStringLiteral("MP(") + Str(a) + QStringLiteral(")") + QStringLiteral(" > MP(") + Str(a - 1)
                         + QStringLiteral(") etc. !!!");
    meldungen().msgBox(text, MsgStil::Exclamation, QStringLiteral("LUNQAR-") + DicText(5500));
    meldungen().beep();
    Warten(pausen().fehler, true);
}

void FormGeradheit::distanzSichern()
{
    MessKopf_G& k = app().records.GerKopf;
    if (k.DistoPort.DistoON == 0)
        return;
    g_PosAusDistanz(k, app().records.GerDisto);
    if (k.MPBlock.AktMP == k.MPBlock.AnzMPs) {
        k.MPBlock.Distanz = k.MPBlock.Z[std::clamp<int>(k.MPBlock.AnzMPs, 1, MaxMPs)];
        PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("Distanz"), Str(k.MPBlock.Distanz));
    }
    app().records.GerX.Bereich.LetzterBereich = 0;
    app().records.GerY.Bereich.LetzterBereich = 0;
    aktualisieren(0);
}

void FormGeradheit::messungBeenden()
{
    setWertFarbe(0xFFFF00);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    tbr_->setEnabled(!qvs_->aktiv());
    qvs_->messend(false);
    for (const GTaste t : {GTaste::XYMP1, GTaste::XYMPN, GTaste::XYMPNN})
        knopf(t)->setChecked(false);
    for (const GTaste t : {GTaste::XYMP1, GTaste::XYMPN, GTaste::XYMPNN, GTaste::XYMPKMP})
        knopf(t)->setEnabled(true);
    tmrKeyPressed_->setInterval(1400);
    tastenstatus_ = Anfrage::Keine;
    app().records.GerKopf.KameraPort.Filter = app().AktFilter;
    adaptProgress_->setVisible(false);
    tmrJ_->stop();
    tmrMj_->stop();
    tmrPolling_->start();
    positionsAnzeige();
}

void FormGeradheit::setWertFarbe(quint32 f)
{
    wertFarbe_ = f;
    for (QLabel* l : {wertX_, wertY_, zX_, zY_, mpX_, mpY_})
        vordergrund(l, f);
}

void FormGeradheit::wertPanelsLeer()
{
    const QString leer = LeerFormat(app().records.GerKopf.NKStellen) + QStringLiteral(" ");
    wertX_->setText(leer);
    wertY_->setText(leer);
}

bool FormGeradheit::pruefeIntensitaet(EmpfaengerAntwort& r)
{
    const InstrumentVerbindung::Pruefung p =
        verbindung_->pruefeIntensitaet(r, tastenstatus_ != Anfrage::Keine, !leistungGesperrt_);
    setWertFarbe(p.wertFarbe);
    if (!p.gueltig)
        wertPanelsLeer();
    return p.gueltig;
}

void FormGeradheit::onlineGehen()
{
    const auto t = transaktion();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (verbindung_->onlineGehen()) {
        if (verbindung_->tasteLeitungGehalten()) {
            // A key line held from before is no request: it has to be let go first.
            tastenstatus_ = Anfrage::Keine;
            tmrKeyPressed_->stop();
            tmrKeyPressed_->start();
            Warten(pausen().tasteLeitung, true);
        }
        tmrPolling_->start();
    }
    QApplication::restoreOverrideCursor();
    aktualisieren(0);
}

void FormGeradheit::simulationGehen()
{
    verbindung_->simulationGehen();
}

void FormGeradheit::tasteLeitung()
{
    tastenstatus_ = Anfrage::Leitung;
    tmrKeyPressed_->stop();
    tmrKeyPressed_->start();
}

bool FormGeradheit::schliessenBestaetigt()
{
    if (app().records.GerKopf.DateiStand.Geaendert != -1)
        return true;
    const int knopf = meldungen().msgBox(DicText(6009), MsgStil::Question | MsgStil::YesNoCancel,
                                         QStringLiteral("LUNQAR-") + DicText(5500));
    if (knopf == MsgAntwort::Cancel)
        return false;
    if (knopf == MsgAntwort::Yes)
        return datei_->Speichern_G();
    return true;
}

void FormGeradheit::nachSchliessAnfrage()
{
    aktualisieren(0);
}

bool FormGeradheit::untaetig() const
{
    // Busy only while a measurement runs: a request taken up, the adjustment,
    // the adaptive point, the multi-point frame, the multi-segment mode. A
    // poll in flight is none; the main window's commands never run inside
    // its exchange anyway (they wait for its end, see Warten).
    return !tmrJ_->isActive() && !tmrMj_->isActive() && !mehrpunktAktiv_ && tastenstatus_ == Anfrage::Keine
           && !qvsAktiv();
}

void FormGeradheit::instrumenteFreigeben()
{
    verbindung_->freigeben();
}

void FormGeradheit::instrumenteWiederOnline()
{
    // The window that measured meanwhile shares the direction and may have
    // set it forward: the key shows the one the next reading steps in.
    richtungZeigen(knopf(GTaste::AutoMessrichtung));
    verbindung_->wiederAufnehmen([this] { onlineGehen(); });
}

} // namespace lunqar::ui
