#pragma once
// Plays a schedule through the program's own protocol functions
// (KameraOeffnen/KameraBefehl, LevelOeffnen/LevelBefehl,
// DistoOeffnen/DistoBefehl) on a serial port control that talks to the
// instrument's model, and records what came of it: each transaction's
// result and stored value, every command the model saw and every reply it
// sent. What is right is the judge's (richter.h), which shares nothing with
// the program's reply handling.
#include "modell/ablauf.h"
#include "modell/geraetemodell.h"

#include <QList>
#include <QString>

namespace lunqar::modell {

struct TransaktionsLauf {
    QByteArray befehl;
    double aufruf = 0;
    double rueckkehr = 0;
    bool ok = false;
    qint64 wert = -1;  // the number it stored (-1: none)
    QString fremd;     // a value its command does not set, changed
    int von = 1;       // the commands written during it: numbers von .. bis
    int bis = 0;
    bool haengt = false;
};

struct Lauf {
    Ablauf ablauf;
    QList<TransaktionsLauf> transaktionen;
    QList<GesehenerBefehl> befehle;
    QList<GesendeteAntwort> antworten;
    // Every read of the program, in order (the commands' `folge` places
    // the writes among them).
    QList<Leseschritt> lesungen;
    // The times the port was closed after it was first opened.
    QList<Schliessung> schliessungen;
};

struct Verstoss {
    int regel = 0;       // see Regel in richter.h
    int transaktion = 0; // index
    QString text;
    // Beyond the promise: what came of a reply later than six time-outs
    // after its command, counted apart.
    bool ausgenommen = false;
};

// The program's instrument state as every run starts: no channel open, the
// model's timing.
void frischeKanaele();

// Fresh channel records and settings of the instrument layer for every
// schedule: no state of one run reaches the next.
Lauf abspielen(const Ablauf& a);

// The row of a schedule that broke a rule: seed, instrument, check modes,
// pattern, the transactions around the broken ones with their results and
// values, the rules broken, and the wire (when each command arrived, heard
// or not, and when its reply went out).
QString zeile(const Lauf& l, const QList<Verstoss>& v);

} // namespace lunqar::modell
