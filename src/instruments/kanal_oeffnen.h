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
// command it did not hear), and may answer after the program's time-out.
// A reply tells in part what it answers: the receiver's reply type and
// check mode, the power control's reply code, the distance meter's
// acknowledgement or distance. So every command has its kind (`art`), and
// a complete reply is looked at with `passt(art)`, whether it can answer a
// command of that kind. A command whose wait ran out is owed its reply a
// while longer (`ausstehendBis`). A reply answers the oldest owed command
// it fits and is dropped unread (nothing stored or counted); one that fits
// none is this attempt's when it fits its command, and is dropped
// otherwise. A reply that cannot be read at all (its check is wrong) says
// nothing of whose it is: it is this attempt's, which then asks again. A
// reply of this attempt's settles every command before it: in order, their
// replies would have come first.
//
// Two commands of one kind are told apart by nothing but their order. So a
// command goes out after one of its kind still owed its reply only when
// that reply is in or its owed time has passed; meanwhile the event loop
// runs as in the reply wait. A reply that stays away past its owed time
// means the instrument did not hear the command or does not answer (it
// fell silent, or takes no command of that check mode): the port then owes
// nothing, and owes no reply until the instrument answers again, so a
// silent instrument costs that wait once. Commands of another kind than
// the one before go out as soon as its time-out has passed: their replies
// cannot be taken for each other. So no command goes out before the reply
// to the one before is in or its time-out has passed, and no reply late by
// less than its owed time is taken for another command's answer.
struct Versuch {
    explicit Versuch(SerialPortControl* port = nullptr, int art = 0) : port(port), art(art) {}

    // Once a reply stayed away past its owed time the port owes nothing.
    static void aufraeumen(SerialPortControl::SpaeteAntworten& s)
    {
        const double jetzt = MonotonSekunden();
        for (const SerialPortControl::Ausstehend& a : s.offen)
            if (a.bis < jetzt) {
                s.offen.clear();
                s.stumm = true;
                return;
            }
    }

    // Whether a complete reply that can answer the commands of the kinds
    // for which `passt(art)` is true is this attempt's. A pass over the
    // buffer alone (no port) takes every reply as its own.
    template <typename Passt>
    bool eigene(Passt passt)
    {
        if (!port)
            return true;
        SerialPortControl::SpaeteAntworten& s = port->spaeteAntworten();
        aufraeumen(s);
        for (qsizetype i = 0; i < s.offen.size(); ++i)
            if (passt(s.offen[i].art)) {
                s.offen.remove(0, i + 1);
                return false;
            }
        return gesendet && passt(art);
    }
    // Whether a complete reply that cannot be read is this attempt's: once
    // its command has gone out.
    bool unlesbare() const { return !port || gesendet; }

    // Until when the command before this one is owed its reply when it is
    // of this kind (the port owes nothing after the first owed time that
    // passes); 0 when it is not.
    double wartenBis() const
    {
        if (!port)
            return 0;
        SerialPortControl::SpaeteAntworten& s = port->spaeteAntworten();
        aufraeumen(s);
        if (s.offen.isEmpty() || s.offen.last().art != art)
            return 0;
        double bis = s.offen.last().bis;
        for (const SerialPortControl::Ausstehend& a : s.offen)
            bis = qMin(bis, a.bis);
        return bis;
    }
    bool schuldet() const { return port && !port->spaeteAntworten().offen.isEmpty(); }

    SerialPortControl* port;
    int art;
    bool gesendet = false;      // the command went out
    bool beantwortet = false;   // a reply of this attempt's own ended it
};

// The read loop of one attempt: reading passes, each after the event loop
// woke on data, until a complete reply of this attempt's is in or the
// time-out has passed. -1 for a good reply; 0 at once for one that is no
// good; at the time-out what `abgelaufen()` answers (-1 when it finds the
// reply whole after all), after counting why nothing came.
template <typename Kanal, typename Lesen, typename Abgelaufen>
int antwortAbwarten(SerialPortControl& port, qint64 grenzeMs, Kanal& r, Versuch& v, Lesen lesen,
                    Abgelaufen abgelaufen)
{
    r.Zustand = QStringLiteral("9");
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        switch (lesen()) {
        case Lesung::Gut: v.beantwortet = true; return -1;
        case Lesung::Verworfen: v.beantwortet = true; return 0;
        case Lesung::Offen: break;
        }
        const qint64 rest = grenzeMs - uhr.elapsed();
        if (rest < 0) {
            const int erg = abgelaufen();
            v.beantwortet = erg == -1;
            return erg;
        }
        port.aufDatenWarten(int(rest) + 1);
    }
}

// Longest stretch of bytes that came before a command and is kept for the
// owed reply it may be the start of; every reply of the three instruments
// is shorter.
constexpr qsizetype AltGrenze = 512;

// How long a command whose time-out passed is owed its reply (see Versuch):
// four time-outs from its sending, so that a reply late by up to three
// time-outs, and a good part of a fourth on a busy machine, is known as late.
inline double ausstehendBis(double gesendet, qint64 grenzeMs)
{
    return gesendet + 4.0 * double(grenzeMs) / 1000.0;
}

// Sends one attempt's command and waits for its reply (see Versuch). First
// the reply still owed to the command before, when it is of this kind,
// comes in or its owed time passes, with the event loop running as in the
// reply wait. The replies that came before the command are then looked at
// as an earlier command's; what is left of one still arriving is kept in
// the buffer while the port owes a reply, and dropped otherwise. A reply
// not in when the time-out passes is owed by the port a while longer
// (`ausstehendBis`). 0 with the error counted when the command cannot be
// written (`v.gesendet` false).
template <typename Kanal, typename Lesen, typename Abgelaufen>
int versuchen(SerialPortControl& port, const QByteArray& befehl, double timeout, Kanal& r, Versuch& v,
              Lesen lesen, Abgelaufen abgelaufen)
{
    v.gesendet = false;
    v.beantwortet = false;
    while (v.wartenBis() > 0) {
        if (lesen() != Lesung::Offen)
            break; // the port failed: writing the command will say so
        const double bis = v.wartenBis();
        if (bis <= 0)
            break;
        port.aufDatenWarten(int((bis - MonotonSekunden()) * 1000.0) + 1);
    }
    r.Puffer.append(port.eingangAbholen());
    if (v.schuldet())
        lesen(); // its complete replies are earlier commands' or nobody's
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
    const double um = MonotonSekunden();
    const int erg = antwortAbwarten(port, grenzeMs, r, v, lesen, abgelaufen);
    SerialPortControl::SpaeteAntworten& s = port.spaeteAntworten();
    if (v.beantwortet)
        s = {}; // answered: the instrument hears this port again
    else if (!s.stumm)
        s.offen.append({ausstehendBis(um, grenzeMs), v.art});
    return erg;
}

} // namespace lunqar::instr
