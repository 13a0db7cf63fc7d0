// File dialog loop, path helpers, measurement folder, safe writing and waits.
#include "common/test_support.h"
#include "core/dateiauswahl.h"
#include "core/message_service.h"
#include "core/sicher_schreiben.h"
#include "core/utilities.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>

using namespace lunqar;

TEST(Utilities, PfadZerlegen)
{
    const struct { const char* p; const char* lw; const char* ordner; const char* datei; } faelle[] = {
        {"C:\\Messungen\\Welle1.G", "C:", "\\Messungen", "Welle1.G"},
        {"C:Welle1.G", "C:", "", "Welle1.G"},
        {"C:\\Welle1.G", "C:", "\\", "Welle1.G"},
        {"C:\\Messungen\\*.G", "C:", "\\Messungen", "*.G"},
        {"/home/tech/mess/Welle1.G", "", "/home/tech/mess", "Welle1.G"},
    };
    for (const auto& f : faelle) {
        QString lw, o, d;
        PfadZerlegen(QString::fromLatin1(f.p), lw, o, d);
        if (QString::fromLatin1(f.p).contains(QLatin1Char(':'))) {
            EXPECT_EQ(lw, QString::fromLatin1(f.lw)) << f.p;
        }
        EXPECT_EQ(o, QString::fromLatin1(f.ordner)) << f.p;
        EXPECT_EQ(d, QString::fromLatin1(f.datei)) << f.p;
    }
    QString lw, o, d;
    PfadZerlegen(QString(300, QLatin1Char('x')), lw, o, d);
    EXPECT_EQ(d.size(), 128);
}

TEST(Utilities, ErsteEndung)
{
    EXPECT_EQ(ErsteEndung(QStringLiteral("Geradheit (*.G)")), QStringLiteral("G"));
    EXPECT_EQ(ErsteEndung(QStringLiteral("abc.")), QString());
    EXPECT_EQ(ErsteEndung(QStringLiteral("abc")), QStringLiteral("?"));
}

TEST(Utilities, DateiAuswahlAsksAgainUntilTheExtensionFits)
{
    ScopedMessages m;
    m.script.dateiAntworten = {QStringLiteral("/mess/Welle1.g"), QStringLiteral("/mess/Welle1.G.bak"),
                               QStringLiteral("/mess/Welle1.G")};
    const QString n = DateiAuswahl(QStringLiteral("/mess/*.G"), QStringLiteral("Geradheit (*.G)"),
                                   QStringLiteral("Speichern"), false);
    EXPECT_EQ(n, QStringLiteral("/mess/Welle1.G"));
    ASSERT_EQ(m.script.dateiAnfragen.size(), 3u);
    const auto& a = m.script.dateiAnfragen[0];
    EXPECT_TRUE(a.speichern);
    EXPECT_EQ(a.titel, QStringLiteral("Speichern"));
    EXPECT_EQ(a.ordner, QStringLiteral("/mess"));
    EXPECT_EQ(a.dateiName, QStringLiteral("*.G"));
    EXPECT_EQ(a.standardEndung, QStringLiteral("G"));
    EXPECT_EQ(a.filter, QStringLiteral("Geradheit (*.G)"));
}

TEST(Utilities, DateiAuswahlLooksAtTheEndOfTheNameOnly)
{
    // name chosen, filter, accepted
    struct Fall {
        const char* name;
        const char* filter;
        bool angenommen;
    };
    const Fall faelle[] = {
        {"/mess/Proj.G1/a.G", "Geradheit (*.G)|*.G", true},     // a dot in a folder
        {"/mess/Proj.G/a.G", "Geradheit (*.G)|*.G", true},
        {"/mess/a.G  ", "Geradheit (*.G)|*.G", true},           // trailing blanks
        {"/mess/a.g", "Geradheit (*.G)|*.G", false},            // exact case
        {"/mess/a.GG", "Geradheit (*.G)|*.G", false},
        {"/mess/a", "Geradheit (*.G)|*.G", false},
        {"/mess/a.G", "Geradheit v.2 (*.G)|*.G", true},         // a dot in the type name
        {"/mess/a.2", "Geradheit v.2 (*.G)|*.G", false},
        {"/mess/a.R", "Parallel (*.P)|*.P|Recht (*.R)|*.R", false},
        {"/mess/x.q", "Messdatei (*.?)|*.?|G (*.G)|*.G", true},  // any one character
        {"/mess/x.qq", "Messdatei (*.?)|*.?|G (*.G)|*.G", false},
        {"/mess/Proj.G1/x", "Messdatei (*.?)|*.?|G (*.G)|*.G", false},
    };
    for (const Fall& f : faelle) {
        ScopedMessages m;
        m.script.dateiAntworten = {QString::fromUtf8(f.name)};
        const QString n = DateiAuswahl(QStringLiteral("/mess/"), QString::fromUtf8(f.filter), QString(), true);
        EXPECT_EQ(n == QString::fromUtf8(f.name), f.angenommen) << f.name << " " << f.filter;
        // Refused: asked again (the script then cancels).
        EXPECT_EQ(m.script.dateiAnfragen.size(), f.angenommen ? 1u : 2u) << f.name;
    }
}

