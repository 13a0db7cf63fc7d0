// What the parallelism and squareness diagrams show, computed without
// widgets: deviations, angle texts and angle-line ends of both kinds and
// every plane and turn direction, statistics and tolerance texts, the panels
// the tolerance key shows, the background decision.
#include "core/formate.h"
#include "core/leerwert.h"
#include "core/records_p.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_diagramm.h"
#include "parallelism/p_richtung.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

namespace lunqar {
namespace {

// The measurement of the checks: Z 0/1000/2000 mm; line A (the reference
// line) X = Y = 0, 0.010, 0.020; line B X = Y = 0.005, 0.025, 0.045, current.
struct Messung {
    // Tests for the widget-free computation of what the parallelism and squareness diagrams show.
    // `Messung` builds a fixed three-MP set-up, fits the reference line A into each axis's
    // regression, and routes `zeichne` into `p_DiagrammRechnen`. The tests compare the resulting
    // deviations, panel texts and line flags with hand-computed values. Standalone helpers for
    // tolerance texts, panel visibility and axis labels are tested directly. `art` 2 selects
    // parallelism and 3 squareness, and `massArt` 1 switches to mils.
    MessKopf_P kopf;
    AchsDaten_P x;
    AchsDaten_P y;

    explicit Messung(std::initializer_list<double> linieB = {0.005, 0.025, 0.045})
    {
        // The C locale makes numbers use a decimal point, which every expected text below relies
        // on.
        lunqar::RegionaleinstellungenSetzen(QLocale::c());
        kopf.MPBlock.AnzMPs = 3;
        kopf.MPBlock.Distanz = 2000;
        kopf.MPBlock.MPAbstand = 1000;
        kopf.MPBlock.AktMP = 1;
        for (int i = 1; i <= 3; ++i)
            kopf.MPBlock.Z[std::size_t(i)] = (i - 1) * 1000.0;
        kopf.NKStellen = 2;
        kopf.SFak = 1;
        kopf.Auswertung = 0;
        kopf.LinienKopf_P.LinienNr = 2;
        kopf.LinienKopf_P.ErsterMP = 1;
        kopf.LinienKopf_P.LetzterMP = 3;
        kopf.AnzeigeSchalter_P.GerOderPar = 0;
        kopf.WinkelDaten_P.MessEbene = QStringLiteral("X");
        kopf.WinkelDaten_P.WinkelRichtung = QStringLiteral("CCW");
        // Reference line A, counted at index 0 like the axis arrays, rising 0.010 mm per 1000 mm.
        MPFeld a{};
        a[0] = 3;
        a[1] = 0;
        a[2] = 0.010;
        a[3] = 0.020;
        for (AchsDaten_P* achse : {&x, &y}) {
            achse->Werte.fill(LeerWert);
            achse->Werte[0] = 3;
            int i = 1;
            for (double w : linieB)
                achse->Werte[std::size_t(i++)] = w;
            // The fit of line A is stored in each axis's `Regression_P`, so line B's values are
            // later compared against it.
            p_Regression(kopf, a, achse->Regression_P);
        }
    }

