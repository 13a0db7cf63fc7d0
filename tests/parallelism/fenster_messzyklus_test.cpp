// The parallelism window measuring against the simulator on pseudo-terminals
// through the real serial layer: single readings from every source, the
// intensity check and the power loop, adjustments, line commands and
// adaptive points with their dialog.
#include "messzyklus_fixture.h"
#include "core/einstellungen.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_dokument.h"

#include "common/eingabe.h"

namespace lunqar::test {
namespace {

TEST_F(ParallelMessen, JedeQuelleSpeichertEinenPunktUndSchaltetWeiter)
{
    const QString leitung = m_umgebung.pfad("taste1");
    ASSERT_TRUE(simStarten({"--x", "1.0", "--y", "0", "--noise", "0", "--key-line", leitung}));
    PutProfile("SerialPorts", "COM1KeyLine", leitung);
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline()) << texte().join('|').toStdString();
    const MessKopf_P& k = rec().ParKopf;
    ASSERT_EQ(k.MPBlock.AnzMPs, 6);
    // Four sources in turn, each expected to store MP mp and step to mp + 1: the receiver's M key,
    // the toolbar button, the menu entry, and the key line, where writing "1" to the file named by
    // COM1KeyLine counts as a pressed key.
    std::function<void()> quellen[] = {
        [this] { m_sim.senden("key M"); },
        [&] { f->knopf("XYMP1")->trigger(); },
        [&] { f->menue("M_SingleMeas")->trigger(); },
        [&] {
            QFile d(leitung);
            ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
            d.write("1\n");
        },
    };
    int mp = 1;
    for (auto& quelle : quellen) {
        const int vorher = messungen();
        quelle();
        // The simulator's trace is printed on failure so a reading that never came can be found.
        ASSERT_TRUE(warten([&] { return k.MPBlock.AktMP == mp + 1; })) << mp << m_sim.zeilen().join('|').toStdString();
        ASSERT_TRUE(ruhig(f));
        EXPECT_EQ(messungen(), vorher + 1) << mp;
        EXPECT_DOUBLE_EQ(rec().ParX.Werte[size_t(mp)], 1.0) << mp;
        EXPECT_DOUBLE_EQ(rec().ParY.Werte[size_t(mp)] + 0.0, 0.0) << mp;
        // The next MP is still empty: one press stores one point.
        EXPECT_EQ(rec().ParX.Werte[size_t(mp + 1)], L);
        // Every stored point leaves the document marked changed (-1).
        EXPECT_EQ(k.DateiStand.Geaendert, -1);
        ++mp;
    }
    QFile d(leitung);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Writing "0" releases the key line; afterwards the key state reads "K" and the measure button
    // is no longer checked.
    d.write("0\n");
    d.close();
    EXPECT_EQ(f->tastenstatus(), "K");
    EXPECT_FALSE(f->knopf("XYMP1")->isChecked());
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

TEST_F(ParallelMessen, MontageDrehtUndDiePauseGehtDemSchrittVoraus)
{
    // Montage 2 and measuring in both directions are set before the simulator starts, so the
    // window reads them when it opens.
    setzen("MessInfo_P", "Montage", "2");
    setzen("MessInfo_P", "BiDi_Messen", "-1");
    ASSERT_TRUE(simStarten({"--x", "1.0", "--y", "0", "--noise", "0"}));
    // A 1.5 s pause between storing a point and stepping; the watcher below measures that gap.
    PZyklus::pausen().nachMP = 1.5;
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    const MessKopf_P& k = rec().ParKopf;
    QAction* richtung = f->knopf("AUTO_MESSRICHTUNG");
    EXPECT_TRUE(richtung->isVisible());
    EXPECT_TRUE(richtung->isChecked());
    EXPECT_EQ(app().MessRichtung, -1);

    // Watched from a timer: the pause runs the message loop inside the tick.
    QElapsedTimer uhr;
    uhr.start();
    qint64 gespeichert = -1, geschaltet = -1;
    QTimer beobachter;
    // The watcher notes when the value first appears and when the MP first becomes 2; since it
    // ticks every 10 ms, each time may be late by a tick.
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        if (gespeichert < 0 && rec().ParX.Werte[1] != L) {
            gespeichert = uhr.elapsed();
            EXPECT_EQ(k.MPBlock.AktMP, 1);   // stored, not yet stepped
        }
        if (geschaltet < 0 && k.MPBlock.AktMP == 2)
            geschaltet = uhr.elapsed();
    });
    beobachter.start(10);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return geschaltet >= 0; }));
    beobachter.stop();
    ASSERT_GE(gespeichert, 0);
    // The 1500 ms pause less room for timer ticks: at least 1400 ms between storing and stepping.
    EXPECT_GE(geschaltet - gespeichert, 1400);
    // Montage 2 negates both axes: the simulator's X 1.0 is stored as -1.0 and Y 0 stays 0.
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], -1.0);
    EXPECT_DOUBLE_EQ(rec().ParY.Werte[1] + 0.0, 0.0);
    ASSERT_TRUE(ruhig(f));

    // Backward after the direction key.
    PZyklus::pausen().nachMP = 0.05;
    // The direction key switches MessRichtung from -1 (forward) to 0 (backward); the button stays
    // checked.
    richtung->trigger();
    EXPECT_EQ(app().MessRichtung, 0);
    EXPECT_TRUE(richtung->isChecked());
    f->knopf("XYMP1")->trigger();
    // Backward from MP 2: the value is stored at MP 2 and the MP steps back to 1.
    ASSERT_TRUE(warten([&] { return rec().ParX.Werte[2] != L && k.MPBlock.AktMP == 1; }));
    ASSERT_TRUE(ruhig(f));
    // At MP 1 backward: stored, the MP stays.
    f->knopf("XYMP1")->trigger();
    // Three readings in all: one forward and two backward.
    ASSERT_TRUE(warten([&] { return messungen() == 3; }));
    ASSERT_TRUE(ruhig(f));
    EXPECT_EQ(k.MPBlock.AktMP, 1);
    // The second press restores forward (-1).
    richtung->trigger();
    EXPECT_EQ(app().MessRichtung, -1);
}

