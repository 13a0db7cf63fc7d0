// The forms on the shared records: settings decide REF2 and the text export.
#include "common/test_umgebung.h"
#include "core/app_state.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "straightness/g_global.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace lunqar;

namespace {
// Each test works on the program-wide records reached through app(), so the fixture resets that
// state after every test and keeps file paths and message boxes local to it.
class GGlobal : public ::testing::Test {
protected:
    void TearDown() override { resetAppState(); }
    test::TestUmgebung umgebung;
    ScopedMessages msg;
};
} // namespace

TEST_F(GGlobal, NeueMessungSpeichernUndLaden)
{
    auto& g = app().records;
    g.GerKopf.MPBlock.AnzMPs = 11;
    g.GerKopf.MPBlock.Distanz = 1000.0;
    PutProfile(QStringLiteral("MessInfo_G"), QStringLiteral("REF_METH"), QStringLiteral("2"));
    // With REF_METH set to 2 and 11 MPs, initialising the measurement is expected to put REF2 at
    // 6.
    EXPECT_TRUE(g_MessungInit());
    EXPECT_EQ(g.GerKopf.REF2, 6);
    EXPECT_EQ(g_MPPosition(11), 1000.0);
    g.GerX.Werte[3] = 0.0254;

    // Under MassArt 1 the 0.0254 stored at MP 3 is expected to come out as 1.0.
    app().MassArt = 1;
    MPFeld d;
    g_AbweichungBerechnen(0, g.GerX, d);
    EXPECT_NEAR(d[3], 1.0, 1e-12);

    QString pfad = umgebung.pfad("G1.G");
    // The text export follows AsciiDatei; nothing stored is the default
    // tree's "-1".
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("AsciiDatei"), QStringLiteral("0"));
    EXPECT_TRUE(g_DateiSpeichern(pfad));
    EXPECT_FALSE(QFileInfo::exists(pfad + "$"));
    PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("AsciiDatei"), QStringLiteral("-1"));
    EXPECT_TRUE(g_DateiSpeichern(pfad));
    EXPECT_TRUE(QFileInfo::exists(pfad + "$"));
    // The export is removed first, so its return after the settings tree is deleted shows the
    // default applied.
    ASSERT_TRUE(QFile::remove(pfad + "$"));
    ASSERT_TRUE(SettingsStore::deleteTree());
    EXPECT_TRUE(g_DateiSpeichern(pfad));
    EXPECT_TRUE(QFileInfo::exists(pfad + "$"));

    // The record is emptied, so the values checked below can only come from the file.
    g.GerDatei = DateiSatz_G{};
    EXPECT_EQ(g_DateiLaden(pfad), LadeBefund::Geladen);
    EXPECT_EQ(g.GerDatei.X.Werte[3], 0.0254);
    EXPECT_EQ(g.GerDatei.MessKopf_G.REF2, 6);
    EXPECT_TRUE(msg.script.boxes.empty());
}
