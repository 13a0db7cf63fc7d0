// The main window: load step, captions from the dictionary, language and unit
// menus, command lookup for other layers, and the first activation.
#include "core/app_state.h"
#include "core/default_settings.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/sicher_schreiben.h"
#include "core/ui/main_window.h"
#include "common/test_support.h"
#include "common/test_umgebung.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace lunqar;
using lunqar::ui::MainWindow;

namespace {

// Each test gets a fresh environment and points the dictionary variable at the built lunqar.db,
// then writes the standard profile; TearDown closes the dictionary and restores the variable.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(umgebung.gueltig());
        // qgetenv gives an empty array both when the variable is unset and when it is set to
        // nothing, so TearDown unsets it in both cases.
        altDic = qgetenv("LUNQAR_DICTIONARY");
        qputenv("LUNQAR_DICTIONARY", test::binPath("lunqar.db").toUtf8());
        // An ASSERT in SetUp stops the test here, so no MainWindow is ever built on a profile that
        // could not be written.
        ASSERT_TRUE(RegStandardAnlegen());
    }
    void TearDown() override
    {
        // Closes the dictionary opened by the window's load step before the variable changes, so
        // the next test opens its own.
        DicSchliessen();
        qputenv("LUNQAR_DICTIONARY", altDic);
        if (altDic.isEmpty())
            qunsetenv("LUNQAR_DICTIONARY");
    }
    test::TestUmgebung umgebung{test::TestUmgebung::OhneWoerterbuch};
    QByteArray altDic;
    // Catches the message boxes instead of showing them; tests read them from msg.script.boxes.
    ScopedMessages msg;
};

// The caption without its accelerator, wherever it stands.
QString ohneMnemonic(QString t)
{
    // Stops one short of the end, so a trailing '&' stays. A doubled "&&" loses one '&' and the
    // scan goes on past it; the first single '&' is removed and ends the scan. Example: "Save &&
    // &Exit" becomes "Save & Exit".
    for (int i = 0; i + 1 < t.size(); ++i)
        if (t[i] == '&') {
            t.remove(i, 1);
            if (t[i] != '&')
                break;
        }
    return t;
}

} // namespace

TEST_F(MainWindowTest, CaptionsComeFromTheDictionaryInEnglishOnAFirstStart)
{
    MainWindow w;
    // Zero means the load step succeeded; it is nonzero when the dictionary cannot be found, as
    // the MissingDictionary test shows.
    ASSERT_EQ(w.ladeSchritt(), 0);
    EXPECT_TRUE(msg.script.boxes.empty());
    EXPECT_EQ(app().SprachSpalte, "Englisch");
    EXPECT_EQ(ohneMnemonic(w.befehl("M_Geradheit")->text()), DicText(1018));
    EXPECT_EQ(ohneMnemonic(w.befehl("M_DateiOeffnen(4)")->text()), DicText(1022));
    EXPECT_EQ(ohneMnemonic(w.befehl("M_Beenden")->text()), ohneMnemonic(DicText(1006)));
    EXPECT_EQ(w.befehl("Geradheit")->toolTip(), DicText(5500));
    EXPECT_EQ(w.befehl("Position")->toolTip(), DicText(5502));
    EXPECT_EQ(w.befehl("3D_NUM")->toolTip(), DicText(5502));
    EXPECT_EQ(w.befehl("DateiOeffnen")->toolTip(), DicText(2036));
    // The environment analysis and the TCP settings speak the language too.
    EXPECT_EQ(ohneMnemonic(w.befehl("M_UmgebungsAnalyse")->text()), DicText(2300));
    EXPECT_EQ(ohneMnemonic(w.befehl("M_File_T")->text()), DicText(5505));
    EXPECT_TRUE(w.befehl("M_SprachArt(1)")->isChecked());
    EXPECT_TRUE(w.befehl("M_MassArt(0)")->isChecked());
    // The title must start with the spaced name followed by exactly 55 blanks.
    EXPECT_TRUE(w.windowTitle().startsWith("   L U N Q A R" + QString(55, ' ')));
}

