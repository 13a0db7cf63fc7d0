// The diagrams and their panels in the parallelism window: a file from the
// file routines opened from the main window, the statistics, evaluation,
// tolerance, range and zoom keys, metric and imperial.
#include "anzeige_fixture.h"
#include "core/formate.h"

namespace lunqar::test {
namespace {

TEST_F(ParallelAnzeigeFenster, DateiMitZweiLinienZeigtWinkelToleranzenUndStatistik)
{
    lunqar::RegionaleinstellungenSetzen(QLocale::c());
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

} // namespace
} // namespace lunqar::test
