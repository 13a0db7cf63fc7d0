#include "instruments/ui/instrument_verbindung.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/icons.h"
#include "core/ui/messfenster.h"
#include "core/ui/twips.h"
#include "core/utilities.h"
#include "instruments/disto_com.h"
#include "instruments/intensitaet.h"
#include "instruments/kanal_oeffnen.h"
#include "instruments/level_com.h"
#include "instruments/lunqar_com.h"
#include "instruments/ui/wire_instruments.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPicture>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace lunqar::ui {

namespace {

const QString LevelEinstellungen = QStringLiteral("115200,N,8,1");
// The time-outs of the distance meter's and the power control's commands
// (the meter's measuring time comes on top).
constexpr double DistoZeit = 2.0;
constexpr double LevelZeit = 1.0;

// What a failure of each device shows: the words of the intensity label and
// the icon, in the order of InstrumentVerbindung::Geraet.
struct AusfallAnzeige {
    int text;
    const char* icon;
};
constexpr std::array<AusfallAnzeige, 3> AusfallAnzeigen{
    {{DicNr(8223), "ICONFUNK"}, {DicNr(8224), "ICONDISTO"}, {DicNr(8225), "ICON_V3"}}};

bool leistungsRegelungAn()
{
    return IstWahr(einstellungText(E::LaserPowerControl));
}

} // namespace

// One device's recovery: what differs between the receiver, the distance
// meter and the power control.
struct InstrumentVerbindung::Erholung {
    Geraet geraet = Geraet::Empfaenger;
    std::function<void()> schliessen;
    std::function<bool()> oeffnen;
    std::function<qint32()> ersterFehler;
    int text1 = 0;              // "... Error code: n", blank line, text2
    int text2 = 0;
    int titelNr = 0;
    bool zweiterVersuch = false;  // open once more after the message, the LED tells how it went
    std::function<void()> stattMeldung;  // the window's own handling in place of the message
    double pauseDanach = 0;
    // After a successful reopening, with when the device's silence began.
    std::function<void(double seit)> danach;
};

InstrumentVerbindung::Pausen& InstrumentVerbindung::pausen()
{
    static Pausen p;
    return p;
}

InstrumentVerbindung::InstrumentVerbindung(MessFenster& fenster, Anzeigen anzeigen, Anschluss anschluss)
    : QObject(&fenster), fenster_(fenster), anz_(anzeigen), an_(std::move(anschluss))
{
    // The receiver's key line: watched through the serial layer (a file on a
    // pseudo-terminal), since no change signal exists for it.
    connect(&kamera_, &SerialPortControl::dsrGeaendert, this, [this](bool gehalten) {
        kamera_.setRts(false);
        if (gehalten)
            emit tasteLeitung();
    });
    connect(&kamera_, &SerialPortControl::datenEingang, this, &InstrumentVerbindung::diagnoseZeile);
    connect(fenster.timer(MessFenster::Uhr::InfoWechsel), &QTimer::timeout, this, &InstrumentVerbindung::infoToggleTick);
    if (anz_.leiste)
        anz_.leiste->installEventFilter(this);
}

bool InstrumentVerbindung::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type klick = an_.diagnoseAufEinfachKlick ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick;
    if (o == anz_.leiste && e->type() == klick) {
        diagnoseUmschalten();
        return true;
    }
    return QObject::eventFilter(o, e);
}

InstrumentVerbindung::~InstrumentVerbindung()
{
    // No pause with the message loop here: the window is being destroyed, and
    // events delivered now could reach its half-destroyed children.
    kamera_.setDsrUeberwachung(false);
    for (SerialPortControl* p : {&kamera_, &disto_, &level_})
        if (p->istOffen())
            p->schliessen();
}

QString InstrumentVerbindung::titel(int nr) const
{
    return LunqarTitel(nr);
}

// ---------------------------------------------------------------------------
// Link

bool InstrumentVerbindung::levelOeffnen()
{
    const int port = RundeGerade(Val(einstellungText(E::LevelPortNr)));
    return LevelOeffnen(level_, port, LevelEinstellungen, QStringLiteral("1"), instrumente().LevelKanal) != 0;
}

