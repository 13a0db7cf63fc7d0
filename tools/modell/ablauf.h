#pragma once
// A schedule: what the program asks of one instrument (its transactions, in
// an order a measuring window or the start-up sends them) and how the
// instrument answers each command written to it (heard or not, how late,
// whole, in two pieces, cut, with noise before it, in the same read as the
// reply before it). Drawn from a 64-bit seed, or read from bytes (a fuzz
// input, a seed file), which every byte string is.
#include <QByteArray>
#include <QList>
#include <QString>

namespace lunqar::modell {

enum class Geraet : quint8 { Empfaenger, Leistung, Entfernung };

// The latest a reply comes, in time-outs of the command it answers.
constexpr double MaxSpaet = 12.0;

// The most a wait for data of the program takes to wake up after bytes
// arrive on a busy machine (a loaded machine, a handler of the port's
// signals running inside the wait): a property of the machine the schedules
// play on, which the judge never uses to decide whose a reply is.
constexpr double MaxAufwachen = 0.5;

// The receiver's check modes, as bits.
constexpr int Modus223 = 1;
constexpr int Modus95 = 2;

// How a reply goes on the wire.
enum class Form : quint8 {
    Ganz,        // in one piece
    Geteilt,     // its first `teil` bytes, the rest `luecke` seconds later
    Abgebrochen, // its first `teil` bytes, the rest never
};

// How the instrument answers one command written to it.
struct Antwortplan {
    bool gehoert = true;
    // The lateness from when the instrument could begin on the command (its
    // arrival, or the end of the reply before it on the wire, whichever is
    // later): seconds, or time-outs of the command it answers. Up to six of
    // them is within the promise; the schedules go beyond it (at most twelve).
    double spaet = 0.005;
    bool inZeitgrenzen = false;
    Form form = Form::Ganz;
    int teil = 1;            // bytes of the first piece (1 .. its length - 1)
    double luecke = 0;       // seconds to the second piece
    int rauschen = 0;        // noise bytes before it (no frame mark among them)
    bool mitVoriger = false; // in the same read as the reply before it, when that is not out yet

    bool operator==(const Antwortplan&) const = default;
};

struct Transaktion {
    QByteArray befehl;  // as the program sends it: "00--M", "GP0", "SP4\t88", "g\r\n"
    double pause = 0;   // idle seconds before the call

    bool operator==(const Transaktion&) const = default;
};

struct Ablauf {
    Geraet geraet = Geraet::Empfaenger;
    int modi = Modus223;                // the receiver's check modes
    QList<Transaktion> transaktionen;
    QList<Antwortplan> plan;            // per command written, in order
    Antwortplan rest;                   // every command after the plan
    // The instrument hears no command while it still owes a reply: one that
    // arrives before the reply to the one before is out is lost.
    bool taubWennBeschaeftigt = false;
    // Seconds the receiver measures before it answers an M or a J, on top of
    // the reply's lateness (a long filter code): the polls sent behind a
    // reading wait for it on the wire.
    double messzeit = 0;
    // Seconds every wait for data of the program takes to wake up after
    // bytes arrive (a busy machine; at most MaxAufwachen).
    double aufwachen = 0;
    // The plans of the n-th reading (the receiver's M and J, the meter's g)
    // and of the n-th command with an effect (the power control's SP4 and
    // SE, the meter's p, o and c) written, in place of the plan by the
    // command's number while they last.
    QList<Antwortplan> lesungen;
    QList<Antwortplan> quittungen;
    // Where it came from, for the row of a broken one.
    quint64 saat = 0;
    QString muster;
    // The family of schedules it was drawn from ("silence then prompt",
    // "every reply 1.6 time-outs late", ...), by which the judge's counts
    // are printed.
    QString familie;
};

// The program's time-out of a command (what it passes) and what one attempt
// of it waits for its reply (the distance meter measures first).
double befehlsZeitgrenze(Geraet g, const QByteArray& befehl);
double versuchsZeit(Geraet g, const QByteArray& befehl);
// The meter's measuring time and its pause between closing and opening, as
// the runner sets them.
constexpr double MessZeit = 1.4;
constexpr double PauseSchliessen = 0.1;

// The plan of the n-th command written (from 0).
const Antwortplan& planFuer(const Ablauf& a, qsizetype n);

// A reading (M, J, g) and a command with an effect (SP4, SE, p, o, c), by
// the command's text as the instrument sees it ("00--M", "SP4\t88", "g").
bool istLesung(Geraet g, QByteArrayView befehl);
bool hatWirkung(Geraet g, QByteArrayView befehl);

// A schedule drawn from a seed: the receiver in the given check modes (one
// of them chosen per seed when `modi` is 0), in random but plausible orders
// and patterns of lateness.
Ablauf ablaufAusSaat(quint64 saat, Geraet g, int modi = 0);

// Every byte string is a schedule (missing bytes read as 0), and every
// schedule whose values have at most three decimals comes back exactly.
Ablauf ablaufAusBytes(QByteArrayView bytes);
QByteArray ablaufBytes(const Ablauf& a);

QString geraetName(Geraet g);
// "223", "95" or "both" (the receiver), "" otherwise.
QString modiName(const Ablauf& a);

} // namespace lunqar::modell
