// Closing the real modal windows, end to end against the simulator: the
// close box of each maximised window closes it (after its own question) and
// the straightness window comes back as it was, and the program's end asked
// in the main window while a modal window holds a change ends the program
// the same way from every window once its question is answered No.
#include "fenster_zeilen.h"

#include "core/dictionary.h"
#include "core/ui/befehlstabelle.h"
#include "straightness/ui/form_geradheit.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>

namespace lunqar::test {
namespace {

struct Modal {
    const char* befehl;
    bool fragt;   // holding a change, it asks before it goes
};

const Modal kModale[] = {
    {"M_Parallelität", true}, {"M_Rechtwinkligkeit", true}, {"M_Position", true},
    {"M_UmgebungsAnalyse", false}, {"3D_NUM", false}, {"StartTCP", false},
};

class FensterSchliessen : public FensterZeilen {
protected:
    // The row's window, set up, with a change in its document.
    MessFenster* oeffnen(ui::MainWindow& h, const Modal& m)
    {
        QAction* a = h.befehl(QString::fromUtf8(m.befehl));
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        auto* f = qobject_cast<MessFenster*>(h.tabelle().modalesFenster());
        if (!f || !warten([f] { return f->einrichtungBegonnen() && QApplication::overrideCursor() == nullptr; }))
            return nullptr;
        app().records.ParKopf.DateiStand.Geaendert = -1;
        app().records.PosKopf.DateiStand.Geaendert = -1;
        return f;
    }

    // The save questions asked (the text read while the dictionary is open:
    // the program's end closes it).
    int fragen()
    {
        if (frage_.isEmpty())
            frage_ = DicText(6009);
        int n = 0;
        for (const auto& b : m_msgs.script.boxes)
            n += b.text == frage_;
        return n;
    }

    QString frage_;
};

TEST_F(FensterSchliessen, TheCloseBoxClosesEveryModalWindowAndTheStraightnessWindowReturnsAsItWas)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--distance", "1500"}));
    ui::MainWindow& h = verdrahtet();
    QPointer<ui::FormGeradheit> g = geradheitOeffnen();
    ASSERT_NE(g, nullptr);
    auto* gRahmen = qobject_cast<QMdiSubWindow*>(g->parentWidget());
    ASSERT_NE(gRahmen, nullptr);
    ASSERT_TRUE(warten([&] { return gRahmen->isMaximized(); }));
    auto* gLeiste = g->findChild<QToolBar*>();
    ASSERT_NE(gLeiste, nullptr);

    for (const Modal& m : kModale) {
        SCOPED_TRACE(m.befehl);
        QPointer<MessFenster> f = oeffnen(h, m);
        ASSERT_NE(f, nullptr);
        auto* rahmen = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        ASSERT_NE(rahmen, nullptr);
        EXPECT_TRUE(rahmen->isMaximized());
        QWidget* box = h.menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(warten([&] { return box->isVisible(); }));
        EXPECT_TRUE(box->isEnabled());
        m_msgs.script.boxes.clear();
        m_msgs.script.antworten = {MsgAntwort::No};
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        ASSERT_TRUE(warten([&] { return f.isNull() && h.tabelle().modalesFenster() == nullptr; }));
        EXPECT_EQ(fragen(), m.fragt ? 1 : 0);
        m_msgs.script.antworten.clear();
        EXPECT_TRUE(h.isVisible());

        // The straightness window as it was: maximised, its toolbar whole.
        EXPECT_TRUE(gRahmen->isMaximized());
        EXPECT_EQ(gRahmen->size(), h.mdiArea()->viewport()->size());
        EXPECT_EQ(h.mdiArea()->activeSubWindow(), gRahmen);
        EXPECT_GE(gLeiste->width(), gLeiste->sizeHint().width());
        ASSERT_TRUE(warten([&] { return g->istOnline() && g->timer("tmrPolling")->isActive(); }));
    }
}

TEST_F(FensterSchliessen, EndingTheProgramFromEveryModalWindowEndsIt)
{
    ASSERT_TRUE(simStarten({"--devices", "receiver,disto", "--distance", "1500"}));
    for (const Modal& m : kModale) {
        SCOPED_TRACE(m.befehl);
        ui::MainWindow& h = verdrahtet();
        QPointer<MessFenster> f = oeffnen(h, m);
        ASSERT_NE(f, nullptr);
        m_msgs.script.boxes.clear();
        fragen();
        if (m.fragt) {
            // Cancel: the window and the program stay.
            m_msgs.script.antworten = {MsgAntwort::Cancel};
            h.close();
            EXPECT_TRUE(h.isVisible());
            ASSERT_NE(f, nullptr);
            EXPECT_FALSE(f->schliessenAngefordert());
            EXPECT_EQ(fragen(), 1);
        }
        // No: the window goes without saving, then the program ends.
        m_msgs.script.boxes.clear();
        m_msgs.script.antworten = {MsgAntwort::No};
        h.close();
        ASSERT_TRUE(warten([&] { return f.isNull() && !h.isVisible(); }));
        EXPECT_EQ(fragen(), m.fragt ? 1 : 0);
        m_msgs.script.antworten.clear();

        // A fresh program for the next window: the end closed the dictionary.
        m_haupt.reset();
        verdrahtet_ = false;
        ASSERT_FALSE(DicOffen());
        ASSERT_TRUE(DicOeffnen(binPath(QStringLiteral("lunqar.db"))));
        DicSprache(0);
    }
}

} // namespace
} // namespace lunqar::test
