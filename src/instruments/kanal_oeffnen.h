#pragma once
// What the three protocol modules share when they count an error or open the
// port of a channel record (receiver, distance meter, power control).
#include "core/utilities.h"
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"
#include "instruments/werte.h"

#include <QElapsedTimer>
#include <QString>

namespace lunqar::instr {

// The first error number of a run is kept for the message; every error counts.
template <typename Kanal>
void fehlerZaehlen(Kanal& r, int nr)
{
    if (r.AnzCOM == 0)
        r.ErsterFehler = nr;
    ++r.AnzCOM;
}

// Notes how much input waits (ICA, and its largest count ICM).
template <typename Kanal>
void eingangZaehlen(SerialPortControl& port, Kanal& r)
{
    r.ICA = port.eingangsAnzahl();
    if (r.ICA > r.ICM)
        r.ICM = r.ICA;
}

// Takes what arrived into the channel's buffer; false with the error counted
// when the port reported one (the bytes read with it are dropped).
template <typename Kanal>
bool eingangAnhaengen(SerialPortControl& port, Kanal& r)
{
    eingangZaehlen(port, r);
    const QByteArray neu = port.eingangLesen();
    if (const int f = port.fehlerAbholen()) {
        fehlerZaehlen(r, f);
        return false;
    }
    r.Puffer.append(neu);
    return true;
}

// Notes port, settings and ID in the channel and opens the (closed) port.
// -1 when open; 0 with the error counted when the ID is no whole number or the
// port cannot be opened.
template <typename Kanal>
int kanalOeffnen(SerialPortControl& port, int portNr, const QString& settings, const QString& id, Kanal& r)
{
    r.KanalPort = qint16(portNr);
    port.setPortNummer(portNr);
    r.KanalSettings = settings;
    port.setSettings(settings);
    const auto idZahl = alsZahl(id);
    const auto idGanz = idZahl ? rundenInt16(*idZahl) : std::nullopt;
    if (!idGanz) {
        fehlerZaehlen(r, idZahl ? Fehler::Ueberlauf : Fehler::Typ);
        return 0;
    }
    r.KanalID = qint16(*idGanz);
    port.setEmpfangsSchwelle(0);
    int fehler = 0;
    if (!port.oeffnen(&fehler)) {
        fehlerZaehlen(r, fehler);
        return 0;
    }
    port.setEmpfangsSchwelle(1);
    return -1;
}

// What a reading pass found: nothing complete yet, a complete good reply, or
// a complete reply that is no good (wrong check, damaged, an error reply).
// The instrument sends one reply per command, so after a complete one of
// this attempt's nothing better follows: the attempt ends either way.
enum class Lesung { Offen, Gut, Verworfen };

// One attempt of a transaction, and which replies are its own.
//
// The instrument answers its commands in order, one reply each (none to a
// command it did not hear), and may answer after the time-out. A reply says
// in part what it answers, so every command has a kind (`art`) and a
// complete reply is asked `passt(art)`: can it answer a command of that
// kind. Two commands ask the same question (`frage`) when a reply to the one
// is as good as one to the other: the same command at the same line speed
// (for the distance meter any acknowledgement). A reading (`messwert`: the
// receiver's M and J, the meter's "g") asks its question only within its
// transaction: no reply to an earlier reading is its answer.
//
// A command whose wait ended without its own reply is owed one
// (`Ausstehende`): as long as the wire has shown replies to come after their
// sending, with half a time-out to spare; nothing past its time-out while
// they came promptly; four and a half time-outs while it has shown nothing.
//
// A reply answers the oldest owed command it fits (when it came before this
// command went out, or later than the wire has shown replies to come, also
// one whose owed time passed, up to four and a half time-outs); those
// before it went unheard. If that command asked this attempt's question, the reply is the
// answer, taken at once; otherwise it is dropped unread. Either way, when it
// could have been this attempt's own reply, this attempt is doubtful: owed
// its own for the delay just shown, and the next transaction's command
// waits until that came or passed quietly (the instrument, answering in
// order, would answer it only after that one). A reply that fits no
// owed command is this attempt's when it fits its command, and settles
// every owed one. A reply that cannot be read is this attempt's when nothing
// is owed; otherwise it settles the oldest owed command only when that one
// asked this attempt's question, and the wait goes on.
//
// A command goes out once every command before it has its reply or its
// time-out. So no command goes out before the reply to the one before or
// its time-out, and no reply is taken for the answer to another question
// while it is owed.
struct Versuch {
    explicit Versuch(SerialPortControl* port = nullptr, int art = 0, const QByteArray& frage = {},
                     bool messwert = false)
        : port(port), art(art), frage(frage)
    {
        if (!port)
            return;
        austausch = port->austauschNummer();
        this->frage += '\0' + port->settings().toLatin1();
        if (messwert)
            this->frage += '\0' + QByteArray::number(austausch);
    }

