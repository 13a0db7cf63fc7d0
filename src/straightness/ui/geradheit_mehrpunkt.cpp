// The multi-point centre determination of the straightness window: the
// frame's keys, its points, the centre accepted or cancelled.
#include "straightness/ui/geradheit_mehrpunkt.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/ui/mehrpunkt_rahmen.h"
#include "core/utilities.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/geradheit_adaptiv.h"
#include "straightness/ui/geradheit_anzeige.h"
#include "straightness/ui/geradheit_zyklus.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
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

GMehrpunkt::GMehrpunkt(FormGeradheit& f, QWidget* flaeche) : f_(f)
{
    mpm_ = new MehrpunktRahmen(MehrpunktArt::Geradheit, f_, flaeche);
    mpm_->captionsSetzen();
    // A click during an exchange waits for its end.
    QObject::connect(mpm_, &MehrpunktRahmen::geklickt, &f_,
                     [this](int i) { f_.zurueckgestellt([this, i] { klick(i); }); });
}

void GMehrpunkt::zuruecksetzen()
{
    mpm_->anzahlZuruecksetzen(false);
}

bool GMehrpunkt::sperrt(GTaste t) const
{
    if (!aktiv_)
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

void GMehrpunkt::taste()
{
    // Not over a running adjustment or adaptive point, nor in the
    // multi-segment mode, whose points go into the segment.
    if (aktiv_ || f_.tmrJ_->isActive() || f_.tmrMj_->isActive() || f_.qvs().aktiv())
        return;
    start();
}

void GMehrpunkt::start()
{
    SharedRecords& rec = app().records;
    const int a = std::clamp<int>(rec.GerKopf.MPBlock.AktMP, 1, MaxMPs);
    alt_.mp = a;
    alt_.x = rec.GerX.Werte;
    alt_.y = rec.GerY.Werte;
    alt_.disto = rec.GerDisto[std::size_t(a)];
    angefordert_ = false;
    mitte_ = {};

    aktiv_ = true;
    f_.tbr_->setEnabled(false);
    f_.tbr_->setVisible(false);
    for (GMenue m : {GMenue::Datei, GMenue::Extras, GMenue::Panel})
        f_.menue(m)->setEnabled(false);
    if (rec.GerX.Bereich.NumZoomX == -1)
        f_.numZoomUmschalten(true);
    if (rec.GerY.Bereich.NumZoomY == -1)
        f_.numZoomUmschalten(false);
    mpm_->oeffnen(a);
}

void GMehrpunkt::klick(int index)
{
    if (!aktiv_)
        return;
    for (QTimer* t : {f_.tmrKeyPressed_, f_.tmrPolling_, f_.tmrJ_, f_.tmrMj_})
        t->stop();
    if (index == 0) {
        mpm_->punktLaeuft();   // no second click while this one waits
        // A point is one measurement: what is pressed until it has ended is
        // not taken.
        f_.zyklus_->messTastenSperren(true);
    }
    Warten(KlickPause, true);
    if (!aktiv_)
        return;
    switch (index) {
    case 0:
        if (mpm_->kern().voll())
            mitte();
        else if (app().records.GerKopf.AdaptParameter.AutoAdapt == -1)
            // The next poll starts an adaptive point; its mean comes back
            // through adaptPunkt, and its end gives the keys back.
            angefordert_ = true;
        else
            punktMessen();
        if (!angefordert_) {
            f_.messungEndet();
            f_.zyklus_->messTastenSperren(false);
        }
        if (aktiv_)
            f_.tmrPolling_->start();
        break;
    case 1:
        uebernehmen();
        break;
    default:
        abbrechen();
        break;
    }
}

void GMehrpunkt::punktMessen()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    bool ok = false;
    {
        const auto t = f_.transaktion();
        ok = f_.verbindung_->kamera(QStringLiteral("M"), f_.verbindung_->antwortzeiten().m);
    }
    QApplication::restoreOverrideCursor();
    // The clicks made while the receiver measured find the key still gone.
    f_.messungEndet();
    if (!ok) {
        f_.setInfoIcon(QStringLiteral("ICONFUNK"));
        Warten(KlickPause, true);
        f_.verbindung_->kameraFehler();
        schliessen();
        return;
    }
    if (r.AntwortTyp != QLatin1String("m")) {
        f_.setInfoIcon(QStringLiteral("ICONFRG"));
        Warten(KlickPause, true);
        schliessen();
        return;
    }
    if (!f_.zyklus_->pruefeIntensitaet(r)) {
        Warten(FormGeradheit::pausen().nachMP, true);
        schliessen();
        return;
    }
    f_.verbindung_->tasteQuittieren();
    kanal_ = r;
    // The receiver's own axes: the centre is turned by the mounting once, when it is stored.
    naechster((r.RohX - 250000.0) / 10000.0, (r.RohY - 250000.0) / 10000.0);
    f_.aktualisieren(0);
    if (mpm_->kern().voll())
        mitte();
}

