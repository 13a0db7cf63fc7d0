#pragma once
// Reading the simulator's trace in the tests of which reply answers which
// command and what a lost one costs.
#include "common/simulator.h"
#include "instruments/kanaele.h"

#include <QStringList>
#include <string>

namespace lunqar::test {

// The least time the trace may show between two commands on a port whose
// first was not answered, for a time-out of `ms` (before the test's
// factor): the simulator sees each command when it reads it, and a loaded
// machine may let it read one later than the next by a good part of a
// time-out. A command sent at a reply instead of its time-out comes within
// milliseconds of it.
inline qint64 frueh(double ms)
{
    return qint64(0.25 * ms * instrumente().antwortFaktor);
}

// The margin by which a reply may count as its command's own by its
// timing (see antwortbuch.cpp: as late as the command's replies have shown
// to come, which a reply crossing the next command may have shown too), for
// an attempt of `ms` (before the factor), and what a loaded machine adds.
inline qint64 eigeneSpanne(double ms)
{
    return frueh(ms) + 20;
}

inline std::string spur(Simulator& sim, const QStringList& verschraenkt)
{
    return (verschraenkt.join(QLatin1Char('|')) + QStringLiteral("\n") + sim.zeilen().join(QLatin1Char('|')))
        .toStdString();
}

// The interleavings of `verschraenkt` (Simulator::verschraenkteBefehle) the
// wire cannot tell apart: the command before went out just as a reply to an
// earlier command came (within `spanneMs` either side: one that went out
// just before it may still be on its way when the program writes it), which
// then looks like its own, and the next command went at it. What is left is
// an interleaving the program could have avoided.
inline QStringList ohneUnentscheidbare(Simulator& sim, const QStringList& verschraenkt, qint64 spanneMs)
{
    QStringList rest;
    for (const QString& v : verschraenkt) {
        // "<device> <command> at <t> after <command before> at <u>"
        const QString geraet = v.section(QLatin1Char(' '), 0, 0);
        const qint64 u = v.section(QLatin1Char(' '), -1).toLongLong();
        bool unentscheidbar = false;
        for (const QString& z : sim.zeilen()) {
            const QStringList w = z.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.size() == 5 && w[0] == geraet && w[1] == QLatin1String("sent") && w[3] == QLatin1String("for")) {
                const qint64 um = w[2].toLongLong(), fuer = w[4].toLongLong();
                unentscheidbar = unentscheidbar || (fuer < u && um >= u - spanneMs && um <= u + spanneMs);
            }
        }
        if (!unentscheidbar)
            rest << v;
    }
    return rest;
}

// The last number of the trace's lines that begin so, in order: for a
// command line its time, for a "sent" line the time of the command it answers.
inline QList<qint64> zeiten(Simulator& sim, const QString& anfang)
{
    QList<qint64> t;
    for (const QString& z : sim.zeilen())
        if (z.startsWith(anfang))
            t << z.section(QLatin1Char(' '), -1).toLongLong();
    return t;
}

// When the device's replies went out whole, in order.
inline QList<qint64> antwortZeiten(Simulator& sim, const QString& geraet)
{
    QList<qint64> t;
    for (const QString& z : sim.zeilen())
        if (z.startsWith(geraet + QStringLiteral(" sent ")))
            t << z.section(QLatin1Char(' '), 2, 2).toLongLong();
    return t;
}

// Raw X the simulator reports for a beam at `mm`.
inline double rohX(double mm)
{
    return 250000.0 + mm * 10000.0;
}

} // namespace lunqar::test
