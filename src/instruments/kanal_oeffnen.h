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
// command of that kind. Of two commands of one kind, the question (`frage`)
// says whether a reply to the one would tell the other the same: the same
// command at the same line speed (a command at another speed asks whether
// the instrument listens there), and for the distance meter any two of a
// kind (an acknowledgement only says a command was heard). A command whose
// wait ran out is owed its reply a while longer (`ausstehendBis`). A reply
// answers the oldest owed command it fits and is dropped unread (nothing
// stored or counted); one that fits none is this attempt's when it fits
// its command, and is dropped otherwise. A reply that cannot be read at all
// (its check is wrong) says nothing of whose it is: it is this attempt's,
// which then asks again. A reply of this attempt's settles every command
// before it: in order, their replies would have come first.
//
// Nothing but their order tells apart the replies of two commands of one
// kind. A command that asks the same question as an earlier one still owed
// (the next attempt of a transaction, the meter's "o" after "p") goes out as
// soon as the one before has its reply or its time-out, so a silent
// instrument takes just its attempts and time-outs. A reply that comes
// while it waits and is counted for such an earlier command is set aside
// (`beiseite`): it is the earlier command's when the instrument heard that
// one, or this attempt's when it did not. Which, the replies after it tell.
// Another reply that fits a command owed before means the one set aside was
// the earlier command's, and this attempt goes on waiting for its own; when
// the time-out passes with a reply set aside, the attempt waits on until a
// further reply comes (the set-aside one was an earlier command's, and the
// attempt fails) or the port owes nothing any more (the earlier command was
// not heard, and the reply set aside is taken as this attempt's). So a
// transaction whose replies all come late fails, and one whose first
// command went unheard gets the answer to the next. A command of a kind
// still owed a reply to another question (GP2 after GP0) goes out only when
// that reply is in or its owed time has passed, with the event loop
// running as in the reply wait. A reply that stays away past its owed time
// means the instrument did not hear the command or does not answer (it fell
// silent, or takes no command of that check mode): the port then owes
// nothing, and owes no reply until the instrument answers again. So no
// command goes out before the reply to the one before is in or its time-out
// has passed, and no reply late by less than its owed time is taken for the
// answer to another question.
struct Versuch {
    explicit Versuch(SerialPortControl* port = nullptr, int art = 0, const QByteArray& frage = {})
        : port(port), art(art), frage(port ? frage + '\0' + port->settings().toLatin1() : frage)
    {
    }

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

    // Whether a complete reply (its bytes `roh`) that can answer the
    // commands of the kinds for which `passt(art)` is true is this attempt's.
    // A pass over the buffer alone (no port) takes every reply as its own.
    template <typename Passt>
    bool eigene(Passt passt, const QByteArray& roh)
    {
        if (!port)
            return true;
        SerialPortControl::SpaeteAntworten& s = port->spaeteAntworten();
        aufraeumen(s);
        for (qsizetype i = 0; i < s.offen.size(); ++i)
            if (passt(s.offen[i].art)) {
                const bool gleich = gesendet && !ueberfaellig && s.offen[i].art == art && s.offen[i].frage == frage;
                beiseite = gleich ? roh : QByteArray();
                s.offen.remove(0, i + 1);
                return false;
            }
        return gesendet && passt(art);
    }
    // Whether a complete reply that cannot be read is this attempt's: once
    // its command has gone out.
    bool unlesbare() const { return !port || gesendet; }

    // The earliest time until which the port owes a reply; 0 when it owes none.
    double fruehestens() const
    {
        if (!port)
            return 0;
        SerialPortControl::SpaeteAntworten& s = port->spaeteAntworten();
        aufraeumen(s);
        double bis = 0;
        for (const SerialPortControl::Ausstehend& a : s.offen)
            bis = bis == 0 ? a.bis : qMin(bis, a.bis);
        return bis;
    }
    // Until when the command waits before it goes out: while a command of
    // its kind that asked another question is owed its reply (the port owes
    // nothing after the first owed time that passes); 0 when it need not.
    double wartenBis() const
    {
        if (!port)
            return 0;
        const double bis = fruehestens();
        for (const SerialPortControl::Ausstehend& a : port->spaeteAntworten().offen)
            if (a.art == art && a.frage != frage)
                return bis;
        return 0;
    }
    bool schuldet() const { return port && !port->spaeteAntworten().offen.isEmpty(); }

