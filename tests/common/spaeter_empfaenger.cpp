/*
 * Drives a measuring window against a receiver that the simulator makes late, and checks the
 * status line and the port afterwards. eigeneZeitouts sets the reply factor and default pauses,
 * and spaetDruecken scales its lateness by that factor, so eigeneZeitouts comes first.
 * spaetDruecken sends control lines and waits on the trace for a poll. It then marks the press in
 * the trace with a repeated control line, presses, and times the command against the mark's
 * timestamp. portBliebOffen reads the same trace afterwards.
 */
#include "common/spaeter_empfaenger.h"

#include "common/test_support.h"
#include "core/dictionary.h"
#include "core/ui/messfenster.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"

#include <QElapsedTimer>
#include <QLabel>
#include <cstdio>
#include <gtest/gtest.h>

namespace lunqar::test {

using Geraet = ui::InstrumentVerbindung::Geraet;

void eigeneZeitouts()
{
    // spaetDruecken reads this factor back to scale the lateness it sends, so the program's
    // time-outs and the simulator's delays stretch alike.
    instrumente().antwortFaktor = zeitFaktor();
    ui::InstrumentVerbindung::pausen() = ui::InstrumentVerbindung::Pausen{};
}

namespace {

// The status line as a failing receiver's: its words, on red, its icon's tooltip.
void empfaengerGenannt(const ui::InstrumentVerbindung& v, const char* wann)
{
    const ui::InstrumentVerbindung::Anzeigen& a = v.anzeigen();
    ASSERT_NE(a.status, nullptr);
    EXPECT_EQ(a.status->text(), DicText(8223)) << wann;
    EXPECT_EQ(a.status->palette().color(QPalette::Window), QColor(0xFF, 0x00, 0x00)) << wann;
    if (a.info) {
        EXPECT_EQ(a.info->toolTip(), DicText(8223)) << wann;
    }
    EXPECT_EQ(v.infoIcon(), QStringLiteral("ICONFUNK")) << wann;
}

} // namespace

SpaetErgebnis spaetDruecken(Simulator& sim, const SpaeteAntworten& fall, const SpaeterDruck& d)
{
    SpaetErgebnis e;
    const double faktor = instrumente().antwortFaktor;
    // The lateness is scaled by the same factor: at a factor of 2, a case of 1100 ms sends "late
    // receiver 2200".
    sim.senden(QStringLiteral("late receiver %1").arg(qint64(fall.spaet * faktor)));
    sim.senden(QStringLiteral("measure-delay %1").arg(qint64(fall.messung * faktor)));
    // One poll at the lateness; where polls fail, until the receiver is named.
    const qsizetype polls = sim.befehle('T').size();
    EXPECT_TRUE(warten([&] { return sim.befehle('T').size() > polls; }, 60000)) << fall.name;
    if (!fall.imVersprechen) {
        EXPECT_TRUE(warten([&] { return d.verbindung->ausgefallen(Geraet::Empfaenger); }, 60000)) << fall.name;
        if (d.verbindung->ausgefallen(Geraet::Empfaenger)) {
            empfaengerGenannt(*d.verbindung, "before the press");
        }
    }
    // This count is also the index that the press's own command will have in the list, which
    // value(vorher) uses below.
    const qsizetype vorher = sim.befehle(d.buchstabe).size();
    // The press marked in the trace (the lateness told once more, which
    // changes nothing): its command's time there is the wire's.
    const QString marke = QStringLiteral("late receiver %1").arg(qint64(fall.spaet * faktor));
    sim.senden(marke);
    qint64 gedrueckt = -1;
    // Each echo's last word is the simulator's clock. The loop keeps the last match, so the mark
    // wins over the identical line sent at the start.
    for (const QString& z : sim.zeilen())
        if (z.startsWith(QLatin1String("control ") + marke + QLatin1Char(' ')))
            gedrueckt = z.section(QLatin1Char(' '), -1).toLongLong();
    QElapsedTimer uhr;
    uhr.start();
    d.druecken();
    // Its command goes out, whether the polls before it failed or not ...
    const bool gesendet = warten([&] { return sim.befehle(d.buchstabe).size() > vorher; }, 120000);
    if (gesendet)
        e.bisBefehl = double(sim.befehle(d.buchstabe).value(vorher) - gedrueckt) / 1000;
    EXPECT_TRUE(gesendet) << fall.name << ": no " << QString(d.buchstabe).toStdString() << " after the press: "
                          << sim.zeilen().join(QLatin1Char('|')).toStdString();
    if (!gesendet) {
        std::printf("%s: no %c in %.0f s after the press\n", fall.name, d.buchstabe.toLatin1(),
                    double(uhr.elapsed()) / 1000);
        return e;
    }
    // ... and its reading shows, or the status line says that the receiver
    // did not answer it.
    const bool beendet = warten(
        [&] {
            if (d.gezeigt())
                return true;
            // A named receiver ends the wait only once the window's transaction is over, not while
            // the press is still being served.
            return d.verbindung->ausgefallen(Geraet::Empfaenger) && !d.fenster->transaktionLaeuft();
        },
        120000);
    EXPECT_TRUE(beendet) << fall.name << ": " << sim.zeilen().join(QLatin1Char('|')).toStdString();
    if (d.gezeigt())
        e.bisGezeigt = double(uhr.elapsed()) / 1000;
    else if (beendet)
        empfaengerGenannt(*d.verbindung, "after the press");
    // bisGezeigt still at -1 prints "never", since the receiver was named instead.
    std::printf("%s: %c %.2f s after the press, its reading shown %s\n", fall.name, d.buchstabe.toLatin1(), e.bisBefehl,
                e.bisGezeigt < 0 ? "never (the receiver named)" : QByteArray::number(e.bisGezeigt, 'f', 2).append(" s").constData());
    return e;
}

void portBliebOffen(Simulator& sim, const QString& ab, const ui::InstrumentVerbindung& v)
{
    const QStringList z = sim.zeilen();
    qsizetype i = 0;
    // Finds the first line that starts with ab; without one, the assertion records a failure and
    // leaves the function.
    while (i < z.size() && !z[i].startsWith(ab))
        ++i;
    ASSERT_LT(i, z.size()) << ab.toStdString();
    // From that line on, including itself, any close or open of the receiver's port fails the
    // test.
    for (; i < z.size(); ++i)
        EXPECT_FALSE(z[i].startsWith(QLatin1String("receiver closed")) || z[i].startsWith(QLatin1String("receiver open")))
            << z[i].toStdString() << ": " << z.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v.erholungen(), 0);
}

} // namespace lunqar::test
