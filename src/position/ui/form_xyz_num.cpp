/*
 * Shows the live X, Y and Z readings of a receiver as large numbers on three black panels, with
 * the offset and the connection state in a status bar. The constructor builds the menus, toolbar,
 * panels and the instrument connection. On the first show the window makes a new document from the
 * settings, applies them and goes online. From then on a polling timer asks the receiver for key
 * presses and user requests: an idle status ("K") keeps polling, a single request runs
 * einzelMessung, and a continuous request hands over to the Justage timer until messungBeenden.
 * tastenstatus_, held by the TasteGehalten timer, and the record rec().PosKopf are the state these
 * paths share.
 */
#include "position/ui/form_xyz_num.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "core/profile.h"
#include "core/utilities.h"
#include "core/ui/beschleuniger.h"
#include "position/ui/datei_befehle.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"
#include "instruments/werte.h"
#include "position/live_anzeige.h"
#include "position/position_reihe.h"
#include "position/position_text.h"
#include "position/position_zyklus.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace lunqar::ui {

namespace {

// Client size in twips for rahmenAnlegen; the toolbar and panel placements below use the same
// units.
constexpr double KlientBreite = 12720;
constexpr double KlientHoehe = 9600;
// Value colours: red marks simulation (modusZeigen), yellow is the panels' normal text and the
// colour after a single reading.
constexpr quint32 Rot = 0xFF0000;
constexpr quint32 Gelb = 0xFFFF00;


} // namespace

FormXyzNum* FormXyzNum::offen()
{
    return MessFenster::offen<FormXyzNum>(MessArt::Position);
}

// The connection is built after the menus and panels and before setCaptions, because setCaptions
// reads menues_, tasten_, the offset label and the connection's displays, all of which must exist
// by then.
FormXyzNum::FormXyzNum(QWidget* parent) : MessFenster(MessArt::Position, parent)
{
    setObjectName(QStringLiteral("FormXYZ_Num"));
    setWindowTitle(DicText(5502));
    setFont(SkalierteSchrift(9));
    timer(Uhr::InfoWechsel)->setInterval(2000);
    rahmenAnlegen(KlientBreite, KlientHoehe, menuBar_, 640, 480);
    baueMenues();
    baueFlaechen();
    baueVerbindung(findChild<TwipsKlient*>(QStringLiteral("client")));
    setCaptions();
    // The toolbar appears once the set-up has run.
    tbrPosition_->setEnabled(false);
    tbrPosition_->setVisible(false);
}

FormXyzNum::~FormXyzNum() = default;

