// What a straightness diagram shows, computed without widgets: range and
// background decision, statistics lines and panels, tolerance band, the range
// toolbar, numeric zoom, tolerance texts and the mouse editing of MP positions.
#include "core/formate.h"
#include "core/leerwert.h"
#include "straightness/g_bereich.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <vector>

using namespace lunqar;

namespace {

constexpr double Leer = LeerWert;

// Header and axis are kept together because g_DiagrammRechnen reads the first and writes results
// back into the second, its StatBlock_G and Bereich.
struct Linie {
    MessKopf_G kopf;
    AchsDaten_G achse;
};

// n MPs `abstand` mm apart with the readings given (raw evaluation, 4 decimals).
Linie linie(const std::vector<double>& werte, double abstand = 100.0)
{
    // Distance is abstand * (n - 1) and Z runs 0, abstand, 2 * abstand, ...; both references span
    // the whole line and Werte[0] holds the count.
    Linie l;
    const int n = static_cast<int>(werte.size());
    l.kopf.MPBlock.AnzMPs = static_cast<Integer>(n);
    l.kopf.MPBlock.MPAbstand = abstand;
    l.kopf.MPBlock.Distanz = abstand * (n - 1);
    for (int i = 1; i <= n; ++i)
        l.kopf.MPBlock.Z[i] = (i - 1) * abstand;
    l.kopf.MPBlock.AktMP = 1;
    l.kopf.NKStellen = 2; // "0.000"
    // SFak 2 makes the sigma panel and lines use two sigmas.
    l.kopf.SFak = 2;
    l.kopf.REF1 = 1;
    l.kopf.REF2 = static_cast<Integer>(n);
    l.achse.Werte.fill(Leer);
    l.achse.Werte[0] = n;
    for (int i = 1; i <= n; ++i)
        l.achse.Werte[i] = werte[i - 1];
    return l;
}

class BereichTest : public ::testing::Test {
protected:
    // The C locale fixes '.' as the decimal point in every expected text.
    void SetUp() override { lunqar::RegionaleinstellungenSetzen(QLocale::c()); }
    void TearDown() override { lunqar::RegionaleinstellungenSetzen(QLocale::system()); }
};

} // namespace

TEST_F(BereichTest, BackgroundIsRedrawnOnlyWhenTheRoundedRangeChanges)
{
    Linie l = linie({0.001, 0.003, -0.004, 0.002});
    GDiagrammWerte w;
    // The largest deviation 0.004 rounds up to 0.005 on the range ladder (0.002, 0.005, 0.01,
    // 0.02, as the toolbar test steps through it); the result is also stored as LetzterBereich and
    // HandBereich, which is why a later switch to HAND keeps it.
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_TRUE(w.neuerHintergrund);
    EXPECT_DOUBLE_EQ(w.r, 0.005);
    EXPECT_EQ(w.label, QStringLiteral("±5µm"));
    EXPECT_EQ(w.panels.text[GPanel::Bereich], QStringLiteral("[±5µm]"));
    EXPECT_DOUBLE_EQ(l.achse.Bereich.LetzterBereich, 0.005);
    EXPECT_DOUBLE_EQ(l.achse.Bereich.HandBereich, 0.005);

    // A new reading inside the same rounded range keeps the background.
    l.achse.Werte[2] = 0.0045;
    // 0.0045 still rounds to 0.005, equal to LetzterBereich, so neither the background nor the
    // range panel is renewed.
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_FALSE(w.neuerHintergrund);
    EXPECT_FALSE(w.panels.gesetzt[GPanel::Bereich]);

    // Changing only the grid shows nothing until the background is invalidated.
    l.kopf.AnzeigeSchalter_G.Gitter = -1;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_FALSE(w.neuerHintergrund);
    // Setting LetzterBereich to 0 is what forces a redraw; numeric zoom does the same.
    l.achse.Bereich.LetzterBereich = 0;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_TRUE(w.neuerHintergrund);

    // A larger deviation moves up the ladder.
    l.achse.Werte[3] = -0.012;
    // 0.012 lies above 0.01, so the next step, 0.02, is taken.
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_TRUE(w.neuerHintergrund);
    EXPECT_EQ(w.label, QStringLiteral("±20µm"));
}