bool InstrumentVerbindung::onlineGehen()
{
    const auto t = fenster_.transaktion();
    const Geraete g = an_.geraete();
    InstrumentZustand& z = instrumente();
    const bool kameraOffen = KameraOeffnen(kamera_, g.kameraPort, g.kameraBaud, g.kameraId, kanal()) != 0;
    geoeffnet(Geraet::Empfaenger);
    if (!kameraOffen) {
        if (an_.kameraOeffnenFehlgeschlagen) {
            an_.kameraOeffnenFehlgeschlagen(kanal().ErsterFehler);
            return false;
        }
        const int fehler = kanal().ErsterFehler;
        QString text = DicText(6011) + app().CrLf + app().CrLf
                       + PortFehlerZeilen(Format(g.kameraPort, QStringLiteral("0")), fehler, app().CrLf);
        text += app().CrLf + DicFormat(8041, {QString::number(fehler)}) + app().CrLf + app().CrLf + DicText(6012);
        app().MsgTitel = titel(an_.titelNr);
        app().MsgText = text;
        meldungen().beep();
        meldungen().msgBox(text, MsgStil::Question | MsgStil::OkOnly, app().MsgTitel);
        simulationGehen();
        return false;
    }
    if (!an_.nurEmpfaenger && leistungsRegelungAn()) {
        if (!levelOeffnen()) {
            levelFehler();
            simulationGehen();
            return false;
        }
        geoeffnet(Geraet::Leistung);
        LevelBefehl(level_, QStringLiteral("GP2"), LevelZeit, z.LevelKanal, -1, 2);
    }
    if (!an_.nurEmpfaenger && g.distoAn) {
        if (!DistoOeffnen(disto_, g.distoPort, g.distoBaud, QStringLiteral("99"), z.DistoKanal)) {
            if (an_.distoAus)
                an_.distoAus();
            distoFehler();
            simulationGehen();
            return false;
        }
        geoeffnet(Geraet::Distanz);
        const double p = pausen().distoStart;
        Warten(p, true);
        const bool an = DistoBefehl(disto_, QStringLiteral("p\r\n"), DistoZeit, z.DistoKanal, -1) != 0;
        // A meter that brought nothing at all for its first command is not
        // asked again: a second time-out would tell nothing more. Nor is the
        // port it was just opened on opened once more.
        const bool stumm = !an && disto_.letzterEingang() < beginn_[std::size_t(Geraet::Distanz)];
        bool ok = false;
        if (!stumm) {
            Warten(p, true);
            ok = DistoBefehl(disto_, QStringLiteral("o\r\n"), DistoZeit, z.DistoKanal, -1) != 0;
            Warten(p, true);
        }
        if (!ok) {
            ausfallZeigen(Geraet::Distanz);
            simulationGehen();
            return false;
        }
        ausfallEnde(Geraet::Distanz);
    }
    online_ = true;
    emit modusGeaendert(true);
    ledSetzen(LedGruen);
    kamera_.setDsrUeberwachung(true);
    return true;
}

bool InstrumentVerbindung::tasteLeitungGehalten()
{
    if (!kamera_.dsr())
        return false;
    kamera_.setRts(false);
    return true;
}

void InstrumentVerbindung::simulationGehen()
{
    ledSetzen(LedRot);
    online_ = false;
    emit modusGeaendert(false);
    fenster_.timer(MessFenster::Uhr::Polling)->start();
    kanal().MessBereich = 2.1;
    if (anz_.kamera) {
        textEinpassen(anz_.kamera, DicText(8203));
        hintergrund(anz_.kamera, 0xFF0000);
    }
}

void InstrumentVerbindung::kameraSchliessen()
{
    KameraSchliessen(kamera_);
    aussteht_[std::size_t(Geraet::Empfaenger)] = -1;
}

void InstrumentVerbindung::alleSchliessen()
{
    // Ports the window closed itself owe it nothing more.
    aussteht_ = {-1, -1, -1};
    kamera_.setDsrUeberwachung(false);
    KameraSchliessen(kamera_);
    DistoSchliessen(disto_);
    LevelSchliessen(level_);
}

