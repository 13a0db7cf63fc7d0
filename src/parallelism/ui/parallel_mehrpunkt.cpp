// The multi-point centre determination of the parallelism and squareness
// window: the receiver is read in 3 or 4 positions turned about the beam (one
// "M" reading or one adaptive point each), the centre of those readings is
// shown and, once accepted, stored at the MP of the frame's caption, turned
// by the mounting once, and the MP steps. The MP cannot change while the
// frame is open; cancelling gives it back what it held when the frame opened.
#include "parallelism/ui/parallel_zyklus.h"

#include "core/app_state.h"
#include "core/bereich.h"
#include "core/message_service.h"
#include "core/ui/mehrpunkt_rahmen.h"
#include "core/utilities.h"
#include "instruments/ui/instrument_verbindung.h"
#include "parallelism/p_messzyklus.h"
#include "parallelism/ui/form_parallel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

namespace {

using Uhr = MessFenster::Uhr;

// Pause between a click and its work, so that a running exchange settles.
constexpr double KlickPause = 0.1;

bool imperial()
{
    return app().MassArt == 1;
}

const char* const GesperrteMenues[] = {"M_Datei", "M_Extras", "M_Panel"};

} // namespace

void PZyklus::mehrpunktAnlegen()
{
    mpm_ = new MehrpunktRahmen(MehrpunktArt::Parallel, f_, f_.diagX_);
    mpm_->captionsSetzen();
    // A click during an exchange waits for its end.
    connect(mpm_, &MehrpunktRahmen::geklickt, this,
            [this](int i) { f_.zurueckgestellt([this, i] { mehrpunktKlick(i); }); });
    // A click in a diagram would select another MP: not while the frame is open.
    for (QWidget* d : {f_.diagX_, f_.diagY_})
        d->installEventFilter(this);
}

bool PZyklus::eventFilter(QObject* o, QEvent* e)
{
    if (mpAktiv_ && (o == f_.diagX_ || o == f_.diagY_)
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
            || e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseMove
            || e->type() == QEvent::KeyPress || e->type() == QEvent::Wheel))
        return true;
    return QObject::eventFilter(o, e);
}

void PZyklus::mehrpunktZuruecksetzen()
{
    mpm_->anzahlZuruecksetzen(true);
}

void PZyklus::mehrpunktStart()
{
    // Not over a running adjustment or adaptive point.
    if (mpAktiv_ || f_.timer(Uhr::Justage)->isActive() || f_.timer(Uhr::Adapt)->isActive())
        return;
    const MessKopf_P& k = rec().ParKopf;
    const int a = std::clamp<int>(k.MPBlock.AktMP, 1, MaxMPs);
    mpAlt_ = {a, rec().ParX.Werte, rec().ParY.Werte};
    mpAngefordert_ = false;
    mpMitte_ = {};
    mpAktiv_ = true;
    f_.tbr_->setEnabled(false);
    f_.tbr_->setVisible(false);
    for (const char* m : GesperrteMenues)
        f_.menue(QString::fromLatin1(m))->setEnabled(false);
    // The frame lies in the X diagram, which the large numbers would cover.
    if (rec().ParX.Bereich.NumZoomX == -1)
        f_.menue(QStringLiteral("M_xNumZoom"))->trigger();
    if (rec().ParY.Bereich.NumZoomY == -1)
        f_.menue(QStringLiteral("M_yNumZoom"))->trigger();
    mpm_->oeffnen(a);
}

void PZyklus::mehrpunktKlick(int index)
{
    if (!mpAktiv_)
        return;
    for (Uhr u : {Uhr::TasteGehalten, Uhr::Polling, Uhr::Justage, Uhr::Adapt})
        f_.timer(u)->stop();
    if (index == 0) {
        mpm_->punktLaeuft();   // no second click while this one waits
        // A point is one measurement: what is pressed until it has ended is
        // not taken.
        messTastenSperren(true);
    }
    Warten(KlickPause, true);
    if (!mpAktiv_)
        return;
    if (index == 1) {
        mehrpunktUebernehmen();
        return;
    }
    if (index == 2) {
        mehrpunktAbbrechen();
        return;
    }
    if (mpm_->kern().voll())
        mehrpunktMitte();
    else if (rec().ParKopf.AdaptParameter.AutoAdapt == -1)
        // The next poll starts an adaptive point; its mean comes back as the
        // next point, and its end gives the keys back.
        mpAngefordert_ = true;
    else
        mehrpunktPunktMessen();
    if (!mpAngefordert_) {
        f_.messungEndet();
        messTastenSperren(false);
    }
    if (mpAktiv_)
        f_.timer(Uhr::Polling)->start();
}

