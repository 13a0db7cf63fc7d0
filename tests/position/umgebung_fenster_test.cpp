// The environment analysis window against the simulator on pseudo-terminals,
// through the real serial layer: F7 from the main window, the 31-second run
// with its progress, the curves and the slider, the save into the three
// settings sections, and what a silent receiver, a missing power control and
// damaged settings do.
//
// The run's clock is driven by the readings: every stored reading moves it on
// by a fixed step, so a run takes a known number of readings however fast the
// machine is (the receiver's replies stand for replies 0.5 s apart).
#include "core/einstellungen.h"
#include "core/messcode.h"
#include "core/sicher_schreiben.h"
#include "umgebung_fixture.h"

namespace lunqar::test {
namespace {

TEST_F(UmgebungFenster, F7OpensTheAnalysisModalWithItsSixKeysAndPollsWithTheStraightnessFilter)
{
    ASSERT_TRUE(simStarten());
    app().AktMessArt = 3;
    QPointer<FormUmgebungsAnalyse> f = oeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(app().AktMessArt, 0);
    EXPECT_EQ(app().records.PosKopf.DateiStand.DateiStatus, 0);
    // Modal: the main window's commands wait for it.
    EXPECT_FALSE(haupt().befehl(QStringLiteral("M_UmgebungsAnalyse"))->isEnabled());
    EXPECT_EQ(f->windowTitle(), DicText(2300));
    EXPECT_TRUE(f->istOnline());
    QStringList sichtbar;
    for (QAction* a : f->findChild<QToolBar*>(QStringLiteral("tbrPosition"))->actions())
        if (a->isVisible() && !a->isSeparator())
            sichtbar << a->objectName();
    EXPECT_EQ(sichtbar, QStringList({"LOESCHEN", "MPL", "MPR", "ALLE", "OFFSET", "XYMPNN"}));
    EXPECT_FALSE(f->knopf("XYMP1")->isEnabled());
    ASSERT_TRUE(warten([this] { return m_sim.befehle('T').size() >= 3; }));
    bool nurT = true;
    for (const QString& z : m_sim.zeilen())
        if (z.startsWith(QLatin1String("receiver cmd")))
            nurT = nurT && z.mid(13, 5) == QStringLiteral("0%1--T").arg(EinstellungsMesscode(E::G::Filter));
    EXPECT_TRUE(nurT);
    EXPECT_FALSE(f->frmAdaptSet()->isVisible());
    EXPECT_EQ(text(f, "PanelxWertNormal"), "?.? ");
    EXPECT_EQ(text(f, "PanelMessPkt"), "- ");
    EXPECT_EQ(text(f, "lblOffset"), "--- / -.--- / -.--- ");

    // Closing asks nothing and closes the receiver's port.
    f->close();
    ASSERT_TRUE(warten([&] { return f.isNull() || FormUmgebungsAnalyse::offen() == nullptr; }));
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    EXPECT_TRUE(warten([this] { return !m_sim.programmHaeltOffen("receiver"); }));
}

// A new analysis takes the straightness settings' code as the settings
// dialog shows it: "12" is the longest measuring time, as the polls carry it.
TEST_F(UmgebungFenster, ANewAnalysisTakesTheSettingsCodeAsTheDialogShowsIt)
{
    setzen("MessInfo_G", "Filter", "12");
    ASSERT_TRUE(simStarten());
    QPointer<FormUmgebungsAnalyse> f = oeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(app().records.PosKopf.KameraPort_O.Filter.text(), "4");
    ASSERT_TRUE(warten([this] { return m_sim.befehle('T').size() >= 2; }));
    for (const QString& z : m_sim.zeilen()) {
        if (z.startsWith(QLatin1String("receiver cmd"))) {
            EXPECT_EQ(z.mid(13, 5), QStringLiteral("04--T"));
        }
    }
    delete f;
}

TEST_F(UmgebungFenster, RunOfThirtyOneSecondsGivesCurvesSliderAndSavedParameters)
{
    setzen("MessInfo_G", "MessZeitMin", "5");
    setzen("MessInfo_P", "MessZeitMin", "8");
    setzen("MessInfo_R", "MessZeitMin", "6");
    ASSERT_TRUE(simStarten());
    QPointer<FormUmgebungsAnalyse> f = oeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(lauf(f));

    // 62 readings in the 31 s, every one asked for with "J" and the filter;
    // the progress 1 .. 31; the run started before midnight ended after it.
    const int n = 62;
    ASSERT_EQ(punkte(), n);
    EXPECT_EQ(f->lauf().zeit, 32.0);
    EXPECT_EQ(m_sim.befehle('J').size(), n);
    EXPECT_EQ(m_fortschritt.first(), 1);
    EXPECT_EQ(m_fortschritt.last(), 31);
    EXPECT_TRUE(std::is_sorted(m_fortschritt.begin(), m_fortschritt.end()));
    EXPECT_GT(app().records.PosZeit[n], 46001.0);
    EXPECT_FALSE(f->fortschritt()->isVisible());
    EXPECT_TRUE(f->frmAdaptSet()->isVisible());
    EXPECT_FALSE(f->knopf("XYMPNN")->isEnabled());

    // The curves: MAX the value for 6 readings, the value for N, the floor at 2N.
    const double s = sigma(app().records.PosPunkteX);
    EXPECT_NEAR(s, 0.001 * std::sqrt(62.0 / 61.0), 1e-9);
    const UKurven k = f->kurven();
    ASSERT_EQ(k.n, n);
    const double max = StudentT(5, 5) * s / std::sqrt(6.0);
    EXPECT_NEAR(k.fx[1], max, 1e-12);
    EXPECT_NEAR(k.fx[size_t(n)], max - (n - 1) * (max - StudentT(n - 1, 5) * s / std::sqrt(double(n))) / n, 1e-12);
    EXPECT_DOUBLE_EQ(k.fx[size_t(2 * n)], 0.0002);
    EXPECT_DOUBLE_EQ(k.fy[1], 0.0002);

    // The slider runs Int(62·5/31) .. Int(1.8·62) and starts at 62 with 31 s.
    EXPECT_EQ(f->slider()->minimum(), 10);
    EXPECT_EQ(f->slider()->maximum(), 111);
    EXPECT_EQ(f->slider()->value(), n);
    EXPECT_EQ(text(f, "PanelFx(0)"), "31 s");
    EXPECT_EQ(text(f, "PanelFx(1)"), Format(k.fx[size_t(n)], "0.0000"));
    EXPECT_EQ(text(f, "PanelFx(2)"), "0.0002");
    f->slider()->setValue(1000);
    EXPECT_EQ(f->slider()->value(), 111);
    EXPECT_EQ(text(f, "PanelFx(1)"), Format(k.fx[111], "0.0000"));

    // t = 7 s: MessZeitMax " 8", the largest MessZeitMin, in all three sections.
    f->slider()->setValue(14);
    EXPECT_EQ(text(f, "PanelFx(0)"), "07 s");
    ASSERT_TRUE(f->cmdWerteSave()->isEnabled());
    // Values that cannot be stored are said to be so and kept, with the run.
    m_msgs.script.boxes.clear();
    SetzeSchreibHaken([](qint64) { return qint64(0); });
    f->cmdWerteSave()->click();
    SetzeSchreibHaken(nullptr);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8700));
    EXPECT_EQ(punkte(), n);
    EXPECT_TRUE(f->cmdWerteSave()->isEnabled());
    EXPECT_NE(lesen("MessInfo_G", "MessZeitMax"), " 8");
    f->cmdWerteSave()->click();
    for (const char* sek : {"MessInfo_G", "MessInfo_P", "MessInfo_R"}) {
        // The row that held 8 already keeps its bytes.
        EXPECT_EQ(lesen(sek, "MessZeitMin"), sek == std::string_view("MessInfo_P") ? "8" : " 8") << sek;
        EXPECT_EQ(lesen(sek, "MessZeitMax"), " 8") << sek;
        EXPECT_EQ(lesen(sek, "AutoAdapt"), "-1");
        EXPECT_EQ(lesen(sek, "Beta5"), "-1");
        EXPECT_EQ(lesen(sek, "Beta1"), "0");
        EXPECT_DOUBLE_EQ(StrToDbl(lesen(sek, "X_Genauigkeit")), std::round(k.fx[14] * 1e4) / 1e4);
        EXPECT_EQ(lesen(sek, "Y_Genauigkeit"), " .0002");
    }
    EXPECT_EQ(punkte(), 0);
    EXPECT_FALSE(f->frmAdaptSet()->isVisible());
    EXPECT_TRUE(f->knopf("XYMPNN")->isEnabled());

