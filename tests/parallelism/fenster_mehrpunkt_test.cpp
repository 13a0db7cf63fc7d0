// The multi-point centre determination of the parallelism window against the
// simulator: the beam placed per point, single readings or adaptive points,
// the centre by the window's rule (fit, or the mean of points lying close),
// the range check, accept (turned once, stored at the caption's MP, stepped)
// and cancel (the MP as it was).
#include "mehrpunkt_fixture.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cstdlib>

namespace lunqar::test {
namespace {

TEST_F(ParallelMehrpunkt, VierPunkteAufEinemKreisGebenSeinenMittelpunkt)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    rec().ParKopf.MPBlock.AktMP = 2;
    oeffnen(true);
    EXPECT_EQ(rahmen_->title(), lunqar::Mehrpunkt::titel(2));
    EXPECT_EQ(rahmen_->label(5)->text(), DicFormat(8012, {"4", "90"}));
    // A click in the Y diagram would select another MP: not while the frame is open.
    QTest::mouseClick(f_->diagramm(false), Qt::LeftButton, {}, QPoint(20, 40));
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 2);
    punkt(0.3, -0.05);
    punkt(0.1, 0.15);
    punkt(-0.1, -0.05);
    punkt(0.1, -0.25);
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    EXPECT_EQ(rahmen_->label(0)->text(), "Xc:");
    EXPECT_EQ(rahmen_->mitte(true)->text(), "0.1000");
    EXPECT_EQ(rahmen_->mitte(false)->text(), "-0.0500");
    EXPECT_EQ(rahmen_->liste(true)->count(), 4);
    EXPECT_EQ(rec().ParX.Werte[2], L);   // nothing stored before the centre is accepted
    annehmen();
    EXPECT_NEAR(rec().ParX.Werte[2], 0.1, 1e-12);
    EXPECT_NEAR(rec().ParY.Werte[2], -0.05, 1e-12);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 3);
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, -1);
    EXPECT_TRUE(f_->findChild<QToolBar*>("tbrParallel")->isVisible());
    EXPECT_TRUE(f_->menue("M_Panel")->isEnabled());
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
}

// Once a point is taken the 3/4-point boxes are disabled: their captions
// stay legible on the frame's grey (the style's grey for a disabled text is
// all but the window's #c0c0c0). Measured on the frame as drawn: the
// darkest pixel of each caption stands out from the background.
TEST_F(ParallelMehrpunkt, GesperrteBoxenBleibenLesbar)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    oeffnen(true);
    punkt(0.3, -0.05);
    const QImage bild = rahmen_->grab().toImage();
    const int grund = rahmen_->palette().color(QPalette::Window).lightness();
    for (int i = 0; i < 2; ++i) {
        QCheckBox* b = rahmen_->box(i);
        ASSERT_FALSE(b->isEnabled()) << i;
        ASSERT_FALSE(b->text().isEmpty()) << i;
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect text = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).translated(b->pos())
                               .intersected(bild.rect());
        int abstand = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                abstand = std::max(abstand, std::abs(bild.pixelColor(x, y).lightness() - grund));
        EXPECT_GE(abstand, 60) << i << " " << qPrintable(b->text());
    }
    rahmen_->knopf(2)->click();
}

// The clicked box keeps what the click made of it and the other takes the
// opposite: a click on the unticked box chooses its count, one on the
// ticked box the other count; exactly one box stays ticked.
TEST_F(ParallelMehrpunkt, EinKlickWaehltDieZahlSeinerBoxOderAufDerGewaehltenDieAndere)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    oeffnen(false);
    const struct { int box; int anzahl; } klicks[] = {{0, 4}, {0, 3}, {1, 4}, {1, 3}, {1, 4}, {0, 3}};
    for (const auto& k : klicks) {
        rahmen_->box(k.box)->click();
        EXPECT_EQ(rahmen_->kern().anzahl(), k.anzahl) << k.box;
        EXPECT_EQ(rahmen_->box(0)->isChecked(), k.anzahl == 3) << k.box;
        EXPECT_EQ(rahmen_->box(1)->isChecked(), k.anzahl == 4) << k.box;
        EXPECT_EQ(rahmen_->label(5)->text(), DicFormat(8012, {QString::number(k.anzahl), QString::number(360 / k.anzahl)}));
    }
    rahmen_->knopf(2)->click();
}