TEST_F(ParallelMessen, OhneStrahlWirdNichtsGespeichertUndNichtWeitergeschaltet)
{
    // Intensity 9 at the start, below the lowest value that is stored.
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "-0.25", "--noise", "0", "--intensity", "9"}));
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    const MessKopf_P& k = rec().ParKopf;
    QLabel* status = f->findChild<QLabel*>("lblStatus");
    ASSERT_NE(status, nullptr);
    struct Fall {
        int intensitaet;
        bool gespeichert;
        const char* farbe;
    };
    // The cases give the rule: 10 to 98 is stored and anything outside it is not; the lamp is
    // green for 60 to 97, orange for 40 to 59, and red otherwise, including the stored 10 to 39
    // and 98.
    const Fall faelle[] = {{9, false, "#ff0000"},  {99, false, "#ff0000"}, {10, true, "#ff0000"},
                           {98, true, "#ff0000"},  {60, true, "#00ff00"},  {97, true, "#00ff00"},
                           {59, true, "#ff8000"},  {40, true, "#ff8000"},  {39, true, "#ff0000"}};
    int erwartetMP = 1;
    for (const Fall& fall : faelle) {
        m_sim.senden(QStringLiteral("intensity %1").arg(fall.intensitaet));
        const int vorher = messungen();
        const int mp = k.MPBlock.AktMP;
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return messungen() == vorher + 1; }));
        ASSERT_TRUE(ruhig(f));
        EXPECT_EQ(rec().ParX.Werte[size_t(mp)] != L, fall.gespeichert) << fall.intensitaet;
        if (fall.gespeichert) {
            EXPECT_DOUBLE_EQ(rec().ParX.Werte[size_t(mp)], 0.5);
            EXPECT_DOUBLE_EQ(rec().ParY.Werte[size_t(mp)], -0.25);
            // The window has six MPs: at MP 6 a stored point does not step, so the expected MP
            // stops there.
            erwartetMP = std::min(erwartetMP + 1, 6);
        }
        EXPECT_EQ(k.MPBlock.AktMP, erwartetMP) << fall.intensitaet;
        EXPECT_EQ(status->palette().color(QPalette::Window).name(), fall.farbe) << fall.intensitaet;
        // The status text shows the intensity read, whatever its colour.
        EXPECT_TRUE(status->text().contains(QString::number(fall.intensitaet))) << status->text().toStdString();
        // Each stored MP is emptied again so the next case is seen.
        rec().ParX.Werte[size_t(mp)] = L;
        rec().ParY.Werte[size_t(mp)] = L;
    }

    // In simulation the lamp is red whatever the intensity, the values too.
    f->menue("M_ZQKSimulation")->trigger();
    ASSERT_TRUE(warten([&] { return !f->istOnline(); }));
    m_sim.senden("intensity 80");
    f->knopf("XYMP1")->trigger();
    // Either the red lamp or a stored value ends the wait, so the check below runs in both cases.
    ASSERT_TRUE(warten([&] { return f->zyklus()->wertFarbe() == 0xFF0000 || rec().ParX.Werte[size_t(k.MPBlock.AktMP)] != L; }));
    ASSERT_TRUE(ruhig(f));
    EXPECT_EQ(status->palette().color(QPalette::Window).name(), "#ff0000");
}

