#pragma once
// Which reply answers which command on one port, and when a command may go
// out. One book per port, kept while the same device is opened again; the
// three protocol modules tell it of their commands and replies and follow
// what it answers (`versuchen()` in kanal_oeffnen.h).
//
// An instrument answers the commands it hears in order, one reply each, and
// may answer after the time-out; a command it did not hear gets nothing. A
// reply tells by its form which commands it can answer (`passt(art)`: the
// receiver's reply type and check mode, the power control's GP reply or
// another code, the distance meter's distance or acknowledgement). Two
// commands ask the same question (`frage`) when a reply to the one is as
// good as a reply to the other: the same command at the same line speed,
// and any two commands whose replies carry no value (the acknowledgements);
// a reading (the receiver's M and J, the meter's "g") asks its question only
// within its transaction, since the beam or the target may have moved.
//
// The book keeps every command that went out while its reply may still
// come. Its rules, in rank (a wrong value costs more than a failure, a
// failure more than a wait):
//
// 1. No command takes another command's reply as its value. The commands a
//    reply may answer are its candidates, those it fits of:
//    - every attempt of the running transaction;
//    - a command of an earlier transaction while its reply may still come
//      (`moeglichBis`): when its wait ran out, for six time-outs from its
//      sending on a device that has answered since it was opened, and
//      nothing past its time-out on one that has not (a port that never
//      answered is silent, not late); when its transaction took a reply that
//      may have been an earlier attempt's, as long as that reply's lateness
//      once more and half a time-out (if its own has not come by then, the
//      reply was its own);
//    - a command whose wait ran out on a silent port, up to six time-outs
//      after its sending, when the reply cannot be the waiting attempt's own
//      by its timing: it came before that attempt went out, or later than
//      that command's replies have shown to come (by a twentieth of a
//      time-out, at least 20 ms).
//    A reply whose candidates do not all ask one question is nobody's value:
//    it is dropped unread. Since the next command's own reply would then be
//    dropped too, a command waits before it goes out while a command of its
//    kind and of another question may still be answered.
// 2. A reply whose candidates all ask the waiting attempt's question is its
//    answer, whichever attempt it came for (an earlier attempt's check mode,
//    a late reply within the transaction, a poll before it); it ends the
//    attempt, sent or still waiting to go out.
// 3. Within 1 and 2, the protocol's costs: a transaction's attempts go out
//    each at the time-out of the one before; a command waits past the reply
//    to the one before, or its time-out, only while a reply is expected
//    (`erwartetBis`, then every command waits, since the instrument would
//    answer it only after that one): the wire has shown that replies to that
//    command come that late, or a reply came later than the newest
//    candidate's own could, or the device has answered after a time-out
//    and no reply in its own time since (`m_zurueck`: a reply in a later
//    attempt's own time is then an earlier command's as likely). A command
//    held goes out as soon as what held it is settled. So an instrument
//    that says nothing costs its attempts and their time-outs, and one that
//    misses a command costs the time-out of that command.
//
// A reply answers one of its candidates, and the instrument answers in
// order: every command before the oldest was not heard, and the oldest is
// settled either way. A reply with one candidate shows how long that
// command's replies take (kept per command and line speed: an M measures
// for its code's time, a poll answers at once). The later candidates may
// still be answered, by the lateness the reply showed if it was the oldest
// one's. A reply with no candidate is dropped. A reply that cannot be read
// may be noise: it settles nothing unless every candidate asks the waiting
// attempt's question, and it ends the attempt (which asks again at once)
// only when no earlier attempt may have sent it.
//
// Where the wire cannot tell, what it costs: a reply that comes exactly as
// late as the time between two attempts (one, two time-outs) arrives as the
// later one goes out and looks like its own. The book then takes it, holds
// a command of the same kind and another question until the later one's
// own reply could have come, and lets a command of another kind, or of the
// same question, go at once: that command may go out before the instrument
// has sent the later attempt's reply, which is then dropped. A reply later
// than six time-outs, once nothing is held for it, is taken for the next
// command it fits.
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
    // The command as it goes out, the line speed included: how long its
    // replies took is kept under it.
    QByteArray schluessel;
};

