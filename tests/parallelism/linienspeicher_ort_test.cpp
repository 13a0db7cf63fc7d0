// Where the working line store lies: one per running program, outside the
// program's folder, in the user's runtime folder or a fallback; two programs
// side by side keep their lines apart, and a killed program's store goes at
// the next start. The programs are this test executable started again as
// child processes (LUNQAR_TEST_ROLLE), with the program's own choice of the
// store (no LUNQAR_LINE_STORE).
#include "common/test_support.h"
#include "p_testdaten.h"

#include "core/dictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lunqar;
using lunqar::test::ParMessung;

namespace {

// Waits for a file another process makes.
bool dateiAbwarten(const QString& pfad)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!QFile::exists(pfad)) {
        if (uhr.elapsed() > 60000 * test::zeitFaktor())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// This test executable again, as a program of its own with the given role;
// extra sets further variables (an empty value removes one), davor is a
// command it is started through. Its temporary folder is in the test's own
// folder: what a program the test kills leaves there (its settings, the
// folder of its run) goes with the test.
std::unique_ptr<QProcess> kindStarten(const QString& rolle, const QString& laufzeit, const QString& takt,
                                      const QList<QPair<QString, QString>>& extra = {},
                                      const QStringList& davor = {})
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = test::testKindUmgebung();
    env.remove(QStringLiteral("LUNQAR_LINE_STORE"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit);
    env.insert(QStringLiteral("LUNQAR_TEST_ROLLE"), rolle);
    env.insert(QStringLiteral("LUNQAR_TEST_TAKT"), takt);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(takt).filePath(QStringLiteral("cache")));
    const QString temp = QDir(takt).filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    env.insert(QStringLiteral("TMPDIR"), temp);
    for (const auto& [name, wert] : extra) {
        if (wert.isEmpty())
            env.remove(name);
        else
            env.insert(name, wert);
    }
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    const QStringList aufruf = davor + QStringList{QCoreApplication::applicationFilePath(),
                                                   QStringLiteral("--gtest_filter=LinienspeicherKind.*")};
    p->start(aufruf.front(), aufruf.mid(1));
    return p;
}

// The file a program of the role "halten" makes once its line is stored.
QString bereitDatei(const QString& takt, const QProcess& p)
{
    return QDir(takt).filePath(QStringLiteral("halten.%1.bereit").arg(p.processId()));
}

// The store and the hint a child printed, each the rest of its line: a
// path may hold blanks, as a user's temporary folder may.
QString speicherAus(const QString& ausgabe)
{
    return QRegularExpression(QStringLiteral("store ([^\n]*)")).match(ausgabe).captured(1);
}

QString hinweisAus(const QString& ausgabe)
{
    return QRegularExpression(QStringLiteral("hint ([^\n]*)")).match(ausgabe).captured(1);
}