    // A second run, 99 % chosen after it and t = 12 s.
    ASSERT_TRUE(lauf(f));
    ASSERT_EQ(punkte(), n);
    f->slider()->setValue(24);
    EXPECT_EQ(text(f, "PanelFx(0)"), "12 s");
    const QString fx = text(f, "PanelFx(1)");
    f->optPrio(1)->click();
    EXPECT_EQ(text(f, "PanelFx(1)"), fx);
    f->cmdWerteSave()->click();
    EXPECT_EQ(lesen("MessInfo_R", "MessZeitMax"), "12 s");
    EXPECT_EQ(lesen("MessInfo_P", "Beta5"), "0");
    EXPECT_EQ(lesen("MessInfo_P", "Beta1"), "-1");

    // Imperial: readings in mil, the same millimetres saved.
    app().MassArt = 1;
    ASSERT_TRUE(lauf(f));
    ASSERT_EQ(punkte(), n);
    // The saved MessZeitMin 8 is the slider's minimum now: Int(62·8/31).
    EXPECT_EQ(f->slider()->minimum(), 16);
    f->slider()->setValue(16);
    EXPECT_EQ(text(f, "PanelFx(1)"), Format(k.fx[16] / 0.0254, "0.0000"));
    f->cmdWerteSave()->click();
    EXPECT_DOUBLE_EQ(StrToDbl(lesen("MessInfo_G", "X_Genauigkeit")), std::round(k.fx[16] * 1e4) / 1e4);
    delete f;
}

