// The working line store: switching, storing, resetting and re-shaping lines.
#include "common/dateiruf_naht.h"
#include "common/test_support.h"
#include "p_testdaten.h"

#include "core/dictionary.h"
#include "core/formate.h"
#include "core/sicher_schreiben.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_linienspeicher.h"

#include <QFile>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace lunqar;
using lunqar::test::ParMessung;

namespace {

qint64 groesse(const QString& pfad) { return QFileInfo(pfad).size(); }

void putF64(QByteArray& b, int off, double v)
{
    quint64 u;
    std::memcpy(&u, &v, 8);
    qToLittleEndian<quint64>(u, b.data() + off);
}

// Lines 1..k measured and stored, line k + 1 current and not stored.
void linienAnlegen(ParMessung& m, int k)
{
    for (int n = 1; n <= k; ++n) {
        m.x.Werte[1] = n * 0.001;
        m.y.Werte[2] = -n * 0.001;
        m.kopf.LinienKopf_P.LinienName = QStringLiteral("Linie %1").arg(n);
        ASSERT_TRUE(p_SetML(m.a, n + 1));
    }
}

TEST(Linienspeicher, FreshStore)
{
    ParMessung m;
    m.datei.MPBasis = ParMessung::block(5, 400.0);
    m.datei.MPMess = ParMessung::block(7, 600.0);
    // Nothing stored yet: reading makes no store on disk.
    EXPECT_EQ(p_LastMLNr(m.a), 0);
    EXPECT_TRUE(MLDateiPosOK(m.a, 2));
    EXPECT_FALSE(QFile::exists(m.a.speicherPfad));

    ASSERT_TRUE(p_GetML(m.a, 1));
    EXPECT_FALSE(QFile::exists(m.a.speicherPfad));
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 5);
    EXPECT_EQ(m.x.Werte[0], 5.0);
    EXPECT_EQ(m.y.Werte[0], 5.0);
    for (int i = 1; i <= 251; ++i) {
        EXPECT_EQ(m.x.Werte[i], LeerWert);
        EXPECT_EQ(m.y.Werte[i], LeerWert);
    }
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 1);
    EXPECT_EQ(m.kopf.LinienKopf_P.Gueltig, 1);
    EXPECT_EQ(m.kopf.LinienKopf_P.ErsterMP, 1);
    EXPECT_EQ(m.kopf.LinienKopf_P.LetzterMP, 5);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienName.voll(), QString(40, ' '));
    EXPECT_EQ(m.kopf.MPBlock.MPAbstand, 100.0);
    EXPECT_EQ(m.kopf.MPBlock.Z[5], 400.0);

    // A measuring line takes the other template and the reference fits.
    m.datei.X.Regression_P = {1e-5, 0.2, -1};
    m.datei.X.TolML.Gesamt = 0.03;
    ASSERT_TRUE(p_GetML(m.a, 2));
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 7);
    EXPECT_EQ(m.x.Regression_P, m.datei.X.Regression_P);
    EXPECT_EQ(m.x.StatBlock_P.TolWerte_P.Gesamt, 0.03);
}

TEST(Linienspeicher, SwitchingStoresAndRestoresLines)
{
    ParMessung m;
    m.neu(5, 400.0);
    m.kopf.KameraPort.Montage1 = 2;
    m.kopf.KameraPort.MontageN = 3;
    m.kopf.KameraPort.Filter1 = "1";
    m.kopf.KameraPort.FilterN = "4";
    linienAnlegen(m, 3);
    EXPECT_EQ(p_LastMLNr(m.a), 3);
    EXPECT_EQ(groesse(m.a.speicherPfad), 3 * 6126);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 4);
    EXPECT_EQ(m.kopf.KameraPort.Montage, 3);
    EXPECT_EQ(m.kopf.KameraPort.Filter.text(), "4");

    // Line 4 current, not stored: 5 <= 3 + 2 is allowed, line 4 is stored first.
    m.x.Werte[3] = 0.004;
    ASSERT_TRUE(p_SetML(m.a, 5));
    EXPECT_EQ(p_LastMLNr(m.a), 4);
    EXPECT_EQ(m.x.Werte[3], LeerWert); // line 5 comes up new

    // Back to line 2: its readings and name return, the kind's mounting follows.
    ASSERT_TRUE(p_SetML(m.a, 2));
    EXPECT_EQ(m.x.Werte[1], 0.002);
    EXPECT_EQ(m.y.Werte[2], -0.002);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienName.text(), "Linie 2");
    ASSERT_TRUE(p_SetML(m.a, 1));
    EXPECT_EQ(m.kopf.KameraPort.Montage, 2);
    EXPECT_EQ(m.kopf.KameraPort.Filter.text(), "1");

    // From line 2, line 8 would leave a gap (8 > 5 + 2): refused, nothing changes
    // but the mounting and filter code.
    ASSERT_TRUE(p_SetML(m.a, 2));
    const MessKopf_P vorher = m.kopf;
    const QByteArray speicher = [&] { QFile f(m.a.speicherPfad); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_FALSE(p_SetML(m.a, 8));
    EXPECT_EQ(m.kopf, vorher);
    QFile f(m.a.speicherPfad);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), speicher);
}

