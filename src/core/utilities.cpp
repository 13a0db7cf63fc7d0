#include "core/utilities.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace lunqar {

namespace {

bool ordnerBeschreibbar(const QString& ordner)
{
    QDir d(ordner);
    if (!d.exists() && !QDir().mkpath(ordner))
        return false;
    // Try for real: permissions alone do not tell about read-only media.
    QFile probe(d.filePath(QStringLiteral(".lunqar_schreibprobe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

QString mitTrenner(QString p)
{
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString imNutzerOrdner()
{
    QString daten = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (daten.isEmpty())
        daten = QDir::homePath();
    const QString imNutzer = mitTrenner(QDir(daten).filePath(QStringLiteral("LunqarFiles")));
    QDir().mkpath(imNutzer);
    return imNutzer;
}

} // namespace

QString MessDateiOrdner(const QString& ordner, const QString& programmOrdner)
{
    if (!ordner.trimmed().isEmpty()) {
        if (QFileInfo(ordner).isDir() || QDir().mkpath(ordner))
            return ordner;
        return imNutzerOrdner();
    }
    const QString imProgramm = mitTrenner(QDir(programmOrdner).filePath(QStringLiteral("LunqarFiles")));
    if (ordnerBeschreibbar(imProgramm))
        return imProgramm;
    return imNutzerOrdner();
}

namespace {

QString& programmOrdnerHaken()
{
    static QString ordner;
    return ordner;
}

} // namespace

QString ProgrammOrdner()
{
    if (!programmOrdnerHaken().isEmpty())
        return programmOrdnerHaken();
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void SetzeProgrammOrdner(const QString& ordner)
{
    programmOrdnerHaken() = ordner;
}

QString MessDateiOrdner(const QString& ordner)
{
    return MessDateiOrdner(ordner, ProgrammOrdner());
}

void DateiLoeschen(const QString& pfad)
{
    if (!pfad.isEmpty())
        QFile::remove(pfad);
}

double MonotonSekunden()
{
    static QElapsedTimer start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(start.nsecsElapsed()) / 1e9;
}

namespace {

// User input left in the window system's queue by a pass that excluded it
// is not always looked at again by the next pass that would take it (the
// GLib event loop skips it until something wakes it): a wait that kept
// input out wakes the loop as it ends, so whichever loop runs next and
// takes input finds it.
struct EingabenWecken {
    bool aus;
    ~EingabenWecken()
    {
        if (aus)
            if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
                d->wakeUp();
    }
};

bool wartenMit(double sekunden, bool mitMeldungen, QEventLoop::ProcessEventsFlags flags,
               const std::function<bool()>& fertig)
{
    const bool ereignisse = mitMeldungen && QCoreApplication::instance() != nullptr;
    const EingabenWecken wecken{ereignisse && flags.testFlag(QEventLoop::ExcludeUserInputEvents)};
    auto erfuellt = [&fertig] { return fertig && fertig(); };
    if (!(sekunden > 0)) {
        if (ereignisse)
            QCoreApplication::processEvents(flags);
        return erfuellt();
    }
    // More than a year is no wait anyone means; it also keeps the
    // milliseconds within range.
    const double begrenzt = std::min(sekunden, 366.0 * 86400.0);
    const qint64 dauerNs = static_cast<qint64>(std::ceil(begrenzt * 1e9));
    QElapsedTimer uhr;
    uhr.start();
    auto restNs = [&] { return dauerNs - uhr.nsecsElapsed(); };
    if (!ereignisse) {
        for (qint64 r = restNs(); r > 0 && !erfuellt(); r = restNs())
            QThread::usleep(static_cast<unsigned long>(r / 1000 + 1));
        return erfuellt();
    }
    // One pass of the event loop at a time, each ended by whatever event
    // arrives (data on a port, a timer) or by the alarm at the end
    // of the wait; the condition is looked at after every pass. A nested
    // exec() would also delete objects whose deletion was asked meanwhile,
    // under the feet of the code that waits.
    QTimer wecker;
    wecker.setSingleShot(true);
    wecker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wecker, &QTimer::timeout, [] {});
    QEventLoop schleife;
    for (;;) {
        if (erfuellt())
            return true;
        const qint64 r = restNs();
        if (r <= 0)
            return false;
        if (!wecker.isActive())
            wecker.start(static_cast<int>(std::min<qint64>((r + 999999) / 1000000, 24LL * 3600 * 1000)));
        schleife.processEvents(flags | QEventLoop::WaitForMoreEvents);
    }
}

int& eingabenErlaubt()
{
    static int n = 0;
    return n;
}

QEventLoop::ProcessEventsFlags wartenFlags()
{
    // User input waits for the loop that called the wait: the window system
    // keeps it queued in order and hands it over there.
    return eingabenErlaubt() > 0 ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

} // namespace

EingabenImWarten::EingabenImWarten()
{
    ++eingabenErlaubt();
}

EingabenImWarten::~EingabenImWarten()
{
    --eingabenErlaubt();
}

bool Warten(double sekunden, bool mitMeldungen, const std::function<bool()>& fertig)
{
    return wartenMit(sekunden, mitMeldungen, wartenFlags(), fertig);
}

void Warten(double sekunden, bool mitMeldungen)
{
    Warten(sekunden, mitMeldungen, {});
}

void EreignisseOhneEingaben()
{
    Warten(0, true);
}

} // namespace lunqar
