#pragma once
// Which reply answers which command on one port, and when a command may go
// out. One book per port, kept while the same device is opened again; the
// protocol modules tell it of their commands and replies and follow what it
// answers (`versuchen()` in kanal_oeffnen.h). It keeps no clock of its own:
// every call is told the time.
//
// An instrument answers the commands it hears in order, one reply each,
// within six of a command's time-outs after it, or its time-out after the
// reply before it began, or at once after that one ended; a reply fits some
// kinds of command by its form. The rule:
//
// 1. A reply's candidates are the book's commands it fits, sent before it began; a
//    command stays until settled or until its reply can no longer come.
// 2. A reply settles its oldest candidate and every command before it. It answers the
//    waiting attempt when every candidate asks its question (a settling command: only
//    its own reply); else it is dropped and ends an attempt it may have answered.
// 3. A command goes once each command in the book had its reply in its own time or its
//    time-out, and none of its kind asks another question. Until then a settling
//    command goes, twice at most (none answered: the port is silent); else it waits.
// 4. A retried attempt waits the lateness shown and half a time-out, the last attempt
//    its time-out, counted from the replies owed ahead and again from each reply.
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
};

class Antwortbuch {
public:
    // Another device on the port: nothing of the last one's is owed.
    void vergessen();

    // An attempt of transaction `austausch` is about to go out;
    // `wiederholbar`: another attempt of it may follow.
    void vorbereiten(const Befehlsart& befehl, quint64 austausch, bool wiederholbar = false);
    // A settling command is about to go out for the attempt prepared (and
    // not sent) so far, which it holds meanwhile. Only its own reply answers
    // it; one that answers the held attempt's question ends it and answers
    // the held one (`gehaltenBeantwortet`).
    void probeVorbereiten(const Befehlsart& befehl);
    bool gehaltenBeantwortet() const { return m_gehaltenBeantwortet; }
    // Settling commands sent in the transaction so far.
    int proben() const { return m_probenZahl; }

    // What holds the prepared attempt before it goes out.
    struct Sperre {
        double bis = 0;     // until then, and then it is looked at again; 0: it may go now
        bool probe = false; // a settling command would settle it
    };
    // `probeArt`: the kind of the protocol's settling command for it (another kind), -1
    // when it has none.
    Sperre sperre(double jetzt, int probeArt = -1);
    // It went out at `jetzt` and waits at least `zeitgrenze` seconds; its
    // reply comes as late as that of a command with a time-out of `fenster`
    // seconds when that is longer (a settling command waits for less than
    // the instrument may take).
    void gesendet(double jetzt, double zeitgrenze, double fenster = 0);
    // It could not be written: nothing is owed for it.
    void nichtGesendet() { m_vorbereitet = false; }
    // Until when the sent attempt waits for its reply (rule 4).
    double wartenBis() const;

    // The port's input was read at `jetzt`: `neu` bytes came; `offen`, bytes
    // of a reply not yet whole were waiting before them.
    void eingangGelesen(double jetzt, qsizetype neu, bool offen);
    // A wait for data ended: what the next read brings came just now, not
    // at any time since the read before (the lateness a reply shows).
    void gewartet() { m_wach = true; }
    // Readable replies that came since the book began.
    quint64 antworten() const { return m_antworten; }

    // A complete reply came that can answer the kinds for which `passt(art)`
    // holds: true when it is the attempt's answer, which ends the attempt
    // (sent or not); false when it is dropped unread. `abEnde`: bytes from
    // the reply's first one to the end of what was read; -1 when not known.
    template <typename Passt>
    bool antwort(Passt passt, double jetzt, qsizetype abEnde = -1)
    {
        return zuordnen(passendFuer(passt), Lesbar, jetzt, abEnde);
    }
    // A complete reply came that cannot be read: true when it is the sent
    // attempt's, which then ends; false when it may be noise.
    bool unlesbar(double jetzt, qsizetype abEnde = -1);
    // A reply that can answer the kinds for which `passt(art)` holds began
    // and never ended (another reply came after it): it settles as a reply
    // does, and answers nobody; the attempt whose own it can only be ends.
    template <typename Passt>
    void abgebrochen(Passt passt, double jetzt, qsizetype abEnde)
    {
        zuordnen(passendFuer(passt), Abgebrochen, jetzt, abEnde);
    }
    // The attempt's wait ran out, or its port failed, with no reply taken;
    // `angefangen`: bytes of a reply came, not whole (the device is there).
    void abgelaufen(bool angefangen = false);
    // What came without its end was checked whole at the time-out and taken
    // as the attempt's own (only while nothing earlier may still come).
    void eigeneGenommen();