TEST_F(BereichTest, StatisticsPanelsAndLines)
{
    Linie l = linie({0.001, 0.003, Leer, -0.002, 0.002});
    l.kopf.AnzeigeSchalter_G.x = -1;
    l.kopf.AnzeigeSchalter_G.s = -1;
    l.kopf.AnzeigeSchalter_G.R = -1;
    GDiagrammWerte w;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    // Mean 0.001, sigma sqrt((4*1.8e-5 - 1.6e-5) / 12) = 0.0021602, R 0.005.
    EXPECT_NEAR(l.achse.StatBlock_G.Mittel, 0.001, 1e-12);
    EXPECT_NEAR(l.achse.StatBlock_G.Sigma, std::sqrt((4 * 1.8e-5 - 1.6e-5) / 12), 1e-12);
    EXPECT_EQ(w.panels.text[GPanel::Mittel], QStringLiteral("x 0.001"));
    // Two sigmas of 0.0021602 are 0.00432, shown with three decimals as 0.004; R is 0.003 -
    // (-0.002).
    EXPECT_EQ(w.panels.text[GPanel::Sigma], QStringLiteral("±2s 0.004"));
    EXPECT_EQ(w.panels.text[GPanel::Spanne], QStringLiteral("R 0.005"));
    EXPECT_TRUE(w.mittelLinie);
    EXPECT_FALSE(w.sigmaLinien); // 0.001 + 0.00432 lies beyond r = 0.005
    EXPECT_TRUE(w.spanneLinien);
    EXPECT_DOUBLE_EQ(w.max, 0.003);
    EXPECT_DOUBLE_EQ(w.min, -0.002);

    l.kopf.SFak = 1;
    // With one sigma, 0.001 + 0.00216 lies inside 0.005, so the lines appear at the mean plus and
    // minus one sigma.
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_TRUE(w.sigmaLinien);
    EXPECT_NEAR(w.sigmaOben, 0.001 + l.achse.StatBlock_G.Sigma, 1e-12);
    EXPECT_NEAR(w.sigmaUnten, 0.001 - l.achse.StatBlock_G.Sigma, 1e-12);
}

TEST_F(BereichTest, SigmaLinesLieAroundTheMeanOfTheDataShownNotAStoredMean)
{
    // A file loaded with the mean switch off still carries the mean of an
    // earlier evaluation; the lines must follow what is on screen.
    Linie l = linie({0.001, 0.003, -0.002, 0.002});
    l.kopf.SFak = 1;
    l.kopf.AnzeigeSchalter_G.s = -1;
    l.achse.StatBlock_G.Mittel = 0.004;
    GDiagrammWerte w;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    const double m = 0.001;
    // The sigma is the one computed on this call from the same four readings.
    const double s = l.achse.StatBlock_G.Sigma;
    EXPECT_NEAR(w.sigmaOben, m + s, 1e-12);
    EXPECT_NEAR(w.sigmaUnten, m - s, 1e-12);
    EXPECT_DOUBLE_EQ(l.achse.StatBlock_G.Mittel, 0.004); // the mean field is the x switch's
}