void FormXyzNum::baueMenues()
{
    // Registers each action in menues_ under its object name, so setCaptions and modusZeigen can
    // find it later by that name.
    auto eintrag = [this](QMenu* m, const QString& name, const QString& text) {
        QAction* a = m->addAction(text);
        a->setObjectName(name);
        menues_.insert(name, a);
        return a;
    };
    QMenu* datei = menuBar_->addMenu(QStringLiteral("&Datei"));
    menues_.insert(QStringLiteral("M_Datei"), datei->menuAction());
    connect(eintrag(datei, QStringLiteral("M_Beenden"), QStringLiteral("&Beenden")), &QAction::triggered, this,
            [this] { close(); });
    QMenu* extras = menuBar_->addMenu(QStringLiteral("&Extras"));
    menues_.insert(QStringLiteral("M_Extras"), extras->menuAction());
    // The position settings dialog, then the mounting picture and the
    // measuring time it may have changed.
    QAction* einricht = eintrag(extras, QStringLiteral("M_EinrichtInfo"), QStringLiteral("&EinrichtInfo..."));
    // Enabled only when a settings dialog exists for position measuring.
    einricht->setEnabled(bool(einstellungsDialog(MessArt::Position)));
    connect(einricht, &QAction::triggered, this, [this] {
        // After the dialog the callback redraws without marking the document changed.
        einstellungenZeigen([this] {
            montageUndFilterZeigen();
            aktualisieren(false);
        });
    });
    extras->addSeparator();
    // Starts checked; modusZeigen later keeps this check and the Online check opposite to each
    // other. The switch is deferred the same way as going online.
    QAction* sim = eintrag(extras, QStringLiteral("M_ZQKSimulation"), QStringLiteral("LUNQAR &Simulation"));
    sim->setCheckable(true);
    sim->setChecked(true);
    connect(sim, &QAction::triggered, this, [this] {
        zurueckgestellt([this] { verbindung_->simulationGehen(); });
    });
    QAction* online = eintrag(extras, QStringLiteral("M_ZQKOnline"), QStringLiteral("LUNQAR &Online"));
    online->setCheckable(true);
    // Chosen during an exchange, going online waits for the tick's end.
    connect(online, &QAction::triggered, this, [this] { zurueckgestellt([this] { onlineGehen(); }); });
    QMenu* panelMenue = menuBar_->addMenu(QStringLiteral("Pane&l"));
    menues_.insert(QStringLiteral("M_Panel"), panelMenue->menuAction());
    // Each entry holds an action name, the key handed to tasteGedrueckt and a shortcut. The menu
    // text is the bare name until setCaptions replaces it.
    const struct {
        const char* name;
        const char* key;
        const char* keys;
    } panelEintraege[] = {{"M_SingleMeas", "XYMP1", "Ctrl+M"}, {"M_PJustage", "XYMPN", "Ctrl+J"},
                          {"M_QJustage", "XYMPNN", "Ctrl+Q"}};
    for (const auto& e : panelEintraege) {
        QAction* a = eintrag(panelMenue, QString::fromLatin1(e.name), QString::fromLatin1(e.name));
        kurzbefehl(a, QKeySequence(QString::fromLatin1(e.keys)));
        const QString key = QString::fromLatin1(e.key);
        connect(a, &QAction::triggered, this, [this, key] { tasteGedrueckt(key); });
    }
}

void FormXyzNum::baueFlaechen()
{
    QWidget* client = findChild<TwipsKlient*>(QStringLiteral("client"));
    tbrPosition_ = new QToolBar(client);
    tbrPosition_->setObjectName(QStringLiteral("tbrPosition"));
    // The toolbar spans the client's top strip; the diagram area starts below it.
    platz(tbrPosition_, 0, 0, 12720, 450);
    const struct {
        const char* key;
        const char* bild;
    } knoepfe[] = {{"XYMP1", "ICON81"}, {"XYMPN", "ICON82"}, {"XYMPNN", "ICON83"}, {"", ""}, {"OFFSET", "ICON47"}};
    for (const auto& k : knoepfe) {
        // An empty key string marks a separator entry, so it gets no action.
        if (!*k.key) {
            tbrPosition_->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(k.key);
        QAction* a = tbrPosition_->addAction(icon(QString::fromLatin1(k.bild)), key);
        a->setObjectName(key);
        // The measuring keys show their measurement as pressed; OFFSET stays down.
        a->setCheckable(true);
        tasten_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key, a] {
            // A measuring key only asks; the cycle shows it pressed while its
            // measurement runs.
            if (key != QLatin1String("OFFSET"))
                a->setChecked(!a->isChecked());
            tasteGedrueckt(key);
        });
    }

    auto* bereich = new QFrame(client);
    bereich->setObjectName(QStringLiteral("PanelDiagrammXundY"));
    bereich->setFrameStyle(QFrame::Panel | QFrame::Raised);
    platz(bereich, 0, 480, 12730, 7930);
    lblWait_ = panel(bereich, QStringLiteral("LblWait"), 3960, 3240, 4695, 855, DicText(8287));
    hintergrund(lblWait_, Gelb);
    vordergrund(lblWait_, 0x0000FF);
    lblWait_->setAlignment(Qt::AlignCenter);
    schriftSetzen(lblWait_, 36, true);
    const char* namen[] = {"X", "Y", "Z"};
    // Top edges of the X, Y and Z panels, stacked in the diagram area, each 2500 twips high.
    const double oben[] = {80, 2720, 5350};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::fromLatin1(namen[i]);
        auto* p = new QFrame(bereich);
        p->setObjectName(QStringLiteral("Panel%1WertZoom").arg(n));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        hintergrund(p, 0x000000);
        platz(p, 100, oben[i], 12495, 2500);
        QLabel* buchstabe = panel(p, QStringLiteral("Label%1").arg(n), 600, 500, 855, 1245, n);
        QLabel* einheit = panel(p, QStringLiteral("Label%1mm").arg(n), 1500, 1400, 735, 375, QStringLiteral("[mm]"));
        QLabel* wert = panel(p, QStringLiteral("Wert%1").arg(n), 2400, 200, 9900, 2100, QString());
        for (QLabel* l : {buchstabe, einheit, wert}) {
            hintergrund(l, 0x000000);
            vordergrund(l, Gelb);
            l->setFrameStyle(QFrame::NoFrame);
        }
        schriftSetzen(buchstabe, 60, true);
        schriftSetzen(einheit, 9.75, true);
        schriftSetzen(wert, 60, true);
        wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Hidden until onlineGehen or modusZeigen(false) shows the panels.
        p->setVisible(false);
        // All three arrays use index 0 for X, 1 for Y and 2 for Z; wertText and einheitText take
        // the same index.
        panels_[i] = p;
        werte_[i] = wert;
        einheiten_[i] = einheit;
    }
}

