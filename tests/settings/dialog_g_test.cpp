// The straightness settings dialog on the screen (offscreen): what it shows,
// the checks when a box is left, apply and OK, the multi-segment tab, and the
// open measurement reached through the open-window interface.
#include "einstellungs_fixture.h"
#include "offene_messung.h"

#include "common/test_support.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/leerwert.h"
#include "core/offene_fenster.h"
#include "core/formate.h"
#include "core/settings_store.h"
#include "settings/qvs_rechnung.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/qvs_vorschau_flaeche.h"
#include "straightness/mp_positionen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace lunqar::test {
namespace {

using namespace GFeld;
using ui::EinstellungsDialog;
using ui::FormOptionsG;

class GDialog : public EinstellungsTest {
protected:
    // Shows the dialog and makes it the active window, so focus moves as a
    // user's clicks move it.
    void zeigen(QWidget& d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // Types a text into a box the way a user does: focus, select all, type.
    void tippen(QLineEdit* e, const QString& text)
    {
        e->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_F(GDialog, FrischeEinstellungenZeigenVorgabenUndOkSchreibtDie39Zeilen)
{
    standardBaum();
    const auto vorher = ini();
    FormOptionsG d;
    // The defaults the straightness window starts a measurement with.
    EXPECT_EQ(d.feld(AnzMPs)->text(), "11");
    EXPECT_EQ(d.feld(Distanz)->text(), "2000.0");
    EXPECT_EQ(d.feld(AeqDistanz)->text(), "500.0");
    EXPECT_TRUE(d.schalter(GName::AdaptOn)->isChecked());
    for (int i = XGesamt; i <= YProEinheit; ++i)
        EXPECT_EQ(d.feld(i)->text(), "") << i;
    EXPECT_EQ(d.feld(XGenau)->text(), "0.0100");
    EXPECT_EQ(d.feld(ZeitMax)->text(), "12");
    EXPECT_EQ(d.feld(ZeitMin)->text(), "6");
    EXPECT_EQ(d.liste(GName::RefMeth)->currentText(), "double");
    EXPECT_EQ(d.windowTitle(), DicText(2037) + ": " + DicText(501));
    // Nothing changed: neither apply nor save is offered, as in the other
    // settings dialogs.
    EXPECT_FALSE(d.befehl(EinstellungsDialog::Uebernehmen)->isEnabled());
    EXPECT_FALSE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
    EXPECT_EQ(d.montageKey(), "ICON54");
    EXPECT_TRUE(m_msgs.script.boxes.empty());

    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const auto m = ini();
    EXPECT_EQ(m["MessInfo_G"]["AnzMPs"], "11");
    EXPECT_EQ(m["MessInfo_G"]["Distanz"], "2000.0");
    EXPECT_EQ(m["MessInfo_G"]["Aeq_Distanz"], "500.0");
    EXPECT_EQ(m["MessInfo_G"]["Filter"], " 2");
    EXPECT_EQ(m["MessInfo_G"]["SFAK"], " 1");
    EXPECT_EQ(m["MessInfo_G"]["REF_METH"], " 1");
    EXPECT_EQ(m["Toleranz_G"]["XGesamt"], "");
    EXPECT_EQ(m["Toleranz_G"]["ToleranzBezug"], "1");
    EXPECT_EQ(m["LunqarInfo"]["PortNr"], "4");
    // Untouched, a row the tree holds keeps its form.
    EXPECT_EQ(m["LunqarInfo"]["BaudRate"], "2");
    // No other line: every key that existed keeps its value unless it is one
    // of the rows, and nothing else is added.
    int zeilenGeschrieben = 0;
    for (auto s = m.begin(); s != m.end(); ++s)
        for (auto k = s.value().begin(); k != s.value().end(); ++k)
            if (vorher.value(s.key()).value(k.key(), "<none>") != k.value())
                ++zeilenGeschrieben;
    EXPECT_LE(zeilenGeschrieben, 39);
    EXPECT_EQ(m["LunqarInfo"]["DistoPortNr"], "5");
}

// Another program writes while the dialog is open: its port search stores
// a port the dialog shows, its own dialog a measuring time this file did
// not hold yet. OK writes what the user changed and leaves theirs alone;
// a changed count writes the whole segment plan.
TEST_F(GDialog, OkLaesstStehenWasEinAnderesProgrammDerweilSchrieb)
{
    standardBaum();
    FormOptionsG d;
    ASSERT_EQ(d.feld(AnzMPs)->text(), "11");
    setzen("LunqarInfo", "PortNr", "7");
    setzen("MessInfo_G", "Filter", "4");
    setzen("MessInfo_G", "AnzSegment", "3");
    d.feld(Distanz)->setText("1500.0");
    d.feld(AnzMPs)->setText("12");
    d.druecken(EinstellungsDialog::Ok);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(wert("LunqarInfo", "PortNr"), "7");
    EXPECT_EQ(wert("MessInfo_G", "Filter"), "4");
    EXPECT_EQ(wert("MessInfo_G", "Distanz"), "1500.0");
    EXPECT_EQ(wert("MessInfo_G", "AnzMPs"), "12");
    // The plan the dialog showed, whole: 12 points in one segment.
    EXPECT_EQ(wert("MessInfo_G", "AnzSegment"), "1");
    EXPECT_EQ(wert("MessInfo_G", "AnzMP_Ueberlappung"), "2");
    // Rows the dialog showed as defaults for keys nobody stored are filled in.
    EXPECT_EQ(wert("MessInfo_G", "MessZeitMax"), "12");
}

TEST_F(GDialog, AbgelehnteEingabeBeimVerlassenEineMeldungFokusZurueck)
{
    standardBaum();
    FormOptionsG d;
    zeigen(d);
    tippen(d.feld(AnzMPs), "1");
    d.feld(Distanz)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].titel, "Invalid entry");
    EXPECT_EQ(m_msgs.script.boxes[0].text, "\r\nPermitted range: 2 .. 250");
    EXPECT_GE(m_msgs.script.beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), d.feld(AnzMPs));
    EXPECT_EQ(d.feld(AeqDistanz)->text(), "500.0");
    EXPECT_EQ(d.arbeitswerte().AktAnzMPs, 11);

