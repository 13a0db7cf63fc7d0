// The position window against the simulator on pseudo-terminals, through the
// real serial layer: opening from the main window, readings by every way of
// asking, continuous runs with points per start, quick adjustment, files
// saved and reopened, and closing with every port closed.
#include "common/eingabe.h"
#include "common/simulator.h"
#include "common/fremde_bytes.h"
#include "common/test_support.h"
#include "printing/ui/wire_printing.h"
#include "common/test_umgebung.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/messcode.h"
#include "core/leerwert.h"
#include "core/profile.h"
#include "core/ui/main_window.h"
#include "core/ui/sprache.h"
#include "instruments/kanaele.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/position_datei.h"
#include "position/position_reihe.h"
#include "position/position_text.h"
#include "position/position_zyklus.h"
#include "position/ui/datei_befehle.h"
#include "position/ui/form_position.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <cmath>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

using ui::FormPosition;

class PositionFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_umgebung.gueltig());
        m_umgebung.instrumenteEinstellen(85, true);
        setzen("MessInfo_O", "Filter", "2");
        setzen("MessInfo_O", "Montage", "0");
        setzen("MessInfo_O", "SFak", "2");
        setzen("LunqarInfo", "NKStellen", "3");
    }
    void TearDown() override
    {
        if (FormPosition* f = FormPosition::offen())
            delete f;
        m_haupt.reset();
        m_sim.beenden();
    }
    void setzen(const char* s, const char* k, const QString& v)
    {
        PutProfile(QString::fromLatin1(s), QString::fromLatin1(k), v);
    }
    bool simStarten(QStringList optionen) { return TestUmgebung::simulatorStarten(m_sim, std::move(optionen)); }
    ui::MainWindow& haupt()
    {
        if (!m_haupt) {
            m_haupt = std::make_unique<ui::MainWindow>();
            ui::wirePosition(*m_haupt);
            m_haupt->resize(1300, 1000);
            m_haupt->show();
        }
        return *m_haupt;
    }
    // F6 in the main window; waits for the window's set-up and its polling.
    FormPosition* oeffnen()
    {
        QAction* f6 = haupt().befehl(QStringLiteral("M_Position"));
        if (!f6 || !f6->isEnabled())
            return nullptr;
        f6->trigger();
        return bereit();
    }
    FormPosition* bereit()
    {
        FormPosition* f = FormPosition::offen();
        if (!f || !warten([f] { return f->timer(QStringLiteral("tmrPolling"))->isActive(); }))
            return nullptr;
        return f;
    }
    // The simulator with the options, the window opened and the main window
    // active, so its keys reach the window.
    FormPosition* fuerTastenOeffnen(QStringList optionen)
    {
        if (!simStarten(std::move(optionen)))
            return nullptr;
        FormPosition* f = oeffnen();
        haupt().activateWindow();
        return f && QTest::qWaitForWindowActive(&haupt()) ? f : nullptr;
    }
    // Nothing measured, nothing asked for: the window polls.
    static bool ruhig(FormPosition* f)
    {
        return f->tastenstatus() == "K" && f->timer(QStringLiteral("tmrPolling"))->isActive();
    }
    QString text(FormPosition* f, const char* name) { return f->panel(QString::fromLatin1(name))->text(); }
    int punkte() const { return app().records.PosKopf.MessAblauf_O.AnzPunkte; }
    QStringList befehlsZeilen()
    {
        QStringList z;
        for (const QString& s : m_sim.zeilen())
            if (s.startsWith(QLatin1String("receiver cmd")))
                z << s.mid(13, 5);
        return z;
    }

    TestUmgebung m_umgebung;
    ScopedMessages m_msgs;
    Simulator m_sim;
    std::unique_ptr<ui::MainWindow> m_haupt;
};

