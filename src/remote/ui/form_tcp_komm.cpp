#include "remote/ui/form_tcp_komm.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/bereich.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/messcode.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/utilities.h"
#include "core/ui/beschleuniger.h"
#include "core/ui/icons.h"
#include "core/ui/twips.h"
#include "instruments/kanaele.h"
#include "instruments/lunqar_com.h"
#include "instruments/serial_port.h"
#include "instruments/ui/instrument_verbindung.h"
#include "instruments/werte.h"
#include "position/position_text.h"
#include "remote/tcp_einstellungen.h"
#include "remote/ui/tcp_log_anzeige.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace lunqar::ui {

namespace {

constexpr double KlientBreite = 12730;
constexpr double KlientHoehe = 9500;

// The window's own boxes carry its name, as those of the receiver do.
QString titel()
{
    return LunqarTitel(DicNr(5505));
}

} // namespace

FormTcpKomm* FormTcpKomm::offen()
{
    return MessFenster::offen<FormTcpKomm>(MessArt::Tcp);
}

FormTcpKomm::FormTcpKomm(QWidget* parent) : MessFenster(MessArt::Tcp, parent)
{
    setObjectName(QStringLiteral("FormTCP_Komm"));
    setWindowTitle(DicText(8250));
    setFont(SkalierteSchrift(9));
    timer(Uhr::InfoWechsel)->setInterval(2000);

    rahmenAnlegen(KlientBreite, KlientHoehe, menuBar_, 480, 360);

    baueMenues();
    baueFlaechen();
    baueVerbindung(findChild<TwipsKlient*>(QStringLiteral("client")));
    setCaptions();

    // The log and the end button follow the protocol's state; the log in
    // batches, so a flooding client never waits for the screen.
    logAnzeige_ = std::make_unique<TcpLogAnzeige>(steuerung_, lstCommands_);
    connect(&steuerung_, &TcpSteuerung::endeErlaubtGeaendert, cmdEnd_, &QPushButton::setEnabled);
    connect(&steuerung_, &TcpSteuerung::pollingGeschaltet, this, [this] { pollingAbgleichen(); });
    // A stop ends the reading that runs when nobody waits for it any more
    // (the stopping client has its answers, those who asked before it have
    // gone), and so does the going of the last who asked after a stop.
    connect(&steuerung_, &TcpSteuerung::lesungAbgesagt, this, [this] {
        if (transaktionLaeuft())
            verbindung_->kameraPort().austauschAbbrechen();
    });
    steuerung_.setTastenstatus(QStringLiteral("K"));
}

FormTcpKomm::~FormTcpKomm()
{
    steuerung_.beenden();
    logAnzeige_.reset();
}

void FormTcpKomm::baueMenues()
{
    QMenu* datei = menuBar_->addMenu(QStringLiteral("&Datei"));
    menues_.insert(QStringLiteral("M_Datei"), datei->menuAction());
    QAction* beenden = datei->addAction(QStringLiteral("&Beenden"));
    menues_.insert(QStringLiteral("M_Beenden"), beenden);
    connect(beenden, &QAction::triggered, this, [this] { close(); });
    QMenu* extras = menuBar_->addMenu(QStringLiteral("&Extras"));
    menues_.insert(QStringLiteral("M_Extras"), extras->menuAction());
    QAction* einricht = extras->addAction(QStringLiteral("&EinrichtInfo..."));
    menues_.insert(QStringLiteral("M_EinrichtInfo"), einricht);
    einricht->setEnabled(bool(einstellungsDialog(MessArt::Tcp)));
    connect(einricht, &QAction::triggered, this, &FormTcpKomm::einrichtInfo);
    for (auto it = menues_.cbegin(); it != menues_.cend(); ++it)
        it.value()->setObjectName(it.key());
}

void FormTcpKomm::baueFlaechen()
{
    QWidget* client = findChild<TwipsKlient*>(QStringLiteral("client"));
    lstCommands_ = new QListView(client);
    lstCommands_->setObjectName(QStringLiteral("Lst_Commands"));
    platz(lstCommands_, 1200, 360, 6135, 7035);
    schriftSetzen(lstCommands_, 9);

    cmdEnd_ = new QPushButton(DicText(8251), client);
    cmdEnd_->setObjectName(QStringLiteral("Cmd_End"));
    cmdEnd_->setEnabled(false);
    platz(cmdEnd_, 5760, 7680, 1575, 375);
    schriftSetzen(cmdEnd_, 9, true);
    connect(cmdEnd_, &QPushButton::clicked, this, [this] { close(); });
}