void FormXyzNum::baueVerbindung(QWidget* client)
{
    InstrumentVerbindung::Anschluss an;
    // A callback that reads the members each time it is called, so values applied later by
    // einstellungenUebernehmen reach the connection without rebuilding it.
    an.geraete = [this] {
        InstrumentVerbindung::Geraete g;
        g.kameraPort = kameraPort_;
        g.kameraBaud = kameraBaud_;
        g.kameraId = kameraId_;
        g.distoAn = distoAn_;
        g.distoPort = distoPort_;
        g.distoBaud = distoBaud_;
        return g;
    };
    an.filter = [] { return rec().PosKopf.KameraPort_O.Filter.voll(); };
    // Stops the continuous timer before messungBeenden, which only restarts polling and leaves
    // that timer alone.
    an.messungBeenden = [this] {
        timer(Uhr::Justage)->stop();
        messungBeenden();
    };
    // Turns the distance meter off both in the window and in the record, so the two agree.
    an.distoAus = [this] {
        distoAn_ = false;
        rec().PosKopf.DistoPort.DistoON = 0;
    };
    an.titelNr = DicNr(5502);
    verbindung_ = new InstrumentVerbindung(*this, InstrumentVerbindung::statusLeisteAnlegen(client), std::move(an));
    connect(verbindung_, &InstrumentVerbindung::modusGeaendert, this, &FormXyzNum::modusZeigen);
    // The key line is seen while an exchange waits, where a key is not: its
    // press waits for the transaction as the keyboard's does, so one made
    // during a reading is kept (the key latch) and a second refused.
    connect(verbindung_, &InstrumentVerbindung::tasteLeitung, this, [this] {
        zurueckgestellt([this] { messTaste([this] { latchen(QStringLiteral("S")); }); });
    });
    const InstrumentVerbindung::Anzeigen& anz = verbindung_->anzeigen();
    // The offset caption and its value sit at the right of the connection's status bar.
    lblOffsetLbl_ = panel(anz.leiste, QStringLiteral("lblOffsetLbl"), 8550, 180, 1000, 390, DicText(3082));
    lblOffset_ = panel(anz.leiste, QStringLiteral("lblOffset"), 9600, 180, 3050, 390, QStringLiteral("--  -- / -- --"));
    // Double-clicks on this display reach eventFilter, where they start a status query.
    anz.diagnose[1]->installEventFilter(this);
}

