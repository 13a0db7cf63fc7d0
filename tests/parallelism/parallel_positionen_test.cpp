// MP positions of the parallelism window: clicks, drags, arrow keys and typed
// positions on a line of 2000 mm, with the widgets the window hands over but
// without the window.
#include "common/test_support.h"

#include "core/app_state.h"
#include "core/message_service.h"
#include "parallelism/p_zposition.h"
#include "parallelism/ui/parallel_positionen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>

using namespace lunqar;
using lunqar::ui::PPositionen;
using lunqar::ui::PPositionenAnschluss;

namespace {

// The MP block inside the shared record that resetAppState clears; every test reads and writes the
// positions through it.
MPBlock& mp() { return rec().ParKopf.MPBlock; }

// Builds the widgets the window would hand to PPositionen, with callbacks that only record their
// calls. This lets each test check the effects on the record and on the widgets directly.
class PPositionenTest : public ::testing::Test {
protected:
    ScopedMessages msg;
    QWidget form;
    QWidget* diagX = nullptr;
    QWidget* diagY = nullptr;
    QLineEdit* txt = nullptr;
    QLabel* max = nullptr;
    QWidget* panel = nullptr;
    std::array<QLabel*, 2> diagnose{};
    // Returned by the editieren callback: true lets a click hold an MP for dragging and lets typed
    // positions through, false only selects.
    bool zmmod = true;
    // Each step passed to setAktuellerMP, in call order.
    std::vector<int> schritte;
    // Each flag passed to aktualisieren; the tests expect -1 after a change of position and 0
    // after a save.
    std::vector<int> aktualisiert;
    PPositionen* p = nullptr;

    void SetUp() override
    {
        resetAppState();
        MPBlock& b = mp();
        // Five MPs on a 2000 mm line, indexed from 1, at 500 mm spacing: MP 1 at 0, MP 3 at 1000,
        // MP 5 at 2000.
        b.AnzMPs = 5;
        b.Distanz = 2000;
        b.AktMP = 1;
        for (int i = 1; i <= 5; ++i)
            b.Z[size_t(i)] = 500.0 * (i - 1);
        diagX = new QWidget(&form);
        diagY = new QWidget(&form);
        // 1000 px wide, which the pixel-to-millimetre conversion in the mouse test relies on.
        diagX->resize(1000, 200);
        txt = new QLineEdit(&form);
        max = new QLabel(&form);
        panel = new QWidget(&form);
        for (auto& l : diagnose) {
            l = new QLabel(&form);
            // Hidden at the start, so the status-panel click can be seen to show them and a second
            // click to hide them again.
            l->hide();
        }
        PPositionenAnschluss a;
        a.diagX = diagX;
        a.diagY = diagY;
        a.txtDistanz = txt;
        a.lblDistanzMax = max;
        a.panelForm = panel;
        a.diagnose = diagnose;
        a.editieren = [this] { return zmmod; };
        a.setAktuellerMP = [this](int s) {
            schritte.push_back(s);
            // Moves relative to AktMP and clamps to 1..AnzMPs, so a step of 0 leaves the current
            // MP as it is.
            mp().AktMP = Integer(std::clamp(mp().AktMP + s, 1, int(mp().AnzMPs)));
        };
        a.aktualisieren = [this](int f) { aktualisiert.push_back(f); };
        // Owned by form; a repeated SetUp makes a new one and leaves the old one under form.
        p = new PPositionen(std::move(a), &form);
    }
    void TearDown() override { resetAppState(); }
    double z(int i) { return mp().Z[size_t(i)]; }
    // Behaves as if the text were typed and confirmed: the field is filled first, then eingegeben
    // reads it.
    void tippen(const QString& text)
    {
        txt->setText(text);
        p->eingegeben();
    }
};

} // namespace

