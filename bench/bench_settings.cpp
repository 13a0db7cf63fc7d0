// The settings dialogs: the straightness dialog from its command to its first
// paint, the multi-segment computation with the preview repainted, and one
// apply of the straightness dialog against one single settings write and
// against 200 single writes; one
// settings read of an unchanged file (bytes compared, no parse) and one that
// parses; the parse of one section of 10, 100 and 1,000 keys; what a
// measuring window stores by itself while another program holds the lock.
#include "core/app_state.h"
#include "core/default_settings.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "settings/g_einstellungen.h"
#include "settings/qvs_rechnung.h"
#include "parallelism/p_linienspeicher.h"
#include "settings/p_einstellungen.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "settings/ui/qvs_vorschau_flaeche.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace lunqar;
using lunqar::ui::FormOptionsG;

namespace {

class ErstesMalen : public QObject {
public:
    bool gemalt = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            gemalt = true;
        return false;
    }
};

// A dialog of the kind from its command to its first paint.
template <class Dialog>
void dialogBisErstesMalen(benchmark::State& state, int art)
{
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        app().AktMessArt = art;
        Dialog d;
        ErstesMalen malen;
        d.installEventFilter(&malen);
        d.show();
        while (!malen.gemalt && uhr.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(uhr.nsecsElapsed()) * 1e-9);
        d.hide();
    }
}

// The command's work (AktMessArt, the dialog built, loaded and shown) until
// its first paint has run.
void BM_GeradheitDialogBisErstesMalen(benchmark::State& state)
{
    PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("QVS_ON"), QStringLiteral("-1"));
    PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("AnzMPs"), QStringLiteral("101"));
    PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("AnzSegment"), QStringLiteral("15"));
    PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("AnzMP_Ueberlappung"), QStringLiteral("11"));
    dialogBisErstesMalen<FormOptionsG>(state, MessArt::Geradheit);
}
BENCHMARK(BM_GeradheitDialogBisErstesMalen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ParallelDialogBisErstesMalen(benchmark::State& state)
{
    dialogBisErstesMalen<lunqar::ui::FormOptionsP>(state, MessArt::Rechtwinkligkeit);
}
BENCHMARK(BM_ParallelDialogBisErstesMalen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_PositionDialogBisErstesMalen(benchmark::State& state)
{
    dialogBisErstesMalen<lunqar::ui::FormOptionsO>(state, MessArt::Position);
}
BENCHMARK(BM_PositionDialogBisErstesMalen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// An apply to an open parallelism measurement of 26 lines of 250 points with
// readings everywhere: both questions answered Yes, so the reads of every
// line and both geometry services run. Compare with BM_Speichern26 of the
// parallelism benchmarks (saving that measurement).
void BM_ParallelUebernehmen26(benchmark::State& state)
{
    QTemporaryDir ordner;
    MessKopf_P kopf;
    AchsDaten_P x, y;
    DateiSatz_P datei;
    MLSatz_P ml;
    ParArbeit a{&kopf, &x, &y, &datei, &ml, QDir(ordner.path()).filePath("LUNQAR.TMP"), 2, 0};
    MPBlock block;
    block.AnzMPs = 250;
    block.Distanz = 4980.0;
    block.MPAbstand = 20.0;
    for (int i = 1; i <= 250; ++i)
        block.Z[size_t(i)] = (i - 1) * 20.0;
    DialogWerte w;
    w.laden(PFeld::BasisAnz, "250", "250");
    w.laden(PFeld::BasisDistanz, "4980.0", "4980.0");
    w.laden(PFeld::MessAnz, "250", "250");
    w.laden(PFeld::MessDistanz, "4980.0", "4980.0");
    ScopedMessages msg;
    for (auto _ : state) {
        state.PauseTiming();
        datei.MPBasis = block;
        datei.MPMess = block;
        p_GetML(a, 1);
        for (int n = 1; n <= 26; ++n) {
            for (int i = 1; i <= 250; ++i) {
                x.Werte[size_t(i)] = 0.001 * (i % 7) + n;
                y.Werte[size_t(i)] = -0.001 * (i % 5) - n;
            }
            p_SetML(a, n == 26 ? 25 : n + 1);
        }
        msg.script.antworten = {MsgAntwort::Yes, MsgAntwort::Yes};
        state.ResumeTiming();
        const PAnwendung r = pMessungAnwenden(a, w, 0);
        if (!r.basisNeu || !r.messlinienNeu)
            state.SkipWithError("lines not redefined");
    }
}
BENCHMARK(BM_ParallelUebernehmen26)->Unit(benchmark::kMillisecond);

// 101 points in 15 segments: m computed, the preview laid out and repainted.
void BM_MehrsegmentRechnungUndVorschau(benchmark::State& state)
{
    ui::QvsVorschauFlaeche flaeche(7695 - 550);
    flaeche.resize(760, 190);
    flaeche.show();
    for (auto _ : state) {
        const QvsRechnung r = qvsBerechnen(QStringLiteral("15"), QStringLiteral("11"), QStringLiteral("101"));
        flaeche.setVorschau(qvsVorschau(r.n, r.S, static_cast<int>(r.q), r.u, true));
        flaeche.repaint();
    }
}
BENCHMARK(BM_MehrsegmentRechnungUndVorschau)->Unit(benchmark::kMillisecond);

// One apply of the straightness dialog: its 39 rows in one rewrite, the
// comment changed each time (rows that change nothing cost no write).
void BM_UebernehmenGeradheit(benchmark::State& state)
{
    DialogWerte w = gLaden(0).werte;
    int i = 0;
    for (auto _ : state) {
        w.text[GFeld::Kommentar] = QString::number(++i);
        ProfileSchreiben(zeilenBilden(w, gSpeicherTabelle(), false, 0));
    }
}
BENCHMARK(BM_UebernehmenGeradheit)->Unit(benchmark::kMicrosecond);

// One press of apply in the dialog, a comment typed before: the changed
// boxes checked again and the 39 rows written.
void BM_UebernehmenImDialog(benchmark::State& state)
{
    FormOptionsG d;
    int i = 0;
    for (auto _ : state) {
        d.feld(GFeld::Kommentar)->setText(QString::number(++i));
        d.feld(GFeld::AnzMPs)->setText(QString::number(10 + i % 50));
        d.druecken(ui::EinstellungsDialog::Uebernehmen);
    }
}
BENCHMARK(BM_UebernehmenImDialog)->Unit(benchmark::kMicrosecond);

// One PutProfile of a changed value, the yardstick of the apply.
void BM_EinPutProfile(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
        PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("Kommentar"), QString::number(++i));
}
BENCHMARK(BM_EinPutProfile)->Unit(benchmark::kMicrosecond);

// 200 keys written one by one, each a write of its own (read again, lock,
// file beside, flushed, renamed), into the default tree.
void BM_ZweihundertEinzelneSchreibvorgaenge(benchmark::State& state)
{
    int runde = 0;
    for (auto _ : state) {
        ++runde;
        for (int i = 0; i < 200; ++i)
            PutProfile(QStringLiteral("Messlinie_P"), QStringLiteral("K%1").arg(i), QString::number(runde));
    }
}
BENCHMARK(BM_ZweihundertEinzelneSchreibvorgaenge)->Unit(benchmark::kMillisecond)->Iterations(5);

// A copy of the default tree as the settings file for one benchmark.
class LeseDatei {
public:
    LeseDatei()
        : vorher_(qgetenv("LUNQAR_SETTINGS"))
    {
        const QString alt = QString::fromLocal8Bit(vorher_);
        pfad_ = QFileInfo(alt).dir().filePath(QStringLiteral("lesen.ini"));
        QFile::remove(pfad_);
        QFile::copy(alt, pfad_);
        qputenv("LUNQAR_SETTINGS", pfad_.toLocal8Bit());
    }
    ~LeseDatei() { qputenv("LUNQAR_SETTINGS", vorher_); }
    const QString& pfad() const { return pfad_; }

private:
    QByteArray vorher_;
    QString pfad_;
};

QString einLesen()
{
    return GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("NormInt_Laser"), QStringLiteral("0"));
}

// One GetProfile of the file unchanged since the read before, as at start-up:
// the bytes are read and compared with those of the read before, no parse.
void BM_EinstellungLesen(benchmark::State& state)
{
    LeseDatei datei;
    einLesen();
    for (auto _ : state)
        benchmark::DoNotOptimize(einLesen());
    if (SettingsStore::letzteLesart() != SettingsStore::Lesart::GleicherInhalt)
        state.SkipWithError("read other than by comparing the bytes");
}
BENCHMARK(BM_EinstellungLesen)->Unit(benchmark::kMicrosecond);

// The parse of a file whose one section holds n keys (every name looked up
// among the keys before it for a duplicate): grows with n, not with n².
void BM_ParseSchluessel(benchmark::State& state)
{
    QByteArray bytes = "[MessInfo_G]\n";
    for (int i = 0; i < state.range(0); ++i)
        bytes += "Schluessel_" + QByteArray::number(i) + "=" + QByteArray::number(i * 0.25) + "\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(IniDocument::parse(bytes));
    state.counters["keys"] = double(state.range(0));
}
BENCHMARK(BM_ParseSchluessel)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One read with its parse: the file opened, read and parsed, the value
// looked up and trimmed.
void BM_EinstellungLesenGeparst(benchmark::State& state)
{
    LeseDatei datei;
    for (auto _ : state) {
        QFile f(SettingsStore::path());
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("settings file missing");
            return;
        }
        const IniDocument doc = IniDocument::parse(f.read(4 * 1024 * 1024));
        benchmark::DoNotOptimize(
            doc.value(QStringLiteral("LunqarInfo"), QStringLiteral("NormInt_Laser")).value_or(QStringLiteral("0")).trimmed());
    }
}
BENCHMARK(BM_EinstellungLesenGeparst)->Unit(benchmark::kMicrosecond);

