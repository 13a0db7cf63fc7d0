#pragma once
// Which reply answers which command on one port, and when a command may go
// out. One book per port, kept while the same device is opened again; the
// protocol modules tell it of their commands, reads and replies and follow
// what it answers (`versuchen()` in kanal_oeffnen.h). It keeps no clock of
// its own: every call is told the time.
//
// What an instrument promises: it works through what it heard one command
// at a time, in the order heard, and answers each at most once; the reply
// to a command it heard begins within six of that command's time-outs
// after the later of the moment it went out and the end of the reply
// before it; it sends nothing it was not asked for. A reply fits some kinds
// of command by its form. Order and count decide whose a reply is; the
// clock only makes the program wait longer (README.md shows why):
//
// 1. Owed. A command is owed from when it goes out until
//    a. a whole readable reply, or one cut by the start of another,
//       settles it: the reply's candidates are the owed commands it fits
//       that went out before the read that brought its first byte (the
//       port is read just before every write); it settles its oldest
//       candidate and every command before it;
//    b. or the port was quiet for it: every command before it is settled,
//       and a read that began six of its time-outs after the later of its
//       going out and the last input (read, or lost while the port was
//       closed) brought nothing.
// 2. Answer. A whole readable reply answers the prepared attempt when every
//    candidate asks its question (the same text; a reading or an effect
//    only within its transaction, another question only with no effect
//    sent between). Else it is dropped; where the sent attempt is among its
//    candidates, a question is asked again, an effect waits on. Where the
//    candidates share one form, the device answers in it. A reply cut by
//    the start of another settles by order, an unreadable one nothing;
//    neither answers, and either ends the wait of a settling command among
//    its candidates, and of an attempt that is its only one.
// 3. Pace. A command goes once the one sent before it is settled, had a
//    reply only its transaction's commands of its text could have sent (or
//    is an attempt whose transaction such a reply answered), or had its
//    time-out; a command without an effect also once that one may
//    have had its reply (one it fits came after it); an effect held where
//    that one may have had its reply sends its settling command instead.
//    A question asked again in its transaction (an attempt, or a settling
//    command) after the last one sent may have had its reply waits for the
//    quiet of every command owed, or a reply, where the replies owed to
//    other questions, at the device's lateness each, would take longer
//    than that quiet.
// 4. Step. While a command of its kind and another question is owed (for
//    an effect: any of its kind), the protocol's settling command (no
//    effect, of another kind) goes instead, until none is. One whose wait
//    passes with no reply finds the port silent: a question then goes as
//    it is, an effect ends its attempt unsent. Without a settling command
//    the command goes, and its dropped replies do the count. An effect goes
//    again only where nothing came between it and what settled it but whole
//    replies it does not fit (by order it was not heard); else, a reply
//    begun included, it waits for its own a time-out after the last input
//    while it is owed, and is not sent again.
// 5. Waits, a matter of speed. A command waits from the later of its going
//    out, the last readable reply with candidates, and when the replies owed
//    before it (an attempt's: to other questions) are due (the first a
//    time-out or the most its question may have shown after it could be
//    begun on, the others that most each, never past the promise); then its
//    time-out, or, for an attempt that may be retried, the lateness its
//    question showed (else the device's, in time-outs) and half a time-out,
//    up to five and a half, at least one; never past the promise of every
//    command owed. A readable reply shows its oldest candidate's question a
//    lateness of at most its time since the oldest candidate went out, and
//    at least since the latest: it showed the one shown before where that
//    lies between, else the nearer bound, the higher where none was shown;
//    the device the lower.
//
// What the wire cannot tell, and what it costs, is in README.md.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVarLengthArray>

