// The straightness window end to end: opened from the main window (F2),
// measuring against the simulator on pseudo-terminals through the real serial
// layer, the instrument taken away and back, simulation, closing in two steps.
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "instruments/kanaele.h"
#include "instruments/serial_port.h"
#include "straightness/ui/form_geradheit.h"
#include "straightness/ui/qvs_modus.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;

constexpr double L = LeerWert;

class GeradheitFenster : public FensterTest {};

TEST_F(GeradheitFenster, F2OeffnetGehtOnlineUndPolltAlle31ms)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(app().AktMessArt, 0);
    EXPECT_TRUE(f->istOnline());
    EXPECT_EQ(f->ledFarbe(), LedGruen);
    EXPECT_TRUE(f->timer("tmrPolling")->isActive());
    EXPECT_EQ(f->timer("tmrPolling")->interval(), 31);
    EXPECT_EQ(f->timer("tmrPolling")->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(f->timer("tmrJ")->isActive());
    EXPECT_FALSE(f->timer("tmrMj")->isActive());
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
    EXPECT_EQ(f->windowTitle().left(DicText(5500).size()), DicText(5500));

    // The instrument's view: a status poll "T" about every 31 ms.
    ASSERT_TRUE(warten([this] { return m_sim.befehle('T').size() >= 25; }))
        << f->infoIcon().toStdString() << " " << m_sim.zeilen().join('|').toStdString();
    const QList<qint64> t = m_sim.befehle('T');
    QList<qint64> abstaende;
    for (int i = 1; i < t.size(); ++i)
        abstaende << t[i] - t[i - 1];
    std::sort(abstaende.begin(), abstaende.end());
    // Never faster than the timer; how much slower depends on the machine's load.
    const qint64 median = abstaende[abstaende.size() / 2];
    EXPECT_GE(median, 25);
    for (const QString& z : m_sim.zeilen())
        if (z.startsWith("receiver cmd")) {
            ASSERT_TRUE(z.startsWith("receiver cmd 00--T")) << z.toStdString();   // id 0, filter 0
        }
    EXPECT_EQ(m_sim.anzahl("receiver open"), 1);
}

TEST_F(GeradheitFenster, TasteAmEmpfaengerUndInDerLeisteSpeichernDenPunkt)
{
    // Mounting 90 degrees: a reading X 0.5, Y -0.25 becomes X -0.25, Y -0.5.
    setzen("MessInfo_G", "Montage", "1");
    ASSERT_TRUE(simStarten({"--x", "0.5", "--y", "-0.25", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 1);

    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));
    EXPECT_EQ(gespeichert.at(0).at(0).toInt(), 1);
    EXPECT_EQ(rec().GerX.Werte[1], -0.25);
    EXPECT_EQ(rec().GerY.Werte[1], -0.5);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 2);
    EXPECT_EQ(m_sim.befehle('M').size(), 1);
    EXPECT_EQ(f->tastenstatus(), "K");
    EXPECT_EQ(rec().GerKopf.DateiStand.Geaendert, -1);
    EXPECT_TRUE(f->statusText().contains(" 85 %")) << f->statusText().toStdString();

    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 2; }));
    EXPECT_EQ(rec().GerX.Werte[2], -0.25);
    EXPECT_EQ(rec().GerY.Werte[2], -0.5);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 3);
    EXPECT_EQ(rec().GerX.Werte[3], L);
    EXPECT_TRUE(f->timer("tmrPolling")->isActive());
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

struct IntensitaetFall {
    int prozent;
    bool gespeichert;
};

class Intensitaet : public FensterTest, public ::testing::WithParamInterface<IntensitaetFall> {};