bool kindEnde(QProcess& p, QString& ausgabe)
{
    const bool fertig = p.waitForFinished(int(120000 * test::zeitFaktor()));
    ausgabe = QString::fromLocal8Bit(p.readAll());
    return fertig && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// A program's part: its lines 1..5 stored with values of its own while the
// other program stores its own, then read back. Runs only as a child.
TEST(LinienspeicherKind, LinienSpeichernUndPruefen)
{
    const QString rolle = qEnvironmentVariable("LUNQAR_TEST_ROLLE");
    if (rolle.isEmpty())
        GTEST_SKIP() << "a child's part, run by LinienspeicherOrt";
    const QDir takt(qEnvironmentVariable("LUNQAR_TEST_TAKT"));
    // The gap between making the lock file and locking it, where another
    // start may take it away, held open until the file LUNQAR_TEST_TOR names
    // exists.
    const QString tor = qEnvironmentVariable("LUNQAR_TEST_TOR");
    if (!tor.isEmpty()) {
        p_SetzeSperrLueckenHaken([tor] {
            QElapsedTimer uhr;
            uhr.start();
            while (!QFile::exists(tor) && uhr.elapsed() < 120000)
                ::usleep(5000);
        });
    }
    const QString pfad = p_StandardSpeicherPfad();
    std::printf("store %s\n", qPrintable(pfad));
    std::fflush(stdout);
    std::printf("hint %s\n", qPrintable(p_SpeicherHinweis().replace(QStringLiteral("\r\n"), QStringLiteral(" | "))));
    // And in every dialogue language, where the test asks.
    if (!qEnvironmentVariable("LUNQAR_TEST_SPRACHEN").isEmpty()) {
        for (int sprache = 0; sprache < 8; ++sprache) {
            DicSprache(sprache);
            std::printf("hint%d %s\n", sprache,
                        qPrintable(p_SpeicherHinweis().replace(QStringLiteral("\r\n"), QStringLiteral(" | "))));
        }
        DicSprache(0);
    }
    std::fflush(stdout);
    if (rolle == QLatin1String("hinweis"))
        return;
    if (rolle == QLatin1String("halten")) {
        // A program that keeps its store, with one line of its own, until it
        // is killed.
        ParMessung m;
        m.a.speicherPfad = pfad;
        m.neu(4, 300.0);
        m.x.Werte[1] = static_cast<double>(QCoreApplication::applicationPid());
        ASSERT_TRUE(p_PutML(m.a));
        QFile(takt.filePath(QStringLiteral("halten.%1.bereit").arg(QCoreApplication::applicationPid())))
            .open(QIODevice::WriteOnly);
        for (;;)
            QThread::sleep(1);
    }
    const int k = rolle.toInt();
    ASSERT_TRUE(k == 1 || k == 2);
    ParMessung m;
    m.a.speicherPfad = pfad;
    m.neu(4, 300.0);
    auto schreiben = [&] {
        for (int n = 1; n <= 5; ++n) {
            ASSERT_TRUE(p_SetML(m.a, n));
            m.x.Werte[1] = k * 100 + n;
            m.y.Werte[2] = -(k * 100 + n);
        }
        ASSERT_TRUE(p_PutML(m.a));
    };
    // In turns, so each writes while the other's lines are stored.
    if (k == 2) {
        ASSERT_TRUE(dateiAbwarten(takt.filePath(QStringLiteral("1.geschrieben"))));
    }
    schreiben();
    QFile(takt.filePath(QStringLiteral("%1.geschrieben").arg(k))).open(QIODevice::WriteOnly);
    if (k == 1) {
        ASSERT_TRUE(dateiAbwarten(takt.filePath(QStringLiteral("2.geschrieben"))));
    }
    EXPECT_EQ(p_LastMLNr(m.a), 5);
    for (int n = 1; n <= 5; ++n) {
        MLSatz_P satz;
        ASSERT_TRUE(p_LinieLesen(m.a, n, satz)) << "line " << n;
        EXPECT_EQ(satz.X[1], k * 100 + n) << "line " << n;
        EXPECT_EQ(satz.Y[2], -(k * 100 + n)) << "line " << n;
    }
    QFile(takt.filePath(QStringLiteral("%1.geprueft").arg(k))).open(QIODevice::WriteOnly);
    // Both still run while the other checks.
    ASSERT_TRUE(dateiAbwarten(takt.filePath(QStringLiteral("%1.geprueft").arg(3 - k))));
}

TEST(LinienspeicherOrt, ZweiProgrammeNebeneinanderVerlierenKeineLinie)
{
    QTemporaryDir laufzeit, takt;
    auto eins = kindStarten(QStringLiteral("1"), laufzeit.path(), takt.path());
    auto zwei = kindStarten(QStringLiteral("2"), laufzeit.path(), takt.path());
    QString a1, a2;
    const bool ok1 = kindEnde(*eins, a1);
    const bool ok2 = kindEnde(*zwei, a2);
    EXPECT_TRUE(ok1) << qPrintable(a1);
    EXPECT_TRUE(ok2) << qPrintable(a2);
    // Each had its own store in the runtime folder, none in the program's.
    const QString s1 = speicherAus(a1), s2 = speicherAus(a2);
    EXPECT_NE(s1, s2);
    for (const QString& s : {s1, s2}) {
        EXPECT_TRUE(s.startsWith(laufzeit.path() + QLatin1Char('/'))) << qPrintable(s);
        EXPECT_NE(QFileInfo(s).absolutePath(), QCoreApplication::applicationDirPath());
    }
    EXPECT_FALSE(QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("LUNQAR.TMP"))));
    // Ended programs leave nothing behind.
    EXPECT_EQ(QDir(laufzeit.filePath(QStringLiteral("lunqar"))).entryList(QDir::Files), QStringList());
}

TEST(LinienspeicherOrt, WithoutRuntimeFolderTheUserIsToldWhereTheLinesAre)
{
    QTemporaryDir laufzeit, takt;
    // A runtime folder that cannot be used: a file where it should be (a
    // missing one Qt makes at the start; an unset one is the table below).
    const QString keinOrdner = laufzeit.filePath(QStringLiteral("datei"));
    QFile(keinOrdner).open(QIODevice::WriteOnly);
    for (const QString& lz : {keinOrdner, laufzeit.path()}) {
        auto p = kindStarten(QStringLiteral("hinweis"), lz, takt.path());
        QString ausgabe;
        ASSERT_TRUE(kindEnde(*p, ausgabe)) << qPrintable(ausgabe);
        const QString hinweis = hinweisAus(ausgabe);
        const QString speicher = speicherAus(ausgabe);
        if (lz == laufzeit.path()) {
            EXPECT_TRUE(hinweis.isEmpty()) << qPrintable(hinweis);
            EXPECT_TRUE(speicher.startsWith(lz + QLatin1Char('/'))) << qPrintable(speicher);
        } else {
            const QString cache = QDir(takt.path()).filePath(QStringLiteral("cache"));
            EXPECT_TRUE(hinweis.startsWith(DicText(1185) + QStringLiteral(" | ") + cache)) << qPrintable(hinweis);
            EXPECT_TRUE(speicher.startsWith(cache + QLatin1Char('/'))) << qPrintable(speicher);
        }
        EXPECT_NE(QFileInfo(speicher).absolutePath(), QCoreApplication::applicationDirPath());
    }
}

