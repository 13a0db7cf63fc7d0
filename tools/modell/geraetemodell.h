#pragma once
// A model of one instrument, written from the instrument's side and from
// what its protocol promises, on a clock of its own (a device of the
// serial layer). It frames and checks its replies itself and shares no code
// with the program's protocol modules.
//
// It hears a command or not (its schedule says, and the receiver hears only
// a frame whose check character fits a mode it listens in); it works
// through what it heard one command at a time, in order: a reply is due
// at the later of its command's arrival and the end of the reply before it
// on the wire, plus the schedule's lateness (and the receiver's measuring
// time for a reading); every reply carries the number of the command it
// answers (every command frame written counts, heard or not, from 1). The
// port around it loses what arrives while it is closed and what it held
// unread at a closing; the instrument keeps its own queue of replies across
// that. It records every read and write of the program in one count
// (`folge`), so that the order of a reply's arrival and a command's
// writing is known exactly, whatever the clock says.
#include "modell/ablauf.h"

#include <QByteArray>
#include <QList>
#include <stdexcept>

namespace lunqar::modell {

// A command as the instrument saw it.
struct GesehenerBefehl {
    int nr = 0;            // from 1, heard or not
    double um = 0;         // when it arrived
    QByteArray text;       // "00--M", "GP0", "SP4\t88", "g"
    int modus = 0;         // receiver: 223 or 95 when its check character fits one the receiver listens in
    int folge = 0;         // the program's write that brought it, in the count of reads and writes
    bool gehoert = false;
    double zeitgrenze = 0; // what the program's attempt waits for it
    int antwort = -1;      // its reply in antworten(), -1 none
};

// A reply as it went on the wire, and what the port made of it.
struct GesendeteAntwort {
    struct Stueck {
        double um = 0;
        QByteArray bytes;
    };
    int befehlNr = 0;
    QByteArray bytes;      // the reply whole
    QList<Stueck> stuecke; // as it went out; noise before it in the first
    bool ganz = true;      // every byte went out (not cut)
    double faellig = 0;    // its command's arrival plus its lateness
    double fertig = 0;     // its last piece out
    bool mitVoriger = false; // it went out the moment the reply before it was out: in the same read
    Antwortplan plan;
    // The program's reads (index into lesungen()) that brought its first and
    // its last piece, -1 while none did.
    int erstesLesen = -1;
    int letztesLesen = -1;
    int angekommen = 0;    // pieces the port took while open
    int oeffnung = -1;     // ... in this opening (-2: in more than one)
    bool verloren = false; // a piece came while the port was closed, or was dropped unread at a closing
};

// A time the port was closed: what arrived then was lost unseen.
struct Schliessung {
    double von = 0;
    double bis = 0; // the next opening; while still closed, the end of the clock
};

// A read of the program: when, its place in the count of reads and writes,
// the transaction it was made in (-1: none), and whether it brought bytes.
struct Leseschritt {
    double um = 0;
    int folge = 0;
    int transaktion = -1;
    bool daten = false;
};

// Thrown when a transaction runs past the clock's limit: the program would
// hang, and the runner reports it.
struct ModellHaengt : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Geraetemodell {
public:
    explicit Geraetemodell(const Ablauf& ablauf);

    double jetzt() const { return m_jetzt; }
    bool oeffnen();
    void schliessen();
    QByteArray lesen();
    int anzahl() const;
    void schreiben(const QByteArray& daten);
    void warten(double sekunden, bool beiDaten);

    const QList<GesehenerBefehl>& befehle() const { return m_befehle; }
    const QList<GesendeteAntwort>& antworten() const { return m_antworten; }
    const QList<Leseschritt>& lesungen() const { return m_lesungen; }
    const QList<Schliessung>& schliessungen() const { return m_schliessungen; }
    // The transaction the program's reads from now on are made in.
    void setTransaktion(int i) { m_transaktion = i; }
    // Whether the reply reached the program whole and undamaged: not cut,
    // every piece taken by the port in one opening, none lost.
    static bool ganzAngekommen(const GesendeteAntwort& a);

    // Idle time between transactions, as the instrument sees it.
    void leerlauf(double sekunden) { warten(sekunden, false); }
    // Past this time on the clock, or after far too many calls without the
    // clock moving, a wait throws ModellHaengt.
    void setGrenze(double bis) { m_grenze = bis; }

private:
    void vorruecken(double bis);
    void befehlGesehen(const QByteArray& text, int modus);
    QByteArray antwortText(const GesehenerBefehl& b) const;
    void pruefeFortschritt();

    Ablauf m_ablauf;
    double m_jetzt = 0;
    bool m_offen = false;
    int m_oeffnung = 0;
    QByteArray m_eingang;     // what the program wrote, not yet a whole command
    QByteArray m_bereit;      // arrived at the port, not read
    struct Wartend {
        int antwort;
        int stueck;
    };
    QList<Wartend> m_bereitVon; // the pieces whose bytes wait there
    struct Lieferung {
        double um;
        int antwort;
        int stueck;
    };
    QList<Lieferung> m_lieferungen; // in time order
    qsizetype m_geliefert = 0;      // the first not yet on the wire
    double m_frei = 0;              // the wire is free from then
    QList<GesehenerBefehl> m_befehle;
    QList<GesendeteAntwort> m_antworten;
    QList<Leseschritt> m_lesungen;
    QList<Schliessung> m_schliessungen;
    int m_folge = 0;
    int m_transaktion = -1;
    int m_eigeneGezaehlt[2] = {}; // readings and commands with an effect seen
    double m_grenze = 1e9;
    double m_zuletzt = -1;
    int m_stillstand = 0;
};

} // namespace lunqar::modell
