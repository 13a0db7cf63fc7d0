// The diagrams and their panels in the parallelism window: a file from the
// file routines opened from the main window, the statistics, evaluation,
// tolerance, range and zoom keys, metric and imperial.
#include "../straightness/fenster_sim.h"

#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/ui/diagramm_teile.h"
#include "core/ui/main_window.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_diagramm.h"
#include "parallelism/p_dokument.h"
#include "parallelism/p_linienspeicher.h"
#include "parallelism/ui/form_parallel.h"
#include "parallelism/ui/parallel_anzeige.h"
#include "parallelism/ui/parallel_diagramm.h"
#include "parallelism/ui/wire_parallelism.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace lunqar::test {
namespace {

using ui::FormParallel;

MPBlock block3()
{
    MPBlock b;
    b.AnzMPs = 3;
    b.Distanz = 2000;
    b.MPAbstand = 1000;
    b.AktMP = 1;
    for (int i = 1; i <= 3; ++i)
        b.Z[std::size_t(i)] = (i - 1) * 1000.0;
    return b;
}

void werte(AchsDaten_P& a, double w1, double w2, double w3)
{
    a.Werte[0] = 3;
    a.Werte[1] = w1;
    a.Werte[2] = w2;
    a.Werte[3] = w3;
}

class ParallelAnzeigeFenster : public FensterTest {
protected:
    void TearDown() override
    {
        if (FormParallel* f = FormParallel::offen())
            delete f;
        app().MassArt = 0;
        FensterTest::TearDown();
    }

    // Lines A and B, B current and evaluated against A, tolerance key and
    // angle key on, tolerances of the measuring lines set.
    QString dateiSchreiben()
    {
        app().AktMessArt = MessArt::Parallelitaet;
        ParArbeit a = parArbeit();
        p_NeuesDokument(a);
        DateiSatz_P& d = *a.datei;
        d.MPBasis = block3();
        d.MPMess = block3();
        for (AchsDatei_P* x : {&d.X, &d.Y}) {
            x->TolML.ParallelGesamt = 0.020;
            x->TolML.Gesamt = 0.020;
            x->TolML.WertPro = 0.010;
            x->TolML.ProEinheit = 1000;
        }
        a.kopf->MPBlock = d.MPBasis;
        a.kopf->NKStellen = 2;
        a.kopf->SFak = 1;
        werte(*a.x, 0, 0.010, 0.020);
        werte(*a.y, 0, 0.010, 0.020);
        p_PutML(a);
        p_GetML(a, 2);
        werte(*a.x, 0.005, 0.025, 0.045);
        werte(*a.y, 0.005, 0.025, 0.045);
        a.x->StatBlock_P.ToleranzBezug = 1;
        a.y->StatBlock_P.ToleranzBezug = 1;
        MessKopf_P& k = *a.kopf;
        k.AnzeigeSchalter_P.GerOderPar = 0;
        k.AnzeigeSchalter_P.t = -1;
        k.AnzeigeSchalter_P.w = -1;
        p_PutML(a);
        QString pfad = m_umgebung.pfad(QStringLiteral("linien.P"));
        EXPECT_TRUE(p_DateiSpeichern(a, pfad));
        app().records.ParKopf = MessKopf_P{};
        return pfad;
    }

    FormParallel* oeffnen(const QString& pfad)
    {
        ui::wireParallelism(hauptfenster());
        if (!ui::parallelDateiOeffnen(hauptfenster(), pfad))
            return nullptr;
        FormParallel* f = FormParallel::offen();
        if (!f || !warten([f] { return f->eingerichtet(); }))
            return nullptr;
        return f;
    }