TEST(Linienspeicher, OutOfRangeLineNumbers)
{
    ParMessung m;
    m.neu(4, 300.0);
    m.kopf.KameraPort.Montage1 = 1;
    m.kopf.KameraPort.MontageN = 2;
    m.kopf.KameraPort.Montage = 0;
    for (int n : {0, 27, -1}) {
        EXPECT_FALSE(p_SetML(m.a, n));
        EXPECT_EQ(p_LastMLNr(m.a), 0); // nothing stored
        EXPECT_EQ(m.kopf.KameraPort.Montage, 1); // line 1 is current
    }
}

TEST(Linienspeicher, StoringTheReferenceLineRefreshesItsFits)
{
    ParMessung m;
    m.neu(3, 1000.0);
    m.werte(m.x, {0.0, 0.010, 0.020});
    m.werte(m.y, {0.001}); // one reading: no fit
    m.datei.Y.Regression_P = {5.0, 5.0, -1};
    ASSERT_TRUE(p_PutML(m.a));
    EXPECT_EQ(m.datei.X.Regression_P.Gueltig, -1);
    EXPECT_NEAR(m.datei.X.Regression_P.Steigung, 2e-5, 1e-15);
    EXPECT_EQ(m.datei.Y.Regression_P, (Regression_P{0.0, 0.0, 0}));

    // Storing a measuring line leaves the fits alone.
    ASSERT_TRUE(p_SetML(m.a, 2));
    const Regression_P fitX = m.datei.X.Regression_P;
    m.werte(m.x, {1.0, 2.0, 3.0});
    ASSERT_TRUE(p_PutML(m.a));
    EXPECT_EQ(m.datei.X.Regression_P, fitX);
    EXPECT_EQ(m.x.Regression_P, fitX); // taken over when line 2 became current
}

TEST(Linienspeicher, RecordCountRounding)
{
    EXPECT_EQ(p_SatzAnzahl(0), 0);
    EXPECT_EQ(p_SatzAnzahl(3063), 0);   // 0.5 -> 0 (halves to even)
    EXPECT_EQ(p_SatzAnzahl(3064), 1);
    EXPECT_EQ(p_SatzAnzahl(9189), 2);   // 1.5 -> 2
    EXPECT_EQ(p_SatzAnzahl(6126 * 2 + 100), 2);
}

TEST(Linienspeicher, NewGeometryForAllMeasuringLines)
{
    ParMessung m;
    m.neu(5, 400.0);
    linienAnlegen(m, 3);
    ASSERT_TRUE(p_SetML(m.a, 3));
    p_MesslinienGeometrieSetzen(m.a, 9, 800.0);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 3);
    EXPECT_EQ(p_LastMLNr(m.a), 26);
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 9);
    EXPECT_EQ(m.kopf.MPBlock.Distanz, 800.0);
    EXPECT_EQ(m.x.Werte[1], LeerWert);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienName.text(), "");
    for (int n = 2; n <= 26; ++n) {
        ASSERT_TRUE(p_GetML(m.a, n));
        EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 9) << n;
        EXPECT_EQ(m.x.Werte[0], 9.0) << n;
    }
    ASSERT_TRUE(p_GetML(m.a, 1));
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 5);
    EXPECT_EQ(m.x.Werte[1], 0.001);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienName.text(), "Linie 1");
}

