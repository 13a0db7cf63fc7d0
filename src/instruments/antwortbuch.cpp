#include "instruments/antwortbuch.h"

#include <QtGlobal>

namespace lunqar {

namespace {
// Time-outs after its command within which a reply begins: the promise.
constexpr double Spaeteste = 6.0;
// The lateness a question has shown counts up to the promise's last
// time-out, and an attempt waits half a time-out beyond it.
constexpr double MaxVerzug = Spaeteste - 1.0;
constexpr double Spielraum = 0.5;
// Commands kept at most: far more than go out within the longest time a
// reply may take, even to a receiver that says nothing while it is polled.
constexpr qsizetype MaxEintraege = 256;
// Seconds a wait for data may take to wake up on a busy machine.
constexpr double Aufwachen = 0.05;
// Reads kept of what is not yet whole: more than a reply comes in.
constexpr qsizetype MaxEingaenge = 64;
} // namespace

void Antwortbuch::vergessen()
{
    m_liste.clear();
    m_verzug.clear();
    m_verzugAnteil = 0;
    m_formen.clear();
    m_stummIn = 0;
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

void Antwortbuch::aufraeumen(double ab)
{
    m_liste.removeIf([ab](const Eintrag& e) { return e.spaetestens < ab; });
}

double Antwortbuch::wartezeit(const Eintrag& e) const
{
    // A question that has shown none is as late as the device last was, in
    // time-outs: a long measurement is no lateness of a poll.
    const auto v = m_verzug.constFind(e.befehl.frage);
    const double verzug = qMin(v != m_verzug.cend() ? *v : m_verzugAnteil * e.zeitgrenze, MaxVerzug * e.zeitgrenze);
    return qMax(e.zeitgrenze, verzug + Spielraum * e.zeitgrenze);
}

const Antwortbuch::Eintrag* Antwortbuch::laufender() const
{
    // Commands are numbered from 1: none is the running one while none runs.
    return !m_liste.isEmpty() && m_liste.last().nr == m_laufendNr ? &m_liste.last() : nullptr;
}

void Antwortbuch::eingangGelesen(double jetzt, qsizetype neu, bool offen)
{
    // Nothing was waiting: what this read brought began after the read
    // before, and what the next brings after this one.
    if (!offen)
        m_offenAb = neu > 0 ? m_gelesenUm : jetzt;
    if (neu > 0) {
        // Bytes read at the end of a wait for data came just then (what a
        // busy machine adds to the wake-up aside); otherwise at any time
        // since the read before.
        const double seit = m_wach ? qMax(m_gelesenUm, jetzt - Aufwachen) : m_gelesenUm;
        m_eingaenge.append(Eingang{seit, jetzt, neu});
        if (m_eingaenge.size() > MaxEingaenge)
            m_eingaenge.removeFirst();
    }
    m_gelesenUm = jetzt;
    m_wach = false;
}

Antwortbuch::Eingang Antwortbuch::eingangVon(qsizetype abEnde) const
{
    // A reply began after the read before the one that brought its first
    // byte, however long the start of a reply that never ended, or noise,
    // has waited before it; one that began before the reads kept began with
    // what was waiting.
    qsizetype bytes = 0;
    for (qsizetype i = m_eingaenge.size() - 1; abEnde != -1 && i >= 0; --i) {
        bytes += m_eingaenge[i].bytes;
        if (abEnde <= bytes)
            return m_eingaenge[i];
    }
    return Eingang{m_offenAb};
}

Antwortbuch::Sperre Antwortbuch::sperre(double jetzt, const Befehlsart* probe)
{
    // What is still to be read may have begun since `m_offenAb`.
    aufraeumen(qMin(jetzt, m_offenAb));
    // Rule 3: a reply to a command of its kind and another question could
    // not be told from its own.
    bool zweifel = false;
    for (const Eintrag& e : std::as_const(m_liste))
        zweifel = zweifel || (e.befehl.art == m_befehl.art && !fragtWie(e, m_befehl, m_austausch));
    Sperre s;
    // An effect goes only in step: its settling command goes again at every
    // attempt, silence or not.
    s.probe = zweifel && probe && (m_befehl.wirkung || m_stummIn != m_austausch);
    // Rule 2: the one before, unless it is settled.
    const Befehlsart& geht = s.probe ? *probe : m_befehl;
    if (!m_liste.isEmpty() && m_liste.last().nr == m_nummer) {
        const Eintrag& v = m_liste.last();
        const bool frei = m_beantwortetBis >= v.nr || (!geht.wirkung && m_antworten > v.antworten);
        if (!frei && probe && m_antwortJeArt.value(probe->art) >= v.nr) {
            // An effect behind a settling command that a reply of its form
            // may have answered (it began after that one went out): the
            // count goes on (another settling command, right after that
            // reply) rather than the clock. That reply ended any silence
            // found, and freed a settling command already due. A reply
            // begun before is no count: one more settling command behind
            // it would stay a reply behind for good.
            s.probe = true;
        } else if (!frei && v.gesendet + v.zeitgrenze > jetzt) {
            s.bis = v.gesendet + v.zeitgrenze;
        }
    }
    return s;
}

void Antwortbuch::eintragen(const Befehlsart& befehl, double jetzt, double zeitgrenze)
{
    Eintrag e;
    e.befehl = befehl;
    e.austausch = m_austausch;
    e.nr = ++m_nummer;
    e.wirkungen = m_wirkungen;
    e.antworten = m_antworten;
    e.gesendet = jetzt;
    e.zeitgrenze = zeitgrenze;
    e.spaetestens = jetzt + Spaeteste * zeitgrenze;
    if (befehl.wirkung)
        ++m_wirkungen;
    m_liste.append(e);
    if (m_liste.size() > MaxEintraege)
        m_liste.remove(0, m_liste.size() - MaxEintraege);
    m_laufendNr = e.nr;
}

void Antwortbuch::gesendet(double jetzt, double zeitgrenze)
{
    eintragen(m_befehl, jetzt, zeitgrenze);
    m_probe = false;
}

void Antwortbuch::probeGesendet(const Befehlsart& probe, double jetzt, double zeitgrenze)
{
    eintragen(probe, jetzt, zeitgrenze);
    m_probe = true;
}

double Antwortbuch::wartenBis() const
{
    const Eintrag* l = laufender();
    if (!l)
        return 0.0;
    // Its reply comes after the replies the lateness shown says are coming
    // to the commands before it.
    double ab = qMax(l->gesendet, m_erneuert);
    for (const Eintrag& e : m_liste)
        if (&e != l)
            ab = qMax(ab, e.gesendet + qMin(m_verzug.value(e.befehl.frage), MaxVerzug * e.zeitgrenze));
    // A settling command waits for its own reply, behind those; an attempt
    // no longer than its own reply may take to begin.
    if (m_probe)
        return ab + l->zeitgrenze;
    return qMin(ab + (m_wiederholbar ? wartezeit(*l) : l->zeitgrenze), l->spaetestens);
}

bool Antwortbuch::zuordnen(QVarLengthArray<bool, 16> passend, bool lesbar, double jetzt, qsizetype abEnde)
{
    const Eingang eingang = eingangVon(abEnde);
    const double ab = qMin(jetzt, eingang.seit);
    // A command whose window closed before it may have begun is gone.
    qsizetype bleiben = 0;
    for (qsizetype i = 0; i < m_liste.size(); ++i)
        if (m_liste[i].spaetestens >= ab) {
            passend[bleiben] = passend[i];
            m_liste[bleiben++] = m_liste[i];
        }
    m_liste.resize(bleiben);
    // Of the rest, a command sent after the read that brought its first
    // byte is none of its.
    QVarLengthArray<qsizetype, 16> kandidaten;
    for (qsizetype i = 0; i < m_liste.size(); ++i)
        if (passend[i] && m_liste[i].gesendet < eingang.gelesen)
            kandidaten.append(i);
    // The command waited for, the last in the book, may have sent it.
    const bool laufDabei = !kandidaten.isEmpty() && m_liste[kandidaten.last()].nr == m_laufendNr;
    ++m_antworten;
    if (!lesbar) {
        // Noise, or a reply whose end another's start may have been: it
        // counts nothing. A settling command it may be the reply of goes
        // again at once; an attempt it can only be the reply of gets none
        // whole.
        if (laufDabei && m_probe) {
            m_laufendNr = 0;
            return false;
        }
        if (!laufDabei || kandidaten.size() > 1)
            return false;
        beenden();
        return true;
    }
    m_stummIn = 0;
    if (kandidaten.isEmpty())
        return false;
    m_erneuert = jetzt;
    const Eintrag& letzter = m_liste[kandidaten.last()];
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
    // The lateness it shows lies between its time since the latest command
    // it may answer and since the oldest, whose question it is counted for:
    // that one is settled by it either way.
    const Eintrag& aeltester = m_liste[kandidaten.first()];
    quint64 davor = 0;
    for (const Eintrag& e : std::as_const(m_liste))
        if (e.gesendet < eingang.gelesen)
            davor = e.nr;
    for (const qsizetype i : kandidaten)
        m_antwortJeArt.insert(m_liste[i].befehl.art, davor);
    // Only its transaction's commands of one text may have sent it (its
    // attempts, or its settling commands): the last of them has had its
    // reply.
    if (imAustausch && letzter.nr == m_nummer)
        m_beantwortetBis = m_nummer;
    verspaetung(aeltester.befehl.frage, ab - letzter.gesendet, ab - aeltester.gesendet, aeltester.zeitgrenze);
    m_liste.remove(0, kandidaten.first() + 1);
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

void Antwortbuch::verspaetung(const QByteArray& frage, double mindestens, double hoechstens, double zeitgrenze)
{
    // The lateness the question showed before, where this reply allows it;
    // the most it allows when it showed none (a retry then waits long
    // enough for the reply of the attempt before).
    const auto v = m_verzug.constFind(frage);
    const double neu = v != m_verzug.cend() ? qBound(mindestens, *v, hoechstens) : hoechstens;
    m_verzug.insert(frage, neu);
    m_verzugAnteil = neu / zeitgrenze;
}

bool Antwortbuch::unlesbar(double jetzt, qsizetype abEnde)
{
    QVarLengthArray<bool, 16> alle(m_liste.size(), true);
    return zuordnen(alle, false, jetzt, abEnde);
}

void Antwortbuch::abgelaufen()
{
    if (m_probe) {
        m_stummIn = m_austausch;
        m_laufendNr = 0;
        return;
    }
    beenden();
}

void Antwortbuch::eigeneGenommen()
{
    // It settles every command before it.
    m_liste.clear();
    beenden();
}

bool Antwortbuch::schuldet(double jetzt) const
{
    // What waits unread came at any time since it began to wait: a reply
    // that began in its window is owed, however late it is read.
    const double ab = qMin(jetzt, m_offenAb);
    for (const Eintrag& e : m_liste)
        if (e.spaetestens >= ab)
            return true;
    return false;
}

bool Antwortbuch::frueherGeschuldet(double jetzt) const
{
    const double ab = qMin(jetzt, m_offenAb);
    for (const Eintrag& e : m_liste)
        if (e.nr != m_laufendNr && e.spaetestens >= ab)
            return true;
    return false;
}

} // namespace lunqar