TEST_F(ParallelMessen, WertJenseitsDesMessbereichsWirdRotGespeichert)
{
    ASSERT_TRUE(simStarten({"--x", "2.5", "--y", "0", "--noise", "0"}));
    // The 0.5 s pause leaves the watcher time to see the colour while the stored value waits for
    // its step.
    PZyklus::pausen().nachMP = 0.5;
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    // Waiting for the range read from the receiver means the 2.5 reading is judged against 2.1 and
    // not a default.
    ASSERT_TRUE(warten([] { return instrumente().KameraKanal.MessBereich == 2.1; }));   // from the first reply
    // The colour while the stored value waits for the step.
    quint32 farbe = 0;
    QTimer beobachter;
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        if (rec().ParX.Werte[1] != L && rec().ParKopf.MPBlock.AktMP == 1)
            farbe = f->zyklus()->wertFarbe();
    });
    beobachter.start(10);
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return rec().ParKopf.MPBlock.AktMP == 2; }));
    ASSERT_TRUE(ruhig(f));
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 2.5);
    // Red while waiting: 2.5 lies beyond the 2.1 range, yet the value is still stored.
    EXPECT_EQ(farbe, 0xFF0000u);
    EXPECT_EQ(f->zyklus()->wertFarbe(), 0xFFFF00u);   // yellow again after the step
}

TEST_F(ParallelMessen, SchnelleJustageMitDenSchnellcodesUndZurueck)
{
    ASSERT_TRUE(simStarten({"--x", "0.2", "--noise", "0"}));
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    // Expected quick-adjustment code for each measuring-time code 0 to 4: 0 gives 5, 1 gives 6,
    // and from 2 on the code is 7.
    const char* erwartet[] = {"5", "6", "7", "7", "7"};
    for (int code = 0; code <= 4; ++code) {
        const QString filter = QString::number(code);
        rec().ParKopf.KameraPort.Filter = filter;
        // Three more J commands with that code show that the adjustment goes on reading, not that
        // it took one reading.
        const int vorher = m_sim.anzahl(QStringLiteral("receiver cmd 0%1--J").arg(QLatin1String(erwartet[code])));
        f->menue("M_QJustage")->trigger();
        ASSERT_TRUE(warten([&] {
            return m_sim.anzahl(QStringLiteral("receiver cmd 0%1--J").arg(QLatin1String(erwartet[code]))) >= vorher + 3;
        })) << code;
        EXPECT_TRUE(f->knopf("XYMPNN")->isChecked());
        EXPECT_FALSE(f->knopf("XYMP1")->isEnabled());
        f->knopf("XYMPNN")->trigger();   // pressed again: the adjustment ends
        ASSERT_TRUE(ruhig(f));
        // The adjustment leaves the line's measuring-time code as it was.
        EXPECT_EQ(rec().ParKopf.KameraPort.Filter.text(), filter);
        EXPECT_FALSE(f->knopf("XYMPNN")->isChecked());
        EXPECT_TRUE(f->knopf("XYMP1")->isEnabled());
    }
    // The adjustment overwrote the current MP and did not step.
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 0.2);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);

    // Precision adjustment with the receiver's J key, ended by it again.
    m_sim.senden("beam 0.3 0");
    m_sim.senden("key J");
    // The first wait lets the J timer start, or accepts a value that arrived before the timer
    // could be seen.
    ASSERT_TRUE(warten([&] { return f->timer("tmrJ")->isActive() || rec().ParX.Werte[1] == 0.3; }));
    ASSERT_TRUE(warten([&] { return rec().ParX.Werte[1] == 0.3; }));
    // The simulator's trace of the command may come after the window has
    // its reply.
    EXPECT_TRUE(warten([&] { return m_sim.anzahl("receiver cmd 04--J") >= 1; }));
    // The menu's precision adjustment entry ends the adjustment that the key started.
    f->menue("M_PJustage")->trigger();
    ASSERT_TRUE(ruhig(f));
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);
}