namespace lunqar {

// What a protocol module tells the book of a command.
struct Befehlsart {
    // The protocol's kind: a complete reply is asked whether it can answer a
    // command of this kind. Replies to two commands of one kind have one
    // form, so the one can be taken for the other's.
    int art = 0;
    // What it asks, the line speed included: a reply to one command is as
    // good as a reply to another of the same question.
    QByteArray frage;
    // A variant of the command that an instrument may never answer (the
    // receiver's check mode): which variants the device answers is kept.
    int form = 0;
    // It asks its question only within its transaction: a reading (the beam
    // or the target may have moved since), or a command that changes the
    // instrument (an acknowledgement says only that its own command was
    // heard).
    bool nurImAustausch = false;
    // It changes the instrument: a question asked before it is another
    // question after it, and it goes only with the port in step.
    bool wirkung = false;
};

class Antwortbuch {
public:
    // Another device on the port: nothing of the last one's is owed.
    void vergessen();

    // An attempt of transaction `austausch` is about to go out;
    // `wiederholbar`: another attempt of it may follow.
    void vorbereiten(const Befehlsart& befehl, quint64 austausch, bool wiederholbar = false);

    // What holds the prepared attempt before it goes out.
    struct Sperre {
        double bis = 0;        // rule 3: until then, and then it is looked at again; 0: free
        bool probe = false;    // rule 4: the settling command goes (when `bis` is 0)
        bool aufgeben = false; // rule 4: an effect not to be sent again: the attempt ends unsent
    };
    // `probe`: the protocol's settling command for it, null when it has none.
    Sperre sperre(double jetzt, const Befehlsart* probe = nullptr);
    // It went out at `jetzt` and waits at least `zeitgrenze` seconds.
    void gesendet(double jetzt, double zeitgrenze) { eintragen(m_befehl, jetzt, zeitgrenze, false); }
    // The settling command went out for the attempt prepared, which stays
    // prepared and unsent.
    void probeGesendet(const Befehlsart& probe, double jetzt, double zeitgrenze)
    {
        eintragen(probe, jetzt, zeitgrenze, true);
    }
    // It could not be written: nothing is owed for it.
    void nichtGesendet() { beenden(); }
    // Until when the command sent waits for its reply (rule 5).
    double wartenBis() const;

    // A read that began at `vor` and ended at `nach` brought `neu` bytes.
    void eingangGelesen(double vor, double nach, qsizetype neu);
    // The port was closed until `bis`: what came meanwhile was lost unread,
    // so the last input may have ended then.
    void blindBis(double bis) { m_eingangUm = qMax(m_eingangUm, bis); }

    // A complete reply came that can answer the kinds for which `passt(art)`
    // holds: true when it is the attempt's answer, which ends the attempt
    // (sent or not); false when it is dropped unread. `abEnde`: bytes from
    // the reply's first one to the end of what was read, `nachEnde` from
    // the byte after its last one; -1 when not known.
    template <typename Passt>
    bool antwort(Passt passt, double jetzt, qsizetype abEnde = -1, qsizetype nachEnde = -1)
    {
        return zuordnen(passendFuer(passt), Lesbar, jetzt, abEnde, nachEnde);
    }
    // A complete reply came that cannot be read: true when it ends the sent
    // attempt; false when it may be noise or another command's.
    bool unlesbar(double jetzt, qsizetype abEnde = -1, qsizetype nachEnde = -1);
    // A reply that can answer the kinds for which `passt(art)` holds began
    // and never ended (another reply came after it): it settles by order as
    // a readable one, answers nothing, and ends waits as `unlesbar`.
    template <typename Passt>
    void abgebrochen(Passt passt, double jetzt, qsizetype abEnde)
    {
        zuordnen(passendFuer(passt), Abgebrochen, jetzt, abEnde, -1);
    }
    // The wait of the command sent ran out, or its port failed, with no
    // reply taken. For a settling command: the port is silent for the rest
    // of the transaction.
    void abgelaufen();
    // What came without its end was checked whole at the time-out and taken
    // as the attempt's own (only where nothing before it was owed as it went
    // out): it settles every command.
    void eigeneGenommen();

    // The prepared attempt is over: answered, ended, run out, or not sent.
    bool beendet() const { return !m_vorbereitet; }
    // A command sent is waited for (the attempt, or its settling command).
    bool laeuft() const { return m_laufendNr != 0; }
    // A readable reply that may have been the sent attempt's own was
    // dropped: a question asks again at once, an effect is not sent again.
    bool zweifel() const { return m_zweifel; }
    // The device has answered a command of that form.
    bool formBeantwortet(int form) const { return m_formen.contains(form); }

