#include "instruments/antwortbuch.h"

#include <QtGlobal>

namespace lunqar {

namespace {
// Time-outs after its sending up to which a reply may come: a reply five
// time-outs late, with one to spare on a busy machine.
constexpr double Spaeteste = 6.0;
// Time-outs to spare on a lateness the wire has shown.
constexpr double Spielraum = 0.5;
// How far a reply's lateness may lie from the lateness its command's replies
// have shown and still be its own by its timing: later by a twentieth of a
// time-out (at least 20 ms, what a busy machine adds), earlier by a quarter.
constexpr double SpaeterAlsEigen = 0.05;
constexpr double SpaeterMindestens = 0.02;
constexpr double FrueherAlsEigen = 0.25;
// Transactions of the settling commands are counted apart from the port's.
constexpr quint64 ProbeAustausch = quint64(1) << 63;
// Commands kept at most: far more than go out within the longest time a
// reply may take, even to a receiver that says nothing while it is polled.
constexpr qsizetype MaxEintraege = 256;
// Reads kept of what is not yet whole: more than a reply comes in.
constexpr qsizetype MaxEingaenge = 64;
} // namespace

void Antwortbuch::vergessen()
{
    m_liste.clear();
    m_verzug.clear();
    m_verzugGeraet = -1;
    m_geraetSpaet = false;
    m_formen.clear();
    m_geantwortet = false;
    m_stumm = false;
}

void Antwortbuch::vorbereiten(const Befehlsart& befehl, quint64 austausch, bool wiederholbar)
{
    m_befehl = befehl;
    m_austausch = austausch;
    m_wiederholbar = wiederholbar;
    m_gehalten = false;
    m_gehaltenBeantwortet = false;
    m_vorbereitet = true;
    m_gesendet = false;
}

void Antwortbuch::probeVorbereiten(const Befehlsart& befehl)
{
    const Befehlsart gehalten = m_befehl;
    const quint64 austausch = m_austausch;
    vorbereiten(befehl, ProbeAustausch | ++m_proben);
    m_gehalten = true;
    m_gehaltenBefehl = gehalten;
    m_gehaltenAustausch = austausch;
}

Antwortbuch::Eintrag* Antwortbuch::laufender()
{
    if (!m_gesendet || m_liste.isEmpty())
        return nullptr;
    Eintrag& e = m_liste.last();
    return e.austausch == m_austausch && e.nr == m_laufendNr ? &e : nullptr;
}

const Antwortbuch::Eintrag* Antwortbuch::laufender() const
{
    return const_cast<Antwortbuch*>(this)->laufender();
}

bool Antwortbuch::fragtWie(const Eintrag& e, const Befehlsart& befehl, quint64 austausch)
{
    return e.befehl.frage == befehl.frage && (!befehl.nurImAustausch || e.austausch == austausch);
}

bool Antwortbuch::gleicheFrage(const Eintrag& e) const
{
    return fragtWie(e, m_befehl, m_austausch);
}

void Antwortbuch::eingangGelesen(double jetzt, qsizetype neu, bool offen)
{
    if (!offen) {
        m_offenAb = neu > 0 ? m_gelesenUm : jetzt;
        m_eingaenge.clear();
    }
    if (neu > 0) {
        m_eingaenge.append(Eingang{m_gelesenUm, neu});
        if (m_eingaenge.size() > MaxEingaenge)
            m_eingaenge.removeFirst();
    }
    m_gelesenUm = jetzt;
}

double Antwortbuch::beginn(qsizetype abEnde) const
{
    // A reply began after the read before the one that brought its first
    // byte, however long the start of a reply that never ended, or noise,
    // has waited before it; one that began before the reads kept began with
    // what was waiting.
    if (abEnde < 0)
        return m_offenAb;
    qsizetype bytes = 0;
    for (qsizetype i = m_eingaenge.size() - 1; i >= 0; --i) {
        bytes += m_eingaenge[i].bytes;
        if (abEnde <= bytes)
            return m_eingaenge[i].seit;
    }
    return m_offenAb;
}

void Antwortbuch::aufraeumen(double jetzt)
{
    // A command whose reply could only have come before what is still to be
    // read began is gone.
    jetzt = qMin(jetzt, m_offenAb);
    m_liste.removeIf([&](const Eintrag& e) { return e.austausch != m_austausch && !haelt(e, jetzt); });
    if (m_liste.size() > MaxEintraege)
        m_liste.remove(0, m_liste.size() - MaxEintraege);
}

Antwortbuch::Sperre Antwortbuch::sperre(double jetzt, int probeArt)
{
    aufraeumen(jetzt);
    double erwartet = 0;
    double gehalten = 0;
    const bool probe = probeArt >= 0 && probeArt != m_befehl.art;
    for (const Eintrag& e : m_liste) {
        // The attempts of one transaction go out on its schedule.
        if (e.austausch == m_austausch)
            continue;
        erwartet = qMax(erwartet, e.erwartetBis);
        // A reply shown to be coming: a command whose reply cannot be taken
        // for it goes, and waits for its own behind it (`erwartetLangsam`);
        // another is held until a settling command's reply, which comes
        // after it, or on the clock where there is none.
        if (e.langsamBis > jetzt && e.befehl.art == m_befehl.art) {
            if (probe)
                gehalten = qMax(gehalten, e.langsamBis);
            else
                erwartet = qMax(erwartet, e.langsamBis);
        }
        if (e.befehl.art != m_befehl.art || gleicheFrage(e))
            continue;
        // A settling command settles the hold in one exchange, so a command
        // that has one is held as long as the other command's reply may come
        // at all. One that has none waits on the clock only as long as the
        // reply is likely (`haltBis`), and on a port that has never answered
        // only for the time-out of the one before.
        const double bis = probe ? qMax(e.haltBis, e.spaetestens)
                           : m_geantwortet ? e.haltBis
                                           : qMin(e.haltBis, e.gesendet + e.zeitgrenze);
        gehalten = qMax(gehalten, bis);
    }
    // It waits for the command before it first, then is looked at again: a
    // settling command may end the rest.
    Sperre s;
    const double bis = erwartet > jetzt ? erwartet : gehalten;
    if (bis > jetzt)
        s.bis = bis;
    s.probe = probe && erwartet <= jetzt && gehalten > jetzt;
    return s;
}

void Antwortbuch::gesendet(double jetzt, double zeitgrenze, double fenster)
{
    Eintrag e;
    e.befehl = m_befehl;
    e.austausch = m_austausch;
    e.gesendet = jetzt;
    e.zeitgrenze = zeitgrenze;
    e.nr = ++m_nummer;
    e.spaetestens = jetzt + Spaeteste * qMax(zeitgrenze, fenster);
    // The instrument answers in order: a reply comes no sooner than the
    // replies to the commands before it, so it may come as late as the
    // latest of those and its own time after it.
    for (const Eintrag& frueher : m_liste)
        e.spaetestens = qMax(e.spaetestens, frueher.spaetestens + zeitgrenze);
    m_laufendNr = e.nr;
    m_liste.append(e);
    m_gesendet = true;
}

bool Antwortbuch::eigeneZeit(const Eintrag& e, double ab, double jetzt) const
{
    // A reply that may have begun before the command went out is not its
    // own by its timing; one that did not is judged by when it was read.
    if (ab < e.gesendet)
        return false;
    // Before its command has shown a lateness, a reply is its own by its
    // timing when it came as late as the device's last reply, or within a
    // quarter of its time-out unless that reply came after its own
    // time-out (the device is late, and a prompt reply may be an earlier
    // attempt's): a lateness within the time-out may have been that
    // command's measuring, which this command need not take.
    const double spaet = jetzt - e.gesendet;
    const double frueher = FrueherAlsEigen * e.zeitgrenze;
    const double spaeter = qMax(SpaeterAlsEigen * e.zeitgrenze, SpaeterMindestens);
    const auto wie = [&](double verzug) { return spaet - verzug <= spaeter && spaet - verzug >= -frueher; };
    const auto verzug = m_verzug.constFind(e.befehl.frage);
    if (verzug != m_verzug.cend())
        return wie(*verzug);
    if (m_verzugGeraet < 0)
        return spaet <= frueher;
    return wie(m_verzugGeraet) || (spaet <= frueher && !m_geraetSpaet);
}

void Antwortbuch::offenLassen(Eintrag& e)
{
    // It may still be answered: for as long as a reply that may have been
    // an earlier attempt's showed (`haltBis` set), or as long as any reply
    // may come.
    if (e.haltBis == 0)
        e.haltBis = e.spaetestens;
    // No command goes before its reply or its time-out.
    e.erwartetBis = qMax(e.erwartetBis, e.gesendet + e.zeitgrenze);
}

void Antwortbuch::probeVerlassen()
{
    if (Eintrag* l = laufender(); l && l->haltBis == 0)
        l->haltBis = l->spaetestens;
    beenden();
}

bool Antwortbuch::zuordnen(const QVarLengthArray<bool, 16>& passend, bool lesbar, double jetzt, qsizetype abEnde)
{
    const double ab = qMin(jetzt, beginn(abEnde));
    const qsizetype n = m_liste.size();
    QVarLengthArray<qsizetype, 16> kandidaten;
    for (qsizetype i = 0; i < n; ++i) {
        const Eintrag& e = m_liste[i];
        if (passend[i] && (e.austausch == m_austausch || ab <= e.spaetestens))
            kandidaten.append(i);
    }
    if (lesbar) {
        m_geantwortet = true;
        m_stumm = false;
    }
    if (kandidaten.isEmpty())
        return false;
    bool frage = m_vorbereitet;
    // While a settling command goes, a reply may be the answer of the
    // command held for it (an earlier attempt of its, late).
    bool gehaltener = m_vorbereitet && m_gehalten && lesbar;
    for (const qsizetype i : kandidaten) {
        frage = frage && gleicheFrage(m_liste[i]);
        gehaltener = gehaltener && fragtWie(m_liste[i], m_gehaltenBefehl, m_gehaltenAustausch);
    }
    // What cannot be read may be noise: it settles nothing unless every
    // command it may answer asks this question.
    if (!lesbar && !frage)
        return false;
    const Eintrag aeltester = m_liste[kandidaten.first()];
    // It is the sent attempt's own when no earlier command may have it.
    const Eintrag* l = laufender();
    const bool eigene = l && aeltester.nr == l->nr;
    if (l && kandidaten.last() == n - 1)
        ++m_antwortenLaufend;
    if (lesbar) {
        if (kandidaten.size() == 1) {
            m_verzug[aeltester.befehl.frage] = jetzt - aeltester.gesendet;
            m_verzugGeraet = jetzt - aeltester.gesendet;
            m_geraetSpaet = m_verzugGeraet > aeltester.zeitgrenze;
        }
        bool eineForm = true;
        for (const qsizetype i : kandidaten)
            eineForm = eineForm && m_liste[i].befehl.form == aeltester.befehl.form;
        if (eineForm && !m_formen.contains(aeltester.befehl.form))
            m_formen.append(aeltester.befehl.form);
    }
    // The later candidates may still be answered, by the lateness this reply
    // showed if it was the oldest one's: a command of their kind and another
    // question that has no settling command is held that long. When the
    // reply came later than the newest one's own could, the device is slow,
    // not deaf: the replies to the oldest one's later attempts are expected
    // (`langsamBis`; another command's was not asked again), and every command
    // is held for them, settled by the order where a command's reply cannot
    // be taken for theirs (a poll sent now would otherwise wait behind them
    // past its time-out).
    const double spaet = jetzt - aeltester.gesendet;
    const bool langsam = lesbar && kandidaten.size() > 1 && !eigeneZeit(m_liste[kandidaten.last()], ab, jetzt);
    for (qsizetype k = 1; k < kandidaten.size(); ++k) {
        Eintrag& e = m_liste[kandidaten[k]];
        e.haltBis = e.gesendet + spaet + Spielraum * e.zeitgrenze;
        if (langsam && e.austausch == aeltester.austausch)
            e.langsamBis = qMax(e.langsamBis, e.gesendet + ab - aeltester.gesendet + Spielraum * e.zeitgrenze);
    }
    // The oldest candidate and every command before it are settled.
    m_liste.remove(0, kandidaten.first() + 1);
    if (gehaltener) {
        if (Eintrag* lauf = laufender())
            offenLassen(*lauf);
        m_gehaltenBeantwortet = true;
        beenden();
        return true;
    }
    // A reply to another question is dropped. When it may have been the
    // sent attempt's own and has settled every command of another question
    // it may have answered, the attempt ends, and the next asks again at
    // once: its reply can then be told.
    if (!frage) {
        if (Eintrag* lauf = laufender(); lauf && lesbar && m_wiederholbar && !eigene) {
            bool sauber = true;
            bool dabei = false;
            for (qsizetype k = 1; k < kandidaten.size(); ++k) {
                const Eintrag& e = m_liste[kandidaten[k] - kandidaten.first() - 1];
                sauber = sauber && gleicheFrage(e);
                dabei = dabei || e.nr == lauf->nr;
            }
            if (sauber && dabei) {
                // A reply came after it: the next goes at once.
                lauf->haltBis = qMax(lauf->haltBis, lauf->spaetestens);
                beenden();
            }
        }
        return false;
    }
    // A reply that cannot be read and settled an earlier attempt leaves the
    // wait for this one's own.
    if (!lesbar && !eigene)
        return false;
    // The attempt ends. When its own reply was not settled with this one, it
    // may still come: the next command waits for its time-out, unless the
    // reply came in its own time (as late as its command's replies have
    // shown to come), when it is its own as likely as an earlier one's late.
    if (Eintrag* lauf = laufender()) {
        if (eigeneZeit(*lauf, ab, jetzt)) {
            if (lauf->haltBis == 0)
                lauf->haltBis = lauf->spaetestens;
        } else {
            offenLassen(*lauf);
        }
    }
    beenden();
    return true;
}

void Antwortbuch::beenden()
{
    m_vorbereitet = false;
    m_gesendet = false;
}

bool Antwortbuch::unlesbar(double jetzt, qsizetype abEnde)
{
    QVarLengthArray<bool, 16> alle(m_liste.size(), true);
    return zuordnen(alle, false, jetzt, abEnde);
}

void Antwortbuch::abgelaufen(bool angefangen)
{
    if (angefangen)
        m_geantwortet = true;
    if (Eintrag* l = laufender())
        offenLassen(*l);
    beenden();
}

void Antwortbuch::eigeneGenommen()
{
    // It settles every command before it.
    if (laufender())
        m_liste.clear();
    beenden();
}

bool Antwortbuch::haelt(const Eintrag& e, double jetzt) const
{
    return jetzt <= qMax(qMax(e.spaetestens, e.langsamBis), qMax(e.haltBis, e.erwartetBis));
}

double Antwortbuch::erwartetLangsam() const
{
    double bis = 0;
    for (const Eintrag& e : m_liste)
        if (e.austausch != m_austausch && e.befehl.art != m_befehl.art)
            bis = qMax(bis, e.langsamBis);
    return bis;
}

bool Antwortbuch::schuldet(double jetzt) const
{
    for (const Eintrag& e : m_liste)
        if (haelt(e, jetzt))
            return true;
    return false;
}

bool Antwortbuch::frueherGeschuldet(double jetzt) const
{
    const Eintrag* l = laufender();
    for (const Eintrag& e : m_liste)
        if (&e != l && haelt(e, jetzt))
            return true;
    return false;
}

} // namespace lunqar