// A damaged stored line on the way is no stop: it starts new, with the new
// geometry, and the walk comes back to the line it began on.
TEST(Linienspeicher, NewGeometryWalksPastADamagedLine)
{
    ParMessung m;
    m.neu(5, 400.0);
    linienAnlegen(m, 3);
    ASSERT_TRUE(p_SetML(m.a, 3));
    {
        QFile f(m.a.speicherPfad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(6126));
        f.write(QByteArray(6126, '\0'));
    }
    ScopedMessages msg;
    p_MesslinienGeometrieSetzen(m.a, 9, 800.0);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 3);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].text, DicText(1101) + "\r\n" + DicFormat(8643, {"2"}));
    for (int n = 2; n <= 26; ++n) {
        ASSERT_TRUE(p_GetML(m.a, n));
        EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 9) << n;
    }
    ASSERT_TRUE(p_GetML(m.a, 1));
    EXPECT_EQ(m.x.Werte[1], 0.001);
    EXPECT_EQ(msg.script.boxes.size(), 1u);
}

TEST(Linienspeicher, NewGeometryForTheReferenceLine)
{
    ParMessung m;
    m.neu(5, 400.0);
    m.werte(m.x, {0.0, 0.001, 0.002});
    m.kopf.LinienKopf_P.LinienName = "Bezug";
    p_BezugslinieGeometrieSetzen(m.a, 6, 500.0);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 1);
    EXPECT_EQ(p_LastMLNr(m.a), 0); // current and not stored
    EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 6);
    EXPECT_EQ(m.x.Werte[0], 6.0);
    EXPECT_EQ(m.x.Werte[1], LeerWert);
    EXPECT_EQ(m.datei.X.Regression_P.Gueltig, 0);
    EXPECT_EQ(m.datei.Y.Regression_P.Gueltig, 0);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienName.text(), "Bezug");

    // From a measuring line: the measuring lines keep their readings.
    linienAnlegen(m, 2);
    p_BezugslinieGeometrieSetzen(m.a, 4, 300.0);
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 3);
    ASSERT_TRUE(p_SetML(m.a, 2));
    EXPECT_EQ(m.x.Werte[1], 0.002);
}

