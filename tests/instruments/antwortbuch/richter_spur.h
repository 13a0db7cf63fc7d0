#pragma once
// Wire traces written by hand for the judge of the model runs
// (tools/modell/richter.h): what the program wrote and when, what the
// instrument heard and answered, and what each transaction returned.
#include "modell/ablauf_spielen.h"

#include <QList>

#include <algorithm>

namespace lunqar::test {

using modell::Geraet;
using modell::GesehenerBefehl;
using modell::GesendeteAntwort;
using modell::Lauf;
using modell::Leseschritt;
using modell::Schliessung;
using modell::TransaktionsLauf;
using modell::versuchsZeit;

// A trace under construction. Commands number from 1 in the order added;
// time-outs as the model gives them (power control 1 s, receiver T 0.5 s,
// meter 3.4 s). The program's reads follow from it (`fertig()`): one before
// each transaction's first command and before every command it writes, one
// when a wait wakes up for each piece that comes while a transaction runs
// (the machine's wake-up after it), explicit ones (`lesen()`), and a last
// one after everything, which takes what came since.
struct Spur {
    Lauf l;
    QList<double> extra;

    explicit Spur(Geraet g) { l.ablauf.geraet = g; }

    // A command written at `um`; heard or not.
    Spur& befehl(double um, const char* text, bool gehoert = true)
    {
        GesehenerBefehl b;
        b.nr = int(l.befehle.size()) + 1;
        b.um = um;
        b.text = text;
        b.modus = l.ablauf.geraet == Geraet::Empfaenger ? 223 : 0;
        b.gehoert = gehoert;
        b.zeitgrenze = versuchsZeit(l.ablauf.geraet, b.text);
        l.befehle.append(b);
        return *this;
    }
    // The reply to command `nr`, beginning at `um` and whole at `fertig`
    // (cut: its rest never came). Replies are added in wire order.
    Spur& antwort(int nr, double um, double fertig = -1, bool ganz = true)
    {
        GesendeteAntwort a;
        a.befehlNr = nr;
        a.stuecke = {{um, "x"}};
        if (fertig > um)
            a.stuecke.append({fertig, "y"});
        a.ganz = ganz;
        a.fertig = a.stuecke.last().um;
        a.angekommen = int(a.stuecke.size());
        a.oeffnung = 1;
        l.befehle[nr - 1].antwort = int(l.antworten.size());
        l.antworten.append(a);
        return *this;
    }
    // Every wait for data wakes `sekunden` after the bytes came.
    Spur& aufwachen(double sekunden)
    {
        l.ablauf.aufwachen = sekunden;
        return *this;
    }
    // The port closed at `von` and opened again at `bis`.
    Spur& schliessen(double von, double bis)
    {
        l.schliessungen.append(Schliessung{von, bis});
        return *this;
    }
    // A read of the program at `um` (a wait that ended on its time-out).
    Spur& lesen(double um)
    {
        extra.append(um);
        return *this;
    }
    // A transaction: its text, call and return, result and stored number,
    // and the commands it wrote.
    Spur& transaktion(const char* text, double aufruf, double rueckkehr, bool ok, qint64 wert, int von, int bis)
    {
        TransaktionsLauf x;
        x.befehl = text;
        x.aufruf = aufruf;
        x.rueckkehr = rueckkehr;
        x.ok = ok;
        x.wert = wert;
        x.von = von;
        x.bis = bis;
        l.transaktionen.append(x);
        return *this;
    }

    // The reads and the order of reads and writes.
    Lauf fertig() const
    {
        Lauf f = l;
        struct Ereignis {
            double um;
            int art; // 0 read, 1 write
            int nr;  // the command written
            int transaktion;
        };
        QList<Ereignis> e;
        auto transaktionUm = [&](double t) {
            for (int i = int(f.transaktionen.size()) - 1; i >= 0; --i)
                if (f.transaktionen[i].aufruf <= t && t <= f.transaktionen[i].rueckkehr)
                    return i;
            return -1;
        };
        for (int i = 0; i < f.transaktionen.size(); ++i) {
            const TransaktionsLauf& x = f.transaktionen[i];
            e.append({x.aufruf, 0, 0, i});
            for (int nr = x.von; nr <= x.bis; ++nr) {
                e.append({f.befehle[nr - 1].um, 0, 0, i});
                e.append({f.befehle[nr - 1].um, 1, nr, i});
            }
        }
        for (const GesendeteAntwort& a : f.antworten)
            for (const GesendeteAntwort::Stueck& s : a.stuecke) {
                const int t = transaktionUm(s.um);
                if (t >= 0)
                    e.append({std::min(s.um + f.ablauf.aufwachen, f.transaktionen[t].rueckkehr), 0, 0, t});
            }
        for (const double um : extra)
            e.append({um, 0, 0, transaktionUm(um)});
        double ende = 0;
        for (const Ereignis& x : e)
            ende = std::max(ende, x.um);
        for (const GesendeteAntwort& a : f.antworten)
            ende = std::max(ende, a.fertig);
        e.append({ende + 1.0, 0, 0, -1});
        std::stable_sort(e.begin(), e.end(), [](const Ereignis& a, const Ereignis& b) {
            return a.um < b.um || (a.um == b.um && a.art < b.art);
        });
        int folge = 0;
        for (const Ereignis& x : e) {
            ++folge;
            if (x.art == 1)
                f.befehle[x.nr - 1].folge = folge;
            else
                f.lesungen.append(Leseschritt{x.um, folge, x.transaktion, false});
        }
        // Each piece is read by the first read at or after it came.
        for (GesendeteAntwort& a : f.antworten)
            for (int k = 0; k < a.stuecke.size(); ++k)
                for (int r = 0; r < f.lesungen.size(); ++r)
                    if (f.lesungen[r].um >= a.stuecke[k].um) {
                        f.lesungen[r].daten = true;
                        if (k == 0)
                            a.erstesLesen = r;
                        if (k == a.stuecke.size() - 1)
                            a.letztesLesen = r;
                        break;
                    }
        return f;
    }
};

} // namespace lunqar::test
