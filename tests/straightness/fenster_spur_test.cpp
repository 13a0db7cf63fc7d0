// What the instrument sees of one whole session of the straightness window,
// command for command: F2, polling, a point by the receiver's key and one by
// the toolbar, the receiver silent until its port is reopened and back, the
// two-step close. Timing decides
// only how often a command repeats (polls, tries), so runs of one command are
// folded into one line; the order and kind of commands must stay as they are.
// With LUNQAR_TRACE_OUT set, the folded trace is also written to that file,
// so two builds of the program can be compared against the same simulator.
#include "common/fenster_sim.h"

#include "core/dictionary.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QTimer>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;

// "receiver cmd 00--T 1234" -> "receiver cmd 00--T"; device open/closed lines
// kept; control echoes, raw readings and status lines dropped. Consecutive
// equal lines folded into one.
QStringList gefaltet(const QStringList& zeilen)
{
    static const QRegularExpression zeit(QStringLiteral(" \\d+$"));
    QStringList aus;
    for (QString z : zeilen) {
        z.remove(zeit);
        const bool befehl = z.contains(QLatin1String(" cmd "));
        const bool port = z.endsWith(QLatin1String(" open")) || z.endsWith(QLatin1String(" closed"));
        if (!befehl && !port)
            continue;
        if (aus.isEmpty() || aus.last() != z)
            aus << z;
    }
    return aus;
}

class GeradheitSpur : public FensterTest {
protected:
    void TearDown() override
    {
        if (const QByteArray aus = qgetenv("LUNQAR_TRACE_OUT"); !aus.isEmpty()) {
            QFile datei(QString::fromLocal8Bit(aus));
            if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
                datei.write(m_sim.zeilen().join('\n').toUtf8() + '\n');
        }
        FensterTest::TearDown();
    }
};

TEST_F(GeradheitSpur, SitzungBefehlFuerBefehl)
{
    ASSERT_TRUE(simStarten({"--x", "0.2", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    ASSERT_TRUE(warten([this] { return m_sim.befehle('T').size() >= 10; }));

    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));
    ASSERT_TRUE(wiederBereit(f));
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 2; }));
    ASSERT_TRUE(warten([&] { return f->timer("tmrPolling")->isActive(); }));
    int vorher = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= vorher + 5; }));

    // Silent until its port was opened again: until no reply to the failed
    // poll can come (six of its time-outs, at its own time-outs), with no
    // poll meanwhile. It answers again from the moment its port is closed,
    // so the poll after the reopening is answered.
    instrumente().antwortFaktor = zeitFaktor();
    vorher = m_sim.befehle('T').size();
    m_sim.senden("silent receiver");
    ASSERT_TRUE(warten([&] { return f->infoIcon() == "ICONFUNK"; }));
    QTimer wache;
    wache.setInterval(5);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        if (f->verbindung().erholungen() == 1) {
            wache.stop();
            m_sim.senden("answer receiver");
        }
    });
    wache.start();
    ASSERT_TRUE(warten([&] { return m_sim.anzahl("receiver open") == 2 && !wache.isActive(); }, 90000));
    ASSERT_TRUE(warten([&] { return f->ledFarbe() == LedGruen && f->timer("tmrPolling")->isActive(); }));
    vorher = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= vorher + 5; }));

    // Two points unsaved: the question, "No", and the window goes at the next tick.
    m_msgs.script.antworten = {MsgAntwort::No};
    EXPECT_FALSE(f->close());
    ASSERT_TRUE(warten([] { return FormGeradheit::offen() == nullptr; }));
    ASSERT_TRUE(warten([this] { return !m_sim.programmHaeltOffen("receiver"); }));
    EXPECT_EQ(texte(), QStringList{DicText(6009)});
    // The simulator tells of the closing on its own time; the trace is read
    // once it has.
    warten([this] { return gefaltet(m_sim.zeilen()).value(9) == QLatin1String("receiver closed"); });

    const QStringList spur = gefaltet(m_sim.zeilen());
    // Polls and tries fold into one line each; their number is the machine's.
    const QStringList erwartet = {
        "receiver open",
        "receiver cmd 00--T",   // polling after F2
        "receiver cmd 00--M",   // the receiver's key: the poll's reply carries it, the point is measured
        "receiver cmd 00--T",
        "receiver cmd 00--M",   // the toolbar's point, at the tick after it, without a poll of its own
        "receiver cmd 00--T",   // polling again, then silence: the polls fail on the same port
        "receiver closed",      // nothing more owed and nothing came: the port reopened
        "receiver open",
        "receiver cmd 00--T",   // answering again: polling goes on over the same port
        "receiver closed",      // the two-step close
    };
    EXPECT_EQ(spur, erwartet) << spur.join('|').toStdString();
}

} // namespace
} // namespace lunqar::test
