#include "modell/richter.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

namespace lunqar::modell {

namespace {

// The program waits in whole milliseconds: what comes within two of a
// wait's end may still be read by it, and a command written that close to
// a time-out has had it.
constexpr double Millisekunden = 0.002;

// Spare on every wait the budget allows.
constexpr double Spielraum = 0.05;

constexpr double Eps = 1e-9;

QByteArray kurz(const QByteArray& befehl)
{
    return befehl.trimmed();
}

QString lesbar(const QByteArray& befehl)
{
    return QString::fromLatin1(kurz(befehl)).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

QString zeit(double s)
{
    return QString::number(s, 'f', 3);
}

enum class Wert { Keiner, Lesung, Frage, Quittung };

Wert wertArt(Geraet g, const QByteArray& befehl)
{
    const QByteArray b = kurz(befehl);
    switch (g) {
    case Geraet::Empfaenger: {
        const char c = b.size() >= 5 ? b[4] : 'T';
        return c == 'M' || c == 'J' ? Wert::Lesung : c == 'S' ? Wert::Frage : Wert::Keiner;
    }
    case Geraet::Leistung: return b.startsWith("GP") ? Wert::Frage : Wert::Quittung;
    case Geraet::Entfernung: return b == "g" ? Wert::Lesung : Wert::Keiner;
    }
    return Wert::Keiner;
}

bool mitWirkung(Geraet g, const QByteArray& befehl)
{
    return hatWirkung(g, befehl);
}

// What the program can tell of a reply without reading its values: the
// receiver's letter and check mode, the power control's GP reply or
// acknowledgement, the meter's distance or acknowledgement.
QByteArray form(Geraet g, const GesehenerBefehl& b)
{
    switch (g) {
    case Geraet::Empfaenger: return QByteArray(1, b.text.size() >= 5 ? b.text[4] : '?') + QByteArray::number(b.modus);
    case Geraet::Leistung: return b.text.startsWith("GP") ? "G" : "A";
    case Geraet::Entfernung: return b.text == "g" ? "g" : "A";
    }
    return {};
}

double beginn(const GesendeteAntwort& a)
{
    return a.stuecke.first().um;
}

// Every byte of it reached the program, in one opening of the port or in
// two (the program keeps what came before it reopens).
bool ganzGesehen(const GesendeteAntwort& a)
{
    return a.ganz && !a.verloren && a.angekommen == a.stuecke.size() && a.erstesLesen >= 0 && a.letztesLesen >= 0;
}

// What the program saw of a reply: the read that brought its first byte
// (its time `spaet` and place in the order of reads and writes), the read
// before it (`frueh`: the reply began after it), and the latest the reply
// before it on the wire may have ended as the program can know it (the
// read that brought that one's last byte; as late as this read when it
// never saw it whole; 0 with none before it).
struct Sicht {
    bool gelesen = false;
    int folge = 0;
    double frueh = 0;
    double spaet = 0;
    double vorEnde = 0;
};

QList<Sicht> sichtLesen(const Lauf& l)
{
    QList<Sicht> s(l.antworten.size());
    for (int i = 0; i < l.antworten.size(); ++i) {
        const GesendeteAntwort& a = l.antworten[i];
        if (a.erstesLesen < 0 || a.erstesLesen >= l.lesungen.size())
            continue;
        Sicht& x = s[i];
        x.gelesen = true;
        x.folge = l.lesungen[a.erstesLesen].folge;
        x.spaet = l.lesungen[a.erstesLesen].um;
        x.frueh = a.erstesLesen > 0 ? l.lesungen[a.erstesLesen - 1].um : 0.0;
        if (i > 0) {
            const GesendeteAntwort& v = l.antworten[i - 1];
            x.vorEnde = v.letztesLesen >= 0 && !v.verloren ? l.lesungen[v.letztesLesen].um : x.spaet;
        }
    }
    return s;
}

// Whether the promise lets the reply the program saw as `s` be command
// `c`'s, by what the program could know: of its form, `c` written before
// the read that brought it, and its window (six time-outs from the later of
// `c`'s sending and the end of the reply before) open after the read before.
bool moeglich(const Sicht& s, const GesehenerBefehl& c)
{
    return s.gelesen && c.folge < s.folge
           && s.frueh < std::max(c.um, s.vorEnde) + VersprochenZeitgrenzen * c.zeitgrenze + Eps;
}

// Which replies may be another command's than their own, as the promise
// lets the program take them: those beyond the promise, and the replies of
// the commands such a reply may have been taken for or whose reply the
// program may then take for settled, and so on.
struct Draht {
    QList<bool> jenseits; // per reply: beyond the promise itself
    QList<bool> fremd;    // per reply: may be taken for another command's
    QSet<int> verschoben; // commands one of those may have been taken for, or settled
};

Draht drahtLesen(const Lauf& l, const QList<Sicht>& sicht, const QList<QByteArray>& formen)
{
    Draht d;
    d.jenseits = QList<bool>(l.antworten.size(), false);
    d.fremd = QList<bool>(l.antworten.size(), false);
    int hoechste = 0; // the highest command answered on the wire so far
    // A reply queued behind one beyond the promise is counted from the end
    // of the last reply within it: the program cannot have waited for one
    // the promise did not let it expect.
    double gutesEnde = 0;
    // Commands answered whose reply the program may have taken for an
    // earlier command's: it may take a later reply for theirs.
    QSet<int> geister;
    for (int i = 0; i < l.antworten.size(); ++i) {
        const GesendeteAntwort& a = l.antworten[i];
        const GesehenerBefehl& c = l.befehle[a.befehlNr - 1];
        const double kannAb = std::max(c.um, gutesEnde);
        d.jenseits[i] = beginn(a) > kannAb + VersprochenZeitgrenzen * c.zeitgrenze + Eps;
        if (!d.jenseits[i])
            gutesEnde = a.fertig;
        bool fremd = d.jenseits[i] || d.verschoben.contains(c.nr);
        for (auto it = geister.begin(); it != geister.end() && !fremd;) {
            const GesehenerBefehl& geist = l.befehle[*it - 1];
            if (geist.nr < c.nr && formen[geist.nr - 1] == formen[c.nr - 1] && moeglich(sicht[i], geist)) {
                fremd = true;
                geister.erase(it);
                geister.insert(c.nr);
                break;
            }
            ++it;
        }
        d.fremd[i] = fremd;
        // Its start lost while the port was closed, its rest read after
        // the reopening.
        const bool nurRest = !sicht[i].gelesen && a.letztesLesen >= 0;
        if (fremd && (sicht[i].gelesen || nurRest)) {
            int frueheste = std::numeric_limits<int>::max();
            int spaeteste = 0;
            // Behind an earlier command whose window is open, a later one's
            // reply may come too.
            bool davorOffen = false;
            for (const GesehenerBefehl& b : l.befehle) {
                if (b.nr <= hoechste)
                    continue;
                const bool offen = sicht[i].gelesen
                                   && (moeglich(sicht[i], b) || (davorOffen && b.folge < sicht[i].folge));
                davorOffen = davorOffen || offen;
                if (b.nr == c.nr)
                    continue;
                bool genommen = formen[b.nr - 1] == formen[c.nr - 1] && offen;
                // Its rest, coming after a command written since its start
                // was read (or came, where the port lost it), may be taken
                // for that command's reply of any form (the meter's error
                // reply answers any).
                const bool nachStart = sicht[i].gelesen ? b.folge > sicht[i].folge : b.um > beginn(a);
                for (qsizetype k = 1; k < a.stuecke.size() && a.letztesLesen >= 0; ++k)
                    genommen = genommen || (nachStart && b.folge < l.lesungen[a.letztesLesen].folge);
                if (genommen) {
                    d.verschoben.insert(b.nr);
                    frueheste = std::min(frueheste, b.nr);
                    spaeteste = std::max(spaeteste, b.nr);
                }
            }
            // Taken for a later command, it settles those between by
            // order; taken for an earlier one, its own stays owed.
            for (int nr = std::max(c.nr + 1, hoechste + 1); nr < spaeteste; ++nr)
                d.verschoben.insert(nr);
            if (frueheste < c.nr)
                geister.insert(c.nr);
        }
        hoechste = std::max(hoechste, a.befehlNr);
    }
    return d;
}

// Whether every assignment of the replies seen to commands that the promise
// allows gives the reply `r` to a command `annehmbar` accepts. An
// assignment gives each reply one command it fits (moeglich()), in order,
// at most one reply a command; a command may get none (unheard, or its
// reply still to come). possible(r, c) holds when the replies before r fit
// commands before c and those after r commands after c: a forward and a
// backward pass. Returns -1 when no assignment fits at all (a reply beyond
// the promise among those seen), else 1 (told) or 0.
template<typename Passt, typename Annehmbar>
int erkannt(qsizetype n, const QList<GesehenerBefehl>& cs, qsizetype r, Passt passt, Annehmbar annehmbar)
{
    const qsizetype m = cs.size();
    const qsizetype w = m + 2;
    std::vector<char> vor(size_t((n + 1) * w), 0);
    std::vector<char> nach(size_t((n + 2) * w), 0);
    auto V = [&](qsizetype i, qsizetype j) -> char& { return vor[size_t(i * w + j)]; };
    auto N = [&](qsizetype i, qsizetype j) -> char& { return nach[size_t(i * w + j)]; };
    // V(i, j): replies 0 .. i-1 fit commands 0 .. j-1.
    for (qsizetype j = 0; j <= m; ++j)
        V(0, j) = 1;
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j)
            V(i, j) = V(i, j - 1) || (V(i - 1, j - 1) && passt(i - 1, j - 1));
    // N(i, j): replies i .. n-1 fit commands j .. m-1.
    for (qsizetype j = 0; j <= m; ++j)
        N(n, j) = 1;
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            N(i, j) = N(i, j + 1) || (passt(i, j) && N(i + 1, j + 1));
    if (!V(n, m))
        return -1;
    for (qsizetype j = 0; j < m; ++j)
        if (passt(r, j) && V(r, j) && N(r + 1, j + 1) && !annehmbar(cs[j]))
            return 0;
    return 1;
}

// Per whole reply seen (index into antworten, 0 for the others): the
// earliest command it can be in any assignment the promise allows of the
// replies seen up to it, each to a command it fits, in order (given to the
// earliest each time); once it is read, that command and every one before
// it has had its reply or never will. One that fits none is beyond the
// promise and tells nothing. `blind`: the program cannot see what came
// while the port was closed, so the reply before one may have ended unseen
// at any opening before the read that brought it.
QList<int> fruehesteBefehle(const Lauf& l, QList<Sicht> sicht, const QList<QByteArray>& formen, bool blind = false)
{
    if (blind)
        for (Sicht& x : sicht)
            for (const Schliessung& s : l.schliessungen)
                if (s.bis <= x.spaet)
                    x.vorEnde = std::max(x.vorEnde, s.bis);
    QList<int> frueheste(l.antworten.size(), 0);
    int zuletzt = 0;
    for (int i = 0; i < l.antworten.size(); ++i) {
        if (!ganzGesehen(l.antworten[i]))
            continue;
        // While a reply to an earlier command may still begin, a later
        // command's may come after it: its window is open too.
        bool davorOffen = false;
        for (const GesehenerBefehl& c : l.befehle) {
            if (c.nr <= zuletzt)
                continue;
            const bool offen = moeglich(sicht[i], c)
                               || (davorOffen && sicht[i].gelesen && c.folge < sicht[i].folge);
            if (offen && formen[c.nr - 1] == formen[l.antworten[i].befehlNr - 1]) {
                frueheste[i] = zuletzt = c.nr;
                break;
            }
            davorOffen = davorOffen || offen;
        }
    }
    return frueheste;
}

} // namespace

QString regelName(int regel)
{
    switch (regel) {
    case FremderWert: return QStringLiteral("value of another reply");
    case WirkungUngesendet: return QStringLiteral("effect unsent");
    case EigeneAntwortInDerHand: return QStringLiteral("own reply in hand");
    case Budget: return QStringLiteral("over budget");
    case WertVorWirkung: return QStringLiteral("value from before an effect");
    case WirkungWiederholt: return QStringLiteral("effect sent again after its acknowledgement");
    case Vorzeitig: return QStringLiteral("command early");
    case NieGesendet: return QStringLiteral("failed with no command written");
    case WirkungDoppelt: return QStringLiteral("effect heard twice");
    }
    return QString::number(regel);
}

QString entschuldigungName(int e)
{
    switch (e) {
    case DrahtUnklar: return QStringLiteral("own reply in hand, the wire cannot tell");
    case FrageBeantwortet: return QStringLiteral("early, its question answered by an earlier attempt");
    case Verdraengt: return QStringLiteral("early, after a command a reply beyond the promise displaced");
    case VielleichtSeine: return QStringLiteral("early, after a reply that may have been the one before's");
    }
    return QString::number(e);
}

Bilanz& Bilanz::operator+=(const Bilanz& b)
{
    transaktionen += b.transaktionen;
    beurteilt += b.beurteilt;
    jenseits += b.jenseits;
    fehlgeschlagen += b.fehlgeschlagen;
    inDerHand += b.inDerHand;
    for (int i = 0; i < EntschuldigungAnzahl; ++i)
        entschuldigt[i] += b.entschuldigt[i];
    for (int i = 0; i < RegelAnzahl; ++i) {
        regel[i] += b.regel[i];
        regelJenseits[i] += b.regelJenseits[i];
    }
    return *this;
}

int Bilanz::entschuldigtAlle() const
{
    int n = 0;
    for (const int e : entschuldigt)
        n += e;
    return n;
}

QString Bilanz::text() const
{
    QString t = QStringLiteral("%1 judged, %2 beyond the promise, %3 failed, %4 with own reply in hand")
                    .arg(beurteilt)
                    .arg(jenseits)
                    .arg(fehlgeschlagen)
                    .arg(inDerHand);
    for (int e = 0; e < EntschuldigungAnzahl; ++e)
        t += QStringLiteral("; excused (%1) %2").arg(entschuldigungName(e)).arg(entschuldigt[e]);
    for (int r = 1; r < RegelAnzahl; ++r)
        t += QStringLiteral("; %1 %2").arg(regelName(r)).arg(regel[r]);
    return t;
}

int geschuldet(const Lauf& l, double t)
{
    QList<QByteArray> formen;
    for (const GesehenerBefehl& b : l.befehle)
        formen.append(form(l.ablauf.geraet, b));
    const QList<Sicht> sicht = sichtLesen(l);
    const QList<int> frueheste = fruehesteBefehle(l, sicht, formen);
    // Owed at `bis` where the last input may have ended at `blind`.
    auto zaehlen = [&](double bis, double blind) {
        int erledigt = 0;
        double letztesByte = blind;
        for (int i = 0; i < l.antworten.size(); ++i) {
            const GesendeteAntwort& a = l.antworten[i];
            if (a.letztesLesen >= 0 && l.lesungen[a.letztesLesen].um < bis) {
                erledigt = std::max(erledigt, frueheste[i]);
                letztesByte = std::max(letztesByte, l.lesungen[a.letztesLesen].um);
            }
        }
        int n = 0;
        for (const GesehenerBefehl& c : l.befehle)
            if (c.um < bis && c.nr > erledigt
                && std::max(c.um, letztesByte) + VersprochenZeitgrenzen * c.zeitgrenze > bis)
                ++n;
        return n;
    };
    // What came while the port was closed went unseen: where a reply was
    // owed as it closed, one may have ended by its opening.
    double blind = 0;
    for (const Schliessung& s : l.schliessungen)
        if (s.von < t && zaehlen(s.von, blind) > 0)
            blind = std::max(blind, std::min(s.bis, t));
    return zaehlen(t, blind);
}

Urteil urteilen(const Lauf& l)
{
    const Geraet g = l.ablauf.geraet;
    QList<QByteArray> formen;
    for (const GesehenerBefehl& b : l.befehle)
        formen.append(form(g, b));
    const QList<Sicht> sicht = sichtLesen(l);
    const Draht draht = drahtLesen(l, sicht, formen);
    Urteil u;
    const qsizetype anzahl = l.transaktionen.size();
    u.jenseits = QList<bool>(anzahl, false);
    u.inDerHand = QList<bool>(anzahl, false);
    u.entschuldigt = QList<bool>(anzahl, false);

    auto befehl = [&](qint64 nr) -> const GesehenerBefehl* {
        return nr >= 1 && nr <= l.befehle.size() ? &l.befehle[nr - 1] : nullptr;
    };
    auto wessen = [&](qint64 nr) {
        const GesehenerBefehl* b = befehl(nr);
        return b ? QStringLiteral("#%1 (%2)").arg(nr).arg(lesbar(b->text)) : QStringLiteral("#%1 (no command)").arg(nr);
    };
    auto gelesenVor = [&](const GesendeteAntwort& a, int folge) {
        return a.erstesLesen >= 0 && l.lesungen[a.erstesLesen].folge < folge;
    };

    // The transaction each command was written in (-1: none).
    QList<int> transaktionVon(l.befehle.size(), -1);
    for (int i = 0; i < anzahl; ++i)
        for (int nr = l.transaktionen[i].von; nr <= l.transaktionen[i].bis; ++nr)
            if (nr >= 1 && nr <= l.befehle.size())
                transaktionVon[nr - 1] = i;

    // The whole replies as the program saw them, in wire order.
    QList<int> gesehen;
    for (int i = 0; i < l.antworten.size(); ++i)
        if (ganzGesehen(l.antworten[i]))
            gesehen.append(i);

    const QList<int> frueheste = fruehesteBefehle(l, sicht, formen, true);
    // The reads that brought bytes, for the last reply byte read by a time.
    QList<double> datenLesungen;
    for (const Leseschritt& r : l.lesungen)
        if (r.daten)
            datenLesungen.append(r.um);
    auto letztesByte = [&](double bis) {
        const auto it = std::upper_bound(datenLesungen.cbegin(), datenLesungen.cend(), bis + Eps);
        return it == datenLesungen.cbegin() ? -1.0 : *(it - 1);
    };

    // The last read or write of each transaction.
    QList<int> folgeEnde(anzahl, 0);
    for (const Leseschritt& r : l.lesungen)
        if (r.transaktion >= 0 && r.transaktion < anzahl)
            folgeEnde[r.transaktion] = std::max(folgeEnde[r.transaktion], r.folge);
    for (const GesehenerBefehl& c : l.befehle)
        if (transaktionVon[c.nr - 1] >= 0)
            folgeEnde[transaktionVon[c.nr - 1]] = std::max(folgeEnde[transaktionVon[c.nr - 1]], c.folge);
    for (int i = 1; i < anzahl; ++i)
        folgeEnde[i] = std::max(folgeEnde[i], folgeEnde[i - 1]);

    for (int i = 0; i < anzahl; ++i) {
        const TransaktionsLauf& x = l.transaktionen[i];
        auto versuch = [&](int nr) { return befehl(nr) && kurz(befehl(nr)->text) == kurz(x.befehl); };
        int versuche = 0;
        for (int nr = x.von; nr <= x.bis; ++nr)
            versuche += versuch(nr) ? 1 : 0;

        // Beyond the promise: it read a reply that may be another's, it
        // stored the value of such a reply, or one of its commands may have
        // had its reply taken.
        bool jenseits = false;
        for (int k = 0; k < l.antworten.size() && !jenseits; ++k) {
            if (!draht.fremd[k])
                continue;
            const GesendeteAntwort& a = l.antworten[k];
            for (const int r : {a.erstesLesen, a.letztesLesen})
                jenseits = jenseits || (r >= 0 && l.lesungen[r].transaktion == i);
        }
        for (int nr = x.von; nr <= x.bis && !jenseits; ++nr)
            jenseits = draht.verschoben.contains(nr);
        if (x.wert != -1 && befehl(x.wert) && befehl(x.wert)->antwort >= 0
            && draht.fremd[befehl(x.wert)->antwort])
            jenseits = true;
        u.jenseits[i] = jenseits;

        const qsizetype ersterVerstoss = u.verstoesse.size();
        QSet<int> gebrochen;
        QSet<int> gebrochenJenseits;
        QSet<int> entschuldigungen;
        auto verstoss = [&](int regel, const QString& text, bool ausgenommen = false) {
            u.verstoesse.append(Verstoss{regel, i, text, ausgenommen});
            (ausgenommen ? gebrochenJenseits : gebrochen).insert(regel);
        };

        // 1 and 5. Values.
        const Wert art = wertArt(g, x.befehl);
        // A command with an effect the instrument heard (one it did not
        // hear changed nothing) written after `von` up to `bis`.
        auto wirkungZwischen = [&](int von, int bis) {
            for (int nr = von + 1; nr <= bis; ++nr)
                if (befehl(nr) && befehl(nr)->gehoert && mitWirkung(g, befehl(nr)->text))
                    return nr;
            return 0;
        };
        // A command whose reply the program may take for this transaction's
        // value: one of its attempts, or for a question an earlier command
        // of its text with no command with an effect written after it (the
        // program cannot know whether the instrument heard that one).
        auto annehmbar = [&](const GesehenerBefehl& c) {
            if (kurz(c.text) != kurz(x.befehl))
                return false;
            if (c.nr >= x.von && c.nr <= x.bis)
                return true;
            if (art != Wert::Frage || c.nr >= x.von)
                return false;
            for (int nr = c.nr + 1; nr <= x.bis; ++nr)
                if (mitWirkung(g, befehl(nr)->text))
                    return false;
            return true;
        };
        if (!x.fremd.isEmpty())
            verstoss(FremderWert, QStringLiteral("changed %1").arg(x.fremd));
        if (!x.ok && x.wert != -1) {
            verstoss(FremderWert, QStringLiteral("failed and stored %1").arg(wessen(x.wert)));
        } else if (x.ok && art != Wert::Keiner) {
            const GesehenerBefehl* w = x.wert == -1 ? nullptr : befehl(x.wert);
            if (x.wert == -1)
                verstoss(FremderWert, QStringLiteral("returned success without a value of its own reply"));
            else if (!w || kurz(w->text) != kurz(x.befehl))
                verstoss(FremderWert, QStringLiteral("took %1").arg(wessen(x.wert)));
            else if (art != Wert::Frage && !(w->nr >= x.von && w->nr <= x.bis))
                verstoss(FremderWert, QStringLiteral("took %1").arg(wessen(x.wert)));
            else if (art == Wert::Frage && w->nr > x.bis)
                verstoss(FremderWert, QStringLiteral("took %1, written after it").arg(wessen(x.wert)));
            else if (art == Wert::Frage && wirkungZwischen(w->nr, x.bis) != 0)
                verstoss(WertVorWirkung, QStringLiteral("took %1, from before %2")
                                             .arg(wessen(x.wert), wessen(wirkungZwischen(w->nr, x.bis))));
        }

        // 2. A command with an effect that returned success went out and
        // was heard.
        if (x.ok && mitWirkung(g, x.befehl)) {
            bool gehoert = false;
            for (int nr = x.von; nr <= x.bis; ++nr)
                gehoert = gehoert || (versuch(nr) && befehl(nr)->gehoert);
            if (versuche == 0)
                verstoss(WirkungUngesendet, QStringLiteral("returned success unsent"));
            else if (!gehoert)
                verstoss(WirkungUngesendet, QStringLiteral("returned success, none of its attempts heard"));
        }

        // 6 and 9. An effect written again after its own acknowledgement
        // came whole; an effect the instrument heard twice (beyond the
        // promise where the first one's acknowledgement was: the program
        // may have taken it for unheard).
        if (mitWirkung(g, x.befehl)) {
            int erstesGehoert = 0;
            for (int nr = x.von; nr <= x.bis; ++nr) {
                if (!versuch(nr) || !befehl(nr)->gehoert)
                    continue;
                if (erstesGehoert == 0) {
                    erstesGehoert = nr;
                } else {
                    const int quittung = befehl(erstesGehoert)->antwort;
                    verstoss(WirkungDoppelt,
                             QStringLiteral("#%1 at %2 and #%3 at %4 both heard")
                                 .arg(erstesGehoert)
                                 .arg(zeit(befehl(erstesGehoert)->um))
                                 .arg(nr)
                                 .arg(zeit(befehl(nr)->um)),
                             quittung >= 0 && draht.jenseits[quittung]);
                    break;
                }
            }
            for (int nr = x.von; nr <= x.bis && !gebrochen.contains(WirkungWiederholt); ++nr) {
                if (!versuch(nr) || befehl(nr)->antwort < 0)
                    continue;
                const GesendeteAntwort& a = l.antworten[befehl(nr)->antwort];
                if (!ganzGesehen(a))
                    continue;
                for (int weiter = nr + 1; weiter <= x.bis; ++weiter)
                    if (versuch(weiter) && befehl(weiter)->um > a.fertig) {
                        verstoss(WirkungWiederholt,
                                 QStringLiteral("#%1 written at %2, #%3's acknowledgement came at %4")
                                     .arg(weiter)
                                     .arg(zeit(befehl(weiter)->um))
                                     .arg(nr)
                                     .arg(zeit(a.fertig)));
                        break;
                    }
            }
        }

        // 7. No command before the one before had its reply or its
        // time-out, counted from its sending. A reply to an earlier attempt
        // of the one before's transaction, of its text, answered its
        // question: an excuse.
        for (int nr = std::max(2, x.von); nr <= x.bis; ++nr) {
            const GesehenerBefehl& c = *befehl(nr);
            const GesehenerBefehl& v = *befehl(nr - 1);
            if (c.um >= v.um + v.zeitgrenze - Millisekunden)
                continue;
            if (v.antwort >= 0 && gelesenVor(l.antworten[v.antwort], c.folge))
                continue;
            const int t = transaktionVon[v.nr - 1];
            bool frage = false;
            for (int e = v.nr - 1; e >= 1 && t >= 0 && transaktionVon[e - 1] == t && !frage; --e)
                frage = kurz(befehl(e)->text) == kurz(v.text) && befehl(e)->antwort >= 0
                        && gelesenVor(l.antworten[befehl(e)->antwort], c.folge);
            if (frage) {
                entschuldigungen.insert(FrageBeantwortet);
                continue;
            }
            // A reply beyond the promise read after it went out may have
            // been taken for it, or have settled it; the rest of one begun
            // before it went out may have been taken for its damaged reply.
            bool verdraengt = false;
            for (int k = 0; k < l.antworten.size() && !verdraengt; ++k) {
                const GesendeteAntwort& a = l.antworten[k];
                if (!draht.fremd[k] || a.letztesLesen < 0)
                    continue;
                const int ende = l.lesungen[a.letztesLesen].folge;
                verdraengt = ende > v.folge && ende < c.folge
                             && (draht.verschoben.contains(v.nr) || a.erstesLesen < 0
                                 || l.lesungen[a.erstesLesen].folge < v.folge);
            }
            // The one before was the last of a transaction answered and
            // counted apart for such a reply: what it took for an earlier
            // attempt's answer may have been that.
            verdraengt = verdraengt
                         || (t >= 0 && u.jenseits[t] && l.transaktionen[t].ok && l.transaktionen[t].bis == v.nr);
            if (verdraengt) {
                entschuldigungen.insert(Verdraengt);
                continue;
            }
            // A reply of the one before's form, the first of it the program
            // read (its first byte, or the rest where the start came while
            // the port was closed) read after that one went out: by what the
            // wire showed it may have been that one's reply.
            bool vielleicht = false;
            for (int k = 0; k < l.antworten.size() && !vielleicht; ++k) {
                const GesendeteAntwort& a = l.antworten[k];
                const int erst = a.erstesLesen >= 0 ? a.erstesLesen : a.letztesLesen;
                vielleicht = erst >= 0 && formen[a.befehlNr - 1] == formen[v.nr - 1]
                             && l.lesungen[erst].folge > v.folge && l.lesungen[erst].folge < c.folge;
            }
            if (vielleicht) {
                entschuldigungen.insert(VielleichtSeine);
                continue;
            }
            verstoss(Vorzeitig,
                     QStringLiteral("#%1 (%2) at %3, #%4 written at %5 had neither its reply nor its time-out")
                         .arg(nr)
                         .arg(lesbar(c.text), zeit(c.um))
                         .arg(nr - 1)
                         .arg(zeit(v.um)));
            break;
        }

        // 4. The budget: a wait lasts no longer than a reply may still
        // begin under the promise, given what had been read.
        if (x.haengt) {
            verstoss(Budget, QStringLiteral("did not return"));
        } else {
            const double pause = g == Geraet::Entfernung ? PauseSchliessen : 0.0;
            double ab = x.aufruf;
            for (int nr = x.von; nr <= x.bis + 1; ++nr) {
                const bool schreiben = nr <= x.bis;
                const double bis = schreiben ? befehl(nr)->um : x.rueckkehr;
                const int folge = schreiben ? befehl(nr)->folge : folgeEnde[i] + 1;
                const double byte = letztesByte(bis);
                // Done, as the program can know it: a whole reply read by
                // then that can be no command before them.
                int erledigt = 0;
                for (const int k : std::as_const(gesehen)) {
                    const GesendeteAntwort& a = l.antworten[k];
                    if (l.lesungen[a.letztesLesen].folge < folge)
                        erledigt = std::max(erledigt, frueheste[k]);
                }
                double erlaubt = std::max(ab + pause, byte);
                int wofuer = 0;
                for (int k = erledigt + 1; k < nr && k <= x.bis; ++k) {
                    const GesehenerBefehl& c = *befehl(k);
                    const double offen = std::max(c.um, byte) + VersprochenZeitgrenzen * c.zeitgrenze;
                    if (offen > erlaubt) {
                        erlaubt = offen;
                        wofuer = k;
                    }
                }
                erlaubt += l.ablauf.aufwachen + Spielraum;
                if (bis > erlaubt + Eps) {
                    verstoss(Budget, QStringLiteral("waited from %1 to %2, allowed until %3%4")
                                         .arg(zeit(ab), zeit(bis), zeit(erlaubt))
                                         .arg(wofuer > 0 ? QStringLiteral(" (for %1)").arg(wessen(wofuer))
                                                         : QString()));
                    break;
                }
                ab = bis;
            }
        }

        // 8. A failure with no command written.
        if (!x.ok && !x.haengt && x.bis < x.von)
            verstoss(NieGesendet, QStringLiteral("failed with no command written"));

        // 3. No failure with its own reply in hand.
        bool inDerHand = false;
        bool entschuldigt = false;
        if (!x.ok && !x.haengt && versuche > 0) {
            int letzte = x.bis;
            while (!versuch(letzte))
                --letzte;
            const GesehenerBefehl& letzter = *befehl(letzte);
            // When the instrument could begin on it: the end of the reply
            // before it on the wire.
            double kannAb = letzter.um;
            for (const GesendeteAntwort& a : l.antworten)
                if (a.befehlNr < letzte)
                    kannAb = std::max(kannAb, a.fertig);
            const double frist = std::max(x.rueckkehr, kannAb + letzter.zeitgrenze) - Millisekunden;
            QList<int> inHand; // indices into antworten
            for (const int k : std::as_const(gesehen)) {
                const GesendeteAntwort& a = l.antworten[k];
                if (a.befehlNr >= x.von && a.befehlNr <= x.bis && versuch(a.befehlNr) && a.fertig <= frist)
                    inHand.append(k);
            }
            if (!inHand.isEmpty() && !jenseits) {
                inDerHand = true;
                // What the program had seen when it gave up, or would have
                // seen had it waited out its last attempt's time-out.
                QList<int> bisher;
                for (const int k : std::as_const(gesehen))
                    if (l.antworten[k].fertig <= frist + Millisekunden)
                        bisher.append(k);
                const QList<GesehenerBefehl> befehle = l.befehle.mid(0, x.bis);
                auto passt = [&](qsizetype r, qsizetype j) {
                    const int k = bisher[r];
                    return formen[l.antworten[k].befehlNr - 1] == formen[j] && moeglich(sicht[k], befehle[j]);
                };
                bool erkanntEiner = false;
                bool unmoeglich = false;
                for (const int k : std::as_const(inHand)) {
                    const qsizetype r = bisher.indexOf(k);
                    const int e = erkannt(bisher.size(), befehle, r, passt, annehmbar);
                    unmoeglich = unmoeglich || e < 0;
                    if (e == 1) {
                        erkanntEiner = true;
                        const GesendeteAntwort& a = l.antworten[k];
                        verstoss(EigeneAntwortInDerHand,
                                 QStringLiteral("the reply to #%1 came whole at %2, its last attempt waited until %3; "
                                                "the wire tells it for its own")
                                     .arg(a.befehlNr)
                                     .arg(zeit(a.fertig), zeit(frist + Millisekunden)));
                        break;
                    }
                }
                if (unmoeglich && !erkanntEiner) {
                    // No behaviour the promise allows fits what was seen:
                    // some reply among them was beyond it.
                    jenseits = true;
                    u.jenseits[i] = true;
                    inDerHand = false;
                } else if (!erkanntEiner) {
                    entschuldigt = true;
                    entschuldigungen.insert(DrahtUnklar);
                }
            }
        }
        u.inDerHand[i] = inDerHand;
        u.entschuldigt[i] = entschuldigt;

        Bilanz& b = u.bilanz;
        ++b.transaktionen;
        for (qsizetype k = ersterVerstoss; k < u.verstoesse.size(); ++k)
            u.verstoesse[k].ausgenommen = u.verstoesse[k].ausgenommen || jenseits;
        if (jenseits) {
            ++b.jenseits;
            gebrochenJenseits.unite(gebrochen);
            for (const int r : std::as_const(gebrochenJenseits))
                ++b.regelJenseits[r];
            continue;
        }
        ++b.beurteilt;
        b.fehlgeschlagen += x.ok ? 0 : 1;
        b.inDerHand += inDerHand ? 1 : 0;
        for (const int e : std::as_const(entschuldigungen))
            ++b.entschuldigt[e];
        for (const int r : std::as_const(gebrochen))
            ++b.regel[r];
        for (const int r : std::as_const(gebrochenJenseits))
            ++b.regelJenseits[r];
    }
    return u;
}

} // namespace lunqar::modell
