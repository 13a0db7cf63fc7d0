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
#include <sys/stat.h>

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

// This test executable again, as a program of its own with the given role.
std::unique_ptr<QProcess> kindStarten(const QString& rolle, const QString& laufzeit, const QString& takt)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LUNQAR_LINE_STORE"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit);
    env.insert(QStringLiteral("LUNQAR_TEST_ROLLE"), rolle);
    env.insert(QStringLiteral("LUNQAR_TEST_TAKT"), takt);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(takt).filePath(QStringLiteral("cache")));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LinienspeicherKind.*")});
    return p;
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
    const QString pfad = p_StandardSpeicherPfad();
    std::printf("store %s\n", qPrintable(pfad));
    std::fflush(stdout);
    std::printf("hint %s\n", qPrintable(p_SpeicherHinweis().replace(QStringLiteral("\r\n"), QStringLiteral(" | "))));
    std::fflush(stdout);
    if (rolle == QLatin1String("hinweis"))
        return;
    if (rolle == QLatin1String("halten")) {
        // A program that keeps its store until it is killed.
        QFile(pfad).open(QIODevice::WriteOnly);
        QFile(takt.filePath(QStringLiteral("halten.bereit"))).open(QIODevice::WriteOnly);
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
    const QRegularExpression speicher(QStringLiteral("store (\\S+)"));
    const QString s1 = speicher.match(a1).captured(1), s2 = speicher.match(a2).captured(1);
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
        const QString hinweis = QRegularExpression(QStringLiteral("hint ([^\n]*)")).match(ausgabe).captured(1);
        const QString speicher = QRegularExpression(QStringLiteral("store (\\S+)")).match(ausgabe).captured(1);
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
    ASSERT_TRUE(dateiAbwarten(QDir(takt.path()).filePath(QStringLiteral("halten.bereit"))));
    const qint64 totPid = tot->processId();
    const QString toterSpeicher = ordner.filePath(QStringLiteral("LUNQAR.%1.TMP").arg(totPid));
    ASSERT_TRUE(QFile::exists(toterSpeicher));
    tot->kill();
    ASSERT_TRUE(tot->waitForFinished(int(10000 * test::zeitFaktor())));
    EXPECT_TRUE(QFile::exists(toterSpeicher));
    QFile::remove(QDir(takt.path()).filePath(QStringLiteral("halten.bereit")));
    auto lebt = kindStarten(QStringLiteral("halten"), laufzeit.path(), takt.path());
    ASSERT_TRUE(dateiAbwarten(QDir(takt.path()).filePath(QStringLiteral("halten.bereit"))));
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
