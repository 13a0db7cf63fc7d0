// The parallelism and squareness window's measuring cycle: ticks of its
// timers, single readings, adjustments, adaptive points, the intensity check,
// the automatic line change and the line commands on the readings.
#include "parallelism/ui/parallel_zyklus.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dateiauswahl.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/form_adapt_fehler.h"
#include "core/ui/icons.h"
#include "core/ui/richtungs_taste.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "instruments/adapt_zeile.h"
#include "instruments/ui/instrument_verbindung.h"
#include "parallelism/p_diagramm.h"
#include "parallelism/p_messzyklus.h"
#include "parallelism/ui/parallel_anzeige.h"
#include "parallelism/ui/form_parallel.h"
#include "straightness/g_datei.h"
#include "straightness/g_messzyklus.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace lunqar::ui {

namespace {

using Uhr = MessFenster::Uhr;


} // namespace

// One Pausen for all PZyklus objects, built on first use.
PZyklus::Pausen& PZyklus::pausen()
{
    static Pausen p;
    return p;
}

std::function<double()>& PZyklus::adaptUhr()
{
    // A single clock function shared by all instances; it stays empty until something assigns it.
    static std::function<double()> uhr;
    return uhr;
}

// The form is the Qt parent, so the cycle is deleted with the form.
PZyklus::PZyklus(FormParallel& f) : QObject(&f), f_(f)
{
    for (const char* k : {"XYMP1", "XYMPN", "XYMPNN", "AUTO_MESSRICHTUNG"}) {
        QAction* a = f_.knopf(QString::fromLatin1(k));
        a->setCheckable(true);
        a->setEnabled(true);
    }
    f_.knopf(QStringLiteral("XYMPKMP"))->setEnabled(true);
    // Menu items are looked up with a null check and enabled when present; the names are read as
    // UTF-8 because one of them holds an umlaut.
    for (const char* m : {"M_SingleMeas", "M_PJustage", "M_QJustage", "M_LöscheML", "m_AutoML", "M_Import"})
        if (QAction* a = f_.menue(QString::fromUtf8(m)))
            a->setEnabled(true);
    // m_AutoML starts unchecked; autoML() reads its check state to decide the automatic line
    // change.
    f_.menue(QStringLiteral("m_AutoML"))->setCheckable(true);
    f_.menue(QStringLiteral("m_AutoML"))->setChecked(false);
    QWidget* client = f_.findChild<QWidget*>(QStringLiteral("client"));
    // The progress bar goes into the form's "client" child when there is one, otherwise onto the
    // form, and stays hidden until used.
    adaptProgress_ = new QProgressBar(client ? client : &f_);
    adaptProgress_->setObjectName(QStringLiteral("AdaptProgress"));
    adaptProgress_->setToolTip(DicText(8357));
    adaptProgress_->setTextVisible(false);
    platz(adaptProgress_, 11000, 120, 1695, 210);
    adaptProgress_->hide();
    mehrpunktAnlegen();
    // Going online reads the transmitter's power: the power loop starts from it.
    connect(&f_.verbindung(), &InstrumentVerbindung::modusGeaendert, this, [](bool online) {
        // Only going online sets the power; going offline leaves LaserLeistung as it was.
        if (online)
            app().LaserLeistung = instrumente().LevelKanal.Param2;
    });
}

PZyklus::~PZyklus() = default;

void PZyklus::eingerichtet()
{
    richtungsTasteSetzen();
    mehrpunktZuruecksetzen();
}

void PZyklus::richtungsTasteSetzen()
{
    // The direction key: offered when both ways are measured, and forward
    // again. The setting lives in "MessInfo_P" for squareness too.
    richtungNeu(f_.knopf(QStringLiteral("AUTO_MESSRICHTUNG")),
                einstellungWahr(E::P::BiDi_Messen, MessArt::Parallelitaet));
}

bool PZyklus::autoML() const
{
    QAction* a = f_.menue(QStringLiteral("m_AutoML"));
    return a && a->isChecked();
}

void PZyklus::latchNeu()
{
    QTimer* t = f_.timer(Uhr::TasteGehalten);
    t->stop();
    // Stopping first makes the held-key interval count from this press.
    t->start();
}