TEST(LinienspeicherOrt, StoreOfAKilledProgramGoesAtTheNextStartARunningOnesStays)
{
    QTemporaryDir laufzeit, takt;
    const QDir ordner(laufzeit.filePath(QStringLiteral("lunqar")));
    // A program killed with its store open, and one still running.
    auto tot = kindStarten(QStringLiteral("halten"), laufzeit.path(), takt.path());
    ASSERT_TRUE(dateiAbwarten(bereitDatei(takt.path(), *tot)));
    const qint64 totPid = tot->processId();
    const QString toterSpeicher = ordner.filePath(QStringLiteral("LUNQAR.%1.TMP").arg(totPid));
    ASSERT_TRUE(QFile::exists(toterSpeicher));
    tot->kill();
    ASSERT_TRUE(tot->waitForFinished(int(10000 * test::zeitFaktor())));
    EXPECT_TRUE(QFile::exists(toterSpeicher));
    auto lebt = kindStarten(QStringLiteral("halten"), laufzeit.path(), takt.path());
    ASSERT_TRUE(dateiAbwarten(bereitDatei(takt.path(), *lebt)));
    const QString lebenderSpeicher = ordner.filePath(QStringLiteral("LUNQAR.%1.TMP").arg(lebt->processId()));
    // Its start removed the killed program's store and lock.
    EXPECT_FALSE(QFile::exists(toterSpeicher));
    EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("LUNQAR.%1.lock").arg(totPid))));
    ASSERT_TRUE(QFile::exists(lebenderSpeicher));
    // Another program's start leaves the running one's store alone.
    EXPECT_EQ(p_VerwaisteSpeicherEntfernen(ordner.path()), 0);
    EXPECT_TRUE(QFile::exists(lebenderSpeicher));
    lebt->kill();
    ASSERT_TRUE(lebt->waitForFinished(int(10000 * test::zeitFaktor())));
    EXPECT_EQ(p_VerwaisteSpeicherEntfernen(ordner.path()), 1);
    EXPECT_EQ(ordner.entryList(QDir::Files), QStringList());
}

TEST(LinienspeicherOrt, RuntimeFolderMissingOrNotWritableFallsBackNeverToTheProgramFolder)
{
    QTemporaryDir wurzel;
    const QDir w(wurzel.path());
    ASSERT_TRUE(w.mkpath(QStringLiteral("laufzeit")));
    ASSERT_TRUE(w.mkpath(QStringLiteral("lz2/lunqar")));
    ASSERT_TRUE(w.mkpath(QStringLiteral("temp")));
    const QString laufzeit = w.filePath(QStringLiteral("laufzeit"));
    // A program installed where its runtime folder would be.
    const QString programm = w.filePath(QStringLiteral("lz2/lunqar"));
    const QString cache = w.filePath(QStringLiteral("cache/lunqar"));
    const QString temp = w.filePath(QStringLiteral("temp"));
    // Not writable even for root: a file where the folder should be.
    QFile(w.filePath(QStringLiteral("datei"))).open(QIODevice::WriteOnly);
    const QString keinOrdner = w.filePath(QStringLiteral("datei"));
    const QString eigenerTemp = QDir(temp).filePath(QStringLiteral("lunqar-%1").arg(::getuid()));
    struct Fall { QString laufzeit, cache; QString ordner; bool ausweich; };
    const Fall faelle[] = {
        {laufzeit, cache, QDir(laufzeit).filePath(QStringLiteral("lunqar")), false},
        {QString(), cache, cache, true},                                     // not set
        {w.filePath(QStringLiteral("fehlt")), cache, cache, true},           // missing
        {keinOrdner, cache, cache, true},                                    // not a folder
        {QString(), keinOrdner + QStringLiteral("/lunqar"), eigenerTemp, true},
        {w.filePath(QStringLiteral("lz2")), programm, eigenerTemp, true},    // never the program's folder
    };
    for (const Fall& f : faelle) {
        const SpeicherOrt ort = p_SpeicherOrtWaehlen(f.laufzeit, f.cache, temp, programm);
        EXPECT_EQ(ort.ordner, f.ordner) << qPrintable(f.laufzeit) << " " << qPrintable(f.cache);
        EXPECT_EQ(ort.ausweich, f.ausweich) << qPrintable(f.laufzeit);
        EXPECT_NE(QFileInfo(ort.ordner).canonicalFilePath(), QFileInfo(programm).canonicalFilePath());
    }
    // The folder in the temporary folder is the user's alone.
    EXPECT_EQ(QFileInfo(eigenerTemp).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
}

// A cache folder whose parent is missing: the parent is made the user's
// alone whatever the umask, so the folder check takes it.
TEST(LinienspeicherOrt, AMissingCacheParentIsMadeTheUsersAloneUnderAnyUmask)
{
    QTemporaryDir wurzel;
    const QDir w(wurzel.path());
    ASSERT_TRUE(w.mkpath(QStringLiteral("temp")));
    const QString cache = w.filePath(QStringLiteral("home/.cache/lunqar"));
    const mode_t alt = ::umask(002);
    const SpeicherOrt ort =
        p_SpeicherOrtWaehlen(QString(), cache, w.filePath(QStringLiteral("temp")), w.filePath(QStringLiteral("prog")));
    ::umask(alt);
    EXPECT_EQ(ort.ordner, cache);
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(w.filePath(QStringLiteral("home/.cache"))).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
}

namespace {

// Whether a lock file is free: no running program holds it.
bool sperreFrei(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool frei = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return frei;
}

} // namespace

// A start's clean-up that meets a starting program between making its lock
// file and locking it takes the free lock and removes the file. The program
// then locked a file that was gone, and the next start removed its store
// while it ran. The gap is held open on purpose: the starting program waits
// in it until the test lets it go.
TEST(LinienspeicherOrt, StartsRacingARunningProgramNeverRemoveItsStore)
{
    QTemporaryDir laufzeit, takt;
    const QDir ordner(laufzeit.filePath(QStringLiteral("lunqar")));
    const QString tor = QDir(takt.path()).filePath(QStringLiteral("tor"));
    auto a = kindStarten(QStringLiteral("halten"), laufzeit.path(), takt.path(),
                         {{QStringLiteral("LUNQAR_TEST_TOR"), tor}});
    ASSERT_TRUE(a->waitForStarted(int(60000 * test::zeitFaktor())));
    const QString sperreA = ordner.filePath(QStringLiteral("LUNQAR.%1.lock").arg(a->processId()));
    const QString speicherA = ordner.filePath(QStringLiteral("LUNQAR.%1.TMP").arg(a->processId()));
    ASSERT_TRUE(dateiAbwarten(sperreA));

    // Another program starts while the first waits in its gap, and ends.
    {
        auto b = kindStarten(QStringLiteral("hinweis"), laufzeit.path(), takt.path());
        QString ausgabe;
        ASSERT_TRUE(kindEnde(*b, ausgabe)) << qPrintable(ausgabe);
    }
    QFile(tor).open(QIODevice::WriteOnly);
    ASSERT_TRUE(dateiAbwarten(bereitDatei(takt.path(), *a)));
    ASSERT_TRUE(QFile::exists(speicherA));
    const QByteArray inhalt = test::readAll(speicherA);
    ASSERT_EQ(inhalt.size(), 6126);

    // Several programs start at once beside the running one.
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 6; ++i)
        starts.push_back(kindStarten(QStringLiteral("hinweis"), laufzeit.path(), takt.path()));
    for (auto& p : starts) {
        QString ausgabe;
        EXPECT_TRUE(kindEnde(*p, ausgabe)) << qPrintable(ausgabe);
        EXPECT_TRUE(hinweisAus(ausgabe).isEmpty()) << qPrintable(ausgabe);
    }
    // The running program's store and line are there, its lock held on the
    // file at the path.
    EXPECT_TRUE(QFile::exists(speicherA));
    EXPECT_EQ(test::readAll(speicherA), inhalt);
    EXPECT_TRUE(QFile::exists(sperreA));
    EXPECT_FALSE(sperreFrei(sperreA));

    a->kill();
    ASSERT_TRUE(a->waitForFinished(int(10000 * test::zeitFaktor())));
    EXPECT_EQ(p_VerwaisteSpeicherEntfernen(ordner.path()), 1);
    EXPECT_EQ(ordner.entryList(QDir::Files), QStringList());
}