    tippen(d.feld(AnzMPs), "20");
    d.feld(Distanz)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(d.feld(AeqDistanz)->text(), "105.3");
    EXPECT_TRUE(d.befehl(EinstellungsDialog::Uebernehmen)->isEnabled());

    // A repaint keeps what was typed.
    d.feld(Kommentar)->setText("typed");
    d.repaint();
    d.hide();
    zeigen(d);
    EXPECT_EQ(d.feld(Kommentar)->text(), "typed");
    EXPECT_EQ(d.feld(AnzMPs)->text(), "20");

    // Cancel leaves without a check and writes nothing.
    const QStringList vorher = zeilen();
    tippen(d.feld(AnzMPs), "1");
    const size_t boxen = m_msgs.script.boxes.size();
    QTest::mouseClick(d.befehl(EinstellungsDialog::Abbrechen), Qt::LeftButton);
    EXPECT_EQ(m_msgs.script.boxes.size(), boxen);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(zeilen(), vorher);
}

TEST_F(GDialog, OkMitAbgelehnterEingabeZeigtEineMeldungUndSchreibtNichts)
{
    standardBaum();
    const QStringList vorher = zeilen();
    {
        // Typed and OK clicked: the focus loss shows the message, the click
        // does not show it again.
        FormOptionsG d;
        zeigen(d);
        tippen(d.feld(AnzMPs), "300");
        QTest::mouseClick(d.befehl(EinstellungsDialog::Ok), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(zeilen(), vorher);
    }
    {
        // OK without leaving the box (as Enter or a shortcut would): the
        // changed box is checked again, shows its page and takes the focus.
        m_msgs.script.boxes.clear();
        FormOptionsG d;
        zeigen(d);
        d.tabs()->setCurrentIndex(4);
        d.feld(AnzMPs)->setText("300");
        d.druecken(EinstellungsDialog::Ok);
        EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
        EXPECT_EQ(d.tabs()->currentWidget(), d.seite("TabMessobjekt"));
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(zeilen(), vorher);
    }
}

TEST_F(GDialog, ZollUnberuehrtBleibtGetipptWirdUmgerechnet)
{
    standardBaum();
    app().MassArt = 1;
    {
        FormOptionsG d;
        EXPECT_EQ(d.feld(Distanz)->text(), "78.7");
        EXPECT_EQ(d.findChild<QLabel*>("Label6(9)")->text(), "[in]");
        EXPECT_EQ(d.findChild<QLabel*>("Label6(1)")->text(), "[mil]");
        EXPECT_EQ(d.liste(GName::AnzStellen)->count(), 2);
        d.druecken(EinstellungsDialog::Ok);
    }
    EXPECT_EQ(wert("MessInfo_G", "Distanz"), "2000.0");
    {
        FormOptionsG d;
        d.feld(Distanz)->setText("100");
        d.feld(XGesamt)->setText("2.00");
        d.druecken(EinstellungsDialog::Ok);
        // An empty reference length shows "0.0" in inches; untouched, it
        // is written back empty and not refused.
        EXPECT_TRUE(m_msgs.script.boxes.empty());
    }
    EXPECT_EQ(wert("MessInfo_G", "Distanz"), " 2540");
    EXPECT_EQ(wert("Toleranz_G", "XGesamt"), " 0.0508");
}

TEST_F(GDialog, MehrsegmentGanzGruenSonstRotUndGesperrt)
{
    standardBaum();
    setzen("MessInfo_G", "QVS_ON", "-1");
    setzen("MessInfo_G", "AnzMPs", "20");
    setzen("MessInfo_G", "AnzSegment", "2");
    setzen("MessInfo_G", "AnzMP_Ueberlappung", "2");
    {
        FormOptionsG d;
        EXPECT_EQ(d.feld(MPSegment)->text(), "11");
        EXPECT_FALSE(d.segmentZahlRot());
        EXPECT_FALSE(d.rahmenMultiSegment()->isHidden());
        // A plan that computes is no change: save waits for one.
        EXPECT_FALSE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
        int zeile2 = 0;
        for (const QvsZelle& z : d.vorschau()->vorschau().zellen)
            if (z.zeile == 2 && z.spalte > 0)
                ++zeile2;
        EXPECT_EQ(zeile2, 11);
        // A change whose plan computes (22 points: 12 a segment) offers it.
        zeigen(d);
        tippen(d.feld(AnzMPs), "22");
        d.feld(Distanz)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(d.feld(MPSegment)->text(), "12");
        EXPECT_FALSE(d.segmentZahlRot());
        EXPECT_TRUE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
        // 21 points and 3 segments: 8.3, red, apply and OK disabled.
        tippen(d.feld(AnzMPs), "21");
        tippen(d.feld(AnzSegment), "3");
        EXPECT_FALSE(d.befehl(EinstellungsDialog::Ok)->isEnabled());   // while it is edited
        d.feld(Ueberlappung)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(d.feld(MPSegment)->text(), "8.3");
        EXPECT_TRUE(d.segmentZahlRot());
        EXPECT_FALSE(d.befehl(EinstellungsDialog::Uebernehmen)->isEnabled());
        EXPECT_FALSE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
        EXPECT_TRUE(m_msgs.script.boxes.empty());
    }
    // A hand-edited set-up that cannot be computed: red, blocked, no crash.
    setzen("MessInfo_G", "AnzSegment", "0");
    setzen("MessInfo_G", "AnzMPs", "abc");
    setzen("MessInfo_G", "Filter", "x");
    FormOptionsG d;
    EXPECT_EQ(d.feld(MPSegment)->text(), "0.0");
    EXPECT_TRUE(d.segmentZahlRot());
    EXPECT_FALSE(d.befehl(EinstellungsDialog::Ok)->isEnabled());
    EXPECT_EQ(d.feld(AnzMPs)->text(), "11");   // no number: the default
}

TEST_F(GDialog, SegmentZahlAufGruenUndRotLesbar)
{
    standardBaum();
    setzen("MessInfo_G", "QVS_ON", "-1");
    setzen("MessInfo_G", "AnzMPs", "20");
    setzen("MessInfo_G", "AnzSegment", "2");
    setzen("MessInfo_G", "AnzMP_Ueberlappung", "2");
    FormOptionsG d;
    zeigen(d);
    ASSERT_FALSE(d.segmentZahlRot());
    // The points per segment: a result, dark on its green or red, in the
    // type of the boxes beside it before and after every computation.
    auto gleicheSchrift = [&d] {
        const QFontInfo a(d.feld(MPSegment)->font());
        const QFontInfo b(d.feld(AnzSegment)->font());
        return a.family() == b.family() && a.pixelSize() == b.pixelSize() && a.bold() == b.bold();
    };
    EXPECT_TRUE(gleicheSchrift());
    EXPECT_LT(dunkelsterGrauwert(d.feld(MPSegment)), 80) << "green";
    tippen(d.feld(AnzMPs), "21");
    tippen(d.feld(AnzSegment), "3");
    d.feld(Ueberlappung)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(d.segmentZahlRot());
    EXPECT_LT(dunkelsterGrauwert(d.feld(MPSegment)), 80) << "red";
    EXPECT_TRUE(gleicheSchrift());
}

TEST_F(GDialog, OffeneMessungFragtVorDemVerwerfen)
{
    standardBaum();
    StillesFenster fenster;
    fensterAnmelden(MessArt::Geradheit, &fenster);
    SharedRecords& r = app().records;
    r.GerKopf.MPBlock.AnzMPs = 5;
    r.GerKopf.MPBlock.Distanz = 1000.0;
    r.GerKopf.MPBlock.MPAbstand = 250.0;
    r.GerKopf.KameraPort.Filter = "0";
    gs_MPPositionenSetzen(r.GerKopf);
    for (auto* a : {&r.GerX, &r.GerY}) {
        a->Werte.fill(LeerWert);
        a->Werte[0] = 5;
    }
    r.GerX.Werte[1] = 0.001;
    FormOptionsG d;
    EXPECT_EQ(d.feld(AnzMPs)->text(), "5");
    EXPECT_EQ(d.feld(Distanz)->text(), "1000.0");
    EXPECT_FALSE(d.feld(PortNr)->isVisibleTo(&d));
    EXPECT_FALSE(d.schalter(GName::QvsOn)->isEnabled());
    EXPECT_TRUE(d.schalter("CheckzAquidistant")->isChecked());
    d.feld(AnzMPs)->setText("6");
    m_msgs.script.antworten = {MsgAntwort::No};
    d.druecken(EinstellungsDialog::Uebernehmen);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8020));
    EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(8150));
    EXPECT_EQ(r.GerX.Werte[1], 0.001);
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 5);
    EXPECT_EQ(wert("MessInfo_G", "AnzMPs"), "6");
    EXPECT_EQ(wert("LunqarInfo", "PortNr"), "4");   // not written while the window is open
    EXPECT_FALSE(d.befehl(EinstellungsDialog::Uebernehmen)->isEnabled());

    m_msgs.script.antworten = {MsgAntwort::Yes};
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(r.GerX.Werte[1], LeerWert);
    EXPECT_EQ(r.GerKopf.MPBlock.AnzMPs, 6);
    EXPECT_DOUBLE_EQ(r.GerKopf.MPBlock.MPAbstand, 200.0);
}