TEST_F(BereichTest, MissingDataGivesPlaceholdersAndNoLines)
{
    Linie l = linie({Leer, Leer, Leer});
    // Switch order Gitter, x, s, R, t, SigmaMP: every statistic and the band are asked for, yet
    // with no reading only placeholders come out.
    l.kopf.AnzeigeSchalter_G = {0, -1, -1, -1, -1, 0};
    l.achse.StatBlock_G.Gesamt = 0.01;
    GDiagrammWerte w;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_EQ(w.panels.text[GPanel::Mittel], QStringLiteral("x  ?.?"));
    EXPECT_EQ(w.panels.text[GPanel::Sigma], QStringLiteral("±2s ?.?"));
    EXPECT_EQ(w.panels.text[GPanel::Spanne], QStringLiteral("R ?.?"));
    EXPECT_EQ(w.panels.text[GPanel::Extreme], QStringLiteral("?.?"));
    EXPECT_EQ(w.panels.text[GPanel::Lokal], QStringLiteral("?.? / ? z ?"));
    EXPECT_EQ(w.panels.text[GPanel::Wert], QStringLiteral("?.?"));
    EXPECT_EQ(w.panels.text[GPanel::WertZoom], QStringLiteral("?.?"));
    EXPECT_EQ(w.panels.text[GPanel::Position], QStringLiteral("???"));
    EXPECT_FALSE(w.mittelLinie || w.sigmaLinien || w.spanneLinien || w.band || w.kurve);
    // The current-MP line is drawn even when the axis holds no reading.
    EXPECT_TRUE(w.aktMPLinie);
    // The mean is written back as Leer rather than left at an earlier value.
    EXPECT_EQ(l.achse.StatBlock_G.Mittel, Leer);
}

TEST_F(BereichTest, MeanExactlyAtTheRangeDrawsNoLineButShowsTheText)
{
    Linie l = linie({0.005, 0.005});
    l.kopf.AnzeigeSchalter_G.x = -1;
    GDiagrammWerte w;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    // Both readings are 0.005, so mean and range coincide; the mean line is drawn only strictly
    // inside the range, while its text still appears.
    EXPECT_DOUBLE_EQ(w.r, 0.005);
    EXPECT_FALSE(w.mittelLinie);
    EXPECT_EQ(w.panels.text[GPanel::Mittel], QStringLiteral("x 0.005"));
}

TEST_F(BereichTest, ReferenceMarksFollowTheKindAndTheReadings)
{
    struct Fall {
        int messart;
        int ref2Wert; // 1: REF2 measured
        GRefMarken marken;
        bool rot;
    };
    // Kinds 0 and 1 mark nothing, 2 and 4 mark both references, 3 only REF1. The marks are red for
    // kind 2 when REF2 (MP 3) has a reading and for kind 3, whose REF1 has one; an empty REF2
    // leaves kinds 2 and 4 unred.
    for (const Fall f : {Fall{0, 1, GRefMarken::Keine, false}, Fall{1, 1, GRefMarken::Keine, false},
                         Fall{2, 1, GRefMarken::Ref1Ref2, true}, Fall{2, 0, GRefMarken::Ref1Ref2, false},
                         Fall{4, 0, GRefMarken::Ref1Ref2, false}, Fall{3, 0, GRefMarken::Ref1, true}}) {
        Linie l = linie({0.001, 0.002, 0.0});
        if (!f.ref2Wert)
            l.achse.Werte[3] = Leer;
        l.kopf.Messart = static_cast<Integer>(f.messart);
        GDiagrammWerte w;
        g_DiagrammRechnen(l.kopf, l.achse, 0, w);
        EXPECT_EQ(w.marken, f.marken) << f.messart;
        EXPECT_EQ(w.markenRot, f.rot) << f.messart << " " << f.ref2Wert;
    }
}

