// The statistics window opened from the main window while the straightness
// window holds an unsaved measurement: the set has a header of its own, so
// the open measurement keeps its caption, header and readings, and its text
// export afterwards is byte-identical to one made before.
#include "fenster_zeilen.h"

#include "../statistics/stat_testdaten.h"
#include "statistics/ui/form_gerad_statistik.h"
#include "statistics/ui/wire_statistics.h"
#include "straightness/g_ascii.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace lunqar::test {
namespace {

QByteArray exportText()
{
    const SharedRecords& r = app().records;
    return g_AsciiText(r.GerX, r.GerY, r.GerKopf, app().MassArt);
}

TEST_F(FensterZeilen, StatisticsLeaveTheOpenStraightnessMeasurementAsItWas)
{
    setzen("MessInfo_G", "AnzMPs", "11");
    ASSERT_TRUE(simStarten({"--x", "0.2", "--y", "-0.1", "--noise", "0"}));
    ui::MainWindow& h = verdrahtet();
    ui::wireStatistics(h);
    QPointer<ui::FormGeradheit> g = geradheitOeffnen();
    ASSERT_NE(g, nullptr);
    QSignalSpy gespeichert(g.data(), &ui::FormGeradheit::punktGespeichert);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(wiederBereit(g));
        m_sim.senden("key M");
        ASSERT_TRUE(warten([&] { return gespeichert.count() == i; }));
    }
    const MessKopf_G vorher = app().records.GerKopf;
    ASSERT_EQ(vorher.MPBlock.AnzMPs, 11);
    ASSERT_EQ(vorher.DateiStand.Geaendert, -1);   // unsaved
    const QString titel = g->windowTitle();
    const QByteArray text = exportText();

    // Three files of 5 MPs added to a set in the statistics window.
    const QStringList dateien = stattest::schreibeDrei(QDir(m_umgebung.ordner()));
    h.befehl(QStringLiteral("GeradheitStatistik"))->trigger();
    QPointer<ui::FormGeradStatistik> s = qobject_cast<ui::FormGeradStatistik*>(h.tabelle().modalesFenster());
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(warten([&] { return s->eingerichtet(); }));
    for (const QString& p : dateien) {
        m_msgs.script.dateiAntworten.push_back(p);
        s->knopf(QStringLiteral("LADEN"))->trigger();
    }
    ASSERT_EQ(s->liste()->count(), 3);
    m_msgs.script.antworten = {MsgAntwort::No};
    QTimer::singleShot(0, s, [s] { s->close(); });
    ASSERT_TRUE(warten([&] { return s.isNull() && h.tabelle().modalesFenster() == nullptr; }));

    // The straightness measurement as it was, and still polling.
    const MessKopf_G& nachher = app().records.GerKopf;
    EXPECT_EQ(g->windowTitle(), titel);
    EXPECT_EQ(nachher.MPBlock.AnzMPs, 11);
    EXPECT_EQ(nachher.MPBlock.Distanz, vorher.MPBlock.Distanz);
    EXPECT_EQ(nachher.MPBlock.AktMP, vorher.MPBlock.AktMP);
    EXPECT_EQ(nachher.FirmaPfad.Pfad.text(), vorher.FirmaPfad.Pfad.text());
    EXPECT_EQ(nachher.DateiStand.DateiStatus, vorher.DateiStand.DateiStatus);
    EXPECT_EQ(nachher.DateiStand.Geaendert, -1);
    EXPECT_EQ(exportText(), text);
    const int t = m_sim.befehle('T').size();
    EXPECT_TRUE(warten([&] { return m_sim.befehle('T').size() >= t + 5; }));
}

} // namespace
} // namespace lunqar::test