TEST_F(PositionFenster, F6OpensOnlineAndEveryWayOfAskingAppendsOnePoint)
{
    // Beam at raw 262500 / 240000: X 1.25 mm, Y 1.0 mm (the receiver's Y negated).
    ASSERT_TRUE(simStarten({"-x", "1.25", "-y", "-1.0", "--noise", "0"}));
    QPointer<FormPosition> f = oeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(app().AktMessArt, 1);
    // Modal in the main window's work area: its commands unusable meanwhile.
    EXPECT_EQ(haupt().tabelle().modalesFenster(), f.data());
    EXPECT_FALSE(haupt().befehl(QStringLiteral("M_Position"))->isEnabled());
    EXPECT_FALSE(haupt().befehl(QStringLiteral("M_Beenden"))->isEnabled());
    EXPECT_TRUE(f->istOnline());
    EXPECT_EQ(instrumente().LedFarbe, 0x00FF00u);
    EXPECT_EQ(f->timer(QStringLiteral("tmrPolling"))->interval(), 31);
    ASSERT_TRUE(warten([this] { return m_sim.befehle('T').size() >= 5; }));
    EXPECT_EQ(befehlsZeilen().first(), "02--T");

    auto messen = [&](const std::function<void()>& ausloesen, int n) {
        ausloesen();
        return warten([&] { return punkte() == n && f->tastenstatus() == "K"; }, 8000);
    };
    ASSERT_TRUE(messen([&] { f->knopf("XYMP1")->trigger(); }, 1));
    EXPECT_EQ(text(f, "PanelxWertNormal"), " 1.2500");
    EXPECT_EQ(text(f, "PanelyWertNormal"), " 1.0000");
    ASSERT_TRUE(messen([&] { f->menue("M_SingleMeas")->trigger(); }, 2));
    ASSERT_TRUE(messen([&] { m_sim.senden("key M"); }, 3));
    // The simulator's trace of a command may be read after the window took
    // its reply.
    EXPECT_TRUE(warten([this] { return m_sim.befehle('M').size() >= 3; }));
    EXPECT_EQ(m_sim.befehle('M').size(), 3);
    EXPECT_EQ(text(f, "PanelMessPkt"), " 3");
    EXPECT_DOUBLE_EQ(app().records.PosPunkteX[3], 1.25);
    EXPECT_DOUBLE_EQ(app().records.PosPunkteY[3], 1.0);
    EXPECT_EQ(app().records.PosKopf.DateiStand.Geaendert, -1);

    // Closing asks about the changes; No closes with every port closed.
    m_msgs.script.antworten.push_back(MsgAntwort::No);
    f->close();
    ASSERT_TRUE(warten([&] { return f.isNull() || !f->isVisible(); }));
    EXPECT_EQ(m_msgs.script.boxes.back().text, DicText(6009));
    ASSERT_TRUE(warten([&] { return FormPosition::offen() == nullptr; }));
    EXPECT_TRUE(warten([this] { return m_sim.anzahl("receiver close") >= 1; }));
}

