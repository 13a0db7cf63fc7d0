// Redrawing the two straightness diagrams with 251 MPs, offscreen, at the size
// they have in a maximised window on a 1280 x 1024 screen: a refresh after a
// new reading (foreground only, the cached background kept) and a full redraw
// (background invalidated, as after a toolbar key).
#include "core/leerwert.h"
#include "straightness/ui/diagramm.h"
#include "straightness/ui/qvs_gitter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <cmath>

using namespace lunqar;
using lunqar::ui::GDiagramm;

namespace {

struct Messung {
    MessKopf_G kopf;
    AchsDaten_G x, y;
};

Messung messung()
{
    Messung m;
    const int n = MaxMPs;
    m.kopf.MPBlock.AnzMPs = n;
    m.kopf.MPBlock.MPAbstand = 20;
    m.kopf.MPBlock.Distanz = 20.0 * (n - 1);
    m.kopf.MPBlock.AktMP = 120;
    m.kopf.NKStellen = 3;
    m.kopf.SFak = 2;
    m.kopf.Messart = 1;
    m.kopf.AnzeigeSchalter_G = {-1, -1, -1, -1, -1, 0};
    for (int i = 1; i <= n; ++i)
        m.kopf.MPBlock.Z[i] = (i - 1) * 20.0;
    m.x.Werte[0] = m.y.Werte[0] = n;
    for (int i = 1; i <= n; ++i) {
        m.x.Werte[i] = 0.004 * std::sin(i / 17.0) + 0.0001 * i;
        m.y.Werte[i] = 0.003 * std::cos(i / 11.0);
    }
    m.x.Werte[77] = LeerWert; // one gap bridged in yellow
    for (AchsDaten_G* a : {&m.x, &m.y}) {
        a->StatBlock_G.Gesamt = 0.01;
        a->StatBlock_G.ToleranzBezug = 1;
        a->StatBlock_G.ProEinheit = 1000;
    }
    return m;
}

// 12500 x 3900 twips at 15 twips a pixel and a screen factor of 1.5.
const QSize Flaeche(1250, 390);

QFont schrift()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(6.75 * 1.5);
    return f;
}

void BM_BeideDiagrammeNeuerWert(benchmark::State& state)
{
    Messung m = messung();
    GDiagramm dx(true), dy(false);
    const QFont f = schrift();
    dx.zeichne(Flaeche, f, m.kopf, m.x, 0);
    dy.zeichne(Flaeche, f, m.kopf, m.y, 0);
    int k = 0;
    for (auto _ : state) {
        // A new reading within the same range: the background stays.
        m.x.Werte[120] = 0.001 * (k++ % 3);
        benchmark::DoNotOptimize(dx.zeichne(Flaeche, f, m.kopf, m.x, 0).r);
        benchmark::DoNotOptimize(dy.zeichne(Flaeche, f, m.kopf, m.y, 0).r);
    }
}
BENCHMARK(BM_BeideDiagrammeNeuerWert)->Unit(benchmark::kMillisecond);

void BM_BeideDiagrammeGanz(benchmark::State& state)
{
    Messung m = messung();
    GDiagramm dx(true), dy(false);
    const QFont f = schrift();
    for (auto _ : state) {
        m.x.Bereich.LetzterBereich = 0;
        m.y.Bereich.LetzterBereich = 0;
        benchmark::DoNotOptimize(dx.zeichne(Flaeche, f, m.kopf, m.x, 0).r);
        benchmark::DoNotOptimize(dy.zeichne(Flaeche, f, m.kopf, m.y, 0).r);
    }
}
BENCHMARK(BM_BeideDiagrammeGanz)->Unit(benchmark::kMillisecond);

// The multi-segment progress frame: the largest grid the bounds allow (16
// segments of 251 MPs on a line of 251, 4284 boxes) built and painted once
// (target 100 ms), and one marking with its repaint of a grid drawn box by
// box (16 segments of 7 MPs sharing 1: 97 MPs; target 1 ms).
void BM_QvsGitterGroesstesBauenUndMalen(benchmark::State& state)
{
    lunqar::ui::QvsGitterRahmen rahmen;
    rahmen.resize(1600, 320);
    lunqar::QvsFortschritt g;
    QImage bild(rahmen.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g.aufbauen(16, 251, 251, 251);
        rahmen.setFortschritt(&g);
        rahmen.render(&bild);
    }
}
BENCHMARK(BM_QvsGitterGroesstesBauenUndMalen)->Unit(benchmark::kMillisecond);

void BM_QvsMarkierenUndMalen(benchmark::State& state)
{
    lunqar::ui::QvsGitterRahmen rahmen;
    rahmen.resize(1600, 320);
    lunqar::QvsFortschritt g;
    g.aufbauen(16, 7, 1, 97);
    rahmen.setFortschritt(&g);
    QImage bild(rahmen.size(), QImage::Format_ARGB32_Premultiplied);
    int s = 1, m = 1;
    rahmen.render(&bild);
    for (auto _ : state) {
        g.markieren(s, m);
        // What the frame paints again: the two boxes the marking changed.
        QRegion neu;
        for (const int b : g.geaendert())
            if (b >= 0)
                neu += rahmen.kastenRechteck(b);
        rahmen.render(&bild, QPoint(), neu);
        if (++m > 7) {
            m = 1;
            s = s % 14 + 1;
        }
    }
}
BENCHMARK(BM_QvsMarkierenUndMalen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