void PZyklus::mehrpunktPunktMessen()
{
    InstrumentVerbindung& v = f_.verbindung();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    bool ok = false;
    {
        const auto t = f_.transaktion();
        ok = v.kamera(QStringLiteral("M"), v.antwortzeiten().m);
    }
    QApplication::restoreOverrideCursor();
    // The clicks made while the receiver measured find the key still gone.
    f_.messungEndet();
    if (!ok) {
        v.setInfoIcon(QStringLiteral("ICONFUNK"));
        Warten(0.11, true);
        v.kameraFehler();
        mehrpunktSchliessen();
        return;
    }
    if (r.AntwortTyp != QLatin1String("m")) {
        v.setInfoIcon(QStringLiteral("ICONFRG"));
        Warten(KlickPause, true);
        mehrpunktSchliessen();
        return;
    }
    // The reading as it is: a power round would replace it by a fresh one.
    if (!pruefeIntensitaet(r, false)) {
        Warten(pausen().keinStrahl, true);
        mehrpunktSchliessen();
        return;
    }
    v.tasteQuittieren();
    mpKanal_ = r;
    // The receiver's own axes: the centre is turned by the mounting once, when it is stored.
    mpm_->punktHinzu((r.RohX - 250000.0) / 10000.0, (r.RohY - 250000.0) / 10000.0, imperial());
    f_.aktualisieren(0);
    if (mpm_->kern().voll())
        mehrpunktMitte();
}

void PZyklus::mehrpunktAdaptPunkt(double mmX, double mmY, const EmpfaengerAntwort& r)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The adaptive mean was turned by the mounting: back into the receiver's axes.
    AchsenZurueckDrehen(rec().ParKopf.KameraPort.Montage, mmX, mmY);
    mpKanal_ = r;
    mpm_->punktHinzu(mmX, mmY, imperial());
}

void PZyklus::mehrpunktNachAdapt()
{
    if (!mpAktiv_)
        return;
    // The end of the point gave the keys back; the frame keeps the toolbar away.
    f_.tbr_->setEnabled(false);
    if (mpm_->kern().voll())
        mehrpunktKlick(0);
}

void PZyklus::mehrpunktMitte()
{
    const MehrpunktMitte m = mpm_->kern().mitte(instrumente().KameraKanal.MessBereich);
    mpMitte_ = m;
    if (m.ergebnis == MehrpunktMitte::Ergebnis::KeinKreis) {
        // Identical or collinear readings: no centre; the MP keeps its reading.
        mehrpunktSchliessen();
        return;
    }
    mpm_->mitteZeigen(m, imperial());
    if (!m.brauchbar()) {
        Warnung(Mehrpunkt::bereichTitel(), Mehrpunkt::bereichText());
        mehrpunktSchliessen();
        return;
    }
    mpm_->ergebnisBereit();
}

void PZyklus::mehrpunktUebernehmen()
{
    if (!mpMitte_.brauchbar()) {
        mehrpunktSchliessen();
        return;
    }
    // The centre belongs to the caption's MP; it is stored converted and
    // turned once, as a single reading, and the MP steps. No automatic line
    // change and no power round (its fresh reading would replace the centre).
    MessKopf_P& k = rec().ParKopf;
    k.MPBlock.AktMP = Integer(mpAlt_.mp);
    p_MPSpeichern(k, rec().ParX, rec().ParY, mpMitte_.rohX, mpMitte_.rohY);
    EmpfaengerAntwort mitte = mpKanal_;
    mitte.RohX = mpMitte_.rohX;
    mitte.RohY = mpMitte_.rohY;
    instrumente().KameraKanal = mitte;
    setWertFarbe(0xFFFFFF);
    f_.aktualisieren(-1);
    {
        const auto t = f_.transaktion();   // the pause belongs to the measurement
        Warten(pausen().nachMP, true);
    }
    letzterMPGemessen_ = p_AmLetztenMP(k);
    mehrpunktSchliessen();
    f_.setAktuellerMP(p_Schrittweite(app().MessRichtung));
}

void PZyklus::mehrpunktRahmenZu()
{
    // A point asked for and not begun takes nothing any more.
    f_.messungEndet();
    messTastenSperren(false);
    mpm_->setVisible(false);
    f_.tbr_->setVisible(true);
    f_.tbr_->setEnabled(true);
    for (const char* m : GesperrteMenues)
        f_.menue(QString::fromLatin1(m))->setEnabled(true);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    mpAngefordert_ = false;
}

void PZyklus::mehrpunktSchliessen()
{
    mehrpunktRahmenZu();
    f_.tastenstatus_ = Anfrage::Keine;
    f_.timer(Uhr::Polling)->start();
    intensitaetAnzeigen(instrumente().KameraKanal, false);
    mpAktiv_ = false;
}

void PZyklus::mehrpunktAbbrechen()
{
    mehrpunktRahmenZu();
    mpAktiv_ = false;
    // The MP gets back what it held when the frame opened.
    rec().ParX.Werte = mpAlt_.x;
    rec().ParY.Werte = mpAlt_.y;
    rec().ParKopf.MPBlock.AktMP = Integer(mpAlt_.mp);
    // An adaptive point under way ends here, unstored.
    if (!adaptProgress_->isHidden())
        messungBeenden();
    f_.tastenstatus_ = Anfrage::Keine;
    f_.timer(Uhr::Polling)->start();
    f_.aktualisieren(0);
}

bool PZyklus::mehrpunktPollFiltern()
{
    if (!mpAktiv_)
        return false;
    if (mpAngefordert_) {
        mpAngefordert_ = false;
        f_.tastenstatus_ = Anfrage::Einzel;
        return false;
    }
    // Keys, key line and menus do not measure while the frame is open.
    if (f_.tastenstatus_ != Anfrage::Keine) {
        f_.tastenstatus_ = Anfrage::Keine;
        f_.timer(Uhr::TasteGehalten)->stop();
    }
    return true;
}

} // namespace lunqar::ui