TEST_F(PPositionenTest, KlickInnerhalbZehnMillimeternWaehltDasHoehereMP)
{
    // MP 2 at 992 and MP 3 at 1000 are both 4 mm from 996, so the tie decides for the higher
    // number.
    mp().Z[2] = 992.0;   // MP 2 and MP 3 both within 10 mm of 996
    zmmod = false;
    p->druecken(996.0);
    EXPECT_EQ(mp().AktMP, 3);
    EXPECT_EQ(rec().ZMaus_P.Aktiv, 0);   // no drag without ZMMOD
    p->druecken(1011.0);                 // 11 mm away: nothing
    EXPECT_EQ(mp().AktMP, 3);
    // With ZMMOD the higher one is held as well; MP 1 never is.
    zmmod = true;
    p->druecken(996.0);
    EXPECT_EQ(rec().ZMaus_P.Aktiv, -1);
    EXPECT_EQ(rec().ZMaus_P.MP, 3);
    p->loslassen();
    // 4 mm from MP 1: it becomes current, but no drag is held for it.
    p->druecken(4.0);
    EXPECT_EQ(mp().AktMP, 1);
    EXPECT_EQ(rec().ZMaus_P.Aktiv, 0);
}

TEST_F(PPositionenTest, ZiehenHaeltDasLetzteMPAmEndeUndInnereZehnMillimeterVorDemNachbarn)
{
    // 3 mm past MP 5 at 2000 is still within the 10 mm catch width.
    p->druecken(2003.0);
    ASSERT_EQ(rec().ZMaus_P.MP, 5);
    // Button 1 drags: 2600 is cut to the line's end at 2000.
    p->ziehen(1, 2600.0);
    EXPECT_EQ(z(5), 2000.0);
    p->ziehen(1, 1200.0);                // not onto MP 4 either
    // 1200 is held at MP 4 (1500) + 10 = 1510.
    EXPECT_EQ(z(5), 1510.0);
    p->loslassen();
    EXPECT_EQ(rec().ZMaus_P.Aktiv, 0);
    EXPECT_FALSE(schritte.empty());
    // The release steps the current MP by 0, which keeps it current.
    EXPECT_EQ(schritte.back(), 0);

    p->druecken(1001.0);
    ASSERT_EQ(rec().ZMaus_P.MP, 3);
    p->ziehen(1, 1600.0);
    // 1600 is held at MP 4 - 10 = 1490; then 100 is held at MP 2 + 10 = 510.
    EXPECT_EQ(z(3), 1490.0);
    p->ziehen(1, 100.0);
    EXPECT_EQ(z(3), 510.0);
    p->ziehen(1, 777.0);
    EXPECT_FLOAT_EQ(float(z(3)), 777.0f);
    EXPECT_EQ(txt->text(), QStringLiteral("777"));
    EXPECT_EQ(max->text(), QStringLiteral("2000 mm"));
    EXPECT_EQ(aktualisiert.back(), -1);   // every move marks the measurement modified

    // The right button, or two buttons, move nothing.
    p->ziehen(2, 900.0);
    p->ziehen(3, 900.0);
    EXPECT_FLOAT_EQ(float(z(3)), 777.0f);
    // Arrow keys only while a drag is held.
    p->taste(39);
    // While held, key code 39 moves the MP by 0.1 mm (777 to 777.1); after the release the same
    // key changes nothing.
    EXPECT_NEAR(z(3), 777.1, 1e-4);
    p->loslassen();
    p->taste(39);
    EXPECT_NEAR(z(3), 777.1, 1e-4);
}