class Antwortbuch {
public:
    // Another device on the port: nothing of the last one's is owed.
    void vergessen();

    // An attempt of transaction `austausch` is about to go out.
    void vorbereiten(const Befehlsart& befehl, quint64 austausch);
    // Until when it waits before it goes out; 0 when it may go now.
    double sendenAb(double jetzt);
    // It went out at `jetzt` and waits `zeitgrenze` seconds for its reply.
    void gesendet(double jetzt, double zeitgrenze);
    // It could not be written: nothing is owed for it.
    void nichtGesendet() { m_vorbereitet = false; }

    // A complete reply came that can answer the kinds for which `passt(art)`
    // holds: true when it is the attempt's answer, which ends the attempt
    // (sent or not); false when it is dropped unread.
    template <typename Passt>
    bool antwort(Passt passt, double jetzt)
    {
        QVarLengthArray<bool, 16> passend(m_liste.size());
        for (qsizetype i = 0; i < m_liste.size(); ++i)
            passend[i] = passt(m_liste[i].befehl.art);
        return zuordnen(passend, true, jetzt);
    }
    // A complete reply came that cannot be read: true when it is the sent
    // attempt's, which then ends; false when it may be noise.
    bool unlesbar(double jetzt);
    // The attempt's wait ran out, or its port failed, with no reply taken;
    // `angefangen`: bytes of a reply came, not whole (the device is there and
    // answers, however late).
    void abgelaufen(bool angefangen = false);
    // What came without its end was checked whole at the time-out and taken
    // as the attempt's own (only while nothing earlier may still come).
    void eigeneGenommen();

    // Whether a reply may still come: the start of one that arrived before
    // a command goes out is kept for its end.
    bool schuldet(double jetzt) const;
    // The same for the commands before the sent attempt.
    bool frueherGeschuldet(double jetzt) const;
    // Commands the book still keeps (tests).
    qsizetype offen() const { return m_liste.size(); }

private:
    struct Eintrag {
        Befehlsart befehl;
        quint64 austausch = 0;
        double gesendet = 0;
        double zeitgrenze = 0;
        double moeglichBis = 0; // its reply may come until then
        double spaetestens = 0; // ... and be known as late, when it cannot be the sent attempt's own
        double erwartetBis = 0; // its reply is expected until then
        quint64 nr = 0;         // counted as they go out
    };

    bool zuordnen(const QVarLengthArray<bool, 16>& passend, bool lesbar, double jetzt);
    // The delay its command's replies have shown, 0 when none.
    double verzug(const Eintrag& e) const { return m_verzug.value(e.befehl.schluessel, 0.0); }
    // Whether a reply coming now could be the command's own by its timing:
    // about as late as its replies have shown to come.
    bool eigeneZeit(const Eintrag& e, double jetzt) const;
    // An attempt that ended without its own reply.
    void offenLassen(Eintrag& e);
    // The sent attempt, when it is still in the book; nullptr otherwise.
    Eintrag* laufender();
    const Eintrag* laufender() const;
    void aufraeumen(double jetzt);
    // The attempt is over.
    void beenden();
    bool haelt(const Eintrag& e, double jetzt) const;

    QList<Eintrag> m_liste;              // in the order they went out
    QHash<QByteArray, double> m_verzug;  // per command: the delay its last settled reply showed
    bool m_geantwortet = false;          // the device has answered since it was opened
    bool m_zurueck = false;              // it has answered after a time-out, and not in its own time since
    Befehlsart m_befehl;                 // the attempt prepared
    quint64 m_austausch = 0;             // its transaction
    bool m_vorbereitet = false;          // an attempt is prepared and not ended
    bool m_gesendet = false;             // ... and has gone out (it is the last entry)
    quint64 m_nummer = 0;                // of the last command that went out
    quint64 m_laufendNr = 0;             // of the sent attempt
};

} // namespace lunqar