TEST_F(ParallelMessen, LeistungsregelungSendetSP4UndEndetNachAchtRunden)
{
    setzen("LunqarInfo", "LaserPowerControl", "-1");
    setzen("LunqarInfo", "LevelPortNr", "2");
    setzen("LunqarInfo", "NormInt_Laser", "88");
    ASSERT_TRUE(simStarten({"--devices", "receiver,level", "--intensity", "80", "--power", "100", "--x", "0.1",
                            "--noise", "0"}));
    // LaserFaktor 2.0 sets the power steps of the loop below.
    app().LaserFaktor = 2.0;
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline()) << texte().join('|').toStdString();
    // The power the window starts from, read when it goes online.
    EXPECT_EQ(app().LaserLeistung, 100);   // read with "GP2" when going online
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return rec().ParX.Werte[1] != L; }));
    ASSERT_TRUE(ruhig(f));
    const QStringList sp4 = m_sim.zeilen().filter("level cmd SP4 ");
    // Exactly eight SP4 commands: the intensity stays 8 below the nominal 88, so the loop ends by
    // its round count and not by reaching the nominal.
    ASSERT_EQ(sp4.size(), 8) << m_sim.zeilen().join('|').toStdString();
    EXPECT_TRUE(sp4[0].startsWith("level cmd SP4 114 ")) << sp4[0].toStdString();
    EXPECT_EQ(app().LaserLeistung, 100 + 8 * 14);   // 114.4, 128.4, ... each rounded
    // The loop gave up (ICON_V3); the intensity is still 8 below the nominal.
    EXPECT_TRUE(f->verbindung().infoIcon() == "ICON_V3" || f->verbindung().infoIcon() == "ICONINTE");
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 0.1);
    // The loop changes the power only, never the nominal intensity setting.
    EXPECT_EQ(GetProfile("LunqarInfo", "NormInt_Laser", ""), "88");

    // A silent transmitter: the loop gives up, the window measures on.
    setzen("LunqarInfo", "NormInt_Laser", "84");
    m_sim.senden("silent level");
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return rec().ParX.Werte[2] != L; }));
    ASSERT_TRUE(ruhig(f));
    // It gave up at the first SP4 left unanswered: that one went once, its
    // later attempts sent the settling GP0 and found the transmitter silent
    // (the simulator traces the commands it does not answer too).
    EXPECT_EQ(m_sim.zeilen().filter("level cmd SP4 ").size(), 8 + 1);
    EXPECT_EQ(f->verbindung().infoIcon(), "ICON_V3");
    // Polling goes on after the loop gives up, so the window can keep measuring.
    EXPECT_TRUE(f->timer("tmrPolling")->isActive());
}

TEST_F(ParallelMessen, AutoMLWechseltNachDemLetztenMPDieLinie)
{
    ASSERT_TRUE(simStarten({"--x", "0.1", "--noise", "0"}));
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    // The test is skipped where the line buttons are disabled, since line changes cannot happen
    // there.
    if (!f->knopf("MLR")->isEnabled())
        GTEST_SKIP() << "the line change is not attached to this window";
    const MessKopf_P& k = rec().ParKopf;
    const int n = k.MPBlock.AnzMPs;
    f->menue("m_AutoML")->trigger();
    EXPECT_TRUE(f->zyklus()->autoML());
    // n presses store MP 1 to n; at the last MP the window does not step, so AktMP stays n.
    for (int i = 1; i <= n; ++i) {
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return messungen() == i; }));
        ASSERT_TRUE(ruhig(f));
    }
    EXPECT_EQ(k.MPBlock.AktMP, n);
    EXPECT_EQ(k.LinienKopf_P.LinienNr, 1);
    EXPECT_TRUE(f->zyklus()->letzterMPGemessen());
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[size_t(n)], 0.1);

    // The press after the last MP: the next line, nothing stored anywhere.
    ASSERT_TRUE(wiederBereit(f));
    m_sim.senden("beam 0.2 0");
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return messungen() == n + 1 && k.LinienKopf_P.LinienNr == 2; }));
    ASSERT_TRUE(ruhig(f));
    EXPECT_EQ(k.MPBlock.AktMP, 1);
    // Line B starts with every MP empty: nothing from line A is carried over.
    for (int i = 1; i <= k.MPBlock.AnzMPs; ++i)
        EXPECT_EQ(rec().ParX.Werte[size_t(i)], L) << i;
    // The press after it stores MP 1 of line B.
    ASSERT_TRUE(wiederBereit(f));
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return rec().ParX.Werte[1] == 0.2 && k.MPBlock.AktMP == 2; }));
    ASSERT_TRUE(ruhig(f));
    EXPECT_EQ(k.LinienKopf_P.LinienNr, 2);
}

TEST_F(ParallelMessen, LinieLoeschenNurNachJa)
{
    ASSERT_TRUE(simStarten({"--x", "0.1", "--noise", "0"}));
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return rec().ParKopf.MPBlock.AktMP == 2; }));
    ASSERT_TRUE(ruhig(f));
    rec().ParKopf.DateiStand.Geaendert = 0;
    // The queued No answers the confirmation box that the delete command raises.
    m_msgs.script.antworten.push_back(MsgAntwort::No);
    f->menue("M_LöscheML")->trigger();
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(8354));
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(6018));
    // After No the point, the MP and the unchanged flag all stay as they were.
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 0.1);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 2);
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, 0);

    m_msgs.script.antworten.push_back(MsgAntwort::Yes);
    f->menue("M_LöscheML")->trigger();
    // After Yes the line is emptied, the MP is back at 1, the document is marked changed and the X
    // regression is no longer valid.
    EXPECT_EQ(rec().ParX.Werte[1], L);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, -1);
    EXPECT_EQ(rec().ParDatei.X.Regression_P.Gueltig, 0);
}

