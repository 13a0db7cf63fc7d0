// The diagram painter: cached background, what lands on the picture (curve
// colours, gap bridges, band, current-MP mark, grid) and the mouse mapping.
#include "core/leerwert.h"
#include "straightness/ui/diagramm.h"
#include "straightness/ui/diagramm_panels.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

#include <QFont>
#include <vector>

using namespace lunqar;
using lunqar::ui::DiagrammRahmen;
using lunqar::ui::GDiagramm;

namespace {

// Leer is the empty-reading marker used in place of a value.
constexpr double Leer = LeerWert;
// Groesse is the design size of the diagrams; some tests also draw smaller.
const QSize Groesse(833, 260);

struct Linie {
    MessKopf_G kopf;
    AchsDaten_G achse;
};

// Builds n MPs 100 mm apart starting at 0, so Distanz = 100·(n−1) and MP 1 is current. Werte[0]
// holds the count, and slots past n stay empty. For four readings, positions are 0..300 and
// Distanz is 300.
Linie linie(const std::vector<double>& werte)
{
    Linie l;
    const int n = static_cast<int>(werte.size());
    l.kopf.MPBlock.AnzMPs = static_cast<Integer>(n);
    l.kopf.MPBlock.MPAbstand = 100;
    l.kopf.MPBlock.Distanz = 100.0 * (n - 1);
    for (int i = 1; i <= n; ++i)
        l.kopf.MPBlock.Z[i] = (i - 1) * 100.0;
    l.kopf.MPBlock.AktMP = 1;
    l.kopf.NKStellen = 2; // "0.000"
    l.kopf.SFak = 2;
    l.achse.Werte.fill(Leer);
    l.achse.Werte[0] = n;
    for (int i = 1; i <= n; ++i)
        l.achse.Werte[i] = werte[i - 1];
    return l;
}

// Pixels of one colour within the columns x0..x1 (the whole width when -1).
int zaehle(const QImage& bild, const QColor& farbe, int x0 = 0, int x1 = -1)
{
    if (x1 < 0)
        x1 = bild.width() - 1;
    int n = 0;
    const QRgb soll = farbe.rgb();
    for (int y = 0; y < bild.height(); ++y)
        for (int x = x0; x <= x1; ++x)
            if ((bild.pixel(x, y) & 0xFFFFFF) == (soll & 0xFFFFFF))
                ++n;
    return n;
}

QFont schrift()
{
    // Every test draws with the same 7-point font.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7);
    return f;
}

} // namespace

TEST(Diagramm, BackgroundIsCachedUntilTheRangeOrTheSizeChanges)
{
    Linie l = linie({0.001, 0.003, -0.002, 0.002});
    GDiagramm d(true);
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    EXPECT_EQ(d.hintergrundZeichnungen(), 1);
    // A changed reading redraws the curve but not the background: the count stays 1.
    l.achse.Werte[2] = 0.004;
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    EXPECT_EQ(d.hintergrundZeichnungen(), 1);
    // Resetting LetzterBereich to 0 forces a new background; a new size forces one too, and the
    // picture takes that size.
    l.achse.Bereich.LetzterBereich = 0;
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    EXPECT_EQ(d.hintergrundZeichnungen(), 2);
    d.zeichne(QSize(600, 200), schrift(), l.kopf, l.achse, 0);
    EXPECT_EQ(d.hintergrundZeichnungen(), 3);
    EXPECT_EQ(d.bild().size(), QSize(600, 200));
}

TEST(Diagramm, GridFollowsTheSwitchOnlyAfterARedraw)
{
    Linie l = linie({0.001, 0.003, -0.002, 0.002});
    GDiagramm d(true);
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    const int ohne = zaehle(d.hintergrund(), DiagrammRahmen::gitterFarbe());
    // The grid switch alone leaves the cached background unchanged until LetzterBereich forces a
    // redraw.
    l.kopf.AnzeigeSchalter_G.Gitter = -1;
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    EXPECT_EQ(zaehle(d.hintergrund(), DiagrammRahmen::gitterFarbe()), ohne);
    l.achse.Bereich.LetzterBereich = 0;
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    EXPECT_GT(zaehle(d.hintergrund(), DiagrammRahmen::gitterFarbe()), ohne + 5 * 300);
}