TEST_F(UmgebungFenster, RunCountsOnlyItsOwnReadingsAndASilentReceiverKeepsAnEvaluation)
{
    ASSERT_TRUE(simStarten());
    QPointer<FormUmgebungsAnalyse> f = oeffnen();
    ASSERT_NE(f, nullptr);
    // 20 single readings with the receiver's key M first.
    for (int i = 1; i <= 20; ++i) {
        m_sim.senden(QStringLiteral("key M"));
        ASSERT_TRUE(warten([&] { return punkte() == i && f->tastenstatus() == "K"; }, 10000)) << i;
    }
    EXPECT_EQ(app().AdaptAnz, 20);
    ASSERT_TRUE(lauf(f));
    EXPECT_EQ(punkte(), 82);
    EXPECT_EQ(f->kurven().n, 62);
    EXPECT_EQ(f->slider()->value(), 62);

    // The receiver falls silent while the evaluation shows: it stays.
    // Silence is waited out in full, by every try: no extra patience for it.
    instrumente().antwortFaktor = 1;
    m_sim.senden(QStringLiteral("silent receiver"));
    ASSERT_TRUE(warten([&] { return f->infoIcon() == "ICONFUNK"; }));
    const int t = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= t + 2; }));
    EXPECT_EQ(punkte(), 82);
    EXPECT_TRUE(f->frmAdaptSet()->isVisible());
    EXPECT_EQ(f->kurven().n, 62);
    m_sim.senden(QStringLiteral("answer receiver"));
    instrumente().antwortFaktor = 4 * zeitFaktor();

    // Silent during a run: the run is abandoned and the series deleted.
    f->tasteGedrueckt(QStringLiteral("LOESCHEN"));
    ASSERT_EQ(punkte(), 0);
    bool ende = false, ausgewertet = true;
    QObject::connect(f, &FormUmgebungsAnalyse::laufBeendet, f, [&](bool a) {
        ende = true;
        ausgewertet = a;
    });
    QObject::connect(f, &FormUmgebungsAnalyse::punktAngehaengt, f, [this](int p) {
        if (p == 5) {
            instrumente().antwortFaktor = 1;
            m_sim.senden(QStringLiteral("silent receiver"));
        }
    });
    f->knopf("XYMPNN")->trigger();
    ASSERT_TRUE(warten([&] { return ende; }, 60000));
    EXPECT_FALSE(ausgewertet);
    EXPECT_EQ(punkte(), 0);
    EXPECT_FALSE(f->frmAdaptSet()->isVisible());
    EXPECT_TRUE(f->knopf("XYMPNN")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    delete f;
}

