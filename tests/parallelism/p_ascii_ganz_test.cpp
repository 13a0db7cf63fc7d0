// The text export is written whole or not at all: an error of the line
// store on any of its opens or reads, at any point of a save, leaves the
// old export as it was, and the box says that the export was not written.
#include "common/dateiruf_naht.h"
#include "common/test_support.h"
#include "p_testdaten.h"

#include "core/dictionary.h"
#include "core/formate.h"
#include "core/profile.h"
#include "parallelism/p_ascii.h"
#include "parallelism/p_datei.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace lunqar;
using lunqar::test::ParMessung;
using lunqar::test::readAll;

namespace {

// Three lines stored (line 3 current), the store in a folder of its own
// and the files in another, so a seam on the store's folder touches
// nothing but the store.
struct DreiLinien {
    ParMessung m;
    QString ablage;
    QString pfad;

    DreiLinien()
    {
        QDir(m.ordner.path()).mkpath(QStringLiteral("speicher"));
        QDir(m.ordner.path()).mkpath(QStringLiteral("ablage"));
        m.a.speicherPfad = m.pfad(QStringLiteral("speicher/LUNQAR.TMP"));
        ablage = m.pfad(QStringLiteral("ablage"));
        pfad = QDir(ablage).filePath(QStringLiteral("x.P"));
        m.neu(4, 300.0);
        for (int n = 1; n <= 3; ++n) {
            m.werte(m.x, {0.001 * n, 0.002 * n, 0.003 * n, 0.004 * n});
            m.werte(m.y, {-0.001 * n, LeerWert, 0.002 * n, 0.001});
            m.kopf.LinienKopf_P.LinienName = QStringLiteral("Linie %1").arg(n);
            if (n < 3) {
                EXPECT_TRUE(p_SetML(m.a, n + 1));
            }
        }
        PutProfile("LunqarInfo", "AsciiDatei", "-1");
    }
    QString export_() const { return pfad + QLatin1Char('$'); }
    QStringList liegt() const { return QDir(ablage).entryList(QDir::Files | QDir::Hidden); }
};

int tabellen(const QByteArray& text)
{
    return int(text.count(DicTextAnsi(3018).toLatin1()));
}

// The save of the measurement, store errors injected at every call of the
// store in turn (its opens, reads and writes; EIO, and a drive gone
// read-only or out of reach): the measurement and its line file are saved
// or left as they were, and the export holds every line or is the old one,
// never a part.
TEST(ParAsciiGanz, EinFehlerDesSpeichersLaesstDieAlteTextdateiStehen)
{
    // export: the export reads the store by that call, so it can fail there.
    const struct { const char* ruf; int e; int text; bool export_; } faelle[] = {
        {"open", EIO, 8721, true},     {"read", EIO, 8721, true},       {"open", EACCES, 8716, true},
        {"read", ETIMEDOUT, 8722, true}, {"open", EMFILE, 0, true},      {"pwrite", EIO, 8721, false},
        {"open-write", EROFS, 8717, false},
    };
    for (const auto& f : faelle) {
        DreiLinien d;
        ASSERT_TRUE(p_DateiSpeichern(d.m.a, d.pfad));
        const QByteArray altesExport = readAll(d.export_());
        ASSERT_EQ(tabellen(altesExport), 3);
        const QByteArray alteDatei = readAll(d.pfad);
        bool exportGescheitert = false;
        bool ganzGespeichert = false;
        for (int ab = 1;; ++ab) {
            SCOPED_TRACE(::testing::Message() << f.ruf << ", errno " << f.e << ", call " << ab);
            // A change since the last save, so a written export differs.
            d.m.x.Werte[1] += 0.0001;
            d.m.kopf.MessTexte.Kommentar = QStringLiteral("Fall %1").arg(ab);
            const MessKopf_P kopf = d.m.kopf;
            const AchsDaten_P x = d.m.x;
            const QByteArray vorher = readAll(d.export_());
            ScopedMessages msg;
            bool ok = false;
            int aufrufe = 0;
            {
                const test::RufNaht naht(f.ruf, f.e, QFileInfo(d.m.a.speicherPfad).absolutePath(), ab);
                QString p = d.pfad;
                ok = p_DateiSpeichern(d.m.a, p);
                aufrufe = naht.aufrufe();
            }
            // What the window shows stays: the line, its readings, its header.
            EXPECT_EQ(d.m.kopf, kopf);
            EXPECT_EQ(d.m.x, x);
            EXPECT_EQ(d.liegt(), QStringList({"x.P", "x.P$", "x.P1"}));
            const QByteArray nachher = readAll(d.export_());
            if (aufrufe < ab) {
                // No call left to fail: all of it written.
                EXPECT_TRUE(ok);
                EXPECT_TRUE(msg.script.boxes.empty());
                EXPECT_EQ(tabellen(nachher), 3);
                EXPECT_NE(nachher, vorher);
                ganzGespeichert = true;
                break;
            }
            ASSERT_EQ(msg.script.boxes.size(), 1u) << msg.script.boxes.size();
            const auto& box = msg.script.boxes[0];
            // Never a part: the old export, or a new one with every line.
            EXPECT_EQ(nachher, vorher);
            if (box.titel.contains(QStringLiteral(" (p_AsciiDateiSpeichern): "))) {
                // The measurement is saved; its export is not written, and
                // the box says so, with the file, the store and the cause.
                EXPECT_TRUE(ok);
                EXPECT_NE(readAll(d.pfad), alteDatei);
                const QString grund =
                    f.text ? DicText(f.text) : qt_error_string(f.e);
                EXPECT_EQ(box.text, DicText(1102) + "\r\n"
                                        + DicFormat(8745, {QDir::toNativeSeparators(d.export_())}) + "\r\n"
                                        + DicFormat(8001, {QDir::toNativeSeparators(d.m.a.speicherPfad), grund}));
                exportGescheitert = true;
            } else {
                // The save itself failed before it wrote: the old pair stays.
                EXPECT_FALSE(ok);
                EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(d.m.a.speicherPfad))) << box.text.toStdString();
            }
        }
        EXPECT_EQ(exportGescheitert, f.export_) << f.ruf;
        EXPECT_TRUE(ganzGespeichert) << f.ruf;
    }
}

