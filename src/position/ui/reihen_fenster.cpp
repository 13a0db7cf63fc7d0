/*
 * Implements the shared part of the two position-series windows on top of MessFenster. Both
 * windows use the single position header in the app records, build the grey frame and scatter the
 * same way, and own an InstrumentVerbindung. The connection's key line and mode changes are wired
 * into the request latch and the online/simulation menu marks. Requests are latched with anfrage
 * for the TasteGehalten interval, and tasteLoslassen clears them. The poll tick turns the
 * receiver's reply into icon, latch, point step and poll re-arm, then passes o_PollStart's choice
 * to the subclass's starten.
 */
#include "position/ui/reihen_fenster.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "position/position_anzeige.h"
#include "position/position_reihe.h"
#include "position/ui/streu_diagramm.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace lunqar::ui {

namespace {


} // namespace

MessKopf_O& ReihenFenster::kopf()
{
    // kopf is static and returns the shared header, so both windows and the lambdas made in
    // verbindungAnlegen see the same record.
    return app().records.PosKopf;
}

ReihenFenster::ReihenFenster(OUhr uhr, QWidget* parent)
    : MessFenster(MessArt::Position, parent)
    , uhr_(std::move(uhr))
{
}

void ReihenFenster::reiheVollMelden()
{
    meldungen().beep();
    // Uses no window state, which is why it can be static. It beeps and then shows text 8289
    // filled with MaxPosPunkte and text 6020.
    meldungen().msgBox(DicFormat(8289, {QString::number(MaxPosPunkte), DicText(6020)}),
                       MsgStil::Exclamation, DicText(8022));
}