    // The time-out passed without this attempt's reply: the port owes it
    // until `bis`, unless the instrument is silent.
    void ausstehen(double bis)
    {
        if (!port || ueberfaellig)
            return;
        ueberfaellig = true;
        SerialPortControl::SpaeteAntworten& s = port->spaeteAntworten();
        if (!s.stumm)
            s.offen.append({bis, art, frage});
    }

    SerialPortControl* port;
    int art;
    QByteArray frage;
    bool gesendet = false;      // the command went out
    bool beantwortet = false;   // a reply of this attempt's own ended it
    bool ueberfaellig = false;  // its time-out passed
    QByteArray beiseite;        // a reply counted for an earlier command of this question
};

// How long a command whose time-out passed is owed its reply (see Versuch):
// three and a half time-outs from its sending, so that a reply that comes
// up to three time-outs after its command, with half a time-out to spare on
// a busy machine, is known as late. A transaction of three attempts has
// taken three time-outs when it fails, so a command of its kind to another
// question that follows waits half a time-out when the instrument is silent.
inline double ausstehendBis(double gesendet, qint64 grenzeMs)
{
    return gesendet + 3.5 * double(grenzeMs) / 1000.0;
}

// The read loop of one attempt: reading passes, each after the event loop
// woke on data, until a complete reply of this attempt's is in or the
// time-out has passed. -1 for a good reply; 0 at once for one that is no
// good; at the time-out, with a reply set aside (see Versuch), the wait
// goes on until a further reply says it was an earlier command's or the
// port owes nothing and it is taken; otherwise what `abgelaufen()` answers
// (-1 when it finds the reply whole after all), after counting why nothing
// came. A reply not in is then owed by the port a while longer.
template <typename Kanal, typename Lesen, typename Abgelaufen>
int antwortAbwarten(SerialPortControl& port, qint64 grenzeMs, Kanal& r, Versuch& v, Lesen lesen,
                    Abgelaufen abgelaufen)
{
    r.Zustand = QStringLiteral("9");
    const double bis = ausstehendBis(MonotonSekunden(), grenzeMs);
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        switch (lesen()) {
        case Lesung::Gut: v.beantwortet = true; return -1;
        case Lesung::Verworfen: v.beantwortet = true; return 0;
        case Lesung::Offen: break;
        }
        qint64 rest = grenzeMs - uhr.elapsed();
        if (rest < 0) {
            if (v.beiseite.isEmpty()) {
                const int erg = abgelaufen();
                v.beantwortet = erg == -1;
                if (!v.beantwortet)
                    v.ausstehen(bis);
                return erg;
            }
            v.ausstehen(bis);
            const double frist = v.fruehestens();
            if (frist <= 0) {
                // Nothing owed any more: the earlier command went unheard,
                // and the reply set aside is this attempt's. Read again.
                r.Puffer.prepend(std::exchange(v.beiseite, {}));
                continue;
            }
            rest = qint64((frist - MonotonSekunden()) * 1000.0);
        }
        port.aufDatenWarten(int(rest) + 1);
    }
}

// Longest stretch of bytes that came before a command and is kept for the
// owed reply it may be the start of; every reply of the three instruments
// is shorter.
constexpr qsizetype AltGrenze = 512;

// Sends one attempt's command and waits for its reply (see Versuch). First
// the replies still owed to commands of this kind that asked another
// question come in or their owed time passes, with the event loop running
// as in the reply wait. The replies that came before the command are then
// looked at as earlier commands'; what is left of one still arriving is
// kept in the buffer while the port owes a reply, and dropped otherwise.
// 0 with the error counted when the command cannot be written
// (`v.gesendet` false).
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
    const int erg = antwortAbwarten(port, grenzeMs, r, v, lesen, abgelaufen);
    if (v.beantwortet)
        port.spaeteAntworten() = {}; // answered: the instrument hears this port again
    return erg;
}

} // namespace lunqar::instr