// A name to save under that holds a wildcard (the proposal "*.G" taken as it
// is, a pattern typed) names no file: the dialog asks again, and no file of
// that name is made. A folder of such a name is no pattern of the file's.
TEST(Utilities, DateiAuswahlSpeichertKeinenNamenMitPlatzhalter)
{
    for (const char* name : {"/mess/*.G", "/mess/Welle*.G", "/mess/Welle?.G", "/mess/*.G  ", "/mess/*"}) {
        SCOPED_TRACE(name);
        ScopedMessages m;
        m.script.dateiAntworten = {QString::fromUtf8(name), QStringLiteral("/mess/Welle.G")};
        EXPECT_EQ(DateiAuswahl(QStringLiteral("/mess/*.G"), QStringLiteral("Geradheit (*.G)|*.G"),
                               QStringLiteral("Speichern"), false),
                  QStringLiteral("/mess/Welle.G"));
        ASSERT_EQ(m.script.dateiAnfragen.size(), 2u);
        EXPECT_EQ(m.script.dateiAnfragen[1].dateiName, QStringLiteral("*.G"));
    }
    ScopedMessages m;
    m.script.dateiAntworten = {QStringLiteral("/mess/a*b/Welle.G")};
    EXPECT_EQ(DateiAuswahl(QStringLiteral("/mess/*.G"), QStringLiteral("Geradheit (*.G)|*.G"), QString(), false),
              QStringLiteral("/mess/a*b/Welle.G"));
    EXPECT_EQ(m.script.dateiAnfragen.size(), 1u);
}

TEST(Utilities, DateiAuswahlCancelAndDefaults)
{
    ScopedMessages m;
    EXPECT_EQ(DateiAuswahl(QStringLiteral("/mess/a.P"), QStringLiteral("*.P"), QString(), true), QString());
    ASSERT_EQ(m.script.dateiAnfragen.size(), 1u);
    EXPECT_FALSE(m.script.dateiAnfragen[0].speichern);
    EXPECT_EQ(m.script.dateiAnfragen[0].titel, QStringLiteral("Dateiauswahl"));

    // An empty filter takes any name.
    m.script.dateiAntworten = {QStringLiteral("/mess/notiz.txt")};
    EXPECT_EQ(DateiAuswahl(QStringLiteral("/mess/"), QString(), QString(), true), QStringLiteral("/mess/notiz.txt"));
    EXPECT_EQ(m.script.dateiAnfragen.back().filter, QStringLiteral("*.*"));
}