// A store that fails once line 1 has been read: no export of line 1 alone.
// The export by itself, called as the save calls it; it opens the store
// once for every line, so a later open has nothing to fail.
TEST(ParAsciiGanz, KeineTextdateiMitNurDerErstenLinie)
{
    for (const char* ruf : {"open", "read"}) {
        SCOPED_TRACE(ruf);
        DreiLinien d;
        ASSERT_TRUE(p_PutML(d.m.a));
        ASSERT_TRUE(test::writeAll(d.export_(), "alt"));
        ScopedMessages msg;
        bool ok = true;
        {
            // The first call goes through, every later one fails.
            const test::RufNaht naht(ruf, EIO, QFileInfo(d.m.a.speicherPfad).absolutePath(), 2);
            ok = p_AsciiDateiSpeichern(d.m.a, d.export_());
        }
        if (std::string_view(ruf) == "open") {
            // One open for all lines: nothing left to fail.
            EXPECT_TRUE(ok);
            EXPECT_EQ(tabellen(readAll(d.export_())), 3);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(readAll(d.export_()), QByteArray("alt"));
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_TRUE(msg.script.boxes[0].text.contains(DicFormat(8745, {QDir::toNativeSeparators(d.export_())})));
    }
}

// A line of the store that is no line (zeros where line 2 should be) would
// be left out of the export or shown empty: it is not written, and the box
// names the line.
TEST(ParAsciiGanz, EineBeschaedigteLinieSchreibtKeineTextdatei)
{
    DreiLinien d;
    ASSERT_TRUE(p_PutML(d.m.a));
    QByteArray speicher = readAll(d.m.a.speicherPfad);
    ASSERT_EQ(speicher.size(), 3 * MLSatzGroesse);
    speicher.replace(MLSatzGroesse, MLSatzGroesse, QByteArray(MLSatzGroesse, '\0'));
    ASSERT_TRUE(test::writeAll(d.m.a.speicherPfad, speicher));
    ASSERT_TRUE(test::writeAll(d.export_(), "alt"));
    const MessKopf_P kopf = d.m.kopf;
    ScopedMessages msg;
    EXPECT_FALSE(p_AsciiDateiSpeichern(d.m.a, d.export_()));
    EXPECT_EQ(readAll(d.export_()), QByteArray("alt"));
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].text,
              DicText(1102) + "\r\n" + DicFormat(8745, {QDir::toNativeSeparators(d.export_())}) + "\r\n"
                  + DicFormat(8001, {QDir::toNativeSeparators(d.m.a.speicherPfad), DicFormat(8746, {"2"})}));
    EXPECT_EQ(d.m.kopf, kopf);
}

