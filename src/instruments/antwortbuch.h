#pragma once
// Which reply answers which command on one port, and when a command may go
// out. One book per port, kept while the same device is opened again; the
// protocol modules tell it of their commands and replies and follow what it
// answers (`versuchen()` in kanal_oeffnen.h). It keeps no clock of its own:
// every call is told the time.
//
// What an instrument promises: it answers each command it hears at most
// once, in the order heard, and sends nothing it was not asked for; the
// reply to a command it heard begins within six of that command's time-outs
// after it went out. A reply fits some kinds of command by its form. The
// book keeps the latest 256 commands sent; the rule (README.md shows why the
// count settles a doubt):
//
// 1. A whole readable reply's candidates are the book's commands it fits,
//    sent before the read that brought its first byte, whose six time-outs
//    had not passed when it may have begun (since the read before the one
//    that brought its first byte; read as a wait for data ended, within the
//    50 ms such a wait may take to wake up). It settles its oldest candidate
//    and every command before it; where they share one form, the device
//    answers in it. It answers the prepared attempt when every candidate
//    asks its question: the same text, a reading or an effect only within
//    its transaction, another question only with no effect sent between.
//    Else it is dropped; one that may be the sent attempt's own ends that
//    attempt (a question is asked again at once, an effect waits on and is
//    not sent again). A cut or unreadable reply settles nothing; it ends the
//    wait of a settling command that may have sent it, and of an attempt
//    that alone may have.
// 2. A command goes once the one before it was settled, had a reply that
//    only its transaction's commands of its text (its attempts, or its
//    settling commands) could have sent, or had its time-out; a command with
//    no effect also once any reply came after that one went out.
// 3. While a command of its kind and another question is in the book, the
//    protocol's settling command (harmless, of another kind) goes instead,
//    under rule 2, until none is; for an effect, also while the one before
//    it is not freed by rule 2 and a reply its settling command's kind fits
//    began to be read since it went out (the count goes on, not the
//    clock). One whose wait passes with no reply finds the port silent:
//    until a readable reply, a question then goes as it is; an effect ends
//    its attempt unsent, and its next attempt settles again.
//    Without a settling command the command goes, and its dropped replies do
//    the count.
// 4. A settling command waits its time-out, or until a reply settles a
//    command; an attempt that may be retried the lateness its question (else
//    the device, in time-outs) showed, up to five time-outs, and half a
//    time-out, at least its time-out; the last attempt its time-out. Each
//    wait counts from the replies owed ahead by their question's lateness,
//    and again from each reply that settles a command; an attempt's ends
//    by the six time-outs within which its own reply begins. A readable
//    reply shows its oldest candidate's question a lateness between its
//    time since its last candidate and since that oldest one (the one shown
//    before, where it lies between; the device's, in that one's time-outs).
//
// What the wire cannot tell, and what it costs, is in README.md.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVarLengthArray>

#include <limits>
#include <optional>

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
    // question after it, and it is never sent again behind a reply that may
    // have been its own.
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
        double bis = 0;     // rule 2: until then, and then it is looked at again; 0: free
        bool probe = false; // rule 3: the settling command goes (when `bis` is 0)
    };
    // `probe`: the protocol's settling command for it; null when it has none.
    Sperre sperre(double jetzt, const Befehlsart* probe = nullptr);
    // It went out at `jetzt` and waits at least `zeitgrenze` seconds.
    void gesendet(double jetzt, double zeitgrenze);
    // The settling command went out for the attempt prepared, which stays
    // prepared and unsent.
    void probeGesendet(const Befehlsart& probe, double jetzt, double zeitgrenze);
    // It could not be written: nothing is owed for it.
    void nichtGesendet() { beenden(); }
    // Until when the command sent waits for its reply (rule 4).
    double wartenBis() const;

    // The port's input was read at `jetzt`: `neu` bytes came; `offen`, bytes
    // of a reply not yet whole were waiting before them.
    void eingangGelesen(double jetzt, qsizetype neu, bool offen);
    // A wait for data ended: what the next read brings came just now, not
    // at any time since the read before.
    void gewartet() { m_wach = true; }

    // A complete reply came that can answer the kinds for which `passt(art)`
    // holds: true when it is the attempt's answer, which ends the attempt
    // (sent or not); false when it is dropped unread. `abEnde`: bytes from
    // the reply's first one to the end of what was read; -1 when not known.
    template <typename Passt>
    bool antwort(Passt passt, double jetzt, qsizetype abEnde = -1)
    {
        return zuordnen(passendFuer(passt), true, jetzt, abEnde);
    }
    // A complete reply came that cannot be read: true when it ends the sent
    // attempt; false when it may be noise or another command's.
    bool unlesbar(double jetzt, qsizetype abEnde = -1);
    // A reply that can answer the kinds for which `passt(art)` holds began
    // and never ended (another reply came after it): as `unlesbar`, among
    // the commands it fits.
    template <typename Passt>
    void abgebrochen(Passt passt, double jetzt, qsizetype abEnde)
    {
        zuordnen(passendFuer(passt), false, jetzt, abEnde);
    }
    // The wait of the command sent ran out, or its port failed, with no
    // reply taken. For a settling command: the port is silent for the rest
    // of the transaction.
    void abgelaufen();
    // What came without its end was checked whole at the time-out and taken
    // as the attempt's own (only while nothing earlier may still come).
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

    // Whether a reply to a command in the book may still come, or may have
    // begun in what waits unread: the start of one that arrived before a
    // command goes out is kept for its end.
    bool schuldet(double jetzt) const;
    // The same for the commands before the sent attempt.
    bool frueherGeschuldet(double jetzt) const;