// The window's key latch: one press made during a single reading is
// carried out after it, and one only; the presses after it were made before
// the window had taken up that one.
TEST_F(PositionFenster, EinDruckWaehrendDerLesungFolgtIhrWeitereNicht)
{
    QPointer<FormPosition> f = fuerTastenOeffnen({"--x", "0.5", "--noise", "0", "--measure-delay", "1500"});
    ASSERT_NE(f, nullptr);
    tasteEinreihen(&haupt(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(warten([this] { return m_sim.befehle('M').size() == 1; }));
    for (int i = 0; i < 3; ++i)
        tasteEinreihen(&haupt(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(warten([&] { return punkte() == 2 && ruhig(f); }, 20000));
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    EXPECT_EQ(punkte(), 2);
    EXPECT_EQ(m_sim.befehle('M').size(), 2);
}

// A key held down longer than the reading is one press, however the window
// system repeats it: one reading, and no latched press after it.
class PositionGehalten : public PositionFenster, public ::testing::WithParamInterface<Wiederholung> {};

TEST_P(PositionGehalten, EineLesung)
{
    QPointer<FormPosition> f = fuerTastenOeffnen({"--x", "0.5", "--noise", "0", "--measure-delay", "300"});
    ASSERT_NE(f, nullptr);
    QElapsedTimer uhr;
    uhr.start();
    tasteHaltenEinreihen(&haupt(), Qt::Key_M, Qt::ControlModifier, 3000, GetParam());
    ASSERT_TRUE(warten([&] { return uhr.elapsed() > 3200; }, frist(3000) + 30000));
    ASSERT_TRUE(warten([&] { return punkte() >= 1 && ruhig(f); }));
    const int polls = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= polls + 5; }));
    EXPECT_EQ(punkte(), 1);
    EXPECT_EQ(m_sim.befehle('M').size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Position, PositionGehalten,
                         ::testing::Values(Wiederholung::NurDruecke, Wiederholung::PaarMarkiert,
                                           Wiederholung::PaarUnmarkiert),
                         [](const ::testing::TestParamInfo<Wiederholung>& i) {
                             return ::testing::PrintToString(i.param);
                         });

TEST_F(PositionFenster, DruckenZeigtDenDialogUndDrucktDieReihe)
{
    ui::druckDialogeAnmelden(); // as the program attaches it
    ASSERT_TRUE(simStarten({"-x", "1.25", "-y", "-1.0", "--noise", "0"}));
    QPointer<FormPosition> f = oeffnen();
    ASSERT_NE(f, nullptr);
    f->knopf("XYMP1")->trigger();
    ASSERT_TRUE(warten([&] { return punkte() == 1 && f->tastenstatus() == "K"; }, 8000));
    ASSERT_TRUE(f->knopf("DRUCKEN")->isEnabled());
    ASSERT_TRUE(f->menue("M_ProtokollDrucken")->isEnabled());
    const QString pdf = m_umgebung.pfad(QStringLiteral("position.pdf"));
    qputenv("LUNQAR_PRINT_PDF", pdf.toUtf8());
    app().records.PosKopf.DruckSchalter_O.XYDiagramm = -1;
    app().records.PosKopf.DruckSchalter_O.XTabelle = -1;
    QString titel;
    amModalenDialog(QStringLiteral("FormDruckInfoO"), [&](QWidget* d) {
        titel = d->windowTitle();
        d->findChild<QPushButton*>(QStringLiteral("CommandDruckAbbrechen(0)"))->click();
    });
    f->menue("M_ProtokollDrucken")->trigger();
    qunsetenv("LUNQAR_PRINT_PDF");
    EXPECT_EQ(titel, DicText(3068) + QStringLiteral(": ") + DicText(505));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(f->timer(QStringLiteral("tmrPolling"))->isActive());
    EXPECT_EQ(punkte(), 1);
}

TEST_F(PositionFenster, PointsPerStartOfAFileAreTakenAtEveryStart)
{
    ASSERT_TRUE(simStarten({"-x", "0.1", "-y", "0.2"}));
    // A file with 2 points and 3 points per start.
    SharedRecords& r = app().records;
    o_MesswerteLoeschen(posArbeit(r));
    r.PosKopf.MessAblauf_O.Countdown = -1;
    o_MesswertAnhaengen(posArbeit(r), {0.5, 0.5, LeerWert}, 46000.5);
    o_MesswertAnhaengen(posArbeit(r), {0.6, 0.5, LeerWert}, 46000.6);
    r.PosKopf.MessAblauf_O.Countdown = 3;
    r.PosKopf.KameraPort_O.Filter = QStringLiteral("1");
    r.PosKopf.NKStellen = 3;
    r.PosKopf.SFak = 2;
    QString datei = m_umgebung.pfad(QStringLiteral("DREI.O"));
    ASSERT_TRUE(o_DateiSpeichern(datei, posArbeit(r), false));
    o_MesswerteLoeschen(posArbeit(r));

    ui::positionDateiOeffnen(haupt(), datei);
    QPointer<FormPosition> f = bereit();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(punkte(), 2);
    EXPECT_EQ(f->windowTitle(), DicText(5502) + " [" + datei + "]");
    // A change of language names the kind in the new one and keeps the file.
    int vorher = 0;
    while (vorher < 7 && DicSpalte(vorher) != app().SprachSpalte)
        ++vorher;
    for (const int sprache : {6, 3, vorher}) {
        DicSprache(sprache);
        ui::SpracheAnwenden(sprache);
        EXPECT_EQ(f->windowTitle(), DicText(5502) + " [" + datei + "]") << sprache;
    }
    f->knopf("XYMPN")->trigger();
    ASSERT_TRUE(warten([&] { return punkte() == 5 && f->timer(QStringLiteral("tmrPolling"))->isActive(); }, 10000));
    f->knopf("XYMPN")->trigger();
    ASSERT_TRUE(warten([&] { return punkte() == 8 && f->timer(QStringLiteral("tmrPolling"))->isActive(); }, 10000));
    EXPECT_EQ(punkte(), 8);
    delete f;
}

TEST_F(PositionFenster, QuickAdjustmentUsesItsOwnFilterAndReturns)
{
    setzen("MessInfo_O", "Filter", "1");
    ASSERT_TRUE(simStarten({}));
    QPointer<FormPosition> f = oeffnen();
    ASSERT_NE(f, nullptr);
    f->knopf("XYMPNN")->trigger();
    ASSERT_TRUE(warten([&] { return punkte() >= 3; }, 8000));
    f->knopf("XYMPNN")->trigger();   // a second request ends the run
    ASSERT_TRUE(warten([&] { return f->timer(QStringLiteral("tmrPolling"))->isActive() && !f->timer(QStringLiteral("tmrJ"))->isActive(); }, 8000));
    const int vorher = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= vorher + 3; }));
    const QStringList z = befehlsZeilen();
    EXPECT_TRUE(z.contains("06--J"));
    EXPECT_EQ(z.last(), "01--T");
    delete f;
}

