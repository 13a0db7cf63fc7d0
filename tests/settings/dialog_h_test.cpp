// The device settings dialog and the two commands of the main window's
// settings menu.
#include "einstellungs_fixture.h"

#include "core/app_state.h"
#include "core/ui/main_window.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/wire_settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace lunqar::test {
namespace {

using ui::EinstellungsDialog;
using ui::FormOptionsH;

class HDialog : public EinstellungsTest {};

TEST_F(HDialog, OkOhneAenderungErgaenztNurFehlendeWerte)
{
    standardBaum();
    FormOptionsH d;
    EXPECT_FALSE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
    EXPECT_EQ(d.feld(HFeld::LevelPortNr)->text(), "99");
    d.druecken(EinstellungsDialog::Ok);
    // The rows the tree holds stay as they are (untouched, nothing of theirs
    // is written); those it lacks get the values shown.
    EXPECT_EQ(wert("LunqarInfo", "BaudRate"), "2");
    // The default tree stores these rows unpadded ("2", "0"), while the dialog writes its own rows
    // with a leading space (" 2", " 0"), so the unpadded text shows these rows kept the tree's
    // value.
    EXPECT_EQ(wert("LunqarInfo", "DistoBaudRate"), "0");
    EXPECT_EQ(wert("LunqarInfo", "LevelBaudRate"), " 2");
    EXPECT_EQ(wert("LunqarInfo", "LevelPortNr"), "99");
    EXPECT_EQ(wert("MessInfo_O", "Filter"), " 2");
    EXPECT_EQ(wert("MessInfo_O", "Montage"), " 0");
    // A plain OK with valid values shows no message box.
    EXPECT_TRUE(m_msgs.script.boxes.empty());
}

TEST_F(HDialog, NennintensitaetGeprueftBeimVerlassen)
{
    standardBaum();
    FormOptionsH d;
    // The dialog is shown and made active because the nominal intensity is checked when its field
    // loses focus, and focus moves only inside an active window.
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // The NormInt field is on the second tab (index 1), so that tab must be current before the
    // field can take focus.
    d.tabs()->setCurrentIndex(1);
    QLineEdit* e = d.feld(HFeld::NormInt);
    e->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(d.befehl(EinstellungsDialog::Ok)->isEnabled());   // entered, nothing changed
    e->selectAll();
    // selectAll makes the typed "96" replace the old text, and this edit enables OK.
    QTest::keyClicks(e, "96");
    EXPECT_TRUE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
    // Moving focus away runs the field's check: "96" is refused with one box, and focus is put
    // back on the field.
    d.feld(HFeld::LevelPortNr)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), e);
    e->selectAll();
    // "88" passes the check, so leaving the field again adds no box and the count stays at 1.
    QTest::keyClicks(e, "88");
    d.feld(HFeld::LevelPortNr)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
}

TEST_F(HDialog, DistoSchalterWirktSofortUndAbbrechenNimmtNichtsZurueck)
{
    standardBaum();
    // The header's flag is -1 but the checkbox below is unchecked, so the checkbox follows the
    // stored row, not this header field.
    app().records.GerKopf.DistoPort.DistoON = -1;
    {
        FormOptionsH d;
        d.show();
        d.tabs()->setCurrentIndex(1);
        auto* c = qobject_cast<QCheckBox*>(d.schalter(HName::Disto));
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->isChecked());
        // The click lands 4 pixels in from the left edge and half way down, on the checkbox's
        // indicator.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
        // The click writes "-1" at once, before any OK. It shows one box titled "DISTO  -  ON" and
        // enables OK.
        EXPECT_EQ(wert("LunqarInfo", "DistoON"), "-1");
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
        EXPECT_EQ(m_msgs.script.boxes[0].titel, "DISTO  -  ON");
        EXPECT_TRUE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
        // Cancel does not undo the row that the click already wrote.
        d.druecken(EinstellungsDialog::Abbrechen);
    }
    EXPECT_EQ(wert("LunqarInfo", "DistoON"), "-1");
    {
        // Opened with it stored on: checked, no box, nothing written.
        const QStringList vorher = zeilen();
        FormOptionsH d;
        EXPECT_TRUE(d.schalter(HName::Disto)->isChecked());
        // This is still the single box from the first block, so opening with the flag on asks
        // nothing.
        EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
        EXPECT_EQ(zeilen(), vorher);
        // Switched off: stored "0" and the straightness header's flag cleared.
        d.show();
        d.tabs()->setCurrentIndex(1);
        QAbstractButton* c = d.schalter(HName::Disto);
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
        // Unchecking writes "0" at once and also sets the header's flag, which was -1, to 0.
        EXPECT_EQ(wert("LunqarInfo", "DistoON"), "0");
        EXPECT_EQ(app().records.GerKopf.DistoPort.DistoON, 0);
    }
}

TEST_F(HDialog, MenuebefehleOeffnenDieDialoge)
{
    standardBaum();
    ui::MainWindow haupt;
    ui::wireSettings(haupt);
    // wireSettings connects the settings menu's actions, which are then looked up by object name.
    QAction* g = haupt.befehl("M_File_G");
    QAction* h = haupt.befehl("M_File_H");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(g->isEnabled());
    EXPECT_TRUE(h->isEnabled());
    EXPECT_TRUE(haupt.befehl("M_File_T")->isEnabled());

    // Setting 3 beforehand shows which command changes the kind: the device dialog (H) leaves it
    // at 3, while the straightness dialog (G) sets it to 0.
    app().AktMessArt = 3;
    // befehlAusloesen returns a pair whose first member is the class name of the dialog that was
    // opened.
    EXPECT_EQ(befehlAusloesen(h).first, "FormOptionsH");
    EXPECT_EQ(app().AktMessArt, 3);
    EXPECT_EQ(befehlAusloesen(g).first, "FormOptionsG");
    EXPECT_EQ(app().AktMessArt, 0);
}

} // namespace
} // namespace lunqar::test