void FormTcpKomm::baueVerbindung(QWidget* client)
{
    InstrumentVerbindung::Anschluss an;
    an.geraete = [this] {
        InstrumentVerbindung::Geraete g;
        g.kameraPort = kameraPortNr_;
        g.kameraBaud = kameraBaud_;
        g.kameraId = kameraId_;
        g.distoAn = false;
        return g;
    };
    an.filter = [] { return rec().PosKopf.KameraPort_O.Filter.voll(); };
    an.titelNr = DicNr(5505);
    // Remote control drives the receiver alone and never regulates the laser.
    an.nurEmpfaenger = true;
    // A receiver that cannot be reached again is the client's news, not a box.
    an.kameraNichtErreichbar = [this] { steuerung_.empfaengerVerloren(); };
    an.kameraOeffnenFehlgeschlagen = [this](int fehler) { schwererFehler(fehler); };
    verbindung_ = new InstrumentVerbindung(*this, InstrumentVerbindung::statusLeisteAnlegen(client), std::move(an));
    connect(verbindung_, &InstrumentVerbindung::tasteLeitung, this, [this] {
        steuerung_.setTastenstatus(QStringLiteral("S"));
        timer(Uhr::TasteGehalten)->start();
    });
    // An attempt of the reading that found the receiver silent ends the
    // wait of the requests made during it (inside the exchange: nothing here
    // starts another).
    connect(&verbindung_->kameraPort(), &SerialPortControl::warteZeitAbgelaufen, &steuerung_,
            &TcpSteuerung::lesungVersuchAbgelaufen);
    // A double-click on the second diagnostic line asks the receiver for its status.
    verbindung_->anzeigen().diagnose[1]->installEventFilter(this);
}

void FormTcpKomm::setCaptions()
{
    setWindowTitle(DicText(5505));
    verbindung_->anzeigen().montage->setToolTip(DicText(3041));
    verbindung_->anzeigen().kamera->setToolTip(DicText(3084));
    MenueText(menues_.value(QStringLiteral("M_Datei")), DicNr(1000));
    MenueText(menues_.value(QStringLiteral("M_Beenden")), DicNr(1006));
    MenueText(menues_.value(QStringLiteral("M_Extras")), DicNr(1007));
    MenueText(menues_.value(QStringLiteral("M_EinrichtInfo")), DicNr(8045));
}

QString FormTcpKomm::kameraText() const
{
    return verbindung_->anzeigen().kamera->text();
}

QString FormTcpKomm::statusText() const
{
    return verbindung_->anzeigen().status->text();
}

QLabel* FormTcpKomm::montageBild() const
{
    return verbindung_->anzeigen().montage;
}

int FormTcpKomm::transaktionen() const
{
    return verbindung_->transaktionen();
}

QStringList FormTcpKomm::logTexte() const
{
    return logAnzeige_->texte();
}

bool FormTcpKomm::logWartet() const
{
    return logAnzeige_->wartet();
}

// ---------------------------------------------------------------------------
// Set-up on the first show