TEST_P(Intensitaet, NurZehnBisAchtundneunzigProzentWerdenGespeichert)
{
    const IntensitaetFall fall = GetParam();
    setzen("LunqarInfo", "NormInt_Laser", "80");
    ASSERT_TRUE(simStarten({"--intensity", QString::number(fall.prozent), "--x", "0.1", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return m_sim.befehle('M').size() == 1 && f->tastenstatus() == "K" && f->timer("tmrPolling")->isActive(); }));
    if (fall.gespeichert) {
        ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));
    }
    EXPECT_EQ(gespeichert.count(), fall.gespeichert ? 1 : 0);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, fall.gespeichert ? 2 : 1);
    EXPECT_EQ(rec().GerX.Werte[1], fall.gespeichert ? 0.1 : L);
    const QString erwartet = DicText(3081) + ": " + QString::number(fall.prozent) + " % ";
    EXPECT_EQ(f->statusText(), erwartet);
    if (!fall.gespeichert) {
        EXPECT_EQ(f->infoIcon(), "ICONINTENS");
    }
    EXPECT_TRUE(texte().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Grenzen, Intensitaet,
                         ::testing::Values(IntensitaetFall{5, false}, IntensitaetFall{9, false},
                                           IntensitaetFall{10, true}, IntensitaetFall{98, true},
                                           IntensitaetFall{99, false}),
                         [](const ::testing::TestParamInfo<IntensitaetFall>& i) {
                             return "Prozent" + std::to_string(i.param.prozent) +
                                    (i.param.gespeichert ? "Gespeichert" : "Verworfen");
                         });

TEST_F(GeradheitFenster, OhneEmpfaengerMisstDieSimulation)
{
    // Port 9 stands for no device: going online fails into simulation.
    setzen("LunqarInfo", "PortNr", "9");
    setzen("LunqarInfo", "NormInt_Laser", "80");
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    const QString text = m_msgs.script.boxes[0].text;
    EXPECT_TRUE(text.startsWith(DicText(6011) + "\r\n\r\nCom: 9")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(DicText(6012))) << text.toStdString();
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8020));
    EXPECT_FALSE(f->istOnline());
    EXPECT_FALSE(f->menue("M_ZQKOnline")->isEnabled());
    EXPECT_TRUE(f->menue("M_ZQKSimulation")->isChecked());
    EXPECT_EQ(f->ledFarbe(), LedRot);
    EXPECT_EQ(f->kameraText(), DicText(8203));
    EXPECT_EQ(instrumente().KameraKanal.MessBereich, 2.1);

    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    f->menue("M_SingleMeas")->trigger();
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));
    // Simulated readings lie within 0.1 mm of the centre.
    EXPECT_NE(rec().GerX.Werte[1], L);
    EXPECT_LE(std::abs(rec().GerX.Werte[1]), 0.1);
    EXPECT_LE(std::abs(rec().GerY.Werte[1]), 0.1);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 2);
}

TEST_F(GeradheitFenster, EmpfaengerWegUndZurueckBehaeltDiePunkte)
{
    ASSERT_TRUE(simStarten({"--x", "0.2", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));

    // The receiver stops answering: the link icon, polling goes on.
    const int vorher = m_sim.befehle('T').size();
    m_sim.senden("silent receiver");
    ASSERT_TRUE(warten([&] { return f->infoIcon() == "ICONFUNK"; }));
    // The tries of the failed poll, then polled again.
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= vorher + 4; }));
    EXPECT_EQ(rec().GerX.Werte[1], 0.2);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 2);

    // Back again: the next key press measures the next point.
    m_sim.senden("answer receiver");
    ASSERT_TRUE(warten([&] { return f->timer("tmrPolling")->isActive(); }));
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 2; }));
    EXPECT_EQ(rec().GerX.Werte[1], 0.2);
    EXPECT_EQ(rec().GerX.Werte[2], 0.2);
    EXPECT_EQ(f->ledFarbe(), LedGruen);
    EXPECT_TRUE(f->istOnline());
}