// What a measuring window stores by itself at a reading (the laser's
// intensity, changed each time) while another program holds the settings
// lock: compared with the file, the lock asked for once, left. A user's save
// would wait kSperrFrist here.
void BM_VermerkenBeiFremderSperre(benchmark::State& state)
{
    // Another open file description of the lock file: its lock stands
    // against the store's as another program's does.
    const int fremd = ::open(QFile::encodeName(SettingsStore::sperrPfad()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fremd < 0 || ::flock(fremd, LOCK_EX) != 0) {
        state.SkipWithError("lock not held");
        return;
    }
    int i = 0;
    const int versuche = SettingsStore::sperrVersuche();
    for (auto _ : state)
        benchmark::DoNotOptimize(einstellungVermerken(E::NormInt_Laser, QString::number(100 + ++i % 2)));
    state.counters["lock_asks_per_store"] = double(SettingsStore::sperrVersuche() - versuche) / double(i);
    ::close(fremd);
}
BENCHMARK(BM_VermerkenBeiFremderSperre)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    QTemporaryDir dir;
    qputenv("LUNQAR_SETTINGS", dir.filePath(QStringLiteral("lunqar.ini")).toLocal8Bit());
    DicOeffnen(QStringLiteral(LUNQAR_BIN_DIR "/lunqar.db"));
    DicSprache(1);
    app().ScaleX = 1.5;
    app().ScaleY = 1.5;
    app().CrLf = QStringLiteral("\r\n");
    RegStandardAnlegen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
