// The multi-point centre determination of the straightness window: the
// receiver is read in 3 or 18 positions turned about the beam (one "M" reading
// or one adaptive point each), the centre of those readings is shown and, once
// accepted, stored as the current MP's reading through the same store step as
// a single reading. The MP cannot change while the frame is open; cancelling
// gives it back what it held when the frame opened.
#include "straightness/ui/form_geradheit.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/ui/mehrpunkt_rahmen.h"
#include "core/utilities.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

namespace {

// Pause between a click and its work, so that a running exchange settles.
constexpr double KlickPause = 0.1;

bool imperial()
{
    return app().MassArt == 1;
}

} // namespace

void FormGeradheit::baueMehrpunkt()
{
    mpm_ = new MehrpunktRahmen(MehrpunktArt::Geradheit, diagX_);
    mpm_->captionsSetzen();
    connect(mpm_, &MehrpunktRahmen::geklickt, this, [this](int i) {
        // A click during an exchange waits for its end.
        zurueckgestellt([this, i] { mehrpunktKlick(i); });
    });
}

bool FormGeradheit::mehrpunktSperrt(GTaste t) const
{
    if (!mehrpunktAktiv_)
        return false;
    // Everything that measures, moves the MP or replaces the document waits
    // until the frame is closed: the centre belongs to the caption's MP.
    switch (t) {
    case GTaste::Neu: case GTaste::Laden: case GTaste::Einrichten: case GTaste::ZL: case GTaste::ZR:
    case GTaste::XYMP1: case GTaste::XYMPN: case GTaste::XYMPNN: case GTaste::XYMPKMP: case GTaste::ZMMod:
    case GTaste::Offset: case GTaste::Ref1: case GTaste::Ref2: case GTaste::MultiSegm: case GTaste::AutoMessrichtung:
        return true;
    default:
        return false;
    }
}

void FormGeradheit::mehrpunktTaste(GTaste)
{
    // Not over a running adjustment or adaptive point, nor in the
    // multi-segment mode, whose points go into the segment.
    if (mehrpunktAktiv_ || tmrJ_->isActive() || tmrMj_->isActive() || qvs_->aktiv())
        return;
    mehrpunktStart();
}

void FormGeradheit::mehrpunktStart()
{
    MessKopf_G& k = app().records.GerKopf;
    const int a = std::clamp<int>(k.MPBlock.AktMP, 1, MaxMPs);
    mpmAlt_.mp = a;
    mpmAlt_.x = app().records.GerX.Werte[std::size_t(a)];
    mpmAlt_.y = app().records.GerY.Werte[std::size_t(a)];
    mpmAlt_.disto = app().records.GerDisto[std::size_t(a)];
    mpmAngefordert_ = false;
    mpmMitte_ = {};

    mehrpunktAktiv_ = true;
    tbr_->setEnabled(false);
    tbr_->setVisible(false);
    for (GMenue m : {GMenue::Datei, GMenue::Extras, GMenue::Panel})
        menue(m)->setEnabled(false);
    if (app().records.GerX.Bereich.NumZoomX == -1)
        numZoomUmschalten(true);
    if (app().records.GerY.Bereich.NumZoomY == -1)
        numZoomUmschalten(false);
    mpm_->oeffnen(a);
}

void FormGeradheit::mehrpunktKlick(int index)
{
    if (!mehrpunktAktiv_)
        return;
    for (QTimer* t : {tmrKeyPressed_, tmrPolling_, tmrJ_, tmrMj_})
        t->stop();
    if (index == 0)
        mpm_->punktLaeuft();   // no second click while this one waits
    Warten(KlickPause, true);
    if (!mehrpunktAktiv_)
        return;
    switch (index) {
    case 0:
        if (mpm_->kern().voll())
            mehrpunktMitte();
        else if (app().records.GerKopf.AdaptParameter.AutoAdapt == -1)
            // The next poll starts an adaptive point; its mean comes back
            // through mehrpunktNaechster.
            mpmAngefordert_ = true;
        else
            mehrpunktPunktMessen();
        if (mehrpunktAktiv_)
            tmrPolling_->start();
        break;
    case 1:
        mehrpunktUebernehmen();
        break;
    default:
        mehrpunktAbbrechen();
        break;
    }
}

void FormGeradheit::mehrpunktPunktMessen()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    app().records.GerKopf.KameraPort.Filter = app().AktFilter;
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    bool ok = false;
    {
        const auto t = transaktion();
        ok = verbindung_->kamera(QStringLiteral("M"), app().FilterZeitM);
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        setInfoIcon(QStringLiteral("ICONFUNK"));
        Warten(KlickPause, true);
        verbindung_->kameraFehler();
        mehrpunktSchliessen();
        return;
    }
    if (r.AntwortTyp != QLatin1String("m")) {
        setInfoIcon(QStringLiteral("ICONFRG"));
        Warten(KlickPause, true);
        mehrpunktSchliessen();
        return;
    }
    if (!pruefeIntensitaet(r)) {
        Warten(pausen().nachMP, true);
        mehrpunktSchliessen();
        return;
    }
    verbindung_->tasteQuittieren();
    mpmKanal_ = r;
    // The receiver's own axes: the centre is turned by the mounting once, when it is stored.
    mehrpunktNaechster((r.RohX - 250000.0) / 10000.0, (r.RohY - 250000.0) / 10000.0);
    aktualisieren(0);
    if (mpm_->kern().voll())
        mehrpunktMitte();
}

