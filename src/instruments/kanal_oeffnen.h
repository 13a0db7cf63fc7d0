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

// One attempt as the reading passes see it: which complete replies are its
// own (the port's book decides, see antwortbuch.h). Without a port (a pass
// over the buffer alone, as the fuzz targets make it) every reply is its own.
class Versuch {
public:
    Versuch() = default;
    Versuch(SerialPortControl& port, const Befehlsart& befehl) : m_port(&port), m_befehl(befehl) {}

    // Whether a complete reply that can answer the commands of the kinds for
    // which `passt(art)` holds is this attempt's answer; false when it is
    // dropped unread.
    template <typename Passt>
    bool eigene(Passt passt)
    {
        if (!m_port)
            return true;
        m_beantwortet = m_port->antwortbuch().antwort(passt, m_port->jetzt());
        return m_beantwortet;
    }
    // Whether a complete reply that cannot be read is this attempt's.
    bool unlesbare()
    {
        if (!m_port)
            return true;
        m_beantwortet = m_port->antwortbuch().unlesbar(m_port->jetzt());
        return m_beantwortet;
    }
    // Whether a reply to an earlier command may still come (what came
    // without its end at the time-out may then be the start of that one).
    bool frueherGeschuldet() const
    {
        return m_port && m_port->antwortbuch().frueherGeschuldet(m_port->jetzt());
    }
    bool gesendet() const { return m_gesendet; }
    bool beantwortet() const { return m_beantwortet; }
    // On a port, not a pass over the buffer alone.
    bool mitPort() const { return m_port != nullptr; }

private:
    template <typename Kanal, typename Lesen, typename Abgelaufen>
    friend int versuchen(SerialPortControl& port, const QByteArray& befehl, double timeout, Kanal& r, Versuch& v,
                         Lesen lesen, Abgelaufen abgelaufen);

    SerialPortControl* m_port = nullptr;
    Befehlsart m_befehl;
    bool m_gesendet = false;
    bool m_beantwortet = false;
};

// Longest stretch of bytes that came before a command and is kept for the
// owed reply it may be the start of; every reply of the three instruments
// is shorter.
constexpr qsizetype AltGrenze = 512;

// Sends one attempt's command once the port's book lets it go, and reads
// its reply until one is taken for it or the time-out has passed. Until it
// may go out, the replies that come are read as they come, and one that
// answers its question ends the attempt unsent. Just before it goes out,
// what came meanwhile is read as earlier commands' replies; what is left of
// one still arriving is kept while a reply may still come, and dropped
// otherwise. -1 for a good reply; 0 at once for one that is no good; at the
// time-out, what `abgelaufen()` answers (-1 when it finds the reply whole
// after all), after counting why nothing came. 0 with the error counted
// when the command cannot be written (`v.gesendet()` false).
template <typename Kanal, typename Lesen, typename Abgelaufen>
int versuchen(SerialPortControl& port, const QByteArray& befehl, double timeout, Kanal& r, Versuch& v, Lesen lesen,
              Abgelaufen abgelaufen)
{
    Antwortbuch& buch = port.antwortbuch();
    buch.vorbereiten(v.m_befehl, port.austauschNummer());
    v.m_gesendet = false;
    v.m_beantwortet = false;
    auto ergebnis = [](Lesung l) { return l == Lesung::Gut ? -1 : 0; };
    double bis = buch.sendenAb(port.jetzt());
    if (bis > 0)
        ++SerialPortControl::gehalteneBefehle();
    while (bis > 0) {
        const Lesung l = lesen();
        if (v.m_beantwortet)
            return ergebnis(l);
        if (l != Lesung::Offen)
            break; // the port failed: writing the command will say so
        // A reply just read may have settled what held this one.
        bis = buch.sendenAb(port.jetzt());
        if (bis > 0)
            port.aufDatenWarten(int((bis - port.jetzt()) * 1000.0) + 1);
    }
    r.Puffer.append(port.eingangAbholen());
    if (buch.schuldet(port.jetzt())) {
        const Lesung l = lesen(); // its complete replies are earlier commands'
        if (v.m_beantwortet)
            return ergebnis(l);
    }
    if (!buch.schuldet(port.jetzt()))
        r.Puffer.clear();
    else if (r.Puffer.size() > AltGrenze)
        r.Puffer.remove(0, r.Puffer.size() - AltGrenze);
    const qint64 grenzeMs = qint64(timeout * instrumente().antwortFaktor * 1000.0);
    int fehler = 0;
    if (!port.schreiben(befehl, &fehler)) {
        buch.nichtGesendet();
        fehlerZaehlen(r, fehler);
        return 0;
    }
    v.m_gesendet = true;
    buch.gesendet(port.jetzt(), double(grenzeMs) / 1000.0);
    const qsizetype vorher = r.Puffer.size();

    r.Zustand = QStringLiteral("9");
    const double ab = port.jetzt();
    for (;;) {
        const Lesung l = lesen();
        if (l != Lesung::Offen) {
            if (!v.m_beantwortet)
                buch.abgelaufen(); // the port failed
            return ergebnis(l);
        }
        const qint64 rest = grenzeMs - qint64((port.jetzt() - ab) * 1000.0);
        if (rest < 0)
            break;
        port.aufDatenWarten(int(rest) + 1);
    }
    const int erg = abgelaufen();
    if (erg == -1) {
        buch.eigeneGenommen();
    } else {
        ++SerialPortControl::abgelaufeneWartezeiten();
        buch.abgelaufen(r.Puffer.size() > vorher);
        emit port.warteZeitAbgelaufen();
    }
    return erg;
}

} // namespace lunqar::instr
