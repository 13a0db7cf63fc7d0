#pragma once
// The replies an instrument on one port may still owe, and how late the wire
// has shown it to answer (see Versuch in kanal_oeffnen.h).
#include <QByteArray>
#include <QList>
#include <optional>

namespace lunqar {

// A command whose wait ended without its own reply: it timed out, or a reply
// that came meanwhile was taken for an earlier command's.
struct Ausstehend {
    double gesendet = 0;   // MonotonSekunden() when it went out
    double zeitAus = 0;    // its time-out
    double bis = 0;        // owed until
    double spaetestens = 0; // the latest a reply to it is known as late (four and a half time-outs)
    int art = 0;           // the protocol's kind of command: which replies can answer it
    QByteArray frage;      // what it asks
    quint64 austausch = 0; // the transaction it belongs to
    // A reply that could have been its own came during its wait and was
    // taken for an earlier command's: whether its own still comes shows
    // which it was.
    bool zweifelhaft = false;
};

class Ausstehende {
public:
    // How long a command whose time-out passed is owed its reply, after its
    // sending: as long as the wire has shown replies to come, with half a
    // time-out to spare, never less than its time-out (a prompt instrument
    // owes nothing past it); four and a half time-outs while the wire has
    // shown nothing, or a reply nobody was owed.
    double frist(double zeitgrenze) const;
    // The same for a doubtful one: the delay just shown and the spare.
    double fristZweifelhaft(double zeitgrenze) const;

    // The latest a reply to a command is known as late, after its sending.
    static double laengsteFrist(double zeitgrenze);
    // Whether a reply `verzoegerung` after a command's sending came later
    // than the wire has shown replies to come, by a quarter of a time-out:
    // it may then be a late reply to an earlier command whose owed time
    // passed, though not its longest.
    bool spaeterAlsGezeigt(double verzoegerung, double zeitgrenze) const;

    // Drops what is owed no longer, and is no longer known as late. A
    // doubtful command that passed quietly had its own reply, or one taken
    // for a command before it that was never heard: what the wire has shown
    // no longer holds.
    void verfallen(double jetzt);

    // The oldest owed command for which `passt(art)` holds; with
    // `auchSpaete` also one whose owed time passed but whose reply is still
    // known as late. -1 when none.
    template <typename Passt>
    qsizetype aeltester(Passt passt, double jetzt, bool auchSpaete = false) const
    {
        for (qsizetype i = 0; i < m_liste.size(); ++i)
            if ((auchSpaete ? m_liste[i].spaetestens : m_liste[i].bis) >= jetzt && passt(m_liste[i].art))
                return i;
        return -1;
    }
    // The oldest owed command of any kind; -1 when none.
    qsizetype aeltester(double jetzt) const
    {
        return aeltester([](int) { return true; }, jetzt);
    }
    // A reply came for command i: the ones before it went unheard. Returns
    // that command; the delay it shows is the wire's.
    Ausstehend beantwortet(qsizetype i, double jetzt);
    // A reply came for the command that waited: every command before it is
    // settled (its reply would have come first).
    void alleBeglichen(double verzug);
    // A reply came that no command was owed: what the wire has shown no
    // longer holds.
    void unerwartet() { m_verzug.reset(); }
    void anhaengen(const Ausstehend& a) { m_liste.append(a); }
    // Another device on the port owes nothing of this one's.
    void vergessen();

    bool schuldet(double jetzt) const { return aeltester(jetzt) >= 0; }
    const QList<Ausstehend>& liste() const { return m_liste; }
    std::optional<double> verzug() const { return m_verzug; }

private:
    QList<Ausstehend> m_liste;
    std::optional<double> m_verzug; // delay from sending to reply the wire has shown lately
};

} // namespace lunqar