void InstrumentVerbindung::freigeben()
{
    using U = MessFenster::Uhr;
    for (U u : {U::Polling, U::Justage, U::Adapt, U::TasteGehalten, U::InfoWechsel})
        fenster_.timer(u)->stop();
    alleSchliessen();
    if (!freigegeben_)
        warOnline_ = online_;
    freigegeben_ = true;
}

void InstrumentVerbindung::wiederAufnehmen(const std::function<void()>& online)
{
    if (!freigegeben_)
        return;
    freigegeben_ = false;
    if (warOnline_)
        online();
    else
        simulationGehen();
}

// ---------------------------------------------------------------------------
// Transactions

QString InstrumentVerbindung::befehl(const QString& buchstabe, const QString& filter) const
{
    return an_.geraete().kameraId + (filter.isEmpty() ? an_.filter() : filter) + QStringLiteral("--") + buchstabe;
}

bool InstrumentVerbindung::kamera(const QString& buchstabe, double timeout, const QString& filter)
{
    const auto t = fenster_.transaktion();
    // The window's own poll waits while a receiver that failed may still
    // answer: every poll sent meanwhile would be owed too, and its book
    // would never come to owe nothing.
    pollGehalten_ = buchstabe == QLatin1String("T") && ausstehendePruefen();
    if (pollGehalten_)
        return false;
    ++transaktionen_;
    EmpfaengerAntwort& r = kanal();
    transaktionBeginnt(Geraet::Empfaenger);
    if (KameraBefehl(kamera_, befehl(buchstabe, filter), timeout, r, onlineFlag()) == 0)
        return false;
    ausfallEnde(Geraet::Empfaenger);
    // Some receivers tell a key in every reply while it is held down, others
    // once per press: a key in consecutive replies is one press, told by the
    // first of them. A new press needs a reply without it in between.
    const QString taste = r.Taste;
    const bool gehalten = taste == tasteZuletzt_;
    tasteZuletzt_ = taste;
    if (gehalten && (taste == QLatin1String("M") || taste == QLatin1String("J") || taste == QLatin1String("L")
                     || taste == QLatin1String("R")))
        r.Taste = QStringLiteral("K");
    return true;
}

InstrumentVerbindung::Abfrage InstrumentVerbindung::abfragen(bool anfrage)
{
    // The user's request first: a receiver whose polls fail may still
    // answer a reading, and the recovery's pauses would let the request
    // lapse.
    if (anfrage)
        return Abfrage::Anfrage;
    if (kamera(QStringLiteral("T"), 0.5))
        return Abfrage::Antwort;
    const bool gehalten = pollGehalten_;
    kameraFehler();
    return gehalten ? Abfrage::Gehalten : Abfrage::Fehler;
}

Antwortzeiten InstrumentVerbindung::antwortzeiten() const
{
    return AntwortzeitenFuer(an_.filter());
}

EmpfaengerAntwort& InstrumentVerbindung::kanal() const
{
    return an_.kanal ? *an_.kanal : instrumente().KameraKanal;
}

bool InstrumentVerbindung::distanzLesen()
{
    const auto t = fenster_.transaktion();
    transaktionBeginnt(Geraet::Distanz);
    if (DistoBefehl(disto_, QStringLiteral("g\r\n"), DistoZeit, instrumente().DistoKanal, -1) == 0)
        return false;
    ausfallEnde(Geraet::Distanz);
    return true;
}

// ---------------------------------------------------------------------------
// Failures and recovery

SerialPortControl& InstrumentVerbindung::port(Geraet g)
{
    return g == Geraet::Empfaenger ? kamera_ : g == Geraet::Distanz ? disto_ : level_;
}

const SerialPortControl& InstrumentVerbindung::port(Geraet g) const
{
    return g == Geraet::Empfaenger ? kamera_ : g == Geraet::Distanz ? disto_ : level_;
}