void GMehrpunkt::naechster(double x, double y)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    mpm_->punktHinzu(x, y, imperial());
}

void GMehrpunkt::adaptPunkt(const EmpfaengerAntwort& mittel)
{
    kanal_ = mittel;
    naechster((mittel.RohX - 250000.0) / 10000.0, (mittel.RohY - 250000.0) / 10000.0);
}

void GMehrpunkt::nachAdapt()
{
    if (!aktiv_)
        return;
    // The end of the point gave the toolbar back; the frame keeps it away.
    f_.tbr_->setEnabled(false);
    if (mpm_->kern().voll())
        klick(0);
}

void GMehrpunkt::mitte()
{
    if (!mpm_->kern().voll())
        return;
    const MehrpunktMitte m = mpm_->kern().mitte(instrumente().KameraKanal.MessBereich);
    mitte_ = m;
    mpm_->mitteZeigen(m, imperial());
    if (!m.brauchbar()) {
        Warnung(Mehrpunkt::bereichTitel(), Mehrpunkt::bereichText());
        schliessen();
        return;
    }
    if (app().records.GerKopf.DistoPort.DistoON != 0) {
        // The distance is a reading of the frame too: what is pressed while
        // it runs is delivered at its end, while the frame holds the focus
        // and accept is not yet open, and takes nothing.
        mpm_->punktLaeuft();
        f_.messungBeginnt();
        bool ok = false;
        {
            const auto t = f_.transaktion();
            ok = f_.verbindung_->distanzLesen();
        }
        f_.messungEndet();
        if (!ok) {
            mpm_->nurAbbrechen();
            f_.verbindung_->distoFehler();
            return;
        }
        mpm_->distanzZeigen(true, QString::number(instrumente().DistoKanal.Wert3, 'g', 15));
    } else {
        mpm_->distanzZeigen(false);
    }
    mpm_->ergebnisBereit();
}

void GMehrpunkt::uebernehmen()
{
    if (!mitte_.brauchbar()) {
        schliessen();
        return;
    }
    // The centre with the intensity of the last reading taken; the power is
    // not regulated here, for a fresh reading would replace the centre.
    EmpfaengerAntwort m = kanal_;
    m.RohX = mitte_.rohX;
    m.RohY = mitte_.rohY;
    f_.zyklus_->mpUebernehmen(m, true);
    schliessen();
}

void GMehrpunkt::rahmenZu()
{
    // A point asked for and not begun takes nothing any more.
    f_.messungEndet();
    f_.zyklus_->messTastenSperren(false);
    mpm_->setVisible(false);
    f_.tbr_->setVisible(true);
    f_.tbr_->setEnabled(true);
    for (GMenue m : {GMenue::Datei, GMenue::Extras, GMenue::Panel})
        f_.menue(m)->setEnabled(true);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    angefordert_ = false;
}

void GMehrpunkt::schliessen()
{
    rahmenZu();
    f_.anzeige_->setWertFarbe(0xFFFF00);
    f_.tastenstatus_ = Anfrage::Keine;
    f_.tmrPolling_->start();
    f_.aktualisieren(0);
    aktiv_ = false;
}

void GMehrpunkt::abbrechen()
{
    rahmenZu();
    aktiv_ = false;
    // The MP gets back what it held when the frame opened.
    SharedRecords& rec = app().records;
    const auto a = std::size_t(alt_.mp);
    rec.GerX.Werte = alt_.x;
    rec.GerY.Werte = alt_.y;
    rec.GerDisto[a] = alt_.disto;
    // An adaptive point under way ends here, unstored.
    if (f_.adaptiv_->laeuft())
        f_.zyklus_->messungBeenden();
    f_.tastenstatus_ = Anfrage::Keine;
    f_.tmrPolling_->start();
    f_.aktualisieren(0);
}

bool GMehrpunkt::pollFiltern()
{
    if (!aktiv_)
        return false;
    if (angefordert_) {
        angefordert_ = false;
        f_.tastenstatus_ = Anfrage::Einzel;
        return false;
    }
    // Keys, key line and menus do not measure while the frame is open.
    if (f_.tastenstatus_ != Anfrage::Keine) {
        f_.tastenstatus_ = Anfrage::Keine;
        f_.tmrKeyPressed_->stop();
    }
    if (!f_.tmrPolling_->isActive())
        f_.tmrPolling_->start();
    return true;
}

} // namespace lunqar::ui
