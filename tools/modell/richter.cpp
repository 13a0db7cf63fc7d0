#include "modell/richter.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace lunqar::modell {

namespace {

// The program waits in whole milliseconds: what comes within two of a
// wait's end may still be read by it, and a command written that close to
// a time-out has had it.
constexpr double Millisekunden = 0.002;

// Spare on every wait the budget allows.
constexpr double Spielraum = 0.05;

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
    const QByteArray b = kurz(befehl);
    return g == Geraet::Leistung ? !b.startsWith("GP") : g == Geraet::Entfernung && b != "g";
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

double fensterEnde(const GesehenerBefehl& c)
{
    return c.um + VersprochenZeitgrenzen * c.zeitgrenze;
}

// The earliest the program can tell a reply that began at `b` began: it
// reads what comes while a transaction runs when its wait wakes up, which
// on a busy machine takes up to MaxAufwachen; what comes between two when
// the next begins, since the last returned.
double fruehestens(const Lauf& l, double b)
{
    double frueh = 0;
    for (const TransaktionsLauf& x : l.transaktionen) {
        if (x.aufruf <= b && b <= x.rueckkehr)
            return b + l.ablauf.aufwachen - MaxAufwachen;
        if (x.rueckkehr < b)
            frueh = x.rueckkehr;
        else if (x.aufruf > b)
            break;
    }
    return frueh;
}

// Every byte of it reached the program, in one opening of the port or in
// two (the program keeps what came before it reopens).
bool ganzGesehen(const GesendeteAntwort& a)
{
    return a.ganz && !a.verloren && a.angekommen == a.stuecke.size();
}

// A whole reply as the program saw it: its form and the times it may have
// begun (fruehestens(); read at once while a transaction runs, when the
// next begins otherwise).
struct Gesehen {
    int antwort = 0; // index into Lauf::antworten
    QByteArray form;
    double frueh = 0;
    double spaet = 0;
};

// Which replies may be another command's than their own: those beyond the
// promise, and the replies of the commands such a reply may have been
// taken for (still out when it came, of its form) or whose reply the
// program may then take for settled (written before that one), and so on.
struct Draht {
    QList<bool> jenseits;   // per reply: beyond the promise itself
    QList<bool> fremd;      // per reply: may be taken for another command's
    QSet<int> verschoben;   // commands one of those may have been taken for
};

Draht drahtLesen(const Lauf& l)
{
    const Geraet g = l.ablauf.geraet;
    Draht d;
    d.jenseits = QList<bool>(l.antworten.size(), false);
    d.fremd = QList<bool>(l.antworten.size(), false);
    int hoechste = 0; // the highest command answered on the wire so far
    for (int i = 0; i < l.antworten.size(); ++i) {
        const GesendeteAntwort& a = l.antworten[i];
        const GesehenerBefehl& c = l.befehle[a.befehlNr - 1];
        d.jenseits[i] = beginn(a) > fensterEnde(c) + 1e-9;
        if (d.jenseits[i] || d.verschoben.contains(c.nr)) {
            d.fremd[i] = true;
            // It may be taken for any command of its form still out when
            // the program can tell it may have begun, and then the commands
            // before that one, of any form, for settled: their replies, when
            // they come, may be taken for later ones. Its rest, coming after
            // a command written since it began, may come alone (its start
            // dropped with the commands it settled) and be taken for that
            // command's reply of any form (the meter's error reply answers
            // any).
            const double frueh = fruehestens(l, beginn(a));
            int spaeteste = 0;
            for (const GesehenerBefehl& b : l.befehle) {
                bool genommen = b.nr != c.nr && b.nr > hoechste && b.um < a.fertig && frueh <= fensterEnde(b)
                                && form(g, b) == form(g, c);
                for (qsizetype k = 1; k < a.stuecke.size(); ++k)
                    genommen = genommen
                               || (b.nr > hoechste && b.um > beginn(a) && b.um < a.stuecke[k].um
                                   && fruehestens(l, a.stuecke[k].um) <= fensterEnde(b));
                if (genommen) {
                    d.verschoben.insert(b.nr);
                    spaeteste = std::max(spaeteste, b.nr);
                }
            }
            for (int nr = c.nr + 1; nr < spaeteste; ++nr)
                if (nr > hoechste)
                    d.verschoben.insert(nr);
        }
        hoechste = std::max(hoechste, a.befehlNr);
    }
    return d;
}

// Whether every assignment of the replies seen to commands that the promise
// allows gives the reply `r` to a command `annehmbar` accepts. An
// assignment gives each reply one command of its form, in order, at most
// one reply a command, each reply begun after its command was written and
// within six of its time-outs; a command may get none (unheard, or its
// reply still to come). possible(r, c) holds when the replies before r fit
// commands before c and those after r commands after c: a forward and a
// backward pass. Returns -1 when no assignment fits at all (a reply beyond
// the promise among those seen), else 1 (told) or 0.
template<typename Annehmbar>
int erkannt(const QList<Gesehen>& rs, const QList<GesehenerBefehl>& cs, const QList<QByteArray>& formen, int r,
            Annehmbar annehmbar)
{
    const qsizetype n = rs.size();
    const qsizetype m = cs.size();
    auto passt = [&](qsizetype i, qsizetype j) {
        const Gesehen& x = rs[i];
        const GesehenerBefehl& c = cs[j];
        return x.form == formen[j] && x.spaet > c.um && x.frueh <= fensterEnde(c) + 1e-9;
    };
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

} // namespace

Bilanz& Bilanz::operator+=(const Bilanz& b)
{
    transaktionen += b.transaktionen;
    beurteilt += b.beurteilt;
    jenseits += b.jenseits;
    fehlgeschlagen += b.fehlgeschlagen;
    inDerHand += b.inDerHand;
    entschuldigt += b.entschuldigt;
    for (int i = 0; i < 9; ++i) {
        regel[i] += b.regel[i];
        regelJenseits[i] += b.regelJenseits[i];
    }
    return *this;
}

QString Bilanz::text() const
{
    return QStringLiteral("%1 judged, %2 beyond the promise, %3 failed, %4 with own reply in hand: %5 excused, "
                          "%6 not; wrong value %7, before an effect %8, effect unsent %9, effect repeated %10, "
                          "command early %11, over budget %12, failed with no command written %13")
        .arg(beurteilt)
        .arg(jenseits)
        .arg(fehlgeschlagen)
        .arg(inDerHand)
        .arg(entschuldigt)
        .arg(regel[EigeneAntwortInDerHand])
        .arg(regel[FremderWert])
        .arg(regel[WertVorWirkung])
        .arg(regel[WirkungUngesendet])
        .arg(regel[WirkungWiederholt])
        .arg(regel[Vorzeitig])
        .arg(regel[Budget])
        .arg(regel[NieGesendet]);
}

int geschuldet(const Lauf& l, double t)
{
    int n = 0;
    for (const GesehenerBefehl& c : l.befehle) {
        if (c.um >= t || fensterEnde(c) <= t)
            continue;
        if (c.antwort >= 0 && beginn(l.antworten[c.antwort]) <= t)
            continue;
        ++n;
    }
    return n;
}

Urteil urteilen(const Lauf& l)
{
    const Geraet g = l.ablauf.geraet;
    const Draht draht = drahtLesen(l);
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
    QList<QByteArray> formen;
    for (const GesehenerBefehl& b : l.befehle)
        formen.append(form(g, b));

    // The transaction each command was written in (-1: none).
    QList<int> transaktionVon(l.befehle.size(), -1);
    for (int i = 0; i < anzahl; ++i)
        for (int nr = l.transaktionen[i].von; nr <= l.transaktionen[i].bis; ++nr)
            if (nr >= 1 && nr <= l.befehle.size())
                transaktionVon[nr - 1] = i;

    // The whole replies as the program saw them, in wire order.
    QList<Gesehen> gesehen;
    for (int i = 0; i < l.antworten.size(); ++i) {
        const GesendeteAntwort& a = l.antworten[i];
        if (!ganzGesehen(a))
            continue;
        Gesehen s;
        s.antwort = i;
        s.form = formen[a.befehlNr - 1];
        const double b = beginn(a);
        s.frueh = fruehestens(l, b);
        // Read when the next transaction began, when none ran.
        s.spaet = b;
        for (const TransaktionsLauf& x : l.transaktionen) {
            if (x.aufruf <= b && b <= x.rueckkehr)
                break;
            if (x.aufruf > b) {
                s.spaet = x.aufruf;
                break;
            }
        }
        gesehen.append(s);
    }

    for (int i = 0; i < anzahl; ++i) {
        const TransaktionsLauf& x = l.transaktionen[i];
        const double vorher = i > 0 ? l.transaktionen[i - 1].rueckkehr : 0.0;
        auto versuch = [&](int nr) { return befehl(nr) && kurz(befehl(nr)->text) == kurz(x.befehl); };
        int versuche = 0;
        for (int nr = x.von; nr <= x.bis; ++nr)
            versuche += versuch(nr) ? 1 : 0;

        // Beyond the promise: a reply that may be another's came while it
        // ran (or since the one before returned), it stored the value of
        // such a reply, or one of its commands may have had its reply taken.
        bool jenseits = false;
        for (int k = 0; k < l.antworten.size() && !jenseits; ++k) {
            const GesendeteAntwort& a = l.antworten[k];
            if (draht.fremd[k] && beginn(a) <= x.rueckkehr && a.fertig > vorher)
                jenseits = true;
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

        // 6. An effect command written again after its own acknowledgement
        // came whole.
        if (mitWirkung(g, x.befehl)) {
            for (int nr = x.von; nr <= x.bis; ++nr) {
                if (!versuch(nr) || befehl(nr)->antwort < 0)
                    continue;
                const GesendeteAntwort& a = l.antworten[befehl(nr)->antwort];
                if (!ganzGesehen(a))
                    continue;
                for (int weiter = nr + 1; weiter <= x.bis; ++weiter)
                    if (versuch(weiter) && befehl(weiter)->um > a.fertig) {
                        verstoss(WirkungWiederholt, QStringLiteral("#%1 written at %2, #%3's acknowledgement came at %4")
                                                        .arg(weiter)
                                                        .arg(zeit(befehl(weiter)->um))
                                                        .arg(nr)
                                                        .arg(zeit(a.fertig)));
                        break;
                    }
                if (gebrochen.contains(WirkungWiederholt))
                    break;
            }
        }

        // 7. No command before the one before has had its reply or its
        // time-out, but a harmless one right after a reply. The one before
        // has its reply when a reply to it, or to an attempt before it in
        // its transaction, began.
        auto hatAntwort = [&](const GesehenerBefehl& v, double bis) {
            const int t = transaktionVon[v.nr - 1];
            for (int nr = v.nr; nr >= 1; --nr) {
                const GesehenerBefehl& e = *befehl(nr);
                if (nr != v.nr && (t < 0 || transaktionVon[nr - 1] != t || kurz(e.text) != kurz(v.text)))
                    continue;
                if (e.antwort >= 0 && l.antworten[e.antwort].angekommen > 0 && beginn(l.antworten[e.antwort]) <= bis)
                    return true;
                if (t < 0)
                    break;
            }
            return false;
        };
        for (int nr = std::max(2, x.von); nr <= x.bis; ++nr) {
            const GesehenerBefehl& c = *befehl(nr);
            const GesehenerBefehl& v = *befehl(nr - 1);
            if (c.um >= v.um + v.zeitgrenze - Millisekunden)
                continue;
            if (hatAntwort(v, c.um))
                continue;
            bool nachAntwort = false;
            if (!mitWirkung(g, c.text))
                for (const GesendeteAntwort& a : l.antworten)
                    for (const GesendeteAntwort::Stueck& s : a.stuecke)
                        nachAntwort = nachAntwort || (s.um > v.um && s.um <= c.um && a.angekommen > 0);
            if (nachAntwort)
                continue;
            // A reply beyond the promise that came whole after it went out
            // may have been taken for it, or have settled it; the rest of
            // one begun before it went out may have come alone (its start
            // dropped with the commands it was taken to settle) and been
            // taken for its damaged reply: what came of that reply, counted
            // apart.
            bool verdraengt = false;
            for (int k = 0; k < l.antworten.size() && !verdraengt; ++k) {
                const GesendeteAntwort& a = l.antworten[k];
                if (!draht.fremd[k])
                    continue;
                verdraengt = draht.verschoben.contains(v.nr) && a.fertig > v.um && a.fertig <= c.um;
                for (const GesendeteAntwort::Stueck& s : a.stuecke)
                    verdraengt = verdraengt || (beginn(a) <= v.um && s.um > v.um && s.um <= c.um);
            }
            verstoss(Vorzeitig,
                     QStringLiteral("#%1 (%2) at %3, #%4 written at %5 had neither its reply nor its time-out")
                         .arg(nr)
                         .arg(lesbar(c.text), zeit(c.um))
                         .arg(nr - 1)
                         .arg(zeit(v.um)),
                     verdraengt);
            break;
        }

        // 4. The budget: no wait longer than six time-outs of the command it
        // waits for, after its start or the last reply byte meanwhile, or
        // than the promise leaves a reply to any command written before it
        // to begin (a reply that may be an earlier command's leaves the
        // attempt's own to come). A
        // program may learn how late an instrument is from the replies it
        // has seen: after one beyond the promise, a longer wait is what
        // came of it.
        bool spaeteGesehen = false;
        for (int k = 0; k < l.antworten.size() && !spaeteGesehen; ++k)
            spaeteGesehen = draht.jenseits[k] && beginn(l.antworten[k]) <= x.rueckkehr;
        if (x.haengt) {
            verstoss(Budget, QStringLiteral("did not return"));
        } else {
            double fuerAufruf = versuchsZeit(g, x.befehl);
            for (int nr = 1; nr < x.von; ++nr)
                if (fensterEnde(*befehl(nr)) > x.aufruf)
                    fuerAufruf = std::max(fuerAufruf, befehl(nr)->zeitgrenze);
            const double pause = g == Geraet::Entfernung ? PauseSchliessen : 0.0;
            double ab = x.aufruf;
            double zeitgrenze = fuerAufruf;
            for (int nr = x.von; nr <= x.bis + 1; ++nr) {
                const double bis = nr <= x.bis ? befehl(nr)->um : x.rueckkehr;
                double zuletzt = ab;
                for (const GesendeteAntwort& a : l.antworten)
                    for (const GesendeteAntwort::Stueck& s : a.stuecke)
                        if (s.um > ab && s.um < bis)
                            zuletzt = std::max(zuletzt, s.um);
                double offen = zuletzt + VersprochenZeitgrenzen * zeitgrenze;
                for (int k = 1; k < nr && k <= x.bis; ++k)
                    offen = std::max(offen, fensterEnde(*befehl(k)));
                const double erlaubt = offen + pause + Spielraum;
                if (bis > erlaubt) {
                    verstoss(Budget,
                             QStringLiteral("waited from %1 to %2, allowed until %3")
                                 .arg(zeit(ab), zeit(bis), zeit(erlaubt)),
                             spaeteGesehen);
                    break;
                }
                if (nr <= x.bis) {
                    ab = bis;
                    zeitgrenze = befehl(nr)->zeitgrenze;
                }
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
            double frist = letzter.um + letzter.zeitgrenze;
            for (const GesendeteAntwort& a : l.antworten)
                if (a.befehlNr < letzte && a.fertig > letzter.um && a.fertig <= frist
                    && Geraetemodell::ganzAngekommen(a))
                    frist = a.fertig + letzter.zeitgrenze;
            frist -= Millisekunden;
            QList<int> inHand; // indices into gesehen
            for (int k = 0; k < gesehen.size(); ++k) {
                const GesendeteAntwort& a = l.antworten[gesehen[k].antwort];
                if (versuch(a.befehlNr) && a.befehlNr >= x.von && a.befehlNr <= x.bis
                    && Geraetemodell::ganzAngekommen(a) && a.fertig <= frist)
                    inHand.append(k);
            }
            if (!inHand.isEmpty() && !jenseits) {
                inDerHand = true;
                // What the program had seen when it gave up, or would have
                // seen had it waited out its last attempt's time-out.
                const double gesehenBis = std::max(x.rueckkehr, frist);
                QList<Gesehen> bisher;
                for (const Gesehen& s : gesehen)
                    if (l.antworten[s.antwort].fertig <= gesehenBis)
                        bisher.append(s);
                const QList<GesehenerBefehl> befehle = l.befehle.mid(0, x.bis);
                bool erkanntEiner = false;
                bool unmoeglich = false;
                for (const int k : inHand) {
                    const int r = int(std::find_if(bisher.cbegin(), bisher.cend(),
                                                   [&](const Gesehen& s) { return s.antwort == gesehen[k].antwort; })
                                      - bisher.cbegin());
                    const int e = erkannt(bisher, befehle, formen, r, annehmbar);
                    unmoeglich = unmoeglich || e < 0;
                    if (e == 1) {
                        erkanntEiner = true;
                        const GesendeteAntwort& a = l.antworten[gesehen[k].antwort];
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
                } else {
                    entschuldigt = !erkanntEiner;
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
            gebrochen.clear();
        }
        for (const int r : std::as_const(gebrochenJenseits))
            ++b.regelJenseits[r];
        if (jenseits)
            continue;
        ++b.beurteilt;
        b.fehlgeschlagen += x.ok ? 0 : 1;
        b.inDerHand += inDerHand ? 1 : 0;
        b.entschuldigt += entschuldigt ? 1 : 0;
        for (const int r : gebrochen)
            ++b.regel[r];
    }
    return u;
}

} // namespace lunqar::modell