TEST_F(PositionFenster, IntensityDecidesWhetherAReadingIsKept)
{
    ASSERT_TRUE(simStarten({"-x", "0.5", "-y", "0.5"}));
    QPointer<FormPosition> f = oeffnen();
    ASSERT_NE(f, nullptr);
    struct Fall {
        int intensitaet;
        bool behalten;
        const char* norm;   // NormInt_Laser afterwards
    };
    // Nominal 85: 99 and 9 are refused and leave it alone; 98 is kept and raises it.
    const Fall faelle[] = {{9, false, "85"}, {99, false, "85"}, {10, true, "85"}, {98, true, "98"}, {97, true, "98"}};
    for (const Fall& c : faelle) {
        m_sim.senden(QStringLiteral("intensity %1").arg(c.intensitaet));
        const int vorher = punkte();
        const int m = m_sim.befehle('M').size();
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('M').size() == m + 1 && f->tastenstatus() == "K"; }, 8000));
        EXPECT_EQ(punkte(), vorher + (c.behalten ? 1 : 0)) << c.intensitaet;
        EXPECT_EQ(GetProfile("LunqarInfo", "NormInt_Laser", ""), QString::fromLatin1(c.norm)) << c.intensitaet;
        if (!c.behalten) {
            EXPECT_EQ(text(f, "PanelxWertNormal"), "-.---- ") << c.intensitaet;
        }
        EXPECT_TRUE(text(f, "lblStatus").contains(QString::number(c.intensitaet))) << c.intensitaet;
    }
    delete f;
}