    PDiagrammWerte zeichne(bool istX, int art = 2, int massArt = 0)
    {
        PDiagrammWerte w;
        p_DiagrammRechnen(kopf, istX ? x : y, istX ? QStringLiteral("X") : QStringLiteral("Y"), art, massArt, w);
        return w;
    }
};

// Fails with the panel index when a panel was left unset, and returns its text either way.
QString text(const PDiagrammWerte& w, int panel)
{
    EXPECT_TRUE(w.panels.gesetzt[std::size_t(panel)]) << panel;
    return w.panels.text[std::size_t(panel)];
}

TEST(PDiagramm, ParallelitaetRelativ)
{
    // Also with the plane X and "CW": parallelism has no prism.
    for (const char* drehung : {"CCW", "CW"}) {
        Messung m;
        m.kopf.WinkelDaten_P.WinkelRichtung = QString::fromLatin1(drehung);
        m.kopf.WinkelDaten_P.PentaFehler = 3.6 / 3600;
        m.kopf.AnzeigeSchalter_P.w = -1;
        m.kopf.AnzeigeSchalter_P.t = -1;
        m.x.StatBlock_P.TolWerte_P.ParallelGesamt = 0.020;
        for (const bool istX : {true, false}) {
            const PDiagrammWerte w = m.zeichne(istX);
            // Line B minus line A gives 5, 15, 25 µm. After removing the offset at the first MP
            // this leaves 0, 10, 20 µm. The slope difference of 1e-5 rad shows as 2.063″.
            EXPECT_NEAR(w.abw[1], 0.0, 1e-12);
            EXPECT_NEAR(w.abw[2], 0.010, 1e-9);
            EXPECT_NEAR(w.abw[3], 0.020, 1e-9);
            EXPECT_EQ(text(w, PPanel::Winkel), QStringLiteral("c 2.063\""));
            // An end of 0.020 mm equals the range `r` exactly, and the line is drawn only when the
            // end is strictly inside the range.
            EXPECT_NEAR(w.winkelLinienEnde, 0.020, 1e-9);
            // The range is ±20µm: a line ending on the border is not drawn.
            EXPECT_DOUBLE_EQ(w.r, 0.02);
            EXPECT_FALSE(w.winkelLinie);
            if (istX) {
                EXPECT_EQ(text(w, PPanel::ParallelErgebnis), QStringLiteral("0.020"));
            } else {
                EXPECT_EQ(text(w, PPanel::ParallelErgebnis), QStringLiteral("?.?")); // no tolerance set on Y
            }
        }
    }
}

TEST(PDiagramm, RechtwinkligkeitMitPrismaJeEbeneUndDrehrichtung)
{
    struct Achse {
        double d2, d3;
        const char* winkel;
        double e;
    };
    // With a prism error of 3.6″ (tan ≈ 1.7453e-5), the axis in the measuring plane gains 17.453
    // µm per 1000 mm for CCW and loses it for CW. So 0.010 becomes 0.027453 or −0.007453, and the
    // angle becomes 2.063″ + 3.6″ = 5.663″ for CCW. The other axis keeps the plain 0.010/0.020.
    const Achse prismaCCW{0.027453, 0.054907, "c 90° 0' 5.663\"", 0.054907};
    const Achse prismaCW{-0.007453, -0.014907, "c 90° 0' 1.537\"", 0.014907};
    const Achse andere{0.010, 0.020, "c 90° 0' 2.063\"", 0.020};
    struct Fall {
        const char* ebene;
        const char* drehung;
        Achse x, y;
    } faelle[] = {
        {"X", "CCW", prismaCCW, andere},
        {"X", "CW", prismaCW, andere},
        {"Y", "CCW", andere, prismaCCW},
        {"Y", "CW", andere, prismaCCW}, // the turn direction counts on the X plane only
    };
    for (const Fall& f : faelle) {
        Messung m;
        m.kopf.WinkelDaten_P.Sollwinkel = 90;
        m.kopf.WinkelDaten_P.PentaFehler = 3.6 / 3600;
        m.kopf.WinkelDaten_P.MessEbene = QString::fromLatin1(f.ebene);
        m.kopf.WinkelDaten_P.WinkelRichtung = QString::fromLatin1(f.drehung);
        m.kopf.AnzeigeSchalter_P.w = -1;
        for (const bool istX : {true, false}) {
            SCOPED_TRACE(std::string(f.ebene) + " " + f.drehung + (istX ? " X" : " Y"));
            const Achse& soll = istX ? f.x : f.y;
            const PDiagrammWerte w = m.zeichne(istX, 3);
            EXPECT_NEAR(w.abw[1], 0.0, 1e-12);
            EXPECT_NEAR(w.abw[2], soll.d2, 1e-6);
            EXPECT_NEAR(w.abw[3], soll.d3, 1e-6);
            EXPECT_EQ(text(w, PPanel::Winkel), QString::fromUtf8(soll.winkel));
            EXPECT_NEAR(w.winkelLinienEnde, soll.e, 1e-6);
            EXPECT_EQ(w.winkelLinie, std::abs(w.winkelLinienEnde) < w.r);
            EXPECT_DOUBLE_EQ(w.winkelBreite, 1.3); // fewer than 15 characters
        }
    }
}

TEST(PDiagramm, LinieAufDerErwartetenRichtungZeigtNullUndDenSollwinkel)
{
    // X plane, CCW, prism 3.6": the expected direction on X is
    // u = Steigung - tan(3.6") = -7.453293e-6.
    const double u = 1e-5 - std::tan(3.6 / 3600 * P_PI / 180);
    EXPECT_NEAR(u, -7.453293e-6, 1e-12);
    Messung m({0.050, 0.050 + 1000 * u, 0.050 + 2000 * u});
    m.kopf.WinkelDaten_P.Sollwinkel = 90;
    m.kopf.WinkelDaten_P.PentaFehler = 3.6 / 3600;
    m.kopf.AnzeigeSchalter_P.w = -1;
    const PDiagrammWerte w = m.zeichne(true, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(w.abw[std::size_t(i)], 0.0, 1e-12) << i;
    EXPECT_EQ(text(w, PPanel::Winkel), QStringLiteral("c 90° 0' 0.000\""));
    EXPECT_NEAR(w.winkelLinienEnde, 0.0, 1e-12);
}

TEST(PDiagramm, OhneGueltigeGeradeKeinRelativerWinkel)
{
    Messung m;
    m.kopf.AnzeigeSchalter_P.w = -1;
    // Without a valid reference fit, the relative angle falls back to a placeholder and no angle
    // line is drawn.
    m.x.Regression_P.Gueltig = 0; // the reference line has no fit yet
    PDiagrammWerte w = m.zeichne(true);
    EXPECT_EQ(text(w, PPanel::Winkel), QStringLiteral("c ?.?°"));
    EXPECT_DOUBLE_EQ(w.winkelBreite, 1.3);
    EXPECT_FALSE(w.winkelOk || w.winkelLinie);
    // A line with a single reading has no fit of its own either.
    Messung e({0.005});
    e.kopf.AnzeigeSchalter_P.w = -1;
    w = e.zeichne(true);
    EXPECT_EQ(text(w, PPanel::Winkel), QStringLiteral("c ?.?°"));
}

TEST(PDiagramm, RelativInZoll)
{
    // Deviations, range and the end of the angle line in mils.
    Messung m;
    m.kopf.AnzeigeSchalter_P.w = -1;
    const PDiagrammWerte w = m.zeichne(true, 2, 1);
    // Millimetres are divided by 0.0254, so 0.020 mm becomes 0.787 mil. That lies inside the ±1
    // mil range, so unlike the metric case the angle line is drawn. The angle itself stays in arc
    // seconds.
    EXPECT_NEAR(w.abw[3], 0.020 / 0.0254, 1e-9);
    EXPECT_NEAR(w.winkelLinienEnde, 0.020 / 0.0254, 1e-9);
    EXPECT_EQ(text(w, PPanel::Winkel), QStringLiteral("c 2.063\""));
    EXPECT_EQ(text(w, PPanel::Bereich), QStringLiteral("[±1mil]"));
    EXPECT_TRUE(w.winkelLinie);
}

TEST(PDiagramm, LinieFuerSichStatistikUndWinkel)
{
    Messung m;
    MessKopf_P& k = m.kopf;
    k.AnzeigeSchalter_P.GerOderPar = -1;
    k.AnzeigeSchalter_P.x = k.AnzeigeSchalter_P.s = k.AnzeigeSchalter_P.R = k.AnzeigeSchalter_P.w = -1;
    PDiagrammWerte w = m.zeichne(true);
    // For 5, 25, 45 µm the mean is 25 µm, the sample deviation is √((20² + 0 + 20²)/2) = 20 µm,
    // and the span is 40 µm.
    EXPECT_EQ(text(w, PPanel::Mittel), QStringLiteral("x 0.025"));
    EXPECT_EQ(text(w, PPanel::Sigma), QStringLiteral("±1s 0.020"));
    EXPECT_EQ(text(w, PPanel::Spanne), QStringLiteral("R 0.040"));
    EXPECT_EQ(text(w, PPanel::Winkel), QStringLiteral("a ?.?°")); // raw: no line of its own
    EXPECT_NEAR(m.x.StatBlock_P.Mittel, 0.025, 1e-12);
    EXPECT_NEAR(m.x.StatBlock_P.Max, 0.045, 1e-12);
    EXPECT_TRUE(w.mittelLinie && w.sigmaLinien && w.spanneLinien);
    EXPECT_FALSE(w.winkelLinie);

    // Evaluation 1 gives line B its own fit: a slope of 2e-5 rad shows as 4.125″.
    k.Auswertung = 1;
    w = m.zeichne(true);
    EXPECT_EQ(text(w, PPanel::Winkel), QStringLiteral("a 4.125\""));
    EXPECT_NEAR(w.winkel * 3600, 4.1253, 1e-3);
    EXPECT_DOUBLE_EQ(w.winkelBreite, 1.3);

    // Imperial: deviations and statistics in mils.
    k.Auswertung = 0;
    w = m.zeichne(true, 2, 1);
    // 0.025/0.0254 = 0.984 mil and 0.040/0.0254 = 1.575 mil.
    EXPECT_EQ(text(w, PPanel::Mittel), QStringLiteral("x 0.984"));
    EXPECT_EQ(text(w, PPanel::Spanne), QStringLiteral("R 1.575"));
}

TEST(PDiagramm, SigmaLinienUmDenMittelwertDesGezeigten)
{
    Messung m;
    m.kopf.AnzeigeSchalter_P.GerOderPar = -1;
    m.kopf.AnzeigeSchalter_P.s = -1;
    // The sigma lines must use the mean of the shown readings (25 ± 20 µm → 45 and 5 µm), not this
    // stored value, and the stored mean must stay untouched.
    m.x.StatBlock_P.Mittel = 0.5; // left over from another line; the mean switch is off
    m.x.Bereich.BereichModus = 1;
    m.x.Bereich.HandBereich = 0.05;
    const PDiagrammWerte w = m.zeichne(true);
    EXPECT_NEAR(w.sigmaOben, 0.045, 1e-12);
    EXPECT_NEAR(w.sigmaUnten, 0.005, 1e-12);
    EXPECT_TRUE(w.sigmaLinien);
    EXPECT_DOUBLE_EQ(m.x.StatBlock_P.Mittel, 0.5);
    EXPECT_TRUE(w.geklemmt);
}

TEST(PDiagramm, OhneMesswertePlatzhalter)
{
    Messung m({});
    MessKopf_P& k = m.kopf;
    k.AnzeigeSchalter_P.GerOderPar = -1;
    k.AnzeigeSchalter_P.x = k.AnzeigeSchalter_P.s = k.AnzeigeSchalter_P.R = k.AnzeigeSchalter_P.w =
        k.AnzeigeSchalter_P.t = -1;
    k.Auswertung = 1;
    m.x.StatBlock_P.TolWerte_P.Gesamt = 0.02;
    const PDiagrammWerte w = m.zeichne(true);
    // With no readings every statistic shows a placeholder and nothing is drawn. The angle shows
    // zero rather than a placeholder.
    EXPECT_EQ(text(w, PPanel::Mittel), QStringLiteral("x  ?.?"));
    EXPECT_EQ(text(w, PPanel::Sigma), QStringLiteral("±1s ?.?"));
    EXPECT_EQ(text(w, PPanel::Spanne), QStringLiteral("R ?.?"));
    EXPECT_EQ(text(w, PPanel::Winkel), QStringLiteral("a 0.000\""));
    EXPECT_EQ(text(w, PPanel::LinieErgebnis), QStringLiteral("?.?"));
    EXPECT_EQ(text(w, PPanel::Lokal), QStringLiteral("?.?/?/?"));
    EXPECT_EQ(text(w, PPanel::Wert), QStringLiteral("?.?"));
    EXPECT_EQ(text(w, PPanel::WertZoom), QStringLiteral("?.?"));
    EXPECT_FALSE(w.kurve || w.band || w.mittelLinie || w.sigmaLinien || w.spanneLinien);
}

TEST(PDiagramm, ToleranzbandUndLokaleAbweichung)
{
    Messung m;
    MessKopf_P& k = m.kopf;
    k.AnzeigeSchalter_P.GerOderPar = -1;
    k.AnzeigeSchalter_P.t = -1;
    StatBlock_P& s = m.x.StatBlock_P;
    s.TolWerte_P.Gesamt = 0.02;
    s.TolWerte_P.ProEinheit = 1000;
    // With tolerance reference 1 the band is centred on zero at half the total (±0.010), and the
    // result shows the maximum and minimum. With reference 0, further down, the band starts at the
    // minimum 5 µm, reaches 5 + 20 = 25 µm, and the result is the span of 40 µm.
    s.ToleranzBezug = 1;
    PDiagrammWerte w = m.zeichne(true);
    EXPECT_EQ(text(w, PPanel::LinieErgebnis), QStringLiteral("0.045 , 0.005"));
    EXPECT_EQ(text(w, PPanel::Lokal), QStringLiteral("0.020/1000.0/1"));
    EXPECT_TRUE(w.band);
    EXPECT_DOUBLE_EQ(w.bandOben, 0.01);
    EXPECT_DOUBLE_EQ(w.bandUnten, -0.01);
    s.ToleranzBezug = 0;
    w = m.zeichne(true);
    EXPECT_EQ(text(w, PPanel::LinieErgebnis), QStringLiteral("0.040"));
    EXPECT_NEAR(w.bandUnten, 0.005, 1e-12);
    EXPECT_NEAR(w.bandOben, 0.025, 1e-12);
    // MPs not equidistant: no local deviation.
    k.MPBlock.Z[2] = 900;
    w = m.zeichne(true);
    EXPECT_EQ(text(w, PPanel::Lokal), QStringLiteral("-.--- / -.- / -"));
}

TEST(PDiagramm, HintergrundNurBeiNeuemBereich)
{
    Messung m;
    m.kopf.AnzeigeSchalter_P.GerOderPar = -1;
    // The automatic range picks ±50 µm for readings up to 45 µm and stores it as the manual range.
    // The range panel is set only when a new background is needed.
    PDiagrammWerte w = m.zeichne(true);
    EXPECT_TRUE(w.neuerHintergrund);
    EXPECT_EQ(text(w, PPanel::Bereich), QStringLiteral("[±50µm]"));
    EXPECT_DOUBLE_EQ(m.x.Bereich.HandBereich, 0.05);
    w = m.zeichne(true);
    EXPECT_FALSE(w.neuerHintergrund);
    EXPECT_FALSE(w.panels.gesetzt[PPanel::Bereich]);
    // A reading of 90 µm leaves the ±50 µm range, so the background is rebuilt.
    m.x.Werte[3] = 0.090;
    w = m.zeichne(true);
    EXPECT_TRUE(w.neuerHintergrund);
    m.x.Bereich.LetzterBereich = 0; // what p_ResetZoom does
    EXPECT_TRUE(m.zeichne(true).neuerHintergrund);
}

TEST(PDiagramm, WertAmAktuellenMP)
{
    Messung m;
    m.kopf.AnzeigeSchalter_P.GerOderPar = -1;
    m.kopf.MPBlock.AktMP = 2;
    PDiagrammWerte w = m.zeichne(true);
    // The value panels show the reading at the current MP (MP 2 here), followed by a trailing
    // space.
    EXPECT_EQ(text(w, PPanel::Wert), QStringLiteral("0.025 "));
    EXPECT_EQ(text(w, PPanel::WertZoom), QStringLiteral("0.025 "));
    m.x.Werte[2] = LeerWert;
    w = m.zeichne(true);
    EXPECT_EQ(text(w, PPanel::Wert), QStringLiteral("?.?"));
}

TEST(PDiagramm, ToleranzTexteMetrischUndZoll)
{
    StatBlock_P s;
    s.ToleranzBezug = 1;
    s.TolWerte_P.Gesamt = 0.020;
    s.TolWerte_P.WertPro = 0.010;
    s.TolWerte_P.ProEinheit = 1000;
    s.TolWerte_P.ParallelGesamt = 0.020;
    // Reference 1 halves the total into ±0.010. In mils, 0.010 mm becomes 0.4 and 1000 mm becomes
    // 39, while the parallel total of 0.020 mm shows as 0.8.
    PToleranzTexte t = p_ToleranzTexte(s, 0);
    EXPECT_EQ(t.gesamt, QStringLiteral("±0.010"));
    EXPECT_EQ(t.proLaenge, QStringLiteral("0.010/1000.0"));
    EXPECT_EQ(t.parallel, QStringLiteral("0.020"));
    t = p_ToleranzTexte(s, 1);
    EXPECT_EQ(t.gesamt, QStringLiteral("±0.4"));
    EXPECT_EQ(t.proLaenge, QStringLiteral("0.4/39"));
    EXPECT_EQ(t.parallel, QStringLiteral("0.8"));
    s.ToleranzBezug = 0;
    EXPECT_EQ(p_ToleranzTexte(s, 0).gesamt, QStringLiteral("0.020"));
    // A default-constructed tolerance block gives placeholders in all three texts.
    s.TolWerte_P = TolWerte_P{};
    s.ToleranzBezug = 1;
    t = p_ToleranzTexte(s, 0);
    EXPECT_EQ(t.gesamt, QStringLiteral("±?.?"));
    EXPECT_EQ(t.proLaenge, QStringLiteral("?.? / ?"));
    EXPECT_EQ(t.parallel, QStringLiteral("?.?"));
}

TEST(PDiagramm, ToleranzPanelsJeTasteUndAuswertung)
{
    // When the first flag is set, panels 4–9 are visible if the second flag is true and panels
    // 10–13 if it is false. When the first flag is clear, no panel is visible.
    for (int k = 0; k < PPanel::Anzahl; ++k) {
        const bool linie = k >= 4 && k <= 9;
        const bool parallel = k >= 10 && k <= 13;
        EXPECT_EQ(p_ToleranzPanelSichtbar(k, true, true), linie) << k;
        EXPECT_EQ(p_ToleranzPanelSichtbar(k, true, false), parallel) << k;
        EXPECT_FALSE(p_ToleranzPanelSichtbar(k, false, true)) << k;
        EXPECT_FALSE(p_ToleranzPanelSichtbar(k, false, false)) << k;
    }
}

TEST(PDiagramm, BeschriftungVonLinieUndMP)
{
    Messung m;
    m.kopf.MPBlock.AktMP = 7;
    EXPECT_EQ(p_AchsMPText(m.kopf, true), QStringLiteral("XB7"));
    EXPECT_EQ(p_AchsMPText(m.kopf, false), QStringLiteral("YB7"));
    m.kopf.LinienKopf_P.LinienNr = 1;
    EXPECT_EQ(p_AchsMPText(m.kopf, true), QStringLiteral("XA7"));
}

} // namespace
} // namespace lunqar
