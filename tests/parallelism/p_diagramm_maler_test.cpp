// The painter of the parallelism diagrams: the cached background, the curve
// with its gap bridges, the angle line of the relative evaluation, the
// tolerance band and the reference points.
#include "core/leerwert.h"
#include "parallelism/ui/parallel_diagramm.h"

#include <gtest/gtest.h>

#include <QFont>
#include <vector>

namespace lunqar {
namespace {

using ui::DiagrammRahmen;
using ui::PDiagramm;

// Tests for the painter that turns one line of readings into a diagram image, which is checked by
// counting pixels of the frame's colours and by reading back the painter's state. Each test builds
// a line with `linie`, calls `zeichne` on a `PDiagramm`, and then inspects `bild`, `abbildung`,
// `rahmen`, `fuellung` or the returned `PDiagrammWerte`. Calls on one painter are made in
// sequence, because the background is cached between calls and `hintergrundZeichnungen` counts how
// often it was rebuilt.
const QSize Groesse(833, 260);

// Head and axis data of one line, kept together because every `zeichne` call needs both.
struct Linie {
    MessKopf_P kopf;
    AchsDaten_P achse;
};

// MPs are 100 mm apart at Z = 0, 100, …, so four readings span 300 mm. The arrays are 1-based:
// `Werte[0]` holds the count, `Werte[1..n]` the readings and every later slot stays `LeerWert`.
Linie linie(const std::vector<double>& werte)
{
    Linie l;
    const int n = int(werte.size());
    l.kopf.MPBlock.AnzMPs = Integer(n);
    l.kopf.MPBlock.MPAbstand = 100;
    l.kopf.MPBlock.Distanz = 100.0 * (n - 1);
    for (int i = 1; i <= n; ++i)
        l.kopf.MPBlock.Z[std::size_t(i)] = (i - 1) * 100.0;
    l.kopf.MPBlock.AktMP = 1;
    l.kopf.NKStellen = 2;
    l.kopf.SFak = 1;
    l.kopf.AnzeigeSchalter_P.GerOderPar = -1;
    l.kopf.LinienKopf_P.LinienNr = 2;
    l.kopf.LinienKopf_P.ErsterMP = 1;
    l.kopf.LinienKopf_P.LetzterMP = Integer(n);
    l.achse.Werte.fill(LeerWert);
    l.achse.Werte[0] = n;
    for (int i = 1; i <= n; ++i)
        l.achse.Werte[std::size_t(i)] = werte[std::size_t(i - 1)];
    return l;
}

// Only columns `x0..x1` (inclusive) are counted, and a negative `x1` means up to the right edge.
// The alpha byte is masked off, so only RGB has to match.
int zaehle(const QImage& bild, const QColor& farbe, int x0 = 0, int x1 = -1)
{
    if (x1 < 0)
        x1 = bild.width() - 1;
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = x0; x <= x1; ++x)
            if ((bild.pixel(x, y) & 0xFFFFFF) == (farbe.rgb() & 0xFFFFFF))
                ++n;
    return n;
}

QFont schrift()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7);
    return f;
}

TEST(PDiagrammMaler, HintergrundBleibtBisBereichOderGroesseWechseln)
{
    Linie l = linie({0.001, 0.003, -0.002, 0.002});
    PDiagramm d(true);
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0);
    EXPECT_EQ(d.hintergrundZeichnungen(), 1);
    // The new reading stays inside the current range, so the cached background must be reused.
    l.achse.Werte[2] = 0.004; // a new reading within the range
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0);
    EXPECT_EQ(d.hintergrundZeichnungen(), 1);
    // Clearing the last range forces a rebuild even though the data did not change.
    l.achse.Bereich.LetzterBereich = 0;
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0);
    EXPECT_EQ(d.hintergrundZeichnungen(), 2);
    d.zeichne(QSize(600, 200), schrift(), l.kopf, l.achse, 2, 0);
    EXPECT_EQ(d.hintergrundZeichnungen(), 3);
    EXPECT_EQ(d.bild().size(), QSize(600, 200));
}