TEST(Linienspeicher, StoreOfItsOwnInTheRuntimeFolderNeverInTheProgramFolder)
{
    const QString pfad = p_StandardSpeicherPfad();
    EXPECT_EQ(QFileInfo(pfad).fileName(), QStringLiteral("LUNQAR.%1.TMP").arg(QCoreApplication::applicationPid()));
    EXPECT_EQ(QFileInfo(pfad).absolutePath(), QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath("lunqar"));
    EXPECT_NE(QFileInfo(pfad).absolutePath(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(QFileInfo(QFileInfo(pfad).absolutePath()).isWritable());
    EXPECT_TRUE(p_SpeicherHinweis().isEmpty());
}

TEST(Linienspeicher, UnwritableStoreReportsAndFails)
{
    ParMessung m;
    m.neu(4, 300.0);
    m.a.speicherPfad = m.pfad("kein/ordner/LUNQAR.TMP");
    ScopedMessages msg;
    EXPECT_FALSE(p_PutML(m.a));
    EXPECT_EQ(p_LastMLNr(m.a), -1);
    EXPECT_FALSE(MLDateiPosOK(m.a, 1));
    EXPECT_FALSE(p_SetML(m.a, 2));
    ASSERT_GE(msg.script.boxes.size(), 3u);
    EXPECT_TRUE(msg.script.boxes[0].titel.contains(" (p_PutML): "));
    EXPECT_TRUE(msg.script.boxes[0].text.startsWith(DicText(1102) + "\r\n"));
    EXPECT_TRUE(msg.script.boxes[1].titel.contains(" (p_LastMLNr): "));
    EXPECT_TRUE(msg.script.boxes[2].titel.contains(" (MLDateiPosOK): "));
    EXPECT_TRUE(msg.script.boxes[2].text.startsWith(DicText(1103)));
    EXPECT_EQ(msg.script.boxes[0].stil & MsgStil::Exclamation, MsgStil::Exclamation);
    EXPECT_GE(msg.script.beeps, 3);
}

// A small file system of its own, where the test may mount one (as root, as
// in CI); gone again with the object.
struct KleinesDateisystem {
    QByteArray ort;
    bool da = false;
    explicit KleinesDateisystem(const QString& pfad) : ort(QFile::encodeName(pfad))
    {
        QDir().mkpath(pfad);
        da = ::mount("tmpfs", ort.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") == 0;
    }
    ~KleinesDateisystem()
    {
        if (da)
            ::umount2(ort.constData(), MNT_DETACH);
    }
};

// Fills the file system of pfad up to one page (4 KiB) less than a record:
// a record written there is taken in part, then refused.
bool fastVoll(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray seite(4096, 'x');
    off_t groesse = 0;
    for (ssize_t k = 0; (k = ::write(fd, seite.constData(), size_t(seite.size()))) > 0;)
        groesse += k;
    const bool ok = errno == ENOSPC && groesse >= seite.size() && ::ftruncate(fd, groesse - seite.size()) == 0;
    ::close(fd);
    return ok;
}

// A disk that takes no more while a line is stored: the box names the store
// and says the disk is full (not "Unknown error"), the window stays on its
// line with its readings, and once there is room again the line is stored
// whole. The disks: the device that is always full (everywhere), and a small
// file system filled up to less than a record, where the test may mount one.
TEST(Linienspeicher, AFullDiskNamesTheStoreAndTheLineStays)
{
    ParMessung m;
    KleinesDateisystem klein(m.pfad("klein"));
    struct Fall {
        const char* name;
        QString speicher;
        std::function<bool()> fuellen;
        std::function<bool()> leeren;
    };
    const QString voll = m.pfad("voll/LUNQAR.TMP");
    const QString fueller = m.pfad("klein/fueller");
    std::vector<Fall> faelle = {
        {"always full", voll,
         [&] { return QDir().mkpath(m.pfad("voll")) && QFile::link(QStringLiteral("/dev/full"), voll); },
         [&] { return QFile::remove(voll) && test::writeAll(voll, {}); }},
    };
    if (klein.da)
        faelle.push_back({"small file system", m.pfad("klein/LUNQAR.TMP"), [&] { return fastVoll(fueller); },
                          [&] { return QFile::remove(fueller); }});
    else
        std::printf("no file system of its own may be mounted here: the always full device only\n");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m.a.speicherPfad = f.speicher;
        ASSERT_TRUE(f.fuellen());
        m.neu(5, 400.0);
        m.werte(m.x, {0.001, 0.002, 0.003});
        m.kopf.LinienKopf_P.LinienName = "Bezug";
        const MessKopf_P kopf = m.kopf;
        const AchsDaten_P x = m.x;
        {
            ScopedMessages msg;
            EXPECT_FALSE(p_SetML(m.a, 2));
            ASSERT_EQ(msg.script.boxes.size(), 1u);
            EXPECT_EQ(msg.script.boxes[0].titel, FehlerTitel(QStringLiteral("p_PutML"), FehlerDiskVoll));
            EXPECT_EQ(msg.script.boxes[0].text,
                      DicText(1102) + "\r\n" + DicFormat(8001, {QDir::toNativeSeparators(f.speicher), DicText(8049)}));
        }
        EXPECT_EQ(m.kopf, kopf);
        EXPECT_EQ(m.x.Werte, x.Werte);

        ASSERT_TRUE(f.leeren());
        ScopedMessages msg;
        ASSERT_TRUE(p_SetML(m.a, 2));
        EXPECT_EQ(p_LastMLNr(m.a), 1);
        MLSatz_P satz;
        ASSERT_TRUE(p_LinieLesen(m.a, 1, satz));
        EXPECT_EQ(satz.X, x.Werte);
        EXPECT_EQ(satz.LinienKopf_P.LinienName, kopf.LinienKopf_P.LinienName);
        EXPECT_TRUE(msg.script.boxes.empty());
        p_SpeicherLoeschen(m.a);
    }
}

// A drive that does not do the store's write (EOPNOTSUPP, ENOSYS): the box
// names the store and that step, never a drive without file locks (the
// write asks for none), and the window stays on its line.
TEST(Linienspeicher, AWriteTheDriveDoesNotDoIsNoLockError)
{
    ParMessung m;
    for (const int e : {EOPNOTSUPP, ENOSYS}) {
        SCOPED_TRACE(e);
        m.neu(5, 400.0);
        m.werte(m.x, {0.001, 0.002, 0.003});
        const MessKopf_P kopf = m.kopf;
        ScopedMessages msg;
        {
            const test::RufNaht naht("pwrite", e, m.ordner.path());
            EXPECT_FALSE(p_SetML(m.a, 2));
        }
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_TRUE(msg.script.boxes[0].titel.contains(QStringLiteral(" (p_PutML): ")));
        EXPECT_EQ(msg.script.boxes[0].text, DicText(1102) + "\r\n"
                                                + DicFormat(8001, {QDir::toNativeSeparators(m.a.speicherPfad),
                                                                   DicText(8741)}));
        EXPECT_EQ(m.kopf, kopf);
    }
}

// A store on a drive that has become read-only: the lines stored give
// themselves back (the store is opened for reading to read), and only
// storing fails, with a box that says so. Nothing that reads opens the store
// for writing, nor makes one that is not there.
TEST(Linienspeicher, AufEinemSchreibgeschuetztenLaufwerkBleibenDieLinienLesbar)
{
    ParMessung m;
    m.neu(5, 400.0);
    linienAnlegen(m, 3);
    const QString ordner = QFileInfo(m.a.speicherPfad).absolutePath();
    {
        const test::RufNaht naht("open-write", EROFS, ordner);
        ScopedMessages msg;
        EXPECT_EQ(p_LastMLNr(m.a), 3);
        EXPECT_TRUE(MLDateiPosOK(m.a, 5));
        EXPECT_FALSE(MLDateiPosOK(m.a, 6));
        ASSERT_TRUE(p_GetML(m.a, 2));
        EXPECT_EQ(m.x.Werte[1], 0.002);
        EXPECT_EQ(m.kopf.LinienKopf_P.LinienName.text(), "Linie 2");
        MLSatz_P satz;
        ASSERT_TRUE(p_LinieLesen(m.a, 1, satz));
        EXPECT_EQ(satz.X[1], 0.001);
        QList<MLSatz_P> alle;
        ASSERT_TRUE(p_AlleLinienLesen(m.a, alle));
        EXPECT_EQ(alle.size(), 3);
        EXPECT_TRUE(msg.script.boxes.empty());
        EXPECT_EQ(naht.aufrufe(), 0);

        // A reading of line 2 changed: switching must store it, and cannot.
        m.x.Werte[1] = 0.009;
        const MessKopf_P kopf = m.kopf;
        EXPECT_FALSE(p_SetML(m.a, 3));
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_TRUE(msg.script.boxes[0].titel.contains(QStringLiteral(" (p_PutML): ")));
        EXPECT_EQ(msg.script.boxes[0].text,
                  DicText(1102) + "\r\n"
                      + DicFormat(8001, {QDir::toNativeSeparators(m.a.speicherPfad), DicText(8717)}));
        EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, kopf.LinienKopf_P.LinienNr);
    }
    // A store not made yet reads as nothing stored, on a read-only drive too.
    p_SpeicherLoeschen(m.a);
    const test::RufNaht naht("open-write", EROFS, ordner);
    ScopedMessages msg;
    EXPECT_EQ(p_LastMLNr(m.a), 0);
    EXPECT_TRUE(p_GetML(m.a, 1));
    EXPECT_TRUE(msg.script.boxes.empty());
    EXPECT_EQ(naht.aufrufe(), 0);
    EXPECT_FALSE(QFile::exists(m.a.speicherPfad));
}

// A line that did not change since it was stored needs no write: on a drive
// that has become read-only the window switches between such lines, and
// storing the current one before printing or saving succeeds, without a box
// and without opening the store for writing. A line changed there cannot be
// stored: the window stays on it.
TEST(Linienspeicher, UnveraenderteLinienWechselnAufEinemSchreibgeschuetztenLaufwerk)
{
    ParMessung m;
    m.neu(5, 400.0);
    linienAnlegen(m, 3);
    ASSERT_TRUE(p_SetML(m.a, 1)); // line 4 stored as it is
    const QString ordner = QFileInfo(m.a.speicherPfad).absolutePath();
    const QByteArray vorher = test::readAll(m.a.speicherPfad);
    const test::RufNaht naht("open-write", EROFS, ordner);
    ScopedMessages msg;
    for (const int n : {2, 3, 1, 3, 2, 1}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(p_SetML(m.a, n));
        EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, n);
        EXPECT_EQ(m.x.Werte[1], n * 0.001);
        EXPECT_EQ(m.kopf.LinienKopf_P.LinienName.text(), QStringLiteral("Linie %1").arg(n));
    }
    EXPECT_TRUE(p_PutML(m.a));
    EXPECT_TRUE(msg.script.boxes.empty());
    EXPECT_EQ(naht.aufrufe(), 0);
    EXPECT_EQ(test::readAll(m.a.speicherPfad), vorher);

    m.y.Werte[2] = 0.5;
    EXPECT_FALSE(p_SetML(m.a, 2));
    EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 1);
    EXPECT_EQ(m.y.Werte[2], 0.5);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].text,
              DicText(1102) + "\r\n" + DicFormat(8001, {QDir::toNativeSeparators(m.a.speicherPfad), DicText(8717)}));
    EXPECT_EQ(test::readAll(m.a.speicherPfad), vorher);
}