void FormXyzNum::setCaptions()
{
    setWindowTitle(DicText(5502));
    const struct {
        const char* name;
        int nr;
    } texte[] = {{"M_Datei", DicNr(1000)},         {"M_Beenden", DicNr(1006)},  {"M_Extras", DicNr(1007)},
                 {"M_EinrichtInfo", DicNr(1024)},  {"M_ZQKSimulation", DicNr(1011)}, {"M_ZQKOnline", DicNr(1012)},
                 {"M_Panel", DicNr(1013)},         {"M_SingleMeas", DicNr(2021)}, {"M_PJustage", DicNr(2022)},
                 {"M_QJustage", DicNr(2027)}};
    // Each name must match an object name set in baueMenues, because the lookup goes through
    // menues_.
    for (const auto& t : texte)
        MenueText(menues_.value(QString::fromLatin1(t.name)), t.nr);
    tasten_.value(QStringLiteral("XYMP1"))->setToolTip(DicText(2021));
    tasten_.value(QStringLiteral("XYMPN"))->setToolTip(DicText(2022));
    tasten_.value(QStringLiteral("XYMPNN"))->setToolTip(DicText(2027));
    tasten_.value(QStringLiteral("OFFSET"))->setToolTip(DicText(2041));
    lblOffsetLbl_->setText(DicText(3082));
    verbindung_->anzeigen().montage->setToolTip(DicText(3041));
    verbindung_->anzeigen().kamera->setToolTip(DicText(3084));
}

QString FormXyzNum::wertText(int achse) const
{
    return werte_.at(size_t(achse))->text();
}

QString FormXyzNum::einheitText(int achse) const
{
    return einheiten_.at(size_t(achse))->text();
}

QString FormXyzNum::offsetText() const
{
    return lblOffset_->text();
}

bool FormXyzNum::misst() const
{
    // Measuring when the status is anything but idle "K", that is a request is latched, or while a
    // continuous run ticks.
    return tastenstatus_ != QLatin1String("K") || timer(Uhr::Justage)->isActive();
}

bool FormXyzNum::dauerLaeuft() const
{
    // The checked keys also count, because justageTick stops the timer during its own exchange
    // while the key stays pressed.
    return timer(Uhr::Justage)->isActive() || tasten_.value(QStringLiteral("XYMPN"))->isChecked()
           || tasten_.value(QStringLiteral("XYMPNN"))->isChecked();
}

// ---------------------------------------------------------------------------
// Set-up on the first show

void FormXyzNum::ersteEinrichtung()
{
    // neuesDokument ends in einstellungenUebernehmen, which goes online; only after that is the
    // toolbar usable.
    neuesDokument();
    tbrPosition_->setEnabled(true);
    tbrPosition_->setVisible(true);
    // X and Y share one unit text; Z has its own.
    const XyzEinheiten e = xyz_Einheiten(app().MassArt);
    einheiten_[0]->setText(e.xy);
    einheiten_[1]->setText(e.xy);
    einheiten_[2]->setText(e.z);
    timer(Uhr::InfoWechsel)->start();
    // Removes every stacked override cursor, however many the set-up left behind.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    aktualisieren(false);
}

void FormXyzNum::neuesDokument()
{
    MessKopf_O& k = rec().PosKopf;
    o_KopfTexteLesen(k);
    // The folder whole in the title: the header holds 75 characters of it.
    o_DokumentPfadSetzen(MessDateiOrdner(einstellungText(E::PfadMessFile)) + QStringLiteral("*.O"));
    k.DruckSchalter_O.XYDiagramm = Integer(einstellungGanz(E::O::CheckXYDiagramm));
    k.DruckSchalter_O.XTabelle = Integer(einstellungGanz(E::O::CheckXTabelle));
    k.DruckSchalter_O.YTabelle = Integer(einstellungGanz(E::O::CheckYTabelle));
    k.SFak = Integer(einstellungGanz(E::O::SFak));
    k.KameraPort_O.Filter = EinstellungsMesscode(E::O::Filter);
    k.KameraPort_O.Montage = Integer(einstellungGanz(E::O::Montage));
    k.NKStellen = Integer(einstellungGanz(E::NKStellen));
    MessAblauf_O& a = k.MessAblauf_O;
    // A new document has no points, a countdown of -1 and auto start and stop off.
    a.AnzPunkte = 0;
    a.Countdown = -1;
    a.AutoStart = 0;
    a.AutoStop = 0;
    AnzeigeSchalter_O& s = k.AnzeigeSchalter_O;
    s.x = s.s = s.R = 0;
    s.Gitter = -1;
    s.OffsetAn = s.OffsetPunkt = 0;
    s.AlleZeigen = 0;
    // Both axes lose their range, manual mode, zoom and reference.
    for (AchsDaten_O* achse : {&rec().PosX, &rec().PosY}) {
        achse->Bereich = achse->LetzterBereich = achse->HandModus = achse->NumZoom = 0;
        achse->Referenz = 0.0;
    }
    k.MPBlock.ZOffset = 0.0;
    // The readings are cleared before the settings pass, so the first redraw shows an empty
    // document.
    o_MesswerteLoeschen(posArbeit());
    einstellungenUebernehmen();
}