TEST(PDiagrammMaler, SkalaSchlichtMitLeerzeichenNachDemVorzeichen)
{
    // ±5µm: step 1, the values written plain after their sign.
    Linie l = linie({0.001, 0.003, -0.002, 0.002});
    PDiagramm d(true);
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0);
    EXPECT_EQ(d.rahmen().skalenTexte(), QStringList({"+ 4 ", "+ 2 ", "+ 0 ", "- 2 ", "- 4 "}));
}

TEST(PDiagrammMaler, KurveRotLueckeGelb)
{
    Linie l = linie({0.001, 0.002, LeerWert, LeerWert, 0.003, 0.001});
    PDiagramm d(false);
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0);
    const DiagrammAbbildung& a = d.abbildung();
    // MP 2 and MP 5 lie at Z = 100 and Z = 400, with the empty MPs 3 and 4 between them. The
    // 2-pixel margins keep the counts clear of the points where the curve and the bridge meet.
    const int x2 = qRound(a.px(100)), x5 = qRound(a.px(400)), x6 = qRound(a.px(500));
    EXPECT_GT(zaehle(d.bild(), DiagrammRahmen::rot(), qRound(a.px(0)) + 2, x2 - 2), 20);
    EXPECT_EQ(zaehle(d.bild(), DiagrammRahmen::rot(), x2 + 2, x5 - 2), 0);
    EXPECT_GT(zaehle(d.bild(), DiagrammRahmen::gelb(), x2 + 2, x5 - 2), 100);
    EXPECT_GT(zaehle(d.bild(), DiagrammRahmen::rot(), x5 + 2, x6 - 2), 20);
}

TEST(PDiagrammMaler, WinkellinieUndToleranzbandRelativ)
{
    // Against a flat reference line the line rises by 0.004 mm over 300 mm.
    Linie l = linie({0.0, 0.001, 0.003, 0.004});
    l.kopf.AnzeigeSchalter_P.GerOderPar = 0;
    l.kopf.AnzeigeSchalter_P.w = -1;
    l.achse.Regression_P = {0.0, 0.0, -1};
    PDiagramm d(true);
    const PDiagrammWerte& w = d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0);
    ASSERT_TRUE(w.winkelLinie);
    EXPECT_NEAR(w.winkelLinienEnde, 0.0042, 1e-4);
    const int ohneBand = zaehle(d.bild(), DiagrammRahmen::grau());
    EXPECT_EQ(d.fuellung().style(), Qt::FDiagPattern); // X starts yellow-hatched
    EXPECT_EQ(d.fuellung().color(), DiagrammRahmen::gelb());

    // Turning on the tolerance switch with a total of 0.002 adds a grey band, which should add
    // more than 100 grey pixels.
    l.kopf.AnzeigeSchalter_P.t = -1;
    l.achse.StatBlock_P.TolWerte_P.ParallelGesamt = 0.002;
    d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0);
    EXPECT_GT(zaehle(d.bild(), DiagrammRahmen::grau()), ohneBand + 100);
    EXPECT_EQ(d.fuellung().color(), DiagrammRahmen::grau()); // the band's hatch stays the fill
}

TEST(PDiagrammMaler, ReferenzpunkteRotNurMitBeidenMesswerten)
{
    Linie l = linie({0.001, 0.002, 0.001, 0.0});
    l.kopf.Auswertung = 2;
    // With evaluation 2 the first and last MPs act as reference points, here MP 2 and MP 4.
    l.kopf.LinienKopf_P.ErsterMP = 2;
    l.kopf.LinienKopf_P.LetzterMP = 4;
    PDiagramm d(false);
    const PDiagrammWerte& w = d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0);
    EXPECT_TRUE(w.refMarken);
    EXPECT_TRUE(w.refRot);
    // Emptying the reading at the last reference MP keeps the markers but drops their red colour.
    l.achse.Werte[4] = LeerWert;
    EXPECT_FALSE(d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0).refRot);
    l.kopf.Auswertung = 1;
    EXPECT_FALSE(d.zeichne(Groesse, schrift(), l.kopf, l.achse, 2, 0).refMarken);
}

} // namespace
} // namespace lunqar