TEST_F(GeradheitFenster, VerschwundenerEmpfaengerMeldetDenFehler)
{
    ASSERT_TRUE(simStarten({"--x", "0.3", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; })) << m_sim.zeilen().join('|').toStdString();
    // Half a reply, then the terminal is gone for good: reopening finds no
    // device and says so, with the error number; in Chinese the number's
    // label follows the full stop without a Latin blank.
    const auto zurueck = qScopeGuard([] { DicSprache(0); });
    DicSprache(6);
    m_sim.senden("vanish receiver");
    ASSERT_TRUE(warten([&] { return !texte().isEmpty(); })) << m_sim.zeilen().join('|').toStdString();
    EXPECT_TRUE(texte().at(0).startsWith(QStringLiteral("接收器无响应。错误代码：%1").arg(Fehler::KeinGeraet)))
        << texte().at(0).toStdString();
    EXPECT_TRUE(texte().at(0).endsWith(DicText(6041)));
    EXPECT_EQ(m_msgs.script.boxes[0].stil & 48, 48);
    EXPECT_EQ(rec().GerX.Werte[1], 0.3);
    // Closing still works and leaves no port open.
    rec().GerKopf.DateiStand.Geaendert = 0;
    QSignalSpy zu(f, &FormGeradheit::geschlossen);
    f->close();
    ASSERT_TRUE(warten([&] { return zu.count() == 1; }));
    ASSERT_TRUE(warten([] { return FormGeradheit::offen() == nullptr; }));
    EXPECT_TRUE(f.isNull());   // the window went with its frame
}

TEST_F(GeradheitFenster, SchliessenInZweiSchrittenSchliesstDieSchnittstelle)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([this] { return m_sim.anzahl("receiver open") == 1; }));
    QSignalSpy zu(f, &FormGeradheit::geschlossen);
    // First step: only marked, the window stays.
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->schliessenAngefordert());
    EXPECT_EQ(FormGeradheit::offen(), f);
    EXPECT_TRUE(f->kameraPort().istOffen());
    EXPECT_TRUE(texte().isEmpty());   // nothing changed, nothing asked
    // Second step at the next tick: ports closed, window gone.
    ASSERT_TRUE(warten([&] { return zu.count() == 1; }));
    ASSERT_TRUE(warten([] { return FormGeradheit::offen() == nullptr; }));
    EXPECT_GE(m_msgs.script.beeps, 1);
    ASSERT_TRUE(warten([this] { return m_sim.anzahl("receiver closed") == 1; }));
}