TEST_F(MainWindowTest, LanguageSwitchRecaptionsMenusAndTooltips)
{
    MainWindow w;
    ASSERT_EQ(w.ladeSchritt(), 0);
    const QString englisch = w.befehl("M_Geradheit")->text();
    w.befehl("M_SprachArt(0)")->trigger();
    EXPECT_EQ(app().SprachSpalte, "Deutsch");
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), "0");
    EXPECT_NE(w.befehl("M_Geradheit")->text(), englisch);
    EXPECT_EQ(ohneMnemonic(w.befehl("M_Geradheit")->text()), DicText(1018));
    EXPECT_EQ(w.befehl("Geradheit")->toolTip(), DicText(5500));
    EXPECT_TRUE(w.befehl("M_SprachArt(0)")->isChecked());
    EXPECT_FALSE(w.befehl("M_SprachArt(1)")->isChecked());
    EXPECT_EQ(ohneMnemonic(w.befehl("M_UmgebungsAnalyse")->text()), DicText(2300));
}

TEST_F(MainWindowTest, StoredImperialUnitChecksItsMenuItem)
{
    PutProfile("LunqarInfo", "MassArt", "1");
    MainWindow w;
    ASSERT_EQ(w.ladeSchritt(), 0);
    EXPECT_EQ(app().MassArt, 1);
    EXPECT_TRUE(w.befehl("M_MassArt(1)")->isChecked());
    w.befehl("M_MassArt(0)")->trigger();
    EXPECT_EQ(app().MassArt, 0);
    EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), "0");
}

// A choice of the menus that cannot be stored is not made: the message
// names the cause, and the marks stay on the language and unit system in
// force.
TEST_F(MainWindowTest, AChoiceThatCannotBeStoredIsNotMade)
{
    MainWindow w;
    ASSERT_EQ(w.ladeSchritt(), 0);
    const QString englisch = w.befehl("M_Geradheit")->text();
    // The hook reports zero bytes written for every write, so storing either choice fails. It is
    // cleared right after the two triggers, so TearDown and later tests write normally.
    SetzeSchreibHaken([](qint64) { return qint64(0); });
    w.befehl("M_MassArt(1)")->trigger();
    w.befehl("M_SprachArt(0)")->trigger();
    SetzeSchreibHaken(nullptr);
    ASSERT_EQ(msg.script.boxes.size(), 2u);
    for (const auto& b : msg.script.boxes) {
        EXPECT_EQ(b.titel, DicText(8700));
        EXPECT_TRUE(b.text.contains(DicText(8706))) << qPrintable(b.text);
    }
    // The refused unit choice leaves MassArt and both menu marks on metric, and the profile still
    // holds "0".
    EXPECT_EQ(app().MassArt, 0);
    EXPECT_TRUE(w.befehl("M_MassArt(0)")->isChecked());
    EXPECT_FALSE(w.befehl("M_MassArt(1)")->isChecked());
    EXPECT_EQ(app().SprachSpalte, "Englisch");
    EXPECT_TRUE(w.befehl("M_SprachArt(1)")->isChecked());
    EXPECT_FALSE(w.befehl("M_SprachArt(0)")->isChecked());
    EXPECT_EQ(w.befehl("M_Geradheit")->text(), englisch);
    EXPECT_EQ(GetProfile("LunqarInfo", "MassArt", ""), "0");
    EXPECT_EQ(GetProfile("LunqarInfo", "Sprache", ""), "1");
}

TEST_F(MainWindowTest, CommandsWithoutWindowsAreVisibleButDisabled)
{
    MainWindow w;
    ASSERT_EQ(w.ladeSchritt(), 0);
    for (const QString& n : QStringList{"M_Geradheit", "M_DateiOeffnen(0)", "M_File_H", "M_Info",
                                        "Geradheit", "StartTCP", "DateiOeffnen"}) {
        ASSERT_NE(w.befehl(n), nullptr) << qPrintable(n);
        EXPECT_FALSE(w.befehl(n)->isEnabled()) << qPrintable(n);
        EXPECT_TRUE(w.befehl(n)->isVisible()) << qPrintable(n);
    }
    EXPECT_TRUE(w.befehl("M_Beenden")->isEnabled());
    EXPECT_EQ(w.befehl("M_DateiOeffnen(2)"), nullptr);
    EXPECT_EQ(w.befehl("M_Geradheit")->shortcut(), QKeySequence("F2"));
    EXPECT_EQ(w.befehl("M_DateiOeffnen(3)")->shortcut(), QKeySequence("Shift+F5"));
    EXPECT_EQ(w.befehlsNamen().size(), 27 + 9);   // menu items and toolbar buttons

    int gerufen = 0;
    // One handler bound to the menu name and the toolbar name enables both of them. Triggering
    // each one therefore calls it twice.
    w.setzeBefehl({"M_Geradheit", "Geradheit"}, [&] { ++gerufen; });
    EXPECT_TRUE(w.befehl("M_Geradheit")->isEnabled());
    w.befehl("M_Geradheit")->trigger();
    w.befehl("Geradheit")->trigger();
    EXPECT_EQ(gerufen, 2);
}