void FormXyzNum::einstellungenUebernehmen()
{
    // Blocks aktualisieren while the fields change; it is set again once the title is written.
    anzeigeBereit_ = false;
    MessKopf_O& k = rec().PosKopf;
    kameraId_ = einstellungText(E::KameraID);
    kameraPort_ = einstellungGanz(E::PortNr);
    kameraBaud_ = BaudText(einstellungGanz(E::BaudRate));
    k.KameraPort_O.KameraID.setzen(kameraId_);
    k.KameraPort_O.PortNr = Integer(kameraPort_);
    k.KameraPort_O.BaudRate.setzen(kameraBaud_);
    // The setting counts as on only when its text is exactly "-1"; the record gets -1 or 0 to
    // match.
    distoAn_ = einstellungText(E::DistoON) == QLatin1String("-1");
    k.DistoPort.DistoON = distoAn_ ? -1 : 0;
    // Port, baud rate and interval are read only with the meter on; otherwise the previous values
    // stay.
    if (distoAn_) {
        distoPort_ = einstellungGanz(E::DistoPortNr);
        distoBaud_ = BaudText(einstellungGanz(E::DistoBaudRate));
        // Garbage or a negative interval reads the distance with every reading.
        distoIntervall_ = qMax(0, einstellungGanz(E::DistoIntervall));
    }
    // The Z panel is usable only with the distance meter.
    panels_[2]->setEnabled(distoAn_);
    montageUndFilterZeigen();
    k.MessAblauf_O.Messart.setzen(MessartFeld(DicNr(5502)));
    setWindowTitle(DicText(5502) + QStringLiteral(" [") + o_DokumentPfad().trimmed() + QStringLiteral("]"));
    anzeigeBereit_ = true;
    rec().PosX.LetzterBereich = 0;
    rec().PosY.LetzterBereich = 0;
    aktualisieren(false);
    // The camera port is closed before onlineGehen, so going online starts from a closed port with
    // the values just read.
    verbindung_->kameraSchliessen();
    onlineGehen();
}

void FormXyzNum::montageUndFilterZeigen()
{
    const int m = einstellungGanz(E::O::Montage);
    QLabel* montage = verbindung_->anzeigen().montage;
    // The mounting picture is scaled 4 pixels narrower than its label, but never below 8.
    montage->setPixmap(iconPixmap(MontageIcon(m), qMax(8, montage->width() - 4)));
    // The caption shows the text for the first character of the full filter code.
    verbindung_->anzeigen().kamera->setText(
        DicLabelWert(3003, FilterText(rec().PosKopf.KameraPort_O.Filter.voll().left(1))));
}

void FormXyzNum::onlineGehen()
{
    // The wait cursor covers the whole call and is restored at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only when going online succeeded with the key line held: RTS is dropped, the status is
    // latched idle, and the key-line pause is waited out inside a transaction that ends with t at
    // the closing brace.
    if (verbindung_->onlineGehen() && verbindung_->tasteLeitungGehalten()) {
        verbindung_->kameraPort().setRts(false);
        latchen(QStringLiteral("K"));
        const auto t = transaktion();
        Warten(InstrumentVerbindung::pausen().tasteLeitung, true);
    }
    // Polling starts and the panels are shown whether or not going online succeeded.
    timer(Uhr::Polling)->start();
    for (QWidget* p : panels_)
        p->setVisible(true);
    aktualisieren(false);
    QApplication::restoreOverrideCursor();
}