TEST_F(ParallelMessen, GeradheitsdateiWirdLinie1)
{
    ASSERT_TRUE(simStarten({"--noise", "0"}));
    // A straightness file of 7 MPs, written by the straightness writer.
    MessKopf_G gk;
    // Seven points 200 apart, so Z[7] = 6 × 200 = 1200, the Distanz checked after the import.
    gk.MPBlock.AnzMPs = 7;
    gk.MPBlock.Distanz = 1200;
    gk.MPBlock.MPAbstand = 200;
    gk.MPBlock.AktMP = 3;
    for (int i = 1; i <= 7; ++i)
        gk.MPBlock.Z[size_t(i)] = (i - 1) * 200.0;
    gk.KameraPort.Montage = 1;
    gk.KameraPort.Filter = QStringLiteral("3");
    gk.REF1 = 2;
    gk.REF2 = 6;
    gk.OffsetMP = -1;
    AchsDaten_G gx, gy;
    gx.Werte.fill(L);
    gy.Werte.fill(L);
    gx.Werte[0] = gy.Werte[0] = 7;
    for (int i = 1; i <= 7; ++i) {
        // X values 0.001 × i and Y values -0.002 × i: X at MP 7 is 0.007 and Y at MP 2 is -0.004,
        // as checked below.
        gx.Werte[size_t(i)] = 0.001 * i;
        gy.Werte[size_t(i)] = -0.002 * i;
    }
    QString pfad = m_umgebung.pfad("linie.G");
    DateiSatz_G satz;
    ASSERT_TRUE(g_DateiSpeichern(GerArbeit{&gk, &gx, &gy, nullptr, &satz, 0}, pfad, false));
    // A copy of the straightness header in memory shows below that the import leaves it alone.
    const MessKopf_G geradheitVorher = rec().GerKopf;

    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    // Cancelled dialog, then a damaged file: line 1 as it was.
    const MessKopf_P vorher = rec().ParKopf;
    // No path answers the file dialog as cancelled.
    m_msgs.script.dateiAntworten.push_back(std::nullopt);
    f->menue("M_Import")->trigger();
    const QString kaputt = m_umgebung.pfad("kaputt.G");
    // 1000 bytes of 'x' are a file that cannot pass the check.
    ASSERT_TRUE(writeAll(kaputt, QByteArray(1000, 'x')));
    m_msgs.script.dateiAntworten.push_back(kaputt);
    f->menue("M_Import")->trigger();
    EXPECT_EQ(rec().ParKopf.MPBlock.AnzMPs, vorher.MPBlock.AnzMPs);
    EXPECT_EQ(rec().ParX.Werte[1], L);
    EXPECT_FALSE(m_msgs.script.boxes.empty());

    m_msgs.script.dateiAntworten.push_back(pfad);
    f->menue("M_Import")->trigger();
    ASSERT_FALSE(m_msgs.script.dateiAnfragen.empty());
    // The file dialog offers straightness files (*.G).
    EXPECT_EQ(m_msgs.script.dateiAnfragen.back().filter.contains("*.G"), true);
    const MessKopf_P& k = rec().ParKopf;
    EXPECT_EQ(k.LinienKopf_P.LinienNr, 1);
    EXPECT_EQ(k.MPBlock.AnzMPs, 7);
    EXPECT_DOUBLE_EQ(k.MPBlock.Z[7], 1200);
    // The file's current MP (3) becomes the window's, not MP 1.
    EXPECT_EQ(k.MPBlock.AktMP, 3);
    EXPECT_EQ(k.LinienKopf_P.ErsterMP, 1);
    EXPECT_EQ(k.LinienKopf_P.LetzterMP, 7);
    EXPECT_EQ(k.KameraPort.Montage, 1);
    EXPECT_EQ(k.KameraPort.Filter.text(), "3");
    EXPECT_EQ(rec().ParDatei.MPBasis.AnzMPs, 7);
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[7], 0.007);
    EXPECT_DOUBLE_EQ(rec().ParY.Werte[2], -0.004);
    EXPECT_EQ(k.DateiStand.Geaendert, -1);
    // The straightness records are left alone.
    EXPECT_EQ(rec().GerKopf.MPBlock.AnzMPs, geradheitVorher.MPBlock.AnzMPs);
    EXPECT_EQ(rec().GerKopf.DateiStand.Geaendert, geradheitVorher.DateiStand.Geaendert);
    // The imported line is measured on with its filter.
    m_sim.senden("beam 0.05 0");
    f->knopf("XYMP1")->trigger();
    // The receiver command carries the file's code 3 as "03--M".
    ASSERT_TRUE(warten([&] { return m_sim.anzahl("receiver cmd 03--M") == 1; }));
    ASSERT_TRUE(ruhig(f));

    // A straightness file without a code: measured on with the settings' "0".
    gk.KameraPort.Filter = QStringLiteral(" ");
    QString ohne = m_umgebung.pfad("ohne.G");
    ASSERT_TRUE(g_DateiSpeichern(GerArbeit{&gk, &gx, &gy, nullptr, &satz, 0}, ohne, false));
    m_msgs.script.dateiAntworten.push_back(ohne);
    f->menue("M_Import")->trigger();
    EXPECT_EQ(k.KameraPort.Filter.text(), "0");
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return m_sim.anzahl("receiver cmd 00--M") == 1; }));
    ASSERT_TRUE(ruhig(f));
}

