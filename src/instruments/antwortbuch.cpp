#include "instruments/antwortbuch.h"

#include <QtGlobal>

#include <algorithm>

namespace lunqar {

namespace {
// Time-outs within which a reply begins, after its command or the reply
// before it: the promise.
constexpr double Spaeteste = 6.0;
// The lateness a question has shown counts up to the promise's last
// time-out, and an attempt waits half a time-out beyond it.
constexpr double MaxVerzug = Spaeteste - 1.0;
constexpr double Spielraum = 0.5;
// Commands kept at most: far more than go out within the longest time a
// reply may take, even to a receiver that says nothing while it is polled.
constexpr qsizetype MaxEintraege = 256;
// Reads kept: more than a reply comes in.
constexpr qsizetype MaxEingaenge = 64;
} // namespace

void Antwortbuch::vergessen()
{
    m_liste.clear();
    m_verzug.clear();
    m_verzugAnteil = 0;
    m_formen.clear();
    m_stummIn = 0;
    m_eingangUm = 0;
    m_antwortUm = 0;
}

void Antwortbuch::vorbereiten(const Befehlsart& befehl, quint64 austausch, bool wiederholbar)
{
    m_befehl = befehl;
    m_austausch = austausch;
    m_wiederholbar = wiederholbar;
    m_zweifel = false;
    m_vorbereitet = true;
}

void Antwortbuch::beenden()
{
    m_vorbereitet = false;
    m_laufendNr = 0;
}

bool Antwortbuch::fragtWie(const Eintrag& e, const Befehlsart& befehl, quint64 austausch) const
{
    return e.befehl.frage == befehl.frage
           && (befehl.nurImAustausch ? e.austausch == austausch : e.wirkungen == m_wirkungen);
}

double Antwortbuch::stillAb(const Eintrag& e) const
{
    return qMax(e.gesendet, m_eingangUm);
}

double Antwortbuch::verzug(const Eintrag& e, bool hoechstens) const
{
    // A question that has shown none is as late as the device last was, in
    // time-outs: a long measurement is no lateness of a poll.
    const auto v = m_verzug.constFind(e.befehl.frage);
    const double d = v == m_verzug.cend() ? m_verzugAnteil * e.zeitgrenze : hoechstens ? v->hoechstens : v->wert;
    return qMin(d, MaxVerzug * e.zeitgrenze);
}

bool Antwortbuch::vielleichtGehoert(const Eintrag& e) const
{
    // A reply that may be its own or no whole reply came, or the start of
    // one still to end.
    return e.vielleicht || m_bytes > qMax(m_gedeckt, e.bytes);
}

void Antwortbuch::erledigen(qsizetype n, bool still)
{
    // By order an effect was not heard only where nothing came between it
    // and what settled it but whole replies that cannot be its own.
    for (qsizetype i = 0; i < n; ++i) {
        const Eintrag& e = m_liste[i];
        if (e.befehl.wirkung && (vielleichtGehoert(e) || (still && m_bytes > e.bytes)))
            m_gehoertIn = e.austausch;
    }
    m_liste.remove(0, n);
}

void Antwortbuch::eingangGelesen(double vor, double nach, qsizetype neu)
{
    if (neu <= 0) {
        while (vor >= stillBis()) // rule 1b
            erledigen(1, true);
        return;
    }
    m_bytes += neu;
    m_eingaenge.append(Eingang{m_bytes, m_nummer});
    if (m_eingaenge.size() > MaxEingaenge)
        m_eingaenge.removeFirst();
    m_eingangUm = nach;
}

Antwortbuch::Sperre Antwortbuch::sperre(double jetzt, const Befehlsart* probe)
{
    Sperre s;
    // An effect after which anything came that may have been its reply:
    // it waits for that a time-out after the last input, while it is owed,
    // and is never sent again. (Only an effect has such an entry or mark.)
    const auto e = std::find_if(m_liste.cbegin(), m_liste.cend(),
                                [&](const Eintrag& x) { return x.befehl.wirkung && x.austausch == m_austausch; });
    if (m_gehoertIn == m_austausch || (e != m_liste.cend() && vielleichtGehoert(*e))) {
        const double bis = e != m_liste.cend() ? stillAb(*e) + e->zeitgrenze : 0.0;
        return jetzt < bis ? Sperre{.bis = bis} : Sperre{.aufgeben = true};
    }
    // Rule 4: a reply to a command of its kind and another question could
    // not be told from its own; an effect goes only with none of its kind
    // owed, its own earlier attempts included.
    bool zweifel = false;
    for (const Eintrag& e : std::as_const(m_liste))
        zweifel = zweifel
                  || (e.befehl.art == m_befehl.art && (m_befehl.wirkung || !fragtWie(e, m_befehl, m_austausch)));
    s.probe = probe && zweifel && (m_befehl.wirkung || m_stummIn != m_austausch);
    // Rule 3: the one before, unless it is settled.
    const Befehlsart& geht = s.probe ? *probe : m_befehl;
    if (!m_liste.isEmpty() && m_liste.last().nr == m_nummer) {
        const Eintrag& v = m_liste.last();
        const bool vielleicht = m_vielleichtBis >= v.nr;
        bool frei = m_beantwortetBis >= v.nr || (!geht.wirkung && vielleicht) || jetzt >= v.gesendet + v.zeitgrenze;
        // An effect behind one that may have had its reply (nothing else is
        // held then): the settling command tells by order, sooner than that
        // one's time-out.
        if (!frei && vielleicht && probe) {
            s.probe = true;
            frei = true;
        }
        if (!frei)
            s.bis = v.gesendet + v.zeitgrenze;
        // A question asked again after the last may have had its reply waits
        // for the quiet, or a reply, where the replies owed to other questions
        // would outlast it at the lateness the device surely showed.
        const Befehlsart& neu = s.probe ? *probe : m_befehl;
        if (frei && vielleicht && v.austausch == m_austausch && v.befehl.frage == neu.frage) {
            double still = 0, dauer = 0;
            for (const Eintrag& e : std::as_const(m_liste)) {
                still = qMax(still, stillAb(e) + Spaeteste * e.zeitgrenze);
                dauer += fragtWie(e, neu, m_austausch) ? 0 : m_verzugAnteil * v.zeitgrenze;
            }
            if (jetzt < still && dauer > still - jetzt)
                return Sperre{.bis = still};
        }
    }
    return s;
}

void Antwortbuch::eintragen(const Befehlsart& befehl, double jetzt, double zeitgrenze, bool probe)
{
    m_liste.append(Eintrag{.befehl = befehl, .austausch = m_austausch, .nr = ++m_nummer, .wirkungen = m_wirkungen,
                           .bytes = m_bytes, .gesendet = jetzt, .zeitgrenze = zeitgrenze});
    m_wirkungen += befehl.wirkung ? 1 : 0;
    if (m_liste.size() > MaxEintraege)
        m_liste.remove(0, m_liste.size() - MaxEintraege);
    m_laufendNr = m_nummer;
    m_probe = probe;
}

double Antwortbuch::wartenBis() const
{
    if (m_liste.isEmpty() || m_liste.last().nr != m_laufendNr)
        return 0.0;
    const Eintrag& l = m_liste.last();
    // Its reply comes after the replies owed before it (an attempt's: to
    // other questions; one to its own is as good), the first due its
    // time-out or the most its question may have shown after it could be
    // begun on, the others that each, never past the promise; and after the
    // last reply taken, as far as its own promise reaches.
    double frei = m_antwortUm;
    double grenze = 0;
    bool erster = true;
    for (const Eintrag& e : m_liste) {
        if (&e == &l)
            break;
        if (!m_probe && fragtWie(e, m_befehl, m_austausch))
            continue;
        frei = qMax(frei, e.gesendet) + (erster ? qMax(verzug(e, true), e.zeitgrenze) : verzug(e, true));
        erster = false;
        grenze = qMax(grenze, stillAb(e) + Spaeteste * e.zeitgrenze);
    }
    const double ab = std::max({l.gesendet, qMin(m_antwortUm, l.gesendet + Spaeteste * l.zeitgrenze), qMin(frei, grenze)});
    // No wait outlasts the promise of every command owed.
    const double promise = qMax(grenze, stillAb(l) + Spaeteste * l.zeitgrenze);
    if (m_probe || !m_wiederholbar)
        return qMin(ab + l.zeitgrenze, promise);
    return qMin(ab + qMax(l.zeitgrenze, verzug(l) + Spielraum * l.zeitgrenze), promise);
}

double Antwortbuch::stillBis() const
{
    return m_liste.isEmpty() ? qInf() : stillAb(m_liste.first()) + Spaeteste * m_liste.first().zeitgrenze;
}

bool Antwortbuch::zuordnen(QVarLengthArray<bool, 16> passend, Form form, double jetzt, qsizetype abEnde,
                           qsizetype nachEnde)
{
    // The read that brought its first byte: the commands sent before it.
    // Not known, or read before the reads kept: every one sent since, which
    // only adds later commands to its candidates.
    const qint64 anfang = abEnde < 0 ? m_bytes : m_bytes - abEnde;
    const auto bei = std::find_if(m_eingaenge.cbegin(), m_eingaenge.cend(),
                                  [&](const Eingang& e) { return anfang < e.ende; });
    const quint64 nummer = bei == m_eingaenge.cend() ? m_nummer : bei->nummer;
    // Its candidates may have been answered, and a command after which
    // came what was no whole reply (from the end of the last whole one to
    // its start) may have been too.
    QVarLengthArray<qsizetype, 16> kandidaten;
    for (qsizetype i = 0; i < m_liste.size(); ++i) {
        Eintrag& e = m_liste[i];
        const bool kandidat = passend[i] && e.nr <= nummer;
        e.vielleicht = e.vielleicht || kandidat || anfang > qMax(m_gedeckt, e.bytes);
        if (kandidat)
            kandidaten.append(i);
    }
    // A reply cut off, or not known where it begins or ends, covers
    // nothing: what follows it marks it as none.
    if (abEnde >= 0 && nachEnde >= 0)
        m_gedeckt = qMax(m_gedeckt, m_bytes - nachEnde);
    // A readable reply ends any silence a settling command found.
    if (form == Lesbar)
        m_stummIn = 0;
    if (kandidaten.isEmpty())
        return false;
    const Eintrag& letzter = m_liste[kandidaten.last()];
    // The command waited for, the last sent, may have sent it.
    const bool laufDabei = letzter.nr == m_laufendNr;
    if (letzter.nr == m_nummer)
        m_vielleichtBis = m_nummer;
    if (form != Lesbar) {
        // A reply cut by another's start is one in order; noise, or a
        // reply whose end another's start may have been, settles nothing. A
        // settling command it may be the reply of goes again at once; an
        // attempt it can only be the reply of gets none whole.
        if (form == Abgebrochen)
            erledigen(kandidaten.first() + 1, false);
        if (laufDabei && m_probe)
            m_laufendNr = 0;
        if (!laufDabei || m_probe || kandidaten.size() > 1)
            return false;
        beenden();
        return true;
    }
    bool frage = m_vorbereitet;
    bool eineForm = true;
    bool imAustausch = true;
    for (const qsizetype i : kandidaten) {
        const Eintrag& e = m_liste[i];
        frage = frage && fragtWie(e, m_befehl, m_austausch);
        eineForm = eineForm && e.befehl.form == letzter.befehl.form;
        imAustausch = imAustausch && e.austausch == m_austausch && e.befehl.frage == letzter.befehl.frage;
    }
    // The device answers in the form of the commands it may answer when
    // they share one.
    if (eineForm)
        m_formen.insert(letzter.befehl.form);
    // Only its transaction's commands of one text may have sent it (its
    // attempts, or its settling commands): the last of them has had its
    // reply, or, the transaction answered by an earlier attempt's, needs
    // none before the next command.
    if (imAustausch && (letzter.nr == m_nummer || (frage && !m_probe)))
        m_beantwortetBis = m_nummer;
    // The lateness it shows lies between its time since the latest
    // candidate and since the oldest went out, and is counted for the
    // oldest one's question (settled by it either way): the one shown
    // before where it lies between, else the nearer bound, the higher where
    // none was shown; the device's, in time-outs, only what it surely is.
    const Eintrag& aeltester = m_liste[kandidaten.first()];
    const double hoechstens = jetzt - aeltester.gesendet;
    const double mindestens = jetzt - letzter.gesendet;
    const auto v = m_verzug.constFind(aeltester.befehl.frage);
    const double spaet = qMax(0.0, v != m_verzug.cend() ? qBound(mindestens, v->wert, hoechstens) : hoechstens);
    m_verzug.insert(aeltester.befehl.frage, Verzug{spaet, qMax(0.0, hoechstens)});
    m_verzugAnteil = qMax(0.0, mindestens) / aeltester.zeitgrenze;
    m_antwortUm = jetzt;
    erledigen(kandidaten.first() + 1, false);
    if (frage) {
        beenden();
        return true;
    }
    if (m_probe) {
        // It settled a command: the next settling command, or the held one,
        // may go.
        m_laufendNr = 0;
    } else if (laufDabei) {
        m_zweifel = true;
        if (!m_befehl.wirkung)
            beenden();
    }
    return false;
}

bool Antwortbuch::unlesbar(double jetzt, qsizetype abEnde, qsizetype nachEnde)
{
    return zuordnen(QVarLengthArray<bool, 16>(m_liste.size(), true), Unlesbar, jetzt, abEnde, nachEnde);
}

void Antwortbuch::abgelaufen()
{
    // A settling command that had no reply finds the port silent, and its
    // attempt stays prepared; an attempt's own ends it.
    if (m_probe)
        m_stummIn = m_austausch;
    else
        m_vorbereitet = false;
    m_laufendNr = 0;
}

void Antwortbuch::eigeneGenommen()
{
    m_liste.clear();
    beenden();
}

bool Antwortbuch::schuldet(double jetzt, bool laufenderAuch) const
{
    for (const Eintrag& e : m_liste)
        if ((laufenderAuch || e.nr != m_laufendNr) && jetzt < stillAb(e) + Spaeteste * e.zeitgrenze)
            return true;
    return false;
}

} // namespace lunqar
