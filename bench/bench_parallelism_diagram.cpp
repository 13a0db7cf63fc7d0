// Redrawing the two parallelism/squareness diagrams with 251 MPs, offscreen,
// at the size they have in a maximised window on a 1280 x 1024 screen: the
// refresh after a new reading (foreground only over the cached background)
// and a full redraw (background invalidated, as after the grid or zoom menu),
// each for a line by itself with every statistic and for a squareness line
// against the reference line with angle and parallelism tolerance.
#include "core/app_state.h"
#include "core/leerwert.h"
#include "core/ui/twips.h"
#include "parallelism/ui/parallel_anzeige.h"
#include "parallelism/ui/parallel_diagramm.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QHash>
#include <cmath>

using namespace lunqar;
using lunqar::ui::PDiagramm;

namespace {

struct Messung {
    MessKopf_P kopf;
    AchsDaten_P x, y;
};

Messung messung(bool relativ)
{
    Messung m;
    const int n = MaxMPs;
    MPBlock& b = m.kopf.MPBlock;
    b.AnzMPs = n;
    b.MPAbstand = 20;
    b.Distanz = 20.0 * (n - 1);
    b.AktMP = 120;
    for (int i = 1; i <= n; ++i)
        b.Z[std::size_t(i)] = (i - 1) * 20.0;
    m.kopf.NKStellen = 2;
    m.kopf.SFak = 2;
    m.kopf.Auswertung = 1;
    m.kopf.LinienKopf_P.LinienNr = 2;
    m.kopf.LinienKopf_P.ErsterMP = 1;
    m.kopf.LinienKopf_P.LetzterMP = n;
    m.kopf.AnzeigeSchalter_P = {-1, 0, Integer(relativ ? 0 : -1), -1, -1, -1, -1, -1};
    m.kopf.WinkelDaten_P.Sollwinkel = 90;
    m.kopf.WinkelDaten_P.PentaFehler = 3.6 / 3600;
    m.kopf.WinkelDaten_P.MessEbene = QStringLiteral("X");
    m.kopf.WinkelDaten_P.WinkelRichtung = QStringLiteral("CW");
    m.x.Werte[0] = m.y.Werte[0] = n;
    for (int i = 1; i <= n; ++i) {
        m.x.Werte[std::size_t(i)] = 0.004 * std::sin(i / 17.0) + 0.00001 * i;
        m.y.Werte[std::size_t(i)] = 0.003 * std::cos(i / 11.0);
    }
    m.x.Werte[77] = LeerWert; // one gap bridged in yellow
    for (AchsDaten_P* a : {&m.x, &m.y}) {
        a->StatBlock_P.TolWerte_P = {0.01, 0.01, 0.005, 1000};
        a->StatBlock_P.ToleranzBezug = 1;
        a->Regression_P = {1e-5, 0.0, -1};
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

void BM_ParallelBeideDiagrammeNeuerWert(benchmark::State& state)
{
    const bool relativ = state.range(0) != 0;
    Messung m = messung(relativ);
    PDiagramm dx(true), dy(false);
    const QFont f = schrift();
    dx.zeichne(Flaeche, f, m.kopf, m.x, 3, 0);
    dy.zeichne(Flaeche, f, m.kopf, m.y, 3, 0);
    int k = 0;
    for (auto _ : state) {
        // A new reading within the same range: the background stays.
        m.x.Werte[120] = 0.001 * (k++ % 3);
        benchmark::DoNotOptimize(dx.zeichne(Flaeche, f, m.kopf, m.x, 3, 0).r);
        benchmark::DoNotOptimize(dy.zeichne(Flaeche, f, m.kopf, m.y, 3, 0).r);
    }
    state.SetLabel(relativ ? "against the reference line" : "line by itself");
}
BENCHMARK(BM_ParallelBeideDiagrammeNeuerWert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParallelBeideDiagrammeGanz(benchmark::State& state)
{
    const bool relativ = state.range(0) != 0;
    Messung m = messung(relativ);
    PDiagramm dx(true), dy(false);
    const QFont f = schrift();
    for (auto _ : state) {
        m.x.Bereich.LetzterBereich = 0;
        m.y.Bereich.LetzterBereich = 0;
        benchmark::DoNotOptimize(dx.zeichne(Flaeche, f, m.kopf, m.x, 3, 0).r);
        benchmark::DoNotOptimize(dy.zeichne(Flaeche, f, m.kopf, m.y, 3, 0).r);
    }
    state.SetLabel(relativ ? "against the reference line" : "line by itself");
}
BENCHMARK(BM_ParallelBeideDiagrammeGanz)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The display unit's whole refresh after a reading, as the window runs it:
// the captions of both large numeric labels, both diagrams and the panel
// texts they set, on surfaces of a 1280 x 1024 screen (factor 1.5).
void BM_ParallelAnzeigeNeuerWert(benchmark::State& state)
{
    app().ScaleX = app().ScaleY = 1.5;
    Messung m = messung(state.range(0) != 0);
    app().records.ParKopf = m.kopf;
    app().records.ParX = m.x;
    app().records.ParY = m.y;
    QWidget fenster;
    auto* klient = new ui::TwipsKlient(12810, 9500, &fenster);
    klient->setObjectName(QStringLiteral("client"));
    fenster.resize(ui::PixelX(12810), ui::PixelY(9500));
    klient->resize(ui::PixelX(12810), ui::PixelY(9500));
    auto* flaeche = new QWidget(klient);
    ui::platz(flaeche, 0, 410, 12740, 8000);
    QHash<QString, QAction*> knoepfe;
    for (const char* k : {"x", "s", "R", "t", "w", "BEZUG", "XYMP1"}) {
        auto* a = new QAction(QString::fromLatin1(k), &fenster);
        a->setCheckable(true);
        knoepfe.insert(QString::fromLatin1(k), a);
    }
    ui::ParallelAnzeige::Anschluss an;
    an.fenster = &fenster;
    an.flaeche = flaeche;
    an.art = 3;
    an.knopf = [&knoepfe](const QString& key) { return knoepfe.value(key); };
    an.menue = [](const QString&) { return static_cast<QAction*>(nullptr); };
    an.aktualisieren = [](int) {};
    ui::ParallelAnzeige anzeige(std::move(an));
    knoepfe.value(QStringLiteral("BEZUG"))->setChecked(state.range(0) != 0);
    anzeige.statistikTastenSetzen();
    anzeige.zeichnen();
    int k = 0;
    for (auto _ : state) {
        app().records.ParX.Werte[120] = 0.001 * (k++ % 3);
        anzeige.zeichnen();
    }
    const QSize g = anzeige.diagramm(true)->maler().bild().size();
    state.SetLabel(QStringLiteral("%1, %2 x %3 pixels")
                       .arg(state.range(0) != 0 ? QStringLiteral("against the reference line")
                                                : QStringLiteral("line by itself"))
                       .arg(g.width())
                       .arg(g.height())
                       .toStdString());
}
BENCHMARK(BM_ParallelAnzeigeNeuerWert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