void InstrumentVerbindung::geoeffnet(Geraet g)
{
    beginn_[std::size_t(g)] = port(g).jetzt();
    aussteht_[std::size_t(g)] = -1;
}

void InstrumentVerbindung::transaktionBeginnt(Geraet g)
{
    beginn_[std::size_t(g)] = port(g).jetzt();
}

bool InstrumentVerbindung::schuldet(Geraet g)
{
    SerialPortControl& p = port(g);
    // What came since the last exchange is read first, as before a command:
    // the book can tell nothing came only from a read that brought nothing.
    if (g == Geraet::Empfaenger)
        instr::eingangAufnehmen(p, kanal());
    else if (g == Geraet::Distanz)
        instr::eingangAufnehmen(p, instrumente().DistoKanal);
    else
        instr::eingangAufnehmen(p, instrumente().LevelKanal);
    return p.antwortbuch().schuldet(p.jetzt());
}

bool InstrumentVerbindung::verstummt(Geraet g, double seit)
{
    const SerialPortControl& p = port(g);
    if (!p.istOffen())
        return true;
    // Bytes that wait unread came after the last transaction: an answer.
    if (p.eingangsAnzahl() > 0)
        return false;
    // A reply to a command sent may still come under the instrument's
    // promise: closing the port would drop it.
    if (schuldet(g))
        return false;
    return p.letzterEingang() < seit;
}

bool InstrumentVerbindung::ausstehendePruefen()
{
    if (!online_)
        aussteht_ = {-1, -1, -1};
    if (kamera_.austauschLaeuft() || disto_.austauschLaeuft() || level_.austauschLaeuft())
        return aussteht_[std::size_t(Geraet::Empfaenger)] >= 0;
    for (Geraet g : {Geraet::Empfaenger, Geraet::Distanz, Geraet::Leistung}) {
        double& seit = aussteht_[std::size_t(g)];
        if (seit < 0)
            continue;
        const SerialPortControl& p = port(g);
        const bool gekommen = p.istOffen() && (p.eingangsAnzahl() > 0 || p.letzterEingang() >= seit);
        if (gekommen) {
            seit = -1;   // it answers: the next transaction takes what came
            continue;
        }
        if (!verstummt(g, seit))
            continue;   // it may still answer
        const double ab = seit;
        seit = -1;
        erholen(erholung(g), ab);
        return true;
    }
    return aussteht_[std::size_t(Geraet::Empfaenger)] >= 0;
}

void InstrumentVerbindung::ausfallZeigen(Geraet g)
{
    ausfall_[std::size_t(g)] = true;
    zuletztAusgefallen_ = g;
    setInfoIcon(QString::fromLatin1(AusfallAnzeigen[std::size_t(g)].icon));
    // At once, not at the icon's next tick.
    if (anz_.info)
        anz_.info->setVisible(true);
    statusZeigen();
}

void InstrumentVerbindung::ausfallEnde(Geraet g)
{
    if (!ausfall_[std::size_t(g)])
        return;
    ausfall_[std::size_t(g)] = false;
    statusZeigen();
}

void InstrumentVerbindung::statusZeigen()
{
    std::optional<Geraet> steht;
    if (ausfall_[std::size_t(zuletztAusgefallen_)])
        steht = zuletztAusgefallen_;
    for (Geraet g : {Geraet::Empfaenger, Geraet::Distanz, Geraet::Leistung})
        if (!steht && ausfall_[std::size_t(g)])
            steht = g;
    const QString text = steht ? DicText(AusfallAnzeigen[std::size_t(*steht)].text) : QString();
    if (anz_.info)
        anz_.info->setToolTip(steht ? text : DicText(8201));
    if (!anz_.status)
        return;
    if (steht) {
        textEinpassen(anz_.status, text);
        hintergrund(anz_.status, 0xFF0000);
    } else {
        anz_.status->setText(intensitaet_ < 0 ? DicText(8202)
                                              : DicLabelWert(3081, QString::number(intensitaet_) + QStringLiteral(" % ")));
        hintergrund(anz_.status, intensitaetFarbe_);
    }
}