TEST_F(BereichTest, ToleranceBandByReference)
{
    struct Fall {
        int bezug;
        double gesamt;
        double oben, unten;
        const char* extreme;
    };
    // Deviations 0.001 .. -0.004, r = 0.005.
    for (const Fall f : {Fall{0, 0.004, 0.0, -0.004, "0.005"}, Fall{1, 0.004, 0.002, -0.002, "0.001 , -0.004"},
                         Fall{2, 0.004, 0.001, -0.003, "0.005"}, Fall{1, 0.02, 0.005, -0.005, "0.001 , -0.004"},
                         Fall{0, 0.02, 0.005, -0.004, "0.005"}}) {
        // Bezug 0 lays the band upward from the lowest deviation (-0.004 to 0.0), bezug 1 centres
        // it on zero (±0.002), bezug 2 hangs it down from the highest (0.001 to -0.003); a total
        // of 0.02 is cut to the range ±0.005. The extreme panel shows max and min for bezug 1 and
        // otherwise the span 0.001 - (-0.004) = 0.005.
        Linie l = linie({0.001, -0.004, 0.0});
        // Switch t is the one that asks for the band.
        l.kopf.AnzeigeSchalter_G.t = -1;
        l.achse.StatBlock_G.ToleranzBezug = static_cast<Integer>(f.bezug);
        l.achse.StatBlock_G.Gesamt = f.gesamt;
        GDiagrammWerte w;
        g_DiagrammRechnen(l.kopf, l.achse, 0, w);
        ASSERT_TRUE(w.band) << f.bezug;
        EXPECT_NEAR(w.bandOben, f.oben, 1e-12) << f.bezug << " " << f.gesamt;
        EXPECT_NEAR(w.bandUnten, f.unten, 1e-12) << f.bezug << " " << f.gesamt;
        EXPECT_EQ(w.panels.text[GPanel::Extreme], QString::fromUtf8(f.extreme));
    }
}

TEST_F(BereichTest, NoToleranceNoBand)
{
    Linie l = linie({0.001, -0.004, 0.0});
    l.kopf.AnzeigeSchalter_G.t = -1;
    GDiagrammWerte w;
    // A total tolerance of 0 counts as none: no band and a placeholder in the extreme panel.
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_FALSE(w.band);
    EXPECT_EQ(w.panels.text[GPanel::Extreme], QStringLiteral("?.?"));
}

TEST_F(BereichTest, LocalStraightnessOnlyOnEquidistantPositions)
{
    Linie l = linie({0.0, 0.002, -0.001, 0.003, 0.0});
    l.kopf.AnzeigeSchalter_G.t = -1;
    l.achse.StatBlock_G.Gesamt = 0.01;
    l.achse.StatBlock_G.ProEinheit = 200; // two spacings: windows of 3 MPs
    GDiagrammWerte w;
    // Windows 1..3 and 3..5 give 0.003 and 0.004; the tie at 3..5 does not replace MP 2. The text
    // is value/length/start MP.
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    // Largest span over 3 neighbours: MPs 2..4, 0.003 - (-0.001).
    EXPECT_EQ(w.panels.text[GPanel::Lokal], QStringLiteral("0.004/200.0/2"));

    // Imperial: deviations in mil, the length in inches.
    g_DiagrammRechnen(l.kopf, l.achse, 1, w);
    // 0.004 / 0.0254 = 0.157 mil, and 200 / 25.4 = 7.87, shown as 7.9 in.
    EXPECT_EQ(w.panels.text[GPanel::Lokal], QStringLiteral("0.157/7.9/2"));

    // After a mouse edit the positions are no longer equidistant; the band stays.
    l.kopf.MPBlock.Z[3] = 210;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    // Moving Z[3] from 200 to 210 breaks the equal spacing, so dashes replace the local value.
    EXPECT_EQ(w.panels.text[GPanel::Lokal], QStringLiteral("-.---- / -.- z -"));
    EXPECT_TRUE(w.band);
}

TEST_F(BereichTest, CurrentMPPanels)
{
    Linie l = linie({0.001, Leer, 0.0254});
    l.kopf.MPBlock.AktMP = 3;
    GDiagrammWerte w;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    // MP 3 holds 0.0254, shown to three decimals with a trailing space; its position is Z[3] =
    // 200.
    EXPECT_EQ(w.panels.text[GPanel::Wert], QStringLiteral("0.025 "));
    EXPECT_EQ(w.panels.text[GPanel::WertZoom], QStringLiteral("0.025 "));
    EXPECT_EQ(w.panels.text[GPanel::Position], QStringLiteral("200 "));
    // Imperial: the deviation in mil, the position still in whole mm.
    g_DiagrammRechnen(l.kopf, l.achse, 1, w);
    // 0.0254 mm is exactly 1 mil.
    EXPECT_EQ(w.panels.text[GPanel::Wert], QStringLiteral("1.000 "));
    EXPECT_EQ(w.panels.text[GPanel::Position], QStringLiteral("200 "));
    l.kopf.MPBlock.AktMP = 2;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    // The empty MP 2 blanks both the value and the position.
    EXPECT_EQ(w.panels.text[GPanel::Wert], QStringLiteral("?.?"));
    EXPECT_EQ(w.panels.text[GPanel::Position], QStringLiteral("???"));
}