void FormTcpKomm::ersteEinrichtung()
{
    // What the window listens on; hand-edited values fall back with one message.
    const TcpFensterEinstellungen tcp = tcpEinstellungenLesen();
    QStringList meldungen = tcp.meldungen;
    int normInt = 0;
    const QString normText = einstellungText(E::NormInt_Laser);
    if (!normIntensitaetLesen(normText, normInt)) {
        meldungen << DicFormat(8256, {DicText(7805), QStringLiteral("NormInt_Laser"), normText});
        einstellungVermerken(E::NormInt_Laser, QStringLiteral("0"));
    }
    QString grund;
    if (!steuerung_.starten(tcp.adresse, tcp.port, &grund))
        meldungen << DicFormat(8255, {tcp.adresse.toString() + QLatin1Char(':') + QString::number(tcp.port), grund})
                         + app().CrLf + DicText(7804);
    if (!meldungen.isEmpty())
        Warnung(titel(), meldungen.join(app().CrLf + app().CrLf));
    neuesDokument();
    timer(Uhr::InfoWechsel)->start();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void FormTcpKomm::neuesDokument()
{
    MessKopf_O& k = rec().PosKopf;
    o_KopfTexteLesen(k);
    k.FirmaPfad.Pfad.setzen(MessDateiOrdner(einstellungText(E::PfadMessFile))
                            + QStringLiteral("*.O"));
    k.KameraPort_O.Filter = EinstellungsMesscode(E::O::Filter);
    const auto montage = instr::runden(StrToDbl(einstellungText(E::O::Montage)), -32768, 32767);
    k.KameraPort_O.Montage = Integer(montage.value_or(0));
    const auto nk = instr::runden(StrToDbl(einstellungText(E::NKStellen)), -32768, 32767);
    k.NKStellen = Integer(nk.value_or(3));
    einstellungenUebernehmen();
}

void FormTcpKomm::einstellungenUebernehmen()
{
    MessKopf_O& k = rec().PosKopf;
    kameraId_ = einstellungText(E::KameraID);
    const QString portText = einstellungText(E::PortNr);
    // Outside 1..16 the port number stays out of range and the serial layer
    // refuses it (error 8002), which the fatal message then names.
    kameraPortNr_ = kameraPortLesen(portText);
    kameraPortText_ = Format(StrToDbl(portText), QStringLiteral("0"));
    const auto baud = instr::runden(StrToDbl(einstellungText(E::BaudRate)), -32768, 32767);
    kameraBaud_ = BaudText(int(baud.value_or(2)));
    k.KameraPort_O.KameraID.setzen(kameraId_);
    k.KameraPort_O.PortNr = Integer(kameraPortNr_);
    k.KameraPort_O.BaudRate.setzen(kameraBaud_);
    montageZeigen();
    filterZeigen();
    k.MessAblauf_O.Messart.setzen(MessartFeld(DicNr(5502)));
    verbindung_->kameraSchliessen();
    empfaengerOeffnen();
}

void FormTcpKomm::montageZeigen()
{
    const int m = int(Val(einstellungText(E::O::Montage)));
    QLabel* montage = verbindung_->anzeigen().montage;
    montage->setPixmap(iconPixmap(MontageIcon(m), qMax(8, montage->width() - 4)));
    montage->setProperty("icon", MontageIcon(m));
}

void FormTcpKomm::filterZeigen()
{
    QLabel* kamera = verbindung_->anzeigen().kamera;
    kamera->setText(DicLabelWert(3003, FilterText(rec().PosKopf.KameraPort_O.Filter.voll().left(1))));
    hintergrund(kamera, LedGrau);
    kamera->setToolTip(DicLabelWert(3084, kamera->text()));
}

void FormTcpKomm::empfaengerOeffnen()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (verbindung_->onlineGehen() && verbindung_->tasteLeitungGehalten()) {
        steuerung_.setTastenstatus(QStringLiteral("K"));
        timer(Uhr::TasteGehalten)->stop();
        timer(Uhr::TasteGehalten)->start();
        const auto t = transaktion();
        Warten(InstrumentVerbindung::pausen().tasteLeitung, true);
    }
    pollingAbgleichen();
    QApplication::restoreOverrideCursor();
}

void FormTcpKomm::schwererFehler(int fehler)
{
    // The receiver cannot be opened: the fixed lines of the fatal message,
    // then the window closes in two steps; the program goes on.
    const QString crlf = app().CrLf;
    QString text = DicText(8252) + crlf + PortFehlerZeilen(kameraPortText_, fehler, crlf);
    text += crlf + crlf + DicFormat(8041, {QString::number(fehler)});
    text += crlf + crlf + DicText(8253);
    text += crlf + crlf + DicText(8254);
    app().MsgTitel = titel();
    app().MsgText = text;
    Warnung(app().MsgTitel, app().MsgText);
    schliessenAnfordern();
    nachSchliessAnfrage();
}

// ---------------------------------------------------------------------------
// Polling

void FormTcpKomm::pollingAbgleichen()
{
    // The protocol decides whether the receiver is polled; a close request
    // keeps the tick running so that it can carry the close out.
    QTimer* polling = timer(Uhr::Polling);
    const bool an = steuerung_.pollingAn() || schliessenAngefordert();
    if (an && !polling->isActive()) {
        // The receiver was not asked while polling was off: a key it kept
        // meanwhile may have been pressed after the last measurement.
        empfaengerWiederGefragt();
        polling->start();
    } else if (!an)
        polling->stop();
}

