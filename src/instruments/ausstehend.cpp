#include "instruments/ausstehend.h"

#include <QtGlobal>

namespace lunqar {

namespace {
// Longest a reply is owed while the wire has shown nothing: a reply up to
// four time-outs late, with half a time-out to spare on a busy machine.
constexpr double LaengsteFrist = 4.5;
// The spare on top of a delay the wire has shown.
constexpr double Spielraum = 0.5;
} // namespace

double Ausstehende::frist(double zeitgrenze) const
{
    if (!m_verzug)
        return LaengsteFrist * zeitgrenze;
    return qBound(zeitgrenze, *m_verzug + Spielraum * zeitgrenze, LaengsteFrist * zeitgrenze);
}

double Ausstehende::fristZweifelhaft(double zeitgrenze) const
{
    return qMin(m_verzug.value_or(LaengsteFrist * zeitgrenze) + Spielraum * zeitgrenze,
                LaengsteFrist * zeitgrenze);
}

double Ausstehende::laengsteFrist(double zeitgrenze)
{
    return LaengsteFrist * zeitgrenze;
}

bool Ausstehende::spaeterAlsGezeigt(double verzoegerung, double zeitgrenze) const
{
    return verzoegerung > m_verzug.value_or(0) + Spielraum / 2 * zeitgrenze;
}

void Ausstehende::verfallen(double jetzt)
{
    for (Ausstehend& a : m_liste)
        if (a.zweifelhaft && a.bis < jetzt) {
            a.zweifelhaft = false;
            m_verzug.reset();
        }
    m_liste.removeIf([&](const Ausstehend& a) { return a.spaetestens < jetzt; });
}

Ausstehend Ausstehende::beantwortet(qsizetype i, double jetzt)
{
    const Ausstehend a = m_liste[i];
    m_liste.remove(0, i + 1);
    m_verzug = jetzt - a.gesendet;
    return a;
}

void Ausstehende::alleBeglichen(double verzug)
{
    m_liste.clear();
    m_verzug = verzug;
}

void Ausstehende::vergessen()
{
    m_liste.clear();
    m_verzug.reset();
}

} // namespace lunqar