void FormXyzNum::modusZeigen(bool online)
{
    // The two mode checks always mirror each other.
    menues_.value(QStringLiteral("M_ZQKSimulation"))->setChecked(!online);
    menues_.value(QStringLiteral("M_ZQKOnline"))->setChecked(online);
    if (!online) {
        // Simulation lasts until the window is opened again.
        menues_.value(QStringLiteral("M_ZQKOnline"))->setEnabled(false);
        for (QWidget* p : panels_)
            p->setVisible(true);
        setWertFarbe(Rot);
        timer(Uhr::Polling)->start();
    }
}

// ---------------------------------------------------------------------------
// Display

void FormXyzNum::aktualisieren(bool geaendert)
{
    // Until the first settings pass has finished, the fields may not be filled and nothing is
    // drawn.
    if (!anzeigeBereit_)
        return;
    // A true flag marks the document as changed by writing -1 into the record.
    if (geaendert)
        rec().PosKopf.DateiStand.Geaendert = -1;
    const PosArbeit a = posArbeit();
    const XyzTexte t = xyz_PanelTexte(a);
    werte_[0]->setText(t.x);
    werte_[1]->setText(t.y);
    werte_[2]->setText(t.z);
    lblOffset_->setText(xyz_OffsetText(a));
}

void FormXyzNum::setWertFarbe(quint32 farbe)
{
    for (QLabel* w : werte_)
        vordergrund(w, farbe);
}

// Stopping and then starting restarts the hold interval even while the timer runs, so the status
// lasts a full interval from the latest press.
void FormXyzNum::latchen(const QString& status)
{
    tastenstatus_ = status;
    timer(Uhr::TasteGehalten)->stop();
    timer(Uhr::TasteGehalten)->start();
}

void FormXyzNum::tasteGedrueckt(const QString& key)
{
    if (key == QLatin1String("OFFSET")) {
        // Reads the checked state that Qt has just toggled on the OFFSET action.
        xyz_SetOffset(posArbeit(), tasten_.value(key)->isChecked());
    } else if (key == QLatin1String("XYMP1") || key == QLatin1String("XYMPN") || key == QLatin1String("XYMPNN")) {
        // Each measuring key has its own status letter; XYMPNN is the one dauerStarten later
        // treats as fast.
        const QString status = key == QLatin1String("XYMP1")   ? QStringLiteral("M")
                               : key == QLatin1String("XYMPN") ? QStringLiteral("J")
                                                               : QStringLiteral("Q");
        // J or Q of a run in progress ends it at once, as the receiver's key
        // does; any other key is not taken while the window measures or the
        // request before it waits.
        if (timer(Uhr::Justage)->isActive() && status != QLatin1String("M"))
            latchen(status);
        else
            messTaste([this, status] { latchen(status); });
    }
    // Every key marks the document changed, unknown keys included.
    aktualisieren(true);
}

// ---------------------------------------------------------------------------
// Measuring cycle

void FormXyzNum::pollingTick()
{
    // While an exchange runs, the tick returns with the timer still running, so a later tick tries
    // again.
    if (transaktionLaeuft())
        return;
    // Both timers are stopped for the tick; the paths that carry on restart the one they need.
    timer(Uhr::Polling)->stop();
    timer(Uhr::Justage)->stop();
    verbindung_->ledBlinken();
    // When closing is due, the tick ends here with both timers stopped.
    if (schliessenFaellig())
        return;
    // The poll and the reading it starts are one transaction: what waits for
    // it (a key-line press) runs after the reading.
    const auto t = transaktion();
    // A request of the user starts at once, whatever the polls do
    // (InstrumentVerbindung::abfragen).
    const InstrumentVerbindung::Abfrage abfrage = verbindung_->abfragen(o_PollStart(tastenstatus_) != OStart::Nichts);
    if (abfrage == InstrumentVerbindung::Abfrage::Gehalten || abfrage == InstrumentVerbindung::Abfrage::Fehler)
        return;
    if (abfrage == InstrumentVerbindung::Abfrage::Antwort) {
        EmpfaengerAntwort& r = instrumente().KameraKanal;
        // The receiver's key and state may change tastenstatus_, may set an icon, and may ask for
        // the hold timer to restart with the new status.
        const OPollErgebnis p = o_PollTaste(r.Taste, r.Zustand, tastenstatus_);
        if (!p.icon.isEmpty())
            verbindung_->setInfoIcon(p.icon);
        if (p.latchNeu)
            latchen(tastenstatus_);
    }
    // The start is decided from the status as the poll left it, not as it was before.
    switch (o_PollStart(tastenstatus_)) {
    case OStart::Einzel:
        einzelMessung();
        return;
    case OStart::Dauer:
        dauerStarten(false);
        return;
    case OStart::Schnell:
        dauerStarten(true);
        return;
    case OStart::Nichts:
        break;
    }
    timer(Uhr::Polling)->start();
}