void PZyklus::messTaste(Anfrage a)
{
    // The cycle presses and releases these keys itself, when it starts and
    // ends what they ask for. The adjustment keys end a running adjustment,
    // as the receiver's key J does, and the single measurement's key an
    // adaptive point; any other press while the window measures is not
    // taken.
    auto setzen = [this, a] {
        // The request is stored where pollingTick looks for it, and the held-key timer restarts.
        f_.tastenstatus_ = a;
        latchNeu();
    };
    // The multi-point frame comes first and only beeps; during an adjustment any request but
    // Einzel is stored directly; otherwise the form decides, told whether the press is the single
    // measurement's.
    if (mpAktiv_)
        meldungen().beep();   // the multi-point frame's own keys measure now
    else if (lauf_ == Lauf::Justage && a != Anfrage::Einzel)
        setzen();
    else
        f_.messTaste(setzen, a == Anfrage::Einzel);
}

void PZyklus::richtungsTasteGedrueckt()
{
    richtungUmschalten(f_.knopf(PTaste::AutoMessrichtung));
    f_.aktualisieren(-1);
}

// ---------------------------------------------------------------------------
// Ticks

void PZyklus::pollingTick()
{
    // The poll stops itself first; only the paths below that want another poll start it again, so
    // a held or failed query leaves it stopped.
    f_.timer(Uhr::Polling)->stop();
    InstrumentVerbindung& v = f_.verbindung();
    v.ledBlinken();
    f_.timer(Uhr::Justage)->stop();
    if (!f_.timer(Uhr::InfoWechsel)->isActive())
        f_.timer(Uhr::InfoWechsel)->start();
    if (f_.schliessenFaellig())
        return;
    const auto t = f_.transaktion();
    // A request of the user is carried out at once, whatever the polls do
    // (InstrumentVerbindung::abfragen); the receiver's keys wait for the
    // next poll.
    const bool anfrage = mpAktiv_ ? mpAngefordert_ : f_.tastenstatus_ != Anfrage::Keine;
    const InstrumentVerbindung::Abfrage abfrage = v.abfragen(anfrage);
    if (abfrage == InstrumentVerbindung::Abfrage::Gehalten || abfrage == InstrumentVerbindung::Abfrage::Fehler)
        return;
    if (abfrage == InstrumentVerbindung::Abfrage::Antwort) {
        EmpfaengerAntwort& r = instrumente().KameraKanal;
        // g_PollTaste turns the receiver's key and state into an info icon, a latch restart and a
        // step; a negative step clicks ZL, a positive one ZR.
        const GPollErgebnis e = g_PollTaste(f_.empfaengerTaste(r.Taste), r.Zustand, mpAktiv_, f_.tastenstatus_);
        if (!e.icon.isEmpty())
            v.setInfoIcon(e.icon);
        if (e.latchNeu)
            latchNeu();
        if (e.schritt != 0)
            f_.knopfKlick(e.schritt < 0 ? PTaste::ZL : PTaste::ZR);
    }
    // With the frame open only its own adaptive points are taken; a key it
    // ignored leaves the poll running.
    if (mehrpunktPollFiltern()) {
        f_.timer(Uhr::Polling)->start();
        return;
    }
    Anfrage& a = f_.tastenstatus_;
    const bool adaptiv = rec().ParKopf.AdaptParameter.AutoAdapt == -1;
    // Einzel and Leitung start an adaptive point when AutoAdapt is -1 and a single reading
    // otherwise; Praezision and Schnell start an adjustment; with no request the poll just runs
    // again.
    if (a == Anfrage::Einzel || a == Anfrage::Leitung) {
        if (adaptiv)
            adaptStarten();
        else
            einzelMessung();
    } else if (a == Anfrage::Praezision) {
        praezisionStarten();
    } else if (a == Anfrage::Schnell) {
        schnellStarten();
    } else {
        f_.timer(Uhr::Polling)->start();
    }
}