// A program that cannot lock its store keeps no line (any start could remove
// an unlocked store) and says why. The test takes the program's lock file
// from it while the program waits in its gap: it holds the lock as a running
// program with the same process id would (text 8760, which has no system
// error to add), or puts a link in the file's place, which the program does
// not follow (text 8642 and the cause, 8727).
TEST(LinienspeicherOrt, AProgramThatCannotLockItsStoreSaysWhy)
{
    struct Fall {
        const char* name;
        bool halten;
        int text;
    };
    for (const Fall& f : {Fall{"held", true, 8760}, Fall{"a link", false, 8642}}) {
        SCOPED_TRACE(f.name);
        QTemporaryDir laufzeit, takt;
        const QDir ordner(laufzeit.filePath(QStringLiteral("lunqar")));
        const QString tor = QDir(takt.path()).filePath(QStringLiteral("tor"));
        auto a = kindStarten(QStringLiteral("hinweis"), laufzeit.path(), takt.path(),
                             {{QStringLiteral("LUNQAR_TEST_TOR"), tor}});
        ASSERT_TRUE(a->waitForStarted(int(60000 * test::zeitFaktor())));
        const QString sperreA = ordner.filePath(QStringLiteral("LUNQAR.%1.lock").arg(a->processId()));
        ASSERT_TRUE(dateiAbwarten(sperreA));
        int fd = -1;
        if (f.halten) {
            fd = ::open(QFile::encodeName(sperreA).constData(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        } else {
            ASSERT_TRUE(QFile::remove(sperreA));
            ASSERT_TRUE(QFile::link(takt.filePath(QStringLiteral("anderswo")), sperreA));
        }
        QFile(tor).open(QIODevice::WriteOnly);
        QString ausgabe;
        const bool ok = kindEnde(*a, ausgabe);
        if (fd >= 0)
            ::close(fd);
        ASSERT_TRUE(ok) << qPrintable(ausgabe);
        EXPECT_EQ(speicherAus(ausgabe), QString()) << qPrintable(ausgabe);
        QStringList zeilen = {DicText(f.text), sperreA};
        if (!f.halten)
            zeilen << DicText(8727);
        zeilen << QString() << DicText(8641);
        EXPECT_EQ(hinweisAus(ausgabe), zeilen.join(QStringLiteral(" | ")));
        EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("LUNQAR.%1.TMP").arg(a->processId()))));
    }
}

// A drive that gives no lock on a file (some NFS, FUSE and SMB mounts answer
// flock with ENOLCK, EOPNOTSUPP or ENOSYS): the program keeps no line and
// says so with the cause in the dictionary's words, in every language, not
// in the system's English.
TEST(LinienspeicherOrt, ADriveWithoutLocksIsNamedInEveryLanguage)
{
    for (const char* art : {"enolck", "eopnotsupp", "enosys"}) {
        SCOPED_TRACE(art);
        QTemporaryDir laufzeit, takt;
        const QDir ordner(laufzeit.filePath(QStringLiteral("lunqar")));
        auto p = kindStarten(QStringLiteral("hinweis"), laufzeit.path(), takt.path(),
                             {{QStringLiteral("LUNQAR_TEST_FLOCK"), QString::fromLatin1(art)},
                              {QStringLiteral("LUNQAR_TEST_SPRACHEN"), QStringLiteral("1")}});
        ASSERT_TRUE(p->waitForStarted(int(60000 * test::zeitFaktor())));
        const qint64 pid = p->processId();
        QString ausgabe;
        ASSERT_TRUE(kindEnde(*p, ausgabe)) << qPrintable(ausgabe);
        EXPECT_EQ(speicherAus(ausgabe), QString()) << qPrintable(ausgabe);
        const QString sperre = ordner.filePath(QStringLiteral("LUNQAR.%1.lock").arg(pid));
        for (int sprache = 0; sprache < 8; ++sprache) {
            SCOPED_TRACE(sprache);
            const QString hinweis =
                QRegularExpression(QStringLiteral("hint%1 ([^\n]*)").arg(sprache)).match(ausgabe).captured(1);
            EXPECT_EQ(hinweis, QStringList({DicTextIn(8642, sprache), sperre, DicTextIn(8726, sprache), QString(),
                                            DicTextIn(8641, sprache)})
                                   .join(QStringLiteral(" | ")));
        }
    }
}