// The count, the length and the spacing typed back and forth in every order:
// each accepted entry moves what follows from it, an entry typed back to
// what was loaded included, and OK stores what the boxes show.
TEST_F(GDialog, VerknuepfteFelderFolgenJederAngenommenenEingabe)
{
    struct Eingabe {
        int feld;
        const char* text;
    };
    struct Fall {
        std::vector<Eingabe> eingaben;
        const char* anzahl;
        const char* distanz;
        const char* abstand;
        size_t meldungen;
    };
    const Fall faelle[] = {
        {{{AnzMPs, "7"}, {AnzMPs, "20"}}, "20", "2500.0", "131.6", 0},
        {{{Distanz, "3000"}, {Distanz, "2500"}}, "20", "2500.0", "131.6", 0},
        {{{AnzMPs, "7"}, {Distanz, "3000"}, {AnzMPs, "20"}}, "20", "3000.0", "157.9", 0},
        {{{Distanz, "3000"}, {AnzMPs, "7"}, {Distanz, "2500"}, {AnzMPs, "20"}}, "20", "2500.0", "131.6", 0},
        {{{AeqDistanz, "100"}, {AeqDistanz, "131.6"}}, "20", "2500.4", "131.6", 0},
        {{{AnzMPs, "7"}, {AeqDistanz, "100"}, {AnzMPs, "20"}}, "20", "600.0", "31.6", 0},
        {{{AeqDistanz, "100"}, {AnzMPs, "7"}, {AeqDistanz, "416.7"}}, "7", "2500.2", "416.7", 0},
        // A rejected entry moves nothing; typed back, nothing moves again.
        {{{AnzMPs, "7"}, {AnzMPs, "300"}, {AnzMPs, "7"}}, "7", "2500.0", "416.7", 1},
        {{{AnzMPs, "300"}, {AnzMPs, "20"}}, "20", "2500.0", "131.6", 1},
    };
    standardBaum();
    setzen("MessInfo_G", "AnzMPs", "6");
    setzen("MessInfo_G", "Distanz", "2500.0");
    for (const Fall& fall : faelle) {
        std::string spur;
        for (const Eingabe& e : fall.eingaben)
            spur += std::to_string(e.feld) + ":" + e.text + " ";
        SCOPED_TRACE(spur);
        setzen("MessInfo_G", "AnzMPs", "20");
        setzen("MessInfo_G", "Distanz", "2500");
        setzen("MessInfo_G", "Aeq_Distanz", "131.6");
        m_msgs.script.boxes.clear();
        FormOptionsG d;
        zeigen(d);
        ASSERT_EQ(d.feld(AeqDistanz)->text(), "131.6");
        for (const Eingabe& e : fall.eingaben) {
            tippen(d.feld(e.feld), QString::fromLatin1(e.text));
            QTest::keyClick(d.feld(e.feld), Qt::Key_Tab);
            QApplication::processEvents();
        }
        EXPECT_EQ(m_msgs.script.boxes.size(), fall.meldungen);
        EXPECT_EQ(d.feld(AnzMPs)->text(), fall.anzahl);
        EXPECT_EQ(d.feld(Distanz)->text(), fall.distanz);
        EXPECT_EQ(d.feld(AeqDistanz)->text(), fall.abstand);
        d.druecken(EinstellungsDialog::Ok);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(wert("MessInfo_G", "AnzMPs").trimmed(), fall.anzahl);
        EXPECT_NEAR(StrToDbl(wert("MessInfo_G", "Distanz")), StrToDbl(fall.distanz), 0.05);
        EXPECT_NEAR(StrToDbl(wert("MessInfo_G", "Aeq_Distanz")), StrToDbl(fall.abstand), 0.05);
    }
}

