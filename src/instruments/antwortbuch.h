#pragma once
// Which reply answers which command on one port, and when a command may go
// out. One book per port, kept while the same device is opened again; the
// three protocol modules tell it of their commands and replies and follow
// what it answers (`versuchen()` in kanal_oeffnen.h). It keeps no clock of
// its own: every call is told the time.
//
// An instrument answers the commands it hears in order, one reply each, and
// may answer after the time-out; a command it did not hear gets nothing. A
// reply tells by its form which commands it can answer (`passt(art)`: the
// receiver's reply type and check mode, the power control's GP reply or
// another code, the distance meter's distance or acknowledgement). Two
// commands ask the same question (`frage`) when a reply to the one is as
// good as a reply to the other: the same query at the same line speed (a
// poll, "S", "GP2"). A reading (the receiver's M and J, the meter's "g")
// asks its question only within its transaction, since the beam or the
// target may have moved; so does a command that changes the instrument
// ("SP4", "SE", the meter's "p", "o", "c"): an acknowledgement says only
// that the command it answers was heard, and only its own says that this
// one was.
//
// The book keeps every command that went out while its reply may still
// come. Its rules, in rank (a wrong value costs more than a failure, a
// failure more than a wait):
//
// 1. No command takes another command's reply as its value. The commands a
//    reply may answer are its candidates, those it fits of: every attempt of
//    the running transaction, and every earlier command until six of its
//    time-outs after its sending (a reply up to five time-outs late, with
//    one to spare), or until the replies before it could come if that is
//    later (the instrument answers in order: a poll behind a late reading
//    is as late), unless the order settled it first; on any port, whether
//    or not the device has answered before. A reply is judged by when it
//    may have begun to arrive (`eingangGelesen`): bytes wait unread between
//    transactions, and a reply may come in pieces. A reply whose candidates
//    do not all ask one question is nobody's value: it is dropped unread.
//    Since the next command's own reply would then be dropped too, a
//    command is held before it goes out while a command of its kind and of
//    another question may still be answered.
// 2. A reply whose candidates all ask the waiting attempt's question is its
//    answer, whichever attempt it came for (a late reply within the
//    transaction, a poll asked before); it ends the attempt, sent or still
//    held. A command that changes the instrument asks its question only
//    within its transaction, so an acknowledgement answers it only when an
//    attempt of it was sent.
// 3. Within 1 and 2, the protocol's costs. A hold is settled by the
//    instrument's order wherever it has a settling command: a harmless
//    command of another kind, whose reply none of the held commands can
//    take (`Sperre::probe`: the receiver's poll before an M, J or S; the
//    meter's "o" before a "g", and a "g" before an acknowledged command;
//    the power control's "GP0" before "SP4" or "SE"). A reply to it, or to
//    any command after the held ones, settles every command before it,
//    answered or never to be; an earlier attempt's reply that comes
//    meanwhile answers the held command. An instrument that answers none of
//    the settling commands sent is silent (`stumm`): the command goes, and a
//    reply that comes after all is judged against every candidate. Where
//    there is no settling command (a GP command after a GP command), a
//    command is held on the clock: as long as the other command's reply may
//    come, or, when a reply came that may have been an earlier attempt's,
//    that reply's lateness and half a time-out (`haltBis`); on a port that
//    has never answered only for the time-out of the one before (silent, not
//    late: the start-up search walks on). Every command waits for the
//    command before it to get a reply or its time-out (`erwartetBis`); a
//    reply that may have been an earlier attempt's counts as the running
//    attempt's for this when it cannot have begun before that one went out
//    and came in its own time (as late as its command's replies have shown
//    to come; before its command's have, as late as the device's last, or
//    within a quarter time-out unless that one came after its time-out: a
//    reading's lateness is its measuring too). A reply later than that
//    shows the instrument slow, not deaf: the retries after the attempt it
//    may have answered are expected by the lateness it showed
//    (`langsamBis`). A command whose reply cannot be
//    taken for theirs goes, and waits for its own behind them (a poll sent
//    into a receiver still measuring the M asked again would otherwise
//    fail its attempts behind it); one whose reply could be is held until
//    a settling command's reply, or on the clock.
//    A command held goes out as soon as what held it is settled.
//
// A reply answers one of its candidates, and the instrument answers in
// order: every command before the oldest candidate went unheard, and the
// oldest is settled either way. The later candidates may still be
// answered. A reply with no candidate is dropped. A reply that cannot be
// read may be noise: it settles nothing unless every candidate asks the
// waiting attempt's question, and it ends the attempt (which asks again at
// once) only when no earlier attempt may have sent it. A reply dropped
// because it may have been an earlier command's of another question, and
// that settled every such command, ends the sent attempt when another
// follows: the next attempt's reply can then be told.
//
// Where the wire cannot tell, what it costs (measured in README.md): a GP
// query of the power control right after a GP query of another question
// whose replies were lost, cut or later than the lateness shown can have
// its own reply dropped, and fails after its attempts; its value is never
// the other's. An instrument that stops answering and comes back may lose
// the first replies after it came back, where they could be late replies
// to the commands it did not answer. A reply later than six time-outs
// after its command, and after the replies before it, is taken for the
// next command it fits, or settles a later one of its form whose own reply
// the one after may then take.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVarLengthArray>