TEST_F(MainWindowTest, FirstActivationRunsOnceBeforeTheToolbarIsEnabled)
{
    MainWindow w;
    ASSERT_EQ(w.ladeSchritt(), 0);
    int laeufe = 0;
    bool leisteWaehrendDessen = true;
    // The callback records whether the toolbar was enabled while it ran. Returning true lets the
    // window go on and emit bereit.
    w.setErstAktivierung([&] {
        ++laeufe;
        leisteWaehrendDessen = w.werkzeugleiste()->isEnabled();
        return true;
    });
    QSignalSpy bereit(&w, &MainWindow::bereit);
    // The toolbar stays hidden until the first activation has succeeded.
    EXPECT_FALSE(w.werkzeugleiste()->isVisible());
    w.show();
    ASSERT_TRUE(bereit.wait(5000));
    EXPECT_EQ(laeufe, 1);
    EXPECT_FALSE(leisteWaehrendDessen);
    EXPECT_TRUE(w.werkzeugleiste()->isVisible());
    EXPECT_TRUE(w.werkzeugleiste()->isEnabled());
    // Showing again (another activation) does not search again.
    w.hide();
    w.show();
    QTest::qWait(20);
    EXPECT_EQ(laeufe, 1);
    w.close();
}

TEST_F(MainWindowTest, FirstActivationRefusedEndsTheProgram)
{
    MainWindow w;
    ASSERT_EQ(w.ladeSchritt(), 0);
    // Refusing the first activation must hide the window without emitting bereit, leave the
    // toolbar disabled and close the dictionary.
    w.setErstAktivierung([] { return false; });
    QSignalSpy bereit(&w, &MainWindow::bereit);
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 5000);
    EXPECT_EQ(bereit.count(), 0);
    EXPECT_FALSE(w.werkzeugleiste()->isEnabled());
    EXPECT_FALSE(DicOffen());
}

TEST_F(MainWindowTest, MissingDictionaryEndsTheLoadStepWithAMessage)
{
    qputenv("LUNQAR_DICTIONARY", umgebung.pfad("fehlt.db").toUtf8());
    MainWindow w;
    EXPECT_NE(w.ladeSchritt(), 0);
    ASSERT_EQ(msg.script.boxes.size(), 1u);
    EXPECT_TRUE(msg.script.boxes[0].text.contains("fehlt.db"));
    // Only the low three bits of the style are compared, so only the button set has to be OK
    // alone.
    EXPECT_EQ(msg.script.boxes[0].stil & 7, MsgStil::OkOnly);
}

TEST_F(MainWindowTest, FitsOnTheSupportedScreens)
{
    MainWindow w;
    ASSERT_EQ(w.ladeSchritt(), 0);
    for (QSize s : {QSize(1280, 1024), QSize(1920, 1080)}) {
        // The factors are screen pixels times 15 over 12800 and 10240. For 1280×1024 both are 1.5;
        // for 1920×1080 they are 2.25 and about 1.58.
        app().ScaleX = s.width() * 15.0 / 12800.0;
        app().ScaleY = s.height() * 15.0 / 10240.0;
        w.scaleForm();
        // The toolbar is shown by hand because it stays hidden until a first activation, which
        // never happens here; its size hint must count.
        w.werkzeugleiste()->setVisible(true);
        EXPECT_LE(w.menuBar()->sizeHint().width(), s.width());
        EXPECT_LE(w.werkzeugleiste()->sizeHint().width(), s.width());
        EXPECT_LE(w.minimumSizeHint().width(), s.width());
        EXPECT_LE(w.minimumSizeHint().height(), s.height());
        EXPECT_LE(w.width(), s.width());
        EXPECT_LE(w.height(), s.height());
    }
}