TEST_F(GeradheitFenster, GeaenderteMessungFragtVorDemSchliessen)
{
    ASSERT_TRUE(simStarten({"--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }))
        << f->istOnline() << " " << f->infoIcon().toStdString() << " " << texte().join('|').toStdString() << " / "
        << m_sim.zeilen().join('|').toStdString();
    // Cancel: everything stays.
    m_msgs.script.antworten = {MsgAntwort::Cancel};
    EXPECT_FALSE(f->close());
    ASSERT_EQ(texte(), QStringList{DicText(6009)});
    EXPECT_FALSE(f->schliessenAngefordert());
    EXPECT_EQ(m_msgs.script.boxes[0].stil, MsgStil::Question | MsgStil::YesNoCancel);
    QTest::qWait(200);
    EXPECT_EQ(FormGeradheit::offen(), f);
    EXPECT_NE(rec().GerX.Werte[1], L);
    // No: the window closes at the next tick, its port with it.
    m_msgs.script.antworten = {MsgAntwort::No};
    QSignalSpy zu(f, &FormGeradheit::geschlossen);
    f->close();
    ASSERT_TRUE(warten([&] { return zu.count() == 1; }));
    ASSERT_TRUE(warten([this] { return !m_sim.programmHaeltOffen("receiver"); }));
}

TEST_F(GeradheitFenster, NeuesFensterOhneMesswerteIstUnveraendert)
{
    // A window closed with its changes declined leaves its mark in the
    // shared header; the next window starts a new measurement without
    // readings, which nothing has changed: neither closing it nor the
    // multi-segment key asks about saving.
    setzen("MessInfo_G", "QVS_ON", "-1");
    ASSERT_TRUE(simStarten({"--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));
    ASSERT_EQ(rec().GerKopf.DateiStand.Geaendert, -1);
    m_msgs.script.antworten = {MsgAntwort::No};
    f->close();
    ASSERT_TRUE(warten([&] { return f.isNull() || FormGeradheit::offen() == nullptr; }));
    ASSERT_EQ(texte(), QStringList{DicText(6009)});
    m_msgs.script.boxes.clear();

    f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(rec().GerKopf.DateiStand.Geaendert, 0);
    EXPECT_EQ(rec().GerX.Werte[1], L);
    EXPECT_TRUE(f->knopf("MULTI_SEGM")->isVisible());
    // The multi-segment key starts its measurement without asking (the
    // settings of the test's line do not fit it: its box only).
    f->knopf("MULTI_SEGM")->trigger();
    ASSERT_TRUE(warten([&] { return !m_msgs.script.boxes.empty(); }));
    EXPECT_FALSE(texte().contains(DicText(6009))) << texte().join('|').toStdString();
    m_msgs.script.boxes.clear();
    if (f->qvsAktiv()) {
        m_msgs.script.antworten = {MsgAntwort::No};
        f->qvs().knopf(ui::QvsTaste::End)->trigger();
        m_msgs.script.boxes.clear();
    }
    QSignalSpy zu(f, &FormGeradheit::geschlossen);
    f->menue("M_Beenden")->trigger();
    ASSERT_TRUE(warten([&] { return zu.count() == 1; }));
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

TEST_F(GeradheitFenster, SchliessenWaehrendDerEmpfaengerSchweigt)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    m_sim.senden("silent receiver");
    ASSERT_TRUE(warten([&] { return f->infoIcon() == "ICONFUNK"; }));
    QSignalSpy zu(f, &FormGeradheit::geschlossen);
    f->close();
    ASSERT_TRUE(warten([&] { return zu.count() == 1; }));
    ASSERT_TRUE(warten([this] { return !m_sim.programmHaeltOffen("receiver"); }));
}

TEST_F(GeradheitFenster, TastenleitungStartetEineEinzelmessung)
{
    const QString leitung = m_umgebung.pfad("taste1");
    ASSERT_TRUE(simStarten({"--x", "-0.4", "--noise", "0", "--key-line", leitung}));
    PutProfile("SerialPorts", "COM1KeyLine", leitung);
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    QFile datei(leitung);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write("1\n");
    datei.close();
    ASSERT_TRUE(warten([&] { return gespeichert.count() == 1; }));
    EXPECT_EQ(rec().GerX.Werte[1], -0.4);
}

TEST_F(GeradheitFenster, DistanzmesserGibtPositionUndPrueftDieReihenfolge)
{
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--distance", "1234", "--x", "0.1", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline()) << texte().join('|').toStdString();
    EXPECT_TRUE(f->distoPort().istOffen());
    QSignalSpy gemessen(f, &FormGeradheit::punktGemessen);
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return gemessen.count() == 1 && f->tastenstatus() == "K"; }))
        << texte().join('|').toStdString() << " / " << m_sim.zeilen().join('|').toStdString();
    EXPECT_EQ(rec().GerDisto[1], 1234.0);
    EXPECT_EQ(rec().GerKopf.MPBlock.ZOffset, 1234.0);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 2);
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();

    // The meter reports the same distance at MP 2: refused, the MP emptied.
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return !texte().isEmpty(); }));
    EXPECT_EQ(texte().at(0), DicFormat(8417, {"99", "2", "1"}));
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8020));
    ASSERT_TRUE(warten([&] { return f->tastenstatus() == "K" && f->timer("tmrPolling")->isActive(); }));
    EXPECT_EQ(gemessen.count(), 1);
    EXPECT_EQ(rec().GerX.Werte[2], L);
    EXPECT_EQ(rec().GerDisto[2], L);
    EXPECT_EQ(rec().GerX.Werte[1], 0.1);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 2);
}

