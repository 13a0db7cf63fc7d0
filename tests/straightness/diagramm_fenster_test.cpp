// The diagrams, panels and file commands inside the straightness window:
// evaluation kinds against a computation written here, statistics and
// tolerance keys, numeric zoom, range toolbars, mouse editing, saving, the
// question before closing and reopening from the main window. The window runs
// in simulation (no receiver on its port).
// (The pictures of the window for the documentation: tests/screenshots.)
#include "common/fenster_sim.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/ui/main_window.h"
#include "common/roh_geradheit.h"
#include "common/test_support.h"
#include "straightness/ui/datei_info.h"
#include "core/ui/twips.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace lunqar::test {
namespace {

using ui::FormGeradheit;

const double WerteX[] = {0.010, 0.014, 0.006, 0.012, 0.020};
const double WerteY[] = {-0.004, 0.002, 0.001, -0.003, 0.000};

class DiagrammFenster : public FensterTest {
protected:
    // Opening with port 9 keeps the window in simulation. Message boxes raised while opening are
    // cleared so that tests can count their own. Readings go into slots 1 to 5, and
    // aktualisieren(0) redraws with them. The result is null if opening failed, so every test
    // asserts on it first.
    FormGeradheit* oeffnen()
    {
        setzen("LunqarInfo", "PortNr", "9"); // no receiver: simulation
        setzen("LunqarInfo", "NKStellen", "2");
        FormGeradheit* f = geradheitOeffnen();
        if (f) {
            m_msgs.script.boxes.clear();
            for (int i = 1; i <= 5; ++i) {
                rec().GerX.Werte[size_t(i)] = WerteX[i - 1];
                rec().GerY.Werte[size_t(i)] = WerteY[i - 1];
            }
            f->aktualisieren(0);
        }
        return f;
    }
    // Gives the text of panel k of the X or Y panel set, or an empty string when that slot holds
    // no label, so a missing panel fails the comparison instead of crashing.
    static QString panel(FormGeradheit* f, bool x, int k)
    {
        QLabel* l = f->panelSatz(x).panel[size_t(k)];
        return l ? l->text() : QString();
    }
    // Answers the next file-info dialog with its save button.
    static void dateiInfoSpeichern()
    {
        // The zero-delay shot runs only once the event loop turns, which is inside the dialog's
        // own loop started by the save. It must therefore be armed before the command that opens
        // the dialog.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<ui::FormDateiInfoG*>(w); d && d->isVisible())
                    d->befehl(0)->click();
        });
    }
};

// Least-squares line through the points, computed apart from the program.
void gerade(const double* y, int n, double abstand, double& a, double& b)
{
    // MP i+1 lies at i*abstand, so the first point is at 0. With abstand 250 and five points, x
    // runs 0, 250, 500, 750, 1000.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        const double x = i * abstand;
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    // This is the usual normal-equation slope and needs at least two distinct x. For WerteX: n·Σxy
    // − Σx·Σy = 5·35.5 − 2500·0.062 = 22.5, and n·Σxx − Σx² = 3125000, so b = 7.2e-6. Then a =
    // (0.062 − 0.018)/5 = 0.0088.
    b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    a = (sy - b * sx) / n;
}