    // The prepared attempt is over: answered, run out, or not sent.
    bool beendet() const { return !m_vorbereitet; }
    // ... ended by a reply dropped that may have been its own: the next
    // attempt asks again at once.
    bool zweifel() const { return m_zweifel; }

    // A settling command found the port silent: within the transaction that
    // found it so (`stummIn`) no settling command is sent again; a later one
    // tries one. A readable reply ends it.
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

    // Whether a reply to a command in the book may still come, or may have
    // begun in what waits unread: the start of one that arrived before a
    // command goes out is kept for its end.
    bool schuldet(double jetzt) const;
    // The same for the commands before the sent attempt.
    bool frueherGeschuldet(double jetzt) const;

private:
    // The lateness a question's replies showed: what its attempts wait for
    // (the last reply taken's since the first attempt of that one's
    // transaction, or what the question showed before where that is not
    // less than its lateness since the latest command it may answer), and
    // the last one's that could answer its command only.
    struct Verzug {
        double hoechstens = 0;
        std::optional<double> genau;
        bool bekannt = false; // a reply has been taken for it
    };
    struct Eintrag {
        Befehlsart befehl;
        quint64 austausch = 0;
        double gesendet = 0;
        double zeitgrenze = 0;
        double fenster = 0; // the time-out its reply's window counts in
        double frist = 0;   // six of those, or one after the latest the reply before it could come
        quint64 nr = 0;   // counted as they go out
        // A reply taken for its transaction came in its own time: the next
        // command need not wait for its time-out.
        bool beantwortet = false;
    };

    enum Zustand { Lesbar, Unlesbar, Abgebrochen };
    template <typename Passt>
    QVarLengthArray<bool, 16> passendFuer(Passt passt) const
    {
        QVarLengthArray<bool, 16> passend;
        for (const Eintrag& e : m_liste)
            passend.append(passt(e.befehl.art));
        return passend;
    }
    bool zuordnen(QVarLengthArray<bool, 16> passend, Zustand zustand, double jetzt, qsizetype abEnde);
    // Whether its reply may still begin at `ab` (rule 1).
    bool offen(const Eintrag& e, double ab) const;
    // How long an attempt of its question waits for its reply (rule 4).
    double wartezeit(const Eintrag& e) const;
    // The sent attempt's place in the book, while it is there.
    std::optional<qsizetype> laufender() const;
    bool gleicheFrage(const Eintrag& e) const;
    static bool fragtWie(const Eintrag& e, const Befehlsart& befehl, quint64 austausch);
    void beenden() { m_vorbereitet = false; }
    void verspaetung(const QByteArray& frage, double mindestens, double hoechstens, double zeitgrenze);
    // The sent attempt, the last in the book, is marked answered when a
    // reply that may be its own came in its own time.
    void eigeneZeit(double ankunft);

    QList<Eintrag> m_liste;             // in the order they went out
    QHash<QByteArray, Verzug> m_verzug;
    std::optional<double> m_genauAnteil; // the same of any question, in its time-outs (exact only)
    double m_verzugAnteil = 0;     // ... what its attempts wait for, in its time-outs
    double m_letzteAntwort = -1;        // the latest the last readable reply began
    double m_letztesEnde = -1;          // ... and when it ended
    quint64 m_antworten = 0;
    QSet<int> m_formen;                 // the forms the device has answered in
    bool m_geantwortet = false;
    bool m_stumm = false;
    quint64 m_stummIn = 0;

    Befehlsart m_befehl;      // the attempt prepared
    quint64 m_austausch = 0;  // its transaction
    bool m_wiederholbar = false;
    bool m_vorbereitet = false;
    bool m_gesendet = false;
    bool m_zweifel = false;
    quint64 m_laufendNr = 0;  // the sent attempt's number
    double m_erneuert = 0;    // its wait counts from then
    quint64 m_nummer = 0;     // of the last command that went out

    bool m_probe = false;     // the attempt is a settling command
    Befehlsart m_gehaltenBefehl;
    quint64 m_gehaltenAustausch = 0;
    bool m_gehaltenBeantwortet = false;
    quint64 m_probenAustausch = 0;
    int m_probenZahl = 0;

    // What came and is not yet whole began after `m_offenAb`; the reads since
    // then, each with the read before it and the estimate of when its bytes
    // came.
    double m_gelesenUm = 0;
    double m_offenAb = 0;
    bool m_wach = false;
    struct Eingang {
        double seit = 0; // its bytes came after then ...
        double um = 0;   // ... most likely then
        qsizetype bytes = 0;
        // ... and were read then, before every command sent later (not known:
        // before none).
        double gelesen = std::numeric_limits<double>::infinity();
    };
    QList<Eingang> m_eingaenge; // newest last
    // The read that brought a reply's first byte, `abEnde` bytes from the end.
    Eingang eingangVon(qsizetype abEnde) const;
};

} // namespace lunqar