// A position measurement measures with its own measuring-time code, and
// one without a code (blank, out of range, no digit) with the settings'
// (read as the number the settings dialog shows, held to 0..4), as a new
// measurement does, whatever way it came in: in every poll and reading the
// receiver gets, in the header it saves and in its export.
TEST_F(PositionFenster, AFileMeasuresWithItsOwnCodeOrTheSettingsWhereItHasNone)
{
    enum class Weg { Neu, Hauptfenster, ImFenster };
    struct Fall {
        Weg weg;
        const char* dateiCode;
        const char* einstellung;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {Weg::Neu, "", "0", "0"},           {Weg::Neu, "", "7", "4"},           {Weg::Hauptfenster, "1", "3", "1"},
        {Weg::Hauptfenster, " ", "3", "3"}, {Weg::Hauptfenster, "4", "0", "4"}, {Weg::Hauptfenster, "7", "2", "2"},
        {Weg::Hauptfenster, "x", "0", "0"}, {Weg::ImFenster, "2", "0", "2"},    {Weg::ImFenster, "9", "1", "1"},
        {Weg::Neu, "", "12", "4"},          {Weg::Neu, "", "3.6", "4"},
    };
    ASSERT_TRUE(simStarten({"-x", "0.5", "-y", "0.5"}));
    int nr = 0;
    for (const Fall& c : faelle) {
        ++nr;
        SCOPED_TRACE(::testing::Message() << "case " << nr << ": '" << c.dateiCode << "' / " << c.einstellung);
        setzen("MessInfo_O", "Filter", QString::fromLatin1(c.einstellung));
        SharedRecords& r = app().records;
        o_MesswerteLoeschen(posArbeit(r));
        r.PosKopf.KameraPort_O.Filter = QString::fromLatin1(c.dateiCode);
        QString datei = m_umgebung.pfad(QStringLiteral("D%1.O").arg(nr));
        ASSERT_TRUE(o_DateiSpeichern(datei, posArbeit(r), false));
        r.PosKopf.KameraPort_O.Filter = QStringLiteral("0");

        QPointer<FormPosition> f;
        if (c.weg == Weg::ImFenster) {
            f = oeffnen();
            ASSERT_NE(f, nullptr);
        }
        const qsizetype ab = befehlsZeilen().size();
        switch (c.weg) {
        case Weg::Neu:
            f = oeffnen();
            break;
        case Weg::Hauptfenster:
            ui::positionDateiOeffnen(haupt(), datei);
            f = bereit();
            break;
        case Weg::ImFenster:
            m_msgs.script.dateiAntworten.push_back(datei);
            f->dateiBefehle().oeffnen();
            ASSERT_EQ(r.PosKopf.DateiStand.DateiStatus, 1);
            break;
        }
        ASSERT_NE(f, nullptr);
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return punkte() == 1 && ruhig(f); }, 8000));
        const int polls = m_sim.befehle('T').size();
        ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() > polls + 1; }));
        const QStringList befehle = befehlsZeilen().mid(ab);
        ASSERT_FALSE(befehle.isEmpty());
        const QString code = QStringLiteral("0") + QLatin1String(c.erwartet) + QStringLiteral("--");
        EXPECT_EQ(befehle.filter(QRegularExpression(QStringLiteral("M$"))), QStringList{code + 'M'})
            << befehle.join(' ').toStdString();
        for (const QString& b : befehle.filter(QRegularExpression(QStringLiteral("T$"))))
            EXPECT_EQ(b, code + 'T');
        QString ziel = m_umgebung.pfad(QStringLiteral("Z%1.O").arg(nr));
        ASSERT_TRUE(o_DateiSpeichern(ziel, posArbeit(r), false));
        EXPECT_EQ(readAll(ziel).mid(383, 1), QByteArray(c.erwartet));
        EXPECT_TRUE(o_AsciiText(posArbeit(r)).contains(DicLabelAnsi(3013) + QLatin1Char('\t')
                                                        + MesszeitText(QLatin1String(c.erwartet)) + QStringLiteral("\r\n")));
        const int zu = m_sim.anzahl(QStringLiteral("receiver closed"));
        r.PosKopf.DateiStand.Geaendert = 0;
        delete f;
        // What it sent is in the trace before the port's end.
        ASSERT_TRUE(warten([&] { return m_sim.anzahl(QStringLiteral("receiver closed")) > zu; }));
    }
}