private:
    struct Eintrag {
        Befehlsart befehl;
        quint64 austausch = 0;
        quint64 nr = 0;        // counted as they go out
        quint64 wirkungen = 0; // effects sent before it
        quint64 antworten = 0; // replies before it went out
        double gesendet = 0;
        double zeitgrenze = 0;
        double spaetestens = 0; // its reply begins by then, or never
    };

    template <typename Passt>
    QVarLengthArray<bool, 16> passendFuer(Passt passt) const
    {
        QVarLengthArray<bool, 16> passend;
        for (const Eintrag& e : m_liste)
            passend.append(passt(e.befehl.art));
        return passend;
    }
    bool zuordnen(QVarLengthArray<bool, 16> passend, bool lesbar, double jetzt, qsizetype abEnde);
    void eintragen(const Befehlsart& befehl, double jetzt, double zeitgrenze);
    // Commands whose reply could only have begun before `ab` are gone.
    void aufraeumen(double ab);
    // How long an attempt of its question waits for its reply (rule 4).
    double wartezeit(const Eintrag& e) const;
    // The command sent and waited for, the last in the book while it is there.
    const Eintrag* laufender() const;
    bool fragtWie(const Eintrag& e, const Befehlsart& befehl, quint64 austausch) const;
    void beenden();
    void verspaetung(const QByteArray& frage, double mindestens, double hoechstens, double zeitgrenze);

    QList<Eintrag> m_liste;            // in the order they went out
    QHash<QByteArray, double> m_verzug; // per question: the lateness its answers showed
    double m_verzugAnteil = 0;         // ... the last one's, in its time-outs
    QSet<int> m_formen;                // the forms the device has answered in
    quint64 m_antworten = 0;           // replies, readable or not
    // Per kind: the last command sent before the last readable reply one of
    // its commands may have sent began to be read (a number, never above a
    // later command's, so it outlives a device).
    QHash<int, quint64> m_antwortJeArt;
    quint64 m_wirkungen = 0;           // effects sent
    quint64 m_nummer = 0;              // of the last command that went out
    quint64 m_beantwortetBis = 0;      // rule 2: that one had a reply of its transaction
    quint64 m_stummIn = 0;             // the transaction that found the port silent

    Befehlsart m_befehl;      // the attempt prepared
    quint64 m_austausch = 0;  // its transaction
    bool m_wiederholbar = false;
    bool m_vorbereitet = false;
    bool m_zweifel = false;
    quint64 m_laufendNr = 0;  // the number of the command waited for; 0 none
    // That command is the attempt's settling command (set as one goes out,
    // read only while one is waited for).
    bool m_probe = false;
    double m_erneuert = 0;    // its wait counts from then

    // What came and is not yet whole began after `m_offenAb`; the reads since
    // then, each with the read before it.
    double m_gelesenUm = 0;
    double m_offenAb = 0;
    bool m_wach = false;
    struct Eingang {
        double seit = 0; // its bytes came after then ...
        // ... and were read then, before every command sent later (not known:
        // before none).
        double gelesen = std::numeric_limits<double>::infinity();
        qsizetype bytes = 0;
    };
    QList<Eingang> m_eingaenge; // newest last
    // The read that brought a reply's first byte, `abEnde` bytes from the end.
    Eingang eingangVon(qsizetype abEnde) const;
};

} // namespace lunqar