// The start key while the receiver is silent is served, whatever the polls
// do: the run starts, its J goes out unanswered, the status line names the
// receiver and the run is abandoned without a point. Back, the receiver is
// polled and no run starts by itself.
TEST_F(UmgebungFenster, StartKeyWhileTheReceiverIsSilentIsServedAndNoRunStartsWhenItIsBack)
{
    ASSERT_TRUE(simStarten());
    QPointer<FormUmgebungsAnalyse> f = oeffnen();
    ASSERT_NE(f, nullptr);
    // Silence is waited out in full, by every try.
    instrumente().antwortFaktor = 1;
    m_sim.senden(QStringLiteral("silent receiver"));
    ASSERT_TRUE(warten([&] { return f->infoIcon() == "ICONFUNK"; }));
    bool ende = false, ausgewertet = true;
    QObject::connect(f, &FormUmgebungsAnalyse::laufBeendet, f, [&](bool a) {
        ende = true;
        ausgewertet = a;
    });
    f->knopf("XYMPNN")->trigger();
    EXPECT_EQ(f->tastenstatus(), "J");
    ASSERT_TRUE(warten([&] { return ende; }, 60000));
    EXPECT_FALSE(ausgewertet);
    EXPECT_FALSE(m_sim.befehle('J').isEmpty());
    EXPECT_TRUE(f->verbindung().ausgefallen(ui::InstrumentVerbindung::Geraet::Empfaenger));
    EXPECT_EQ(f->verbindung().anzeigen().status->text(), DicText(8223));
    EXPECT_EQ(punkte(), 0);
    const int j = m_sim.befehle('J').size();
    m_sim.senden(QStringLiteral("answer receiver"));
    instrumente().antwortFaktor = 4 * zeitFaktor();
    const int t = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= t + 10; }));
    EXPECT_EQ(m_sim.befehle('J').size(), j);
    EXPECT_EQ(f->tastenstatus(), "K");
    EXPECT_FALSE(f->timer(QStringLiteral("tmrJ"))->isActive());
    EXPECT_EQ(punkte(), 0);
    delete f;
}

TEST_F(UmgebungFenster, ManyReadingsGiveCurvesToTheSlidersEnd)
{
    // A run beyond 500 readings, whose curves (2N + 1) and slider (1.8 N)
    // both reach past 1001 elements: the step makes it 560.
    ASSERT_TRUE(simStarten({"--measure-delay", "0"}));
    QPointer<FormUmgebungsAnalyse> f = oeffnen(31.0 / 559.5);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(lauf(f, 300000));
    ASSERT_EQ(punkte(), 560);
    ASSERT_EQ(f->kurven().fx.size(), size_t(1121));
    f->slider()->setValue(f->slider()->maximum());
    EXPECT_EQ(f->slider()->value(), 1008);
    EXPECT_EQ(text(f, "PanelFx(1)"), Format(f->kurven().fx[1008], "0.0000"));
    EXPECT_GE(f->kurven().fx[1008], 0.0002);
    EXPECT_TRUE(f->cmdWerteSave()->isEnabled());
    delete f;
}