void InstrumentVerbindung::fehlschlag(Geraet g)
{
    // A request refused because another exchange waits on the port is no
    // failure of the device: that exchange goes on, and nothing may close
    // the port under it.
    if (kamera_.austauschLaeuft() || disto_.austauschLaeuft() || level_.austauschLaeuft())
        return;
    ausfallZeigen(g);
    const double seit = beginn_[std::size_t(g)];
    if (verstummt(g, seit)) {
        erholen(erholung(g), seit);
        return;
    }
    // It may still answer, late or not: its port and what it still sends
    // stay, and the next transaction takes what it owes. Until a reply came
    // or none can come any more, the window does not poll it.
    const SerialPortControl& p = port(g);
    if (p.eingangsAnzahl() == 0 && schuldet(g))
        aussteht_[std::size_t(g)] = p.jetzt();
    const auto t = fenster_.transaktion();
    const MessFenster::Ausfall ausfall(fenster_);
    if (an_.messungBeenden)
        an_.messungBeenden();
    fenster_.timer(MessFenster::Uhr::Polling)->start();
}

void InstrumentVerbindung::erholen(const Erholung& e, double seit)
{
    if (kamera_.austauschLaeuft() || disto_.austauschLaeuft() || level_.austauschLaeuft())
        return;
    const auto t = fenster_.transaktion();
    const MessFenster::Ausfall ausfall(fenster_);
    if (an_.messungBeenden)
        an_.messungBeenden();
    QTimer* polling = fenster_.timer(MessFenster::Uhr::Polling);
    polling->stop();
    Warten(pausen().fehler, true);
    // What came during the pause is an answer, which the closing would drop.
    if (verstummt(e.geraet, seit)) {
        ++erholungen_;
        e.schliessen();
        if (e.oeffnen()) {
            geoeffnet(e.geraet);
            ledSetzen(LedGruen);
            if (e.danach)
                e.danach(seit);
        } else if (e.stattMeldung) {
            e.stattMeldung();
        } else {
            app().MsgTitel = titel(e.titelNr);
            app().MsgText = DicLabelAbstand(DicText(e.text1), 2) + DicFormat(8041, {QString::number(e.ersterFehler())})
                            + app().CrLf + app().CrLf + DicText(e.text2);
            Warnung(app().MsgTitel, app().MsgText);
            if (e.zweiterVersuch)
                ledSetzen(e.oeffnen() ? LedGruen : LedRot);
        }
        Warten(e.pauseDanach, true);
    }
    polling->start();
}

InstrumentVerbindung::Erholung InstrumentVerbindung::erholung(Geraet g)
{
    Erholung e;
    e.geraet = g;
    e.titelNr = an_.titelNr;
    e.pauseDanach = pausen().fehler;
    if (g == Geraet::Empfaenger) {
        e.schliessen = [this] { KameraSchliessen(kamera_); };
        e.oeffnen = [this] {
            const Geraete d = an_.geraete();
            return KameraOeffnen(kamera_, d.kameraPort, d.kameraBaud, d.kameraId, kanal()) != 0;
        };
        e.ersterFehler = [this] { return kanal().ErsterFehler; };
        e.text1 = DicNr(6040);
        e.text2 = DicNr(6041);
        // The distance meter on the same adapter went with the receiver: its
        // port is opened again too, unless it has answered meanwhile.
        e.danach = [this](double seit) {
            if (an_.geraete().distoAn && verstummt(Geraet::Distanz, seit))
                erholen(erholung(Geraet::Distanz), seit);
        };
        e.stattMeldung = an_.kameraNichtErreichbar;
    } else if (g == Geraet::Distanz) {
        e.schliessen = [this] { DistoSchliessen(disto_); };
        e.oeffnen = [this] {
            const Geraete d = an_.geraete();
            return DistoOeffnen(disto_, d.distoPort, d.distoBaud, QStringLiteral("99"), instrumente().DistoKanal) != 0;
        };
        e.ersterFehler = [] { return instrumente().DistoKanal.ErsterFehler; };
        e.text1 = DicNr(6042);
        e.text2 = DicNr(6043);
        e.zweiterVersuch = true;
    } else {
        e.schliessen = [this] { LevelSchliessen(level_); };
        e.oeffnen = [this] { return levelOeffnen(); };
        e.ersterFehler = [] { return instrumente().LevelKanal.ErsterFehler; };
        e.text1 = DicNr(6045);
        e.text2 = DicNr(6046);
        e.titelNr = DicNr(5502);
        e.pauseDanach = pausen().leistung;
    }
    return e;
}