// Programs in other pid namespaces (containers, sandboxes) that share the
// runtime folder may have the same process id as this one, and so the same
// names of store and lock file: the second program says that its lock is
// held by such a program, and the first keeps its store and line. Both run
// as process 1 of a pid namespace of their own, where the test may make one.
TEST(LinienspeicherOrt, ASameProcessIdInAnotherPidNamespaceIsToldAndItsStoreStays)
{
    QStringList davor = {QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
                         QStringLiteral("--kill-child")};
    if (::geteuid() != 0)
        davor.insert(1, QStringLiteral("--map-root-user"));
    if (QProcess::execute(davor.front(), davor.mid(1) + QStringList{QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "no pid namespace can be made here";
    QTemporaryDir laufzeit, takt;
    const QDir ordner(laufzeit.filePath(QStringLiteral("lunqar")));
    auto a = kindStarten(QStringLiteral("halten"), laufzeit.path(), takt.path(), {}, davor);
    ASSERT_TRUE(dateiAbwarten(QDir(takt.path()).filePath(QStringLiteral("halten.1.bereit"))))
        << qPrintable(QString::fromLocal8Bit(a->readAll()));
    const QString speicherA = ordner.filePath(QStringLiteral("LUNQAR.1.TMP"));
    const QByteArray inhalt = test::readAll(speicherA);
    ASSERT_EQ(inhalt.size(), 6126);

    auto b = kindStarten(QStringLiteral("hinweis"), laufzeit.path(), takt.path(), {}, davor);
    QString ausgabe;
    ASSERT_TRUE(kindEnde(*b, ausgabe)) << qPrintable(ausgabe);
    EXPECT_EQ(speicherAus(ausgabe), QString()) << qPrintable(ausgabe);
    EXPECT_EQ(hinweisAus(ausgabe), DicText(8760) + QStringLiteral(" | ") + ordner.filePath(QStringLiteral("LUNQAR.1.lock"))
                                       + QStringLiteral(" |  | ") + DicText(8641));
    EXPECT_EQ(test::readAll(speicherA), inhalt);
    EXPECT_FALSE(sperreFrei(ordner.filePath(QStringLiteral("LUNQAR.1.lock"))));

    a->kill();
    ASSERT_TRUE(a->waitForFinished(int(10000 * test::zeitFaktor())));
    // Its program gone with the namespace, the store goes at the next start.
    ASSERT_TRUE(test::warten([&] { return sperreFrei(ordner.filePath(QStringLiteral("LUNQAR.1.lock"))); }));
    EXPECT_EQ(p_VerwaisteSpeicherEntfernen(ordner.path()), 1);
}

// Where no folder of the user's own can be had, the user is told that the
// lines cannot be kept (not the name of a folder that cannot be written), and
// no store is used.
TEST(LinienspeicherOrt, WhereNothingCanBeHadTheUserIsToldLinesCannotBeKept)
{
    QTemporaryDir laufzeit, takt, wurzel;
    const QDir w(wurzel.path());
    QFile(w.filePath(QStringLiteral("datei"))).open(QIODevice::WriteOnly);
    // A temporary folder everyone may change (no sticky bit).
    ASSERT_TRUE(w.mkpath(QStringLiteral("offen")));
    ASSERT_EQ(::chmod(QFile::encodeName(w.filePath(QStringLiteral("offen"))).constData(), 0777), 0);
    auto p = kindStarten(QStringLiteral("hinweis"), w.filePath(QStringLiteral("datei")), takt.path(),
                         {{QStringLiteral("XDG_CACHE_HOME"), w.filePath(QStringLiteral("datei/cache"))},
                          {QStringLiteral("TMPDIR"), w.filePath(QStringLiteral("offen"))}});
    QString ausgabe;
    ASSERT_TRUE(kindEnde(*p, ausgabe)) << qPrintable(ausgabe);
    EXPECT_EQ(speicherAus(ausgabe), QString()) << qPrintable(ausgabe);
    const QString hinweis = hinweisAus(ausgabe);
    const QString versucht = w.filePath(QStringLiteral("datei/lunqar"));
    EXPECT_TRUE(hinweis.startsWith(DicText(8640) + QStringLiteral(" | ") + versucht)) << qPrintable(hinweis);
    const QString eigenerTemp = w.filePath(QStringLiteral("offen/lunqar-%1")).arg(::geteuid());
    EXPECT_TRUE(hinweis.contains(eigenerTemp)) << qPrintable(hinweis);
    EXPECT_TRUE(hinweis.endsWith(DicText(8641))) << qPrintable(hinweis);
    EXPECT_EQ(QDir(w.filePath(QStringLiteral("offen"))).entryList({QStringLiteral("lunqar*")}, QDir::AllEntries),
              QStringList());
}

// A temporary folder so long that the lock file's name in it is longer than
// any path the system takes: the program says why it keeps no line, the
// cause in the dictionary's words.
TEST(LinienspeicherOrt, InEinemZuLangenTempOrdnerSagtDerHinweisWarum)
{
    QTemporaryDir takt, wurzel;
    const QDir w(wurzel.path());
    QFile(w.filePath(QStringLiteral("datei"))).open(QIODevice::WriteOnly);
    // The program's own folder in it just within the longest path (4095
    // bytes, counted as the system counts them: a letter of the user's
    // folder may take several), its lock file's name past it.
    const QString eigenerName = QStringLiteral("/lunqar-%1").arg(::geteuid());
    QString temp = w.path();
    const auto bytes = [](const QString& pfad) { return QFile::encodeName(pfad).size(); };
    while (bytes(temp + eigenerName) < 4090)
        temp += QLatin1Char('/')
                + QString(std::min<qsizetype>(200, 4090 - bytes(temp + eigenerName) - 1), QLatin1Char('t'));
    ASSERT_TRUE(QDir().mkpath(temp));
    auto p = kindStarten(QStringLiteral("hinweis"), w.filePath(QStringLiteral("datei")), takt.path(),
                         {{QStringLiteral("XDG_CACHE_HOME"), w.filePath(QStringLiteral("datei/cache"))},
                          {QStringLiteral("TMPDIR"), temp}});
    ASSERT_TRUE(p->waitForStarted(int(60000 * test::zeitFaktor())));
    const qint64 pid = p->processId();
    QString ausgabe;
    ASSERT_TRUE(kindEnde(*p, ausgabe)) << qPrintable(ausgabe);
    EXPECT_EQ(speicherAus(ausgabe), QString()) << qPrintable(ausgabe);
    const QString sperre = temp + eigenerName + QStringLiteral("/LUNQAR.%1.lock").arg(pid);
    EXPECT_EQ(hinweisAus(ausgabe), QStringList({DicText(8642), sperre, DicText(8719), QString(), DicText(8641)})
                                       .join(QStringLiteral(" | ")));
}

namespace {

void modus(const QString& pfad, mode_t m)
{
    ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), m), 0) << qPrintable(pfad);
}
void besitzer(const QString& pfad, uid_t u)
{
    ASSERT_EQ(::lchown(QFile::encodeName(pfad).constData(), u, u), 0) << qPrintable(pfad);
}
mode_t modusVon(const QString& pfad)
{
    struct stat s {};
    ::lstat(QFile::encodeName(pfad).constData(), &s);
    return s.st_mode & 07777;
}

} // namespace