// The store cannot be opened or read: every routine that reads says so with
// the store and the cause, and fails; the store is not changed.
TEST(Linienspeicher, EinLesefehlerDesSpeichersWirdGemeldet)
{
    const struct { const char* ruf; int e; int text; } faelle[] = {
        {"open", EIO, 8721}, {"open", EACCES, 8716}, {"read", EIO, 8721}, {"read", ENOTCONN, 8722},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.ruf << ", errno " << f.e);
        ParMessung m;
        m.neu(5, 400.0);
        linienAnlegen(m, 3);
        const QByteArray vorher = test::readAll(m.a.speicherPfad);
        const QString grund =
            DicFormat(8001, {QDir::toNativeSeparators(m.a.speicherPfad), DicText(f.text)});
        ScopedMessages msg;
        {
            const test::RufNaht naht(f.ruf, f.e, QFileInfo(m.a.speicherPfad).absolutePath());
            EXPECT_FALSE(p_GetML(m.a, 2));
            MLSatz_P satz;
            EXPECT_FALSE(p_LinieLesen(m.a, 1, satz));
            QList<MLSatz_P> alle;
            int nr = -1;
            QString text;
            EXPECT_FALSE(p_AlleLinienLesen(m.a, alle, &nr, &text));
            EXPECT_TRUE(alle.isEmpty());
            EXPECT_EQ(text, grund);
            if (std::strcmp(f.ruf, "open") == 0) {
                EXPECT_EQ(p_LastMLNr(m.a), -1);
                EXPECT_FALSE(MLDateiPosOK(m.a, 2));
            }
        }
        ASSERT_FALSE(msg.script.boxes.empty());
        EXPECT_TRUE(msg.script.boxes[0].titel.contains(QStringLiteral(" (p_GetML): ")));
        EXPECT_EQ(msg.script.boxes[0].text, DicText(1101) + "\r\n" + grund);
        for (const auto& b : msg.script.boxes)
            EXPECT_TRUE(b.text.endsWith(grund)) << b.text.toStdString();
        EXPECT_EQ(test::readAll(m.a.speicherPfad), vorher);
    }
}