TEST_F(DiagrammFenster, EvaluationKindsAndPanelsFollowTheReadings)
{
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    const QString fmt = ZahlFormat(2);
    MessKopf_G& k = rec().GerKopf;
    // MP 3 has X 0.006, Y 0.001 and position 2·250 = 500, which the value and position panels
    // below show with a trailing space.
    k.MPBlock.AktMP = 3;

    f->knopf("ROH")->trigger();
    EXPECT_EQ(k.Messart, 0);
    EXPECT_EQ(panel(f, true, GPanel::Wert), Format(0.006, fmt) + ' ');
    EXPECT_EQ(panel(f, false, GPanel::Wert), Format(0.001, fmt) + ' ');
    EXPECT_EQ(panel(f, true, GPanel::Position), QStringLiteral("500 "));

    f->knopf("ISO")->trigger();
    EXPECT_EQ(k.Messart, 1);
    double a = 0, b = 0;
    gerade(WerteX, 5, 250, a, b);
    // The fitted line at 500 mm is 0.0088 + 7.2e-6·500 = 0.0124, so the ISO deviation of MP 3 is
    // 0.006 − 0.0124 = −0.0064.
    EXPECT_EQ(panel(f, true, GPanel::Wert), Format(0.006 - (a + b * 500), fmt) + ' ');
    EXPECT_NEAR(f->diagramm(true).werte().abw[3], 0.006 - (a + b * 500), 1e-12);

    // Reference line through MP 1 and MP 5.
    f->knopf("REF")->trigger();
    EXPECT_EQ(k.Messart, 2);
    // The line through MP 1 (0 mm, 0.010) and MP 5 (1000 mm, 0.020) gives 0.015 at 500 mm, so the
    // deviation of MP 3 is −0.009.
    const double ref = 0.010 + (0.020 - 0.010) * 500 / 1000;
    EXPECT_NEAR(f->diagramm(true).werte().abw[3], 0.006 - ref, 1e-12);
    EXPECT_EQ(f->diagramm(true).werte().marken, GRefMarken::Ref1Ref2);
    EXPECT_TRUE(f->diagramm(true).werte().markenRot);

    // Statistics keys: shown with STATISTIK, switches and panels follow.
    f->knopf("ROH")->trigger();
    f->knopf("STATISTIK")->trigger();
    EXPECT_TRUE(f->knopf("x")->isVisible());
    f->knopf("x")->trigger();
    // The switch reads −1 once the key is on.
    EXPECT_EQ(k.AnzeigeSchalter_G.x, -1);
    EXPECT_TRUE(f->statistikPanel(true, 0)->isVisibleTo(f));
    EXPECT_TRUE(f->statistikPanel(false, 0)->isVisibleTo(f));
    EXPECT_EQ(panel(f, true, GPanel::Mittel), QStringLiteral("x ") + Format(0.0124, fmt));
    f->knopf("R")->trigger();
    EXPECT_EQ(panel(f, true, GPanel::Spanne), QStringLiteral("R ") + Format(0.014, fmt));
    f->knopf("STATISTIK")->trigger();
    EXPECT_FALSE(f->knopf("x")->isVisible());
    // Hiding the keys again does not hide the panels they switched on.
    EXPECT_TRUE(f->statistikPanel(true, 0)->isVisibleTo(f)); // the panels stay

    // Tolerance: panels 3 to 8, the tolerance texts and the band.
    rec().GerX.StatBlock_G.Gesamt = 0.02;
    rec().GerX.StatBlock_G.ToleranzBezug = 1;
    // The last STATISTIK press hid the keys, so this press shows them again before t is pressed.
    f->knopf("STATISTIK")->trigger();
    f->knopf("t")->trigger();
    EXPECT_EQ(k.AnzeigeSchalter_G.t, -1);
    for (int i = 3; i <= 8; ++i)
        EXPECT_TRUE(f->statistikPanel(true, i)->isVisibleTo(f)) << i;
    EXPECT_EQ(f->statistikPanel(true, 4)->text(), QStringLiteral("±0.010"));
    EXPECT_TRUE(f->diagramm(true).werte().band);
    // The extremes are the largest and smallest raw X readings: 0.020 and 0.006.
    EXPECT_EQ(panel(f, true, GPanel::Extreme), Format(0.020, fmt) + QStringLiteral(" , ") + Format(0.006, fmt));
}