// Writing the export itself fails at each of its steps: the old export
// stays, and the box says it was not written, with the file and the step.
TEST(ParAsciiGanz, EinSchreibfehlerDerTextdateiNenntSieAlsNichtGeschrieben)
{
    const struct { const char* ruf; int e; int text; } faelle[] = {
        {"open", EIO, 8721}, {"write", ENOSPC, 8049}, {"write", EOPNOTSUPP, 8741},
        {"fsync", EOPNOTSUPP, 8742}, {"renameat", ENOSYS, 8743}, {"renameat", EROFS, 8717},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.ruf << ", errno " << f.e);
        DreiLinien d;
        ASSERT_TRUE(p_PutML(d.m.a));
        ASSERT_TRUE(test::writeAll(d.export_(), "alt"));
        ScopedMessages msg;
        bool ok = true;
        {
            const test::RufNaht naht(f.ruf, f.e, d.ablage);
            ok = p_AsciiDateiSpeichern(d.m.a, d.export_());
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(readAll(d.export_()), QByteArray("alt"));
        EXPECT_EQ(d.liegt(), QStringList{"x.P$"});
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        const QString ziel = QDir::toNativeSeparators(d.export_());
        EXPECT_EQ(msg.script.boxes[0].text, DicText(1102) + "\r\n" + DicFormat(8745, {ziel}) + "\r\n"
                                                + DicFormat(8001, {ziel, DicText(f.text)}));
    }
}

// A dictionary that gives no wording for a label of the export (a read that
// returns nothing, or a row it lacks): no export with a placeholder in its
// place; the box names the export, says the measurement is saved, and why.
TEST(ParAsciiGanz, OhneBeschriftungWirdNichtsGeschrieben)
{
    for (const int fehlt : {3019, 3018}) {
        SCOPED_TRACE(fehlt);
        DreiLinien d;
        ASSERT_TRUE(test::writeAll(d.export_(), "alt"));
        ScopedMessages msg;
        {
            const test::WoerterbuchOhne ohne({fehlt});
            ASSERT_TRUE(ohne.gueltig());
            EXPECT_FALSE(p_AsciiDateiSpeichern(d.m.a, d.export_()));
            ASSERT_EQ(msg.script.boxes.size(), 1u);
            const QString ziel = QDir::toNativeSeparators(d.export_());
            EXPECT_EQ(msg.script.boxes[0].text, DicText(1102) + "\r\n" + DicFormat(8745, {ziel}) + "\r\n"
                                                    + DicFormat(8001, {ziel, DicText(8747)}));
        }
        EXPECT_EQ(readAll(d.export_()), QByteArray("alt"));
        EXPECT_EQ(d.liegt(), QStringList{"x.P$"});
        EXPECT_TRUE(p_AsciiDateiSpeichern(d.m.a, d.export_()));
        EXPECT_FALSE(readAll(d.export_()).contains("[#"));
    }
}

} // namespace