void PZyklus::einzelMessung()
{
    InstrumentVerbindung& v = f_.verbindung();
    // Black while the reading is taken, yellow once it is done.
    setWertFarbe(0x000000);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_.knopf(QStringLiteral("XYMP1"))->setChecked(true);
    for (const char* key : {"XYMPKMP", "XYMPN", "XYMPNN", "XYMP1"})
        f_.knopf(QString::fromLatin1(key))->setEnabled(false);
    messTastenSperren(true);
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    // The "M" request is sent with its own response time; a failed request restores the cursor and
    // reports the camera error.
    if (!v.kamera(QStringLiteral("M"), v.antwortzeiten().m)) {
        QApplication::restoreOverrideCursor();
        v.kameraFehler();
        return;
    }
    // Only an answer of type "m" is stored; any other answer just shows the ICONFRG icon.
    if (r.AntwortTyp == QLatin1String("m")) {
        mpUebernehmen(r);
        v.tasteQuittieren();
    } else {
        v.setInfoIcon(QStringLiteral("ICONFRG"));
    }
    // What was pressed meanwhile finds the keys as they were.
    f_.messungEndet();
    messTastenSperren(false);
    QApplication::restoreOverrideCursor();
    setWertFarbe(0xFFFF00);
    // Clearing the request and restarting the poll lets the next press be taken.
    f_.tastenstatus_ = Anfrage::Keine;
    messKnoepfeFrei();
    f_.timer(Uhr::Polling)->start();
}

void PZyklus::messTastenSperren(bool an, bool durchTaste)
{
    // The keys show it; the menu commands and their shortcuts too, so a
    // press that reaches the window beeps.
    if (an)
        f_.messungBeginnt(durchTaste);
    // The single measurement's menu command stays usable when the run was started by its key, so
    // it can end it; both adjustment commands are off while anything measures.
    f_.menue(QStringLiteral("M_SingleMeas"))->setEnabled(!an || durchTaste);
    for (const char* m : {"M_PJustage", "M_QJustage"})
        f_.menue(QString::fromLatin1(m))->setEnabled(!an);
}

void PZyklus::messKnoepfeFrei()
{
    f_.knopf(QStringLiteral("XYMP1"))->setChecked(false);
    for (const char* key : {"XYMP1", "XYMPN", "XYMPNN", "XYMPKMP"})
        f_.knopf(QString::fromLatin1(key))->setEnabled(true);
}

void PZyklus::montageUndFilterZeigen()
{
    // Mounting and filter are only shown while the online command is enabled.
    if (!f_.menue(QStringLiteral("M_ZQKOnline"))->isEnabled())
        return;
    const MessKopf_P& k = rec().ParKopf;
    f_.imgMontage_->setPixmap(iconPixmap(MontageIcon(k.KameraPort.Montage), PixelY(330)));
    textEinpassen(f_.lblKamera_, DicLabelWert(3003, FilterText(k.KameraPort.Filter.text())));
}

void PZyklus::praezisionStarten()
{
    // A precision run replaces polling with the Justage timer, checks XYMPN, paints the values
    // white and locks the setup key and menu until messungBeenden.
    lauf_ = Lauf::Justage;
    f_.knopf(QStringLiteral("XYMP1"))->setEnabled(false);
    f_.knopf(QStringLiteral("XYMPN"))->setChecked(true);
    f_.knopf(QStringLiteral("XYMPKMP"))->setEnabled(false);
    f_.tastenstatus_ = Anfrage::Keine;
    f_.timer(Uhr::TasteGehalten)->setInterval(1400);
    setWertFarbe(0xFFFFFF);
    f_.knopf(QStringLiteral("EINRICHTEN"))->setEnabled(false);
    f_.menue(QStringLiteral("M_EinrichtInfo"))->setEnabled(false);
    montageUndFilterZeigen();
    f_.timer(Uhr::Polling)->stop();
    f_.timer(Uhr::Justage)->start();
}

