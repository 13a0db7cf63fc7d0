#include "instruments/antwortbuch.h"

#include <QtGlobal>

namespace lunqar {

namespace {
// Time-outs after its sending up to which a reply is known as late: a reply
// five time-outs late, with one to spare on a busy machine.
constexpr double Spaeteste = 6.0;
// Time-outs to spare on a delay the wire has shown.
constexpr double Spielraum = 0.5;
// How far a reply's delay may lie from the delay its command's replies have
// shown and still be its own by its timing: later by a twentieth of a
// time-out (at least 20 ms, what a busy machine adds), earlier by a quarter.
// A reply that comes later than that is known as late: the rows of lateness
// that make it look like the next attempt's own shrink to the moment that
// attempt goes out.
constexpr double SpaeterAlsEigen = 0.05;
constexpr double SpaeterMindestens = 0.02;
constexpr double FrueherAlsEigen = 0.25;
} // namespace

void Antwortbuch::vergessen()
{
    m_liste.clear();
    m_verzug.clear();
    m_geantwortet = false;
    m_zurueck = false;
}

void Antwortbuch::vorbereiten(const Befehlsart& befehl, quint64 austausch)
{
    m_befehl = befehl;
    m_austausch = austausch;
    m_vorbereitet = true;
    m_gesendet = false;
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

void Antwortbuch::aufraeumen(double jetzt)
{
    m_liste.removeIf([&](const Eintrag& e) { return e.austausch != m_austausch && !haelt(e, jetzt); });
}

double Antwortbuch::sendenAb(double jetzt)
{
    aufraeumen(jetzt);
    double bis = 0;
    for (const Eintrag& e : m_liste) {
        // The attempts of one transaction go out on its schedule.
        if (e.austausch == m_austausch)
            continue;
        bis = qMax(bis, e.erwartetBis);
        if (e.befehl.art == m_befehl.art && e.befehl.frage != m_befehl.frage)
            bis = qMax(bis, e.moeglichBis);
    }
    return bis > jetzt ? bis : 0;
}

void Antwortbuch::gesendet(double jetzt, double zeitgrenze)
{
    Eintrag e;
    e.befehl = m_befehl;
    e.austausch = m_austausch;
    e.gesendet = jetzt;
    e.zeitgrenze = zeitgrenze;
    e.nr = ++m_nummer;
    e.spaetestens = jetzt + Spaeteste * zeitgrenze;
    m_laufendNr = e.nr;
    m_liste.append(e);
    m_gesendet = true;
}

bool Antwortbuch::eigeneZeit(const Eintrag& e, double jetzt) const
{
    const double abweichung = jetzt - e.gesendet - verzug(e);
    return abweichung <= qMax(SpaeterAlsEigen * e.zeitgrenze, SpaeterMindestens)
           && abweichung >= -FrueherAlsEigen * e.zeitgrenze;
}

void Antwortbuch::offenLassen(Eintrag& e)
{
    // A device that has answered and falls silent may be answering late; a
    // port that never answered is silent.
    e.moeglichBis = qMax(e.moeglichBis, e.gesendet + (m_geantwortet ? Spaeteste : 1.0) * e.zeitgrenze);
    double erwartet = e.zeitgrenze;
    if (const auto it = m_verzug.constFind(e.befehl.schluessel); it != m_verzug.cend())
        erwartet = qMax(erwartet, *it + Spielraum * e.zeitgrenze);
    e.erwartetBis = qMax(e.erwartetBis, e.gesendet + erwartet);
}

bool Antwortbuch::zuordnen(const QVarLengthArray<bool, 16>& passend, bool lesbar, double jetzt)
{
    const qsizetype n = m_liste.size();
    const Eintrag* l = laufender();
    const bool eigen = l && passend[n - 1] && eigeneZeit(*l, jetzt);
    QVarLengthArray<qsizetype, 16> kandidaten;
    for (qsizetype i = 0; i < n; ++i) {
        const Eintrag& e = m_liste[i];
        if (!passend[i])
            continue;
        if (e.austausch == m_austausch || jetzt <= e.moeglichBis || (!eigen && jetzt <= e.spaetestens))
            kandidaten.append(i);
    }
    if (lesbar)
        m_geantwortet = true;
    if (kandidaten.isEmpty())
        return false;
    bool gleicheFrage = m_vorbereitet;
    for (const qsizetype i : kandidaten)
        gleicheFrage = gleicheFrage && m_liste[i].befehl.frage == m_befehl.frage;
    // What cannot be read may be noise: it settles nothing unless every
    // command it may answer asks this question.
    if (!lesbar && !gleicheFrage)
        return false;
    const Eintrag aeltester = m_liste[kandidaten.first()];
    // It is the sent attempt's own when no earlier command may have it.
    const bool eigene = l && aeltester.nr == l->nr;
    const double spaet = jetzt - aeltester.gesendet;
    if (kandidaten.size() == 1 && lesbar)
        m_verzug[aeltester.befehl.schluessel] = spaet;
    // The later candidates may still be answered, by the lateness this reply
    // showed if it was the oldest one's, and that is expected when it came
    // later than the newest one's own could, or the device has fallen behind
    // (then a reply in the newest one's time is the oldest one's as likely).
    // A reply that has not come by then was not owed: the reply was the
    // later one's own.
    const Eintrag& neuester = m_liste[kandidaten.last()];
    const bool neuesterEigen = eigeneZeit(neuester, jetzt);
    // A reply after the oldest one's wait ran out, not in the newest one's
    // time: the device has fallen behind, until a reply comes in its own
    // time again.
    if (lesbar && !neuesterEigen && spaet > aeltester.zeitgrenze)
        m_zurueck = true;
    else if (lesbar && kandidaten.size() == 1 && spaet <= aeltester.zeitgrenze)
        m_zurueck = false;
    for (qsizetype k = 1; k < kandidaten.size(); ++k) {
        Eintrag& e = m_liste[kandidaten[k]];
        const double bis = e.gesendet + spaet + Spielraum * e.zeitgrenze;
        e.moeglichBis = bis;
        e.spaetestens = bis;
        if (!neuesterEigen || m_zurueck)
            e.erwartetBis = qMax(e.erwartetBis, bis);
    }
    m_liste.remove(0, kandidaten.first() + 1);
    // A reply that cannot be read and settled an earlier attempt leaves the
    // wait for this one's own; a reply to another question is dropped.
    if (!gleicheFrage || (!lesbar && !eigene))
        return false;
    // The attempt ends: when its own reply was not settled with this one, it
    // may still come.
    if (Eintrag* lauf = laufender(); lauf && lauf->moeglichBis == 0)
        offenLassen(*lauf);
    beenden();
    return true;
}

void Antwortbuch::beenden()
{
    m_vorbereitet = false;
    m_gesendet = false;
}

bool Antwortbuch::unlesbar(double jetzt)
{
    QVarLengthArray<bool, 16> alle(m_liste.size(), true);
    return zuordnen(alle, false, jetzt);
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
    return jetzt <= qMax(e.spaetestens, qMax(e.moeglichBis, e.erwartetBis));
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