    // Whether a complete reply that can answer the commands of the kinds for
    // which `passt(art)` is true is taken for this attempt. A pass over the
    // buffer alone (no port) takes every reply as its own.
    template <typename Passt>
    bool eigene(Passt passt)
    {
        if (!port)
            return true;
        Ausstehende& buch = port->ausstehend();
        const double jetzt = MonotonSekunden();
        buch.verfallen(jetzt);
        const bool mir = gesendet && passt(art);
        // Before this command went out, or later than the wire has shown,
        // a reply may be a late one whose owed time passed.
        const bool spaet = !gesendet || buch.spaeterAlsGezeigt(jetzt - gesendetUm, zeitgrenze);
        const qsizetype i = buch.aeltester(passt, jetzt, spaet);
        if (i >= 0) {
            const Ausstehend a = buch.beantwortet(i, jetzt);
            zweifelhaft = zweifelhaft || mir;
            return a.frage == frage && genommen(a.art, true, jetzt);
        }
        if (mir)
            return genommen(art, false, jetzt);
        buch.unerwartet();
        return false;
    }
    // Whether a complete reply that cannot be read is this attempt's.
    bool unlesbare()
    {
        if (!port)
            return genommen(art, false, 0);
        Ausstehende& buch = port->ausstehend();
        const double jetzt = MonotonSekunden();
        buch.verfallen(jetzt);
        const qsizetype i = buch.aeltester(jetzt);
        if (i < 0)
            return gesendet && genommen(art, false, jetzt);
        if (buch.liste()[i].frage == frage) {
            buch.beantwortet(i, jetzt);
            zweifelhaft = zweifelhaft || gesendet;
        }
        return false;
    }
    // What came was checked whole at the time-out and taken as its own.
    void eigeneGenommen() { genommen(art, false, MonotonSekunden()); }

    // Drops what the port is owed no longer.
    void aufraeumen()
    {
        if (port)
            port->ausstehend().verfallen(MonotonSekunden());
    }
    // Until when the command waits before it goes out (see above); 0 when
    // it need not.
    double wartenBis() const
    {
        if (!port)
            return 0;
        const double jetzt = MonotonSekunden();
        double bis = 0;
        for (const Ausstehend& a : port->ausstehend().liste()) {
            if (a.bis < jetzt)
                continue;
            bis = qMax(bis, a.zeitAus);
            if (a.zweifelhaft && a.austausch != austausch)
                bis = qMax(bis, a.bis);
        }
        return bis > jetzt ? bis : 0;
    }
    bool schuldet() const { return port && port->ausstehend().schuldet(MonotonSekunden()); }

    // The attempt ended, with a reply taken for it or without: its command
    // is owed a reply unless the reply was its own, which settles every
    // command before it.
    void abschliessen()
    {
        if (!port)
            return;
        Ausstehende& buch = port->ausstehend();
        if (beantwortet && !stellvertretend) {
            buch.alleBeglichen(antwortUm - gesendetUm);
            return;
        }
        if (!gesendet)
            return;
        Ausstehend a;
        a.gesendet = gesendetUm;
        a.zeitAus = zeitAus;
        a.art = art;
        a.frage = frage;
        a.austausch = austausch;
        a.zweifelhaft = zweifelhaft;
        a.bis = qMax(zeitAus, gesendetUm + (a.zweifelhaft ? buch.fristZweifelhaft(zeitgrenze) : buch.frist(zeitgrenze)));
        a.spaetestens = qMax(a.bis, gesendetUm + Ausstehende::laengsteFrist(zeitgrenze));
        buch.anhaengen(a);
    }