// The meter does not hear one "g": that press stores no point, and the next
// press's "g" goes at once; its first reply may be the missed reading's, so
// it is asked once more and the second reply is its own (the meter answers
// in order), not after the time that reply could still have come.
TEST_F(GeradheitFenster, EinVerpassterAbstandHaeltDenNaechstenPunktNichtAuf)
{
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoBaudRate", "0");
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--distance", "1234", "--x", "0.1", "--noise", "0",
                            "--control", "--trace-replies"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline()) << texte().join('|').toStdString();
    QSignalSpy gemessen(f, &FormGeradheit::punktGemessen);
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return gemessen.count() == 1 && f->tastenstatus() == "K"; }));
    m_sim.senden(QStringLiteral("drop disto 1"));
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("control drop")) == 1; }));
    int& abgelaufen = SerialPortControl::abgelaufeneWartezeiten();
    abgelaufen = 0;
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] {
        return m_sim.anzahl(QStringLiteral("disto cmd g")) == 2 && f->tastenstatus() == "K"
               && f->timer("tmrPolling")->isActive();
    })) << m_sim.zeilen().join('|').toStdString();
    EXPECT_EQ(gemessen.count(), 1);
    m_sim.senden(QStringLiteral("distance 1300"));
    ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("control distance")) == 1; }));
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return gemessen.count() == 2 && f->tastenstatus() == "K"; }))
        << texte().join('|').toStdString() << " / " << m_sim.zeilen().join('|').toStdString();
    EXPECT_EQ(rec().GerDisto[2], 1300.0);
    // The missed reading's wait ran out, and no other: the next press's "g"
    // went twice, the second right after the first one's reply.
    EXPECT_EQ(abgelaufen, 1);
    QStringList befehle;
    for (const QString& z : m_sim.zeilen())
        if (z.startsWith(QLatin1String("disto cmd ")))
            befehle << z.section(QLatin1Char(' '), 2, 2);
    EXPECT_EQ(befehle.mid(befehle.size() - 3), (QStringList{"g", "g", "g"})) << befehle.join(' ').toStdString();
}

TEST_F(GeradheitFenster, LeistungsregelungEndetNachBegrenztenRunden)
{
    // The beam stays at 60 % whatever power is set: the loop must end.
    setzen("LunqarInfo", "LaserPowerControl", "-1");
    setzen("LunqarInfo", "LevelPortNr", "2");
    setzen("LunqarInfo", "NormInt_Laser", "70");
    ASSERT_TRUE(simStarten({"--devices", "receiver,level", "--intensity", "60", "--power", "100", "--x", "0.1", "--noise", "0"}));
    // What the start-up search left: the loop factor and the transmitter's power.
    app().LaserFaktor = 2.0;
    instrumente().LevelKanal.Param2 = 100;
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->istOnline()) << texte().join('|').toStdString();
    EXPECT_TRUE(f->levelPort().istOffen());
    EXPECT_EQ(app().LaserLeistung, 100);
    QSignalSpy gemessen(f, &FormGeradheit::punktGemessen);
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return gemessen.count() == 1 && f->tastenstatus() == "K"; }));
    // 100 + 18 per round (10 % off the nominal, factor 2, 0.9), eight rounds
    // in each of the two checks of the reading.
    EXPECT_EQ(app().LaserLeistung, 100 + 2 * 8 * 18);
    EXPECT_TRUE(f->infoIcon() == "ICON_V3" || f->infoIcon() == "ICONINTE") << f->infoIcon().toStdString();
    EXPECT_EQ(rec().GerX.Werte[1], 0.1);
    EXPECT_EQ(GetProfile("LunqarInfo", "NormInt_Laser", ""), "70");
}