void FormGeradheit::mehrpunktNaechster(double x, double y)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    mpm_->punktHinzu(x, y, imperial());
}

void FormGeradheit::mehrpunktAdaptPunkt(const EmpfaengerAntwort& mittel)
{
    mpmKanal_ = mittel;
    mehrpunktNaechster((mittel.RohX - 250000.0) / 10000.0, (mittel.RohY - 250000.0) / 10000.0);
}

void FormGeradheit::mehrpunktNachAdapt()
{
    if (!mehrpunktAktiv_)
        return;
    // The end of the point gave the toolbar back; the frame keeps it away.
    tbr_->setEnabled(false);
    if (mpm_->kern().voll())
        mehrpunktKlick(0);
}

void FormGeradheit::mehrpunktMitte()
{
    if (!mpm_->kern().voll())
        return;
    const MehrpunktMitte m = mpm_->kern().mitte(app().MessBereich);
    mpmMitte_ = m;
    mpm_->mitteZeigen(m, imperial());
    if (!m.brauchbar()) {
        Warnung(Mehrpunkt::bereichTitel(), Mehrpunkt::bereichText());
        mehrpunktSchliessen();
        return;
    }
    if (app().records.GerKopf.DistoPort.DistoON != 0) {
        bool ok = false;
        {
            const auto t = transaktion();
            ok = verbindung_->distanzLesen();
        }
        if (!ok) {
            mpm_->nurAbbrechen();
            verbindung_->distoFehler();
            return;
        }
        mpm_->distanzZeigen(true, QString::number(instrumente().DistoKanal.Wert3, 'g', 15));
    } else {
        mpm_->distanzZeigen(false);
    }
    mpm_->ergebnisBereit();
}

void FormGeradheit::mehrpunktUebernehmen()
{
    if (!mpmMitte_.brauchbar()) {
        mehrpunktSchliessen();
        return;
    }
    // The centre with the intensity of the last reading taken; the power is
    // not regulated here, for a fresh reading would replace the centre.
    EmpfaengerAntwort mitte = mpmKanal_;
    mitte.RohX = mpmMitte_.rohX;
    mitte.RohY = mpmMitte_.rohY;
    leistungGesperrt_ = true;
    mpUebernehmen(mitte);
    leistungGesperrt_ = false;
    mehrpunktSchliessen();
}

void FormGeradheit::mehrpunktRahmenZu()
{
    mpm_->setVisible(false);
    tbr_->setVisible(true);
    tbr_->setEnabled(true);
    for (GMenue m : {GMenue::Datei, GMenue::Extras, GMenue::Panel})
        menue(m)->setEnabled(true);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    mpmAngefordert_ = false;
}

void FormGeradheit::mehrpunktSchliessen()
{
    mehrpunktRahmenZu();
    setWertFarbe(0xFFFF00);
    tastenstatus_ = Anfrage::Keine;
    tmrPolling_->start();
    aktualisieren(0);
    mehrpunktAktiv_ = false;
}

void FormGeradheit::mehrpunktAbbrechen()
{
    mehrpunktRahmenZu();
    mehrpunktAktiv_ = false;
    // The MP gets back what it held when the frame opened.
    const auto a = std::size_t(mpmAlt_.mp);
    app().records.GerX.Werte[a] = mpmAlt_.x;
    app().records.GerY.Werte[a] = mpmAlt_.y;
    app().records.GerDisto[a] = mpmAlt_.disto;
    // An adaptive point under way ends here, unstored.
    if (!adaptProgress_->isHidden())
        messungBeenden();
    tastenstatus_ = Anfrage::Keine;
    tmrPolling_->start();
    aktualisieren(0);
}

bool FormGeradheit::mehrpunktPollFiltern()
{
    if (!mehrpunktAktiv_)
        return false;
    if (mpmAngefordert_) {
        mpmAngefordert_ = false;
        tastenstatus_ = Anfrage::Einzel;
        return false;
    }
    // Keys, key line and menus do not measure while the frame is open.
    if (tastenstatus_ != Anfrage::Keine) {
        tastenstatus_ = Anfrage::Keine;
        tmrKeyPressed_->stop();
    }
    if (!tmrPolling_->isActive())
        tmrPolling_->start();
    return true;
}

} // namespace lunqar::ui