// OK pressed while the focus is still in the changed box (Enter, a
// shortcut): the spacing follows the count before anything is stored.
TEST_F(GDialog, OkOhneVerlassenNimmtDieFolgenMit)
{
    standardBaum();
    setzen("MessInfo_G", "AnzMPs", "20");
    setzen("MessInfo_G", "Distanz", "2500");
    setzen("MessInfo_G", "Aeq_Distanz", "131.6");
    FormOptionsG d;
    d.feld(AnzMPs)->setText("7");
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.feld(AeqDistanz)->text(), "416.7");
    EXPECT_EQ(wert("MessInfo_G", "AnzMPs"), "7");
    EXPECT_NEAR(StrToDbl(wert("MessInfo_G", "Aeq_Distanz")), 416.7, 0.05);
}

// Apply and OK check every box the user can reach, also one left as it was
// loaded: a stored overlap of 1 (range 2 .. points - 1) is refused on its
// page and nothing is written; switched off, the segment boxes are not asked.
TEST_F(GDialog, ApplyPrueftAuchGeladeneWerte)
{
    standardBaum();
    setzen("MessInfo_G", "QVS_ON", "-1");
    setzen("MessInfo_G", "AnzMPs", "21");
    setzen("MessInfo_G", "AnzSegment", "2");
    setzen("MessInfo_G", "AnzMP_Ueberlappung", "1");
    const QStringList vorher = zeilen();
    {
        FormOptionsG d;
        zeigen(d);
        ASSERT_FALSE(d.segmentZahlRot());
        d.druecken(EinstellungsDialog::Uebernehmen);
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
        EXPECT_EQ(m_msgs.script.boxes[0].text, "\r\nPermitted range: 2 .. 20");
        EXPECT_EQ(d.tabs()->currentWidget(), d.seite("TabQVS"));
        EXPECT_EQ(QApplication::focusWidget(), d.feld(Ueberlappung));
        EXPECT_EQ(zeilen(), vorher);
        d.druecken(EinstellungsDialog::Ok);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(zeilen(), vorher);
        tippen(d.feld(Ueberlappung), "3");
        d.druecken(EinstellungsDialog::Ok);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(wert("MessInfo_G", "AnzMP_Ueberlappung"), "3");
    }
    setzen("MessInfo_G", "QVS_ON", "0");
    setzen("MessInfo_G", "AnzMP_Ueberlappung", "1");
    m_msgs.script.boxes.clear();
    FormOptionsG d;
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(m_msgs.script.boxes.empty());
    EXPECT_EQ(wert("MessInfo_G", "AnzMP_Ueberlappung"), "1");
}


