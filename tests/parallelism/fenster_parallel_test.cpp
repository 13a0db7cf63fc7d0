// The parallelism and squareness window end to end: opened from the main
// window (F3, F5, a saved file), polling the simulator on pseudo-terminals
// through the real serial layer, closing in two steps.
#include "common/parallel_sim.h"

#include "common/test_support.h"
#include "printing/ui/wire_printing.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/ui/main_window.h"
#include "core/ui/sprache.h"
#include "instruments/kanaele.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_dokument.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/parallel_anzeige.h"
#include "parallelism/ui/parallel_befehle.h"
#include "parallelism/ui/parallel_diagramm.h"
#include "parallelism/ui/wire_parallelism.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPointer>
#include <QApplication>
#include <QTest>
#include <QPushButton>
#include <QTimer>

namespace lunqar::test {
namespace {

using ui::FormParallel;

class ParallelFenster : public ParallelFensterTest {
protected:
    // Opened as the user sees it: set up, whether or not it polls yet.
    FormParallel* oeffnen(const char* befehl) { return ParallelFensterTest::oeffnen(befehl, false); }

    // Closes the window and waits until it is gone.
    bool schliessen(QPointer<FormParallel> f)
    {
        QTimer::singleShot(0, f, [f] { f->close(); });
        return warten([f] { return f.isNull(); });
    }
};

TEST_F(ParallelFenster, F3OeffnetNeueMessungGehtOnlinePolltUndSchliesstInZweiSchritten)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<FormParallel> f = oeffnen("M_Parallelität");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(app().AktMessArt, MessArt::Parallelitaet);
    // Modal in the main window's work area: its commands unusable meanwhile.
    EXPECT_EQ(hauptfenster().tabelle().modalesFenster(), f.data());
    EXPECT_FALSE(hauptfenster().befehl(QStringLiteral("M_Parallelität"))->isEnabled());
    EXPECT_TRUE(menuesGesperrt(hauptfenster().menuBar()));
    EXPECT_TRUE(f->windowTitle().startsWith(DicText(5501))) << f->windowTitle().toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(f->squarenessMarke(i)->isVisibleTo(f));
    EXPECT_TRUE(f->istOnline());
    EXPECT_EQ(f->ledFarbe(), LedGruen);
    EXPECT_EQ(f->timer("tmrPolling")->interval(), 31);

    // Empty settings: the defaults of a new measurement.
    const SharedRecords& r = app().records;
    EXPECT_EQ(r.ParDatei.MPBasis.AnzMPs, 6);
    EXPECT_DOUBLE_EQ(r.ParDatei.MPBasis.Distanz, 2500.0);
    EXPECT_EQ(r.ParDatei.MPMess.AnzMPs, 5);
    EXPECT_DOUBLE_EQ(r.ParDatei.MPMess.Distanz, 2000.0);
    EXPECT_EQ(r.ParKopf.LinienKopf_P.LinienNr, 1);
    EXPECT_DOUBLE_EQ(r.ParKopf.MPBlock.Z[6], 2500.0);
    EXPECT_EQ(f->mlmp()->text(), QStringLiteral("A / 1 "));
    EXPECT_EQ(f->textML()->text(), DicText(3086));
    EXPECT_EQ(r.ParKopf.DateiStand.Geaendert, 0);
    EXPECT_TRUE(r.ParKopf.MessTexte.Messart.text().startsWith(QStringLiteral("LUNQAR-") + DicText(5501)));

    // The instrument's view: "T" polls, one after the other, never faster than 31 ms apart.
    ASSERT_TRUE(warten([this] { return m_sim.befehle('T').size() >= 15; })) << m_sim.zeilen().join('|').toStdString();
    const QList<qint64> t = m_sim.befehle('T');
    QList<qint64> abstaende;
    for (int i = 1; i < t.size(); ++i)
        abstaende << t[i] - t[i - 1];
    std::sort(abstaende.begin(), abstaende.end());
    EXPECT_GE(abstaende[abstaende.size() / 2], 25);
    EXPECT_EQ(m_sim.anzahl("receiver open"), 1);
    // The working line store lives in the program folder, which every test process of this suite shares under a
    // parallel ctest run; its presence is checked by the line-store tests, not here.