    static QString text(FormParallel* f, bool istX, int k) { return f->anzeige().panel(istX, k)->text(); }
    static bool sichtbar(FormParallel* f, bool istX, int k) { return f->anzeige().panel(istX, k)->isVisibleTo(f); }
    static void klick(FormParallel* f, const char* key) { f->knopf(QString::fromLatin1(key))->trigger(); }
};

TEST_F(ParallelAnzeigeFenster, DateiMitZweiLinienZeigtWinkelToleranzenUndStatistik)
{
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(simStarten({}));
    QPointer<FormParallel> f = oeffnen(dateiSchreiben());
    ASSERT_NE(f, nullptr);
    const MessKopf_P& k = app().records.ParKopf;
    ASSERT_EQ(k.LinienKopf_P.LinienNr, 2);
    EXPECT_EQ(f->mlmp()->text(), QStringLiteral("B / 1 "));

    // Against the reference line: the angle and the parallelism tolerance.
    for (const bool x : {true, false}) {
        EXPECT_EQ(text(f, x, PPanel::Winkel), QStringLiteral("c 2.063\""));
        EXPECT_TRUE(sichtbar(f, x, PPanel::Winkel));
        EXPECT_EQ(text(f, x, PPanel::ParallelGesamt), QStringLiteral("0.020"));
        EXPECT_EQ(text(f, x, PPanel::ParallelErgebnis), QStringLiteral("0.020"));
        for (int p = PPanel::LinieLabel; p <= PPanel::ParallelErgebnis; ++p)
            EXPECT_EQ(sichtbar(f, x, p), p >= PPanel::ParallelLabel) << p;
        EXPECT_TRUE(text(f, x, PPanel::ParallelLabel).startsWith(QStringLiteral("//  ") + DicText(5000)));
    }
    EXPECT_EQ(k.DateiStand.Geaendert, 0);

    // The line by itself: the line tolerance panels instead.
    klick(f, "BEZUG");
    EXPECT_FALSE(f->knopf(QStringLiteral("BEZUG"))->isChecked());
    EXPECT_EQ(k.AnzeigeSchalter_P.GerOderPar, -1);
    for (int p = PPanel::LinieLabel; p <= PPanel::ParallelErgebnis; ++p)
        EXPECT_EQ(sichtbar(f, true, p), p <= PPanel::Lokal) << p;
    EXPECT_EQ(text(f, true, PPanel::LinieGesamt), QStringLiteral("±0.010"));
    EXPECT_EQ(text(f, true, PPanel::LinieProLaenge), QStringLiteral("0.010/1000.0"));

    // Raw values with the statistics keys.
    klick(f, "STATISTIK");
    EXPECT_TRUE(f->knopf(QStringLiteral("x"))->isVisible());
    klick(f, "ROH");
    for (const char* s : {"x", "s", "R"})
        klick(f, s);
    EXPECT_EQ(k.AnzeigeSchalter_P.x, -1);
    EXPECT_EQ(text(f, true, PPanel::Mittel), QStringLiteral("x 0.025"));
    EXPECT_EQ(text(f, true, PPanel::Sigma), QStringLiteral("±1s 0.020"));
    EXPECT_EQ(text(f, true, PPanel::Spanne), QStringLiteral("R 0.040"));
    EXPECT_TRUE(sichtbar(f, false, PPanel::Mittel));
    EXPECT_EQ(k.DateiStand.Geaendert, -1);
    klick(f, "ISO");
    EXPECT_EQ(k.Auswertung, 1);
    EXPECT_EQ(text(f, true, PPanel::Winkel), QStringLiteral("a 4.125\""));

    // The single-measurement key follows the adaptive switch at every refresh.
    app().records.ParKopf.AdaptParameter.AutoAdapt = -1;
    f->aktualisieren(0);
    EXPECT_EQ(f->knopf(QStringLiteral("XYMP1"))->property("bild").toString(), QStringLiteral("ICON85"));
    app().records.ParKopf.AdaptParameter.AutoAdapt = 0;
    f->aktualisieren(0);
    EXPECT_EQ(f->knopf(QStringLiteral("XYMP1"))->property("bild").toString(), QStringLiteral("ICON81"));
    klick(f, "x");
    EXPECT_FALSE(sichtbar(f, true, PPanel::Mittel));
    EXPECT_EQ(k.AnzeigeSchalter_P.x, 0);

    // Imperial: the tolerance texts in mils and inches.
    app().MassArt = 1;
    f->anzeige().zeigeToleranz();
    EXPECT_EQ(text(f, true, PPanel::LinieGesamt), QStringLiteral("±0.4"));
    EXPECT_EQ(text(f, true, PPanel::LinieProLaenge), QStringLiteral("0.4/39"));
    app().MassArt = 0;
}

TEST_F(ParallelAnzeigeFenster, StatusUndPositionAufEinenBlickLesbar)
{
    FormParallel* f = oeffnen(dateiSchreiben());
    ASSERT_NE(f, nullptr);
    // The intensity line starts red, as before any reading.
    QLabel* status = f->findChild<QLabel*>(QStringLiteral("lblStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->palette().color(status->backgroundRole()), QColor(255, 0, 0));
    // The disabled position box shows its number dark on its grey.
    QLineEdit* position = f->findChild<QLineEdit*>(QStringLiteral("txtDistanz"));
    ASSERT_NE(position, nullptr);
    ASSERT_FALSE(position->isEnabled());
    ASSERT_FALSE(position->text().trimmed().isEmpty());
    EXPECT_LT(dunkelsterGrauwert(position), 80) << position->text().toStdString();
}

TEST_F(ParallelAnzeigeFenster, BereichsleistenZoomReferenzpunkteUndGitter)
{
    ASSERT_TRUE(simStarten({}));
    QPointer<FormParallel> f = oeffnen(dateiSchreiben());
    ASSERT_NE(f, nullptr);
    MessKopf_P& k = app().records.ParKopf;
    ui::ParallelAnzeige& a = f->anzeige();

    // XYAMPL shows both range toolbars, 5.3 keys wide with all five keys.
    klick(f, "XYAMPL");
    for (const bool x : {true, false}) {
        ui::BereichLeiste* l = a.bereichLeiste(x);
        ASSERT_TRUE(l->isVisibleTo(f));
        EXPECT_NEAR(l->width(), 5.3 * l->knopfBreite(), 1.0);
        EXPECT_TRUE(l->taste(QStringLiteral("AUTO"))->isChecked());
        EXPECT_FALSE(l->taste(QStringLiteral("PLUS"))->isEnabled());
        QWidget* minus = l->widgetForAction(l->taste(QStringLiteral("MINUS")));
        ASSERT_NE(minus, nullptr);
        EXPECT_TRUE(minus->isVisibleTo(l));
    }
    a.bereichLeiste(true)->taste(QStringLiteral("HAND"))->trigger();
    EXPECT_EQ(app().records.ParX.Bereich.BereichModus, 1);
    EXPECT_TRUE(a.bereichLeiste(true)->taste(QStringLiteral("PLUS"))->isEnabled());
    const double vorher = app().records.ParX.Bereich.HandBereich;
    a.bereichLeiste(true)->taste(QStringLiteral("PLUS"))->trigger();
    EXPECT_GT(app().records.ParX.Bereich.HandBereich, vorher);
    klick(f, "XYAMPL");
    EXPECT_FALSE(a.bereichLeiste(true)->isVisibleTo(f));

    // Numeric zoom of X: the large value over the upper half, the Y diagram hidden.
    k.MPBlock.AktMP = 2;
    klick(f, "XNZOOM");
    EXPECT_TRUE(f->menue(QStringLiteral("M_xNumZoom"))->isChecked());
    EXPECT_EQ(app().records.ParX.Bereich.NumZoomX, -1);
    EXPECT_TRUE(a.zoomPanel(true)->isVisibleTo(f));
    EXPECT_FALSE(a.diagramm(false)->isVisibleTo(f));
    EXPECT_EQ(a.zoomPanel(true)->achse()->text(), QStringLiteral("XB2"));
    EXPECT_EQ(a.zoomPanel(true)->wert()->text(), text(f, true, PPanel::Wert));
    f->menue(QStringLiteral("M_xNumZoom"))->trigger();
    EXPECT_FALSE(a.zoomPanel(true)->isVisibleTo(f));
    EXPECT_TRUE(a.diagramm(false)->isVisibleTo(f));
    EXPECT_FALSE(f->knopf(QStringLiteral("XNZOOM"))->isChecked());

    // ZR steps within the line; the panels and the line/MP panel follow.
    klick(f, "ZR");
    EXPECT_EQ(k.MPBlock.AktMP, 3);
    EXPECT_EQ(f->mlmp()->text(), QStringLiteral("B / 3 "));
    EXPECT_EQ(a.zoomPanel(false)->achse()->text(), QStringLiteral("YB3"));
    k.MPBlock.AktMP = 1;

    // REF: reference points; REF1 at or behind REF2 only beeps. The line by
    // itself: against the reference line the evaluation is its own fit.
    klick(f, "BEZUG");
    klick(f, "REF");
    EXPECT_EQ(k.Auswertung, 2);
    EXPECT_TRUE(f->knopf(QStringLiteral("REF1"))->isVisible());
    EXPECT_TRUE(f->knopf(QStringLiteral("REF"))->isChecked());
    klick(f, "REF1");
    EXPECT_TRUE(f->knopf(QStringLiteral("REF"))->isChecked()); // REF1 leaves the evaluation key pressed
    const int beeps = m_msgs.script.beeps;
    k.MPBlock.AktMP = 3;
    klick(f, "REF1");
    EXPECT_EQ(k.LinienKopf_P.ErsterMP, 1);
    EXPECT_GT(m_msgs.script.beeps, beeps);

    // The grid menu switches the header's grid and redraws the background.
    const int hintergruende = a.diagramm(true)->maler().hintergrundZeichnungen();
    const bool gitter = k.AnzeigeSchalter_P.Gitter == -1;
    f->menue(QStringLiteral("M_Gitter"))->trigger();
    EXPECT_EQ(k.AnzeigeSchalter_P.Gitter == -1, !gitter);
    EXPECT_GT(a.diagramm(true)->maler().hintergrundZeichnungen(), hintergruende);

}

TEST_F(ParallelAnzeigeFenster, EinstellungenZeigenDieNeuenToleranzen)
{
    ASSERT_TRUE(simStarten({}));
    const QString pfad = dateiSchreiben();
    // A settings dialog that only changes the measuring lines' tolerances.
    auto& dialog = ui::MessFenster::einstellungsDialog(MessArt::Parallelitaet);
    const auto vorher = dialog;
    dialog = [](QWidget*) {
        app().records.ParDatei.X.TolML.ParallelGesamt = 0.040;
        app().records.ParDatei.X.TolML.Gesamt = 0.060;
    };
    struct Zurueck {
        ui::MessFenster::EinstellDialog& d;
        ui::MessFenster::EinstellDialog alt;
        ~Zurueck() { d = alt; }
    } zurueck{dialog, vorher};
    QPointer<FormParallel> f = oeffnen(pfad);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(text(f, true, PPanel::ParallelGesamt), QStringLiteral("0.020"));
    QAction* einricht = f->knopf(QStringLiteral("EINRICHTEN"));
    ASSERT_TRUE(einricht->isEnabled());
    einricht->trigger();
    EXPECT_TRUE(warten([f] { return text(f, true, PPanel::ParallelGesamt) == QStringLiteral("0.040"); }));
    EXPECT_EQ(text(f, true, PPanel::LinieGesamt), QStringLiteral("±0.030"));
    EXPECT_TRUE(sichtbar(f, true, PPanel::ParallelErgebnis));
}

// Pictures for the README: both kinds, lines A and B, tolerance bands, metric
// and imperial. Run under Xvfb with LUNQAR_SCREENSHOT_DIR (make screenshot).
class ParallelBilder : public ParallelAnzeigeFenster {
protected:
    struct Bild {
        const char* datei;
        int art;
        int linie;     // current line: 1 A, 2 B
        bool relativ;  // BEZUG
        int massArt;
    };

    // Eleven MPs over 2000 mm; line B leans against line A.
    QString schreiben(const Bild& b)
    {
        app().AktMessArt = b.art;
        ParArbeit a = parArbeit();
        p_NeuesDokument(a);
        DateiSatz_P& d = *a.datei;
        MPBlock m;
        m.AnzMPs = 11;
        m.Distanz = 2000;
        m.MPAbstand = 200;
        m.AktMP = 6;
        for (int i = 1; i <= 11; ++i)
            m.Z[std::size_t(i)] = (i - 1) * 200.0;
        d.MPBasis = m;
        d.MPMess = m;
        for (AchsDatei_P* x : {&d.X, &d.Y}) {
            for (TolWerte_P* t : {&x->TolBasis, &x->TolML}) {
                t->ParallelGesamt = 0.030;
                t->Gesamt = 0.008;
                t->WertPro = 0.005;
                t->ProEinheit = 1000;
            }
        }
        MessKopf_P& k = *a.kopf;
        k.MPBlock = m;
        k.NKStellen = 2;
        k.SFak = 2;
        k.WinkelDaten_P.Sollwinkel = b.art == 3 ? 90 : 0;
        k.WinkelDaten_P.PentaFehler = 3.6 / 3600;
        auto linie = [&](double neigung, double phase) {
            for (AchsDaten_P* x : {a.x, a.y}) {
                x->Werte[0] = 11;
                const double f = x == a.x ? 1.0 : -0.7;
                for (int i = 1; i <= 11; ++i)
                    x->Werte[std::size_t(i)] =
                        f * 0.004 * std::sin(i / 2.3 + phase) + neigung * (i - 1) * 200.0 + 0.001 * ((i * 7) % 3);
            }
        };
        linie(2e-6, 0.0);
        a.x->StatBlock_P.ToleranzBezug = 1;
        a.y->StatBlock_P.ToleranzBezug = 1;
        p_PutML(a);
        p_GetML(a, 2);
        a.kopf->MPBlock.AktMP = 6;
        linie(9e-6, 1.1);
        p_PutML(a);
        if (b.linie == 1) {
            p_GetML(a, 1);
            a.kopf->MPBlock.AktMP = 6;
        }
        AnzeigeSchalter_P& s = a.kopf->AnzeigeSchalter_P;
        s.GerOderPar = b.relativ ? 0 : -1;
        s.x = s.s = s.R = s.t = s.w = -1;
        a.kopf->Auswertung = 1;
        p_PutML(a);
        QString pfad = m_umgebung.pfad(QString::fromLatin1(b.datei) + (b.art == 3 ? QStringLiteral(".R") : QStringLiteral(".P")));
        EXPECT_TRUE(p_DateiSpeichern(a, pfad));
        app().records.ParKopf = MessKopf_P{};
        return pfad;
    }
};

TEST_F(ParallelBilder, DISABLED_Bildschirmfoto)
{
    const QString ordner = qEnvironmentVariable("LUNQAR_SCREENSHOT_DIR");
    ASSERT_FALSE(ordner.isEmpty());
    ASSERT_TRUE(simStarten({}));
    const Bild bilder[] = {
        {"parallelism-line-b", MessArt::Parallelitaet, 2, true, 0},
        {"parallelism-line-a", MessArt::Parallelitaet, 1, false, 0},
        {"squareness-line-b", MessArt::Rechtwinkligkeit, 2, true, 0},
        {"squareness-imperial", MessArt::Rechtwinkligkeit, 1, false, 1},
    };
    for (const Bild& b : bilder) {
        app().MassArt = b.massArt;
        QPointer<FormParallel> f = oeffnen(schreiben(b));
        ASSERT_NE(f, nullptr) << b.datei;
        f->resize(1280, 990);
        f->knopf(QStringLiteral("STATISTIK"))->trigger();
        if (b.linie == 1 && b.massArt == 0)
            f->knopf(QStringLiteral("XYAMPL"))->trigger(); // the range toolbars too
        f->aktualisieren(0);
        warten([] { return false; }, 600);
        ASSERT_TRUE(f->grab().save(QDir(ordner).filePath(QString::fromLatin1(b.datei) + QStringLiteral(".png"))));
        QTimer::singleShot(0, f, [f] { f->close(); });
        m_msgs.script.antworten = {MsgAntwort::No};
        warten([f] { return f.isNull(); });
        if (f)
            delete f;
    }
    app().MassArt = 0;
}

} // namespace
} // namespace lunqar::test
