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

// How long a command whose time-out passed is owed its reply: four and a
// half time-outs from its sending, so that a reply up to four time-outs
// late, with half a time-out to spare on a busy machine, is known as late.
constexpr double AusstehendFaktor = 4.5;

// One attempt of a transaction, and which replies are its own.
//
// The instrument answers its commands in order, one reply each (none to a
// command it did not hear), and may answer after the time-out. A reply says
// in part what it answers, so every command has a kind (`art`) and a
// complete reply is asked `passt(art)`: can it answer a command of that
// kind. Two commands ask the same question (`frage`) when a reply to the one
// is as good as one to the other: the same command at the same line speed
// (for the distance meter any acknowledgement). A reading (`messwert`: the
// receiver's M and J, the meter's "g") asks anew once it has its answer.
// The port owes a reply to every command whose time-out passed, each until
// its own time (`Ausstehend::bis`).
//
// A reply answers the oldest owed command it fits; those before it went
// unheard. If that command asked this attempt's question, the reply is the
// answer, taken at once, and this attempt, once sent, is owed its own reply
// in turn; otherwise it is dropped unread. A reply that fits no owed command
// is this attempt's when it fits its command, and settles every owed one. A
// reply that cannot be read (its check is wrong) is this attempt's too.
//
// A command goes out once every command before it has its reply or its
// time-out, and while no command of its kind that asked another question
// is owed a reply (GP2 after GP0). So no command goes out before the reply
// to the one before or its time-out, and no reply is taken for the answer
// to another question.
struct Versuch {
    explicit Versuch(SerialPortControl* port = nullptr, int art = 0, const QByteArray& frage = {},
                     bool messwert = false)
        : port(port), art(art), frage(port ? frage + '\0' + port->settings().toLatin1() : frage),
          messwert(messwert)
    {
    }

    // The replies the port owes, each until its own time.
    QList<SerialPortControl::Ausstehend>& offen() const
    {
        QList<SerialPortControl::Ausstehend>& l = port->ausstehend();
        const double jetzt = MonotonSekunden();
        l.removeIf([jetzt](const SerialPortControl::Ausstehend& a) { return a.bis < jetzt; });
        return l;
    }

    // Whether a complete reply that can answer the commands of the kinds for
    // which `passt(art)` is true is taken for this attempt. A pass over the
    // buffer alone (no port) takes every reply as its own.
    template <typename Passt>
    bool eigene(Passt passt)
    {
        if (!port)
            return true;
        QList<SerialPortControl::Ausstehend>& l = offen();
        for (qsizetype i = 0; i < l.size(); ++i)
            if (passt(l[i].art)) {
                const SerialPortControl::Ausstehend a = l[i];
                l.remove(0, i + 1);
                if (a.frage != frage || a.beantwortet)
                    return false;
                return genommen(a.art, true);
            }
        return gesendet && passt(art) && genommen(art, false);
    }
    // Whether a complete reply that cannot be read is this attempt's: once
    // its command has gone out.
    bool unlesbare() { return (!port || gesendet) && genommen(art, false); }
    // What came was checked whole at the time-out and taken as its own.
    void eigeneGenommen() { genommen(art, false); }

    // Until when the command waits before it goes out (see above); 0 when
    // it need not.
    double wartenBis() const
    {
        if (!port)
            return 0;
        double bis = 0;
        for (const SerialPortControl::Ausstehend& a : offen()) {
            bis = qMax(bis, a.zeitAus);
            if (a.art == art && (a.frage != frage || a.beantwortet))
                bis = qMax(bis, a.bis);
        }
        return bis > MonotonSekunden() ? bis : 0;
    }
    bool schuldet() const { return port && !offen().isEmpty(); }

    // The attempt ended, with a reply taken for it (`gut`: a good one) or
    // without: its command is owed a reply unless the reply was its own,
    // which settles every command before it.
    void abschliessen(bool gut)
    {
        if (!port)
            return;
        QList<SerialPortControl::Ausstehend>& l = port->ausstehend();
        if (beantwortet && !stellvertretend)
            l.clear();
        else if (gesendet)
            l.append({zeitAus, bis, art, frage, false});
        if (beantwortet && gut && messwert)
            for (SerialPortControl::Ausstehend& a : l)
                if (a.frage == frage)
                    a.beantwortet = true;
    }

    SerialPortControl* port;
    int art;
    QByteArray frage;
    bool messwert;
    bool gesendet = false;       // the command went out
    double zeitAus = 0;          // then its time-out passes
    double bis = 0;              // and it is owed its reply until then
    bool beantwortet = false;    // a reply was taken for it
    bool stellvertretend = false; // that reply answered an earlier command of its question
    int antwortArt = 0;          // the kind of the command that reply answered

private:
    bool genommen(int a, bool frueher)
    {
        beantwortet = true;
        stellvertretend = frueher;
        antwortArt = a;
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
            v.abschliessen(l == Lesung::Gut);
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
    v.abschliessen(erg == -1);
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
        v.abschliessen(l == Lesung::Gut);
        return l == Lesung::Gut ? -1 : 0;
    };
    for (double bis = v.wartenBis(); bis > 0;) {
        const Lesung l = lesen();
        if (v.beantwortet)
            return vorherBeantwortet(l);
        if (l != Lesung::Offen)
            break; // the port failed: writing the command will say so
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
    const double jetzt = MonotonSekunden();
    v.zeitAus = jetzt + double(grenzeMs) / 1000.0;
    v.bis = jetzt + AusstehendFaktor * double(grenzeMs) / 1000.0;
    return antwortAbwarten(port, grenzeMs, r, v, lesen, abgelaufen);
}

} // namespace lunqar::instr