void FormTcpKomm::pollingTick()
{
    // One receiver transaction at a time: a tick that falls due while one
    // runs (its waits let the event loop run) is dropped.
    if (transaktionLaeuft())
        return;
    verbindung_->ledBlinken();
    if (schliessenFaellig())
        return;
    EmpfaengerAntwort& r = instrumente().KameraKanal;
    const bool gefragt = verbindung_->kamera(QStringLiteral("T"), 0.5);
    // A transaction a stop ended failed for nobody: the receiver is not
    // taken for lost.
    if (!gefragt && verbindung_->kameraPort().abgebrochen())
        return;
    if (!gefragt) {
        // What waits on a receiver that does not answer ends here, as a
        // measurement without its reply does: a client that asked and closed
        // its side is done, and the connections after it are served while
        // the receiver is reconnected. Not while the receiver may still be
        // answering the reading a stop cut short: it answers in order, so
        // the poll's reply comes behind that one's, and what is due waits
        // for the next poll.
        if (!schnittOffen())
            steuerung_.messungEntfaellt();
        kameraFehler();
        return;
    }
    // By order, a reading a stop cut short has had its reply, or never
    // will.
    schnittBuch_.reset();
    steuerung_.empfaengerAntwortet();
    // A measuring key kept from the last reading was pressed while it ran.
    const QString taste = empfaengerTaste(r.Taste);
    if (taste == QLatin1String("M")) {
        steuerung_.setTastenstatus(QStringLiteral("M"));
        timer(Uhr::TasteGehalten)->stop();
        timer(Uhr::TasteGehalten)->start();
    } else if (taste == QLatin1String("K")) {
        verbindung_->zustandZeigen(r);
    } else if (taste != QLatin1String("L") && taste != QLatin1String("R") && taste != QLatin1String("J")) {
        verbindung_->setInfoIcon(QStringLiteral("ICONFRG"));
        steuerung_.setTastenstatus(QStringLiteral("K"));
    }
    if (steuerung_.tastenstatus() != QLatin1String("M"))
        return;

    // The measurement: its offsets go to those who asked before it began,
    // or for the receiver's key to the client that was there when it began.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    steuerung_.lesungBeginnt();
    // The receiver's key pressed again while it measures asks for nothing.
    messungBeginnt();
    // Only an m reply answers the measurement (the receiver's other replies
    // are its polls').
    const bool gelesen = verbindung_->kamera(QStringLiteral("M"), verbindung_->antwortzeiten().m);
    messungEndet();
    if (gelesen) {
        const InstrumentVerbindung::Pruefung p = verbindung_->pruefeIntensitaet(r, true);
        steuerung_.lesungEndet(&r, p.gueltig);
        verbindung_->tasteQuittieren();
    } else {
        // No reading: the client is told at once, as for an invalid one,
        // and the receiver is reconnected (not where a stop ended it).
        steuerung_.lesungEndet(nullptr, false);
    }
    QApplication::restoreOverrideCursor();
    if (!gelesen && verbindung_->kameraPort().abgebrochen())
        schnittMerken();
    else if (!gelesen)
        kameraFehler();
}

void FormTcpKomm::schnittMerken()
{
    // Its last M went out before the stop. What the book owed then, the
    // cut reading's reply and any a reading cut before may still owe, is
    // asked of the book as it stood: the book of the port goes on to owe the
    // replies of the polls after it, which fail while the receiver measures
    // and so would never leave it owing nothing.
    schnittBuch_ = verbindung_->kameraPort().antwortbuch();
}

bool FormTcpKomm::nochGeschuldet(Antwortbuch buch, double jetzt)
{
    // What the port has read since is read: only a reply that begins from
    // now on may still be owed.
    buch.eingangGelesen(jetzt, jetzt, 0);
    return buch.schuldet(jetzt);
}

bool FormTcpKomm::schnittOffen() const
{
    const SerialPortControl& port = verbindung_->kameraPort();
    const double jetzt = port.jetzt();
    return schnittBuch_ && nochGeschuldet(*schnittBuch_, jetzt) && port.antwortbuch().schuldet(jetzt);
}

void FormTcpKomm::kameraFehler()
{
    verbindung_->kameraFehler();
    pollingAbgleichen();
}

void FormTcpKomm::tasteLoslassen()
{
    steuerung_.tasteVerfallen();
    timer(Uhr::TasteGehalten)->stop();
}

bool FormTcpKomm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == verbindung_->anzeigen().diagnose[1]) {
            if (!transaktionLaeuft()) {
                verbindung_->statusAbfrage();
                pollingAbgleichen();
            }
            return true;
        }
    }
    return MessFenster::eventFilter(o, e);
}

// ---------------------------------------------------------------------------
// Settings, closing, ports

void FormTcpKomm::einrichtInfo()
{
    einstellungenZeigen([this] {
        montageZeigen();
        filterZeigen();
    });
}

void FormTcpKomm::nachSchliessAnfrage()
{
    if (!schliessenAngefordert())
        return;
    // First step: nothing listens any more; the next tick closes the window.
    steuerung_.beenden();
    timer(Uhr::TasteGehalten)->stop();
    pollingAbgleichen();
}

bool FormTcpKomm::untaetig() const
{
    return steuerung_.tastenstatus() != QLatin1String("M") && !transaktionLaeuft();
}

void FormTcpKomm::instrumenteFreigeben()
{
    steuerung_.beenden();
    for (Uhr u : {Uhr::Polling, Uhr::TasteGehalten})
        timer(u)->stop();
    verbindung_->alleSchliessen();
}

void FormTcpKomm::instrumenteWiederOnline()
{
    empfaengerOeffnen();
}

} // namespace lunqar::ui