    // Unmodified: no question, the window goes at the next tick, every port closed, the store gone.
    ASSERT_TRUE(schliessen(f));
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
    EXPECT_TRUE(warten([this] { return !m_sim.programmHaeltOffen("receiver"); }));
    EXPECT_EQ(FormParallel::offen(), nullptr);
}

TEST_F(ParallelFenster, JedeTasteUndJederMenuepunktHatSeinenBefehl)
{
    // The window runs its commands by enumerator (a switch without default,
    // so the compiler names a command left without its handler); here every
    // action of the toolbar and the menus is one of them, by its name, and a
    // name the window does not have is refused aloud, never run as nothing.
    ASSERT_TRUE(simStarten({"--noise", "0"}));
    QPointer<FormParallel> f = oeffnen("M_Parallelität");
    ASSERT_NE(f, nullptr);
    int tasten = 0;
    for (QAction* a : f->findChild<QToolBar*>("tbrParallel")->actions()) {
        if (a->isSeparator())
            continue;
        const auto t = ui::pTasteNamens(a->objectName());
        ASSERT_TRUE(t.has_value()) << a->objectName().toStdString();
        EXPECT_EQ(f->knopf(*t), a);
        EXPECT_EQ(ui::pTastenName(*t), a->objectName());
        ++tasten;
    }
    EXPECT_EQ(tasten, int(ui::PTasten));
    int menues = 0;
    for (QAction* leiste : f->findChild<QMenuBar*>()->actions()) {
        ASSERT_TRUE(ui::pMenueNamens(leiste->menu()->objectName()).has_value()) << leiste->menu()->objectName().toStdString();
        for (QAction* a : leiste->menu()->actions()) {
            if (a->isSeparator())
                continue;
            const auto n = ui::pMenueNamens(a->objectName());
            ASSERT_TRUE(n.has_value()) << a->objectName().toStdString();
            EXPECT_EQ(f->menue(*n), a);
            ++menues;
        }
    }
    EXPECT_EQ(menues + 3, int(ui::PMenues));   // and the three menus of the bar
    EXPECT_FALSE(f->tasteKlicken(QStringLiteral("XYMP2")));
    EXPECT_TRUE(f->tasteKlicken(QStringLiteral("ZR")));
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 2);
}

TEST_F(ParallelFenster, F5ZeigtRechtwinkligkeitMitMarken)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<FormParallel> f = oeffnen("M_Rechtwinkligkeit");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(app().AktMessArt, MessArt::Rechtwinkligkeit);
    EXPECT_TRUE(f->windowTitle().startsWith(DicText(5503)));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(f->squarenessMarke(i)->isHidden()); // shown with its tolerance panel
    EXPECT_DOUBLE_EQ(app().records.ParKopf.WinkelDaten_P.Sollwinkel, 90.0);
    ASSERT_TRUE(schliessen(f));
}

TEST_F(ParallelFenster, DruckenZeigtDenDialogUndDrucktDieLinie)
{
    ui::druckDialogeAnmelden(); // as the program attaches it
    ASSERT_TRUE(simStarten({}));
    QPointer<FormParallel> f = oeffnen("M_Rechtwinkligkeit");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->knopf(QStringLiteral("DRUCKEN"))->isEnabled());
    ASSERT_TRUE(f->menue(QStringLiteral("M_ProtokollDrucken"))->isEnabled());
    MessKopf_P& k = app().records.ParKopf;
    for (int i = 1; i <= k.MPBlock.AnzMPs; ++i)
        app().records.ParX.Werte[std::size_t(i)] = 0.001 * i;
    k.DruckSchalter_P = {-1, 0, 0, 0, 0};
    k.DateiStand.Geaendert = 0;
    const QString pdf = m_umgebung.pfad(QStringLiteral("winkel.pdf"));
    qputenv("LUNQAR_PRINT_PDF", pdf.toUtf8());
    QString titel, datei;
    amModalenDialog(QStringLiteral("FormDruckInfoP"), [&](QWidget* d) {
        titel = d->windowTitle();
        datei = d->findChild<QLabel*>(QStringLiteral("lblDateiInfo(1)"))->text();
        d->findChild<QPushButton*>(QStringLiteral("CommandDruckAbbrechen(0)"))->click();
    });
    f->knopf(QStringLiteral("DRUCKEN"))->trigger();
    qunsetenv("LUNQAR_PRINT_PDF");
    EXPECT_EQ(titel, DicText(3068) + QStringLiteral(": ") + DicText(503));
    EXPECT_EQ(datei, QStringLiteral("*.R"));   // a squareness measurement without a name
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(k.DateiStand.Geaendert, 0);
    ASSERT_TRUE(schliessen(f));
}