TEST_F(ParallelMehrpunkt, DreiNaheXWerteGebenDenMittelwert)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    oeffnen(false);
    punkt(0.500, 0.2);
    punkt(0.503, 0.9);
    punkt(0.501, -0.4);
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    EXPECT_EQ(rahmen_->label(0)->text(), "X/:");
    EXPECT_EQ(rahmen_->label(1)->text(), "Y/:");
    EXPECT_EQ(rahmen_->mitte(true)->text(), "0.5013");
    EXPECT_EQ(rahmen_->mitte(false)->text(), "0.2333");
    annehmen();
    EXPECT_NEAR(rec().ParX.Werte[1], 0.5013, 1e-12);
    EXPECT_NEAR(rec().ParY.Werte[1], 0.2333, 1e-12);
}

TEST_F(ParallelMehrpunkt, MitteAusserhalbDesDoppeltenMessbereichs)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    rec().ParX.Werte[1] = 0.7;
    oeffnen(false);
    punkt(4.5, 0.0);
    punkt(4.2, 0.17320508);
    punkt(4.2, -0.17320508);
    ASSERT_TRUE(warten([&] { return !f_->zyklus()->mehrpunktOffen(); }));
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(8014));
    EXPECT_EQ(m_msgs.script.boxes[0].titel, "LUNQAR-" + DicText(2100));
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 0.7);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);
    ASSERT_TRUE(warten([&] { return f_->timer("tmrPolling")->isActive(); }));
}

TEST_F(ParallelMehrpunkt, GleichePunkteSchliessenDenRahmenUndDerMPBehaeltSeinenWert)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    rec().ParX.Werte[1] = 0.7;
    rec().ParY.Werte[1] = -0.3;
    oeffnen(true);
    // Four readings on one straight line, spread in both axes: no circle
    // through them. The frame closes without a message.
    punkt(0.0, 0.0);
    punkt(0.1, 0.1);
    punkt(0.2, 0.2);
    punkt(0.3, 0.3);
    ASSERT_TRUE(warten([&] { return !f_->zyklus()->mehrpunktOffen() && f_->timer("tmrPolling")->isActive(); }));
    EXPECT_TRUE(texte().isEmpty()) << texte().join('|').toStdString();
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 0.7);
    EXPECT_DOUBLE_EQ(rec().ParY.Werte[1], -0.3);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);
}

TEST_F(ParallelMehrpunkt, AbbrechenGibtDemMPSeinenWertZurueck)
{
    ASSERT_TRUE(starten({"--noise", "0"}));
    rec().ParX.Werte[1] = 0.7;
    rec().ParY.Werte[1] = -0.3;
    rec().ParKopf.DateiStand.Geaendert = 0;
    oeffnen(false);
    punkt(0.1, 0.1);
    rahmen_->knopf(2)->click();
    ASSERT_TRUE(warten([&] { return !f_->zyklus()->mehrpunktOffen() && f_->timer("tmrPolling")->isActive(); }));
    EXPECT_DOUBLE_EQ(rec().ParX.Werte[1], 0.7);
    EXPECT_DOUBLE_EQ(rec().ParY.Werte[1], -0.3);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 1);
    EXPECT_EQ(rec().ParKopf.DateiStand.Geaendert, 0);
    EXPECT_TRUE(f_->findChild<QToolBar*>("tbrParallel")->isVisible());
}

TEST_F(ParallelMehrpunkt, AdaptivePunkteMitMontage2WerdenEinmalGedreht)
{
    adaptiv();
    setzen("MessInfo_P", "Montage", "2");
    ASSERT_TRUE(starten({"--noise", "0.0002", "--seed", "4"}));
    oeffnen(true);
    const double xs[] = {0.3, 0.1, -0.1, 0.1};
    const double ys[] = {-0.05, 0.15, -0.05, -0.25};
    for (int i = 0; i < 4; ++i)
        punkt(xs[i], ys[i]);
    ASSERT_TRUE(warten([&] { return rahmen_->knopf(1)->isEnabled(); }));
    // The centre in the receiver's own axes...
    EXPECT_NEAR(rahmen_->kern().mitte(instrumente().KameraKanal.MessBereich).x, 0.1, 0.002);
    EXPECT_NEAR(rahmen_->kern().mitte(instrumente().KameraKanal.MessBereich).y, -0.05, 0.002);
    annehmen();
    // ...stored turned by the mounting once.
    EXPECT_NEAR(rec().ParX.Werte[1], -0.1, 0.002);
    EXPECT_NEAR(rec().ParY.Werte[1], 0.05, 0.002);
    EXPECT_EQ(rec().ParKopf.MPBlock.AktMP, 2);
}

} // namespace
} // namespace lunqar::test
