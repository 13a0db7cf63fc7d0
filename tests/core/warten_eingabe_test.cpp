// The wait under every instrument exchange keeps user input out: a click or
// a key that arrives meanwhile runs right after the wait, once, while timers
// go on inside it. Input is injected as the window system queues it.
#include "common/eingabe.h"
#include "common/test_support.h"
#include "core/utilities.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace lunqar::test {
namespace {

struct Fenster {
    QWidget w;
    QPushButton* knopf = new QPushButton(QStringLiteral("Knopf"), &w);
    QAction* taste = new QAction(&w);
    bool imWarten = false;
    int klicks = 0, klicksImWarten = 0;
    int tasten = 0, tastenImWarten = 0;

    Fenster()
    {
        auto* lay = new QVBoxLayout(&w);
        lay->addWidget(knopf);
        taste->setShortcut(QKeySequence(Qt::Key_F9));
        w.addAction(taste);
        QObject::connect(knopf, &QPushButton::clicked, [this] {
            ++klicks;
            klicksImWarten += imWarten;
        });
        QObject::connect(taste, &QAction::triggered, [this] {
            ++tasten;
            tastenImWarten += imWarten;
        });
        w.resize(200, 100);
        w.show();
        w.activateWindow();
    }
    bool bereit() { return QTest::qWaitForWindowExposed(&w) && QTest::qWaitForWindowActive(&w); }

    // A wait with a click and a key arriving early in it, from a timer the
    // wait serves; the wait goes on until the timer has run and then 150 ms
    // more have passed (or, when given, until fertig holds). True when the timer ran inside.
    bool wartenMitEingabe(const std::function<bool()>& fertig = {})
    {
        bool timerImWarten = false;
        QElapsedTimer seit;
        QTimer::singleShot(20, &w, [&] {
            timerImWarten = imWarten;
            klickEinreihen(knopf);
            tasteEinreihen(&w, Qt::Key_F9);
            seit.start();
        });
        // The wait looks at its condition after every event: a timer ticks.
        QTimer takt;
        takt.start(10);
        imWarten = true;
        Warten(frist(10000) / 1000.0, true, [&] {
            return seit.isValid() && (fertig ? fertig() : seit.elapsed() >= 150);
        });
        imWarten = false;
        return timerImWarten;
    }
};

TEST(WartenEingabe, ClickAndKeyDuringTheWaitRunOnceRightAfterIt)
{
    Fenster f;
    ASSERT_TRUE(f.bereit());
    EXPECT_TRUE(f.wartenMitEingabe());
    EXPECT_EQ(f.klicks, 0);
    EXPECT_EQ(f.tasten, 0);
    EXPECT_GE(eingereihteEreignisse(), 4);   // kept by the window system
    // The loop that called the wait takes it.
    ASSERT_TRUE(warten([&] { return f.klicks == 1 && f.tasten == 1; }));
    // Once each, never again.
    Warten(0.05, true);
    QApplication::processEvents();
    EXPECT_EQ(f.klicks, 1);
    EXPECT_EQ(f.tasten, 1);
    EXPECT_EQ(f.klicksImWarten, 0);
    EXPECT_EQ(f.tastenImWarten, 0);
}

TEST(WartenEingabe, TheOnePassWithoutInputLeavesItQueued)
{
    Fenster f;
    ASSERT_TRUE(f.bereit());
    klickEinreihen(f.knopf);
    for (int i = 0; i < 5; ++i)
        EreignisseOhneEingaben();
    Warten(0, true);
    EXPECT_EQ(f.klicks, 0);
    EXPECT_GE(eingereihteEreignisse(), 2);
    ASSERT_TRUE(warten([&] { return f.klicks == 1; }));
}

TEST(WartenEingabe, TheSearchScopeServesInputInsideTheWait)
{
    // The injection goes through the queue the wait decides about: with
    // input allowed (the start-up search), it arrives inside.
    Fenster f;
    ASSERT_TRUE(f.bereit());
    {
        const EingabenImWarten erlaubt;
        EXPECT_TRUE(f.wartenMitEingabe([&] { return f.klicks == 1 && f.tasten == 1; }));
    }
    EXPECT_EQ(f.klicksImWarten, 1);
    EXPECT_EQ(f.tastenImWarten, 1);
    QApplication::processEvents();
    EXPECT_EQ(f.klicks, 1);
    EXPECT_EQ(f.tasten, 1);
}

} // namespace
} // namespace lunqar::test