TEST_F(ParallelFenster, GeaenderteMessungFragtBeimSchliessenAbbrechenHaeltDasFensterOffen)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<FormParallel> f = oeffnen("M_Parallelität");
    ASSERT_NE(f, nullptr);
    app().records.ParKopf.DateiStand.Geaendert = -1;
    m_msgs.script.antworten = {MsgAntwort::Cancel};
    f->close();
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(6018));
    EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(6009));
    const int vorher = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= vorher + 5; }));
    ASSERT_FALSE(f.isNull());
    EXPECT_FALSE(f->schliessenAngefordert());

    // No: closed without saving, at the next tick.
    m_msgs.script.antworten = {MsgAntwort::No};
    ASSERT_TRUE(schliessen(f));
    EXPECT_EQ(m_msgs.script.boxes.size(), 2u);
}

TEST_F(ParallelFenster, OffenesGeradheitsfensterLeihtSeinenPortUndGehtDanachWiederOnline)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<ui::FormGeradheit> g = geradheitOeffnen();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(warten([this] { return m_sim.anzahl("receiver open") == 1; }));
    QPointer<FormParallel> f = oeffnen("M_Parallelität");
    ASSERT_NE(f, nullptr);
    // The straightness window has let go of the port; the new window polls on it.
    EXPECT_FALSE(g->timer("tmrPolling")->isActive());
    EXPECT_FALSE(g->kameraPort().istOffen());
    EXPECT_TRUE(f->istOnline());
    EXPECT_TRUE(f->verbindung().kameraPort().istOffen());
    const int vorher = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= vorher + 5; }));
    ASSERT_TRUE(schliessen(f));
    // ... and takes it back once the window has gone.
    ASSERT_TRUE(warten([g] { return g->istOnline() && g->kameraPort().istOffen() && g->timer("tmrPolling")->isActive(); }));
    const int danach = m_sim.befehle('T').size();
    ASSERT_TRUE(warten([&] { return m_sim.befehle('T').size() >= danach + 5; }));
}

TEST_F(ParallelFenster, GespeicherteDateiOeffnetDasFensterAufIhrFehlschlagHaeltDieMessung)
{
    ASSERT_TRUE(simStarten({}));
    // A measurement written by the file routines: B current, kind parallelism.
    app().AktMessArt = MessArt::Parallelitaet;
    ParArbeit a = parArbeit();
    p_NeuesDokument(a);
    p_PutML(a);
    const QString pfad = m_umgebung.pfad(QStringLiteral("probe.P"));
    QString p = pfad;
    ASSERT_TRUE(p_DateiSpeichern(a, p));
    app().records.ParKopf = MessKopf_P{};

    hauptfenster();
    ui::wireParallelism(hauptfenster());
    // A damaged file: the loader's message, nothing opened, the path kept.
    const QString kaputt = m_umgebung.pfad(QStringLiteral("kaputt.R"));
    QFile k(kaputt);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    k.write("nichts");
    k.close();
    m_msgs.script.antworten = {MsgAntwort::No, MsgAntwort::Ok};
    EXPECT_FALSE(ui::parallelDateiOeffnen(hauptfenster(), kaputt));
    EXPECT_EQ(FormParallel::offen(), nullptr);
    EXPECT_FALSE(m_msgs.script.boxes.empty());

    ASSERT_TRUE(ui::parallelDateiOeffnen(hauptfenster(), pfad));
    QPointer<FormParallel> f = FormParallel::offen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([f] { return f->eingerichtet(); }));
    EXPECT_EQ(app().records.ParKopf.DateiStand.DateiStatus, 1);
    EXPECT_EQ(app().records.ParKopf.FirmaPfad.Pfad.text(), FestText<75>(pfad).text());   // the field holds 75
    EXPECT_TRUE(f->windowTitle().contains(pfad));
    EXPECT_EQ(app().records.ParKopf.DateiStand.Geaendert, 0);
    ASSERT_TRUE(schliessen(f));
}


