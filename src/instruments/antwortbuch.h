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
//    reply may answer are its candidates:
//    - every attempt of the running transaction;
//    - a command of an earlier transaction while its reply may still come
//      (`moeglichBis`): six time-outs from its sending when its wait ran out
//      on a device that has answered since it was opened (a port that never
//      answered is silent, not late: nothing past its time-out); for an
//      attempt whose transaction took a reply that may have been an earlier
//      attempt's, as long as that reply's lateness once more, and half a
//      time-out;
//    - any command up to six time-outs after its sending when the reply
//      cannot be the waiting attempt's own: it came before that attempt
//      went out, or later than replies to that command have shown to come,
//      by a quarter of a time-out.
//    A reply whose candidates ask more than one question is nobody's value:
//    it is dropped unread. And since then the next command's own reply
//    would be dropped too, a command waits before it goes out while a
//    command of its kind and of another question may still be answered.
// 2. A reply whose candidates all ask the waiting attempt's question is its
//    answer, whichever attempt it came for (an earlier attempt's check mode,
//    a late reply within the transaction, a poll before it).
// 3. Within 1 and 2, the protocol's costs: the attempts of a transaction go
//    out on the protocol's schedule, each after the time-out of the one
//    before; no command goes out before the reply to the one before or its
//    time-out; a reply is waited for past its time-out only where the wire
//    has shown that it comes (`erwartetBis`: the last reply to that command
//    took that long, or a reply came later than the newest candidate's own
//    could), and then every command waits, since the instrument would answer
//    it only after that one.
//
// A reply answers one of its candidates; those before the oldest were not
// heard, and the oldest is settled either way. A reply with one candidate
// shows how long that command's replies take (kept per command: an M
// measures for its code's time, a poll answers at once). The later
// candidates may still be answered, by the lateness the reply showed if it
// was the oldest one's. A reply with no candidate is dropped. A reply that
// cannot be read counts only where every candidate asks the waiting
// attempt's question (it is then that attempt's, which asks again at once);
// otherwise it may be noise, and settles nothing.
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
    // The attempt's wait ran out, or its port failed, with no reply taken.
    void abgelaufen();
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
    Befehlsart m_befehl;                 // the attempt prepared
    quint64 m_austausch = 0;             // its transaction
    bool m_vorbereitet = false;          // an attempt is prepared and not ended
    bool m_gesendet = false;             // ... and has gone out (it is the last entry)
    quint64 m_nummer = 0;                // of the last command that went out
    quint64 m_laufendNr = 0;             // of the sent attempt
};

} // namespace lunqar