void ReihenFenster::zeigerZurueck()
{
    // Override cursors stack, so one restore is needed for each set; the loop pops them all.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------
// Set-up

TwipsKlient* ReihenFenster::grauerRahmen(double breite, double hoehe)
{
    TwipsKlient* client = rahmenAnlegen(breite, hoehe, menuBar_);
    hintergrund(client, 0xC0C0C0);
    // Without auto-fill, the grey palette background would not be painted behind the child
    // widgets.
    client->setAutoFillBackground(true);
    return client;
}

QFrame* ReihenFenster::diagrammAnlegen(QWidget* client, double streuBreite)
{
    auto* rahmen = new QFrame(client);
    rahmen->setObjectName(QStringLiteral("PanelDiagrammXundY"));
    rahmen->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Positions are in design twips. pnlXY_ sits 120 inside the frame and the scatter 120 inside
    // pnlXY_; the caller gives the scatter's width.
    platz(rahmen, 0, 480, 12730, 7930);
    pnlXY_ = new QFrame(rahmen);
    pnlXY_->setObjectName(QStringLiteral("pnlXY"));
    pnlXY_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    platz(pnlXY_, 120, 120, 12500, 7690);
    streu_ = new StreuDiagramm(pnlXY_);
    platz(streu_, 120, 120, streuBreite, 7450);
    connect(streu_, &StreuDiagramm::gedrueckt, this, [this](double x, double y) { diagrammGeklickt(x, y); });
    return rahmen;
}

void ReihenFenster::verbindungAnlegen(QWidget* client, InstrumentVerbindung::Anschluss an, bool mitDisto)
{
    // The header is read on each call, not at set-up, so later port or DistoON changes are seen.
    // Without mitDisto the distance port goes in as nullptr, but the DistoON flag is still passed.
    an.geraete = [mitDisto] {
        const MessKopf_O& k = kopf();
        return InstrumentVerbindung::geraete(k.KameraPort_O, mitDisto ? &k.DistoPort : nullptr, k.DistoPort.DistoON == -1);
    };
    an.filter = [] { return kopf().KameraPort_O.Filter.voll(); };
    an.titelNr = DicNr(5502);
    verbindung_ = new InstrumentVerbindung(*this, InstrumentVerbindung::statusLeisteAnlegen(client), std::move(an));
    // The key line is seen while an exchange waits, where a key is not: its
    // press waits for the transaction as the keyboard's does, so one made
    // during a reading is kept (the key latch) and a second refused.
    connect(verbindung_, &InstrumentVerbindung::tasteLeitung, this, [this] {
        zurueckgestellt([this] { messTaste([this] { anfrage(OAnfrage::Leitung); }); });
    });
    connect(verbindung_, &InstrumentVerbindung::modusGeaendert, this, [this](bool online) {
        // The two menu marks are always set opposite to each other.
        menue(QStringLiteral("M_ZQKSimulation"))->setChecked(!online);
        menue(QStringLiteral("M_ZQKOnline"))->setChecked(online);
        // Only a new document goes online again from simulation.
        menue(QStringLiteral("M_ZQKOnline"))->setEnabled(online);
    });
}

void ReihenFenster::menueTexte()
{
    const std::pair<const char*, int> texte[] = {
        {"M_Datei", DicNr(1000)},        {"M_Neu", DicNr(1001)},          {"M_Oeffnen", DicNr(1002)},
        {"M_Speichern", DicNr(1003)},    {"M_SpeichernUnter", DicNr(1004)}, {"M_ProtokollDrucken", DicNr(1005)},
        {"M_Beenden", DicNr(1006)},      {"M_Extras", DicNr(1007)},       {"M_EinrichtInfo", DicNr(1024)},
        {"M_MessLöschen", DicNr(1030)},  {"M_ZQKSimulation", DicNr(1011)}, {"M_ZQKOnline", DicNr(1012)},
        {"M_Panel", DicNr(1013)},        {"M_Gitter", DicNr(1014)},
    };
    // Entries that a window lacks (where menue returns null) are skipped, so each window captions
    // only the menus it has.
    for (const auto& [name, nr] : texte)
        if (QAction* a = menue(QString::fromUtf8(name)))
            MenueText(a, nr);
}

void ReihenFenster::empfaengerEinstellungen()
{
    MessKopf_O& k = kopf();
    k.KameraPort_O.KameraID = einstellungText(E::KameraID);
    k.KameraPort_O.PortNr = Integer(einstellungGanz(E::PortNr));
    k.KameraPort_O.BaudRate = BaudText(einstellungGanz(E::BaudRate));
}

QLabel* ReihenFenster::panel(const QString& name) const
{
    // findChild searches all descendants by object name and returns null when no QLabel has that
    // name.
    return findChild<QLabel*>(name);
}

// ---------------------------------------------------------------------------
// Commands

void ReihenFenster::onlineGehen()
{
    // The transaction is held for the whole of going online, so the poll cannot exchange with the
    // receiver meanwhile.
    const auto t = transaktion();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (verbindung_->onlineGehen()) {
        // If the key line is already held when going online, the latched request is dropped and
        // the key-line pause is waited out before polling starts.
        if (verbindung_->tasteLeitungGehalten()) {
            anfrage(OAnfrage::Keine);
            Warten(InstrumentVerbindung::pausen().tasteLeitung, true);
        }
        // The poll starts only after a successful online. A failure leaves it stopped.
        timer(Uhr::Polling)->start();
    }
    // Every way out, a failed power control included, gives the pointer back.
    zeigerZurueck();
    aktualisieren(0);
}

void ReihenFenster::simulationGehen()
{
    verbindung_->simulationGehen();
}

void ReihenFenster::anfrage(const QString& status)
{
    // Each new request restarts TasteGehalten, so the latch lasts a full interval from the latest
    // request.
    tastenstatus_ = status;
    timer(Uhr::TasteGehalten)->stop();
    timer(Uhr::TasteGehalten)->start();
}

bool ReihenFenster::misst() const
{
    // An active Adapt timer also counts as measuring, besides a latched request or a running
    // Justage tick.
    return tastenstatus_ != OAnfrage::Keine || timer(Uhr::Justage)->isActive() || timer(Uhr::Adapt)->isActive();
}

void ReihenFenster::messAnfrage(const QString& status)
{
    // While a run ticks, any request except Einzel is latched at once, which lets J or Q end the
    // run. Einzel, and every request outside a run, goes through messTaste, which refuses it while
    // the window measures.
    if (timer(Uhr::Justage)->isActive() && status != OAnfrage::Einzel)
        anfrage(status);
    else
        messTaste([this, status] { anfrage(status); });
}

void ReihenFenster::diagrammNeuZeichnen()
{
    rec().PosX.LetzterBereich = 0;
    rec().PosY.LetzterBereich = 0;
}

void ReihenFenster::setAktuellerMP(int schritt)
{
    // o_PunktSchritt moves the current point by schritt within the working set; the refresh then
    // marks the measurement modified.
    o_PunktSchritt(posArbeit(), schritt);
    aktualisieren(-1);
}

void ReihenFenster::diagrammGeklickt(double x, double y)
{
    const int i = o_PunktBeiKlick(posArbeit(), x, y);
    // A result of 0 means no point was hit. Otherwise the step is the difference to the current
    // point: with AktPunkt 3 and point 7 clicked, the step is 4.
    if (i == 0)
        return;
    setAktuellerMP(i - kopf().MessAblauf_O.AktPunkt);
    aktualisieren(-1);
}

// ---------------------------------------------------------------------------
// Cycle

void ReihenFenster::pollingTick()
{
    // LED, timers (the poll stopped, the measuring tick stopped, the icon
    // toggle running), the close, then within one transaction the "T"
    // exchange (a failure recovered with the receiver's reconnection), the
    // reply's key (icon, key latch, the previous or next point, the poll
    // re-armed) and the start the key state asks for. A request of the user
    // starts at once, without a poll before it: whatever the polls do, it is
    // served (InstrumentVerbindung::abfragen).
    QTimer* polling = timer(Uhr::Polling);
    polling->stop();
    verbindung_->ledBlinken();
    timer(Uhr::Justage)->stop();
    if (!timer(Uhr::InfoWechsel)->isActive())
        timer(Uhr::InfoWechsel)->start();
    if (schliessenFaellig())
        return;
    const auto t = transaktion();
    // abfragen is told whether a start is pending. Gehalten or Fehler end the tick with nothing
    // started and the poll not re-armed.
    const InstrumentVerbindung::Abfrage abfrage = verbindung_->abfragen(o_PollStart(tastenstatus_) != OStart::Nichts);
    if (abfrage == InstrumentVerbindung::Abfrage::Gehalten || abfrage == InstrumentVerbindung::Abfrage::Fehler)
        return;
    // A result without a reply skips the key handling but still reaches starten below.
    if (abfrage == InstrumentVerbindung::Abfrage::Antwort) {
        const EmpfaengerAntwort& r = verbindung_->kanal();
        const OPollErgebnis e = o_PollTaste(r.Taste, r.Zustand, tastenstatus_);
        if (!e.icon.isEmpty())
            verbindung_->setInfoIcon(e.icon);
        if (e.latchNeu) {
            timer(Uhr::TasteGehalten)->stop();
            timer(Uhr::TasteGehalten)->start();
        }
        if (e.schritt != 0)
            tasteGedrueckt(e.schritt < 0 ? QStringLiteral("MPL") : QStringLiteral("MPR"));
        if (e.pollingWieder)
            polling->start();
    }
    // The start runs while the tick's transaction t is still held.
    starten(o_PollStart(tastenstatus_));
}

void ReihenFenster::tasteLoslassen()
{
    tastenstatus_ = OAnfrage::Keine;
    timer(Uhr::TasteGehalten)->stop();
}

void ReihenFenster::nachSchliessAnfrage()
{
    timer(Uhr::TasteGehalten)->stop();
    // After the close request, the latch stops and the display refreshes without marking the
    // measurement modified.
    aktualisieren(0);
}

void ReihenFenster::instrumenteWiederOnline()
{
    // The connection is given onlineGehen to run when it takes the instruments back.
    verbindung_->wiederAufnehmen([this] { onlineGehen(); });
}

} // namespace lunqar::ui
