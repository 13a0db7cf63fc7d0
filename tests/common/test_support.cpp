/*
 * Holds helpers shared by the tests: paths into the source and build trees, whole-file reads and
 * writes, time-outs stretched by LUNQAR_TEST_TIME_FACTOR, waits, and guards that change the
 * dictionary's language or database for a scope. zeitFaktor is read once and scales frist, which
 * warten and amModalenDialog use in turn. SpracheWaehrend and WoerterbuchOhne save the language
 * column in their constructor and restore it by name in their destructor through spracheVon.
 */
#include "test_support.h"

#include "core/app_state.h"
#include "core/dictionary.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace lunqar::test {

QString exportText(int n)
{
    QString s = DicTextAnsi(n);
    // Only trailing spaces are cut; leading ones stay.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

namespace {

int spracheVon(const QString& spalte)
{
    int i = 0;
    while (i < 8 && DicSpalte(i) != spalte)
        ++i;
    // Maps a column name back to its index among the eight; an unknown name gives 0.
    return i < 8 ? i : 0;
}

} // namespace

SpracheWaehrend::SpracheWaehrend(int sprache)
    : vorher_(app().SprachSpalte)
{
    DicSprache(sprache);
}

SpracheWaehrend::~SpracheWaehrend()
{
    DicSprache(spracheVon(vorher_));
}

WoerterbuchOhne::WoerterbuchOhne(const QList<int>& nummern)
    : sprache_(app().SprachSpalte)
{
    const QString kopie = dir_.filePath(QStringLiteral("lunqar.db"));
    // The deletions go to a copy in the scope's temporary folder. If that folder or the copy
    // fails, the constructor returns before opening anything, and the current dictionary stays
    // open.
    if (!dir_.isValid() || !QFile::copy(binPath(QStringLiteral("lunqar.db")), kopie))
        return;
    const QString verbindung = QStringLiteral("woerterbuch_ohne");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung);
        db.setDatabaseName(kopie);
        gueltig_ = db.open();
        QSqlQuery q(db);
        for (int n : nummern)
            gueltig_ = gueltig_ && q.exec(QStringLiteral("delete from DIC where IDNr = %1").arg(n))
                       && q.numRowsAffected() == 1;
        db.close();
    }
    QSqlDatabase::removeDatabase(verbindung);
    gueltig_ = gueltig_ && DicOeffnen(kopie);
    // Opening the copy switches the dictionary, so the saved language is set again by its column
    // name.
    DicSprache(spracheVon(sprache_));
}

WoerterbuchOhne::~WoerterbuchOhne()
{
    DicOeffnen(binPath(QStringLiteral("lunqar.db")));
    DicSprache(spracheVon(sprache_));
}

QProcessEnvironment testKindUmgebung()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without Google Test's sharding variables, a test program started as a child runs every test
    // it is asked for, not just one shard of them.
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(name));
    return env;
}

QStringList alleDateien(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList exportZeilen(const QByteArray& text)
{
    // Export text is Latin-1 with CRLF line ends; a trailing CRLF yields a final empty string.
    return QString::fromLatin1(text).split(QStringLiteral("\r\n"));
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(LUNQAR_SOURCE_DIR "/") + relative;
}

QString binPath(const QString& relative)
{
    return QStringLiteral(LUNQAR_BIN_DIR "/") + relative;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

double zeitFaktor()
{
    static const double faktor = [] {
        bool ok = false;
        const double f = qEnvironmentVariable("LUNQAR_TEST_TIME_FACTOR").toDouble(&ok);
        // A value that does not parse, or that is infinite or NaN, gives 1. Others are clamped:
        // 0.5 becomes 1 and 250 becomes 100.
        return ok && std::isfinite(f) ? std::clamp(f, 1.0, 100.0) : 1.0;
    }();
    return faktor;
}

int frist(int ms)
{
    // At a factor of 3, frist(1000) gives 3000; fractions are truncated.
    return int(ms * zeitFaktor());
}

int gepoolteFaeden()
{
    int n = 0;
    for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(t));
        // Each thread whose name starts with "Thread (pooled)" adds 1, since the bool converts to
        // 0 or 1.
        n += comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Thread (pooled)");
    }
    return n;
}

bool warten(const std::function<bool()>& bedingung, int ms)
{
    return QTest::qWaitFor(bedingung, frist(ms));
}

void amModalenDialog(const QString& name, const std::function<void(QWidget*)>& aktion, int ms)
{
    // Both live on the heap because the lambda outlives this function; the last tick frees them.
    auto* uhr = new QTimer;
    auto* seit = new QElapsedTimer;
    seit->start();
    const int frist_ = frist(ms);
    uhr->setInterval(10);
    QObject::connect(uhr, &QTimer::timeout, [uhr, seit, aktion, frist_, name] {
        // A modal widget with another name counts as none. The timer keeps ticking every 10 ms
        // until a match appears or the deadline passes, and aktion runs only on a match.
        QWidget* d = QApplication::activeModalWidget();
        if (d && d->objectName() != name)
            d = nullptr;
        if (!d && seit->elapsed() < frist_)
            return;
        uhr->stop();
        uhr->deleteLater();
        delete seit;
        if (d)
            aktion(d);
    });
    uhr->start();
}

namespace {

bool alleMenues(const QMenuBar* leiste, bool frei)
{
    // A disabled bar, or a bar without any menu, gives false, so menuesGesperrt and menuesFrei can
    // both be false.
    if (!leiste || !leiste->isEnabled())
        return false;
    bool eines = false;
    for (QAction* m : leiste->actions()) {
        if (!m->menu())
            continue;
        eines = true;
        if (m->isEnabled() != frei)
            return false;
    }
    return eines;
}

} // namespace

bool menuesGesperrt(const QMenuBar* leiste)
{
    return alleMenues(leiste, false);
}

bool menuesFrei(const QMenuBar* leiste)
{
    return alleMenues(leiste, true);
}

int dunkelsterGrauwert(QWidget* w, int rand)
{
    const QImage bild = w->grab().toImage();
    int dunkel = 255;
    // Skips rand pixels on each side; if the margins leave no pixel, the result is 255.
    for (int y = rand; y < bild.height() - rand; ++y)
        for (int x = rand; x < bild.width() - rand; ++x)
            dunkel = std::min(dunkel, qGray(bild.pixel(x, y)));
    return dunkel;
}

QStringList quelltextFunde(const QRegularExpression& muster)
{
    QStringList funde;
    QDirIterator it(sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        // Cuts the source prefix, trailing slash included, so findings read like "src/...".
        const QString rel = pfad.mid(sourcePath(QString()).size());
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = muster.globalMatch(text); m.hasNext();) {
            const auto t = m.next();
            // The line number is the count of newlines before the match, plus one.
            const int zeile = int(text.left(t.capturedStart()).count(QLatin1Char('\n'))) + 1;
            funde << QStringLiteral("%1:%2: %3").arg(rel).arg(zeile).arg(t.captured());
        }
    }
    return funde;
}

} // namespace lunqar::test