void PZyklus::schnellStarten()
{
    lauf_ = Lauf::Justage;
    f_.knopf(QStringLiteral("XYMPNN"))->setChecked(true);
    f_.knopf(QStringLiteral("XYMP1"))->setEnabled(false);
    f_.knopf(QStringLiteral("XYMPKMP"))->setEnabled(false);
    f_.tastenstatus_ = Anfrage::Keine;
    f_.timer(Uhr::TasteGehalten)->setInterval(1400);
    // The fast run differs from the precision run in a 15 ms adjustment interval and in
    // schnellCode_, derived from the filter text and sent with every "J" request.
    f_.timer(Uhr::Justage)->setInterval(15);
    f_.knopf(QStringLiteral("EINRICHTEN"))->setEnabled(false);
    f_.menue(QStringLiteral("M_EinrichtInfo"))->setEnabled(false);
    schnellCode_ = SchnellCode(rec().ParKopf.KameraPort.Filter.text());
    f_.timer(Uhr::Polling)->stop();
    f_.timer(Uhr::Justage)->start();
}

std::optional<MessFenster::Transaktion> PZyklus::jLesung(MessFenster::Uhr eigene)
{
    InstrumentVerbindung& v = f_.verbindung();
    v.ledBlinken();
    // Both timers are stopped; the caller restarts the one it wants. The transaction is returned
    // so the caller holds it while it handles the answer.
    f_.timer(eigene)->stop();
    f_.timer(Uhr::Polling)->stop();
    if (f_.schliessenFaellig())
        return std::nullopt;
    auto t = f_.transaktion();
    if (!v.kamera(QStringLiteral("J"), v.antwortzeiten().j, schnellCode_)) {
        v.kameraFehler();
        return std::nullopt;
    }
    return t;
}

void PZyklus::justageTick()
{
    // No reading (closing or camera error) leaves both timers stopped.
    const auto t = jLesung(Uhr::Justage);
    if (!t)
        return;
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    if (r.AntwortTyp == QLatin1String("j"))
        justageWert(r);
    else
        f_.verbindung().setInfoIcon(QStringLiteral("ICONFRG"));
    f_.verbindung().zustandZeigen(r);
    // The receiver's key and the pending request decide whether the run ends or the next tick is
    // scheduled.
    if (g_JustageEnde(r.Taste, f_.tastenstatus_))
        messungBeenden();
    else
        f_.timer(Uhr::Justage)->start();
}

void PZyklus::justageWert(EmpfaengerAntwort& r)
{
    // A reading failing the intensity check is not stored.
    if (!pruefeIntensitaet(r))
        return;
    mpSpeichern(r);
}

void PZyklus::messungBeenden()
{
    f_.messungEndet();
    messTastenSperren(false);
    lauf_ = Lauf::Keiner;
    setWertFarbe(0xFFFF00);
    // Every stacked override cursor is removed, however many the run set.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    f_.knopf(QStringLiteral("XYMP1"))->setEnabled(true);
    for (const char* key : {"XYMP1", "XYMPN", "XYMPNN"})
        f_.knopf(QString::fromLatin1(key))->setChecked(false);
    for (const char* key : {"XYMPKMP", "XYMPN", "XYMPNN"})
        f_.knopf(QString::fromLatin1(key))->setEnabled(true);
    f_.timer(Uhr::TasteGehalten)->setInterval(1400);
    f_.tastenstatus_ = Anfrage::Keine;
    f_.knopf(QStringLiteral("EINRICHTEN"))->setEnabled(true);
    f_.menue(QStringLiteral("M_EinrichtInfo"))->setEnabled(true);
    // Clearing the fast code keeps a later precision run from sending it with its "J" requests.
    schnellCode_.clear();
    adaptProgress_->setVisible(false);
    f_.timer(Uhr::Justage)->stop();
    f_.timer(Uhr::Adapt)->stop();
    f_.timer(Uhr::Polling)->start();
}

void PZyklus::tasteLeitung()
{
    // The key line is the single measurement's key like any other.
    f_.messTaste(
        [this] {
            // A Leitung request is handled in pollingTick like Einzel.
            f_.tastenstatus_ = Anfrage::Leitung;
            latchNeu();
        },
        true);
}

bool PZyklus::misst() const
{
    // The window counts as measuring while a request waits or a run is on.
    return f_.tastenstatus_ != Anfrage::Keine || lauf_ != Lauf::Keiner;
}

bool PZyklus::adaptivAngefragt() const
{
    // True when the next poll would start an adaptive point: a single request, AutoAdapt at -1, no
    // run, and the multi-point frame closed.
    return (f_.tastenstatus_ == Anfrage::Einzel || f_.tastenstatus_ == Anfrage::Leitung)
           && rec().ParKopf.AdaptParameter.AutoAdapt == -1 && lauf_ == Lauf::Keiner && !mpAktiv_;
}