TEST(Diagramm, CurveIsRedAndGapsAreBridgedInYellow)
{
    // MPs 3 and 4 are empty, at positions 200 and 300 mm. The curve is red from MP 1 to MP 2 and
    // from MP 5 to MP 6, with a yellow bridge from MP 2 (100 mm) to MP 5 (400 mm). Two pixels
    // beside each MP column are left out of the counts.
    Linie l = linie({0.001, 0.002, Leer, Leer, 0.003, 0.001});
    GDiagramm d(false);
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    const DiagrammAbbildung& a = d.abbildung();
    const int x2 = qRound(a.px(100)), x5 = qRound(a.px(400)), x6 = qRound(a.px(500));
    EXPECT_GT(zaehle(d.bild(), DiagrammRahmen::rot(), qRound(a.px(0)) + 2, x2 - 2), 20);
    EXPECT_EQ(zaehle(d.bild(), DiagrammRahmen::rot(), x2 + 2, x5 - 2), 0);
    EXPECT_GT(zaehle(d.bild(), DiagrammRahmen::gelb(), x2 + 2, x5 - 2), 100);
    EXPECT_GT(zaehle(d.bild(), DiagrammRahmen::rot(), x5 + 2, x6 - 2), 20);
}

TEST(Diagramm, NoReadingNoCurveButTheCurrentMPMark)
{
    Linie l = linie({Leer, Leer, Leer});
    l.kopf.MPBlock.AktMP = 2;
    GDiagramm d(false);
    const GDiagrammWerte& w = d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    EXPECT_FALSE(w.kurve);
    EXPECT_EQ(zaehle(d.bild(), DiagrammRahmen::rot()), 0);
    const int x = qRound(d.abbildung().px(100));
    // With no readings there is no curve and no red, but the column of current MP 2 at 100 mm
    // holds more than 150 black pixels.
    EXPECT_GT(zaehle(d.bild(), QColor(0, 0, 0), x - 1, x + 1), 150);
}

TEST(Diagramm, ClippedCurveStaysWithinTheRange)
{
    Linie l = linie({0.0, 0.03, 0.0});
    // In hand mode the range is 0.01, while the middle reading is 0.03, so the curve must be
    // clipped at the top of the range.
    l.achse.Bereich.BereichModus = 1;
    l.achse.Bereich.HandBereich = 0.01;
    GDiagramm d(false);
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    const DiagrammAbbildung& a = d.abbildung();
    // Nothing red above the top of the range.
    const int oben = qRound(a.py(0.01)) - 1;
    int rotUeber = 0;
    for (int y = 0; y < oben; ++y)
        for (int x = 0; x < d.bild().width(); ++x)
            if ((d.bild().pixel(x, y) & 0xFFFFFF) == 0xFF0000)
                ++rotUeber;
    EXPECT_EQ(rotUeber, 0);
    EXPECT_GT(zaehle(d.bild(), DiagrammRahmen::rot()), 50);
}

