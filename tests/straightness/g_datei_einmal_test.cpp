// An older file is read once for its question and its conversion: what the
// user was asked about is what is converted, whatever becomes of the file
// while the question is open; a file that cannot be read is named before
// anything is asked.
#include "common/dateiruf_naht.h"
#include "g_datei_fixture.h"

#include <cerrno>

using namespace lunqar;
using namespace lunqar::test;

namespace {

// While the question is open, another program replaces the file (with
// another older version, a current file, a file of no version, nothing at
// all) or appends to it. Yes converts the bytes asked about; No leaves the
// record as it was, whatever the file now holds.
TEST_F(GDatei, DieGefragtenBytesWerdenUmgewandelt)
{
    const roh::Satz gefragt = roh::musterSatz(roh::V613, 150, 3);
    const roh::Satz anders = roh::musterSatz(roh::V550, 90, 7);
    DateiSatz_G erwartet;
    ASSERT_TRUE(g_SatzKonvertieren(roh::schreibe(roh::V613, gefragt), erwartet));
    const struct { const char* name; std::function<void(const QString&)> ersetzen; } faelle[] = {
        {"another older version", [&](const QString& p) { ASSERT_TRUE(writeAll(p, roh::schreibe(roh::V550, anders))); }},
        {"the current version", [&](const QString& p) { ASSERT_TRUE(writeAll(p, roh::schreibe(roh::V630, anders))); }},
        {"no version", [](const QString& p) { ASSERT_TRUE(writeAll(p, QByteArray(5000, 'x'))); }},
        {"removed", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }},
        {"grown", [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(100, '\0'));
         }},
    };
    for (const auto& f : faelle) {
        for (const bool ja : {true, false}) {
            SCOPED_TRACE(::testing::Message() << f.name << (ja ? ", yes" : ", no"));
            const QString p = pfad(QStringLiteral("ALT.G"));
            ASSERT_TRUE(writeAll(p, roh::schreibe(roh::V613, gefragt)));
            DateiSatz_G datei;
            datei.X.Werte[7] = 1.5;
            const DateiSatz_G vorher = datei;
            MessKopf_G live;
            int gefragtMal = 0;
            const bool geladen = g_DateiLadenMitFrage(
                puffer(datei, live), p, [&](const QString&, const QString& text) {
                    ++gefragtMal;
                    EXPECT_EQ(text, g_UmwandelnFrage(GDateiVersion::V613));
                    f.ersetzen(p);
                    return ja;
                });
            EXPECT_EQ(gefragtMal, 1);
            EXPECT_EQ(geladen, ja);
            EXPECT_EQ(datei, ja ? erwartet : vorher);
            EXPECT_EQ(live.DateiStand.Geaendert, ja ? -1 : 0);
            // No box but the question, which the seam of the test answered.
            EXPECT_TRUE(msg.script.boxes.empty());
        }
    }
}

// The file cannot be opened or read: the box names it and the cause, and
// nothing is asked or taken over.
TEST_F(GDatei, EinLesefehlerFragtNichts)
{
    const struct { const char* ruf; int e; int text; } faelle[] = {
        {"open", EIO, 8721}, {"open", EACCES, 8716}, {"read", EIO, 8721}, {"read", ETIMEDOUT, 8722},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.ruf << ", errno " << f.e);
        msg.script.boxes.clear();
        const QString p = pfad(QStringLiteral("ALT.G"));
        ASSERT_TRUE(writeAll(p, roh::schreibe(roh::V613, roh::musterSatz(roh::V613, 150, 3))));
        DateiSatz_G datei;
        const DateiSatz_G vorher = datei;
        MessKopf_G live;
        int gefragtMal = 0;
        bool geladen = true;
        {
            const RufNaht naht(f.ruf, f.e, dir.path());
            geladen = g_DateiLadenMitFrage(puffer(datei, live), p, [&](const QString&, const QString&) {
                ++gefragtMal;
                return true;
            });
        }
        EXPECT_FALSE(geladen);
        EXPECT_EQ(gefragtMal, 0);
        EXPECT_EQ(datei, vorher);
        ASSERT_EQ(msg.script.boxes.size(), 1u);
        EXPECT_EQ(msg.script.boxes[0].text, DicText(1101) + "\r\n" + DicFormat(8001, {p, DicText(f.text)}));
    }
}

} // namespace