TEST_F(ParallelMessen, GestoerteAntwortenSpeichernNieEinenFalschenWert)
{
    // 5 % corrupted, 3 % truncated and 5 % bad-check replies; the fixed seed makes every run hit
    // the same faults.
    ASSERT_TRUE(simStarten({"--x", "0.3", "--y", "0.2", "--noise", "0", "--corrupt", "0.05", "--truncate", "0.03",
                            "--bad-check", "0.05", "--seed", "5"}));
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 6; ++i) {
        // Each round starts again at MP 1, so every reading can only land in Werte[1].
        rec().ParKopf.MPBlock.AktMP = 1;
        const int vorher = messungen();
        f->knopf("XYMP1")->trigger();
        // A request that a failed poll ended (the receiver was reconnected) is asked again.
        ASSERT_TRUE(warten([&] {
            if (messungen() > vorher)
                return true;
            // Pressed again only when the window is idle with polling on, which means the earlier
            // request ended without a reading.
            if (f->tastenstatus() == "K" && f->timer("tmrPolling")->isActive())
                f->knopf("XYMP1")->trigger();
            return false;
        }));
        ASSERT_TRUE(ruhig(f));
        const double x = rec().ParX.Werte[1];
        // A damaged reply may leave the point empty but must never store any value except the
        // simulator's 0.3.
        EXPECT_TRUE(x == L || x == 0.3) << x;
        if (x != L) {
            EXPECT_DOUBLE_EQ(rec().ParY.Werte[1], 0.2);
        }
    }
    // A key the receiver does not have: the status icon, nothing else.
    m_sim.senden("key X");
    // Either icon is accepted for a key the receiver does not have.
    ASSERT_TRUE(warten([&] { return f->verbindung().infoIcon() == "ICONFRG" || f->verbindung().infoIcon() == "ICONFUNK"; }));
    ASSERT_TRUE(ruhig(f));
    // The unknown key leaves the window idle: it starts nothing.
    EXPECT_TRUE(f->untaetig());
}

TEST_F(ParallelMessen, LeistungsportOhneZahlFuehrtInDieSimulation)
{
    setzen("LunqarInfo", "LaserPowerControl", "-1");
    // A port number that is not a number: the window cannot reach the power control and falls back
    // to simulation with message 6045.
    setzen("LunqarInfo", "LevelPortNr", "abc");
    setzen("LunqarInfo", "NormInt_Laser", "0");
    ASSERT_TRUE(simStarten({"--noise", "0.001"}));
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->istOnline());
    EXPECT_TRUE(texte().join('|').contains(DicText(6045))) << texte().join('|').toStdString();
    // Simulated readings carry the nominal intensity, here none: nothing is stored.
    f->knopf("XYMP1")->trigger();
    // A nominal intensity of 0 makes every simulated reading fail the intensity check, shown by
    // ICONINTENS.
    ASSERT_TRUE(warten([&] { return f->verbindung().infoIcon() == "ICONINTENS"; }));
    ASSERT_TRUE(ruhig(f));
    EXPECT_EQ(rec().ParX.Werte[1], L);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);
}

TEST_F(ParallelMessen, UnbrauchbareAdaptivEinstellungenEndenOhneAbsturz)
{
    // Adaptive settings that cannot be met: accuracy 0, minimum above maximum.
    adaptiv("MessInfo_P", "0", "-1", "50", "-5");
    ASSERT_TRUE(simStarten({"--noise", "0.001"}));
    double jetzt = 0;
    // The adaptive clock is replaced by one the test moves by hand, so the deadline can be passed
    // at once.
    PZyklus::adaptUhr() = [&] { return jetzt; };
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    bool annehmbar = true;
    int dialoge = 0;
    QTimer klicker;
    // Every 20 ms the timer looks for the modal error dialog, records whether its accept button is
    // enabled, and presses the second button to end the point.
    QObject::connect(&klicker, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ui::FormAdaptFehlerG*>(QApplication::activeModalWidget());
        if (!d)
            return;
        ++dialoge;
        annehmbar = d->knopf(0)->isEnabled();
        d->knopf(1)->click();
    });
    klicker.start(20);
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return app().AdaptAnz >= 3; }));
    jetzt = 200;   // beyond every time: the accuracy can never be reached
    ASSERT_TRUE(warten([&] { return dialoge == 1; }));
    // The dialog offers no longer time to accept when the accuracy is 0, as in the
    // FormAdaptFehlerP cases below.
    EXPECT_FALSE(annehmbar);
    ASSERT_TRUE(ruhig(f));
    // Ending the point stores nothing and leaves the MP.
    EXPECT_EQ(rec().ParX.Werte[1], L);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);
}

