// Start-up without windows: stored language and unit system, and the
// settings-tree check with its questions, answered by script.
#include "core/app_state.h"
#include "common/einstellungs_datei.h"
#include "core/default_settings.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/settings_store.h"
#include "core/startup.h"
#include "common/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lunqar;
using lunqar::test::readAll;
using lunqar::test::writeAll;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetAppState();
        ASSERT_TRUE(DicOeffnen(test::binPath("lunqar.db")));
        StartGlobaleSetzen();
        anzeige.spracheMarkieren = [this](int i) { sprachMarke = i; };
        anzeige.massArtMarkieren = [this](int i) { massMarke = i; };
        anzeige.setCaptions = [this] { ++captions; };
    }
    void TearDown() override
    {
        DicSchliessen();
    }
    QStringList texte() const
    {
        QStringList t;
        for (const auto& b : msg.script.boxes)
            t << b.text;
        return t;
    }
    QTemporaryDir dir;
    QString file = dir.filePath("lunqar.ini");
    test::EinstellungsDatei einstellungen{file};
    ScopedMessages msg;
    StartAnzeige anzeige;
    int sprachMarke = -99;
    int massMarke = -99;
    int captions = 0;
};

void schreibeBaum(const QString& version, const QString& portNr)
{
    ASSERT_TRUE(RegStandardAnlegen());
    PutProfile("LunqarInfo", "Version", version);
    PutProfile("LunqarInfo", "PortNr", portNr);
}

} // namespace

TEST_F(StartupTest, FirstStartOnEmptyFileAsksForTheDefaultTree)
{
    ASSERT_TRUE(writeAll(file, ""));
    msg.script.antworten = {MsgAntwort::Yes};
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_EQ(msg.script.boxes[0].text, DicText(602));
    EXPECT_EQ(msg.script.boxes[0].titel, DicText(600));
    EXPECT_EQ(msg.script.boxes[0].stil, MsgStil::Question | MsgStil::YesNo);
    EXPECT_EQ(app().ErstStart, -1);
    EXPECT_EQ(GetProfile("LunqarInfo", "Version", ""), "v6301");
    EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), "4");
    EXPECT_EQ(GetProfile("LunqarInfo", "NormInt_Laser", ""), "88");
    EXPECT_EQ(SettingsStore::load().sectionNames().size(), 22);
    // English on a first start, and the next start asks nothing.
    EXPECT_EQ(app().SprachSpalte, "Englisch");
    EXPECT_EQ(sprachMarke, 1);
    resetAppState();
    ScopedMessages zweiter;
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter);
    EXPECT_TRUE(zweiter.script.boxes.empty());
    EXPECT_EQ(app().ErstStart, 0);
}

TEST_F(StartupTest, NoSettingsAtAllAndNoEndsTheStart)
{
    msg.script.antworten = {MsgAntwort::No};
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Fehlgeschlagen);
    ASSERT_EQ(msg.script.boxes.size(), 2u);
    EXPECT_EQ(msg.script.boxes[1].titel, "LUNQAR-Start Init-ERR");
    EXPECT_EQ(msg.script.boxes[1].text, "Start-Init failed");
    EXPECT_EQ(msg.script.boxes[1].stil, MsgStil::Exclamation);
    EXPECT_GE(msg.script.beeps, 1);
    EXPECT_EQ(GetProfile("LunqarInfo", "Version", "keine"), "keine");
}