    SerialPortControl* port;
    int art;
    QByteArray frage;
    quint64 austausch = 0;        // the transaction
    bool gesendet = false;        // the command went out
    double gesendetUm = 0;        // then
    double zeitgrenze = 0;        // seconds of its wait
    double zeitAus = 0;           // then its time-out passes
    bool beantwortet = false;     // a reply was taken for it
    bool stellvertretend = false; // that reply answered an earlier command of its question
    int antwortArt = 0;           // the kind of the command that reply answered
    double antwortUm = 0;         // when it came
    bool zweifelhaft = false;     // a reply that could have been its own went to an earlier command

private:
    bool genommen(int a, bool frueher, double jetzt)
    {
        beantwortet = true;
        stellvertretend = frueher;
        antwortArt = a;
        antwortUm = jetzt;
        return true;
    }
};

// The read loop of one attempt: reading passes, each after the event loop
// woke on data, until a reply is taken for it or the time-out has passed.
// -1 for a good reply; 0 at once for one that is no good; at the time-out,
// what `abgelaufen()` answers (-1 when it finds the reply whole after all),
// after counting why nothing came.
template <typename Kanal, typename Lesen, typename Abgelaufen>
int antwortAbwarten(SerialPortControl& port, qint64 grenzeMs, Kanal& r, Versuch& v, Lesen lesen,
                    Abgelaufen abgelaufen)
{
    r.Zustand = QStringLiteral("9");
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        const Lesung l = lesen();
        if (l != Lesung::Offen) {
            v.abschliessen();
            return l == Lesung::Gut ? -1 : 0;
        }
        const qint64 rest = grenzeMs - uhr.elapsed();
        if (rest < 0)
            break;
        port.aufDatenWarten(int(rest) + 1);
    }
    const int erg = abgelaufen();
    if (erg == -1)
        v.eigeneGenommen();
    else
        ++SerialPortControl::abgelaufeneWartezeiten();
    v.abschliessen();
    if (erg != -1)
        emit port.warteZeitAbgelaufen();
    return erg;
}

// Longest stretch of bytes that came before a command and is kept for the
// owed reply it may be the start of; every reply of the three instruments
// is shorter.
constexpr qsizetype AltGrenze = 512;

// Sends one attempt's command and waits for its reply (see Versuch). Until
// it may go out, the replies that come are read as they come, and one that
// answers its question ends the attempt unsent. The replies that came
// before the command are then looked at as earlier commands'; what is left
// of one still arriving is kept in the buffer while the port owes a reply,
// and dropped otherwise. 0 with the error counted when the command cannot
// be written (`v.gesendet` false).
template <typename Kanal, typename Lesen, typename Abgelaufen>
int versuchen(SerialPortControl& port, const QByteArray& befehl, double timeout, Kanal& r, Versuch& v,
              Lesen lesen, Abgelaufen abgelaufen)
{
    v.gesendet = false;
    v.beantwortet = false;
    auto vorherBeantwortet = [&](Lesung l) {
        v.abschliessen();
        return l == Lesung::Gut ? -1 : 0;
    };
    v.aufraeumen();
    double bis = v.wartenBis();
    while (bis > 0) {
        const Lesung l = lesen();
        if (v.beantwortet)
            return vorherBeantwortet(l);
        if (l != Lesung::Offen)
            break; // the port failed: writing the command will say so
        v.aufraeumen();
        bis = v.wartenBis();
        if (bis > 0)
            port.aufDatenWarten(int((bis - MonotonSekunden()) * 1000.0) + 1);
    }
    r.Puffer.append(port.eingangAbholen());
    if (v.schuldet()) {
        const Lesung l = lesen(); // its complete replies are earlier commands'
        if (v.beantwortet)
            return vorherBeantwortet(l);
    }
    if (!v.schuldet())
        r.Puffer.clear();
    else if (r.Puffer.size() > AltGrenze)
        r.Puffer.remove(0, r.Puffer.size() - AltGrenze);
    const qint64 grenzeMs = qint64(timeout * instrumente().antwortFaktor * 1000.0);
    int fehler = 0;
    v.gesendet = port.schreiben(befehl, &fehler);
    if (!v.gesendet) {
        fehlerZaehlen(r, fehler);
        return 0;
    }
    v.gesendetUm = MonotonSekunden();
    v.zeitgrenze = double(grenzeMs) / 1000.0;
    v.zeitAus = v.gesendetUm + v.zeitgrenze;
    return antwortAbwarten(port, grenzeMs, r, v, lesen, abgelaufen);
}

} // namespace lunqar::instr