TEST_F(PPositionenTest, GetippterPositionWirdAlsZahlGelesenUndBegrenzt)
{
    struct Fall {
        int mpNr;
        int massArt;
        const char* text;
        double erwartet;
    };
    const Fall faelle[] = {
        {2, 0, "12,5", 12.5},        // the comma is the decimal point
        {2, 0, "612.25", 612.25},
        {2, 0, "1200", 990.0},       // 10 mm before MP 3
        {2, 0, "-5", 10.0},          // 10 mm after MP 1
        {2, 1, "19,7", 19.7 * 25.4}, // imperial, as shown
        {2, 1, "2", 50.8},
        {5, 0, "2500", 2000.0},      // the last MP at most at the end
        {5, 0, "1000", 1510.0},
        {1, 0, "300", 0.0},          // MP 1 always at 0
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        // Re-running SetUp restores the five MPs and gives a fresh PPositionen and fresh callback
        // records for each case.
        SetUp();
        // A MassArt of 1 reads the text in inches: 19.7 * 25.4 = 500.38 mm, which lies between 10
        // and 990 and so is kept.
        app().MassArt = f.massArt;
        mp().AktMP = Integer(f.mpNr);
        // MP 1 is moved off 0 so the case shows that typing 300 puts it back at 0.
        if (f.mpNr == 1)
            mp().Z[1] = 3.0;
        tippen(QString::fromLatin1(f.text));
        EXPECT_NEAR(z(f.mpNr), f.erwartet, 1e-9);
        EXPECT_EQ(aktualisiert.back(), -1);
    }
}

TEST_F(PPositionenTest, TextOhneZahlUndGesperrtesZmmodLassenDiePositionStehen)
{
    mp().AktMP = 2;
    aktualisiert.clear();
    // Only a whole number is accepted: a trailing unit or a second comma is refused like plain
    // letters.
    for (const char* t : {"abc", "", "1,2,3", "12mm"}) {
        SCOPED_TRACE(t);
        tippen(QString::fromLatin1(t));
        EXPECT_EQ(z(2), 500.0);
        EXPECT_EQ(txt->text(), QStringLiteral("500"));   // shown again
    }
    EXPECT_TRUE(aktualisiert.empty());
    zmmod = false;
    tippen(QStringLiteral("700"));
    EXPECT_EQ(z(2), 500.0);
}

TEST_F(PPositionenTest, ZiehenEinesMPDasDieLinieNichtHatBewegtNichts)
{
    // A held drag of MP 251 on a line that has only 5: neither the drag nor key code 37 may change
    // any position.
    rec().ZMaus_P.Aktiv = -1;
    rec().ZMaus_P.MP = 251;
    rec().ZMaus_P.Fangweite = 10;
    const MPFeld vorher = mp().Z;
    p->ziehen(1, 1000.0);
    p->taste(37);
    EXPECT_EQ(mp().Z, vorher);
}

TEST_F(PPositionenTest, MausImDiagrammUndKlickAufsStatusfeld)
{
    // Across the diagram x runs from -3L/50 to L + 2L/50.
    EXPECT_NEAR(PPositionen::xMm(0, 1000), -120.0, 1e-9);
    EXPECT_NEAR(PPositionen::xMm(1000, 1000), 2080.0, 1e-9);
    // (1000 + 120) / 2200 * 1000 + 0.5 = 509.6, giving pixel 509, which maps back to -120 + 509 *
    // 2.2 = 999.8 mm, within catch width of MP 3.
    const int px = int((1000.0 + 120.0) / 2200.0 * 1000.0 + 0.5);
    QTest::mousePress(diagX, Qt::LeftButton, {}, QPoint(px, 50));
    EXPECT_EQ(mp().AktMP, 3);
    EXPECT_EQ(rec().ZMaus_P.MP, 3);
    QTest::mouseRelease(diagX, Qt::LeftButton, {}, QPoint(px, 50));
    EXPECT_EQ(rec().ZMaus_P.Aktiv, 0);

    // Each click on the panel toggles the diagnose labels.
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_FALSE(diagnose[0]->isHidden());
    EXPECT_FALSE(diagnose[1]->isHidden());
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_TRUE(diagnose[0]->isHidden());
}

TEST_F(PPositionenTest, ZmmodSchaltetPositionsfeldUndZeiger)
{
    p->modusGeaendert(true);
    EXPECT_TRUE(txt->isEnabled());
    EXPECT_EQ(diagX->cursor().shape(), Qt::SizeAllCursor);
    p->modusGeaendert(false);
    EXPECT_FALSE(txt->isEnabled());
    EXPECT_EQ(diagY->cursor().shape(), Qt::UpArrowCursor);
}