TEST_F(DiagrammFenster, NumericZoomTakesHalfTheAreaAndIsSaved)
{
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    // The flag is cleared first so that the −1 below proves the zoom itself marks the measurement
    // changed.
    rec().GerKopf.DateiStand.Geaendert = 0;
    QWidget* x = f->diagrammFlaeche(true);
    QWidget* y = f->diagrammFlaeche(false);
    const int obenVorher = x->y();
    f->knopf("XNZOOM")->trigger();
    EXPECT_EQ(rec().GerX.Bereich.NumZoomX, -1);
    EXPECT_TRUE(f->zoomPanel(true)->isVisibleTo(f));
    EXPECT_FALSE(y->isVisibleTo(f));
    // The X diagram area moves down by more than half its height while the Y area is hidden.
    EXPECT_GT(x->y(), obenVorher + x->height() / 2);
    EXPECT_TRUE(f->knopf("XNZOOM")->isChecked());
    EXPECT_TRUE(f->menue("m_xNumZoom")->isChecked());
    EXPECT_EQ(rec().GerKopf.DateiStand.Geaendert, -1);
    EXPECT_EQ(f->zoomPanel(true)->wert()->text(), panel(f, true, GPanel::Wert));
    // The axis caption is the axis letter followed by the current MP number, as in "Y17" of the
    // panel test.
    EXPECT_EQ(f->zoomPanel(true)->achse()->text(), QStringLiteral("X1"));

    // The menu entry switches the zoom off again, and the toolbar key follows it.
    f->menue("m_xNumZoom")->trigger();
    EXPECT_EQ(rec().GerX.Bereich.NumZoomX, 0);
    EXPECT_FALSE(f->zoomPanel(true)->isVisibleTo(f));
    EXPECT_TRUE(y->isVisibleTo(f));
    // The X area returns to within 10 px of its old top.
    EXPECT_LT(x->y(), obenVorher + 10);
    EXPECT_FALSE(f->knopf("XNZOOM")->isChecked());
}

TEST_F(DiagrammFenster, RangeToolbarsFollowTheMode)
{
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    f->knopf("XYAMPL")->trigger();
    ASSERT_TRUE(f->bereichLeiste(true)->isVisibleTo(f));
    ASSERT_TRUE(f->bereichLeiste(false)->isVisibleTo(f));
    // All five keys on the bar, none behind its overflow arrow, in the
    // window at its size and in a narrow one.
    for (const QSize groesse : {f->window()->size(), QSize(700, 560)}) {
        f->window()->resize(groesse);
        QApplication::processEvents();
        for (const bool x : {true, false})
            for (const char* key : {"AUTO", "HAND", "TOL", "PLUS", "MINUS"}) {
                QWidget* w = f->bereichLeiste(x)->widgetForAction(f->bereichLeiste(x)->taste(key));
                ASSERT_NE(w, nullptr) << key;
                EXPECT_TRUE(w->isVisible()) << key << " " << groesse.width();
                EXPECT_TRUE(f->bereichLeiste(x)->rect().contains(w->geometry())) << key << " " << groesse.width();
            }
    }
    EXPECT_TRUE(f->bereichLeiste(true)->taste("AUTO")->isChecked());
    // In automatic mode the range cannot be stepped, so PLUS starts disabled.
    EXPECT_FALSE(f->bereichLeiste(true)->taste("PLUS")->isEnabled());
    const double r = f->diagramm(true).werte().r;
    // HAND has to come first; only then is PLUS enabled and able to enlarge r.
    f->bereichLeiste(true)->taste("HAND")->trigger();
    f->bereichLeiste(true)->taste("PLUS")->trigger();
    EXPECT_GT(f->diagramm(true).werte().r, r);
    // Only the X bar was used, so the Y axis keeps mode 0.
    EXPECT_EQ(rec().GerX.Bereich.BereichModus, 1);
    EXPECT_EQ(rec().GerY.Bereich.BereichModus, 0);
    f->knopf("XYAMPL")->trigger();
    EXPECT_FALSE(f->bereichLeiste(true)->isVisibleTo(f));
}