TEST_F(ParallelFenster, LinienNameMlrUndMllSpeichernUnterMitDateiInfoUndSchliessenOhneSpeicher)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<FormParallel> f = oeffnen("M_Parallelität");
    ASSERT_NE(f, nullptr);
    SharedRecords& r = app().records;
    EXPECT_TRUE(QFile::exists(p_StandardSpeicherPfad()));

    // A typed line name is the user's change of the measurement.
    f->textML()->setFocus();
    f->textML()->selectAll();
    QTest::keyClicks(f->textML(), QStringLiteral("Bett links"));
    EXPECT_EQ(r.ParKopf.LinienKopf_P.LinienName.text(), QStringLiteral("Bett links"));
    EXPECT_EQ(r.ParKopf.DateiStand.Geaendert, -1);

    // A click in the X diagram on MP 4 (1500 mm) selects it, by the scale the diagram was drawn with.
    ui::PDiagrammFlaeche* dx = f->anzeige().diagramm(true);
    ASSERT_TRUE(warten([dx] { return dx->maler().abbildung().breite > 1; }));
    QTest::mouseClick(f->diagramm(true), Qt::LeftButton, {}, QPoint(int(dx->maler().abbildung().px(1500.0) + 0.5), 20));
    EXPECT_EQ(f->mlmp()->text(), QStringLiteral("A / 4 "));
    f->knopf(QStringLiteral("ZL"))->trigger();
    f->knopf(QStringLiteral("ZL"))->trigger();
    f->knopf(QStringLiteral("ZL"))->trigger();

    // MLR: line B with the measuring lines' geometry; MLL back to A with its name.
    f->knopf(QStringLiteral("ZR"))->trigger();
    EXPECT_EQ(f->mlmp()->text(), QStringLiteral("A / 2 "));
    f->knopf(QStringLiteral("MLR"))->trigger();
    EXPECT_EQ(r.ParKopf.LinienKopf_P.LinienNr, 2);
    EXPECT_EQ(r.ParKopf.MPBlock.AnzMPs, 5);
    EXPECT_EQ(f->mlmp()->text(), QStringLiteral("B / 1 "));
    EXPECT_FALSE(f->knopf(QStringLiteral("BEZUG"))->isChecked());   // line A not measured
    f->knopf(QStringLiteral("MLL"))->trigger();
    EXPECT_EQ(f->textML()->text(), QStringLiteral("Bett links"));
    EXPECT_FALSE(f->knopf(QStringLiteral("BEZUG"))->isEnabled());

    // Save as: the file-info dialog cancelled first, then confirmed.
    const QString datei = m_umgebung.pfad(QStringLiteral("linien.P"));
    auto dialogAntwort = [](int knopf) {
        QTimer::singleShot(50, [knopf] {
            if (auto* d = qobject_cast<ui::FormDateiInfoP*>(QApplication::activeModalWidget()))
                d->knopfGedrueckt(knopf);
        });
    };
    m_msgs.script.dateiAntworten.push_back(datei);
    dialogAntwort(1);
    f->menue(QStringLiteral("M_SpeichernUnter"))->trigger();
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_EQ(r.ParKopf.DateiStand.DateiStatus, 0);
    EXPECT_EQ(r.ParKopf.DateiStand.Geaendert, -1);
    m_msgs.script.dateiAntworten.push_back(datei);
    dialogAntwort(0);
    f->menue(QStringLiteral("M_SpeichernUnter"))->trigger();
    ASSERT_TRUE(QFile::exists(datei));
    EXPECT_EQ(r.ParKopf.DateiStand.Geaendert, 0);
    EXPECT_EQ(f->windowTitle(), ArtTooltip(MessArt::Parallelitaet) + " [" + datei + "]");
    // A change of language names the kind in the new one and keeps the file.
    int vorher = 0;
    while (vorher < 7 && DicSpalte(vorher) != app().SprachSpalte)
        ++vorher;
    for (const int sprache : {7, 2, vorher}) {
        DicSprache(sprache);
        ui::SpracheAnwenden(sprache);
        EXPECT_EQ(f->windowTitle(), DicText(5501) + " [" + datei + "]") << sprache;
    }

    // New after a change: asked, No, a new measurement on line A, unmodified, no drag left over.
    f->knopf(QStringLiteral("MLR"))->trigger();
    ASSERT_EQ(r.ParKopf.DateiStand.Geaendert, -1);
    r.ZMaus_P.Aktiv = -1;
    r.ZMaus_P.MP = 5;
    m_msgs.script.antworten = {MsgAntwort::No};
    f->knopf(QStringLiteral("NEU"))->trigger();
    ASSERT_TRUE(warten([&] { return r.ParKopf.LinienKopf_P.LinienNr == 1; }));
    EXPECT_EQ(m_msgs.script.boxes.back().text, DicText(6009));
    EXPECT_EQ(r.ParKopf.DateiStand.Geaendert, 0);
    EXPECT_EQ(r.ParKopf.DateiStand.DateiStatus, 0);
    EXPECT_EQ(r.ZMaus_P.Aktiv, 0);
    EXPECT_EQ(f->mlmp()->text(), QStringLiteral("A / 1 "));

    // Unmodified, so the close asks nothing; the store goes with the window.
    const qsizetype boxen = m_msgs.script.boxes.size();
    ASSERT_TRUE(schliessen(f));
    EXPECT_EQ(m_msgs.script.boxes.size(), boxen);
    EXPECT_FALSE(QFile::exists(p_StandardSpeicherPfad()));
}