TEST_F(BereichTest, OnlyTheSwitchedPanelsAreWritten)
{
    Linie l = linie({0.001, 0.002});
    GDiagrammWerte w;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    // With the switches as linie leaves them, panels 0 to 8 stay unwritten, while 9 to 12 are
    // written on every call.
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_FALSE(w.panels.gesetzt[k]) << k;
    for (int k : {9, 10, 11, 12})
        EXPECT_TRUE(w.panels.gesetzt[k]) << k;
}

TEST_F(BereichTest, RangeModesAndToolbar)
{
    Linie l = linie({0.001, -0.004, 0.0});
    GDiagrammWerte w;
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    // AUTO is the starting mode; under it geklemmt is false and the step buttons are inactive.
    EXPECT_FALSE(w.geklemmt);
    EXPECT_FALSE(BereichStufenAktiv(l.achse.Bereich));
    EXPECT_EQ(BereichModusTaste(l.achse.Bereich), QStringLiteral("AUTO"));

    // Switching to HAND keeps the range on screen; PLUS moves one step up.
    ASSERT_TRUE(BereichTaste(l.achse.Bereich, QStringLiteral("HAND"), 0));
    EXPECT_TRUE(BereichStufenAktiv(l.achse.Bereich));
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_DOUBLE_EQ(w.r, 0.005);
    EXPECT_TRUE(w.geklemmt);
    ASSERT_TRUE(BereichTaste(l.achse.Bereich, QStringLiteral("PLUS"), 0));
    // PLUS goes from 0.005 to 0.01, which renews the background.
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_DOUBLE_EQ(w.r, 0.01);
    EXPECT_TRUE(w.neuerHintergrund);
    ASSERT_TRUE(BereichTaste(l.achse.Bereich, QStringLiteral("MINUS"), 0));
    ASSERT_TRUE(BereichTaste(l.achse.Bereich, QStringLiteral("MINUS"), 0));
    // The two MINUS steps go 0.01, 0.005, 0.002.
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_DOUBLE_EQ(w.r, 0.002); // below the largest deviation: the curve is clipped

    // TOL: half the total tolerance when the whole tolerance exceeds the deviations.
    ASSERT_TRUE(BereichTaste(l.achse.Bereich, QStringLiteral("TOL"), 0));
    EXPECT_FALSE(BereichStufenAktiv(l.achse.Bereich));
    l.achse.StatBlock_G.Gesamt = 0.04;
    // 0.04 exceeds the span 0.001 - (-0.004) = 0.005, so r is 0.04 / 2 = 0.02.
    g_DiagrammRechnen(l.kopf, l.achse, 0, w);
    EXPECT_DOUBLE_EQ(w.r, 0.02);
    EXPECT_TRUE(w.geklemmt);

    // An unknown key is refused, and a mode with no key gives an empty label.
    EXPECT_FALSE(BereichTaste(l.achse.Bereich, QStringLiteral("XYZ"), 0));
    l.achse.Bereich.BereichModus = 5;
    EXPECT_TRUE(BereichModusTaste(l.achse.Bereich).isEmpty());
}

