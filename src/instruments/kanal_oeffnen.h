#pragma once
// What the three protocol modules share: counting an error, opening the port
// of a channel record, and running one attempt of a transaction (its command
// sent once the port's book lets it go, its reply read and told apart from
// replies to other commands by the book: see antwortbuch.h).
#include "core/utilities.h"
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"
#include "instruments/werte.h"

#include <QString>

#include <functional>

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

// Puts bytes read from the port since `vor` into the channel's buffer, and
// tells the port's book of the read: every read takes what the system holds
// too, so one that brings nothing says nothing came before it began.
template <typename Kanal>
void eingangAufnehmen(SerialPortControl& port, Kanal& r, double vor, const QByteArray& neu)
{
    port.antwortbuch().eingangGelesen(vor, port.jetzt(), neu.size());
    r.Puffer.append(neu);
}

// What came, read just before a command goes out (port errors are left to
// the writing).
template <typename Kanal>
void eingangAufnehmen(SerialPortControl& port, Kanal& r)
{
    const double vor = port.jetzt();
    eingangAufnehmen(port, r, vor, port.eingangAbholen());
}

// Takes what arrived into the channel's buffer; false with the error counted
// when the port reported one (the bytes read with it are dropped).
template <typename Kanal>
bool eingangAnhaengen(SerialPortControl& port, Kanal& r)
{
    eingangZaehlen(port, r);
    const double vor = port.jetzt();
    const QByteArray neu = port.eingangLesen();
    if (const int f = port.fehlerAbholen()) {
        fehlerZaehlen(r, f);
        return false;
    }
    eingangAufnehmen(port, r, vor, neu);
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
// this attempt's nothing better follows: the attempt ends either way, and a
// pass stops at it, leaving what came after it for the next.
enum class Lesung { Offen, Gut, Verworfen };

struct Probe;

// One attempt as the reading passes see it: which complete replies are its
// own (the port's book decides, see antwortbuch.h). Without a port (a pass
// over the buffer alone, as the fuzz targets make it) every reply is its own.
// Made for one attempt and run once (versuchen()).
class Versuch {
public:
    Versuch() = default;
    // `wiederholbar`: another attempt of the transaction follows when this
    // one gets no answer.
    Versuch(SerialPortControl& port, const Befehlsart& befehl, bool wiederholbar = false)
        : m_port(&port), m_befehl(befehl), m_austausch(port.austauschNummer()), m_wiederholbar(wiederholbar)
    {
    }

    // Whether a complete reply that can answer the commands of the kinds for
    // which `passt(art)` holds is this attempt's answer (the attempt then
    // ends); false when it is dropped unread.
    // `abEnde`: bytes from the reply's first one to the end of the buffer;
    // `nachEnde`: from the byte after its last one.
    template <typename Passt>
    bool eigene(Passt passt, qsizetype abEnde, qsizetype nachEnde)
    {
        return !m_port || m_port->antwortbuch().antwort(passt, m_port->jetzt(), abEnde, nachEnde);
    }
    // Whether a complete reply that cannot be read is this attempt's.
    bool unlesbare(qsizetype abEnde, qsizetype nachEnde)
    {
        return !m_port || m_port->antwortbuch().unlesbar(m_port->jetzt(), abEnde, nachEnde);
    }
    // A reply of the kinds for which `passt(art)` holds began and never
    // ended: another came after it.
    template <typename Passt>
    void abgebrochene(Passt passt, qsizetype abEnde)
    {
        if (m_port)
            m_port->antwortbuch().abgebrochen(passt, m_port->jetzt(), abEnde);
    }
    // Whether a reply to an earlier command could still come when the
    // attempt went out, or it never went out: what came without its end may
    // then be another's, though a quiet port settled that one since.
    bool frueherGeschuldet() const { return m_port && m_frueherBeimSenden; }
    // What of `puffer` came after the command went out: only that can be
    // its reply (the port is read just before every write).
    QByteArrayView seitDemSenden(const QByteArray& puffer) const
    {
        if (!m_port)
            return puffer;
        const qint64 neu = m_port->antwortbuch().gelesen() - m_gelesenBeimSenden;
        return QByteArrayView(puffer).last(qBound<qint64>(0, neu, puffer.size()));
    }
    // The book has ended the attempt (a reply taken for it, or one that
    // leaves it to ask again): a reading pass leaves what follows for the
    // next attempt.
    bool vorbei() const { return m_port && m_port->antwortbuch().beendet(); }
    // On a port, not a pass over the buffer alone.
    bool mitPort() const { return m_port != nullptr; }

private:
    template <typename Kanal, typename Lesen, typename Abgelaufen>
    friend int versuchen(SerialPortControl& port, const QByteArray& befehl, double timeout, Kanal& r, Versuch& v,
                         Lesen lesen, Abgelaufen abgelaufen, const Probe* probe);

    SerialPortControl* m_port = nullptr;
    Befehlsart m_befehl;
    quint64 m_austausch = 0;
    bool m_wiederholbar = false;
    qint64 m_gelesenBeimSenden = 0;
    bool m_frueherBeimSenden = true;
};

// A settling command (see antwortbuch.h, rule 3): harmless, and of a kind
// whose reply no command of the held command's kind can take. Each reply
// that settles a command brings the port nearer to step.
struct Probe {
    QByteArray befehl;              // as it goes out
    Befehlsart art;
    double timeout = 0;             // its time-out, seconds before the reply factor
    std::function<Lesung()> lesen;  // the reading pass for its replies; it stores no value
};

// Longest stretch of bytes that came before a command and is kept for the
// owed reply it may be the start of; every reply of the three instruments
// is shorter.
constexpr qsizetype AltGrenze = 512;

// Waits for data at most until `bis` (seconds on the port's clock). The
// port outlives its own wait (SerialPortControl::aufDatenWarten).
inline void datenAbwarten(SerialPortControl& port, double bis)
{
    port.aufDatenWarten(int((bis - port.jetzt()) * 1000.0) + 1);
}

// What came meanwhile is read as replies to the commands in the book;
// what is left of one still arriving is kept while a reply may still come,
// and dropped otherwise. True when a reply that came answers the prepared
// attempt (its question asked before), which then ends unsent with `l`.
template <typename Kanal, typename Lesen>
bool vorDemSenden(SerialPortControl& port, Kanal& r, Lesen& lesen, Lesung& l)
{
    Antwortbuch& buch = port.antwortbuch();
    eingangAufnehmen(port, r);
    if (buch.schuldet(port.jetzt())) {
        l = lesen();
        if (buch.beendet())
            return true;
    }
    if (!buch.schuldet(port.jetzt()))
        r.Puffer.clear();
    else if (r.Puffer.size() > AltGrenze)
        r.Puffer.remove(0, r.Puffer.size() - AltGrenze);
    return false;
}

// Reads the replies to the command sent until the book waits for it no more
// (a reply taken or dropped for it, or one that settled a command behind a
// settling command) or its wait (`Antwortbuch::wartenBis`, counted again from
// each reply) has passed: true when the book ended it; false at the
// time-out, at a stop, or at once when the port failed (`l` not Offen).
template <typename Lesen>
bool antwortAbwarten(SerialPortControl& port, Lesen& lesen, Lesung& l)
{
    Antwortbuch& buch = port.antwortbuch();
    for (;;) {
        l = lesen();
        if (!buch.laeuft())
            return true;
        if (l != Lesung::Offen)
            return false;
        const double bis = buch.wartenBis();
        if (port.jetzt() > bis || port.abgebrochen())
            return false;
        datenAbwarten(port, bis);
    }
}

// Sends one attempt's command once the port's book lets it go, and reads
// its reply until one is taken for it or its wait has passed. While it is
// held (antwortbuch.h, rules 2 and 3), what comes is read as it comes, and
// the protocol's settling command (`probe`, may be null) goes where the book
// says; a reply that answers its question ends the attempt unsent. -1 for a
// good reply; 0 at once for one that is no good; at the time-out, what
// `abgelaufen()` answers (-1 when it finds the reply whole after all), after
// counting why nothing came, unless the user's stop ended the wait. 0 with
// the error counted when the command cannot be written.
template <typename Kanal, typename Lesen, typename Abgelaufen>
int versuchen(SerialPortControl& port, const QByteArray& befehl, double timeout, Kanal& r, Versuch& v, Lesen lesen,
              Abgelaufen abgelaufen, const Probe* probe)
{
    Antwortbuch& buch = port.antwortbuch();
    buch.vorbereiten(v.m_befehl, v.m_austausch, v.m_wiederholbar);
    auto ergebnis = [](Lesung l) { return l == Lesung::Gut ? -1 : 0; };
    // The attempt's wait ran out with no reply taken; a wait the user's stop
    // ended is no time-out of a silent instrument.
    auto stumm = [&] {
        if (!port.abgebrochen()) {
            ++SerialPortControl::abgelaufeneWartezeiten();
            emit port.warteZeitAbgelaufen();
        }
        return 0;
    };
    bool gehalten = false;
    Lesung l = Lesung::Offen;
    for (;;) {
        // An exchange the user ended sends nothing more.
        if (port.abgebrochen()) {
            buch.nichtGesendet();
            return 0;
        }
        if (vorDemSenden(port, r, lesen, l))
            return ergebnis(l);
        const Antwortbuch::Sperre sperre = buch.sperre(port.jetzt(), probe ? &probe->art : nullptr);
        // An effect that may have been heard is not sent again.
        if (sperre.aufgeben) {
            buch.nichtGesendet();
            abgelaufen();
            return stumm();
        }
        if (sperre.bis == 0 && !sperre.probe)
            break;
        if (!gehalten) {
            gehalten = true;
            ++SerialPortControl::gehalteneBefehle();
        }
        if (sperre.bis > 0) {
            datenAbwarten(port, sperre.bis);
            continue;
        }
        if (!port.schreiben(probe->befehl))
            break; // the port failed: writing the command will say so
        buch.probeGesendet(probe->art, port.jetzt(), probe->timeout * instrumente().antwortFaktor);
        auto probeLesen = probe->lesen;
        Lesung pl = Lesung::Offen;
        if (antwortAbwarten(port, probeLesen, pl)) {
            if (buch.beendet())
                return ergebnis(pl);
            continue;
        }
        if (pl != Lesung::Offen)
            break;
        buch.abgelaufen();
        // A command that changes the instrument goes only with the port in
        // step: the attempt ends unsent, as a silent one.
        if (v.m_befehl.wirkung) {
            buch.nichtGesendet();
            abgelaufen();
            return stumm();
        }
    }
    int fehler = 0;
    if (!port.schreiben(befehl, &fehler)) {
        buch.nichtGesendet();
        fehlerZaehlen(r, fehler);
        return 0;
    }
    buch.gesendet(port.jetzt(), timeout * instrumente().antwortFaktor);
    v.m_gelesenBeimSenden = buch.gelesen();
    v.m_frueherBeimSenden = buch.schuldet(port.jetzt(), false);
    r.Zustand = QStringLiteral("9");
    if (antwortAbwarten(port, lesen, l))
        return ergebnis(l);
    if (l != Lesung::Offen) {
        buch.abgelaufen(); // the port failed
        return 0;
    }
    const int erg = abgelaufen();
    if (erg == -1) {
        buch.eigeneGenommen();
        return -1;
    }
    buch.abgelaufen();
    return stumm();
}

} // namespace lunqar::instr