// A record of zeros where a line should be (a store cut short or written past
// its end, as when another program removed it meanwhile) is no line: read
// back, it would be a line of 0 MPs with no reference line.
TEST(Linienspeicher, AnEmptyOrDamagedRecordIsNoLine)
{
    ParMessung m;
    m.neu(5, 400.0);
    linienAnlegen(m, 2);
    QByteArray speicher = [&] { QFile f(m.a.speicherPfad); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ASSERT_EQ(speicher.size(), 2 * 6126);
    const QByteArray linie2 = speicher.mid(6126);
    struct Fall { const char* name; QByteArray satz1; };
    QByteArray zuVieleMPs = speicher.left(6126);
    qToLittleEndian<qint16>(300, zuVieleMPs.data() + 4042);
    const Fall faelle[] = {{"zeros", QByteArray(6126, '\0')}, {"MP count 300", zuVieleMPs}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        {
            QFile d(m.a.speicherPfad);
            ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
            d.write(f.satz1 + linie2);
        }
        ScopedMessages msg;
        // After the box line 1 is current, as a new line.
        EXPECT_TRUE(p_GetML(m.a, 1));
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_TRUE(msg.script.boxes[0].titel.contains(" (p_GetML): "));
        EXPECT_EQ(msg.script.boxes[0].text, DicText(1101) + "\r\n" + DicFormat(8643, {"1"}));
        // Line 1 comes up new, with its template: never a line of 0 MPs.
        EXPECT_EQ(m.kopf.LinienKopf_P.LinienNr, 1);
        EXPECT_EQ(m.kopf.MPBlock.AnzMPs, 5);
        EXPECT_EQ(m.x.Werte[0], 5.0);
        // The good line beside it still reads.
        ASSERT_TRUE(p_GetML(m.a, 2));
        EXPECT_EQ(m.x.Werte[1], 0.002);
        EXPECT_EQ(msg.script.boxes.size(), 1u);
    }

    // A record whose counts of readings disagree with its MP count is read as
    // it is: its counts stay, and nothing past MP 5 or past a count is a
    // reading.
    QByteArray abweichend = linie2;
    putF64(abweichend, 0, 200.0);
    putF64(abweichend, 2016, 3.0);
    putF64(abweichend, 8 * 150, 5.0);
    {
        QFile d(m.a.speicherPfad);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d.write(speicher.left(6126) + abweichend);
    }
    ASSERT_TRUE(p_GetML(m.a, 2));
    EXPECT_EQ(m.x.Werte[0], 200.0);
    EXPECT_EQ(m.y.Werte[0], 3.0);
    EXPECT_EQ(m.x.Werte[1], 0.002);
    EXPECT_EQ(m.x.Werte[150], 5.0);
    AbwFeld d{};
    double s = 0, c = 0;
    Integer ok = 0;
    m.kopf.AnzeigeSchalter_P.GerOderPar = -1;
    m.kopf.Auswertung = 0;
    p_AbweichungBerechnen(m.kopf, m.x, d, s, c, ok, "X", 2, 0);
    EXPECT_EQ(d[0], 5.0);
    EXPECT_EQ(d[150], LeerWert);
    p_AbweichungBerechnen(m.kopf, m.y, d, s, c, ok, "Y", 2, 0);
    EXPECT_EQ(d[0], 3.0);
    EXPECT_EQ(d[4], LeerWert);
}

// Without a store (no folder of the user's own could be had) no line is
// kept, and nothing fails at every step: the current line stays as it is,
// another is refused without a box, a save says once why it cannot be.
TEST(Linienspeicher, WithoutAStoreTheCurrentLineStaysAndNothingFailsAtEveryStep)
{
    ParMessung m;
    m.a.speicherPfad.clear();
    ScopedMessages msg;
    m.neu(5, 400.0);
    m.werte(m.x, {0.001, 0.002, 0.003});
    m.kopf.LinienKopf_P.LinienName = "Bezug";
    const MessKopf_P kopf = m.kopf;
    const AchsDaten_P x = m.x;

    EXPECT_EQ(p_LastMLNr(m.a), 0);
    EXPECT_TRUE(MLDateiPosOK(m.a, 1));
    EXPECT_TRUE(p_SetML(m.a, 1)); // the current line, stored and read back: as it is
    EXPECT_FALSE(p_PutML(m.a));
    EXPECT_FALSE(p_SetML(m.a, 2));
    // New geometry for the measuring lines: there are none, line 1 stays.
    p_MesslinienGeometrieSetzen(m.a, 9, 800.0);
    EXPECT_EQ(m.kopf, kopf);
    EXPECT_EQ(m.x.Werte, x.Werte);
    MLSatz_P satz;
    EXPECT_FALSE(p_LinieLesen(m.a, 1, satz));
    EXPECT_TRUE(msg.script.boxes.empty());
    EXPECT_EQ(msg.script.beeps, 0);

    // Nor is there a store to remove (a new measurement, the window closed):
    // nothing is said about a file without a name.
    static QStringList qtMeldungen;
    qtMeldungen.clear();
    const QtMessageHandler vorher = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { qtMeldungen << text; });
    p_SpeicherLoeschen(m.a);
    qInstallMessageHandler(vorher);
    EXPECT_TRUE(qtMeldungen.isEmpty()) << qPrintable(qtMeldungen.join(QLatin1Char('\n')));
}

} // namespace