TEST_F(BereichTest, NumericZoomSwitchesItsOwnAxisAndInvalidates)
{
    AchsDaten_G x, y;
    x.Bereich.LetzterBereich = 0.01;
    // Switching X's zoom on sets NumZoomX to -1, leaves NumZoomY alone and clears LetzterBereich
    // to force a new background; the second call switches it off and returns false, and NumZoomAn
    // reads the flag of the axis asked for.
    EXPECT_TRUE(NumZoomUmschalten(x.Bereich, true));
    EXPECT_EQ(x.Bereich.NumZoomX, -1);
    EXPECT_EQ(x.Bereich.NumZoomY, 0);
    EXPECT_EQ(x.Bereich.LetzterBereich, 0.0);
    EXPECT_TRUE(NumZoomUmschalten(y.Bereich, false));
    EXPECT_EQ(y.Bereich.NumZoomY, -1);
    EXPECT_FALSE(NumZoomUmschalten(x.Bereich, true));
    EXPECT_EQ(x.Bereich.NumZoomX, 0);
    EXPECT_FALSE(NumZoomAn(x.Bereich, true));
    EXPECT_TRUE(NumZoomAn(y.Bereich, false));
}

TEST_F(BereichTest, ToleranceTexts)
{
    struct Fall {
        int bezug;
        double gesamt, wertPro, proEinheit;
        int massArt;
        const char* p4;
        const char* p5;
    };
    // Bezug 0 shows the total, bezug 1 half of it with ±; a zero total, rate or length shows ?.?,
    // and the slash is spaced when a part is missing. Imperial: 0.0254 mm = 1.0 mil, half of it
    // 0.5, 0.00254 mm = 0.1 mil, and 254 mm = 10 in.
    for (const Fall f : {Fall{0, 0.02, 0.01, 1000, 0, "0.020", "0.010/1000.0"},
                         Fall{1, 0.02, 0.01, 1000, 0, "±0.010", "0.010/1000.0"},
                         Fall{1, 0.0, 0.0, 0.0, 0, "±?.?", "?.? / ?.?"},
                         Fall{0, 0.0, 0.01, 0.0, 0, "?.?", "0.010/ ?.?"},
                         Fall{0, 0.0254, 0.00254, 254, 1, "1.0", "0.1/10"},
                         Fall{1, 0.0254, 0.0, 0.0, 1, "±0.5", "?.? / ?"}}) {
        StatBlock_G t;
        t.ToleranzBezug = static_cast<Integer>(f.bezug);
        t.Gesamt = f.gesamt;
        t.WertPro = f.wertPro;
        t.ProEinheit = f.proEinheit;
        QString p4, p5;
        g_ToleranzTexte(t, f.massArt, p4, p5);
        EXPECT_EQ(p4, QString::fromUtf8(f.p4));
        EXPECT_EQ(p5, QString::fromUtf8(f.p5));
    }
}

TEST_F(BereichTest, MouseClickSelectsAnMPWithinReach)
{
    Linie l = linie(std::vector<double>(11, 0.0)); // 0..1000 mm, reach 5 mm
    ZMausStatus z;
    // 603 is 3 mm from MP 7 at 600, inside the reach, so MP 7 is chosen without being held because
    // editing is off; 650 lies 50 mm from every MP and selects nothing (0).
    ZMausDruck d = ZMausDruecken(z, l.kopf.MPBlock, false, 603.0);
    EXPECT_EQ(d.waehle, 7);
    EXPECT_FALSE(d.gehalten);
    d = ZMausDruecken(z, l.kopf.MPBlock, false, 650.0);
    EXPECT_EQ(d.waehle, 0);
    // Editing on, near MP 1: selected but never held, and a drag does nothing.
    d = ZMausDruecken(z, l.kopf.MPBlock, true, 2.0);
    EXPECT_EQ(d.waehle, 1);
    EXPECT_FALSE(d.gehalten);
    EXPECT_FALSE(ZMausZiehen(z, l.kopf.MPBlock, true, 1, 50.0f));
    EXPECT_EQ(l.kopf.MPBlock.Z[1], 0.0);
}