// A position file measured and saved by the window, then opened and saved
// again without a reading. The window's set-up steps the current point by
// 0, and a step keeps the point current before it as the previous one: the
// previous point (offset 690, 6 after the seventh reading) becomes the
// current one (7). Every other byte but the save's time stamp is the
// file's own.
TEST_F(PositionFenster, OpenedAndSavedOnlyThePreviousPointAndTheStampChange)
{
    ASSERT_TRUE(simStarten({"-x", "0.1", "-y", "0.2"}));
    QPointer<FormPosition> f = oeffnen();
    ASSERT_NE(f, nullptr);
    for (int n = 1; n <= 7; ++n) {
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return punkte() == n && ruhig(f); }, 8000)) << n;
    }
    SharedRecords& r = app().records;
    EXPECT_EQ(r.PosKopf.MessAblauf_O.AktPunkt, 7);
    EXPECT_EQ(r.PosKopf.MessAblauf_O.VorPunkt, 6);
    const QString datei = m_umgebung.pfad(QStringLiteral("AUF_UND_ZU.O"));
    m_msgs.script.dateiAntworten.push_back(datei);
    dateiInfoSpeichern(QStringLiteral("FormDateiInfoO"));
    f->dateiBefehle().speichern();
    const QByteArray vorher = readAll(datei);
    const QByteArray punkteVorher = readAll(datei + "1");
    ASSERT_EQ(vorher.size(), 2858);
    ASSERT_EQ(vorher.mid(690, 2), QByteArray("\x06\x00", 2));
    delete f;
    ASSERT_TRUE(warten([&] { return haupt().mdiArea()->subWindowList().isEmpty(); }));

    ui::positionDateiOeffnen(haupt(), datei);
    f = bereit();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(punkte(), 7);
    EXPECT_EQ(r.PosKopf.MessAblauf_O.AktPunkt, 7);
    EXPECT_EQ(r.PosKopf.MessAblauf_O.VorPunkt, 7);
    // Saved as itself: a loaded file is saved under a name.
    m_msgs.script.dateiAntworten.push_back(datei);
    dateiInfoSpeichern(QStringLiteral("FormDateiInfoO"));
    f->dateiBefehle().speichern();
    const QByteArray nachher = readAll(datei);
    ASSERT_EQ(nachher.size(), 2858);
    EXPECT_EQ(readAll(datei + "1"), punkteVorher);
    QStringList anders;
    for (int i = 0; i < 2858; ++i)
        if (vorher[i] != nachher[i] && !(i >= 740 && i < 780)) // Datum, the save's stamp
            anders << QString::number(i);
    EXPECT_EQ(anders, (QStringList{QStringLiteral("690")}));
    EXPECT_EQ(nachher.mid(690, 2), QByteArray("\x07\x00", 2));
    delete f;
}

TEST_F(PositionFenster, DamagedFileFromTheMainWindowShowsNoWindow)
{
    const QString datei = m_umgebung.pfad(QStringLiteral("KAPUTT.O"));
    ASSERT_TRUE(writeAll(datei, QByteArray(100, 'x')));
    ui::positionDateiOeffnen(haupt(), datei);
    EXPECT_EQ(FormPosition::offen(), nullptr);
    // Too short for a record: named itself, no question about its version.
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(1101) + "\r\n" + DicFormat(8001, {datei, DicText(8724)}));
}