// A fresh plan of one segment, with nothing stored or with the default
// tree: ticking the multi-segment mode and OK store it without a message,
// the overlap the program sets being one the dialog's own check accepts.
TEST_F(GDialog, FrischerMehrsegmentPlanWirdOhneMeldungGespeichert)
{
    for (const bool baum : {false, true}) {
        SCOPED_TRACE(baum);
        ASSERT_TRUE(writeAll(m_umgebung.einstellungsDatei(), ""));
        if (baum)
            standardBaum();
        m_msgs.script.boxes.clear();
        FormOptionsG d;
        zeigen(d);
        d.schalter(GName::QvsOn)->click();
        EXPECT_EQ(d.feld(Ueberlappung)->text(), "2");
        EXPECT_EQ(d.feld(MPSegment)->text(), "11");
        EXPECT_FALSE(d.segmentZahlRot());
        d.druecken(EinstellungsDialog::Ok);
        EXPECT_TRUE(m_msgs.script.boxes.empty()) << (m_msgs.script.boxes.empty() ? "" : qPrintable(m_msgs.script.boxes[0].text));
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(wert("MessInfo_G", "QVS_ON"), "-1");
        EXPECT_EQ(wert("MessInfo_G", "AnzMPs"), "11");
        EXPECT_EQ(wert("MessInfo_G", "AnzSegment"), "1");
        EXPECT_EQ(wert("MessInfo_G", "AnzMP_Segment"), "11");
        EXPECT_EQ(wert("MessInfo_G", "AnzMP_Ueberlappung"), "2");
    }
}