TEST_F(ParallelFenster, DateiMitMesslinieBUndBezugOeffnetAufLinieBRelativZurBezugslinie)
{
    ASSERT_TRUE(simStarten({}));
    app().AktMessArt = MessArt::Parallelitaet;
    ParArbeit a = parArbeit();
    p_NeuesDokument(a);
    SharedRecords& r = app().records;
    for (int i = 1; i <= r.ParKopf.MPBlock.AnzMPs; ++i)
        r.ParX.Werte[size_t(i)] = r.ParY.Werte[size_t(i)] = 0.01 * (i - 1);
    ASSERT_TRUE(p_SetML(a, 2));
    r.ParKopf.LinienKopf_P.LinienName = QStringLiteral("Tisch");
    r.ParKopf.AnzeigeSchalter_P.GerOderPar = 0;
    r.ParKopf.DateiStand.Geaendert = -1;
    // Angle data of the file: kept on opening, the settings say otherwise.
    r.ParKopf.WinkelDaten_P.PentaFehler = 3.6 / 3600.0;
    r.ParKopf.WinkelDaten_P.MessEbene = QStringLiteral("Y");
    r.ParKopf.WinkelDaten_P.WinkelRichtung = QStringLiteral("CW");
    setzen("LunqarInfo", "PentaFehler", "7");
    setzen("LunqarInfo", "MessEbene", "X");
    setzen("LunqarInfo", "WinkelRichtung", "CCW");
    const QString pfad = m_umgebung.pfad(QStringLiteral("B.P"));
    QString p = pfad;
    ASSERT_TRUE(p_DateiSpeichern(a, p));
    r.ParKopf = MessKopf_P{};
    r.ZMaus_P.Aktiv = -1;
    r.ZMaus_P.MP = 251;

    ui::wireParallelism(hauptfenster());
    ASSERT_TRUE(ui::parallelDateiOeffnen(hauptfenster(), pfad));
    QPointer<FormParallel> f = FormParallel::offen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(warten([f] { return f->eingerichtet(); }));
    EXPECT_EQ(r.ParKopf.LinienKopf_P.LinienNr, 2);
    EXPECT_EQ(f->mlmp()->text(), QStringLiteral("B / 1 "));
    EXPECT_EQ(f->textML()->text(), QStringLiteral("Tisch"));
    EXPECT_TRUE(f->knopf(QStringLiteral("BEZUG"))->isChecked());
    EXPECT_TRUE(f->knopf(QStringLiteral("BEZUG"))->isEnabled());
    EXPECT_EQ(r.ParKopf.AnzeigeSchalter_P.GerOderPar, 0);
    EXPECT_EQ(r.ParKopf.Auswertung, 1);
    EXPECT_EQ(r.ZMaus_P.Aktiv, 0);          // no drag survives opening
    EXPECT_EQ(r.ParKopf.DateiStand.Geaendert, 0);
    EXPECT_EQ(ui::p_DokumentPfad(), pfad);
    EXPECT_DOUBLE_EQ(r.ParKopf.WinkelDaten_P.PentaFehler, 3.6 / 3600.0);
    EXPECT_EQ(r.ParKopf.WinkelDaten_P.MessEbene.text(), QStringLiteral("Y"));
    EXPECT_EQ(r.ParKopf.WinkelDaten_P.WinkelRichtung.text(), QStringLiteral("CW"));

    // "Save" on a file just loaded asks for a name; cancelled, nothing changes.
    m_msgs.script.dateiAntworten.push_back(std::nullopt);
    f->knopf(QStringLiteral("SPEICHERN"))->trigger();
    EXPECT_EQ(m_msgs.script.dateiAnfragen.size(), 1u);
    EXPECT_EQ(r.ParKopf.DateiStand.DateiStatus, 1);
    ASSERT_TRUE(schliessen(f));
}

} // namespace
} // namespace lunqar::test