TEST_F(DiagrammFenster, MouseDragMovesAnMPWithinItsNeighbours)
{
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    QWidget* flaeche = f->diagrammFlaeche(true);
    const DiagrammAbbildung& abb = f->diagramm(true).abbildung();
    const int yMitte = flaeche->height() / 2;
    // Maps a position in mm to the diagram's pixel column at mid height, through the painter's own
    // mapping.
    auto pixel = [&](double mm) { return QPoint(qRound(abb.px(mm)), yMitte); };

    // Editing off: a click near MP 4 makes it current, nothing moves.
    QTest::mouseClick(flaeche, Qt::LeftButton, {}, pixel(750));
    EXPECT_EQ(rec().GerKopf.MPBlock.AktMP, 4);

    f->knopf("ZMMOD")->trigger();
    ASSERT_TRUE(f->knopf("ZMMOD")->isChecked());
    // Pressing on MP 3 at 500 mm starts the drag: the drag state holds −1 and MP 3.
    QTest::mousePress(flaeche, Qt::LeftButton, {}, pixel(500));
    EXPECT_EQ(rec().ZMaus_G.Aktiv, -1);
    EXPECT_EQ(rec().ZMaus_G.MP, 3);
    // The move carries LeftButton as the held button and is sent directly, so the area receives it
    // without mouse tracking.
    QMouseEvent zug(QEvent::MouseMove, pixel(620), flaeche->mapToGlobal(pixel(620)), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(flaeche, &zug);
    // The allowed error of 1e-3 mm covers the rounding to whole pixels.
    EXPECT_NEAR(rec().GerKopf.MPBlock.Z[3], abb.xAusPixel(pixel(620).x()), 1e-3);
    // Past the next MP it stops Distanz/200 before it.
    QMouseEvent weit(QEvent::MouseMove, pixel(900), flaeche->mapToGlobal(pixel(900)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(flaeche, &weit);
    // 900 mm lies past MP 4 at 750, so the point stops Distanz/200 = 1000/200 = 5 mm before it, at
    // 745.
    EXPECT_DOUBLE_EQ(rec().GerKopf.MPBlock.Z[3], 750 - 5);
    // The left arrow key steps the dragged point by 0.1 mm, from 745 to 744.9.
    QTest::keyClick(flaeche, Qt::Key_Left);
    EXPECT_NEAR(rec().GerKopf.MPBlock.Z[3], 744.9, 1e-4);
    const int beeps = m_msgs.script.beeps;
    QTest::mouseRelease(flaeche, Qt::LeftButton, {}, pixel(900));
    EXPECT_EQ(rec().ZMaus_G.Aktiv, 0);
    // Releasing the button ends the drag with exactly one beep.
    EXPECT_EQ(m_msgs.script.beeps, beeps + 1);
    EXPECT_EQ(rec().GerKopf.DateiStand.Geaendert, -1);
    // The positions are no longer equidistant.
    f->knopf("STATISTIK")->trigger();
    f->knopf("t")->trigger();
    // The local-tolerance panel shows only placeholders once the MP spacing is uneven.
    EXPECT_EQ(panel(f, true, GPanel::Lokal), QStringLiteral("-.---- / -.- z -"));
}

TEST_F(DiagrammFenster, SaveCloseAndReopenFromTheMainWindow)
{
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    ui::wireStraightnessFiles(hauptfenster());
    f->knopf("ISO")->trigger();
    rec().GerKopf.DateiStand.Geaendert = -1;
    const QString datei = m_umgebung.pfad(QStringLiteral("BETT.G"));
    // The scripted file-dialog answer and the info-dialog click are queued before SPEICHERN,
    // because both dialogs open during the save.
    m_msgs.script.dateiAntworten.push_back(datei);
    dateiInfoSpeichern();
    f->knopf("SPEICHERN")->trigger();
    ASSERT_TRUE(QFile::exists(datei));
    EXPECT_EQ(rec().GerKopf.DateiStand.Geaendert, 0);
    // After saving, DateiStatus is 2; after opening from a file it is 1, as checked below.
    EXPECT_EQ(rec().GerKopf.DateiStand.DateiStatus, 2);
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" [") + datei + ']'));
    const QByteArray b = readAll(datei);
    // The saved file has a fixed size of 6878 bytes. The readings of MPs 1..5 are doubles at
    // 8-byte steps from V630.x, so slot 0 comes first.
    ASSERT_EQ(b.size(), 6878);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_DOUBLE_EQ(roh::getF64(b, roh::V630.x + i * 8), WerteX[i - 1]);
        EXPECT_DOUBLE_EQ(roh::getF64(b, roh::V630.y + i * 8), WerteY[i - 1]);
    }
    // The 16-bit word two bytes after nkStellen holds the evaluation kind; 1 here is ISO.
    EXPECT_EQ(roh::getI16(b, roh::V630.nkStellen + 2), 1); // Messart ISO

    // A change, then closing: the question, Cancel keeps everything.
    rec().GerX.Werte[2] = 0.5;
    // Calling aktualisieren(−1) after the change is enough for close to ask the question, as the
    // Yes test below also relies on.
    f->aktualisieren(-1);
    m_msgs.script.antworten = {MsgAntwort::Cancel};
    f->close();
    // With Cancel the same window stays open, no close is pending, and the changed reading
    // remains.
    EXPECT_EQ(FormGeradheit::offen(), f);
    EXPECT_FALSE(f->schliessenAngefordert());
    EXPECT_EQ(rec().GerX.Werte[2], 0.5);
    // No: closes without saving.
    m_msgs.script.antworten = {MsgAntwort::No};
    f->close();
    // The window goes away only after the event loop runs, hence the wait.
    ASSERT_TRUE(warten([] { return FormGeradheit::offen() == nullptr; }));
    // With No nothing was written, so the file still holds 0.014 for MP 2.
    EXPECT_DOUBLE_EQ(roh::getF64(readAll(datei), roh::V630.x + 2 * 8), WerteX[1]);

    // Reopen from the main window: the same points, header and evaluation.
    rec().GerX.Werte.fill(LeerWert);
    rec().GerKopf.Messart = 0;
    ASSERT_TRUE(ui::GeradheitDateiOeffnen(hauptfenster(), datei));
    FormGeradheit* g = FormGeradheit::offen();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(warten([g] { return g->eingerichtet(); }));
    for (int i = 1; i <= 5; ++i)
        EXPECT_DOUBLE_EQ(rec().GerX.Werte[size_t(i)], WerteX[i - 1]);
    EXPECT_EQ(rec().GerKopf.Messart, 1);
    // A file just opened has DateiStatus 1.
    EXPECT_EQ(rec().GerKopf.DateiStand.DateiStatus, 1);
    EXPECT_TRUE(g->knopf("ISO")->isChecked());

    // A damaged file opened from the main window while it is open: the
    // message, the measurement and its path stay.
    const QString kaputt = m_umgebung.pfad(QStringLiteral("KAPUTT.G"));
    // The file holds 100 bytes of 'x', which cannot be read as a measurement.
    ASSERT_TRUE(writeAll(kaputt, QByteArray(100, 'x')));
    m_msgs.script.boxes.clear();
    // No unsaved change is pending, so no save question comes before the error message.
    rec().GerKopf.DateiStand.Geaendert = 0;
    EXPECT_FALSE(ui::GeradheitDateiOeffnen(hauptfenster(), kaputt));
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(rec().GerX.Werte[1], WerteX[0]);
    // The document path is not switched to the damaged file.
    EXPECT_NE(ui::g_DokumentPfad(), kaputt);
    EXPECT_EQ(FormGeradheit::offen(), g);
}