void FormXyzNum::einzelMessung()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QAction* knopf = tasten_.value(QStringLiteral("XYMP1"));
    knopf->setChecked(true);
    // A single reading resets the distance counter.
    distoZaehler_ = 0;
    // Restores the cursor and releases XYMP1; the error paths call it before they return.
    auto ende = [this, knopf] {
        QApplication::restoreOverrideCursor();
        knopf->setChecked(false);
    };
    // The distance is read before the camera; a failure ends the reading before the camera is
    // asked.
    if (distoAn_ && !verbindung_->distanzLesen()) {
        ende();
        verbindung_->distoFehler();
        return;
    }
    if (!verbindung_->kamera(QStringLiteral("M"), verbindung_->antwortzeiten().m)) {
        ende();
        verbindung_->kameraFehler();
        return;
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    // Only an "m" reply counts as a reading and acknowledges the key; any other reply shows
    // ICONFRG.
    if (r.AntwortTyp == QLatin1String("m")) {
        neuerMesswert();
        verbindung_->tasteQuittieren();
    } else {
        verbindung_->setInfoIcon(QStringLiteral("ICONFRG"));
    }
    ende();
    setWertFarbe(Gelb);
    // The status goes back to idle and polling resumes after a completed exchange, whatever the
    // reply.
    tastenstatus_ = QStringLiteral("K");
    timer(Uhr::Polling)->start();
}

void FormXyzNum::dauerStarten(bool schnell)
{
    tasten_.value(schnell ? QStringLiteral("XYMPNN") : QStringLiteral("XYMPN"))->setChecked(true);
    tastenstatus_ = QStringLiteral("K");
    // The key hold lasts 1400 ms, and the continuous run ticks every 15 ms.
    timer(Uhr::TasteGehalten)->setInterval(1400);
    timer(Uhr::Justage)->setInterval(15);
    // The counter starts at the interval, which xyz_DistanzFaellig then weighs against it.
    distoZaehler_ = distoIntervall_;
    // A fast run sends a code derived from the filter text; a normal run sends an empty one.
    schnellCode_ = schnell ? SchnellCode(rec().PosKopf.KameraPort_O.Filter.text()) : QString();
    timer(Uhr::Polling)->stop();
    timer(Uhr::Justage)->start();
}

void FormXyzNum::justageTick()
{
    if (transaktionLaeuft())
        return;
    timer(Uhr::Justage)->stop();
    timer(Uhr::Polling)->stop();
    verbindung_->ledBlinken();
    if (schliessenFaellig())
        return;
    // The distance is read only when it is due; without a meter the counter only counts up.
    if (distoAn_ && xyz_DistanzFaellig(distoZaehler_, distoIntervall_)) {
        if (!verbindung_->distanzLesen()) {
            verbindung_->distoFehler();
            return;
        }
    } else if (!distoAn_) {
        ++distoZaehler_;
    }
    // The continuous command carries schnellCode_, which is empty in a normal run.
    if (!verbindung_->kamera(QStringLiteral("J"), verbindung_->antwortzeiten().j, schnellCode_)) {
        verbindung_->kameraFehler();
        return;
    }
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    // "j" and "m" replies are readings; a "T" reply is passed over silently; any other reply shows
    // ICONFRG.
    if (r.AntwortTyp == QLatin1String("j") || r.AntwortTyp == QLatin1String("m"))
        neuerMesswert();
    else if (r.AntwortTyp != QLatin1String("T"))
        verbindung_->setInfoIcon(QStringLiteral("ICONFRG"));
    verbindung_->zustandZeigen(r);
    // The end of the run is decided from the receiver's key and the current status; otherwise the
    // next tick is scheduled.
    if (o_MessTaktEnde(r.Taste, tastenstatus_, -1))
        messungBeenden();
    else
        timer(Uhr::Justage)->start();
}