void InstrumentVerbindung::kameraFehler()
{
    // A poll that did not go failed nothing: the recovery, if any, has run.
    if (std::exchange(pollGehalten_, false)) {
        fenster_.timer(MessFenster::Uhr::Polling)->start();
        return;
    }
    fehlschlag(Geraet::Empfaenger);
}

void InstrumentVerbindung::distoFehler()
{
    fehlschlag(Geraet::Distanz);
}

void InstrumentVerbindung::levelFehler()
{
    fehlschlag(Geraet::Leistung);
}

// ---------------------------------------------------------------------------
// LED, status icon

void InstrumentVerbindung::ledSetzen(quint32 farbe)
{
    instrumente().LedFarbe = farbe;
    if (anz_.led)
        hintergrund(anz_.led, farbe);
}

void InstrumentVerbindung::ledBlinken()
{
    // Every poll blinks the LED, but its change of colour and the repaint
    // that follows are most of what an idle window costs beyond the exchange
    // itself (about as much again as the exchange when it changed every
    // 100 ms; a repaint of the straightness window's LED alone is twice the
    // instructions of a "T" exchange): it changes at most every LedTakt, a
    // steady blink that still shows the link working (a colour just set
    // shows at once).
    const double jetzt = MonotonSekunden();
    if (anz_.led && instrumente().LedFarbe == ledFarbe_ && jetzt - ledZuletzt_ < LedTakt)
        return;
    ledFarbe_ = instrumente().LedFarbe;
    ledZuletzt_ = jetzt;
    LedBlinken(anz_.led, instrumente().LedFarbe);
}

void InstrumentVerbindung::setInfoIcon(const QString& key)
{
    infoNeu_ = true;
    infoIcon_ = key;
    if (anz_.info)
        anz_.info->setPixmap(iconPixmap(key, qMax(8, anz_.info->height() - 4)));
}

void InstrumentVerbindung::tasteQuittieren()
{
    if (kamera_.dsr())
        kamera_.setRts(true);
}

void InstrumentVerbindung::zustandZeigen(const EmpfaengerAntwort& r)
{
    if (r.Zustand == QLatin1String("B"))
        setInfoIcon(QStringLiteral("ICONBAT"));
    else if (r.Zustand == QLatin1String("S"))
        setInfoIcon(QStringLiteral("ICONSIM"));
}

void InstrumentVerbindung::infoToggleTick()
{
    if (!anz_.info)
        return;
    // A device that failed keeps its icon until it answers again.
    const bool ausfall = ausfall_[std::size_t(zuletztAusgefallen_)];
    if (ausfall && !infoNeu_ && infoIcon_ != QLatin1String(AusfallAnzeigen[std::size_t(zuletztAusgefallen_)].icon)) {
        infoIcon_ = QString::fromLatin1(AusfallAnzeigen[std::size_t(zuletztAusgefallen_)].icon);
        anz_.info->setPixmap(iconPixmap(infoIcon_, qMax(8, anz_.info->height() - 4)));
    }
    anz_.info->setVisible(infoNeu_ || ausfall);
    infoNeu_ = false;
}

// ---------------------------------------------------------------------------
// Intensity

