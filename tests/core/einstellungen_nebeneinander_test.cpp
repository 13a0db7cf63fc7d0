// Programs side by side writing one settings file at the same time: every
// key each of them wrote is there afterwards. The programs are this test
// executable started again as child processes (LUNQAR_TEST_SCHREIBER), all
// released at once by a start file, each writing keys of its own one by one
// (a value changed in a window) and in groups (a dialog's apply).
#include "common/test_support.h"
#include "core/profile.h"
#include "core/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace lunqar;

namespace {

QString schluessel(const QString& schreiber, int i)
{
    return QStringLiteral("%1_%2").arg(schreiber).arg(i);
}

// Every tenth key of a writer goes with two more in one write, as a dialog's
// apply writes its rows.
QString gruppenSchluessel(const QString& schreiber, int i, int j)
{
    return QStringLiteral("%1_g%2_%3").arg(schreiber).arg(i).arg(j);
}

} // namespace

// A program's part: its keys written while the others write theirs. Runs
// only as a child.
TEST(EinstellungenSchreiber, SchluesselSchreiben)
{
    const QString name = qEnvironmentVariable("LUNQAR_TEST_SCHREIBER");
    if (name.isEmpty())
        GTEST_SKIP() << "a child's part, run by EinstellungenNebeneinander";
    const int anzahl = qEnvironmentVariableIntValue("LUNQAR_TEST_ANZAHL");
    const QString start = qEnvironmentVariable("LUNQAR_TEST_START");
    // Writing back to back against the others, on a loaded machine a program
    // may wait for the lock longer than the program's bound; the bound is
    // not what this test is about.
    SettingsStore::SetzeSperrFrist(test::frist(120000));
    ASSERT_TRUE(test::warten([&] { return QFile::exists(start); }, 60000));
    for (int i = 0; i < anzahl; ++i) {
        PutProfile(QStringLiteral("MessInfo_G"), schluessel(name, i), QString::number(i));
        if (i % 10 == 0) {
            ASSERT_TRUE(ProfileSchreiben({{QStringLiteral("MessInfo_G"), gruppenSchluessel(name, i, 0), name},
                                          {QStringLiteral("Toleranz_G"), gruppenSchluessel(name, i, 1), name},
                                          {QStringLiteral("LunqarInfo"), gruppenSchluessel(name, i, 2), name}}));
        }
    }
}

TEST(EinstellungenNebeneinander, KeinProgrammVerliertEinenSchluessel)
{
    struct Fall {
        int programme;
        int schluessel;
    };
    for (const Fall f : {Fall{2, 200}, Fall{5, 60}}) {
        SCOPED_TRACE(f.programme);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString datei = dir.filePath(QStringLiteral("lunqar.ini"));
        const QString start = dir.filePath(QStringLiteral("start"));
        // The file the first start made.
        ASSERT_TRUE(test::writeAll(datei, QByteArray()));
        std::vector<std::unique_ptr<QProcess>> kinder;
        for (int k = 0; k < f.programme; ++k) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = test::testKindUmgebung();
            env.insert(QStringLiteral("LUNQAR_SETTINGS"), datei);
            env.insert(QStringLiteral("LUNQAR_TEST_SCHREIBER"), QStringLiteral("p%1").arg(k));
            env.insert(QStringLiteral("LUNQAR_TEST_ANZAHL"), QString::number(f.schluessel));
            env.insert(QStringLiteral("LUNQAR_TEST_START"), start);
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=EinstellungenSchreiber.*")});
            ASSERT_TRUE(p->waitForStarted(test::frist(30000)));
            kinder.push_back(std::move(p));
        }
        // All at once.
        ASSERT_TRUE(QFile(start).open(QIODevice::WriteOnly));
        for (auto& p : kinder) {
            const bool fertig = p->waitForFinished(test::frist(180000));
            const QString ausgabe = QString::fromLocal8Bit(p->readAll());
            EXPECT_TRUE(fertig && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0)
                << qPrintable(ausgabe);
        }
        QFile gelesen(datei);
        ASSERT_TRUE(gelesen.open(QIODevice::ReadOnly));
        const IniDocument doc = IniDocument::parse(gelesen.readAll());
        int fehlen = 0;
        for (int k = 0; k < f.programme; ++k) {
            const QString name = QStringLiteral("p%1").arg(k);
            for (int i = 0; i < f.schluessel; ++i) {
                if (doc.value(QStringLiteral("MessInfo_G"), schluessel(name, i)) != QString::number(i))
                    ++fehlen;
                if (i % 10 == 0) {
                    fehlen += doc.value(QStringLiteral("MessInfo_G"), gruppenSchluessel(name, i, 0)) != name;
                    fehlen += doc.value(QStringLiteral("Toleranz_G"), gruppenSchluessel(name, i, 1)) != name;
                    fehlen += doc.value(QStringLiteral("LunqarInfo"), gruppenSchluessel(name, i, 2)) != name;
                }
            }
        }
        EXPECT_EQ(fehlen, 0) << "of " << f.programme * f.schluessel * 13 / 10 << " keys";
        // Nothing of the writes is left beside the file but its lock.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("lunqar.ini"), QStringLiteral("lunqar.ini.lock"), QStringLiteral("start")}));
    }
}