TEST_F(BereichTest, MouseDragIsBoundedByTheNeighboursAndTheLength)
{
    struct Fall {
        double greifen;
        float ziel;
        int knopf;
        int mp;
        double erwartet;
    };
    // Grabbing at 401 holds MP 5 (Z 400). With button 1 it moves between its neighbours kept 5 mm
    // apart: 700 stops at 500 - 5 = 495, and 100 at 300 + 5 = 305. The last MP stops at the length
    // 1000 going up and at 900 + 5 = 905 going down. Buttons 2 and 3 leave Z at 400.
    for (const Fall f : {Fall{401, 430.0f, 1, 5, 430.0}, Fall{401, 700.0f, 1, 5, 495.0},
                         Fall{401, 100.0f, 1, 5, 305.0}, Fall{999, 2000.0f, 1, 11, 1000.0},
                         Fall{999, 900.0f, 1, 11, 905.0}, Fall{401, 430.0f, 2, 5, 400.0},
                         Fall{401, 430.0f, 3, 5, 400.0}}) {
        Linie l = linie(std::vector<double>(11, 0.0));
        ZMausStatus z;
        const ZMausDruck d = ZMausDruecken(z, l.kopf.MPBlock, true, f.greifen);
        ASSERT_TRUE(d.gehalten);
        EXPECT_EQ(z.MP, f.mp);
        // ZAlt keeps the position the MP had when it was grabbed.
        EXPECT_EQ(z.ZAlt, (f.mp - 1) * 100.0);
        ZMausZiehen(z, l.kopf.MPBlock, true, f.knopf, f.ziel);
        EXPECT_DOUBLE_EQ(l.kopf.MPBlock.Z[f.mp], f.erwartet) << f.ziel << " button " << f.knopf;
    }
}

TEST_F(BereichTest, ArrowKeysMoveOnlyWhileHeld)
{
    Linie l = linie(std::vector<double>(11, 0.0));
    ZMausStatus z;
    ZMausDruecken(z, l.kopf.MPBlock, true, 300.0);
    ASSERT_EQ(z.MP, 4);
    // Key 39 moves the held MP 4 up by 0.1 mm and key 37 down by 0.1 mm; any other key, here 65,
    // is refused.
    EXPECT_TRUE(ZMausTaste(z, l.kopf.MPBlock, true, 39));
    EXPECT_NEAR(l.kopf.MPBlock.Z[4], 300.1, 1e-4);
    EXPECT_TRUE(ZMausTaste(z, l.kopf.MPBlock, true, 37));
    EXPECT_TRUE(ZMausTaste(z, l.kopf.MPBlock, true, 37));
    EXPECT_NEAR(l.kopf.MPBlock.Z[4], 299.9, 1e-4);
    EXPECT_FALSE(ZMausTaste(z, l.kopf.MPBlock, true, 65));
    // Release returns true once and clears Aktiv; after it, keys no longer move the MP.
    EXPECT_TRUE(ZMausLoslassen(z, true));
    EXPECT_EQ(z.Aktiv, 0);
    EXPECT_FALSE(ZMausLoslassen(z, true));
    const double vorher = l.kopf.MPBlock.Z[4];
    EXPECT_FALSE(ZMausTaste(z, l.kopf.MPBlock, true, 39));
    EXPECT_EQ(l.kopf.MPBlock.Z[4], vorher);
    // Editing switched off: nothing is held, nothing moves.
    ZMausDruecken(z, l.kopf.MPBlock, false, 500.0);
    EXPECT_FALSE(ZMausZiehen(z, l.kopf.MPBlock, false, 1, 520.0f));
}

TEST_F(BereichTest, PositionTexts)
{
    Linie l = linie(std::vector<double>(11, 0.0));
    l.kopf.MPBlock.AktMP = 3;
    QString p, d;
    // The position is Z[3] = 200 mm, and the distance carries its unit. In inches, 200 / 25.4 =
    // 7.87 and 1000 / 25.4 = 39.37, each shown with one decimal.
    ZPositionsTexte(l.kopf.MPBlock, 0, p, d);
    EXPECT_EQ(p, QStringLiteral("200"));
    EXPECT_EQ(d, QStringLiteral("1000 mm"));
    ZPositionsTexte(l.kopf.MPBlock, 1, p, d);
    EXPECT_EQ(p, QStringLiteral("7.9"));
    EXPECT_EQ(d, QStringLiteral("39.4 in"));
}