TEST_F(StartupTest, OtherVersionIsReplacedOnlyOnYes)
{
    struct Fall { int antwort; StartErgebnis ergebnis; QString version; QString port; };
    const Fall faelle[] = {
        {MsgAntwort::Yes, StartErgebnis::Weiter, "v6301", "4"},
        {MsgAntwort::No, StartErgebnis::Fehlgeschlagen, "v6300", "7"},
    };
    for (const Fall& f : faelle) {
        SettingsStore::deleteTree();
        schreibeBaum("v6300", "7");
        PutProfile("Toleranz_G", "XGesamt", "0.02");
        const QByteArray vorher = readAll(file);
        ScopedMessages m;
        m.script.antworten = {f.antwort};
        EXPECT_EQ(StartEinstellungen(anzeige), f.ergebnis);
        EXPECT_EQ(m.script.boxes.front().text, DicText(602));
        EXPECT_EQ(GetProfile("LunqarInfo", "Version", ""), f.version);
        EXPECT_EQ(GetProfile("LunqarInfo", "PortNr", ""), f.port);
        if (f.antwort == MsgAntwort::No) {
            // Untouched: steps 5 and 6 wrote back the same language and unit.
            EXPECT_EQ(readAll(file), vorher);
            EXPECT_EQ(GetProfile("Toleranz_G", "XGesamt", ""), "0.02");
        } else {
            EXPECT_EQ(GetProfile("Toleranz_G", "XGesamt", "weg"), "weg");
            EXPECT_EQ(m.script.boxes.size(), 1u);   // no questions 609 / 616
        }
    }
}

TEST_F(StartupTest, StoredLanguageOutsideTheMenuGivesGerman)
{
    struct Fall { const char* gespeichert; int index; const char* spalte; };
    const Fall faelle[] = {{"9", 0, "Deutsch"},   {"-1", 0, "Deutsch"}, {"abc", 0, "Deutsch"},
                           {"99999", 0, "Deutsch"}, {"3", 3, "Italienisch"}, {"1.4", 1, "Englisch"},
                           {" 7 ", 7, "Japanese"}};
    for (const Fall& f : faelle) {
        SettingsStore::deleteTree();
        schreibeBaum("v6301", "4");
        PutProfile("LunqarInfo", "Sprache", f.gespeichert);
        EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter) << f.gespeichert;
        EXPECT_EQ(app().SprachSpalte, f.spalte) << f.gespeichert;
        EXPECT_EQ(sprachMarke, f.index) << f.gespeichert;
        EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), QString::number(f.index));
    }
}

TEST_F(StartupTest, StoredUnitSystem)
{
    struct Fall { const char* gespeichert; int index; };
    const Fall faelle[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"-1", 0}, {"x", 0}, {"70000", 0}};
    for (const Fall& f : faelle) {
        SettingsStore::deleteTree();
        schreibeBaum("v6301", "4");
        PutProfile("LunqarInfo", "MassArt", f.gespeichert);
        EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::Weiter) << f.gespeichert;
        EXPECT_EQ(app().MassArt, f.index) << f.gespeichert;
        EXPECT_EQ(massMarke, f.index) << f.gespeichert;
        EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), QString::number(f.index));
    }
}

TEST_F(StartupTest, SettingsThatCannotBeWrittenGiveText601)
{
    ASSERT_TRUE(writeAll(dir.filePath("datei"), "x"));
    test::EinstellungsDatei::setzen(dir.filePath("datei/lunqar.ini"));
    msg.script.antworten = {MsgAntwort::Yes};
    EXPECT_EQ(StartEinstellungen(anzeige), StartErgebnis::KeinBaum);
    ASSERT_EQ(msg.script.boxes.size(), 2u);
    EXPECT_EQ(msg.script.boxes[0].text, DicText(602));
    EXPECT_EQ(msg.script.boxes[1].text, DicText(601));
    EXPECT_EQ(msg.script.boxes[1].titel, DicText(600));
}

TEST_F(StartupTest, LanguageAndUnitSelectionWriteAndRecaption)
{
    schreibeBaum("v6301", "4");
    SpracheWaehlen(2, anzeige);
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), "2");
    EXPECT_EQ(app().SprachSpalte, "Franzoesisch");
    MassArtWaehlen(1, anzeige);
    EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), "1");
    EXPECT_EQ(app().MassArt, 1);
    EXPECT_EQ(captions, 2);
}

TEST_F(StartupTest, ScreenFactors)
{
    StartScreenFaktoren(1280, 1024);
    EXPECT_DOUBLE_EQ(app().ScaleX, 1.5);
    EXPECT_DOUBLE_EQ(app().ScaleY, 1.5);
    StartScreenFaktoren(1920, 1080);
    EXPECT_DOUBLE_EQ(app().ScaleX, 2.25);
    EXPECT_EQ(app().CrLf, "\r\n");
    EXPECT_EQ(app().Cr, "\r");
}