InstrumentVerbindung::Pruefung InstrumentVerbindung::pruefeIntensitaet(EmpfaengerAntwort& r, bool anfrageOffen,
                                                                       bool regeln)
{
    const int soll = einstellungGanz(E::NormInt_Laser);
    int i = r.Intensitaet;
    const bool regelung = !an_.nurEmpfaenger && leistungsRegelungAn();
    if (regelung && regeln) {
        const RegelEnde ende = LeistungRegeln(
            soll, i, app().LaserFaktor, app().LaserLeistung,
            [this](int v) {
                const auto t = fenster_.transaktion();
                const bool ok = LevelBefehl(level_, QStringLiteral("SP4\t%1").arg(v), LevelZeit, instrumente().LevelKanal,
                                            onlineFlag(), 4) != 0;
                if (ok)
                    ausfallEnde(Geraet::Leistung);
                return ok;
            },
            [this, &r] {
                kamera(QStringLiteral("J"), antwortzeiten().j, QStringLiteral("0"));
                return int(r.Intensitaet);
            },
            [this] { setInfoIcon(QStringLiteral("ICONINTENS")); });
        if (ende == RegelEnde::KeineAntwort)
            ausfallZeigen(Geraet::Leistung);
        else if (ende == RegelEnde::Grenze || ende == RegelEnde::Runden)
            setInfoIcon(QStringLiteral("ICON_V3"));
    } else if (!regelung && i > soll && IntensitaetGueltig(i)) {
        // Only a usable reading raises the nominal: a refused 99 % would make
        // every later reading (and every simulated one) fall outside it.
        einstellungVermerken(E::NormInt_Laser, QString::number(i));
    }
    const bool sim = !istOnline();
    Pruefung p;
    p.wertFarbe = WertFarbe(sim, r.RohX, r.RohY, r.MessBereich, anfrageOffen);
    if (p.wertFarbe == 0xFFFFFF && i < soll - 6)
        setInfoIcon(QStringLiteral("ICONINTE"));
    intensitaet_ = i;
    intensitaetFarbe_ = IntensitaetFarbe(i, sim);
    statusZeigen();
    p.gueltig = IntensitaetGueltig(i);
    if (!p.gueltig) {
        setInfoIcon(QStringLiteral("ICONINTENS"));
        p.wertFarbe = 0xFFFFFF;
    }
    return p;
}

void InstrumentVerbindung::intensitaetBeschriften()
{
    statusZeigen();
}

// ---------------------------------------------------------------------------
// Diagnostic lines

void InstrumentVerbindung::diagnoseZeile()
{
    // Formatting the line at every reply is most of an idle poll's cost;
    // while it is hidden nobody reads it, and showing it fills it in.
    QLabel* erste = anz_.diagnose[0];
    if (!erste || erste->isHidden())
        return;
    const EmpfaengerAntwort& r = kanal();
    auto f = [](qint64 v) { return QStringLiteral("  ") + Format(double(v), QStringLiteral("0")); };
    erste->setText(r.RahmenText + QStringLiteral(" ¦ ICA:") + f(r.ICA) + QStringLiteral(" ¦ ICM:") + f(r.ICM)
                   + QStringLiteral(" ¦ BCC:") + f(r.AnzBCC) + QStringLiteral(" ¦ COM:") + f(r.AnzCOM)
                   + QStringLiteral(" ¦ ERR:") + f(r.ErsterFehler));
    if (an_.zweiteZeile && anz_.diagnose[1]) {
        const QString zweite = an_.zweiteZeile();
        if (!zweite.isEmpty())
            anz_.diagnose[1]->setText(zweite);
    }
}

std::array<QLabel*, 2> InstrumentVerbindung::diagnoseZeilenAnlegen(QWidget* eltern, double oben)
{
    std::array<QLabel*, 2> zeilen{panel(eltern, QStringLiteral("lblMSCommInput(0)"), 0, oben, 7000, 255),
                                  panel(eltern, QStringLiteral("lblMSCommInput(1)"), 7010, oben, 5650, 255)};
    for (QLabel* l : zeilen) {
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setVisible(false);
        schriftSetzen(l, 8.25);
    }
    return zeilen;
}