TEST(Diagramm, ToleranceBandIsHatchedGreyAndBecomesTheFill)
{
    Linie l = linie({0.001, -0.004, 0.0});
    l.kopf.AnzeigeSchalter_G.t = -1;
    l.achse.StatBlock_G.ToleranzBezug = 1;
    l.achse.StatBlock_G.Gesamt = 0.004;
    GDiagramm d(true);
    // Before any drawing the fill is a yellow diagonal hatch; drawing with the tolerance switch on
    // turns it grey.
    EXPECT_EQ(d.fuellung().style(), Qt::FDiagPattern);
    EXPECT_EQ(d.fuellung().color(), DiagrammRahmen::gelb());
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    EXPECT_EQ(d.fuellung().color(), DiagrammRahmen::grau());
    const DiagrammAbbildung& a = d.abbildung();
    // Inside the band, between MP 1 and MP 2 and above the curve: grey hatch.
    int grau = 0;
    // Between 10 and 90 mm the curve falls from 0.001 toward −0.004, so the rows from 0.0019 down
    // to 0.0012 lie above it and inside the band.
    for (int y = qRound(a.py(0.0019)); y <= qRound(a.py(0.0012)); ++y)
        for (int x = qRound(a.px(10)); x <= qRound(a.px(90)); ++x)
            if ((d.bild().pixel(x, y) & 0xFFFFFF) == 0x808080)
                ++grau;
    EXPECT_GT(grau, 20);
}

TEST(Diagramm, MouseMappingIsTheInverseOfTheDrawing)
{
    Linie l = linie(std::vector<double>(11, 0.0));
    GDiagramm d(true);
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    const DiagrammAbbildung& a = d.abbildung();
    for (double x : {0.0, 250.0, 1000.0})
        EXPECT_NEAR(a.xAusPixel(a.px(x)), x, 1e-9);
    // Eleven MPs span 0..1000 mm. Pixel 0 maps to −60 mm and the right edge to 1040 mm, a 60 mm
    // margin on each side.
    EXPECT_NEAR(a.xAusPixel(0), -60.0, 1e-9);
    EXPECT_NEAR(a.xAusPixel(Groesse.width()), 1040.0, 1e-9);
}

TEST(Diagramm, DamagedHeaderStillDraws)
{
    Linie l = linie({0.001, 0.002});
    l.kopf.MPBlock.Distanz = 0;
    l.kopf.MPBlock.AnzMPs = 400;
    l.kopf.REF1 = -5;
    l.kopf.REF2 = 9999;
    l.kopf.Messart = 2;
    l.kopf.MPBlock.AktMP = 300;
    GDiagramm d(true);
    const GDiagrammWerte& w = d.zeichne(Groesse, schrift(), l.kopf, l.achse, 0);
    // A header with 400 MPs is limited to MaxMPs. A zero distance, reference points out of range
    // and current MP 300 still give a picture.
    EXPECT_EQ(w.n, MaxMPs);
    EXPECT_FALSE(d.bild().isNull());
}

TEST(DiagrammPanels, RangeToolbarFollowsTheModeAndRefreshes)
{
    AchsDaten_G achse;
    achse.Bereich.HandBereich = 0.005;
    int refresh = 0;
    QWidget flaeche;
    ui::BereichLeiste leiste(true, &flaeche);
    // verbinden binds the bar to the range block and to the callback that each key press below
    // calls once.
    leiste.verbinden(&achse.Bereich, [&refresh] { ++refresh; });
    EXPECT_FALSE(leiste.taste(QStringLiteral("PLUS"))->isEnabled());
    leiste.taste(QStringLiteral("HAND"))->trigger();
    EXPECT_EQ(achse.Bereich.BereichModus, 1);
    EXPECT_TRUE(leiste.taste(QStringLiteral("PLUS"))->isEnabled());
    EXPECT_TRUE(leiste.taste(QStringLiteral("MINUS"))->isEnabled());
    leiste.taste(QStringLiteral("PLUS"))->trigger();
    // PLUS doubles the hand range from 0.005 to 0.01.
    EXPECT_DOUBLE_EQ(achse.Bereich.HandBereich, 0.01);
    leiste.taste(QStringLiteral("TOL"))->trigger();
    EXPECT_FALSE(leiste.taste(QStringLiteral("PLUS"))->isEnabled());
    // HAND, PLUS and TOL make three refreshes.
    EXPECT_EQ(refresh, 3);

    // Showing the toolbar replays the key of the stored mode; an unknown mode
    // presses nothing.
    achse.Bereich.BereichModus = 1;
    // modusZeigen presses the key of mode 1 (HAND) and refreshes once more. Mode 7 matches no key,
    // so there is no refresh and the mode is kept.
    leiste.modusZeigen();
    EXPECT_TRUE(leiste.taste(QStringLiteral("HAND"))->isChecked());
    EXPECT_EQ(refresh, 4);
    achse.Bereich.BereichModus = 7;
    leiste.modusZeigen();
    EXPECT_EQ(refresh, 4);
    EXPECT_EQ(achse.Bereich.BereichModus, 7);
}