// The stored plan always adds up: AnzMPs = S·m − (S−1)·u. From 20 MPs in 2
// segments of 11 sharing 2, the counts are changed in every order, the last
// box left or OK pressed with the focus still in it; m follows every change
// without "Compute the segments", and a plan whose m is not whole is refused
// with a message that names the relation, nothing written.
TEST_F(GDialog, GespeicherterMehrsegmentPlanGehtImmerAuf)
{
    struct Eingabe {
        int feld;
        const char* text;
    };
    struct Fall {
        std::vector<Eingabe> eingaben;
        bool verlassen;   // the last box left before OK
        int n, S, m, u;   // the plan OK meets; m = 0: not whole, refused
    };
    const Fall faelle[] = {
        {{{AnzMPs, "30"}}, true, 30, 2, 16, 2},
        {{{AnzMPs, "30"}}, false, 30, 2, 16, 2},
        {{{AnzSegment, "3"}, {AnzMPs, "23"}}, true, 23, 3, 9, 2},
        {{{AnzMPs, "23"}, {AnzSegment, "3"}}, false, 23, 3, 9, 2},
        {{{Ueberlappung, "5"}, {AnzMPs, "21"}}, true, 21, 2, 13, 5},
        {{{AnzMPs, "21"}, {Ueberlappung, "5"}}, false, 21, 2, 13, 5},
        {{{AnzSegment, "4"}, {Ueberlappung, "3"}, {AnzMPs, "51"}}, true, 51, 4, 15, 3},
        {{{AnzSegment, "1"}}, true, 20, 1, 20, 2},                 // one segment: m = n
        {{{AnzSegment, "1"}, {AnzMPs, "7"}}, false, 7, 1, 7, 2},
        {{{Ueberlappung, "18"}}, true, 20, 2, 19, 18},             // the largest overlap below m
        {{{AnzMPs, "31"}}, true, 31, 2, 0, 2},
        {{{AnzMPs, "31"}}, false, 31, 2, 0, 2},
        {{{AnzSegment, "4"}}, true, 20, 4, 0, 2},
        {{{Ueberlappung, "19"}}, false, 20, 2, 0, 19},             // u ≥ m never comes out whole
        {{{AnzMPs, "30"}, {AnzSegment, "3"}, {Ueberlappung, "4"}}, true, 30, 3, 0, 4},
    };
    standardBaum();
    for (const Fall& f : faelle) {
        std::string spur;
        for (const Eingabe& e : f.eingaben)
            spur += std::to_string(e.feld) + ":" + e.text + " ";
        SCOPED_TRACE(spur + (f.verlassen ? "left" : "OK in the box"));
        setzen("MessInfo_G", "QVS_ON", "-1");
        setzen("MessInfo_G", "AnzMPs", "20");
        setzen("MessInfo_G", "AnzSegment", "2");
        setzen("MessInfo_G", "AnzMP_Segment", "11");
        setzen("MessInfo_G", "AnzMP_Ueberlappung", "2");
        const QStringList vorher = zeilen();
        m_msgs.script.boxes.clear();
        FormOptionsG d;
        zeigen(d);
        for (size_t i = 0; i < f.eingaben.size(); ++i) {
            tippen(d.feld(f.eingaben[i].feld), QString::fromLatin1(f.eingaben[i].text));
            if (f.verlassen || i + 1 < f.eingaben.size()) {
                QTest::keyClick(d.feld(f.eingaben[i].feld), Qt::Key_Tab);
                QApplication::processEvents();
            }
        }
        if (f.verlassen) {
            // What the tab shows follows the counts at once.
            EXPECT_TRUE(d.infoLabel()->text().contains(QString::number(f.n))) << qPrintable(d.infoLabel()->text());
            EXPECT_EQ(d.segmentZahlRot(), f.m == 0);
        }
        d.druecken(EinstellungsDialog::Ok);
        if (f.m == 0) {
            const QvsRechnung r = qvsBerechnen(QString::number(f.S), QString::number(f.u), QString::number(f.n));
            ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
            EXPECT_EQ(m_msgs.script.boxes[0].text,
                      DicFormat(8600, {QString::number(f.n), QString::number(f.S), QString::number(f.u), r.text}));
            EXPECT_NE(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.tabs()->currentWidget(), d.seite("TabQVS"));
            EXPECT_EQ(zeilen(), vorher);
            continue;
        }
        EXPECT_TRUE(m_msgs.script.boxes.empty()) << (m_msgs.script.boxes.empty() ? "" : qPrintable(m_msgs.script.boxes[0].text));
        EXPECT_EQ(d.result(), QDialog::Accepted);
        const int n = wert("MessInfo_G", "AnzMPs").toInt(), S = wert("MessInfo_G", "AnzSegment").toInt(),
                  m = wert("MessInfo_G", "AnzMP_Segment").toInt(), u = wert("MessInfo_G", "AnzMP_Ueberlappung").toInt();
        EXPECT_EQ(std::vector<int>({n, S, m, u}), std::vector<int>({f.n, f.S, f.m, f.u}));
        EXPECT_EQ(n, S * m - (S - 1) * u);
    }
}

} // namespace
} // namespace lunqar::test