InstrumentVerbindung::Anzeigen InstrumentVerbindung::statusLeisteAnlegen(QWidget* eltern)
{
    auto* rahmen = new QFrame(eltern);
    rahmen->setObjectName(QStringLiteral("SSPanel1"));
    rahmen->setFrameStyle(QFrame::Panel | QFrame::Raised);
    platz(rahmen, 0, 8400, 12730, 740);
    Anzeigen a;
    a.leiste = rahmen;
    a.led = panel(rahmen, QStringLiteral("lblLedKomm"), 120, 180, 255, 390);
    a.led->setFrameStyle(QFrame::Box | QFrame::Plain);
    hintergrund(a.led, LedGrau);
    a.led->setToolTip(DicText(8200));
    a.info = panel(rahmen, QStringLiteral("imgInfo"), 560, 180, 405, 405);
    a.info->setToolTip(DicText(8201));
    a.info->setVisible(false);
    a.montage = panel(rahmen, QStringLiteral("ImgMontage"), 1100, 180, 255, 390);
    // The measuring-time caption is the longest: the intensity line leaves it room.
    a.kamera = panel(rahmen, QStringLiteral("lblKamera"), 1520, 180, 2300, 390, DicText(3003));
    a.status = panel(rahmen, QStringLiteral("lblStatus"), 3835, 180, 4645, 390, DicText(8202));
    hintergrund(a.status, 0xFF0000);
    // The measuring-time caption is the longest: a smaller type keeps it whole.
    schriftSetzen(a.kamera, 8.25);
    schriftSetzen(a.status, 10.5);
    a.diagnose = diagnoseZeilenAnlegen(eltern, 9240);
    return a;
}

void InstrumentVerbindung::diagnoseUmschalten()
{
    if (!anz_.diagnose[0])
        return;
    const bool an = !anz_.diagnose[0]->isVisible();
    for (QLabel* l : anz_.diagnose)
        if (l)
            l->setVisible(an);
    if (an)
        diagnoseZeile();
}

void InstrumentVerbindung::statusAbfrage()
{
    // Through the window's queue: at once when no exchange runs, otherwise
    // right after it, never inside it.
    QPointer<InstrumentVerbindung> selbst(this);
    fenster_.zurueckgestellt([selbst] {
        if (selbst)
            selbst->statusAbfrageJetzt();
    });
}

void InstrumentVerbindung::statusAbfrageJetzt()
{
    using U = MessFenster::Uhr;
    const auto t = fenster_.transaktion();
    // The measuring tick that runs pauses for the query and is the one that
    // runs again after it (the poll when none ran): never a second beside it.
    U weiter = U::Polling;
    for (U u : {U::Justage, U::Adapt, U::Polling}) {
        if (fenster_.timer(u)->isActive()) {
            weiter = u;
            break;
        }
    }
    for (U u : {U::Polling, U::Justage, U::Adapt})
        fenster_.timer(u)->stop();
    Warten(pausen().fehler, true);
    const EmpfaengerAntwort& r = kanal();
    if (kamera(QStringLiteral("S"), 0.5)) {
        if (r.AntwortTyp == QLatin1String("s") && anz_.diagnose[1])
            anz_.diagnose[1]->setText(r.RahmenText + QStringLiteral("  ¦  Temp:  ")
                                      + Format(r.Temperatur / 10.0, QStringLiteral("0.0")) + QStringLiteral("°C  ¦  Bat:  ")
                                      + Format(r.Batterie, QStringLiteral("0")) + QStringLiteral("%"));
        else if (r.AntwortTyp != QLatin1String("s"))
            setInfoIcon(QStringLiteral("ICONFRG"));
    } else {
        // The recovery ends the measurement and starts the poll itself.
        kameraFehler();
        weiter = U::Polling;
    }
    Warten(pausen().fehler, true);
    for (U u : {U::Polling, U::Justage, U::Adapt})
        if (u != weiter && fenster_.timer(u)->isActive())
            return;
    fenster_.timer(weiter)->start();
}

QString PortFehlerZeilen(const QString& port, int fehler, const QString& crlf)
{
    if (fehler == Fehler::KeinGeraet)
        return DicFormat(8220, {port, DicText(6025)});
    if (fehler == Fehler::Belegt)
        return DicFormat(8220, {port, DicText(6024)});
    return DicFormat(8221, {port, DicText(6026)}) + crlf + DicFormat(8222, {DicText(6027)});
}

} // namespace lunqar::ui