TEST_F(UmgebungFenster, DamagedRepliesAreAskedAgainNeverStored)
{
    // Two replies of the run damaged, one with a corrupted byte (a Y digit:
    // stored, it would show), one with a wrong check character. Each costs
    // the exchange's time-out before the reading is asked again; with both
    // check characters answered, the second try goes through. Half the
    // suite's time-outs: 4 s for a reply the simulator sends at once.
    instrumente().antwortFaktor = 2 * zeitFaktor();
    ASSERT_TRUE(simStarten({"--check", "both"}));
    QPointer<FormUmgebungsAnalyse> f = oeffnen();
    ASSERT_NE(f, nullptr);
    QObject::connect(f, &FormUmgebungsAnalyse::punktAngehaengt, f, [this](int p) {
        if (p == 10)
            m_sim.senden(QStringLiteral("corrupt receiver"));
        else if (p == 30)
            m_sim.senden(QStringLiteral("bad-check receiver"));
    });
    ASSERT_TRUE(lauf(f));
    ASSERT_EQ(punkte(), 62);
    ASSERT_EQ(m_sim.anzahl(QStringLiteral("receiver damaged")), 2);
    // Every damaged reply was asked for again; none was stored.
    EXPECT_GE(m_sim.befehle('J').size(), 62 + 2);
    const SharedRecords& r = app().records;
    for (int i = 1; i <= 62; ++i) {
        EXPECT_TRUE(r.PosPunkteX[size_t(i)] == 0.0 || r.PosPunkteX[size_t(i)] == 0.002) << i;
        EXPECT_EQ(r.PosPunkteY[size_t(i)], 0.0) << i;
    }
    delete f;
}

TEST_F(UmgebungFenster, DamagedSettingsGiveTheDefaultsAndAValidSlider)
{
    setzen("MessInfo_G", "MessZeitMin", "60");
    setzen("MessInfo_G", "Beta5", "garbage");
    setzen("MessInfo_G", "Filter", "Q");
    setzen("LunqarInfo", "NormInt_Laser", "zz");
    setzen("LunqarInfo", "LevelPortNr", "??");
    ASSERT_TRUE(simStarten());
    QPointer<FormUmgebungsAnalyse> f = oeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(app().BetaProzent, 5);
    EXPECT_TRUE(f->optPrio(0)->isChecked());
    ASSERT_TRUE(lauf(f));
    // MessZeitMin 60 would put the minimum above the maximum: held to it.
    EXPECT_EQ(f->slider()->minimum(), 111);
    EXPECT_EQ(f->slider()->maximum(), 111);
    EXPECT_EQ(f->slider()->value(), 111);

    // A new document: the series and the frame go, the shared count stays.
    const int anz = app().AdaptAnz;
    ASSERT_GT(anz, 0);
    f->menue("M_Neu")->trigger();
    ASSERT_TRUE(warten([&] { return punkte() == 0 && f->timer(QStringLiteral("tmrPolling"))->isActive(); }));
    EXPECT_FALSE(f->frmAdaptSet()->isVisible());
    EXPECT_TRUE(f->knopf("XYMPNN")->isEnabled());
    EXPECT_EQ(app().AdaptAnz, anz);
    delete f;
}

TEST_F(UmgebungFenster, MissingPowerControlOnReopeningShowsNoStaleEvaluation)
{
    ASSERT_TRUE(simStarten());
    QPointer<FormUmgebungsAnalyse> f = oeffnen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(lauf(f));
    ASSERT_TRUE(f->frmAdaptSet()->isVisible());
    f->close();
    ASSERT_TRUE(warten([&] { return FormUmgebungsAnalyse::offen() == nullptr; }));
    ASSERT_GT(app().AdaptAnz, 0);

    // Power control on a port that does not exist: the window goes into
    // simulation, with no frame and the pointer given back.
    setzen("LunqarInfo", "LaserPowerControl", "-1");
    setzen("LunqarInfo", "LevelPortNr", "7");
    f = oeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->istOnline());
    EXPECT_FALSE(f->frmAdaptSet()->isVisible());
    EXPECT_TRUE(f->kurven().leer());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(m_msgs.script.boxes.empty());
    delete f;
}

} // namespace
} // namespace lunqar::test
