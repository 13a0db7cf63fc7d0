// One connection's scripts against the window and the simulated receiver,
// with requests sent while the reading asked for runs: each request gets its
// own answer, in the order asked, and a stop ends the script's waits at
// once, while the reading still runs.
#include "fenster_fixture.h"

#include <QElapsedTimer>
#include <iostream>

namespace {

const QByteArray Werte = "0.5000 -0.5000\r\n" + Ok;

// The window's fixture under a name of its own in this file.
class TcpFensterReihenfolgeTest : public TcpFensterTest {};

} // namespace

TEST_F(TcpFensterReihenfolgeTest, OneConnectionGetsAnAnswerPerRequestInTheOrderAsked)
{
    struct Fall {
        QByteArray davor;    // after the start, before the reading
        QByteArray waehrend; // once the reading's command has gone out
        QByteArray antworten;
        // A stop ends the waits: the answers come while the reading runs,
        // here one far longer than any machine's stall.
        bool bisZumStop;
    };
    const QByteArray offsets = "zorvek_offsets\r\n";
    const Fall faelle[] = {
        {offsets, offsets, Werte + Werte, false},
        {offsets, offsets + offsets, Werte + Werte + Werte, false},
        {offsets, offsets + offsets + "zorvek_start\r\n", Werte + Werte + Werte + Ok, false},
        {offsets, "zorvek_start\r\n", Werte + Ok, false},
        {offsets, "zorvek_status\r\n" + offsets, Werte + Nein + Werte, false},
        {offsets + offsets, "", Werte + Werte, false},
        {offsets, "zorvek_stop\r\n", Nein + Ok, true},
        {offsets, offsets + "zorvek_stop\r\n", Nein + Nein + Ok, true},
        {offsets + offsets, "zorvek_start\r\nzorvek_stop\r\n", Nein + Nein + Ok + Ok, true},
    };
    // Readings well inside the time-out of code 4 (20 s): a request sent as
    // the reading begins comes while it runs. Had the machine held the test
    // longer, the answers but the stops' would be the same.
    setzen("MessInfo_O", "Filter", "4");
    instrumente().antwortFaktor = test::zeitFaktor();
    const auto dauer = [](int ms) { return QString::number(qint64(ms * test::zeitFaktor())); };
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "0.5"}));
    FormTcpKomm* f = oeffnen();
    ASSERT_NE(f, nullptr);
    test::FadenClient c(m_port);
    ASSERT_TRUE(c.verbunden());
    c.lesen(64 * 1024, 0);
    ASSERT_TRUE(warteBis([f] { return f->steuerung().server().hatClient(); }));
    for (const Fall& fall : faelle) {
        SCOPED_TRACE((fall.davor + "/" + fall.waehrend).toStdString());
        // The reading before has ended.
        ASSERT_TRUE(warteBis([f] { return f->untaetig(); }, 60000));
        m_sim.senden(QStringLiteral("measure-delay ") + dauer(fall.bisZumStop ? 5000 : 1000));
        const qsizetype lesungen = m_sim.befehle('M').size();
        const qint64 ab = c.empfangen();
        const QByteArray erwartet = Ok + fall.antworten;
        bool gesendet = false;
        qint64 ms = -1;
        QElapsedTimer uhr;
        // From a timer, which runs in the event loop the reading's exchange
        // waits in.
        QTimer blick;
        blick.setInterval(10);
        QObject::connect(&blick, &QTimer::timeout, [&] {
            if (!gesendet) {
                if (m_sim.befehle('M').size() == lesungen)
                    return;
                gesendet = true;
                uhr.start();
                if (!fall.waehrend.isEmpty())
                    c.schreiben(fall.waehrend);
                return;
            }
            if (c.empfangen() - ab < erwartet.size())
                return;
            ms = uhr.elapsed();
            blick.stop();
        });
        blick.start();
        c.schreiben("zorvek_start\r\n" + fall.davor);
        ASSERT_TRUE(warteBis([&] { return ms >= 0; }, 60000)) << c.anfang().mid(ab).toStdString();
        if (fall.bisZumStop)
            std::cout << "[ INFO     ] answered " << ms << " ms after the stop was sent" << std::endl;
        // Nothing more: an answer not owed would stand before one more
        // request's.
        ASSERT_TRUE(warteBis([f] { return f->untaetig(); }, 60000));
        // A stop ended the reading it asked for: none of its attempts went
        // out after the one that ran.
        if (fall.bisZumStop) {
            EXPECT_EQ(m_sim.befehle('M').size(), lesungen + 1);
        }
        c.schreiben("zorvek_x\r\n");
        ASSERT_TRUE(warteBis([&] { return c.empfangen() - ab >= erwartet.size() + Nein.size(); }));
        EXPECT_EQ(c.anfang().mid(ab), erwartet + Nein);
    }
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}
