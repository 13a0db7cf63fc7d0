#pragma once
// Reading the simulator's trace in the tests of which reply answers which
// command and what a lost one costs.
#include "common/simulator.h"
#include "instruments/kanaele.h"

#include <QMultiHash>
#include <QRegularExpression>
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

inline std::string spur(Simulator& sim, const QStringList& verschraenkt)
{
    return (verschraenkt.join(QLatin1Char('|')) + QStringLiteral("\n") + sim.zeilen().join(QLatin1Char('|')))
        .toStdString();
}

// The form of a device's reply to a command of the trace: a reply fits every
// command of its form, so it may be taken for any of them. The receiver
// answers by its command's letter, the power control a GP query with GP and
// every other command with AK, the meter "g" with a distance and the rest
// with "?".
inline QString antwortForm(const QString& geraet, const QString& befehl)
{
    if (geraet == QLatin1String("receiver"))
        return befehl.right(1);
    if (geraet == QLatin1String("level"))
        return befehl.startsWith(QLatin1String("GP")) ? QStringLiteral("GP") : QStringLiteral("AK");
    return befehl.startsWith(QLatin1Char('g')) ? QStringLiteral("g") : QStringLiteral("?");
}

// The interleavings of `verschraenkt` (Simulator::verschraenkteBefehle) the
// wire cannot tell apart, judged by the order of the trace's lines, not by
// a clock: the command before (P) went out as a reply to an earlier command
// came, of the form P's own reply has, and the next command went after it.
// That reply went out after the device read P and before it read the next
// command, or it is the device's last line before P and at most `fruehMs`
// before it (the device sent it before it read P, which a loaded machine
// lets it read that late: it may have crossed P on the wire; `fruehMs` is
// the allowance verschraenkteBefehle was given). A program that sends its
// next command at such a reply cannot know it was not P's. What is left is
// an interleaving the program could have avoided: no reply came that could
// be P's, only one of another form, or none.
inline QStringList ohneUnentscheidbare(Simulator& sim, const QStringList& verschraenkt, qint64 fruehMs)
{
    // "<device> <command> at <t> after <command before> at <u>"
    static const QRegularExpression muster(QStringLiteral("^(\\S+) (.+) at (-?\\d+) after (.+) at (-?\\d+)$"));
    const QStringList zeilen = sim.zeilen();
    QStringList rest;
    for (const QString& v : verschraenkt) {
        const QRegularExpressionMatch m = muster.match(v);
        if (!m.hasMatch()) {
            rest << v;
            continue;
        }
        const QString geraet = m.captured(1), befehl = m.captured(2), vorher = m.captured(4);
        const qint64 t = m.captured(3).toLongLong(), u = m.captured(5).toLongLong();
        const QString form = antwortForm(geraet, vorher);
        const QString cmd = geraet + QStringLiteral(" cmd "), sent = geraet + QStringLiteral(" sent ");
        auto text = [](const QString& z) { return z.section(QLatin1Char(' '), 2, -2); };
        auto zeit = [](const QString& z) { return z.section(QLatin1Char(' '), -1).toLongLong(); };
        // The forms of the device's commands by the time it read them.
        QMultiHash<qint64, QString> formUm;
        for (const QString& z : zeilen)
            if (z.startsWith(cmd))
                formUm.insert(zeit(z), antwortForm(geraet, text(z)));
        // A reply to a command before P that P's own could look like.
        auto koenntePsSein = [&](const QString& z) {
            const QStringList w = z.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return z.startsWith(sent) && w.size() == 5 && w[3] == QLatin1String("for") && w[4].toLongLong() < u
                   && formUm.values(w[4].toLongLong()).contains(form);
        };
        bool unentscheidbar = false;
        bool nachP = false;
        QString davor; // the device's last command or reply line before P
        for (const QString& z : zeilen) {
            if (!z.startsWith(cmd) && !z.startsWith(sent))
                continue;
            if (!nachP) {
                if (z.startsWith(cmd) && zeit(z) == u && text(z) == vorher) {
                    nachP = true;
                    unentscheidbar =
                        koenntePsSein(davor) && u - davor.section(QLatin1Char(' '), 2, 2).toLongLong() <= fruehMs;
                }
                davor = z;
                continue;
            }
            if (z.startsWith(cmd) && zeit(z) == t && text(z) == befehl)
                break;
            unentscheidbar = unentscheidbar || koenntePsSein(z);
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