namespace lunqar {

// What a protocol module tells the book of a command.
struct Befehlsart {
    // The protocol's kind: a complete reply is asked whether it can answer a
    // command of this kind. Replies to two commands of one kind have one
    // form, so the one can be taken for the other's.
    int art = 0;
    // What it asks (see above), the line speed included.
    QByteArray frage;
    // A variant of the command that an instrument may never answer (the
    // receiver's check mode): which variants the device answers is kept.
    int form = 0;
    // It asks its question only within its transaction: a reading, or a
    // command that changes the instrument.
    bool nurImAustausch = false;
};

class Antwortbuch {
public:
    // Another device on the port: nothing of the last one's is owed.
    void vergessen();

    // An attempt of transaction `austausch` is about to go out;
    // `wiederholbar`: another attempt of it may follow.
    void vorbereiten(const Befehlsart& befehl, quint64 austausch, bool wiederholbar = false);
    // A settling command is about to go out, in a transaction of its own,
    // for the attempt prepared so far, which it holds meanwhile: a reply
    // that answers the held attempt's question ends the settling command
    // and answers the held one (`gehaltenBeantwortet`).
    void probeVorbereiten(const Befehlsart& befehl);
    bool gehaltenBeantwortet() const { return m_gehaltenBeantwortet; }
    // What holds the prepared attempt before it goes out.
    struct Sperre {
        double bis = 0;     // until then, and then it is looked at again; 0: it may go now
        bool probe = false; // a settling command would end it now
    };
    // `probeArt`: the kind of the protocol's settling command for it, -1
    // when it has none.
    Sperre sperre(double jetzt, int probeArt = -1);
    // It went out at `jetzt` and waits `zeitgrenze` seconds for its reply;
    // its reply may come as late as that of a command with a time-out of
    // `fenster` seconds (a settling command waits shorter than the command
    // it settles, but the instrument is as late for it).
    void gesendet(double jetzt, double zeitgrenze, double fenster = 0);
    // It could not be written: nothing is owed for it.
    void nichtGesendet() { m_vorbereitet = false; }

    // The port's input was read at `jetzt`: `neu` bytes came; `offen`, bytes
    // of a reply not yet whole were waiting before them. A reply may have
    // begun to arrive at any time since the read before the one that brought
    // its first bytes.
    void eingangGelesen(double jetzt, qsizetype neu, bool offen);

    // A complete reply came that can answer the kinds for which `passt(art)`
    // holds: true when it is the attempt's answer, which ends the attempt
    // (sent or not); false when it is dropped unread. `abEnde`: bytes from
    // the reply's first one to the end of what was read (whether the reply
    // began with the last bytes read or before them); -1 when not known.
    template <typename Passt>
    bool antwort(Passt passt, double jetzt, qsizetype abEnde = -1)
    {
        QVarLengthArray<bool, 16> passend(m_liste.size());
        for (qsizetype i = 0; i < m_liste.size(); ++i)
            passend[i] = passt(m_liste[i].befehl.art);
        return zuordnen(passend, true, jetzt, abEnde);
    }
    // A complete reply came that cannot be read: true when it is the sent
    // attempt's, which then ends; false when it may be noise.
    bool unlesbar(double jetzt, qsizetype abEnde = -1);
    // The attempt's wait ran out, or its port failed, with no reply taken;
    // `angefangen`: bytes of a reply came, not whole (the device is there and
    // answers, however late).
    void abgelaufen(bool angefangen = false);
    // What came without its end was checked whole at the time-out and taken
    // as the attempt's own (only while nothing earlier may still come).
    void eigeneGenommen();
    // A reply that may have been its own came while the settling command
    // waited, and the order has not settled it: it is left, possibly still
    // to be answered, and the next command may go.
    void probeVerlassen();