TEST_F(ParallelMessen, AlteGeradheitsdateiNachDerFrage)
{
    ASSERT_TRUE(simStarten({"--noise", "0"}));
    const roh::Satz alt = roh::musterSatz(roh::V613, 7, 2);
    const QString pfad = m_umgebung.pfad("alt.G");
    ASSERT_TRUE(writeAll(pfad, roh::schreibe(roh::V613, alt)));
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    const int vorher = rec().ParKopf.MPBlock.AnzMPs;
    // No: the older file is not converted, line 1 stays as it was.
    m_msgs.script.antworten = {MsgAntwort::No};
    m_msgs.script.dateiAntworten.push_back(pfad);
    f->menue("M_Import")->trigger();
    EXPECT_EQ(rec().ParKopf.MPBlock.AnzMPs, vorher);
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, 0);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    // Yes: converted and taken over.
    m_msgs.script.antworten = {MsgAntwort::Yes};
    m_msgs.script.dateiAntworten.push_back(pfad);
    f->menue("M_Import")->trigger();
    const MessKopf_P& k = rec().ParKopf;
    EXPECT_EQ(k.MPBlock.AnzMPs, 7);
    EXPECT_EQ(k.LinienKopf_P.ErsterMP, 1);
    EXPECT_EQ(k.LinienKopf_P.LetzterMP, 7);
    EXPECT_EQ(k.KameraPort.Montage, alt.montage);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(rec().ParX.Werte[size_t(i)], alt.x.werte[size_t(i)]) << i;
        EXPECT_EQ(rec().ParY.Werte[size_t(i)], alt.y.werte[size_t(i)]) << i;
    }
    EXPECT_EQ(k.DateiStand.Geaendert, -1);
}

// --- adaptive points -------------------------------------------------------

TEST_F(ParallelMessen, AdaptivSpeichertDenMittelwertSobaldErGenauGenugIst)
{
    // With accuracies 0.01 and a maximum time of 60 s.
    adaptiv("MessInfo_P", "0.01", "0.01", "0", "60");
    ASSERT_TRUE(simStarten({"--x", "0.1", "--y", "-0.05", "--noise", "0.02", "--seed", "11"}));
    QPointer<FormParallel> f = oeffnen();
    ASSERT_NE(f, nullptr);
    QProgressBar* balken = f->zyklus()->adaptProgress();
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return balken->isVisible(); }));
    // The bar counts in fifths of a second: 5 × 60 s = 300.
    EXPECT_EQ(balken->maximum(), 300);
    ASSERT_TRUE(warten([&] { return rec().ParX.Werte[1] != L; }));
    ASSERT_TRUE(ruhig(f));
    EXPECT_FALSE(balken->isVisible());
    const int n = app().AdaptAnz;
    // A mean precise enough needs at least two readings.
    EXPECT_GE(n, 2);
    EXPECT_LT(app().AdaptGenauX, 0.01);
    EXPECT_LT(app().AdaptGenauY, 0.01);
    EXPECT_NEAR(rec().ParX.Werte[1], 0.1, 0.01) << n;
    EXPECT_NEAR(rec().ParY.Werte[1], -0.05, 0.01) << n;
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 2);
    // Adaptive readings go out as J commands with the line's code 00, at least one per reading,
    // and never as M.
    EXPECT_GE(m_sim.anzahl("receiver cmd 00--J"), n);
    EXPECT_EQ(m_sim.befehle('M').size(), 0);
}