TEST_F(GeradheitFenster, DiagnosezeilenUndStatusabfrage)
{
    ASSERT_TRUE(simStarten({"--temperature", "215", "--battery", "80"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->diagnose(0)->isVisible());
    QWidget* leiste = f->findChild<QWidget*>("PanelForm");
    ASSERT_NE(leiste, nullptr);
    QTest::mouseDClick(leiste, Qt::LeftButton);
    EXPECT_TRUE(f->diagnose(0)->isVisible());
    EXPECT_TRUE(f->diagnose(1)->isVisible());
    ASSERT_TRUE(warten([&] { return f->diagnose(0)->text().contains(" ¦ ERR:  0"); }));
    const int vorher = m_sim.befehle('S').size();
    QTest::mouseDClick(f->diagnose(1), Qt::LeftButton);
    EXPECT_EQ(m_sim.befehle('S').size(), vorher + 1);
    EXPECT_TRUE(f->diagnose(1)->text().endsWith("  ¦  Temp:  21.5°C  ¦  Bat:  80%")) << f->diagnose(1)->text().toStdString();
    EXPECT_TRUE(f->timer("tmrPolling")->isActive());
    QTest::mouseDClick(leiste, Qt::LeftButton);
    EXPECT_FALSE(f->diagnose(0)->isVisible());
}

TEST_F(GeradheitFenster, ZweitesF2UndUmschaltenAufSimulation)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    // F2 again brings the open window to the front; there is only one.
    hauptfenster().befehl("M_Geradheit")->trigger();
    EXPECT_EQ(FormGeradheit::offen(), f);
    EXPECT_EQ(hauptfenster().findChildren<FormGeradheit*>().size(), 1);
    // Simulation from the menu: red LED, no more commands to the receiver.
    f->menue("M_ZQKSimulation")->trigger();
    EXPECT_FALSE(f->istOnline());
    EXPECT_EQ(f->ledFarbe(), LedRot);
    EXPECT_FALSE(f->menue("M_ZQKOnline")->isEnabled());
    // The simulator may still be printing commands sent before the switch
    // (a loaded machine): wait until its trace has been quiet for a second,
    // then watch for another.
    qsizetype t = m_sim.befehle('T').size();
    QElapsedTimer ruhig;
    ruhig.start();
    ASSERT_TRUE(warten([&] {
        const qsizetype n = m_sim.befehle('T').size();
        if (n != t) {
            t = n;
            ruhig.restart();
        }
        return ruhig.elapsed() >= frist(1000);
    }));
    QTest::qWait(frist(1000));
    EXPECT_EQ(m_sim.befehle('T').size(), t);
    EXPECT_TRUE(f->timer("tmrPolling")->isActive() || f->tastenstatus() == "K");
}

TEST_F(GeradheitFenster, JustageSchreibtLaufendInDenAktuellenPunkt)
{
    ASSERT_TRUE(simStarten({"--x", "0.3", "--y", "0.1", "--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    f->knopf("XYMPN")->trigger();
    ASSERT_TRUE(warten([&] { return f->timer("tmrJ")->isActive(); }));
    EXPECT_FALSE(f->knopf("XYMP1")->isEnabled());
    ASSERT_TRUE(warten([&] { return m_sim.befehle('J').size() >= 5; }));
    EXPECT_FALSE(f->timer("tmrPolling")->isActive() && f->timer("tmrJ")->isActive());
    EXPECT_EQ(rec().GerX.Werte[1], 0.3);
    EXPECT_EQ(rec().GerY.Werte[1], 0.1);
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 1);   // the MP does not advance during a run
    // The same key again ends the run.
    f->knopf("XYMPN")->trigger();
    ASSERT_TRUE(warten([&] { return f->timer("tmrPolling")->isActive() && !f->timer("tmrJ")->isActive(); }));
    EXPECT_TRUE(f->knopf("XYMP1")->isEnabled());
    for (const QString& z : m_sim.zeilen())
        if (z.startsWith("receiver cmd") && z.contains("--J")) {
            ASSERT_TRUE(z.startsWith("receiver cmd 00--J")) << z.toStdString();
        }
}

TEST_F(GeradheitFenster, SchnelljustageSendetDenSchnellenFilter)
{
    ASSERT_TRUE(simStarten({"--noise", "0"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    f->menue("M_QJustage")->trigger();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('J').size() >= 3; }));
    // The commands carry the quick code; the measurement keeps its own.
    EXPECT_EQ(rec().GerKopf.KameraPort.Filter.text(), "0");
    // The receiver's key J ends the run; the polls carry the chosen code again.
    m_sim.senden("key J");
    ASSERT_TRUE(warten([&] { return f->timer("tmrPolling")->isActive() && !f->timer("tmrJ")->isActive(); }));
    EXPECT_EQ(rec().GerKopf.KameraPort.Filter.text(), "0");
    int schnell = 0;
    for (const QString& z : m_sim.zeilen())
        if (z.startsWith("receiver cmd 05--J"))
            ++schnell;
    EXPECT_GE(schnell, 3);
}

TEST_F(GeradheitFenster, ZollEingabeDerPosition)
{
    setzen("LunqarInfo", "PortNr", "9");
    app().MassArt = 1;
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    auto* feld = f->findChild<QLineEdit*>("txtDistanz");
    f->knopf("ZMMOD")->trigger();
    f->knopf("ZR")->trigger();
    f->knopf("ZR")->trigger();
    feld->setText("10");
    emit feld->returnPressed();
    EXPECT_DOUBLE_EQ(rec().GerKopf.MPBlock.Z[3], 254.0);
    EXPECT_EQ(feld->text(), Format(10.0, "0.0"));
}

TEST_F(GeradheitFenster, GestoerteAntwortenVerlierenKeinenPunkt)
{
    ASSERT_TRUE(simStarten({"--x", "0.25", "--noise", "0", "--corrupt", "0.1", "--seed", "7"}));
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    QSignalSpy gespeichert(f, &FormGeradheit::punktGespeichert);
    for (int i = 0; i < 6 && gespeichert.count() < 2; ++i) {
        f->knopf("XYMP1")->trigger();
        warten([&] { return gespeichert.count() > i; }, 15000);
    }
    ASSERT_GE(gespeichert.count(), 1);
    for (int i = 1; i <= gespeichert.count(); ++i)
        EXPECT_EQ(rec().GerX.Werte[i], 0.25) << i;   // a checked reply or none, never a damaged value
}

TEST_F(GeradheitFenster, GetipptePositionenGeprueft)
{
    setzen("LunqarInfo", "PortNr", "9");
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    auto* feld = f->findChild<QLineEdit*>("txtDistanz");
    ASSERT_NE(feld, nullptr);
    f->knopf("ZMMOD")->trigger();
    EXPECT_TRUE(feld->isVisibleTo(f));
    f->knopf("ZR")->trigger();
    f->knopf("ZR")->trigger();
    ASSERT_EQ(rec().GerKopf.MPBlock.AktMP, 3);
    EXPECT_EQ(rec().GerKopf.MPBlock.Z[3], 500.0);
    // Nothing typed, or not a number (the entry check's message): the position stays.
    const size_t boxen = m_msgs.script.boxes.size();
    for (const char* falsch : {"abc", "", "  ", "12x", "--5"}) {
        feld->setText(falsch);
        emit feld->returnPressed();
        EXPECT_EQ(rec().GerKopf.MPBlock.Z[3], 500.0) << falsch;
        EXPECT_EQ(feld->text(), "500") << falsch;
    }
    EXPECT_EQ(m_msgs.script.boxes.size(), boxen + 3);   // the three that are no number
    // Out of order: held between the neighbours, as the measurement needs.
    feld->setText("900");
    emit feld->returnPressed();
    EXPECT_EQ(rec().GerKopf.MPBlock.Z[3], 749.0);
    feld->setText("612,5");
    emit feld->returnPressed();
    EXPECT_EQ(rec().GerKopf.MPBlock.Z[3], 612.5);
    EXPECT_EQ(rec().GerKopf.DateiStand.Geaendert, -1);
}

TEST_F(GeradheitFenster, MPAnzahlDerEinstellungenGehalten)
{
    setzen("LunqarInfo", "PortNr", "9");
    for (const auto& [text, n] : std::vector<std::pair<QString, int>>{{"1", 2}, {"9999", 251}, {"abc", 11}}) {
        setzen("MessInfo_G", "AnzMPs", text);
        QPointer<FormGeradheit> f = geradheitOeffnen();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(rec().GerKopf.MPBlock.AnzMPs, n) << text.toStdString();
        EXPECT_EQ(rec().GerX.Werte[0], n);
        EXPECT_TRUE(std::isfinite(rec().GerKopf.MPBlock.MPAbstand));
        delete f;
    }
}

TEST_F(GeradheitFenster, UebernahmeLeertOffsetsUndDistanzen)
{
    setzen("LunqarInfo", "PortNr", "9");
    // What a measurement before left behind.
    rec().GerX.Offset = 0.3;
    rec().GerY.Offset = 0.4;
    rec().GerDisto.fill(777);
    // A loaded file in the transfer buffer.
    DateiSatz_G& d = rec().GerDatei;
    d.MessKopf_G.MPBlock.AnzMPs = 4;
    d.MessKopf_G.MPBlock.Distanz = 300;
    d.MessKopf_G.MPBlock.AktMP = 1;
    d.MessKopf_G.Messart = 1;
    for (int i = 0; i <= MaxMPs; ++i)
        d.X.Werte[i] = d.Y.Werte[i] = L;
    d.X.Werte[0] = d.Y.Werte[0] = 4;
    d.X.Werte[2] = 0.05;
    for (int i = 1; i <= 4; ++i)
        d.MessKopf_G.MPBlock.Z[i] = (i - 1) * 100.0;
    rec().GerKopf.DateiStand.DateiStatus = 1;
    QPointer<FormGeradheit> f = new FormGeradheit;
    f->show();
    ASSERT_TRUE(warten([&] { return f && f->eingerichtet(); }));
    EXPECT_EQ(rec().GerKopf.DateiStand.DateiStatus, 1);
    EXPECT_EQ(rec().GerX.Werte[2], 0.05);
    EXPECT_EQ(rec().GerX.Offset, L);
    EXPECT_EQ(rec().GerY.Offset, L);
    EXPECT_EQ(rec().GerDisto[0], 4);
    for (int i = 1; i <= MaxMPs; ++i)
        ASSERT_EQ(rec().GerDisto[i], L);
    delete f;
}

TEST_F(GeradheitFenster, BefehleOhneFensterSichtbarAberGesperrt)
{
    setzen("LunqarInfo", "PortNr", "9");
    QPointer<FormGeradheit> f = geradheitOeffnen();
    ASSERT_NE(f, nullptr);
    for (const char* m : {"M_EinrichtInfo"}) {
        ASSERT_NE(f->menue(m), nullptr) << m;
        EXPECT_TRUE(f->menue(m)->isVisible()) << m;
        EXPECT_FALSE(f->menue(m)->isEnabled()) << m;
        EXPECT_FALSE(f->menue(m)->text().startsWith("[#")) << m;
    }
    for (const char* k : {"EINRICHTEN"}) {
        EXPECT_TRUE(f->knopf(k)->isVisible()) << k;
        EXPECT_FALSE(f->knopf(k)->isEnabled()) << k;
    }
    for (const char* m : {"M_SingleMeas", "M_PJustage", "M_QJustage", "M_Gitter", "M_Beenden", "M_ZQKSimulation",
                          "M_ProtokollDrucken"})
        EXPECT_TRUE(f->menue(m)->isEnabled()) << m;
    EXPECT_EQ(f->menue("M_SingleMeas")->text().remove(QLatin1Char('&')), DicText(2021));
    EXPECT_EQ(f->knopf("REF1")->toolTip(), DicText(8412));
    EXPECT_EQ(f->knopf("XNZOOM")->toolTip(), DicText(1016));
    // Every caption and tooltip has its wording, in German and in English.
    for (int sprache : {0, 1}) {
        DicSprache(sprache);
        delete f;
        f = geradheitOeffnen();
        ASSERT_NE(f, nullptr);
        for (QAction* a : f->findChildren<QAction*>()) {
            EXPECT_FALSE(a->text().contains("[#")) << a->objectName().toStdString();
            EXPECT_FALSE(a->toolTip().contains("[#")) << a->objectName().toStdString();
        }
        for (QWidget* w : f->findChildren<QWidget*>()) {
            EXPECT_FALSE(w->toolTip().contains("[#")) << w->objectName().toStdString();
            if (auto* l = qobject_cast<QLabel*>(w)) {
                EXPECT_FALSE(l->text().contains("[#")) << w->objectName().toStdString();
            }
        }
        EXPECT_FALSE(f->windowTitle().contains("[#"));
    }
    EXPECT_EQ(f->menue("M_SingleMeas")->text().remove(QLatin1Char('&')), "Single measurement");
    DicSprache(0);
}

} // namespace
} // namespace lunqar::test