    // The prepared attempt is over: answered, run out, or not sent.
    bool beendet() const { return !m_vorbereitet; }
    // The sent attempt is settled by the instrument's order: a reply came
    // that it or a command after it may have answered, and none before it.
    bool erledigt() const { return m_gesendet && !laufender(); }
    // Replies seen that may have been the sent attempt's.
    quint64 antwortenLaufend() const { return m_antwortenLaufend; }

    // Settling commands went unanswered, and nothing came since: the
    // instrument is silent. Within the transaction that found it so
    // (`stummIn`) no settling command is sent again; a later one tries one.
    bool stumm() const { return m_stumm; }
    quint64 stummIn() const { return m_stummIn; }
    void setStumm(quint64 austausch)
    {
        m_stumm = true;
        m_stummIn = austausch;
    }
    // The device has answered since it was opened; it has answered a
    // command of that form.
    bool geantwortet() const { return m_geantwortet; }
    bool formBeantwortet(int form) const { return m_formen.contains(form); }

    // Whether a reply may still come: the start of one that arrived before
    // a command goes out is kept for its end.
    bool schuldet(double jetzt) const;
    // The same for the commands before the sent attempt.
    bool frueherGeschuldet(double jetzt) const;
    // Until when a reply the device's lateness has shown to be coming may
    // come to a command before the prepared attempt (0: none): the attempt's
    // own reply comes after it, so its wait is that much longer.
    double erwartetLangsam() const;

private:
    struct Eintrag {
        Befehlsart befehl;
        quint64 austausch = 0;
        double gesendet = 0;
        double zeitgrenze = 0;
        double spaetestens = 0; // its reply may come until then: a candidate
        double haltBis = 0;     // a command of its kind and another question is held until then
        double erwartetBis = 0; // its reply or time-out: every command waits until then
        double langsamBis = 0;  // its reply is expected by the lateness the device showed
        quint64 nr = 0;         // counted as they go out
    };

    bool zuordnen(const QVarLengthArray<bool, 16>& passend, bool lesbar, double jetzt, qsizetype abEnde);
    // The earliest a reply `abEnde` bytes from the end of what was read may
    // have begun to arrive.
    double beginn(qsizetype abEnde) const;
    // Whether a reply read at `jetzt` that may have begun at `ab` could be
    // the command's own by its timing: about as late as its command's
    // replies have shown to come.
    bool eigeneZeit(const Eintrag& e, double ab, double jetzt) const;
    // An attempt that ended without its own reply.
    void offenLassen(Eintrag& e);
    // The sent attempt, when it is still in the book; nullptr otherwise.
    Eintrag* laufender();
    const Eintrag* laufender() const;
    void aufraeumen(double jetzt);
    // The attempt is over.
    void beenden();
    bool haelt(const Eintrag& e, double jetzt) const;
    // Whether it asks the prepared attempt's question; the question of
    // `befehl` in transaction `austausch`.
    bool gleicheFrage(const Eintrag& e) const;
    static bool fragtWie(const Eintrag& e, const Befehlsart& befehl, quint64 austausch);

    QList<Eintrag> m_liste;              // in the order they went out
    QHash<QByteArray, double> m_verzug;  // per question: the lateness its last settled reply showed
    double m_verzugGeraet = -1;          // the same of any question; -1 none yet
    bool m_geraetSpaet = false;          // ... and that reply came after its command's time-out
    QList<int> m_formen;                 // the forms the device has answered in since it was opened
    bool m_geantwortet = false;          // the device has answered since it was opened
    bool m_stumm = false;                // see stumm()
    quint64 m_stummIn = 0;
    Befehlsart m_befehl;                 // the attempt prepared
    quint64 m_austausch = 0;             // its transaction
    bool m_wiederholbar = false;         // another attempt of it may follow
    bool m_gehalten = false;             // it is a settling command, for the attempt below
    Befehlsart m_gehaltenBefehl;
    quint64 m_gehaltenAustausch = 0;
    bool m_gehaltenBeantwortet = false;  // a reply answered that one
    bool m_vorbereitet = false;          // an attempt is prepared and not ended
    bool m_gesendet = false;             // ... and has gone out (it is the last entry)
    quint64 m_nummer = 0;                // of the last command that went out
    quint64 m_laufendNr = 0;             // of the sent attempt
    quint64 m_proben = 0;                // settling commands prepared
    quint64 m_antwortenLaufend = 0;
    double m_gelesenUm = 0;              // the port's input was last read then
    double m_offenAb = 0;                // what is read and not yet whole, or unread, began after then
    struct Eingang {
        double seit = 0;  // its bytes came after then
        qsizetype bytes = 0;
    };
    QList<Eingang> m_eingaenge;          // the reads since what is not yet whole began, newest last
};

} // namespace lunqar