TEST_F(DiagrammFenster, YesToTheCloseQuestionSavesFirst)
{
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    f->aktualisieren(-1);
    // Yes, then the file dialog cancelled: nothing saved, the window stays.
    m_msgs.script.antworten = {MsgAntwort::Yes};
    // An empty answer cancels the file dialog; the save fails and the close is dropped.
    m_msgs.script.dateiAntworten = {std::nullopt};
    f->close();
    EXPECT_FALSE(f->schliessenAngefordert());
    EXPECT_EQ(FormGeradheit::offen(), f);
    // Yes, a name and the file information: saved, then closed.
    const QString datei = m_umgebung.pfad(QStringLiteral("ZU.G"));
    m_msgs.script.antworten = {MsgAntwort::Yes};
    m_msgs.script.dateiAntworten = {datei};
    // The info dialog appears inside close, so the click is armed before it.
    dateiInfoSpeichern();
    f->close();
    EXPECT_TRUE(QFile::exists(datei));
    ASSERT_TRUE(warten([] { return FormGeradheit::offen() == nullptr; }));
    // The first reading of MP 1 sits 8 bytes after V630.x.
    EXPECT_DOUBLE_EQ(roh::getF64(readAll(datei), roh::V630.x + 8), WerteX[0]);
}

// In a window narrower than the layout was drawn for, the type follows the
// height and the panels the width: the range label keeps its whole text.
TEST_F(DiagrammFenster, ToleranceCaptionsAreWholeAndReadable)
{
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    f->knopf("STATISTIK")->trigger();
    // Triggering toggles the key, so t is pressed only when it is off.
    if (!f->knopf("t")->isChecked())
        f->knopf("t")->trigger();
    for (QSize groesse : {QSize(1280, 1024), QSize(1366, 768), QSize(1000, 1000)}) {
        hauptfenster().resize(groesse);
        QApplication::processEvents();
        // Resetting LetzterBereich to 0 forces the diagrams to draw their background again at the
        // new size.
        rec().GerX.Bereich.LetzterBereich = rec().GerY.Bereich.LetzterBereich = 0;
        f->aktualisieren(0);
        for (bool x : {true, false})
            for (int i : {3, 6}) {
                QLabel* l = f->statistikPanel(x, i);
                ASSERT_TRUE(l->isVisibleTo(f));
                // The tolerance panels 3 and 6 must show text starting with "-- ", so the fit is
                // checked on that caption.
                ASSERT_TRUE(l->text().startsWith("-- ")) << l->text().toStdString();
                EXPECT_GE(l->font().pointSizeF(), ui::MinPunkte) << l->text().toStdString();
                // The caption's rendered width must fit the label's contents rectangle at every
                // window size.
                EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width())
                    << l->text().toStdString() << " at " << groesse.width() << "x" << groesse.height();
            }
    }
}

TEST_F(DiagrammFenster, RangeLabelKeepsItsCaptionWholeInANarrowWindow)
{
    FormGeradheit* f = oeffnen();
    ASSERT_NE(f, nullptr);
    for (QSize groesse : {QSize(1000, 1000), QSize(800, 800), QSize(1366, 768), QSize(1280, 1024)}) {
        hauptfenster().resize(groesse);
        QApplication::processEvents();
        rec().GerX.Bereich.LetzterBereich = rec().GerY.Bereich.LetzterBereich = 0;
        f->aktualisieren(0);
        for (bool x : {true, false}) {
            QLabel* l = f->panelSatz(x).panel[size_t(GPanel::Bereich)];
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(l->text().startsWith('[')) << l->text().toStdString();
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width())
                << l->text().toStdString() << " at " << groesse.width() << "x" << groesse.height();
            // Whole in height too: the brackets are not cut.
            EXPECT_LE(QFontMetrics(l->font()).height(), l->contentsRect().height() + 1)
                << " at " << groesse.width() << "x" << groesse.height();
        }
    }
}

} // namespace
} // namespace lunqar::test