// The folder of the stores under every fallback: only one this program made,
// or one that is the user's alone, in a folder no one else can change; never
// in the program's folder. Folders of another user are made by changing
// their owner, which only root may: those rows run as root (as in CI), the
// rows of a read-only folder only as an ordinary user (root writes anyway).
TEST(LinienspeicherOrt, OnlyAFolderOfTheUsersOwnNeverTheProgramsFolder)
{
    const bool root = ::geteuid() == 0;
    const uid_t fremd = 65534; // nobody
    struct Fall {
        const char* name;
        bool nurRoot, nurBenutzer;
        // Builds the folders under w and names runtime, cache, temp and the
        // program's folder; erwartet is the folder expected (empty: none).
        std::function<void(const QDir& w, QString& lz, QString& cache, QString& temp, QString& programm,
                           QString& erwartet)>
            machen;
    };
    const QString eigen = QStringLiteral("lunqar-%1").arg(::geteuid());
    // Runtime, cache and temp that cannot be had, for the rows about the last fallback.
    auto keinLzKeinCache = [](const QDir& w, QString& lz, QString& cache) {
        QFile(w.filePath(QStringLiteral("datei"))).open(QIODevice::WriteOnly);
        lz = w.filePath(QStringLiteral("datei"));
        cache = w.filePath(QStringLiteral("datei/cache"));
    };
    const Fall faelle[] = {
        {"runtime folder world-writable", false, false,
         [](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString& erwartet) {
             w.mkpath(QStringLiteral("lz"));
             modus(w.filePath(QStringLiteral("lz")), 0777);
             lz = w.filePath(QStringLiteral("lz"));
             cache = erwartet = w.filePath(QStringLiteral("home/.cache/lunqar"));
             temp = w.path();
         }},
        {"runtime folder of another user", true, false,
         [fremd](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString& erwartet) {
             w.mkpath(QStringLiteral("lz"));
             modus(w.filePath(QStringLiteral("lz")), 0777 | S_ISVTX);
             besitzer(w.filePath(QStringLiteral("lz")), fremd);
             lz = w.filePath(QStringLiteral("lz"));
             cache = erwartet = w.filePath(QStringLiteral("home/.cache/lunqar"));
             temp = w.path();
         }},
        {"runtime folder read-only", false, true,
         [](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString& erwartet) {
             w.mkpath(QStringLiteral("lz"));
             modus(w.filePath(QStringLiteral("lz")), 0500);
             lz = w.filePath(QStringLiteral("lz"));
             cache = erwartet = w.filePath(QStringLiteral("home/.cache/lunqar"));
             temp = w.path();
         }},
        {"the program's folder in the runtime folder, owned by another user, open to all", true, false,
         [fremd](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString& erwartet) {
             w.mkpath(QStringLiteral("lz/lunqar"));
             modus(w.filePath(QStringLiteral("lz/lunqar")), 0777);
             besitzer(w.filePath(QStringLiteral("lz/lunqar")), fremd);
             lz = w.filePath(QStringLiteral("lz"));
             cache = erwartet = w.filePath(QStringLiteral("home/.cache/lunqar"));
             temp = w.path();
         }},
        {"the program's folder in the runtime folder the user's but open to all", false, false,
         [](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString& erwartet) {
             w.mkpath(QStringLiteral("lz/lunqar"));
             modus(w.filePath(QStringLiteral("lz/lunqar")), 0777);
             lz = w.filePath(QStringLiteral("lz"));
             cache = erwartet = w.filePath(QStringLiteral("home/.cache/lunqar"));
             temp = w.path();
         }},
        {"the program's folder in the runtime folder a link", false, false,
         [](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString& erwartet) {
             w.mkpath(QStringLiteral("lz"));
             w.mkpath(QStringLiteral("anderswo"));
             modus(w.filePath(QStringLiteral("anderswo")), 0700);
             QFile::link(w.filePath(QStringLiteral("anderswo")), w.filePath(QStringLiteral("lz/lunqar")));
             lz = w.filePath(QStringLiteral("lz"));
             cache = erwartet = w.filePath(QStringLiteral("home/.cache/lunqar"));
             temp = w.path();
         }},
        {"the program's folder in the runtime folder the user's, readable by others", false, false,
         [](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString& erwartet) {
             w.mkpath(QStringLiteral("lz/lunqar"));
             modus(w.filePath(QStringLiteral("lz/lunqar")), 0755);
             lz = w.filePath(QStringLiteral("lz"));
             erwartet = w.filePath(QStringLiteral("lz/lunqar"));
             cache = w.filePath(QStringLiteral("home/.cache/lunqar"));
             temp = w.path();
         }},
        {"cache folder world-writable", false, false,
         [&eigen, keinLzKeinCache](const QDir& w, QString& lz, QString& cache, QString& temp, QString&,
                                   QString& erwartet) {
             keinLzKeinCache(w, lz, cache);
             w.mkpath(QStringLiteral("home/.cache"));
             modus(w.filePath(QStringLiteral("home/.cache")), 0777);
             cache = w.filePath(QStringLiteral("home/.cache/lunqar"));
             w.mkpath(QStringLiteral("tmp"));
             temp = w.filePath(QStringLiteral("tmp"));
             erwartet = QDir(temp).filePath(eigen);
         }},
        {"temp folder sticky and open to all", false, false,
         [&eigen, keinLzKeinCache](const QDir& w, QString& lz, QString& cache, QString& temp, QString&,
                                   QString& erwartet) {
             keinLzKeinCache(w, lz, cache);
             w.mkpath(QStringLiteral("tmp"));
             modus(w.filePath(QStringLiteral("tmp")), 0777 | S_ISVTX);
             temp = w.filePath(QStringLiteral("tmp"));
             erwartet = QDir(temp).filePath(eigen);
         }},
        {"temp folder open to all without the sticky bit", false, false,
         [keinLzKeinCache](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString&) {
             keinLzKeinCache(w, lz, cache);
             w.mkpath(QStringLiteral("tmp"));
             modus(w.filePath(QStringLiteral("tmp")), 0777);
             temp = w.filePath(QStringLiteral("tmp"));
         }},
        {"lunqar-<uid> of another user, open to all", true, false,
         [&eigen, fremd, keinLzKeinCache](const QDir& w, QString& lz, QString& cache, QString& temp, QString&,
                                          QString&) {
             keinLzKeinCache(w, lz, cache);
             w.mkpath(QStringLiteral("tmp/") + eigen);
             modus(w.filePath(QStringLiteral("tmp")), 0777 | S_ISVTX);
             modus(w.filePath(QStringLiteral("tmp/") + eigen), 0777);
             besitzer(w.filePath(QStringLiteral("tmp/") + eigen), fremd);
             temp = w.filePath(QStringLiteral("tmp"));
         }},
        {"lunqar-<uid> the user's but open to all", false, false,
         [&eigen, keinLzKeinCache](const QDir& w, QString& lz, QString& cache, QString& temp, QString&,
                                   QString&) {
             keinLzKeinCache(w, lz, cache);
             w.mkpath(QStringLiteral("tmp/") + eigen);
             modus(w.filePath(QStringLiteral("tmp/") + eigen), 0777);
             temp = w.filePath(QStringLiteral("tmp"));
         }},
        {"temp folder read-only", false, true,
         [keinLzKeinCache](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString&) {
             keinLzKeinCache(w, lz, cache);
             w.mkpath(QStringLiteral("tmp"));
             modus(w.filePath(QStringLiteral("tmp")), 0500);
             temp = w.filePath(QStringLiteral("tmp"));
         }},
        {"temp folder missing", false, false,
         [keinLzKeinCache](const QDir& w, QString& lz, QString& cache, QString& temp, QString&, QString&) {
             keinLzKeinCache(w, lz, cache);
             temp = w.filePath(QStringLiteral("fehlt"));
         }},
        {"temp folder at the program's folder", false, false,
         [keinLzKeinCache](const QDir& w, QString& lz, QString& cache, QString& temp, QString& programm,
                           QString&) {
             keinLzKeinCache(w, lz, cache);
             w.mkpath(QStringLiteral("programm"));
             temp = programm = w.filePath(QStringLiteral("programm"));
         }},
        {"cache folder in the program's folder", false, false,
         [](const QDir& w, QString& lz, QString& cache, QString& temp, QString& programm, QString&) {
             w.mkpath(QStringLiteral("programm"));
             lz = temp = programm = w.filePath(QStringLiteral("programm"));
             cache = w.filePath(QStringLiteral("programm/cache"));
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if ((f.nurRoot && !root) || (f.nurBenutzer && root))
            continue;
        QTemporaryDir wurzel;
        const QDir w(wurzel.path());
        QString lz, cache, temp, programm = w.filePath(QStringLiteral("bin")), erwartet;
        w.mkpath(QStringLiteral("bin"));
        f.machen(w, lz, cache, temp, programm, erwartet);
        const SpeicherOrt ort = p_SpeicherOrtWaehlen(lz, cache, temp, programm);
        EXPECT_EQ(ort.ordner, erwartet);
        EXPECT_EQ(ort.ausweich, erwartet != QDir(lz).filePath(QStringLiteral("lunqar")));
        EXPECT_FALSE(QFileInfo(programm).canonicalFilePath().isEmpty());
        for (const QString& o : ort.versucht) {
            EXPECT_FALSE(QFileInfo(o).canonicalFilePath().startsWith(QFileInfo(programm).canonicalFilePath()))
                << qPrintable(o);
        }
        if (!erwartet.isEmpty()) {
            EXPECT_EQ(modusVon(erwartet), 0700u);
            EXPECT_EQ(QFileInfo(erwartet).ownerId(), ::geteuid());
        }
        // Folders of another user are left as they were.
        for (const QString& o : ort.versucht) {
            if (QFileInfo(o).exists() && QFileInfo(o).ownerId() != ::geteuid()) {
                EXPECT_EQ(modusVon(o), 0777u) << qPrintable(o);
            }
        }
        // Let the temporary folder go again.
        for (const QString& o : {w.filePath(QStringLiteral("lz")), w.filePath(QStringLiteral("tmp"))})
            if (QFileInfo::exists(o))
                ::chmod(QFile::encodeName(o).constData(), 0700);
    }
}

// The same as an ordinary user, in a program of its own: the test runs as
// root (as in CI) and starts the program as the user "nobody". A runtime
// folder and a cache folder that are root's cannot be written; a
// "lunqar-<uid>" of root's, open to all, is not used.
TEST(LinienspeicherOrt, AsAnOrdinaryUserTheStoreGoesWhereTheUserAloneMayWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming another user needs root; the folder table covers an ordinary user";
    const uid_t benutzer = 65534; // nobody
    QTemporaryDir wurzel, takt;
    const QDir w(wurzel.path());
    modus(w.path(), 0755);
    for (const char* o : {"lz", "home", "t", "t2", "t/lunqar-65534"})
        ASSERT_TRUE(w.mkpath(QString::fromLatin1(o)));
    besitzer(w.filePath(QStringLiteral("home")), benutzer);
    modus(w.filePath(QStringLiteral("home")), 0700);
    modus(w.filePath(QStringLiteral("t")), 01777);
    modus(w.filePath(QStringLiteral("t2")), 01777);
    modus(w.filePath(QStringLiteral("t/lunqar-65534")), 0777);

    struct Fall {
        const char* name;
        QString cache, temp;
        QString erwartet; // the store's folder; empty: none
    };
    const Fall faelle[] = {
        {"runtime folder root's", w.filePath(QStringLiteral("home/.cache")), w.filePath(QStringLiteral("t")),
         w.filePath(QStringLiteral("home/.cache"))},
        {"cache folder root's too, lunqar-<uid> root's", w.filePath(QStringLiteral("lz/cache")),
         w.filePath(QStringLiteral("t")), QString()},
        {"a temporary folder of its own", w.filePath(QStringLiteral("lz/cache")), w.filePath(QStringLiteral("t2")),
         w.filePath(QStringLiteral("t2/lunqar-65534"))},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QProcess p;
        QProcessEnvironment env = test::testKindUmgebung();
        for (const char* weg : {"LUNQAR_LINE_STORE", "LUNQAR_SETTINGS"})
            env.remove(QString::fromLatin1(weg));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), w.filePath(QStringLiteral("lz")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), f.cache);
        env.insert(QStringLiteral("HOME"), w.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("TMPDIR"), f.temp);
        env.insert(QStringLiteral("LUNQAR_TEST_ROLLE"), QStringLiteral("hinweis"));
        env.insert(QStringLiteral("LUNQAR_TEST_TAKT"), takt.path());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setChildProcessModifier([benutzer] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(benutzer) != 0 || ::setuid(benutzer) != 0)
                ::_exit(97);
        });
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LinienspeicherKind.*")});
        QString ausgabe;
        ASSERT_TRUE(kindEnde(p, ausgabe)) << qPrintable(ausgabe);
        const QString speicher = speicherAus(ausgabe);
        const QString hinweis = hinweisAus(ausgabe);
        if (f.erwartet.isEmpty()) {
            EXPECT_EQ(speicher, QString()) << qPrintable(ausgabe);
            EXPECT_TRUE(hinweis.startsWith(DicText(8640))) << qPrintable(hinweis);
            EXPECT_EQ(modusVon(w.filePath(QStringLiteral("t/lunqar-65534"))), 0777u);
            EXPECT_EQ(QDir(w.filePath(QStringLiteral("t/lunqar-65534"))).entryList(QDir::Files), QStringList());
            continue;
        }
        EXPECT_TRUE(speicher.startsWith(f.erwartet + QLatin1Char('/'))) << qPrintable(ausgabe);
        EXPECT_TRUE(hinweis.startsWith(DicText(1185) + QStringLiteral(" | ") + f.erwartet)) << qPrintable(hinweis);
        const QString ordner = QFileInfo(speicher).absolutePath();
        EXPECT_EQ(QFileInfo(ordner).ownerId(), benutzer);
        EXPECT_EQ(modusVon(ordner), 0700u);
    }
}