// Releases both continuous keys, clears the fast code and resets the key hold and auto start and
// stop. Callers must already have stopped the Justage timer.
void FormXyzNum::messungBeenden()
{
    tasten_.value(QStringLiteral("XYMPN"))->setChecked(false);
    tasten_.value(QStringLiteral("XYMPNN"))->setChecked(false);
    schnellCode_.clear();
    timer(Uhr::TasteGehalten)->setInterval(1400);
    tastenstatus_ = QStringLiteral("K");
    rec().PosKopf.MessAblauf_O.AutoStart = 0;
    rec().PosKopf.MessAblauf_O.AutoStop = 0;
    timer(Uhr::Polling)->start();
}

void FormXyzNum::neuerMesswert()
{
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    // The second argument is true while a request is active, not idle "K".
    const InstrumentVerbindung::Pruefung p = verbindung_->pruefeIntensitaet(r, tastenstatus_ != QLatin1String("K"));
    setWertFarbe(p.wertFarbe);
    if (p.gueltig) {
        // Takes the distance channel's value with the meter on or in simulation, and LeerWert
        // otherwise.
        const double distanz = distoAn_ || !verbindung_->istOnline() ? instrumente().DistoKanal.Wert3 : LeerWert;
        xyz_MesswertSetzen(posArbeit(), xyz_Messwert(r.RohX, r.RohY, rec().PosKopf.KameraPort_O.Montage, app().MassArt,
                                          distanz));
    }
    // The document is marked changed even when the reading failed the check.
    aktualisieren(true);
}

void FormXyzNum::tasteLoslassen()
{
    tastenstatus_ = QStringLiteral("K");
    timer(Uhr::TasteGehalten)->stop();
}

bool FormXyzNum::eventFilter(QObject* o, QEvent* e)
{
    // The double-click is consumed even when the query is refused.
    if (e->type() == QEvent::MouseButtonDblClick) {
        // The status query's waits would eat the readings of a running
        // continuous measurement: refused then.
        if (o == verbindung_->anzeigen().diagnose[1]) {
            if (!transaktionLaeuft() && !timer(Uhr::Justage)->isActive()) {
                // Polling is paused around the query, so no tick runs during its waits.
                timer(Uhr::Polling)->stop();
                verbindung_->statusAbfrage();
                timer(Uhr::Polling)->start();
            }
            return true;
        }
    }
    return MessFenster::eventFilter(o, e);
}

// ---------------------------------------------------------------------------
// Closing, ports

void FormXyzNum::nachSchliessAnfrage()
{
    // Once a close has been requested, the hold timer is stopped and polling restarted unless a
    // continuous run ticks, so the next tick reaches the schliessenFaellig check.
    if (!schliessenAngefordert())
        return;
    timer(Uhr::TasteGehalten)->stop();
    aktualisieren(false);
    if (!timer(Uhr::Justage)->isActive())
        timer(Uhr::Polling)->start();
}

bool FormXyzNum::untaetig() const
{
    // Idle means no exchange is running and no continuous run ticks.
    return !transaktionLaeuft() && !timer(Uhr::Justage)->isActive();
}

void FormXyzNum::instrumenteFreigeben()
{
    // The info-change timer is not among those stopped; all ports are closed after the timers
    // stop.
    for (Uhr u : {Uhr::Polling, Uhr::Justage, Uhr::TasteGehalten})
        timer(u)->stop();
    verbindung_->alleSchliessen();
}

void FormXyzNum::instrumenteWiederOnline()
{
    onlineGehen();
}

} // namespace lunqar::ui