TEST(Utilities, MessDateiOrdner)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(MessDateiOrdner(QStringLiteral("/x/y/"), dir.path()), QStringLiteral("/x/y/"));
    const QString o = MessDateiOrdner(QStringLiteral("   "), dir.path());
    EXPECT_EQ(o, dir.path() + QStringLiteral("/LunqarFiles/"));
    EXPECT_TRUE(QFileInfo(o).isDir());
    EXPECT_EQ(MessDateiOrdner(QString(), dir.path()), o);
    EXPECT_EQ(QDir(o).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 0);

    // A program folder that cannot be written: the user's data folder.
    const QString nurLesen = dir.filePath(QStringLiteral("prog"));
    QDir().mkpath(nurLesen);
    QFile::setPermissions(nurLesen, QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(nurLesen + QStringLiteral("/LunqarFiles")).exists() && !QFile(nurLesen + QStringLiteral("/p")).open(QIODevice::WriteOnly)) {
        const QString ersatz = MessDateiOrdner(QString(), nurLesen);
        EXPECT_FALSE(ersatz.startsWith(nurLesen));
        EXPECT_TRUE(ersatz.endsWith(QStringLiteral("/LunqarFiles/")));
    }
    QFile::setPermissions(nurLesen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The program's folder is the program's; the tests put a throw-away one in
// its place, so no test program makes a measurement folder in the build.
TEST(Utilities, DerProgrammOrdnerIstDerDesProgramms)
{
    const QString dieDerTests = ProgrammOrdner();
    EXPECT_NE(QDir(dieDerTests), QDir(QCoreApplication::applicationDirPath()));
    SetzeProgrammOrdner(QString());
    EXPECT_EQ(ProgrammOrdner(), QCoreApplication::applicationDirPath());
    SetzeProgrammOrdner(dieDerTests);
    EXPECT_EQ(MessDateiOrdner(QString()), dieDerTests + QStringLiteral("/LunqarFiles/"));
}

TEST(Utilities, MessDateiOrdnerDerEinstellungWirdAngelegt)
{
    // The default settings name the folder; the first file dialog must open in it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString neu = dir.filePath(QStringLiteral("prog/LunqarFiles/"));
    EXPECT_EQ(MessDateiOrdner(neu, dir.path()), neu);
    EXPECT_TRUE(QFileInfo(neu).isDir());
    // A folder that cannot be made (below a plain file here, as below a
    // program folder without write permission): the user's data folder.
    ASSERT_TRUE(test::writeAll(dir.filePath(QStringLiteral("datei")), "x"));
    const QString unmoeglich = dir.filePath(QStringLiteral("datei/LunqarFiles/"));
    const QString ersatz = MessDateiOrdner(unmoeglich, dir.path());
    EXPECT_NE(ersatz, unmoeglich);
    EXPECT_TRUE(ersatz.endsWith(QStringLiteral("/LunqarFiles/")));
    EXPECT_TRUE(QFileInfo(ersatz).isDir());
}

TEST(Utilities, DateiLoeschenAndSafeWrite)
{
    QTemporaryDir dir;
    DateiLoeschen(dir.filePath(QStringLiteral("fehlt.G")));
    DateiLoeschen(QString());
    const QString p = dir.filePath(QStringLiteral("a.G"));
    ASSERT_TRUE(SicherSchreiben(p, QByteArray("alt")));
    EXPECT_EQ(test::readAll(p), QByteArray("alt"));
    ASSERT_TRUE(SicherSchreiben(p, QByteArray("neu")));
    EXPECT_EQ(test::readAll(p), QByteArray("neu"));
    SchreibFehler fehler;
    EXPECT_FALSE(SicherSchreiben(dir.filePath(QStringLiteral("nicht/da/b.G")), QByteArray("x"), &fehler));
    EXPECT_FALSE(fehler.beschreibung.isEmpty());
    EXPECT_EQ(fehler.nummer, 76);

    // Files that belong together: a failure with the second leaves both old ones.
    const QString q = dir.filePath(QStringLiteral("a.G1"));
    ASSERT_TRUE(SicherSchreiben({{q, QByteArray("linien alt")}, {p, QByteArray("satz alt")}}));
    EXPECT_FALSE(SicherSchreiben({{q, QByteArray("linien neu")}, {dir.filePath(QStringLiteral("nicht/da/c.G")), "x"}},
                                 &fehler));
    EXPECT_EQ(fehler.pfad, dir.filePath(QStringLiteral("nicht/da/c.G")));
    EXPECT_EQ(test::readAll(q), QByteArray("linien alt"));
    int n = 0;
    SetzeSchreibHaken([&n](qint64 laenge) { return ++n == 2 ? laenge / 2 : laenge; });
    EXPECT_FALSE(SicherSchreiben({{q, QByteArray("linien neu")}, {p, QByteArray("satz neu")}}, &fehler));
    SetzeSchreibHaken({});
    EXPECT_EQ(fehler.pfad, p);
    EXPECT_EQ(test::readAll(q), QByteArray("linien alt"));
    EXPECT_EQ(test::readAll(p), QByteArray("satz alt"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
    DateiLoeschen(p);
    EXPECT_FALSE(QFile::exists(p));
}

TEST(Utilities, WartenRunsTimersAndEnds)
{
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start(5);
    QElapsedTimer uhr;
    uhr.start();
    Warten(0.06, true);
    EXPECT_GE(uhr.elapsed(), 60);
    EXPECT_GT(ticks, 0); // the event loop ran during the wait
    const int vorher = ticks;
    Warten(0.02, false);
    EXPECT_EQ(ticks, vorher); // without messages nothing runs
    Warten(0, false);
    Warten(-1, true);
    Warten(std::nan(""), true);
    EXPECT_GE(MonotonSekunden(), 0.0);
}

TEST(Utilities, WartenEndsOnceTheConditionHolds)
{
    // The condition is set by an event of the loop the wait runs.
    bool da = false;
    QTimer::singleShot(20, [&] { da = true; });
    EXPECT_TRUE(Warten(30.0, true, [&] { return da; }));
    EXPECT_TRUE(da);
    // A condition that never holds: the whole time, then false.
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_FALSE(Warten(0.03, true, [] { return false; }));
    EXPECT_GE(uhr.elapsed(), 30);
    // Already true: no wait at all.
    EXPECT_TRUE(Warten(30.0, true, [] { return true; }));
    EXPECT_TRUE(Warten(0, true, [] { return true; }));
}
