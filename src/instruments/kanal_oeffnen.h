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
// The instrument answers its commands in order, one reply each, and an
// answer may come after the program's time-out for it. So a command whose
// wait ran out is owed its reply a while longer (`ausstehendBis`), and the
// next command of its kind goes out only when that reply is in (dropped
// unread) or its owed time has passed; what else came before the command
// is noise, or what a reply past its owed time left, and is dropped. A
// complete reply is then this attempt's unless
//  - it began before this attempt's command went out: its first bytes were
//    in the buffer then (`alt`), as the start of a reply owed to a command
//    of another kind, or of one cut across the time-out;
//  - it cannot answer this attempt's command at all (the receiver's reply
//    checked under the other check mode).
// Such a reply is an earlier command's: it settles the oldest owed command
// it can answer and is dropped unread (nothing of it stored or counted)
// while the wait goes on. Only a reply that is this attempt's ends it
// early, good or not. So no command goes out on a port before the reply to
// the one before is in or its time-out has passed, however late the
// instrument answers.
//
// A command is owed its reply for three quarters of a time-out after its
// own: long enough for a reply late by half a time-out and more, and the
// longest the next command of its kind waits for it. When a late reply
// stays away, the instrument did not hear that command or does not answer
// that kind at all (it fell silent, or takes no command of that check
// mode): the port owes no reply of that kind until the instrument answers
// one again, so a silent instrument costs the wait once.
//
// Kinds of command (`art`) tell replies apart where the protocol can: the
// receiver's check mode (0 for modulus 223, 1 for 95); 0 for the others. A
// reply says which kinds it can answer as a bit mask.
struct Versuch {
    static constexpr unsigned JedeArt = ~0u;
    static constexpr unsigned bit(int art) { return 1u << art; }

    explicit Versuch(SerialPortControl* port = nullptr, int art = 0) : port(port), art(art) {}

    // Forgets the owed replies whose time has passed: their kind of command
    // goes unanswered, and so do the others of that kind still owed.
    static void aufraeumen(SerialPortControl::SpaeteAntworten& s)
    {
        const double jetzt = MonotonSekunden();
        for (const SerialPortControl::Ausstehend& a : s.offen)
            if (a.bis < jetzt)
                s.ausgeblieben |= bit(a.art);
        s.offen.removeIf([&s](const SerialPortControl::Ausstehend& a) { return s.ausgeblieben & bit(a.art); });
    }

    // Whether the complete reply that begins at `anfang` in the buffer, and
    // can answer commands of the kinds `arten`, is an earlier command's.
    // Before the command has gone out every reply is. A pass over the buffer
    // alone (no port) takes every reply as its own.
    bool frueher(qsizetype anfang, unsigned arten)
    {
        if (!port)
            return false;
        SerialPortControl::SpaeteAntworten& s = port->spaeteAntworten();
        aufraeumen(s);
        qsizetype offen = -1;
        for (qsizetype i = 0; i < s.offen.size() && offen < 0; ++i)
            if (arten & bit(s.offen[i].art))
                offen = i;
        // The instrument answers in order: a reply that answers this kind and
        // a command still owed its reply (of another kind, once this one went
        // out: a receiver frame right under both check modes) is that
        // command's. A damaged frame says nothing of whose it is: this
        // attempt's, which then asks again.
        const bool frueherem = offen >= 0 && arten != JedeArt;
        if (!gesendet || anfang < alt || !(arten & bit(art)) || frueherem) {
            if (offen >= 0)
                s.offen.remove(offen);
            return true;
        }
        s.ausgeblieben &= ~bit(art); // answered: its late replies are awaited again
        return false;
    }
    // Until when (monotonic seconds) a command of one of the kinds `arten`
    // is owed its reply; 0 when none is.
    double geschuldetBis(unsigned arten) const
    {
        if (!port)
            return 0;
        SerialPortControl::SpaeteAntworten& s = port->spaeteAntworten();
        aufraeumen(s);
        for (const SerialPortControl::Ausstehend& a : s.offen)
            if (arten & bit(a.art))
                return a.bis;
        return 0;
    }
    // `n` bytes were taken from the front of the buffer.
    void vorneEntfernt(qsizetype n) { alt = qMax<qsizetype>(0, alt - n); }

    SerialPortControl* port;
    int art;
    qsizetype alt = 0;          // bytes at the buffer's front that came before the command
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
// reply it may be the start of; every reply of the three instruments is shorter.
constexpr qsizetype AltGrenze = 512;

// How long a command whose time-out passed is owed its reply (see Versuch).
inline double ausstehendBis(double gesendet, qint64 grenzeMs)
{
    return gesendet + 1.75 * double(grenzeMs) / 1000.0;
}

// Sends one attempt's command and waits for its reply (see Versuch). First
// the reply still owed to the last command of this kind comes in, or its
// owed time passes, with the event loop running as in the reply wait. What
// came before the command is then kept in the buffer, marked as come
// before, only while the port still owes a reply (to a command of another
// kind); otherwise it is dropped. A reply not in when the time-out passes
// is owed by the port a while longer (`ausstehendBis`). 0 with the error
// counted when the command cannot be written (`v.gesendet` false).
template <typename Kanal, typename Lesen, typename Abgelaufen>
int versuchen(SerialPortControl& port, const QByteArray& befehl, double timeout, Kanal& r, Versuch& v,
              Lesen lesen, Abgelaufen abgelaufen)
{
    v.gesendet = false;
    v.beantwortet = false;
    while (v.geschuldetBis(Versuch::bit(v.art)) > 0) {
        if (lesen() != Lesung::Offen)
            break; // the port failed: writing the command will say so
        const double bis = v.geschuldetBis(Versuch::bit(v.art));
        if (bis <= 0)
            break;
        port.aufDatenWarten(int((bis - MonotonSekunden()) * 1000.0) + 1);
    }
    r.Puffer.append(port.eingangAbholen());
    if (v.geschuldetBis(Versuch::JedeArt) <= 0)
        r.Puffer.clear();
    else if (r.Puffer.size() > AltGrenze)
        r.Puffer.remove(0, r.Puffer.size() - AltGrenze);
    v.alt = r.Puffer.size();
    const qint64 grenzeMs = qint64(timeout * instrumente().antwortFaktor * 1000.0);
    int fehler = 0;
    v.gesendet = port.schreiben(befehl, &fehler);
    if (!v.gesendet) {
        fehlerZaehlen(r, fehler);
        return 0;
    }
    const double um = MonotonSekunden();
    const int erg = antwortAbwarten(port, grenzeMs, r, v, lesen, abgelaufen);
    if (!v.beantwortet) {
        SerialPortControl::SpaeteAntworten& s = port.spaeteAntworten();
        Versuch::aufraeumen(s);
        if (!(s.ausgeblieben & Versuch::bit(v.art)))
            s.offen.append({ausstehendBis(um, grenzeMs), v.art});
    }
    return erg;
}

} // namespace lunqar::instr