TEST_F(ParallelMessen, AdaptFehlerDialogVerlaengertFuerRechtwinkligkeit)
{
    // The settings of the squareness section (MessInfo_R), with a maximum time of 10 s.
    adaptiv("MessInfo_R", "0.005", "0.005", "1", "10");
    ASSERT_TRUE(simStarten({"--noise", "0.05", "--seed", "3"}));
    double jetzt = 1000.0;
    PZyklus::adaptUhr() = [&] { return jetzt; };
    // The window is opened for squareness, so the dialog and the settings are those of that kind.
    QPointer<FormParallel> f = oeffnen("M_Rechtwinkligkeit");
    ASSERT_NE(f, nullptr);
    QString name, zeile5;
    bool annehmbar = false;
    double vorschlag = -1;
    int dialoge = 0;
    QTimer klicker;
    QObject::connect(&klicker, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ui::FormAdaptFehlerG*>(QApplication::activeModalWidget());
        if (!d)
            return;
        ++dialoge;
        name = d->objectName();
        zeile5 = d->meldung(5)->text();
        annehmbar = d->knopf(0)->isEnabled();
        vorschlag = d->vorschlag();
        // The receiver's M came with the reading that ran out of time: once
        // the user goes on with the longer time, it asks nothing of the point.
        if (dialoge == 1)
            f->empfaengerTaste(QStringLiteral("M"));
        // The first time the longer time is accepted, the second time the point ends.
        d->knopf(dialoge == 1 && annehmbar ? 0 : 1)->click();
    });
    klicker.start(20);
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return app().AdaptAnz >= 20; }));
    // The clock is moved 20 s beyond the 10 s limit, so the point runs out of time.
    jetzt += 20;   // past the deadline; the accuracy is missed by far more than 1.2
    ASSERT_TRUE(warten([&] { return dialoge == 1; }));
    EXPECT_EQ(name, "FormAdaptFehlerP");
    ASSERT_TRUE(annehmbar) << zeile5.toStdString();
    // The proposed time is never below the 5 s floor.
    EXPECT_GE(vorschlag, 5);
    EXPECT_EQ(zeile5, DicFormat(8005, {QString::number(vorschlag)}));
    // The accepted time goes to the squareness section only, and into the header's adaptive
    // parameters.
    EXPECT_EQ(GetProfile("MessInfo_R", "MessZeitMax", ""), QString::number(vorschlag));
    EXPECT_EQ(GetProfile("MessInfo_P", "MessZeitMax", ""), "");
    EXPECT_EQ(rec().ParKopf.AdaptParameter.MessZeitMax, vorschlag);
    // The point starts again from scratch with the longer time.
    ASSERT_TRUE(warten([&] { return app().AdaptAnz >= 1 && app().AdaptAnz < 20 && f->timer("tmrMj")->isActive(); }));
    EXPECT_TRUE(f->zyklus()->adaptProgress()->isVisible());
    // The bar's maximum follows the new time: 5 × proposed seconds.
    EXPECT_EQ(f->zyklus()->adaptProgress()->maximum(), int(5 * vorschlag));
    ASSERT_TRUE(warten([&] { return app().AdaptAnz >= 20; }));
    // The clock is moved past the new deadline as well, which raises the second dialog, where the
    // test ends the point.
    jetzt += vorschlag + 1;
    ASSERT_TRUE(warten([&] { return dialoge == 2; }));
    ASSERT_TRUE(ruhig(f));
    // Ended: nothing stored, the MP stays.
    EXPECT_EQ(rec().ParX.Werte[1], L);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);
    EXPECT_FALSE(f->zyklus()->adaptProgress()->isVisible());
}

TEST(FormAdaptFehlerP, VorschlagUndAnnahmeInDenAbschnittDerArt)
{
    TestUmgebung umgebung;
    ScopedMessages msgs;
    struct Fall {
        double gx, lx, gy, ly, zeit;
        const char* text;   // the proposal line
        bool annehmbar;
        const char* gespeichert;
    };
    // Each case gives the achieved and required accuracy per axis and the time used; a limit of 0
    // or below, or a time such as 40 s, leaves no acceptable proposal, and 5 s is the floor.
    const Fall faelle[] = {
        {0.03, 0.01, 0.005, 0.01, 10, "Neue Messzeit: 27\u00a0s übernehmen?", true, "27"},
        {0.03, 0.01, 0.005, 0.01, 40, "Messzeit zu lang: > 100 s", false, ""},
        {0.011, 0.01, 0.001, 0.01, 3, "Neue Messzeit: 5\u00a0s übernehmen?", true, "5"},      // never below 5 s
        {0.011, 0, 0.001, 0.01, 10, "Messzeit zu lang: > 100 s", false, ""},   // no accuracy to reach
        {0.011, -0.01, 0.001, 0.01, 10, "Messzeit zu lang: > 100 s", false, ""},
    };
    for (const Fall& fall : faelle) {
        // The setting is cleared in each case, so only an accepted proposal leaves a value.
        PutProfile("MessInfo_R", "MessZeitMax", "");
        ui::FormAdaptFehlerG::Werte w;
        w.genauX = fall.gx;
        w.limitX = fall.lx;
        w.genauY = fall.gy;
        w.limitY = fall.ly;
        w.zeitMax = fall.zeit;
        w.name = "FormAdaptFehlerP";
        w.zeitMaxEinstellung = &E::P::MessZeitMax;
        w.art = MessArt::Rechtwinkligkeit;
        w.vorschlagMin = 5;
        ui::FormAdaptFehlerG d(w);
        EXPECT_EQ(d.objectName(), "FormAdaptFehlerP");
        EXPECT_EQ(d.meldung(5)->text(), QString::fromUtf8(fall.text));
        EXPECT_EQ(d.knopf(0)->isEnabled(), fall.annehmbar);
        // The zero-delay timer fires inside the loop that exec starts, so the click reaches the
        // dialog while it is running.
        QTimer::singleShot(0, &d, [&d, &fall] { d.knopf(fall.annehmbar ? 0 : 1)->click(); });
        d.exec();
        EXPECT_EQ(d.angenommen(), fall.annehmbar);
        // Only an accepted proposal is written to the squareness section; a refusal leaves it
        // empty.
        EXPECT_EQ(GetProfile("MessInfo_R", "MessZeitMax", ""), QString::fromLatin1(fall.gespeichert));
    }
}

} // namespace
} // namespace lunqar::test
