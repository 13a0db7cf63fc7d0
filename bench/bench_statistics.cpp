// The statistics window with a full set, offscreen at the size of a maximised
// window on a 1280 x 1024 screen: a full redraw of both diagrams with 21 files
// of 251 MPs (every curve, the MP means, the statistics), and adding the 21st
// file from the disk to the redrawn window.
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/profile.h"
#include "statistics/ui/form_gerad_statistik.h"
#include "speicher.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

using namespace lunqar;
using lunqar::ui::FormGeradStatistik;

namespace {

QTemporaryDir& ordner()
{
    static QTemporaryDir d;
    return d;
}

// File k of a set of 251 MPs over 5 m, each run a little different.
QString datei(int k)
{
    const QString pfad = QDir(ordner().path()).filePath(QStringLiteral("RUN%1.G").arg(k));
    if (QFile::exists(pfad))
        return pfad;
    DateiSatz_G d;
    d.Version = "v6301";
    MessKopf_G& h = d.MessKopf_G;
    const int n = MaxMPs;
    h.Messart = 1;
    h.MPBlock.AnzMPs = n;
    h.MPBlock.Distanz = 5000.0;
    h.MPBlock.MPAbstand = 20.0;
    h.MPBlock.AktMP = 1;
    h.REF1 = 1;
    h.REF2 = n;
    h.SFak = 2;
    h.NKStellen = 3;
    h.KameraPort.Filter = "1";
    h.AnzeigeSchalter_G = {-1, -1, -1, -1, -1, -1};
    d.X.Werte[0] = d.Y.Werte[0] = n;
    for (int i = 1; i <= n; ++i) {
        h.MPBlock.Z[i] = (i - 1) * 20.0;
        d.X.Werte[i] = 0.004 * std::sin(i / 17.0 + k) + 0.0005 * k;
        d.Y.Werte[i] = 0.003 * std::cos(i / 23.0 - k) - 0.0004 * k;
    }
    d.X.StatBlock_G.ToleranzBezug = 1;
    d.X.StatBlock_G.Gesamt = 0.01;
    d.X.StatBlock_G.WertPro = 0.005;
    d.X.StatBlock_G.ProEinheit = 1000;
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(d.schreiben());
    return pfad;
}

std::unique_ptr<FormGeradStatistik> fenster(int dateien)
{
    auto f = std::make_unique<FormGeradStatistik>();
    f->resize(1280, 1000);
    f->show();
    QElapsedTimer uhr;
    uhr.start();
    while (!f->eingerichtet() && uhr.elapsed() < 10000)
        QApplication::processEvents();
    for (int k = 1; k <= dateien; ++k)
        f->dokument().hinzufuegen(datei(k));
    f->aktualisieren(0);
    return f;
}

void BM_BeideDiagrammeGanz(benchmark::State& state)
{
    auto f = fenster(21);
    for (auto _ : state)
        f->aktualisieren(0);
    state.counters["dateien"] = f->dokument().satz().StatDateiAnz;
    // The resident size with the window holding the 21 files.
    lunqar::bench::speicherZaehlen(state);
}
BENCHMARK(BM_BeideDiagrammeGanz)->Unit(benchmark::kMillisecond);

void BM_EinundzwanzigsteDatei(benchmark::State& state)
{
    auto f = fenster(20);
    const QString pfad = datei(21);
    for (auto _ : state) {
        f->dokument().hinzufuegen(pfad);
        f->aktualisieren(0);
        state.PauseTiming();
        f->dokument().satz().StatDateiAnz = 20;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EinundzwanzigsteDatei)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir einstellungen;
    qputenv("LUNQAR_SETTINGS", einstellungen.filePath("lunqar.ini").toLocal8Bit());
    // The settings file is there, empty: a change goes only into one that is.
    QFile(einstellungen.filePath("lunqar.ini")).open(QIODevice::WriteOnly);
    QApplication anwendung(argc, argv);
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("PfadMessFile"), ordner().path() + '/');
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
