#include "instruments/antwortbuch.h"

#include <QtGlobal>

#include <optional>

namespace lunqar {

namespace {
// Time-outs after its command within which a reply comes: five late, with
// one to spare on a busy machine.
constexpr double Spaeteste = 6.0;
// The lateness a question has shown counts up to five time-outs, and an
// attempt waits half a time-out beyond it.
constexpr double MaxVerzug = 5.0;
constexpr double Spielraum = 0.5;
// Commands kept at most: far more than go out within the longest time a
// reply may take, even to a receiver that says nothing while it is polled.
constexpr qsizetype MaxEintraege = 256;
// Seconds a wait for data may take to wake up on a busy machine.
constexpr double Aufwachen = 0.05;
// How far a reply's lateness may lie from the lateness its question has
// shown and still be the last attempt's own by its timing: earlier by a
// quarter time-out, later by a twentieth (at least 20 ms).
constexpr double FrueherAlsEigen = 0.25;
constexpr double SpaeterAlsEigen = 0.05;
constexpr double SpaeterMindestens = 0.02;
// Reads kept of what is not yet whole: more than a reply comes in.
constexpr qsizetype MaxEingaenge = 64;
} // namespace

void Antwortbuch::vergessen()
{
    m_liste.clear();
    m_verzug.clear();
    m_genauAnteil.reset();
    m_verzugAnteil = 0;
    m_formen.clear();
    m_geantwortet = false;
    m_stumm = false;
}

void Antwortbuch::vorbereiten(const Befehlsart& befehl, quint64 austausch, bool wiederholbar)
{
    if (austausch != m_probenAustausch) {
        m_probenAustausch = austausch;
        m_probenZahl = 0;
    }
    m_befehl = befehl;
    m_austausch = austausch;
    m_wiederholbar = wiederholbar;
    m_probe = false;
    m_gehaltenBeantwortet = false;
    m_zweifel = false;
    m_vorbereitet = true;
    m_gesendet = false;
}

void Antwortbuch::probeVorbereiten(const Befehlsart& befehl)
{
    m_gehaltenBefehl = m_befehl;
    m_gehaltenAustausch = m_austausch;
    ++m_probenZahl;
    // It goes for the held attempt's transaction: only its own reply
    // answers it, whatever it asks. The rest is as the held attempt was
    // prepared: not sent, not ended.
    m_befehl = befehl;
    m_wiederholbar = false;
    m_probe = true;
}

bool Antwortbuch::offen(const Eintrag& e, double ab) const
{
    return ab <= qMax(qMax(e.frist, m_letzteAntwort + e.fenster), m_letztesEnde);
}

double Antwortbuch::wartezeit(const Eintrag& e) const
{
    // A question that has shown none is as late as the device last was, in
    // time-outs.
    const Verzug v = m_verzug.value(e.befehl.frage);
    const double verzug = qMin(v.bekannt ? v.hoechstens : m_verzugAnteil * e.zeitgrenze,
                               MaxVerzug * e.zeitgrenze);
    return qMax(e.zeitgrenze, verzug + Spielraum * e.zeitgrenze);
}

std::optional<qsizetype> Antwortbuch::laufender() const
{
    for (const Eintrag& e : m_liste)
        if (m_gesendet && e.nr == m_laufendNr)
            return &e - m_liste.constData();
    return std::nullopt;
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
    // Nothing was waiting: what this read brought began after the read
    // before, and what the next brings after this one.
    if (!offen)
        m_offenAb = neu > 0 ? m_gelesenUm : jetzt;
    if (neu > 0) {
        // Bytes read at the end of a wait for data came just then (what a
        // busy machine adds to the wake-up aside); otherwise at any time
        // since the read before.
        const double seit = m_wach ? qMax(m_gelesenUm, jetzt - Aufwachen) : m_gelesenUm;
        m_eingaenge.append(Eingang{seit, m_wach ? jetzt : m_gelesenUm, neu, jetzt});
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
    return Eingang{m_offenAb, m_offenAb};
}

Antwortbuch::Sperre Antwortbuch::sperre(double jetzt, int probeArt)
{
    // A command whose reply could only have come before what is still to be
    // read began is gone.
    const double ab = qMin(jetzt, m_offenAb);
    m_liste.removeIf([&](const Eintrag& e) { return !offen(e, ab); });
    double zeit = 0;
    double uhr = 0;
    bool andere = false;
    for (const Eintrag& e : std::as_const(m_liste)) {
        // No command before the one before has had its reply or its
        // time-out: the instrument may be busy with it. A form the device
        // has never answered in while it answers another it does not hear.
        if (!e.beantwortet && (m_formen.isEmpty() || m_formen.contains(e.befehl.form)))
            zeit = qMax(zeit, e.gesendet + e.zeitgrenze);
        // Its own reply would be dropped beside this one's. Without a
        // settling command it waits for that one's reply as long as that
        // one's attempt waited.
        if (e.befehl.art == m_befehl.art && !gleicheFrage(e)) {
            andere = true;
            uhr = qMax(uhr, e.gesendet + wartezeit(e));
        }
    }
    Sperre s;
    if (zeit > jetzt)
        s.bis = zeit;
    else if (andere && probeArt >= 0)
        s.probe = true;
    else if (uhr > jetzt)
        s.bis = uhr;
    return s;
}

void Antwortbuch::gesendet(double jetzt, double zeitgrenze, double fenster)
{
    Eintrag e;
    e.befehl = m_befehl;
    e.austausch = m_austausch;
    e.gesendet = jetzt;
    e.zeitgrenze = zeitgrenze;
    e.fenster = qMax(zeitgrenze, fenster);
    e.nr = ++m_nummer;
    e.frist = jetzt + Spaeteste * e.fenster;
    // The instrument answers in order: no sooner than the replies before it.
    if (!m_liste.isEmpty()) {
        const Eintrag& vorher = m_liste.last();
        e.frist = qMax(e.frist, qMax(vorher.frist, m_letzteAntwort + vorher.fenster) + e.fenster);
    }
    m_liste.append(e);
    if (m_liste.size() > MaxEintraege)
        m_liste.remove(0, m_liste.size() - MaxEintraege);
    m_laufendNr = e.nr;
    m_gesendet = true;
}

double Antwortbuch::wartenBis() const
{
    const std::optional<qsizetype> lauf = laufender();
    if (!lauf)
        return 0.0;
    const Eintrag& l = m_liste[*lauf];
    // Its reply comes after the replies the device's lateness says are
    // coming to the commands before it.
    double ab = qMax(l.gesendet, m_erneuert);
    for (qsizetype i = 0; i < *lauf; ++i) {
        const Eintrag& e = m_liste[i];
        ab = qMax(ab, e.gesendet + qMin(m_verzug.value(e.befehl.frage).hoechstens, MaxVerzug * e.zeitgrenze));
    }
    // The last attempt of a transaction waits its time-out, however late
    // the instrument has shown itself: a reply later than that is none.
    return ab + (m_wiederholbar ? wartezeit(l) : l.zeitgrenze);
}

bool Antwortbuch::zuordnen(QVarLengthArray<bool, 16> passend, Zustand zustand, double jetzt, qsizetype abEnde)
{
    // A reply cut off is a reply of its kind: it settles as one does.
    const bool lesbar = zustand == Lesbar;
    const bool antwort = zustand != Unlesbar;
    const Eingang eingang = eingangVon(abEnde);
    const double ab = qMin(jetzt, eingang.seit);
    // A command whose window closed before it began is gone, before this
    // reply renews the windows: another read with it must not open them again.
    qsizetype bleiben = 0;
    for (qsizetype i = 0; i < m_liste.size(); ++i)
        if (offen(m_liste[i], ab)) {
            passend[bleiben] = passend[i];
            m_liste[bleiben++] = m_liste[i];
        }
    m_liste.resize(bleiben);
    // Of the rest, a command sent after the read that brought the reply's
    // first byte is none of its.
    QVarLengthArray<qsizetype, 16> kandidaten;
    for (qsizetype i = 0; i < m_liste.size(); ++i)
        if (passend[i] && m_liste[i].gesendet < eingang.gelesen)
            kandidaten.append(i);
    if (antwort) {
        m_geantwortet = true;
        m_stumm = false;
    }
    // The replies after it come within their time-outs after it began (the
    // latest it may have: the read that brought its first byte), or at once
    // after its end; not within their time-outs after its end: the start of
    // a reply cut off and another's end may make one.
    // A reply cut off came before the one that shows it: when is not known.
    if (lesbar) {
        m_letzteAntwort = qMin(jetzt, eingang.gelesen);
        m_letztesEnde = jetzt;
        ++m_antworten;
    }
    if (kandidaten.isEmpty())
        return false;
    // The sent attempt is the last command in the book: one of the
    // candidates, then the last.
    const std::optional<qsizetype> lauf = laufender();
    const bool laufDabei = kandidaten.last() == lauf;
    const bool eigene = kandidaten.first() == lauf;
    bool frage = m_vorbereitet;
    bool gehaltener = m_vorbereitet && m_probe && lesbar;
    for (const qsizetype i : kandidaten) {
        frage = frage && gleicheFrage(m_liste[i]);
        gehaltener = gehaltener && fragtWie(m_liste[i], m_gehaltenBefehl, m_gehaltenAustausch);
    }
    // What cannot be read may be noise: it settles nothing unless every
    // command it may answer asks this question.
    if (!antwort && !frage)
        return false;
    // A settling command takes only its own reply: that one settles every
    // command before it.
    if (m_probe)
        frage = frage && eigene;
    // The lateness it shows lies between its time since the latest command
    // it may answer and since the first attempt of that one's transaction.
    const double ankunft = qMax(eingang.um, ab);
    const Eintrag& letzter = m_liste[kandidaten.last()];
    double erster = letzter.gesendet;
    for (const qsizetype i : kandidaten)
        if (m_liste[i].austausch == letzter.austausch)
            erster = qMin(erster, m_liste[i].gesendet);
    const double mindestens = ankunft - letzter.gesendet;
    const double hoechstens = ankunft - erster;
    const double zeitgrenze = letzter.fenster;
    if (lesbar) {
        // One that can answer one command only shows its lateness exactly,
        // taken or not.
        if (kandidaten.size() == 1) {
            m_verzug[letzter.befehl.frage].genau = mindestens;
            m_genauAnteil = mindestens / zeitgrenze;
        }
        m_erneuert = jetzt;
        // The device answers in the form of the commands it may answer
        // when they share one.
        bool eineForm = true;
        for (const qsizetype i : kandidaten)
            eineForm = eineForm && m_liste[i].befehl.form == m_liste[kandidaten.first()].befehl.form;
        if (eineForm)
            m_formen.insert(m_liste[kandidaten.first()].befehl.form);
        // Whether it came in the sent attempt's own time, for when it ends
        // the attempt early.
        if (laufDabei)
            eigeneZeit(ankunft);
    }
    m_liste.remove(0, kandidaten.first() + 1);
    if (gehaltener) {
        verspaetung(m_gehaltenBefehl.frage, mindestens, hoechstens, zeitgrenze);
        m_gehaltenBeantwortet = true;
        beenden();
        return true;
    }
    if (!frage) {
        // Dropped. When it may have been the attempt's own, the attempt ends
        // and the next asks again: it waits no longer for a reply that may
        // have come, and each reply settles one more.
        if (lesbar && laufDabei && m_wiederholbar) {
            m_zweifel = true;
            beenden();
        }
        return false;
    }
    // One that cannot be read or was cut off and may be an earlier
    // attempt's leaves the wait for this one's own.
    if (!lesbar && !eigene)
        return false;
    if (lesbar)
        verspaetung(m_befehl.frage, mindestens, hoechstens, zeitgrenze);
    beenden();
    return true;
}

void Antwortbuch::eigeneZeit(double ankunft)
{
    // A reply that may be an earlier attempt's is the sent one's own as far
    // as the next command is concerned when it came as late after it as the
    // question's replies have shown to come (earlier by a quarter time-out,
    // later by what a busy machine adds); before it has shown any, as late
    // in its time-outs as the device's last (a long measurement is no
    // lateness of a poll).
    Eintrag& l = m_liste[*laufender()];
    std::optional<double> bisher = m_verzug.value(m_befehl.frage).genau;
    if (!bisher && m_genauAnteil)
        bisher = *m_genauAnteil * l.zeitgrenze;
    const double spaet = ankunft - l.gesendet;
    l.beantwortet = !bisher ? spaet <= FrueherAlsEigen * l.zeitgrenze
                            : spaet >= *bisher - FrueherAlsEigen * l.zeitgrenze
                                  && spaet <= *bisher + qMax(SpaeterAlsEigen * l.zeitgrenze, SpaeterMindestens);
}

void Antwortbuch::verspaetung(const QByteArray& frage, double mindestens, double hoechstens, double zeitgrenze)
{
    // The lateness the question showed before, where this reply allows it;
    // the most it allows when it showed none (a retry then waits long
    // enough for the reply of the attempt before).
    Verzug& v = m_verzug[frage];
    v.hoechstens = v.bekannt ? qBound(mindestens, v.hoechstens, hoechstens) : hoechstens;
    v.bekannt = true;
    m_verzugAnteil = v.hoechstens / zeitgrenze;
}

bool Antwortbuch::unlesbar(double jetzt, qsizetype abEnde)
{
    QVarLengthArray<bool, 16> alle(m_liste.size(), true);
    return zuordnen(alle, Unlesbar, jetzt, abEnde);
}

void Antwortbuch::abgelaufen(bool angefangen)
{
    if (angefangen)
        m_geantwortet = true;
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
        if (offen(e, ab))
            return true;
    return false;
}

bool Antwortbuch::frueherGeschuldet(double jetzt) const
{
    const double ab = qMin(jetzt, m_offenAb);
    for (const Eintrag& e : m_liste)
        if (e.nr != m_laufendNr && offen(e, ab))
            return true;
    return false;
}

} // namespace lunqar