TEST(DiagrammPanels, ZoomPanelAndPanelSet)
{
    QWidget flaeche;
    ui::NumZoomPanel zoom(false, &flaeche);
    EXPECT_FALSE(zoom.isVisibleTo(&flaeche));
    zoom.setMPNummer(17);
    zoom.setEinheit(1);
    // A Y panel with MP 17 shows "Y17"; unit 1 shows "[mil]".
    EXPECT_EQ(zoom.achse()->text(), QStringLiteral("Y17"));
    EXPECT_EQ(zoom.einheit()->text(), QStringLiteral("[mil]"));

    ui::GPanelSatz satz;
    QLabel mittel(QStringLiteral("alt")), sigma(QStringLiteral("alt"));
    satz.panel[GPanel::Mittel] = &mittel;
    satz.panel[GPanel::Sigma] = &sigma;
    satz.panel[GPanel::WertZoom] = zoom.wert();
    GPanelTexte t;
    t.setze(GPanel::Mittel, QStringLiteral("x 0.001"));
    t.setze(GPanel::WertZoom, QStringLiteral("0.004 "));
    t.setze(GPanel::Position, QStringLiteral("200 ")); // no such panel here: skipped
    // uebernehmen writes only the texts that were set into panels the set holds. Sigma got no text
    // and keeps "alt".
    satz.uebernehmen(t);
    EXPECT_EQ(mittel.text(), QStringLiteral("x 0.001"));
    EXPECT_EQ(sigma.text(), QStringLiteral("alt"));
    EXPECT_EQ(zoom.wert()->text(), QStringLiteral("0.004 "));
}

TEST(Diagramm, MPNumbersNeverRunIntoEachOther)
{
    // The last MP is always numbered; at 101 MPs "100" stood on "101". Every
    // number of MPs, on the design size and on smaller diagrams.
    QStringList befunde;
    for (const QSize groesse : {Groesse, QSize(600, 200), QSize(400, 150)}) {
        for (int n = 2; n <= MaxMPs; ++n) {
            // Each count of MPs, from 2 to MaxMPs, is drawn on the frame alone at three sizes.
            const Linie l = linie(std::vector<double>(std::size_t(n), 0.0));
            DiagrammRahmen r;
            r.zeichne(groesse, schrift(), l.kopf.MPBlock, false, 0.01, 2, n);
            const auto& z = r.mpNummern();
            // The first label must read "1" and the last must read n.
            if (z.empty() || z.front().text != QStringLiteral("1") || z.back().text != QString::number(n))
                befunde << QStringLiteral("%1 px, %2 MPs: first or last number missing").arg(groesse.width()).arg(n);
            // Each label must start at least two pixels after the previous one ends.
            for (std::size_t i = 1; i < z.size(); ++i)
                if (z[i].flaeche.left() < z[i - 1].flaeche.right() + 2)
                    befunde << QStringLiteral("%1 px, %2 MPs: \"%3\" ends at %4, \"%5\" begins at %6")
                                   .arg(groesse.width())
                                   .arg(n)
                                   .arg(z[i - 1].text)
                                   .arg(z[i - 1].flaeche.right())
                                   .arg(z[i].text)
                                   .arg(z[i].flaeche.left());
        }
    }
    // Failures are reported with their count and the first ten findings.
    EXPECT_TRUE(befunde.isEmpty()) << befunde.size() << " findings, the first:\n"
                                   << qPrintable(befunde.mid(0, 10).join(QLatin1Char('\n')));
}