TEST_F(PositionFenster, SilentReceiverMidSeriesKeepsThePointsAndReconnects)
{
    ASSERT_TRUE(simStarten({"-x", "0.3", "-y", "-0.1", "--noise", "0"}));
    QPointer<FormPosition> f = oeffnen();
    ASSERT_NE(f, nullptr);
    for (int n = 1; n <= 2; ++n) {
        f->knopf("XYMP1")->trigger();
        ASSERT_TRUE(warten([&] { return punkte() == n && f->tastenstatus() == "K"; }, 8000));
    }

    // Silent for a while: the link icon, polling goes on, the series
    // untouched.
    const int vorher = m_sim.befehle('T').size();
    m_sim.senden("silent receiver");
    ASSERT_TRUE(warten([&] { return f->infoIcon() == "ICONFUNK"; }));
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= vorher + 4; }));
    EXPECT_EQ(punkte(), 2);
    EXPECT_DOUBLE_EQ(app().records.PosPunkteX[2], 0.3);

    // Back: the next reading is the third point. The receiver's own key is
    // held until a poll answers, so it waits until no reply to the polls
    // the silence left unanswered can come (their six time-outs), and the
    // reconnection.
    m_sim.senden("answer receiver");
    m_sim.senden("key M");
    ASSERT_TRUE(warten([&] { return punkte() == 3 && f->tastenstatus() == "K"; }));
    EXPECT_DOUBLE_EQ(app().records.PosPunkteX[1], 0.3);
    EXPECT_DOUBLE_EQ(app().records.PosPunkteX[3], 0.3);

    // Gone for good: reopening fails and says so; the points stay, and closing
    // still lets the port go.
    m_sim.senden("vanish receiver");
    ASSERT_TRUE(warten([&] { return !m_msgs.script.boxes.empty(); }));
    EXPECT_TRUE(m_msgs.script.boxes.front().text.startsWith(DicText(6040) + "  " + DicFormat(8041, {QString()}).trimmed()))
        << m_msgs.script.boxes.front().text.toStdString();
    EXPECT_EQ(punkte(), 3);
    app().records.PosKopf.DateiStand.Geaendert = 0;
    f->close();
    ASSERT_TRUE(warten([] { return FormPosition::offen() == nullptr; }));
    EXPECT_TRUE(f.isNull());
}

TEST_F(PositionFenster, DistanceIsReadOnlyEveryDistoIntervallReadings)
{
    setzen("LunqarInfo", "DistoON", "-1");
    setzen("LunqarInfo", "DistoPortNr", "3");
    setzen("LunqarInfo", "DistoIntervall", "4");
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "-x", "0.1", "-y", "0.1", "--distance", "1500"}));
    QPointer<FormPosition> f = oeffnen();
    ASSERT_NE(f, nullptr);

    // A continuous run of at least 10 readings, started and ended with the
    // receiver's key: its reply carries it, so no press can lapse (a toolbar
    // request lapses when no tick takes it over within 1.4 s, which a loaded
    // machine may not manage during a run).
    m_sim.senden("key J");
    ASSERT_TRUE(warten([&] { return punkte() >= 10; }));
    m_sim.senden("key J");
    ASSERT_TRUE(warten([&] { return f->timer(QStringLiteral("tmrPolling"))->isActive(); }));
    ASSERT_GE(punkte(), 10);
    const auto& z = app().records.PosPunkteZ;
    for (int i = 1; i <= punkte(); ++i) {
        if (i % 4 == 1) {
            EXPECT_DOUBLE_EQ(z[i], 1500.0) << i;
        } else {
            EXPECT_TRUE(z[i] == LeerWert || std::isnan(z[i])) << i << " carries " << z[i];
        }
    }
    app().records.PosKopf.DateiStand.Geaendert = 0;
    f->close();
    ASSERT_TRUE(warten([] { return FormPosition::offen() == nullptr; }));
    EXPECT_TRUE(warten([&] {
        return !m_sim.programmHaeltOffen(QStringLiteral("receiver")) && !m_sim.programmHaeltOffen(QStringLiteral("disto"));
    }));
}

} // namespace
} // namespace lunqar::test