    // Whether a reply to a command sent (`laufenderAuch`: or to the one
    // waited for) may still come, as if a read at `jetzt` brought nothing
    // (ask when nothing waits unread).
    bool schuldet(double jetzt, bool laufenderAuch = true) const;
    // Bytes read in all: what came after a command went out is what was
    // read since.
    qint64 gelesen() const { return m_bytes; }

private:
    struct Eintrag {
        Befehlsart befehl;
        quint64 austausch = 0;
        quint64 nr = 0;        // counted as they go out
        quint64 wirkungen = 0; // effects sent before it
        qint64 bytes = 0;      // bytes read before it went out
        bool vielleicht = false; // a reply that may be its own, or no whole reply, came after it
        double gesendet = 0;
        double zeitgrenze = 0;
    };

    template <typename Passt>
    QVarLengthArray<bool, 16> passendFuer(Passt passt) const
    {
        QVarLengthArray<bool, 16> passend;
        for (const Eintrag& e : m_liste)
            passend.append(passt(e.befehl.art));
        return passend;
    }
    enum Form { Lesbar, Abgebrochen, Unlesbar };
    bool zuordnen(QVarLengthArray<bool, 16> passend, Form form, double jetzt, qsizetype abEnde, qsizetype nachEnde);
    void eintragen(const Befehlsart& befehl, double jetzt, double zeitgrenze, bool probe);
    // The first `n` commands are settled; `still`: by a quiet port.
    void erledigen(qsizetype n, bool still);
    // An effect that may have been heard: something came after it that was
    // no whole reply of another command's.
    bool vielleichtGehoert(const Eintrag& e) const;
    double stillAb(const Eintrag& e) const;
    // When a read that brings nothing settles the oldest command owed by
    // quiet (rule 1b); infinite when none is owed.
    double stillBis() const;
    // The lateness its question showed; `hoechstens`: the most the last
    // reply may have shown.
    double verzug(const Eintrag& e, bool hoechstens = false) const;
    bool fragtWie(const Eintrag& e, const Befehlsart& befehl, quint64 austausch) const;
    void beenden();

    QList<Eintrag> m_liste;             // owed, in the order they went out
    struct Verzug {
        double wert = 0;       // as rule 5 learns it
        double hoechstens = 0; // since the oldest candidate of the last reply went out
    };
    QHash<QByteArray, Verzug> m_verzug; // per question: the lateness its replies showed
    double m_verzugAnteil = 0;          // ... the last one's, in its time-outs
    QSet<int> m_formen;                 // the forms the device has answered in
    quint64 m_wirkungen = 0;            // effects sent
    quint64 m_nummer = 0;               // of the last command that went out
    quint64 m_beantwortetBis = 0;       // rule 3: that one had a reply of its transaction
    quint64 m_vielleichtBis = 0;        // ... that one may have had its reply
    quint64 m_stummIn = 0;              // the transaction that found the port silent
    quint64 m_gehoertIn = 0;            // the transaction whose effect may have been heard

    Befehlsart m_befehl;      // the attempt prepared
    quint64 m_austausch = 0;  // its transaction
    bool m_wiederholbar = false;
    bool m_vorbereitet = false;
    bool m_zweifel = false;
    quint64 m_laufendNr = 0;  // the number of the command waited for; 0 none
    // That command is the attempt's settling command (set as one goes out,
    // read only while one is waited for).
    bool m_probe = false;

    double m_eingangUm = 0;   // the last input read, or lost at a closing, ended then
    double m_antwortUm = 0;   // the last readable reply with candidates came then
    // The reads that brought bytes, newest last: where their bytes end in
    // all that was read, and the commands that had gone out before them.
    struct Eingang {
        qint64 ende = 0;
        quint64 nummer = 0;
    };
    QList<Eingang> m_eingaenge;
    qint64 m_bytes = 0;     // read in all
    qint64 m_gedeckt = 0;   // ... up to the end of the last whole reply
};

} // namespace lunqar