bool PZyklus::untaetig() const
{
    return f_.tastenstatus_ == Anfrage::Keine && !f_.timer(Uhr::Justage)->isActive()
           && !f_.timer(Uhr::Adapt)->isActive() && !mpAktiv_;
}

// ---------------------------------------------------------------------------
// Storing

QList<QLabel*> PZyklus::wertPanels() const
{
    // The value and the large value of both axes.
    QList<QLabel*> l;
    // X first, then Y, each with its value and its large value; missing panels are skipped, so the
    // list holds up to four labels.
    for (const bool x : {true, false})
        for (const int k : {PPanel::Wert, PPanel::WertZoom})
            if (QLabel* p = f_.anzeige().panel(x, k))
                l << p;
    return l;
}

void PZyklus::setWertFarbe(quint32 rgb)
{
    // The colour is kept in wertFarbe_ as well as painted on the panels.
    wertFarbe_ = rgb;
    for (QLabel* l : wertPanels())
        vordergrund(l, rgb);
}

void PZyklus::wertPanelsLeer()
{
    // A blank of the width of NKStellen decimals plus a space replaces each value.
    const QString leer = LeerFormat(rec().ParKopf.NKStellen) + QStringLiteral(" ");
    for (QLabel* l : wertPanels())
        l->setText(leer);
}

bool PZyklus::pruefeIntensitaet(EmpfaengerAntwort& r, bool regeln)
{
    // The check is told whether a user request is pending; an invalid reading blanks the value
    // panels.
    const InstrumentVerbindung::Pruefung p =
        f_.verbindung().pruefeIntensitaet(r, f_.tastenstatus_ != Anfrage::Keine, regeln);
    setWertFarbe(p.wertFarbe);
    if (!p.gueltig)
        wertPanelsLeer();
    return p.gueltig;
}

void PZyklus::intensitaetAnzeigen(EmpfaengerAntwort& r, bool regeln)
{
    pruefeIntensitaet(r, regeln);
    // Flag 0 refreshes after the check, where mpSpeichern uses -1.
    f_.aktualisieren(0);
}

void PZyklus::mpSpeichern(EmpfaengerAntwort& r)
{
    SharedRecords& s = rec();
    // The raw X and Y of the answer are stored into ParX and ParY under the header.
    p_MPSpeichern(s.ParKopf, s.ParX, s.ParY, r.RohX, r.RohY);
    f_.aktualisieren(-1);
}

void PZyklus::mpUebernehmen(EmpfaengerAntwort& r)
{
    MessKopf_P& k = rec().ParKopf;
    // The kind of takeover depends on the header, the automatic line change and whether the
    // previous press stored the line's last MP.
    if (p_UebernahmeArt(k, autoML(), letzterMPGemessen_) == PUebernahme::LinieWechseln) {
        // The press after a line's last MP moves on to the next line.
        f_.knopfKlick(PTaste::MLR);
        letzterMPGemessen_ = false;
        return;
    }
    // A reading without a beam (or blinded) is no measurement: nothing is
    // stored and the MP stays, so the point can simply be measured again.
    if (!pruefeIntensitaet(r))
        return;
    mpSpeichern(r);
    // A pause of pausen().nachMP follows each stored point.
    Warten(pausen().nachMP, true);
    // Remembered so the next press changes the line instead of measuring.
    letzterMPGemessen_ = p_AmLetztenMP(k);
    // The current MP moves on by the step of the measuring direction.
    f_.setAktuellerMP(p_Schrittweite(app().MessRichtung));
    setWertFarbe(0xFFFF00);
}

QString PZyklus::diagnoseZeile2() const
{
    // The running time is only shown while an adaptive point exists and its progress bar is
    // visible; otherwise 0 is passed.
    const double laufzeit = adapt_ && adaptProgress_->isVisible() ? adapt_->dauer() : 0.0;
    return AdaptDiagnoseZeile(app().AdaptAnz, laufzeit, app().AdaptGenauY);
}

} // namespace lunqar::ui
